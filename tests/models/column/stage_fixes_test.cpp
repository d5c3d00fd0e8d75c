// What the stage's header lists as the user's fixes, per kind of stage:
// exactly those values on a stage alone (stage 2 of 3 unless it is the top
// or bottom vessel) make a square system that solves from the stage's
// defaults, with every value read and needed (input_list.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "platform/base/property_package.h"
#include "tests/models/column/stage_list.h"
#include "tests/models/input_list.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Of;
using input_list::Row;
using input_list::Values;

const std::string kFeed = "FON.CONNECTION(\"f1\").";
constexpr double kP = 1.01325;

// Benzene and toluene half and half at 95 °C and 1 atm, two-phase: its
// enthalpy from the package's split there.
double FeedEnthalpy() {
  const double z[2] = {0.5, 0.5};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  const ferrant::Split s = pkg.RachfordRice(95.0, kP, z);
  return (1.0 - s.beta) * pkg.LiquidEnthalpy(95.0, s.x).v + s.beta * pkg.VapourEnthalpy(95.0, s.y).v;
}

// The same feed all liquid at `t` °C.
double LiquidEnthalpy(double t) {
  const double z[2] = {0.5, 0.5};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return pkg.LiquidEnthalpy(t, z).v;
}

Values Join(std::initializer_list<Values> parts) {
  Values out;
  for (const Values& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The feed f1 on FON: its flow and composition; `by` its enthalpy or, for
// a feed named in ONS, the stage's flash temperature T_ONC of it.
Values Feed(const std::string& by) {
  Values v = {{kFeed + "F", 100.0}, {Of(kFeed + "Z", "BENZENE"), 0.5}, {Of(kFeed + "Z", "TOLUENE"), 0.5}};
  if (by == "H") v.push_back({kFeed + "H", FeedEnthalpy()});
  if (by == "T_ONC") v.insert(v.end(), {{"T_ONC(\"f1\")", 95.0}, {"P_RATON(\"f1\")", 1.0}});
  return v;
}

// What every stage reads and a tray's or packing's weir
// (tests/models/column/stage_list.h).
using stage_list::kEvery;
using stage_list::kWeir;
// The vapour from below through a tray's orifice: its pressure and
// density, and under the default version its flow (the orifice law there
// acts on FV_INP).
const Values kOrifice = {{"VAPIN.P", kP + 0.01}, {"RHOVIN", 0.03}};

Row Stage(std::string name, int number, int type, Values fixes, bool named = false, bool draw = false) {
  Row r{.name = std::move(name),
        .type = "STAGE",
        .components = "BENZENE\"TOLUENE\"",
        .options = {{"STAGENUMBER", KRValue(number)}, {"STAGETYPE", KRValue(type)}},
        .stubs = {{"FON", "f1"}},
        .fixes = std::move(fixes)};
  if (named) r.options.push_back({"ONS", KRValue(ZQ_StrSetValue("f1\""))});
  if (draw) r.stubs.push_back({"LIQDRAW", "d1"});
  return r;
}

std::vector<Row> Rows() {
  std::vector<Row> rows = {
      // The packed stage as a flash drum (the main example's): no vapour
      // from below (VAPIN.F is 0 by an equation), the drop P_DIFF given.
      Stage("flash_drum", 2, 2, Join({Feed("T_ONC"), kEvery, kWeir, {{"P_DIFF", 0.0}}}), true),
      Stage("flash_drum_feed_by_enthalpy", 2, 2, Join({Feed("H"), kEvery, kWeir, {{"P_DIFF", 0.0}}}), true),
      Stage("packed_feed_not_named", 2, 2, Join({Feed("H"), kEvery, kWeir, {{"P_DIFF", 0.0}}})),
      // A tray (STAGETYPE 0, the default).
      Stage("tray", 2, 0, Join({Feed("H"), kEvery, kWeir, kOrifice, {{"VAPIN.F", 0.0}}})),
      // Reflux drum and sump: vessels without a weir, the liquid leaving
      // by a draw; LEVEL given in place of the draw's flow.
      Stage("reflux_drum", 1, 1, Join({Feed("H"), kEvery, kOrifice, {{"VAPIN.F", 0.0}, {"LEVEL", 0.3}}}), false, true),
      Stage("sump", 3, 3, Join({Feed("H"), kEvery, {{"P_DIFF", 0.0}, {"LEVEL", 0.3}}}), false, true),
  };
  // The top stage writes only its outlet vapour's flow; the vapour's
  // composition is the holder's, so its balance is not the stage's alone.
  for (Row& r : rows)
    if (r.name == "reflux_drum") r.balanced = false;
  // From version 12 on the orifice law gives VAPIN.F.
  Row latest = Stage("tray_version_12", 2, 0, Join({Feed("H"), kEvery, kWeir, kOrifice}));
  latest.options.push_back({"VNVERSION", KRValue("12.1")});
  rows.push_back(latest);
  return rows;
}

class StageFixes : public ::testing::TestWithParam<Row> {};

TEST_P(StageFixes, AreWhatTheStageNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Kinds, StageFixes, ::testing::ValuesIn(Rows()), input_list::NameOf);

// A vessel at a given pressure holds a vapour space at equilibrium with
// its liquid (MV = VV RHOV beside ML = LF M): its contents are at their
// bubble point, never subcooled.  Fed adiabatically with a liquid below
// that point (benzene and toluene half and half boil near 92 °C at 1 atm
// and 135 °C at 3 bar), the vapour space could only be kept by vapour
// condensing in through the outlet, which runs one way: there is no
// steady state, and the solve says so (its outflow held at its bound of
// 0) rather than reporting an answer.
TEST(StageFixes, ASubcooledFeedToAVesselAtItsPressureHasNoSteadyState) {
  for (auto [name, number, type, p, t] : {std::tuple{"reflux_drum_3_bar", 1, 1, 3.0, 95.0},
                                          std::tuple{"sump_1_atm", 3, 3, kP, 60.0}}) {
    SCOPED_TRACE(name);
    Values fixes = Join({Feed("H"), kEvery, {{"LEVEL", 0.3}}});
    for (auto& [path, value] : fixes) {
      if (path == kFeed + "H") value = LiquidEnthalpy(t);
      if (path == "VAPOUT.P") value = p;
    }
    if (type == 1)
      fixes = Join({fixes, {{"VAPIN.P", p + 0.01}, {"RHOVIN", 0.03}, {"VAPIN.F", 0.0}}});
    else
      fixes.push_back({"P_DIFF", 0.0});
    const Row r = Stage(name, number, type, fixes, false, true);
    input_list::Sheet sheet(r);
    ASSERT_TRUE(sheet.ok) << sheet.error;
    for (const auto& [path, value] : r.fixes) {
      ASSERT_TRUE(sheet.spec(path, ZQ_Fixed)) << path << ": " << sheet.error;
      ASSERT_TRUE(sheet.fs.SetValue("M." + path, KRValue(value))) << path;
    }
    ASSERT_TRUE(sheet.square()) << sheet.error;
    const zek::SolveResult solved = zek::SolveSteadyState(sheet.fs);
    EXPECT_FALSE(solved.ok);
    EXPECT_NE(solved.message.find("M.FV_OUT (lower bound 0)"), std::string::npos) << solved.message;
  }
}

}  // namespace
