// The basic reactor vessel's members, assignments, helpers, equations and
// exports.
#include "models/reactors/reactor_base/reactor_base.h"

#include <cmath>

#include "boundary/dsl.h"
#include "models/common/generated_sums.h"
#include "models/common/given_relations.h"
#include "models/common/no_throughput.h"
#include "models/common/plug_flow_statements.h"
#include "models/common/tank_statements.h"
#include "models/common/vessel_members.h"
#include "models/reactors/medium_start.h"

template <class R>
void ZQ_REACTORBASE::members(R& r) {
  r(DEL_PL, "DEL_PL", nullptr);
  r(DEL_PU, "DEL_PU", nullptr);
  r(DELTA_T, "DELTA_T", nullptr);
  r(F_MAX, "F_MAX", "Flow rate upper limit (kmol/hr)");
  r(GLOBALTIMESCALER, "GLOBALTIMESCALER", "Seconds per model time unit");
  r(P_MAX, "P_MAX", "Pressure upper limit (bar)");
  r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
  r(PI, "PI", nullptr);
  r(STRAVAIL, "STRAVAIL", nullptr);
  r(T_MAX, "T_MAX", "Temperature upper limit (C)");
  r(T_MIN, "T_MIN", "Temperature lower limit (C)");
  r(UCF13, "UCF13", nullptr);
  r(UCF18, "UCF18", nullptr);
  r(UCF6, "UCF6", nullptr);
  r(V_HEEL, "V_HEEL", nullptr);
  r(TIMESCALER, "TIMESCALER", nullptr);
  vandor::reactor::RegisterOptions(r, *this);
  vandor::reactor::RegisterCompositions(r, *this);
  r(TDELAY, "TDELAY", nullptr);
  vandor::reactor::RegisterOutlet(r, *this);
  vandor::reactor::RegisterContents(r, *this);
  vandor::reactor::RegisterProperties(r, *this);
  vandor::reactor::RegisterHeatAndControlPorts(r, *this);
}
template void ZQ_REACTORBASE::members(vandor::Registrar&);

void ZQ_REACTORBASE::dims() {
  for (auto* a : {&ZTANK, &X, &X1, &X2, &Y, &YIN, &XIN, &X1IN, &X2IN, &ZDELAY}) (**a).SetDim(*ComponentList);
  (*AV).SetDim(**STRAVAIL);
  (*Z_OUT).SetDim(*ComponentList);
  (*MC).SetDim(*ComponentList);
}

template <class A>
void ZQ_REACTORBASE::assignments(A& a) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  // The vessel's size is only ever above 0.
  DIAM.RequireAboveLower(), L.RequireAboveLower(), V.RequireAboveLower(), V_TANK.RequireAboveLower();
  a(1, *DEL_PL, 0.0001);
  a(2, *DEL_PU, 5.0);
  a(3, *DELTA_T, 5.0);
  a(4, *F_MAX, 1000000.0);
  a(5, *GLOBALTIMESCALER, 3600.0);
  a(6, *P_MAX, 500.0);
  a(7, *P_MIN, 0.00001);
  a(8, *PI, 3.141593);  // the flowsheet's pi, as rounded there
  a(9, *STRAVAIL, ZQ_StrSetValue("Liquid\"Vapor\""));
  a(10, *T_MAX, 1995.0);
  a(11, *T_MIN, -214.0);
  a(12, *UCF13, 0.0001);
  a(13, *UCF18, 1000000.0);
  a(14, *UCF6, 0.0036);
  a(15, *V_HEEL, -0.001);
  a(16, TIMESCALER, static_cast<double>((*GLOBALTIMESCALER).v()));
  a(17, MJ_TO_GJ, 0.001);
  a(18, VSTYPE, "Vertical");
  a(19, HTYPE, "Elliptical");
  a(20, HEATOPT, "Constant duty");
  a(21, LMTDSPEC, "Countercurrent");
  a(22, UOM, 1);
  a(23, DEL_VL.VALUE(), -0.001);
  a(24, DEL_VU.VALUE(), -0.001);
  vandor::reactor::EvenCompositions(a, *this, 25);
  for (const char* s : each(*STRAVAIL)) a(35, AV(s), 1.0);
  for (const char* c : each(ComponentList)) a(36, Z_OUT(c), 1.0 / vandor::SizeOfSet((*ComponentList).Components.v()));
  a(37, AV_OUT, 1.0);
  a(38, FL_OVERFLOW, 0.0);
  a(39, FV_OVERFLOW, 0.0);
  a(40, QHT.LOWER(), -1e10);
  a(41, QHT.UPPER(), 1e10);
  vandor::reactor::FixedMedium(a, *this, 42);
  vandor::reactor::PressureSpecifications(a, *this, 49);
  vandor::reactor::HeatSpecifications(a, *this, 53);
  // The vessel has no reverse flow: its product only leaves, and so does
  // the contents' outflow FOUT, given or solved.
  F_OUT.RequireNotNegative(true), FOUT.RequireNotNegative(true);
}
template void ZQ_REACTORBASE::assignments(vandor::Assigner&);

bool ZQ_REACTORBASE::HeatStreamsIn() { return vandor::reactor::HeatStreamsIn(*this); }

double ZQ_REACTORBASE::Sigma332331232() {
  return vandor::reactor::SetSum(IN_HS.ConnectionNames(), [&](const char* c) { return IN_HS.CONNECTION(c).Q.v(); });
}

double ZQ_REACTORBASE::Sigma332270576() {
  return vandor::reactor::SetSum(ComponentList, [&](const char* c) { return ZTANK(c).v(); });
}

double ZQ_REACTORBASE::Max332301112(int n, double v) {
  return vandor::reactor::SetMaximum(IN_F.ConnectionNames(), n, v,
                                     [&](const char* c) { return IN_F.CONNECTION(c).FRAC.v(); });
}

double ZQ_REACTORBASE::Max332307136(int n, double v) {
  return vandor::reactor::SetMaximum(*STRAVAIL, n, v, [&](const char* s) { return AV(s).v(); });
}

// The template parameter is not named M: the holdup member M would hide it.
template <class Mode>
void ZQ_REACTORBASE::equationsBody(Mode& m) {
  using namespace vandor::dsl;
  const bool cstr = is(RTYPE, "CSTR"), pfr = is(RTYPE, "PFR"), instant = is(RTYPE, "Instantaneous");
  const bool vapour = is(VALIDPHASES, "Vapor-Only");
  const bool liquid = is(VALIDPHASES, "Liquid-Only"), freeWater = is(VALIDPHASES, "Liquid-FreeWater");
  const bool vl = is(VALIDPHASES, "Vapor-Liquid");
  const bool threePhase = is(VALIDPHASES, "Vapor-Liquid-Liquid") || is(VALIDPHASES, "Vapor-Liquid-FreeWater");
  const bool twoPhase = vl || threePhase;
  auto perHour = [&](ZQ_REALVARIABLE& x) { return vandor::reactor::PerHour(*this, x); };
  auto& components = ComponentList;

  // --- group 1: the stirred tank's holdups, or the plug flow's transport
  // delays and inlet density ---
  m.block(1, [&] {
    if (pfr) {
      vandor::reactor::PlugFlowTransport(m, *this, 37, 332288080, {22, 23, 24});
      vandor::reactor::PlugFlowInletDensity(m, *this, 49);
      return;
    }
    if (!cstr) return;
    m.eq(10, -1.0 + sum(components, [&](const char* c) { return term(ZTANK(c)); }));
    for (const char* c : each(components)) {
      auto out = FOUT * ZTANK(c) - FIN * ZIN(c);
      if (vapour)
        m.eq(11, perHour(MC(c)) + (FV_OVERFLOW * ZTANK(c) + out));
      else if (liquid)
        m.eq(12, perHour(MC(c)) + (FL_OVERFLOW * ZTANK(c) + out));
      else if (freeWater)
        m.eq(13, perHour(MC(c)) + (FL_OVERFLOW * ZTANK(c) + out));
      else if (twoPhase)
        m.eq(14, perHour(MC(c)) + (((FV_OUT + FL_OUT) + (FV_OVERFLOW + FL_OVERFLOW)) * ZTANK(c) - FIN * ZIN(c)));
    }
    for (const char* c : each(components)) m.eq(15, MC(c) - M * ZTANK(c));
    vandor::reactor::PhaseHoldups(m, *this, 16);
    if (threePhase) {
      m.eq(28, ML - RHOL * VL);
      m.eq(29, MV - RHOV * VV);
      m.eq(30, V - (VL + VV));
      m.eq(31, ML1 - RHOL1 * VL1);
      m.eq(32, ML2 - RHOL2 * VL2);
      m.eq(33, ML1 - LF1 * M);
      m.eq(34, ML2 - LF2 * M);
      m.eq(35, MV - VF * M);
      m.eq(36, ML - LF * M);
    }
    vandor::reactor::RefuseOverfill(m, *this);
    // With no feed a steady tank holds any mixture in balance (it makes
    // no moles of its own).
    std::vector<const ZQ_VarParam*> inflows;
    for (const char* j : each(IN_F.ConnectionNames())) inflows.push_back(&IN_F.CONNECTION(j).F);
    int count = 0;
    const char* first = nullptr;
    for (const char* c : each(components)) first = count++ == 0 ? c : first;
    auto fed = sum(IN_F.ConnectionNames(), [&](const char* j) { return abs(IN_F.CONNECTION(j).F); });
    if (first != nullptr) vandor::held::RefuseNothingThrough(m, fed, MC(first), inflows, count);
    // One component: the given T and properties are the contents', but
    // their enthalpy H_OUT is the energy balance's (E = M H_OUT), and with
    // nothing entering or leaving that balance reads the duty alone and
    // holds H_OUT at any value (a solve from a start that meets it stops
    // there at once, reporting the start).
    if (first != nullptr && count == 1 && !inflows.empty())
      vandor::held::RefuseAtRest(m, fed <= 0.0, MC(first), [&] {
        return vandor::held::AtRest{vandor::held::ZeroFlows(*this, inflows),
                                    "it holds one component, and in a steady state nothing enters or leaves it and "
                                    "its energy balance ties the contents' enthalpy to nothing",
                                    "H_OUT and E", "a flow into it"};
      });
  });

  // --- group 2: outlet availability and outlet flows ---
  m.block(2, [&] {
    if (instant || pfr) {
      auto& feeds = IN_F.ConnectionNames();
      m.eq(57, AV_OUT - setmax(feeds, [&](const char* j) { return term(IN_F.CONNECTION(j).FRAC); }));
      // The pass-through types hold no moles: what leaves, F_OUT, is what
      // the feeds bring, and the energy balance weighs the feeds' FIN.  A
      // given F_OUT apart from their sum would send out moles that carry
      // the feeds' energy spread over them (the feed cut while F_OUT
      // stays: H_OUT = QR / F_OUT).  Refused, at the start and where
      // either is changed during a run (RefuseApart), as the full vessel's
      // FOUT.
      auto fed = sum(feeds, [&](const char* j) { return term(IN_F.CONNECTION(j).F); });
      vandor::given::RefuseApart(
          m, F_OUT, fed,
          [&] {
            return PathName() + ": the product F_OUT = {} kmol/h is not what the feeds bring, the sum of IN_F's "
                   "F = {} kmol/h: the vessel holds no moles of its own and its energy balance takes the feeds' "
                   "enthalpy, moles and energy apart; give F_OUT = {} kmol/h with the feeds, or join F_OUT to "
                   "FIN by a signal";
          },
          F_OUT, fed, fed);
      return;
    }
    if (!cstr) return;
    vandor::reactor::OutletAvailability(m, *this, 58, {332302624, 332304200, 332305816, 332306848}, FOUT);
  });

  // --- group 3: energy balance ---
  m.block(3, [&] {
    auto through = FIN * HIN - F_OUT * H_OUT;
    if (instant) {
      m.eq(71, through + Q);
    } else if (pfr) {
      vandor::reactor::PlugFlowEnergy(m, *this, 72, F_OUT);
    } else if (cstr) {
      vandor::reactor::TankEnergy(m, *this, 73, [&] {
        m.eq(75, perHour(E) - (((through - FL_OVERFLOW * HL) - FV_OVERFLOW * HV) + Q));
      });
    }
  });

  // --- group 4: the duty by HEATOPT ---
  m.block(4, [&] { vandor::reactor::HeatDuty(m, *this, 78, 332319808, 332324360); });

  // --- group 5: the heat ports' balance ---
  m.block(5, [&] { vandor::reactor::HeatPortBalance(m, *this, 93); });

  // --- group 6: the pressure drop ---
  m.block(6, [&] { vandor::reactor::VesselPressure(m, *this, 94); });

  // --- group 7: a fixed drop is kept from taking P below P_MIN ---
  m.block(7, [&] { vandor::reactor::PressureDrop(m, *this, 95, 332332504); });

  // --- group 8: the stirred tank's geometry ---
  m.block(8, [&] {
    if (cstr) vandor::reactor::TankGeometry(m, *this, 97, {332333760, 332334760, 332335784}, threePhase);
  });
}

void ZQ_REACTORBASE::starts(vandor::Starter& s) {
  using vandor::dsl::is;
  vandor::reactor::MediumLeavesAsItEnters(s, *this);
  s.follow();
  // A steady liquid tank whose level is free and whose balances leave an
  // overflow (the outflow less than the feed) stands a hair past its
  // volume V, in the overflow's band (DEL_VU < 0: up to V (1 - DEL_VU)):
  // its liquid starts in the middle of the band, where the overflow
  // rises steeply to all it can take, and Newton comes down the rise to
  // the overflow the balances ask for; the holdups follow.  From the
  // defaults the liquid lies below the band, and from the band's onset,
  // where the overflow has no slope, Newton finds the holdup undetermined.
  const bool liquid = is(VALIDPHASES, "Liquid-Only") || is(VALIDPHASES, "Liquid-FreeWater");
  const bool overflows = (s.known(FL_OVERFLOW) && FL_OVERFLOW.v() > 0.0) ||
                         (s.known(FIN) && s.known(FOUT) && FIN.v() > FOUT.v());
  if (is(RTYPE, "CSTR") && liquid && !s.known(LEVEL) && !s.known(VL) && overflows && s.known(V) &&
      DEL_VU.v() < 0.0) {
    s.set(VL, V.v() * (1.0 - 0.5 * DEL_VU.v()));
    s.follow();
  }
}

VR_DEFINE_EQUATIONS(ZQ_REACTORBASE)
VR_MODEL_EXPORTS(REACTORBASE)
