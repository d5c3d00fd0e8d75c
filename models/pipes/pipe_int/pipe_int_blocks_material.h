// The distributed pipe block's blocks 51 to 60: the inlet, the element
// material balances, holdups and volumes.
// One run of equationsBody (pipe_int_equations.h).
#pragma once
#include <string>

#include "boundary/dsl.h"
#include "boundary/setup_choice.h"
#include "models/common/common_components.h"
#include "models/common/component_vector.h"
#include "models/common/given_relations.h"
#include "models/common/no_throughput.h"
#include "models/pipes/pipe_int/pipe_int.h"
#include "platform/base/property_procedures.h"
#include "procedures/flow.h"
#include "procedures/utilities.h"

template <class M, class Forms>
void ZQ_PIPE_INT::inletAndMaterialBlocks(M& m, const Layout& l, const Forms& forms) {
  using namespace vandor::dsl;
  const auto& perHour = forms.perHour;
  const int npts = NPTS.v();
  const Phases phases = l.phases;
  const bool onePhase = l.onePhase;
  const bool flash = l.flash;

  // The inlet.
  m.block(51, [&] {
    m.eq(51, IN_F.F == F_IN);
    refuseAtRest(m, l);
  });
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
  // with the overfill, 100 times as fast in element 1, 1000 times after it
  // (the flow relation).  With vapour and liquid an element holds its own
  // volume while vapour is present (its flash's wide vapour fraction above
  // 0) and, once its liquids fill it (one liquid or two), the flow
  // relation too.  Held at its own volume when full, the element's holdup
  // would be its volume's alone (the package's liquids do not give with
  // pressure): its temperature would follow its holdup (the liquid
  // expanding to fill the volume) and its pressure its energy holdup less
  // M H, so an element losing liquid would warm and its pressure rise,
  // driving it out the faster while the next one, filling, cools and its
  // outflow turns.  The pressure relation to the next point, P_(i) =
  // P_(i + 1) (1 + 100 (V_ - DV) / DV), the overfill raising the element's
  // pressure over the next point's to drive its outflow through the
  // section's friction, makes each flow the friction law's inverse of a
  // drop 100 P times the fill over the volume, a difference of nearly
  // equal volumes: near rest the flows carry the volumes' round-off times
  // 100 P over the law's slope, past what a run's tolerance holds them to
  // (a Newton iterate's correction of a holdup moves a flow at rest by
  // kmol/h).  Cut to rest at relTol 1e-8 on it, one liquid stopped, and so
  // did two (water beside n-hexane, adiabatic), IDA's corrector failing at
  // steps of 2.2e-17 h just past the cut with 1.9 kmol/h still passing
  // point 1.
  // The flow relation ties the fill to the flows' ratio instead, whose
  // round-off vanishes with them: at rest every flow is 0 whatever the
  // fill, and no flow runs below 0 while the one before it does not.  The
  // wide fraction, not the reported ones, tells own volume and full apart:
  // in a subcooled liquid those stand within round-off of 1 and 0, on
  // either side.
  // The flow relation of element i, fed by F_IN (element 1) or the element
  // before it.
  auto flowRelation = [&](int statement, int i) {
    if (i == 1)
      m.eq(statement, F_(1) == F_IN * (1 + 100 * (V_(1) - DV) / DV));
    else
      m.eq(statement, F_(i) == F_(i - 1) * (1 + 1000 * (V_(i) - DV) / DV));
  };
  auto ownVolume = [&](int volume, int full, int i, const auto& wide) {
    m.cond(volume, wide > 0.0, [&] { m.eq(volume, V_(i) == DV); },
           [&] { flowRelation(i == 1 ? full : full + 1, i); });
  };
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
        flowRelation(73, 1);
        for (int i : each(range(2, last))) {
          m.eq(74, M_(i) == RHOL_(i) * V_(i));
          flowRelation(75, i);
        }
        break;
      case Phases::VapourLiquid:
        for (int i : each(range(1, last))) {
          m.eq(76, ML_(i) == RHOL_(i) * VL_(i));
          m.eq(77, MV_(i) == RHOV_(i) * VV_(i));
          m.eq(78, V_(i) == VV_(i) + VL_(i));
          ownVolume(79, 287, i, PFLASH2_(i).VFW);
        }
        break;
      case Phases::VapourLiquidLiquid:
        for (int i : each(range(1, last))) {
          m.eq(80, ML_(i) == RHOL_(i) * VL_(i));
          m.eq(81, MV_(i) == RHOV_(i) * VV_(i));
          m.eq(82, V_(i) == VL_(i) + VV_(i));
          m.eq(83, ML1_(i) == RHOL1_(i) * VL1_(i));
          m.eq(84, ML2_(i) == RHOL2_(i) * VL2_(i));
          ownVolume(85, 289, i, PFLASH3_(i).VFW);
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

}

// The holdup elements' balances take the bare flows: at rest (every flow
// 0) each element's component balances read 0 = 0 whatever it holds, and
// so does its energy balance unless the duty follows its temperature (the
// surroundings, "Thermal" with HTSPEC); with one liquid the flow relation
// holds every flow at 0 whatever the element's fill.  A steady state there
// leaves the elements' compositions (two components or more), their
// temperatures and their liquid's holdup to no equation, and Newton's
// method ended on a singular Jacobian, or on no convergence, naming none
// of them; with a flash at the points one component at the surroundings'
// temperature found no answer either (liquid water, nitrogen all vapour).
// It is refused before any Newton step where the feed is given at 0, or,
// its flow free, where the ends' pressures are given alike on a level pipe
// (with the free-water phase texts, where the user gives the elements'
// flows, where those are given at 0 too).  A gas of one component
// ("Vapor-Only") with the duty following its temperature is held there.
template <class M>
void ZQ_PIPE_INT::refuseAtRest(M& m, const Layout& l) {
  using namespace vandor::dsl;
  const Phases phases = l.phases;
  int components = 0;
  for (const char* c : each(ComponentList)) components += c != nullptr ? 1 : 0;
  const bool composition = components >= 2 && phases != Phases::None;
  const bool fill = phases == Phases::Liquid;
  const bool temperature = !(l.heat.thermal && l.heat.ambient) || phases == Phases::None;
  const bool flash = phases == Phases::VapourLiquid || phases == Phases::VapourLiquidLiquid;
  if (!composition && !fill && !temperature && !flash) return;
  const int last = NPTS.v() - 1;
  auto contents = [=] {
    std::string text;
    auto add = [&](const char* part) { text += (text.empty() ? "" : ", ") + std::string(part); };
    if (composition) add("composition");
    if (temperature) add(phases == Phases::None ? "enthalpy" : "temperature");
    if (flash) add("phases");
    if (fill) add("liquid holdup");
    return text;
  };
  const char* why = "at rest each holdup element's balances hold whatever it holds";
  std::vector<const ZQ_VarParam*> flows = {&IN_F.F};
  if (phases == Phases::None)
    for (int i : each(range(1, last))) flows.push_back(&F_(i));
  auto texts = [&] {
    return vandor::held::AtRest{vandor::held::ZeroFlows(*this, flows), why, contents(), "a flow into it"};
  };
  if (phases == Phases::None)
    vandor::held::RefuseAtRest(
        m, abs(IN_F.F) + sum(range(1, last), [&](int i) { return abs(F_(i)); }) <= 0.0, E_(1), texts);
  else
    vandor::held::RefuseAtRest(m, abs(IN_F.F) <= 0.0, E_(1), texts);
  if (phases == Phases::None) return;
  // Driven by its ends' pressures, the flow free: at rest where the inlet
  // point stands at the outlet's pressure on a level pipe.
  auto driven = [&](const auto& rest, const char* given) {
    vandor::held::RefuseAtRest(
        m, rest && abs(ANGLE) <= 0.0, E_(1),
        [&] {
          return vandor::held::AtRest{std::string(given) + " = {} bar on a level pipe, ANGLE = 0", why, contents(),
                                      "its ends' pressures apart or a flow into it"};
        },
        OUT_P.P);
  };
  if (phases == Phases::Liquid)
    driven(abs(IN_F.P - OUT_P.P) <= 0.0, "OUT_P.P = IN_F.P");
  else
    driven(abs((IN_F.P - P_DROPIN) - OUT_P.P) <= 0.0, "OUT_P.P = IN_F.P - P_DROPIN");
}
