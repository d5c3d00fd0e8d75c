// What the exchanger tests share: the points of the property sub-models
// they place their holders' elements at (a single phase of benzene and
// toluene, the water-benzene free-water liquids and flash), and a built
// case with what the host received.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "platform/zek/zek_record.h"
#include "tests/support/model_sheet.h"
#include "tests/platform/property_test_support.h"

namespace exchanger_test {

using model_sheet::Join;
using model_sheet::Values;
using property_test::Of;

// A single phase whose composition member is `z`.
inline Values Single(const char* z) {
  return {{"T", 95.0}, {"P", 1.5}, {Of(z, "BENZENE"), 0.5}, {Of(z, "TOLUENE"), 0.5}};
}
inline Values Lwe() {
  return Join({{{"T", 25.0}, {"P", 1.0}, {Of("Z", "WATER"), 0.5}, {Of("Z", "BENZENE"), 0.5}},
               property_test::FreeWaterLiquids(), property_test::FreeWaterActivities(),
               {{"LFW", 0.4}, {"LF2", 0.4}, {"LF1", 0.6}}});
}
inline Values Flash2w() {
  return Join({{{"T", 60.0}, {"P", 1.0}, {Of("Z", "WATER"), 0.5}, {Of("Z", "BENZENE"), 0.5}},
               property_test::FreeWaterLiquids(), property_test::FreeWaterVapour(),
               property_test::FreeWaterVapourRatios(), property_test::FreeWaterActivities(),
               property_test::FreeWaterFractions(0.3, 0.3, 0.3, 0.3)});
}

// A built case (B, a model_sheet::Built) with the calls of its set-up and
// pattern as the host logged them.
template <class B>
struct Recorded : B {
  explicit Recorded(const conformance::Config& c) : B(c) {
    EXPECT_TRUE(this->result.ok) << this->result.error;
    zek::Recorder::instance().start();
    EXPECT_TRUE(zek::PrepareObject(*this->model, this->prepared, this->error)) << this->error;
    zek::Recorder::instance().stop();
    log = zek::Recorder::instance().log();
  }
  // The residual at the place of the (first) equation `name`, evaluated
  // now.
  double residual(const std::string& name) {
    std::vector<double> r(static_cast<size_t>(this->prepared.equations), NAN);
    EXPECT_EQ(this->model->Residuals(r.data(), 0, 0), this->prepared.equations);
    const auto* e = this->equation(name);
    EXPECT_NE(e, nullptr) << name;
    return e ? r[static_cast<size_t>(e->index)] : NAN;
  }
  std::vector<std::string> log;
};

}  // namespace exchanger_test
