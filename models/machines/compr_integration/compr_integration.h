// Compression path integration (ZQ_COMPRINTEGRATION): a sub-model of a
// compressor block, with no ports of its own.  It divides the path from
// the block's suction to its discharge into NINTERVALS intervals (points 1
// to NINTERVALS + 1), steps the pressure by equal rises ("Equal DelP") or
// equal ratios ("Equal PRatio"), evaluates the fluid at every interior
// point through one property sub-model of the kind the block's VALIDPHASES
// selects, gives every point a compressibility factor and every interval a
// polytropic exponent and a head (direct trapezoidal integration or the N
// method), and makes the block's POLYHEAD the sum of the interval heads.
// The N method's head is Z R T / MW (r^NR - 1) / NR, written so that it
// keeps its isothermal limit Z R T / MW ln r as NR goes to 0 (the product
// HEAD NR = Z R T / MW (r^NR - 1) holds there whatever the head, and an
// isothermal interval with no head would be a root of that product
// form).  What the holder supplies, what the equations leave out and the
// refusals: models/machines/README.md.
#pragma once
#include "framework/framework.h"
#include "models/machines/compr_integration/compr_integration_options.h"
#include "platform/base/free_water_models.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"
#include "platform/base/variable_types.h"

class ZQ_COMPRINTEGRATION : public ZQ_Frame<ZQ_COMPRINTEGRATION, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_COMPRINTEGRATION(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model COMPRINTEGRATION\t2006.5"; }

  ZQ_Global<ZQ_REALPARAMETER> EPS;
  ZQ_Global<ZQ_REALPARAMETER> UCF12;
  ZQ_Global<ZQ_REALPARAMETER> UCF15;
  ZQ_Global<ZQ_REALPARAMETER> UCF18;
  ZQ_Global<ZQ_REALPARAMETER> UCF3;
  ZQ_Global<ZQ_REALPARAMETER> UEC4;
  ZQ_External<ZQ_ENTH_MOL> H_IN;
  ZQ_External<ZQ_ENTH_MOL> H_OUT;
  ZQ_External<ZQ_MOLWEIGHT> MW;
  ZQ_External<ZQ_PRESSURE> P_IN;
  ZQ_External<ZQ_PRESSURE> P_OUT;
  ZQ_External<ZQ_FRACTION> PEFF;
  ZQ_External<ZQ_HEAD> POLYHEAD;
  ZQ_External<ZQ_DENS_MOL> RHO_IN;
  ZQ_External<ZQ_DENS_MOL> RHO_OUT;
  ZQ_External<ZQ_TEMPERATURE> T_IN;
  ZQ_External<ZQ_TEMPERATURE> T_OUT;
  ZQ_External<ZQ_STRINGPARAMETER> VALIDPHASES;
  ZQ_External<ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>> Z;
  ZQ_COMPRINTEGRATIONSTEP INTEGRATIONSTEP;
  ZQ_COMPRINTEGRATIONMETHOD INTEGRATIONMETHOD;
  ZQ_INTEGERPARAMETER NINTERVALS;
  ZQ_INTEGERSET NPOINTS;
  ZQ_INTEGERSET NINTVL;
  ZQ_REALVARIABLE PRATIOSTEP;
  ZQ_REALVARIABLE PRATIOLASTSTEP;
  ZQ_ARRAY_I<ZQ_PRESSURE, ZQ_PRESSURE> PRES;
  ZQ_ARRAY_I<ZQ_TEMPERATURE, ZQ_TEMPERATURE> TEMP;
  ZQ_DENS_MOL_LIQ RHOL_IN;
  ZQ_DENS_MOL_LIQ RHOL1_IN;
  ZQ_DENS_MOL_LIQ RHOL2_IN;
  ZQ_DENS_MOL_LIQ RHOL_OUT;
  ZQ_DENS_MOL_LIQ RHOL1_OUT;
  ZQ_DENS_MOL_LIQ RHOL2_OUT;
  ZQ_DENS_MOL_VAP RHOV_IN;
  ZQ_DENS_MOL_VAP RHOV_OUT;
  ZQ_ARRAY_I<ZQ_DENS_MOL, ZQ_DENS_MOL> RHO;
  ZQ_ARRAY_I<ZQ_DENS_MOL_LIQ, ZQ_DENS_MOL_LIQ> RHOL;
  ZQ_ARRAY_I<ZQ_DENS_MOL_LIQ, ZQ_DENS_MOL_LIQ> RHOL1;
  ZQ_ARRAY_I<ZQ_DENS_MOL_LIQ, ZQ_DENS_MOL_LIQ> RHOL2;
  ZQ_ARRAY_I<ZQ_DENS_MOL_VAP, ZQ_DENS_MOL_VAP> RHOV;
  ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE> ZC;
  ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE> N;
  ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE> NR;
  ZQ_ARRAY_I<ZQ_HEAD, ZQ_HEAD> HEAD;
  ZQ_ENTH_MOL_LIQ HL_IN;
  ZQ_ENTH_MOL_LIQ HL1_IN;
  ZQ_ENTH_MOL_LIQ HL2_IN;
  ZQ_ENTH_MOL_LIQ HL_OUT;
  ZQ_ENTH_MOL_LIQ HL1_OUT;
  ZQ_ENTH_MOL_LIQ HL2_OUT;
  ZQ_ENTH_MOL_VAP HV_IN;
  ZQ_ENTH_MOL_VAP HV_OUT;
  ZQ_ARRAY_I<ZQ_ENTH_MOL, ZQ_ENTH_MOL> H;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_LIQ, ZQ_ENTH_MOL_LIQ> HL;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_LIQ, ZQ_ENTH_MOL_LIQ> HL1;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_LIQ, ZQ_ENTH_MOL_LIQ> HL2;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_VAP, ZQ_ENTH_MOL_VAP> HV;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWL;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWL1;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWL2;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWV;
  ZQ_MOLWEIGHT MWL_IN;
  ZQ_MOLWEIGHT MWL1_IN;
  ZQ_MOLWEIGHT MWL2_IN;
  ZQ_MOLWEIGHT MWV_IN;
  ZQ_MOLWEIGHT MW_OUT;
  ZQ_MOLWEIGHT MWL_OUT;
  ZQ_MOLWEIGHT MWL1_OUT;
  ZQ_MOLWEIGHT MWL2_OUT;
  ZQ_MOLWEIGHT MWV_OUT;
  ZQ_PRESS_DIFF DELP;
  ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X;
  ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1;
  ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X2;
  ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X_IN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1_IN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X2_IN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y_IN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X_OUT;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1_OUT;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X2_OUT;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y_OUT;
  ZQ_FRACTION VF_IN;
  ZQ_FRACTION VF_OUT;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> VF;
  ZQ_FRACTION LF_IN;
  ZQ_FRACTION LF_OUT;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> LF;
  ZQ_FRACTION LF1_IN;
  ZQ_FRACTION LF1_OUT;
  ZQ_FRACTION LF2_IN;
  ZQ_FRACTION LF2_OUT;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> LF1;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> LF2;
  ZQ_ARRAY_II<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAP;
  ZQ_INTEGERSET ZQ_PVAP_SET1;
  ZQ_INTEGERSET ZQ_PVAP_SET2;
  ZQ_ARRAY_II<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2;
  ZQ_INTEGERSET ZQ_PFLASH2_SET1;
  ZQ_INTEGERSET ZQ_PFLASH2_SET2;
  ZQ_ARRAY_II<ZQ_PROPS_FLASH2W, ZQ_PROPS_FLASH2W> PFLASH2W;
  ZQ_INTEGERSET ZQ_PFLASH2W_SET1;
  ZQ_INTEGERSET ZQ_PFLASH2W_SET2;
  ZQ_ARRAY_II<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3;
  ZQ_INTEGERSET ZQ_PFLASH3_SET1;
  ZQ_INTEGERSET ZQ_PFLASH3_SET2;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);

  // The path from the holder's ends: the pressures by the step rule, the
  // interior temperatures marched from the suction interval by interval
  // at the efficiency (the holder's, else the one shot to end the march
  // at the discharge), beside a three-phase end under two liquids their
  // enthalpies so shot, each point's flash started at its enthalpy, or on
  // the polytropic line through the two ends (ln T linear in ln P) where
  // no march is made or lands, each point's state from its property
  // sub-model, then the exponents and heads of every interval.
  void starts(vandor::Starter& s);

  // The sum of the interval heads over 1..NINTERVALS.
  double Sigma329348472();

  VR_EQUATIONS;

 private:
  // The refusals of given ends and of an answer the path cannot be
  // (compr_integration_equations.h).
  template <class M>
  void refusals(M& m);
};
