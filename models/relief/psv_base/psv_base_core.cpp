// Relief valve block, blocks 193 to 203: the solution mode, the ports tied
// to the inlet and outlet states (by flow direction under reverse flow),
// the mixture's molar weight and densities, the inlet volume fraction and
// two-phase discharge coefficient, the viscosity correction, the balances
// with or without purge, and the product port's pass-through.
#include "models/common/two_liquid_mixing.h"
#include "models/relief/psv_base/psv_base_family.h"
#include "platform/base/property_package_procedures.h"
#include "platform/base/property_procedures.h"
#include "procedures/properties.h"
#include "procedures/utilities.h"

namespace {

// A property procedure over the block's list: temperature, pressure, a
// composition over the list, then its output.
template <class P, class M, class Block, class Composition, class Out>
void AtState(M& m, int number, int id, Block& b, Composition& x, Out& out) {
  m.template call<P>(number, id, 1, 0, &b.ComponentList, [&](P& p) {
    p.Argument(b.T);
    p.Argument(b.P0);
    vandor::ComponentVector(p, b.ComponentList, x);
    p.Argument(out);
  });
}

// The user's fixed vapour viscosity into VISG.
template <class M, class Block>
void UserVapourViscosity(M& m, int number, int id, Block& b) {
  m.template call<ZQProc_PCOPY1>(number, id, 1, 0, nullptr, [&](ZQProc_PCOPY1& p) {
    p.Argument(b.VAPVISC);
    p.Argument(b.VISG);
  });
}

// The mixture's molar weight from Z.
template <class M, class Name, class Block>
void MolarWeight(M& m, Name name, int id, Block& b) {
  m.template call<ZQProc_PMOLWEIGHT>(name, id, 0, 0, &b.ComponentList, [&](ZQProc_PMOLWEIGHT& p) {
    vandor::ComponentVector(p, b.ComponentList, b.Z);
    p.Argument(b.MW);
  });
}

}  // namespace

template <class M>
void ZQ_PSV_BASE::portsAndBalances(M& m, const Structure& s) {
  using namespace vandor::dsl;
  using vandor::column::CommonComponents;
  using vandor::two_liquid::Mixture;
  ZQ_REALPARAMETER& eps = *EPS;

  // The solution mode, called at every evaluation; no equation reads it.
  m.block(193, [&] {
    m.template call<ZQProc_PSOLMODE>(193, kSolutionModeCall, 0, 0, nullptr,
                                     [&](ZQProc_PSOLMODE& p) { p.Argument(SOLMODE); });
  });

  // The ports and the block's inlet and outlet.  Under reverse flow of a
  // pressure-driven block the inlet is the port the flow enters by: "ZQ_If9"
  // (IN_F.P >= OUT_P.P, equal pressures forward) picks the branch, and the
  // port the flow leaves by carries the inlet state back as its reverse
  // state.
  m.block(194, [&] {
    auto inlet = [&](ZQ_MATERIALPORTRPREV& port, auto& z, auto& h, ZQ_LENGTH& d, int n) {
      m.eq(n, DF == d);
      m.eq(n + 1, port.P == P);
      for (const char* c : CommonComponents(m, port.ComponentList, ComponentList))
        m.eq(n + 2, z(c) == Z(c));
      m.eq(n + 3, h == H);
    };
    auto outlet = [&](ZQ_MATERIALPORTRPREV& port, auto& t, auto& z, auto& h, int n) {
      m.eq(n, port.P == P_OUT);
      m.eq(n + 1, t == T_OUT);
      for (const char* c : CommonComponents(m, port.ComponentList, ComponentList))
        m.eq(n + 2, z(c) == Z_OUT(c));
      m.eq(n + 3, h == H_OUT);
    };
    auto back = [&](ZQ_MATERIALPORTRPREV& port, auto& t, auto& h, auto& z, int n) {
      m.eq(n, t == T);
      m.eq(n + 1, h == H);
      for (const char* c : CommonComponents(m, port.ComponentList, ComponentList))
        m.eq(n + 2, z(c) == Z(c));
    };
    if (s.driven) {
      m.cond(
          9, IN_F.P >= OUT_P.P,
          [&] {
            inlet(IN_F, IN_F.Z, IN_F.H, DI, 194);
            outlet(OUT_P, OUT_P.T, OUT_P.Z, OUT_P.H, 198);
            back(IN_F, IN_F.TREV, IN_F.HREV, IN_F.ZREV, 202);
          },
          [&] {
            inlet(OUT_P, OUT_P.ZREV, OUT_P.HREV, D_O, 205);
            outlet(IN_F, IN_F.TREV, IN_F.ZREV, IN_F.HREV, 209);
            back(OUT_P, OUT_P.T, OUT_P.H, OUT_P.Z, 213);
          });
    } else {
      inlet(IN_F, IN_F.Z, IN_F.H, DI, 216);
      outlet(OUT_P, OUT_P.T, OUT_P.Z, OUT_P.H, 220);
    }
  });

  // Molar volumes add by phase; two liquids fold into one by BETA.
  m.block(195, [&] {
    if (s.vapourLiquid) {
      MolarWeight(m, "Molecular_weight_in", kMolarWeightCall, *this);
      m.eq("Molar_density_in", 1.0 - RHO * (LF / RHOL + VF / RHOV));
      m.eq("Molar_density_out", 1.0 - RHO_O * (LFO / RHOLO + VFO / RHOVO));
    } else if (s.threePhase) {
      m.eq(227, LF == LF1 + LF2);
      m.template call<ZQProc_PDIVIDE>(228, kLiquidShareCall, 0, 20, nullptr,
                                      [&](ZQProc_PDIVIDE& p) {
                                        p.Argument(LF1);
                                        p.Argument(LF);
                                        p.Argument(BETA);
                                      });
      m.eq(229, MWL == Mixture(BETA, MWL1, MWL2));
      MolarWeight(m, 230, kMolarWeightTwoLiquidsCall, *this);
      m.eq(231, 1.0 - RHOL * (BETA / RHOL1 + (1 - BETA) / RHOL2));
      m.eq(232, 1.0 - RHO * (LF / RHOL + VF / RHOV));
      m.eq(233, 1.0 - RHO_O * (LF1O / RHOL1O + LF2O / RHOL2O + VFO / RHOVO));
      m.eq(234, HL == Mixture(BETA, HL1, HL2));
    }
  });

  // E0: 1 for vapour, 0 for liquid, else the vapour's share of the
  // volume; the two-phase discharge coefficient weighs the flow factors by
  // it (one phase: CD fixed by the assignments).
  m.block(196, [&] {
    if (s.vapour) {
      m.eq(235, -1.0 + E0);
    } else if (s.liquid) {
      m.eq(236, single(E0));
    } else {
      // Multiplied out: the quotient is steep at VF = 0 (models/relief/README.md).
      m.eq("InletVolumeFraction", E0 * (VF + LF * RHOV / RHOL) == VF);
      m.eq("DischargeCoeff2p", CD == ALPHA_V * E0 + ALPHA_L * (1 - E0));
    }
  });

  // The viscosity correction factor KV from the Reynolds number at the
  // throat; KV is reported, no equation of the block applies it.
  m.block(197, [&] {
    if (!s.viscosityCorrection) {
      m.eq(253, -1.0 + KV);
      return;
    }
    auto userLiquid = [&](int n) { m.eq(n, VISL == exp(VISCA + VISCB / (T + *C_TO_K))); };
    if (s.vapour) {
      m.eq(239, VISMX == VISG);
      if (!s.userVapourViscosity)
        AtState<ZQProc_PVISC_VAP>(m, 240, kVapourViscosityCall, *this, Z, VISG);
      else
        UserVapourViscosity(m, 241, kUserVapourViscosityCall, *this);
    } else if (s.liquid) {
      m.eq(242, VISMX == VISL);
      if (!s.userLiquidViscosity && s.polymerFree)
        AtState<ZQProc_PVISC_LIQ>(m, 243, kLiquidViscosityCall, *this, Z, VISL);
      else if (s.userLiquidViscosity)
        userLiquid(244);
    } else if (s.vapourLiquid || s.threePhase) {
      m.eq(245, VISMX == LF * RHO / RHOL * VISL + (1.0 - LF * RHO / RHOL) * VISG);
      if (!s.userLiquidViscosity) {
        if (s.threePhase)
          for (const char* c : each(ComponentList)) m.eq(246, X(c) == Mixture(BETA, X1(c), X2(c)));
        if (s.polymerFree)
          AtState<ZQProc_PVISC_LIQ>(m, 247, kMixedLiquidViscosityCall, *this, X, VISL);
      } else {
        userLiquid(248);
      }
      if (!s.userVapourViscosity)
        AtState<ZQProc_PVISC_VAP>(m, 249, kMixedVapourViscosityCall, *this, Y, VISG);
      else
        UserVapourViscosity(m, 250, kMixedUserVapourViscosityCall, *this);
    }
    // RE = 1273.1 FM / (HR_TO_S D0 VISMX); the constant is 1 / 1273.1.
    m.eq(251, 0.0007854842510407667 * (RE * VISMX) - FM / (D0 * *HR_TO_S));
    m.template call<ZQProc_PVISCCORR>(252, kViscosityCorrectionCall, 1, 0, nullptr,
                                      [&](ZQProc_PVISCCORR& p) {
                                        p.Argument(RE);
                                        p.Argument(KV);
                                      });
  });

  // The balances.  With a purge, nitrogen at the outlet pressure joins the
  // product, carrying a trace 1e-4 of the inlet fraction of every other
  // component; without reverse flow the feed flow counts with EPS added.
  m.block(198, [&] {
    if (s.purge) {
      m.template call<ZQProc_PCOPY1>(254, kPurgePressureCall, 1, 0, nullptr,
                                     [&](ZQProc_PCOPY1& p) {
                                       p.Argument(P_OUT);
                                       p.Argument(P_PURGE);
                                     });
      if (s.driven) {
        m.eq(255, OUT_P.F == IN_F.F + F_PURGE);
        for (const char* c : CommonComponents(m, ComponentList, ComponentList))
          m.eq(257, OUT_P.F * Z_OUT(c) == IN_F.F * Z(c) + F_PURGE * Z_PURGE(c));
      } else {
        m.eq(256, OUT_P.F == IN_F.F + eps + F_PURGE);
        for (const char* c : CommonComponents(m, OUT_P.ComponentList, IN_F.ComponentList, ComponentList))
          m.eq(258, OUT_P.F * OUT_P.Z(c) == (IN_F.F + eps) * IN_F.Z(c) + F_PURGE * Z_PURGE(c));
      }
      if (s.entropyFlash) {
        if (s.driven)
          m.eq(259, OUT_P.F * S_OUT == IN_F.F * S_IN + F_PURGE * S_PURGE);
        else
          m.eq(260, OUT_P.F * S_OUT == (IN_F.F + eps) * S_IN + F_PURGE * S_PURGE);
      } else {
        if (s.driven)
          m.eq(261, OUT_P.F * H_OUT == IN_F.F * H + F_PURGE * H_PURGE);
        else
          m.eq(262, OUT_P.F * OUT_P.H == (IN_F.F + eps) * IN_F.H + F_PURGE * H_PURGE);
      }
      for (const char* c : each(ComponentList)) {
        m.eq(263, Z_TRACE(c) == 0.0001 * Z(c));
        if (KRValue::CompareCI(c, "N2") == 0) continue;
        m.template call<ZQProc_PCOPY1>(264, kPurgeTraceCall, 1, 0, nullptr,
                                       [&](ZQProc_PCOPY1& p) {
                                         p.Argument(Z_TRACE(c));
                                         p.Argument(Z_PURGE(c));
                                       });
      }
      m.eq(265, -1.0 + sum(ComponentList, [&](const char* c) { return term(Z_PURGE(c)); }));
    } else if (!s.trueComps) {
      m.eq("Flow_balance", OUT_P.F == IN_F.F);
      for (const char* c : each(ComponentList)) m.eq("Component_balance", Z(c) == Z_OUT(c));
      if (s.entropyFlash)
        m.eq("Entropy_balance", S_OUT == S_IN);
      else
        m.eq("Enthapy_balance", H == H_OUT);
    } else {
      // True components: the outlet flash's generation rates GEN close the
      // flow and component balances.
      m.eq("Flow_balance",
           IN_F.F == OUT_P.F * (1 - sum(ComponentList, [&](const char* c) { return term(GEN(c)); })));
      for (const char* c : CommonComponents(m, IN_F.ComponentList, ComponentList, ComponentList))
        m.eq("Component_balance", IN_F.F * IN_F.Z(c) == OUT_P.F * (Z_OUT(c) - GEN(c)));
      if (s.entropyFlash)
        m.eq("Entropy_balance", OUT_P.F * S_OUT == IN_F.F * S_IN);
      else
        m.eq("Enthapy_balance", IN_F.F * IN_F.H == OUT_P.F * H_OUT);
    }
  });

  // The product port passes the feed's availability on, its slip is 1,
  // its molar volume the outlet's, its pressure the inlet's less the drop.
  m.block(199, [&] { m.eq("Availability", OUT_P.AV == IN_F.AV); });
  m.block(200, [&] {
    if (s.driven) m.eq(275, OUT_P.AVREV == IN_F.AVREV);
  });
  m.block(201, [&] { m.eq("Slip_eq", -1.0 + OUT_P.SLIP); });
  m.block(202, [&] { m.eq("Molar_density", -1.0 + OUT_P.V * RHO_O); });
  m.block(203, [&] { m.eq("PressureDrop", OUT_P.P + (P_DROP - IN_F.P)); });
}
VR_PSV_BASE_FAMILY(portsAndBalances)
