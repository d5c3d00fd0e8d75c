// Pump and compressor curve routines and the user-table valve routine of
// the Vandor stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/zek/zek_record.h"
#include "tests/routines/routine_call.h"

// Checks the pump, compressor and valve table routines against hand-worked values, central
// differences and expected refusals. A Curves value describes one case; PumpCall or CompressorCall
// packs it into a RoutineCall, which runs the routine and holds its outputs and derivatives. The
// argument order is written down again in PumpReals, CompressorReals and FirstValues, so a change
// to either builder must be carried into them, or derivatives are read at the wrong index. Both
// curve routines get the same cases where possible, so each Curves carries the compressor's fields
// even when only the pump routine is called.
DECLARE_ROUTINE(KR55IF_sppumpcurve)
DECLARE_ROUTINE(KR55IF_sppcurve)
DECLARE_ROUTINE(KR55IF_spvalve)

namespace {

// One curve description.  Matrices are given with the curve index
// fastest, as the procedure packs them.
struct Curves {
  // The accepted texts used here are this one, "Polynomials" and "Extended Polynomials";
  // DegenerateCurvesAreRefused expects any other to fail.
  std::string format = "Tabular data";
  // nPoint is the number of points the tables have room for, while nPoints says how many of them
  // each curve uses.
  int nCurve = 1, nPoint = 3;
  std::vector<int> nPoints = {3};
  double speed = 1000.0;
  std::vector<double> speeds = {1000.0};
  std::vector<double> values = {100.0, 90.0, 60.0};
  std::vector<double> flows = {10.0, 20.0, 40.0};
  // Shape of both values and flows. The product must equal their sizes, because the value indices
  // are computed from rows * cols and not from the vectors.
  int rows = 1, cols = 3;
  // Tabular cases pass this row of zeros too, so the argument list has the same layout for every
  // format.
  std::vector<double> coefs = {0.0, 0.0, 0.0, 0.0};
  int coefCols = 4;
  double flow = 15.0;
  // Compressor only.
  std::string extrapolate = "Yes";
  // For tabular data the expected margins come from the first and last flow of the table, so these
  // zeros do not matter there; for polynomials a zero means that no limit is given.
  std::vector<double> surge = {0.0}, stonewall = {0.0};
};

// Two tabular curves, at 2000 and 1000 rpm (given fastest first):
//   1000 rpm: (10, 100) (20, 90) (40, 60)
//   2000 rpm: (20, 400) (40, 360) (80, 240)
Curves TwoTabular(double flow, double speed) {
  Curves c;
  c.nCurve = 2;
  c.nPoints = {3, 3};
  // Fastest first here, slowest first in TwoPolynomials, so that the routines are tried with both
  // orders of speed.
  c.speeds = {2000.0, 1000.0};
  c.rows = 2;
  // Each pair is one point of both curves: element (curve, point) sits at curve + 2 * point, so
  // 360 at index 2 is the second point of the 2000 rpm curve.
  c.values = {400.0, 100.0, 360.0, 90.0, 240.0, 60.0};
  c.flows = {20.0, 10.0, 40.0, 20.0, 80.0, 40.0};
  c.flow = flow;
  c.speed = speed;
  return c;
}

// A polynomial form at a flow and speed: its curves carry no tabular
// points, so the tables hold one empty point.
Curves Polynomial(const char* format, double flow, double speed) {
  // nPoints still holds the tabular default of 3 after this, so the callers set it to one entry of
  // 1 per curve.
  Curves c;
  c.format = format;
  c.nPoint = 1;
  c.values = {0.0};
  c.flows = {0.0};
  c.cols = 1;
  c.flow = flow;
  c.speed = speed;
  return c;
}

// Two cubic curves: 100 − Q at 1000 rpm, 400 − 2Q − 0.01Q² at 2000 rpm.
Curves TwoPolynomials(double flow, double speed) {
  Curves c = Polynomial("Polynomials", flow, speed);
  c.nCurve = 2;
  c.nPoints = {1, 1};
  c.speeds = {1000.0, 2000.0};
  // Packed as pairs, one per power of Q with the 1000 rpm curve first: constants 100 and 400,
  // linear -1 and -2, quadratic 0 and -0.01, cubic 0 and 0.
  c.coefs = {100.0, 400.0, -1.0, -2.0, 0.0, -0.01, 0.0, 0.0};
  c.surge = {10.0, 20.0};
  c.stonewall = {50.0, 100.0};
  return c;
}

// The extended form 10 + Q + 0.01·N: c1 = 10, c2 = 1, c5 = 0.01.
Curves Extended(double flow, double speed) {
  Curves c = Polynomial("Extended Polynomials", flow, speed);
  c.nPoints = {1};
  // One row of eight, so coefCols has to change with it; left at 4, Rows would give two rows of
  // four.
  c.coefs = {10.0, 1.0, 0.0, 0.0, 0.01, 0.0, 0.0, 0.0};
  c.coefCols = 8;
  c.surge = {5.0};
  c.stonewall = {50.0};
  return c;
}

// The size must be a multiple of cols, since the integer division drops any remainder.
int Rows(const std::vector<double>& m, int cols) { return static_cast<int>(m.size()) / cols; }

// Zero-based arguments: 4 is the speed, 5 to 8 are the speeds, values, flows and coefficients, and
// 9 is the flow. The extrapolation choice and the flow limits are not passed, so they have no
// effect on the pump routine.
RoutineCall PumpCall(const Curves& c) {
  RoutineCall call;
  call.Text(c.format).Integer(c.nCurve).Integer(c.nPoint);
  call.IntegerArray(c.nPoints, {static_cast<int>(c.nPoints.size())});
  call.Real(c.speed).RealArray(c.speeds, {static_cast<int>(c.speeds.size())});
  call.RealArray(c.values, {c.rows, c.cols}).RealArray(c.flows, {c.rows, c.cols});
  call.RealArray(c.coefs, {Rows(c.coefs, c.coefCols), c.coefCols});
  call.Real(c.flow).Text("Harwell").Outputs({0});
  return call;
}

// The extrapolation text at argument 4 moves the speed to 5, and the two limit vectors move the
// flow to 12. The outputs are the value, the margin above surge and the margin below stonewall.
RoutineCall CompressorCall(const Curves& c) {
  RoutineCall call;
  call.Text(c.format).Integer(c.nCurve).Integer(c.nPoint);
  call.IntegerArray(c.nPoints, {static_cast<int>(c.nPoints.size())});
  call.Text(c.extrapolate);
  call.Real(c.speed).RealArray(c.speeds, {static_cast<int>(c.speeds.size())});
  call.RealArray(c.values, {c.rows, c.cols}).RealArray(c.flows, {c.rows, c.cols});
  call.RealArray(c.coefs, {Rows(c.coefs, c.coefCols), c.coefCols});
  call.RealArray(c.surge, {static_cast<int>(c.surge.size())});
  call.RealArray(c.stonewall, {static_cast<int>(c.stonewall.size())});
  call.Real(c.flow).Text("Linear").Outputs({0, 0, 0});
  return call;
}

// The real input values of a call as (argument, element count, first
// value index); the other arguments are single texts or integers, or the
// integer vector of point counts.
struct RealArg {
  // The argument is counted from zero, as RoutineCall::InputWord expects; the value index comes
  // from FirstValues.
  int argument, count;
};

// The argument numbers follow the order of calls in PumpCall.
std::vector<RealArg> PumpReals(const Curves& c) {
  const int table = c.rows * c.cols;
  return {{4, 1}, {5, static_cast<int>(c.speeds.size())}, {6, table}, {7, table},
          {8, static_cast<int>(c.coefs.size())}, {9, 1}};
}

// The argument numbers follow CompressorCall: one higher than for the pump up to the coefficients,
// then the two limit vectors before the flow.
std::vector<RealArg> CompressorReals(const Curves& c) {
  const int table = c.rows * c.cols;
  return {{5, 1},
          {6, static_cast<int>(c.speeds.size())},
          {7, table},
          {8, table},
          {9, static_cast<int>(c.coefs.size())},
          {10, static_cast<int>(c.surge.size())},
          {11, static_cast<int>(c.stonewall.size())},
          {12, 1}};
}

// Input-value index of the first element of each argument.
std::vector<int> FirstValues(const Curves& c, bool compressor) {
  // Counts values, not words: a text is one value but fills five words, and two integers share a
  // word. A value index therefore serves only for D, and a word index only for InReal and SetWord.
  std::vector<int> counts = {1, 1, 1, static_cast<int>(c.nPoints.size())};
  if (compressor) counts.push_back(1);
  counts.push_back(1);
  counts.push_back(static_cast<int>(c.speeds.size()));
  counts.push_back(c.rows * c.cols);
  counts.push_back(c.rows * c.cols);
  counts.push_back(static_cast<int>(c.coefs.size()));
  if (compressor) {
    counts.push_back(static_cast<int>(c.surge.size()));
    counts.push_back(static_cast<int>(c.stonewall.size()));
  }
  counts.push_back(1);
  counts.push_back(1);
  std::vector<int> first(counts.size());
  // Running sum of the counts. For TwoTabular in the pump call they are 1, 1, 1, 2, 1, 2, 6, 6, 4,
  // 1, 1, which puts the speed at value 5 and the flow at value 24.
  for (size_t i = 1; i < counts.size(); ++i) first[i] = first[i - 1] + counts[i - 1];
  return first;
}

// Every derivative the routine returns against central differences of the
// routine itself; values of texts and integers must have none.
void ExpectDerivativesMatch(RoutineFn routine, const Curves& c, bool compressor) {
  RoutineCall call = compressor ? CompressorCall(c) : PumpCall(c);
  call.Run(routine, 4);
  // A failure here leaves only this helper; the calling test goes on with its next check.
  ASSERT_FALSE(call.Failed());
  const int outputs = compressor ? 3 : 1;
  const std::vector<int> first = FirstValues(c, compressor);
  std::vector<bool> real(static_cast<size_t>(call.InputValues()), false);
  for (const RealArg& r : compressor ? CompressorReals(c) : PumpReals(c)) {
    for (int e = 0; e < r.count; ++e) {
      const int v = first[static_cast<size_t>(r.argument)] + e;
      real[static_cast<size_t>(v)] = true;
      const int word = call.InputWord(r.argument) + e;
      // Relative for large inputs and absolute below 1, so a zero coefficient still gets a step of
      // 1e-6, while a speed of 1500 gets 1.5e-3.
      const double h = 1e-6 * std::max(1.0, std::fabs(call.InReal(word)));
      const std::vector<double> fd = CentralDifferences(call, routine, word, h, outputs);
      for (int k = 0; k < outputs; ++k) {
        EXPECT_NEAR(call.D(k, v), fd[k], 1e-6 * std::max(1.0, std::fabs(fd[k])))
            << "output " << k << ", argument " << r.argument + 1 << ", element " << e;
      }
    }
  }
  // Run clears the derivatives beforehand, so an entry the routine leaves alone passes; anything
  // it writes for a text or an integer must be exactly zero.
  for (int v = 0; v < call.InputValues(); ++v) {
    if (real[static_cast<size_t>(v)]) continue;
    for (int k = 0; k < outputs; ++k) EXPECT_EQ(call.D(k, v), 0.0) << "value " << v;
  }
}

TEST(VandorCurves, PumpValues) {
  Curves single;
  struct Case {
    const char* what;
    Curves curves;
    double value;
  } cases[] = {
      {"inside the first segment", [&] { Curves c = single; c.flow = 15.0; return c; }(), 95.0},
      {"inside the second segment", [&] { Curves c = single; c.flow = 30.0; return c; }(), 75.0},
      {"below the table: first segment's line", [&] { Curves c = single; c.flow = 0.0; return c; }(), 110.0},
      {"above the table: last segment's line", [&] { Curves c = single; c.flow = 50.0; return c; }(), 45.0},
      {"a table point", [&] { Curves c = single; c.flow = 20.0; return c; }(), 90.0},
      {"fewer points used than the table holds",
       [&] { Curves c = single; c.nPoints = {2}; c.flow = 30.0; return c; }(), 80.0},
      // 1000 rpm gives 75 at Q = 30, 2000 rpm gives 380.
      {"between two speeds", TwoTabular(30.0, 1500.0), 227.5},
      {"above the fastest curve", TwoTabular(30.0, 3000.0), 685.0},
      {"below the slowest curve", TwoTabular(30.0, 500.0), -77.5},
      {"at a curve's speed", TwoTabular(30.0, 2000.0), 380.0},
      // 100 − 30 = 70 and 400 − 60 − 9 = 331.
      {"polynomials between two speeds", TwoPolynomials(30.0, 1500.0), 200.5},
      {"extended polynomial, one surface", Extended(20.0, 1000.0), 40.0},
  };
  for (const auto& c : cases) {
    // The value must not depend on the call type. Each type gets a new call, whose output word
    // starts at zero, so a result of the previous type cannot pass for this one.
    for (int type : {0, 1, 4}) {
      RoutineCall call = PumpCall(c.curves);
      call.Run(KR55IF_sppumpcurve, type);
      ASSERT_FALSE(call.Failed()) << c.what;
      EXPECT_NEAR(call.Out(0), c.value, 1e-9) << c.what << ", call type " << type;
    }
  }
}

TEST(VandorCurves, CompressorValuesAndMargins) {
  Curves single;
  auto with = [&](double flow, const char* extrapolate) {
    Curves c = single;
    c.flow = flow;
    c.extrapolate = extrapolate;
    return c;
  };
  // Margins are percentages of the limit: at flow 30 with limits 10 and 40 they are (30 - 10) / 10
  // = 200 and (40 - 30) / 40 = 25. They use the actual flow even where the value is held: at flow
  // 50 the value stays at 60 but the margin is -25. The mixed spellings of yes and no check that
  // case is ignored.
  struct Case {
    const char* what;
    Curves curves;
    double value, aboveSurge, belowStonewall;
  } cases[] = {
      // Surge and stonewall of a table are its first and last flow, 10 and 40.
      {"inside the table", with(30.0, "Yes"), 75.0, 200.0, 25.0},
      {"beyond stonewall, extrapolated", with(50.0, "Yes"), 45.0, 400.0, -25.0},
      {"beyond stonewall, held", with(50.0, "No"), 60.0, 400.0, -25.0},
      {"below surge, held", with(5.0, "no"), 100.0, -50.0, 87.5},
      {"below surge, extrapolated", with(5.0, "YES"), 105.0, -50.0, 87.5},
      // Surge 10 and 20, stonewall 50 and 100 at 1000 and 2000 rpm: 15 and 75.
      {"polynomials", TwoPolynomials(30.0, 1500.0), 200.5, 100.0, 60.0},
      // 10 + Q + 0.01·1000 with surge 5 and stonewall 50.
      {"extended polynomial", Extended(20.0, 1000.0), 40.0, 300.0, 60.0},
      {"extended polynomial, held at stonewall",
       [] { Curves c = Extended(60.0, 1000.0); c.extrapolate = "No"; return c; }(), 70.0, 1100.0,
       -20.0},
      // Both limits 0: no margin and nothing to hold the flow against.
      {"polynomial limits not given",
       [] { Curves c = TwoPolynomials(30.0, 1000.0); c.surge = {0.0, 0.0}; c.stonewall = {0.0, 0.0};
            c.extrapolate = "No"; return c; }(), 70.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    for (int type : {0, 1, 4}) {
      RoutineCall call = CompressorCall(c.curves);
      call.Run(KR55IF_sppcurve, type);
      ASSERT_FALSE(call.Failed()) << c.what;
      EXPECT_NEAR(call.Out(0), c.value, 1e-9) << c.what << ", call type " << type;
      EXPECT_NEAR(call.Out(1), c.aboveSurge, 1e-9) << c.what << ", call type " << type;
      EXPECT_NEAR(call.Out(2), c.belowStonewall, 1e-9) << c.what << ", call type " << type;
    }
  }
}

// The points keep clear of table flows, curve speeds and limits, because a central difference
// across a kink would average the two slopes and match neither.
TEST(VandorCurves, DerivativesMatchFiniteDifferences) {
  struct Case {
    const char* what;
    Curves curves;
  } cases[] = {
      {"tabular, inside", TwoTabular(30.0, 1500.0)},
      {"tabular, beyond the flows", TwoTabular(95.0, 1200.0)},
      {"tabular, below the flows", TwoTabular(4.0, 1800.0)},
      {"tabular, beyond the speeds", TwoTabular(30.0, 2600.0)},
      {"polynomials", TwoPolynomials(30.0, 1700.0)},
      {"extended polynomial", Extended(20.0, 1100.0)},
      {"tabular, held at stonewall", [] {
         // 90 lies past the last flow of both curves, 40 and 80. The pump routine is not told to
         // hold, so there the case checks plain extrapolation.
         Curves c = TwoTabular(90.0, 1400.0);
         c.extrapolate = "No";
         return c;
       }()},
      {"polynomials, held at surge", [] {
         // 5 is below the surge flow of both curves, 10 and 20.
         Curves c = TwoPolynomials(5.0, 1400.0);
         c.extrapolate = "No";
         return c;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectDerivativesMatch(KR55IF_sppumpcurve, c.curves, false);
    ExpectDerivativesMatch(KR55IF_sppcurve, c.curves, true);
  }
}

// Outside the tables the value keeps a slope in flow and speed: a clamp
// would make a pressure-driven pump singular.
TEST(VandorCurves, ExtrapolationKeepsSlopes) {
  // Slopes in flow are weighted by speed: at 2500 rpm the weights are -0.5 and 1.5, giving 0.75 -
  // 3 = -2.25. Slopes in speed are the gap between the curves over 1000 rpm, such as (380 - 75) /
  // 1000 = 0.305.
  struct Case {
    const char* what;
    Curves curves;
    double dFlow, dSpeed;
  } cases[] = {
      // 1000 rpm: slope −1 below 20, −1.5 above; 2000 rpm: −2 below 40, −3
      // above.  At Q = 0 the curves give 110 and 440, at Q = 100 −30 and
      // 180, at Q = 30 75 and 380.
      {"below the flows, between speeds", TwoTabular(0.0, 1500.0), -1.5, 0.33},
      {"above the flows, between speeds", TwoTabular(100.0, 1500.0), -2.25, 0.21},
      {"above the fastest curve", TwoTabular(30.0, 2500.0), -0.5 * -1.5 + 1.5 * -2.0, 0.305},
      {"below the slowest curve", TwoTabular(30.0, 800.0), 1.2 * -1.5 + -0.2 * -2.0, 0.305},
  };
  for (const auto& c : cases) {
    const std::vector<int> first = FirstValues(c.curves, false);
    RoutineCall call = PumpCall(c.curves);
    call.Run(KR55IF_sppumpcurve, 4);
    ASSERT_FALSE(call.Failed()) << c.what;
    // Arguments 9 and 4 are the flow and the speed in the pump's numbering; the compressor's would
    // be 12 and 5.
    EXPECT_NEAR(call.D(0, first[9]), c.dFlow, 1e-12) << c.what;
    EXPECT_NEAR(call.D(0, first[4]), c.dSpeed, 1e-12) << c.what;
  }
}

// The flow of 15 in the falling-flow case lies in the first segment, 10 to 30, which is in order,
// so the whole table has to be checked and not just the segment in use.
TEST(VandorCurves, DegenerateCurvesAreRefused) {
  struct Case {
    const char* what;
    Curves curves;
    const char* message;
  } cases[] = {
      {"repeated flow", [] { Curves c; c.flows = {10.0, 10.0, 40.0}; return c; }(), "do not increase"},
      {"falling flow", [] { Curves c; c.flows = {10.0, 30.0, 20.0}; return c; }(), "do not increase"},
      {"one point", [] { Curves c; c.nPoints = {1}; return c; }(), "fewer than two points"},
      {"no curve", [] { Curves c; c.nCurve = 0; return c; }(), "no curve"},
      {"two curves at one speed", [] { Curves c = TwoTabular(30.0, 1500.0); c.speeds = {1000.0, 1000.0}; return c; }(),
       "same speed"},
      {"unknown format", [] { Curves c; c.format = "Splines"; return c; }(), "unknown curve format"},
  };
  for (const auto& c : cases) {
    for (bool compressor : {false, true}) {
      // Emptied before each run, so the last message can only come from this call.
      zek::clearDiagnostics();
      RoutineCall call = compressor ? CompressorCall(c.curves) : PumpCall(c.curves);
      call.Run(compressor ? KR55IF_sppcurve : KR55IF_sppumpcurve, 4);
      EXPECT_TRUE(call.Failed()) << c.what;
      ASSERT_FALSE(zek::diagnostics().empty()) << c.what;
      const std::string& text = zek::diagnostics().back();
      // Neither routine name contains the other, so the search tells the two apart.
      EXPECT_NE(text.find(compressor ? "sppcurve" : "sppumpcurve"), std::string::npos) << text;
      EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
  }
}

TEST(VandorTables, ValveTable) {
  // Openings 0, 50, 100 with values 0, 40, 100.
  struct Case {
    // Limits bound the value, not the opening: opening 5 gives 4, raised to 10, and 95 gives 94,
    // cut to 90. Two zero limits mean no limits. Unlike the curves, the table holds its end
    // values, so 120 gives 100, and two points at opening 75 give 40. A count of 9 acts like the 3
    // points present.
    int points;
    double pos, low, up, value;
  } cases[] = {
      {3, 25.0, 0.0, 0.0, 20.0},   {3, 75.0, 0.0, 0.0, 70.0},  {3, 50.0, 0.0, 0.0, 40.0},
      {3, -10.0, 0.0, 0.0, 0.0},   {3, 120.0, 0.0, 0.0, 100.0},
      {3, 5.0, 10.0, 90.0, 10.0},  {3, 25.0, 10.0, 90.0, 20.0}, {3, 95.0, 10.0, 90.0, 90.0},
      {2, 75.0, 0.0, 0.0, 40.0},   {1, 75.0, 0.0, 0.0, 0.0},    {9, 75.0, 0.0, 0.0, 70.0},
  };
  for (const auto& c : cases) {
    RoutineCall call;
    call.Integer(c.points).RealArray({0.0, 50.0, 100.0}, {3}).RealArray({0.0, 40.0, 100.0}, {3});
    call.Real(c.pos).Real(c.low).Real(c.up).Integer(0).Outputs({0});
    call.Run(KR55IF_spvalve, 0);
    ASSERT_FALSE(call.Failed()) << c.pos;
    EXPECT_DOUBLE_EQ(call.Out(0), c.value) << "points " << c.points << ", opening " << c.pos;
  }
}

TEST(VandorTables, ValveTableRefusals) {
  struct Case {
    int points;
    std::vector<double> openings;
  } cases[] = {{0, {0.0, 50.0, 100.0}}, {3, {0.0, 50.0, 50.0}}, {3, {0.0, 60.0, 40.0}}};
  // Opening 30 falls in a rising first segment in both bad tables, yet they must still be refused
  // because of their last point.
  for (const auto& c : cases) {
    zek::clearDiagnostics();
    RoutineCall call;
    call.Integer(c.points).RealArray(c.openings, {3}).RealArray({0.0, 40.0, 100.0}, {3});
    call.Real(30.0).Real(0.0).Real(0.0).Integer(0).Outputs({0});
    call.Run(KR55IF_spvalve, 0);
    EXPECT_TRUE(call.Failed());
    ASSERT_FALSE(zek::diagnostics().empty());
    EXPECT_NE(zek::diagnostics().back().find("spvalve"), std::string::npos);
  }
}

}  // namespace
