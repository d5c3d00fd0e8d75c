// The equations of ZQ_PIPE_INT in statement order.  Included only by
// pipe_int_equations_structure.cpp and pipe_int_equations_values.cpp,
// which instantiate the three walks: set-up and pattern, and the record.
#pragma once
#include <string>

#include "boundary/dsl.h"
#include "boundary/setup_choice.h"
#include "models/common/common_components.h"
#include "models/common/component_vector.h"
#include "models/common/given_relations.h"
#include "models/pipes/pipe_int/pipe_int.h"
#include "platform/base/property_procedures.h"
#include "procedures/flow.h"
#include "procedures/utilities.h"

template <class M>
void ZQ_PIPE_INT::equationsBody(M& m) {
  using namespace vandor::dsl;
  const int npts = NPTS.v();
  if (npts < 2) {
    m.fail(-1, PathName() + ": NPTS is " + std::to_string(npts) + ", a pipe needs at least 2 points");
    return;
  }
  const Layout& l =
      vandor::eq::SetUpChoice<M>(m_layout, m_decided,
                                 [this] { return vandor::pipes::OptionLayout(*this); });
  const Phases phases = l.phases;
  const bool onePhase = phases == Phases::Vapour || phases == Phases::Liquid;
  const bool flash = phases == Phases::VapourLiquid || phases == Phases::VapourLiquidLiquid;
  vandor::column::SubModelLinks links(m, phases);

  // The inlet sub-model's ties to point 0, IN_F and the inlet compositions.
  using Vap = ZQ_PROPS_VAPOR;
  const Phases vo = Phases::Vapour;
  links.tie(1, PVAPI, vo, &Vap::T, T_(0));
  links.tie(2, PVAPI, vo, &Vap::P, IN_F.P);
  links.tieEach(3, PVAPI, vo, &Vap::Y, IN_F.Z, IN_F.ComponentList);
  links.tie(4, PVAPI, vo, &Vap::HV, H_(0));
  links.tie(5, PVAPI, vo, &Vap::RHOV, RHOV_(0));
  links.tie(6, PVAPI, vo, &Vap::MWV, MWV_(0));
  using Liq = ZQ_PROPS_LIQUID;
  const Phases lo = Phases::Liquid;
  links.tie(7, PLIQI, lo, &Liq::T, IN_F.T);
  links.tie(8, PLIQI, lo, &Liq::P, IN_F.P);
  links.tieEach(9, PLIQI, lo, &Liq::X, IN_F.Z, IN_F.ComponentList);
  links.tie(10, PLIQI, lo, &Liq::RHOL, RHOL_(0));
  links.tie(11, PLIQI, lo, &Liq::MWL, MWL_(0));
  using F2 = ZQ_PROPS_FLASH2;
  const Phases vl = Phases::VapourLiquid;
  links.tie(12, PFLASH2I, vl, &F2::T, T_(0));
  links.tie(13, PFLASH2I, vl, &F2::P, IN_F.P);
  links.tieEach(14, PFLASH2I, vl, &F2::Z, Z_IN, ComponentList);
  links.tieEach(15, PFLASH2I, vl, &F2::X, X_IN, ComponentList);
  links.tieEach(16, PFLASH2I, vl, &F2::Y, Y_IN, ComponentList);
  links.tie(17, PFLASH2I, vl, &F2::LF, LF_(0));
  links.tie(18, PFLASH2I, vl, &F2::VF, VF_(0));
  links.tie(19, PFLASH2I, vl, &F2::H, H_(0));
  links.tie(20, PFLASH2I, vl, &F2::HL, HL_(0));
  links.tie(21, PFLASH2I, vl, &F2::HV, HV_(0));
  links.tie(22, PFLASH2I, vl, &F2::RHOL, RHOL_(0));
  links.tie(23, PFLASH2I, vl, &F2::RHOV, RHOV_(0));
  links.tie(24, PFLASH2I, vl, &F2::MWL, MWL_(0));
  links.tie(25, PFLASH2I, vl, &F2::MWV, MWV_(0));
  using F3 = ZQ_PROPS_FLASH3;
  const Phases vll = Phases::VapourLiquidLiquid;
  links.tie(26, PFLASH3I, vll, &F3::T, T_(0));
  links.tie(27, PFLASH3I, vll, &F3::P, P_(0));
  links.tieEach(28, PFLASH3I, vll, &F3::Z, Z_IN, ComponentList);
  links.tieEach(29, PFLASH3I, vll, &F3::X1, X1_IN, ComponentList);
  links.tieEach(30, PFLASH3I, vll, &F3::X2, X2_IN, ComponentList);
  links.tieEach(31, PFLASH3I, vll, &F3::Y, Y_IN, ComponentList);
  links.tie(32, PFLASH3I, vll, &F3::LF1, LF1_(0));
  links.tie(33, PFLASH3I, vll, &F3::LF2, LF2_(0));
  links.tie(34, PFLASH3I, vll, &F3::VF, VF_(0));
  links.tie(35, PFLASH3I, vll, &F3::H, H_(0));
  links.tie(36, PFLASH3I, vll, &F3::HL1, HL1_(0));
  links.tie(37, PFLASH3I, vll, &F3::HL2, HL2_(0));
  links.tie(38, PFLASH3I, vll, &F3::HV, HV_(0));
  links.tie(39, PFLASH3I, vll, &F3::RHOL1, RHOL1_(0));
  links.tie(40, PFLASH3I, vll, &F3::RHOL2, RHOL2_(0));
  links.tie(41, PFLASH3I, vll, &F3::RHOV, RHOV_(0));
  links.tie(42, PFLASH3I, vll, &F3::MWL1, MWL1_(0));
  links.tie(43, PFLASH3I, vll, &F3::MWL2, MWL2_(0));
  links.tie(44, PFLASH3I, vll, &F3::MWV, MWV_(0));

  // Geometry: NPTS - 1 holdup elements share the volume, NPTS steps the
  // length.
  ZQ_REALPARAMETER& pi = *PI;
  m.block(45, [&] { m.eq(45, AREA_PIPE == 0.25 * ((pi * DIAM) * DIAM)); });
  m.block(46, [&] { m.eq(46, V_PIPE == AREA_PIPE * L); });
  m.block(47, [&] { m.eq(47, DV == V_PIPE / (-1 + NPTS)); });
  m.block(48, [&] { m.eq(48, DX == L / NPTS); });
  m.block(49, [&] { m.eq(49, single(L_PROF(0))); });
  m.block(50, [&] {
    for (int i : each(NPOINTS)) m.eq(50, L_PROF(i) == DX * index(i));
  });

  // The inlet.
  m.block(51, [&] { m.eq(51, IN_F.F == F_IN); });
  m.block(52, [&] {
    for (const char* c : vandor::column::CommonComponents(m, IN_F.ComponentList, ComponentList))
      m.eq(52, IN_F.Z(c) == Z_IN(c));
  });
  m.block(53, [&] {
    if (phases == Phases::Liquid) {
      m.eq(53, IN_F.P == P_(0));
      m.eq(54, IN_F.T == T_(0));
      m.eq(55, IN_F.H == H_(0));
    } else {
      vandor::given::RefuseDropPastInlet(m, P_DROPIN, IN_F.P, "the feed's IN_F.P");
      m.eq(56, P_DROPIN + (P_(0) - IN_F.P));
    }
  });
  m.block(54, [&] { m.eq(57, OUT_P.FRAC == IN_F.FRAC); });

  // Element material balances: element 1 is fed by the inlet, each later
  // holdup element by the one before it.
  const int last = npts - 1;  // the last holdup element
  auto perHour = [&](auto& holdup) { return holdup.DERIVATIVE() * (3600 / TIMESCALER); };
  auto zSum = [&](int i) { return sum(ComponentList, [&, i](const char* c) { return term(Z_(i, c)); }); };
  auto mcSum = [&](int i) { return sum(ComponentList, [&, i](const char* c) { return term(MC_(i, c)); }); };
  m.block(55, [&] {
    if (!onePhase && !flash) return;
    const int first = onePhase ? 58 : 62;
    for (const char* c : each(ComponentList))
      m.eq(first, perHour(MC_(1, c)) + (F_(1) * Z_(1, c) - F_IN * Z_IN(c)));
    if (onePhase)
      m.eq(59, -1.0 + zSum(1));
    else
      m.eq(63, M_(1) == mcSum(1));
    for (int i : each(range(2, last))) {
      for (const char* c : each(ComponentList))
        m.eq(first + 2, perHour(MC_(i, c)) + (F_(i) * Z_(i, c) - F_(i - 1) * Z_(i - 1, c)));
      if (onePhase)
        m.eq(61, -1.0 + zSum(i));
      else
        m.eq(65, M_(i) == mcSum(i));
    }
  });
  // The last element copies the one before it.
  m.block(56, [&] { m.eq(66, F_(last) == F_(npts)); });
  m.block(57, [&] {
    for (const char* c : each(ComponentList)) m.eq(67, Z_(last, c) == Z_(npts, c));
  });
  m.block(58, [&] {
    for (int i : each(range(1, last)))
      for (const char* c : each(ComponentList)) {
        if (onePhase)
          m.eq(68, MC_(i, c) == M_(i) * Z_(i, c));
        else if (flash)
          m.eq(69, MC_(i, c) == ML_(i) * X_(i, c) + MV_(i) * Y_(i, c));
      }
  });
  // Holdups and volumes.  A liquid fills its element: the outflow grows
  // with the overfill, 100 times as fast in element 1, 1000 times after it.
  m.block(59, [&] {
    switch (phases) {
      case Phases::Vapour:
        for (int i : each(range(1, last))) {
          m.eq(70, M_(i) == RHOV_(i) * V_(i));
          m.eq(71, V_(i) == DV);
        }
        break;
      case Phases::Liquid:
        m.eq(72, M_(1) == RHOL_(1) * V_(1));
        m.eq(73, F_(1) == F_IN * (1 + 100 * (V_(1) - DV) / DV));
        for (int i : each(range(2, last))) {
          m.eq(74, M_(i) == RHOL_(i) * V_(i));
          m.eq(75, F_(i) == F_(i - 1) * (1 + 1000 * (V_(i) - DV) / DV));
        }
        break;
      case Phases::VapourLiquid:
        for (int i : each(range(1, last))) {
          m.eq(76, ML_(i) == RHOL_(i) * VL_(i));
          m.eq(77, MV_(i) == RHOV_(i) * VV_(i));
          m.eq(78, V_(i) == VV_(i) + VL_(i));
          m.eq(79, V_(i) == DV);
        }
        break;
      case Phases::VapourLiquidLiquid:
        for (int i : each(range(1, last))) {
          m.eq(80, ML_(i) == RHOL_(i) * VL_(i));
          m.eq(81, MV_(i) == RHOV_(i) * VV_(i));
          m.eq(82, V_(i) == VL_(i) + VV_(i));
          m.eq(83, ML1_(i) == RHOL1_(i) * VL1_(i));
          m.eq(84, ML2_(i) == RHOL2_(i) * VL2_(i));
          m.eq(85, V_(i) == DV);
        }
        break;
      case Phases::None:
        break;
    }
  });
  m.block(60, [&] {
    for (int i : each(range(1, last))) {
      if (phases == Phases::VapourLiquid) {
        m.eq(86, ML_(i) == LF_(i) * M_(i));
        m.eq(87, MV_(i) == VF_(i) * M_(i));
      } else if (phases == Phases::VapourLiquidLiquid) {
        m.eq(88, ML1_(i) == LF1_(i) * M_(i));
        m.eq(89, ML2_(i) == LF2_(i) * M_(i));
        m.eq(90, ML_(i) == LF_(i) * M_(i));
        m.eq(91, MV_(i) == VF_(i) * M_(i));
      }
    }
  });

  // Mixture molar density and weight at every point; with two liquids the
  // mixed liquid from the first liquid's share BETA_.
  auto oneOverRho = [&](int n, int i) {
    m.eq(n, 1.0 == RHO_(i) * (LF_(i) / RHOL_(i) + VF_(i) / RHOV_(i)));
  };
  auto mixedLiquid = [&](int n, int i) {
    m.eq(n, MWL_(i) == BETA_(i) * MWL1_(i) + (1 - BETA_(i)) * MWL2_(i));
  };
  auto mixtureWeight = [&](int n, int i) {
    m.eq(n, MW_(i) == LF_(i) * MWL_(i) + VF_(i) * MWV_(i));
  };
  auto liquidMass = [&](int n, int i, auto& rhoml, auto& rhol, auto& mwl) {
    m.eq(n, rhoml(i) == rhol(i) * mwl(i));
  };
  auto liquidDensity = [&](int n, int i) {
    m.eq(n, 1.0 == RHOL_(i) * (BETA_(i) / RHOL1_(i) + (1 - BETA_(i)) / RHOL2_(i)));
  };
  // BETA = LF1 / LF; 0 with zero slopes where LF is 0.
  auto share = [&](int statement, int id, int i) {
    m.template call<ZQProc_PDIVIDE>(statement, id, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
      p.Argument(LF1_(i));
      p.Argument(LF_(i));
      p.Argument(BETA_(i));
    });
  };
  m.block(61, [&] {
    switch (phases) {
      case Phases::Vapour:
        m.eq(92, RHO_(0) == RHOV_(0));
        m.eq(93, MW_(0) == MWV_(0));
        for (int i : each(NPOINTS)) {
          m.eq(94, MW_(i) == MWV_(i));
          m.eq(95, RHO_(i) == RHOV_(i));
        }
        break;
      case Phases::Liquid:
        m.eq(96, RHO_(0) == RHOL_(0));
        m.eq(97, MW_(0) == MWL_(0));
        for (int i : each(NPOINTS)) {
          m.eq(98, MW_(i) == MWL_(i));
          m.eq(99, RHO_(i) == RHOL_(i));
          liquidMass(100, i, RHOML_, RHOL_, MWL_);
        }
        break;
      case Phases::VapourLiquid:
        oneOverRho(101, 0);
        mixtureWeight(102, 0);
        for (int i : each(NPOINTS)) {
          mixtureWeight(103, i);
          liquidMass(104, i, RHOML_, RHOL_, MWL_);
          oneOverRho(105, i);
        }
        break;
      case Phases::VapourLiquidLiquid:
        oneOverRho(106, 0);
        mixedLiquid(107, 0);
        mixtureWeight(108, 0);
        for (int i : each(NPOINTS)) {
          mixedLiquid(109, i);
          mixtureWeight(110, i);
          liquidMass(111, i, RHOML_, RHOL_, MWL_);
          liquidMass(112, i, RHOML1_, RHOL1_, MWL1_);
          liquidMass(113, i, RHOML2_, RHOL2_, MWL2_);
          oneOverRho(114, i);
          liquidDensity(115, i);
        }
        m.eq(116, LF_(0) == LF1_(0) + LF2_(0));
        for (const char* c : each(ComponentList))
          m.eq(117, X_IN(c) == BETA_(0) * X1_IN(c) + (1 - BETA_(0)) * X2_IN(c));
        liquidDensity(118, 0);
        share(119, kInletShareCall, 0);
        break;
      case Phases::None:
        break;
    }
  });
  m.block(62, [&] {
    for (int i : each(NPOINTS)) m.eq(120, FM_(i) == F_(i) * MW_(i));
  });
  // A liquid's pressure drop kept off P_MIN, at every point but the last.
  auto ramp = [&](int statement, int id, int i) {
    m.template call<ZQProc_PMINRAMP>(statement, id, 0, 0, nullptr, [&](ZQProc_PMINRAMP& p) {
      p.Argument(P_DROP_(i));
      p.Argument(P_(i));
      p.Argument(*P_MIN);
      p.Argument(P_DROPR_(i));
    });
  };
  m.block(63, [&] {
    if (phases != Phases::Liquid) return;
    ramp(121, kInletRampCall, 0);
    for (int i : each(range(1, last))) ramp(122, kPointRampCall, i);
  });
  // Other than a liquid, the inlet point takes IN_F's enthalpy raised by
  // the inlet duty per mole.
  m.block(64, [&] {
    if (phases == Phases::Liquid) return;
    m.eq(123, -((IN_F.H - H_(0)) + H_DIFF));
    m.template call<ZQProc_PDIVIDE>(124, kInletEnthalpyCall, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
      p.Argument(QIN);
      p.Argument(F_IN);
      p.Argument(H_DIFF);
    });
    m.template call<ZQProc_PQSPEC>(125, kInletDutyCall, 0, 5, nullptr, [&](ZQProc_PQSPEC& p) {
      p.Argument(QINR);
      p.Argument(T_(0));
      p.Argument(*T_MIN);
      p.Argument(*T_MAX);
      p.Argument(*DELTA_T);
      p.Argument(QIN);
    });
  });
  // Energy balances: the holdup elements change, the last one is steady.
  m.block(65, [&] { m.eq(126, perHour(E_(1)) == (F_IN * H_(0) - F_(1) * H_(1)) + Q_(1)); });
  m.block(66, [&] {
    for (int i : each(range(2, last)))
      m.eq(127, perHour(E_(i)) == (F_(i - 1) * H_(i - 1) - F_(i) * H_(i)) + Q_(i));
  });
  m.block(67, [&] { m.eq(128, -((F_(last) * H_(last) - F_(npts) * H_(npts)) + Q_(npts))); });
  ZQ_REALPARAMETER& ucf13 = *UCF13;
  m.block(68, [&] {
    for (int i : each(range(1, last))) {
      if (onePhase)
        m.eq(phases == Phases::Vapour ? 129 : 130, E_(i) + (ucf13 * P_(i) * V_(i) - M_(i) * H_(i)));
      else if (flash)
        m.eq(131, E_(i) + (ucf13 * P_(i) * V_(i) - (ML_(i) * HL_(i) + MV_(i) * HV_(i))));
    }
  });

  // The duty of each element: from the surroundings at the ambient
  // temperature interpolated along the pipe and a flux, or from the
  // required duty within the temperature limits.
  ZQ_REALPARAMETER& ucf6 = *UCF6;
  m.block(69, [&] {
    if (!l.heat.thermal) return;
    auto wall = [&](int i) {
      return (ucf6 * U) *
             ((pi * DIAM) * (DX * ((TAMB_IN + (index(i) / NPTS) * (TAMB_OUT - TAMB_IN)) - T_(i))));
    };
    auto along = [&] { return 0.001 * ((ucf6 * QAD) * DX); };
    for (int i : each(NPOINTS)) {
      if (l.heat.ambient && l.heat.flux)
        m.eq(132, Q_(i) == wall(i) + along());
      else if (l.heat.ambient)
        m.eq(133, Q_(i) == wall(i));
      else if (l.heat.flux)
        m.eq(134, Q_(i) == along());
    }
  });
  // Only outside "Thermal", whose duty block 69 gives.
  m.block(70, [&] {
    if (!l.heat.specifiedDuty) return;
    for (int i : each(NPOINTS))
      m.template call<ZQProc_PQSPEC>(135, kElementDutyCall, 0, 5, nullptr, [&](ZQProc_PQSPEC& p) {
        p.Argument(QR_(i));
        p.Argument(T_(i));
        p.Argument(*T_MIN);
        p.Argument(*T_MAX);
        p.Argument(*DELTA_T);
        p.Argument(Q_(i));
      });
  });

  // Each element's property sub-model tied to the element's point.
  auto tieEach = [&](int n, auto& of, auto& to, int i) {
    for (const char* c : each(ComponentList)) m.eq(n, of(c) == to(i, c));
  };
  m.block(71, [&] {
    for (int i : each(NPOINTS)) {
      switch (phases) {
        case Phases::Vapour: {
          ZQ_PROPS_VAPOR& s = PVAP_(i);
          m.eq(136, s.T == T_(i));
          m.eq(137, s.P == P_(i));
          tieEach(138, s.Y, Z_, i);
          m.eq(139, s.HV == H_(i));
          m.eq(140, s.RHOV == RHOV_(i));
          m.eq(141, s.MWV == MWV_(i));
          break;
        }
        case Phases::Liquid: {
          ZQ_PROPS_LIQUID& s = PLIQ_(i);
          m.eq(142, s.T == T_(i));
          m.eq(143, s.P == P_(i));
          tieEach(144, s.X, Z_, i);
          m.eq(145, s.HL == H_(i));
          m.eq(146, s.RHOL == RHOL_(i));
          m.eq(147, s.MWL == MWL_(i));
          break;
        }
        case Phases::VapourLiquid: {
          ZQ_PROPS_FLASH2& s = PFLASH2_(i);
          m.eq(148, s.T == T_(i));
          m.eq(149, s.P == P_(i));
          tieEach(150, s.Z, Z_, i);
          tieEach(151, s.X, X_, i);
          tieEach(152, s.Y, Y_, i);
          m.eq(153, s.LF == LF_(i));
          m.eq(154, s.VF == VF_(i));
          m.eq(155, s.H == H_(i));
          m.eq(156, s.HL == HL_(i));
          m.eq(157, s.HV == HV_(i));
          m.eq(158, s.RHOL == RHOL_(i));
          m.eq(159, s.RHOV == RHOV_(i));
          m.eq(160, s.MWL == MWL_(i));
          m.eq(161, s.MWV == MWV_(i));
          break;
        }
        case Phases::VapourLiquidLiquid: {
          ZQ_PROPS_FLASH3& s = PFLASH3_(i);
          m.eq(162, s.T == T_(i));
          m.eq(163, s.P == P_(i));
          tieEach(164, s.Z, Z_, i);
          tieEach(165, s.X1, X1_, i);
          tieEach(166, s.X2, X2_, i);
          tieEach(167, s.Y, Y_, i);
          m.eq(168, s.LF1 == LF1_(i));
          m.eq(169, s.LF2 == LF2_(i));
          m.eq(170, s.VF == VF_(i));
          m.eq(171, s.H == H_(i));
          m.eq(172, s.HL1 == HL1_(i));
          m.eq(173, s.HL2 == HL2_(i));
          m.eq(174, s.HV == HV_(i));
          m.eq(175, s.RHOL1 == RHOL1_(i));
          m.eq(176, s.RHOL2 == RHOL2_(i));
          m.eq(177, s.RHOV == RHOV_(i));
          m.eq(178, s.MWL1 == MWL1_(i));
          m.eq(179, s.MWL2 == MWL2_(i));
          m.eq(180, s.MWV == MWV_(i));
          m.eq(181, LF_(i) == LF1_(i) + LF2_(i));
          for (const char* c : each(ComponentList))
            m.eq(182, X_(i, c) == BETA_(i) * X1_(i, c) + (1 - BETA_(i)) * X2_(i, c));
          m.eq(183, HL_(i) == BETA_(i) * HL1_(i) + (1 - BETA_(i)) * HL2_(i));
          share(184, kElementShareCall, i);
          break;
        }
        case Phases::None:
          break;
      }
    }
  });

  // Flows from the velocity, roughness, and the liquid's share of the
  // volume.
  ZQ_REALPARAMETER& ucf1 = *UCF1;
  m.block(72, [&] { m.eq(185, F_IN == (ucf1 * VEL_(0)) * (AREA_PIPE * RHO_(0))); });
  m.block(73, [&] {
    for (int i : each(range(1, npts))) m.eq(186, F_(i) == (ucf1 * VEL_(i)) * (AREA_PIPE * RHO_(i)));
  });
  m.block(74, [&] { m.eq(187, RELRUF == RUFF / DIAM); });
  m.block(75, [&] { m.eq(188, -1.0 + ZAVG); });
  m.block(76, [&] {
    switch (phases) {
      case Phases::Vapour:
        m.eq(189, single(LFVOL_(0)));
        for (int i : each(range(1, npts))) m.eq(190, single(LFVOL_(i)));
        break;
      case Phases::Liquid:
        m.eq(191, -1.0 + LFVOL_(0));
        for (int i : each(NPOINTS)) m.eq(192, -1.0 + LFVOL_(i));
        break;
      case Phases::VapourLiquid:
      case Phases::VapourLiquidLiquid:
        m.eq(193, LFVOL_(0) * RHOL_(0) == LF_(0) * RHO_(0));
        for (int i : each(NPOINTS)) m.eq(194, LFVOL_(i) * RHOL_(i) == LF_(i) * RHO_(i));
        break;
      case Phases::None:
        break;
    }
  });

  // Transport properties at every point: viscosities and surface tension
  // from the property procedures over the block's list, the Reynolds
  // number (999.89 rho MW v D / mu, the constant as 1/999.89) and the
  // friction factor.
  auto property = [&]<class P>(P*, int statement, int id, ZQ_TEMPERATURE& t, ZQ_PRESSURE& pr,
                               auto& z, auto& out) {
    m.template call<P>(statement, id, 0, 0, &ComponentList, [&](P& p) {
      p.Argument(t);
      p.Argument(pr);
      vandor::ComponentVector(p, ComponentList, z);
      p.Argument(out);
    });
  };
  constexpr ZQProc_PVISC_VAP* vap = nullptr;
  constexpr ZQProc_PVISC_LIQ* liq = nullptr;
  constexpr ZQProc_PSURF_TENS* tension = nullptr;
  // The composition row of element i, as the procedures take it.
  auto row = [](auto& array, int i) {
    return [&array, i](const char* c) -> ZQ_MOLEFRACTION& { return array(i, c); };
  };
  m.block(77, [&] {
    auto mixed = [&](int n, int i) {
      m.eq(n, VISMX_(i) == LFVOL_(i) * VISL_(i) + (1.0 - LFVOL_(i)) * VISG_(i));
    };
    switch (phases) {
      case Phases::Vapour:
        m.eq(195, VISMX_(0) == VISG_(0));
        property(vap, 196, kInletVapourViscosityCall, T_(0), P_(0), Z_IN, VISG_(0));
        for (int i : each(range(1, npts))) {
          auto z = row(Z_, i);
          m.eq(197, VISMX_(i) == VISG_(i));
          property(vap, 198, kVapourViscosityCall, T_(i), P_(i), z, VISG_(i));
        }
        break;
      case Phases::Liquid:
        m.eq(199, VISMX_(0) == VISL_(0));
        property(liq, 200, kInletLiquidViscosityCall, IN_F.T, P_(0), Z_IN, VISL_(0));
        for (int i : each(NPOINTS)) {
          auto z = row(Z_, i);
          m.eq(201, VISMX_(i) == VISL_(i));
          property(liq, 202, kLiquidViscosityCall, T_(i), P_(i), z, VISL_(i));
        }
        break;
      case Phases::VapourLiquid:
      case Phases::VapourLiquidLiquid:
        mixed(203, 0);
        property(liq, 204, kInletPhaseLiquidViscosityCall, T_(0), P_(0), X_IN, VISL_(0));
        property(vap, 205, kInletPhaseVapourViscosityCall, T_(0), P_(0), Y_IN, VISG_(0));
        for (int i : each(NPOINTS)) {
          auto x = row(X_, i);
          auto y = row(Y_, i);
          mixed(206, i);
          property(liq, 207, kPhaseLiquidViscosityCall, T_(i), P_(i), x, VISL_(i));
          property(vap, 208, kPhaseVapourViscosityCall, T_(i), P_(i), y, VISG_(i));
        }
        break;
      case Phases::None:
        break;
    }
  });
  // A single phase by its overall composition, else by the liquid's.
  m.block(78, [&] {
    if (onePhase)
      property(tension, 209, kInletTensionCall, T_(0), P_(0), Z_IN, SIGMA1_(0));
    else
      property(tension, 210, kInletLiquidTensionCall, T_(0), P_(0), X_IN, SIGMA1_(0));
  });
  m.block(79, [&] {
    for (int i : each(range(1, npts))) {
      if (onePhase) {
        auto z = row(Z_, i);
        property(tension, 211, kTensionCall, T_(i), P_(i), z, SIGMA1_(i));
      } else {
        auto x = row(X_, i);
        property(tension, 212, kLiquidTensionCall, T_(i), P_(i), x, SIGMA1_(i));
      }
    }
  });
  const double c = 0.0010001100121013312;
  auto reynolds = [&](int n, int i) {
    m.eq(n, c * (REYNO_(i) * VISMX_(i)) == (RHO_(i) * MW_(i)) * (VEL_(i) * DIAM));
  };
  auto friction = [&](int statement, int id, int i) {
    m.template call<ZQProc_PPIPCBR>(statement, id, 0, 0, nullptr, [&](ZQProc_PPIPCBR& p) {
      p.Argument(REYNO_(i));
      p.Argument(RELRUF);
      p.Argument(FTP_(i));
    });
  };
  m.block(80, [&] { reynolds(213, 0); });
  m.block(81, [&] { friction(214, kInletFrictionCall, 0); });
  m.block(82, [&] {
    for (int i : each(range(1, npts))) {
      reynolds(215, i);
      friction(216, kFrictionCall, i);
    }
  });

  // The pressure-drop points: each takes its point's state and the
  // pressure of the next point, and gives back its unlimited frictional,
  // elevation and acceleration drops.  A single phase hands both phase
  // sides its own values.
  auto phaseLinks = [&](int i, int liquidOnly, int vapourOnly, int other) {
    ZQ_PIPEPRESCALC& pt = PCALC_(i);
    // statement n on: the liquid side first or the vapour side first
    auto sides = [&](int n, bool liquidFirst, auto& mwl, auto& rhol, auto& visl, auto& mwv, auto& rhov,
                     auto& visg) {
      auto liquid = [&](int k) {
        m.eq(k, pt.MWL == mwl);
        m.eq(k + 1, pt.RHOL == rhol);
        m.eq(k + 2, pt.VISL == visl);
      };
      auto vapour = [&](int k) {
        m.eq(k, pt.MWV == mwv);
        m.eq(k + 1, pt.RHOV == rhov);
        m.eq(k + 2, pt.VISG == visg);
      };
      liquidFirst ? liquid(n) : vapour(n);
      liquidFirst ? vapour(n + 3) : liquid(n + 3);
    };
    if (phases == Phases::Liquid)
      sides(liquidOnly, true, MW_(i), RHOL_(i), VISL_(i), MW_(i), RHOL_(i), VISL_(i));
    else if (phases == Phases::Vapour)
      sides(vapourOnly, false, MW_(i), RHOV_(i), VISG_(i), MW_(i), RHOV_(i), VISG_(i));
    else
      sides(other, false, MWL_(i), RHOL_(i), VISL_(i), MWV_(i), RHOV_(i), VISG_(i));
  };
  ZQ_PIPEPRESCALC& inlet = PCALC_(0);
  m.block(83, [&] { m.eq(217, inlet.P_OUT == P_(1)); });
  m.block(84, [&] { m.eq(218, inlet.VEL == VEL_(0)); });
  m.block(85, [&] { phaseLinks(0, 219, 225, 231); });
  m.block(86, [&] { m.eq(237, inlet.SIGMA1 == SIGMA1_(0)); });
  m.block(87, [&] { m.eq(238, inlet.REYNO == REYNO_(0)); });
  m.block(88, [&] { m.eq(239, inlet.FTP == FTP_(0)); });
  m.block(89, [&] { m.eq(240, inlet.LFVOL == LFVOL_(0)); });
  m.block(90, [&] { m.eq(241, inlet.DP_FRIC_C == DP_FR_(0)); });
  m.block(91, [&] { m.eq(242, inlet.DP_ELV == DP_ELV_(0)); });
  m.block(92, [&] { m.eq(243, inlet.DP_ACC == DP_ACC_(0)); });
  m.block(93, [&] {
    for (int i : each(range(1, last))) m.eq(244, PCALC_(i).P_OUT == P_(i + 1));
  });
  m.block(94, [&] { m.eq(245, PCALC_(npts).P_OUT == P_(npts)); });
  m.block(95, [&] {
    for (int i : each(range(1, npts))) {
      ZQ_PIPEPRESCALC& pt = PCALC_(i);
      m.eq(246, pt.VEL == VEL_(i));
      phaseLinks(i, 247, 253, 259);
      m.eq(265, pt.SIGMA1 == SIGMA1_(i));
      m.eq(266, pt.REYNO == REYNO_(i));
      m.eq(267, pt.FTP == FTP_(i));
      m.eq(268, pt.LFVOL == LFVOL_(i));
      m.eq(269, pt.DP_FRIC_C == DP_FR_(i));
      m.eq(270, pt.DP_ELV == DP_ELV_(i));
      m.eq(271, pt.DP_ACC == DP_ACC_(i));
    }
  });

  // The pressure profile: each point below the one before it by that
  // point's drop.
  auto drop = [&](int n, int i) { m.eq(n, P_DROP_(i) == (DP_FR_(i) + DP_ELV_(i)) + DP_ACC_(i)); };
  m.block(96, [&] { m.eq(272, P_(1) + (P_DROP_(0) - P_(0))); });
  m.block(97, [&] { drop(273, 0); });
  m.block(98, [&] {
    for (int i : each(range(2, npts))) {
      m.eq(274, P_(i) + (P_DROP_(i - 1) - P_(i - 1)));
      drop(275, i - 1);
    }
  });
  // Mass density, erosion and sonic velocity of every element.
  m.block(99, [&] {
    for (int i : each(range(1, npts))) {
      m.eq(276, RHOM_(i) == RHO_(i) * MW_(i));
      m.eq(277, ERO_VEL_(i) * sqrt(RHOM_(i)) == CERO_VEL);
      auto z = row(Z_, i);
      m.template call<ZQProc_PPSONIC>(278, kSonicCall, 0, 10, &ComponentList, [&](ZQProc_PPSONIC& p) {
        p.Argument(T_(i));
        p.Argument(P_(i));
        vandor::ComponentVector(p, ComponentList, z);
        p.Argument(MW_(i));
        p.Argument(UOM);
        p.Argument(SONIC_VEL_(i));
      });
      // No flow passes the sound speed: past the choke the pipe has no
      // answer, whatever the equations converge to.  Taken by the mass
      // flux against the most the point's gas carries at sound speed, so
      // that a point whose gas has expanded to nothing (its density 0,
      // where Newton's method stops) is named as well.
      const auto flux = abs(F_(i)) * MW_(i) / (3600.0 * AREA_PIPE);
      m.refuseAnswer(
          flux > RHOM_(i) * SONIC_VEL_(i),
          [&] {
            const std::string at = "(" + std::to_string(i) + ")";
            return PathName() + ": choked at point " + std::to_string(i) + ": its mass flux {} kg/m2/s passes " +
                   "{} kg/m2/s, its gas at the sound speed SONIC_VEL_" + at + " = {} m/s (the velocity VEL_" + at +
                   " = {} m/s); at that point's state the pipe passes at most {} kmol/h against F_" + at +
                   " = {} kmol/h: give a smaller flow, a larger DIAM or a higher outlet pressure";
          },
          flux, RHOM_(i) * SONIC_VEL_(i), SONIC_VEL_(i), VEL_(i), RHOM_(i) * SONIC_VEL_(i) * (3600.0 * AREA_PIPE) / MW_(i),
          F_(i));
    }
  });
  // The outlet carries the last point's state.
  m.block(100, [&] { m.eq(279, OUT_P.F == F_(npts)); });
  m.block(101, [&] {
    for (const char* c : vandor::column::CommonComponents(m, OUT_P.ComponentList, ComponentList))
      m.eq(280, OUT_P.Z(c) == Z_(npts, c));
  });
  m.block(102, [&] { m.eq(281, OUT_P.T == T_(npts)); });
  m.block(103, [&] { m.eq(282, OUT_P.H == H_(npts)); });
  m.block(104, [&] { m.eq(283, OUT_P.P == P_(npts)); });
  m.block(105, [&] { m.eq(284, 1.0 == OUT_P.V * RHO_(npts)); });
}
