// Blocks 105 to 117 of the petroleum-column stage: the stage temperature
// under a thermal efficiency, the duty by the heat-transfer option, the
// heat lost to the environment, the draws and the relief.
#include "models/column/limited_duty.h"
#include "models/column/stagezor/stagezor_family.h"
#include "platform/base/property_procedures.h"

template <class W>
void ZQ_STAGEZOR::heatDrawBlocks(W& m) {
  using namespace vandor::dsl;
  auto& ucf6 = *UCF6;
  auto& pi = *PI;
  auto& tamb = *TAMB;
  m.block(105, [&] {
    if (!NoThermalEfficiency()) m.eq(278, T == T_EQ);
  });
  // --- 106: the duty.  "ZQ_Eqn283" is a number without a statement. ---
  auto heatIn = [&] { return sum(IN_HS.ConnectionNames(), [&](const char* p) { return term(IN_HS.CONNECTION(p).Q); }); };
  m.block(106, [&] {
    const bool outlet = OUT_HS.LINKED.v();
    if (is(HEATOPT, "Constant duty")) {
      // Heat arriving with nowhere to go: the specified duty is what the
      // connections bring.
      if (IN_HS.ConnectionNames().v() != ZQ_SetValue() && !outlet) {
        m.eq(279, QR == heatIn());
        m.eq(280, single(OUT_HS.Q));
      }
      vandor::column::LimitedDuty(m, 281, 338396008, 5, *this);
      if (outlet) m.eq(282, OUT_HS.Q + (QR - heatIn()));
    } else if (is(HEATOPT, "Constant temperature")) {
      // Not yet written: ZQ_Eqn284 to ZQ_Eqn286.
    } else if (is(HEATOPT, "LMTD")) {
      // Not yet written: ZQ_Eqn287 to ZQ_Eqn292.
    }
  });
  // --- 107: heat lost to the environment through the shell (and, on the
  // last stage, the heads) ---
  m.block(107, [&] {
    if (is(ENVHTTRANS, "Yes")) {
      if (STAGENUMBER.v() == NSTAGE.v()) {
        if (is(H_TYPE, "Flat"))
          m.eq(293, AENV == pi * DIAM * HT + 0.5 * (pi * DIAM * DIAM));
        else if (is(H_TYPE, "Elliptical"))
          m.eq(294, AENV == pi * DIAM * HT + 0.69008649 * (pi * DIAM * DIAM));
        else if (is(H_TYPE, "Hemispherical"))
          m.eq(295, AENV == pi * DIAM * HT + pi * DIAM * DIAM);
      } else {
        m.eq(296, AENV == pi * DIAM * HT);
      }
      m.eq(297, QENV == UENV * AENV * (ucf6 * (T - tamb)));
    } else {
      m.eq(298, single(QENV));
    }
  });
  // --- 108 to 117: draws and relief ---
  for (int k = 108; k <= 117; ++k) m.block(k, [&] {});
}

VR_STAGEZOR_FAMILY(heatDrawBlocks)
