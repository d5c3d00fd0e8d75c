// Configurations that build but that no equation set can serve are refused
// when the equations are set up, with a message that names what to change:
// true components beside a phase set other than vapour-liquid, polymer
// carried without the moment attributes its relations read, a thermal
// efficiency on the petroleum stage and reboiler beside free water, and a
// vapour efficiency on the petroleum condenser beside it (free water asked
// for on a component list without water: free_water_refusals.h).
//
// One table for every family.  A row starts from a registered conformance
// case, which lives in its family's test program, so each family's program
// runs the rows of its own (tests/models/<family>/refused_configurations_test.cpp).
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/support/message_log.h"

namespace refused {

using Settings = std::vector<std::pair<std::string, KRValue>>;

struct Row {
  const char* family;      // the test program that registers `base`
  const char* name;        // the row's own, for the test name
  const char* base;        // a registered conformance case
  Settings options;        // the user's values, replacing the case's
  Settings listOptions;    // component-list options, replacing the case's
  std::string message;     // what the set-up reports
  const char* object = nullptr;  // the sub-model refusing, below M (null: M itself)
};

inline const char* const kVlfw = "Vapor-Liquid-FreeWater";

inline std::string TrueComponentsMessage(const char* phases) {
  return std::string("M: TRUECOMPS \"Yes\" cannot be used with VALIDPHASES \"") + phases + "\"";
}
inline std::string AttributeMessage(const char* holder, const char* attribute) {
  return std::string(holder) + ": the polymer attribute \"" + attribute +
         "\" is not selected (list option \"POLY-ATT\")";
}
inline std::string ThermalEfficiencyMessage(const char* type) {
  return std::string("M: THERMALEFFTYPE \"") + type + "\" cannot be used with VALIDPHASES \"" + kVlfw +
         "\": give THERMALEFFTYPE \"None\", or VALIDPHASES \"Vapor-Liquid\"";
}
inline KRValue Text(const char* t) { return KRValue(t); }
inline KRValue Names(const char* quoted) { return KRValue(ZQ_StrSetValue(quoted)); }

inline const std::vector<Row>& Table() {
  static const std::vector<Row> rows = {
      // True components beside a phase set without the electrolyte flash.
      {"column", "stage_true_components_liquid_only", "STAGE_A1_defaults",
       {{"TRUECOMPS", Text("Yes")}, {"VALIDPHASES", Text("Liquid-Only")}}, {},
       TrueComponentsMessage("Liquid-Only")},
      {"column", "stage_true_components_free_water", "STAGE_A1_defaults",
       {{"TRUECOMPS", Text("Yes")}, {"VALIDPHASES", Text(kVlfw)}}, {}, TrueComponentsMessage(kVlfw)},
      {"column", "stage_true_components_two_liquids", "STAGE_A1_defaults",
       {{"TRUECOMPS", Text("Yes")}, {"VALIDPHASES", Text("Vapor-Liquid-Liquid")}}, {},
       TrueComponentsMessage("Vapor-Liquid-Liquid")},
      // The petroleum stage's and reboiler's thermal efficiencies beside
      // free water: nothing forms the equilibrium's one liquid from its
      // two, nor gives the holder's own two liquids; the condenser's vapour
      // efficiency: nothing gives the equilibrium vapour's enthalpy.  The
      // option's text as the user wrote it.
      {"petroleum", "stagezor_vapour_efficiency_free_water", "STAGEZOR_D1_free_water",
       {{"THERMALEFFTYPE", Text("Vapor")}}, {}, ThermalEfficiencyMessage("Vapor")},
      {"petroleum", "stagezor_vapour_efficiency_free_water_lower_case", "STAGEZOR_D1_free_water",
       {{"THERMALEFFTYPE", Text("vapor")}, {"EFFTYPE", Text("Murphree")}}, {}, ThermalEfficiencyMessage("vapor")},
      {"petroleum", "stagezor_liquid_efficiency_free_water", "STAGEZOR_D1_free_water",
       {{"THERMALEFFTYPE", Text("Liquid")}}, {}, ThermalEfficiencyMessage("Liquid")},
      {"petroleum", "stagezor_liquid_efficiency_free_water_murphree", "STAGEZOR_E5_murphree_free_water",
       {{"THERMALEFFTYPE", Text("Liquid")}}, {}, ThermalEfficiencyMessage("Liquid")},
      {"petroleum", "stagezor_both_efficiencies_free_water", "STAGEZOR_D1_free_water",
       {{"THERMALEFFTYPE", Text("Vapor-Liquid")}}, {}, ThermalEfficiencyMessage("Vapor-Liquid")},
      {"petroleum", "reboilerzor_vapour_efficiency_free_water", "REBOILERZOR_free_water_drawn",
       {{"THERMALEFFTYPE", Text("Vapor")}}, {}, ThermalEfficiencyMessage("Vapor")},
      {"petroleum", "reboilerzor_liquid_efficiency_free_water", "REBOILERZOR_free_water_drawn",
       {{"THERMALEFFTYPE", Text("Liquid")}}, {}, ThermalEfficiencyMessage("Liquid")},
      {"petroleum", "reboilerzor_both_efficiencies_free_water", "REBOILERZOR_free_water_kept",
       {{"THERMALEFFTYPE", Text("Vapor-Liquid")}}, {}, ThermalEfficiencyMessage("Vapor-Liquid")},
      {"petroleum", "reboilerzor_vapour_efficiency_free_water_murphree", "REBOILERZOR_free_water_murphree",
       {{"THERMALEFFTYPE", Text("Vapor")}}, {}, ThermalEfficiencyMessage("Vapor")},
      {"petroleum", "condenserzor_vapour_efficiency_free_water", "CONDENSERZOR_C2_3_free_water",
       {{"THERMALEFFTYPE", Text("Vapor")}}, {}, ThermalEfficiencyMessage("Vapor")},
      {"petroleum", "condenserzor_vapour_efficiency_free_water_subcooled", "CONDENSERZOR_C2_3_free_water_subcooled",
       {{"THERMALEFFTYPE", Text("Vapor")}}, {}, ThermalEfficiencyMessage("Vapor")},
      {"petroleum", "condenserzor_vapour_efficiency_free_water_murphree", "CONDENSERZOR_C2_4_murphree_free_water",
       {{"THERMALEFFTYPE", Text("Vapor")}}, {}, ThermalEfficiencyMessage("Vapor")},
      // Polymer carried without the zeroth moment or the segment flows.
      {"mixing", "teemixer_polymer_in_feed_without_zmom", "TEEMIXER_Q1b_polymer_in_feed_two_phase", {},
       {{"POLY-ATT", Names("SFLOW\"SMOM\"")}}, AttributeMessage("M", "ZMOM")},
      {"mixing", "teemixer_polymer_in_leg_without_sflow", "TEEMIXER_Q2_polymer_in_leg", {},
       {{"POLY-ATT", Names("ZMOM\"SMOM\"")}}, AttributeMessage("M", "SFLOW")},
      {"mixing", "teemixer_polymer_sites_without_szmom", "TEEMIXER_Q4_polymer_catalyst_in_both_sites", {},
       {{"POLY-ATT", Names("SSFLOW\"SSMOM\"")}}, AttributeMessage("M", "SZMOM")},
      {"mixing", "teesplitter_polymer_in_feed_without_zmom", "TEESPLITTER_P1b_polymer_two_phase", {},
       {{"POLY-ATT", Names("SFLOW\"SMOM\"")}}, AttributeMessage("M", "ZMOM")},
      {"exchangers", "exchardynvol_polymer_without_zmom", "EXCHARDYNVOL_V2_3_polymer",
       {{"ATTS", Names("SMOM\"")}}, {}, AttributeMessage("M", "ZMOM")},
      {"exchangers", "exchardynvol_polymer_without_sflow", "EXCHARDYNVOL_V2_3_polymer",
       {{"POLSCALESET", Names("ZMOM\"SMOM\"")}}, {}, AttributeMessage("M", "SFLOW")},
      {"polymers", "frmech_without_sflow", "FRMECH_2_1_combination", {},
       {{"POLY-ATT", Names("ZMOM\"SMOM\"")}}, AttributeMessage("M.FR(1).FRM", "SFLOW"), "FR(1).FRM"},
      {"polymers", "polplug_free_radical_without_sflow", "POLPLUG_4_4_free_radical", {},
       {{"POLY-ATT", Names("ZMOM\"SMOM\"")}}, AttributeMessage("M.PK(1).FR(1).FRM", "SFLOW"),
       "PK(1).FR(1).FRM"},
  };
  return rows;
}

// The rows of a table whose cases `family`'s program registers, and a
// row's test name, its own.
template <class R>
std::vector<R> RowsOf(const std::vector<R>& table, const std::string& family) {
  std::vector<R> out;
  for (const R& r : table)
    if (family == r.family) out.push_back(r);
  return out;
}
template <class R>
std::string NameOf(const ::testing::TestParamInfo<R>& info) {
  return info.param.name;
}

inline std::vector<Row> RowsOf(const std::string& family) { return RowsOf(Table(), family); }

inline void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }
inline std::string RowName(const ::testing::TestParamInfo<Row>& info) { return NameOf(info); }

inline void Replace(Settings& into, const Settings& with) {
  for (const auto& [name, value] : with) {
    bool found = false;
    for (auto& [n, v] : into)
      if (n == name) {
        v = value;
        found = true;
      }
    if (!found) into.emplace_back(name, value);
  }
}

class RefusedAtSetUp : public ::testing::TestWithParam<Row> {};

TEST_P(RefusedAtSetUp, NamesWhatToChange) {
  const Row& row = GetParam();
  const conformance::Config* base = nullptr;
  for (const conformance::Config& c : conformance::Registry())
    if (c.name == row.base) base = &c;
  ASSERT_NE(base, nullptr) << "no case " << row.base;
  conformance::Config c = *base;
  Replace(c.options, row.options);
  Replace(c.listOptions, row.listOptions);
  c.values.clear();

  zek::Flowsheet fs;
  conformance::SetUpFlowsheet(fs, c);
  std::vector<std::string> problems;
  ZQ_ModelType* model = conformance::CreateAndBuild(fs, c, problems);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(problems.empty()) << problems.front();
  if (row.object != nullptr) model = dynamic_cast<ZQ_ModelType*>(fs.Find(std::string("M.") + row.object));
  ASSERT_NE(model, nullptr) << row.object;
  vandor_test::InstalledMessageLog messages;
  zek::PreparedObject prepared;
  std::string error;
  EXPECT_FALSE(zek::PrepareObject(*model, prepared, error));
  EXPECT_NE(messages.Said().find(row.message), std::string::npos) << messages.Said() << error;
  // The failed set-up's report carries the reason.
  EXPECT_NE(error.find(": SetUpEquations failed (-1): " + row.message), std::string::npos) << error;
}

}  // namespace refused
