// What the kinetics model tests share: a flowsheet holding one kinetics
// model with per-reaction options (which exist only once the model has
// been built with its reactions), conformance cases made from a table, and
// a sink that collects the messages the models write.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boundary/exports.h"
#include "platform/zek/zek.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_equations.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"

namespace kinetics_test {

// A value set by path: a text or an integer.
struct Setting {
  Setting(std::string p, const char* text) : path(std::move(p)), value(KRValue(text)) {}
  Setting(std::string p, int number) : path(std::move(p)), value(KRValue(number)) {}
  std::string path;
  KRValue value;
};
using Settings = std::vector<Setting>;
using Values = std::vector<std::pair<std::string, double>>;

// Two component lists: with the water component first, and without it;
// FirstOf and SecondOf name their components.
inline const char* const kWithWater = "WATER\"METHANOL\"";
inline const char* const kWithoutWater = "METHANOL\"ETHANOL\"";
// Compared by content: two copies of the same literal need not share an
// address (a sanitizer build keeps them apart).
inline bool IsWithWater(const char* list) { return std::string_view(list) == kWithWater; }
inline const char* FirstOf(const char* list) { return IsWithWater(list) ? "WATER" : "METHANOL"; }
inline const char* SecondOf(const char* list) { return IsWithWater(list) ? "METHANOL" : "ETHANOL"; }

// A configuration of a model with reactions: its per-reaction options,
// and whether the component list's KBASE is 1.
struct Row {
  const char* name;
  const char* components;
  Settings options;
  bool kbase;
};
inline Settings ListOptionsOf(const Row& row) {
  return row.kbase ? Settings{{"KBASE", "1"}} : Settings{};
}

// The rows the power law and LHHW register alike: each concentration
// basis on both reactions (molality with and without the water component)
// and KBASE 1 with each phase and each source of the heat of reaction.
inline std::vector<Row> BasisRows() {
  return {
      {"mole_fraction", kWithWater, {{"CBASIS(1)", "Mole fraction"}, {"CBASIS(2)", "Mole fraction"}}, false},
      {"mass_fraction", kWithWater, {{"CBASIS(1)", "Mass fraction"}, {"CBASIS(2)", "Mass fraction"}}, false},
      {"molarity", kWithWater, {{"CBASIS(1)", "Molarity"}, {"CBASIS(2)", "Molarity"}}, false},
      {"molality_with_water", kWithWater, {{"CBASIS(1)", "Molality"}, {"CBASIS(2)", "Molality"}}, false},
      {"molality_without_water", kWithoutWater, {{"CBASIS(1)", "Molality"}, {"CBASIS(2)", "Molality"}}, false},
      {"partial_pressure", kWithWater, {{"CBASIS(1)", "Partial pressure"}, {"CBASIS(2)", "Partial pressure"}}, false},
  };
}
inline std::vector<Row> HeatRows() {
  return {
      {"kbase_heat_from_enthalpies_liquid", kWithWater, {}, true},
      {"kbase_heat_from_enthalpies_vapour", kWithWater, {{"RPHASE(1)", "V"}, {"RPHASE(2)", "v"}}, true},
      {"kbase_user_heat", kWithWater, {{"USERHOR(1)", "Yes"}, {"USERHOR(2)", "Yes"}}, true},
      {"kbase_mixed", kWithWater, {{"USERHOR(1)", "Yes"}, {"RPHASE(2)", "V"}, {"TOTERM(1)", "Yes"}}, true},
  };
}
// `rows` in order, each list after the one before.
inline std::vector<Row> Joined(std::initializer_list<std::vector<Row>> lists) {
  std::vector<Row> out;
  for (const auto& l : lists) out.insert(out.end(), l.begin(), l.end());
  return out;
}

// Paths of per-component and per-reaction elements: ("A",r), (r).
inline std::string At(const char* c, int r) {
  return std::string("(\"") + c + "\"," + std::to_string(r) + ")";
}
inline std::string At(int r) { return "(" + std::to_string(r) + ")"; }

// The state and rate data the power law and LHHW share at a conformance
// point (components a and b, nr reactions): temperatures apart from the
// reference ones, the per-reaction holdup, heats and stoichiometry, and the
// components' molar weights and standard enthalpies.
inline Values RateDataPoint(const char* a, const char* b, int nr) {
  Values v = {{"T", 80.0}, {"P", 2.5}, {"RTOL", 1e-9}};
  for (int r = 1; r <= nr; ++r) {
    v.insert(v.end(), {{"TO" + At(r), 60.0 + r},
                       {"ACT_ENERGY" + At(r), 0.01 * r},
                       {"PRE_EXP" + At(r), 1e-3 * r},
                       {"TEMP_EXP" + At(r), 0.5},
                       {"V" + At(r), 2.0},
                       {"RHO" + At(r), 40.0},
                       {"MW" + At(r), 25.0},
                       {"QH" + At(r), -0.05 * r},
                       {"QHR" + At(r), -0.07},
                       {"QPROP" + At(r), 0.02},
                       {"Z" + At(a, r), 0.6},
                       {"Z" + At(b, r), 0.4},
                       {"COEF" + At(a, r), -1.0},
                       {"COEF" + At(b, r), 2.0}});
  }
  v.insert(v.end(), {{"MWS(\"" + std::string(a) + "\")", 18.0},
                     {"MWS(\"" + std::string(b) + "\")", 32.0},
                     {"HL(\"" + std::string(a) + "\")", -0.28},
                     {"HL(\"" + std::string(b) + "\")", -0.24},
                     {"HV(\"" + std::string(a) + "\")", -0.24},
                     {"HV(\"" + std::string(b) + "\")", -0.20}});
  return v;
}

// The state of one reaction W -> 2 M that the solved cases fix: 80 °C,
// 1.5 bar, volume 2, density 40, molar weight 25, 60 % water.
inline Values OneReactionState() {
  return {{"T", 80.0},
          {"P", 1.5},
          {"V(1)", 2.0},
          {"RHO(1)", 40.0},
          {"MW(1)", 25.0},
          {"MWS(\"WATER\")", 18.0},
          {"MWS(\"METHANOL\")", 32.0},
          {"Z(\"WATER\",1)", 0.6},
          {"Z(\"METHANOL\",1)", 0.4}};
}

// Sets `first` (sizes: NR, NTERM), builds so the per-reaction elements
// exist, then sets `second` (per-reaction options).  The caller builds
// again.  Returns the first problem, or an empty text.
inline std::string Configure(zek::Flowsheet& fs, const Settings& first, const Settings& second) {
  for (const Setting& x : first)
    if (!fs.SetValue("M." + x.path, x.value)) return fs.Error();
  zek::BuildResult b = fs.Build();
  if (!b.ok) return "build: " + b.error;
  for (const Setting& x : second)
    if (!fs.SetValue("M." + x.path, x.value)) return fs.Error();
  return {};
}

// One conformance case from sizes, options, list options and values.
inline conformance::Config Case(const std::string& type, zek::ModelFactory factory,
                                const std::string& components, Settings sizes, Settings options,
                                Settings listOptions, Values values) {
  conformance::Config c;
  c.type = type;
  c.factory = factory;
  c.components = components;
  for (const Setting& x : listOptions) c.listOptions.push_back({x.path, x.value});
  c.values = std::move(values);
  c.prepare = [sizes, options](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (built) return;
    std::string problem = Configure(fs, sizes, options);
    EXPECT_TRUE(problem.empty()) << problem;
  };
  return c;
}

// A flowsheet with one model "M" of `type` on the list "Default".
class Sheet {
 public:
  Sheet(const std::string& type, zek::ModelFactory factory, const std::string& components,
        const Settings& listOptions = {}) {
    fs.RegisterFactory(type, factory);
    fs.ComponentList("Default").SetComponents(components.c_str());
    for (const Setting& x : listOptions)
      fs.ComponentList("Default").OPTIONS.Set(x.path.c_str(), x.value);
    model = fs.AddModel(type, "M");
  }
  // Sizes, build, options, build.
  std::string Build(const Settings& sizes, const Settings& options) {
    std::string problem = Configure(fs, sizes, options);
    if (!problem.empty()) return problem;
    zek::BuildResult b = fs.Build();
    return b.ok ? std::string() : "build: " + b.error;
  }
  void Set(const Values& values) {
    for (const auto& [path, value] : values) {
      auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path));
      ASSERT_NE(q, nullptr) << path << ": " << fs.Error();
      q->SetValue(value);
    }
  }
  void Fix(const Values& values) {
    Set(values);
    for (const auto& [path, value] : values) ASSERT_TRUE(fs.SetSpec("M." + path, ZQ_Fixed)) << path;
  }
  double Get(const std::string& path) {
    auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path));
    EXPECT_NE(q, nullptr) << path << ": " << fs.Error();
    return q ? q->Value() : 0.0;
  }
  zek::Flowsheet fs;
  ZQ_ModelType* model = nullptr;
};

// The message log, installed while it lives.
using MessageLog = vandor_test::InstalledMessageLog;

inline const char* const kPowerZero =
    "Calculating analytic derivative: left of 'raise to power of' must not be zero";
inline const char* const kPowerNegative =
    "Calculating analytic derivative: left of 'raise to power of' must not be negative";

// Equations and non-zeros of the model alone, as set-up registers them.
struct Counts {
  int equations = -1;
  int nonZeros = -1;
};
inline Counts CountsOf(ZQ_ModelType& model) {
  zek::PreparedObject prepared;
  std::string error;
  if (!zek::PrepareObject(model, prepared, error)) {
    ADD_FAILURE() << error;
    return {};
  }
  EXPECT_EQ(prepared.setupEquations, prepared.equations);
  EXPECT_EQ(prepared.setupNonZeros, prepared.nonZeros);
  return {prepared.equations, prepared.nonZeros};
}

// Checks the counts of the model and prints them, labelled, for the record.
inline void ExpectCounts(ZQ_ModelType& model, const std::string& label, int equations,
                         int nonZeros) {
  Counts c = CountsOf(model);
  EXPECT_EQ(c.equations, equations) << label;
  EXPECT_EQ(c.nonZeros, nonZeros) << label;
  std::cout << label << ": " << c.equations << " equations, " << c.nonZeros << " non-zeros\n";
}

// The row of a table of cases by its name, or null.
template <class Row, size_t N>
const Row* RowNamed(const Row (&rows)[N], const std::string& name) {
  for (const Row& r : rows)
    if (name == r.name) return &r;
  return nullptr;
}
template <class Row>
const Row* RowNamed(const std::vector<Row>& rows, const std::string& name) {
  for (const Row& r : rows)
    if (name == r.name) return &r;
  return nullptr;
}

// The model prepared, `values` set: evaluating the residuals and the
// Jacobian both stop with a failure, and the first message names `named`.
inline void ExpectEvaluationStops(Sheet& s, const Values& values, const std::string& named) {
  zek::PreparedObject prepared;
  std::string error;
  ASSERT_TRUE(zek::PrepareObject(*s.model, prepared, error)) << error;
  s.Set(values);
  MessageLog messages;
  std::vector<double> res(prepared.equations), jac(prepared.nonZeros);
  EXPECT_LT(s.model->Residuals(res.data(), 0, 0), 0) << named;
  EXPECT_LT(s.model->Jacobian(jac.data(), 0, 0), 0) << named;
  ASSERT_FALSE(messages.texts.empty());
  EXPECT_NE(messages.texts[0].find(named), std::string::npos) << messages.texts[0];
}

// The pattern calls of one equation, by its name: from its AddEquation up
// to the next AddEquation (a condition's calls stay with its branch).
inline std::vector<std::string> CallsOf(const std::vector<std::string>& log,
                                        const std::string& name, int occurrence = 0) {
  std::vector<std::string> out;
  bool in = false;
  int seen = 0;
  for (const std::string& line : log) {
    if (line.rfind("AddEquation(", 0) == 0) {
      if (in) break;
      if (line.rfind("AddEquation(\"" + name + "\",", 0) == 0 && seen++ == occurrence) in = true;
    }
    if (in) out.push_back(line);
  }
  return out;
}

// The calls the model sends while it registers its pattern, after its
// set-up; `entries` bounds the non-zeros.
inline std::vector<std::string> PatternCalls(ZQ_ModelType& model, int entries = 200) {
  model.SetUpEquations();
  std::vector<int> rows(entries), cols(entries);
  int* r = rows.data();
  int* c = cols.data();
  zek::Recorder::instance().start();
  model.JacPattern(r, c, nullptr);
  zek::Recorder::instance().stop();
  return zek::Recorder::instance().log();
}

// An equation's calls after its AddEquation, one word each: an operator
// as [code], a term as its text.
inline std::string Joined(const std::vector<std::string>& calls) {
  std::string joined;
  for (size_t k = 1; k < calls.size(); ++k) {
    const std::string& l = calls[k];
    std::string body = l.substr(l.find('(') + 1);
    body = body.substr(0, body.rfind(','));
    joined += (l.rfind("AddOp", 0) == 0 ? "[" + body + "]" : body) + " ";
  }
  return joined;
}

}  // namespace kinetics_test
