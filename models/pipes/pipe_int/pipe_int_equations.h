// The equations of ZQ_PIPE_INT in statement order, in five runs of blocks
// (pipe_int_blocks_*.h) that share the forms below.  Included only by
// pipe_int_equations_walks.cpp, which instantiates its walk.
#pragma once
#include <string>

#include "boundary/dsl.h"
#include "boundary/setup_choice.h"
#include "models/pipes/pipe_int/pipe_int.h"
#include "models/pipes/pipe_int/pipe_int_blocks_energy.h"
#include "models/pipes/pipe_int/pipe_int_blocks_inlet_geometry.h"
#include "models/pipes/pipe_int/pipe_int_blocks_material.h"
#include "models/pipes/pipe_int/pipe_int_blocks_pressure_outlet.h"
#include "models/pipes/pipe_int/pipe_int_blocks_transport.h"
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
      vandor::eq::SetUpChoice(m, m_layout, m_decided,
                                 [this] { return vandor::pipes::OptionLayout(*this); });

  // What the runs share: a holdup's derivative per hour, the first liquid's
  // share and a composition row.
  auto perHour = [&](auto& holdup) { return holdup.DERIVATIVE() * (3600 / TIMESCALER); };
  // BETA = LF1 / LF; 0 with zero slopes where LF is 0.
  auto share = [&](int statement, int id, int i) {
    m.template call<ZQProc_PDIVIDE>(statement, id, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
      p.Argument(LF1_(i));
      p.Argument(LF_(i));
      p.Argument(BETA_(i));
    });
  };
  // The composition row of element i, as the procedures take it.
  auto row = [](auto& array, int i) {
    return [&array, i](const char* c) -> ZQ_MOLEFRACTION& { return array(i, c); };
  };
  const SharedForms forms{perHour, share, row};
  inletSubModelAndGeometryBlocks(m, l);
  inletAndMaterialBlocks(m, l, forms);
  mixtureAndEnergyBlocks(m, l, forms);
  subModelAndTransportBlocks(m, l, forms);
  pressureAndOutletBlocks(m, l, forms);
}
