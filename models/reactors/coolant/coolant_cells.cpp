// The cell-based coolant: registration, defaults, equations and exports.
#include "models/reactors/coolant/coolant_cells.h"

#include "boundary/dsl.h"
#include "models/common/common_components.h"
#include "models/common/given_relations.h"
#include "models/reactors/coolant/cell_duty.h"
#include "platform/base/property_procedures.h"
#include "procedures/utilities.h"

namespace vandor::coolant_cells {
// The statement identifiers of the procedure statements.
constexpr int kCounterDivide = 332729560;
constexpr int kCoDivide = 332730864;
constexpr int kCounterLmtd = 332731976;
constexpr int kCoLmtd = 332733912;
constexpr int kFirstDrop = 332745184;
constexpr int kDrop = 332746632;
}  // namespace vandor::coolant_cells

template <class R>
void ZQ_TUBREX_COOLANT::members(R& r) {
  r(EPS, "EPS", nullptr);
  r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
  r(PI, "PI", nullptr);
  r(UCF1, "UCF1", nullptr);
  r(UCF12, "UCF12", nullptr);
  r(UCF13, "UCF13", nullptr);
  r(UCF3, "UCF3", nullptr);
  r(UCF6, "UCF6", nullptr);
  r(CVALIDPHASES, "CVALIDPHASES", "Coolant phase type");
  r(NPTS, "NPTS", nullptr);
  r(NEND, "NEND", nullptr);
  r(NPOINTS, "NPOINTS", nullptr);
  r(NRANGE, "NRANGE", nullptr);
  r(CTYPE, "CTYPE", "Mode of heat transfer");
  r(TEMPDIFFMODEL, "TEMPDIFFMODEL", "Temperature difference driving force model");
  r(H, "H", "Mixed molar enthalpy");
  r(H_DIFF, "H_DIFF", nullptr);
  r(P, "P", "Pressure");
  r(P_DROP, "P_DROP", "Pressure drop");
  r(P_DROPR, "P_DROPR", "Specified pressure drop");
  r(T, "T", "Temperature");
  r(T_CELL, "T_CELL", "Cell temperature");
  r(Q, "Q", "Actual duty");
  r(T_PROF, "T_PROF", "Temperature profile");
  r(PT_DROP, "PT_DROP", "Total pressure drop");
  r(U, "U", "Heat transfer coefficient");
  r(DIAM, "DIAM", "Reactor tube diameter");
  r(L, "L", "Reactor tube length");
  r(NTUBE, "NTUBE", "Number of tubes");
  r(DX, "DX", nullptr);
  r(LMTD, "LMTD", nullptr);
  r(RHO, "RHO", "Coolant outlet molar density");
  r.port(IN_C, "IN_C", nullptr, ZQ_DirInput, 0);
  r.port(OUT_C, "OUT_C", nullptr, ZQ_DirOutput, 0);
  r(ZQ_PVAP_SET1, "ZQ_PVAP_SET1", nullptr);
  r(PVAP, "PVAP", nullptr);
  r(ZQ_PLIQ_SET1, "ZQ_PLIQ_SET1", nullptr);
  r(PLIQ, "PLIQ", nullptr);
  r(ZQ_PFLASH2_SET1, "ZQ_PFLASH2_SET1", nullptr);
  r(PFLASH2, "PFLASH2", nullptr);
  r(ZQ_PFLASH3_SET1, "ZQ_PFLASH3_SET1", nullptr);
  r(PFLASH3, "PFLASH3", nullptr);
}
template void ZQ_TUBREX_COOLANT::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_TUBREX_COOLANT::dims() {
  H.SetDim(NRANGE);
  H_DIFF.SetDim(NPOINTS);
  P.SetDim(NRANGE);
  P_DROP.SetDim(NPOINTS);
  P_DROPR.SetDim(NPOINTS);
  T.SetDim(NRANGE);
  T_CELL.SetDim(NRANGE);
  Q.SetDim(NPOINTS);
  T_PROF.SetDim(NRANGE);
  LMTD.SetDim(NPOINTS);
  PVAP.SetDim(ZQ_PVAP_SET1);
  PLIQ.SetDim(ZQ_PLIQ_SET1);
  PFLASH2.SetDim(ZQ_PFLASH2_SET1);
  PFLASH3.SetDim(ZQ_PFLASH3_SET1);
}

template <class A>
void ZQ_TUBREX_COOLANT::globalDefaults(A& a) {
  vandor::coolant::FlowsheetDefaults(a, *this);
}

// The chosen sub-model array has an element per point, the others none:
// each set is 0 .. s * NPTS, s = 1 for the chosen one and -1 otherwise.
template <class A>
void ZQ_TUBREX_COOLANT::internalSets(A& a) {
  const int n = NPTS.v();
  auto points = [&](const char* phases) {
    return ZQ_IntSetValue(0, (vandor::dsl::is(CVALIDPHASES, phases) ? 1 : -1) * n);
  };
  a.set(9, ZQ_PVAP_SET1, points("Vapor-Only"));
  a.set(10, ZQ_PLIQ_SET1, points("Liquid-Only"));
  a.set(11, ZQ_PFLASH2_SET1, points("Vapor-Liquid"));
  a.set(12, ZQ_PFLASH3_SET1, points("Vapor-Liquid-Liquid"));
}

template <class A>
void ZQ_TUBREX_COOLANT::assignments(A& a) {
  // The tubes' size and count are only ever above 0, and the coolant the
  // user gives (the port not connected) only enters.
  DIAM.RequireAboveLower(), L.RequireAboveLower(), DX.RequireAboveLower();
  NTUBE.RequireNotNegative(true), NTUBE.RequireAboveLower();
  IN_C.F.RequireNotNegative(!IN_C.LINKED.v());
  IN_C.F.RequireGivenNotNegative(true);
  a(13, NEND.VALUE(), NPTS.v() + 1);
  a(14, NPOINTS, ZQ_IntSetValue(1, NPTS.v()));
  a(15, NRANGE, ZQ_IntSetValue(0, NPTS.v()));
  a(16, TEMPDIFFMODEL, "Point");
  a(17, PT_DROP.SPEC(), ZQ_Fixed);
  a(18, U.SPEC(), ZQ_Fixed);
  // The coolant runs one way through the cells: it only leaves by OUT_C.
  OUT_C.F.RequireNotNegative(true);
}
template void ZQ_TUBREX_COOLANT::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_TUBREX_COOLANT::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_TUBREX_COOLANT::assignments<vandor::Assigner>(vandor::Assigner&);

// Eighteen groups, each always taken (an empty one keeps its number).
// Coolant cell i runs from point i - 1 to point i; under "Counter-Cool" it
// lies on process cell NEND - i.
template <class M>
void ZQ_TUBREX_COOLANT::equationsBody(M& m) {
  using namespace vandor::dsl;
  namespace id = vandor::coolant_cells;
  using vandor::column::CommonComponents;
  if (!vandor::coolant::HasCells(m, *this)) return;
  const int n = NPTS.v(), nend = NEND.v();
  const bool counter = is(CTYPE, "Counter-Cool");
  const bool co = !counter && is(CTYPE, "Co-Cool");

  m.block(1, [&] { m.eq(1, vandor::coolant::CellLength(*this)); });

  // The coolant temperature at each process boundary.
  m.block(2, [&] {
    if (counter) {
      for (int i : each(range(0, n - 1))) m.eq(2, T_PROF(i) - T(n - i));
      m.eq(3, T_PROF(n) - IN_C.T);
    } else if (co) {
      m.eq(4, T_PROF(0) - IN_C.T);
      for (int i : each(NPOINTS)) m.eq(5, T_PROF(i) - T(i));
    }
  });

  // The inlet, and what passes to the outlet unchanged.
  m.block(3, [&] { m.eq(6, T(0) - IN_C.T); });
  m.block(4, [&] { m.eq(7, P(0) - IN_C.P); });
  m.block(5, [&] { m.eq(8, IN_C.F - OUT_C.F); });
  m.block(6, [&] {
    for (const char* c : CommonComponents(m, IN_C.ComponentList, OUT_C.ComponentList))
      m.eq(9, IN_C.Z(c) - OUT_C.Z(c));
  });

  // Enthalpy balance of each coolant cell: the duty of its process cell
  // per mole of coolant (0 without coolant flow).
  auto balance = [&](int number, int divide, int eqnId, int i, int process) {
    m.eq(number, (H(i - 1) - H(i)) + H_DIFF(process));
    m.template call<ZQProc_PDIVIDE>(divide, eqnId, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
      p.Argument(Q(process));
      p.Argument(IN_C.F);
      p.Argument(H_DIFF(process));
    });
  };
  m.block(7, [&] {
    if (counter) {
      for (int i : each(NPOINTS)) balance(10, 11, id::kCounterDivide, i, nend - i);
    } else if (co) {
      for (int i : each(NPOINTS)) balance(12, 13, id::kCoDivide, i, i);
    }
  });

  // Driving force of process cell i: the coolant enters it at `in` and
  // leaves at `out`; the point difference takes the coolant leaving.
  auto drivingForce = [&](int i, int in, int out, int lmtd, int eqnId, const char* arrangement,
                          int point) {
    if (is(TEMPDIFFMODEL, "LMTD")) {
      m.template call<ZQProc_PLMTD>(lmtd, eqnId, 0, 20, nullptr, [&](ZQProc_PLMTD& p) {
        p.Argument(T(in));
        p.Argument(T_CELL(i - 1));
        p.Argument(T(out));
        p.Argument(T_CELL(i));
        p.Argument(arrangement);
        p.Argument(LMTD(i));
      });
    } else if (is(TEMPDIFFMODEL, "Point")) {
      m.eq(point, LMTD(i) + (T(out) - T_CELL(i)));
    }
  };
  m.block(8, [&] {
    if (is(CTYPE, "Counter-cool")) {
      for (int i : each(NPOINTS))
        drivingForce(i, nend - 1 - i, nend - i, 14, id::kCounterLmtd, "Countercurrent", 15);
    } else if (co) {
      for (int i : each(NPOINTS)) drivingForce(i, i - 1, i, 16, id::kCoLmtd, "Cocurrent", 17);
    }
  });

  m.block(9, [&] {
    for (int i : each(NPOINTS)) m.eq(18, Q(i) - vandor::coolant::TubeDuty(*this, LMTD(i)));
  });

  // The chosen property sub-model at every point: temperature, pressure,
  // composition and enthalpy ties (statements k .. k + 3), then the
  // outlet density.
  auto pointTies = [&](auto& array, int k, auto fraction, auto enthalpy) {
    for (int j : each(NRANGE)) {
      auto& sub = array(j);
      m.eq(k, sub.T - T(j));
      m.eq(k + 1, sub.P - P(j));
      for (const char* c : CommonComponents(m, sub.ComponentList, IN_C.ComponentList))
        m.eq(k + 2, (sub.*fraction)(c) - IN_C.Z(c));
      m.eq(k + 3, sub.*enthalpy - H(j));
    }
  };
  m.block(10, [&] {
    if (is(CVALIDPHASES, "Vapor-Only")) {
      pointTies(PVAP, 19, &ZQ_PROPS_VAPOR::Y, &ZQ_PROPS_VAPOR::HV);
      m.eq(23, RHO - PVAP(n).RHOV);
    } else if (is(CVALIDPHASES, "Liquid-Only")) {
      pointTies(PLIQ, 24, &ZQ_PROPS_LIQUID::X, &ZQ_PROPS_LIQUID::HL);
      m.eq(28, RHO - PLIQ(n).RHOL);
    } else if (is(CVALIDPHASES, "Vapor-Liquid")) {
      pointTies(PFLASH2, 29, &ZQ_PROPS_FLASH2::Z, &ZQ_PROPS_FLASH2::H);
      ZQ_PROPS_FLASH2& f = PFLASH2(n);
      m.eq(33, 1.0 - RHO * (f.VF / f.RHOV + f.LF / f.RHOL));
    } else if (is(CVALIDPHASES, "Vapor-Liquid-Liquid")) {
      pointTies(PFLASH3, 34, &ZQ_PROPS_FLASH3::Z, &ZQ_PROPS_FLASH3::H);
      ZQ_PROPS_FLASH3& f = PFLASH3(n);
      m.eq(38, 1.0 - RHO * (f.VF / f.RHOV + f.LF1 / f.RHOL1 + f.LF2 / f.RHOL2));
    }
  });

  // Pressure profile: every cell drops PT_DROP / NPTS; the ramped minimum
  // gives the requested drop that keeps the cell pressure above P_MIN.
  auto share = [&](int number, int i) { m.eq(number, P_DROP(i) - PT_DROP / NPTS); };
  auto ramp = [&](int number, int eqnId, int i) {
    m.template call<ZQProc_PMINRAMP>(number, eqnId, 0, 0, nullptr, [&](ZQProc_PMINRAMP& p) {
      p.Argument(P_DROPR(i));
      p.Argument(P(i));
      p.Argument(*P_MIN);
      p.Argument(P_DROP(i));
    });
  };
  m.block(11, [&] {
    vandor::given::RefuseDropPastInlet(m, PT_DROP, IN_C.P, "the coolant's IN_C.P");
    m.eq(39, (IN_C.P - P(1)) - P_DROP(1));
  });
  m.block(12, [&] { share(40, 1); });
  m.block(13, [&] { ramp(41, id::kFirstDrop, 1); });
  m.block(14, [&] {
    for (int i : each(range(2, n))) {
      m.eq(42, (P(i - 1) - P(i)) - P_DROP(i));
      share(43, i);
      ramp(44, id::kDrop, i);
    }
  });

  // The outlet.
  m.block(15, [&] { m.eq(45, P(n) - OUT_C.P); });
  m.block(16, [&] { m.eq(46, T(n) - OUT_C.T); });
  m.block(17, [&] { m.eq(47, H(n) - OUT_C.H); });
  m.block(18, [&] { m.eq(48, 1.0 - OUT_C.V * RHO); });
}

VR_DEFINE_EQUATIONS(ZQ_TUBREX_COOLANT)

// The coolant's state cell by cell along its flow: each point's
// enthalpy shot on its cell's enthalpy balance (the first equation that
// reads both ends of the cell), from the point before, each trial
// following the equations from it: the point's property sub-model
// through its ties at that enthalpy and its pressure (a pure boiling
// coolant's share of vapour by the enthalpy's lever at its boiling
// point), the cell's driving force and duty from its temperature.  From the walk's order alone each point's temperature
// and enthalpy wait for each other, and a boiling coolant (ammonia at
// 5 bar, water at 40 bar) started at the types' defaults does not solve.
void ZQ_TUBREX_COOLANT::starts(vandor::Starter& s) {
  using vandor::dsl::is;
  const bool counter = is(CTYPE, "Counter-Cool");
  if (!counter && !is(CTYPE, "Co-Cool")) return;
  s.follow();
  // Each point's property sub-model, as its phases select it.
  if (is(CVALIDPHASES, "Vapor-Only") || is(CVALIDPHASES, "Liquid-Only") || is(CVALIDPHASES, "Vapor-Liquid") ||
      is(CVALIDPHASES, "Vapor-Liquid-Liquid"))
    for (int i = 1; i <= NPTS.v(); ++i) {
      if (s.known(H(i)) || !s.known(H(i - 1))) break;
      s.shoot(H(i), H(i - 1), H(i - 1).v(), [&] { s.follow(); });
    }
  s.follow();
}
VR_MODEL_EXPORTS(TUBREX_COOLANT)
