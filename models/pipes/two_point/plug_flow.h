// The plug-flow transport delay of the two-point pipes (PFREFFECT "Yes").
//
// The pipe is a pure transport delay: the inlet composition and enthalpy
// reach the outlet TAU hours later, TAU being the time in which the volume
// that passed the pipe equals its volume V.  VCUM, the only state, counts
// the volume passed (its derivative, scaled to hours, is abs(FVOL), never
// below EPS, so reverse flow keeps it growing); VCUM_OLD is VCUM one TAU
// back, and once TAU hours have elapsed V = VCUM - VCUM_OLD fixes TAU
// through the span of that delay.  Before that the part of TAU that lies
// before the start counts at the start flow FVOL0 (the flow delayed by the
// whole elapsed time), and with no start flow TAU = V / EPS, about 1e5 V
// hours: the delays then reach before the start and read the start values.
//
// Its units, start and limits: models/pipes/README.md.
//
// Include only where a pipe's equations are defined.
#pragma once
#include "boundary/dsl.h"
#include "models/common/plug_flow_statements.h"
#include "platform/base/property_procedures.h"

namespace vandor::pipes::two_point {

// The numbers of the delay block in one pipe: its block, its first
// statement (the solution mode's call, whose identifier is `solmode`) and
// its first run-time condition.  The block holds statements first to
// first + 12 and conditions `condition` to `condition` + 4.
struct DelayNumbers {
  int block, first, solmode, condition;
};

// The delay block: nothing unless `delayed`.
template <class M, class Pipe>
void PlugFlowDelay(M& m, Pipe& p, bool delayed, const DelayNumbers& n) {
  using namespace vandor::dsl;
  using vandor::reactor::ElapsedHours;
  using vandor::reactor::HoursSpan;
  using vandor::reactor::PerHour;
  m.block(n.block, [&] {
    if (!delayed) return;
    auto& eps = *p.EPS;
    const int s = n.first, c = n.condition;
    m.template call<ZQProc_PSOLMODE>(s, n.solmode, 0, 0, nullptr,
                                     [&](ZQProc_PSOLMODE& mode) { mode.Argument(p.SOLMODE); });
    m.cond(c, abs(p.FVOL) > eps, [&] { m.eq(s + 1, p.FVOL_ABS == abs(p.FVOL)); },
           [&] { m.eq(s + 2, p.FVOL_ABS == eps); });
    m.cond(c + 1, abs(-1.0 + p.SOLMODE) < 1e-05, [&] { m.eq(s + 3, p.VCUM.DERIVATIVE() + p.VCUM); },
           [&] { m.eq(s + 4, PerHour(p, p.VCUM) == p.FVOL_ABS); });
    m.eq(s + 5, p.VCUM_OLD == delay(p.VCUM, HoursSpan(p)));
    m.cond(c + 2, ElapsedHours(p) < eps, [&] { m.eq(s + 6, p.FVOL0 == p.FVOL_ABS); },
           [&] { m.eq(s + 7, p.FVOL0 == delay(p.FVOL_ABS, time())); });
    m.cond(
        c + 3, ElapsedHours(p) > p.TAU, [&] { m.eq(s + 8, p.V + (p.VCUM_OLD - p.VCUM)); },
        [&] {
          m.cond(
              c + 4, p.FVOL0 > eps,
              [&] {
                m.eq(s + 9, p.V == (p.VCUM - p.VCUM_OLD) + p.FVOL0 * (p.TAU - ElapsedHours(p)));
              },
              [&] { m.eq(s + 10, p.TAU == p.V / eps); });
        });
    for (const char* i : each(p.ComponentList)) m.eq(s + 11, p.ZDELAY(i) == delay(p.Z_IN(i), HoursSpan(p)));
    m.eq(s + 12, p.HDELAY == delay(p.H_IN, HoursSpan(p)));
  });
}

}  // namespace vandor::pipes::two_point
