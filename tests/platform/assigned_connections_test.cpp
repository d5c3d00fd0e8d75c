// Connections a composite model makes in its own assignments: a holder with
// two streams and an array of small sub-models, joined in the shapes a
// column section needs (its own ports to its sub-models' ports and back, a
// connection port of its input multiport to a sub-model multiport, a
// sub-model multiport to a connection port of its output multiport, a heat
// port to a heat multiport, one joint under a condition and a pair in a
// loop with index arithmetic), and its connection statements in several
// blocks.  Conformance with the condition on and off; the joints through
// the flowsheet (equations, names, connected flags, connection-port names,
// a solve through both streams); rebuilds that make, move and remove
// joints; refusals; a signal joined to a stream's specified flow.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "boundary/dsl.h"
#include "models/petroleum/streamcvn.h"
#include "platform/base/components.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_joints.h"
#include "tests/conformance/conformance.h"
#include "tests/support/factory_made.h"
#include "tests/support/message_log.h"
#include "tests/support/model_tests.h"

extern "C" ZQ_ModelType* MATERIALSTREAMCVNFactory();

// A sub-model with ports only: a liquid and a vapour way through, feeds
// (FON), draws (DRAW) and heat (HIN) multiports.
class ZQ_TSECTION : public ZQ_Frame<ZQ_TSECTION, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSECTION(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSECTION\t2006.5"; }
  ZQ_MATERIALPORT IN, OUT, VIN, VOUT;
  ZQ_ZQ_MIMATERIALPORT FON;
  ZQ_ZQ_MOMATERIALPORT DRAW;
  ZQ_ZQ_MIHEATPORT HIN;
  template <class R>
  void members(R& r) {
    r.port(IN, "IN", nullptr, ZQ_DirInput);
    r.port(OUT, "OUT", nullptr, ZQ_DirOutput);
    r.port(VIN, "VIN", nullptr, ZQ_DirInput);
    r.port(VOUT, "VOUT", nullptr, ZQ_DirOutput);
    r.port(FON, "FON", nullptr, ZQ_DirInput);
    r.port(DRAW, "DRAW", nullptr, ZQ_DirOutput);
    r.port(HIN, "HIN", nullptr, ZQ_DirInput);
  }
};

class ZQ_TCOMPOSITE : public ZQ_Frame<ZQ_TCOMPOSITE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TCOMPOSITE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TCOMPOSITE\t2006.5"; }

  ZQ_INTEGERPARAMETER NSUB;
  ZQ_LOGICALPARAMETER WITHSIDE;
  ZQ_ENTHFLOW QIN;
  ZQ_MATERIALPORT IN_F, OUT_P;
  ZQ_ZQ_MIMATERIALPORT IN_M;
  ZQ_ZQ_MOMATERIALPORT OUT_M;
  ZQ_HEATPORT IN_Q;
  // The library's streams.
  vandor_test::FactoryMade<ZQ_MATERIALSTREAMCVN> m_s1{MATERIALSTREAMCVNFactory},
      m_s2{MATERIALSTREAMCVNFactory};
  ZQ_MATERIALSTREAMCVN &S1 = *m_s1, &S2 = *m_s2;
  ZQ_INTEGERSET ZQ_SUB_SET1;
  ZQ_ARRAY_I<ZQ_TSECTION, ZQ_TSECTION> SUB;
  ZQ_CONNECTION FEED, MID, PROD, SIDE, HFR;
  ZQ_ARRAY_S<ZQ_CONNECTION, ZQ_CONNECTION> FON, REL;
  ZQ_INTEGERSET ZQ_LIQ_SET1;
  ZQ_ARRAY_I<ZQ_CONNECTION, ZQ_CONNECTION> LIQ, VAP;

  template <class R>
  void members(R& r) {
    r(NSUB, "NSUB", nullptr);
    r(WITHSIDE, "WITHSIDE", nullptr);
    r(QIN, "QIN", nullptr);
    r.port(IN_F, "IN_F", nullptr, ZQ_DirInput);
    r.port(OUT_P, "OUT_P", nullptr, ZQ_DirOutput);
    r.port(IN_M, "IN_M", nullptr, ZQ_DirInput);
    r.port(OUT_M, "OUT_M", nullptr, ZQ_DirOutput);
    r.port(IN_Q, "IN_Q", nullptr, ZQ_DirInput);
    r(S1, "S1", nullptr);
    r(S2, "S2", nullptr);
    r(ZQ_SUB_SET1, "ZQ_SUB_SET1", nullptr);
    r(SUB, "SUB", nullptr);
    r(FEED, "FEED", nullptr);
    r(MID, "MID", nullptr);
    r(PROD, "PROD", nullptr);
    r(SIDE, "SIDE", nullptr);
    r(HFR, "HFR", nullptr);
    r(FON, "FON", nullptr);
    r(REL, "REL", nullptr);
    r(ZQ_LIQ_SET1, "ZQ_LIQ_SET1", nullptr);
    r(LIQ, "LIQ", nullptr);
    r(VAP, "VAP", nullptr);
  }
  void dims() {
    SUB.SetDim(ZQ_SUB_SET1);
    FON.SetDim(IN_M.ConnectionNames());
    REL.SetDim(OUT_M.ConnectionNames());
    LIQ.SetDim(ZQ_LIQ_SET1);
    VAP.SetDim(ZQ_LIQ_SET1);
  }
  template <class A>
  void internalSets(A& a) {
    a.set(1, ZQ_SUB_SET1, ZQ_IntSetValue(1, NSUB.v()));
    a.set(2, ZQ_LIQ_SET1, ZQ_IntSetValue(2, NSUB.v()));
  }
  template <class A>
  void assignments(A& a) {
    using vandor::dsl::each;
    const int n = NSUB.v();
    a.connect(3, FEED, IN_F, S1.IN_F);
    a.connect(4, MID, S1.OUT_P, S2.IN_F);
    a.connect(5, PROD, S2.OUT_P, OUT_P);
    if (n < 1) return;
    for (const char* s : each(IN_M.ConnectionNames())) a.connect(6, FON(s), IN_M.CONNECTION(s), SUB(1).FON);
    if (WITHSIDE.v()) a.connect(7, SIDE, SUB(1).VOUT, SUB(n).FON);
    for (const char* s : each(OUT_M.ConnectionNames())) a.connect(8, REL(s), SUB(1).DRAW, OUT_M.CONNECTION(s));
    a.connect(9, HFR, IN_Q, SUB(n).HIN);
    for (int k : each(ZQ_LIQ_SET1)) {
      a.connect(10, LIQ(k), SUB(k - 1).OUT, SUB(k).IN);
      a.connect(11, VAP(k), SUB(k).VOUT, SUB(k - 1).VIN);
    }
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TCOMPOSITE::equationsBody(M& m) {
  using namespace vandor::dsl;
  const int n = NSUB.v();
  m.block(1, [&] {
    if (n < 1) return;
    for (const char* s : each(IN_M.ConnectionNames())) m.connect("fon0", FON(s), IN_M.CONNECTION(s), SUB(1).FON);
  });
  m.block(2, [&] {
    m.connect("feed0", FEED, IN_F, S1.IN_F);
    m.connect("ZQ_Connect1", MID, S1.OUT_P, S2.IN_F);
    m.connect("prod0", PROD, S2.OUT_P, OUT_P);
  });
  m.block(3, [&] {
    if (n >= 1 && WITHSIDE.v()) m.connect("side0", SIDE, SUB(1).VOUT, SUB(n).FON);
  });
  m.block(4, [&] {
    if (n < 1) return;
    for (const char* s : each(OUT_M.ConnectionNames())) m.connect("ZQ_Connect1", REL(s), SUB(1).DRAW, OUT_M.CONNECTION(s));
  });
  m.block(5, [&] {
    if (n >= 1) m.connect("hfr0", HFR, IN_Q, SUB(n).HIN);
  });
  m.block(6, [&] {
    for (int k : each(ZQ_LIQ_SET1)) {
      m.connect("ZQ_Connect2", LIQ(k), SUB(k - 1).OUT, SUB(k).IN);
      m.connect("ZQ_Connect3", VAP(k), SUB(k).VOUT, SUB(k - 1).VIN);
    }
  });
  m.block(7, [&] { m.eq(1, QIN == IN_Q.Q); });
}
VR_DEFINE_EQUATIONS(ZQ_TCOMPOSITE)
VR_MODEL_EXPORTS(TCOMPOSITE)

namespace {

const char* const kBT = "BENZENE\"TOLUENE\"";
// Outer connections: two feeds on IN_M, one draw on OUT_M, the plain ports.
const std::vector<std::pair<std::string, std::string>> kOuter = {
    {"IN_M", "F1"}, {"IN_M", "F2"}, {"OUT_M", "R1"}, {"IN_F", ""}, {"OUT_P", ""}, {"IN_Q", ""}};
// The streams' inlet fractions away from a sum of 1, where their molar
// weight has a kink.
const std::vector<std::pair<std::string, double>> kState = {
    {"IN_F.F", 10.0},   {"S1.IN_F.Z(\"BENZENE\")", 0.4}, {"S1.IN_F.Z(\"TOLUENE\")", 0.5},
    {"S1.IN_F.V", 0.1}, {"S2.IN_F.Z(\"BENZENE\")", 0.6}, {"S2.IN_F.Z(\"TOLUENE\")", 0.5},
    {"S2.IN_F.V", 0.12}};

VR_CONFORMANCE(TCOMPOSITE_side, {.type = "TCOMPOSITE", .factory = TCOMPOSITEFactory,
                                 .components = kBT,
                                 .options = {{"NSUB", KRValue(3)}, {"WITHSIDE", KRValue(true)}},
                                 .stubs = kOuter, .values = kState});
VR_CONFORMANCE(TCOMPOSITE_no_side, {.type = "TCOMPOSITE", .factory = TCOMPOSITEFactory,
                                    .components = kBT,
                                    .options = {{"NSUB", KRValue(2)}, {"WITHSIDE", KRValue(false)}},
                                    .stubs = kOuter, .values = kState});

// A built composite in a flowsheet, its outer ports as stubs.
struct Composite {
  zek::Flowsheet fs;
  ZQ_TCOMPOSITE* h = nullptr;
  explicit Composite(int nsub, bool side = true,
                     const std::vector<std::pair<std::string, std::string>>& outer = kOuter) {
    fs.SetComponents("Default", kBT);
    h = vandor_test::AddModel<ZQ_TCOMPOSITE>(fs, "TCOMPOSITE", TCOMPOSITEFactory, "H");
    fs.SetValue("H.NSUB", KRValue(nsub));
    fs.SetValue("H.WITHSIDE", KRValue(side));
    for (const auto& [port, name] : outer) fs.ConnectStub("H." + port, name);
  }
  testing::AssertionResult Build() {
    zek::BuildResult r = fs.Build();
    return r.ok ? testing::AssertionSuccess() : testing::AssertionFailure() << r.error;
  }
  ZQ_PortType* Port(const std::string& path) { return dynamic_cast<ZQ_PortType*>(fs.Find("H." + path)); }
  std::string Names(const std::string& multiport) {
    auto* mp = dynamic_cast<ZQ_MULTIPORT_BaseType*>(fs.Find("H." + multiport));
    return mp ? mp->ConnectionNames().v().Text() : "(none)";
  }
  // The connection equations of the holder, by name.
  std::map<std::string, int> Rows() {
    zek::PreparedObject prep;
    EXPECT_TRUE(vandor_test::Prepare(*h, prep));
    std::map<std::string, int> out;
    for (const auto& e : h->EquationRecord().equations) ++out[e.name];
    return out;
  }
};

// Every shape of joint through the flowsheet: 6 + nc equations per material
// joint under its statement's name, one per heat joint; every end reads
// connected; connection ports carry the member's index or name.
TEST(AssignedConnections, JointsThroughTheFlowsheet) {
  Composite c(3);
  ASSERT_TRUE(c.Build());
  const std::map<std::string, int> expected = {
      {"fon0", 2 * 8}, {"feed0", 8}, {"ZQ_Connect1", 8 + 8}, {"prod0", 8}, {"side0", 8},
      {"hfr0", 1},     {"ZQ_Connect2", 2 * 8}, {"ZQ_Connect3", 2 * 8}, {"ZQ_Eqn1", 1}};
  EXPECT_EQ(c.Rows(), expected);
  // The feeds' names reach the sub-model's multiport unchanged, beside the
  // scalar member's name; the draw's name comes back to the holder's.
  EXPECT_EQ(c.Names("SUB(1).FON"), "F1\"F2\"");
  EXPECT_EQ(c.Names("SUB(3).FON"), "SIDE\"");
  EXPECT_EQ(c.Names("SUB(1).DRAW"), "R1\"");
  EXPECT_EQ(c.Names("SUB(3).HIN"), "HFR\"");
  for (const char* port :
       {"IN_F", "S1.IN_F", "S1.OUT_P", "S2.IN_F", "S2.OUT_P", "OUT_P", "IN_M.CONNECTION(\"F2\")",
        "SUB(1).FON.CONNECTION(\"F2\")", "SUB(1).VOUT", "SUB(3).FON.CONNECTION(\"SIDE\")",
        "SUB(1).DRAW.CONNECTION(\"R1\")", "OUT_M.CONNECTION(\"R1\")", "SUB(3).HIN.CONNECTION(\"HFR\")",
        "SUB(2).OUT", "SUB(3).IN", "SUB(3).VOUT", "SUB(2).VIN"}) {
    ZQ_PortType* p = c.Port(port);
    ASSERT_NE(p, nullptr) << port;
    EXPECT_TRUE(p->IsConnected()) << port;
  }
  EXPECT_TRUE(c.h->S2.IN_F.T.ISMATCHED().v());
  EXPECT_FALSE(c.Port("SUB(1).IN")->IsConnected());
  EXPECT_FALSE(c.Port("SUB(3).OUT")->IsConnected());
  // The flowsheet writes no row for the holder's joints.
  EXPECT_TRUE(c.fs.JoinedPorts().empty());
}

// A fixed feed passes through both streams unchanged.
TEST(AssignedConnections, FeedPassesThroughBothStreams) {
  Composite c(0, false, {{"IN_F", ""}, {"OUT_P", ""}, {"IN_Q", ""}});
  ASSERT_TRUE(c.Build());
  const std::vector<std::pair<std::string, double>> feed = {
      {"IN_F.F", 12.0}, {"IN_F.Z(\"BENZENE\")", 0.3}, {"IN_F.Z(\"TOLUENE\")", 0.7},
      {"IN_F.T", 80.0}, {"IN_F.P", 2.0},              {"IN_F.H", -0.05},
      {"IN_F.V", 0.09}, {"IN_F.FRAC", 1.0},           {"IN_Q.Q", 0.0}};
  for (const auto& [path, v] : feed) {
    ASSERT_TRUE(c.fs.SetValue("H." + path, KRValue(v))) << path;
    ASSERT_TRUE(c.fs.SetSpec("H." + path, ZQ_Fixed)) << path;
  }
  zek::SolveResult r = zek::SolveSteadyState(c.fs);
  ASSERT_TRUE(r.ok) << r.message;
  for (const auto& [path, v] : feed) {
    if (path.rfind("IN_Q", 0) == 0) continue;
    const std::string tail = path.substr(4);
    for (const char* at : {"S1.IN_F", "S1.OUT_P", "S2.IN_F", "S2.OUT_P", "OUT_P"}) {
      auto* x = dynamic_cast<ZQ_VarParam*>(c.fs.Find("H." + std::string(at) + tail));
      ASSERT_NE(x, nullptr) << at << tail;
      EXPECT_NEAR(x->Value(), v, 1e-12) << at << tail;
    }
  }
  EXPECT_NEAR(c.h->S2.F.v(), 12.0, 1e-12);
}

// Rebuilds: the same joints made again change nothing; the condition off
// removes its joint, connection port, rows and flag; a shorter loop set
// takes the sub-model element and its joints away safely.
TEST(AssignedConnections, RebuildsMakeMoveAndRemoveJoints) {
  const zek::AllocStats before = zek::allocStats();
  const int jointsBefore = zek::AssignedJointCount();
  {
    Composite c(3);
    ASSERT_TRUE(c.Build());
    const int joints = zek::AssignedJointCount() - jointsBefore;
    EXPECT_EQ(joints, 2 + 3 + 1 + 1 + 1 + 4);  // FON, FEED/MID/PROD, SIDE, REL, HFR, LIQ/VAP
    c.fs.MarkChanged();
    ASSERT_TRUE(c.Build());
    EXPECT_EQ(zek::AssignedJointCount() - jointsBefore, joints);
    EXPECT_EQ(c.Names("SUB(3).FON"), "SIDE\"");

    ZQ_PortType* vout = c.Port("SUB(1).VOUT");
    c.fs.SetValue("H.WITHSIDE", KRValue(false));
    ASSERT_TRUE(c.Build());
    EXPECT_EQ(zek::AssignedJointCount() - jointsBefore, joints - 1);
    EXPECT_EQ(c.Names("SUB(3).FON"), "");
    EXPECT_FALSE(vout->IsConnected());
    EXPECT_EQ(c.Rows().count("side0"), 0u);

    // Three sub-models to two: SUB(3) goes with LIQ(3), VAP(3) and the heat
    // joint, which moves to SUB(2).
    c.fs.SetValue("H.NSUB", KRValue(2));
    ASSERT_TRUE(c.Build());
    EXPECT_EQ(zek::AssignedJointCount() - jointsBefore, joints - 1 - 2);
    EXPECT_EQ(c.Names("SUB(2).HIN"), "HFR\"");
    EXPECT_FALSE(c.Port("SUB(2).OUT")->IsConnected());
    EXPECT_FALSE(c.Port("SUB(2).VIN")->IsConnected());
    EXPECT_EQ(c.Rows().at("ZQ_Connect2"), 8);
    // The sub-models' ports now free, the holder's equations stay square
    // with what it writes.
    zek::PreparedObject prep;
    EXPECT_TRUE(vandor_test::Prepare(*c.h, prep));
  }
  EXPECT_EQ(zek::AssignedJointCount(), jointsBefore);
  EXPECT_EQ(zek::liveMadeSince(before), 0);
}

// Refusals: a connection port name another joint holds; a connection
// statement without a joint; ends that share no variable.
TEST(AssignedConnections, RefusalsNameHolderMemberAndEnds) {
  {
    // A feed named like the side joint's connection port.
    Composite c(1, true, {{"IN_M", "SIDE"}, {"IN_F", ""}, {"OUT_P", ""}, {"IN_Q", ""}});
    zek::BuildResult r = c.fs.Build();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("H, connection H.SIDE: the connection port \"SIDE\" of H.SUB(1).FON is "
                           "already taken by another joint"),
              std::string::npos)
        << r.error;
  }
  {
    Composite c(1);
    ASSERT_TRUE(c.Build());
    // Undo one joint by hand: its statement now has none.
    c.fs.SetValue("H.WITHSIDE", KRValue(false));
    ASSERT_TRUE(c.Build());
    c.h->WITHSIDE.m_value = true;
    zek::PreparedObject prep;
    testing::AssertionResult ok = vandor_test::Prepare(*c.h, prep);
    EXPECT_FALSE(ok);
    c.h->WITHSIDE.m_value = false;
  }
}

// A heat port joined to a material port: the holder's set-up fails, naming
// both ends.
class ZQ_TMISJOIN : public ZQ_Frame<ZQ_TMISJOIN, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TMISJOIN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TMISJOIN\t2006.5"; }
  ZQ_HEATPORT HQ;
  ZQ_MATERIALPORT MP;
  ZQ_CONNECTION BAD;
  template <class R>
  void members(R& r) {
    r.port(HQ, "HQ", nullptr, ZQ_DirInput);
    r.port(MP, "MP", nullptr, ZQ_DirOutput);
    r(BAD, "BAD", nullptr);
  }
  template <class A>
  void assignments(A& a) {
    a.connect(1, BAD, HQ, MP);
  }
  VR_EQUATIONS;
};
template <class M>
void ZQ_TMISJOIN::equationsBody(M& m) {
  m.block(1, [&] { m.connect("bad0", BAD, HQ, MP); });
}
VR_DEFINE_EQUATIONS(ZQ_TMISJOIN)

TEST(AssignedConnections, EndsSharingNoVariableFailSetUp) {
  vandor_test::InstalledMessageLog log;
  ZQ_TMISJOIN j(true);
  j.SetIdentity(nullptr, "J");
  j.SetDims();
  j.ExecuteAssignments(1, 0);
  EXPECT_TRUE(j.HQ.IsConnected());
  EXPECT_LT(j.SetUpEquations(), 0);
  ZQ_TMISJOIN k(true);
  k.SetIdentity(nullptr, "K");
  k.SetDims();
  EXPECT_LT(k.SetUpEquations(), 0);  // no assignments, no joint
  const std::string out = log.Said();
  EXPECT_NE(out.find("J, connection bad0 J.BAD from J.HQ to J.MP: its ends share no variable"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("K, connection bad0 K.BAD from K.HQ to K.MP: no joint made for it in the "
                     "assignments"),
            std::string::npos)
      << out;
}

// A signal joined to the stream's specified mass flow selects the mass
// branch; the stream solves with FMR free, taking the signal's value.
TEST(AssignedConnections, SignalJoinedToMassFlowSelectsMassBranch) {
  zek::Flowsheet fs;
  fs.SetComponents("Default", kBT);
  auto* s = vandor_test::AddModel<ZQ_MATERIALSTREAMCVN>(fs, "MATERIALSTREAMCVN",
                                                         MATERIALSTREAMCVNFactory, "S");
  auto* g = vandor_test::AddModel<ZQ_MATERIALSTREAMCVN>(fs, "MATERIALSTREAMCVN",
                                                         MATERIALSTREAMCVNFactory, "G");
  ASSERT_TRUE(fs.ConnectStub("S.IN_F"));
  ASSERT_TRUE(fs.ConnectStub("S.OUT_P"));
  ASSERT_TRUE(fs.ConnectSignal("G.FM", "S.FMR"));
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  EXPECT_TRUE(s->FMR.ISCONNECTED().v());
  EXPECT_FALSE(s->FMR.ISMATCHED().v());
  EXPECT_FALSE(s->FR.ISCONNECTED().v());
  std::map<std::string, int> names;
  zek::PreparedObject prep;
  ASSERT_TRUE(vandor_test::Prepare(*s, prep));
  for (const auto& e : s->EquationRecord().equations) ++names[e.name];
  EXPECT_EQ(names.count("ZQ_Eqn8"), 1u);
  EXPECT_EQ(names.count("ZQ_Eqn9"), 1u);
  EXPECT_EQ(names.count("ZQ_Eqn10"), 0u);
  // G has no port connected: no equations; its FM is the signal's source.
  for (const auto& [path, v] : std::vector<std::pair<std::string, double>>{
           {"S.IN_F.Z(\"BENZENE\")", 0.5}, {"S.IN_F.Z(\"TOLUENE\")", 0.5}, {"S.IN_F.T", 50.0},
           {"S.IN_F.P", 1.5}, {"S.IN_F.H", -0.02}, {"S.IN_F.V", 0.1}, {"S.IN_F.FRAC", 0.5},
           {"G.FM", 390.0}}) {
    ASSERT_TRUE(fs.SetValue(path, KRValue(v))) << path;
    ASSERT_TRUE(fs.SetSpec(path, ZQ_Fixed)) << path;
  }
  // IN_F.F is the unknown the mass flow settles.
  zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  const double mw = 0.5 * ferrant::FindComponent("BENZENE")->mw +
                    0.5 * ferrant::FindComponent("TOLUENE")->mw;
  EXPECT_NEAR(s->FMR.v(), 390.0, 1e-9);
  EXPECT_NEAR(s->FM.v(), 390.0 * 0.5, 1e-9);
  EXPECT_NEAR(s->F.v(), 390.0 * 0.5 / mw, 1e-9);
  EXPECT_NEAR(s->FR.v(), s->F.v(), 1e-12);
  (void)g;
}

}  // namespace
