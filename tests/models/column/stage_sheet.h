// The column stage M alone in a sheet, for the solved cases of the stage.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "models/column/stage/stage.h"
#include "tests/platform/property_test_support.h"

namespace model_sheet {

inline std::string StageFeed(const char* member) { return std::string("FON.CONNECTION(\"f1\").") + member; }

// Stage 2 of 3, fed through the connection f1 on FON taken whole into the
// balances (ONS empty), with nothing from above and no vapour from below
// (no drop over the stage): the feed's flow, composition and enthalpy, the
// inlets' states, the outlet pressure and the stage's geometry fixed.
class StageSheet : public property_test::Sheet {
 public:
  StageSheet() : Sheet("M.") {}
  // The stage on the list `names` fed 100 of composition `z` and enthalpy
  // `hFeed`; `stubs` adds connections, `options` the stage's options
  // before the build.
  void Stage(const std::vector<const char*>& names, const std::vector<double>& z, double hFeed,
             const std::vector<std::pair<std::string, std::string>>& stubs = {},
             const std::vector<std::pair<std::string, KRValue>>& options = {}) {
    using property_test::Of;
    ASSERT_NO_FATAL_FAILURE(Add("STAGE", "M", property_test::ListOf(names)));
    ASSERT_TRUE(fs.ConnectStub("M.FON", "f1")) << fs.Error();
    for (const auto& [port, name] : stubs) ASSERT_TRUE(fs.ConnectStub("M." + port, name)) << fs.Error();
    ASSERT_NO_FATAL_FAILURE(Set("STAGENUMBER", KRValue(2)));
    for (const auto& [path, value] : options) ASSERT_NO_FATAL_FAILURE(Set(path, value));
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_NO_FATAL_FAILURE(Fix(StageFeed("F"), 100.0));
    ASSERT_NO_FATAL_FAILURE(Fix(StageFeed("H"), hFeed));
    for (size_t i = 0; i < names.size(); ++i) ASSERT_NO_FATAL_FAILURE(Fix(Of(StageFeed("Z"), names[i]), z[i]));
    for (const std::string port : {"LIQIN", "VAPIN"}) {
      ASSERT_NO_FATAL_FAILURE(Fix(port + ".H", 0.0));
      for (const char* c : names) ASSERT_NO_FATAL_FAILURE(Fix(Of(port + ".Z", c), 1.0 / names.size()));
    }
    ASSERT_NO_FATAL_FAILURE(Fix("LIQIN.F", 0.0));
    for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
             {"VAPOUT.P", 1.01325}, {"P_DIFF", 0.0}, {"DIAM", 1.0}, {"HT", 0.6}, {"STAGEAREA", 0.6}, {"L_WEIR", 0.7}})
      ASSERT_NO_FATAL_FAILURE(Fix(path, value));
  }
};

// The packed stage 2 of 3 on the list `names` with the stream a1 from
// above, reverse flow allowed: the holder's flag and the version, linked by
// the first build, are set after it.
inline void ReverseFlowStage(property_test::Sheet& s, const std::vector<const char*>& names) {
  ASSERT_NO_FATAL_FAILURE(s.Add("STAGE", "M", property_test::ListOf(names)));
  ASSERT_TRUE(s.fs.ConnectStub("M.FAB", "a1")) << s.fs.Error();
  ASSERT_NO_FATAL_FAILURE(s.Set("STAGENUMBER", KRValue(2)));
  ASSERT_NO_FATAL_FAILURE(s.Set("STAGETYPE", KRValue(2)));
  ASSERT_NO_FATAL_FAILURE(s.Build());
  ASSERT_TRUE(s.fs.SetValue("VNVERSION", KRValue("12.1"))) << s.fs.Error();
  ASSERT_NO_FATAL_FAILURE(s.Set("REVERSEFLOW", KRValue(true)));
}

}  // namespace model_sheet
