// The two-point pipes with polymer attributes as the polymer tests build
// them at top level: a list with the polymer "PE" beside small molecules,
// the list options POLYMER and SEGMENTS, and a state with the ends apart.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/pipes/pipe_points.h"

namespace polymer_test {

using Options = std::vector<std::pair<std::string, KRValue>>;
using Values = std::vector<std::pair<std::string, double>>;

constexpr const char* kPolymerList = "BENZENE\"TOLUENE\"PE\"";
constexpr const char* kWetPolymerList = "BENZENE\"WATER\"PE\"";
constexpr const char* kSegments = "ETH-SEG\"BUT-SEG\"";

// The pipe with its ends apart, the points inside their limits and the
// polymer's attributes apart at the two ends.
inline Values PolymerState() {
  Values v = {{"T_IN", 40.0},         {"T_OUT", 38.0},        {"P_IN", 5.0},
              {"P_OUT", 4.5},         {"H_OUT", -280.0},      {"ZMOMC_IN", 0.03},
              {"ZMOMC_OUT", 0.025},   {"SMOMC_IN", 0.8},      {"SMOMC_OUT", 0.7},
              {"RHOPOL_IN", 0.02},    {"RHOPOL_OUT", 0.018},  {"WPIN", 0.3},
              {"WPOUT", 0.25},        {"SIGMA_P_IN", 0.03},   {"SIGMA_NP_IN", 0.02},
              {"SIGMA_P_OUT", 0.028}, {"SIGMA_NP_OUT", 0.021}, {"SFLOWC_IN(ETH-SEG)", 0.3},
              {"SFLOWC_IN(BUT-SEG)", 0.2}, {"SFLOWC_OUT(ETH-SEG)", 0.28},
              {"SFLOWC_OUT(BUT-SEG)", 0.22}};
  for (const char* point : {"PCALC(1).", "PCALC(2)."})
    for (const auto& x : pipe_test::TwoPhaseState(0.3)) v.push_back({point + x.first, x.second});
  return v;
}

// `type` with POLYMERPROP "Yes" at phase case `phases`, further options by
// name; POLYMER `polymer` and SEGMENTS `segments` on the list `list`.
inline conformance::Config Polymer(const char* type, const char* phases, Options more = {},
                                   const char* polymer = "PE\"", const char* list = kPolymerList,
                                   const char* segments = kSegments) {
  Options options = {{"VALIDPHASES", KRValue(phases)},
                     {std::string(type) == "PIPE_CDP3" ? "HEATOPT" : "HTOPT", KRValue("Adiabatic")},
                     {"POLYMERPROP", KRValue("Yes")}};
  options.insert(options.end(), more.begin(), more.end());
  Values values = PolymerState();
  if (std::string(segments) != kSegments)
    std::erase_if(values, [](const auto& v) { return v.first.rfind("SFLOWC_", 0) == 0; });
  return {.type = type,
          .components = list,
          .listOptions = {{"POLYMER", KRValue(ZQ_StrSetValue(polymer))},
                          {"SEGMENTS", KRValue(ZQ_StrSetValue(segments))}},
          .options = options,
          .values = values};
}

template <class Model>
struct Pipe : model_sheet::Built<Model> {
  explicit Pipe(const conformance::Config& c) : model_sheet::Built<Model>(c, c.type.c_str()) {}
};

// The names of the equations from statement `first` on, in the order the
// host received them, without a procedure equation's output numbers.
inline std::vector<std::string> BlockNames(const std::vector<std::string>& names, int first) {
  std::vector<std::string> out;
  for (const std::string& n : names) {
    const auto digits = n.find_first_of("0123456789");
    if (n.rfind("ZQ_Eqn", 0) == 0 && std::stoi(n.substr(digits)) >= first)
      out.push_back(n.substr(0, n.find('[')));
  }
  return out;
}
inline int Count(const std::vector<std::string>& names, const std::string& n) {
  return static_cast<int>(std::count(names.begin(), names.end(), n));
}

}  // namespace polymer_test
