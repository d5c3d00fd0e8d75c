// Relief valve block: the 209 blocks in order, blocks 207 to 209 (the flow
// method, the feed flow, the polymer attributes) here.
#include "models/relief/psv_base/psv_base_family.h"

template <class M>
void ZQ_PSV_BASE::equationsBody(M& m) {
  const Structure& s = vandor::relief::TakeLayout(
      m, m_structure, m_structureTaken, [&](bool final) { return Structure::Of(*this, final); });
  propertyLinks(m, s);
  portsAndBalances(m, s);
  stagnationAndDirection(m, s);
  methodLinks(m, s);
  // A flow given through the valve against the pressures has no flux to
  // pass it (the methods give 0, an infinite area): forward into a product
  // at or above the feed's pressure, or, where it may run back (reverse
  // flow), back into a feed at or above the product's.  The feed's flow
  // is given, or the mass flow in its place.
  using namespace vandor::dsl;
  auto against = [&](auto& flow, const char* given) {
    m.refuseGiven(
        OUT_P.P >= IN_F.P && flow > 0.0,
        [&, given] {
          return PathName() + ": the product pressure OUT_P.P = {} bar is not below the feed's IN_F.P = {} bar, "
                 "yet " + given + " is to pass: no flux relieves it; give OUT_P.P below IN_F.P, or " +
                 (s.driven ? "a flow that comes back (below 0)" : "reverse flow (GLOBALRFLOW and PDRIVEN)");
        },
        OUT_P.P, IN_F.P, flow);
    if (s.driven)
      m.refuseGiven(
          IN_F.P >= OUT_P.P && flow < 0.0,
          [&, given] {
            return PathName() + ": the feed's pressure IN_F.P = {} bar is not below the product's OUT_P.P = {} "
                   "bar, yet " + given + " is to come back: no flux relieves it; give IN_F.P below OUT_P.P, or "
                   "a forward flow (above 0)";
          },
          IN_F.P, OUT_P.P, flow);
  };
  against(IN_F.F, "IN_F.F = {} kmol/h");
  against(FM, "FM = {} kg/h");
  // The Leung-Grolmes method relieves a liquid that flashes in the
  // nozzle: its fluxes read the inlet liquid's density and heat capacity,
  // and an inlet without liquid leaves it only the properties of a liquid
  // that is not there (and its two liquids' share LF1 / LF at 0/0).
  if (s.method == Method::LeungGrolmes)
    m.refuseAnswer(
        VF >= 1.0,
        [&] {
          return PathName() + ": FLOW_CALC \"Leung-Grolmes\" relieves a liquid that flashes, yet the inlet is "
                 "all vapour, VF = {}: no liquid to flash" +
                 vandor::eq::InsteadAtAnswer("choose FLOW_CALC \"Compressible Fluid\" for a vapour, or "
                                             "\"Ideal HEM (DIERS)\" where the vapour may condense in the nozzle");
        },
        VF);
}

template <class M>
void ZQ_PSV_BASE::methodLinks(M& m, const Structure& s) {
  using namespace vandor::dsl;
  using vandor::relief::Present;

  // The chosen method works on the stagnation state, the flux magnitude
  // and the area ratio.
  m.block(207, [&] {
    switch (s.method) {
      case Method::Incompressible: {
        auto tie = [&](int n, auto of, auto& to) {
          for (int i : each(Present(true))) m.eq(n, FSIMPLE(i).*of == to);
        };
        tie(321, &ZQ_PSV_SIMPLE::P_DROP, P_DROPABS);
        tie(322, &ZQ_PSV_SIMPLE::RHO, RHO);
        tie(323, &ZQ_PSV_SIMPLE::MW, MW);
        tie(324, &ZQ_PSV_SIMPLE::FLUX, FLUXABS);
        tie(325, &ZQ_PSV_SIMPLE::AREA_RATIO, AREA_RATIO);
        break;
      }
      case Method::Compressible: {
        auto tie = [&](int n, auto of, auto& to) {
          for (int i : each(Present(true))) m.eq(n, FVAP(i).*of == to);
        };
        tie(326, &ZQ_PSV_VAP::RHO, RHO);
        tie(327, &ZQ_PSV_VAP::MW, MW);
        tie(328, &ZQ_PSV_VAP::FLUX, FLUXABS);
        tie(329, &ZQ_PSV_VAP::AREA_RATIO, AREA_RATIO);
        for (const char* c : vandor::column::CommonComponents(m, FVAP(1).ComponentList, ComponentList))
          m.eq(330, FVAP(1).Y(c) == Z(c));
        tie(331, &ZQ_PSV_VAP::T, T0);
        tie(332, &ZQ_PSV_VAP::P, P0);
        tie(333, &ZQ_PSV_VAP::ETA_A, ETA_A);
        tie(334, &ZQ_PSV_VAP::CRITICAL_FLOW, CRITICAL_FLOW);
        break;
      }
      default:
        // The two-phase methods (numbers 335 to 497); a FLOW_CALC matching
        // no method leaves the block empty.
        twoPhaseMethodLinks(m, s);
        break;
    }
  });

  // The feed's molar flow from the mass flow while connected.
  m.block(208, [&] {
    if (s.connected) m.eq("Inlet_flow", IN_F.F == FM / MW);
  });

  // The polymer and catalyst attributes (their own unit).
  m.block(209, [&] { polymerLinks(m, s); });
}
VR_PSV_BASE_FAMILY(methodLinks)

VR_DEFINE_EQUATIONS(ZQ_PSV_BASE)
