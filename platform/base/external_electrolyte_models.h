// The electrolyte flash of a holder's own equilibrium state
// (ZQ_PROPS_EFLASH_EXT): the column stage's flash when it works on true
// components.  It writes the phase equilibrium and phase properties on the
// holder's members as ZQ_PROPS_FLASH2_EXT does (the _EXT contract,
// external_flash.h) and reports the mixture pair Z, H of its own and the
// generation GEN, written on the holder's member.
//
// Options: VALIDPHASES (the holder's to set), CHEMID (the chemistry
// structure) and the holder's EFFTYPE ("Murphree").
//
// Further notes: README.md in this folder, section "external_electrolyte_models.h".
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/external_flash.h"
#include "platform/base/ports.h"
#include "platform/base/variable_types.h"

// The kind's own members stand among the holder's, so it registers its
// members itself.
class ZQ_PROPS_EFLASH_EXT
    : public ZQ_Frame<ZQ_PROPS_EFLASH_EXT, ZQ_GENERICMODEL>,
      public ferrant_detail::HeldVapourLiquidKind<ZQ_PROPS_EFLASH_EXT, ZQ_DENS_MOL> {
 public:
  explicit ZQ_PROPS_EFLASH_EXT(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_EFLASH_EXT\t2006.5"; }

  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMID;
  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_External<ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE>> GEN;
  ZQ_ENTH_MOL H;

  template <class R>
  void members(R& r) {
    r(CHEMID, "CHEMID", "Name of the electrolyte chemistry structure");
    r(VALIDPHASES, "VALIDPHASES", "Valid phases");
    heldVapourMembers(r);
    heldLiquidMembers(r);
    r(GEN, "GEN", "Electrolyte chemistry component generation rate");
    r(Z, "Z", "Mixture (true) mole fractions");
    r(H, "H", "Mixture molar enthalpy");
    r(VFW, "VFW", "Wide vapour fraction");
    ownLiquidMembers(r);
    r(K, "K", "Equilibrium ratios");
    murphreeMembers(r);
  }
  VR_EQUATIONS;
};

// Compiled once for all the model library's units (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PROPS_EFLASH_EXT)
