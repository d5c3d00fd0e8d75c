// The Ziegler-Natta kinetics model in its holder: conformance over the
// configurations that change its equations, registration, assignments,
// the structure of its equation groups, the trees it sends, values at
// edge points, a solved case worked by hand, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "boundary/krprint.h"
#include "models/polymers/ziegler_natta/zn_rate_forms.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/models/polymers/fixtures/zn_holder.h"
#include "tests/support/message_log.h"
#include "tests/support/model_tests.h"

extern "C" {
extern int _CompatibilityZIEGLERNATTA4;
extern int _JacDataZIEGLERNATTA4;
int* ZIEGLERNATTA4PropertyInfo();
ZQ_ModelType* ZIEGLERNATTA4Factory();
}

using namespace vandor::zn;

namespace {

using Settings = std::vector<std::pair<std::string, KRValue>>;

// One list for holder, model and structure: two catalysts, two monomers,
// one component of every other role, the polymer and OXYGEN, in no role.
const char* const kComponents =
    "CAT\"ARGON\"AMMONIA\"ETHANE\"PROPANE\"HYDROGEN\"CARBON-MONOXIDE\"METHANOL\"N-HEXANE\""
    "NITROGEN\"ETHANOL\"WATER\"PE\"OXYGEN\"";

Settings ListOptions(const char* sites) {
  return {{"SITES", KRValue(sites)},
          {"POLYMER", ZQ_StrSetValue("PE\"")},
          {"SEGMENTS", ZQ_StrSetValue("ETHANE-R\"ETHANE-E\"")}};
}

std::string Switch(const char* keyword) { return std::string("REACTION(\"") + keyword + "\")"; }

// The role names of the structure, role by role; an empty list sets the
// count to 0.
using Roles = std::vector<std::vector<const char*>>;
Roles EveryRole() {
  return {{"CAT", "ARGON"}, {"AMMONIA"},  {"ETHANE", "PROPANE"}, {"HYDROGEN"}, {"CARBON-MONOXIDE"},
          {"METHANOL"},     {"N-HEXANE"}, {"NITROGEN"},          {"ETHANOL"},  {"WATER"}};
}

// Settings of the structure ZN: its roles, monomer segments, terminal
// double bond and a switch for every type (`hidden` types at "Hide").
Settings Structure(const Roles& roles, const char* switchValue,
                   const std::set<std::string>& hidden = {}) {
  Settings out;
  for (int k = 0; k < kRoleCount; ++k) {
    out.emplace_back(kRoles[k].count, KRValue(static_cast<int>(roles[k].size())));
    for (size_t i = 0; i < roles[k].size(); ++i)
      out.emplace_back(std::string(kRoles[k].names) + "(" + std::to_string(i + 1) + ")",
                       KRValue(roles[k][i]));
  }
  for (const char* m : roles[kMonomer])
    out.emplace_back(std::string("SEGMON(\"") + m + "\")", KRValue("ETHANE-R"));
  out.emplace_back("TDB", KRValue("ETHANE-E"));
  for (const ReactionType& t : kTypes) {
    const char* value = switchValue;
    if (hidden.count(t.code)) value = std::string(t.code) == "CI" ? "hide" : "Hide";
    out.emplace_back(Switch(t.keyword), KRValue(value));
  }
  return out;
}

// A point away from kinks: positive concentrations and site quantities,
// orders between 0.5 and 2, TK apart from every TR, AE and K0 not 0.
// RGAS and AE are taken in MJ rather than GJ: a parameter is perturbed by a
// step relative to 1, too coarse for 8.3e-6.
void SetPoint(zek::Flowsheet& fs, ZQ_ModelType& holder) {
  ZQ_ZIEGLERNATTA4* model = static_cast<ZQ_TZNHOLDER&>(holder).ZN.Element(1);
  ZQ_ModelType* structure = fs.Structure("ZN");
  if (model == nullptr || structure == nullptr) return;  // out of memory in the sweep
  model->RGAS.SetValue(8.31439e-3);
  int k = 0;
  for (ZQ_REALVARIABLE* v : zek::RealVariables(*structure)) {
    const std::string p = v->PathName();
    double x = 0.1;  // TDBF_
    if (p.find(".K0_") != std::string::npos) x = 1.5 + 0.25 * (k % 5);
    if (p.find(".AE_") != std::string::npos) x = 10.0 + 2.0 * (k % 4);
    if (p.find(".TR_") != std::string::npos) x = 340.0 + 5.0 * (k % 3);
    if (p.find(".ORD_") != std::string::npos) x = 0.6 + 0.3 * (k % 5);
    v->SetValue(x);
    ++k;
  }
  std::vector<ZQ_REALVARIABLE*> quantities = zek::RealVariables(holder);
  for (ZQ_REALVARIABLE* v : zek::RealVariables(*model)) quantities.push_back(v);
  for (ZQ_REALVARIABLE* v : quantities) {
    const std::string p = v->PathName();
    double x = 0.2 + 0.07 * (k % 9);
    if (p.find(".TK") != std::string::npos) x = 333.15;
    if (p.find("M.T") == 0) x = 58.0;
    if (p.find("M.MWS") == 0) x = 20.0 + 3.0 * (k % 7);
    if (p.find(".RATES") != std::string::npos) x = (k % 2 ? 0.3 : -0.2) * (1 + k % 3);
    v->SetValue(x);
    ++k;
  }
}

conformance::Config Row(const char* sites, Settings structure) {
  conformance::Config c;
  c.type = "TZNHOLDER";
  c.factory = zn_holder::HolderFactory;
  c.components = kComponents;
  c.listOptions = ListOptions(sites);
  // An element over the structure's catalysts: a run whose structure
  // could not be made stops here, by name.
  c.values = {{"ZN(1).CPS(\"CAT\")", 0.4}};
  c.prepare = [structure](zek::Flowsheet& fs, ZQ_ModelType& holder, bool built) {
    // Quiet about failures: the failed-allocation sweep runs this too.
    if (!built) {
      if (fs.AddStructure("ZNGLOBAL", "ZN") == nullptr) return;
      for (const auto& [path, value] : structure) fs.SetValue("ZN." + path, value);
      return;
    }
    SetPoint(fs, holder);
  };
  return c;
}

Roles OneCatalyst() {
  Roles r(kRoleCount);
  r[kCatalyst] = {"CAT"};
  r[kMonomer] = {"ETHANE"};
  return r;
}
Roles WithoutAgentAndDonor() {
  Roles r = EveryRole();
  r[kAgent].clear();
  r[kDonor].clear();
  return r;
}
Roles SolventAlsoAgent() {
  Roles r = EveryRole();
  r[kAgent] = {"N-HEXANE"};
  return r;
}
const std::set<std::string> kHidden = {"SSA", "SAH", "CI",  "CTM", "CTH", "SCT", "SDP",
                                       "SSD", "CCP", "SRH", "SIP", "TDB", "ATA", "ACC"};

}  // namespace

VR_CONFORMANCE(ZIEGLERNATTA4_Z2_1_all_off, (Row("1", Structure(OneCatalyst(), "No"))));
VR_CONFORMANCE(ZIEGLERNATTA4_Z2_2_all_on, (Row("2", Structure(EveryRole(), "Yes"))));
VR_CONFORMANCE(ZIEGLERNATTA4_Z2_3_hidden, (Row("2", Structure(EveryRole(), "Yes", kHidden))));
VR_CONFORMANCE(ZIEGLERNATTA4_Z2_4_no_sites, (Row("0", Structure(WithoutAgentAndDonor(), "Yes"))));
VR_CONFORMANCE(ZIEGLERNATTA4_Z2_5_solvent_agent, (Row("2", Structure(SolventAlsoAgent(), "Yes"))));
