// The distributed pipe sub-model's equations: 46 blocks in a fixed order,
// each keeping its number when the options leave it empty.
#include "boundary/dsl.h"
#include "boundary/setup_choice.h"
#include "models/pipes/pipe_int2/pipe_int2.h"
#include "platform/base/property_procedures.h"
#include "procedures/flow.h"
#include "procedures/utilities.h"

template <class M>
void ZQ_PIPE_INT2::equationsBody(M& m) {
  using namespace vandor::dsl;
  const Layout& l =
      vandor::eq::SetUpChoice<M>(m_layout, m_decided, [this] { return CurrentLayout(); });
  const int n = l.npts;
  ZQ_INTEGERPARAMETER& npts = *NPTS;
  ZQ_LENGTH& len = *L;
  ZQ_LENGTH& diam = *DIAM;
  ZQ_REALPARAMETER& pi = *PI;

  // Geometry.  A point's diameter runs over NPTS steps, the diameter inside
  // an inner element's area over NPTS - 1.
  m.block(1, [&] { m.eq(1, DX == len / npts); });
  m.block(2, [&] {
    if (l.fittings)
      m.eq(3, DXL == *L_EQV / npts);
    else
      m.eq(2, DXL == DX);
  });
  m.block(3, [&] {
    for (int i : each(NRANGE)) m.eq(4, DIAM_(i) == diam + index(i) * (DIAM_OUT - diam) / npts);
  });
  m.block(4, [&] { m.eq(5, AREA_(0) == 0.25 * (pi * sqr(diam))); });
  m.block(5, [&] { m.eq(6, AREA_(n) == 0.25 * (pi * sqr(DIAM_OUT))); });
  m.block(6, [&] {
    for (int i : each(NPOINTS)) {
      m.eq(7, AREA_(i) == 0.25 * (pi * sqr(diam + index(i) * (DIAM_OUT - diam) / (-1 + npts))));
      m.eq(8, DV_(i) == AREA_(i) * len / (-1 + npts));
    }
  });
  // The larger end flow, for the reverse-flow tests only.
  m.block(7, [&] {
    if (l.reverse) m.eq(9, F_MAX == max(F_(0), F_(n)));
  });
  m.block(8, [&] { m.eq(10, DPTOT + (DPIN + (OUT_P_P - IN_F_P))); });

  ZQ_REALPARAMETER& eps = *EPS;
  ZQ_REALPARAMETER& ucf1 = *UCF1;
  ZQ_REALPARAMETER& ucf3 = *UCF3;
  // Hours into model time units.
  auto hours = [&] { return 3600 / TIMESCALER; };
  const bool states = l.stage == Stage::No || l.stage == Stage::Stage3;
  const bool singlePhase = l.phases == Phases::Vapour || l.phases == Phases::Liquid ||
                           l.phases == Phases::LiquidFreeWater;

  // The inlet point.  Outside reverse-flow mode it takes the inlet stream,
  // the inlet flow kept off negative values; the momentum balance of the
  // inlet section carries one flow factor for both points.
  m.block(9, [&] {
    if (l.reverse) return;  // the reverse-flow inlet forms are not written yet
    m.template call<ZQProc_PLIMIT>(23, kInletLimitCall, 0, 0, nullptr, [&](ZQProc_PLIMIT& p) {
      p.Argument(F_(0));
      p.Argument(*ZERO);
      p.Argument(*LARGE);
      p.Argument(IN_F_F);
    });
    for (const char* c : each(ComponentList)) m.eq(24, Z_(0, c) == IN_F_Z(c));
    m.eq(25, H_(0) == IN_F_H);
    if (l.stage != Stage::Stage1)
      m.eq(26, -(0.001 * ((F_(0) + eps) * (MW_(0) * VEL_(0) - MW_(1) * VEL_(1)) /
                              (AREA_(0) * ucf3 * ucf1) +
                          P_DROP_(0) - DP_ELV_(0) - DP_FR_(0))));
  });
  m.block(10, [&] { m.eq(27, P_DROP_(0) + (P_(1) - P_(0))); });
  // Stages 1 and 2: every inner point carries the inlet stream.
  m.block(11, [&] {
    if (l.stage != Stage::Stage1 && l.stage != Stage::Stage2) return;
    m.eq(28, OUT_P_F == IN_F_F);
    for (int i : each(NPOINTS)) {
      if (l.stage == Stage::Stage1) {
        m.eq(29, P_(i) == IN_F_P);
        m.eq(30, H_(i) == IN_F_H);
      }
      for (const char* c : each(ComponentList)) m.eq(31, Z_(i, c) == IN_F_Z(c));
      m.eq(32, F_(i) == IN_F_F);
    }
  });

  // Component balances of the inner elements, upwind from point i - 1.
  m.block(12, [&] {
    if (!states) return;
    for (int i : each(NPOINTS))
      for (const char* c : each(ComponentList)) {
        auto accumulation = [&] { return MC_(i, c).DERIVATIVE() * hours(); };
        if (l.homogeneous && !l.reverse)
          m.eq("Comp_bal_hom", accumulation() + ((F_(i) + eps) * Z_(i, c) -
                                                 (F_(i - 1) + eps) * Z_(i - 1, c)));
        // The reverse-flow and two-phase forms are not written yet.
      }
  });
  m.block(13, [&] {
    if (!states) return;
    for (int i : each(NPOINTS))
      if (singlePhase)
        m.eq(39, -1.0 + sum(ComponentList, [&](const char* c) { return term(Z_(i, c)); }));
      else
        m.eq(40, M_(i) == sum(ComponentList, [&](const char* c) { return term(MC_(i, c)); }));
  });
  m.block(14, [&] {
    for (int i : each(NPOINTS))
      for (const char* c : each(ComponentList)) m.eq(41, MC_(i, c) == M_(i) * Z_(i, c));
  });

  for (int k = 15; k <= 46; ++k) m.block(k, [] {});
}

VR_DEFINE_EQUATIONS(ZQ_PIPE_INT2)
