// Statements a two-point pipe with reverse flow shares with its twin that
// reaches its streams through its holder's ports: each takes the members
// and the statement and block numbers from the calling model.
#pragma once
#include <initializer_list>

#include "boundary/dsl.h"
#include "models/pipes/choke.h"
#include "models/pipes/pipeprescalc.h"
#include "models/pipes/two_point/phase_case.h"
#include "models/common/component_vector.h"
#include "models/common/free_water_feed.h"
#include "platform/base/property_procedures.h"
#include "procedures/flow.h"
#include "procedures/utilities.h"

namespace vandor::pipes::two_point {

// How far a pipe's numbers stand from the twin's: statements and run-time
// conditions.
struct Shift {
  int statement = 0;
  int condition = 0;
};

// The flowsheet-wide defaults, statements 1 to 14.
template <class A, class Pipe>
void GlobalDefaults(A& a, Pipe& p) {
  a(1, *p.DELTA_T, 5.0);
  a(2, *p.EPS, 1e-5);
  a(3, *p.GLOBALPDRIVEN, false);
  a(4, *p.GLOBALRFLOW, false);
  a(5, *p.GLOBALTIMESCALER, 3600.0);
  a(6, *p.PI, 3.141593);
  a(7, *p.T_MAX, 1995.0);
  a(8, *p.T_MIN, -214.0);
  a(9, *p.UCF1, 3600.0);
  a(10, *p.UCF12, 273.15);
  a(11, *p.UCF13, 1e-4);
  a(12, *p.UCF15, 1000.0);
  a(13, *p.UCF3, 100000.0);
  a(14, *p.UCF6, 0.0036);
}

// Even start fractions over the pipe's components, one statement per
// array from `seq` on, the count taken afresh for every element; one array
// finished before the next.
template <class A, class Pipe>
void EvenFractions(A& a, int seq, Pipe& p,
                   std::initializer_list<ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>*> arrays) {
  for (auto* z : arrays) {
    for (const char* c : dsl::each(p.ComponentList))
      a(seq, (*z)(c), 1.0 / vandor::SizeOfSet((*p.ComponentList).Components.v()));
    ++seq;
  }
}

// The start values of the shared state members (state_members.h), 24
// statements from `first` on: options, duties, bounds, the delay's volume
// and even fractions in every composition of the ends and the delay.
template <class A, class Pipe>
void StateDefaults(A& a, int first, Pipe& p) {
  // The pipe's cross-section and volumes are only ever above 0.
  p.AREA_PIPE.RequireAboveLower(), p.V_PIPE.RequireAboveLower(), p.V.RequireAboveLower();
  // The friction factors are reported: the points' drops take f Re, which
  // is regular at rest, and no equation reads the factors back.
  p.FTP_IN.ReportOnly(), p.FTP.ReportOnly();
  a(first, p.TIMESCALER, static_cast<double>((*p.GLOBALTIMESCALER).v()));
  a(first + 1, p.POLYMERPROP, "No");
  a(first + 2, p.PFREFFECT, "No");
  a(first + 3, p.Q, 0);
  a(first + 4, p.QR.SPEC(), ZQ_Fixed);
  a(first + 5, p.QR, 0);
  a(first + 6, p.REYNO_ABS.LOWER(), 0.0);
  a(first + 7, p.REYNO_IN_ABS.LOWER(), 0.0);
  a(first + 8, p.TAU.UPPER(), 1e20);
  a(first + 9, p.VCUM.SPEC(), ZQ_Initial);
  a(first + 10, p.VCUM, 0.0);
  a(first + 11, p.VEL_ABS.LOWER(), 0.0);
  a(first + 12, p.VEL_IN_ABS.LOWER(), 0.0);
  EvenFractions(a, first + 13, p,
                {&p.X_IN, &p.X1_IN, &p.X2_IN, &p.Y_IN, &p.X_OUT, &p.X1_OUT, &p.X2_OUT, &p.Y_OUT,
                 &p.ZDELAY, &p.Z_IN, &p.Z_OUT});
}

// The polymer statements from `first` on: the polymer and its segments
// from the component list, the segments' parachors, and with polymer
// properties on, the polymer switch of element 1 of the active pair's
// inlet and outlet sub-models (four statements per phase case; where an
// element does not exist, as in a pair unused with true components, the
// assignment is skipped).
template <class A, class Pipe>
void PolymerDefaults(A& a, int first, Pipe& p) {
  ZQ_COMPONENTLIST& list = *p.ComponentList;
  a(first, p.POLYMER, list.OPTIONS("POLYMER").v());
  a(first + 1, p.SEGMENTS, list.OPTIONS("SEGMENTS").v());
  for (const char* s : dsl::each(p.SEGMENTS)) a(first + 2, p.PS(s), 181.8);
  if (!dsl::is(p.POLYMERPROP, "Yes")) return;
  auto polymer = [&](int seq, auto& in, auto& out) {
    a(seq, in(1).POLYMER_FLAG, "yes");
    a(seq + 1, in(1).POLYMER_SET, p.SEGMENTS.v());
    a(seq + 2, out(1).POLYMER_FLAG, "yes");
    a(seq + 3, out(1).POLYMER_SET, p.SEGMENTS.v());
  };
  switch (SelectedPhaseCase(*p.VALIDPHASES)) {
    case PhaseCase::Liquid: polymer(first + 3, p.PLIQI, p.PLIQO); break;
    case PhaseCase::LiquidFreeWater: polymer(first + 7, p.PLIQWI, p.PLIQWO); break;
    case PhaseCase::VapourLiquid: polymer(first + 11, p.PFLASH2I, p.PFLASH2O); break;
    case PhaseCase::VapourLiquidFreeWater: polymer(first + 15, p.PFLASH2WI, p.PFLASH2WO); break;
    case PhaseCase::VapourLiquidLiquid: polymer(first + 19, p.PFLASH3I, p.PFLASH3O); break;
    default: break;
  }
}

// The flow area of a circular pipe and the pipe's two volumes.
template <class M, class Area, class Pi, class Diam, class Volume, class Length>
void Geometry(M& m, int block, int statement, Area& area, Pi& pi, Diam& diam, Volume& vPipe,
              Volume& v, Length& length) {
  using namespace vandor::dsl;
  m.block(block, [&] { m.eq(statement, area == 0.25 * ((pi * diam) * diam)); });
  m.block(block + 1, [&] { m.eq(statement + 1, vPipe == area * length); });
  m.block(block + 2, [&] { m.eq(statement + 2, v == area * length); });
}

// Flows and velocities, statements 202 to 216 (plus the shift) in blocks
// `block` to `block` + 3.  They carry the flow's sign; their magnitudes
// feed the friction.  Against the forward direction the signed values are
// the magnitudes' negatives (no subtraction at the root there: the sum).
template <class M, class Pipe, class Flow>
void Velocities(M& m, int block, Pipe& p, Flow& flow, bool reverse, Shift shift) {
  using namespace vandor::dsl;
  const int s = shift.statement;
  ZQ_REALPARAMETER& ucf1 = *p.UCF1;
  m.block(block, [&] { m.eq(s + 202, flow == p.FVOL * p.RHO_OUT); });
  m.block(block + 1, [&] { m.eq(s + 203, flow == (ucf1 * p.VEL_IN) * (p.AREA_PIPE * p.RHO_IN)); });
  m.block(block + 2, [&] { m.eq(s + 204, flow == (ucf1 * p.VEL) * (p.AREA_PIPE * p.RHO_OUT)); });
  m.block(block + 3, [&] {
    if (reverse) {
      m.cond(
          shift.condition + 13, flow >= 0,
          [&] {
            m.eq(s + 205, p.VEL == p.VEL_ABS);
            m.eq(s + 206, p.VEL_IN == p.VEL_IN_ABS);
            m.eq(s + 207, p.REYNO == p.REYNO_ABS);
            m.eq(s + 208, p.REYNO_IN == p.REYNO_IN_ABS);
          },
          [&] {
            m.eq(s + 209, p.VEL + p.VEL_ABS);
            m.eq(s + 210, p.VEL_IN + p.VEL_IN_ABS);
            m.eq(s + 211, p.REYNO + p.REYNO_ABS);
            m.eq(s + 212, p.REYNO_IN + p.REYNO_IN_ABS);
          });
    } else {
      m.eq(s + 213, p.VEL == p.VEL_ABS);
      m.eq(s + 214, p.VEL_IN == p.VEL_IN_ABS);
      m.eq(s + 215, p.REYNO == p.REYNO_ABS);
      m.eq(s + 216, p.REYNO_IN == p.REYNO_IN_ABS);
    }
  });
}

// A feed of water alone given to the entering end under free water
// (ferrant_detail::RefuseWaterAlone): `Z` the inlet's given composition,
// `name` its name; where the flow may reverse, that one while the flow
// `flow` runs forward and the outlet's reverse state `ZREV` (`nameRev`)
// while it runs back (given, where the flow's sign is given too; at the
// answer or a failed solve's last iterate, as the flow runs there).  The
// entering end's sub-model of the phases names the water.
template <class M, class Pipe, class Flow, class Zs, class ZsRev>
void RefuseWaterAloneFed(M& m, Pipe& p, PhaseCase phases, bool reverse, Flow& flow, Zs& Z, const char* name,
                         ZsRev& ZREV, const char* nameRev) {
  using namespace vandor::dsl;
  auto refuse = [&](auto& flashes) {
    vandor::column::RefuseWaterAloneFedEitherWay(m, flashes, flashes, p.ComponentList, reverse, flow, Z, name, ZREV,
                                                 nameRev);
  };
  if (phases == PhaseCase::VapourLiquidFreeWater) refuse(p.PFLASH2WI);
  if (phases == PhaseCase::LiquidFreeWater) refuse(p.PLIQWI);
}

// The mixture molar weights and molar densities of both ends from the
// phase properties, statements 217 to 254 (plus `shift`) in block
// `block`.  Two liquids first combine by the first liquid's share BETA;
// with a vapour besides, BETA is that liquid's share of all liquid (two
// procedure statements, identifiers `inletShare` and `outletShare`).  A single phase keeps the
// inlet molar weight at the outlet, and a single liquid the inlet density.
template <class M, class Pipe>
void MixtureProperties(M& m, int block, Pipe& p, PhaseCase phases, int inletShare,
                       int outletShare, int shift = 0) {
  using namespace vandor::dsl;
  auto liquids = [&](int n) {
    m.eq(n, p.MWL == p.BETA_IN * p.MWL1 + (1 - p.BETA_IN) * p.MWL2);
    m.eq(n + 1, p.MWL_OUT == p.BETA_OUT * p.MWL1_OUT + (1 - p.BETA_OUT) * p.MWL2_OUT);
  };
  auto liquidDensities = [&](int n) {
    m.eq(n, 1.0 == p.RHOL_IN * (p.BETA_IN / p.RHOL1_IN + (1 - p.BETA_IN) / p.RHOL2_IN));
    m.eq(n + 1, 1.0 == p.RHOL_OUT * (p.BETA_OUT / p.RHOL1_OUT + (1 - p.BETA_OUT) / p.RHOL2_OUT));
  };
  auto liquidCompositions = [&](int n) {
    for (const char* c : each(p.ComponentList))
      m.eq(n, p.X_IN(c) == p.BETA_IN * p.X1_IN(c) + (1 - p.BETA_IN) * p.X2_IN(c));
    for (const char* c : each(p.ComponentList))
      m.eq(n + 1, p.X_OUT(c) == p.BETA_OUT * p.X1_OUT(c) + (1 - p.BETA_OUT) * p.X2_OUT(c));
  };
  auto mixtures = [&](int n) {
    m.eq(n, p.MW == p.LF_IN * p.MWL + p.VF_IN * p.MWV);
    m.eq(n + 1, p.MW_OUT == p.LF_OUT * p.MWL_OUT + p.VF_OUT * p.MWV_OUT);
  };
  auto densities = [&](int n) {
    m.eq(n, 1.0 == p.RHO_IN * (p.LF_IN / p.RHOL_IN + p.VF_IN / p.RHOV_IN));
    m.eq(n + 1, 1.0 == p.RHO_OUT * (p.LF_OUT / p.RHOL_OUT + p.VF_OUT / p.RHOV_OUT));
  };
  auto share = [&](int statement, int id, auto& first, auto& all, auto& beta) {
    m.template call<ZQProc_PDIVIDE>(statement, id, 0, 20, nullptr, [&](ZQProc_PDIVIDE& d) {
      d.Argument(first);
      d.Argument(all);
      d.Argument(beta);
    });
  };
  m.block(block, [&] {
    switch (phases) {
      case PhaseCase::Vapour:
        m.eq(shift + 217, p.RHO_IN == p.RHOV_IN);
        m.eq(shift + 218, p.RHO_OUT == p.RHOV_OUT);
        m.eq(shift + 219, p.MW == p.MWV);
        m.eq(shift + 220, p.MW_OUT == p.MW);
        break;
      case PhaseCase::Liquid:
        m.eq(shift + 221, p.RHO_IN == p.RHOL_IN);
        m.eq(shift + 222, p.RHO_OUT == p.RHOL_IN);
        m.eq(shift + 223, p.MW == p.MWL);
        m.eq(shift + 224, p.MW_OUT == p.MW);
        break;
      case PhaseCase::LiquidFreeWater:
        liquids(shift + 225);
        m.eq(shift + 227, p.MW == p.MWL);
        m.eq(shift + 228, p.MW_OUT == p.MWL_OUT);
        m.eq(shift + 229, p.RHO_IN == p.RHOL_IN);
        m.eq(shift + 230, p.RHO_OUT == p.RHOL_OUT);
        liquidDensities(shift + 231);
        liquidCompositions(shift + 233);
        m.eq(shift + 235, p.BETA_IN == p.LF1_IN);
        m.eq(shift + 236, p.BETA_OUT == p.LF1_OUT);
        break;
      case PhaseCase::VapourLiquid:
        mixtures(shift + 237);
        densities(shift + 239);
        break;
      case PhaseCase::VapourLiquidLiquid:
      case PhaseCase::VapourLiquidFreeWater:
        liquids(shift + 241);
        mixtures(shift + 243);
        m.eq(shift + 245, p.LF_IN == p.LF1_IN + p.LF2_IN);
        m.eq(shift + 246, p.LF_OUT == p.LF1_OUT + p.LF2_OUT);
        densities(shift + 247);
        liquidDensities(shift + 249);
        liquidCompositions(shift + 251);
        share(shift + 253, inletShare, p.LF1_IN, p.LF_IN, p.BETA_IN);
        share(shift + 254, outletShare, p.LF1_OUT, p.LF_OUT, p.BETA_OUT);
        break;
      case PhaseCase::None:
        break;
    }
  });
}

// The duty per mole of inlet flow: H_DIFF = Q / `flow` by the division
// procedure (statement `statement`, identifier `id`).
template <class M, class Pipe, class Flow>
void DutyPerMole(M& m, int statement, int id, Pipe& p, Flow& flow) {
  m.template call<ZQProc_PDIVIDE>(statement, id, 0, 20, nullptr, [&](ZQProc_PDIVIDE& d) {
    d.Argument(p.Q);
    d.Argument(flow);
    d.Argument(p.H_DIFF);
  });
}

// What the surroundings give a "Thermal" pipe: the wall's heat-transfer
// coefficient, the ambient temperatures at the two ends and the heat flux
// per length.
template <class Coefficient, class Temperature, class Flux>
struct Surroundings {
  Coefficient& u;
  Temperature &ambientIn, &ambientOut;
  Flux& flux;
};
template <class C, class T, class F>
Surroundings(C&, T&, T&, F&) -> Surroundings<C, T, F>;

// The duty Q, statements `statement` to `statement` + 4: from the
// specified one kept inside the temperature limits (identifier `id`),
// from the surroundings through the wall (the mean ambient temperature
// against the outlet's), a flux along the pipe, both, or zero.
template <class M, class Pipe, class S>
void HeatDuty(M& m, int statement, Pipe& p, const Heat& heat, int id, const S& s) {
  using namespace vandor::dsl;
  ZQ_REALPARAMETER& pi = *p.PI;
  ZQ_REALPARAMETER& ucf6 = *p.UCF6;
  ZQ_REALPARAMETER& ucf15 = *p.UCF15;
  auto& diam = *p.DIAM;
  auto& length = *p.L;
  auto ambient = [&] {
    return (ucf6 * s.u) * ((pi * diam) * (length * (0.5 * (s.ambientOut + s.ambientIn) - p.T_OUT)));
  };
  auto flux = [&] { return ((ucf6 * s.flux) / ucf15) * length; };
  if (heat.specifiedDuty)
    m.template call<ZQProc_PQSPEC>(statement, id, 0, 5, nullptr, [&](ZQProc_PQSPEC& q) {
      q.Argument(p.QR);
      q.Argument(p.T_OUT);
      q.Argument(*p.T_MIN);
      q.Argument(*p.T_MAX);
      q.Argument(*p.DELTA_T);
      q.Argument(p.Q);
    });
  else if (heat.thermal && heat.ambient && heat.flux)
    m.eq(statement + 1, p.Q == ambient() + flux());
  else if (heat.thermal && heat.ambient)
    m.eq(statement + 2, p.Q == ambient());
  else if (heat.thermal && heat.flux)
    m.eq(statement + 3, p.Q == flux());
  else
    m.eq(statement + 4, single(p.Q));
}

// The energy balance and the duty, statements 255 to 262 in blocks
// `block` to `block` + 2: the outlet enthalpy is the entering one plus the
// duty per mole of inlet flow.  The entering enthalpy is the inlet's, or
// with the plug-flow delay (`delayed`) the delayed one.
template <class M, class Pipe>
void EnergyBalance(M& m, int block, Pipe& p, const Heat& heat, bool delayed, int enthalpyChange,
                   int duty) {
  using namespace vandor::dsl;
  m.block(block, [&] {
    if (delayed)
      m.eq(255, p.HDELAY - p.H_OUT + p.H_DIFF);
    else
      m.eq(256, p.H_IN - p.H_OUT + p.H_DIFF);
  });
  m.block(block + 1, [&] { DutyPerMole(m, 257, enthalpyChange, p, p.IN_F_F); });
  m.block(block + 2, [&] {
    HeatDuty(m, 258, p, heat, duty, Surroundings{*p.U, *p.TAMB_IN, *p.TAMB_OUT, *p.QAD});
  });
}

// A phase property from its procedure P at a temperature, a pressure and
// a composition over the pipe's components.
template <class P, class M, class Pipe, class Z, class Out>
void PhaseProperty(M& m, int statement, int id, Pipe& p, ZQ_TEMPERATURE& t, ZQ_PRESSURE& pressure,
                   Z& z, Out& out) {
  m.template call<P>(statement, id, 0, 0, &p.ComponentList, [&](P& proc) {
    proc.Argument(t);
    proc.Argument(pressure);
    vandor::ComponentVector(proc, p.ComponentList, z);
    proc.Argument(out);
  });
}

// The relative roughness, the liquid volume fractions and the viscosities
// of both ends, statements 263 to 287 (plus `shift`) in blocks `block`
// to `block` + 2.  A single phase gives all three viscosities of an end that phase's; a
// mixture weighs liquid and vapour by the liquid volume fraction.  With
// polymer the liquid viscosities come from the polymer block.
template <class M, class Pipe>
void Viscosities(M& m, int block, Pipe& p, PhaseCase phases, bool polymer, const int (&ids)[8],
                 int shift = 0) {
  using namespace vandor::dsl;
  const bool vapour = phases == PhaseCase::Vapour;
  const bool liquid = phases == PhaseCase::Liquid || phases == PhaseCase::LiquidFreeWater;
  const bool mixed = phases == PhaseCase::VapourLiquid || phases == PhaseCase::VapourLiquidLiquid ||
                     phases == PhaseCase::VapourLiquidFreeWater;
  m.block(block, [&] { m.eq(shift + 263, p.RELRUF == *p.RUFF / *p.DIAM); });
  m.block(block + 1, [&] {
    if (vapour) {
      m.eq(shift + 264, single(p.LFVOL));
      m.eq(shift + 265, single(p.LFVOL_IN));
    } else if (liquid) {
      m.eq(shift + 266, -1.0 + p.LFVOL);
      m.eq(shift + 267, -1.0 + p.LFVOL_IN);
    } else if (mixed) {
      m.eq(shift + 268, p.LFVOL_IN * p.RHOL_IN == p.LF_IN * p.RHO_IN);
      m.eq(shift + 269, p.LFVOL * p.RHOL_OUT == p.LF_OUT * p.RHO_OUT);
    }
  });
  m.block(block + 2, [&] {
    if (vapour) {
      m.eq(shift + 270, p.VISMX_IN == p.VISG_IN);
      m.eq(shift + 271, p.VISL_IN == p.VISG_IN);
      m.eq(shift + 272, p.VISMX == p.VISG);
      m.eq(shift + 273, p.VISL == p.VISG);
      PhaseProperty<ZQProc_PVISC_VAP>(m, shift + 274, ids[0], p, p.T_IN, p.P_IN, p.Z_IN, p.VISG_IN);
      PhaseProperty<ZQProc_PVISC_VAP>(m, shift + 275, ids[1], p, p.T_OUT, p.P_OUT, p.Z_OUT, p.VISG);
    } else if (liquid) {
      m.eq(shift + 276, p.VISMX_IN == p.VISL_IN);
      m.eq(shift + 277, p.VISG_IN == p.VISL_IN);
      m.eq(shift + 278, p.VISMX == p.VISL);
      m.eq(shift + 279, p.VISG == p.VISL);
      if (polymer) return;
      PhaseProperty<ZQProc_PVISC_LIQ>(m, shift + 280, ids[2], p, p.T_IN, p.P_IN, p.Z_IN, p.VISL_IN);
      PhaseProperty<ZQProc_PVISC_LIQ>(m, shift + 281, ids[3], p, p.T_OUT, p.P_OUT, p.Z_OUT, p.VISL);
    } else if (mixed) {
      m.eq(shift + 282, p.VISMX_IN == p.LFVOL_IN * p.VISL_IN + (1.0 - p.LFVOL_IN) * p.VISG_IN);
      m.eq(shift + 283, p.VISMX == p.LFVOL * p.VISL + (1.0 - p.LFVOL) * p.VISG);
      PhaseProperty<ZQProc_PVISC_VAP>(m, shift + 284, ids[4], p, p.T_IN, p.P_IN, p.Y_IN, p.VISG_IN);
      PhaseProperty<ZQProc_PVISC_VAP>(m, shift + 285, ids[5], p, p.T_OUT, p.P_OUT, p.Y_OUT, p.VISG);
      if (polymer) return;
      PhaseProperty<ZQProc_PVISC_LIQ>(m, shift + 286, ids[6], p, p.T_IN, p.P_IN, p.X_IN, p.VISL_IN);
      PhaseProperty<ZQProc_PVISC_LIQ>(m, shift + 287, ids[7], p, p.T_OUT, p.P_OUT, p.X_OUT, p.VISL);
    }
  });
}

// Surface tensions, Reynolds numbers and friction factors, statements 288
// to 295 (plus `shift`) in blocks `block` to `block` + 4.  The surface
// tensions take the mixture's composition for one phase or a liquid with
// free water, the liquid's otherwise (with polymer, from the polymer block).  Re is
// 999.89 rho MW v D / mu, the constant written as 1/999.89 on the left;
// the friction factors take the magnitudes.
template <class M, class Pipe>
void FlowRegime(M& m, int block, Pipe& p, PhaseCase phases, bool polymer, const int (&tensionIds)[4],
                int inletFriction, int outletFriction, int shift = 0) {
  using namespace vandor::dsl;
  m.block(block, [&] {
    if (polymer) return;
    if (phases == PhaseCase::Vapour || phases == PhaseCase::Liquid ||
        phases == PhaseCase::LiquidFreeWater) {
      PhaseProperty<ZQProc_PSURF_TENS>(m, shift + 288, tensionIds[0], p, p.T_IN, p.P_IN, p.Z_IN, p.SIGMA1_IN);
      PhaseProperty<ZQProc_PSURF_TENS>(m, shift + 289, tensionIds[1], p, p.T_OUT, p.P_OUT, p.Z_OUT, p.SIGMA1);
    } else {
      PhaseProperty<ZQProc_PSURF_TENS>(m, shift + 290, tensionIds[2], p, p.T_IN, p.P_IN, p.X_IN, p.SIGMA1_IN);
      PhaseProperty<ZQProc_PSURF_TENS>(m, shift + 291, tensionIds[3], p, p.T_OUT, p.P_OUT, p.X_OUT, p.SIGMA1);
    }
  });
  const double c = 0.0010001100121013312;
  auto& diam = *p.DIAM;
  m.block(block + 1, [&] {
    m.eq(shift + 292, c * (p.REYNO_IN * p.VISMX_IN) == (p.RHO_IN * p.MW) * (p.VEL_IN * diam));
  });
  m.block(block + 2, [&] {
    m.eq(shift + 293, c * (p.REYNO * p.VISMX) == (p.RHO_OUT * p.MW_OUT) * (p.VEL * diam));
  });
  auto friction = [&](int k, int statement, int id, auto& re, auto& f) {
    m.block(k, [&] {
      m.template call<ZQProc_PPIPCBR>(statement, id, 0, 0, nullptr, [&](ZQProc_PPIPCBR& proc) {
        proc.Argument(re);
        proc.Argument(p.RELRUF);
        proc.Argument(f);
      });
    });
  };
  friction(block + 3, shift + 294, inletFriction, p.REYNO_IN_ABS, p.FTP_IN);
  friction(block + 4, shift + 295, outletFriction, p.REYNO_ABS, p.FTP);
}

// What one end hands its pressure-drop point, and the point's member that
// takes the end's frictional drop.
struct PointEnd {
  ZQ_PRESSURE& p;
  ZQ_VELOCITY& velocity;
  ZQ_MOLWEIGHT& mw;  // the mixture's, for a single phase
  ZQ_DENS_MOL& rho;
  ZQ_MOLWEIGHT &mwl, &mwv;
  ZQ_DENS_MOL_LIQ& rhol;
  ZQ_DENS_MOL_VAP& rhov;
  ZQ_VISC_LIQ& visl;
  ZQ_VISC_VAP& visg;
  ZQ_SURF_TENS& sigma;
  ZQ_POSITIVE& reynolds;
  ZQ_FRICFACTOR& ftp;
  ZQ_FRACTION& lfvol;
  ZQ_PRESS_DIFF &fr, &elv, &acc;
  ZQ_PRESS_DIFF ZQ_PIPEPRESCALC::*friction = &ZQ_PIPEPRESCALC::DP_FR;
};

// The ties of one pressure-drop point, blocks `block` to `block` + 12 and
// statements from `statement`: the point works at its end's state.  For a
// single phase (`mixture`) both of the point's phases take the mixture's
// molar weight and density.
// Driven by its pressures (`driven`, whether or not the flow may reverse)
// the flow comes to rest where the pressures meet, and an end's frictional
// drop is its point's held within [DPMIN, DPMAX] and, below 0, the point's
// unlimited law (DP_FRIC_C): the law is odd in the velocity and runs
// smoothly through zero flow, the hold at DPMIN = 0 is flat below it.  The
// velocity a point takes is a magnitude (without reversal, the velocity
// itself), which at rest a Newton iterate leaves a round-off below 0 on
// the branch in force; held there, no drop read the flow and the step's
// matrix was singular in it.  At any answer the velocity is at or above 0
// and the part below 0 is nothing (at 0 itself max's tie leaves the part
// no slope, the hold's own slope 1 stands).  Given its flow, the pipe's
// friction gives the outlet's pressure, and the point's own drop stands.
template <class M>
void PointTies(M& m, int block, int statement, ZQ_PIPEPRESCALC& pt, bool mixture, const PointEnd& e,
               bool driven = false) {
  using namespace vandor::dsl;
  const int k = block, n = statement;
  m.block(k, [&] { m.eq(n, pt.P_OUT == e.p); });
  m.block(k + 1, [&] { m.eq(n + 1, pt.VEL == e.velocity); });
  m.block(k + 2, [&] {
    if (mixture) {
      m.eq(n + 2, pt.MWL == e.mw);
      m.eq(n + 3, pt.RHOL == e.rho);
    } else {
      m.eq(n + 4, pt.MWL == e.mwl);
      m.eq(n + 5, pt.RHOL == e.rhol);
    }
  });
  m.block(k + 3, [&] { m.eq(n + 6, pt.VISL == e.visl); });
  m.block(k + 4, [&] {
    if (mixture) {
      m.eq(n + 7, pt.MWV == e.mw);
      m.eq(n + 8, pt.RHOV == e.rho);
    } else {
      m.eq(n + 9, pt.MWV == e.mwv);
      m.eq(n + 10, pt.RHOV == e.rhov);
    }
  });
  m.block(k + 5, [&] { m.eq(n + 11, pt.VISG == e.visg); });
  m.block(k + 6, [&] { m.eq(n + 12, pt.SIGMA1 == e.sigma); });
  m.block(k + 7, [&] { m.eq(n + 13, pt.REYNO == e.reynolds); });
  m.block(k + 8, [&] { m.eq(n + 14, pt.FTP == e.ftp); });
  m.block(k + 9, [&] { m.eq(n + 15, pt.LFVOL == e.lfvol); });
  m.block(k + 10, [&] {
    if (driven)
      m.eq(n + 16, pt.DP_FR + (pt.DP_FRIC_C - max(pt.DP_FRIC_C, 0.0)) == e.fr);
    else
      m.eq(n + 16, pt.*e.friction == e.fr);
  });
  m.block(k + 11, [&] { m.eq(n + 17, pt.DP_ELV == e.elv); });
  m.block(k + 12, [&] { m.eq(n + 18, pt.DP_ACC == e.acc); });
}

// The port members the pressure-drop assembly reads: both pressures and
// the inlet's flow, whose sign gives the direction.
template <class Pressure, class Flow>
struct PortEnds {
  Pressure &in, &out;
  Flow& flow;
};
template <class P, class F>
PortEnds(P&, P&, F&) -> PortEnds<P, F>;

// The pressure-drop assembly, statements 334 to 356 (plus the shift) in
// blocks `block` to `block` + 6.  Each end's drop is the sum of its
// point's parts; against the forward direction (flow reversed, `reverse`)
// friction and acceleration change sign and elevation does not.  The
// pipe's drop is the mean of its ends', and the pressures' difference in
// every mode.  Then the outlet mass density and the erosion velocity.
// A pipe driven by its pressures without reversal does not keep its drop
// at the elevation part where the pressures' difference falls below it
// (statements 352 and 353 on condition 45 are not written): with its ends'
// friction through zero on the law (PointTies) that hold would be regular
// at rest, and would keep a pipe driven past rest at rest, its outlet above
// its inlet and the head, as a check valve the pipe does not have would.
// Without it, the pressures' difference below the head
// drives the flow below 0, the least of its range: a run stops where the
// flow would turn, naming it and any flow tied to it (a machine's
// suction).  A steady solve there has no answer to find (the start says
// so after it fails, two_point/starts.h).
template <class M, class Pipe, class Ports>
void PressureDrop(M& m, int block, Pipe& p, bool reverse, const Ports& port, Shift shift) {
  using namespace vandor::dsl;
  const int s = shift.statement, c = shift.condition;
  m.block(block, [&] { m.eq(s + 334, port.out + (p.P_DROPR - port.in)); });
  auto forwardEnds = [&](int n) {
    m.eq(n, p.PDROP1 == (p.DP_FR_IN + p.DP_ELV_IN) + p.DP_ACC_IN);
    m.eq(n + 1, p.PDROP2 == (p.DP_FR_OUT + p.DP_ELV_OUT) + p.DP_ACC_OUT);
  };
  m.block(block + 1, [&] {
    if (reverse)
      m.cond(c + 40, port.flow >= 0, [&] { forwardEnds(s + 335); },
             [&] {
               m.eq(s + 337, -(p.PDROP1 + ((p.DP_FR_IN - p.DP_ELV_IN) + p.DP_ACC_IN)));
               m.eq(s + 338, -(p.PDROP2 + ((p.DP_FR_OUT - p.DP_ELV_OUT) + p.DP_ACC_OUT)));
             });
    else
      forwardEnds(s + 339);
  });
  m.block(block + 2, [&] { m.eq(s + 341, p.P_DROP == 0.5 * (p.PDROP1 + p.PDROP2)); });
  auto forwardMean = [&](int n, auto& x, auto& in, auto& out) { m.eq(s + n, x == 0.5 * (in + out)); };
  auto reverseMean = [&](int n, auto& x, auto& in, auto& out) { m.eq(s + n, x + 0.5 * (in + out)); };
  m.block(block + 3, [&] {
    if (reverse)
      m.cond(
          c + 42, port.flow >= 0,
          [&] {
            forwardMean(342, p.DP_FR, p.DP_FR_IN, p.DP_FR_OUT);
            forwardMean(343, p.DP_ACC, p.DP_ACC_IN, p.DP_ACC_OUT);
            forwardMean(344, p.DP_ELV, p.DP_ELV_IN, p.DP_ELV_OUT);
          },
          [&] {
            reverseMean(345, p.DP_FR, p.DP_FR_IN, p.DP_FR_OUT);
            reverseMean(346, p.DP_ACC, p.DP_ACC_IN, p.DP_ACC_OUT);
            forwardMean(347, p.DP_ELV, p.DP_ELV_IN, p.DP_ELV_OUT);
          });
    else {
      forwardMean(348, p.DP_FR, p.DP_FR_IN, p.DP_FR_OUT);
      forwardMean(349, p.DP_ACC, p.DP_ACC_IN, p.DP_ACC_OUT);
      forwardMean(350, p.DP_ELV, p.DP_ELV_IN, p.DP_ELV_OUT);
    }
  });
  m.block(block + 4, [&] {
    if (reverse)
      m.eq(s + 351, p.P_DROP == p.P_DROPR);
    else
      m.eq(s + 354, p.P_DROP == p.P_DROPR);
  });
  m.block(block + 5, [&] { m.eq(s + 355, p.RHOM_OUT == p.RHO_OUT * p.MW); });
  m.block(block + 6, [&] { m.eq(s + 356, p.ERO_VEL * sqrt(p.RHOM_OUT) == *p.CERO_VEL); });
}

// The same for the twin, whose stream members are its own.
template <class M, class Pipe>
void PressureDrop(M& m, int block, Pipe& p, bool reverse) {
  PressureDrop(m, block, p, reverse, PortEnds{p.IN_F_P, p.OUT_P_P, p.IN_F_F}, Shift{});
}

// Neither end's gas faster than sound (models/pipes/choke.h), at an end
// that carries vapour only; `flow` is the inlet's.  Either end may be the
// one the gas leaves by where the flow reverses.
template <class M, class Pipe, class Flow>
void RefuseChoked(M& m, Pipe& p, PhaseCase phases, const Flow& flow) {
  using namespace vandor::dsl;
  const bool vapour = phases == PhaseCase::Vapour;
  if (!vapour && phases != PhaseCase::VapourLiquid && phases != PhaseCase::VapourLiquidLiquid &&
      phases != PhaseCase::VapourLiquidFreeWater)
    return;
  auto end = [&](const char* name, const auto& fraction, const auto& mw, const auto& density,
                 const auto& pressure) {
    const std::string where = p.PathName() + ": choked at the " + name;
    if (vapour)
      RefuseFasterThanSound(m, [](const auto& passes) { return passes; }, where, flow, mw, p.AREA_PIPE, density,
                            pressure);
    else
      RefuseFasterThanSound(m, [&](const auto& passes) { return fraction >= 1.0 && passes; }, where, flow, mw,
                            p.AREA_PIPE, density, pressure);
  };
  end("inlet", p.VF_IN, p.MW, p.RHO_IN * p.MW, p.P_IN);
  end("outlet", p.VF_OUT, p.MW_OUT, p.RHOM_OUT, p.P_OUT);
}

// A gas given more flow than the two-point law passes.  The law takes the
// mean of the two ends' friction, p_in - p_out = L_EQV G^2 / (4 D EFF^2)
// (f_in / rho_in + f_out / rho_out) at the mass flux G, and a gas's
// density falls with its pressure (p / rho = c at each end): in x =
// p_out / p_in, with k = L_EQV G^2 f_in / (4 D EFF^2 rho_in p_in) and r =
// f_out c_out / (f_in c_in), x (1 - x) = k (x + r), whose left side
// reaches k (x + r) for some x only where k <= (sqrt(1 + r) - sqrt(r))^2.
// Past that flux no outlet pressure meets the law, however near the
// answer Newton's method comes, so the pipe names the most it passes: at
// r = 1, an isothermal gas, 2 (sqrt 2 - 1) p_in sqrt(D / (f L c)), about
// 0.87 of the isothermal choke flux of a long pipe.  The friction and c
// at both ends do not follow the outlet's pressure in an ideal gas, so the
// most the law passes is the answer's even at an iterate that is none.  A
// climbing pipe's head only adds to the drop, so the bound holds there
// too; a falling one's head takes from it, and the law passes more.  The
// packed bed (Ergun) and a liquid at either end are other laws.  `empty`
// is the comparison that holds where the points take the empty pipe's
// friction; `flow` the inlet's.
//
// The ends as the law reads them: the inlet's and the outlet's pressure,
// the points' length (L_EQV), the diameter, the efficiency and the angle;
// `vapour` where the phase option has vapour only, else the ends are
// weighed where each is all vapour.
template <class M, class Pipe, class Empty, class Flow, class Pressure, class Length, class Fraction, class Angle>
void RefusePastTwoPointLaw(M& m, Pipe& p, bool vapour, const Empty& empty, const Flow& flow, const Pressure& pIn,
                           const Pressure& pOut, const Length& length, const Length& diam, const Fraction& eff,
                           const Angle& angle) {
  using namespace vandor::dsl;
  auto refuse = [&](const auto& gas, const auto& rhoIn, const auto& r, const auto& weighed) {
    const auto flux = abs(flow) * p.MW / (3600.0 * p.AREA_PIPE);
    const auto k = (length * (flux * flux) * p.FTP_IN) / ((4e5 * diam) * (eff * eff) * (rhoIn * pIn));
    const auto most = flux * (sqrt(1.0 + r) - sqrt(r)) / sqrt(k);
    m.refuseAnswer(
        gas(weighed && empty && sin(angle) >= 0.0 && sqrt(k) + sqrt(r) > sqrt(1.0 + r)),
        [&] {
          return p.PathName() + kPastTheTwoPointLaw + ": its mass flux {} kg/m2/s ({} kmol/h) " +
                 "passes {} kg/m2/s ({} kmol/h), the most the mean of its two ends' friction lets through " +
                 "L_EQV = {} m from the inlet's {} bar, and no outlet pressure meets the law there.  At its " +
                 "f L_EQV / DIAM = {} a real pipe may still pass the flow below its isothermal choke: give it as several two-point " +
                 "pipes in series, each a share of L and L_EQV (the more of them, the nearer the isothermal " +
                 "integral), or as a PIPE_INT with its points along the length; or a smaller flow, a larger " +
                 "DIAM or a higher inlet pressure";
        },
        flux, abs(flow), most, most * (3600.0 * p.AREA_PIPE) / p.MW, length, pIn, p.FTP_IN * length / (diam * (eff * eff)));
  };
  // An iterate whose outlet has expanded to nothing (its density 0, where
  // a start or a step that found no outlet pressure on the law leaves it)
  // has no c there to weigh: it is weighed as the isothermal gas, c_out =
  // c_in, r the ends' friction factors' ratio.
  auto weigh = [&](const auto& gas, const auto& rhoIn, const auto& rhoOut) {
    refuse(gas, rhoIn, (p.FTP * (pOut * rhoIn)) / (p.FTP_IN * (pIn * rhoOut)), rhoOut > 0.0);
    refuse(gas, rhoIn, p.FTP / p.FTP_IN, rhoOut <= 0.0);
  };
  if (vapour)
    weigh([](const auto& past) { return past; }, p.RHO_IN * p.MW, p.RHO_OUT * p.MW);
  else
    weigh([&](const auto& past) { return p.VF_IN >= 1.0 && p.VF_OUT >= 1.0 && past; }, p.RHOV_IN * p.MWV,
          p.RHOV_OUT * p.MWV_OUT);
}

// The same for the pipes whose ends are their own P_IN and P_OUT and whose
// geometry is their holder's.
template <class M, class Pipe, class Empty, class Flow>
void RefusePastTwoPointLaw(M& m, Pipe& p, PhaseCase phases, const Empty& empty, const Flow& flow) {
  const bool vapour = phases == PhaseCase::Vapour;
  if (!vapour && phases != PhaseCase::VapourLiquid && phases != PhaseCase::VapourLiquidLiquid &&
      phases != PhaseCase::VapourLiquidFreeWater)
    return;
  RefusePastTwoPointLaw(m, p, vapour, empty, flow, p.P_IN, p.P_OUT, *p.L_EQV, *p.DIAM, *p.EFF, *p.ANGLE);
}

}  // namespace vandor::pipes::two_point
