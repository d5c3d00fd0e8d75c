// Regimes of water beside one hydrocarbon under "Vapor-Liquid-Liquid" at
// 1 atm, on seven holders from their defaults: a water-rich liquid alone
// (a hydrocarbon at 1e-6 and 1e-4, below its solubility), a
// hydrocarbon-rich liquid alone (water at 1e-4 in toluene), two liquids
// without vapour (30/70 at 25 C) and a vapour beside the water-rich liquid
// alone (water and n-hexane half and half at 70 C): the pumparound,
// the condenser, the thermosyphon, the tee mixer, the machines' cooler, the
// exchangers' side and the multi-zone stream.  The state is given
// by the enthalpy that stands it at its temperature (the package's ideal
// enthalpies, as the holders' heat balances use them); the holder must
// come to that temperature, with its liquids split as the test's own
// liquid-liquid split of the pair at T (the lever rule between the
// solubilities) or one liquid alone below them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/liquid_liquid_models.h"
#include "platform/base/property_package.h"
#include "tests/support/holder_fluids.h"

namespace {

using holder_fluids::At;
using holder_fluids::Fluid;
using holder_fluids::Of;
using input_list::Row;
using input_list::Values;

constexpr double kAtm = 1.01325, kEps = 1e-5;

enum class Kind { kOneLiquid, kTwoLiquids, kVapourBesideWater };
struct Regime {
  const char* tag;
  const char* other;  // the hydrocarbon beside water
  double water;       // the feed's water fraction
  double t;           // C
  Kind kind;
};

// The molar enthalpy of the state at T, and its vapour share.
struct State {
  double h, vf;
};
State StateOf(const Regime& r) {
  const Fluid f{"f", {"WATER", r.other}, {r.water, 1.0 - r.water}, kAtm, 0.0};
  const ferrant::PropertyPackage pkg = f.package();
  if (r.kind != Kind::kVapourBesideWater) return {pkg.LiquidEnthalpy(r.t, f.z).v, 0.0};
  // The hydrocarbon all in the vapour, the water in it at its own vapour
  // pressure (a few parts per million of hexane dissolve in the water).
  const double yw = holder_fluids::Psat("WATER", r.t) / kAtm;
  const double vapour = (1.0 - r.water) / (1.0 - yw);
  const std::vector<double> y = {yw, 1.0 - yw}, water = {1.0, 0.0};
  return {vapour * pkg.VapourEnthalpy(r.t, y).v + (1.0 - vapour) * pkg.LiquidEnthalpy(r.t, water).v, vapour};
}

void ExpectAnswer(zek::Flowsheet& fs, const Regime& r, const std::string& at) {
  const double tol = r.kind == Kind::kVapourBesideWater ? 0.05 : 1e-4;
  EXPECT_NEAR(At(fs, at + "T"), r.t, tol);
  const double vf = At(fs, at + "VF"), lf1 = At(fs, at + "LF1"), lf2 = At(fs, at + "LF2");
  ferrant_detail::LiquidLiquidStart pair(2);
  ferrant_detail::StartingLiquidLiquid({"WATER", r.other}, r.t, {}, pair);
  switch (r.kind) {
    case Kind::kOneLiquid:
      EXPECT_NEAR(vf, 0.0, 1e-9);
      EXPECT_NEAR(std::max(lf1, lf2), 1.0, 1e-9);
      EXPECT_NEAR(std::min(lf1, lf2), 0.0, 1e-9);
      break;
    case Kind::kTwoLiquids: {
      // x1 the hydrocarbon's liquid, x2 the water's: the lever rule on
      // the hydrocarbon.
      const double z = 1.0 - r.water, share1 = (z - pair.x2[1]) / (pair.x1[1] - pair.x2[1]);
      EXPECT_NEAR(vf, 0.0, 1e-9);
      EXPECT_NEAR(lf1, share1, 1e-4);
      EXPECT_NEAR(lf2, 1.0 - share1, 1e-4);
      break;
    }
    case Kind::kVapourBesideWater:
      EXPECT_NEAR(vf, StateOf(r).vf, 1e-3);
      EXPECT_NEAR(lf1, 0.0, 1e-9);
      break;
  }
}

const std::vector<Regime> kRegimes = {
    {"toluene_1em6_in_water_25C", "TOLUENE", 1.0 - 1e-6, 25.0, Kind::kOneLiquid},
    {"toluene_1em4_in_water_25C", "TOLUENE", 1.0 - 1e-4, 25.0, Kind::kOneLiquid},
    {"toluene_1em4_in_water_80C", "TOLUENE", 1.0 - 1e-4, 80.0, Kind::kOneLiquid},
    {"hexane_1em6_in_water_25C", "N-HEXANE", 1.0 - 1e-6, 25.0, Kind::kOneLiquid},
    {"water_1em4_in_toluene_25C", "TOLUENE", 1e-4, 25.0, Kind::kOneLiquid},
    {"water_1em4_in_benzene_25C", "BENZENE", 1e-4, 25.0, Kind::kOneLiquid},
    {"water_toluene_30_70_25C", "TOLUENE", 0.3, 25.0, Kind::kTwoLiquids},
    {"water_hexane_30_70_25C", "N-HEXANE", 0.3, 25.0, Kind::kTwoLiquids},
    {"water_hexane_50_50_70C", "N-HEXANE", 0.5, 70.0, Kind::kVapourBesideWater},
};

Fluid FluidOf(const Regime& r) { return {r.tag, {"WATER", r.other}, {r.water, 1.0 - r.water}, kAtm, 0.0}; }

// The pumparound passing the state's enthalpy, adiabatic.
Row Pumparound(const Regime& c) {
  const Fluid f = FluidOf(c);
  Values fixes = holder_fluids::Stream("PUMPIN.", f, 100.0, StateOf(c).h);
  fixes.insert(fixes.end(), {{"PUMPIN.P", kAtm}, {"QR", 0.0}});
  Row r{.name = std::string("pumparound_") + c.tag,
        .type = "PUMPAROUND",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .stubs = {{"PUMPIN", ""}, {"VAPOUT", ""}, {"LIQOUT", ""}},
        .fixes = fixes};
  r.answer = [c](zek::Flowsheet& fs) { ExpectAnswer(fs, c, ""); };
  return r;
}

// The condenser taking the mix as vapour at 130 C to the state.
Row Condenser(const Regime& c) {
  const Fluid f = FluidOf(c);
  const double hot = f.package().VapourEnthalpy(130.0, f.z).v;
  Values fixes = holder_fluids::Stream("VAPIN.", f, 100.0, hot);
  fixes.insert(fixes.end(), {{"VAPIN.P", kAtm}, {"P_DIFF", 0.0}, {"QR", (100.0 + kEps) * (StateOf(c).h - hot)}});
  Row r{.name = std::string("condenser_") + c.tag,
        .type = "CONDENSER",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .fixes = fixes};
  r.answer = [c](zek::Flowsheet& fs) { ExpectAnswer(fs, c, ""); };
  return r;
}

// The thermosyphon heating the mix as liquid at 20 C to the state (1 m3,
// half of it liquid).
Row Thermosyphon(const Regime& c) {
  const Fluid f = FluidOf(c);
  const double cold = f.package().LiquidEnthalpy(20.0, f.z).v;
  Values fixes = holder_fluids::Stream("PUMPIN.", f, 100.0, cold);
  fixes.insert(fixes.end(), {{"PUMPIN.P", kAtm},
                             {"P_DROPR", 0.0},
                             {"QR", 100.0 * (StateOf(c).h - cold)},
                             {"V", 1.0},
                             {"VL", 0.5}});
  Row r{.name = std::string("thermosyphon_") + c.tag,
        .type = "THERMOSYPHON",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .fixes = fixes};
  r.answer = [c](zek::Flowsheet& fs) { ExpectAnswer(fs, c, ""); };
  return r;
}


// The tee mixer taking the state on both feeds, adiabatic (the leg 0.01
// bar above the tee).
Row TeeMixer(const Regime& c) {
  const Fluid f = FluidOf(c);
  const double h = StateOf(c).h;
  Values fixes = holder_fluids::Stream("IN_F.", f, 70.0, h);
  const Values leg = holder_fluids::Stream("IN_LEG.", f, 30.0, h);
  fixes.insert(fixes.end(), leg.begin(), leg.end());
  fixes.insert(fixes.end(), {{"IN_F.P", kAtm}, {"IN_F.AV", 1.0}, {"IN_LEG.P", kAtm + 0.01}, {"IN_LEG.AV", 1.0},
                             {"DIAM", 0.1}, {Of("VLSTDC", "WATER"), 0.018}, {Of("VLSTDC", c.other), 0.106}});
  Row r{.name = std::string("tee_mixer_") + c.tag,
        .type = "TEEMIXER",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .stubs = {{"IN_F", ""}, {"IN_LEG", ""}, {"OUT_P", ""}},
        .fixes = fixes};
  r.answer = [c](zek::Flowsheet& fs) { ExpectAnswer(fs, c, "PFLASH3(1)."); };
  return r;
}

// The machines' cooler heating the mix as liquid at 20 C to the state.
Row Cooler(const Regime& c) {
  const Fluid f = FluidOf(c);
  const double cold = f.package().LiquidEnthalpy(20.0, f.z).v;
  const std::string in = "IN_F.CONNECTION(\"f1\").";
  Values fixes = holder_fluids::Stream(in, f, 100.0, cold);
  fixes.insert(fixes.end(), {{in + "P", kAtm}, {in + "FRAC", 1.0}, {"QR", 100.0 * (StateOf(c).h - cold)}});
  Row r{.name = std::string("cooler_") + c.tag,
        .type = "MCOMPRCOOLER",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = fixes};
  r.answer = [c](zek::Flowsheet& fs) { ExpectAnswer(fs, c, ""); };
  return r;
}

// The exchangers' side alone heating the mix as liquid at 20 C to the
// state, 0.2 bar of drop to 1 atm (Q below 0: heat enters the stream).
Row Side(const Regime& c) {
  const Fluid f = FluidOf(c);
  const double cold = f.package().LiquidEnthalpy(20.0, f.z).v;
  Values fixes = holder_fluids::Stream("IN_F_", f, 100.0, cold);
  for (auto& [path, value] : fixes)
    if (path.rfind("IN_F_.", 0) == 0) path = "IN_F_" + path.substr(6);
  fixes.insert(fixes.end(), {{"IN_F_P", kAtm + 0.2}, {"IN_F_T", 20.0}, {"IN_F_AV", 1.0}, {"PDROPR", 0.2},
                             {"Q", -100.0 * (StateOf(c).h - cold)}, {"OTHERSIDEOUTT", 150.0}});
  Row r{.name = std::string("exchanger_side_") + c.tag,
        .type = "EXCHARSIDE",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .fixes = fixes};
  r.answer = [c](zek::Flowsheet& fs) { ExpectAnswer(fs, c, "PFLASH3(1)."); };
  return r;
}

// The multi-zone stream, three zones, each a third of the duty, its drop
// shared 0.3, 0.3 and the rest: the last zone at the state.
Row MultiZone(const Regime& c) {
  Row r = Side(c);
  r.name = std::string("exchanger_stream_") + c.tag;
  r.type = "MEXCHARSTREAM";
  r.options.insert(r.options.begin(), {{"N0", KRValue(1)}, {"NZ", KRValue(3)}});
  double q = 0.0;
  std::erase_if(r.fixes, [&](const auto& v) {
    if (v.first == "Q") q = v.second;
    return v.first == "Q" || v.first == "OTHERSIDEOUTT";
  });
  r.fixes.insert(r.fixes.end(), {{"DP_RATIO(1)", 0.3}, {"DP_RATIO(2)", 0.3}});
  for (int k = 1; k <= 3; ++k) r.fixes.push_back({"ZONE(" + std::to_string(k) + ").Q", q / 3.0});
  r.answer = [c](zek::Flowsheet& fs) { ExpectAnswer(fs, c, "ZONE(3).PFLASH3(1)."); };
  return r;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const Regime& c : kRegimes) {
    rows.push_back(Pumparound(c));
    rows.push_back(Condenser(c));
    rows.push_back(Thermosyphon(c));
    rows.push_back(TeeMixer(c));
    rows.push_back(Cooler(c));
    rows.push_back(Side(c));
    rows.push_back(MultiZone(c));
  }
  return rows;
}

class LiquidsRegimes : public ::testing::TestWithParam<Row> {};
TEST_P(LiquidsRegimes, SolvesFromTheDefaultsToTheOwnSplit) {
  holder_fluids::ExpectSolvesFromItsDefaults(GetParam());
}
TEST_P(LiquidsRegimes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Holders, LiquidsRegimes, ::testing::ValuesIn(Rows()), input_list::NameOf);

// The same regimes under "Vapor-Liquid-FreeWater" on the holders that
// offer it: the free water pure, the hydrocarbon's liquid dissolving some
// water by the package's activities.  A hydrocarbon only just present in
// water stands as a liquid of its own beside the free water; water only
// just present in toluene or benzene, below its solubility there, leaves
// no free water; the vapour beside the free water alone holds it at the
// water's own vapour pressure.
void ExpectFreeWaterAnswer(zek::Flowsheet& fs, const Regime& r, const std::string& at) {
  const double vf = At(fs, at + "VF"), lf1 = At(fs, at + "LF1"), lf2 = At(fs, at + "LF2");
  switch (r.kind) {
    case Kind::kOneLiquid:
      EXPECT_NEAR(At(fs, at + "T"), r.t, 1e-4);
      EXPECT_NEAR(vf, 0.0, 1e-9);
      EXPECT_NEAR(lf1 + lf2, 1.0, 1e-9);
      if (r.water > 0.5) {
        EXPECT_GT(lf1, 0.0) << "the hydrocarbon's own liquid";
        EXPECT_NEAR(lf2, r.water, 1e-3);
      } else {
        EXPECT_NEAR(lf2, 0.0, 1e-9) << "no free water below the water's solubility";
      }
      break;
    case Kind::kTwoLiquids:
      EXPECT_NEAR(At(fs, at + "T"), r.t, 1e-4);
      EXPECT_NEAR(vf, 0.0, 1e-9);
      EXPECT_LT(lf2, r.water);
      EXPECT_NEAR(lf2, r.water, 0.01);
      break;
    case Kind::kVapourBesideWater:
      EXPECT_NEAR(At(fs, at + "T"), r.t, 1e-6);
      EXPECT_NEAR(vf, StateOf(r).vf, 1e-7);
      EXPECT_NEAR(lf1, 0.0, 1e-9);
      break;
  }
}

// The furnace heating the mix as liquid at 20 C to the state, flow-driven
// (it offers free water, not two liquids).
Row Furnace(const Regime& c) {
  const Fluid f = FluidOf(c);
  const double cold = f.package().LiquidEnthalpy(20.0, f.z).v;
  Values fixes = holder_fluids::Stream("IN_F.CONNECTION(\"f1\").", f, 100.0, cold);
  fixes.insert(fixes.end(), {{"P", kAtm}, {"QR", 100.0 * (StateOf(c).h - cold)}});
  return Row{.name = std::string("furnace_") + c.tag,
             .type = "FURNACE",
             .components = f.list(),
             .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}, {"PDRIVEN", KRValue(false)}},
             .stubs = {{"IN_F", "f1"}},
             .fixes = fixes};
}

std::vector<Row> FreeWaterRows() {
  std::vector<Row> rows;
  for (const Regime& c : kRegimes)
    for (Row r : {Pumparound(c), Condenser(c), Thermosyphon(c), Side(c), MultiZone(c), Furnace(c)}) {
      r.name += "_free_water";
      for (auto& [path, value] : r.options)
        if (path == "VALIDPHASES") value = KRValue("Vapor-Liquid-FreeWater");
      const std::string type = r.type;
      const std::string at = type == "EXCHARSIDE" ? "PFLASH2W(1)." : type == "MEXCHARSTREAM" ? "ZONE(3).PFLASH2W(1)." : "";
      r.answer = [c, at](zek::Flowsheet& fs) { ExpectFreeWaterAnswer(fs, c, at); };
      rows.push_back(r);
    }
  return rows;
}
INSTANTIATE_TEST_SUITE_P(FreeWater, LiquidsRegimes, ::testing::ValuesIn(FreeWaterRows()), input_list::NameOf);

}  // namespace
