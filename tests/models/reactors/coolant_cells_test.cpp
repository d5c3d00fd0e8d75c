// The cell-based coolant: every configuration in the conformance registry,
// its members and assignments, the equations each option gives, the
// counter-current index arithmetic as the host receives it, one group
// alone, solves of a liquid coolant against the cell balances worked by
// hand, and the refusal of fewer than one cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "models/reactors/coolant/coolant_cells.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/base/property_procedures.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/message_log.h"
#include "tests/support/water_toluene.h"

namespace {

using model_sheet::Built;
using model_sheet::Case;
using model_sheet::Tree;
using model_sheet::Under;
using model_sheet::Values;
using property_test::Of;

std::string At(const char* member, int i) { return std::string(member) + "(" + std::to_string(i) + ")"; }

// The coolant's own point for components a and b: the process hotter than
// the coolant everywhere and no two end differences alike, every flow,
// density and pressure well away from zero.
Values Point(int n, const char* a, const char* b) {
  Values v = {{"IN_C.F", 50.0},  {"IN_C.T", 30.0},  {"IN_C.P", 3.0},   {"OUT_C.F", 49.0},
              {"OUT_C.T", 61.0}, {"OUT_C.P", 2.5},  {"OUT_C.H", -2.7}, {"OUT_C.V", 0.021},
              {"PT_DROP", 0.45}, {"U", 0.3},        {"DIAM", 0.03},    {"L", 5.0},
              {"NTUBE", 500.0},  {"DX", 1.6},       {"RHO", 48.0},     {Of("IN_C.Z", a), 0.4},
              {Of("IN_C.Z", b), 0.6}, {Of("OUT_C.Z", a), 0.45}, {Of("OUT_C.Z", b), 0.55}};
  for (int j = 0; j <= n; ++j) {
    v.push_back({At("T", j), 31.0 + 9.5 * j});
    v.push_back({At("P", j), 3.0 - 0.14 * j});
    v.push_back({At("H", j), -2.8 + 0.03 * j});
    v.push_back({At("T_PROF", j), 35.0 + 8.0 * j});
    v.push_back({At("T_CELL", j), 150.0 - 13.0 * j - 0.5 * j * j});
  }
  for (int i = 1; i <= n; ++i) {
    v.push_back({At("H_DIFF", i), 0.025 + 0.001 * i});
    v.push_back({At("P_DROP", i), 0.15});
    v.push_back({At("P_DROPR", i), 0.16 + 0.01 * i});
    v.push_back({At("Q", i), 1.2 + 0.1 * i});
    v.push_back({At("LMTD", i), 90.0 - 7.0 * i});
  }
  return v;
}

// The sub-models' points: the flashes at their reference states.
Values SubModels(const char* phases, int n) {
  Values v;
  for (int j = 0; j <= n; ++j) {
    const std::string flash2 = At("PFLASH2", j) + ".", flash3 = At("PFLASH3", j) + ".";
    if (std::string(phases) == "Vapor-Liquid")
      for (const auto& e : Under(flash2, property_test::TwoPhaseState(0.4, 0.4))) v.push_back(e);
    if (std::string(phases) == "Vapor-Liquid-Liquid")
      for (const auto& e : Under(flash3, property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3))) v.push_back(e);
  }
  return v;
}

conformance::Config Coolant(const char* ctype, const char* model, const char* phases, int n) {
  const bool water = std::string(phases) == "Vapor-Liquid-Liquid";
  const char* a = water ? "WATER" : "BENZENE";
  const char* b = water ? "BENZENE" : "TOLUENE";
  conformance::Config c{.type = "TUBREX_COOLANT",
                        .components = std::string(a) + "\"" + b + "\"",
                        .options = {{"NPTS", KRValue(n)},
                                    {"CTYPE", KRValue(ctype)},
                                    {"TEMPDIFFMODEL", KRValue(model)},
                                    {"CVALIDPHASES", KRValue(phases)}},
                        .values = Point(n, a, b)};
  for (const auto& e : SubModels(phases, n)) c.values.push_back(e);
  return c;
}

std::string Name(const char* ctype, const char* model, const char* phases, int n) {
  std::string name = std::string("TUBREX_COOLANT_") + ctype + "_" + model + "_" + phases + "_" +
                     std::to_string(n);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

const char* const kPhases[] = {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid"};

const bool kRegistered = [] {
  for (const char* ctype : {"Co-Cool", "Counter-Cool"})
    for (const char* model : {"Point", "LMTD"})
      for (const char* phases : kPhases)
        for (int n : {1, 3})
          conformance::Registration(Name(ctype, model, phases, n).c_str(), Coolant(ctype, model, phases, n));
  conformance::Registration("TUBREX_COOLANT_Adiabatic", Coolant("Adiabatic", "Point", "Liquid-Only", 3));
  conformance::Registration("TUBREX_COOLANT_Approximate_LMTD",
                            Coolant("Co-Cool", "Approximate-LMTD", "Liquid-Only", 3));
  return true;
}();

using Model = Built<ZQ_TUBREX_COOLANT>;

// Equations per group, relative to the model's first group.
std::vector<int> GroupCounts(Model& b) {
  b.names();
  std::vector<int> counts(19, 0);
  for (const auto& e : b.model->EquationRecord().equations) ++counts[e.group - b.model->m_firstGroup];
  return counts;
}

// --- members and assignments ---------------------------------------------------------------

TEST(TubrexCoolant, MembersAndAssignments) {
  zek::Recorder::instance().start();
  Model b(Coolant("Co-Cool", "Point", "Vapor-Liquid", 1), "TUBREX_COOLANT");
  zek::Recorder::instance().stop();
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_TUBREX_COOLANT& m = *b.model;
  const property_test::Names names = property_test::MemberNames(m);
  const property_test::Names expected = {
      "EPS", "P_MIN", "PI", "UCF1", "UCF12", "UCF13", "UCF3", "UCF6", "CVALIDPHASES", "NPTS",
      "NEND", "NPOINTS", "NRANGE", "CTYPE", "TEMPDIFFMODEL", "H", "H_DIFF", "P", "P_DROP",
      "P_DROPR", "T", "T_CELL", "Q", "T_PROF", "PT_DROP", "U", "DIAM", "L", "NTUBE", "DX", "LMTD",
      "RHO", "IN_C", "OUT_C", "ZQ_PVAP_SET1", "PVAP", "ZQ_PLIQ_SET1", "PLIQ", "ZQ_PFLASH2_SET1",
      "PFLASH2", "ZQ_PFLASH3_SET1", "PFLASH3"};
  EXPECT_EQ(std::vector<std::string>(names.end() - 42, names.end()), expected);
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model TUBREX_COOLANT\t2006.5");
  EXPECT_EQ(m.NPOINTS.v(), ZQ_IntSetValue(1, 1));
  EXPECT_EQ(m.NRANGE.v(), ZQ_IntSetValue(0, 1));
  EXPECT_EQ(m.NEND.v(), 2);
  EXPECT_STREQ(m.TEMPDIFFMODEL.v(), "Point");
  EXPECT_EQ(b.spec("PT_DROP"), ZQ_Fixed);
  EXPECT_EQ(b.spec("U"), ZQ_Fixed);
  const std::pair<const char*, double> globals[] = {
      {"EPS", 1e-5},     {"P_MIN", 1e-5},   {"PI", 3.141593},  {"UCF1", 3600.0},
      {"UCF12", 273.15}, {"UCF13", 0.0001}, {"UCF3", 100000.0}, {"UCF6", 0.0036}};
  for (const auto& [name, value] : globals) EXPECT_DOUBLE_EQ(b.get(name), value) << name;
  // Only the chosen sub-model array has elements, one per point.
  EXPECT_EQ(m.ZQ_PFLASH2_SET1.v(), ZQ_IntSetValue(0, 1));
  for (ZQ_INTEGERSET* s : {&m.ZQ_PVAP_SET1, &m.ZQ_PLIQ_SET1, &m.ZQ_PFLASH3_SET1})
    EXPECT_EQ(s->v(), ZQ_IntSetValue(0, -1)) << s->Name();
  // Both ports as material ports; the internal sets in two passes of four
  // around the six other assignments of the model (the user's values come
  // first).
  EXPECT_EQ(m.IN_C.HostPortTypeCode(), 0);
  EXPECT_EQ(m.OUT_C.HostPortTypeCode(), 0);
  EXPECT_EQ(m.IN_C.Direction(), ZQ_DirInput);
  EXPECT_EQ(m.OUT_C.Direction(), ZQ_DirOutput);
  std::string passes;
  for (const std::string& l : zek::Recorder::instance().log()) {
    if (l.rfind("InitialiseInternalIndexSet(M.", 0) == 0) passes += l.substr(l.size() - 2, 1);
    for (const char* own : {"NEND", "NPOINTS", "NRANGE", "TEMPDIFFMODEL", "PT_DROP", "U,", "U."})
      if (!passes.empty() && l.rfind(std::string("Assign(M.") + own, 0) == 0) passes += "a";
  }
  EXPECT_EQ(passes.substr(0, 14), "0000aaaaaa1111") << passes;
}

// --- the equations each option gives -------------------------------------------------------

// NPTS 1, co-current, point difference, vapour, m = 2 components in every
// list: 24 + 3m equations, with the group counts worked by hand.
TEST(TubrexCoolant, EquationCountOfOneVapourCell) {
  Model b(Coolant("Co-Cool", "Point", "Vapor-Only", 1), "TUBREX_COOLANT");
  const std::vector<int> counts = GroupCounts(b);
  const int m = 2;
  const std::vector<int> expected = {0, 1, 2, 1, 1, 1, m, 2, 1, 1, 2 * (3 + m) + 1, 1, 1, 1, 0, 1, 1, 1, 1};
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(b.prepared.equations, 24 + 3 * m);
}

// Groups 2, 7 and 8 by the arrangement and the driving force; another
// arrangement leaves them empty, another driving force group 8.
TEST(TubrexCoolant, OptionsChooseTheirGroups) {
  struct Row {
    const char *ctype, *model;
    int profile, balance, force;
    std::vector<std::string> names;  // of groups 2, 7 and 8, in order
  } rows[] = {
      {"Co-Cool", "Point", 4, 6, 3, {"ZQ_Eqn4", "ZQ_Eqn5", "ZQ_Eqn12", "ZQ_Eqn13[1]", "ZQ_Eqn17"}},
      {"Counter-Cool", "Point", 4, 6, 3, {"ZQ_Eqn2", "ZQ_Eqn3", "ZQ_Eqn10", "ZQ_Eqn11[1]", "ZQ_Eqn15"}},
      {"counter-cool", "LMTD", 4, 6, 3, {"ZQ_Eqn2", "ZQ_Eqn3", "ZQ_Eqn10", "ZQ_Eqn11[1]", "ZQ_Eqn14[1]"}},
      {"Co-Cool", "LMTD", 4, 6, 3, {"ZQ_Eqn4", "ZQ_Eqn5", "ZQ_Eqn12", "ZQ_Eqn13[1]", "ZQ_Eqn16[1]"}},
      {"Co-Cool", "Approximate-LMTD", 4, 6, 0, {"ZQ_Eqn4", "ZQ_Eqn5", "ZQ_Eqn12", "ZQ_Eqn13[1]"}},
      {"Adiabatic", "Point", 0, 0, 0, {}},
      {"T-Spec", "LMTD", 0, 0, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.ctype) + " " + row.model);
    Model b(Coolant(row.ctype, row.model, "Liquid-Only", 3), "TUBREX_COOLANT");
    const std::vector<int> counts = GroupCounts(b);
    EXPECT_EQ(counts[2], row.profile);
    EXPECT_EQ(counts[7], row.balance);
    EXPECT_EQ(counts[8], row.force);
    // Every other group is written whatever the arrangement.
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[9], 3);
    EXPECT_EQ(counts[14], 6);
    std::vector<std::string> names;
    const int g0 = b.model->m_firstGroup;
    for (const auto& e : b.model->EquationRecord().equations)
      if (e.group == g0 + 2 || e.group == g0 + 7 || e.group == g0 + 8)
        if (std::find(names.begin(), names.end(), e.name) == names.end()) names.push_back(e.name);
    EXPECT_EQ(names, row.names);
  }
}

// Counter-current over three cells: the profile mirrored along the
// process, coolant cell 1 on process cell 3, and the log-mean binding of
// process cell 1 (coolant in and out at points 2 and 3).
TEST(TubrexCoolant, CounterCurrentIndexArithmetic) {
  Model b(Coolant("Counter-Cool", "LMTD", "Liquid-Only", 3), "TUBREX_COOLANT");
  b.names();
  std::vector<std::string> profile, balance;
  for (const auto& e : b.model->EquationRecord().equations) {
    if (e.name == "ZQ_Eqn2" || e.name == "ZQ_Eqn3") profile.push_back(Tree(e));
    if (e.name == "ZQ_Eqn10") balance.push_back(Tree(e));
  }
  EXPECT_EQ(profile, (std::vector<std::string>{"20 T_PROF(0) T(3)", "20 T_PROF(1) T(2)",
                                               "20 T_PROF(2) T(1)", "20 T_PROF(3) IN_C.T"}));
  EXPECT_EQ(balance, (std::vector<std::string>{"19 20 H(0) H(1) H_DIFF(3)", "19 20 H(1) H(2) H_DIFF(2)",
                                               "19 20 H(2) H(3) H_DIFF(1)"}));
  // The first log-mean statement: output LMTD(1), then its temperatures.
  const ZQ_EquationRecord& rec = b.model->EquationRecord();
  const auto* lmtd = b.equation("ZQ_Eqn14[1]");
  ASSERT_NE(lmtd, nullptr);
  std::vector<std::string> terms;
  for (int k = 0; k < lmtd->nonZeroCount; ++k)
    terms.push_back(rec.nonZeros[static_cast<size_t>(lmtd->firstNonZero + k)].var->PathName());
  EXPECT_EQ(terms, (std::vector<std::string>{"M.LMTD(1)", "M.T(2)", "M.T_CELL(0)", "M.T(3)", "M.T_CELL(1)"}));
  EXPECT_EQ(lmtd->eqnId, 332731976);
  auto* call = dynamic_cast<ZQProc_PLMTD*>(lmtd->procedureObject);
  ASSERT_NE(call, nullptr);
  EXPECT_STREQ(call->GetStringArg(4), "Countercurrent");
  // Each statement under its identifier, once per loop index.
  std::vector<int> ids;
  for (const auto& p : rec.procCalls) ids.push_back(p.eqnId);
  EXPECT_EQ(ids, (std::vector<int>{332729560, 332729560, 332729560, 332731976, 332731976, 332731976,
                                   332745184, 332746632, 332746632}));
}

// Group g0 + 10 alone writes the phase ties at their places in the full
// order and nothing else, and returns the full end index.
TEST(TubrexCoolant, PhaseTiesAlone) {
  Model b(Coolant("Co-Cool", "Point", "Liquid-Only", 3), "TUBREX_COOLANT");
  b.names();
  ZQ_TUBREX_COOLANT& m = *b.model;
  const int n = b.prepared.equations, g = m.m_firstGroup + 10;
  std::vector<double> all(static_cast<size_t>(n), -99.0), alone(static_cast<size_t>(n), -99.0);
  EXPECT_EQ(m.Residuals(all.data(), 0, 0), n);
  EXPECT_EQ(m.Residuals(alone.data(), g, 0), n);
  int written = 0;
  for (const auto& e : m.EquationRecord().equations) {
    const double x = alone[static_cast<size_t>(e.index)];
    if (e.group == g) {
      EXPECT_EQ(x, all[static_cast<size_t>(e.index)]) << e.name;
      ++written;
    } else {
      EXPECT_EQ(x, -99.0) << e.name;
    }
  }
  EXPECT_EQ(written, 4 * (3 + 2) + 1);
}

// --- solved ------------------------------------------------------------------------------------

const double kTin = 30.0, kPin = 3.0, kDrop = 0.3, kU = 0.5, kTubes = 100.0, kDiam = 0.02, kLength = 2.0;

// A liquid water coolant M through NPTS cells, its inlet and the process
// temperatures fixed.
struct Solved : property_test::Sheet {
  Solved(int n, const char* ctype, const char* model, double flow, const std::vector<double>& tCell)
      : Sheet("M.") {
    Add("TUBREX_COOLANT", "M", "WATER\"");
    Set("NPTS", KRValue(n));
    Set("CTYPE", KRValue(ctype));
    Set("TEMPDIFFMODEL", KRValue(model));
    Set("CVALIDPHASES", KRValue("Liquid-Only"));
    Build();
    Fix("IN_C.F", flow);
    Fix("IN_C.T", kTin);
    Fix("IN_C.P", kPin);
    Fix(Of("IN_C.Z", "WATER"), 1.0);
    Fix("PT_DROP", kDrop);
    Fix("U", kU);
    Fix("NTUBE", kTubes);
    Fix("DIAM", kDiam);
    Fix("L", kLength);
    for (int j = 0; j <= n; ++j) Fix(At("T_CELL", j), tCell[static_cast<size_t>(j)]);
    for (int j = 0; j <= n; ++j) Set(At("T", j), KRValue(kTin));
  }
};

double Enthalpy(double t) {
  static const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER")});
  const double one[] = {1.0};
  return pkg.LiquidEnthalpy(t, one).v;
}

// Heated by a process above the inlet temperature: the coolant warms
// monotonically, each cell passes its duty into the enthalpy balance, the
// pressure falls by an equal share per cell; counter-current gives the
// same coolant path with the profile mirrored along the process.
TEST(TubrexCoolantSolved, LiquidCoolantWarmsCellByCell) {
  const double tProcess = 45.0, flow = 1000.0;
  for (int n : {1, 3}) {
    for (const char* ctype : {"Co-Cool", "Counter-Cool"}) {
      for (const char* model : {"Point", "LMTD"}) {
        SCOPED_TRACE(std::to_string(n) + " " + ctype + " " + model);
        Solved s(n, ctype, model, flow, std::vector<double>(static_cast<size_t>(n) + 1, tProcess));
        ASSERT_TRUE(s.Solve().ok);
        const bool counter = std::string(ctype) == "Counter-Cool";
        const double dx = kLength / n;
        EXPECT_NEAR(s.Get("DX"), dx, 1e-12);
        for (int i = 1; i <= n; ++i) {
          const int process = counter ? n + 1 - i : i;
          const double t = s.Get(At("T", i)), before = s.Get(At("T", i - 1));
          EXPECT_GT(t, before) << i;
          EXPECT_LT(t, tProcess) << i;
          const double q = s.Get(At("Q", process));
          if (std::string(model) == "Point") {
            const double duty = 0.0036 * kU * kTubes * 3.141593 * kDiam * dx * (tProcess - t);
            EXPECT_NEAR(q, duty, 1e-9 * duty) << i;
          }
          EXPECT_GT(s.Get(At("LMTD", process)), 0.0) << i;
          EXPECT_NEAR(s.Get(At("H", i)) - s.Get(At("H", i - 1)), q / flow, 1e-12) << i;
          EXPECT_NEAR(s.Get(At("P", i - 1)) - s.Get(At("P", i)), kDrop / n, 1e-12) << i;
          EXPECT_NEAR(s.Get(At("T_PROF", counter ? n - i : i)), t, 1e-12) << i;
        }
        EXPECT_NEAR(s.Get("OUT_C.T"), s.Get(At("T", n)), 1e-12);
        EXPECT_NEAR(s.Get("OUT_C.P"), kPin - kDrop, 1e-12);
        EXPECT_NEAR(s.Get(At("T_PROF", counter ? n : 0)), kTin, 1e-12);
      }
    }
  }
}

// One cell at a small duty: T(1) = (T0 + k T_CELL) / (1 + k), k the
// conductance over F c_p, within the variation of c_p over the cell.
TEST(TubrexCoolantSolved, OneCellAgainstTheClosedForm) {
  const double tProcess = 45.0, flow = 1000.0, h = 1e-3;
  const double g = 0.0036 * kU * kTubes * 3.141593 * kDiam * kLength;
  auto cp = [&](double t) { return (Enthalpy(t + h) - Enthalpy(t - h)) / (2 * h); };
  auto closed = [&](double c) {
    const double k = g / (flow * c);
    return (kTin + k * tProcess) / (1 + k);
  };
  Solved s(1, "Co-Cool", "Point", flow, {tProcess, tProcess});
  ASSERT_TRUE(s.Solve().ok);
  const double t1 = s.Get("T(1)");
  EXPECT_GT(t1 - kTin, 1.0);
  EXPECT_LT(t1 - kTin, 5.0);
  const double a = closed(cp(kTin)), b = closed(cp(t1));
  EXPECT_GE(t1, std::min(a, b) - 1e-9);
  EXPECT_LE(t1, std::max(a, b) + 1e-9);
}

// "Approximate-LMTD" writes no driving force: one equation short, and
// square again, solved, once LMTD(1) is given.  (Which variable of the
// chain LMTD - Q - H_DIFF - H - T - OUT_C.T the assembly's matching names
// is the matching's choice.)
TEST(TubrexCoolantSolved, ApproximateLmtdLeavesTheDrivingForceUntied) {
  Solved s(1, "Co-Cool", "Approximate-LMTD", 1000.0, {45.0, 45.0});
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("not square: 34 equations, 35 unknowns"), std::string::npos) << r.message;
  s.Fix("LMTD(1)", 12.0);
  ASSERT_TRUE(s.Solve().ok);
  EXPECT_NEAR(s.Get("Q(1)"), 0.0036 * kU * kTubes * 3.141593 * kDiam * kLength * 12.0, 1e-12);
}

// Water and toluene 30/70 as the coolant under "Vapor-Liquid-Liquid", on
// the README's list (its T at the points left to the defaults): a
// liquid at 30 °C and 1.5 bar through three cells, the pressure falling
// 0.1 bar in each.  Against a process at 45 °C it warms as the two
// liquids side by side, no vapour forming (each cell's duty the
// point difference's, its enthalpy the pure liquids' at its T).  Against
// one at 140 °C it boils: the last cell stands at the heteroazeotrope of
// its pressure, where the two vapour pressures add up to it, the water in
// the vapour at its own vapour pressure.
TEST(TubrexCoolantSolved, TwoLiquidsWarmSideBySideAndBoilAtTheHeteroazeotrope) {
  constexpr double kFlow = 100.0, kIn = 1.5;
  const double conductance = 0.0036 * kU * kTubes * 3.141593 * kDiam * kLength / 3;
  for (const double process : {45.0, 140.0}) {
    SCOPED_TRACE(process);
    property_test::Sheet s("M.");
    s.Add("TUBREX_COOLANT", "M", water_toluene::kComponents);
    s.Set("NPTS", KRValue(3));
    s.Set("CTYPE", KRValue("Co-Cool"));
    s.Set("TEMPDIFFMODEL", KRValue("Point"));
    s.Set("CVALIDPHASES", KRValue("Vapor-Liquid-Liquid"));
    s.Build();
    s.Fix("IN_C.F", kFlow);
    s.Fix("IN_C.T", kTin);
    s.Fix("IN_C.P", kIn);
    s.Fix(Of("IN_C.Z", "WATER"), water_toluene::kWater);
    s.Fix(Of("IN_C.Z", "TOLUENE"), water_toluene::kToluene);
    s.Fix("PT_DROP", kDrop);
    s.Fix("U", kU);
    s.Fix("NTUBE", kTubes);
    s.Fix("DIAM", kDiam);
    s.Fix("L", kLength);
    for (int j = 0; j <= 3; ++j) s.Fix(At("T_CELL", j), process);
    const zek::SolveResult r = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_LE(r.newton.iterations, 30);
    for (int i = 1; i <= 3; ++i) {
      SCOPED_TRACE(i);
      const double t = s.Get(At("T", i));
      EXPECT_NEAR(s.Get(At("P", i)), kIn - kDrop * i / 3, 1e-12);
      EXPECT_NEAR(s.Get(At("Q", i)), conductance * (process - t), 1e-9);
      EXPECT_NEAR(s.Get(At("H", i)) - s.Get(At("H", i - 1)), s.Get(At("Q", i)) / kFlow, 1e-12);
    }
    const std::string last = "PFLASH3(3).";
    const double t = s.Get("T(3)"), p = s.Get("P(3)");
    if (process < 50.0) {
      EXPECT_LT(t, water_toluene::Heteroazeotrope(p));
      EXPECT_NEAR(s.Get(last + "VF"), 0.0, 1e-12);
      EXPECT_NEAR(s.Get("H(3)"), water_toluene::LiquidFeedEnthalpy(t), 1e-6 * std::fabs(s.Get("H(3)")));
      continue;
    }
    EXPECT_NEAR(t, water_toluene::Heteroazeotrope(p), 0.5);
    EXPECT_GT(s.Get(last + "VF"), 0.0);
    EXPECT_LT(s.Get(last + "VF"), 1.0);
    EXPECT_NEAR(s.Get(Of(last + "Y", "WATER")) * p, water_toluene::Psat("WATER", t), 1e-3 * p);
  }
}

// Fewer than one cell: set-up refuses, naming the model and NPTS.
TEST(TubrexCoolant, FewerThanOneCellIsRefused) {
  for (int n : {0, -2}) {
    SCOPED_TRACE(n);
    conformance::Config c = Coolant("Co-Cool", "Point", "Liquid-Only", 1);
    c.options[0].second = KRValue(n);
    c.values.clear();
    Model b(c, "TUBREX_COOLANT");
    vandor_test::InstalledMessageLog log;
    b.model->EquationRecord().ClearSetup();
    EXPECT_LT(b.model->SetUpEquations(), 0);
    EXPECT_TRUE(b.model->EquationRecord().setupEquations.empty());
    ASSERT_FALSE(log.texts.empty());
    EXPECT_NE(log.texts.back().find("M: NPTS is " + std::to_string(n)), std::string::npos) << log.texts.back();
  }
}

}  // namespace
