// Reverse flow set up in the natural order: the flowsheet's GLOBALRFLOW
// and the holder's PDRIVEN set before the one and only build.  No pipe or
// relief block keeps a lower bound its forward-only mode would make (the
// flows are bounded only by their reverse-flow types), and the bounds are
// those a further build gives: nothing of a round that saw the flags'
// defaults stays.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_flowsheet.h"
#include "tests/models/pipes/pipe_cdp3_holder.h"
#include "tests/models/pipes/pipe_int2_holder.h"

namespace {

using Options = std::vector<std::pair<std::string, KRValue>>;

struct Row {
  const char* name;
  const char* type;
  const char* model;
  const char* components;
  Options settings;                // by path, before the build
  std::vector<const char*> flows;  // unbounded below with reverse flow
};

Options Prefixed(const std::string& prefix, const Options& options) {
  Options out;
  for (const auto& [path, value] : options) out.emplace_back(prefix + path, value);
  return out;
}

std::vector<Row> Rows() {
  return {
      {"PIPE_CDP2", "PIPE_CDP2", "M", "WATER\"",
       {{"M.VALIDPHASES", KRValue("Liquid-Only")}, {"M.GLOBALRFLOW", KRValue(true)}, {"M.PDRIVEN", KRValue(true)}},
       {"M.IN_F_F", "M.OUT_P_F", "M.FVOL", "M.VEL", "M.VEL_IN", "M.REYNO"}},
      {"PIPE_CDP3_in_its_holder", "PIPE_CDP3_HOLDER", "H", "WATER\"",
       {{"H.P.GLOBALRFLOW", KRValue(true)}, {"H.PDRIVEN", KRValue(true)}},
       {"H.IN_F.F", "H.OUT_P.F", "H.P.FVOL", "H.P.VEL", "H.P.REYNO"}},
      {"PIPE_INT2", "PIPE_INT2", "M", "BENZENE\"TOLUENE\"",
       Prefixed("M.", pipe_test::HolderOptions({{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}})),
       {"M.IN_F_F", "M.F_(0)", "M.F_(5)"}},
      {"PSV_BASE", "PSV_BASE", "M", "BENZENE\"TOLUENE\"",
       {{"M.FLOW_CONNECTED", KRValue("Connected")}, {"GLOBALRFLOW", KRValue(true)},
        {"GLOBALPDRIVEN", KRValue(true)}},
       {"M.FM", "M.OUT_P.F", "M.FLUX"}},
  };
}

// Every real variable's bounds, by path.
std::map<std::string, std::pair<double, double>> Bounds(zek::Flowsheet& fs) {
  std::map<std::string, std::pair<double, double>> out;
  for (ZQ_Container* c : fs.Containers())
    for (ZQ_REALVARIABLE* v : zek::RealVariables(*c)) out[v->PathName()] = {v->m_lower, v->m_upper};
  return out;
}

class SingleBuild : public ::testing::TestWithParam<Row> {};

TEST_P(SingleBuild, ReverseFlowFlagsSetBeforeTheBuildLeaveNoForwardBound) {
  const Row& row = GetParam();
  zek::Flowsheet fs;
  pipe_test::RegisterPipeCdp3Holder(fs);
  ASSERT_TRUE(fs.SetComponents("Default", row.components)) << fs.Error();
  ASSERT_NE(fs.AddModel(row.type, row.model), nullptr) << fs.Error();
  for (const auto& [path, value] : row.settings) ASSERT_TRUE(fs.SetValue(path, value)) << path << ": " << fs.Error();
  const zek::BuildResult built = fs.Build();
  ASSERT_TRUE(built.ok) << built.error;
  for (const char* path : row.flows) {
    auto* v = dynamic_cast<ZQ_REALVARIABLE*>(fs.Find(path));
    ASSERT_NE(v, nullptr) << path;
    EXPECT_LT(v->m_lower, 0.0) << path;
  }
  const auto once = Bounds(fs);
  ASSERT_FALSE(once.empty());
  fs.MarkChanged();
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  const auto again = Bounds(fs);
  for (const auto& [path, bounds] : again) {
    const auto it = once.find(path);
    ASSERT_NE(it, once.end()) << path;
    EXPECT_EQ(it->second, bounds) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(PipesAndReliefBlocks, SingleBuild, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
