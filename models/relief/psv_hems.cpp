// Simpson homogeneous-equilibrium relief: members, assignments, equations
// and exports.
#include "models/relief/psv_hems.h"

#include <algorithm>
#include <cmath>

#include "models/common/common_components.h"
#include "models/relief/fit_ties.h"
#include "models/common/polymer_ties.h"
#include "procedures/flow.h"

template class ZQ_External<ZQ_PSV_HEMS>;
template class ZQ_Virtual<ZQ_PSV_HEMS>;

template <class R>
void ZQ_PSV_HEMS::members(R& r) {
  constantMembers(r);
  r(VALIDPHASES, "VALIDPHASES", "Valid phases");
  r(P, "P", "Inlet pressure");
  r(V_V0, "V_V0", "Vapor specific volume");
  r(V_L0, "V_L0", "Liquid specific volume");
  r(V_0, "V_0", "Specific volume");
  r(X0, "X0", "Vapor mass fraction");
  r(ETA_A, "ETA_A", "Exit pressure ratio");
  r(ETA_A_X, "ETA_A_X", "Exit pressure ratio");
  r(CRITICAL_FLOW, "CRITICAL_FLOW", "Critical flow flag (1=critical)");
  r(FLUX, "FLUX", nullptr);
  r(Z, "Z", nullptr);
  r(S_IN, "S_IN", nullptr);
  r(MW, "MW", nullptr);
  r(POUT, "POUT", nullptr);
  r(VFACTOR, "VFACTOR", nullptr);
  r(LFACTOR, "LFACTOR", nullptr);
  r(L1FACTOR, "L1FACTOR", nullptr);
  r(L2FACTOR, "L2FACTOR", nullptr);
  r(V_A, "V_A", "Specific mass volume");
  r(P1, "P1", "Intermediate pressure");
  r(HEM_A, "HEM_A", "HEM coeffiecient");
  r(G2, "G2", "Mass flux");
  r(GC, "GC", "Mass flux, critical");
  r(PVC, "PVC", "Vena contracta pressure");
  r(TA, "TA", "Vena contracta temperature");
  r(VFA, "VFA", "Vena contracta vapor mole fraction");
  r(X0A, "X0A", "Vena contracta quality");
  r(MWVA, "MWVA", "Vena contracta vapor molar weight");
  r(SIM_ALPHA, "SIM_ALPHA", "Simpson alpha factor");
  r(SIM_BETA, "SIM_BETA", "Simpson beta factor");
  r(INTEGRATION_POINTS, "INTEGRATION_POINTS", nullptr);
  r(TRUECOMPS, "TRUECOMPS", "Flash uses True Components");
  r(CHEMISTRYNAME, "CHEMISTRYNAME",
    "Name of the Global Structure of Electrolyte Chemistry Information");
  r(FIN, "FIN", "Internal true flow");
  r(GENVC, "GENVC", "Electrolyte chemistry component generation rate");
  r(S_INO, "S_INO", nullptr);
  r(ZIN, "ZIN", nullptr);
  vandor::relief::FitMethodTail(r, *this);
}
template void ZQ_PSV_HEMS::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_PSV_HEMS::dims() { vandor::relief::FitMethodDims(*this); }

ZQ_PSV_HEMS::Layout ZQ_PSV_HEMS::CurrentLayout(bool final) const {
  return vandor::relief::FlashOptions(*this, final);
}

template <class A>
void ZQ_PSV_HEMS::globalDefaults(A& a) {
  constantDefaults(a);
}
template void ZQ_PSV_HEMS::globalDefaults<vandor::Assigner>(vandor::Assigner&);

// The vena contracta flash sets of both passes, from the options as they
// stand.
template <class A>
void ZQ_PSV_HEMS::internalSets(A& a) {
  vandor::relief::FlashSets(a, 7, *this);
}
template void ZQ_PSV_HEMS::internalSets<vandor::Assigner>(vandor::Assigner&);

template <class A>
void ZQ_PSV_HEMS::assignments(A& a) {
  using vandor::dsl::each;
  using vandor::relief::EvenShares;
  unitFactors(a, 10);
  EvenShares(a, 13, *this, Z);
  a(14, G2.LOWER(), 0);
  a(15, GC.LOWER(), 0);
  a(16, TRUECOMPS, "No");
  for (const char* c : each(ComponentList)) a(17, GENVC(c), 0.0);
  EvenShares(a, 18, *this, ZIN);
  vandor::relief::ElectrolyteSettings(a, 19, *this);
  // The fit takes the options its flashes follow, the flash the polymer.
  vandor::relief::FitMethodSettings(a, 22, *this);
}
template void ZQ_PSV_HEMS::assignments<vandor::Assigner>(vandor::Assigner&);


template <class M>
void ZQ_PSV_HEMS::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::relief::FlashRoles;
  using R2 = FlashRoles<ZQ_PROPS_FLASH2_ENTR>;
  using RE = FlashRoles<ZQ_PROPS_EFLASH>;
  using R3 = FlashRoles<ZQ_PROPS_FLASH3_ENTR>;
  const Layout& l = vandor::relief::TakeLayout(
      m, m_layout, m_decided, [this](bool final) { return CurrentLayout(final); });
  ZQ_PSV_SPECVOLC& fs = FIT_SPECVOL;

  // Blocks 1 to 19: the vena contracta flash of the selected case at PVC
  // and S_IN, member first.
  vandor::column::SubModelLinks links{m, l.flash};
  const Flash two = Flash::TwoPhase, el = Flash::Electrolyte, three = Flash::ThreePhase;
  // The three flash kinds share their first six ties, statements first to
  // first + 5.
  auto venaContracta = [&](int first, auto& array, Flash which, auto roles) {
    using R = decltype(roles);
    links.tie(first, array, which, R::T, TA);
    links.tie(first + 1, array, which, R::P, PVC);
    links.tieEach(first + 2, array, which, R::Z, Z, ComponentList);
    links.tie(first + 3, array, which, R::VF, VFA);
    links.tie(first + 4, array, which, R::MWV, MWVA);
    links.tie(first + 5, array, which, R::S, S_IN);
  };
  venaContracta(1, ENTR_A2, two, R2{});
  venaContracta(7, ENTR_EA2, el, RE{});
  links.tieEach(13, ENTR_EA2, el, RE::GEN, GENVC, ComponentList);
  venaContracta(14, ENTR_A3, three, R3{});

  // Blocks 20 to 29: the fit's results back, its inputs down.
  vandor::relief::FitResultTies(m, 20, 20, fs, *this, P1);
  vandor::relief::FitInletTies(m, 24, 24, fs, *this, l.trueComponents);
  m.block(25, [&] { m.eq(29, fs.VFACTOR == VFACTOR); });
  m.block(26, [&] { m.eq(30, fs.MW == MW); });
  m.block(27, [&] { m.eq(31, fs.P == P); });
  m.block(28, [&] { m.eq(32, fs.POUT == POUT); });
  m.block(29, [&] {
    if (l.vapourLiquid) {
      m.eq(33, fs.LFACTOR == LFACTOR);
    } else if (l.threePhase) {
      m.eq(34, fs.L1FACTOR == L1FACTOR);
      m.eq(35, fs.L2FACTOR == L2FACTOR);
    }
  });
  // Block 30: the largest flux of the fitted volume down to POUT.
  m.block(30, [&] {
    m.template call<ZQProc_PSIMPSON_INTEGRATION>(
        "simp_int_call", kSimpsonCall, 0, 0, nullptr, [&](ZQProc_PSIMPSON_INTEGRATION& p) {
          p.Argument(P);
          p.Argument(P1);
          p.Argument(POUT);
          p.Argument(V_A);
          p.Argument(SIM_ALPHA);
          p.Argument(SIM_BETA);
          p.Argument(INTEGRATION_POINTS);
          p.Argument(FLUX);
          p.Argument(PVC);
          p.Argument(CRITICAL_FLOW);
        });
  });
  m.block(31, [&] { m.eq(37, X0A == VFA * MWVA / MW); });
  // Block 32: the polymer attributes to the fit and to the flash.
  m.block(32, [&] {
    if (!l.polymer) return;
    vandor::relief::PolymerTies<vandor::relief::FitPolymerRoles>(m, 38, fs, *this);
    if (l.flash == Flash::TwoPhase) vandor::relief::PolymerTies<R2>(m, 41, ENTR_A2(1), *this);
    if (l.flash == Flash::ThreePhase) vandor::relief::PolymerTies<R3>(m, 44, ENTR_A3(1), *this);
  });
}

VR_DEFINE_EQUATIONS(ZQ_PSV_HEMS)

void ZQ_PSV_HEMS::starts(vandor::Starter& s) {
  // The generation first; the fit from the inlet, the integration of its
  // volume (the flux, the vena contracta's pressure and the regime), the
  // flash on the inlet's isentrope at that pressure and its quality follow
  // in the walk's own order.
  vandor::relief::GenerationStarts(s, *this);
}
VR_MODEL_EXPORTS(PSV_HEMS)
VR_SHARED_MODEL_HOME(ZQ_PSV_HEMS)
