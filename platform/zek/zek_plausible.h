// Notes on given values that a solve may take but that look like a unit
// slipped: a temperature given in K where the models take °C, a pressure
// in kPa where they take bar.  Each note names the value by its path, why
// it looks so, and the value meant; the assembly says them before a solve
// and puts them first in the message of a solve that fails.
#pragma once
#include <string>
#include <utility>
#include <vector>

class ZQ_REALVARIABLE;
class ZQ_PortType;

namespace zek {

// The notes on the given values `given` (a line each, after "\n  "); the
// joined ports tell which models stand beside each other.
//  - A temperature (ZQ_TEMPERATURE) above the highest temperature its
//    model's property package takes, or one that less 273.15 K is a whole
//    number of degrees and that stands above the critical temperature (or
//    else the normal boiling point) of every component of its model: read
//    as kelvin, it is an ordinary temperature.  A hot gas at some
//    temperature above every critical one is common; given as a whole
//    kelvin value turned into °C by hand, rare.  Where the holder takes
//    a liquid only (VALIDPHASES "Liquid-Only"), any temperature above
//    every critical one is noted: no liquid is there.
//  - A pressure (ZQ_PRESSURE) fifty to two hundred times every other given
//    pressure of its model and of the models joined to it.
std::string PlausibilityNotes(const std::vector<ZQ_REALVARIABLE*>& given,
                              const std::vector<std::pair<ZQ_PortType*, ZQ_PortType*>>& joined);

}  // namespace zek
