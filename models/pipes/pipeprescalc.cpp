// The point pressure-drop model: its equations and exports.
#include "models/pipes/pipeprescalc.h"

#include "boundary/dsl.h"
#include "boundary/setup_choice.h"
#include "platform/base/property_procedures.h"
#include "procedures/flow.h"

template class ZQ_External<ZQ_PIPEPRESCALC>;
template class ZQ_Virtual<ZQ_PIPEPRESCALC>;

ZQ_PIPEPRESCALC::Layout ZQ_PIPEPRESCALC::CurrentLayout() {
  using vandor::dsl::is;
  Layout l;
  const ZQ_VALIDFWPHASETYPE& phases = *VALIDPHASES;
  // Tested in this order; any other text leaves block 1 empty.
  if (is(phases, "Vapor-Only"))
    l.phases = Phases::Vapour;
  else if (is(phases, "Liquid-Only") || is(phases, "Liquid-FreeWater"))
    l.phases = Phases::Liquid;
  else if (is(phases, "Vapor-Liquid") || is(phases, "Vapor-Liquid-Liquid") ||
           is(phases, "Vapor-Liquid-FreeWater"))
    l.phases = Phases::VapourLiquid;
  l.packedProcedure = vandor::StringToInteger(BLOCKVERSION.v()) >= 20;
  l.lockhartMartinelli = is(*HLDTYP, "Lockhart-Martinelli");
  l.slack = is(*HLDTYP, "Slack");
  return l;
}

template <class M>
void ZQ_PIPEPRESCALC::equationsBody(M& m) {
  using namespace vandor::dsl;
  const Layout& l =
      vandor::eq::SetUpChoice(m, m_layout, m_decided, [this] { return CurrentLayout(); });
  ZQ_ANGLE_RAD& angle = *ANGLE;
  ZQ_LENGTH& dx = *DX;
  ZQ_REALPARAMETER& uec1 = *UEC1;
  ZQ_REALPARAMETER& ucf3 = *UCF3;

  m.block(1, [&] {
    switch (l.phases) {
      case Phases::Vapour:
        m.eq(1, VISMX == VISG);
        m.eq(2, VEL_GAS == VEL);
        break;
      case Phases::Liquid:
        m.eq(3, VISMX == VISL);
        break;
      case Phases::VapourLiquid:
        m.eq(4, VISMX == LFVOL * VISL + (1.0 - LFVOL) * VISG);
        m.eq(5, VEL_GAS == (1.0 - LFVOL) * VEL);
        break;
      case Phases::None:
        break;
    }
  });
  m.block(2, [&] { m.eq(6, RHOML == RHOL * MWL); });
  m.block(3, [&] { m.eq(7, RHOMV == RHOV * MWV); });

  // The pipe-point procedure: the geometry, (the packed bed,) the flow
  // and phase state, the correlations as texts; out the holdup factor,
  // the unlimited frictional drop and the acceleration drop.
  m.block(4, [&] {
    auto bind = [&](auto& p, bool packed) {
      p.Argument(*DIAM);
      p.Argument(dx);
      p.Argument(*EFF);
      p.Argument(angle);
      p.Argument(*RELRUF);
      if (packed) {
        p.Argument(VOIDAGE);
        p.Argument(DIA_PART);
        p.Argument(SPHERICITY);
      }
      p.Argument(VEL);
      p.Argument(P_OUT);
      p.Argument(LFVOL);
      p.Argument(RHOML);
      p.Argument(RHOMV);
      p.Argument(SIGMA1);
      p.Argument(VISL);
      p.Argument(VISG);
      p.Argument(*HLDTYP);
      p.Argument(*FRICTYP);
      p.Argument(ML_FAC);
      p.Argument(DP_FRIC_C);
      p.Argument(DP_ACC);
    };
    if (l.packedProcedure)
      m.template call<ZQProc_PPIPINT3>(9, kPackedPointCall, 0, 0, nullptr,
                                       [&](ZQProc_PPIPINT3& p) { bind(p, true); });
    else
      m.template call<ZQProc_PPIPINT>(8, kPointCall, 0, 0, nullptr,
                                      [&](ZQProc_PPIPINT& p) { bind(p, false); });
  });

  m.block(5, [&] {
    m.template call<ZQProc_PLIMIT>(10, kLimitCall, 0, 0, nullptr, [&](ZQProc_PLIMIT& p) {
      p.Argument(DP_FRIC_C);
      p.Argument(*DPMIN);
      p.Argument(*DPMAX);
      p.Argument(DP_FR);
    });
  });

  // The mixture density averages the phases with a liquid share: the
  // holdup factor, or under Lockhart-Martinelli the larger of it and the
  // liquid volume fraction.
  m.block(6, [&] {
    if (l.lockhartMartinelli)
      m.cond(
          6, ML_FAC < LFVOL, [&] { m.eq(11, RHOM == LFVOL * RHOML + (1 - LFVOL) * RHOMV); },
          [&] { m.eq(12, RHOM == ML_FAC * RHOML + (1 - ML_FAC) * RHOMV); });
    else
      m.eq(13, RHOM == ML_FAC * RHOML + (1 - ML_FAC) * RHOMV);
  });

  // The hydrostatic head over DX at the inclination ANGLE, in bar.
  m.block(7, [&] {
    if (l.slack)
      m.eq(14, single(DP_ELV));
    else
      m.eq(15, DP_ELV == (dx * uec1) * (RHOM * sin(angle)) / ucf3);
  });
}

VR_DEFINE_EQUATIONS(ZQ_PIPEPRESCALC)
VR_MODEL_EXPORTS(PIPEPRESCALC)
VR_SHARED_MODEL_HOME(ZQ_PIPEPRESCALC)
