// What the pumparound's README rows list as the user's fixes, per phase
// setting: exactly those values on the pumparound alone make a square
// system that solves from its defaults, with every value read and needed
// (input_list.h); with no duty and no drop the stream leaves at
// the temperature it came in at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/models/row_given_sweep.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Of;
using input_list::Options;
using input_list::Row;
using input_list::Values;
using input_list::ValueAt;

constexpr double kP = 1.01325;

// The stream on PUMPIN: its flow, composition, pressure and enthalpy (at
// t, in its split there); no equation reads PUMPIN.T.
Values Inlet(const std::vector<const char*>& names, const std::vector<double>& z, double t, double p) {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* c : names) data.push_back(ferrant::FindComponent(c));
  const ferrant::PropertyPackage pkg(data);
  Values v = {{"PUMPIN.F", 100.0}, {"PUMPIN.P", p}, {"PUMPIN.H", pkg.EquilibriumEnthalpy(t, p, z)}};
  for (size_t i = 0; i < names.size(); ++i) v.push_back({Of("PUMPIN.Z", names[i]), z[i]});
  return v;
}

Row Pumparound(std::string name, const char* phases, const std::vector<const char*>& names,
               const std::vector<double>& z, double t, double p) {
  Row r{.name = std::move(name),
        .type = "PUMPAROUND",
        .components = property_test::ListOf(names),
        .stubs = {{"PUMPIN", ""}, {"VAPOUT", ""}, {"LIQOUT", ""}},
        .fixes = Inlet(names, z, t, p),
        .listed = {"every phase option"}};
  if (phases != nullptr) r.options.push_back({"VALIDPHASES", KRValue(phases)});
  // QR and P_DROPR at their defaults, 0: the stream's own state, within
  // what the balances' EPS beside the flows moves it.
  r.answer = [t, p](zek::Flowsheet& fs) {
    EXPECT_NEAR(ValueAt(fs, "T"), t, 1e-5);
    EXPECT_NEAR(ValueAt(fs, "P"), p, 1e-12);
  };
  return r;
}

std::vector<Row> Rows() {
  const std::vector<const char*> bt = {"BENZENE", "TOLUENE"};
  return {
      // Benzene and toluene half and half at 95 C, two-phase.
      Pumparound("vapour_liquid", nullptr, bt, {0.5, 0.5}, 95.0, kP),
      Pumparound("liquid_only", "Liquid-Only", bt, {0.5, 0.5}, 80.0, kP),
      // Methane at 30 C and 10 bar.
      Pumparound("vapour_only", "Vapor-Only", {"METHANE"}, {1.0}, 30.0, 10.0),
  };
}

class PumparoundFixes : public ::testing::TestWithParam<Row> {};
TEST_P(PumparoundFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(PumparoundFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(PumparoundFixes, AreWhatThePumparoundNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

// Every given value a run from the row's steady state weighs, changed
// between two calls to each kind it cannot be, is refused by path before
// any step, as a start refuses it (row_given_sweep.h).
TEST_P(PumparoundFixes, EveryValueChangedDuringASteadyRunIsRefusedByPath) {
  row_given_sweep::ExpectEveryGivenValueRefusedDuringTheRun(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Phases, PumparoundFixes, ::testing::ValuesIn(Rows()), input_list::NameOf);

}  // namespace
