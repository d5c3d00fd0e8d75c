// The free-water sub-models: their equations and exports.
#include "platform/base/free_water_models.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/base/three_phase_start.h"

bool ferrant_detail::IsWater(const char* component, ZQ_Global<ZQ_STRINGPARAMETER>& waterid) {
  const auto* text = dynamic_cast<ZQ_STRINGPARAMETER*>(waterid.GlobalLink());
  const char* water = text != nullptr ? text->v() : "Water";
  if (component == nullptr || water == nullptr) return false;
  if (KRValue::CompareCI(component, water) == 0) return true;
  const ferrant::ComponentData* a = ferrant::FindComponent(component);
  return a != nullptr && a == ferrant::FindComponent(water);
}

namespace {

// Whether an option's text is a phase set with free water.
bool AsksForFreeWater(const ZQ_STRINGPARAMETER& option) {
  const char* text = option.v();
  return text != nullptr && (KRValue::CompareCI(text, "Vapor-Liquid-FreeWater") == 0 ||
                             KRValue::CompareCI(text, "Liquid-FreeWater") == 0);
}

// A member of a model as a text option: its own, or the one it is linked to.
const ZQ_STRINGPARAMETER* AsOption(ZQ_Type* member) {
  if (auto* own = dynamic_cast<const ZQ_STRINGPARAMETER*>(member)) return own;
  if (auto* linked = dynamic_cast<ZQ_ExternalBase*>(member))
    return dynamic_cast<const ZQ_STRINGPARAMETER*>(linked->ExternalLink());
  return nullptr;
}

}  // namespace

std::string ferrant_detail::WithoutWaterMessage(ZQ_ModelType& flash,
                                                ZQ_Global<ZQ_STRINGPARAMETER>& waterid) {
  const auto* id = dynamic_cast<const ZQ_STRINGPARAMETER*>(waterid.GlobalLink());
  const char* water = id != nullptr && id->v() != nullptr ? id->v() : "Water";
  const std::string needs = std::string(" needs the water component \"") + water + "\" in the component list";
  ZQ_Container* holder = flash.Owner();
  while (holder != nullptr && dynamic_cast<ZQ_ModelType*>(holder) == nullptr) holder = holder->Owner();
  if (holder != nullptr)
    for (ZQ_Type* member : holder->Properties())
      if (const ZQ_STRINGPARAMETER* option = AsOption(member); option != nullptr && AsksForFreeWater(*option))
        return holder->PathName() + ": " + member->Name() + " \"" + option->v() + "\"" + needs;
  return flash.PathName() + ": free water" + needs;
}

namespace {

// The phase sets that hold water alone in place of free water, among
// those `option` offers (all of them where it has no list of its own): a
// holder kept to liquids ("Liquid-FreeWater") is advised the liquid alone
// where it offers it, rather than phases with a vapour; else the phases
// with a vapour it offers.  "the phases ... (...)", or empty where it
// offers none of them (the decanter's two liquids stand apart by their
// own levels, the petroleum flashes have no second liquid).
std::string AdvisedPhases(const ZQ_STRINGPARAMETER* option) {
  auto offers = [&](const char* text) {
    return option == nullptr || option->Valid().SetSize() == 0 || option->IsValidValue(text);
  };
  std::vector<const char*> advised;
  if (option != nullptr && KRValue::CompareCI(option->v(), "Liquid-FreeWater") == 0 && offers("Liquid-Only"))
    advised.push_back("Liquid-Only");
  else
    for (const char* text : {"Vapor-Liquid", "Vapor-Liquid-Liquid"})
      if (offers(text)) advised.push_back(text);
  if (advised.empty()) return std::string();
  if (advised.size() == 1) return std::string("the phases \"") + advised[0] + "\" (which holds water alone)";
  return std::string("the phases \"") + advised[0] + "\" or \"" + advised[1] + "\" (either holds water alone)";
}

}  // namespace

std::string ferrant_detail::WaterAloneMessage(ZQ_ModelType& flash, const std::string& feed, const char* water,
                                              ZQ_Container* holder) {
  std::string who = flash.PathName() + ": free water";
  const ZQ_STRINGPARAMETER* asked = nullptr;
  if (holder == nullptr) holder = flash.Owner();
  while (holder != nullptr && dynamic_cast<ZQ_ModelType*>(holder) == nullptr) holder = holder->Owner();
  if (holder != nullptr)
    for (ZQ_Type* member : holder->Properties())
      if (const ZQ_STRINGPARAMETER* option = AsOption(member); option != nullptr && AsksForFreeWater(*option)) {
        who = holder->PathName() + ": " + member->Name() + " \"" + option->v() + "\"";
        asked = option;
        break;
      }
  const std::string phases = AdvisedPhases(asked);
  return who + " holds free water as a phase of its own beside a hydrocarbon liquid, yet " + feed +
         " is water alone (Z(\"" + water + "\") = {}, every other component 0): nothing fixes the hydrocarbon " +
         "liquid, and the split has no answer; give " + (phases.empty() ? "" : phases + ", or ") +
         "a feed with a hydrocarbon present";
}

ferrant_detail::FreeWaterStart ferrant_detail::StartingFreeWater(
    const std::vector<std::string>& components, std::size_t water, double tC) {
  const std::size_t n = components.size();
  FreeWaterStart s;
  s.gamma1.assign(n, 1.0);
  if (n == 0) return s;
  const std::size_t others = water < n ? n - 1 : n;
  // Water at a trace first; refined below to its solubility.
  constexpr double kTrace = 0.01;
  auto fill = [&](double xw) {
    s.x1.assign(n, others > 0 ? (1.0 - xw) / static_cast<double>(others) : 0.0);
    if (water < n) s.x1[water] = others > 0 ? xw : 1.0;
  };
  fill(kTrace);
  if (water >= n || others == 0 || !std::isfinite(tC)) return s;
  std::vector<const ferrant::ComponentData*> comps;
  if (!ferrant::FindComponents(components, comps)) return s;
  const ferrant::PropertyPackage package(std::move(comps), ferrant::LiquidModel::kNrtl);
  // The water's activity coefficient at infinite dilution in the others.
  fill(0.0);
  const std::vector<ferrant::Deriv> dilute = package.ActivityCoefficients(tC, s.x1);
  const ferrant::Deriv& g = dilute[water];
  const double solubility =
      g.valid && g.v > 1.0 && std::isfinite(g.v) ? std::min(kTrace, 1.0 / g.v) : kTrace;
  fill(solubility);
  const std::vector<ferrant::Deriv> gamma = package.ActivityCoefficients(tC, s.x1);
  for (std::size_t i = 0; i < n; ++i)
    if (gamma[i].valid && gamma[i].v > 0.0 && std::isfinite(gamma[i].v)) s.gamma1[i] = gamma[i].v;
  return s;
}

void ZQ_PROPS_FLASH2W::starts(vandor::Starter& s) { ferrant_detail::FreeWaterStarts(s, *this); }

template <class M>
void ZQ_PROPS_FLASH2W::equationsBody(M& m) {
  using namespace ferrant_detail;
  if (RefusedWithoutWater(m, *this)) return;
  FreeWaterFlashSplit(m, *this);
  TwoLiquidEnthalpy(m, *this, 9);
  FreeWaterFlashPhases(m, *this);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH2W)
VR_MODEL_EXPORTS(PROPS_FLASH2W)

template <class M>
void ZQ_PROPS_LWE::equationsBody(M& m) {
  using namespace ferrant_detail;
  using namespace vandor::dsl;
  if (RefusedWithoutWater(m, *this)) return;
  m.block(1, [&] {
    for (const char* c : each(ComponentList))
      m.eq("balance", X1(c) * LF1 + LF2 * X2(c) == Z(c));
  });
  FreeWaterPhase(m, *this, 2, LFW - LF2);
  FreeWaterSummation(m, *this, 3);
  m.block(4, [&] { m.eq("fractions", LF1 + LF2 == 1.0); });
  ClippedFraction(m, 5, "clipped", LF2, LFW, 1.0);
  RefuseWaterAlone(m, m.model, WATERID, ComponentList, Z,
                   "the composition entering " + m.model.PathName() + " (its Z)", true);
  TwoLiquidEnthalpy(m, *this, 6);
  ActivityCall(m, *this, 7, "activity1", X1, GAMMA1);
  TwoLiquidCalls(m, *this, 8);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_LWE)
void ZQ_PROPS_LWE::starts(vandor::Starter& s) { ferrant_detail::LiquidWaterStarts(s, *this); }
VR_MODEL_EXPORTS(PROPS_LWE)
