// The petroleum holders with holdups under "Vapor-Liquid-FreeWater" where
// one side is only just present: a hydrocarbon (toluene, n-hexane, or
// n-pentane held liquid at 3 bar) at 1e-6 and 1e-4 in water, and water
// at 1e-4 in the hydrocarbon.  Each from its defaults and the values its
// README lists, within 30 Newton iterations:
//  - the reflux drum, the condensate at 40 °C in a vessel of 1 m by 4 m:
//    a hydrocarbon in water stands as a liquid of its own beside the free
//    water, dissolving water to its activity 1, and leaves as the reflux;
//    water below its solubility in the hydrocarbon leaves no free water;
//  - the bottom stage (at a LEVEL) and the reboiler, heated by their duty
//    to boil a fifth of what enters: the minor component boils off in
//    part beside the one liquid, free water incipient (the hydrocarbon in
//    water in the water's own liquid, its water's activity just below 1).
// The answers against the test's own flash on the package's vapour
// pressures, NRTL activities and ratios (by successive substitution and
// bisection), and the heat balance over the ports on the package's
// enthalpies.  The holders offer no "Liquid-FreeWater": it is refused by
// the option's path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/support/model_sheet.h"

namespace {

using input_list::Row;
using input_list::ValueAt;
using input_list::Values;
using model_sheet::Join;

constexpr const char* kFreeWater = "Vapor-Liquid-FreeWater";
constexpr double kAtm = 1.01325;

struct Mix {
  const char* tag;
  const char* other;  // the hydrocarbon beside water
  double water;       // the feed's water fraction
  double p;           // bar
  std::vector<double> z() const { return {water, 1.0 - water}; }
  std::string list() const { return std::string("WATER\"") + other + "\""; }
  std::vector<const ferrant::ComponentData*> data() const {
    return {ferrant::FindComponent("WATER"), ferrant::FindComponent(other)};
  }
  ferrant::PropertyPackage ideal() const { return ferrant::PropertyPackage(data()); }
  ferrant::PropertyPackage nrtl() const { return ferrant::PropertyPackage(data(), ferrant::LiquidModel::kNrtl); }
  double psatWater(double t) const { return ferrant::VapourPressure(*data()[0], t); }
  bool waterRich() const { return water > 0.5; }
};

// The test's own free-water flash at T and P: the free water pure, the
// hydrocarbon's liquid x1, the vapour y, and the shares.
struct Flash {
  double t, vf, lf1, lf2;
  std::vector<double> x1, y;
};

// The hydrocarbon's liquid beside free water: its water at activity 1,
// x1_W gamma_W(x1) = 1, by successive substitution.
std::vector<double> Saturated(const Mix& m, double t) {
  const ferrant::PropertyPackage nrtl = m.nrtl();
  std::vector<double> x = {0.0, 1.0};
  for (int k = 0; k < 300; ++k) {
    const double w = std::min(1.0 / nrtl.ActivityCoefficients(t, x)[0].v, 1.0);
    x = {w, 1.0 - w};
  }
  return x;
}

// No vapour at T: free water where the feed holds more water than the
// saturated liquid 1 dissolves, the rest liquid 1; else liquid 1 alone.
Flash Liquids(const Mix& m, double t) {
  const std::vector<double> x1 = Saturated(m, t);
  if (m.water <= x1[0]) return {t, 0.0, 1.0, 0.0, m.z(), {}};
  const double lf1 = (1.0 - m.water) / x1[1];
  return {t, 0.0, lf1, 1.0 - lf1, x1, {}};
}
// The liquid's bubble pressure over P at T (below 1: subcooled): the free
// water at its own vapour pressure beside liquid 1 on the package's
// ratios.
double BubbleSum(const Mix& m, const Flash& f) {
  const std::vector<ferrant::Deriv> k = m.nrtl().KValues(f.t, m.p, f.x1);
  double s = k[0].v * f.x1[0] + k[1].v * f.x1[1];
  if (f.lf2 > 0.0) s = m.psatWater(f.t) / m.p + k[1].v * f.x1[1];
  return s;
}

template <class G>
double Bisect(G rising, double lo, double hi) {
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (rising(mid) < 0.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// A share `vf` boiled off beside one liquid, free water incipient: at T
// the liquid's minor component b where its bubble sum on the package's
// ratios (NRTL activities) is 1, the vapour's share from that
// component's balance, T where it is vf.  The hydrocarbon in water
// stands in the water's own liquid (as liquid 1: its water's activity
// just below 1, so no free water forms; trace_flash.h, the same flash
// beside a second liquid), the water in the hydrocarbon in the
// hydrocarbon's.
Flash Boiled(const Mix& m, double vf) {
  const ferrant::PropertyPackage nrtl = m.nrtl();
  const std::size_t minor = m.waterRich() ? 1 : 0;
  const double zm = m.z()[minor];
  auto liquidOf = [&](double b) { return minor == 1 ? std::vector<double>{1.0 - b, b} : std::vector<double>{b, 1.0 - b}; };
  auto sum = [&](double t, double b) {
    const std::vector<double> x = liquidOf(b);
    const std::vector<ferrant::Deriv> k = nrtl.KValues(t, m.p, x);
    return k[0].v * x[0] + k[1].v * x[1];
  };
  // Below the feed's bubble point the liquid is the feed.
  auto liquid = [&](double t) {
    if (sum(t, zm) < 1.0) return zm;
    return Bisect([&](double b) { return sum(t, b) - 1.0; }, 0.0, zm);
  };
  auto share = [&](double t) {
    const double b = liquid(t);
    const std::vector<ferrant::Deriv> k = nrtl.KValues(t, m.p, liquidOf(b));
    return (zm - b) / (k[minor].v * b - b);
  };
  const double t = Bisect([&](double t) { return share(t) - vf; }, 0.0, 300.0);
  const std::vector<double> x = liquidOf(liquid(t));
  const std::vector<ferrant::Deriv> k = nrtl.KValues(t, m.p, x);
  return {t, vf, 1.0 - vf, 0.0, x, {k[0].v * x[0], k[1].v * x[1]}};
}

// The flash's molar enthalpy on the package's ideal enthalpies.
double Enthalpy(const Mix& m, const Flash& f) {
  const ferrant::PropertyPackage ideal = m.ideal();
  double h = f.lf1 * ideal.LiquidEnthalpy(f.t, f.x1).v + f.lf2 * ideal.LiquidEnthalpy(f.t, std::vector<double>{1.0, 0.0}).v;
  if (f.vf > 0.0) h += f.vf * ideal.VapourEnthalpy(f.t, f.y).v;
  return h;
}

const std::vector<Mix> kMixes = {
    {"toluene_1em6_in_water", "TOLUENE", 1.0 - 1e-6, kAtm}, {"toluene_1em4_in_water", "TOLUENE", 1.0 - 1e-4, kAtm},
    {"hexane_1em6_in_water", "N-HEXANE", 1.0 - 1e-6, kAtm}, {"hexane_1em4_in_water", "N-HEXANE", 1.0 - 1e-4, kAtm},
    {"pentane_1em6_in_water_3bar", "N-PENTANE", 1.0 - 1e-6, 3.0},
    {"pentane_1em4_in_water_3bar", "N-PENTANE", 1.0 - 1e-4, 3.0},
    {"water_1em4_in_toluene", "TOLUENE", 1e-4, kAtm},       {"water_1em4_in_hexane", "N-HEXANE", 1e-4, kAtm},
    {"water_1em4_in_pentane_3bar", "N-PENTANE", 1e-4, 3.0},
};

constexpr double kFlow = 100.0, kFeedT = 25.0, kDrumT = 40.0, kBoiled = 0.2;

Values Stream(const std::string& port, const Mix& m, double h) {
  return {{port + ".F", kFlow}, {port + ".H", h}, {port + ".Z(\"WATER\")", m.water},
          {port + ".Z(\"" + std::string(m.other) + "\")", 1.0 - m.water}};
}
std::vector<double> Composition(zek::Flowsheet& fs, const Mix& m, const std::string& member) {
  return {ValueAt(fs, member + "(\"WATER\")"), ValueAt(fs, member + "(\"" + m.other + "\")")};
}

// The holder's phases against the own flash, and the heat balance over
// its ports: what leaves as liquid at X and vapour at Y at T, against
// what enters with its duty.
void ExpectFlash(zek::Flowsheet& fs, const Mix& m, const Flash& own, double in) {
  const double t = ValueAt(fs, "T");
  EXPECT_NEAR(t, own.t, own.vf > 0.0 ? 1e-5 : 1e-6);
  // The holdup's shares are its volumes'; what leaves splits as the own
  // flash, the liquid's two parts in its shares.
  EXPECT_NEAR(ValueAt(fs, "FV_OUT"), kFlow * own.vf, 1e-7 * kFlow);
  EXPECT_NEAR(ValueAt(fs, "FL_OUT"), kFlow * (1.0 - own.vf), 1e-7 * kFlow);
  const double lf1 = ValueAt(fs, "LF1"), lf2 = ValueAt(fs, "LF2");
  EXPECT_NEAR(lf2 / (lf1 + lf2), own.lf2 / (own.lf1 + own.lf2), 1e-7) << "the free water's share of the liquid";
  const std::vector<double> x1 = Composition(fs, m, "X1");
  if (own.lf1 > 0.0) {
    EXPECT_NEAR(x1[0], own.x1[0], 1e-7 * own.x1[0] + 1e-12) << "liquid 1's water";
    EXPECT_NEAR(x1[1], own.x1[1], 1e-7 * own.x1[1] + 1e-12) << "liquid 1's " << m.other;
  }
  if (own.lf2 > 0.0) {
    EXPECT_NEAR(ValueAt(fs, "X2(\"WATER\")"), 1.0, 1e-12) << "the free water is water";
  }
  if (own.vf > 0.0) {
    const std::vector<double> y = Composition(fs, m, "Y");
    EXPECT_NEAR(y[0], own.y[0], 1e-7) << "the vapour's water";
  }
  const ferrant::PropertyPackage ideal = m.ideal();
  double out = ValueAt(fs, "FL_OUT") * ideal.LiquidEnthalpy(t, Composition(fs, m, "X")).v;
  if (ValueAt(fs, "FV_OUT") > 0.0) out += ValueAt(fs, "FV_OUT") * ideal.VapourEnthalpy(t, Composition(fs, m, "Y")).v;
  EXPECT_NEAR(out, in, 1e-8 * (std::fabs(in) + std::fabs(out)));
}

// The bottom stage (3 of 3) holding its liquid at LEVEL 0.3 m, the
// liquid leaving by the draw d1, fed the mix as liquid at 25 °C and heated
// by QR to the state `own`.
Row Bottom(const Mix& m, const Flash& own, const std::string& state) {
  const double h = m.ideal().LiquidEnthalpy(kFeedT, m.z()).v, q = kFlow * (Enthalpy(m, own) - h);
  Row r{.name = std::string("stagezor_bottom_") + m.tag + "_" + state,
        .type = "STAGEZOR",
        .components = m.list(),
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}, {"STAGENUMBER", KRValue(3)}},
        .stubs = {{"FON", "f1"}, {"LIQDRAW", "d1"}},
        .fixes = Join({Stream("FON.CONNECTION(\"f1\")", m, h),
                       {{"IN_LIQ.F", 0.0},
                        {"IN_LIQ.H", 0.0},
                        {"IN_LIQ.Z(\"WATER\")", m.water},
                        {"IN_LIQ.Z(\"" + std::string(m.other) + "\")", 1.0 - m.water},
                        {"P", m.p},
                        {"LEVEL", 0.3},
                        {"QR", q}}})};
  r.answer = [m, own, h, q](zek::Flowsheet& fs) { ExpectFlash(fs, m, own, kFlow * h + q); };
  r.iterations = 30;
  return r;
}

// The reboiler: the liquid from above at 25 °C, the vessel of 1 m by 2 m
// half full, heated by QR to the state `own`.
Row Reboiler(const Mix& m, const Flash& own, const std::string& state) {
  const double h = m.ideal().LiquidEnthalpy(kFeedT, m.z()).v, q = kFlow * (Enthalpy(m, own) - h);
  Row r{.name = std::string("reboilerzor_") + m.tag + "_" + state,
        .type = "REBOILERZOR",
        .components = m.list(),
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}},
        .fixes = Join({Stream("IN_LIQ", m, h),
                       {{"P", m.p}, {"LEVEL", 0.5}, {"DIAM", 1.0}, {"HT", 2.0}, {"V", 3.141592653589793 / 2},
                        {"QR", q}}})};
  r.answer = [m, own, h, q](zek::Flowsheet& fs) { ExpectFlash(fs, m, own, kFlow * h + q); };
  r.iterations = 30;
  return r;
}

// The reflux drum: the condensate at 40 °C, a vessel of 1 m by 4 m, LEVEL
// 2 m and the water layer's LEVELL2 0.5 m, or none where no free water
// stands.  No vapour: the liquid 1 leaves as the reflux, the free water
// by the water draw, each by the own split; the heat balance on the
// liquids' enthalpies at T.
Row Drum(const Mix& m) {
  const Flash own = Liquids(m, kDrumT);
  const double h = m.ideal().LiquidEnthalpy(kDrumT, m.z()).v;
  Row r{.name = std::string("refluxdrum_") + m.tag,
        .type = "REFLUXDRUM",
        .components = m.list(),
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}},
        .fixes = Join({Stream("IN_LIQ", m, h),
                       {{"IN_LIQ.P", m.p},
                        {"V", 3.141592653589793},
                        {"DIAM", 1.0},
                        {"HT", 4.0},
                        {"LEVEL", 2.0},
                        {"LEVELL2", own.lf2 > 0.0 ? 0.5 : 0.0}}})};
  r.answer = [m, own, h](zek::Flowsheet& fs) {
    const double t = ValueAt(fs, "T");
    EXPECT_NEAR(t, kDrumT, 1e-6);
    const std::vector<double> x1 = Composition(fs, m, "X1");
    EXPECT_NEAR(x1[0], own.x1[0], 1e-7 * own.x1[0] + 1e-12) << "liquid 1's water";
    const double reflux = ValueAt(fs, "OUT_REFLUX.F"), water = ValueAt(fs, "OUT_WD.F");
    EXPECT_NEAR(reflux, kFlow * own.lf1, 1e-7 * kFlow);
    EXPECT_NEAR(water, kFlow * own.lf2, 1e-7 * kFlow);
    const ferrant::PropertyPackage ideal = m.ideal();
    const double out =
        reflux * ideal.LiquidEnthalpy(t, x1).v + water * ideal.LiquidEnthalpy(t, std::vector<double>{1.0, 0.0}).v;
    EXPECT_NEAR(out, kFlow * h, 1e-8 * std::fabs(kFlow * h));
  };
  r.iterations = 30;
  return r;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const Mix& m : kMixes) {
    const Flash boiled = Boiled(m, kBoiled);
    rows.push_back(Bottom(m, boiled, "boiled_a_fifth"));
    rows.push_back(Reboiler(m, boiled, "boiled_a_fifth"));
    rows.push_back(Drum(m));
  }
  return rows;
}

// The own flashes are what the rows name: subcooled below the bubble
// point, free water beside a hydrocarbon in water and none beside water
// in a hydrocarbon, and boiled the hydrocarbon's liquid absent beside
// free water (the hydrocarbon's partial pressure below what liquid 1
// saturated with water would hold) or the water's activity in liquid 1
// below 1 without free water.
TEST(FreeWaterTracesTable, OwnFlashesAreTheRegimesNamed) {
  for (const Mix& m : kMixes) {
    SCOPED_TRACE(m.tag);
    const Flash f = Liquids(m, kDrumT);
    EXPECT_LT(BubbleSum(m, f), 1.0) << "subcooled";
    EXPECT_EQ(f.lf2 > 0.0, m.waterRich());
    const Flash b = Boiled(m, kBoiled);
    for (double y : b.y) {
      EXPECT_GT(y, 0.0);
      EXPECT_LT(y, 1.0);
    }
    EXPECT_LT(m.nrtl().ActivityCoefficients(b.t, b.x1)[0].v * b.x1[0], 1.0) << "no free water";
    EXPECT_NEAR(b.vf * b.y[0] + (1.0 - b.vf) * b.x1[0], m.water, 1e-12);
    EXPECT_NEAR(b.y[0] + b.y[1], 1.0, 1e-9);
  }
}

class FreeWaterTraces : public ::testing::TestWithParam<Row> {};
TEST_P(FreeWaterTraces, SolveFromTheDefaultsToTheOwnFlash) {
  input_list::ExpectListIsWhatTheModelNeeds(GetParam());
}
TEST_P(FreeWaterTraces, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Holders, FreeWaterTraces, ::testing::ValuesIn(Rows()), input_list::NameOf);

// "Liquid-FreeWater" is no phase set of these holders: set on each row's
// holder it is refused by the option's path, naming the sets it takes.
TEST(FreeWaterTracesRefusals, LiquidFreeWaterIsNoPhaseSetOfTheHolders) {
  for (Row r : Rows()) {
    if (r.name.find("water_1em4_in_toluene") == std::string::npos) continue;
    SCOPED_TRACE(r.name);
    r.options[0].second = KRValue("Liquid-FreeWater");
    input_list::Sheet s(r);
    EXPECT_FALSE(s.ok);
    for (const char* part : {"\"M.VALIDPHASES\" cannot take the value Liquid-FreeWater",
                             "valid: Vapor-Liquid, Vapor-Liquid-FreeWater"})
      EXPECT_NE(s.error.find(part), std::string::npos) << part << " in: " << s.error;
  }
}

}  // namespace
