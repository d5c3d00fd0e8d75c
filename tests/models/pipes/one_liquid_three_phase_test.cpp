// One liquid under "Vapor-Liquid-Liquid" through every pipe type from the
// types' defaults, adiabatic and level, 300 kmol/h at 5 bar and 25 C
// through 100 m of 0.1 m: water with toluene at 1e-6 and 1e-4 and with
// n-hexane at 1e-6 (each below its solubility), and toluene with water at
// 1e-4.  Each stays the one liquid it entered as: it leaves at the
// temperature it entered at, with the drop of Darcy and Weisbach with
// Churchill's factor (near_bubble_rows.h), as under "Vapor-Liquid".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/zek/zek_integrator.h"
#include "tests/models/pipes/near_bubble_rows.h"

namespace {

using namespace near_bubble;
using input_list::Row;

struct Liquid {
  const char* tag;
  Fluid fluid;
};

std::vector<NearBubbleRow> Rows() {
  const std::vector<Liquid> liquids = {
      {"toluene_1em6_in_water", Fluid{{"WATER", "TOLUENE"}, {1.0 - 1e-6, 1e-6}}},
      {"toluene_1em4_in_water", Fluid{{"WATER", "TOLUENE"}, {1.0 - 1e-4, 1e-4}}},
      {"hexane_1em6_in_water", Fluid{{"WATER", "N-HEXANE"}, {1.0 - 1e-6, 1e-6}}},
      {"water_1em4_in_toluene", Fluid{{"WATER", "TOLUENE"}, {1e-4, 1.0 - 1e-4}}},
  };
  std::vector<NearBubbleRow> rows;
  for (const TypeRow& t : kTypes)
    for (const Liquid& l : liquids) {
      const double below = BubblePoint(l.fluid, 5.0) - 25.0;
      NearBubbleRow nb = Make(Case{l.tag, l.fluid, 5.0, below, 300.0, Pipe{100.0, 0.1}, 0.0}, t);
      for (auto& [path, value] : nb.row.options)
        if (path.find("VALIDPHASES") != std::string::npos) value = KRValue("Vapor-Liquid-Liquid");
      nb.row.name += "_three_phase_set";
      rows.push_back(nb);
    }
  return rows;
}

class OneLiquidThreePhase : public ::testing::TestWithParam<NearBubbleRow> {};

TEST_P(OneLiquidThreePhase, LeavesAsTheLiquidItEnteredAs) {
  const NearBubbleRow& nb = GetParam();
  const Row& r = nb.row;
  const TypeRow& t = nb.type;
  const Case& c = nb.c;
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const auto [ok, message, iterations] = SolveAsUsed(t, s.fs);
  RecordProperty("iterations", iterations);
  ASSERT_TRUE(ok) << message;
  EXPECT_LE(iterations, 30);
  auto get = [&](const std::string& path) { return input_list::ValueAt(s.fs, path); };
  const double f = get(At(t, "IN_F", "F"));
  EXPECT_NEAR(get(At(t, "OUT_P", "F")), f, 1e-9 * std::fabs(f));
  EXPECT_NEAR(get(At(t, "OUT_P", "T")), 25.0, 1e-6);
  const double pOut = get(At(t, "OUT_P", "P"));
  EXPECT_NEAR(c.p - pOut, LiquidDrop(c), 1e-6 * LiquidDrop(c));
  if (t.type == Type::Int2Driven) {
    EXPECT_NEAR(f, c.flow, 1e-6 * c.flow);
  }
}

INSTANTIATE_TEST_SUITE_P(Pipes, OneLiquidThreePhase, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<NearBubbleRow>& i) { return i.param.row.name; });

}  // namespace
