// The two-point pipe with electrolytes and a packed bed: registration,
// index sets, defaults and its exports.  The equations are
// pipe_cdp3_equations.h.
#include "models/pipes/pipe_cdp3/pipe_cdp3.h"

#include "models/common/electrolyte_chemistry.h"
#include "models/pipes/two_point/registration.h"
#include "models/pipes/two_point/starts.h"
#include "models/pipes/two_point/statements.h"

template class ZQ_External<ZQ_PIPE_CDP3>;
template class ZQ_Virtual<ZQ_PIPE_CDP3>;

template <class R>
void ZQ_PIPE_CDP3::members(R& r) {
  vandor::pipes::two_point::RegisterGlobals(r, *this);
  r(ANGLE, "ANGLE", nullptr);
  r(CERO_VEL, "CERO_VEL", nullptr);
  r(DIA_PART, "DIA_PART", nullptr);
  r(DIAM, "DIAM", nullptr);
  r(EFF, "EFF", nullptr);
  r(FRICTYP, "FRICTYP", nullptr);
  r(HEATOPT, "HEATOPT", nullptr);
  r(HLDTYP, "HLDTYP", nullptr);
  r(HTSPEC, "HTSPEC", nullptr);
  r(IN_F, "IN_F", nullptr);
  r(L, "L", nullptr);
  r(L_EQV, "L_EQV", nullptr);
  r(OUT_P, "OUT_P", nullptr);
  r(PDRIVEN, "PDRIVEN", nullptr);
  r(Q_FLUX_L, "Q_FLUX_L", nullptr);
  r(QFLUXSPEC, "QFLUXSPEC", nullptr);
  r(RUFF, "RUFF", nullptr);
  r(SPHERICITY, "SPHERICITY", nullptr);
  r(T_AMB_IN, "T_AMB_IN", nullptr);
  r(T_AMB_OUT, "T_AMB_OUT", nullptr);
  r(U, "U", nullptr);
  r(VALIDPHASES, "VALIDPHASES", nullptr);
  r(VOIDAGE, "VOIDAGE", nullptr);
  r(TIMESCALER, "TIMESCALER", nullptr);
  r(POLYMERPROP, "POLYMERPROP", nullptr);
  r(PFREFFECT, "PFREFFECT", "Model pipe time delay assuming plug flow");
  vandor::pipes::two_point::RegisterEndStates(r, *this, "Outlet superficial velocity",
                                                "Inlet superficial velocity");
  r(TRUECOMPS, "TRUECOMPS", "Flash uses True Components?");
  r(GEN, "GEN", "Electrolyte chemistry component generation rate");
  r(CHEMID, "CHEMID", nullptr);
  r(GLOBALCHEM, "GLOBALCHEM", nullptr);
  r(SIMAPP, "SIMAPP", "Simulation approach");
  r(SSIMAPP, "SSIMAPP", nullptr);
  r(CHEMISTRYNAME, "CHEMISTRYNAME", "Name of the Global Structure of Electrolyte Chemistry Information");
  r(ZQ_PVAPI_SET1, "ZQ_PVAPI_SET1", nullptr);
  r(PVAPI, "PVAPI", nullptr);
  r(ZQ_PVAPO_SET1, "ZQ_PVAPO_SET1", nullptr);
  r(PVAPO, "PVAPO", nullptr);
  r(ZQ_PLIQI_SET1, "ZQ_PLIQI_SET1", nullptr);
  r(PLIQI, "PLIQI", nullptr);
  r(ZQ_PELIQI_SET1, "ZQ_PELIQI_SET1", nullptr);
  r(PELIQI, "PELIQI", nullptr);
  r(ZQ_PLIQO_SET1, "ZQ_PLIQO_SET1", nullptr);
  r(PLIQO, "PLIQO", nullptr);
  r(ZQ_PELIQO_SET1, "ZQ_PELIQO_SET1", nullptr);
  r(PELIQO, "PELIQO", nullptr);
  r(ZQ_PLIQWI_SET1, "ZQ_PLIQWI_SET1", nullptr);
  r(PLIQWI, "PLIQWI", nullptr);
  r(ZQ_PLIQWO_SET1, "ZQ_PLIQWO_SET1", nullptr);
  r(PLIQWO, "PLIQWO", nullptr);
  r(ZQ_PFLASH2I_SET1, "ZQ_PFLASH2I_SET1", nullptr);
  r(PFLASH2I, "PFLASH2I", nullptr);
  r(ZQ_PEFLASH2I_SET1, "ZQ_PEFLASH2I_SET1", nullptr);
  r(PEFLASH2I, "PEFLASH2I", nullptr);
  r(ZQ_PFLASH2O_SET1, "ZQ_PFLASH2O_SET1", nullptr);
  r(PFLASH2O, "PFLASH2O", nullptr);
  r(ZQ_PEFLASH2O_SET1, "ZQ_PEFLASH2O_SET1", nullptr);
  r(PEFLASH2O, "PEFLASH2O", nullptr);
  vandor::pipes::two_point::RegisterFlashPoints(r, *this);
  vandor::pipes::two_point::RegisterPolymer(r, *this);
}
template void ZQ_PIPE_CDP3::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_PIPE_CDP3::dims() {
  for (auto* x : {&X_IN, &X1_IN, &X2_IN, &Y_IN, &X_OUT, &X1_OUT, &X2_OUT, &Y_OUT, &ZDELAY, &Z_IN,
                  &Z_OUT})
    (**x).SetDim(*ComponentList);
  (*GEN).SetDim(*ComponentList);
  (*PVAPI).SetDim(ZQ_PVAPI_SET1);
  (*PVAPO).SetDim(ZQ_PVAPO_SET1);
  (*PLIQI).SetDim(ZQ_PLIQI_SET1);
  (*PELIQI).SetDim(ZQ_PELIQI_SET1);
  (*PLIQO).SetDim(ZQ_PLIQO_SET1);
  (*PELIQO).SetDim(ZQ_PELIQO_SET1);
  (*PLIQWI).SetDim(ZQ_PLIQWI_SET1);
  (*PLIQWO).SetDim(ZQ_PLIQWO_SET1);
  (*PFLASH2I).SetDim(ZQ_PFLASH2I_SET1);
  (*PEFLASH2I).SetDim(ZQ_PEFLASH2I_SET1);
  (*PFLASH2O).SetDim(ZQ_PFLASH2O_SET1);
  (*PEFLASH2O).SetDim(ZQ_PEFLASH2O_SET1);
  SetFlashPointDims();
  (*PS).SetDim(SEGMENTS);
  for (auto* s : {&SFLOWC_IN, &SFLOWC_OUT, &SFLOWDELAY}) (**s).SetDim(SEGMENTS);
  (*MWC).SetDim(*ComponentList);
  for (auto* x : {&X_NP_IN, &X_NP_OUT, &X_P_}) (**x).SetDim(*ComponentList);
  (*IN_F_SFLOWC).SetDim(SEGMENTS);
  (*OUT_P_SFLOWC).SetDim(SEGMENTS);
}

ZQ_PIPE_CDP3::Props ZQ_PIPE_CDP3::SelectedProps() {
  using vandor::dsl::is;
  using vandor::pipes::PhaseCase;
  const bool yes = is(TRUECOMPS, "Yes"), no = is(TRUECOMPS, "No");
  switch (vandor::pipes::SelectedPhaseCase(*VALIDPHASES)) {
    case PhaseCase::Vapour: return Props::Vapour;
    case PhaseCase::Liquid: return no ? Props::Liquid : yes ? Props::ElectrolyteLiquid : Props::None;
    case PhaseCase::LiquidFreeWater: return Props::LiquidFreeWater;
    case PhaseCase::VapourLiquid:
      return no ? Props::VapourLiquid : yes ? Props::ElectrolyteVapourLiquid : Props::None;
    case PhaseCase::VapourLiquidFreeWater: return Props::VapourLiquidFreeWater;
    case PhaseCase::VapourLiquidLiquid: return Props::VapourLiquidLiquid;
    case PhaseCase::None: break;
  }
  return Props::None;
}

ZQ_PIPE_CDP3::Layout ZQ_PIPE_CDP3::CurrentLayout() {
  using vandor::dsl::is;
  Layout l;
  l.phases = vandor::pipes::SelectedPhaseCase(*VALIDPHASES);
  l.driven = static_cast<bool>((*PDRIVEN).v());
  l.reverse = static_cast<bool>((*GLOBALRFLOW).v()) && l.driven;
  l.delay = is(PFREFFECT, "Yes");
  l.polymer = !is(POLYMERPROP, "No");
  l.polymerBlock = is(POLYMERPROP, "Yes");
  struct {
    ZQ_STRINGPARAMETER &VALIDPHASES, &HTOPT, &HTSPEC, &HFLUX;
  } options{*VALIDPHASES, *HEATOPT, *HTSPEC, *QFLUXSPEC};
  l.heat = vandor::pipes::OptionLayout(options).heat;
  l.trueComponents = is(TRUECOMPS, "Yes");
  l.props = SelectedProps();
  return l;
}

template <class A>
void ZQ_PIPE_CDP3::globalDefaults(A& a) {
  vandor::pipes::two_point::GlobalDefaults(a, *this);
}

template <class A>
void ZQ_PIPE_CDP3::internalSets(A& a) {
  const Props p = SelectedProps();
  a.presence(15, ZQ_PVAPI_SET1, p == Props::Vapour);
  a.presence(16, ZQ_PVAPO_SET1, p == Props::Vapour);
  a.presence(17, ZQ_PLIQI_SET1, p == Props::Liquid);
  a.presence(18, ZQ_PELIQI_SET1, p == Props::ElectrolyteLiquid);
  a.presence(19, ZQ_PLIQO_SET1, p == Props::Liquid);
  a.presence(20, ZQ_PELIQO_SET1, p == Props::ElectrolyteLiquid);
  a.presence(21, ZQ_PLIQWI_SET1, p == Props::LiquidFreeWater);
  a.presence(22, ZQ_PLIQWO_SET1, p == Props::LiquidFreeWater);
  a.presence(23, ZQ_PFLASH2I_SET1, p == Props::VapourLiquid);
  a.presence(24, ZQ_PEFLASH2I_SET1, p == Props::ElectrolyteVapourLiquid);
  a.presence(25, ZQ_PFLASH2O_SET1, p == Props::VapourLiquid);
  a.presence(26, ZQ_PEFLASH2O_SET1, p == Props::ElectrolyteVapourLiquid);
  a.presence(27, ZQ_PFLASH2WI_SET1, p == Props::VapourLiquidFreeWater);
  a.presence(28, ZQ_PFLASH2WO_SET1, p == Props::VapourLiquidFreeWater);
  a.presence(29, ZQ_PFLASH3I_SET1, p == Props::VapourLiquidLiquid);
  a.presence(30, ZQ_PFLASH3O_SET1, p == Props::VapourLiquidLiquid);
  a.set(31, ZQ_PCALC_SET1, ZQ_IntSetValue("1\":2\""));
}

template <class A>
void ZQ_PIPE_CDP3::assignments(A& a) {
  (*DIAM).RequireAboveLower(), (*L).RequireAboveLower();
  using vandor::dsl::each;
  using vandor::dsl::is;
  vandor::pipes::two_point::StateDefaults(a, 32, *this);
  a(56, TRUECOMPS, "No");
  for (const char* c : each(ComponentList)) a(57, GEN(c), 0.0);

  // The electrolyte chemistry the component list names; true components
  // for a liquid or a two-phase pipe only.
  vandor::column::ChemistryAssignments(a, *this, 58, [&] {
    return vandor::NameInSet((*VALIDPHASES).v(), ZQ_StrSetValue("Liquid-Only\"Vapor-Liquid\""));
  });
  // The electrolyte flashes: created in the pass that follows, they are
  // configured in the next build round.
  const Props p = SelectedProps();
  auto electrolyte = [&](auto& array, int seq, bool inlet, Props which) {
    for (int i : each(vandor::dsl::range(1, p == which ? 1 : 0))) {
      a(seq, array(i).VALIDPHASES, (*VALIDPHASES).v());
      a(seq + 1, array(i).CHEMID, CHEMISTRYNAME.v());
      if (inlet) a(seq + 2, array(i).TRUEFLAG, "Yes");
    }
  };
  electrolyte(PELIQI, 65, true, Props::ElectrolyteLiquid);
  electrolyte(PELIQO, 68, false, Props::ElectrolyteLiquid);
  electrolyte(PEFLASH2I, 70, true, Props::ElectrolyteVapourLiquid);
  electrolyte(PEFLASH2O, 73, false, Props::ElectrolyteVapourLiquid);

  // The bed, copied into both points.
  for (int i : {1, 2}) a(75, PCALC(i).VOIDAGE, static_cast<double>((*VOIDAGE).v()));
  for (int i : {1, 2}) a(76, PCALC(i).SPHERICITY, static_cast<double>((*SPHERICITY).v()));
  for (int i : {1, 2}) a(77, PCALC(i).DIA_PART, static_cast<double>((*DIA_PART).v()));
  if (is(TRUECOMPS, "Yes")) {
    a(78, PCALC(1).RHOV.UPPER(), 1000.0);
    a(79, PCALC(2).RHOV.UPPER(), 1000.0);
  }
  // Flow keeps its direction unless the flowsheet both allows reversal and
  // drives the pipe by pressure.
  if (!(static_cast<bool>((*GLOBALRFLOW).v()) && static_cast<bool>((*PDRIVEN).v()))) {
    a(80, (*OUT_P).F.LOWER(), 0.0);
    a(81, (*IN_F).F.LOWER(), 0.0);
    a(82, FVOL.LOWER(), 0.0);
    a(83, REYNO.LOWER(), 0.0);
    a(84, REYNO_IN.LOWER(), 0.0);
    a(85, VEL.LOWER(), 0.0);
    a(86, VEL_IN.LOWER(), 0.0);
  }
  vandor::pipes::two_point::PolymerDefaults(a, 87, *this);
}
template void ZQ_PIPE_CDP3::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_PIPE_CDP3::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_PIPE_CDP3::assignments<vandor::Assigner>(vandor::Assigner&);

void ZQ_PIPE_CDP3::starts(vandor::Starter& s) {
  vandor::pipes::two_point::Starts(s, *this, m_layout, m_layout.trueComponents,
                                   (*IN_F).F, (*OUT_P).F, (*IN_F).P, (*OUT_P).P,
                                   m_layout.props == Props::VapourLiquid ||
                                       m_layout.props == Props::VapourLiquidLiquid ||
                                       m_layout.props == Props::VapourLiquidFreeWater);
}

VR_MODEL_EXPORTS(PIPE_CDP3)
