// A stirred tank fed nothing: at a steady state it holds any mixture in
// balance, and the solve is refused by name before any Newton step
// (input_list::ExpectRefusedWithNothingThrough).  The basic vessel is fed
// by its feeds on IN_F, the vessel's contents by FOUT; the product
// (F_OUT) or the feed goes to 0 with them.  At a trickle of 1e-9 kmol/h
// on each the tank settles as at any feed, and holding one phase and
// making no moles, it holds the mixture fed to it.  A tank of one
// component holds that component at any holdup and is weighed by its
// state instead (unfed_one_component_test.cpp); a
// trickle through a boiled tank or one whose duty leans on the traffic
// is not settled to Newton's tests, and is not asked to be.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/models/input_list.h"

namespace unfed_tank {

// What a trickle does: not settled to Newton's tests, or settled.  The
// basic vessel of one phase settles from its default outflow of 10
// kmol/h, where its component balances' residuals, the trickle times
// the gap between the feed's fractions and the start's, are within
// Newton's tolerance after the first step: the step at that point, on
// its own matrix, still moves the fractions, and they end at the feed's.
enum class Trickle { Unsettled, Settles };
struct Unfed {
  std::string row;
  Trickle trickle;
};
inline void PrintTo(const Unfed& u, std::ostream* os) { *os << u.row; }
inline std::string NameOf(const ::testing::TestParamInfo<Unfed>& info) { return info.param.row; }

inline void Expect(const std::vector<input_list::Row>& rows, const Unfed& u) {
  const auto at = std::find_if(rows.begin(), rows.end(), [&](const input_list::Row& r) { return r.name == u.row; });
  ASSERT_NE(at, rows.end()) << u.row;
  const bool basic = at->type == std::string("REACTORBASE");
  const std::string feed = "IN_F.CONNECTION(\"f1\").F";
  const std::vector<std::string> feeds = {basic ? feed : "FOUT"}, with = {basic ? "F_OUT" : feed};
  input_list::ExpectRefusedWithNothingThrough(*at, feeds, with);
  if (u.trickle == Trickle::Unsettled) return;
  bool onePhase = false;
  for (const auto& [name, value] : at->options)
    if (name == "VALIDPHASES") onePhase = std::string(value.String()) == "Liquid-Only" || std::string(value.String()) == "Vapor-Only";
  std::vector<std::string> both = feeds;
  both.insert(both.end(), with.begin(), with.end());
  input_list::ExpectSolvesAtATrickle(*at, both, [&](zek::Flowsheet& fs) {
    if (!onePhase) return;
    for (const std::string& c : input_list::ComponentsOf(*at)) {
      const std::string held = input_list::Of(basic ? "ZTANK" : "Z_OUT", c), fed = input_list::Of(basic ? "ZIN" : "ZOUT", c);
      EXPECT_NEAR(input_list::ValueAt(fs, held), input_list::ValueAt(fs, fed), 1e-6) << held;
    }
  });
}

}  // namespace unfed_tank
