// The inlet mixers (forward and reversible) and the reactor-type option:
// their equations in every configuration that changes them, the trees the
// host receives, the switch and tie points, a forward mixer used as the
// base of another model, the refusal of a mixer with no feed, and mixes
// solved by hand.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <utility>
#include <vector>

#include "boundary/dsl.h"
#include "boundary/frame.h"
#include "models/mixing/inlet_mixer/inlet_mixer.h"
#include "models/mixing/inlet_mixer/inlet_mixer_fwd.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"

extern "C" {
extern int _CompatibilityINLETMIXERFWD;
extern int _JacDataINLETMIXERFWD;
int* INLETMIXERFWDPropertyInfo();
extern int _CompatibilityINLETMIXER;
extern int _JacDataINLETMIXER;
int* INLETMIXERPropertyInfo();
}

namespace {

using model_sheet::Built;
using model_sheet::Case;
using model_sheet::Join;
using model_sheet::NamesAndCounts;
using model_sheet::Values;
using Stubs = std::vector<std::pair<std::string, std::string>>;

std::string Feed(const char* j, const std::string& member) {
  return std::string("IN_F.CONNECTION(\"") + j + "\")." + member;
}

// Feed j's flow, composition (A, B), enthalpy and pressure.
Values FeedState(const char* j, double f, double za, double h, double p) {
  return {{Feed(j, "F"), f},
          {Feed(j, "Z(\"A\")"), za},
          {Feed(j, "Z(\"B\")"), 1.0 - za},
          {Feed(j, "H"), h},
          {Feed(j, "P"), p}};
}
// The mixer's own quantities, away from every tie.
Values Mixed(double fin) {
  return {{"FIN", fin}, {"ZIN(\"A\")", 0.37}, {"ZIN(\"B\")", 0.61}, {"HIN", -1.7}, {"PIN", 1.3}};
}

const Stubs kOne = {{"IN_F", "f1"}};
const Stubs kTwo = {{"IN_F", "f1"}, {"IN_F", "f2"}};
const Stubs kThree = {{"IN_F", "f1"}, {"IN_F", "f2"}, {"IN_F", "f3"}};

const Values kOneFeed = Join({FeedState("f1", 12.0, 0.3, -2.0, 2.0), Mixed(12.5)});
const Values kTwoFeeds =
    Join({FeedState("f1", 12.0, 0.3, -2.0, 2.0), FeedState("f2", 7.0, 0.8, 1.5, 1.4), Mixed(19.5)});
// FIN below EPS, raised to 1 for the case so that no finite-difference
// step on FIN crosses the switch.
const Values kTwoFeedsIdle =
    Join({FeedState("f1", 0.2, 0.3, -2.0, 2.0), FeedState("f2", 0.1, 0.8, 1.5, 1.4), Mixed(0.3)});
void RaisedEps(zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
  if (!built) return;
  if (!fs.SetValue("EPS", KRValue(1.0))) return conformance::ReportProblem(fs.Error());
  const zek::BuildResult r = fs.Build();
  if (!r.ok) conformance::ReportProblem("build again: " + r.error);
}
const Values kThreeFeeds = Join({FeedState("f1", 10.0, 0.2, -2.0, 2.0), FeedState("f2", 20.0, 0.5, 1.0, 1.5),
                                 FeedState("f3", 30.0, 0.9, 3.0, 1.0), Mixed(61.0)});

// Flowsheet-wide switches, set once the build has made them and then
// built again, as a user switching them does: the mixers read them in
// their assignments.
using Switches = std::vector<std::pair<const char*, bool>>;
std::function<void(zek::Flowsheet&, ZQ_ModelType&, bool)> Globals(Switches switches) {
  return [switches](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (!built) return;
    for (const auto& [name, on] : switches)
      if (!fs.SetValue(name, KRValue(on))) return conformance::ReportProblem(fs.Error());
    const zek::BuildResult r = fs.Build();
    if (!r.ok) conformance::ReportProblem("build again: " + r.error);
  };
}
std::function<void(zek::Flowsheet&, ZQ_ModelType&, bool)> Globals(bool rflow, bool pdriven) {
  return Globals(Switches{{"GLOBALRFLOW", rflow}, {"GLOBALPDRIVEN", pdriven}});
}

}  // namespace

// --- conformance: every configuration that changes the equations -----------------------------
VR_CONFORMANCE(INLETMIXERFWD_one_feed, {.type = "INLETMIXERFWD", .stubs = kOne, .values = kOneFeed});
VR_CONFORMANCE(INLETMIXERFWD_two_feeds_flowing,
               {.type = "INLETMIXERFWD", .stubs = kTwo, .values = kTwoFeeds});
VR_CONFORMANCE(INLETMIXERFWD_two_feeds_idle,
               {.type = "INLETMIXERFWD", .stubs = kTwo, .values = kTwoFeedsIdle, .prepare = RaisedEps});
VR_CONFORMANCE(INLETMIXERFWD_three_feeds_lowest_pressure,
               {.type = "INLETMIXERFWD", .stubs = kThree, .values = kThreeFeeds});
VR_CONFORMANCE(INLETMIXERFWD_three_feeds_pressure_driven,
               {.type = "INLETMIXERFWD",
                .stubs = kThree,
                .values = kThreeFeeds,
                .prepare = Globals(Switches{{"GLOBALPDRIVEN", true}})});
VR_CONFORMANCE(INLETMIXER_reverse_pressure, {.type = "INLETMIXER",
                                             .stubs = kTwo,
                                             .values = kTwoFeeds,
                                             .prepare = Globals(true, true)});
VR_CONFORMANCE(INLETMIXER_pressure_driven, {.type = "INLETMIXER",
                                            .stubs = kTwo,
                                            .values = kTwoFeeds,
                                            .prepare = Globals(false, true)});
VR_CONFORMANCE(INLETMIXER_reverse_flow_lowest_pressure, {.type = "INLETMIXER",
                                                         .stubs = kTwo,
                                                         .values = kTwoFeeds,
                                                         .prepare = Globals(true, false)});
VR_CONFORMANCE(INLETMIXER_lowest_pressure, {.type = "INLETMIXER",
                                            .stubs = kTwo,
                                            .values = kTwoFeeds,
                                            .prepare = Globals(false, false)});
VR_CONFORMANCE(INLETMIXER_one_feed, {.type = "INLETMIXER",
                                     .stubs = kOne,
                                     .values = kOneFeed,
                                     .prepare = Globals(false, false)});

namespace {

template <class Model>
struct Mixer : Built<Model> {
  explicit Mixer(const conformance::Config& c)
      : Built<Model>(c, c.type.c_str()) {}
};
using Fwd = Mixer<ZQ_INLETMIXERFWD>;
using Rev = Mixer<ZQ_INLETMIXER>;

// The full residual and Jacobian vectors of a prepared model.
template <class B>
std::vector<double> Residuals(B& b) {
  std::vector<double> res(b.prepared.equations, NAN);
  EXPECT_EQ(b.model->Residuals(res.data(), 0, 0), b.prepared.equations);
  return res;
}
template <class B>
std::vector<double> Jacobian(B& b) {
  std::vector<double> jac(b.prepared.nonZeros, NAN);
  EXPECT_EQ(b.model->Jacobian(jac.data(), 0, 0), b.prepared.nonZeros);
  return jac;
}
// The row of the equation `name` (its first form, for a conditional).
template <class B>
int Row(B& b, const std::string& name) {
  const auto* e = b.equation(name);
  EXPECT_NE(e, nullptr) << name;
  return e ? e->index : 0;
}

}  // namespace

// Names, equations and registered non-zeros of every configuration; two
// components.  Two feeds with PDRIVEN false: m + 3 equations, 10m + 16
// non-zeros; one feed: m + 3 equations, 2m + 6.
TEST(InletMixer, NamesAndCountsPerConfiguration) {
  const std::vector<NamesAndCounts> fwd = {
      {"INLETMIXERFWD_one_feed", {"ZQ_Eqn1", "ZQ_Eqn2", "ZQ_Eqn5", "ZQ_Eqn9"}, {"ZQ_Eqn3", "ZQ_Eqn4", "ZQ_Eqn8"}, 5, 10},
      {"INLETMIXERFWD_two_feeds_flowing", {"ZQ_Eqn1", "ZQ_Eqn3", "ZQ_Eqn6", "ZQ_Eqn9"}, {"ZQ_Eqn2", "ZQ_Eqn5"}, 5, 36},
      {"INLETMIXERFWD_two_feeds_idle", {"ZQ_Eqn1", "ZQ_Eqn3", "ZQ_Eqn6", "ZQ_Eqn9"}, {"ZQ_Eqn8"}, 5, 36},
      {"INLETMIXERFWD_three_feeds_lowest_pressure", {"ZQ_Eqn9"}, {"ZQ_Eqn8"}, 5, 47},
      {"INLETMIXERFWD_three_feeds_pressure_driven", {"ZQ_Eqn8"}, {"ZQ_Eqn9"}, 7, 49},
  };
  for (const auto& r : fwd) model_sheet::ExpectNamesAndCounts<Fwd>(r);
  const std::vector<NamesAndCounts> rev = {
      {"INLETMIXER_reverse_pressure", {"ZQ_Eqn8"}, {"ZQ_Eqn1", "ZQ_Eqn3", "ZQ_Eqn9", "ZQ_Eqn10"}, 2, 4},
      {"INLETMIXER_pressure_driven", {"ZQ_Eqn1", "ZQ_Eqn3", "ZQ_Eqn6", "ZQ_Eqn9"}, {"ZQ_Eqn8", "ZQ_Eqn10"}, 6, 37},
      {"INLETMIXER_reverse_flow_lowest_pressure", {"ZQ_Eqn1", "ZQ_Eqn10"}, {"ZQ_Eqn8", "ZQ_Eqn9"}, 5, 36},
      {"INLETMIXER_lowest_pressure", {"ZQ_Eqn1", "ZQ_Eqn10"}, {"ZQ_Eqn8", "ZQ_Eqn9"}, 5, 36},
      {"INLETMIXER_one_feed", {"ZQ_Eqn1", "ZQ_Eqn2", "ZQ_Eqn5", "ZQ_Eqn10"}, {"ZQ_Eqn3", "ZQ_Eqn6"}, 5, 10},
  };
  for (const auto& r : rev) model_sheet::ExpectNamesAndCounts<Rev>(r);
}

// The trees as sent, and the conditions: one "ZQ_If2" per component and
// one "ZQ_If4", each 9 FIN EPS.
TEST(InletMixer, TreesOfTheTwoFeedForms) {
  Fwd b(Case("INLETMIXERFWD_two_feeds_flowing"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  b.names();
  const std::string f1 = "IN_F.CONNECTION(\"f1\").", f2 = "IN_F.CONNECTION(\"f2\").";
  using model_sheet::Tree;
  EXPECT_EQ(Tree(*b.equation("ZQ_Eqn1")), "20 FIN 44 " + f1 + "F " + f2 + "F 0");
  EXPECT_EQ(Tree(*b.equation("ZQ_Eqn3")), "20 21 FIN ZIN(\"A\") 44 21 " + f1 + "F " + f1 + "Z(\"A\") 21 " +
                                              f2 + "F " + f2 + "Z(\"A\") 0");
  EXPECT_EQ(Tree(*b.equation("ZQ_Eqn4")), "20 21 NC ZIN(\"A\") 44 " + f1 + "Z(\"A\") " + f2 + "Z(\"A\") 0");
  EXPECT_EQ(Tree(*b.equation("ZQ_Eqn7")), "20 21 NC HIN 44 " + f1 + "H " + f2 + "H 0");
  EXPECT_EQ(Tree(*b.equation("ZQ_Eqn9")), "20 PIN 47 " + f1 + "P " + f2 + "P 0");

  zek::Recorder::instance().start();
  std::string error;
  ASSERT_TRUE(zek::PrepareObject(*b.model, b.prepared, error)) << error;
  zek::Recorder::instance().stop();
  std::vector<std::string> conditions;
  for (const auto& l : zek::Recorder::instance().log())
    if (l.rfind("AddCondExpress(", 0) == 0) conditions.push_back(l.substr(l.find('"')));
  EXPECT_EQ(conditions, (std::vector<std::string>{"\"ZQ_If2\", 1)", "\"ZQ_If2\", 1)", "\"ZQ_If4\", 1)"}));
}

// FIN exactly at EPS takes the plain means; three feeds at 2, 1 and 1 bar
// tie at the minimum and both tied feeds get -1.
TEST(InletMixer, SwitchAtEpsAndTiedMinimum) {
  Fwd b(Case("INLETMIXERFWD_three_feeds_lowest_pressure"));
  b.set("FIN", 1e-5);
  b.set(Feed("f2", "P"), 1.0);
  b.set(Feed("f3", "P"), 1.0);
  b.names();
  const auto res = Residuals(b);
  // NC ZIN(A) - sum Z(A): 3 * 0.37 - (0.2 + 0.5 + 0.9)
  EXPECT_DOUBLE_EQ(res[Row(b, "ZQ_Eqn3")], 3 * 0.37 - (0.2 + 0.5 + 0.9));
  EXPECT_DOUBLE_EQ(res[Row(b, "ZQ_Eqn6")], 3 * -1.7 - (-2.0 + 1.0 + 3.0));
  EXPECT_DOUBLE_EQ(res[Row(b, "ZQ_Eqn9")], 1.3 - 1.0);
  const auto jac = Jacobian(b);
  const std::vector<double> last(jac.end() - 4, jac.end());
  EXPECT_EQ(last, (std::vector<double>{1.0, 0.0, -1.0, -1.0}));
  // After ZQ_Eqn1 (4 entries) and the flow-weighted form's 8 places, the
  // plain mean's entries: ZIN(A) for NC, NC for ZIN(A), then -1 per feed.
  const std::vector<double> first(jac.begin() + 12, jac.begin() + 17);
  EXPECT_EQ(first, (std::vector<double>{0.37, 3.0, -1.0, -1.0, -1.0}));
}

// A feed multiport without connection: the n != 1 forms over empty sums
// and the minimum over no pressure, PIN - the largest double.
TEST(InletMixer, NoFeedGivesEmptySumsAndTheLargestDouble) {
  Fwd b({.type = "INLETMIXERFWD", .values = Mixed(2.0)});
  ASSERT_TRUE(b.result.ok) << b.result.error;
  model_sheet::ExpectEquations(b, {"ZQ_Eqn1", "ZQ_Eqn3", "ZQ_Eqn6", "ZQ_Eqn9"}, {"ZQ_Eqn2", "ZQ_Eqn5"}, 5, 1 + 2 * 4 + 4 + 1);
  EXPECT_EQ(model_sheet::Tree(*b.equation("ZQ_Eqn1")), "20 FIN 44 0");
  EXPECT_EQ(model_sheet::Tree(*b.equation("ZQ_Eqn9")), "20 PIN 47 0");
  EXPECT_EQ(b.model->NC.v(), 0);
  const auto res = Residuals(b);
  EXPECT_DOUBLE_EQ(res[0], 2.0);
  EXPECT_DOUBLE_EQ(res[Row(b, "ZQ_Eqn3")], 2.0 * 0.37);
  EXPECT_DOUBLE_EQ(res[4], 1.3 - DBL_MAX);
}

// Group 3 alone skips groups 1 and 2 and returns start + the equation
// count; a group past the mixer's four is skipped whole.
TEST(InletMixer, GroupsAloneReturnStartPlusTheCount) {
  Fwd b(Case("INLETMIXERFWD_two_feeds_flowing"));
  b.names();
  const auto full = Residuals(b);
  const int first = b.model->m_firstGroup;
  std::vector<double> res(full.size() + 3, NAN);
  EXPECT_EQ(b.model->Residuals(res.data(), first + 3, 3), 3 + 5);
  EXPECT_DOUBLE_EQ(res[3 + 3], full[3]);  // ZQ_Eqn6 is the mixer's fourth equation
  EXPECT_TRUE(std::isnan(res[3 + 2]));
}

// The reverse state of every connected feed is fixed outside
// reverse-pressure mode, and left alone in it.
TEST(InletMixer, ReverseStateFixedOutsideReversePressureMode) {
  for (const char* config : {"INLETMIXER_reverse_pressure", "INLETMIXER_pressure_driven",
                             "INLETMIXER_reverse_flow_lowest_pressure", "INLETMIXER_lowest_pressure"}) {
    SCOPED_TRACE(config);
    Rev b(Case(config));
    const ZQ_SpecType want = std::string(config) == "INLETMIXER_reverse_pressure" ? ZQ_Free : ZQ_Fixed;
    for (const char* j : {"f1", "f2"})
      for (const char* v : {"TREV", "HREV", "AVREV", "ZREV(\"A\")", "ZREV(\"B\")"})
        EXPECT_EQ(b.spec(Feed(j, v)), want) << j << "." << v;
  }
}

TEST(InletMixer, ExportsAndDefaults) {
  EXPECT_EQ(_CompatibilityINLETMIXERFWD, 5);
  EXPECT_EQ(_JacDataINLETMIXERFWD, 22);
  EXPECT_EQ(*INLETMIXERFWDPropertyInfo(), 0);
  EXPECT_EQ(_CompatibilityINLETMIXER, 5);
  EXPECT_EQ(_JacDataINLETMIXER, 22);
  EXPECT_EQ(*INLETMIXERPropertyInfo(), 0);
  Fwd f(Case("INLETMIXERFWD_one_feed"));
  EXPECT_STREQ(f.model->ZQ_DefaultDESCRIPTION(), "Model INLETMIXERFWD\t2006.5");
  EXPECT_TRUE(f.model->ContainerDerivesFrom("model inletmixerfwd\t2006.5"));
  EXPECT_DOUBLE_EQ((*f.model->EPS).v(), 1e-5);
  EXPECT_FALSE(f.model->PDRIVEN.v());
  EXPECT_EQ(f.model->NC.v(), 1);
  Rev r(Case("INLETMIXER_one_feed"));
  EXPECT_STREQ(r.model->ZQ_DefaultDESCRIPTION(), "Model INLETMIXER\t2006.5");
  EXPECT_FALSE(r.model->ContainerDerivesFrom("Model INLETMIXERFWD\t2006.5"));
}

// --- solved by hand --------------------------------------------------------------------------
namespace {

// Three feeds fixed (10, 20, 30 kmol/h at 2, 1, 1 bar, or all idle); the
// mixer's own quantities solved.
struct ThreeFeeds : Fwd {
  explicit ThreeFeeds(double scale) : Fwd({.type = "INLETMIXERFWD", .stubs = kThree, .values = Mixed(1.0)}) {
    const double f[] = {10.0, 20.0, 30.0}, za[] = {0.2, 0.5, 0.9}, h[] = {-2.0, 1.0, 3.0},
                 p[] = {2.0, 1.0, 1.0};
    const char* names[] = {"f1", "f2", "f3"};
    for (int k = 0; k < 3; ++k)
      for (const auto& [path, v] : FeedState(names[k], scale * f[k], za[k], h[k], p[k])) {
        EXPECT_TRUE(fs.SetSpec("M." + path, ZQ_Fixed)) << fs.Error();
        set(path, v);
      }
  }
  bool solve() {
    zek::SolveResult r = zek::SolveSteadyState(fs);
    EXPECT_TRUE(r.ok) << r.message;
    return r.ok;
  }
};

}  // namespace

TEST(InletMixerSolved, FlowWeightedMeansOfThreeFeeds) {
  ThreeFeeds s(1.0);
  ASSERT_TRUE(s.solve());
  EXPECT_NEAR(s.get("FIN"), 60.0, 1e-9);
  EXPECT_NEAR(s.get("ZIN(\"A\")"), (10 * 0.2 + 20 * 0.5 + 30 * 0.9) / 60.0, 1e-9);
  EXPECT_NEAR(s.get("ZIN(\"B\")"), (10 * 0.8 + 20 * 0.5 + 30 * 0.1) / 60.0, 1e-9);
  EXPECT_NEAR(s.get("HIN"), (10 * -2.0 + 20 * 1.0 + 30 * 3.0) / 60.0, 1e-9);
  EXPECT_NEAR(s.get("PIN"), 1.0, 1e-12);
}

TEST(InletMixerSolved, PlainMeansWithoutFlow) {
  ThreeFeeds s(0.0);
  ASSERT_TRUE(s.solve());
  EXPECT_NEAR(s.get("FIN"), 0.0, 1e-12);
  EXPECT_NEAR(s.get("ZIN(\"A\")"), (0.2 + 0.5 + 0.9) / 3.0, 1e-9);
  EXPECT_NEAR(s.get("HIN"), (-2.0 + 1.0 + 3.0) / 3.0, 1e-9);
}

// IN_F is "(Required; one or more)": a solve of a mixer without a feed is
// refused before anything is evaluated, naming the mixer and the port.
TEST(InletMixerSolved, NoFeedIsRefusedByTheAssembly) {
  for (const char* type : {"INLETMIXERFWD", "INLETMIXER"}) {
    SCOPED_TRACE(type);
    zek::Flowsheet fs;
    fs.ComponentList("Default").SetComponents("A\"B\"");
    ASSERT_NE(fs.AddModel(type, "MIX"), nullptr);
    ASSERT_TRUE(fs.Build().ok);
    const zek::SolveResult r = zek::SolveSteadyState(fs);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("MIX"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("IN_F"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("no connection"), std::string::npos) << r.message;
  }
}

// --- the forward mixer as the base of another model ------------------------------------------
// Two equations of its own after the mixer's: statement numbers from 10,
// groups after the mixer's four, its own non-zero count, assignments one
// level above the mixer's.  It declares no dims: the mixer's run once.
class ZQ_MIXERHOLDER : public ZQ_Frame<ZQ_MIXERHOLDER, ZQ_INLETMIXERFWD> {
 public:
  explicit ZQ_MIXERHOLDER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model MIXERHOLDER\t2006.5"; }
  ZQ_FLOW_MOL FOUT;
  ZQ_PRESSURE POUT;
  template <class R>
  void members(R& r) {
    r(FOUT, "FOUT", nullptr);
    r(POUT, "POUT", nullptr);
  }
  template <class A>
  void assignments(A& a) {
    a(1, POUT, 0.9);
  }
  template <class M>
  void equationsBody(M& m) {
    using namespace vandor::dsl;
    m.block(1, [&] { m.eq(10, FOUT == FIN); });
    m.block(2, [&] { m.eq(11, POUT == PIN * 0.5); });
  }
  void equations(vandor::eq::Walk& m) { equationsBody(m); }
};
VR_MODEL_EXPORTS(MIXERHOLDER)

VR_CONFORMANCE(MIXERHOLDER_two_feeds, {.type = "MIXERHOLDER",
                                       .factory = MIXERHOLDERFactory,
                                       .stubs = kTwo,
                                       .values = Join({kTwoFeeds, {{"FOUT", 18.0}, {"POUT", 0.7}}})});

TEST(InletMixerAsBase, DerivedModelFollowsTheMixer) {
  // The holder's factory lives in this program: registered by the case.
  zek::Recorder::instance().start();
  conformance::Config c = Case("MIXERHOLDER_two_feeds");
  zek::Flowsheet fs;
  std::vector<std::string> problems;
  conformance::SetUpFlowsheet(fs, c);
  auto* made = static_cast<ZQ_MIXERHOLDER*>(conformance::CreateAndBuild(fs, c, problems));
  zek::Recorder::instance().stop();
  ASSERT_NE(made, nullptr) << ::testing::PrintToString(problems);
  ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  ZQ_MIXERHOLDER& m = *made;
  struct {
    ZQ_MIXERHOLDER* model;
    zek::PreparedObject prepared;
    std::vector<std::string> names() {
      std::string error;
      EXPECT_TRUE(zek::PrepareObject(*model, prepared, error)) << error;
      std::vector<std::string> out;
      for (const auto& e : model->EquationRecord().equations) out.push_back(e.name);
      return out;
    }
  } b{made, {}};

  // Members: the mixer's nine first.
  std::vector<std::string> names;
  for (ZQ_Type* p : m.Properties()) names.push_back(p->Name());
  EXPECT_EQ(std::vector<std::string>(names.end() - 11, names.end()),
            (std::vector<std::string>{"EPS", "GLOBALPDRIVEN", "NC", "PDRIVEN", "FIN", "ZIN", "HIN", "PIN",
                                      "IN_F", "FOUT", "POUT"}));
  // The mixer's four statements at one level, the holder's one above.
  auto level = [](const std::string& l) {
    const auto end = l.rfind(',');
    const auto start = l.rfind(',', end - 1);
    return std::stoi(l.substr(start + 1, end - start - 1));
  };
  auto levelOf = [&](const std::string& target) {
    for (const auto& l : zek::Recorder::instance().calls("Assign"))
      if (l.rfind("Assign(" + target + ",", 0) == 0) return level(l);
    ADD_FAILURE() << "no assignment to " << target << " in "
                  << ::testing::PrintToString(zek::Recorder::instance().calls("Assign"));
    return -1;
  };
  const int mixerLevel = levelOf("EPS");
  for (const char* t : {"GLOBALPDRIVEN", "M.PDRIVEN", "M.NC"}) EXPECT_EQ(levelOf(t), mixerLevel) << t;
  EXPECT_EQ(levelOf("M.POUT"), mixerLevel + 1);
  // Once per build round each: the holder does not run the mixer's
  // assignments again at its own level.
  auto count = [](const std::string& target) {
    int n = 0;
    for (const auto& l : zek::Recorder::instance().calls("Assign")) n += l.rfind("Assign(" + target + ",", 0) == 0;
    return n;
  };
  EXPECT_EQ(count("M.NC"), count("M.POUT"));

  // Names, groups and counts.
  // The names as sent (both forms of each conditional): the holder's two
  // last; its groups after the mixer's, by the host's group margin.
  const auto eqs = b.names();
  ASSERT_EQ(eqs.size(), 10u);
  EXPECT_EQ(eqs[8], "ZQ_Eqn10");
  EXPECT_EQ(eqs[9], "ZQ_Eqn11");
  EXPECT_EQ(b.prepared.equations, 7);
  const ZQ_INLETMIXERFWD& base = m;
  EXPECT_EQ(m.m_firstGroup, base.ZQ_INLETMIXERFWD::m_firstGroup + zek::kGroupMargin);
  EXPECT_EQ(base.ZQ_INLETMIXERFWD::m_eqnCount, 5);
  EXPECT_EQ(m.m_eqnCount, 2);
  EXPECT_EQ(base.ZQ_INLETMIXERFWD::m_nzCount, 36);
  EXPECT_EQ(m.m_nzCount, 4);
  EXPECT_EQ(b.prepared.nonZeros, 40);

  // A base group through the derived object writes what the full
  // evaluation writes there; a derived group skips all four of the base's.
  std::vector<double> full(7, NAN), alone(7, NAN);
  EXPECT_EQ(m.Residuals(full.data(), 0, 0), 7);
  EXPECT_EQ(m.Residuals(alone.data(), base.ZQ_INLETMIXERFWD::m_firstGroup + 2, 0), 7);
  EXPECT_DOUBLE_EQ(alone[1], full[1]);
  EXPECT_DOUBLE_EQ(alone[2], full[2]);
  std::vector<double> own(7, NAN);
  EXPECT_EQ(m.Residuals(own.data(), m.m_firstGroup + 2, 0), 7);
  EXPECT_DOUBLE_EQ(own[6], full[6]);
  EXPECT_DOUBLE_EQ(own[6], 0.7 - 1.3 * 0.5);
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(std::isnan(own[k])) << k;
}
