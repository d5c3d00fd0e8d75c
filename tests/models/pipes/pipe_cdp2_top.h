// The two-point pipe with reverse flow built at top level, as "M" alone in
// a flowsheet: its references (DIAM, L, L_EQV, ...) become the flowsheet's
// stand-ins, set by path like its own members.  The inlet stream is fixed
// at a flow, temperature and pressure of one component, its enthalpy
// computed by the package at that state, so that the temperature the inlet
// element is tied by and the enthalpy the energy balance uses agree.
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "tests/platform/property_test_support.h"

namespace pipe_test {

// The package's enthalpy (kJ/kmol), molar density (kmol/m3) and molar
// weight of one component at T (C) and P (bar), as a vapour or a liquid.
struct FluidState {
  double h, rho, mw;
};
inline FluidState FluidAt(const char* component, bool vapour, double t, double p) {
  property_test::Alone w(vapour ? "PROPS_VAPOR" : "PROPS_LIQUID", {component}, vapour ? "Y" : "X");
  w.State(t, p, {1.0});
  EXPECT_TRUE(w.Solve().ok);
  return vapour ? FluidState{w.Get("HV"), w.Get("RHOV"), w.Get("MWV")}
                : FluidState{w.Get("HL"), w.Get("RHOL"), w.Get("MWL")};
}

class TopPipeCdp2 {
 public:
  using Values = std::vector<std::pair<std::string, double>>;
  using Options = std::vector<std::pair<std::string, KRValue>>;
  static constexpr double kPi = 3.141593;  // the flowsheet's PI

  // `component` alone; "Liquid-Only" or "Vapor-Only" by `vapour`, further
  // options by name, set before its one build.
  // With `polymer`, the list carries that polymer component too (none of
  // it in the feed), of segments ETH-SEG and BUT-SEG.
  TopPipeCdp2(const char* component, bool vapour, const Options& options = {},
              const char* polymer = nullptr)
      : component_(component), vapour_(vapour) {
    std::string list = std::string(component) + "\"";
    if (polymer) {
      list += std::string(polymer) + "\"";
      auto& options = fs.ComponentList("Default").OPTIONS;
      options.Set("POLYMER", KRValue(ZQ_StrSetValue((std::string(polymer) + "\"").c_str())));
      options.Set("SEGMENTS", KRValue(ZQ_StrSetValue("ETH-SEG\"BUT-SEG\"")));
    }
    fs.ComponentList("Default").SetComponents(list.c_str());
    EXPECT_NE(fs.AddModel("PIPE_CDP2", "M"), nullptr) << fs.Error();
    Options all = {{"VALIDPHASES", KRValue(vapour ? "Vapor-Only" : "Liquid-Only")},
                   {"HTOPT", KRValue("Adiabatic")},
                   {"HLDTYP", KRValue("Homogeneous")},
                   {"FRICTYP", KRValue("Homogeneous")}};
    all.insert(all.end(), options.begin(), options.end());
    for (const auto& [path, value] : all) EXPECT_TRUE(fs.SetValue("M." + path, value)) << path << ": " << fs.Error();
    EXPECT_TRUE(fs.Build().ok);
  }

  // What a holder supplies: the pipe's geometry, fixed.
  void Geometry(double diam, double length, double angle = 0.0, double rough = 4.5e-5) {
    diam_ = diam;
    Fix({{"DIAM", diam}, {"L", length}, {"L_EQV", length}, {"RUFF", rough}, {"EFF", 1.0},
         {"ANGLE", angle}, {"CERO_VEL", 122.0}});
  }
  // The inlet stream at `flow` (kmol/h), t, p.
  void Feed(double flow, double t, double p) {
    inlet = FluidAt(component_, vapour_, t, p);
    const std::string z = "IN_F_Z(\"" + std::string(component_) + "\")";
    Fix({{"IN_F_F", flow}, {"IN_F_T", t}, {"IN_F_P", p}, {"IN_F_H", inlet.h}, {z, 1.0}, {"IN_F_AV", 1.0},
         {"IN_F_SLIP", 1.0}});
    Start(flow, t, p);
  }
  // Driven by the pressures from a solved state: the outlet pressure
  // fixed at `pOut`, the flow left to follow.
  void DriveBy(double pOut) {
    Free("IN_F_F");
    Fix({{"OUT_P_P", pOut}});
    EXPECT_TRUE(fs.Build().ok);
  }
  // Start values near the answer at `flow` and the inlet state.
  void Start(double flow, double t, double p) {
    const double area = kPi / 4 * diam_ * diam_, rho = inlet.rho, vel = flow / (3600 * area * rho);
    Set({{"IN_F_F", flow}, {"OUT_P_F", flow}, {"AREA_PIPE", area}, {"RHO_IN", rho}, {"RHO_OUT", rho},
         {"MW", inlet.mw}, {"MW_OUT", inlet.mw}, {"VEL_IN", vel}, {"VEL", vel}, {"VEL_IN_ABS", std::fabs(vel)},
         {"VEL_ABS", std::fabs(vel)}, {"FVOL", flow / rho}, {"RHOM_OUT", rho * inlet.mw}, {"T_IN", t},
         {"T_OUT", t}, {"P_IN", p}, {"P_OUT", p}, {"H_IN", inlet.h}, {"H_OUT", inlet.h}});
  }
  bool Solve() {
    const zek::SolveResult r = zek::SolveSteadyState(fs);
    EXPECT_TRUE(r.ok) << r.message;
    return r.ok;
  }

  void Fix(const Values& values) {
    for (const auto& [path, value] : values) {
      EXPECT_TRUE(fs.SetValue("M." + path, KRValue(value))) << path << ": " << fs.Error();
      EXPECT_TRUE(fs.SetSpec("M." + path, ZQ_Fixed)) << path << ": " << fs.Error();
    }
  }
  void Free(const std::string& path) { EXPECT_TRUE(fs.SetSpec("M." + path, ZQ_Free)) << path; }
  void Set(const Values& values) {
    for (const auto& [path, value] : values)
      EXPECT_TRUE(fs.SetValue("M." + path, KRValue(value))) << path << ": " << fs.Error();
  }
  double Get(const std::string& path) {
    auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path));
    EXPECT_NE(q, nullptr) << path;
    return q ? q->Value() : std::nan("");
  }

  zek::Flowsheet fs;
  FluidState inlet{};

 private:
  const char* component_;
  bool vapour_;
  double diam_ = 0.1;
};

}  // namespace pipe_test
