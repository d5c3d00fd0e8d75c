// A choice the options make, taken when the equations are set up and kept
// by the other operations until the next set-up (read afresh while there
// has been none), so that an option changed after the set-up cannot move
// entries off the places the set-up registered.
//
//   const Layout& l = vandor::eq::SetUpChoice(m, m_layout, m_decided,
//                                             [this] { return CurrentLayout(); });
#pragma once
#include "boundary/eq_mode.h"

namespace vandor::eq {

template <class M, class Choice, class Current>
const Choice& SetUpChoice(const M& m, Choice& kept, bool& decided, Current&& current) {
  if (m.kind == Kind::SetUp) {
    kept = current();
    decided = true;
  } else if (!decided) {
    kept = current();
  }
  return kept;
}

}  // namespace vandor::eq
