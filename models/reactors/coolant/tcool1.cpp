// The coolant-temperature heat flux: its equations and exports.
#include "boundary/dsl.h"
#include "models/reactors/coolant/tcool.h"

// One group: the flux at every node against one coolant temperature or
// against the node's own.
template <class M>
void ZQ_TUBREX_TCOOL1::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    if (is(CTYPE, "TCool-Spec")) {
      for (int i : each(NRANGE)) m.eq(1, Q_FLUX(i) - U * (T_PROCESS(i) - T_COOL));
    } else if (is(CTYPE, "TCool-Prof")) {
      for (int i : each(NRANGE)) m.eq(2, Q_FLUX(i) - U * (T_PROCESS(i) - T_COOL_(i)));
    }
  });
}

VR_DEFINE_EQUATIONS(ZQ_TUBREX_TCOOL1)
VR_MODEL_EXPORTS(TUBREX_TCOOL1)
