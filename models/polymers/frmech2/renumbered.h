// A walker that gives the statements of a shared equation body its own
// numbers: every statement number shifted by a fixed amount.  FRMECH2 walks
// FRMECH's groups 18 to 34 with it, its statements there being six lower.
#pragma once
#include "boundary/eq_mode.h"

namespace vandor::fr {

template <class M>
struct Renumbered {
  Renumbered(M& m, int shift) : kind(m.kind), m(m), shift(shift) {}
  const vandor::eq::Kind kind;
  M& m;
  int shift;

  template <class Body>
  void block(int k, Body&& body) {
    m.block(k, body);
  }
  template <class E>
  void eq(int number, const E& expr) {
    m.eq(number + shift, expr);
  }
};

// FRMECH2's statement of FRMECH's statement n in groups 18 to 34.
inline constexpr int kMomentShift = -6;

}  // namespace vandor::fr
