// User-routine procedures (kinetics and coolant heat flux), the standard
// molar enthalpies and the routines no model calls, of the Vandor stand-in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/zek/zek_procedure.h"
#include "platform/zek/zek_record.h"
#include "procedures/kinetics.h"
#include "tests/routines/routine_call.h"

// Drives the routines through RoutineCall, which binds inputs, runs a routine and then gives its
// outputs and failure state. The user-routine tests pass a text that picks a callback from the zek
// registry, and the callback leaves what it received in g_seen for comparison with what Bind
// supplied. The enthalpy tests depend on the component list that OpenComponents put in place
// beforehand. The registry, g_seen, the component list and the diagnostics all outlive a single
// call, so the tests reset them around their runs.
DECLARE_ROUTINE(KR55IF_sprkusr)
DECLARE_ROUTINE(KR55IF_sptxusr)
DECLARE_ROUTINE(KR55IF_spcvnkuser)
DECLARE_ROUTINE(KR55IF_spqdkusr)
DECLARE_ROUTINE(KR55IF_SPQDKUS3)
DECLARE_ROUTINE(KR55IF_sptxqflux_user)
DECLARE_ROUTINE(KR55IF_spenth_molar)
DECLARE_ROUTINE(KR55IF_SPPCONV)
DECLARE_ROUTINE(KR55IF_sprecv)
DECLARE_ROUTINE(KR55IF_spdisf)
DECLARE_ROUTINE(KR55IF_spqual)
DECLARE_ROUTINE(KR55IF_speffp)
DECLARE_ROUTINE(KR55IF_splim_abs)
DECLARE_ROUTINE(KR55IF_sppmin)
DECLARE_ROUTINE(KR55IF_spmatr)
DECLARE_ROUTINE(KR55IF_spprod)
DECLARE_ROUTINE(KR55IF_spprd1)
DECLARE_ROUTINE(KR55IF_sppspc)
DECLARE_ROUTINE(KR55IF_spramp)
DECLARE_ROUTINE(KR55IF_sprfac)
DECLARE_ROUTINE(KR55IF_spsqrt)
DECLARE_ROUTINE(KR55IF_GPICRP)
DECLARE_ROUTINE(KR55IF_GPICRT)
DECLARE_ROUTINE(KR55IF_SPFKCAL)
DECLARE_ROUTINE(KR55IF_equimor)
DECLARE_ROUTINE(KR55IF_SPDPCONST)
DECLARE_ROUTINE(KR55IF_SPDPDZFR)
DECLARE_ROUTINE(KR55IF_SPHLD)
DECLARE_ROUTINE(KR55IF_sptxdpdz_user)
DECLARE_ROUTINE(KR55IF_sptxhld_user)

namespace {

// What the last callback saw.
struct Seen {
  std::string name;
  std::vector<double> inputs;
  // -1 cannot be a real output count, so it marks that Recording has not run since the last reset.
  int outputs = -1;
} g_seen;

int Recording(const char* name, const double* inputs, int nInputs, double* outputs, int nOutputs) {
  g_seen.name = name;
  // Copies the values, because the pointer belongs to the caller and the comparison happens after
  // the run has returned.
  g_seen.inputs.assign(inputs, inputs + nInputs);
  g_seen.outputs = nOutputs;
  // Gives 0.5, 1.5, 2.5: distinct and nonzero, so a swapped output or one left at zero shows up.
  for (int k = 0; k < nOutputs; ++k) outputs[k] = 0.5 + k;
  return 0;
}

int Failing(const char*, const double*, int, double* outputs, int nOutputs) {
  // The outputs are filled before the nonzero return, so the failure can be noticed through the
  // return code alone.
  for (int k = 0; k < nOutputs; ++k) outputs[k] = 99.0;
  return 3;
}

// A user routine declaration, and where its selecting text sits.
struct UserRoutine {
  const char* name;
  RoutineFn fn;
  // Argument type codes as Bind reads them: 5 is text, 2 is integer, anything else is bound as
  // real.
  const unsigned char* types;
  // Rank of each argument: 0 scalar, 1 vector, 2 matrix. The entry at index `inputs`, one past the
  // last input, is the output's rank, so the table must be longer than the input count.
  const unsigned char* dims;
  int inputs;
  // Zero-based index among the inputs, not a count of text arguments; spcvnkuser has its selecting
  // text second.
  int selector;
};

// Takes the tables and the input count from the declaration itself, so Bind follows the declared
// signature. The pointers are borrowed from the declaration's static arrays.
template <class Decl>
UserRoutine Of(const char* name, RoutineFn fn, int selector) {
  return {name, fn, Decl::kType, Decl::kDimensions, Decl::InputArgs(), selector};
}

const UserRoutine kUserRoutines[] = {
    Of<ZQProc_PRKUSR>("sprkusr", KR55IF_sprkusr, 0),
    Of<ZQProc_PTXUSR>("sptxusr", KR55IF_sptxusr, 0),
    Of<ZQProc_PCVNKUSER>("spcvnkuser", KR55IF_spcvnkuser, 1),
    Of<ZQProc_PQDKUSR>("spqdkusr", KR55IF_spqdkusr, 0),
    Of<ZQProc_PQDKUS3>("SPQDKUS3", KR55IF_SPQDKUS3, 0),
    Of<ZQProc_PTXQFLUX_USER>("sptxqflux_user", KR55IF_sptxqflux_user, 0),
};

// Binds every input of the declaration with distinct values (vectors of
// 3, matrices 3 by 2: three components, two reactions) and the selecting
// text; `expected` gets each input value as the callback should see it.
RoutineCall Bind(const UserRoutine& r, const std::string& text, std::vector<double>& expected,
                 int& outputs) {
  RoutineCall call;
  expected.clear();
  double next = 1.25;
  for (int i = 0; i < r.inputs; ++i) {
    // Rank 0, 1 or 2 gives 1, 3 or 6 values.
    const int elements = r.dims[i] == 0 ? 1 : r.dims[i] == 1 ? 3 : 6;
    std::vector<int> sizes;
    if (r.dims[i] >= 1) sizes.push_back(3);
    if (r.dims[i] >= 2) sizes.push_back(2);
    if (r.types[i] == 5) {
      // Other text inputs get a name that no test registers, so a routine reading the wrong text
      // would find no callback and return zeros.
      call.Text(i == r.selector ? text : "OTHER TEXT");
      // A text still takes a place in the callback's numeric inputs, as 0.0; without it the later
      // values would be compared one position off.
      expected.push_back(0.0);
    } else if (r.types[i] == 2) {
      // Depends on the position, so integer inputs differ from one another: index 2 gives 9, which
      // the callback sees as 9.0.
      const int v = 7 + i;
      call.Integer(v);
      expected.push_back(v);
    } else {
      std::vector<double> values;
      // The increment comes before the use, so the first real is 2.25, then 3.25 and so on. The
      // quarter keeps reals apart from the whole-number integers and is exact in binary, which
      // allows comparison with EXPECT_EQ.
      for (int e = 0; e < elements; ++e) values.push_back(next += 1.0);
      if (r.dims[i] == 0)
        call.Real(values[0]);
      else
        call.RealArray(values, sizes);
      // Arrays are expected flattened, in the order in which they were bound.
      expected.insert(expected.end(), values.begin(), values.end());
    }
  }
  // The output: rates over three components, or one heat flux.
  outputs = r.dims[r.inputs] == 1 ? 3 : 1;
  if (outputs == 3)
    call.Outputs({3}, {3});
  else
    call.Outputs({0});
  return call;
}

class VandorUserRoutines : public ::testing::Test {
 protected:
  // The registry survives a test. A leftover "rx1" would answer the "RX1" lookup in
  // EmptyRegistryGivesZeroRates, since case is ignored.
  void TearDown() override { zek::ClearUserRoutines(); }
};

TEST_F(VandorUserRoutines, TextSelectsTheRegisteredCallback) {
  zek::RegisterUserRoutine("rx1", Recording);
  zek::RegisterUserRoutine("RX-FAILS", Failing);
  struct Case {
    const char* text;
    bool called, fails;
  } cases[] = {
      {"RX1", true, false},       // the registry ignores case
      {"rx1", true, false},
      {"RX2", false, false},      // unknown text: zero rates
      {"", false, false},
      {"RX-FAILS", true, true},
  };
  for (const UserRoutine& r : kUserRoutines) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(r.name) + " with \"" + c.text + "\"");
      // Without this reset, the record of an earlier case could satisfy the checks, or hide that
      // no callback ran.
      g_seen = Seen{};
      std::vector<double> expected;
      int outputs = 0;
      RoutineCall call = Bind(r, c.text, expected, outputs);
      call.Run(r.fn, 0);
      EXPECT_EQ(call.Failed(), c.fails);
      // Failing does not write g_seen, and the outputs of a failed call are not examined.
      if (c.fails) continue;
      if (c.called) {
        // The callback gets the text as the call spelled it, not as registered: "RX1" arrives as
        // "RX1" although the registration says "rx1".
        EXPECT_EQ(g_seen.name, c.text);
        EXPECT_EQ(g_seen.inputs, expected);
        EXPECT_EQ(static_cast<int>(g_seen.inputs.size()), call.InputValues());
        EXPECT_EQ(g_seen.outputs, outputs);
      } else {
        EXPECT_EQ(g_seen.outputs, -1) << "no callback may run";
      }
      // Unselected calls must succeed with exact zeros, while selected ones hand back Recording's
      // values unchanged.
      for (int k = 0; k < outputs; ++k) EXPECT_EQ(call.Out(k), c.called ? 0.5 + k : 0.0);
    }
  }
}

TEST_F(VandorUserRoutines, EmptyRegistryGivesZeroRates) {
  for (const UserRoutine& r : kUserRoutines) {
    std::vector<double> expected;
    int outputs = 0;
    RoutineCall call = Bind(r, "RX1", expected, outputs);
    call.Run(r.fn, 0);
    EXPECT_FALSE(call.Failed()) << r.name;
    for (int k = 0; k < outputs; ++k) EXPECT_EQ(call.Out(k), 0.0) << r.name;
  }
}

TEST_F(VandorUserRoutines, FailingCallbackIsReportedWithItsName) {
  zek::RegisterUserRoutine("RX-FAILS", Failing);
  for (const UserRoutine& r : kUserRoutines) {
    // Cleared for each routine, so that the last message below must come from this run.
    zek::clearDiagnostics();
    std::vector<double> expected;
    int outputs = 0;
    RoutineCall call = Bind(r, "RX-FAILS", expected, outputs);
    call.Run(r.fn, 0);
    EXPECT_TRUE(call.Failed()) << r.name;
    // Must be an ASSERT, because back() on an empty container is undefined.
    ASSERT_FALSE(zek::diagnostics().empty()) << r.name;
    const std::string& text = zek::diagnostics().back();
    EXPECT_NE(text.find(r.name), std::string::npos) << text;
    EXPECT_NE(text.find("RX-FAILS"), std::string::npos) << text;
  }
}

// --- standard molar enthalpies ---------------------------------------------------------

RoutineCall Enthalpies(double tC, int phase, int components) {
  RoutineCall call;
  // `components` sizes the output, while the component names come from the list set by
  // OpenComponents. The two can disagree, and the refusal cases below make use of that.
  call.Real(tC).Real(1.01325).Integer(phase).Outputs({components}, {components});
  call.Run(KR55IF_spenth_molar, 0);
  return call;
}

TEST(VandorEnthalpy, StandardMolarEnthalpies) {
  // The names mix case and style (a formula beside full names), and the results must come back in
  // list order.
  OpenComponents({"water", "CH4", "NITROGEN"});
  // At 25 °C the vapour values are the heats of formation of the ideal
  // gases.  Water's liquid value is its heat of formation less the Watson
  // heat of vaporisation at 25 °C: 40.66·((647.3 − 298.15)/(647.3 −
  // 373.124))^0.38 MJ/kmol, close to liquid water's −285.83 kJ/mol.
  // Methane and nitrogen are above their critical temperatures, where the
  // liquid value equals the vapour value.
  const double waterVap = 40.66e-3 * std::pow((647.3 - 298.15) / (647.3 - 373.124), 0.38);
  struct Case {
    int phase;
    double water, methane, nitrogen;
  } cases[] = {
      {1, -241.818e-3, -74.87e-3, 0.0},
      {0, -241.818e-3 - waterVap, -74.87e-3, 0.0},
  };
  for (const auto& c : cases) {
    RoutineCall call = Enthalpies(25.0, c.phase, 3);
    ASSERT_FALSE(call.Failed());
    EXPECT_NEAR(call.Out(0), c.water, 1e-12) << "phase " << c.phase;
    EXPECT_NEAR(call.Out(1), c.methane, 1e-12) << "phase " << c.phase;
    EXPECT_NEAR(call.Out(2), c.nitrogen, 1e-12) << "phase " << c.phase;
  }
  // An independent check of the formula: waterVap is about 0.04457, giving -0.24182 - 0.04457 =
  // -0.28639, within 0.001 of -0.28583.
  EXPECT_NEAR(Enthalpies(25.0, 0, 3).Out(0), -285.83e-3, 1e-3);
  // Warmer vapour holds more enthalpy.
  EXPECT_GT(Enthalpies(100.0, 1, 3).Out(0), Enthalpies(25.0, 1, 3).Out(0));
  // Leaves an empty list, so later tests do not inherit these components.
  OpenComponents({});
}

TEST(VandorEnthalpy, RefusesWhatItCannotAnswer) {
  const std::vector<std::string> known = {"WATER", "METHANE"};
  struct Case {
    const char* what;
    std::vector<std::string> list;
    // `asked` is the output length requested, which may differ from the size of `list`. Each case
    // breaks one condition and keeps the others valid, so the refusal can be traced to it.
    int asked, phase;
  } cases[] = {
      {"no list set up", {}, 2, 0},
      {"list of another size", known, 3, 0},
      {"unknown component", {"WATER", "UNOBTAINIUM"}, 2, 1},
      {"phase flag other than 0 or 1", known, 2, 2},
  };
  for (const auto& c : cases) {
    zek::clearDiagnostics();
    OpenComponents(c.list);
    EXPECT_TRUE(Enthalpies(25.0, c.phase, c.asked).Failed()) << c.what;
    ASSERT_FALSE(zek::diagnostics().empty()) << c.what;
    // The last message must name the routine, so a diagnostic from elsewhere does not count as its
    // refusal.
    EXPECT_NE(zek::diagnostics().back().find("spenth_molar"), std::string::npos) << c.what;
  }
  OpenComponents({});
}

// --- routines no model calls --------------------------------------------------------

TEST(VandorUncalled, RefuseWithTheirName) {
  struct Case {
    // Searched for in the message with its prefix, unlike the user routines, whose table holds the
    // bare name.
    const char* name;
    RoutineFn fn;
  } cases[] = {
      {"KR55IF_SPPCONV", KR55IF_SPPCONV},     {"KR55IF_sprecv", KR55IF_sprecv},
      {"KR55IF_spdisf", KR55IF_spdisf},       {"KR55IF_spqual", KR55IF_spqual},
      {"KR55IF_speffp", KR55IF_speffp},       {"KR55IF_splim_abs", KR55IF_splim_abs},
      {"KR55IF_sppmin", KR55IF_sppmin},       {"KR55IF_spmatr", KR55IF_spmatr},
      {"KR55IF_spprod", KR55IF_spprod},       {"KR55IF_spprd1", KR55IF_spprd1},
      {"KR55IF_sppspc", KR55IF_sppspc},       {"KR55IF_spramp", KR55IF_spramp},
      {"KR55IF_sprfac", KR55IF_sprfac},       {"KR55IF_spsqrt", KR55IF_spsqrt},
      {"KR55IF_GPICRP", KR55IF_GPICRP},       {"KR55IF_GPICRT", KR55IF_GPICRT},
      {"KR55IF_SPFKCAL", KR55IF_SPFKCAL},     {"KR55IF_equimor", KR55IF_equimor},
      {"KR55IF_SPDPCONST", KR55IF_SPDPCONST}, {"KR55IF_SPDPDZFR", KR55IF_SPDPDZFR},
      {"KR55IF_SPHLD", KR55IF_SPHLD},         {"KR55IF_sptxdpdz_user", KR55IF_sptxdpdz_user},
      {"KR55IF_sptxhld_user", KR55IF_sptxhld_user},
  };
  for (const auto& c : cases) {
    zek::clearDiagnostics();
    RoutineCall call;
    // One real input and one scalar output are bound whichever routine is called, so the refusal
    // must not depend on a matching argument list.
    call.Real(4.0).Outputs({0});
    call.Run(c.fn, 0);
    EXPECT_TRUE(call.Failed()) << c.name;
    ASSERT_FALSE(zek::diagnostics().empty()) << c.name;
    EXPECT_NE(zek::diagnostics().back().find(c.name), std::string::npos) << c.name;
  }
}

}  // namespace
