// What the tray and the packing flooding models write alike: the mass
// flows and mass densities of the stage's traffic, the flow parameter and
// the density factor of the capacity parameter.  The helpers read the
// model's members by their names (FL, MWL, RHOL, FV_IN, MWV_IN, RHOV_IN,
// FML, RHOML, FMV_IN, RHOMV_IN).  Include it only where boundary/dsl.h is
// wanted: the model's equations.
#pragma once
#include "boundary/dsl.h"

namespace vandor::flood {

// Blocks 1 to 4, statements 1 to 4: the liquid's mass flow and density,
// then the entering vapour's.
template <class M, class K>
void MassTrafficBlocks(M& m, K& k) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq(1, k.FML == k.FL * k.MWL); });
  m.block(2, [&] { m.eq(2, k.RHOML == k.RHOL * k.MWL); });
  m.block(3, [&] { m.eq(3, k.FMV_IN == k.FV_IN * k.MWV_IN); });
  m.block(4, [&] { m.eq(4, k.RHOMV_IN == k.RHOV_IN * k.MWV_IN); });
}

// The flow parameter (L/V) (ρV/ρL)^0.5 of the mass flows, the vapour's
// kept off zero.
template <class K>
auto FlowParameter(K& k) {
  using namespace vandor::dsl;
  return (k.FML / max(1e-7, k.FMV_IN)) * pow(k.RHOMV_IN / k.RHOML, 0.5);
}

// (ρV / (ρL - ρV))^0.5: turns a vapour velocity into a capacity parameter.
template <class K>
auto CapacityDensityFactor(K& k) {
  using namespace vandor::dsl;
  return pow(k.RHOMV_IN / (k.RHOML - k.RHOMV_IN), 0.5);
}

}  // namespace vandor::flood
