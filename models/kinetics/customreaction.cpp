// Custom reaction kinetics: dimensions, assignments, equations and exports.
#include "models/kinetics/customreaction.h"

#include <string>

#include "models/kinetics/kinetics_common.h"

void ZQ_CUSTOMREACTION::dims() {
  ZQ_STRINGSET& components = ComponentList;
  (*Z).SetDim(components);
  (*MWC).SetDim(components);
  (*RATE).SetDim(components);
  (*COEF).SetDim(components, *REACTIONS);
  (*QH).SetDim(*REACTIONS);
  (*CONC).SetDim(components);
  (*RATERXN).SetDim(*REACTIONS);
}

template <class A>
void ZQ_CUSTOMREACTION::globalDefaults(A& a) {
  a(1, *UCF12, 273.15);
  a(2, *UCF3, 100000.0);
  a(3, *UEC4, 8.31433);
  a(4, *WATERID, "Water");
}

template <class A>
void ZQ_CUSTOMREACTION::assignments(A& a) {
  using vandor::dsl::each;
  a(5, REACTIONS, ZQ_IntSetValue(1, NR.v()));
  for (const char* c : each(ComponentList))
    for (int r : each(REACTIONS)) a(6, COEF(c, r).SPEC(), ZQ_Fixed);
  for (const char* c : each(ComponentList))
    for (int r : each(REACTIONS)) a(7, COEF(c, r), 0);
  for (int r : each(REACTIONS)) a(8, QH(r).SPEC(), ZQ_Fixed);
  for (int r : each(REACTIONS)) a(9, QH(r), 0);
}

template <class M>
void ZQ_CUSTOMREACTION::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::kinetics::DivisorUsable;

  // Concentrations on the one basis of the model; "Molality" without the
  // water component, or any other text, gives none.
  m.block(1, [&] {
    const char* water = vandor::kinetics::WaterComponent(ComponentList, (*WATERID).v());
    if (is(CBASIS, "Mole fraction")) {
      for (const char* c : each(ComponentList)) m.eq(1, CONC(c) == Z(c));
    } else if (is(CBASIS, "Mass fraction")) {
      DivisorUsable(m, MW, "MW");
      for (const char* c : each(ComponentList)) m.eq(2, CONC(c) == Z(c) * MWC(c) / MW);
    } else if (is(CBASIS, "Molarity")) {
      for (const char* c : each(ComponentList)) m.eq(3, CONC(c) == Z(c) * RHO);
    } else if (is(CBASIS, "Molality") && water != nullptr) {
      const std::string amount = std::string("Z(\"") + water + "\") * MWC(\"" + water + "\")";
      DivisorUsable(m, Z(water) * MWC(water), amount);
      for (const char* c : each(ComponentList))
        m.eq(4, CONC(c) == 1000.0 * Z(c) / (Z(water) * MWC(water)));
    } else if (is(CBASIS, "Partial pressure")) {
      for (const char* c : each(ComponentList)) m.eq(5, CONC(c) == Z(c) * P * *UCF3);
    } else if (is(CBASIS, "Mass concentration")) {
      for (const char* c : each(ComponentList)) m.eq(6, CONC(c) == Z(c) * RHO * MWC(c));
    }
  });

  // The place of the rate expressions: on its own, every rate is zero.
  m.block(2, [&] {
    for (int r : each(REACTIONS)) m.eq(7, single(RATERXN(r)));
  });

  m.block(3, [&] {
    for (const char* c : each(ComponentList))
      m.eq(8, RATE(c) == sum(REACTIONS, [&](int r) { return RATERXN(r) * COEF(c, r); }));
  });

  m.block(4, [&] {
    m.eq(9, QTOT == sum(REACTIONS, [&](int r) { return QH(r) * RATERXN(r); }));
  });
}

// Holders construct this model in their own files: the frame reaches its
// assignments there through these.
template void ZQ_CUSTOMREACTION::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_CUSTOMREACTION::assignments<vandor::Assigner>(vandor::Assigner&);

VR_DEFINE_EQUATIONS(ZQ_CUSTOMREACTION)
VR_MODEL_EXPORTS(CUSTOMREACTION)

// For libraries that build their rate expressions on this model.
template class ZQ_External<ZQ_CUSTOMREACTION>;
template class ZQ_Virtual<ZQ_CUSTOMREACTION>;
