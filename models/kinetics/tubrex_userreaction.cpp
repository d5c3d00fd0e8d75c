// Tubular-reactor user-routine kinetics: the routine call and the
// conversion of rates per length into rates per volume.
#include "models/kinetics/tubrex_userreaction.h"

#include "models/common/user_kinetics_args.h"
#include "procedures/kinetics.h"

namespace {

namespace uk = vandor::user_kinetics;

// Identifier under which the host hands back the call's equations.
constexpr int kRoutineCall = 328914480;

}  // namespace

template <class M>
void ZQ_TUBREX_USERREACTION::equationsBody(M& m) {
  using namespace vandor::dsl;
  ZQ_COMPONENTLISTNAME& list = ComponentList;

  m.block(1, [&] {
    m.template call<ZQProc_PTXUSR>(1, kRoutineCall, 0, uk::kRoutineMode, &list,
                                   [&](ZQProc_PTXUSR& p) {
                                     uk::TubularReactorArguments(p, *this, RATE_L);
                                   });
  });

  // Per unit of reactor volume: divided by the cross-section of all tubes.
  m.block(2, [&] {
    for (const char* c : each(list))
      m.eq(2, RATE(c) == (4.0 * RATE_L(c)) / ((*PI * DIAM) * (DIAM * NTUBE)));
  });
}

VR_DEFINE_EQUATIONS(ZQ_TUBREX_USERREACTION)
VR_MODEL_EXPORTS(TUBREX_USERREACTION)
