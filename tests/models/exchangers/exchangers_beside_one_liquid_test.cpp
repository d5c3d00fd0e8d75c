// The exchanger side and the multistream exchanger's stream under
// "Vapor-Liquid-FreeWater" heated to vapour beside one liquid
// (support/beside_one_liquid.h): the free water alone beside a vapour
// holding all the hydrocarbon, or the hydrocarbon's liquid alone beside a
// vapour of its water.  The feed enters as a liquid at 25 °C, the drop a
// fiftieth of the pressure given at the inlet, the duty what takes it to
// the own state's enthalpy at the outlet's pressure (the stream's shared a
// third a zone, its drop 0.3, 0.3 and what is left).  Each row solves from
// the model's defaults within 30 Newton iterations to the own flash at
// the outlet, passing each component on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/models/exchangers/support/beside_one_liquid.h"
#include "tests/models/input_list.h"
#include "tests/support/holder_fluids.h"

namespace {

using beside_one_liquid::Case;
using input_list::Row;
using input_list::ValueAt;
using input_list::Values;

constexpr double kFlow = 100.0, kFeedT = 25.0;

double Drop(const Case& c) { return 0.02 * c.p; }
std::string Z(const char* port, const char* c) { return std::string(port) + "(\"" + c + "\")"; }

struct Inlet {
  double h, q;  // the feed's molar enthalpy; the duty that heats it (negative: heat enters)
};
Inlet InletOf(const Case& c) {
  const water_hydrocarbon::Pair pair(c.other);
  const double h = pair.liquidEnthalpy(kFeedT, c.z());
  return {h, -kFlow * (beside_one_liquid::OwnState(c).h - h)};
}

Values Feed(const Case& c) {
  const std::vector<double> z = c.z();
  return {{"IN_F_F", kFlow},      {Z("IN_F_Z", "WATER"), z[0]}, {Z("IN_F_Z", c.other), z[1]},
          {"IN_F_P", c.p + Drop(c)}, {"IN_F_T", kFeedT},          {"IN_F_H", InletOf(c).h},
          {"IN_F_AV", 1.0},       {"PDROPR", Drop(c)}};
}

// Each component passed on from IN_F_ to OUT_P_.
void ExpectPassedOn(zek::Flowsheet& fs, const Case& c) {
  EXPECT_NEAR(ValueAt(fs, "OUT_P_F"), kFlow, 1e-9 * kFlow);
  const std::vector<double> z = c.z();
  EXPECT_NEAR(ValueAt(fs, "OUT_P_F") * ValueAt(fs, Z("OUT_P_Z", "WATER")), kFlow * z[0], 1e-9 * kFlow);
  EXPECT_NEAR(ValueAt(fs, "OUT_P_F") * ValueAt(fs, Z("OUT_P_Z", c.other)), kFlow * z[1], 1e-9 * kFlow);
}

// The outlet's state at `at` (the side's own members, or the stream's
// last zone's): passed on, at the case's pressure and own enthalpy, and
// at the own flash.
void ExpectOutletAt(zek::Flowsheet& fs, const Case& c, const std::string& at) {
  ExpectPassedOn(fs, c);
  EXPECT_NEAR(ValueAt(fs, at + "P"), c.p, 1e-9 * c.p);
  EXPECT_NEAR(ValueAt(fs, at + "H"), beside_one_liquid::OwnState(c).h, 1e-9 * std::fabs(InletOf(c).h));
  beside_one_liquid::ExpectOwnState(fs, c, at + "PFLASH2W(1).", at + "T");
}

Row SideRow(const Case& c) {
  Values fixes = Feed(c);
  // A two-stream exchanger's side reads the other side's outlet
  // temperature only near no flow.
  fixes.insert(fixes.end(), {{"Q", InletOf(c).q}, {"OTHERSIDEOUTT", beside_one_liquid::OwnState(c).t + 50.0}});
  Row r{.name = "side_" + c.tag(),
        .type = "EXCHARSIDE",
        .components = c.list(),
        .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}},
        .fixes = fixes};
  r.answer = [c](zek::Flowsheet& fs) { ExpectOutletAt(fs, c, ""); };
  return r;
}

Row StreamRow(const Case& c) {
  Values fixes = Feed(c);
  fixes.insert(fixes.end(), {{"DP_RATIO(1)", 0.3}, {"DP_RATIO(2)", 0.3}});
  for (int k = 1; k <= 3; ++k) fixes.push_back({"ZONE(" + std::to_string(k) + ").Q", InletOf(c).q / 3.0});
  Row r{.name = "stream_" + c.tag(),
        .type = "MEXCHARSTREAM",
        .components = c.list(),
        .options = {{"N0", KRValue(1)}, {"NZ", KRValue(3)}, {"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}},
        .fixes = fixes};
  r.answer = [c](zek::Flowsheet& fs) {
    ExpectOutletAt(fs, c, "ZONE(3).");
    EXPECT_NEAR(ValueAt(fs, "QTOTAL"), InletOf(c).q, 1e-9 * std::fabs(InletOf(c).q));
  };
  return r;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const Case& c : beside_one_liquid::Cases()) {
    rows.push_back(SideRow(c));
    rows.push_back(StreamRow(c));
  }
  return rows;
}

class ExchangersBesideOneLiquid : public ::testing::TestWithParam<Row> {};
TEST_P(ExchangersBesideOneLiquid, SolveFromTheDefaultsToTheOwnFlash) {
  holder_fluids::ExpectSolvesFromItsDefaults(GetParam());
}
TEST_P(ExchangersBesideOneLiquid, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
INSTANTIATE_TEST_SUITE_P(FreeWater, ExchangersBesideOneLiquid, ::testing::ValuesIn(Rows()), input_list::NameOf);

}  // namespace
