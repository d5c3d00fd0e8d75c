// The side stripper: conformance in each configuration that changes its
// equations, and its structure (sets, joints, hand-downs, equation names)
// from one table of cases.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "models/petroleum/sidestripper/stripper.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_joints.h"
#include "tests/conformance/conformance.h"
#include "tests/support/message_log.h"
#include "tests/support/model_tests.h"

extern "C" ZQ_ModelType* STRIPPERFactory();

namespace {

using Options = std::vector<std::pair<std::string, KRValue>>;
using Stubs = std::vector<std::pair<std::string, std::string>>;

const char* const kBT = "BENZENE\"TOLUENE\"";
const Stubs kPlain = {{"IN_SF", "F1"}, {"OUT_B", ""}};
const Stubs kAll = {{"IN_SF", "F1"},         {"IN_SF", "F2"},     {"OUT_B", ""},  {"OUT_OVERHEAD", ""},
                    {"OUT_RELIEF", "r1"},    {"IN_RHS", ""},      {"OUT_RHS", ""}, {"IN_STEAM", ""}};

// The stages and the reboiler are checked as sub-models of the case: each
// at a point away from its kinks (the vapour orifice at zero pressure
// difference, the level ramps at a full vessel, the medium temperatures).
void SubModelPoints(conformance::Config& c) {
  int n = 3;
  bool reboiler = false;
  for (const auto& [path, v] : c.options) {
    if (path == "NSTAGE") n = v.Integer();
    if (path == "REBOILERTYPE") reboiler = std::string(v.String()) != "None";
  }
  for (int k = 1; k <= (reboiler ? n - 1 : n); ++k) {
    const std::string s = "STAGE(" + std::to_string(k) + ").";
    c.values.insert(c.values.end(), {{s + "P_DIFFV", 0.01}, {s + "V", 5.0}, {s + "VL", 2.0}});
  }
  if (reboiler)
    c.values.insert(c.values.end(), {{"REBOILER(1).V", 5.0},
                                     {"REBOILER(1).VL", 2.0},
                                     {"REBOILER(1).T", 95.0},
                                     {"REBOILER(1).IN_LIQ.T", 90.0},
                                     {"REBOILER(1).TMED_IN", 160.0},
                                     {"REBOILER(1).TMED_OUT", 140.0}});
}

conformance::Config Stripper(Options options, Stubs stubs = kPlain) {
  conformance::Config c;
  c.type = "STRIPPER";
  c.components = kBT;
  c.options = std::move(options);
  c.stubs = std::move(stubs);
  c.values = {{"QREBR", 0.3}, {"TMEDREB", 150.0}, {"TMED_INREB", 160.0}, {"TMED_OUTREB", 140.0},
              {"FL_MEDREB", 2.0}, {"MASS_MEDREB", 50.0}, {"P_DROP", 0.1}, {"IN_STEAM.P", 1.5}};
  SubModelPoints(c);
  return c;
}

Options Kettle(const char* heat, int n = 3) {
  return {{"NSTAGE", KRValue(n)}, {"REBOILERTYPE", KRValue("Kettle")}, {"REBOILER(1).HEATOPT", KRValue(heat)}};
}

VR_CONFORMANCE(STRIPPER_defaults, (Stripper({})));
VR_CONFORMANCE(STRIPPER_duty, (Stripper(Kettle("Constant duty"))));
VR_CONFORMANCE(STRIPPER_temperature, (Stripper(Kettle("Constant temperature"))));
VR_CONFORMANCE(STRIPPER_lmtd, (Stripper(Kettle("LMTD"))));
VR_CONFORMANCE(STRIPPER_dynamic, (Stripper(Kettle("Dynamic"))));
VR_CONFORMANCE(STRIPPER_evaporating, (Stripper(Kettle("Evaporating"))));
VR_CONFORMANCE(STRIPPER_two, (Stripper({{"NSTAGE", KRValue(2)}})));
VR_CONFORMANCE(STRIPPER_two_reboiler, (Stripper(Kettle("Constant duty", 2))));
VR_CONFORMANCE(STRIPPER_six, (Stripper({{"NSTAGE", KRValue(6)}})));
VR_CONFORMANCE(STRIPPER_ports, (Stripper({{"PDRIVEN", KRValue(true)}}, kAll)));
VR_CONFORMANCE(STRIPPER_ports_reboiler, (Stripper({{"PDRIVEN", KRValue(true)}, {"NSTAGE", KRValue(3)},
                                                  {"REBOILERTYPE", KRValue("Kettle")},
                                                  {"REBOILER(1).HEATOPT", KRValue("Constant duty")}},
                                                 kAll)));

// A built stripper in a flowsheet, its outer ports as stubs.
struct Built {
  zek::Flowsheet fs;
  ZQ_STRIPPER* s = nullptr;
  bool ok = false;
  std::string error;
  Built(const Options& options, const Stubs& stubs = kPlain) {
    fs.SetComponents("Default", kBT);
    s = vandor_test::AddModel<ZQ_STRIPPER>(fs, "STRIPPER", STRIPPERFactory, "S");
    for (const auto& [path, v] : options) fs.SetValue("S." + path, v);
    for (const auto& [port, name] : stubs) fs.ConnectStub("S." + port, name);
    zek::BuildResult r = fs.Build();
    ok = r.ok;
    error = r.error;
  }
  // The equation names in registration order, each run of one name as
  // "name*rows" (a joint writes several rows under its statement's name).
  std::vector<std::string> Runs() {
    zek::PreparedObject prep;
    EXPECT_TRUE(vandor_test::Prepare(*s, prep));
    std::vector<std::string> out;
    const auto& eqs = s->EquationRecord().equations;
    for (size_t i = 0; i < eqs.size();) {
      size_t j = i;
      while (j < eqs.size() && eqs[j].name == eqs[i].name) ++j;
      out.push_back(eqs[i].name + (j - i > 1 ? "*" + std::to_string(j - i) : ""));
      i = j;
    }
    return out;
  }
  // The own equations' numbers, in order.
  std::vector<int> Own() {
    std::vector<int> out;
    for (const std::string& r : Runs())
      if (r.rfind("ZQ_Eqn", 0) == 0) out.push_back(std::stoi(r.substr(6)));
    return out;
  }
  // Every joint the stripper holds, as "MEMBER: from > to" below the stripper.
  std::vector<std::string> Joints() {
    std::vector<std::string> out;
    auto add = [&](const ZQ_Container& member, const std::string& name) {
      ZQ_PortType *from = nullptr, *to = nullptr;
      if (!zek::JointEnds(*s, member, from, to)) return;
      out.push_back(name + ": " + from->PathName().substr(2) + " > " + to->PathName().substr(2));
    };
    for (const char* n : vandor::dsl::each(s->IN_SF.ConnectionNames())) add(s->FON(n), std::string("FON ") + n);
    const std::pair<ZQ_Container*, const char*> scalars[] = {
        {&s->STEAM, "STEAM"}, {&s->OVHD, "OVHD"}, {&s->IS1, "IS1"}, {&s->BOT, "BOT"}, {&s->IS2, "IS2"},
        {&s->HFR, "HFR"},     {&s->IS3, "IS3"},   {&s->HPR, "HPR"}, {&s->IS4, "IS4"}, {&s->IS5, "IS5"},
        {&s->IS8, "IS8"},     {&s->IS9, "IS9"},   {&s->IS10, "IS10"}, {&s->IS11, "IS11"}};
    for (const auto& [member, name] : scalars) add(*member, name);
    for (const char* n : vandor::dsl::each(s->OUT_RELIEF.ConnectionNames())) add(s->IS0(n), std::string("IS0 ") + n);
    for (int k : vandor::dsl::each(s->ZQ_IS6_SET1)) {
      add(s->IS6(k), "IS6 " + std::to_string(k));
      add(s->IS7(k), "IS7 " + std::to_string(k));
    }
    return out;
  }
};

std::string Text(const ZQ_INTEGERSET& set) { return set.v().Text(); }

struct Case {
  const char* name;
  Options options;
  const char* stages;  // STAGES
  const char* middle;  // ZQ_IS6_SET1 and ZQ_IS7_SET1
  bool reboiler;
  const char* head;  // LIQUIDHEADRB as given, handed to the bottom stage
  std::vector<std::string> joints;
  std::vector<int> own;  // own equation numbers in registration order
};

Options WithHead(Options o) {
  o.push_back({"LIQUIDHEADRB", KRValue("Yes")});
  return o;
}

// The structure each case builds: the sets, the joints, the stages'
// places and the own equations.
TEST(SideStripper, StructureByCase) {
  const std::string feed = R"(FON F1: IN_SF.CONNECTION("F1") > STAGE(1).FON.CONNECTION("F1"))";
  const std::vector<Case> cases = {
      {"defaults", {}, "1\"2\"3\"", "", false, "No",
       {feed, R"(STEAM: IN_STEAM > STAGE(3).FON.CONNECTION("STEAM"))",
        R"(IS1: STAGE(3).LIQDRAW.CONNECTION("IS1") > OUT_B)", "IS4: STAGE(2).OUT_VAP > STAGE(1).IN_VAP",
        "IS5: STAGE(1).OUT_LIQ > STAGE(2).IN_LIQ", "IS8: STAGE(2).OUT_LIQ > STAGE(3).IN_LIQ",
        "IS9: STAGE(3).OUT_VAP > STAGE(2).IN_VAP"},
       {16, 17, 18, 19, 20, 21, 28, 29, 28, 29, 28, 29}},
      {"duty", WithHead(Kettle("Constant duty")), "1\"2\"", "", true, "Yes",
       {feed, "BOT: REBOILER(1).OUT_B > OUT_B", "IS4: STAGE(2).OUT_VAP > STAGE(1).IN_VAP",
        "IS5: STAGE(1).OUT_LIQ > STAGE(2).IN_LIQ", "IS10: STAGE(2).OUT_LIQ > REBOILER(1).IN_LIQ",
        "IS11: REBOILER(1).OUT_VAP > STAGE(2).IN_VAP"},
       {1, 2, 11, 12, 16, 17, 18, 22, 23, 24, 26, 27, 28, 29, 28, 29}},
      // The heat option is compared with case ignored.
      {"lmtd", Kettle("lmtd", 2), "1\"", "", true, "No",
       {feed, "BOT: REBOILER(1).OUT_B > OUT_B", "IS10: STAGE(1).OUT_LIQ > REBOILER(1).IN_LIQ",
        "IS11: REBOILER(1).OUT_VAP > STAGE(1).IN_VAP"},
       {1, 4, 5, 6, 11, 12, 22, 23, 24, 26, 27, 28, 29}},
      {"evaporating", Kettle("Evaporating", 2), "1\"", "", true, "No",
       {feed, "BOT: REBOILER(1).OUT_B > OUT_B", "IS10: STAGE(1).OUT_LIQ > REBOILER(1).IN_LIQ",
        "IS11: REBOILER(1).OUT_VAP > STAGE(1).IN_VAP"},
       {1, 11, 12, 22, 23, 24, 26, 27, 28, 29}},
      // "NONE" is "None".
      {"two", {{"NSTAGE", KRValue(2)}, {"REBOILERTYPE", KRValue("NONE")}}, "1\"2\"", "", false, "No",
       {feed, R"(STEAM: IN_STEAM > STAGE(2).FON.CONNECTION("STEAM"))",
        R"(IS1: STAGE(2).LIQDRAW.CONNECTION("IS1") > OUT_B)", "IS8: STAGE(1).OUT_LIQ > STAGE(2).IN_LIQ",
        "IS9: STAGE(2).OUT_VAP > STAGE(1).IN_VAP"},
       {19, 20, 21, 28, 29, 28, 29}},
      {"five", WithHead({{"NSTAGE", KRValue(5)}}), "1\"2\"3\"4\"5\"", "3\"4\"", false, "Yes",
       {feed, R"(STEAM: IN_STEAM > STAGE(5).FON.CONNECTION("STEAM"))",
        R"(IS1: STAGE(5).LIQDRAW.CONNECTION("IS1") > OUT_B)", "IS4: STAGE(2).OUT_VAP > STAGE(1).IN_VAP",
        "IS5: STAGE(1).OUT_LIQ > STAGE(2).IN_LIQ", "IS8: STAGE(4).OUT_LIQ > STAGE(5).IN_LIQ",
        "IS9: STAGE(5).OUT_VAP > STAGE(4).IN_VAP", "IS6 3: STAGE(2).OUT_LIQ > STAGE(3).IN_LIQ",
        "IS7 3: STAGE(3).OUT_VAP > STAGE(2).IN_VAP", "IS6 4: STAGE(3).OUT_LIQ > STAGE(4).IN_LIQ",
        "IS7 4: STAGE(4).OUT_VAP > STAGE(3).IN_VAP"},
       {13, 14, 15, 13, 14, 15, 16, 17, 18, 19, 20, 21, 28, 29, 28, 29, 28, 29, 28, 29, 28, 29}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Built b(c.options);
    ASSERT_TRUE(b.ok) << b.error;
    ZQ_STRIPPER& s = *b.s;
    EXPECT_EQ(Text(s.STAGES), c.stages);
    EXPECT_EQ(Text(s.ZQ_IS6_SET1), c.middle);
    EXPECT_EQ(Text(s.ZQ_IS7_SET1), c.middle);
    EXPECT_EQ(Text(s.ZQ_REBOILER_SET1), c.reboiler ? "1\"" : "");
    const int n = s.NSTAGE.v();
    EXPECT_EQ(Text(s.ZQ_STAGETEMP_SET1), Text(s.ZQ_STAGEPRES_SET1));
    // Every stage knows its place.
    int count = 0;
    for (int k : vandor::dsl::each(s.STAGES)) {
      EXPECT_EQ(s.STAGE(k).STAGENUMBER.v(), k);
      EXPECT_EQ(s.STAGE(k).NSTAGE.v(), n);
      ++count;
    }
    EXPECT_EQ(count, c.reboiler ? n - 1 : n);
    // The bottom stage takes the head option.
    const ZQ_YESNO& head = c.reboiler ? s.REBOILER(1).LIQUIDHEAD : s.STAGE(n).LIQUIDHEAD;
    EXPECT_STREQ(head.v(), s.LIQUIDHEADRB.v());
    EXPECT_STREQ(head.v(), c.head);
    EXPECT_EQ(b.Joints(), c.joints);
    EXPECT_EQ(b.Own(), c.own);
  }
}

// With every optional port joined, no reboiler and PDRIVEN: the joints'
// names and rows, and the own equations, in the order JacPattern sends
// them (8 = 6 + nc rows for a plain material joint; runs of one name
// merge, so ZQ_Connect1*32 holds IS0(r1), IS1, IS2, IS3 and IS4).
TEST(SideStripper, PortsInPatternOrder) {
  Built b({{"PDRIVEN", KRValue(true)}}, kAll);
  ASSERT_TRUE(b.ok) << b.error;
  ASSERT_NE(b.fs.Find("S.OUT_RELIEF"), nullptr);
  const std::vector<std::string> expected = {
      "fon0*16", "steam0*8", "ovhd0*8", "ZQ_Connect1*32", "ZQ_Connect2*8", "ZQ_Connect1*8", "ZQ_Connect2*13",
      "ZQ_Eqn16", "ZQ_Eqn17", "ZQ_Eqn18", "ZQ_Eqn19", "ZQ_Eqn20", "ZQ_Eqn21", "ZQ_Eqn25",
      "ZQ_Eqn28", "ZQ_Eqn29", "ZQ_Eqn28", "ZQ_Eqn29", "ZQ_Eqn28", "ZQ_Eqn29"};
  EXPECT_EQ(b.Runs(), expected);
}

// NSTAGE below 2 is refused by name before any missing stage is looked up.
TEST(SideStripper, TooFewStagesRefused) {
  for (int n : {1, 0}) {
    for (const char* type : {"None", "Kettle"}) {
      Built b({{"NSTAGE", KRValue(n)}, {"REBOILERTYPE", KRValue(type)}});
      ASSERT_TRUE(b.ok) << b.error;  // the assignments skip what is missing
      std::string error;
      zek::PreparedObject prep;
      vandor_test::InstalledMessageLog log;
      EXPECT_FALSE(zek::PrepareObject(*b.s, prep, error));
      EXPECT_NE(log.Said().find("S: NSTAGE is " + std::to_string(n) + ", the stripper needs at least 2 stages"), std::string::npos) << log.Said();
    }
  }
}

// The stripper's assignments into its stages and reboiler outrank their own.
TEST(SideStripper, HandDownsOutrankTheSubModels) {
  Built b({{"NSTAGE", KRValue(4)}, {"REBOILERTYPE", KRValue("Kettle")},
           {"REBOILER(1).HEATOPT", KRValue("Constant duty")}, {"FLOOD_CALC", KRValue("Yes")}});
  ASSERT_TRUE(b.ok) << b.error;
  ZQ_STRIPPER& s = *b.s;
  EXPECT_EQ(s.REBOILER(1).QR.Spec(), ZQ_Free);
  EXPECT_EQ(s.QREBR.Spec(), ZQ_Fixed);
  EXPECT_EQ(s.TMED_OUTREB.Spec(), ZQ_Free);
  for (int k : {1, 2, 3}) {
    EXPECT_STREQ(s.STAGE(k).FLOOD_CALC.v(), "Yes") << k;
    // The stage's reverse-flow switch is the stripper's, hop by hop.
    EXPECT_EQ(&*s.STAGE(k).REVERSEFLOW, &*s.REVERSEFLOW) << k;
  }
}

// From four stages without a reboiler to three with one: the bottom
// stage's joints, the steam and the stage-to-stage pair go, the reboiler's
// come, and the rebuilt stripper prepares cleanly.
TEST(SideStripper, RebuildToAReboiler) {
  Built b({{"NSTAGE", KRValue(4)}});
  ASSERT_TRUE(b.ok) << b.error;
  const int before = zek::AssignedJointCount();
  ASSERT_TRUE(b.fs.SetValue("S.NSTAGE", KRValue(3)));
  ASSERT_TRUE(b.fs.SetValue("S.REBOILERTYPE", KRValue("Kettle")));
  zek::BuildResult r = b.fs.Build();
  ASSERT_TRUE(r.ok) << r.error;
  const std::vector<std::string> joints = {
      R"(FON F1: IN_SF.CONNECTION("F1") > STAGE(1).FON.CONNECTION("F1"))", "BOT: REBOILER(1).OUT_B > OUT_B",
      "IS4: STAGE(2).OUT_VAP > STAGE(1).IN_VAP", "IS5: STAGE(1).OUT_LIQ > STAGE(2).IN_LIQ",
      "IS10: STAGE(2).OUT_LIQ > REBOILER(1).IN_LIQ", "IS11: REBOILER(1).OUT_VAP > STAGE(2).IN_VAP"};
  EXPECT_EQ(b.Joints(), joints);
  // 4 stages: FON, STEAM, IS1, IS4, IS5, IS6(3), IS7(3), IS8, IS9.
  EXPECT_EQ(before - zek::AssignedJointCount(), 9 - 6);
  EXPECT_EQ(b.fs.Find("S.STAGE(3)"), nullptr);
  EXPECT_EQ(b.Own(), (std::vector<int>{1, 2, 11, 12, 16, 17, 18, 22, 23, 24, 26, 27, 28, 29, 28, 29}));
}

}  // namespace
// Rows and non-zeros per configuration, the stripper's own equations and
// its connection rows apart; every connection row ties two quantities.
TEST(SideStripper, RowsPerConfiguration) {
  struct Row {
    const char* name;
    conformance::Config config;
    int own, ownNonZeros, joints;
  };
  const std::vector<Row> rows = {
      {"defaults", Stripper({}), 12, 24, 66},
      {"duty", Stripper(Kettle("Constant duty")), 16, 32, 53},
      {"temperature", Stripper(Kettle("Constant temperature")), 16, 32, 53},
      {"lmtd", Stripper(Kettle("LMTD")), 18, 36, 53},
      {"dynamic", Stripper(Kettle("Dynamic")), 19, 38, 53},
      {"evaporating", Stripper(Kettle("Evaporating")), 15, 30, 53},
      {"two", Stripper({{"NSTAGE", KRValue(2)}}), 7, 14, 45},
      {"two with a reboiler", Stripper(Kettle("Constant duty", 2)), 11, 22, 32},
      {"six", Stripper({{"NSTAGE", KRValue(6)}}), 27, 54, 129},
      {"ports", Stripper({{"PDRIVEN", KRValue(true)}}, kAll), 13, 27, 93},
      {"ports with a reboiler",
       Stripper({{"PDRIVEN", KRValue(true)}, {"NSTAGE", KRValue(3)}, {"REBOILERTYPE", KRValue("Kettle")},
                 {"REBOILER(1).HEATOPT", KRValue("Constant duty")}},
                kAll),
       16, 32, 80}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Built b(r.config.options, r.config.stubs);
    ASSERT_TRUE(b.ok) << b.error;
    b.Runs();
    int own = 0, ownNonZeros = 0, joints = 0;
    for (const auto& e : b.s->EquationRecord().equations) {
      if (e.name.rfind("ZQ_Eqn", 0) == 0) {
        ++own;
        ownNonZeros += e.nonZeroCount;
      } else {
        ++joints;
        EXPECT_EQ(e.nonZeroCount, 2) << e.name;
      }
    }
    EXPECT_EQ(own, r.own);
    EXPECT_EQ(ownNonZeros, r.ownNonZeros);
    EXPECT_EQ(joints, r.joints);
  }
}
