// Variable and parameter types of the base library.
//
// Units are those the models' global constants imply: temperature in °C
// (absolute and reference temperatures in K), pressure in bar, molar flow
// in kmol/h, mass flow in kg/h, volume flow in m³/h, energy in GJ (duties
// in GJ/h, molar enthalpy in GJ/kmol, activation energy in GJ/kmol), mass
// enthalpy in MJ/kg, molar heat capacity and entropy in kJ/(kmol·K), mass
// heat capacity in kJ/(kg·K), UA in kW/K, film coefficients in kW/(m²·K),
// heat flux in kW/m² (per pipe length in W/m), thermal conductivity in
// W/(m·K), densities in kg/m³ and kmol/m³, viscosity in cP, surface tension
// in N/m, head in kJ/kg, power in kW, speed in rpm, time in hours (model
// time scaled by the time scaler), lengths in m.
//
// Further notes: README.md in this folder, section "variable_types.h".
#pragma once
#include "boundary/shared_templates.h"
#include "platform/zek/zek.h"

// What a given value of a type may be: at least its lower bound (the
// solver's bounds otherwise), only above it, or within both bounds.
enum class ZQ_Range { Bounds, AboveLower, Fraction };

// A real variable type with a default value, bounds and scale.  Derived
// types of other libraries may override single defaults (ZQ_VOLUME_HX over
// ZQ_VOLUME), building this base with the construct flag false.
template <class Self>
class ZQ_VariableType : public ZQ_REALVARIABLE {
 public:
  const ZQ_Value* ZQ_DefaultVALUE() const override {
    static const ZQ_Value v(KRValue(Self::kValue));
    return &v;
  }
  const ZQ_Value* ZQ_DefaultLOWER() const override {
    static const ZQ_Value v(KRValue(Self::kLower));
    return &v;
  }
  const ZQ_Value* ZQ_DefaultUPPER() const override {
    static const ZQ_Value v(KRValue(Self::kUpper));
    return &v;
  }
  const ZQ_Value* ZQ_DefaultSCALE() const override {
    static const ZQ_Value v(KRValue(Self::kScale));
    return &v;
  }
  const char* ZQ_TypeName() const override { return Self::kTypeName; }
  bool ZQ_AboveLower() const override { return Self::kRange == ZQ_Range::AboveLower; }
  bool ZQ_UpperIsLimit() const override { return Self::kRange == ZQ_Range::Fraction; }

 protected:
  ZQ_VariableType() : ZQ_REALVARIABLE(false) {}
};

// The scale of a type declared without one is 1.
constexpr double ZQ_TypeScale() { return 1.0; }
constexpr double ZQ_TypeScale(double scale) { return scale; }

// ZQ_VARIABLE_TYPE(NAME, VALUE, LOWER, UPPER) or, with a typical size far
// from 1, ZQ_VARIABLE_TYPE(NAME, VALUE, LOWER, UPPER, SCALE).
#define ZQ_VARIABLE_TYPE(NAME, VALUE, LOWER, UPPER, ...) \
  ZQ_VARIABLE_TYPE_OF(NAME, ZQ_Range::Bounds, VALUE, LOWER, UPPER, __VA_ARGS__)
// A quantity that is only ever above its lower bound (0): a given value
// at or below it is refused before a solve.
#define ZQ_POSITIVE_TYPE(NAME, VALUE, LOWER, UPPER, ...) \
  ZQ_VARIABLE_TYPE_OF(NAME, ZQ_Range::AboveLower, VALUE, LOWER, UPPER, __VA_ARGS__)
// A fraction: a given value outside [LOWER, UPPER] is refused.
#define ZQ_FRACTION_TYPE(NAME, VALUE, LOWER, UPPER, ...) \
  ZQ_VARIABLE_TYPE_OF(NAME, ZQ_Range::Fraction, VALUE, LOWER, UPPER, __VA_ARGS__)
#define ZQ_VARIABLE_TYPE_OF(NAME, RANGE, VALUE, LOWER, UPPER, ...)          \
  class NAME : public ZQ_VariableType<NAME> {                               \
   public:                                                                  \
    static constexpr ZQ_Range kRange = RANGE;                               \
    static constexpr double kValue = VALUE;                                 \
    static constexpr double kLower = LOWER;                                 \
    static constexpr double kUpper = UPPER;                                 \
    static constexpr double kScale = ZQ_TypeScale(__VA_ARGS__);             \
    static constexpr const char* kTypeName = #NAME;                         \
    explicit NAME(bool construct = true) {                                  \
      if (construct) InitializeSystemAttributes();                          \
    }                                                                       \
    NAME& operator*() { return *this; }                                     \
  };                                                                        \
  VR_SHARED_TEMPLATE(ZQ_VariableType<NAME>)

// --- temperatures -------------------------------------------------------------
// Only above absolute zero (-273.15 °C): the properties divide by the
// absolute temperature T + 273.15.
ZQ_VARIABLE_TYPE_OF(ZQ_TEMPERATURE, ZQ_Range::AboveLower, 25.0, -273.15, 5000.0, 100.0)
// Absolute temperatures (K): models divide by them.
ZQ_POSITIVE_TYPE(ZQ_TEMPERATURE_ABS, 298.15, 0.0, 5273.15, 100.0)
// Reference temperature of a rate constant (K); the kinetics structures
// leave their TR_ arrays at this default.
ZQ_POSITIVE_TYPE(ZQ_REFTEMP, 298.15, 0.0, 5273.15, 100.0)
// Signed: the log-mean difference is medium minus process.
ZQ_VARIABLE_TYPE(ZQ_TEMP_DIFF, 0.0, -1e4, 1e4)

// --- pressures ----------------------------------------------------------------
// Absolute: none is at 0 bar or below, and the properties divide by it (a
// gas's density, a fugacity's logarithm).  A gauge pressure or a drop is
// a difference (ZQ_PRESS_DIFF below).
ZQ_POSITIVE_TYPE(ZQ_PRESSURE, 1.01325, 0.0, 1e4)
// Differences, drops and rises turn over when the flow reverses.
ZQ_VARIABLE_TYPE(ZQ_PRESS_DIFF, 0.0, -1e4, 1e4)
ZQ_VARIABLE_TYPE(ZQ_PRESS_DROP, 0.0, -1e4, 1e4)
ZQ_VARIABLE_TYPE(ZQ_PRESS_RISE, 0.0, -1e4, 1e4)
// Coefficients of pressure-drop laws; the stage divides by its orifice
// coefficient C0.
ZQ_VARIABLE_TYPE(ZQ_PRESS_DROP_COEFF, 1.0, 0.0, 1e20)
ZQ_VARIABLE_TYPE(ZQ_PRESS_DROP_COEFF2, 1.0, 0.0, 1e20)

// --- flows --------------------------------------------------------------------
// Port flows: some models keep ZQ_FLOW_MOL when the flow reverses.
ZQ_VARIABLE_TYPE(ZQ_FLOW_MOL, 10.0, -1e10, 1e10, 100.0)
// The trailing-underscore types are signed rates: component generation,
// polymer reaction rates, a stage's vapour mass flow that may reverse.
ZQ_VARIABLE_TYPE(ZQ_FLOW_MOL_, 0.0, -1e10, 1e10)
ZQ_VARIABLE_TYPE(ZQ_FLOW_MOL_LIQ, 10.0, 0.0, 1e10, 100.0)
ZQ_VARIABLE_TYPE(ZQ_FLOW_MOL_VAP, 10.0, 0.0, 1e10, 100.0)
ZQ_VARIABLE_TYPE(ZQ_FLOW_MOL_REV, 10.0, -1e10, 1e10, 100.0)
ZQ_VARIABLE_TYPE(ZQ_FLOW_MOL_LIQ_REV, 10.0, -1e10, 1e10, 100.0)
ZQ_VARIABLE_TYPE(ZQ_FLOW_MOL_VAP_REV, 10.0, -1e10, 1e10, 100.0)
ZQ_VARIABLE_TYPE(ZQ_FLOW_MASS, 1000.0, 0.0, 1e12, 1000.0)
ZQ_VARIABLE_TYPE(ZQ_FLOW_MASS_, 1000.0, -1e12, 1e12, 1000.0)
ZQ_VARIABLE_TYPE(ZQ_FLOW_MASS_LIQ, 1000.0, 0.0, 1e12, 1000.0)
ZQ_VARIABLE_TYPE(ZQ_FLOW_MASS_VAP, 1000.0, 0.0, 1e12, 1000.0)
ZQ_VARIABLE_TYPE(ZQ_FLOW_MASS_REV, 1000.0, -1e12, 1e12, 1000.0)
ZQ_VARIABLE_TYPE(ZQ_FLOW_VOL, 1.0, 0.0, 1e10)
ZQ_VARIABLE_TYPE(ZQ_FLOW_VOL_LIQ, 1.0, 0.0, 1e10)
ZQ_VARIABLE_TYPE(ZQ_FLOW_VOL_VAP, 1.0, 0.0, 1e10)
ZQ_VARIABLE_TYPE(ZQ_FLOW_VOL_REV, 1.0, -1e10, 1e10)
// Volume flow per shaft speed (m³/h per rpm), a pump-curve coordinate.
ZQ_VARIABLE_TYPE(ZQ_FLOW_VOL_RPM, 0.01, -1e20, 1e20, 0.01)
// Mass flux in kg/(m²·s), as the relief and flooding equations use it;
// relief areas are flows divided by it.
ZQ_VARIABLE_TYPE(ZQ_FLUX_MASS, 100.0, 0.0, 1e8, 100.0)

// --- composition and phase fractions ------------------------------------------
ZQ_FRACTION_TYPE(ZQ_MOLEFRACTION, 0.5, 0.0, 1.0)
// True-component mole fractions, which may leave [0, 1].
ZQ_VARIABLE_TYPE(ZQ_MOLEFRACTION_WIDE, 0.5, -10.0, 10.0)
ZQ_FRACTION_TYPE(ZQ_MASSFRACTION, 0.5, 0.0, 1.0)
// Also efficiencies, which models divide by.
ZQ_FRACTION_TYPE(ZQ_FRACTION, 0.5, 0.0, 1.0)
// Signed fraction: an end velocity over the sonic velocity.
ZQ_VARIABLE_TYPE(ZQ_FRACTIONPOSNEG, 0.0, -1.0, 1.0)
ZQ_FRACTION_TYPE(ZQ_LIQFRACTION, 0.5, 0.0, 1.0)
ZQ_FRACTION_TYPE(ZQ_VAPFRACTION, 0.5, 0.0, 1.0)
// The models read a value above 1 as "no liquid".
ZQ_VARIABLE_TYPE(ZQ_VAPFRACTION_WIDE, 0.5, -10.0, 10.0)

// --- energy -------------------------------------------------------------------
// Molar enthalpies on the heat-of-formation basis, GJ/kmol.
ZQ_VARIABLE_TYPE(ZQ_ENTH_MOL, 0.0, -1e6, 1e6, 0.1)
ZQ_VARIABLE_TYPE(ZQ_ENTH_MOL_LIQ, 0.0, -1e6, 1e6, 0.1)
ZQ_VARIABLE_TYPE(ZQ_ENTH_MOL_VAP, 0.0, -1e6, 1e6, 0.1)
ZQ_VARIABLE_TYPE(ZQ_ENTH_MOL_SOL, 0.0, -1e6, 1e6, 0.1)
// MJ/kg: the models convert it with MJ_TO_GJ.
ZQ_VARIABLE_TYPE(ZQ_ENTH_MASS, 0.0, -1e6, 1e6)
// Duty, GJ/h.
ZQ_VARIABLE_TYPE(ZQ_ENTHFLOW, 0.0, -1e10, 1e10)
// Energy holdup, GJ.
ZQ_VARIABLE_TYPE(ZQ_HOLDUP_HEAT, 0.0, -1e10, 1e10)
ZQ_VARIABLE_TYPE(ZQ_ENTR_MOL, 0.0, -1e6, 1e6, 100.0)
ZQ_VARIABLE_TYPE(ZQ_ENTR_MOL_LIQ, 0.0, -1e6, 1e6, 100.0)
ZQ_VARIABLE_TYPE(ZQ_ENTR_MOL_VAP, 0.0, -1e6, 1e6, 100.0)
ZQ_VARIABLE_TYPE(ZQ_CP_MOL, 100.0, 0.0, 1e6, 100.0)
ZQ_VARIABLE_TYPE(ZQ_CV_MOL, 100.0, 0.0, 1e6, 100.0)
ZQ_VARIABLE_TYPE(ZQ_CP_MASS, 2.0, 0.0, 1e3)
ZQ_VARIABLE_TYPE(ZQ_CP_MASS_LIQ, 2.0, 0.0, 1e3)

// --- heat transfer ------------------------------------------------------------
ZQ_VARIABLE_TYPE(ZQ_HEAT_TRANS_COEFF, 1.0, 0.0, 1e5)
ZQ_VARIABLE_TYPE(ZQ_HT_COEF_AREA, 100.0, 0.0, 1e10, 100.0)
ZQ_VARIABLE_TYPE(ZQ_HEAT_FLUX, 0.0, -1e10, 1e10)
// W/m: the pipes divide it by UCF15 to get kW/m.
ZQ_VARIABLE_TYPE(ZQ_HEAT_FLUX_LIN, 0.0, -1e10, 1e10)
// W/(m·K): the wall resistance divides by it.
ZQ_VARIABLE_TYPE(ZQ_CONDUCTIVITY, 50.0, 0.0, 1e5)

// --- densities, molar weight, specific volumes --------------------------------
ZQ_POSITIVE_TYPE(ZQ_DENS_MOL, 1.0, 0.0, 1e5)
ZQ_POSITIVE_TYPE(ZQ_DENS_MOL_LIQ, 10.0, 0.0, 1e5, 10.0)
ZQ_POSITIVE_TYPE(ZQ_DENS_MOL_VAP, 0.05, 0.0, 1e5, 0.1)
ZQ_POSITIVE_TYPE(ZQ_DENS_MASS, 100.0, 0.0, 1e6, 100.0)
ZQ_POSITIVE_TYPE(ZQ_DENS_MASS_LIQ, 1000.0, 0.0, 1e6, 1000.0)
ZQ_POSITIVE_TYPE(ZQ_DENS_MASS_VAP, 1.0, 0.0, 1e6)
// kg/kmol; polymers reach far beyond monomers.
ZQ_POSITIVE_TYPE(ZQ_MOLWEIGHT, 50.0, 0.0, 1e10, 100.0)
ZQ_VARIABLE_TYPE(ZQ_VOL_MOL, 1.0, 0.0, 1e6)
ZQ_VARIABLE_TYPE(ZQ_VOL_MOL_LIQ, 0.1, 0.0, 1e6, 0.1)
// Specific volume, m³/kg.
ZQ_VARIABLE_TYPE(ZQ_VOL_MASS, 0.1, 0.0, 1e6, 0.1)
// kmol/m³.
ZQ_VARIABLE_TYPE(ZQ_CONC_MOLE, 1.0, 0.0, 1e5)

// --- holdups ------------------------------------------------------------------
ZQ_VARIABLE_TYPE(ZQ_HOLDUP_MOL, 10.0, 0.0, 1e10, 10.0)
ZQ_VARIABLE_TYPE(ZQ_HOLDUP_MOL_LIQ, 10.0, 0.0, 1e10, 10.0)
ZQ_VARIABLE_TYPE(ZQ_HOLDUP_MOL_VAP, 1.0, 0.0, 1e10)
ZQ_VARIABLE_TYPE(ZQ_HOLDUP_MASS, 1000.0, 0.0, 1e12, 1000.0)
ZQ_VARIABLE_TYPE(ZQ_MASS, 1000.0, 0.0, 1e12, 1000.0)
// Momentum of a pipe point, signed with the flow.
ZQ_VARIABLE_TYPE(ZQ_MOMENTUM, 0.0, -1e20, 1e20)

// --- geometry and transport ---------------------------------------------------
ZQ_VARIABLE_TYPE(ZQ_LENGTH, 1.0, 0.0, 1e6)
// A length difference (downcomer head loss), signed.
ZQ_VARIABLE_TYPE(ZQ_LENGTH_DELTA, 0.0, -1e6, 1e6)
ZQ_VARIABLE_TYPE(ZQ_AREA, 1.0, 0.0, 1e8)
ZQ_VARIABLE_TYPE(ZQ_VOLUME, 1.0, 0.0, 1e10)
// Inclination in radians.
ZQ_VARIABLE_TYPE(ZQ_ANGLE_RAD, 0.0, -6.283185307179586, 6.283185307179586)
// The pipes set the lower bound of ZQ_VELOCITY to 0 themselves.
ZQ_VARIABLE_TYPE(ZQ_VELOCITY, 1.0, 0.0, 1e5)
ZQ_VARIABLE_TYPE(ZQ_VELOCITY_REV, 1.0, -1e5, 1e5)
// Shaft speed, rpm; curves divide flows by it.
ZQ_VARIABLE_TYPE(ZQ_VEL_ANGULAR, 1000.0, 0.0, 1e6, 1000.0)
ZQ_VARIABLE_TYPE(ZQ_VISC_LIQ, 1.0, 0.0, 1e10)
ZQ_VARIABLE_TYPE(ZQ_VISC_VAP, 0.01, 0.0, 1e10, 0.01)
ZQ_VARIABLE_TYPE(ZQ_SURF_TENS, 0.02, 0.0, 10.0, 0.01)
// Darcy's factor: 64/Re where the flow is laminar, which at rest (the
// friction routine rounds |Re| off below 1e-3) is 1.7e5; the bound holds it
// there.
ZQ_VARIABLE_TYPE(ZQ_FRICFACTOR, 0.02, 0.0, 1e8, 0.01)
// 1/m; only ever above 0: the flooding correlations divide by it or take
// a fractional power of it.
ZQ_POSITIVE_TYPE(ZQ_PACKINGFACTOR, 100.0, 0.0, 1e5, 100.0)
// A stage's additive pressure term and the phase factors of the entropy
// flashes, either sign.
ZQ_VARIABLE_TYPE(ZQ_PHASEFACTOR, 1.0, -1e20, 1e20)

// --- pumps and compressors (curve coordinates) --------------------------------
ZQ_VARIABLE_TYPE(ZQ_HEAD, 1.0, -1e20, 1e20)
ZQ_VARIABLE_TYPE(ZQ_POWER, 10.0, -1e20, 1e20)

// --- time, ratios, numbers ----------------------------------------------------
// Hours; time constants are divided by.
ZQ_VARIABLE_TYPE(ZQ_TIME_, 1.0, 0.0, 1e20)
ZQ_VARIABLE_TYPE(ZQ_RATIO_, 1.0, 0.0, 1e20)
// Valve openings start half open, clear of a shut valve's zero flow.
ZQ_VARIABLE_TYPE(ZQ_PERCENT, 50.0, -1e20, 1e20)
ZQ_VARIABLE_TYPE(ZQ_PERCENTU, 0.0, -1e20, 1e20)
// A fixed number: tube counts, roughness, fittings counts.
ZQ_VARIABLE_TYPE(ZQ_CONSTANT, 1.0, -1e20, 1e20)
ZQ_VARIABLE_TYPE(ZQ_NOTYPE, 1.0, -1e20, 1e20)
// Reynolds numbers and other positive numbers.
ZQ_VARIABLE_TYPE(ZQ_POSITIVE, 1.0, 0.0, 1e20)
// Rate constants, orders, moments: an unset order means first order.
ZQ_VARIABLE_TYPE(ZQ_POS_LARGE, 1.0, 0.0, 1e20)
// Affinity exponents, conversion factors, pressure ratios.
ZQ_VARIABLE_TYPE(ZQ_POS_SMALL, 1.0, 0.0, 1e4)
// Negative where species are consumed.
ZQ_VARIABLE_TYPE(ZQ_NEG_SMALL, 0.0, -1e10, 1e10)

// --- reactions ----------------------------------------------------------------
// Rates, kmol/h and kg/h, signed.
ZQ_VARIABLE_TYPE(ZQ_REACTION, 0.0, -1e10, 1e10)
ZQ_VARIABLE_TYPE(ZQ_REACTION_MASS, 0.0, -1e12, 1e12)
// GJ/kmol.
ZQ_VARIABLE_TYPE(ZQ_ENERGY_ACT, 0.0, -1e6, 1e6, 0.1)
// m³/kmol; 0 leaves the rate independent of pressure.
ZQ_VARIABLE_TYPE(ZQ_VOL_ACT, 0.0, -1e6, 1e6, 0.01)

// --- polymers -----------------------------------------------------------------
// Segment flows and the zeroth and SMOM moments (SMOM is called the first
// moment in some texts and the second in others); average chain lengths
// divide by them.
ZQ_VARIABLE_TYPE(ZQ_SEG_MASS, 1.0, 0.0, 1e20)
ZQ_VARIABLE_TYPE(ZQ_ZMOM_MASS, 1.0, 0.0, 1e20)
ZQ_VARIABLE_TYPE(ZQ_SMOM_MASS, 1.0, 0.0, 1e20)
ZQ_VARIABLE_TYPE(ZQ_POLATTRIBUTES, 1.0, 0.0, 1e20)
ZQ_VARIABLE_TYPE(ZQ_POLATTRATES, 0.0, -1e20, 1e20)

// --- parameter and text types -------------------------------------------------

// Seconds per model time unit; accumulations are multiplied by
// 3600 / TIMESCALER to give rates per hour.  Only ever above 0: at 0 the
// factor has no value, below it time would run backwards.
class ZQ_TIMESCALERPARAMETER : public ZQ_REALPARAMETER {
 public:
  explicit ZQ_TIMESCALERPARAMETER(bool construct = true) : ZQ_REALPARAMETER(false) {
    if (construct) InitializeSystemAttributes();
  }
  const ZQ_Value* ZQ_DefaultVALUE() const override {
    static const ZQ_Value v(KRValue(3600.0));
    return &v;
  }
  bool ZQ_OnlyPositive() const override { return true; }
  ZQ_TIMESCALERPARAMETER& operator*() { return *this; }
};

// A logical parameter that is false unless set (the connection flag of a
// port).
class ZQ_FalseLOGICALPARAMETER : public ZQ_LOGICALPARAMETER {
 public:
  explicit ZQ_FalseLOGICALPARAMETER(bool construct = true) : ZQ_LOGICALPARAMETER(false) {
    if (construct) InitializeSystemAttributes();
  }
  const ZQ_Value* ZQ_DefaultVALUE() const override {
    static const ZQ_Value v(KRValue(false));
    return &v;
  }
  ZQ_FalseLOGICALPARAMETER& operator*() { return *this; }
};

// A component name; any text, empty until set.
class ZQ_COMPONENTS : public ZQ_STRINGPARAMETER {
 public:
  explicit ZQ_COMPONENTS(bool construct = true) : ZQ_STRINGPARAMETER(false) {
    if (construct) InitializeSystemAttributes();
  }
  ZQ_COMPONENTS& operator*() { return *this; }
};
