// The petroleum column the plant tests build as a user does from the
// family's README: pentane, hexane and heptane (0.3, 0.4, 0.3), 100 kmol/h
// of liquid at 60 C through a furnace of a given duty onto the fourth of
// six STAGEZOR trays, its vapour and its liquid as two feeds (the vapour
// named in ONSVAP).  The top tray's pressure is given; each tray below it,
// and the reboiler, stands at the pressure its vapour needs to pass the
// orifice of the tray above (C0 and RHOVIN given).  The top tray's vapour
// passes a total CONDENSERZOR (its duty free) into a REFLUXDRUM, whose
// distillate is given and whose reflux follows from its level.  A
// PUMPAROUND draws liquid from the third tray, cools it by a given duty and
// returns it onto the top tray.  The REBOILERZOR under the bottom tray
// boils up by a given duty.  With its side stripper, a STRIPPER of two
// STAGEZOR stages over its kettle REBOILERZOR (a given duty QREBR) takes a
// given draw of the fifth tray's liquid; its overhead returns to the
// fourth tray (named in ONSVAP).  Its stages are given C0 only (each takes
// its RHOVIN from the stage or reboiler below), its top stage's P, its
// reboiler's LEVEL and vessel.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/models/plants/plant_sheet.h"

namespace petroleum_plant {

using plant_test::Of;
using plant_test::Values;

const std::vector<const char*> kNames = {"N-PENTANE", "N-HEXANE", "N-HEPTANE"};
const std::vector<double> kZ = {0.3, 0.4, 0.3};
constexpr int kTrays = 6, kFeedTray = 4, kPumparoundTray = 3, kStripperDrawTray = 5, kStripperReturnTray = 4;
// kmol/h, C, bar and GJ/h.
constexpr double kFeed = 100.0, kFeedT = 60.0, kFurnaceP = 1.6, kFurnaceQ = 1.2;
constexpr double kTopP = 1.2, kDistillate = 40.0, kReboilerQ = 3.0;
constexpr double kPumparound = 30.0, kPumparoundQ = -0.3;
constexpr double kStripperDraw = 20.0, kStripperQ = 0.3, kStripperTopP = 1.3;
// A tray's orifice passes some 110 kmol/h of vapour at 0.04 kmol/m3 with a
// drop of 0.01 bar; the condenser's 0.03 bar; a stripper stage's some
// 10 kmol/h with 0.01 bar.
constexpr double kTrayC0 = 3.3e-8, kCondenserC0 = 1e-7, kStripperC0 = 4e-6, kRhoVin = 0.04;
constexpr double kPi = 3.14159265358979323846;
// GJ/h: each model's balances carry its EPS (1e-5 kmol/h) on every flow,
// which the heat balances by hand leave out.
constexpr double kHeatTolerance = 1e-5;

std::string Tray(int i) { return "T" + std::to_string(i); }
const char* const kStripperStages[] = {"SS.STAGE(1)", "SS.STAGE(2)", "SS.REBOILER(1)"};

// The column; with `stripper`, its side stripper as well.
struct Column : plant_test::Plant {
  explicit Column(bool stripper = false) : Plant(kNames), stripper(stripper) {}
  bool stripper;
  double hFeed = 0.0;

  void Make(double flow = kFeed, double stripperQ = kStripperQ) {
    hFeed = pkg.LiquidEnthalpy(kFeedT, kZ).v;
    ASSERT_NO_FATAL_FAILURE(Model("FURNACE", "F"));
    for (int i = 1; i <= kTrays; ++i) ASSERT_NO_FATAL_FAILURE(Model("STAGEZOR", Tray(i)));
    ASSERT_NO_FATAL_FAILURE(Model("REBOILERZOR", "R"));
    ASSERT_NO_FATAL_FAILURE(Model("CONDENSERZOR", "C"));
    ASSERT_NO_FATAL_FAILURE(Model("REFLUXDRUM", "D"));
    ASSERT_NO_FATAL_FAILURE(Model("PUMPAROUND", "PA"));
    if (stripper) {
      ASSERT_NO_FATAL_FAILURE(Model("STRIPPER", "SS"));
    }
    // The condenser is stage 1, the reboiler the last.
    for (int i = 1; i <= kTrays; ++i) {
      ASSERT_NO_FATAL_FAILURE(Set(Tray(i) + ".STAGENUMBER", KRValue(i + 1)));
      ASSERT_NO_FATAL_FAILURE(Set(Tray(i) + ".NSTAGE", KRValue(kTrays + 2)));
    }
    ASSERT_NO_FATAL_FAILURE(Set("R.NSTAGE", KRValue(kTrays + 2)));
    ASSERT_NO_FATAL_FAILURE(Set("D.TOTALREFLUX", KRValue("No")));
    ASSERT_NO_FATAL_FAILURE(Set(Tray(kFeedTray) + ".ONSVAP", KRValue(ZQ_StrSetValue(stripper ? "fv\"sv\"" : "fv\""))));
    ASSERT_NO_FATAL_FAILURE(Set(Tray(1) + ".ONSVAP", KRValue(ZQ_StrSetValue("pav\""))));
    // The stripper: two stages over its kettle.
    if (stripper) {
      ASSERT_NO_FATAL_FAILURE(Set("SS.NSTAGE", KRValue(3)));
      ASSERT_NO_FATAL_FAILURE(Set("SS.REBOILERTYPE", KRValue("Kettle")));
    }
    // The feed through the furnace.
    ASSERT_NO_FATAL_FAILURE(Stub("F.IN_F", "feed"));
    ASSERT_NO_FATAL_FAILURE(Join("F.OUT_VAP", Tray(kFeedTray) + ".FON", "fv"));
    ASSERT_NO_FATAL_FAILURE(Join("F.OUT_LIQ", Tray(kFeedTray) + ".FON", "fl"));
    // Liquid down, vapour up.
    for (int i = 1; i < kTrays; ++i) {
      ASSERT_NO_FATAL_FAILURE(Join(Tray(i) + ".OUT_LIQ", Tray(i + 1) + ".IN_LIQ"));
      ASSERT_NO_FATAL_FAILURE(Join(Tray(i + 1) + ".OUT_VAP", Tray(i) + ".IN_VAP"));
    }
    // The top: the condenser, the drum, the reflux.
    ASSERT_NO_FATAL_FAILURE(Join(Tray(1) + ".OUT_VAP", "C.IN_VAP"));
    ASSERT_NO_FATAL_FAILURE(Join("C.OUT_LIQ", "D.IN_LIQ"));
    ASSERT_NO_FATAL_FAILURE(Join("D.OUT_REFLUX", Tray(1) + ".IN_LIQ"));
    ASSERT_NO_FATAL_FAILURE(Stub("D.OUT_LD"));
    // The pumparound from its draw tray back onto the top.
    ASSERT_NO_FATAL_FAILURE(Join(Tray(kPumparoundTray) + ".LIQDRAW", "PA.PUMPIN", "pa"));
    ASSERT_NO_FATAL_FAILURE(Join("PA.LIQOUT", Tray(1) + ".FON", "pal"));
    ASSERT_NO_FATAL_FAILURE(Join("PA.VAPOUT", Tray(1) + ".FON", "pav"));
    // The side stripper: fed from its draw tray, its overhead back above.
    if (stripper) {
      ASSERT_NO_FATAL_FAILURE(Join(Tray(kStripperDrawTray) + ".LIQDRAW", "SS.IN_SF", "ss"));
      ASSERT_NO_FATAL_FAILURE(Join("SS.OUT_OVERHEAD", Tray(kStripperReturnTray) + ".FON", "sv"));
      ASSERT_NO_FATAL_FAILURE(Stub("SS.OUT_B"));
    }
    // The bottom: the reboiler.
    ASSERT_NO_FATAL_FAILURE(Join(Tray(kTrays) + ".OUT_LIQ", "R.IN_LIQ"));
    ASSERT_NO_FATAL_FAILURE(Join("R.OUT_VAP", Tray(kTrays) + ".IN_VAP"));
    ASSERT_NO_FATAL_FAILURE(Stub("R.OUT_B"));
    ASSERT_NO_FATAL_FAILURE(Build());

    const std::string feed = "F.IN_F.CONNECTION(\"feed\").";
    Values given = {{feed + "F", flow},
                    {feed + "H", hFeed},
                    {"F.P", kFurnaceP},
                    {"F.QR", kFurnaceQ},
                    {Tray(1) + ".P", kTopP},
                    {"C.RHOVIN", kRhoVin},
                    {"C.C0", kCondenserC0},
                    {"D.LEVEL", 0.5},
                    {"D.OUT_LD.F", kDistillate},
                    {"D.DIAM", 1.0},
                    {"D.HT", 2.0},
                    {"D.V", kPi / 4 * 2.0},
                    {"R.QR", kReboilerQ},
                    {"R.LEVEL", 0.5},
                    {"R.DIAM", 1.0},
                    {"R.HT", 2.0},
                    {"R.V", kPi / 4 * 2.0}};
    if (stripper)
      given.insert(given.end(), {{"SS.QREBR", stripperQ},
                                 {"SS.STAGE(1).P", kStripperTopP},
                                 {"SS.STAGE(1).C0", kStripperC0},
                                 {"SS.STAGE(2).C0", kStripperC0},
                                 {"SS.REBOILER(1).LEVEL", 0.5},
                                 {"SS.REBOILER(1).DIAM", 1.0},
                                 {"SS.REBOILER(1).HT", 2.0},
                                 {"SS.REBOILER(1).V", kPi / 4 * 2.0}});
    for (size_t c = 0; c < kNames.size(); ++c) given.push_back({Of(feed + "Z", kNames[c]), kZ[c]});
    for (int i = 1; i <= kTrays; ++i)
      for (const auto& [member, value] : Values{{"RHOVIN", kRhoVin}, {"C0", kTrayC0}})
        given.push_back({Tray(i) + "." + member, value});
    given.push_back({Tray(kPumparoundTray) + ".LIQDRAW.CONNECTION(\"pa\").F", kPumparound});
    if (stripper) given.push_back({Tray(kStripperDrawTray) + ".LIQDRAW.CONNECTION(\"ss\").F", kStripperDraw});
    given.push_back({"PA.QR", kPumparoundQ});
    ASSERT_NO_FATAL_FAILURE(FixAll(given));
    ASSERT_NO_FATAL_FAILURE(Free("C.QR"));
  }

  std::vector<double> Composition(const std::string& member) {
    std::vector<double> z;
    for (const char* c : kNames) z.push_back(Get(Of(member, c)));
    return z;
  }
};

// Each stage in equilibrium by Raoult's law at its T and P (the package's
// K-values), vapour leaving it, the pressures falling upwards in `stages`
// (listed top down).
void ExpectEquilibriumDownwards(Column& s, const std::vector<std::string>& stages) {
  double above = 0.0;
  for (const std::string& st : stages) {
    const double t = s.Get(st + ".T"), p = s.Get(st + ".P");
    double bubble = 0.0;
    for (size_t c = 0; c < kNames.size(); ++c) {
      const double x = s.Get(Of(st + ".X", kNames[c])), psat = property_test::Psat(kNames[c], t);
      bubble += x * psat;
      EXPECT_NEAR(s.Get(Of(st + ".Y", kNames[c])), x * psat / p, 1e-8) << st << " " << kNames[c];
    }
    EXPECT_NEAR(bubble, p, 1e-8) << st;
    EXPECT_GT(p, above) << st;
    above = p;
  }
}

}  // namespace petroleum_plant
