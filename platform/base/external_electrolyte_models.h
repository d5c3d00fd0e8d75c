// The electrolyte flash of a holder's own equilibrium state
// (ZQ_PROPS_EFLASH_EXT): the column stage's flash when it works on true
// components.  Its contract with the holder is the _EXT kinds' one (see
// external_flash.h): the holder's T, P, X, Y, LF, VF, HL, HV, RHOV, MWV and
// EFFTYPE are references to the holder's members, on which the flash
// writes the phase equilibrium and the phase properties, exactly as
// ZQ_PROPS_FLASH2_EXT does (blocks 1 to 5 and 7 to 9, Murphree efficiency
// included).  Beside that it reports what the electrolyte flash reports of
// the mixture:
//   Z, H   the mixture pair, its own and computed, never references:
//          Z(i) = LF X(i) + VF Y(i) (the balance, written with Y put in,
//          as the two-phase kinds write it) and H = LF HL + VF HV (block
//          6).  The stage's internal energy is H times its accumulated
//          holdup;
//   GEN    the generation of each component in passing from the apparent
//          to the true basis, a reference to the holder's member: the
//          member of that name, or the one the holder's ExternalsMap names
//          for "GEN" (the column stage maps it to its RATEELEC, the
//          generation its holdup controller feeds back).  The stand-in's
//          chemistries have no reactions, so the flash writes GEN(i) = 0
//          (block 17), and that equation determines the holder's member:
//          the stage's true holdups then equal its accumulated ones.
// It has no input pair: the holder accumulates the apparent basis itself
// (the stage's MCP) and ties none.  No entropies, no phase factors, no
// enthalpy array and no electrolyte yes/no options: the holders read and
// set none of them.
//
// VALIDPHASES is the holder's to set (the column stage passes on its own
// "Vapor-Liquid"); "Liquid-Only" and "Vapor-Only" hold the holder's liquid
// or vapour as ZQ_PROPS_EFLASH does (block 5), with the same unknowns; the
// holder starts its fractions at the held phase's (from a split start the
// first step throws the wide fraction far out).
// CHEMID names the chemistry structure, as the holder assigns it.
//
// Equations: the 2 nc + 9 of the two-phase contract, H and the nc
// generations (3 nc + 10 of the contract), nc for the ratios K and one
// for the clipped VF: 4 nc + 11 in all.  Unknowns of its own: Z, H, RHOL,
// RHOML, MWL, VFW, K (2 nc + 5), with YIN under Murphree, which the holder
// ties.  So the flash leaves its holder nc + 2 equations to write (T or an
// energy balance, P, and its component balance), as the two-phase kind
// does, and determines the holder's generation member besides.
//
// Members (options, then holder references, then its own):
//   CHEMID, VALIDPHASES; T, P, Y, VF, HV, RHOV, MWV, EFFTYPE, X, LF, HL,
//   GEN (references); Z, H, VFW, RHOL, RHOML, MWL, K, YIN, EFF.
// Types as the holders use them: RHOL is a ZQ_DENS_MOL (the stage reads
// "molar density, a ZQ_DENS_MOL"), H a ZQ_ENTH_MOL, GEN an array of
// ZQ_NOTYPE by component; the references are typed as the stage types its
// members (HL ZQ_ENTH_MOL_LIQ, LF ZQ_LIQFRACTION, VF ZQ_VAPFRACTION).
//
// Canonical names and the other spellings in the model texts:
//   YIN     "entering-vapour mole fractions", and the "Z" the column
//           stage's pattern writes in its Murphree tie (Y_IN, YS, Y_HYT
//           elsewhere);
//   Z, H    "composition", "molar enthalpy" (the mixture pair; ZT, ZMIX
//           and "overall/mixture composition" in the plain kind's
//           holders);
//   RHOL    "molar density"; RHOML "liquid mass density"; MWL "liquid
//           molecular weight";
//   GEN     "generation rates" (the stage's RATEELEC, "Electrolyte
//           chemistry component generation rate", through its map);
//   CHEMID  "chemistry parameter"; VALIDPHASES "phase option".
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
