// What a user gives the column stage alone beside its feeds, as its
// README rows list it: the parts the lists of every kind of stage share.
#pragma once
#include <string>

#include "tests/models/input_list.h"

namespace stage_list {

inline std::string Of(const std::string& member, const char* c) { return member + "(\"" + c + "\")"; }

// What every stage reads, benzene and toluene half and half: the outlet's
// pressure (1 atm), the liquid from above and the vapour from below (the
// balances read their compositions and enthalpies even at no flow), the
// vessel's size, the duty and the efficiency, those three fixed by default.
inline const input_list::Values kEvery = {{"VAPOUT.P", 1.01325},
                                          {"LIQIN.F", 0.0},
                                          {"LIQIN.H", 0.0},
                                          {Of("LIQIN.Z", "BENZENE"), 0.5},
                                          {Of("LIQIN.Z", "TOLUENE"), 0.5},
                                          {"VAPIN.H", 0.0},
                                          {Of("VAPIN.Z", "BENZENE"), 0.5},
                                          {Of("VAPIN.Z", "TOLUENE"), 0.5},
                                          {"DIAM", 1.0},
                                          {"HT", 0.6},
                                          {"QR", 0.0},
                                          {"EFFO", 1.0}};
// A tray's or packing's liquid over the weir, all fixed by default.
inline const input_list::Values kWeir = {{"STAGEAREA", 0.6}, {"L_WEIR", 0.7}, {"HT_WEIR", 0.05}};

}  // namespace stage_list
