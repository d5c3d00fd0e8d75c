// Ports of the base library and the flowsheet facility around them: member
// order, port settings, connections that equate shared variables, and a
// two-model flowsheet built, assembled and solved by path.
#include <gtest/gtest.h>

#include "platform/zek/zek_equations.h"

#include "boundary/dsl.h"
#include "platform/base/ports.h"
#include "platform/zek/zek_assembly.h"

// A source: fixes the flow, temperature and composition of its outlet.
class ZQ_TSOURCE : public ZQ_Frame<ZQ_TSOURCE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSOURCE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSOURCE\t2006.5"; }
  ZQ_MATERIALPORT OUT;
  ZQ_FLOW_MOL FSET;
  template <class R>
  void members(R& r) {
    r.port(OUT, "OUT", "Product", ZQ_DirOutput);
    r(FSET, "FSET", "Flow to deliver");
  }
  template <class A>
  void assignments(A& a) {
    a(1, FSET.SPEC(), ZQ_Fixed);
    a(2, FSET, 10.0);
  }
  void starts(vandor::Starter& s) { s.follow(); }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSOURCE::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq(1, OUT.F == FSET); });
}
VR_DEFINE_EQUATIONS(ZQ_TSOURCE)
VR_MODEL_EXPORTS(TSOURCE)

// A heater: outlet temperature = inlet temperature + a rise per unit flow.
class ZQ_THEATER : public ZQ_Frame<ZQ_THEATER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_THEATER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model THEATER\t2006.5"; }
  ZQ_MATERIALPORT IN;
  ZQ_MATERIALPORT OUT;
  ZQ_TEMP_DIFF RISE;
  template <class R>
  void members(R& r) {
    r.port(IN, "IN", "Feed", ZQ_DirInput);
    r.port(OUT, "OUT", "Product", ZQ_DirOutput);
    r(RISE, "RISE", nullptr);
  }
  void starts(vandor::Starter& s) { s.follow(); }
  VR_EQUATIONS;
};

template <class M>
void ZQ_THEATER::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq(1, OUT.F == IN.F);
    m.eq(2, OUT.T == IN.T + RISE * 10.0 / IN.F);
    m.eq(3, OUT.P == IN.P);
    m.eq(4, OUT.H == IN.H);
    m.eq(5, OUT.V == IN.V);
    m.eq(6, OUT.FRAC == IN.FRAC);
    for (const char* c : each(ComponentList)) m.eq(7, OUT.Z(c) == IN.Z(c));
  });
}
VR_DEFINE_EQUATIONS(ZQ_THEATER)
VR_MODEL_EXPORTS(THEATER)

// A model with a feed multiport and nothing else.
class ZQ_TMIX : public ZQ_Frame<ZQ_TMIX, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TMIX(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TMIX\t2006.5"; }
  ZQ_ZQ_MIMATERIALPORT FEEDS;
  template <class R>
  void members(R& r) {
    r.port(FEEDS, "FEEDS", "Feeds", ZQ_DirInput);
  }
};

namespace {

std::vector<std::string> memberNames(ZQ_Container& c) {
  std::vector<std::string> out;
  for (ZQ_Type* p : c.Properties()) out.push_back(p->Name());
  return out;
}

TEST(Ports, MembersInOrder) {
  ZQ_MATERIALPORT plain;
  ZQ_MATERIALPORTREV rev;
  ZQ_MATERIALPORTR r;
  ZQ_HEATPORT heat;
  ZQ_MATERIALPORTRPREV rprev;
  using Names = std::vector<std::string>;
  const Names base = {"ComponentList", "LINKED", "F", "Z", "T", "P", "H", "V", "FRAC"};
  EXPECT_EQ(memberNames(plain), base);
  Names withRev = base;
  for (const char* n : {"FRAC_REV", "T_REV", "H_REV", "Z_REV"}) withRev.push_back(n);
  EXPECT_EQ(memberNames(rev), withRev);
  Names withR = base;
  withR.push_back("FRAC_R");
  EXPECT_EQ(memberNames(r), withR);
  EXPECT_EQ(memberNames(heat), (Names{"ComponentList", "LINKED", "Q"}));
  Names polymer = memberNames(rprev);
  ASSERT_EQ(polymer.size(), 30u);
  EXPECT_EQ(Names(polymer.begin() + 2, polymer.begin() + 14),
            (Names{"F", "Z", "T", "P", "H", "V", "AV", "SLIP", "AVREV", "TREV", "HREV", "ZREV"}));
  EXPECT_EQ(polymer.back(), "W");
  EXPECT_TRUE(rev.ContainerDerivesFrom("Port MATERIALPORT\t2006.5"));
  EXPECT_FALSE(plain.IsConnected());
  EXPECT_FALSE(plain.LINKED.v());
}

// A connection equates what the two ports share by name and the one
// quantity two kinds name apart, the availability: FRAC of the plain
// ports, AV of the polymer reversible port; a kind without either adds
// nothing for it.
TEST(Ports, ConnectionsPairEveryKindsAvailability) {
  ZQ_MATERIALPORT plain, other;
  ZQ_MATERIALPORTREV rev;
  ZQ_MATERIALPORTR r;
  ZQ_MATERIALPORTRPREV rprev, rprev2;
  ZQ_HEATPORT heat;
  auto pairs = [](ZQ_Container& a, ZQ_Container& b) {
    std::vector<std::pair<std::string, std::string>> names;
    const ZQ_Connection joint(a, b);
    for (const auto& [x, y] : joint.Pairs()) names.emplace_back(x->Name(), y->Name());
    return names;
  };
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  const Pairs shared = {{"F", "F"}, {"T", "T"}, {"P", "P"}, {"H", "H"}, {"V", "V"}};
  auto with = [&](Pairs more) {
    Pairs all = shared;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  EXPECT_EQ(pairs(plain, other), with({{"FRAC", "FRAC"}}));
  EXPECT_EQ(pairs(rev, plain), with({{"FRAC", "FRAC"}}));
  EXPECT_EQ(pairs(r, plain), with({{"FRAC", "FRAC"}}));
  EXPECT_EQ(pairs(plain, rprev), with({{"FRAC", "AV"}}));
  EXPECT_EQ(pairs(rprev, plain), with({{"AV", "FRAC"}}));
  EXPECT_EQ(pairs(rev, rprev), with({{"FRAC", "AV"}}));
  EXPECT_EQ(pairs(rprev, rprev2), with({{"AV", "AV"}, {"SLIP", "SLIP"}, {"AVREV", "AVREV"}, {"TREV", "TREV"},
                                        {"HREV", "HREV"}}));
  EXPECT_TRUE(pairs(heat, plain).empty());
}

TEST(Ports, RegistrationSettingsByKind) {
  zek::Flowsheet fs;
  fs.RegisterFactory("THEATER", THEATERFactory);
  ASSERT_NE(fs.AddModel("THEATER", "H1"), nullptr);
  auto& h = *static_cast<ZQ_THEATER*>(fs.Model("H1"));
  EXPECT_EQ(h.IN.HostPortTypeCode(), 0);
  EXPECT_EQ(h.IN.Direction(), ZQ_DirInput);
  EXPECT_EQ(h.OUT.Direction(), ZQ_DirOutput);
  EXPECT_EQ(ZQ_HostPortKind<ZQ_HEATPORT>::value, 2);
  EXPECT_EQ(ZQ_HostPortKind<ZQ_MATERIALPORTRPREV>::value, 1);
  EXPECT_EQ(ZQ_HostPortKind<ZQ_CONTROLPORT>::value, ZQ_NotExportedPort);
}

TEST(Flowsheet, TwoModelsConnectedAssembledAndSolved) {
  zek::Flowsheet fs;
  fs.RegisterFactory("TSOURCE", TSOURCEFactory);
  fs.RegisterFactory("THEATER", THEATERFactory);
  ASSERT_TRUE(fs.SetComponents("Default", "water\"N2\""));
  EXPECT_EQ(fs.ComponentList("Default").Components.v().Text(), "WATER\"N2\"");
  EXPECT_FALSE(fs.SetComponents("Default", "unobtainium\""));
  EXPECT_NE(fs.Error().find("unknown component \"unobtainium\""), std::string::npos);
  ASSERT_NE(fs.AddModel("TSOURCE", "S1"), nullptr);
  ASSERT_NE(fs.AddModel("THEATER", "H1"), nullptr);
  ASSERT_TRUE(fs.Connect("S1.OUT", "H1.IN"));
  // What the source does not determine, the user fixes at its outlet.
  for (const char* path : {"S1.OUT.T", "S1.OUT.P", "S1.OUT.H", "S1.OUT.V", "S1.OUT.FRAC",
                           "S1.OUT.Z(\"WATER\")", "S1.OUT.Z(\"N2\")", "H1.RISE"}) {
    ASSERT_TRUE(fs.Build().ok) << fs.Error();
    ASSERT_TRUE(fs.SetSpec(path, ZQ_Fixed)) << path << ": " << fs.Error();
  }
  fs.SetValue("S1.OUT.T", KRValue(20.0));
  fs.SetValue("H1.RISE", KRValue(3.0));
  fs.SetValue("S1.OUT.Z(\"WATER\")", KRValue(0.25));
  zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  auto value = [&](const char* path) { return dynamic_cast<ZQ_VarParam*>(fs.Find(path))->Value(); };
  EXPECT_NEAR(value("H1.IN.F"), 10.0, 1e-10);
  EXPECT_NEAR(value("H1.OUT.T"), 20.0 + 3.0, 1e-10);
  EXPECT_NEAR(value("H1.OUT.Z(\"water\")"), 0.25, 1e-12);
  auto* in = dynamic_cast<ZQ_PortType*>(fs.Find("H1.IN"));
  ASSERT_NE(in, nullptr);
  EXPECT_TRUE(in->IsConnected());
  EXPECT_TRUE(static_cast<ZQ_THEATER*>(fs.Model("H1"))->IN.T.ISMATCHED().v());
  EXPECT_FALSE(static_cast<ZQ_THEATER*>(fs.Model("H1"))->OUT.T.ISMATCHED().v());
}

// The start walk runs the models upstream first, whatever the order they
// were added in: a train added from its end starts down the streams, each
// model from what its feed's model gave (a flow of 25, not the type's 10).
// A recycle is torn where the source's stream enters it.
TEST(Flowsheet, TheStartWalkRunsUpstreamFirst) {
  for (const bool recycle : {false, true}) {
    SCOPED_TRACE(recycle ? "with a recycle" : "a train");
    zek::Flowsheet fs;
    fs.RegisterFactory("TSOURCE", TSOURCEFactory);
    fs.RegisterFactory("THEATER", THEATERFactory);
    ASSERT_TRUE(fs.SetComponents("Default", "water\"N2\""));
    for (const char* m : {"H3", "H2", "H1"}) ASSERT_NE(fs.AddModel("THEATER", m), nullptr);
    ASSERT_NE(fs.AddModel("TSOURCE", "S1"), nullptr);
    ASSERT_TRUE(fs.Connect("S1.OUT", "H1.IN"));
    ASSERT_TRUE(fs.Connect("H1.OUT", "H2.IN"));
    ASSERT_TRUE(fs.Connect("H2.OUT", "H3.IN"));
    // Back to the first heater: torn where the source's stream enters.
    if (recycle) {
      ASSERT_TRUE(fs.ConnectSignal("H3.OUT.T", "H1.RISE"));
    }
    ASSERT_TRUE(fs.Build().ok) << fs.Error();
    ASSERT_TRUE(fs.SetValue("S1.FSET", KRValue(25.0)));
    zek::Assembly a(fs);
    a.Assemble();
    zek::RunStartWalk(fs);
    auto value = [&](const char* path) { return dynamic_cast<ZQ_VarParam*>(fs.Find(path))->Value(); };
    EXPECT_EQ(value("H3.OUT.F"), 25.0);
  }
}

TEST(Flowsheet, ConnectionsToMultiportsAndMissingPorts) {
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents("A\"B\"");
  fs.RegisterFactory("TSOURCE", TSOURCEFactory);
  auto* mix = new ZQ_TMIX(true);
  mix->AddRef();
  ASSERT_TRUE(fs.AdoptModel(mix, "MX"));
  ASSERT_TRUE(fs.AddModel("TSOURCE", "S1"));
  ASSERT_TRUE(fs.AddModel("TSOURCE", "S2"));
  ASSERT_TRUE(fs.Connect("S1.OUT", "MX.FEEDS", "f1"));
  ASSERT_TRUE(fs.Connect("S2.OUT", "MX.FEEDS", "f2"));
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  ASSERT_TRUE(fs.Build().ok) << fs.Error();  // again: no duplicate connection ports
  EXPECT_EQ(mix->FEEDS.ConnectionNames().v().Text(), "f1\"f2\"");
  EXPECT_NE(fs.Find("MX.FEEDS.CONNECTION(\"f2\").F"), nullptr) << fs.Error();
  // A connection port has the components of the model holding the multiport.
  EXPECT_NE(fs.Find("MX.FEEDS.CONNECTION(\"f2\").Z(\"A\")"), nullptr) << fs.Error();
  EXPECT_EQ(fs.JoinedPorts().size(), 2u);

  // A member the model does not have: at once; an object not there yet:
  // at the build that does not make it.
  EXPECT_FALSE(fs.Connect("S1.OUT", "MX.NOWHERE"));
  EXPECT_NE(fs.Error().find("MX has no member \"NOWHERE\""), std::string::npos) << fs.Error();
  ASSERT_TRUE(fs.Connect("NOSUCH.OUT", "MX.FEEDS", "f3")) << fs.Error();
  zek::BuildResult bad = fs.Build();
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.error.find("no port at \"NOSUCH.OUT\""), std::string::npos) << bad.error;
}

// Stubs: open-ended connections whose ports report connected, survive a
// rebuild and add no connection equation; an end that never appears is
// named.
TEST(Flowsheet, StubConnectionsReportConnectedWithoutEquations) {
  zek::Flowsheet fs;
  ASSERT_TRUE(fs.SetComponents("Default", "WATER\"BENZENE\""));
  fs.RegisterFactory("TSOURCE", TSOURCEFactory);
  auto* mix = new ZQ_TMIX(true);
  mix->AddRef();
  ASSERT_TRUE(fs.AdoptModel(mix, "MX"));
  ASSERT_TRUE(fs.AddModel("TSOURCE", "S1"));
  ASSERT_TRUE(fs.ConnectStub("MX.FEEDS", "f1"));
  ASSERT_TRUE(fs.ConnectStub("MX.FEEDS", "f2"));
  ASSERT_TRUE(fs.ConnectStub("S1.OUT"));
  for (int build = 0; build < 2; ++build) {
    ASSERT_TRUE(fs.Build().ok) << fs.Error();
    EXPECT_EQ(mix->FEEDS.ConnectionNames().v().Text(), "f1\"f2\"");
    for (const char* port :
         {"MX.FEEDS.CONNECTION(\"f1\")", "MX.FEEDS.CONNECTION(\"f2\")", "S1.OUT"}) {
      auto* p = dynamic_cast<ZQ_PortType*>(fs.Find(port));
      ASSERT_NE(p, nullptr) << port;
      EXPECT_TRUE(p->IsConnected()) << port;
      EXPECT_TRUE(dynamic_cast<ZQ_LOGICALPARAMETER*>(fs.Find(std::string(port) + ".LINKED"))->v());
    }
    // A connection port takes the list of the model holding its multiport.
    EXPECT_NE(fs.Find("MX.FEEDS.CONNECTION(\"f2\").Z(\"BENZENE\")"), nullptr) << fs.Error();
    EXPECT_TRUE(fs.JoinedPorts().empty());
  }
  // The source's one equation and nothing for the stubs (the system is
  // not square: the stubs' variables are the test's to fix).
  zek::Assembly a(fs);
  a.Assemble();
  EXPECT_EQ(a.Equations(), 1);

  EXPECT_FALSE(fs.ConnectStub("MX.NOWHERE", "f3"));
  EXPECT_NE(fs.Error().find("MX has no member \"NOWHERE\""), std::string::npos) << fs.Error();
  ASSERT_TRUE(fs.ConnectStub("NOSUCH.IN", "f3"));
  zek::BuildResult bad = fs.Build();
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.error.find("no port at \"NOSUCH.IN\""), std::string::npos) << bad.error;
}

}  // namespace

// A model that reads options of its component list in its assignments.
class ZQ_TLISTREADER : public ZQ_Frame<ZQ_TLISTREADER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TLISTREADER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TLISTREADER\t2006.5"; }
  ZQ_INTEGERPARAMETER KBASE;
  ZQ_STRINGSET GLOBALCHEM;
  ZQ_STRINGPARAMETER CHEMID;
  template <class R>
  void members(R& r) {
    r(KBASE, "KBASE", nullptr);
    r(GLOBALCHEM, "GLOBALCHEM", nullptr);
    r(CHEMID, "CHEMID", nullptr);
  }
  template <class A>
  void assignments(A& a) {
    a(1, KBASE, vandor::OptionValueAsInteger((*ComponentList).OPTIONS("KBASE").v()));
    a(2, GLOBALCHEM, (*ComponentList).OPTIONS("CHEMISTRY").v());
    for (ZQ_StringSetIter g(GLOBALCHEM.v()); g.Next();) a(3, CHEMID, ZQ_Concat("Chemistry.", g.v()));
  }
};
VR_MODEL_EXPORTS(TLISTREADER)

namespace {

TEST(Flowsheet, ModelsReadTheOptionsOfTheirComponentList) {
  zek::Flowsheet fs;
  fs.RegisterFactory("TLISTREADER", TLISTREADERFactory);
  ASSERT_TRUE(fs.SetComponents("L1", "Water\"CO2\""));
  fs.ComponentList("L1").OPTIONS.Set("KBASE", KRValue("1"));
  fs.ComponentList("L1").OPTIONS.Set("CHEMISTRY", KRValue("GC1"));
  ASSERT_TRUE(fs.AddModel("TLISTREADER", "R1"));
  ASSERT_TRUE(fs.AddModel("TLISTREADER", "R2"));
  ASSERT_TRUE(fs.UseList("R1", "L1"));
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  auto& r1 = *static_cast<ZQ_TLISTREADER*>(fs.Model("R1"));
  auto& r2 = *static_cast<ZQ_TLISTREADER*>(fs.Model("R2"));
  EXPECT_EQ(r1.KBASE.v(), 1);
  EXPECT_STREQ(r1.CHEMID.v(), "Chemistry.GC1");
  // A list without the options: an undefined option reads as an empty set.
  EXPECT_EQ(r2.KBASE.v(), 0);
  EXPECT_EQ(r2.GLOBALCHEM.v().SetSize(), 0);
  // WATERID's text finds water under its table name.
  EXPECT_TRUE(vandor::NameInSet("Water", fs.ComponentList("L1").Components.v()));
}

}  // namespace
