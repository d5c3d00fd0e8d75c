// What a model folder's README rows say a user gives, checked on the model
// alone: a row's paths are its README rows' (ExpectListIsTheReadmes), and a
// fresh flowsheet with exactly those values given (and the model's own
// fixed defaults) is square, some equation reads every value given, each
// one is needed (freed, it leaves the system short), and Newton solves it
// from the model's defaults and the few starts given.  A list that names a
// port value no equation reads (a feed's T where the model takes its H),
// leaves one out or names one too many fails here, naming the value.
// The host's note of fixed values no equation reads does not see the
// members it makes for a model's external references (a holder's values
// standing in); the check that each value is needed covers those.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/support/impossible_values.h"
#include "tests/support/readme_list.h"

namespace input_list {

using Options = std::vector<std::pair<std::string, KRValue>>;
using Values = std::vector<std::pair<std::string, double>>;

// The flowsheet's component list the model uses.
inline constexpr const char* kList = "L";

// One configuration and its list.  Paths are below the model, named M.
struct Row {
  std::string name;  // the configuration, as the test's name shows it
  const char* type;
  std::string components;  // quote-terminated names
  Options options;         // set before the first build
  // Ports (multiport connections "port", "name") left open to the user.
  std::vector<std::pair<std::string, std::string>> stubs;
  Values fixes;   // what the list says the user gives
  // What the model fixes by default and the list frees for a value of
  // `fixes` in its place.
  std::vector<std::string> frees;
  Values starts;  // a plain guess where the model's defaults are too far
  // The components' molar balance over the material ports is checked at
  // the answer, but where the model makes or consumes moles (reactions,
  // a true-component basis).
  bool balanced = true;
  // A value of the answer checked by hand or closed form, where cheap.
  std::function<void(zek::Flowsheet&)> answer;
  // What the flowsheet holds beside the model, made after the components
  // are given and before the model: a holder's type, the structures a
  // kinetics model names, the component list's options; false (with the
  // flowsheet's error) where one could not be made.
  std::function<bool(zek::Flowsheet&)> setup;
  // Where positive, the most Newton iterations the solve from the
  // defaults may take (a row kept to a start that reaches the answer).
  int iterations = 0;
  // The README rows of `type` whose paths `fixes` gives, each by the
  // start of its first cell ("every driving", "flow-driven").
  std::vector<std::string> listed;
};

// The row's component names.
inline std::vector<std::string> ComponentsOf(const Row& r) {
  std::vector<std::string> components;
  for (size_t b = 0, e; (e = r.components.find('"', b)) != std::string::npos; b = e + 1)
    components.push_back(r.components.substr(b, e - b));
  return components;
}

// The row's paths are what its README rows list: each listed path given
// (one of each pair of alternatives), and nothing else but values fixed
// by default.
inline void ExpectListIsTheReadmes(const Row& r) {
  ASSERT_FALSE(r.listed.empty()) << r.name << " names no README row";
  std::vector<std::string> problems;
  const std::vector<readme_list::ListedRow> rows = readme_list::ReadRows(r.type, r.listed, problems);
  std::vector<std::string> paths;
  for (const auto& fix : r.fixes) paths.push_back(fix.first);
  if (problems.empty()) problems = readme_list::Differences(rows, paths, ComponentsOf(r), r.stubs);
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

// The path of a member's element of component `c`: X("WATER").
inline std::string Of(const std::string& member, const std::string& c) { return member + "(\"" + c + "\")"; }

// The value at a path below the model, or NaN where there is none.
inline double ValueAt(zek::Flowsheet& fs, const std::string& path) {
  auto* v = dynamic_cast<ZQ_REALVARIABLE*>(fs.Find("M." + path));
  return v != nullptr ? v->Value() : std::nan("");
}

inline void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }
inline std::string NameOf(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

// The model alone on its list with the row's options and open ports; the
// first build comes with the first check.
struct Sheet {
  explicit Sheet(const Row& r) {
    ok = fs.SetComponents(kList, r.components);
    if (ok && r.setup) ok = r.setup(fs);
    ok = ok && fs.AddModel(r.type, "M") != nullptr && fs.UseList("M", kList);
    for (const auto& [path, value] : r.options) ok = fs.SetValue("M." + path, value) && ok;
    for (const auto& [port, name] : r.stubs) ok = fs.ConnectStub("M." + port, name) && ok;
    if (!ok) error = fs.Error();
  }
  bool build() {
    if (!fs.NeedsBuild()) return true;
    const zek::BuildResult b = fs.Build();
    error = b.error;
    return b.ok;
  }
  // Whether the system is square (Assemble refuses one that is not).
  bool square() {
    if (!build()) return false;
    zek::Assembly a(fs);
    const bool square = a.Assemble();
    error = a.Error();
    return square;
  }
  bool spec(const std::string& path, ZQ_SpecType s) {
    const bool done = fs.SetSpec("M." + path, s);
    if (!done) error = fs.Error();
    return done;
  }
  zek::Flowsheet fs;
  bool ok = true;
  std::string error;
};

// What a component's flow is at a material port (F and Z; a flow that
// runs back carries the reverse state ZREV where the port has one), or
// nothing for a port that holds no such flow or whose flow no equation
// reads (an open port of an option not taken).
inline std::optional<double> PortFlow(zek::Flowsheet& fs, const std::string& port, const std::string& component,
                                      const std::vector<std::string>& idle) {
  auto* f = dynamic_cast<ZQ_REALVARIABLE*>(fs.Find(port + ".F"));
  if (f == nullptr || std::count(idle.begin(), idle.end(), port + ".F") > 0) return std::nullopt;
  const std::string key = "(\"" + component + "\")";
  const bool back = f->Value() < 0.0 && fs.Find(port + ".ZREV" + key) != nullptr;
  auto* z = dynamic_cast<ZQ_REALVARIABLE*>(fs.Find(port + (back ? ".ZREV" : ".Z") + key));
  if (z == nullptr) return std::nullopt;
  return f->Value() * z->Value();
}

// Each component's moles in by the inlets less out by the outlets, at the
// answer, within `share` (1e-8) of the largest flow through a port, or of
// `floor` kmol/h where that is larger.
inline void ExpectComponentsBalance(zek::Flowsheet& fs, const Row& r, double share = 1e-8, double floor = 1.0) {
  auto* model = dynamic_cast<ZQ_Container*>(fs.Find("M"));
  ASSERT_NE(model, nullptr);
  std::vector<std::pair<std::string, double>> ports;  // path, +1 inlet or -1 outlet
  for (ZQ_Type* member : model->Properties()) {
    const ZQ_Direction d = member->Direction();
    const double sign = d == ZQ_DirInput ? 1.0 : d == ZQ_DirOutput ? -1.0 : 0.0;
    if (sign == 0.0) continue;
    // A port, a multiport with its connections, an array of ports.
    auto each = [&](auto& holder) {
      for (int k = 0, n = holder.PortCount(false); k < n; ++k) {
        int at = k;
        if (ZQ_Type* port = holder.GetPort(at, false)) ports.push_back({port->PathName(), sign});
      }
    };
    if (auto* port = dynamic_cast<ZQ_PortType*>(member)) each(*port);
    if (auto* array = dynamic_cast<ZQ_Matrix*>(member)) each(*array);
  }
  const std::vector<std::string>& idle = fs.ReportedPaths(zek::kIdleVariables);
  const std::vector<std::string> components = ComponentsOf(r);
  double largest = floor;
  for (const auto& port : ports)
    if (auto* f = dynamic_cast<ZQ_REALVARIABLE*>(fs.Find(port.first + ".F")))
      largest = std::max(largest, std::fabs(f->Value()));
  for (const std::string& c : components) {
    double net = 0.0;
    for (const auto& [port, sign] : ports)
      if (const std::optional<double> flow = PortFlow(fs, port, c, idle)) net += sign * *flow;
    EXPECT_NEAR(net, 0.0, share * largest) << c << ": moles in less moles out";
  }
}

inline void SweepOnce(const Row& r);

// The row's list given on its sheet, fixed, what it frees in their
// place, and its starts.  Its configuration's bad-input sweep (below)
// comes first, once in the program.
inline void Give(Sheet& s, const Row& r) {
  ASSERT_TRUE(s.ok) << s.error;
  SweepOnce(r);
  for (const auto& [path, value] : r.fixes) {
    ASSERT_TRUE(s.spec(path, ZQ_Fixed)) << path << ": " << s.error;
    ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(value))) << path << ": " << s.fs.Error();
  }
  for (const std::string& path : r.frees) ASSERT_TRUE(s.spec(path, ZQ_Free)) << path << ": " << s.error;
  for (const auto& [path, value] : r.starts)
    ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(value))) << path << ": " << s.fs.Error();
}

// The checks above, for one row.
inline void ExpectListIsWhatTheModelNeeds(const Row& r) {
  // Given before the first build, as a user's first solve has them: the
  // build's starts then see them.
  Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(Give(s, r));
  ASSERT_TRUE(s.square()) << s.error;

  const std::vector<std::string>& unread = s.fs.ReportedPaths(zek::kUnreadFixedVariables);
  for (const auto& given : r.fixes)
    EXPECT_EQ(std::count(unread.begin(), unread.end(), "M." + given.first), 0)
        << given.first << " is given but no equation reads it";

  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_TRUE(solved.ok) << solved.message;
  if (r.iterations > 0) {
    EXPECT_LE(solved.newton.iterations, r.iterations) << "Newton iterations";
  }
  if (solved.ok && r.balanced) ExpectComponentsBalance(s.fs, r);
  if (solved.ok && r.answer) r.answer(s.fs);

  for (const auto& given : r.fixes) {
    const std::string& path = given.first;
    ASSERT_TRUE(s.spec(path, ZQ_Free)) << path << ": " << s.error;
    EXPECT_FALSE(s.square()) << path << " is given but the system is square without it";
    ASSERT_TRUE(s.spec(path, ZQ_Fixed)) << path << ": " << s.error;
  }
}

// The rows of two liquids or free water solve from their defaults within
// `most` Newton iterations (30 by default: the most such rows take is
// about half that), or the fewer a row gives itself.
inline constexpr int kTwoLiquidsMostIterations = 30;
inline Row WithinIterations(Row r, int most = kTwoLiquidsMostIterations) {
  r.iterations = r.iterations > 0 ? std::min(r.iterations, most) : most;
  return r;
}

// A run's steady start from the row's list and the model's defaults
// reaches the steady state the steady solve reaches, at `paths` (below
// the model, named M).
inline void ExpectSteadyStartReachesTheSolve(const Row& r, std::initializer_list<const char*> paths) {
  Sheet solved(r), run(r);
  ASSERT_NO_FATAL_FAILURE(Give(solved, r));
  ASSERT_NO_FATAL_FAILURE(Give(run, r));
  const zek::SolveResult steady = zek::SolveSteadyState(solved.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  zek::IntegrationOptions o;
  o.start = zek::IntegrationOptions::Start::Steady;
  zek::Integrator integrator(run.fs, o);
  ASSERT_TRUE(integrator.Start()) << integrator.Report().message;
  for (const char* path : paths) {
    auto* a = dynamic_cast<ZQ_REALVARIABLE*>(solved.fs.Find(path));
    auto* b = dynamic_cast<ZQ_REALVARIABLE*>(run.fs.Find(path));
    ASSERT_TRUE(a != nullptr && b != nullptr) << path;
    EXPECT_NEAR(b->v(), a->v(), 1e-8 * std::max(1.0, std::fabs(a->v()))) << path;
  }
}

// --- the bad-input sweep over the list rows ---------------------------------------------
// Each value a row gives that an equation reads, set to what it cannot
// be by what it is, is refused by the given values' check before any
// solve, naming its path: a flow that cannot reverse (no reverse flow in
// the row) at -100 and -1 (at 0 it has stopped, a state that can be); a
// size (a length, area or volume: a diameter, a vessel's height, a level;
// a count of tubes) at -100, -1 and, but for those that may be 0
// (impossible::SizeMayBeZero), at 0; a reference flow or speed a law is
// taken against, a coefficient only ever above 0 (an orifice's, a
// valve's, a film's reference, a packing factor) and an absolute pressure
// at -100, 0 and -1 (impossible::AsFlowOrSize); a time scale, read or
// not, at the same.
// A size taken at 0 is not refused there.
// Set back, the row's values pass the check again.  Nothing is solved: the
// check is the one a solve makes first.

namespace sweep {

// The configuration a row is: its type, components, options, open ports,
// the paths it gives and frees, and what it sets up beside the model (by
// the setup's own type).  Rows that differ only in the values they give
// are one configuration, swept once.
inline std::string ConfigurationOf(const Row& r) {
  std::string key = std::string(r.type) + "|" + r.components;
  for (const auto& [path, value] : r.options) key += "|" + path + "=" + value.Text();
  for (const auto& [port, name] : r.stubs) key += "|open " + port + " " + name;
  for (const auto& given : r.fixes) key += "|" + given.first;
  for (const std::string& path : r.frees) key += "|free " + path;
  if (r.setup) key += std::string("|setup ") + r.setup.target_type().name();
  return key;
}
// The configurations swept so far in this program.
inline std::set<std::string>& Swept() {
  static std::set<std::string> swept;
  return swept;
}
// Set while a sweep gives its own sheet the row's values: that giving
// sweeps nothing.
inline bool& Sweeping() {
  static bool sweeping = false;
  return sweeping;
}
struct Sweep {
  Sweep() : was(Sweeping()) { Sweeping() = true; }
  ~Sweep() { Sweeping() = was; }
  bool was;
};
// What a sweep met on its way (the host's notes, the models' messages)
// said to no one and kept from the reports a test reads: the sink and the
// kept reports are as they were once it is done.
class Unheard : public ZEKMessageSink {
 public:
  Unheard() : sink(zek::MessageSink()), texts(zek::diagnostics()), levels(zek::diagnosticLevels()) {
    zek::SetMessageSink(this);
  }
  ~Unheard() override {
    zek::clearDiagnostics();
    for (size_t k = 0; k < texts.size(); ++k) zek::addDiagnostic(texts[k], levels[k]);
    zek::SetMessageSink(sink);
  }
  int WriteLine(const char*) override { return 0; }
  int EndMessage(int status) override { return status; }

 private:
  ZEKMessageSink* sink;
  std::vector<std::string> texts;
  std::vector<zek::MessageLevel> levels;
};

// Whether a refusal is the given values' check's.
inline bool RefusedGiven(const std::string& error) {
  return error.rfind("given values outside what they can be:", 0) == 0 ||
         error.rfind("given values that cannot be together:", 0) == 0;
}

// The sweep over the values an assembly `a` weighs, its own values having
// passed: each set to what it cannot be and checked, then set back.
inline void OverTheReadValues(zek::Flowsheet& fs, zek::Assembly& a) {
  const bool reverses = impossible::CarriesReverseFlow(fs, "M");
  // With them the values no row reads whose kind sets their range (an
  // area the configuration leaves out): the check weighs those as well.
  std::vector<ZQ_VarParam*> weighed = a.ReadValues();
  for (ZQ_REALVARIABLE* v : a.UnreadChecked()) weighed.push_back(v);
  for (ZQ_VarParam* read : weighed) {
    auto* v = dynamic_cast<ZQ_REALVARIABLE*>(read);
    if (v == nullptr || v->Spec() != ZQ_Fixed) continue;
    const double x0 = v->v();
    const std::string path = v->PathName();
    for (double bad : impossible::AsFlowOrSize(*v, reverses)) {
      v->SetValue(bad);
      const bool passed = a.CheckGiven();
      EXPECT_FALSE(passed) << path << " = " << bad << " was not refused before the solve";
      if (!passed) {
        EXPECT_EQ(a.Error().rfind("given values outside what they can be:", 0), 0u)
            << path << " = " << bad << ": " << a.Error();
        EXPECT_NE(a.Error().find("\n  " + path + " = "), std::string::npos) << path << " = " << bad << ": " << a.Error();
      }
    }
    // A size or reference flow taken at 0 is not refused there by its
    // range (the model's relations of it may still refuse it).
    if (impossible::TakenAtZero(*v, reverses)) {
      v->SetValue(0.0);
      const bool passed = a.CheckGiven();
      EXPECT_TRUE(passed || a.Error().find("\n  " + path + " = ") == std::string::npos ||
                  a.Error().rfind("given values outside what they can be:", 0) != 0)
          << path << " = 0 is taken, yet refused: " << a.Error();
    }
    v->SetValue(x0);
  }
  // The time scales the check weighs, read or not, at -100, 0 and -1: a
  // time scale is only ever above 0.
  std::vector<ZQ_REALPARAMETER*> scales(a.UnreadCheckedParameters());
  for (ZQ_VarParam* read : a.ReadValues())
    if (auto* p = dynamic_cast<ZQ_REALPARAMETER*>(read); p != nullptr && p->ZQ_OnlyPositive()) scales.push_back(p);
  for (ZQ_REALPARAMETER* p : scales) {
    const double x0 = p->v();
    for (double bad : {-100.0, 0.0, -1.0}) {
      p->SetValue(bad);
      const bool passed = a.CheckGiven();
      EXPECT_FALSE(passed) << p->PathName() << " = " << bad << " was not refused before the solve";
      if (!passed) {
        EXPECT_NE(a.Error().find("\n  " + p->PathName() + " = "), std::string::npos)
            << p->PathName() << " = " << bad << ": " << a.Error();
      }
    }
    p->SetValue(x0);
  }
}

}  // namespace sweep

// `phase`: the assembly a row's list is for (a run's start where the
// model has no steady state).  `together`: where not empty, the row's own
// values are ones that cannot be together, refused as such with that text
// (each one's range is checked first, and still refuses it by path).
inline void ExpectImpossibleGivenValuesRefusedByPath(const Row& r, zek::Phase phase = zek::Phase::Steady,
                                                     const std::string& together = {}) {
  const sweep::Sweep sweeping;
  Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(Give(s, r));
  ASSERT_TRUE(s.build()) << s.error;
  zek::Assembly a(s.fs, phase);
  auto refusedTogether = [&] {
    return a.Error().rfind("given values that cannot be together:", 0) == 0 &&
           a.Error().find(together) != std::string::npos;
  };
  if (together.empty()) {
    ASSERT_TRUE(a.Assemble()) << "at the row's own values: " << a.Error();
  } else {
    ASSERT_FALSE(a.Assemble()) << "the row's own values were not refused";
    ASSERT_TRUE(refusedTogether()) << a.Error();
  }
  sweep::OverTheReadValues(s.fs, a);
  if (together.empty()) {
    EXPECT_TRUE(a.CheckGiven()) << "refused once every value was set back: " << a.Error();
  } else {
    EXPECT_FALSE(a.CheckGiven()) << "passed once every value was set back";
    EXPECT_TRUE(refusedTogether()) << "once every value was set back: " << a.Error();
  }
  sweep::Swept().insert(sweep::ConfigurationOf(r));
}

// The sweep over the configuration of a row a test gives, the first time
// the program meets it, whichever test that is: every row given is swept
// (its configuration's, at least), not only those whose suites sweep
// their own.  On the steady assembly, or the start of a run's where the
// model alone has no steady state.  A row whose own values cannot be
// together (a holder nothing passes through, a duty with no flow) is
// swept all the same: each value's range is checked ahead of the
// relations, so a value outside it is still refused by its path, and set
// back the row meets its own refusal again.  A row one of whose own
// values is outside its range is that refusal, its own test's; a row the
// model alone does not square (one joined to more, one short on purpose)
// is its own test's too: neither sweeps, and the configuration waits for
// a row that does.
inline void SweepOnce(const Row& r) {
  if (sweep::Sweeping()) return;
  const std::string key = sweep::ConfigurationOf(r);
  if (sweep::Swept().count(key) > 0) return;
  const sweep::Sweep sweeping;
  const sweep::Unheard unheard;
  Sheet s(r);
  if (!s.ok) return;
  for (const auto& [path, value] : r.fixes)
    if (!s.spec(path, ZQ_Fixed) || !s.fs.SetValue("M." + path, KRValue(value))) return;
  for (const std::string& path : r.frees)
    if (!s.spec(path, ZQ_Free)) return;
  for (const auto& [path, value] : r.starts)
    if (!s.fs.SetValue("M." + path, KRValue(value))) return;
  if (!s.build()) return;
  for (const zek::Phase phase : {zek::Phase::Steady, zek::Phase::Initial}) {
    zek::Assembly a(s.fs, phase);
    const bool assembled = a.Assemble();
    const std::string own = a.Error();
    if (assembled || own.rfind("given values that cannot be together:", 0) == 0) {
      SCOPED_TRACE("the bad-input sweep over " + r.name + "'s configuration");
      sweep::OverTheReadValues(s.fs, a);
      if (assembled) {
        EXPECT_TRUE(a.CheckGiven()) << r.name << ": refused once every value was set back: " << a.Error();
      } else {
        EXPECT_FALSE(a.CheckGiven()) << r.name << ": passed once every value was set back";
        EXPECT_EQ(a.Error(), own) << r.name << ": once every value was set back";
      }
      sweep::Swept().insert(key);
      return;
    }
    if (sweep::RefusedGiven(own)) return;
  }
}

// --- a holder with nothing flowing through ---------------------------------------------
// A holder given no inflow at a steady state holds any composition in
// balance: its steady contents are not the given values', and the solve
// is refused before any Newton step by the holder's message, which names
// it, each flow given at 0 and what to give instead.  A trickle (1e-9
// kmol/h on each) settles them: the solve answers as at any feed.

// The row with each of `flows` (paths below the model) given at `value`.
inline Row WithFlowsAt(const Row& r, const std::vector<std::string>& flows, double value) {
  Row at = r;
  for (const std::string& f : flows) {
    auto given = std::find_if(at.fixes.begin(), at.fixes.end(), [&](const auto& p) { return p.first == f; });
    if (given == at.fixes.end())
      ADD_FAILURE() << f << " is not among the row's given values";
    else
      given->second = value;
  }
  return at;
}

// The steady solve of the row (its `frees` freed) is refused before any
// Newton step, its message holding each of `parts`.
inline void ExpectRefusedBeforeNewton(const Row& r, const std::vector<std::string>& parts) {
  Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(Give(s, r));
  for (const std::string& path : r.frees) ASSERT_TRUE(s.spec(path, ZQ_Free)) << path << ": " << s.error;
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(solved.ok);
  EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
  for (const std::string& part : parts)
    EXPECT_NE(solved.message.find(part), std::string::npos) << part << "\n" << solved.message;
}

// The steady solve of the row with its inflows `flows` given at 0 (and
// its given outflows `draws` with them) is refused so.
inline void ExpectRefusedWithNothingThrough(const Row& r, const std::vector<std::string>& flows,
                                            const std::vector<std::string>& draws = {}) {
  const Row zero = WithFlowsAt(WithFlowsAt(r, flows, 0.0), draws, 0.0);
  Sheet s(zero);
  ASSERT_NO_FATAL_FAILURE(Give(s, zero));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(solved.ok) << "solved with every inflow at 0";
  EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
  const std::string& m = solved.message;
  EXPECT_NE(m.find("given values that cannot be together:"), std::string::npos) << m;
  EXPECT_NE(m.find("\n  M: no flow passes through it ("), std::string::npos) << m;
  for (const std::string& f : flows) EXPECT_NE(m.find(f + " = 0"), std::string::npos) << f << "\n" << m;
  EXPECT_NE(m.find("its steady contents (composition, temperature, phases) are not determined by the given values; "
                   "give a flow into it, or run it from a state"),
            std::string::npos)
      << m;
}

// The steady solve of the row with `flows` given at 1e-9 kmol/h answers,
// its components' moles balanced within a millionth of the trickle
// (where the row's are) and `answer` checking it.
inline void ExpectSolvesAtATrickle(const Row& r, const std::vector<std::string>& flows,
                                   const std::function<void(zek::Flowsheet&)>& answer) {
  const Row trickle = WithFlowsAt(r, flows, 1e-9);
  Sheet s(trickle);
  ASSERT_NO_FATAL_FAILURE(Give(s, trickle));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  if (r.balanced) ExpectComponentsBalance(s.fs, r, 1e-6, 0.0);
  if (answer) answer(s.fs);
}

}  // namespace input_list
