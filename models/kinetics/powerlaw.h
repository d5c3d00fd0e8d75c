// Power-law reaction kinetics (POWERLAW).  For NR reactions: the
// concentration of every component on each reaction's basis (CBASIS), the
// rate of each reaction from an Arrhenius constant, optionally relative to
// a reference temperature (TOTERM "Yes"), times the product of the
// concentrations raised to their exponents, the generation rate of every
// component through the stoichiometric coefficients, and the duty released
// by the reactions.  It has no ports: its holder (the column stage,
// through its array POW) or the user supplies the reacting phase and sets
// NR, the per-reaction options and the kinetic data.  The model computes
// CONC, CONCA, RATEP, RATE, QH, QHR (when free), QPROP, QTOT, HL and HV.
// The rate law floors each concentration at 1e-35 before raising it to its
// exponent, and an exponent at or below RTOL raises CONC + RTOL instead of
// CONC (CONCA), so no power is taken of a zero or negative base.  The
// heats (KBASE, USERHOR), what a user gives per CBASIS and what the
// equations leave out: models/kinetics/README.md.
#pragma once
#include "boundary/frame.h"
#include "framework/framework.h"
#include "models/kinetics/kinetics_groups.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_POWERLAW : public ZQ_Frame<ZQ_POWERLAW, ZQ_GENERICMODEL>,
                    public vandor::kinetics::ConstantsGroup,
                    public vandor::kinetics::RateDataGroup,
                    public vandor::kinetics::HeatsGroup {
 public:
  explicit ZQ_POWERLAW(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model POWERLAW\t2006.5"; }

  // The flowsheet-wide constants, the rate data (CBASIS to TO) and the
  // heats of reaction are the groups'; their runs are registered in place.

  // Reactions and the exponents of the rate law.
  ZQ_INTEGERPARAMETER NR;
  ZQ_INTEGERSET REACTIONS;
  ZQ_ARRAY_SI<ZQ_NOTYPE, ZQ_NOTYPE> EXPONENT;

  // Rates, the state the holder supplies, concentrations.
  ZQ_ARRAY_S<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> RATE;
  ZQ_ARRAY_SI<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_PRESSURE P;
  ZQ_TEMPERATURE T;
  ZQ_ARRAY_SI<ZQ_POS_LARGE, ZQ_POS_LARGE> CONC;
  ZQ_ARRAY_SI<ZQ_POS_LARGE, ZQ_POS_LARGE> CONCA;
  ZQ_ARRAY_I<ZQ_DENS_MOL, ZQ_DENS_MOL> RHO;
  ZQ_ARRAY_I<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> RATEP;
  ZQ_ARRAY_I<ZQ_VOLUME, ZQ_VOLUME> V;
  ZQ_ARRAY_S<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWS;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MW;

  template <class Reg>
  void members(Reg& r) {
    constantMembers(r);
    r(NR, "NR", "Number of reactions");
    r(REACTIONS, "REACTIONS", nullptr);
    rateDataMembers(r, "Reaction concentration basis", "Pre-exponential factor");
    r(EXPONENT, "EXPONENT", "Exponent");
    r(RATE, "RATE", "Reaction rate");
    r(Z, "Z", nullptr);
    r(P, "P", nullptr);
    r(T, "T", nullptr);
    r(CONC, "CONC", nullptr);
    r(CONCA, "CONCA", nullptr);
    r(RHO, "RHO", nullptr);
    r(RATEP, "RATEP", nullptr);
    r(V, "V", nullptr);
    r(MWS, "MWS", nullptr);
    r(MW, "MW", nullptr);
    heatMembers(r);
  }

  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void assignments(A& a);
  // Set by a holder that searches, on trial, the state its rates give (a
  // reacting stage's extent): the walk's order then starts them from the
  // state the holder's trial leaves.
  bool ratesWalked = false;
  void starts(vandor::Starter& s) {
    if (ratesWalked) return;
    s.unwalked(
        "the rates are the reactor's solve's: the walk's order would start them from the concentrations and "
        "temperature as the reactor's walk leaves them (in a reactor loop, as its rounds leave them), not at the "
        "reactor's answer");
  }
  VR_EQUATIONS;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_POWERLAW)
