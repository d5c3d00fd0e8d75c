// The petroleum family asked for a product that would leave backwards:
// rows of its lists (petroleum_fixes_test.cpp) with one value changed so
// that a balance can only close on a negative outflow.  Each is refused
// naming the flow held at 0, or solves to a state whose outflows are all
// at 0 or above (negative_products.h).  Then a column of a furnace, six
// trays and a reboiler boiling up more than reaches it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/negative_products.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/model_sheet.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;
using input_list::ValueAt;
using model_sheet::Join;
using negative_products::Case;
using property_test::Of;

const char* const kBT = "BENZENE\"TOLUENE\"";
constexpr double kP = 1.01325;
const std::vector<double> kHalf = {0.5, 0.5};

const ferrant::PropertyPackage& Package() {
  static const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return pkg;
}
double LiquidH(double t) { return Package().LiquidEnthalpy(t, kHalf).v; }
double VapourH(double t) { return Package().VapourEnthalpy(t, kHalf).v; }
double Enthalpy(double t, double p = kP) { return Package().EquilibriumEnthalpy(t, p, kHalf); }
// Where half benzene, half toluene boils (or, `dew`, condenses) at p.
double Saturation(double p, bool dew) {
  double lo = 20.0, hi = 200.0;
  for (int k = 0; k < 200; ++k) {
    const double t = 0.5 * (lo + hi);
    if (t == lo || t == hi) break;
    const double b = ferrant::VapourPressure(*ferrant::FindComponent("BENZENE"), t),
                 tol = ferrant::VapourPressure(*ferrant::FindComponent("TOLUENE"), t);
    const double boil = 0.5 * (b + tol) / p, dewSum = 0.5 * p * (1.0 / b + 1.0 / tol);
    ((dew ? dewSum < 1.0 : boil > 1.0) ? hi : lo) = t;
  }
  return 0.5 * (lo + hi);
}
// A port's (or a connection's) flow, half-and-half composition and
// enthalpy; `more` other members of it.
Values Stream(const std::string& port, double f, double h, Values more = {}) {
  Values v = {{port + "F", f}, {Of(port + "Z", "BENZENE"), 0.5}, {Of(port + "Z", "TOLUENE"), 0.5}, {port + "H", h}};
  for (auto& [member, value] : more) v.push_back({port + member, value});
  return v;
}
Row Model(const char* type, Options options, std::vector<std::pair<std::string, std::string>> stubs, Values fixes,
          std::vector<std::string> frees = {}) {
  return Row{.name = type, .type = type, .components = kBT, .options = std::move(options), .stubs = std::move(stubs),
             .fixes = std::move(fixes), .frees = std::move(frees)};
}

// --- the rows of the lists ---

Row Drum() {
  return Model("REFLUXDRUM", {{"TOTALREFLUX", KRValue("No")}}, {{"IN_LIQ", ""}, {"OUT_REFLUX", ""}, {"OUT_LD", ""}},
               Join({Stream("IN_LIQ.", 100.0, LiquidH(80.0), {{"P", kP}}), {{"LEVEL", 0.5}, {"OUT_LD.F", 40.0}}}));
}
Row Reboiler(Values more = {}, std::vector<std::pair<std::string, std::string>> stubs = {}) {
  return Model("REBOILERZOR", {}, std::move(stubs),
               Join({Stream("IN_LIQ.", 100.0, LiquidH(Saturation(kP, false))), {{"P", kP}, {"LEVEL", 0.5}},
                     {{"QR", 1.0}}, more}));
}
constexpr double kPin = 1.2, kC0 = 2e-7, kRhoVin = 0.04;
Row Condenser() {
  Row r = Model("CONDENSERZOR", {}, {{"OUT_VAP", ""}},
                Join({Stream("IN_VAP.", 100.0, VapourH(Saturation(kPin, true)), {{"P", kPin}}),
                      {{"RHOVIN", kRhoVin}, {"C0", kC0}, {"QR", -1.0}}}));
  return r;
}
Row Furnace() {
  return Model("FURNACE", {}, {{"IN_F", "f1"}},
               Join({Stream("IN_F.CONNECTION(\"f1\").", 100.0, Enthalpy(95.0)), {{"P", kP}, {"T", 105.0}}}), {"QR"});
}
Row Stage(Values more = {}, std::vector<std::pair<std::string, std::string>> stubs = {}) {
  const std::string on = "FON.CONNECTION(\"f1\").";
  Row r = Model("STAGEZOR", {{"STAGENUMBER", KRValue(2)}}, {{"FON", "f1"}},
                Join({Stream(on, 100.0, LiquidH(95.0)), Stream("IN_LIQ.", 50.0, LiquidH(90.0)),
                      {{Of("IN_VAP.Z", "BENZENE"), 0.0},
                       {Of("IN_VAP.Z", "TOLUENE"), 1.0},
                       {"IN_VAP.H", Package().VapourEnthalpy(115.0, std::vector<double>{0.0, 1.0}).v},
                       {"IN_VAP.P", kP + 0.01},
                       {"RHOVIN", 0.04},
                       {"C0", 1e-6},
                       {"P", kP}},
                      more}));
  for (auto& s : stubs) r.stubs.push_back(s);
  return r;
}
Row Stripper() {
  const std::string f1 = "IN_SF.CONNECTION(\"F1\").";
  return Model("STRIPPER", {{"NSTAGE", KRValue(2)}, {"REBOILERTYPE", KRValue("Kettle")}},
               {{"IN_SF", "F1"}, {"OUT_OVERHEAD", ""}, {"OUT_B", ""}},
               Join({Stream(f1, 100.0, LiquidH(92.0), {{"T", 92.0}, {"P", kP}, {"V", 0.1}, {"FRAC", 1.0}}),
                     {{"QREBR", 1.0}, {"STAGE(1).P", kP}, {"REBOILER(1).LEVEL", 0.5}, {"STAGE(1).C0", 1e-6}}}));
}
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = [] {
    std::vector<Case> c;
    // 30 kmol/h into the drum, 40 drawn as distillate: the reflux would
    // be -10.
    c.push_back({"drum_distillate_above_what_enters", Drum(), {{"IN_LIQ.F", 30.0}}, "OUT_REFLUX.F"});
    // 1 GJ/h boils up some 30 kmol/h: from 10 the bottoms would be -20.1.
    // Held at its given LEVEL, every stream that enters given, the
    // reboiler refuses it before any Newton step.
    Case boilsUp{"reboiler_boils_up_more_than_enters", Reboiler(), {{"IN_LIQ.F", 10.0}}, "OUT_B.F"};
    boilsUp.before = "the bottoms OUT_B.F would be below 0";
    c.push_back(boilsUp);
    // No duty on a saturated liquid makes no vapour, and 3 kmol/h are
    // drawn from it: the boil-up would be -3.
    c.push_back({"reboiler_draws_vapour_it_does_not_make",
                 Reboiler({{"LIQDRAW.CONNECTION(\"d1\").F", 5.0}, {"VAPDRAW.CONNECTION(\"v1\").F", 3.0}},
                          {{"LIQDRAW", "d1"}, {"VAPDRAW", "v1"}}),
                 {{"QR", 0.0}},
                 "OUT_VAP.F"});
    // 200 kmol/h of liquid drawn from the 100 that enter with the 50
    // from above.
    c.push_back({"reboiler_liquid_draw_above_what_enters",
                 Reboiler({{"LIQDRAW.CONNECTION(\"d1\").F", 5.0}}, {{"LIQDRAW", "d1"}}),
                 {{"LIQDRAW.CONNECTION(\"d1\").F", 200.0}},
                 "OUT_B.F"});
    c.push_back({"tray_liquid_draw_above_what_enters",
                 Stage({{"LIQDRAW.CONNECTION(\"d1\").F", 5.0}}, {{"LIQDRAW", "d1"}}),
                 {{"LIQDRAW.CONNECTION(\"d1\").F", 300.0}},
                 "OUT_LIQ.F"});
    // A partial condenser asked to take out more than condensing the
    // vapour does (some 3.3 GJ/h): the liquid leaves subcooled, no vapour
    // left (VF clipped at 0), rather than a negative vapour; heated
    // instead, the vapour leaves superheated, no liquid.
    for (const auto& [name, duty, vapour] : {std::tuple{"condenser_duty_beyond_condensing", -4.0, 0.0},
                                             std::tuple{"condenser_heating", 1.0, 100.0}}) {
      Case r{name, Condenser(), {{"QR", duty}}, ""};
      r.answer = [vapour](zek::Flowsheet& fs) {
        EXPECT_NEAR(ValueAt(fs, "OUT_VAP.F"), vapour, 1e-8);
        EXPECT_NEAR(ValueAt(fs, "OUT_LIQ.F"), 100.0 - vapour, 1e-8);
      };
      c.push_back(r);
    }
    // A furnace held below the feed's bubble point: all liquid leaves,
    // no vapour.
    Case furnace{"furnace_below_bubble_point", Furnace(), {{"T", 60.0}}, ""};
    furnace.answer = [](zek::Flowsheet& fs) {
      EXPECT_NEAR(ValueAt(fs, "OUT_VAP.F"), 0.0, 1e-9);
      EXPECT_NEAR(ValueAt(fs, "OUT_LIQ.F"), 100.0, 1e-8);
    };
    c.push_back(furnace);
    // The stripper's kettle boiling up more than its feed: 10 GJ/h on
    // 100 kmol/h, past the 3.3 GJ/h that boil it all up.  Its feed, duty,
    // LEVEL and top pressure given, the start refuses it before any
    // Newton step.
    Case stripper{"stripper_boils_up_more_than_its_feed", Stripper(), {{"QREBR", 10.0}}, "OUT_B.F"};
    stripper.before = "the bottoms OUT_B.F would be below 0";
    stripper.byTheStart = true;
    c.push_back(stripper);
    return c;
  }();
  return cases;
}

class PetroleumNegativeProducts : public ::testing::TestWithParam<Case> {};
TEST_P(PetroleumNegativeProducts, AreRefusedNamingTheFlow) {
  negative_products::ExpectRefusedOrNotNegative(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Petroleum, PetroleumNegativeProducts, ::testing::ValuesIn(Cases()),
                         negative_products::NameOf);

// A furnace feeding the middle of six trays over a reboiler at 1.3 bar:
// 100 kmol/h of liquid at 95 C heated to 100 C, a reflux of 20 kmol/h on
// the top tray, the top's vapour leaving by an open end.  4 GJ/h in the
// reboiler boil up more than the 120 kmol/h of liquid reaching it, so the
// bottoms would be negative: the solve names them held at 0.  At 2 GJ/h
// the column solves, every product at 0 or above.
constexpr double kPBottom = 1.3, kPi = 3.141592653589793;
std::string Tray(int k) { return "T" + std::to_string(k); }

zek::SolveResult ColumnAtDuty(double duty, property_test::Sheet& c) {
  const int n = 8, feedTray = 4;  // the trays 2 to 7, the reboiler stage 8
  const double bubble = Saturation(kPBottom, false), hl = LiquidH(bubble), hv = VapourH(bubble);
  zek::SolveResult none;
  none.ok = true;
  EXPECT_NO_FATAL_FAILURE(c.Add("FURNACE", "F", kBT));
  for (int k = 2; k < n; ++k) EXPECT_NO_FATAL_FAILURE(c.Add("STAGEZOR", Tray(k), kBT));
  EXPECT_NO_FATAL_FAILURE(c.Add("REBOILERZOR", "R", kBT));
  zek::Flowsheet& fs = c.fs;
  bool ok = fs.ConnectStub("F.IN_F", "f1") && fs.ConnectStub("T2.OUT_VAP") && fs.ConnectStub("T2.IN_LIQ") &&
            fs.Connect("F.OUT_LIQ", Tray(feedTray) + ".FON", "l") && fs.Connect("F.OUT_VAP", Tray(feedTray) + ".FON", "v");
  for (int k = 2; k < n - 1; ++k)
    ok = ok && fs.Connect(Tray(k) + ".OUT_LIQ", Tray(k + 1) + ".IN_LIQ") &&
         fs.Connect(Tray(k + 1) + ".OUT_VAP", Tray(k) + ".IN_VAP");
  ok = ok && fs.Connect(Tray(n - 1) + ".OUT_LIQ", "R.IN_LIQ") && fs.Connect("R.OUT_VAP", Tray(n - 1) + ".IN_VAP") &&
       fs.ConnectStub("R.OUT_B");
  EXPECT_TRUE(ok) << fs.Error();
  for (int k = 2; k < n; ++k) {
    EXPECT_NO_FATAL_FAILURE(c.Set(Tray(k) + ".STAGENUMBER", KRValue(k)));
    EXPECT_NO_FATAL_FAILURE(c.Set(Tray(k) + ".NSTAGE", KRValue(n)));
  }
  EXPECT_NO_FATAL_FAILURE(c.Set("R.NSTAGE", KRValue(n)));
  EXPECT_NO_FATAL_FAILURE(c.Build());
  Values given = Join({Stream("F.IN_F.CONNECTION(\"f1\").", 100.0, LiquidH(95.0)), {{"F.P", kPBottom}, {"F.T", 100.0}},
                       Stream("T2.IN_LIQ.", 20.0, hl, {{"T", bubble}, {"P", kPBottom}}),
                       {{"R.P", kPBottom}, {"R.QR", duty}, {"R.LEVEL", 0.5}, {"R.DIAM", 1.0}, {"R.HT", 2.0},
                        {"R.V", kPi / 4 * 2.0}}});
  for (int k = 2; k < n; ++k)
    for (const auto& [member, value] : Values{{"RHOVIN", 0.04}, {"C0", 1e-7}, {"COF_WEEP_RATE", 0.0},
                                              {"STAGEAREA", 1.0}, {"L_WEIR", 1.2}, {"V", 1.0}, {"DIAM", 1.2},
                                              {"HT", 0.6}})
      given.push_back({Tray(k) + "." + member, value});
  for (const auto& [path, value] : given) EXPECT_NO_FATAL_FAILURE(c.Fix(path, value));
  EXPECT_NO_FATAL_FAILURE(c.Free("F.QR"));
  // A flat start, as the column's own solve test takes (from the
  // defaults the trays' orifices start far off): every stage at the
  // bubble point, the flows even.
  for (int k = 2; k <= n; ++k) {
    const std::string m = k == n ? "R." : Tray(k) + ".";
    for (const auto& [member, value] : Values{{"T", bubble}, {"HL", hl}, {"HV", hv}, {"OUT_LIQ.F", 120.0},
                                              {"OUT_VAP.F", 120.0}, {"FL_OUT", 120.0}, {"FV_OUT", 120.0}})
      if (auto* v = dynamic_cast<ZQ_Variable*>(fs.Find(m + member)); v != nullptr && v->Spec() != ZQ_Fixed) {
        EXPECT_TRUE(fs.SetValue(m + member, KRValue(value))) << fs.Error();
      }
  }
  if (::testing::Test::HasFailure()) return none;
  return zek::SolveSteadyState(fs);
}

TEST(PetroleumColumnNegativeProducts, ReboilerBoilingUpMoreThanReachesIt) {
  {
    property_test::Sheet c("");
    const zek::SolveResult r = ColumnAtDuty(4.0, c);
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(r.ok) << "R.OUT_B.F = " << c.Get("R.OUT_B.F");
    const size_t at = r.message.find("held at a bound: ");
    ASSERT_NE(at, std::string::npos) << r.message;
    EXPECT_NE(r.message.find("R.OUT_B.F (lower bound 0)", at), std::string::npos) << r.message;
  }
  property_test::Sheet c("");
  const zek::SolveResult r = ColumnAtDuty(2.0, c);
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_GT(c.Get("R.OUT_B.F"), 0.0);
  EXPECT_GT(c.Get("T2.OUT_VAP.F"), 0.0);
  // What enters leaves: the feed and the reflux as the top's vapour and
  // the bottoms.
  EXPECT_NEAR(c.Get("R.OUT_B.F") + c.Get("T2.OUT_VAP.F"), 120.0, 1e-6);
}

}  // namespace
