// The ties of a method to the specific-volume fit it holds as a plain
// member (FIT_SPECVOL, a ZQ_PSV_SPECVOLC): its four results back, the inlet
// state down, and the fit's polymer members in the roles of a flash's, so
// that the polymer ties to the fit are the flashes' statements.
#pragma once
#include "boundary/dsl.h"
#include "models/common/common_components.h"
#include "models/relief/flash_roles.h"
#include "models/relief/relief_common.h"
#include "models/relief/psv_volume_fit.h"
#include "models/relief/reference_flash.h"

namespace vandor::relief {

struct FitPolymerRoles {
  static constexpr auto ZMOM = &ZQ_PSV_SPECVOLC::ZMOMC;
  static constexpr auto POLYMER_SET = &ZQ_PSV_SPECVOLC::SEGMENTS;
  static constexpr auto SFLOW = &ZQ_PSV_SPECVOLC::SFLOWC;
  static constexpr auto SMOM = &ZQ_PSV_SPECVOLC::SMOMC;
};

// Blocks k to k + 3, statements n to n + 3: SIM_ALPHA, SIM_BETA, V_A and
// the fit's P1 (the method's `p1`) back from the fit.
template <class M, class Model, class P1>
void FitResultTies(M& m, int k, int n, ZQ_PSV_SPECVOLC& fs, Model& model, P1& p1) {
  using namespace vandor::dsl;
  m.block(k, [&] { m.eq(n, fs.SIM_ALPHA == model.SIM_ALPHA); });
  m.block(k + 1, [&] { m.eq(n + 1, fs.SIM_BETA == model.SIM_BETA); });
  m.block(k + 2, [&] { m.eq(n + 2, fs.V_A == model.V_A); });
  m.block(k + 3, [&] { m.eq(n + 3, fs.P1 == p1); });
}

// Block k: the fit's inlet state, with true components FIN, S_INO and ZIN
// (statements n to n + 2), else S_IN and Z (n + 3, n + 4); the components
// of the fit's list also in the method's.
template <class M, class Model>
void FitInletTies(M& m, int k, int n, ZQ_PSV_SPECVOLC& fs, Model& model, bool trueComponents) {
  using namespace vandor::dsl;
  using vandor::column::CommonComponents;
  m.block(k, [&] {
    if (trueComponents) {
      m.eq(n, fs.FIN == model.FIN);
      m.eq(n + 1, fs.S_INO == model.S_INO);
      for (const char* c : CommonComponents(m, fs.ComponentList, model.ComponentList))
        m.eq(n + 2, fs.ZIN(c) == model.ZIN(c));
    } else {
      m.eq(n + 3, fs.S_IN == model.S_IN);
      for (const char* c : CommonComponents(m, fs.ComponentList, model.ComponentList))
        m.eq(n + 4, fs.Z(c) == model.Z(c));
    }
  });
}

// The members a method with a fit registers last, in this order: the flash
// arrays, each after its index set, FIT_SPECVOL and the polymer group.
template <class Reg, class Model>
void FitMethodTail(Reg& r, Model& model) {
  r(model.ZQ_ENTR_A2_SET1, "ZQ_ENTR_A2_SET1", nullptr);
  r(model.ENTR_A2, "ENTR_A2", nullptr);
  r(model.ZQ_ENTR_EA2_SET1, "ZQ_ENTR_EA2_SET1", nullptr);
  r(model.ENTR_EA2, "ENTR_EA2", nullptr);
  r(model.ZQ_ENTR_A3_SET1, "ZQ_ENTR_A3_SET1", nullptr);
  r(model.ENTR_A3, "ENTR_A3", nullptr);
  r(model.FIT_SPECVOL, "FIT_SPECVOL", nullptr);
  r(model.POLYMERPROP, "POLYMERPROP", nullptr);
  r(model.SEGMENTS, "SEGMENTS", nullptr);
  r(model.ZMOMC, "ZMOMC", nullptr);
  r(model.SFLOWC, "SFLOWC", nullptr);
  r(model.SMOMC, "SMOMC", nullptr);
}

// Z, GENVC and ZIN over the components, the flash arrays over their index
// sets, SFLOWC over SEGMENTS, in this order.
template <class Model>
void FitMethodDims(Model& model) {
  model.Z.SetDim(*model.ComponentList);
  (*model.GENVC).SetDim(*model.ComponentList);
  model.ZIN.SetDim(*model.ComponentList);
  (*model.ENTR_A2).SetDim(model.ZQ_ENTR_A2_SET1);
  (*model.ENTR_EA2).SetDim(model.ZQ_ENTR_EA2_SET1);
  (*model.ENTR_A3).SetDim(model.ZQ_ENTR_A3_SET1);
  (*model.SFLOWC).SetDim(model.SEGMENTS);
}

// The options the fit and the flash follow: statements seq and seq + 1
// (TRUECOMPS and CHEMISTRYNAME with "Yes"), seq + 2 (VALIDPHASES) and
// seq + 3 (POLYMERPROP "No"); with the polymer seq + 4, seq + 5 to the fit
// and seq + 6 to seq + 9 to the two-phase or three-phase flash (the
// electrolyte flash has none).
template <class A, class Model>
void FitMethodSettings(A& a, int seq, Model& model) {
  using vandor::dsl::each;
  using vandor::dsl::range;
  if (Reads(model.TRUECOMPS, "Yes", false)) {
    a(seq, model.FIT_SPECVOL.TRUECOMPS, model.TRUECOMPS.v());
    a(seq + 1, model.FIT_SPECVOL.CHEMISTRYNAME, model.CHEMISTRYNAME.v());
  }
  a(seq + 2, model.FIT_SPECVOL.VALIDPHASES, model.VALIDPHASES.v());
  a(seq + 3, model.POLYMERPROP, "No");
  if (!Reads(model.POLYMERPROP, "Yes", false)) return;
  a(seq + 4, model.FIT_SPECVOL.POLYMERPROP, "yes");
  a(seq + 5, model.FIT_SPECVOL.SEGMENTS, model.SEGMENTS.v());
  using Flash2 = FlashRoles<ZQ_PROPS_FLASH2_ENTR>;
  using Flash3 = FlashRoles<ZQ_PROPS_FLASH3_ENTR>;
  const FlashKind f = SelectedFlash(model, false);
  for (int j : each(range(1, f == FlashKind::TwoPhase ? 1 : 0))) {
    a(seq + 6, model.ENTR_A2(j).*Flash2::POLYMER_FLAG, "yes");
    a(seq + 7, model.ENTR_A2(j).*Flash2::POLYMER_SET, model.SEGMENTS.v());
  }
  for (int j : each(range(1, f == FlashKind::ThreePhase ? 1 : 0))) {
    a(seq + 8, model.ENTR_A3(j).*Flash3::POLYMER_FLAG, "yes");
    a(seq + 9, model.ENTR_A3(j).*Flash3::POLYMER_SET, model.SEGMENTS.v());
  }
}

}  // namespace vandor::relief
