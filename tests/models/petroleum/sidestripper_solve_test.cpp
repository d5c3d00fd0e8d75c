// The side stripper solved: two stages, the bottom one a reboiler at a
// fixed duty, a saturated benzene-toluene liquid fed to the top stage.
// Then the section as a user gives it (the README's list, from the
// defaults): a kettle at 30 bar under propane, n-butane and n-pentane at
// duties below, near and past the one that boils the whole feed, three
// stages at 10 bar under n-butane, n-pentane and n-hexane stripped by a
// vapour, and the kettle fed cold, short of the duty that brings the feed
// to its bubble point, past it and past dry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/holder_fluids.h"

namespace {

using property_test::Of;

const char* const kBT = "BENZENE\"TOLUENE\"";
const char* const kNames[] = {"BENZENE", "TOLUENE"};
constexpr double kP = 1.01325, kFeed = 100.0;

class SideStripperSolve : public ::testing::Test, public property_test::Sheet {
 public:
  SideStripperSolve() : Sheet("S.") {}
  // The section and what the holder fixes: the feed's state, the duty
  // (QREBR), the top stage's pressure and tray, the reboiler's level.  The
  // stages' end statements and defaults fix the rest.
  void Section(const char* heating = "Constant duty");
};

void SideStripperSolve::Section(const char* heating) {
  ASSERT_NO_FATAL_FAILURE(Add("STRIPPER", "S", kBT));
  for (const char* port : {"OUT_OVERHEAD", "OUT_B"}) ASSERT_TRUE(fs.ConnectStub(std::string("S.") + port, ""));
  ASSERT_TRUE(fs.ConnectStub("S.IN_SF", "F1"));
  ASSERT_NO_FATAL_FAILURE(Set("NSTAGE", KRValue(2)));
  ASSERT_NO_FATAL_FAILURE(Set("REBOILERTYPE", KRValue("Kettle")));
  ASSERT_NO_FATAL_FAILURE(Build());
  ASSERT_NO_FATAL_FAILURE(Set("REBOILER(1).HEATOPT", KRValue(heating)));
  ASSERT_NO_FATAL_FAILURE(Build());
  const ferrant::PropertyPackage pkg{{ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")}};
  const std::string f = "IN_SF.CONNECTION(\"F1\").";
  ASSERT_NO_FATAL_FAILURE(Fix(f + "F", kFeed));
  ASSERT_NO_FATAL_FAILURE(Fix(f + "H", pkg.LiquidEnthalpy(92.0, std::vector<double>{0.5, 0.5}).v));
  for (const char* c : kNames) ASSERT_NO_FATAL_FAILURE(Fix(Of(f + "Z", c), 0.5));
  ASSERT_NO_FATAL_FAILURE(Fix(f + "T", 92.0));
  ASSERT_NO_FATAL_FAILURE(Fix(f + "P", kP));
  ASSERT_NO_FATAL_FAILURE(Fix(f + "V", 0.1));
  ASSERT_NO_FATAL_FAILURE(Fix(f + "FRAC", 1.0));
  ASSERT_NO_FATAL_FAILURE(Fix("QREBR", 1.0));
  ASSERT_NO_FATAL_FAILURE(Fix("STAGE(1).P", kP));
  ASSERT_NO_FATAL_FAILURE(Fix("STAGE(1).STAGEAREA", 1.0));
  ASSERT_NO_FATAL_FAILURE(Fix("STAGE(1).L_WEIR", 1.2));
  ASSERT_NO_FATAL_FAILURE(Fix("STAGE(1).COF_WEEP_RATE", 0.0));
  ASSERT_NO_FATAL_FAILURE(Fix("REBOILER(1).LEVEL", 0.5));
}

TEST_F(SideStripperSolve, TwoStagesWithAReboilerAtAFixedDuty) {
  ASSERT_NO_FATAL_FAILURE(Section());
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  // Component balances over the section.
  const double top = Get("OUT_OVERHEAD.F"), bottom = Get("OUT_B.F");
  EXPECT_GT(top, 0.0);
  EXPECT_GT(bottom, 0.0);
  for (const char* c : kNames)
    EXPECT_NEAR(top * Get(Of("OUT_OVERHEAD.Z", c)) + bottom * Get(Of("OUT_B.Z", c)), 0.5 * kFeed, 1e-10 * kFeed) << c;
  // The light component goes up.
  EXPECT_GT(Get(Of("OUT_OVERHEAD.Z", "BENZENE")), Get(Of("OUT_B.Z", "BENZENE")));
  // The stripper's copies of the reboiler and the links between the stages.
  EXPECT_NEAR(Get("QREB"), 1.0, 1e-12);
  EXPECT_NEAR(Get("REBOILER(1).Q"), 1.0, 1e-12);
  const double t = Get("REBOILER(1).T");
  EXPECT_NEAR(Get("TREB"), t, 1e-12);
  EXPECT_NEAR(Get("STAGETEMP(2)"), t, 1e-12);
  EXPECT_NEAR(Get("STAGETEMP(1)"), Get("STAGE(1).T"), 1e-12);
  EXPECT_NEAR(Get("STAGEPRES(2)"), Get("REBOILER(1).P"), 1e-12);
  const double fv = Get("REBOILER(1).OUT_VAP.F");
  EXPECT_GT(fv, 0.0);
  EXPECT_NEAR(Get("FVREB"), fv, 1e-12);
  EXPECT_NEAR(Get("STAGE(1).IN_VAP.F"), fv, 1e-12);
  EXPECT_NEAR(Get("STAGE(1).FV_INP"), Get("REBOILER(1).FV_OUT"), 1e-12);
  EXPECT_NEAR(Get("STAGE(1).RHOVIN"), Get("REBOILER(1).RHOV"), 1e-12);
  // The bottoms at the bubble point of their composition at the reboiler's
  // pressure (Raoult).
  double bubble = 0.0;
  for (const char* c : kNames)
    bubble += Get(Of("OUT_B.Z", c)) * ferrant::VapourPressure(*ferrant::FindComponent(c), t) / Get("REBOILER(1).P");
  EXPECT_NEAR(bubble, 1.0, 1e-9);
}

// Started from its steady state, an hour's run stays there.  A state at
// rest is a fixed point of every step, so the bound is the same at every
// tolerance (the runs stay within 1e-11 of it).
class SideStripperRun : public SideStripperSolve, public ::testing::WithParamInterface<double> {};
TEST_P(SideStripperRun, SteadyStateHoldsForAnHour) {
  const double relTol = GetParam();
  ASSERT_NO_FATAL_FAILURE(Section());
  ASSERT_TRUE(Solve().ok);
  const char* const watched[] = {"OUT_OVERHEAD.F", "OUT_B.F", "REBOILER(1).T", "STAGE(1).T", "FVREB"};
  std::vector<double> steady;
  for (const char* w : watched) steady.push_back(Get(w));
  zek::IntegrationOptions options;
  options.start = zek::IntegrationOptions::Start::Steady;
  options.relTol = relTol;
  options.absTol = relTol / 100;
  zek::Integrator run(fs, options);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  for (size_t k = 0; k < steady.size(); ++k) EXPECT_NEAR(Get(watched[k]), steady[k], 1e-6 * (1 + std::abs(steady[k]))) << watched[k];
}
INSTANTIATE_TEST_SUITE_P(Tolerances, SideStripperRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

// "Dynamic" heating: the medium's outlet temperature is a state of the
// reboiler that neither model starts (the stripper frees TMED_OUTREB), so
// the integrator's count of initial conditions names it; held through
// TMED_OUTREB (tied to it) as an initial condition, the count matches.
TEST_F(SideStripperSolve, DynamicHeatingNeedsTheMediumStarted) {
  ASSERT_NO_FATAL_FAILURE(Section("Dynamic"));
  for (const char* t : {"STAGE(1).T", "REBOILER(1).T"}) ASSERT_TRUE(fs.SetSpec(std::string("S.") + t, ZQ_Initial));
  const std::string mismatch = "the initial conditions do not match the states";
  {
    zek::Integrator run(fs);
    EXPECT_FALSE(run.Start());
    const std::string said = run.Report().message;
    EXPECT_NE(said.find(mismatch), std::string::npos) << said;
    EXPECT_NE(said.find("S.REBOILER(1).TMED_OUT"), std::string::npos) << said;
  }
  ASSERT_TRUE(fs.SetSpec("S.TMED_OUTREB", ZQ_Initial)) << fs.Error();
  zek::Integrator run(fs);
  run.Start();
  EXPECT_EQ(run.Report().message.find(mismatch), std::string::npos) << run.Report().message;
}

// --- the section from the README's list ---

using holder_fluids::Fluid;

const Fluid kLightEnds{"c3_c4_c5_30bar", {"PROPANE", "N-BUTANE", "N-PENTANE"}, {1.0 / 3, 1.0 / 3, 1.0 / 3}, 30.0, 0.0};
const Fluid kNaphtha{"c4_c5_c6_10bar", {"N-BUTANE", "N-PENTANE", "N-HEXANE"}, {1.0 / 3, 1.0 / 3, 1.0 / 3}, 10.0, 0.0};
// The light ends richer in n-butane, on the kettle below and past the
// duty that boils them all (1.4706 GJ/h by the closed form below).
const Fluid kButaneRich{"c3_c4_c5_30_40_30_30bar", {"PROPANE", "N-BUTANE", "N-PENTANE"}, {0.3, 0.4, 0.3}, 30.0, 0.0};
// Fed cold: n-butane with n-hexane at 3 bar, propane with n-pentane at
// 10 bar.
const Fluid kButaneHexane{"c4_c6_3bar", {"N-BUTANE", "N-HEXANE"}, {0.5, 0.5}, 3.0, 0.0};
const Fluid kPropanePentane{"c3_c5_10bar", {"PROPANE", "N-PENTANE"}, {0.5, 0.5}, 10.0, 0.0};
constexpr double kSectionFeed = 100.0;  // kmol/h, a liquid at its bubble point

// The duty that boils the whole feed up to the overhead: the top stage's
// vapour is then the feed itself at its dew point (Raoult's law on the
// package's vapour pressures) at the top's pressure, so the heat balance
// over the section asks F (HV(dew) - H) of the reboiler.
// The feed's molar enthalpy: a liquid at `t` C, or at its bubble point
// at the top's pressure where `t` is NaN.
double FeedEnthalpy(const Fluid& f, double t = NAN) {
  return f.package().LiquidEnthalpy(std::isnan(t) ? holder_fluids::Bubble(f, f.p) : t, f.z).v;
}
// The duty that brings the feed to its bubble point at the top's
// pressure, all of it leaving as bottoms: the least of a steady state,
// whose reboiler holds its vapour beside its liquid.
double DutyToTheBubblePoint(const Fluid& f, double feed, double t) {
  return feed * (FeedEnthalpy(f) - FeedEnthalpy(f, t));
}
double DutyBoilingTheFeed(const Fluid& f, double feed = kSectionFeed, double t = NAN) {
  const double dew = holder_fluids::Dew(f, f.p);
  return feed * (f.package().VapourEnthalpy(dew, f.z).v - FeedEnthalpy(f, t));
}

struct Section {
  std::string name;
  const Fluid* fluid;
  double duty;      // GJ/h on a kettle; below 0: stripped by a vapour instead
  double stripping;  // kmol/h of the feed's own fluid as a saturated vapour
  double feed = kSectionFeed;  // kmol/h
  double t = NAN;  // the feed's temperature, C: NaN at its bubble point
};
void PrintTo(const Section& c, std::ostream* os) { *os << c.name; }

bool Kettle(const Section& c) { return c.duty >= 0.0; }
int Stages(const Section& c) { return Kettle(c) ? 2 : 3; }
double StrippingPressure(const Section& c) { return c.fluid->p + 0.05; }

input_list::Row RowOf(const Section& c) {
  const Fluid& f = *c.fluid;
  const std::string f1 = "IN_SF.CONNECTION(\"F1\").";
  const double t = std::isnan(c.t) ? holder_fluids::Bubble(f, f.p) : c.t;
  input_list::Values fixes = holder_fluids::Stream(f1, f, c.feed, FeedEnthalpy(f, c.t));
  fixes.insert(fixes.end(),
               {{f1 + "T", t}, {f1 + "P", f.p}, {f1 + "V", 0.1}, {f1 + "FRAC", 1.0}, {"STAGE(1).P", f.p}});
  // The trays' orifices sized with the flow: the drop C0 F^2 / RHOVIN
  // that 1e-6 gives at 100 kmol/h.
  const double c0 = 1e-6 * (kSectionFeed / c.feed) * (kSectionFeed / c.feed);
  for (int k = 1; k < Stages(c); ++k) fixes.push_back({"STAGE(" + std::to_string(k) + ").C0", c0});
  // Past 100 kmol/h the trays with the flow: 1 m2, a weir of 1.2 m and
  // 1 m3 per 100 kmol/h.
  if (const double size = c.feed / kSectionFeed; size > 1.0)
    for (int k = 1; k < Stages(c); ++k) {
      const std::string stage = "STAGE(" + std::to_string(k) + ").";
      fixes.insert(fixes.end(), {{stage + "STAGEAREA", size}, {stage + "L_WEIR", 1.2 * size}, {stage + "V", size}});
    }
  input_list::Row r{.name = c.name,
                    .type = "STRIPPER",
                    .components = f.list(),
                    .options = {{"NSTAGE", KRValue(Stages(c))},
                                {"REBOILERTYPE", KRValue(Kettle(c) ? "Kettle" : "None")}},
                    .stubs = {{"IN_SF", "F1"}, {"OUT_OVERHEAD", ""}, {"OUT_B", ""}}};
  if (Kettle(c)) {
    fixes.insert(fixes.end(), {{"QREBR", c.duty}, {"REBOILER(1).LEVEL", 0.5}});
  } else {
    const double ps = StrippingPressure(c), dew = holder_fluids::Dew(f, ps);
    for (auto& v : holder_fluids::Stream("IN_STEAM.", f, c.stripping, f.package().VapourEnthalpy(dew, f.z).v))
      fixes.push_back(v);
    fixes.insert(fixes.end(), {{"IN_STEAM.T", dew}, {"IN_STEAM.P", ps}, {"IN_STEAM.V", 30.0}, {"IN_STEAM.FRAC", 1.0},
                               {"STAGE(3).LEVEL", 0.5}});
    r.stubs.push_back({"IN_STEAM", ""});
  }
  r.fixes = fixes;
  return r;
}

// What enters leaves, component by component and by the package's
// enthalpies: the overhead a vapour at the top stage's T, the bottoms a
// liquid at the bottom stage's, at its bubble point at that stage's
// pressure (by Raoult's law on the package's vapour pressures).
void ExpectTheSectionsBalances(zek::Flowsheet& fs, const Section& c) {
  const Fluid& f = *c.fluid;
  const ferrant::PropertyPackage pkg = f.package();
  auto at = [&](const std::string& path) { return holder_fluids::At(fs, path); };
  auto composition = [&](const std::string& member) {
    std::vector<double> z;
    for (const char* name : f.names) z.push_back(at(holder_fluids::Of(member, name)));
    return z;
  };
  const std::string bottom = Kettle(c) ? "REBOILER(1)." : "STAGE(3).";
  const double top = at("OUT_OVERHEAD.F"), bottoms = at("OUT_B.F"), ttop = at("STAGE(1).T"), tb = at(bottom + "T");
  const double stripping = Kettle(c) ? 0.0 : c.stripping;
  EXPECT_GT(bottoms, 0.0);
  const std::vector<double> y = composition("OUT_OVERHEAD.Z"), x = composition("OUT_B.Z");
  for (size_t i = 0; i < f.names.size(); ++i)
    EXPECT_NEAR(top * y[i] + bottoms * x[i], (c.feed + stripping) * f.z[i], 1e-9 * c.feed) << f.names[i];
  const double hFeed = c.feed * FeedEnthalpy(f, c.t);
  const double ps = StrippingPressure(c);
  const double hStripping = Kettle(c) ? 0.0 : stripping * pkg.VapourEnthalpy(holder_fluids::Dew(f, ps), f.z).v;
  const double out = top * pkg.VapourEnthalpy(ttop, y).v + bottoms * pkg.LiquidEnthalpy(tb, x).v;
  EXPECT_NEAR(out, hFeed + hStripping + (Kettle(c) ? c.duty : 0.0), 1e-8 * (std::fabs(out) + std::fabs(hFeed)));
  const double pb = at(bottom + "P");
  const Fluid bottomsFluid{"bottoms", f.names, x, pb, 0.0};
  EXPECT_NEAR(tb, holder_fluids::Bubble(bottomsFluid, pb), 1e-6) << "at " << pb << " bar";
  // The top stage in equilibrium: its vapour and liquid by Raoult's law.
  holder_fluids::ExpectRaoult(fs, f, "STAGE(1).X", "STAGE(1).Y", "STAGE(1).T", "STAGE(1).P");
}

// A duty as a test's name shows it: 1.48 as 1_48.
std::string Named(double q) {
  std::string shown = zek::ShownNumber(q);
  for (char& ch : shown)
    if (ch == '.') ch = '_';
  return shown;
}

// Beside the light ends on the kettle, at shares of the duty that boils
// the feed: light gases dissolved in hydrocarbons and ammonia with water,
// and the section fed a thousandth and a hundred thousand kmol/h.
const std::vector<Fluid> kDissolvedGases = holder_fluids::DissolvedGasFluids();

std::vector<Section> Sections() {
  const double dry = DutyBoilingTheFeed(kLightEnds);
  std::vector<Section> rows;
  // Below the duty that boils it all, near it (the bottoms some 0.2 % of
  // the feed), and past it.
  for (double q : {1.0, 1.4, 1.48, 1.5, 1.6, 2.0})
    rows.push_back({"kettle_c3_c4_c5_30bar_" + Named(q) + "_GJ_h" + (q > dry ? "_past_dry" : ""), &kLightEnds, q, 0.0});
  for (double q : {1.2, 1.5})
    rows.push_back({"kettle_c3_c4_c5_30_40_30_30bar_" + Named(q) + "_GJ_h" +
                        (q > DutyBoilingTheFeed(kButaneRich) ? "_past_dry" : ""),
                    &kButaneRich, q, 0.0});
  for (double v : {10.0, 20.0, 50.0})
    rows.push_back({"stripped_c4_c5_c6_10bar_" + std::to_string(static_cast<int>(v)) + "_kmol_h", &kNaphtha, -1.0, v});
  auto kettle = [&](const Fluid* f, double feed, const std::string& flow) {
    for (double share : {0.5, 0.9, 0.99, 1.01, 1.2, 1.5})
      rows.push_back({"kettle_" + f->name + flow + "_" + std::to_string(static_cast<int>(share * 100 + 0.5)) +
                          "_percent" + (share > 1.0 ? "_past_dry" : ""),
                      f, share * DutyBoilingTheFeed(*f, feed), 0.0, feed});
  };
  for (const Fluid& f : kDissolvedGases) kettle(&f, kSectionFeed, "");
  for (const Fluid* f : {&kLightEnds, &kDissolvedGases.front()}) {
    kettle(f, 1e-3, "_1em3_kmol_h");
    kettle(f, 1e5, "_1e5_kmol_h");
  }
  // Fed cold, a liquid at -20 C, at shares of the duty that boils it
  // all: short of the one that brings it to its bubble point (0.31 of it
  // for n-butane with n-hexane, 0.33 for propane with n-pentane, 0.64 for
  // the light ends), just past that, and on to past dry.
  auto cold = [&](const Fluid* f, std::initializer_list<double> shares) {
    const double least = DutyToTheBubblePoint(*f, kSectionFeed, -20.0);
    const double dry = DutyBoilingTheFeed(*f, kSectionFeed, -20.0);
    for (double share : shares)
      rows.push_back({"kettle_" + f->name + "_fed_at_m20_C_" + std::to_string(static_cast<int>(share * 100 + 0.5)) +
                          "_percent" + (share > 1.0 ? "_past_dry" : share * dry < least ? "_short_of_bubble" : ""),
                      f, share * dry, 0.0, kSectionFeed, -20.0});
  };
  cold(&kButaneHexane, {0.25, 0.35, 0.5, 0.9, 1.2});
  cold(&kPropanePentane, {0.25, 0.35, 0.5, 0.9, 1.2});
  cold(&kLightEnds, {0.5, 0.7, 0.9, 1.2});
  return rows;
}

class SideStripperSections : public ::testing::TestWithParam<Section> {};
TEST_P(SideStripperSections, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(RowOf(GetParam()));
}
TEST_P(SideStripperSections, SolveFromTheListOrAreRefusedPastDry) {
  const Section& c = GetParam();
  input_list::Row row = RowOf(c);
  const double dry = DutyBoilingTheFeed(*c.fluid, c.feed, c.t);
  const double least = std::isnan(c.t) ? 0.0 : DutyToTheBubblePoint(*c.fluid, c.feed, c.t);
  if (!Kettle(c) || (c.duty < dry && c.duty >= least)) {
    row.answer = [c](zek::Flowsheet& fs) { ExpectTheSectionsBalances(fs, c); };
    holder_fluids::ExpectSolvesFromItsDefaults(row);
    return;
  }
  if (c.duty < least) {
    // Short of the duty that brings the feed to its bubble point: the
    // failed solve names the state, the duty given and that duty.
    input_list::Sheet s(row);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, row));
    const zek::SolveResult r = zek::SolveSteadyState(s.fs);
    ASSERT_FALSE(r.ok) << "OUT_B.F = " << holder_fluids::At(s.fs, "OUT_B.F");
    const std::string named = "M: the section stays below its bubble point: the reboiler's duty QREBR = " +
                              zek::ShownNumber(c.duty) + " GJ/h falls short of the ";
    const size_t at = r.message.find(named);
    ASSERT_NE(at, std::string::npos) << r.message;
    EXPECT_NEAR(std::strtod(r.message.c_str() + at + named.size(), nullptr), least, 1e-6 * least) << r.message;
    EXPECT_NE(r.message.find("no vapour stands above the reboiler's liquid at its LEVEL.  Give a duty above", at),
              std::string::npos)
        << r.message;
    // The given values settle it: refused by the start, no Newton step.
    EXPECT_EQ(r.newton.iterations, 0) << r.message;
    EXPECT_NE(r.message.find(zek::kRefusedAtStart, at), std::string::npos) << r.message;
    return;
  }
  // Past it the bottoms would be below 0: the failed solve names the
  // state, the duty given and the duty that boils the whole feed.
  input_list::Sheet s(row);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, row));
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_FALSE(r.ok) << "OUT_B.F = " << holder_fluids::At(s.fs, "OUT_B.F");
  const std::string named = "M: the reboiler boils the bottoms dry: its duty QREBR = " + zek::ShownNumber(c.duty) +
                            " GJ/h passes the ";
  const size_t at = r.message.find(named);
  ASSERT_NE(at, std::string::npos) << r.message;
  EXPECT_NEAR(std::strtod(r.message.c_str() + at + named.size(), nullptr), dry, 1e-6 * dry) << r.message;
  EXPECT_NE(r.message.find("the bottoms OUT_B.F would be below 0", at), std::string::npos) << r.message;
  EXPECT_EQ(r.newton.iterations, 0) << r.message;
  EXPECT_NE(r.message.find(zek::kRefusedAtStart, at), std::string::npos) << r.message;
}
INSTANTIATE_TEST_SUITE_P(Sections, SideStripperSections, ::testing::ValuesIn(Sections()),
                         [](const ::testing::TestParamInfo<Section>& i) { return i.param.name; });

}  // namespace
