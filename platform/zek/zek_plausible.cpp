#include "zek_plausible.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "zek_flowsheet.h"

namespace zek {

namespace {
constexpr double kKelvin = 273.15;
// A temperature read as kelvin and shown in °C within this of a whole
// number of degrees was turned from one by hand.
constexpr double kWholeDegree = 1e-6;
// A pressure this many times its neighbours, within a factor of two
// either way, reads as kPa.
constexpr double kKpaPerBar = 100.0, kKpaSpread = 2.0;

std::string Shown(double x, const char* format = "%.6g") {
  char text[32];
  std::snprintf(text, sizeof text, format, x);
  return text;
}

// The top-level model a member belongs to.
const ZQ_Container* TopOf(const ZQ_Type& t) {
  return t.Owner() != nullptr ? static_cast<const ZQ_Container*>(t.Owner()->Top()) : nullptr;
}

// The component list of the nearest holder of a member that has one.
const ZQ_COMPONENTLISTNAME* ListOf(const ZQ_Type& t) {
  for (ZQ_Container* h = t.Owner(); h != nullptr; h = h->Owner())
    if (auto* list = dynamic_cast<ZQ_COMPONENTLISTNAME*>(h->FindProperty("ComponentList"))) return list;
  return nullptr;
}

struct Constants {
  std::string name;
  Flowsheet::ComponentConstants c;
};
// The constants of every component of the list; empty where the list is
// empty or the table does not know one of them.
std::vector<Constants> ConstantsOf(const ZQ_COMPONENTLISTNAME* list) {
  std::vector<Constants> out;
  if (list == nullptr) return out;
  ZQ_COMPONENTLISTNAME& l = const_cast<ZQ_COMPONENTLISTNAME&>(*list);
  const ZQ_SetValue& names = (*l).Components.v();
  for (int k = 0; k < names.SetSize(); ++k) {
    Constants c{names.String(k), {}};
    if (!Flowsheet::ConstantsOf(names.String(k), c.c)) return {};
    out.push_back(std::move(c));
  }
  return out;
}

// Whether the nearest holder of a member with a phase option holds a
// liquid only (VALIDPHASES "Liquid-Only").
bool LiquidOnly(const ZQ_Type& t) {
  for (ZQ_Container* h = t.Owner(); h != nullptr; h = h->Owner()) {
    ZQ_Type* phases = h->FindProperty("VALIDPHASES");
    if (phases == nullptr || phases->Kind() != ZQ_Kind::StringParameter) continue;
    return KRValue::CompareCI(static_cast<ZQ_STRINGPARAMETER*>(phases)->v(), "Liquid-Only") == 0;
  }
  return false;
}

std::string TemperatureNote(const ZQ_REALVARIABLE& v) {
  const double x = v.v();
  if (!std::isfinite(x)) return {};
  const std::vector<Constants> comps = ConstantsOf(ListOf(v));
  if (comps.empty()) return {};
  const double meant = x - kKelvin;
  const std::string head = "\n  " + v.PathName() + " = " + Shown(x) + " C: ";
  const std::string give = "; a temperature in K? give it in C (" + Shown(meant) + " C)";
  if (meant > -kKelvin && x > comps.front().c.highestT)
    return head + "above the highest temperature the property package takes (" + Shown(comps.front().c.highestT) +
           " C)" + give;
  auto above = [&](double Flowsheet::ComponentConstants::*t) {
    return std::all_of(comps.begin(), comps.end(), [&](const Constants& c) { return x > c.c.*t; });
  };
  auto listed = [&](double Flowsheet::ComponentConstants::*t) {
    std::string out;
    for (const Constants& c : comps) out += (out.empty() ? "" : ", ") + c.name + " " + Shown(c.c.*t, "%.4g") + " C";
    return out;
  };
  // A liquid-only holder above every critical temperature holds no liquid
  // the package knows, however the value was made.
  if (meant > -kKelvin && above(&Flowsheet::ComponentConstants::criticalT) && LiquidOnly(v))
    return head + "a liquid only (VALIDPHASES Liquid-Only), yet above the critical temperature of every component (" +
           listed(&Flowsheet::ComponentConstants::criticalT) + ")" + give;
  if (meant < 0.0 || std::fabs(meant - std::round(meant)) > kWholeDegree) return {};
  if (above(&Flowsheet::ComponentConstants::criticalT))
    return head + "above the critical temperature of every component (" +
           listed(&Flowsheet::ComponentConstants::criticalT) + ")" + give;
  if (above(&Flowsheet::ComponentConstants::boilingT))
    return head + "above the normal boiling point of every component (" +
           listed(&Flowsheet::ComponentConstants::boilingT) + ")" + give;
  return {};
}
}  // namespace

std::string PlausibilityNotes(const std::vector<ZQ_REALVARIABLE*>& given,
                              const std::vector<std::pair<ZQ_PortType*, ZQ_PortType*>>& joined) {
  std::string notes;
  // The given pressures of each top-level model, and which models stand
  // beside which.
  std::map<const ZQ_Container*, std::vector<const ZQ_REALVARIABLE*>> pressures;
  std::set<const ZQ_REALVARIABLE*> seen;
  for (const ZQ_REALVARIABLE* v : given) {
    if (!seen.insert(v).second) continue;
    const char* type = v->ZQ_TypeName();
    if (std::strcmp(type, "ZQ_TEMPERATURE") == 0) notes += TemperatureNote(*v);
    if (std::strcmp(type, "ZQ_PRESSURE") == 0 && std::isfinite(v->v()) && v->v() > 0.0)
      pressures[TopOf(*v)].push_back(v);
  }
  if (pressures.empty()) return notes;
  std::map<const ZQ_Container*, std::set<const ZQ_Container*>> beside;
  for (const auto& [a, b] : joined) {
    const ZQ_Container *ta = TopOf(*a), *tb = TopOf(*b);
    if (ta == nullptr) ta = a;
    if (tb == nullptr) tb = b;
    if (ta == tb) continue;
    beside[ta].insert(tb);
    beside[tb].insert(ta);
  }
  for (const auto& [model, own] : pressures) {
    std::vector<const ZQ_REALVARIABLE*> around = own;
    for (const ZQ_Container* other : beside[model])
      if (auto it = pressures.find(other); it != pressures.end())
        around.insert(around.end(), it->second.begin(), it->second.end());
    for (const ZQ_REALVARIABLE* v : own) {
      const double x = v->v();
      std::string others;
      bool kpa = true;
      int count = 0;
      for (const ZQ_REALVARIABLE* n : around) {
        if (n == v) continue;
        const double ratio = x / (kKpaPerBar * n->v());
        kpa = kpa && ratio >= 1.0 / kKpaSpread && ratio <= kKpaSpread;
        if (++count <= 3) others += (others.empty() ? "" : ", ") + n->PathName() + " = " + Shown(n->v()) + " bar";
      }
      if (!kpa || count == 0) continue;
      if (count > 3) others += ", ... (" + std::to_string(count) + " in all)";
      notes += "\n  " + v->PathName() + " = " + Shown(x) + " bar: a hundred times the pressures beside it (" +
               others + "); a pressure in kPa? give it in bar (" + Shown(x / kKpaPerBar) + " bar)";
    }
  }
  return notes;
}

}  // namespace zek
