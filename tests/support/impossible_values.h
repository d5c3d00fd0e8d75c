// What a given value cannot be by what it is, whatever bounds its type
// carries, shared by the bad-input sweep over the configurations and the
// one over the list rows (tests/models/input_list.h).
#pragma once

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/base/variable_types.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_types.h"

namespace impossible {

// The member a path ends in, without its indices: "M.PCALC(1).DIAM" is
// "DIAM", "M.FON.CONNECTION(\"f1\").F" is "F".
inline std::string MemberName(const std::string& path) {
  std::string name = path.substr(path.rfind('.') + 1);
  return name.substr(0, name.find('('));
}

// The model type a variable belongs to, by its model's class name
// (ZQ_POWERLAW is "POWERLAW"): the holder's for a port's variable, the
// sub-model's for one of a sub-model.
inline std::string OwnerType(const ZQ_REALVARIABLE& v) {
  for (const ZQ_Container* c = v.Owner(); c != nullptr; c = c->Owner()) {
    if (dynamic_cast<const ZQ_ModelType*>(c) == nullptr || dynamic_cast<const ZQ_PortType*>(c) != nullptr) continue;
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*c).name(), nullptr, nullptr, &status);
    std::string type = status == 0 ? name : "";
    std::free(name);
    return type.starts_with("ZQ_") ? type.substr(3) : type;
  }
  return {};
}

// Sizes that may be 0 where they are given or solved: elevations, levels
// and liquid heights; weir heights; roughness; the fittings' lengths; a
// particle diameter (0: no bed); phase and holdup volumes; an area to the
// surroundings (0: no loss to them), wetted areas; profiles along a length
// (0 at its start).  By name in every model, and by model type and name
// where the name means another size elsewhere.  Every other length, area
// or volume is a vessel's, a pipe's, a tube's, an impeller's, a tray's, a
// valve's or an exchanger's, and is only ever above 0.
inline bool SizeMayBeZero(const std::string& type, const std::string& name) {
  static const std::set<std::string> names = {
      "VESHEAD", "VESHEAD2", "ELEVATION", "LEVEL", "LEVEL2", "LEVELL1", "LEVELL2", "LEVEL_TRAY", "LEVELPM",
      "LEVELPM0", "FIRELEVEL", "HT_WEIR", "HT_WEIRM", "HT_BACKUP", "HT_BACKUPM", "HT_BACKUPA", "HT_BACKUPB",
      "HT_BACKUPC", "HT_BACKUPD", "H_CT", "H_CT_H2O", "RUFF", "XLIN", "XLENGTH", "XELBI", "XSTRTEEI",
      "XBRHTEEI", "XELBO", "XSTRTEEO", "XBRHTEEO", "XGATE", "XBUTT", "XOTHER", "DIA_PART", "VL", "VL1", "VL2",
      "VV", "VLP", "VL_HYD", "VL_", "VL1_", "VL2_", "VV_", "AENV", "AWETTED", "AFIRE", "WETTEDAREA", "L_PROF",
      "L_PROFILE"};
  // The pipe's vapour volumes; the reacting phase's volume (0 where the
  // phase is absent); the pipe length beside the fittings (0: the
  // fittings alone), the fittings' counts and their further length in
  // diameters (0: no such fitting).
  static const std::set<std::pair<std::string, std::string>> byType = {
      {"PIPE_INT", "V_"},           {"PIPE_INT2", "V_"},          {"POWERLAW", "V"},
      {"LHHW", "V"},                {"CUSTOMREACTION", "V"},      {"PIPEFITTINGS", "L"},
      {"PIPEFITTINGS", "BRCHTEENO"}, {"PIPEFITTINGS", "BUTVALNO"}, {"PIPEFITTINGS", "ELBOWNO"},
      {"PIPEFITTINGS", "GATVALNO"},  {"PIPEFITTINGS", "LDIAM"},    {"PIPEFITTINGS", "STRTEENO"}};
  return names.count(name) > 0 || byType.count({type, name}) > 0;
}

// Sizes a model keeps as plain numbers, not typed as lengths, areas or
// volumes, by model type and name: the count of tubes a tubular model takes
// its cross-section or its wall's area over; the fittings' counts and
// their further length in pipe diameters.
inline bool SizeByName(const std::string& type, const std::string& name) {
  static const std::set<std::pair<std::string, std::string>> sizes = {
      {"TUBREX_COOLANT", "NTUBE"},  {"TUBREX_COOLANT1", "NTUBE"},     {"TUBREX_TCOOL", "NTUBE"},
      {"TUBREX_TCOOL1", "NTUBE"},   {"TUBREX_USERREACTION", "NTUBE"}, {"USERREACTION", "NTUBE"},
      {"PIPEFITTINGS", "BRCHTEENO"}, {"PIPEFITTINGS", "BUTVALNO"},     {"PIPEFITTINGS", "ELBOWNO"},
      {"PIPEFITTINGS", "GATVALNO"},  {"PIPEFITTINGS", "LDIAM"},        {"PIPEFITTINGS", "STRTEENO"}};
  return sizes.count({type, name}) > 0;
}

inline bool IsSize(ZQ_REALVARIABLE& v) {
  return dynamic_cast<ZQ_LENGTH*>(&v) || dynamic_cast<ZQ_AREA*>(&v) || dynamic_cast<ZQ_VOLUME*>(&v) ||
         SizeByName(OwnerType(v), MemberName(v.PathName()));
}

// Whether a variable is described as a heat-transfer coefficient, whatever
// its type.
inline bool DescribedAsCoefficient(const ZQ_REALVARIABLE& v) {
  std::string text = v.Description() != nullptr ? v.Description() : "";
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find("heat transfer coef") != std::string::npos;
}

// An absolute pressure, by its type: a drop, a rise or a gauge pressure
// is a difference (ZQ_PRESS_DIFF and the like) and may be 0 or below.
inline bool IsAbsolutePressure(ZQ_REALVARIABLE& v) { return dynamic_cast<ZQ_PRESSURE*>(&v) != nullptr; }

// A coefficient only ever above 0, as a size: an orifice's coefficient
// and its multiplier for reverse flow, by their descriptions (the drop
// over the holes is divided by them, and at 0 the vapour's flow no longer
// follows from it).
inline bool IsPositiveCoefficient(const ZQ_REALVARIABLE& v) {
  std::string text = v.Description() != nullptr ? v.Description() : "";
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  if (text == "orifice coefficient" || text == "c0 multiplier for reverse flow") return true;
  // The same of other coefficients, by model type and name: a control
  // valve's coefficient at full opening (at 0 no opening passes
  // anything); a relief valve's discharge coefficient and the phases'
  // flow factors it follows from, which its flux is taken with, and
  // Diener's constant and flow coefficient, which the form resistance
  // divides by.
  // The column exchangers' film reference coefficients, which the series
  // resistances divide the films' coefficients by; a packing factor, which
  // the flooding correlations divide by or take a fractional power of.
  static const std::set<std::pair<std::string, std::string>> coefficients = {
      {"VALTYPE", "CVMAX"},       {"PSV_BASE", "CD"},         {"PSV_BASE", "ALPHA_V"},  {"PSV_BASE", "ALPHA_L"},
      {"PSV_BASE", "C_DIENER"},   {"PSV_BASE", "KV_DIENER"},  {"PSV_DIENER", "C_DIENER"}, {"PSV_DIENER", "KV"},
      {"CONDENSER", "HTC_PROC_REF"},    {"CONDENSER", "HTC_MED_REF"},    {"THERMOSYPHON", "HTC_PROC_REF"},
      {"THERMOSYPHON", "HTC_MED_REF"},  {"CONDENSERZOR", "HTC_PROC_REF"}, {"CONDENSERZOR", "HTC_MED_REF"},
      {"STAGE", "PACK_FAC"},            {"STAGEZOR", "PACK_FAC"},        {"PACK_FLOOD", "PACK_FAC"}};
  return coefficients.count({OwnerType(v), MemberName(v.PathName())}) > 0;
}

// What a given value cannot be by its kind, whatever bounds its type
// carries: a temperature at or below absolute zero; an absolute pressure
// at or below 0; a size below 0, and at 0 but for those that may be; a
// coefficient only ever above 0 (an orifice's, a valve's, a film's
// reference) at or below 0; a heat-transfer coefficient below 0 (at 0 no
// heat passes: the models' README rows say where that is taken).
inline std::vector<double> ByKind(ZQ_REALVARIABLE& v) {
  if (dynamic_cast<ZQ_TEMPERATURE*>(&v)) return {-273.15, -300.0};
  if (dynamic_cast<ZQ_TEMPERATURE_ABS*>(&v) || dynamic_cast<ZQ_REFTEMP*>(&v)) return {0.0, -1.0};
  if (IsAbsolutePressure(v) || IsPositiveCoefficient(v)) return {0.0, -1.0};
  if (IsSize(v)) {
    if (SizeMayBeZero(OwnerType(v), MemberName(v.PathName()))) return {-1.0};
    return {0.0, -1.0};
  }
  if (dynamic_cast<ZQ_HEAT_TRANS_COEFF*>(&v) || dynamic_cast<ZQ_HT_COEF_AREA*>(&v) || DescribedAsCoefficient(v))
    return {-1.0};
  return {};
}

// A flow of material, by its type: a port's, a draw's, a curve's flow per
// speed, those typed to run either way (ZQ_FLOW_MOL_REV and the like)
// among them.  Not the signed rates (a component's generation,
// ZQ_FLOW_MOL_).
inline bool IsFlow(const ZQ_REALVARIABLE& v) {
  static const std::set<std::string> types = {
      "ZQ_FLOW_MOL",         "ZQ_FLOW_MOL_LIQ",     "ZQ_FLOW_MOL_VAP",  "ZQ_FLOW_MOL_REV",  "ZQ_FLOW_MOL_LIQ_REV",
      "ZQ_FLOW_MOL_VAP_REV", "ZQ_FLOW_MASS",        "ZQ_FLOW_MASS_LIQ", "ZQ_FLOW_MASS_VAP", "ZQ_FLOW_MASS_REV",
      "ZQ_FLOW_VOL",         "ZQ_FLOW_VOL_LIQ",     "ZQ_FLOW_VOL_VAP",  "ZQ_FLOW_VOL_REV",  "ZQ_FLOW_VOL_RPM"};
  const char* type = v.ZQ_TypeName();
  return type != nullptr && types.count(type) > 0;
}

// A reference flow a law is taken against (a heat-transfer coefficient's
// F_REF and FM_PROC_REF, which its power law divides by; a stage's
// FV_IN_NORM, the weeping onset's), by its name.
inline bool IsReferenceFlow(const ZQ_REALVARIABLE& v) {
  const std::string name = MemberName(v.PathName());
  return IsFlow(v) && (name.ends_with("_REF") || name.ends_with("_NORM"));
}

// A reference a law is taken against that is not a flow, by its name: a
// curve's reference shaft speed, which the affinity and fan laws divide
// the operating speed by.
inline bool IsReferenceSpeed(const ZQ_REALVARIABLE& v) { return MemberName(v.PathName()) == "REFSHAFTSPEED"; }

// Given values of those kinds (AsFlowOrSize below) a model takes at such
// a value on purpose, by model type and member: the folder's README says
// why in the model's row.
struct Allowed {
  const char* type;  // the model type the value belongs to (OwnerType)
  const char* member;
  bool negative;  // taken below 0
  bool zero;      // taken at 0
};
inline const std::vector<Allowed>& AllowedValues() {
  static const std::vector<Allowed> allowed = {
      // The weeping onset's reference vapour flow: 0 by default, the
      // ratio taken against FV_IN_NORM + EPS.
      {"STAGE", "FV_IN_NORM", false, true},
      {"STAGEZOR", "FV_IN_NORM", false, true},
  };
  return allowed;
}

// Whether the model at `path` carries reverse flow (the flowsheet's
// GLOBALRFLOW or the model's own REVERSEFLOW).
inline bool CarriesReverseFlow(zek::Flowsheet& fs, const std::string& path) {
  for (const char* name : {".GLOBALRFLOW", ".REVERSEFLOW"})
    if (auto* p = dynamic_cast<ZQ_LOGICALPARAMETER*>(fs.Find(path + name)); p != nullptr && p->v()) return true;
  return false;
}

// What a given value cannot be as a flow, a size, a reference flow or an
// absolute pressure: a flow that cannot reverse (`reverses` false) below 0
// (-100 and -1: at 0 it has stopped, a state that can be); a size at -100,
// -1 and, but for those that may be 0, at 0; a reference flow or speed,
// a coefficient only ever above 0 and an absolute pressure at -100, 0
// and -1.
inline std::vector<double> AsFlowOrSize(ZQ_REALVARIABLE& v, bool reverses) {
  const std::string type = OwnerType(v), member = MemberName(v.PathName());
  bool negative = true, zero = false;
  if (IsReferenceFlow(v) || IsReferenceSpeed(v) || IsPositiveCoefficient(v) || IsAbsolutePressure(v)) {
    zero = true;
  } else if (IsSize(v)) {
    zero = !SizeMayBeZero(type, member);
  } else if (!IsFlow(v) || reverses) {
    return {};
  }
  for (const Allowed& a : AllowedValues())
    if (type == a.type && member == a.member) {
      negative = negative && !a.negative;
      zero = zero && !a.zero;
    }
  std::vector<double> out;
  if (negative) out.insert(out.end(), {-100.0, -1.0});
  if (zero) out.push_back(0.0);
  return out;
}

// Whether a given value is a size or a reference flow taken at 0 (one that
// may be 0, or one a model takes there on purpose).
inline bool TakenAtZero(ZQ_REALVARIABLE& v, bool reverses) {
  if (!IsSize(v) && !IsReferenceFlow(v)) return false;
  const std::vector<double> refused = AsFlowOrSize(v, reverses);
  return std::find(refused.begin(), refused.end(), 0.0) == refused.end();
}

}  // namespace impossible
