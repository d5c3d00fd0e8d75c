// Relief valve block, blocks 204 to 206: the inlet stagnation state, the
// exit pressure ratio and the flow direction.
#include "models/relief/psv_base/psv_base_family.h"
#include "platform/base/property_package_procedures.h"
#include "platform/base/property_procedures.h"

template <class M>
void ZQ_PSV_BASE::stagnationAndDirection(M& m, const Structure& s) {
  using namespace vandor::dsl;
  ZQ_REALPARAMETER& ucf8 = *UCF8;

  // The stagnation state: the inlet's when the inlet pressure is the
  // stagnation pressure; else P0 from the static P and the flux G at DF,
  // G = FLUXABS CD (D0 / DF)^2 (pressures over UCF8 in pascal).
  m.block(204, [&] {
    // The kinetic pressure at the mean of the stagnation and static mass
    // densities: P0 = P + G^2 / (2 rho) UCF8.
    auto kineticStagnation = [&] {
      m.eq("StagPressure", P0 == P + 0.5 * sqr(FLUXABS * CD * sqr(D0 / DF)) /
                                         (0.5 * (MW * (RHO + RHOS))) * ucf8);
    };
    if (s.stagnationGiven) {
      m.eq("InletPressure", P0 == P);
      m.eq(280, H == H0);
      m.eq(281, T == T0);
    } else if (s.vapour) {
      // The isentropic exponent from the vapour heat capacities at the
      // stagnation state, at least 1.00001 (the tie at equality takes the
      // constant, the first argument of max).
      auto heatCapacity = [&](auto tag, const char* name, int id, ZQ_REALVARIABLE& out) {
        using P = typename decltype(tag)::type;
        m.template call<P>(name, id, 1, 0, &ComponentList, [&](P& p) {
          p.Argument(T0);
          p.Argument(P0);
          vandor::ComponentVector(p, ComponentList, Z);
          p.Argument(out);
        });
      };
      heatCapacity(std::type_identity<ZQProc_PCP_MOL_VAP>{}, "VapHeatCapConP", kHeatCapacityPCall,
                   CP_V);
      heatCapacity(std::type_identity<ZQProc_PCV_MOL_VAP>{}, "VapHeatCapConV", kHeatCapacityVCall,
                   CV_V);
      m.eq(284, GM1 == (-1.0 + K) / K);
      m.eq(285, K == max(1.00001, CP_V / CV_V));
      m.eq(286, A == sqr(FLUXABS * CD * sqr(D0 / DF)) * (1 / (RHO * MW)) * GM1);
      m.eq(287, B == 2 * pow(P / ucf8, 1 / K));
      m.eq(288, C == pow(P / ucf8, (-1.0 + K) / K));
      m.eq("StagPressure", P0 / ucf8 == pow(A / B + C, 1 / GM1));
    } else if (s.liquid) {
      kineticStagnation();
    } else if (s.vapourLiquid || s.threePhase) {
      if (s.simpsonStagnation) {
        // P0 is the pressure from which the homogeneous isentropic
        // expansion down to P carries the pipe's flux FIN (the second
        // Simpson-integrated model, FHEMS_STAG); with true components it
        // takes the feed per true mole of FTVCS.
        auto t = vandor::relief::TiesOf(m, FHEMS_STAG, *this);
        using S = ZQ_PSV_HEMS;
        if (s.trueComps) {
          t.trueFeed(291, FTVCS, GENVCS, true);
          t.apparentFeed(295);
        } else {
          t.comps(298, &S::Z, Z);
          t(299, &S::S_IN, S_IN);
        }
        t(300, &S::VFACTOR, VFACTOR);
        if (s.vapourLiquid) {
          t(301, &S::LFACTOR, LFACTOR);
        } else {
          t(302, &S::L1FACTOR, L1FACTOR);
          t(303, &S::L2FACTOR, L2FACTOR);
        }
        t(304, &S::MW, MW);
        t(305, &S::P, P0);
        t(306, &S::POUT, P);
        t(307, &S::INTEGRATION_POINTS, INTEGRATION_POINTS);
        t(308, &S::FLUX, FIN);
        m.eq(309, FIN == FLUXABS * CD * sqr(D0 / DF));
      } else {
        if (s.vapourLiquid)
          m.eq("Molardensityin", 1.0 - RHOS * (LFS / RHOLS + VFS / RHOVS));
        else
          m.eq("Molardensityin", 1.0 - RHOS * (LF1S / RHOL1S + LF2S / RHOL2S + VFS / RHOVS));
        kineticStagnation();
      }
    }
  });

  // The exit pressure ratio: the outlet's, unbounded, under reverse flow;
  // else the product port's, at most 1.
  m.block(205, [&] {
    if (s.driven)
      m.eq(313, ETA_A == P_OUT / P0);
    else
      m.eq(314, ETA_A == min(OUT_P.P / P0, 1.0));
  });

  // The methods work on magnitudes: under reverse flow "ZQ_If48" gives the
  // drop and the flux their signs (equal pressures forward); else the drop
  // is limited to [DPMIN, DPMAX] and the flux is its magnitude.
  m.block(206, [&] {
    if (s.driven) {
      m.cond(
          48, IN_F.P >= OUT_P.P,
          [&] {
            m.eq(315, P_DROP == P_DROPABS);
            m.eq(316, FLUX == FLUXABS);
          },
          [&] {
            m.eq(317, P_DROP + P_DROPABS);
            m.eq(318, FLUX + FLUXABS);
          });
    } else {
      m.template call<ZQProc_PLIMIT>(319, kDropLimitCall, 0, 0, nullptr, [&](ZQProc_PLIMIT& p) {
        p.Argument(P_DROP);
        p.Argument(*DPMIN);
        p.Argument(*DPMAX);
        p.Argument(P_DROPABS);
      });
      m.eq(320, FLUX == FLUXABS);
    }
  });
}
VR_PSV_BASE_FAMILY(stagnationAndDirection)
