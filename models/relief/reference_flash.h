// The one isentropic flash of a two-phase relief method (the frozen-flow
// throat, the DIERS HEM reference point): which of the three flash arrays
// holds element 1, their sizes and the electrolyte flash's settings.  The
// method declares ENTR_A2, ENTR_EA2, ENTR_A3 with their index sets,
// VALIDPHASES, TRUECOMPS, CHEMISTRYNAME and GENVC.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/common/common_components.h"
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

// The flash of the selected case tied to the method's reference-point
// variables, member first: blocks and statements first to first + 33 (the
// two-phase flash ten, the electrolyte flash eleven with GENVC, the
// three-phase flash thirteen).  The method declares TA, PA, Z, VFA, LFA,
// LF1A, LF2A, S_IN, RHOVA, RHOLA, RHOL1A, RHOL2A, MWVA, MWLA, MWL1A, MWL2A.
template <class M, class Model>
void ReferenceFlashTies(M& m, FlashKind selected, int first, Model& model) {
  using R2 = FlashRoles<ZQ_PROPS_FLASH2_ENTR>;
  using RE = FlashRoles<ZQ_PROPS_EFLASH>;
  using R3 = FlashRoles<ZQ_PROPS_FLASH3_ENTR>;
  vandor::column::SubModelLinks links{m, selected};
  auto& list = model.ComponentList;
  // The two-phase and the electrolyte flash share their first ten ties.
  auto vapourLiquid = [&](int k, auto& array, FlashKind which, auto roles) {
    using R = decltype(roles);
    links.tie(k, array, which, R::T, model.TA);
    links.tie(k + 1, array, which, R::P, model.PA);
    links.tieEach(k + 2, array, which, R::Z, model.Z, list);
    links.tie(k + 3, array, which, R::VF, model.VFA);
    links.tie(k + 4, array, which, R::LF, model.LFA);
    links.tie(k + 5, array, which, R::S, model.S_IN);
    links.tie(k + 6, array, which, R::RHOV, model.RHOVA);
    links.tie(k + 7, array, which, R::RHOL, model.RHOLA);
    links.tie(k + 8, array, which, R::MWV, model.MWVA);
    links.tie(k + 9, array, which, R::MWL, model.MWLA);
  };
  vapourLiquid(first, model.ENTR_A2, FlashKind::TwoPhase, R2{});
  vapourLiquid(first + 10, model.ENTR_EA2, FlashKind::Electrolyte, RE{});
  links.tieEach(first + 20, model.ENTR_EA2, FlashKind::Electrolyte, RE::GEN, model.GENVC, list);
  const FlashKind three = FlashKind::ThreePhase;
  const int k = first + 21;
  links.tie(k, model.ENTR_A3, three, R3::T, model.TA);
  links.tie(k + 1, model.ENTR_A3, three, R3::P, model.PA);
  links.tieEach(k + 2, model.ENTR_A3, three, R3::Z, model.Z, list);
  links.tie(k + 3, model.ENTR_A3, three, R3::VF, model.VFA);
  links.tie(k + 4, model.ENTR_A3, three, R3::LF1, model.LF1A);
  links.tie(k + 5, model.ENTR_A3, three, R3::LF2, model.LF2A);
  links.tie(k + 6, model.ENTR_A3, three, R3::S, model.S_IN);
  links.tie(k + 7, model.ENTR_A3, three, R3::RHOV, model.RHOVA);
  links.tie(k + 8, model.ENTR_A3, three, R3::RHOL1, model.RHOL1A);
  links.tie(k + 9, model.ENTR_A3, three, R3::RHOL2, model.RHOL2A);
  links.tie(k + 10, model.ENTR_A3, three, R3::MWV, model.MWVA);
  links.tie(k + 11, model.ENTR_A3, three, R3::MWL1, model.MWL1A);
  links.tie(k + 12, model.ENTR_A3, three, R3::MWL2, model.MWL2A);
}

}  // namespace vandor::relief
