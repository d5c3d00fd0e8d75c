// The base library's flash sub-models as the relief flow methods use them
// (throat and fit-point flashes): each role a method reads, ties or sets,
// bound once to the member of that meaning in each flash kind.  A method
// names a role, FlashRoles<F>::SV, never the flash's own member, so a
// flash that names a member otherwise changes here alone.
//
// The tie of a flash member to a method variable ("flash member = model
// variable", member first) is the holders' statement of
// models/common/common_components.h (SubModelLinks::tie, ::tieEach).
#pragma once
#include "platform/base/electrolyte_models.h"
#include "platform/base/entropy_models.h"

namespace vandor::relief {

template <class F>
struct FlashRoles;

// The two-phase flash with entropy.
template <>
struct FlashRoles<ZQ_PROPS_FLASH2_ENTR> {
  using F = ZQ_PROPS_FLASH2_ENTR;
  static constexpr auto T = &F::T;
  static constexpr auto P = &F::P;
  static constexpr auto Z = &F::Z;
  static constexpr auto X = &F::X;
  static constexpr auto Y = &F::Y;
  static constexpr auto VF = &F::VF;
  static constexpr auto LF = &F::LF;
  static constexpr auto VFW = &F::VFW;  // the wide vapour fraction VF is clipped from
  static constexpr auto S = &F::S;
  static constexpr auto SL = &F::SL;
  static constexpr auto SV = &F::SV;
  static constexpr auto RHOV = &F::RHOV;
  static constexpr auto RHOL = &F::RHOL;
  static constexpr auto MWV = &F::MWV;
  static constexpr auto MWL = &F::MWL;
  // The polymer group.
  static constexpr auto POLYMER_FLAG = &F::POLYMER_FLAG;
  static constexpr auto POLYMER_SET = &F::POLYMER_SET;
  static constexpr auto ZMOM = &F::ZMOM;
  static constexpr auto SFLOW = &F::SFLOW;
  static constexpr auto SMOM = &F::SMOM;
};

// The electrolyte flash: its composition and entropy are the mixture's
// (the true basis), its liquid the whole liquid.
template <>
struct FlashRoles<ZQ_PROPS_EFLASH> {
  using F = ZQ_PROPS_EFLASH;
  static constexpr auto T = &F::T;
  static constexpr auto P = &F::P;
  static constexpr auto Z = &F::Z;
  static constexpr auto X = &F::X;
  static constexpr auto Y = &F::Y;
  static constexpr auto VF = &F::VF;
  static constexpr auto LF = &F::LF;
  static constexpr auto VFW = &F::VFW;  // the wide vapour fraction VF is clipped from
  static constexpr auto S = &F::S;
  static constexpr auto SL = &F::SL;
  static constexpr auto SV = &F::SV;
  static constexpr auto RHOV = &F::RHOV;
  static constexpr auto RHOL = &F::RHOL;
  static constexpr auto MWV = &F::MWV;
  static constexpr auto MWL = &F::MWL;
  static constexpr auto GEN = &F::GEN;
  // The options a holder sets: valid phases, the chemistry's name and the
  // yes/no option of the true basis.
  static constexpr auto VALIDPHASES = &F::VALIDPHASES;
  static constexpr auto CHEMID = &F::CHEMID;
  static constexpr auto TRUEFLAG = &F::TRUEFLAG;
};

// The three-phase flash with entropy: two liquids, no mixed liquid.
template <>
struct FlashRoles<ZQ_PROPS_FLASH3_ENTR> {
  using F = ZQ_PROPS_FLASH3_ENTR;
  static constexpr auto T = &F::T;
  static constexpr auto P = &F::P;
  static constexpr auto Z = &F::Z;
  static constexpr auto VF = &F::VF;
  static constexpr auto LF1 = &F::LF1;
  static constexpr auto LF2 = &F::LF2;
  static constexpr auto VFW = &F::VFW;  // the wide vapour fraction VF is clipped from
  static constexpr auto LFW = &F::LFW;  // the wide liquid 2 fraction LF2 is clipped from
  static constexpr auto S = &F::S;
  static constexpr auto SL1 = &F::SL1;
  static constexpr auto SL2 = &F::SL2;
  static constexpr auto SV = &F::SV;
  static constexpr auto RHOV = &F::RHOV;
  static constexpr auto RHOL1 = &F::RHOL1;
  static constexpr auto RHOL2 = &F::RHOL2;
  static constexpr auto MWV = &F::MWV;
  static constexpr auto MWL1 = &F::MWL1;
  static constexpr auto MWL2 = &F::MWL2;
  static constexpr auto POLYMER_FLAG = &F::POLYMER_FLAG;
  static constexpr auto POLYMER_SET = &F::POLYMER_SET;
  static constexpr auto ZMOM = &F::ZMOM;
  static constexpr auto SFLOW = &F::SFLOW;
  static constexpr auto SMOM = &F::SMOM;
};

}  // namespace vandor::relief
