// What the relief flow-method tests share: the textbook formulas of nozzle
// flow written from their standard forms in SI units (pressures in Pa,
// mass densities in kg/m³, fluxes in kg/(m² s)), so that a mistyped tree
// of a model shows as a disagreement.  The flowsheet fixture, recorded
// trees and message log come from the column tests' support.
#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/support/model_sheet.h"
#include "tests/support/flood_test_support.h"
#include "tests/models/relief/relief_holder.h"

namespace relief_test {

using flood_test::FixInputs;
using flood_test::Inputs;
using flood_test::ModelAlone;

// --- the options and points of the methods with a flash -------------------------------------

using Options = std::vector<std::pair<std::string, KRValue>>;

// The options that lay out a method with an isentropic flash.
inline Options FlashLayout(const char* phases, const char* trueComps, const char* polymer,
                           const char* initialize = "No") {
  return {{"VALIDPHASES", KRValue(phases)},
          {"TRUECOMPS", KRValue(trueComps)},
          {"POLYMERPROP", KRValue(polymer)},
          {"INITIALIZE", KRValue(initialize)}};
}

// `v` with the values of `more` loaded after it.
inline Inputs With(Inputs v, const Inputs& more) {
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

// The three-phase flash element 1 of `point` off its own clipping kinks.
inline Inputs ThreePhaseFlashPoint(const Inputs& point) {
  return With(point, {{"ENTR_A3(1).VF", 0.3},
                      {"ENTR_A3(1).VFW", 0.3},
                      {"ENTR_A3(1).LF2", 0.3},
                      {"ENTR_A3(1).LFW", 0.3}});
}

// A conformance preparation: two segments for the polymer layouts, a
// chemistry for the true components, before the first build.
template <class Model>
void SegmentsAndChemistry(zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
  if (built) return;
  static_cast<Model&>(m).SEGMENTS.SetSetValue(ZQ_StrSetValue("s1\"s2\""));
  model_sheet::AddChemistry(fs, "Chemistry.CHEM1");
  fs.SetValue("M.CHEMISTRYNAME", KRValue("Chemistry.CHEM1"));
}

// --- solves from the types' starts --------------------------------------------------------

// A flow method of type `type` alone as "M" in a sheet of its own over
// `components`, laid out by `options`, its inputs fixed and nothing else
// given but `guesses` (set, not fixed: what a user knows besides, such as
// the inlet's temperature): the solve a user makes first.  `sheet` keeps
// the flowsheet for reading the results.
inline zek::SolveResult SolveFromTypeStarts(std::unique_ptr<zek::Flowsheet>& sheet,
                                            const char* type, const char* components,
                                            const Options& options, const Inputs& inputs,
                                            const Inputs& guesses = {}) {
  sheet = std::make_unique<zek::Flowsheet>();
  zek::SolveResult failed;
  sheet->ComponentList("Default").SetComponents(components);
  if (sheet->AddModel(type, "M") == nullptr) {
    failed.message = sheet->Error();
    return failed;
  }
  for (const auto& [name, value] : options)
    if (!sheet->SetValue("M." + name, value)) {
      failed.message = sheet->Error();
      return failed;
    }
  for (const auto& [name, value] : inputs)
    if (!sheet->SetSpec("M." + name, ZQ_Fixed) || !sheet->SetValue("M." + name, KRValue(value))) {
      failed.message = name + ": " + sheet->Error();
      return failed;
    }
  for (const auto& [name, value] : guesses)
    if (!sheet->SetValue("M." + name, KRValue(value))) {
      failed.message = name + ": " + sheet->Error();
      return failed;
    }
  return zek::SolveSteadyState(*sheet);
}

// The value of `path` below "M" in `sheet`.
inline double ValueOf(zek::Flowsheet& sheet, const std::string& path) {
  auto* q = dynamic_cast<ZQ_VarParam*>(sheet.Find("M." + path));
  return q ? q->Value() : std::nan("");
}

// --- inlet states from the property package -----------------------------------------------

// An inlet of composition `z` over the components `names` at t (°C) and p
// (bar) as the package gives it: the equilibrium split, the phases'
// molar weights, molar densities and entropies, and the inlet's molar
// entropy.  What a relief method's holder ties, computed apart from any
// model.
struct PackageInlet {
  ferrant::PropertyPackage pkg;
  explicit PackageInlet(const std::vector<const char*>& names) : pkg(find(names)) {}
  static std::vector<const ferrant::ComponentData*> find(const std::vector<const char*>& names) {
    std::vector<const ferrant::ComponentData*> out;
    for (const char* n : names) out.push_back(ferrant::FindComponent(n));
    return out;
  }
  struct State {
    double vf, mwv, mwl, mw, rhov, rhol, sv, sl, s;
    std::vector<double> x, y;
  };
  State state(const std::vector<double>& z, double t, double p) const {
    ferrant::Split split = pkg.RachfordRice(t, p, z);
    State st;
    st.vf = split.twoPhase ? split.beta : (split.beta >= 0.5 ? 1.0 : 0.0);
    st.x = split.twoPhase ? split.x : z;
    st.y = split.twoPhase ? split.y : z;
    st.mwv = pkg.MolarWeight(st.y).v;
    st.mwl = pkg.MolarWeight(st.x).v;
    st.mw = pkg.MolarWeight(z).v;
    st.rhov = pkg.VapourMolarDensity(t, p, st.y).v;
    st.rhol = pkg.LiquidMolarDensity(t, st.x).v;
    st.sv = pkg.VapourEntropy(t, p, st.y).v;
    st.sl = pkg.LiquidEntropy(t, st.x).v;
    st.s = st.vf * st.sv + (1.0 - st.vf) * st.sl;
    return st;
  }
  double entropy(const std::vector<double>& z, double t, double p) const { return state(z, t, p).s; }
  // The temperature at which `z` at p is `vf` vapour, by bisection.
  double temperatureAt(const std::vector<double>& z, double p, double vf) const {
    double lo = -50.0, hi = 400.0;
    for (int k = 0; k < 100; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (state(z, mid, p).vf < vf ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }
};

// --- rows and entries ----------------------------------------------------------------------

// The row of the first equation named `name`, -1 when there is none.
inline int Row(ZQ_ModelType& model, const std::string& name) {
  for (const auto& e : model.EquationRecord().equations)
    if (e.name == name) return e.index;
  return -1;
}

// The Newton step on row `rowName` of `model`, in `variable` (a path
// below `prefix`) alone, as a part of that variable's value: the
// residual over its slope (central differences), over the value; any
// step from a value of 0 counts as infinite.
inline double RelativeStep(zek::Flowsheet& fs, ZQ_ModelType& model, const std::string& prefix,
                    const std::string& rowName, const std::string& variable) {
  zek::PreparedObject prepared;
  std::string error;
  EXPECT_TRUE(zek::PrepareObject(model, prepared, error)) << error;
  const int row = relief_test::Row(model, rowName);
  auto* v = dynamic_cast<ZQ_VarParam*>(fs.Find(prefix + variable));
  EXPECT_GE(row, 0) << rowName;
  EXPECT_NE(v, nullptr) << variable;
  if (row < 0 || v == nullptr) return std::nan("");
  std::vector<double> r(prepared.equations);
  auto residual = [&](double x) {
    v->SetValue(x);
    model.Residuals(r.data(), 0, 0);
    return r[row];
  };
  const double x = v->Value(), h = 1e-7 * (x != 0.0 ? std::fabs(x) : 1.0);
  const double slope = (residual(x + h) - residual(x - h)) / (2 * h), r0 = residual(x);
  const double step = r0 / slope;
  return x != 0.0 ? step / x : step == 0.0 ? 0.0 : HUGE_VAL;
}

// Built and assembled, then the starts a solve begins from (the walk).
inline void StartAsASolveDoes(zek::Flowsheet& fs) {
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  zek::Assembly a(fs);
  ASSERT_TRUE(a.Assemble()) << a.Error();
  zek::RunStartWalk(fs);
}

// A flow method alone in a flowsheet as "M" (the derived fixture adds it),
// with its residuals and Jacobian at the current values and its rows by
// name.
template <class Model>
class MethodAlone : public ModelAlone<Model> {
 protected:
  std::vector<double> residuals() {
    std::vector<double> r(this->prepared.equations);
    this->model().Residuals(r.data(), 0, 0);
    return r;
  }
  std::vector<double> jacobian() {
    std::vector<double> j(this->prepared.nonZeros);
    this->model().Jacobian(j.data(), 0, 0);
    return j;
  }
  int row(const std::string& name) { return Row(this->model(), name); }
};

// A flow method with an isentropic flash alone as "M" over benzene and
// toluene, built under given options with two segments and a chemistry.
template <class Model>
class FlashMethodAlone : public MethodAlone<Model> {
 protected:
  void SetUp() override {
    this->fs.ComponentList("Default").SetComponents("BENZENE\"TOLUENE\"");
    const std::string id = Model::ZQ_ContainerId();  // "Model TYPE\t2006.5"
    ASSERT_NE(this->fs.AddModel(id.substr(6, id.find('\t') - 6), "M"), nullptr) << this->fs.Error();
  }
  void build(const Options& options) {
    for (const auto& [name, value] : options)
      ASSERT_TRUE(this->fs.SetValue("M." + name, value)) << this->fs.Error();
    SegmentsAndChemistry<Model>(this->fs, this->model(), false);
    ASSERT_TRUE(this->fs.Build().ok);
  }
};

// A flowsheet with a test holder "H", solved from its inlet alone: inputs
// fixed, start values given and results read by path below "H".
class HolderSheet : public ::testing::Test {
 protected:
  // `inlet` fixed at its values (paths as HolderPath reads them).
  void fix(const Inputs& inlet) {
    for (const auto& [path, value] : inlet) {
      const std::string at = "H." + HolderPath(fs(), path, true);
      ASSERT_TRUE(fs().SetValue(at, KRValue(value))) << path << ": " << fs().Error();
      ASSERT_TRUE(fs().SetSpec(at, ZQ_Fixed)) << path << ": " << fs().Error();
    }
  }
  // Start values (no specification) where the defaults are far off.
  void start(const Inputs& values) {
    for (const auto& [path, value] : values)
      ASSERT_TRUE(fs().SetValue("H." + HolderPath(fs(), path, false), KRValue(value)))
          << path << ": " << fs().Error();
  }
  void solve() {
    const zek::SolveResult r = zek::SolveSteadyState(fs());
    ASSERT_TRUE(r.ok) << r.message;
  }
  double get(const std::string& path) {
    auto* q = dynamic_cast<ZQ_VarParam*>(fs().Find("H." + HolderPath(fs(), path, false)));
    EXPECT_NE(q, nullptr) << path;
    return q ? q->Value() : std::nan("");
  }
  // Start values of a method's fit (its three point flashes of kind
  // `flash`, "ENTR_2P" or "ENTR_2EP", at t and p) and of its throat flash
  // `throatFlash` at tThroat and pThroat, the method's TA and `throatP`
  // with them; `method` the path of the method ("FHEMS(1)").
  void startFitAndThroat(const std::string& method, const char* flash, const char* throatFlash,
                         const double t[3], const double p[3], double vf, double tThroat,
                         double pThroat, const char* throatP) {
    const std::string fit = method + ".FIT_SPECVOL.";
    for (int k = 1; k <= 3; ++k) {
      const std::string s = std::to_string(k);
      const std::string f = fit + flash + s + "(1).";
      start({{f + "T", t[k - 1]}, {f + "P", p[k - 1]}, {f + "VF", vf}, {f + "LF", 1.0 - vf},
             {fit + "T" + s, t[k - 1]}, {fit + "P" + s, p[k - 1]}});
    }
    const std::string v = method + "." + throatFlash + "(1).";
    start({{v + "T", tThroat}, {v + "P", pThroat}, {v + "VF", vf}, {v + "LF", 1.0 - vf},
           {method + ".TA", tThroat}, {method + "." + throatP, pThroat}});
  }
  // Start values of a method's fit over the flashing benzene-toluene inlet
  // at 100 °C and 1.15 bar (vapour fraction about 0.4) into `pOut`: its
  // three points in t and p (30 K per bar along the isentrope), their
  // volumes and densities with the vapour an ideal gas.
  void startFlashingFit(const std::string& method, double pOut, double t[3], double p[3]);
  // A new flowsheet for the next case of a table.
  void fresh() { sheet = std::make_unique<zek::Flowsheet>(); }
  zek::Flowsheet& fs() { return *sheet; }
  std::unique_ptr<zek::Flowsheet> sheet = std::make_unique<zek::Flowsheet>();
};

// The Jacobian entries `jac` holds for row `row`, in registration order
// (both branches of a conditional row, the inactive one's included).
inline std::vector<double> RowEntries(ZQ_ModelType& model, const std::vector<double>& jac,
                                      int row) {
  std::vector<double> out;
  const auto& nz = model.EquationRecord().nonZeros;
  for (size_t k = 0; k < nz.size() && k < jac.size(); ++k)
    if (nz[k].equation == row) out.push_back(jac[k]);
  return out;
}

// The recorded calls from the first line that starts with `from` up to
// the first one after it that starts with `to` (or the end), each
// AddEquation with its group number cut off.
inline std::vector<std::string> RecordedBetween(const std::vector<std::string>& log,
                                                const std::string& from, const std::string& to) {
  std::vector<std::string> out;
  bool inside = false;
  for (const std::string& line : log) {
    if (!inside && line.rfind(from, 0) != 0) continue;
    if (inside && !to.empty() && line.rfind(to, 0) == 0) break;
    inside = true;
    out.push_back(line.rfind("AddEquation(", 0) == 0 ? line.substr(0, line.rfind(',')) : line);
  }
  return out;
}

// How RecordedBetween shows AddEquation("name", row, group).
inline std::string EquationCall(const std::string& name, int row) {
  return "AddEquation(\"" + name + "\", " + std::to_string(row);
}

// The calls of a flow-regime limit "LimitFlowBelowCritical" as the host
// receives them from row c0 on: the first branch, "ZQ_Eqn<first>" with
// the tie `firstTie` and "ZQ_Eqn<first + 1>" with the flag (1 when
// `firstCritical`, else 0), the condition `condition` after it, then the
// second branch on the same rows with `secondTie` and the other flag;
// `globals` are named without the model's prefix.
inline std::vector<std::string> RegimeLimitCalls(int c0, int first, const char* firstTie,
                                                 bool firstCritical, const char* condition,
                                                 const char* secondTie,
                                                 const std::vector<std::string>& globals = {}) {
  auto tree = [&](const char* tokens, int r) { return flood_test::TreeCalls(tokens, r, "M.", globals); };
  auto flag = [](bool critical) { return critical ? "[19] -1.0 CRITICAL_FLOW" : "[1] CRITICAL_FLOW"; };
  auto name = [&](int k) { return "ZQ_Eqn" + std::to_string(first + k); };
  std::vector<std::string> want;
  auto add = [&](std::vector<std::string> more) { want.insert(want.end(), more.begin(), more.end()); };
  add({EquationCall(name(0), c0)});
  add(tree(firstTie, c0));
  add({EquationCall(name(1), c0 + 1)});
  add(tree(flag(firstCritical), c0 + 1));
  add({"AddConditional()",
       "AddCondExpress(" + std::to_string(c0) + ", \"LimitFlowBelowCritical\", 1)"});
  add(tree(condition, c0 + 1));
  add({"EndCondExpress(" + std::to_string(c0 + 1) + ")"});
  add({EquationCall(name(2), c0)});
  add(tree(secondTie, c0));
  add({EquationCall(name(3), c0 + 1)});
  add(tree(flag(!firstCritical), c0 + 1));
  add({"AddConditional()"});
  return want;
}

// --- incompressible flow ------------------------------------------------------------------

// G = sqrt(2 ρ Δp / (1 - β²)): Bernoulli with the approach factor.
inline double IncompressibleFlux(double dp, double rho, double beta) {
  return std::sqrt(2.0 * rho * dp / (1.0 - beta * beta));
}

// --- ideal gas, isentropic nozzle ------------------------------------------------------------

// η_c = (2 / (k + 1))^(k / (k - 1)).
inline double CriticalPressureRatio(double k) {
  return std::pow(2.0 / (k + 1.0), k / (k - 1.0));
}

// G_c = sqrt(k p0 ρ0 (2 / (k + 1))^((k + 1) / (k - 1))).
inline double CriticalMassFlux(double k, double p0, double rho0) {
  return std::sqrt(k * p0 * rho0 * std::pow(2.0 / (k + 1.0), (k + 1.0) / (k - 1.0)));
}

// G = sqrt(2 k / (k - 1) p0 ρ0 (η^(2/k) - η^((k+1)/k))) at the pressure
// ratio η of the throat.
inline double NozzleMassFlux(double k, double p0, double rho0, double eta) {
  return std::sqrt(2.0 * k / (k - 1.0) * p0 * rho0 *
                   (std::pow(eta, 2.0 / k) - std::pow(eta, (k + 1.0) / k)));
}

// T / T0 = η^((k - 1) / k).
inline double IsentropicTemperatureRatio(double k, double eta) {
  return std::pow(eta, (k - 1.0) / k);
}

// --- the omega method -------------------------------------------------------------------------

// The critical ratio of a saturated inlet, the root in (0, 1) of
// η² + (ω² - 2ω)(1 - η)² + 2ω² ln η + 2ω²(1 - η) = 0, by bisection (the
// left side tends to -∞ at 0 and is 1 at 1).
inline double SaturatedCriticalRatio(double omega) {
  auto f = [omega](double eta) {
    const double w2 = omega * omega;
    return eta * eta + (w2 - 2.0 * omega) * (1.0 - eta) * (1.0 - eta) + 2.0 * w2 * std::log(eta) +
           2.0 * w2 * (1.0 - eta);
  };
  double lo = 1e-12, hi = 1.0 - 1e-12;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (f(mid) < 0.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// The critical ratio of a subcooled inlet flashing before the throat, the
// root in (0, 1) of
//   (ω + 1/ω - 2) η² / (2 η_s) - 2 (ω - 1) η + ω η_s ln(η / η_s) + 1.5 ω η_s - 1 = 0,
// by bisection; the caller makes sure the left side is positive at 1.
inline double SubcooledCriticalRatio(double omega, double etaSat) {
  auto f = [omega, etaSat](double eta) {
    return (omega + 1.0 / omega - 2.0) * eta * eta / (2.0 * etaSat) - 2.0 * (omega - 1.0) * eta +
           omega * etaSat * std::log(eta / etaSat) + 1.5 * omega * etaSat - 1.0;
  };
  double lo = 1e-12, hi = 1.0;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (f(mid) < 0.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// G_c = η_c sqrt(p0 ρ0 / ω), saturated inlet.
inline double SaturatedOmegaFlux(double omega, double etaCrit, double p0, double rho0) {
  return etaCrit * std::sqrt(p0 * rho0 / omega);
}

// Subcooled inlet (Leung and Grolmes), flashing from η_s = p_s / p0 on:
//   G = sqrt(2 (1 - η_s) + 2 (ω η_s ln(η_s / η) - (ω - 1)(η_s - η))) sqrt(p0 ρ_l0)
//       / (ω (η_s / η - 1) + 1).
inline double SubcooledOmegaFlux(double omega, double etaSat, double eta, double p0,
                                 double rhoL) {
  const double bracket = 2.0 * (1.0 - etaSat) +
                         2.0 * (omega * etaSat * std::log(etaSat / eta) -
                                (omega - 1.0) * (etaSat - eta));
  return std::sqrt(bracket) * std::sqrt(p0 * rhoL) / (omega * (etaSat / eta - 1.0) + 1.0);
}

// The critical ratio of the low-subcooling region:
//   η_c = η_s 2ω / (2ω - 1) (1 - sqrt(1 - (2ω - 1) / (2ω η_s))),
// at ω = 1/2 its limit 1/2; both from the same ratio with the root's
// difference rationalised, η_c = 1 / (1 + sqrt(1 - (2ω - 1) / (2ω η_s))).
inline double LowSubcoolingCriticalRatio(double omega, double etaSat) {
  const double r = 2.0 * omega / (2.0 * omega - 1.0);
  if (omega == 0.5) return 0.5;
  return etaSat * r * (1.0 - std::sqrt(1.0 - 1.0 / (r * etaSat)));
}

// Leung's ω of a subcooled liquid, SI units:
//   ω_s = c_p T0 p_s / v_l0 (v_lg / h_lg)², with c_p in J/(kg K), T0 in K,
//   p_s in Pa, volumes in m³/kg and h_lg in J/kg.
inline double SubcooledOmega(double cp, double t0, double pSat, double vL, double vV,
                             double hLG) {
  const double ratio = (vV - vL) / hLG;
  return cp * t0 * pSat / vL * ratio * ratio;
}

// The liquid's molar enthalpy HL that gives a subcooled inlet the ω
// wanted, in the relief methods' units (T0 in K, p_s in bar, mass volumes
// in m³/kg, c_p in kJ/(kg K), molar enthalpies in GJ/kmol): Leung's ω
// above solved for h_lg = (HV / MWV - HL / MWL) 1e9 J/kg.
inline double LiquidEnthalpyForOmega(double omega, double cp, double t0, double pSat, double vL,
                                     double vV, double hv, double mwv, double mwl) {
  const double hLG = (vV - vL) * std::sqrt(cp * 1000.0 * t0 * pSat * 1e5 / (omega * vL));
  return mwl * (hv / mwv - hLG * 1e-9);
}

// The minimum subcooling of the omega method, 2ω / (1 + 2ω): below it
// flashing starts only at the throat and the liquid flows incompressibly.
inline double MinimumSubcooling(double omega) { return 2.0 * omega / (1.0 + 2.0 * omega); }

// Leung's ω of a two-phase inlet with the liquid term, SI units:
//   ω = x0 v_lg / v0 + c_p T0 p_s / v0 (v_lg / h_lg)²,  v0 = x0 v_v + (1 - x0) v_l,
//   v_lg = v_v - v_l; c_p in J/(kg K), T0 in K, p_s in Pa, h_lg in J/kg.
inline double TwoPhaseOmega(double x0, double vL, double vV, double cp, double t0, double pSat,
                            double hLG) {
  const double v0 = x0 * vV + (1.0 - x0) * vL, vLG = vV - vL;
  return x0 * vLG / v0 + cp * t0 * pSat / v0 * (vLG / hLG) * (vLG / hLG);
}

// The omega method's two-point ω from the mixture specific volumes at the
// inlet (v0) and at the reference ratio η = p_ref / p0:
//   ω = (v_ref / v0 - 1) η / (1 - η).
inline double TwoPointOmega(double vRef, double v0, double eta) {
  return (vRef / v0 - 1.0) * eta / (1.0 - eta);
}

// The saturated omega flux at the pressure ratio η, SI units,
//   G = sqrt(-2 p0 (ω ln η + (ω - 1)(1 - η)) / v0) / (1 + ω (1 - η + ε) / η),
// with ε = 0 the textbook's form; ε a small number held in the denominator.
inline double OmegaFluxAt(double omega, double eta, double p0, double v0, double eps = 0.0) {
  const double y = omega * std::log(eta) + (omega - 1.0) * (1.0 - eta);
  return std::sqrt(-2.0 * p0 * y / v0) / (1.0 + omega * (1.0 - eta + eps) / eta);
}

// The molar density of two mixed liquids whose molar volumes add: β of
// the moles in the first, 1 / ρ = β / ρ1 + (1 - β) / ρ2.
inline double MixedLiquidDensity(double beta, double rho1, double rho2) {
  return 1.0 / (beta / rho1 + (1.0 - beta) / rho2);
}

// The incompressible flux from p0 down to the pressure ratio η,
// G = sqrt(2 (1 - η) p0 / v0).
inline double IncompressibleFluxToRatio(double p0, double v0, double eta) {
  return IncompressibleFlux((1.0 - eta) * p0, 1.0 / v0, 0.0);
}


// --- the specific-volume fit ---------------------------------------------------------------

// The fitted volume curve through v1 at p1, v(p) = v1 (1 + α ((p1 / p)^β - 1)).
inline double FittedVolume(double v1, double p1, double alpha, double beta, double p) {
  return v1 * (1.0 + alpha * (std::pow(p1 / p, beta) - 1.0));
}

// The three points of the fit: p1 the lower of the inlet and its vapour
// pressure; p3 the outlet pressure, but half of p1 below that, and 0.1
// below p1 (at least 0.001) when the outlet lies less than 0.1 below p1;
// p2 midway.
struct FitPressures {
  double p1, p2, p3;
};
inline FitPressures FitPoints(double p, double pT0, double pOut) {
  const double p1 = std::min(p, pT0);
  double p3 = pOut;
  if (pOut < 0.5 * p1)
    p3 = 0.5 * p1;
  else if (p1 - pOut < 0.1)
    p3 = std::max(p1 - 0.1, 0.001);
  return {p1, 0.5 * (p1 + p3), p3};
}

// The curve through three volumes at the fit's points: its exponent β
// where the third point's residual falls through 0 (bisection on [1e-3,
// 10]), its factor α from the second point.
struct FittedCurve {
  double alpha, beta;
};
inline FittedCurve CurveThrough(const FitPressures& at, const double v[3]) {
  const double c2 = (v[1] - v[0]) / (v[2] - v[0]);
  auto resid = [&](double b) { return std::pow(at.p1 / at.p2, b) - 1.0 - c2 * (std::pow(at.p1 / at.p3, b) - 1.0); };
  double lo = 1e-3, hi = 10.0;
  for (int it = 0; it < 200; ++it) (resid(0.5 * (lo + hi)) > 0.0 ? lo : hi) = 0.5 * (lo + hi);
  const double beta = 0.5 * (lo + hi);
  return {(v[1] - v[0]) / (v[0] * (std::pow(at.p1 / at.p2, beta) - 1.0)), beta};
}

// A solved fit: its pressures are the three points, its volumes at the
// second and third lie on the curve through the first, and the curve falls
// with the pressure.  `fit` reads a member of the fit by name.
template <class Read>
void ExpectFitThrough(const Read& fit, const FitPressures& points) {
  EXPECT_NEAR(fit("P1"), points.p1, 1e-9);
  EXPECT_NEAR(fit("P2"), points.p2, 1e-9);
  EXPECT_NEAR(fit("P3"), points.p3, 1e-9);
  const double v1 = fit("V_E1"), alpha = fit("SIM_ALPHA"), beta = fit("SIM_BETA");
  EXPECT_NEAR(FittedVolume(v1, points.p1, alpha, beta, points.p2), fit("V_E2"), 1e-8 * fit("V_E2"));
  EXPECT_NEAR(FittedVolume(v1, points.p1, alpha, beta, points.p3), fit("V_E3"), 1e-8 * fit("V_E3"));
  EXPECT_GE(fit("DERIV"), 0.0);
}

// --- homogeneous-equilibrium flux of a fitted volume ------------------------------------------

// The specific volume along the expansion from the inlet p: V_A above the
// flashing pressure p1 (the liquid incompressible), the fitted curve below.
inline double HemVolume(double p1, double va, double alpha, double beta, double p) {
  return p >= p1 ? va : FittedVolume(va, p1, alpha, beta, p);
}

// ∫[lo, hi] v dp of the fitted curve in closed form:
// v1 ((1 - α) p + α p1 ((p / p1)^(1 - β) - 1) / (1 - β)), the bracket
// through expm1 (at β = 1 its limit, α p1 ln(p / p1)).
inline double FittedVolumeIntegral(double v1, double p1, double alpha, double beta, double lo, double hi) {
  auto primitive = [&](double p) {
    const double k = 1.0 - beta, l = std::log(p / p1);
    const double power = k == 0.0 ? l : std::expm1(k * l) / k;
    return v1 * ((1.0 - alpha) * p + alpha * p1 * power);
  };
  return primitive(hi) - primitive(lo);
}

// G(pt)² = 2·1e5·∫[pt, p] v dp / v(pt)² (bar, m³/kg, kg/(m² s)): the
// constant-volume part above min(p, p1) and the flashing part below it,
// each exactly (the fitted curve's integral in closed form, not any
// routine's rule).
inline double HemFlux(double p, double p1, double va, double alpha, double beta, double pt) {
  const double top = std::min(p, p1);
  double integral = va * (p - std::max(top, pt));
  if (pt < top) integral += FittedVolumeIntegral(va, p1, alpha, beta, pt, top);
  return std::sqrt(2.0 * 1e5 * integral) / HemVolume(p1, va, alpha, beta, pt);
}

// The largest of those fluxes over throat pressures from pOut up to the
// inlet, and where it lies: a scan, then golden sections about the best.
struct HemThroat {
  double flux, pressure;
};
inline HemThroat HemMaximum(double p, double p1, double va, double alpha, double beta,
                            double pOut) {
  auto g = [&](double pt) { return HemFlux(p, p1, va, alpha, beta, pt); };
  const int steps = 400;
  double best = pOut, largest = g(pOut);
  for (int k = 1; k <= steps; ++k) {
    const double pt = pOut + (p - pOut) * k / steps, flux = g(pt);
    if (flux > largest) best = pt, largest = flux;
  }
  double lo = std::max(pOut, best - (p - pOut) / steps), hi = std::min(p, best + (p - pOut) / steps);
  const double r = 0.5 * (std::sqrt(5.0) - 1.0);
  for (int it = 0; it < 100; ++it) {
    const double a = hi - r * (hi - lo), b = lo + r * (hi - lo);
    (g(a) >= g(b) ? hi : lo) = g(a) >= g(b) ? b : a;
  }
  const double pt = 0.5 * (lo + hi);
  return {g(pt), pt};
}

// The liquid of the API 520 worked example C.2.3 as one component,
// propane, at 20.733 bar and 100 °C, 511.3 kg/m³, its vapour at 45 kg/m³;
// a subcooled inlet of saturation ratio η_s and flashing parameter ω by
// the vapour's enthalpy HV (HL = 0).  The liquid's heat capacity comes
// from the property package, not from a model.
struct ApiLiquid {
  double p = 20.733, t = 100.0, mw = 44.097, rhoL = 511.3, rhoV = 45.0;
  double vL() const { return 1.0 / rhoL; }
  double vV() const { return 1.0 / rhoV; }
  double cp() const {  // kJ/(kg K)
    const std::vector<const ferrant::ComponentData*> one = {ferrant::FindComponent("PROPANE")};
    const double x[] = {1.0};
    return ferrant::PropertyPackage(one).LiquidCp(t, x).v / mw;
  }
  // HV for the ω wanted at saturation ratio `etaSat`, HL = 0.
  double hv(double omega, double etaSat) const {
    return -LiquidEnthalpyForOmega(omega, cp(), t + 273.15, etaSat * p, vL(), vV(), 0.0, mw, mw);
  }
  // The inlet as a method's inputs name it, the phase factors and the exit
  // left to the method.
  Inputs inputs(double omega, double etaSat) const {
    return {{"T", t},          {"P", p},          {"X(\"PROPANE\")", 1.0}, {"MWL", mw},
            {"RHOL", rhoL / mw}, {"MWV", mw},     {"RHOV", rhoV / mw},     {"HL", 0.0},
            {"HV", hv(omega, etaSat)}};
  }
};

// --- slip flow of the Diener method ----------------------------------------------------------

// The void fraction of quality x with r the ratio of the liquid to the
// vapour mass density, ε a small number held in the denominator:
//   ε_v = 1 - 2 (1 - x)² / (1 - 2 (x + ε) + sqrt(1 + 4 x (1 - x) (r - 1))).
inline double VoidFraction(double x, double r, double eps) {
  return 1.0 - 2.0 * (1.0 - x) * (1.0 - x) /
                   (1.0 - 2.0 * (x + eps) + std::sqrt(1.0 + 4.0 * x * (1.0 - x) * (r - 1.0)));
}

// The two-phase specific volume of quality x at void fraction ε_v, mass
// densities ρV and ρL, ε added to ε_v and to 1 - ε_v:
//   v = x² / ((ε_v + ε) ρV) + (1 - x)² / ((1 - ε_v + ε) ρL).
inline double SlipSpecificVolume(double x, double voidFraction, double rhoV, double rhoL,
                                 double eps) {
  return x * x / ((voidFraction + eps) * rhoV) +
         (1.0 - x) * (1.0 - x) / ((1.0 - voidFraction + eps) * rhoL);
}

// The homogeneous specific volume of molar vapour and liquid fractions
// with molar densities, per mass: (vf / ρV + lf / ρL) / MW.
inline double HomogeneousVolume(double vf, double lf, double rhoV, double rhoL, double mw) {
  return (vf / rhoV + lf / rhoL) / mw;
}

// HolderSheet's start of a fit over the flashing inlet (it uses FitPoints).
inline void HolderSheet::startFlashingFit(const std::string& method, double pOut, double t[3],
                                          double p[3]) {
  const std::string fit = method + ".FIT_SPECVOL.";
  const double r = 8.314e-2;
  start({{fit + "P_T0", 1.15}, {fit + "RESID", 0.0}, {fit + "DERIV", 0.1}});
  const FitPressures guess = FitPoints(1.15, 1.15, pOut);
  p[0] = guess.p1, p[1] = guess.p2, p[2] = guess.p3;
  for (int k = 0; k < 3; ++k) {
    t[k] = 100.0 - 30.0 * (1.15 - p[k]);
    const std::string s = std::to_string(k + 1);
    const double v = 0.4 * r * (t[k] + 273.15) / p[k];
    start({{fit + "V_E" + s, v}, {fit + "VFE" + s, 0.4}, {fit + "LFE" + s, 0.6},
           {fit + "RHOLE" + s, 9.5}, {fit + "RHOVE" + s, p[k] / (r * (t[k] + 273.15))}});
  }
  start({{fit + "DV1", 0.4 * r * 373.0 * (1 / p[1] - 1 / p[0])},
         {fit + "DV2", 0.4 * r * 373.0 * (1 / p[2] - 1 / p[0])}});
}

}  // namespace relief_test
