// The three-phase flash: its equations and export.
#include "platform/base/three_phase_models.h"

using namespace ferrant_detail;

template <class M>
void ZQ_PROPS_FLASH3::equationsBody(M& m) {
  using namespace vandor::dsl;
  ThreePhaseSplit(m, *this);
  m.block(9, [&] { m.eq("enthalpy", H == LF1 * HL1 + LF2 * HL2 + VF * HV); });
  ThreePhasePhases(m, *this);
  m.block(18, [&] { m.eq("vapour factor", VFACTOR == 1.0 - exp(VFW - VF)); });
  m.block(19, [&] { m.eq("liquid 1 factor", L1FACTOR == 0.0); });
  m.block(20, [&] { m.eq("liquid 2 factor", L2FACTOR == 0.0); });
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH3)
VR_MODEL_EXPORTS(PROPS_FLASH3)
