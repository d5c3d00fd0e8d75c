// What the fire relief load's README rows list as the user's fixes, per
// standard, orientation and credit: exactly those values make a square
// system that solves from the model's defaults, with every value read and
// needed (input_list.h).  Each row's heat load is checked against the
// standard's own law in BTU/h over ft², the wetted area against the
// vessel's geometry worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "tests/models/input_list.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;
using input_list::ValueAt;

constexpr double kPi = std::numbers::pi;
constexpr double kFt2PerM2 = 1.0 / (0.3048 * 0.3048);
constexpr double kGjPerBtu = 1055.05585262e-9;

// Laws in BTU/h of the area in ft², turned into GJ/h of the area in m².
double Law(double btu, double exponent, double factor, double area) {
  return btu * factor * std::pow(kFt2PerM2 * area, exponent) * kGjPerBtu;
}
// API 521's open pool fire: 34,500 F A^0.82, or 21,000 F A^0.82 with
// drainage and fire fighting.
double Api521(double area, double factor, bool drainage) { return Law(drainage ? 21000 : 34500, 0.82, factor, area); }
// API 2000 and NFPA 30: 20,000 A below 200 ft², 199,300 A^0.566 to 1000,
// 963,400 A^0.338 to 2800, then 21,000 A^0.82 for a refrigerated tank or
// one above 1 psig and the load of 2800 ft² (some 14.09e6 BTU/h) for any
// other.
double Tiers(double area, double factor, bool above) {
  const double ft2 = kFt2PerM2 * area;
  if (ft2 <= 200) return Law(20000, 1.0, factor, area);
  if (ft2 <= 1000) return Law(199300, 0.566, factor, area);
  if (ft2 <= 2800) return Law(963400, 0.338, factor, area);
  return above ? Law(21000, 0.82, factor, area) : Law(963400, 0.338, factor, 2800 / kFt2PerM2);
}

// A vertical vessel wetted to `level` from its lowest point: a flat
// bottom's disc, or an elliptical (2:1) head's 1.084 D² with depth D/4,
// and the shell's wall πD per metre above it.
double VerticalWetted(bool flat, double d, double level) {
  return flat ? kPi * d * d / 4 + kPi * d * level : 0.3450432495 * kPi * d * d + kPi * d * (level - d / 4);
}
// A horizontal vessel with hemispherical heads, below half full: the
// shell's arc r θ L and the heads' spherical zone (the two heads make a
// sphere), 2π r y.
double HorizontalWetted(double d, double length, double level) {
  const double r = d / 2, theta = 2 * std::acos((r - level) / r);
  return r * theta * length + 2 * kPi * r * level;
}

Options Vessel(const char* standard, const char* orientation, const char* head, Options more = {}) {
  more.insert(more.begin(), {{"FIRESTANDARD", KRValue(standard)},
                             {"ORIENTATION", KRValue(orientation)},
                             {"H_TYPE", KRValue(head)}});
  return more;
}
Options Credits(Options credits, Options vessel) {
  vessel.insert(vessel.end(), credits.begin(), credits.end());
  return vessel;
}
// The load and the counted area against their hand values, within the
// model's rounding of π (3.141593, for a head's area) and of the laws'
// coefficients in GJ/h.
std::function<void(zek::Flowsheet&)> Load(double area, double load) {
  return [area, load](zek::Flowsheet& fs) {
    EXPECT_NEAR(ValueAt(fs, "AFIRE"), area, 1e-7 * area);
    EXPECT_NEAR(ValueAt(fs, "HEATLOAD"), load, 1e-7 * load);
  };
}
// The README rows of a vessel of these options.
std::vector<std::string> Listed(const Options& options) {
  auto option = [&](const char* name) -> std::string {
    for (const auto& [n, value] : options)
      if (n == name) return value.String();
    return "";
  };
  const std::string standard = option("FIRESTANDARD");
  std::vector<std::string> rows;
  if (option("ORIENTATION") == "Vertical")
    rows.push_back("vertical vessel, every standard");
  else
    rows.push_back(standard == "API-521" ? R"(horizontal vessel, "API-521")" : R"(horizontal vessel, "API-2000" or "NFPA-30")");
  if (option("INSULCREDIT") == "Yes" && standard != "NFPA-30") rows.push_back(R"(INSULCREDIT "Yes")");
  return rows;
}
Row Fire(std::string name, Options options, Values fixes, double area, double load) {
  std::vector<std::string> listed = Listed(options);
  return {.name = std::move(name), .type = "FIRECALCS", .components = "WATER\"",
          .options = std::move(options), .fixes = std::move(fixes), .answer = Load(area, load),
          .listed = std::move(listed)};
}

// A 2 m vessel of 10 m filled to 3 m, 2 m above the flame (a vertical
// one), or filled to 0.8 m (a horizontal one).
Values Vertical(double elevation) {
  return {{"LEVEL", 3.0}, {"ELEVATION", elevation}, {"D_TANK", 2.0}, {"L_TANK", 10.0}};
}
const Values kHorizontal = {{"LEVEL", 0.8}, {"D_TANK", 2.0}, {"L_TANK", 10.0}};
Values With(Values v, std::initializer_list<std::pair<std::string, double>> more) {
  v.insert(v.end(), more);
  return v;
}
const Options kInsulatedDrained = {{"INSULCREDIT", KRValue("Yes")}, {"DRAINCREDIT", KRValue("Yes")}};

const double kFlat = VerticalWetted(true, 2.0, 3.0);
const double kHoriz = HorizontalWetted(2.0, 10.0, 0.8);
// A vessel of 10 m by 20 m filled to 9 m at ground level: beyond the
// last tier.
const double kLarge = VerticalWetted(true, 10.0, 9.0);

const std::vector<Row> kRows = {
    // API 521: the fire reaches 7.62 m above the flame; the insulation's
    // credit is ENVFACTOR, the drainage's the lower law.
    Fire("api521_vertical_raised", Vessel("API-521", "Vertical", "Flat"), Vertical(2.0), kFlat,
         Api521(kFlat, 1.0, false)),
    Fire("api521_insulated_drained", Credits(kInsulatedDrained, Vessel("API-521", "Vertical", "Flat")),
         With(Vertical(2.0), {{"ENVFACTOR", 0.3}}), kFlat, Api521(kFlat, 0.3, true)),
    // At ground level a dished bottom head is off the area: the shell's
    // wall above the head is left.
    Fire("api521_vertical_ground_elliptical", Vessel("API-521", "Vertical", "Elliptical"), Vertical(0.0),
         kPi * 2.0 * 2.5, Api521(kPi * 2.0 * 2.5, 1.0, false)),
    Fire("api521_horizontal", Vessel("API-521", "Horizontal", "Hemispherical"), With(kHorizontal, {{"ELEVATION", 1.0}}),
         kHoriz, Api521(kHoriz, 1.0, false)),
    // API 2000: the tiers; the drainage halves the load; horizontal
    // vessels take the level as it is and count three quarters.
    Fire("api2000_vertical", Vessel("API-2000", "Vertical", "Flat"), Vertical(2.0), kFlat, Tiers(kFlat, 1.0, false)),
    Fire("api2000_insulated_drained", Credits(kInsulatedDrained, Vessel("API-2000", "Vertical", "Flat")),
         With(Vertical(2.0), {{"ENVFACTOR", 0.3}}), kFlat, Tiers(kFlat, 0.15, false)),
    Fire("api2000_horizontal", Vessel("API-2000", "Horizontal", "Hemispherical"), kHorizontal, 0.75 * kHoriz,
         Tiers(0.75 * kHoriz, 1.0, false)),
    Fire("api2000_refrigerated_beyond_the_tiers",
         Credits({{"REFRIGERATEDTANK", KRValue("Yes")}}, Vessel("API-2000", "Vertical", "Flat")),
         {{"LEVEL", 9.0}, {"ELEVATION", 0.0}, {"D_TANK", 10.0}, {"L_TANK", 20.0}}, kLarge, Tiers(kLarge, 1.0, true)),
    Fire("api2000_beyond_the_tiers", Vessel("API-2000", "Vertical", "Flat"),
         {{"LEVEL", 9.0}, {"ELEVATION", 0.0}, {"D_TANK", 10.0}, {"L_TANK", 20.0}}, kLarge, Tiers(kLarge, 1.0, false)),
    // NFPA 30: the credits as fixed factors (drainage, spray and
    // insulation 0.15; insulation alone 0.3; a portable tank none).
    Fire("nfpa30_vertical", Vessel("NFPA-30", "Vertical", "Flat"), Vertical(2.0), kFlat, Tiers(kFlat, 1.0, false)),
    Fire("nfpa30_all_credits",
         Credits({{"INSULCREDIT", KRValue("Yes")}, {"DRAINCREDIT", KRValue("Yes")}, {"WATERSPRAYCREDIT", KRValue("Yes")}},
                 Vessel("NFPA-30", "Vertical", "Flat")),
         Vertical(2.0), kFlat, Tiers(kFlat, 0.15, false)),
    Fire("nfpa30_insulated", Credits({{"INSULCREDIT", KRValue("Yes")}}, Vessel("NFPA-30", "Vertical", "Flat")),
         Vertical(2.0), kFlat, Tiers(kFlat, 0.3, false)),
    Fire("nfpa30_portable", Credits({{"PORTABLETANK", KRValue("Yes")}}, Vessel("NFPA-30", "Horizontal", "Hemispherical")),
         kHorizontal, 0.75 * kHoriz, Tiers(0.75 * kHoriz, 1.0, false)),
};

class FireCalcsFixes : public ::testing::TestWithParam<Row> {};
TEST_P(FireCalcsFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(FireCalcsFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(FireCalcsFixes, AreWhatTheLoadNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Standards, FireCalcsFixes, ::testing::ValuesIn(kRows), input_list::NameOf);

}  // namespace
