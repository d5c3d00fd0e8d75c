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

  for (int k = 9; k <= 46; ++k) m.block(k, [] {});
}

VR_DEFINE_EQUATIONS(ZQ_PIPE_INT2)
