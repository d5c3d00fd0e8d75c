// A family of plants with recycles as users build them, generated over
// the range they build: a fresh liquid feed enters a tee mixer and flashes
// in a drum half a bar below it; the drum's vapour goes to a tee splitter
// that purges a share of it and sends the rest back to the mixer through
// a compressor's curves (discharge pressure over the mass flow); the
// drum's liquid feeds the column of column_family.h on its middle tray.
// With two recycles at once, a share of the column's bottoms goes back as
// well, through a pump's curve into a second tee mixer ahead of the
// column, where it joins the drum's liquid.  Over the five fluid systems
// of the column family, 3 and 10 trays, fresh feeds of 10 to 1,000
// kmol/h, the header's geometry and one scaled to the flow at the largest
// feed.  Each is solved from its defaults, within 50 iterations of
// Newton's method, and checked by its balances, the package's equilibrium
// on every stage and the drum's flash worked by hand.
//
// The curves are sub-models of machine blocks the library leaves to their
// holders: the splitters' legs carry their flow, composition, enthalpy
// and availability to the mixers by signals, the curves read the legs'
// flow and molar weight and give the legs' pressure into the mixers.  The
// curves add no heat (the stream's enthalpy crosses by the signals), so
// the recycled vapour comes back at the drum's own state.
//
// The drum's pressure stands half a bar above the column's sump, the
// fresh feed's half a bar above the drum's; the fresh feed's enthalpy is
// that of the feed flashed at the drum's pressure to 30 % vapour.  Its
// recycle is then the drum's saturated vapour, which leaves the drum's
// flash as it is: at the answer the drum sends 30 % of the fresh feed to
// the purge at the hand flash's vapour, and the rest, the hand flash's
// liquid, to the column, whose bottoms carry it on (its condenser
// refluxes all it condenses).  Each curve lies above its mixer's other
// feed over all its flows, and passes the answer's mass flow (from that
// design) a bar and a half above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/models/plants/column_family.h"
#include "tests/models/plants/plant_sheet.h"

namespace {

using column_family::BubbleT;
using column_family::Fluid;
using column_family::kFluids;
using plant_test::Of;
using plant_test::Values;

// The fresh feed's share that flashes in the drum, the share of the
// drum's vapour sent round by the compressor, the share of the bottoms
// sent round by the pump.
constexpr double kFlashed = 0.3, kVapourRecycled = 0.5, kBottomsRecycled = 0.3;
// Above the drum's pressure: the fresh feed's; above the fresh feed's
// (the compressor) or the drum's (the pump): the curves' pressures at no
// flow, at twice the answer's mass flow and at four times it.
constexpr double kFreshAboveDrum = 0.5, kDrumAboveSump = 0.5;
const double kLift[3] = {2.0, 1.0, 0.5};

// The drum's flash by hand: at p, the temperature at which `share` of z
// leaves as vapour, with the phases' compositions, the vapour the
// package's K x of the liquid at its T and p.  Each temperature's split by
// Rachford and Rice on K-values at the liquid's composition, gone round
// until the liquid settles; the temperature by bisection (the split grows
// with it).
struct Flash {
  double t = 0.0, share = 0.0;
  std::vector<double> x, y;
};
Flash FlashAt(const ferrant::PropertyPackage& pkg, double t, double p, const std::vector<double>& z) {
  const size_t n = z.size();
  Flash f{t, 0.0, z, z};
  for (int round = 0; round < 200; ++round) {
    const auto kv = pkg.KValues(t, p, f.x);
    auto g = [&](double beta) {
      double s = 0.0;
      for (size_t i = 0; i < n; ++i) s += z[i] * (kv[i].v - 1.0) / (1.0 + beta * (kv[i].v - 1.0));
      return s;
    };
    double lo = 0.0, hi = 1.0;
    if (g(0.0) <= 0.0) {
      hi = 0.0;
    } else if (g(1.0) >= 0.0) {
      lo = 1.0;
    } else {
      for (int k = 0; k < 100; ++k) (g(0.5 * (lo + hi)) > 0.0 ? lo : hi) = 0.5 * (lo + hi);
    }
    f.share = 0.5 * (lo + hi);
    double change = 0.0, sx = 0.0, sy = 0.0;
    std::vector<double> x(n), y(n);
    for (size_t i = 0; i < n; ++i) {
      x[i] = z[i] / (1.0 + f.share * (kv[i].v - 1.0));
      sx += x[i];
    }
    for (size_t i = 0; i < n; ++i) {
      x[i] /= sx;
      y[i] = kv[i].v * x[i];
      sy += y[i];
      change = std::max(change, std::fabs(x[i] - f.x[i]));
    }
    for (size_t i = 0; i < n; ++i) y[i] /= sy;
    f.x = x;
    f.y = y;
    if (change < 1e-15) break;
  }
  return f;
}
Flash FlashedTo(const ferrant::PropertyPackage& pkg, double p, const std::vector<double>& z, double share) {
  double lo = BubbleT(pkg, p, z), hi = lo + 300.0;
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (FlashAt(pkg, mid, p, z).share < share ? lo : hi) = mid;
  }
  return FlashAt(pkg, 0.5 * (lo + hi), p, z);
}

// One recycle, the drum's vapour through the compressor; or two at once,
// the bottoms' through the pump as well.
enum class Loops { Compressor, CompressorAndPump };
struct Case {
  const Fluid* fluid;
  int trays;
  double feed;  // kmol/h
  bool scaled;  // the column's geometry scaled to the flow, else the header's
  Loops loops;
};
std::string Name(const Case& c) {
  return std::string(c.fluid->name) + "_" + std::to_string(c.trays) + "_trays_" +
         std::to_string(static_cast<int>(c.feed)) + "_kmolh" + (c.scaled ? "_scaled" : "_default_geometry") +
         (c.loops == Loops::Compressor ? "_compressor_recycle" : "_compressor_and_pump_recycles");
}

// A curve's three points over the mass flow m the answer sends through
// it: kLift above `p` at 0, 2 m and 4 m.
struct Curve {
  double flows[3], p[3];
  Curve(double m, double base)
      : flows{0.0, 2.0 * m, 4.0 * m}, p{base + kLift[0], base + kLift[1], base + kLift[2]} {}
  double At(double m) const {
    const int k = m <= flows[1] ? 0 : 1;
    const double w = std::clamp((m - flows[k]) / (flows[k + 1] - flows[k]), 0.0, 1.0);
    return p[k] + w * (p[k + 1] - p[k]);
  }
};

struct RecyclePlant : plant_test::Plant {
  explicit RecyclePlant(const Case& c)
      : Plant(c.fluid->names),
        c(c),
        column(*c.fluid, c.trays, c.scaled),
        pDrum(column.P(c.trays) + kDrumAboveSump),
        pFresh(pDrum + kFreshAboveDrum),
        drum(FlashedTo(pkg, pDrum, c.fluid->z, kFlashed)),
        compressor(kVapourRecycled / (1.0 - kVapourRecycled) * drum.share * c.feed * pkg.MolarWeight(drum.y).v,
                   pFresh),
        pump(kBottomsRecycled / (1.0 - kBottomsRecycled) * (1.0 - drum.share) * c.feed * pkg.MolarWeight(drum.x).v,
             pDrum) {
    hFresh = (1.0 - drum.share) * pkg.LiquidEnthalpy(drum.t, drum.x).v + drum.share * pkg.VapourEnthalpy(drum.t, drum.y).v;
  }
  const Case& c;
  column_family::Column column;
  const double pDrum, pFresh;
  const Flash drum;
  const Curve compressor, pump;
  double hFresh = 0.0;
  bool Pumped() const { return c.loops == Loops::CompressorAndPump; }
  // The plant's liquid product: the bottoms, or what the second splitter
  // does not send round.
  std::string Product() const { return Pumped() ? "T2.OUT_P" : "R1.LIQOUT"; }

  void Make() {
    const std::vector<const char*>& names = c.fluid->names;
    const std::string& feedStage = column.FeedStage();
    ASSERT_NO_FATAL_FAILURE(column.Add(*this));
    ASSERT_NO_FATAL_FAILURE(Model("TEEMIXER", "X1"));
    ASSERT_NO_FATAL_FAILURE(Model("STAGE", "D1"));
    ASSERT_NO_FATAL_FAILURE(Model("TEESPLITTER", "T1"));
    ASSERT_NO_FATAL_FAILURE(Model("COMPRPERFCURVE", "CC"));
    for (const auto& [path, text] : std::vector<std::pair<const char*, const char*>>{
             {"X1.VALIDPHASES", "Vapor-Liquid"}, {"T1.VALIDPHASES", "Vapor-Only"}, {"CC.FLOWVAR", "Mass-Flow"},
             {"CC.PERFVAR", "Dis-Pressure"}, {"CC.EFFVAR", "None"}, {"CC.EXTRAPOLATEFANL", "No"},
             {"CC.INTERPOLATIONMETH", "Linear"}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(text)));
    for (const auto& [path, n] : std::vector<std::pair<const char*, int>>{
             {"D1.STAGENUMBER", 2}, {"D1.STAGETYPE", 2}, {"CC.NCURVE", 1}, {"CC.NPOINT", 3}, {"CC.NPOINTE", 3}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(n)));
    ASSERT_NO_FATAL_FAILURE(Set("D1.ONS", ZQ_StrSetValue("f1\"")));
    ASSERT_NO_FATAL_FAILURE(Stub("X1.IN_F"));
    ASSERT_NO_FATAL_FAILURE(Stub("X1.IN_LEG"));
    ASSERT_NO_FATAL_FAILURE(Join("X1.OUT_P", "D1.FON", "f1"));
    ASSERT_NO_FATAL_FAILURE(Join("D1.VAPOUT", "T1.IN_F"));
    ASSERT_NO_FATAL_FAILURE(Stub("T1.OUT_P", "purge"));
    ASSERT_NO_FATAL_FAILURE(Stub("T1.OUT_LEG"));
    if (Pumped()) {
      ASSERT_NO_FATAL_FAILURE(Model("TEEMIXER", "X2"));
      ASSERT_NO_FATAL_FAILURE(Model("TEESPLITTER", "T2"));
      ASSERT_NO_FATAL_FAILURE(column_family::AddPumpCurve(*this, "PC"));
      for (const char* tee : {"X2", "T2"})
        ASSERT_NO_FATAL_FAILURE(Set(std::string(tee) + ".VALIDPHASES", KRValue("Liquid-Only")));
      ASSERT_NO_FATAL_FAILURE(Join("D1.LIQOUT", "X2.IN_F"));
      ASSERT_NO_FATAL_FAILURE(Stub("X2.IN_LEG"));
      ASSERT_NO_FATAL_FAILURE(Join("X2.OUT_P", feedStage + ".FON", "feed"));
      ASSERT_NO_FATAL_FAILURE(Join("R1.LIQOUT", "T2.IN_F"));
      ASSERT_NO_FATAL_FAILURE(Stub("T2.OUT_P"));
      ASSERT_NO_FATAL_FAILURE(Stub("T2.OUT_LEG"));
    } else {
      ASSERT_NO_FATAL_FAILURE(Join("D1.LIQOUT", feedStage + ".FON", "feed"));
      ASSERT_NO_FATAL_FAILURE(Stub("R1.LIQOUT"));
    }
    ASSERT_NO_FATAL_FAILURE(Build());
    // Each leg's stream into its mixer, its pressure the curve's at the
    // leg's mass flow.
    ASSERT_NO_FATAL_FAILURE(LegThroughCurves("T1", "X1", "CC", "MWV", names));
    if (Pumped()) {
      ASSERT_NO_FATAL_FAILURE(LegThroughCurves("T2", "X2", "PC", "MWL", names));
    }
    ASSERT_NO_FATAL_FAILURE(Build());

    // The column takes the drum's liquid, and with the pump the bottoms'
    // share besides, both of the hand flash's liquid.
    const double liquid = (1.0 - drum.share) * c.feed / (Pumped() ? 1.0 - kBottomsRecycled : 1.0);
    Values given = column.Given(pkg, liquid, drum.x);
    given.insert(given.end(), {{"X1.IN_F.F", c.feed}, {"X1.IN_F.H", hFresh}, {"X1.IN_F.P", pFresh},
                               {"X1.IN_F.AV", 1.0}, {"D1.VAPOUT.P", pDrum}, {"D1.P_DIFF", 0.0},
                               {"D1.LIQIN.F", 0.0}, {"D1.LIQIN.H", 0.0}, {"D1.VAPIN.H", 0.0},
                               {"T1.SF(\"leg\")", kVapourRecycled}, {"CC.ACTSHAFTSPEED", 3600.0}});
    for (size_t k = 0; k < names.size(); ++k) {
      given.push_back({Of("X1.IN_F.Z", names[k]), c.fluid->z[k]});
      for (const char* port : {"D1.LIQIN.Z", "D1.VAPIN.Z"}) given.push_back({Of(port, names[k]), c.fluid->z[k]});
    }
    for (int j = 1; j <= 3; ++j) {
      const std::string at = "(1," + std::to_string(j) + ")";
      given.insert(given.end(), {{"CC.MASSFLOWTAB" + at, compressor.flows[j - 1]}, {"CC.PRESTAB" + at, compressor.p[j - 1]}});
    }
    // The vapour's tees sized to the vapour: the header's 0.1 m, or the
    // bore that carries the recycle at some 20 m/s at the drum's pressure
    // where the header's would not (1,000 kmol/h of fresh feed at 0.3 to 1
    // bar sends the recycle through it near sonic, and the leg's velocity
    // head would take more than the pressure).
    const double recycled = kVapourRecycled / (1.0 - kVapourRecycled) * drum.share * c.feed;
    const double volume = recycled / 3600.0 / pkg.VapourMolarDensity(drum.t, pDrum, drum.y).v;  // m3/s
    const double bore = std::max(0.1, std::sqrt(4.0 * volume / 20.0 / column_family::kPi));
    given.insert(given.end(), {{"T1.DIAM", bore}, {"X1.DIAM", bore}});
    if (Pumped()) {
      given.push_back({"T2.SF(\"leg\")", kBottomsRecycled});
      const Values curve = column_family::PumpCurveGiven("PC", pump.flows, pump.p);
      given.insert(given.end(), curve.begin(), curve.end());
    }
    ASSERT_NO_FATAL_FAILURE(FixAll(given));
  }
};

// Checks of an answer, against the fresh feed's flow F: what enters
// leaves as the purge and the liquid product, in all and per component
// (to 1e-7 F); the energy balance; the drum's flash as worked by hand;
// each splitter's share; each curve's pressure at its leg's mass flow,
// above the mixer's other feed; every stage, the drum's too, at the
// package's equilibrium.  Empty where all hold.
std::string Wrong(RecyclePlant& s) {
  const Case& c = s.c;
  const std::vector<const char*>& names = c.fluid->names;
  char line[256];
  std::string out;
  const std::string product = s.Product() + ".";
  const double f = c.feed, purge = s.Get("T1.OUT_P.F"), liquid = s.Get(product + "F");
  if (!(std::fabs(purge + liquid - f) <= 1e-7 * f)) out += " total " + std::to_string(purge + liquid);
  for (size_t k = 0; k < names.size(); ++k) {
    const double leaves = purge * s.Get(Of("T1.OUT_P.Z", names[k])) + liquid * s.Get(Of(product + "Z", names[k]));
    if (!(std::fabs(leaves - f * c.fluid->z[k]) <= 1e-7 * f)) {
      std::snprintf(line, sizeof line, " %s %.9g vs %.9g", names[k], leaves, f * c.fluid->z[k]);
      out += line;
    }
  }
  // The heat: the duties of the reboiler and the condenser (the drum's is
  // none, the curves add none).  Each model's balances carry its EPS
  // (1e-5 kmol/h) on every flow, which the hand's leave out: a few 1e-6
  // GJ/h a model at most.
  const double energy = purge * s.Get("T1.OUT_P.H") + liquid * s.Get(product + "H") -
                        (f * s.hFresh + s.Get("R1.Q") + s.Get("C1.Q"));
  const double heatTol =
      1e-7 * (std::fabs(s.Get("R1.Q")) + f * std::fabs(s.hFresh)) + 1e-6 * static_cast<double>(s.column.stage.size() + 10);
  if (!(std::fabs(energy) <= heatTol)) out += " energy " + std::to_string(energy);
  // The drum as the hand flashed it: its share of the fresh feed purged
  // at the flash's vapour, at the flash's temperature.
  if (!(std::fabs(purge - s.drum.share * f) <= 1e-6 * f)) out += " purge " + std::to_string(purge);
  if (!(std::fabs(s.Get("D1.T") - s.drum.t) <= 1e-5)) out += " drum T " + std::to_string(s.Get("D1.T"));
  for (size_t k = 0; k < names.size(); ++k)
    if (!(std::fabs(s.Get(Of("T1.OUT_P.Z", names[k])) - s.drum.y[k]) <= 1e-6)) out += std::string(" purge's ") + names[k];
  // The shares, and the curves: the leg's pressure at its mass flow (the
  // leg's molar weight by the package), the mixer at its other feed's.
  auto loop = [&](const char* tee, const char* mixer, double share, const Curve* curve, double other) {
    const std::string t = tee, x = mixer;
    const double split = s.Get(t + ".IN_F.F"), leg = s.Get(x + ".IN_LEG.F");
    if (!(std::fabs(leg - share * split) <= 1e-7 * split)) out += " " + t + " leg " + std::to_string(leg);
    std::vector<double> z;
    for (const char* name : names) z.push_back(s.Get(Of(x + ".IN_LEG.Z", name)));
    const double p = curve->At(leg * s.pkg.MolarWeight(z).v);
    if (!(std::fabs(s.Get(x + ".IN_LEG.P") - p) <= 1e-8)) out += " " + x + " leg P " + std::to_string(s.Get(x + ".IN_LEG.P"));
    if (!(std::fabs(s.Get(x + ".P") - other) <= 1e-8)) out += " " + x + " P " + std::to_string(s.Get(x + ".P"));
  };
  loop("T1", "X1", kVapourRecycled, &s.compressor, s.pFresh);
  if (s.Pumped()) loop("T2", "X2", kBottomsRecycled, &s.pump, s.pDrum);
  out += s.column.OffEquilibrium(s, "D1");
  out += s.column.OffEquilibrium(s);
  return out;
}

// The family of one fluid system: one recycle and two, 3 and 10 trays,
// 10 to 1,000 kmol/h of fresh feed, the header's geometry throughout and
// one scaled to the flow at the largest feed, where the header's trays
// are too small.
std::vector<Case> Family(const Fluid& f) {
  std::vector<Case> v;
  for (Loops loops : {Loops::Compressor, Loops::CompressorAndPump})
    for (int trays : {3, 10})
      for (double feed : {10.0, 100.0, 1000.0})
        for (bool scaled : {false, true})
          if (!scaled || feed >= 1000.0) v.push_back({&f, trays, feed, scaled, loops});
  return v;
}

// Per fluid system, its family run by column_family::SolveEach, each case
// within 50 iterations of Newton's method (3 to 13 today); the count that
// solve held at least at what the start reaches today: all 16 of each.
struct FluidFamily {
  const Fluid* fluid;
  int solvedToday;
};
class RecycleFamily : public ::testing::TestWithParam<FluidFamily> {};
TEST_P(RecycleFamily, SolvesFromItsDefaults) {
  column_family::SolveEach<RecyclePlant, Case>(GetParam().fluid->name, GetParam().solvedToday,
                                               Family(*GetParam().fluid), Name, Wrong, 50);
}
INSTANTIATE_TEST_SUITE_P(Fluids, RecycleFamily,
                         ::testing::Values(FluidFamily{&kFluids[0], 16}, FluidFamily{&kFluids[1], 16},
                                           FluidFamily{&kFluids[2], 16}, FluidFamily{&kFluids[3], 16},
                                           FluidFamily{&kFluids[4], 16}),
                         [](const auto& info) { return std::string(info.param.fluid->name); });

}  // namespace
