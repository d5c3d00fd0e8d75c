// Free water asked for on a component list without water, in every type
// that makes a free-water flash, under each free-water phase set it offers:
// the flash refuses the list when its equations are set up, whichever
// holder made it, and the solve's result carries the reason beside the
// failed set-up ("<flash>: SetUpEquations failed (-1): <holder>: <option>
// "<phases>" needs the water component "Water" in the component list"), as
// the message sink does.  With water in the list the same configuration
// still sets up.
//
// A row starts from the first registered conformance case of its type that
// sets the option to the phase set, so each family's program runs the rows
// of its own (tests/models/<family>/refused_configurations_test.cpp).
//
// Types that offer the free-water phase sets but make no free-water flash
// (PIPE_CDP, PIPE_INT, PIPEPRESCALC, REACTORBASE: the user gives the phase
// properties, or nothing ties them) have nothing to refuse.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/refused_configurations.h"

namespace refused {

struct FreeWaterRow {
  const char* family;  // the test program that registers the type's cases
  const char* name;    // the row's own, for the test name
  const char* type;    // the type of the conformance case the row starts from
  const char* option;  // the option asking for free water
  const char* phases;  // its free-water phase set
  Settings also = {};  // further options, replacing the case's
};

inline const char* const kNoWater = "BENZENE\"TOLUENE\"";
inline const char* const kLfw = "Liquid-FreeWater";

inline const std::vector<FreeWaterRow>& FreeWaterTable() {
  static const std::vector<FreeWaterRow> rows = {
      {"column", "thermosyphon", "THERMOSYPHON", "VALIDPHASES", kVlfw},
      {"column", "pumparound_liquid", "PUMPAROUND", "VALIDPHASES", kLfw},
      {"column", "pumparound_vapour", "PUMPAROUND", "VALIDPHASES", kVlfw},
      {"column", "stage", "STAGE", "VALIDPHASES", kVlfw},
      {"column", "condenser", "CONDENSER", "VALIDPHASES", kVlfw},
      {"column", "decanter", "DECANTERCVN", "VALIDPHASES", kLfw},
      {"petroleum", "stagezor", "STAGEZOR", "VALIDPHASES", kVlfw},
      {"petroleum", "stagezor_feeds", "STAGEZOR", "FEEDVALIDPHASES", kVlfw,
       {{"VALIDPHASES", Text("Vapor-Liquid")}}},
      {"petroleum", "reboilerzor", "REBOILERZOR", "VALIDPHASES", kVlfw},
      {"petroleum", "reboilerzor_feeds", "REBOILERZOR", "FEEDVALIDPHASES", kVlfw,
       {{"VALIDPHASES", Text("Vapor-Liquid")}}},
      {"petroleum", "condenserzor", "CONDENSERZOR", "VALIDPHASES", kVlfw},
      {"petroleum", "refluxdrum", "REFLUXDRUM", "VALIDPHASES", kVlfw},
      {"petroleum", "furnace", "FURNACE", "VALIDPHASES", kVlfw},
      {"exchangers", "excharside_liquid", "EXCHARSIDE", "VALIDPHASES", kLfw},
      {"exchangers", "excharside_vapour", "EXCHARSIDE", "VALIDPHASES", kVlfw},
      {"exchangers", "mexcharstream_liquid", "MEXCHARSTREAM", "VALIDPHASES", kLfw},
      {"exchangers", "mexcharstream_vapour", "MEXCHARSTREAM", "VALIDPHASES", kVlfw},
      {"exchangers", "exchardynvol_liquid", "EXCHARDYNVOL", "VALIDPHASES", kLfw},
      {"exchangers", "exchardynvol_vapour", "EXCHARDYNVOL", "VALIDPHASES", kVlfw},
      {"pipes", "pipe_cdp2_liquid", "PIPE_CDP2", "VALIDPHASES", kLfw},
      {"pipes", "pipe_cdp2_vapour", "PIPE_CDP2", "VALIDPHASES", kVlfw},
      {"pipes", "pipe_cdp3_liquid", "PIPE_CDP3_HOLDER", "VALIDPHASES", kLfw},
      {"pipes", "pipe_cdp3_vapour", "PIPE_CDP3_HOLDER", "VALIDPHASES", kVlfw},
      {"pipes", "pipe_int2_liquid", "PIPE_INT2", "VALIDPHASES", kLfw},
      {"pipes", "pipe_int2_vapour", "PIPE_INT2", "VALIDPHASES", kVlfw},
      {"reactors", "vessel_liquid", "REACTORBASE2", "VALIDPHASES", kLfw},
      {"reactors", "vessel_vapour", "REACTORBASE2", "VALIDPHASES", kVlfw},
      {"machines", "compression_path", "COMPRESSORBLOCK", "VALIDPHASES", kVlfw},
  };
  return rows;
}

inline void PrintTo(const FreeWaterRow& row, std::ostream* os) { *os << row.name; }

// The first registered case of the row's type whose option is the row's
// phase set, with the row's further options; null when there is none.
inline const conformance::Config* FreeWaterCase(const FreeWaterRow& row) {
  for (const conformance::Config& c : conformance::Registry()) {
    if (c.type != row.type) continue;
    for (const auto& [name, value] : c.options)
      if (name == row.option && KRValue::CompareCI(value.String(), row.phases) == 0) return &c;
  }
  return nullptr;
}

class FreeWaterWithoutWater : public ::testing::TestWithParam<FreeWaterRow> {};

TEST_P(FreeWaterWithoutWater, IsRefusedWithTheReasonInTheResult) {
  const FreeWaterRow& row = GetParam();
  const conformance::Config* base = FreeWaterCase(row);
  ASSERT_NE(base, nullptr) << "no case of " << row.type << " with " << row.option << " " << row.phases;
  SCOPED_TRACE(base->name);
  conformance::Config c = *base;
  Replace(c.options, row.also);

  {
    SCOPED_TRACE("with water");
    zek::Flowsheet fs;
    conformance::SetUpFlowsheet(fs, c);
    std::vector<std::string> problems;
    ASSERT_NE(conformance::CreateAndBuild(fs, c, problems), nullptr);
    ASSERT_TRUE(problems.empty()) << problems.front();
    for (ZQ_Container* object : fs.Containers())
      if (auto* model = dynamic_cast<ZQ_ModelType*>(object)) {
        zek::PreparedObject prepared;
        std::string error;
        EXPECT_TRUE(zek::PrepareObject(*model, prepared, error)) << error;
      }
  }

  c.components = kNoWater;
  // They may name the water; the set-up reads none.
  c.values.clear();
  c.prepare = nullptr;
  zek::Flowsheet fs;
  conformance::SetUpFlowsheet(fs, c);
  std::vector<std::string> problems;
  ASSERT_NE(conformance::CreateAndBuild(fs, c, problems), nullptr);
  ASSERT_TRUE(problems.empty()) << problems.front();
  vandor_test::InstalledMessageLog messages;
  const zek::SolveResult result = zek::SolveSteadyState(fs);
  EXPECT_FALSE(result.ok);
  const std::string reason = std::string(row.option) + " \"" + row.phases +
                             "\" needs the water component \"Water\" in the component list";
  EXPECT_NE(result.message.find(": SetUpEquations failed (-1): M"), std::string::npos) << result.message;
  EXPECT_NE(result.message.find(reason), std::string::npos) << result.message;
  // The model's own message, to the message sink, says the same.
  EXPECT_NE(messages.Said().find(reason), std::string::npos) << messages.Said();
}

}  // namespace refused
