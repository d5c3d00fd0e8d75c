// The column stage alone as a drum: a tray and a packing over their weirs
// (the tray's liquid weeping as well, no vapour rising through it), a sump
// held at its level and a top vessel (a reflux drum) at its level, fed on
// FON by its README list at a given P and duty (a tray, a packing and a
// sump also at a given T in the duty's place).
//  - Fed a water-rich feed at 0.2 bar, 1 atm or 3 bar under each phase set
//    with two liquids or free water and heated to boil part of it (at 1 atm
//    also fed 1e-3 and 1e5 kmol/h, the larger through a stage scaled up as
//    a user would, its area with the flow), it solves
//    from its defaults within 30 Newton iterations to the state the test's own
//    flash of the package's vapour pressures, NRTL activities and
//    enthalpies gives (tests/support/water_rich.h): three phases at the
//    heteroazeotrope, or vapour beside the water-rich liquid alone.
//  - Fed a liquid below its bubble point and heated short of the duty that
//    brings it there, it has no steady state, and its given values are
//    refused before any Newton step, naming the state with that duty and
//    the bubble point, the test's own (tests/support/below_bubble.h); just
//    past that duty it solves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/models/input_list.h"
#include "tests/support/below_bubble.h"
#include "tests/support/water_rich.h"

namespace {

using input_list::Row;
using input_list::Values;
using water_toluene::Get;
using water_toluene::Of;

constexpr double kFlow = 100.0;  // kmol/h
const std::string kFeed = "FON.CONNECTION(\"f1\").";

enum class Kind { Tray, Packed, Sump, RefluxDrum };
const char* NameOf(Kind k) {
  switch (k) {
    case Kind::Tray: return "tray_";
    case Kind::Packed: return "packed_";
    case Kind::Sump: return "sump_";
    default: return "reflux_drum_";
  }
}

// The package's molar density (kmol/m3) of the vapour `y` of `names` at T
// and P: what a user gives the orifice's vapour.
double VapourDensity(const std::vector<const char*>& names, const std::vector<double>& y, double t, double p) {
  std::vector<const ferrant::ComponentData*> components;
  for (const char* n : names) components.push_back(ferrant::FindComponent(n));
  return ferrant::PropertyPackage(components).VapourMolarDensity(t, p, y).v;
}

// The stage of kind `k` under `phases` at `p` bar, fed `flow` of `names`
// in the shares `z` as a liquid of molar enthalpy `h`, its duty `q`
// (GJ/h): the tray and the packing 1 m across and 0.6 m high with their
// weirs, the sump and the top vessel of that size with their liquid at
// 0.3 m, drawn off by the draw the level sets, the tray and the top vessel
// fed no vapour (of density `rhoV`) through their orifices.  Past kFlow
// the stage's area grows with the flow (its weir with its diameter).
Row StageRow(Kind k, const std::string& name, const char* phases, const std::vector<const char*>& names,
             const std::vector<double>& z, double h, double p, double q, double rhoV, double flow = kFlow) {
  const bool vessel = k == Kind::Sump || k == Kind::RefluxDrum, top = k == Kind::RefluxDrum;
  const bool orifice = top || k == Kind::Tray;
  const double scale = std::sqrt(std::max(1.0, flow / kFlow));
  Values fixes = {{kFeed + "F", flow},      {kFeed + "H", h}, {"VAPOUT.P", p}, {"LIQIN.F", 0.0}, {"LIQIN.H", 0.0},
                  {"VAPIN.H", 0.0},         {"DIAM", scale},  {"HT", 0.6},     {"QR", q},       {"EFFO", 1.0}};
  std::string components;
  for (size_t i = 0; i < names.size(); ++i) {
    components += std::string(names[i]) + "\"";
    for (const std::string& port : {kFeed + "Z", std::string("LIQIN.Z"), std::string("VAPIN.Z")})
      fixes.push_back({Of(port, names[i]), z[i]});
  }
  std::vector<std::string> listed = {"every kind", "every kind but a tray of panels"};
  if (orifice) {
    fixes.insert(fixes.end(), {{"VAPIN.P", p + 0.01}, {"RHOVIN", rhoV}, {"VAPIN.F", 0.0}});
    listed.insert(listed.end(), {"simple tray (0, NHYPASS 0 or 7) or top vessel (1)",
                                 "simple tray or top vessel, default versions"});
  } else {
    fixes.push_back({"P_DIFF", 0.0});
  }
  if (vessel) {
    fixes.push_back({"LEVEL", 0.3});
    listed.push_back("vessel (1, 3)");
    if (!top) listed.push_back("sump (3)");
  } else {
    fixes.insert(fixes.end(), {{"STAGEAREA", 0.6 * scale * scale}, {"L_WEIR", 0.7 * scale}, {"HT_WEIR", 0.05}});
    listed.push_back("tray (0) or packing (2), weir");
    listed.push_back(k == Kind::Tray ? "tray (0), NHYPASS below 5: the weeping onset"
                                     : "packing (2), as in a flash drum");
  }
  Row r{.name = NameOf(k) + name,
        .type = "STAGE",
        .components = components,
        .options = {{"STAGENUMBER", KRValue(top ? 1 : vessel ? 3 : 2)},
                    {"STAGETYPE", KRValue(top ? 1 : vessel ? 3 : k == Kind::Tray ? 0 : 2)},
                    {"VALIDPHASES", KRValue(phases)}},
        .stubs = {{"FON", "f1"}},
        .fixes = fixes,
        .listed = listed};
  if (vessel) r.stubs.push_back({"LIQDRAW", "d1"});
  // The top stage writes only its outlet vapour's flow: its composition
  // is the holder's.
  r.balanced = !top;
  return r;
}

// Water-rich feeds boiled in part, by the duty or (`byT`) at the state's
// T in its place.
struct Drum {
  Kind kind;
  water_rich::Case c;
  bool byT = false;
  double flow = kFlow;  // kmol/h
};
std::string FlowTag(double flow) {
  return flow == kFlow ? "" : flow < kFlow ? "_feed_1em3" : "_feed_1e5";
}

Row WaterRichRow(const Drum& d) {
  const water_rich::Case& c = d.c;
  const water_rich::State s = water_rich::StateOf(c);
  const double flow = d.flow;
  Row r = StageRow(d.kind, water_rich::NameOf(c) + FlowTag(flow), c.phases, {"WATER", c.hydrocarbon},
                   {c.water, 1.0 - c.water}, water_rich::FeedEnthalpy(c), c.p, water_rich::Duty(c, flow),
                   VapourDensity({"WATER", c.hydrocarbon}, {s.yWater, 1.0 - s.yWater}, s.t, c.p), flow);
  r.iterations = 30;
  if (d.byT) {
    for (auto& [path, value] : r.fixes)
      if (path == "QR") {
        path = "T";
        value = water_rich::StateOf(c).t;
      }
    r.frees = {"QR"};
  }
  r.answer = [c, flow](zek::Flowsheet& fs) {
    const water_rich::State s = water_rich::StateOf(c);
    EXPECT_NEAR(Get(fs, "M.T"), s.t, 0.5);
    EXPECT_NEAR(Get(fs, "M.FV_OUT") / flow, s.vf, 5e-3 + 2e-2 * s.vf) << "the vapour's share (the lever rule)";
    EXPECT_NEAR(Get(fs, Of("M.Y", "WATER")), s.yWater, 5e-3);
    // The liquid leaves as the stage holds it, its two liquids in the
    // holdup's shares: the hydrocarbon's liquid there at three phases only.
    const double lf1 = Get(fs, "M.LF1"), lf2 = Get(fs, "M.LF2");
    const double held =
        (Get(fs, Of("M.X1", "WATER")) < 0.5 ? lf1 : 0.0) + (Get(fs, Of("M.X2", "WATER")) < 0.5 ? lf2 : 0.0);
    EXPECT_NEAR(held / (lf1 + lf2), water_rich::HydrocarbonLiquidShare(c), 5e-3)
        << "the hydrocarbon's liquid (the lever rule)";
  };
  return r;
}

// The drums: at 0.2 bar, 1 atm and 3 bar, and at 1 atm the smallest and
// the largest feeds.
std::vector<Drum> Drums() {
  std::vector<Drum> drums;
  for (Kind k : {Kind::Tray, Kind::Packed, Kind::Sump, Kind::RefluxDrum})
    for (const water_rich::Case& c : water_rich::Cases({0.2, 1.01325, 3.0})) drums.push_back({k, c});
  for (Kind k : {Kind::Tray, Kind::Packed, Kind::Sump, Kind::RefluxDrum})
    for (const water_rich::Case& c : water_rich::Cases({1.01325}))
      if (c.water == 0.9)
        for (double flow : {1e-3, 1e5}) drums.push_back({k, c, false, flow});
  return drums;
}
// T given in the duty's place where it tells the state: past the three
// phases (at the heteroazeotrope T and P leave the vapour's share open).
std::vector<Drum> DrumsByT() {
  std::vector<Drum> drums;
  for (Kind k : {Kind::Tray, Kind::Packed, Kind::Sump})
    for (const water_rich::Case& c : water_rich::Cases({1.01325}))
      if (!c.three()) drums.push_back({k, c, true});
  return drums;
}
void PrintTo(const Drum& d, std::ostream* os) {
  *os << NameOf(d.kind) << (d.byT ? "T given, " : "");
  water_rich::PrintTo(d.c, os);
  *os << ", fed " << d.flow << " kmol/h";
}
std::string DrumName(const ::testing::TestParamInfo<Drum>& i) {
  return NameOf(i.param.kind) + water_rich::NameOf(i.param.c) + FlowTag(i.param.flow) +
         (i.param.byT ? "_t_given" : "");
}

class StageWaterRich : public ::testing::TestWithParam<Drum> {};
TEST_P(StageWaterRich, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(WaterRichRow(GetParam()));
}
TEST_P(StageWaterRich, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(WaterRichRow(GetParam())); }
TEST_P(StageWaterRich, SolvesFromTheDefaults) { input_list::ExpectListIsWhatTheModelNeeds(WaterRichRow(GetParam())); }
INSTANTIATE_TEST_SUITE_P(Drums, StageWaterRich, ::testing::ValuesIn(Drums()), DrumName);

class StageWaterRichByT : public ::testing::TestWithParam<Drum> {};
TEST_P(StageWaterRichByT, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(WaterRichRow(GetParam()));
}
TEST_P(StageWaterRichByT, SolvesFromTheDefaults) { input_list::ExpectListIsWhatTheModelNeeds(WaterRichRow(GetParam())); }
INSTANTIATE_TEST_SUITE_P(Drums, StageWaterRichByT, ::testing::ValuesIn(DrumsByT()), DrumName);

// Feeds heated short of their bubble point, or just past it.
struct ShortDrum {
  Kind kind;
  below_bubble::Short c;
};

Row ShortRow(const ShortDrum& d) {
  const below_bubble::Short& c = d.c;
  return StageRow(d.kind, below_bubble::NameOf(c), c.phases, c.fluid.names, c.fluid.z, below_bubble::FeedEnthalpy(c),
                  c.fluid.p, c.share * below_bubble::LeastDuty(c, kFlow),
                  VapourDensity(c.fluid.names, c.fluid.z, below_bubble::BubblePoint(c), c.fluid.p));
}

std::vector<ShortDrum> ShortDrums() {
  std::vector<ShortDrum> drums;
  for (Kind k : {Kind::Tray, Kind::Packed, Kind::Sump, Kind::RefluxDrum})
    for (const below_bubble::Short& c : below_bubble::Cases()) drums.push_back({k, c});
  return drums;
}
void PrintTo(const ShortDrum& d, std::ostream* os) {
  *os << NameOf(d.kind);
  below_bubble::PrintTo(d.c, os);
}
std::string ShortName(const ::testing::TestParamInfo<ShortDrum>& i) {
  return NameOf(i.param.kind) + below_bubble::NameOf(i.param.c);
}

class StageBelowItsBubblePoint : public ::testing::TestWithParam<ShortDrum> {};
// Short of the least duty the row's own values cannot be together.
TEST_P(StageBelowItsBubblePoint, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(
      ShortRow(GetParam()), zek::Phase::Steady,
      GetParam().c.share < 1.0 ? "\n  M: the stage's contents stay below their bubble point" : "");
}
TEST_P(StageBelowItsBubblePoint, IsRefusedNamingTheDutyToItsBubblePointAndSolvesPastIt) {
  below_bubble::ExpectRefusedShortOfItsBubblePoint(ShortRow(GetParam()), GetParam().c, kFlow, "stage", "", true);
}
INSTANTIATE_TEST_SUITE_P(Drums, StageBelowItsBubblePoint, ::testing::ValuesIn(ShortDrums()), ShortName);

}  // namespace
