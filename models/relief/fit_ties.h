// The ties of a method to the specific-volume fit it holds as a plain
// member (FIT_SPECVOL, a ZQ_PSV_SPECVOLC): its four results back, the inlet
// state down, and the fit's polymer members in the roles of a flash's, so
// that the polymer ties to the fit are the flashes' statements.
#pragma once
#include "boundary/dsl.h"
#include "models/column/common_components.h"
#include "models/relief/psv_specvolc.h"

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
      for (const char* c : CommonComponents(fs.ComponentList, model.ComponentList))
        m.eq(n + 2, fs.ZIN(c) == model.ZIN(c));
    } else {
      m.eq(n + 3, fs.S_IN == model.S_IN);
      for (const char* c : CommonComponents(fs.ComponentList, model.ComponentList))
        m.eq(n + 4, fs.Z(c) == model.Z(c));
    }
  });
}

}  // namespace vandor::relief
