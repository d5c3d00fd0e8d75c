// Statements a two-point pipe with reverse flow shares with its twin that
// reaches its streams through its holder's ports: each takes the members
// and the statement and block numbers from the calling model.
#pragma once
#include "boundary/dsl.h"

namespace vandor::pipes::two_point {

// The flow area of a circular pipe and the pipe's two volumes.
template <class M, class Area, class Pi, class Diam, class Volume, class Length>
void Geometry(M& m, int block, int statement, Area& area, Pi& pi, Diam& diam, Volume& vPipe,
              Volume& v, Length& length) {
  using namespace vandor::dsl;
  m.block(block, [&] { m.eq(statement, area == 0.25 * ((pi * diam) * diam)); });
  m.block(block + 1, [&] { m.eq(statement + 1, vPipe == area * length); });
  m.block(block + 2, [&] { m.eq(statement + 2, v == area * length); });
}

}  // namespace vandor::pipes::two_point
