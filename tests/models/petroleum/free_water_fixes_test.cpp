// The petroleum column's holders with free water on their headers' lists,
// from their defaults: water and toluene 30/70 at ordinary states solve
// and stand at the answer the vapour pressures give
// (tests/support/water_toluene.h).
#include <gtest/gtest.h>

#include <string>

#include "tests/models/specification_list.h"
#include "tests/support/water_toluene.h"

namespace {

using specification_list::Row;
using specification_list::Values;
using water_toluene::Of;

constexpr const char* kFreeWater = "Vapor-Liquid-FreeWater";

Values Join(std::initializer_list<Values> parts) {
  Values out;
  for (const Values& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A stream `port` of 100 kmol/h of the mix as vapour at T and P, by its
// enthalpy (no equation reads the port's T).
Values Vapour(const std::string& port, double t, double p) {
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent("TOLUENE")});
  const double z[2] = {water_toluene::kWater, water_toluene::kToluene};
  return {{port + ".F", 100.0},
          {Of(port + ".Z", "WATER"), z[0]},
          {Of(port + ".Z", "TOLUENE"), z[1]},
          {port + ".P", p},
          {port + ".H", pkg.VapourEnthalpy(t, z).v}};
}

water_toluene::Answer Answer(bool three) {
  return {.t = "M.T", .p = "M.P", .y = "M.Y", .x2 = "M.X2", .vf = "M.VF", .lf2 = "M.LF2", .three = three};
}

// The partial condenser (condenserzor.h): the overhead vapour at 120 °C
// and 1.2 bar, the drop's density, and the duty.  Taking 1.5 GJ/h
// condenses toluene only, above the heteroazeotrope; 3 GJ/h takes it down
// to the heteroazeotrope, where the water condenses too.
Row Condenser(std::string name, double q, bool three) {
  Row r{.name = "condenserzor_" + std::move(name),
        .type = "CONDENSERZOR",
        .components = water_toluene::kComponents,
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}},
        .stubs = {{"OUT_VAP", ""}},
        .fixes = Join({Vapour("IN_VAP", 120.0, 1.2), {{"RHOVIN", 0.7}, {"C0", 2e-7}, {"QR", q}}})};
  r.answer = [three](zek::Flowsheet& fs) { water_toluene::ExpectWaterAnswer(fs, Answer(three)); };
  return r;
}

std::vector<Row> Rows() {
  return {Condenser("partial_above_the_heteroazeotrope", -1.5, false),
          Condenser("partial_at_the_heteroazeotrope", -3.0, true)};
}

class FreeWaterFixes : public ::testing::TestWithParam<Row> {};

TEST_P(FreeWaterFixes, SolveFromTheDefaults) { specification_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Holders, FreeWaterFixes, ::testing::ValuesIn(Rows()), specification_list::NameOf);

}  // namespace
