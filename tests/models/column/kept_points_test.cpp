// The bubble and dew points that the holders' checks of their given
// values ask for again at every assembly are kept: the same ask is
// answered with what the search found for it, and any other ask (another
// search, another kind of split, other components, z or P another in
// their last bit, the latent heat asked where it was not found) searches
// afresh.  The search here counts its runs and answers by its count.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "models/common/entering_starts.h"
#include "platform/base/components.h"

namespace {

using ferrant_detail::GivenState;
using ferrant_detail::SplitChoice;
using vandor::KeptPoint;
using vandor::KeptSearch;

// Water and benzene at a pressure no holder of the program asks at.
GivenState Mix(double p) {
  GivenState s;
  for (const char* c : {"WATER", "BENZENE"}) {
    s.names.emplace_back(c);
    s.comps.push_back(ferrant::FindComponent(c));
  }
  s.z = {0.3, 0.7};
  s.p = p;
  return s;
}

struct Counted {
  int runs = 0;
  double operator()(const SplitChoice&, const GivenState&, double& point, double* latent) {
    ++runs;
    point = 100.0 + runs;
    if (latent != nullptr) *latent = 1.0 + runs;
    return 10.0 * runs;
  }
};

struct Ask {
  KeptSearch search = KeptSearch::Dew;
  SplitChoice choice;
  GivenState state;
  bool latent = false;
  double operator()(Counted& run, double& point, double& latent) const {
    return KeptPoint(search, choice, state, point, this->latent ? &latent : nullptr, std::ref(run));
  }
};

TEST(KeptPoints, TheSameAskIsAnsweredWithWhatItsSearchFound) {
  Counted run;
  const Ask ask{.state = Mix(1.2345678)};
  double point = NAN, latent = NAN;
  EXPECT_EQ(ask(run, point, latent), 10.0);
  EXPECT_EQ(point, 101.0);
  point = NAN;
  EXPECT_EQ(ask(run, point, latent), 10.0);
  EXPECT_EQ(point, 101.0);
  EXPECT_EQ(run.runs, 1);
}

TEST(KeptPoints, EveryOtherAskSearchesAfresh) {
  const std::vector<std::pair<std::string, std::function<void(Ask&)>>> others = {
      {"the other search", [](Ask& a) { a.search = KeptSearch::Bubble; }},
      {"free water", [](Ask& a) { a.choice.freeWater = true; }},
      {"key components", [](Ask& a) { a.choice.keys = {"BENZENE"}; }},
      {"another component", [](Ask& a) { a.state.comps[1] = ferrant::FindComponent("TOLUENE"); }},
      {"another name", [](Ask& a) { a.state.names[1] = "C6H6"; }},
      {"z in its last bit", [](Ask& a) { a.state.z[0] = std::nextafter(a.state.z[0], 1.0); }},
      {"P in its last bit", [](Ask& a) { a.state.p = std::nextafter(a.state.p, 0.0); }},
      {"the latent heat asked", [](Ask& a) { a.latent = true; }},
  };
  double p = 2.3456789;
  for (const auto& [name, change] : others) {
    SCOPED_TRACE(name);
    p += 0.01;  // each case its own asks
    Counted run;
    const Ask ask{.state = Mix(p)};
    Ask other = ask;
    change(other);
    double point = NAN, latent = NAN;
    ask(run, point, latent);
    EXPECT_EQ(other(run, point, latent), 20.0);
    EXPECT_EQ(point, 102.0);
    EXPECT_EQ(run.runs, 2);
    // Each kept beside the other.
    EXPECT_EQ(ask(run, point, latent), 10.0);
    EXPECT_EQ(other(run, point, latent), 20.0);
    EXPECT_EQ(run.runs, 2);
  }
}

TEST(KeptPoints, TheLatentHeatFoundServesTheAsksWithoutIt) {
  Counted run;
  Ask with{.state = Mix(3.4567891), .latent = true};
  double point = NAN, latent = NAN;
  EXPECT_EQ(with(run, point, latent), 10.0);
  EXPECT_EQ(latent, 2.0);
  Ask without = with;
  without.latent = false;
  latent = NAN;
  EXPECT_EQ(without(run, point, latent), 10.0);
  EXPECT_TRUE(std::isnan(latent));
  EXPECT_EQ(with(run, point, latent), 10.0);
  EXPECT_EQ(latent, 2.0);
  EXPECT_EQ(run.runs, 1);
}

TEST(KeptPoints, TheOldestIsGivenUpForTheNewest) {
  Counted run;
  double point = NAN, latent = NAN;
  const Ask first{.state = Mix(4.5678912)};
  first(run, point, latent);
  for (std::size_t k = 1; k <= vandor::KeptPoints::kKept; ++k) {
    const Ask next{.state = Mix(4.5678912 + 0.001 * static_cast<double>(k))};
    next(run, point, latent);
  }
  const int runs = run.runs;
  EXPECT_EQ(first(run, point, latent), 10.0 * (runs + 1));
  EXPECT_EQ(run.runs, runs + 1);
}

}  // namespace
