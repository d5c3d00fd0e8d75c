// The built-in component table: pure-component constants of common
// components and the ideal-gas functions built on them.
//
// Units follow the rest of the system: temperatures passed to the functions
// in °C (except IdealGasCp, which takes K like its polynomial), pressure in
// bar, molar enthalpy in GJ/kmol, molar weight in kg/kmol. The constants in
// the table keep their natural units (K, bar, kJ/(kmol·K), GJ/kmol).
//
// Further notes: README.md in this folder, section "components.h".
#pragma once
#include <span>
#include <string>
#include <vector>

namespace ferrant {

inline constexpr double kGasConstant = 8.31446261815324;  // kJ/(kmol·K)
inline constexpr double kReferenceTemperature = 298.15;  // K (25 °C)
inline constexpr double kReferencePressure = 1.01325;    // bar
inline constexpr double kCpTmin = 273.0;                 // K
inline constexpr double kCpTmax = 1500.0;                // K
inline constexpr int kMaxAliases = 6;

struct ComponentData {
  const char* name;                  // canonical name, upper case
  const char* aliases[kMaxAliases];  // other names; unused entries null
  double mw;     // molar weight, kg/kmol
  double tc;     // critical temperature, K
  double pc;     // critical pressure, bar
  double omega;  // acentric factor
  double tb;     // normal boiling point, K (CO2, which sublimes at
                 // 1.01325 bar, has its triple point: 216.58 K, 5.185 bar)
  double dhvap;  // heat of vaporisation at tb, GJ/kmol
  double dhf;    // heat of formation of the ideal gas at 25 °C, GJ/kmol
  double cp[4];  // ideal-gas Cp coefficients A, B, C, D (see above)
  double vp[4];  // Wagner coefficients A, B, C, D (see above)
  double vpTmin;   // lower end of the vapour-pressure range, K
  double rhoRef;   // saturated liquid molar density at tRhoRef, kmol/m³
  double tRhoRef;  // K: 25 °C where the liquid exists there, else tb
  double zra;      // Rackett parameter of the anchored form
};

// The component (measured or pseudo) with this name or alias, case
// ignored; null when unknown
// (or when the name is null).
const ComponentData* FindComponent(const char* nameOrAlias);

// The components of these names or aliases, in order, into `out`; false
// (with `out` partly filled) as soon as one is unknown.
bool FindComponents(const std::vector<std::string>& namesOrAliases,
                    std::vector<const ComponentData*>& out);

// Every measured component of the table, in table order (molecules only).
std::span<const ComponentData> AllComponents();

// The pseudo-components, kept apart from the measured table: "PE" (alias
// "POLYETHYLENE"), a polymer counted per repeat unit, and "CAT" (alias
// "ZN-CATALYST"), a catalyst. Their constants are pseudo data that keep
// every derived property finite from 0 to 300 °C with negligible vapour
// pressure; FindComponent and FindComponents find them like any other.
std::span<const ComponentData> PseudoComponents();

// The canonical names of all components, in table order.
std::vector<const char*> ComponentNames();

// Ideal-gas heat capacity at tK (kelvin), kJ/(kmol·K).
double IdealGasCp(const ComponentData& c, double tK);

// Ideal-gas molar enthalpy at tC (°C), GJ/kmol, on the reference above.
double IdealGasEnthalpy(const ComponentData& c, double tC);

// Ideal-gas molar entropy at tC (°C) and pBar, kJ/(kmol·K); zero at
// 25 °C and 1.01325 bar.
double IdealGasEntropy(const ComponentData& c, double tC, double pBar);

// Vapour pressure at tC (°C), bar; 0 at or below absolute zero.
double VapourPressure(const ComponentData& c, double tC);

// Heat of vaporisation at tC (°C), GJ/kmol.
double HeatOfVaporisation(const ComponentData& c, double tC);

// Saturated liquid molar density at tC (°C), kmol/m³.
double LiquidMolarDensity(const ComponentData& c, double tC);

// The same correlations with their temperature slopes, at tK (kelvin), for
// the property package's analytic derivatives; the functions above take
// their values from these.
//   ln(Psat/pc) = Wagner sum / Tr and its slope (per K);
void LnReducedVapourPressure(const ComponentData& c, double tK, double& lnPr, double& dlnPr);
//   the Watson heat of vaporisation, GJ/kmol, with its first and second
//   slopes (zero from tc up).
void HeatOfVaporisationSlopes(const ComponentData& c, double tK, double& h, double& dh,
                              double& d2h);

}  // namespace ferrant
