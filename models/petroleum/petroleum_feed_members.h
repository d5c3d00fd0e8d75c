// The registration of the members the feeds on a petroleum-column holder
// carry (the condenser, the stage), from the feed-name sets to the flash
// pressure, as one contiguous run in the same order after the FON port;
// `petroleum_feeds.h` writes their statements.
#pragma once

namespace vandor::column {

template <class Reg, class Model>
void OnStageFeedMembers(Reg& r, Model& d) {
  r(d.ONS_TOT, "ONS_TOT", nullptr);
  r(d.ONS, "ONS", nullptr);
  r(d.ONSVAP, "ONSVAP", nullptr);
  r(d.FL_ON, "FL_ON", nullptr);
  r(d.X_ON, "X_ON", nullptr);
  r(d.X1_ON, "X1_ON", nullptr);
  r(d.X2_ON, "X2_ON", nullptr);
  r(d.HL_ON, "HL_ON", nullptr);
  r(d.HL1_ON, "HL1_ON", nullptr);
  r(d.HL2_ON, "HL2_ON", nullptr);
  r(d.FV_ON, "FV_ON", nullptr);
  r(d.Y_ON, "Y_ON", nullptr);
  r(d.HV_ON, "HV_ON", nullptr);
  r(d.VFON, "VFON", nullptr);
  r(d.LFON, "LFON", nullptr);
  r(d.LF1ON, "LF1ON", nullptr);
  r(d.LF2ON, "LF2ON", nullptr);
  r(d.BETAON, "BETAON", nullptr);
  r(d.H_ONC, "H_ONC", nullptr);
  r(d.T_ONC, "T_ONC", nullptr);
  r(d.P_RATON, "P_RATON", nullptr);
  r(d.P_ONC, "P_ONC", nullptr);
}

}  // namespace vandor::column
