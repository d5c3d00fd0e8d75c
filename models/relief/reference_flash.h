// The one isentropic flash of a two-phase relief method (the frozen-flow
// throat, the DIERS HEM reference point): which of the three flash arrays
// holds element 1, their sizes and the electrolyte flash's settings.  The
// method declares ENTR_A2, ENTR_EA2, ENTR_A3 with their index sets,
// VALIDPHASES, TRUECOMPS, CHEMISTRYNAME and GENVC.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/relief/flash_roles.h"
#include "models/relief/relief_common.h"

namespace vandor::relief {

enum class FlashKind { None, TwoPhase, Electrolyte, ThreePhase };

// "Vapor-Liquid" with TRUECOMPS "No" the two-phase flash, with "Yes" the
// electrolyte flash; "Vapor-Liquid-Liquid" the three-phase flash whatever
// TRUECOMPS says; else none (fv() when `final`, else v()).
template <class Model>
FlashKind SelectedFlash(const Model& model, bool final) {
  const bool twoPhase = Reads(model.VALIDPHASES, "Vapor-Liquid", final);
  if (twoPhase && Reads(model.TRUECOMPS, "No", final)) return FlashKind::TwoPhase;
  if (twoPhase && Reads(model.TRUECOMPS, "Yes", final)) return FlashKind::Electrolyte;
  if (!twoPhase && Reads(model.VALIDPHASES, "Vapor-Liquid-Liquid", final))
    return FlashKind::ThreePhase;
  return FlashKind::None;
}

// The layout of a method with a selected flash, the true-component ties
// and the polymer ties (the specific-volume fit and the Simpson method):
// taken when the equations are set up.
struct FlashOptionLayout {
  FlashKind flash = FlashKind::None;
  bool vapourLiquid = false;    // VALIDPHASES "Vapor-Liquid"
  bool threePhase = false;      // VALIDPHASES "Vapor-Liquid-Liquid"
  bool trueComponents = false;  // TRUECOMPS "Yes"
  bool polymer = false;         // POLYMERPROP "Yes"
};
template <class Model>
FlashOptionLayout FlashOptions(const Model& model, bool final) {
  FlashOptionLayout l;
  l.flash = SelectedFlash(model, final);
  l.vapourLiquid = Reads(model.VALIDPHASES, "Vapor-Liquid", final);
  l.threePhase = l.flash == FlashKind::ThreePhase;
  l.trueComponents = Reads(model.TRUECOMPS, "Yes", final);
  l.polymer = Reads(model.POLYMERPROP, "Yes", final);
  return l;
}

// The chemistry members and the flash arrays, each internal index set just
// before its array, registered as one run in the methods' own order.
template <class Reg, class Model>
void FlashMembers(Reg& r, Model& model) {
  r(model.CHEMISTRYNAME, "CHEMISTRYNAME",
    "Name of the Global Structure of Electrolyte Chemistry Information");
  r(model.GENVC, "GENVC", "Electrolyte chemistry component generation rate");
  r(model.TRUECOMPS, "TRUECOMPS", "Flash uses True Components");
  r(model.ZQ_ENTR_A2_SET1, "ZQ_ENTR_A2_SET1", nullptr);
  r(model.ENTR_A2, "ENTR_A2", nullptr);
  r(model.ZQ_ENTR_EA2_SET1, "ZQ_ENTR_EA2_SET1", nullptr);
  r(model.ENTR_EA2, "ENTR_EA2", nullptr);
  r(model.ZQ_ENTR_A3_SET1, "ZQ_ENTR_A3_SET1", nullptr);
  r(model.ENTR_A3, "ENTR_A3", nullptr);
}

// The flash arrays over their index sets, GENVC over the components.
template <class Model>
void FlashDims(Model& model) {
  (*model.GENVC).SetDim(*model.ComponentList);
  (*model.ENTR_A2).SetDim(model.ZQ_ENTR_A2_SET1);
  (*model.ENTR_EA2).SetDim(model.ZQ_ENTR_EA2_SET1);
  (*model.ENTR_A3).SetDim(model.ZQ_ENTR_A3_SET1);
}

// The index sets from the options as they stand: statements seq to
// seq + 2, in both passes.
template <class A, class Model>
void FlashSets(A& a, int seq, Model& model) {
  const FlashKind f = SelectedFlash(model, false);
  a.presence(seq, model.ZQ_ENTR_A2_SET1, f == FlashKind::TwoPhase);
  a.presence(seq + 1, model.ZQ_ENTR_EA2_SET1, f == FlashKind::Electrolyte);
  a.presence(seq + 2, model.ZQ_ENTR_A3_SET1, f == FlashKind::ThreePhase);
}

// The electrolyte flash's valid phases, chemistry and true basis:
// statements seq to seq + 2.  The flash may not exist yet in the pass that
// selects it: these statements then wait for the next build round.
template <class A, class Model>
void ElectrolyteSettings(A& a, int seq, Model& model) {
  using vandor::dsl::each;
  using vandor::dsl::range;
  using EFlash = FlashRoles<ZQ_PROPS_EFLASH>;
  const bool selected = SelectedFlash(model, false) == FlashKind::Electrolyte;
  for (int j : each(range(1, selected ? 1 : 0))) {
    a(seq, model.ENTR_EA2(j).*EFlash::VALIDPHASES, model.VALIDPHASES.v());
    a(seq + 1, model.ENTR_EA2(j).*EFlash::CHEMID, model.CHEMISTRYNAME.v());
    a(seq + 2, model.ENTR_EA2(j).*EFlash::TRUEFLAG, "Yes");
  }
}

}  // namespace vandor::relief
