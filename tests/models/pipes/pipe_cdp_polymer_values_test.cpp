// The polymer block's values at hand-worked points, for both pipes and both
// composition families: the parachor rule with its two segment sums, the
// polymer's mass fraction, the mixed surface tension; and the equations
// each part of the block writes for a list of five components.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/pipes/pipe_cdp2/pipe_cdp2.h"
#include "models/pipes/pipe_cdp3/pipe_cdp3.h"
#include "tests/models/pipes/pipe_cdp_polymer.h"

namespace {

using namespace polymer_test;

// Runs `check` on each pipe built from Polymer(type, phases, more, ...),
// with `shift` the amount PIPE_CDP3's statement numbers exceed PIPE_CDP2's.
template <class Check>
void OnBothPipes(const char* phases, const Options& more, Check check,
                 const char* list = kPolymerList, const char* segments = kSegments) {
  {
    SCOPED_TRACE("PIPE_CDP2");
    Pipe<ZQ_PIPE_CDP2> p(Polymer("PIPE_CDP2", phases, more, "PE\"", list, segments));
    check(p, 0);
  }
  {
    SCOPED_TRACE("PIPE_CDP3");
    Pipe<ZQ_PIPE_CDP3> p(Polymer("PIPE_CDP3", phases, more, "PE\"", list, segments));
    check(p, 44);
  }
}

std::string Eqn(int n) { return "ZQ_Eqn" + std::to_string(n); }

// The inlet's or the outlet's name of an end quantity: `in` or `out`.
struct End {
  bool inlet;
  const char* operator()(const char* in, const char* out) const { return inlet ? in : out; }
};

}  // namespace

// Worked points, each equation's left side set to the value the rule
// gives, so the residual vanishes:
//  - parachor: segment parachors 2 and 3 at equal segment amounts, mean
//    2.5; ZMOMC 0.01, MWC 1000, RHOPOL 0.4: 0.001 (0.01)^4 = 1e-11;
//  - mass fraction: MWC 1000, polymer fraction 0.001, molar weight 20: 0.05;
//  - mix: 0.05 of 0.03 and 0.95 of 0.02: 0.0205.
// Statements: PIPE_CDP2's, the mixture family ("Liquid-Only") first; the
// liquid family ("Vapor-Liquid") is 16 on.
TEST(PipeCdpPolymerValues, WorkedPoints) {
  struct Case {
    const char* what;
    int statement;  // PIPE_CDP2, mixture family, inlet
    Values (*at)(End e, bool mixture);
    const char* (*lhs)(End e);
    double value;
  };
  const Case cases[] = {
      {"parachor rule", 381,
       [](End e, bool) -> Values {
         return {{"PS(ETH-SEG)", 2.0},
                 {"PS(BUT-SEG)", 3.0},
                 {e("SFLOWC_IN(ETH-SEG)", "SFLOWC_OUT(ETH-SEG)"), 1.0},
                 {e("SFLOWC_IN(BUT-SEG)", "SFLOWC_OUT(BUT-SEG)"), 1.0},
                 {e("ZMOMC_IN", "ZMOMC_OUT"), 0.01},
                 {"MWC(PE)", 1000.0},
                 {e("RHOPOL_IN", "RHOPOL_OUT"), 0.4}};
       },
       [](End e) { return e("SIGMA_P_IN", "SIGMA_P_OUT"); }, 1e-11},
      {"polymer mass fraction", 382,
       [](End e, bool mixture) -> Values {
         return {{"MWC(PE)", 1000.0},
                 {mixture ? e("Z_IN(PE)", "Z_OUT(PE)") : e("X_IN(PE)", "X_OUT(PE)"), 0.001},
                 {mixture ? e("MW", "MW_OUT") : e("MWL", "MWL_OUT"), 20.0}};
       },
       [](End e) { return e("WPIN", "WPOUT"); }, 0.05},
      {"mixed surface tension", 383,
       [](End e, bool) -> Values {
         return {{e("WPIN", "WPOUT"), 0.05},
                 {e("SIGMA_P_IN", "SIGMA_P_OUT"), 0.03},
                 {e("SIGMA_NP_IN", "SIGMA_NP_OUT"), 0.02}};
       },
       [](End e) { return e("SIGMA1_IN", "SIGMA1"); }, 0.0205},
  };
  for (const Case& c : cases)
    for (const bool mixture : {true, false})
      for (const bool inlet : {true, false}) {
        SCOPED_TRACE(std::string(c.what) + (mixture ? ", mixture" : ", liquid") +
                     (inlet ? ", inlet" : ", outlet"));
        OnBothPipes(mixture ? "Liquid-Only" : "Vapor-Liquid", {}, [&](auto& p, int shift) {
          p.names();
          const End e{inlet};
          for (const auto& [path, value] : c.at(e, mixture)) p.set(path, value);
          p.set(c.lhs(e), c.value);
          const int n = c.statement + (mixture ? 0 : 16) + (inlet ? 0 : 7) + shift;
          EXPECT_NEAR(p.residual(Eqn(n)), 0.0, 1e-12 * c.value) << n;
          // And off the value, the residual is the difference.
          p.set(c.lhs(e), 2 * c.value);
          EXPECT_NEAR(p.residual(Eqn(n)), c.value, 1e-12 * c.value) << n;
        });
      }
}

// The two sums over the segments of the parachor rule: at parachors 2 and
// 3 and amounts 1 and 1 the weighted sum is 5 and the plain one 2, as the
// Jacobian entries show (the residual sees only their ratio).  With r =
// S1/S2 and d the residual's slope in r, the entries are: SIGMA_P, then per
// segment PS(s) (amount(s) d/S2) and the amount (PS(s) d/S2), then per
// segment the amount again (-S1 d/S2^2), RHOPOL, MWC, ZMOMC.  Over no
// segments both sums are 0: the mean is 0/0 and the residual not a number.
TEST(PipeCdpPolymerValues, SegmentSums) {
  const double s1 = 5.0, s2 = 2.0, r = s1 / s2, b = 0.001 * 0.01 * 1000 * 0.4 * r;
  const double d = -0.001 * 4 * std::pow(b, 3) * (b / r);
  for (const bool inlet : {true, false}) {
    SCOPED_TRACE(inlet ? "inlet" : "outlet");
    const End e{inlet};
    OnBothPipes("Liquid-Only", {}, [&](auto& p, int shift) {
      p.names();
      for (const auto& [path, value] :
           Values{{"PS(ETH-SEG)", 2.0}, {"PS(BUT-SEG)", 3.0},
                  {e("SFLOWC_IN(ETH-SEG)", "SFLOWC_OUT(ETH-SEG)"), 1.0},
                  {e("SFLOWC_IN(BUT-SEG)", "SFLOWC_OUT(BUT-SEG)"), 1.0},
                  {e("ZMOMC_IN", "ZMOMC_OUT"), 0.01}, {"MWC(PE)", 1000.0},
                  {e("RHOPOL_IN", "RHOPOL_OUT"), 0.4}})
        p.set(path, value);
      const std::vector<double> want = {1.0,          1.0 * d / s2, 2.0 * d / s2,
                                        1.0 * d / s2, 3.0 * d / s2, -s1 * d / (s2 * s2),
                                        -s1 * d / (s2 * s2)};
      const std::vector<double> got = p.entries(Eqn((inlet ? 381 : 388) + shift));
      ASSERT_EQ(got.size(), 10u);
      for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-12 * std::fabs(d)) << k;
    });
  }
  OnBothPipes(
      "Liquid-Only", {},
      [&](auto& p, int shift) {
        p.names();
        for (const int n : {381, 388}) {
          EXPECT_TRUE(std::isnan(p.residual(Eqn(n + shift)))) << n + shift;
          EXPECT_EQ(p.entries(Eqn(n + shift)).size(), 4u);  // SIGMA_P, RHOPOL, MWC, ZMOMC
        }
      },
      kPolymerList, "");
}

// The equations of each part of the block for five components, one of
// them the polymer, and three segments, with and without the delay:
// weights 5, stream ties 1 + 3 + 1 at each end, passage 1 + 3 + 1 (twice
// that delayed), markers 4 + 1; the sixteen statements 6 calls + 2 x 4
// copies + 6 x 1 polymer rows + 2 mixes = 22; the element ties 1 + 3 + 1
// at each end.
TEST(PipeCdpPolymerValues, EquationsPerPart) {
  struct Case {
    const char* what;
    Options more;
    int first, second, ties;
  };
  const Case cases[] = {
      {"passed through", {}, 25, 22, 10},
      {"delayed", {{"PFREFFECT", KRValue("Yes")}}, 30, 22, 10},
  };
  const char* list = "BENZENE\"TOLUENE\"ETHANOL\"METHANOL\"PE\"";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnBothPipes(
        "Liquid-Only", c.more,
        [&](auto& p, int shift) {
          const std::vector<std::string> names = BlockNames(p.names(), 357 + shift);
          auto between = [&](int from, int to) {
            int n = 0;
            for (int k = from; k <= to; ++k) n += Count(names, Eqn(k + shift));
            return n;
          };
          EXPECT_EQ(between(357, 374), c.first);
          EXPECT_EQ(between(375, 406), c.second);
          EXPECT_EQ(between(407, 436), c.ties);
        },
        list, "ETH-SEG\"BUT-SEG\"PRO-SEG\"");
  }
}
