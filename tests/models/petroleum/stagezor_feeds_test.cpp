// The petroleum-column stage's streams from above and feeds on the stage:
// the conformance check in each configuration that changes their
// equations, the statements and counts they send, and the values the
// feed flashes fix.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "models/petroleum/stagezor/stagezor.h"
#include "procedures/utilities.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/petroleum/stagezor_test_support.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/message_log.h"

namespace {

using property_test::Append;
using stagezor_test::FreeWaterFlash;
using stagezor_test::Stage;
using stagezor_test::StreamPoint;
using stagezor_test::TwoPhaseFlash;
using property_test::Of;
using Values = std::vector<std::pair<std::string, double>>;
using Options = std::vector<std::pair<std::string, KRValue>>;
using Stubs = std::vector<std::pair<std::string, std::string>>;

// B-1: one stream from above, two-phase feed flash.
conformance::Config FromAbove() {
  Values v = StreamPoint(true, "a1", "BENZENE", "TOLUENE", 0);
  Append(v, TwoPhaseFlash(true, "a1"));
  return Stage({{"STAGENUMBER", KRValue(2)}}, {{"FAB", "a1"}}, v);
}

// B-2: three feeds on the stage, f1 split, f2 taken as vapour, f3 whole
// as liquid.
conformance::Config OnTheStage() {
  Values v;
  for (int k = 0; k < 3; ++k)
    for (const auto& [path, value] : StreamPoint(false, "f" + std::to_string(k + 1), "BENZENE", "TOLUENE", k))
      if (k == 0 || path.rfind("FON.", 0) == 0) v.emplace_back(path, value);  // f2, f3: no arrays over ONS
  Append(v, TwoPhaseFlash(false, "f1"));
  return Stage({{"STAGENUMBER", KRValue(2)}, {"ONS", ZQ_StrSetValue("f1\"")}, {"ONSVAP", ZQ_StrSetValue("f2\"")}},
               {{"FON", "f1"}, {"FON", "f2"}, {"FON", "f3"}}, v);
}

// B-3 (and B-6 with a1 all vapour): free-water feed flashes of two
// streams from above and one feed on the stage.
conformance::Config FreeWater(bool allVapour) {
  Values v;
  for (int k = 0; k < 2; ++k) {
    const std::string s = "a" + std::to_string(k + 1);
    Append(v, StreamPoint(true, s, "BENZENE", "WATER", k));
    Append(v, FreeWaterFlash(true, s, !(allVapour && k == 0)));
  }
  Append(v, StreamPoint(false, "f1", "BENZENE", "WATER", 0));
  Append(v, FreeWaterFlash(false, "f1"));
  if (allVapour) Append(v, {{"LFAB(\"a1\")", 0.0}, {"VFAB(\"a1\")", 1.0}, {"FL_AB(\"a1\")", 0.0}});
  return Stage({{"STAGENUMBER", KRValue(2)},
                {"FEEDVALIDPHASES", KRValue("Vapor-Liquid-FreeWater")},
                {"ONS", ZQ_StrSetValue("f1\"")}},
               {{"FAB", "a1"}, {"FAB", "a2"}, {"FON", "f1"}}, v, "WATER");
}

// B-5: reverse flow with a stream from above; the outlet flow below 0,
// within the vapour from above (FV_AB 20) and above it.
conformance::Config ReverseFromAbove(int nhypass, double outletFlow) {
  conformance::Config c = FromAbove();
  c.options.push_back({"REVERSEFLOW", KRValue(true)});
  c.options.push_back({"NHYPASS", KRValue(nhypass)});
  Append(c.values, {{"OUT_VAP.F", outletFlow},
                    {"OUT_VAP.H_REV", 0.04},
                    {"DP_RHO", 0.3},
                    {"C0", 1e-3},
                    {Of("OUT_VAP.Z_REV", "BENZENE"), 0.58},
                    {Of("OUT_VAP.Z_REV", "TOLUENE"), 0.42}});
  return c;
}

}  // namespace

VR_CONFORMANCE(STAGEZOR_B1_stream_from_above, {FromAbove()});
VR_CONFORMANCE(STAGEZOR_B2_feeds_on_the_stage, {OnTheStage()});
VR_CONFORMANCE(STAGEZOR_B3_free_water_feeds, {FreeWater(false)});
VR_CONFORMANCE(STAGEZOR_B5_reverse_trays_backwards, {ReverseFromAbove(0, -1.0)});
VR_CONFORMANCE(STAGEZOR_B5_reverse_trays_within, {ReverseFromAbove(0, 10.0)});
VR_CONFORMANCE(STAGEZOR_B5_reverse_trays_above, {ReverseFromAbove(0, 60.0)});
VR_CONFORMANCE(STAGEZOR_B5_reverse_packing_backwards, {ReverseFromAbove(7, -1.0)});
VR_CONFORMANCE(STAGEZOR_B5_reverse_packing_within, {ReverseFromAbove(7, 10.0)});
VR_CONFORMANCE(STAGEZOR_B5_reverse_packing_above, {ReverseFromAbove(7, 60.0)});
VR_CONFORMANCE(STAGEZOR_B6_all_vapour_stream_from_above, {FreeWater(true)});

namespace {
using Names = std::vector<std::string>;
// The stage built as the conformance case `c` builds it, its equations
// received.
struct B : model_sheet::Built<ZQ_STAGEZOR> {
  explicit B(const conformance::Config& c) : model_sheet::Built<ZQ_STAGEZOR>(c, "STAGEZOR") { names(); }
};
// The statements from `first` to `last` in the order sent, and their
// equation and non-zero counts.
struct Span {
  Names numbers;
  int equations = 0, nonZeros = 0;
};
Span Statements(B& b, int first, int last) {
  Span s;
  for (const auto& e : b.model->EquationRecord().equations) {
    const int n = std::stoi(e.name.substr(6));
    if (n < first || n > last) continue;
    s.numbers.push_back(e.name.substr(6));
    ++s.equations;
    s.nonZeros += e.nonZeroCount;
  }
  return s;
}
}  // namespace

// The feed statements each configuration sends, in order, and their
// counts: per stream or feed (nZ = nC = 2) the two-phase flash has
// 2 + nZ + 2nC + 5 = 13 equations and 14 + 2nZ + 4nC = 26 non-zeros, the
// free-water flash 14 equations and 21 + 2nZ + 7nC = 39 non-zeros from
// above (the division procedure's output and its two inputs), 42 on the
// stage (its share of liquid 1 reads the feed's LF1 twice and LF2 three
// times: the quotient, and the reading where the feed stands dry).
TEST(StagezorFeeds, StatementsPerConfiguration) {
  struct Row {
    conformance::Config config;
    int first, last;
    std::string statements;
    int equations, nonZeros;
  };
  const std::string twoPhase = "336 337 338 338 339 340 339 340 341 342 343 344 345 ";
  const std::string fromAbove = "346 347 348 348 349 350 349 350 351 352[1] 353 354 355 356 ";
  const std::vector<Row> rows = {
      {FromAbove(), 336, 345, twoPhase, 13, 26},
      {FromAbove(), 332, 335, "332 333 334 335", 4, 11},
      {FromAbove(), 357, 381, "", 0, 0},
      {OnTheStage(), 357, 360, "357 358 359 360", 4, 11},
      {OnTheStage(), 361, 370, "361 362 363 363 364 365 364 365 366 367 368 369 370", 13, 26},
      {OnTheStage(), 332, 356, "", 0, 0},
      {FreeWater(false), 332, 335, "332 332 333 333 334 334 335 335", 8, 22},
      {FreeWater(false), 346, 356, fromAbove + fromAbove, 28, 78},
      {FreeWater(false), 357, 381, "357 358 359 360 371 372 373 373 374 375 374 375 376 377 378 379 380 381", 18,
       53},
      {FreeWater(false), 382, 383, "382 383", 2, 6},
  };
  for (size_t k = 0; k < rows.size(); ++k) {
    const Row& r = rows[k];
    SCOPED_TRACE("row " + std::to_string(k));
    B b(r.config);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    const Span s = Statements(b, r.first, r.last);
    EXPECT_EQ(s.numbers, model_sheet::Split(r.statements));
    EXPECT_EQ(s.equations, r.equations);
    EXPECT_EQ(s.nonZeros, r.nonZeros);
  }
}

// The trees the feed statements send: the split over the connections,
// the flash pressure, the free-water liquid's mixture with the integer 1
// of 1 - BETA, the share on the stage.
TEST(StagezorFeeds, Trees) {
  B b(FreeWater(false));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  EXPECT_EQ(b.tree("ZQ_Eqn332"), "20 FL_AB(\"a1\") 21 LFAB(\"a1\") FAB.CONNECTION(\"a1\").F");
  EXPECT_EQ(b.tree("ZQ_Eqn335"), "20 P_ABC(\"a1\") 21 P_RATAB(\"a1\") P");
  EXPECT_EQ(b.tree("ZQ_Eqn359"), "20 FON.CONNECTION(\"f1\").H H_ONC(\"f1\")");
  EXPECT_EQ(b.tree("ZQ_Eqn350"),
            "20 19 21 BETAAB(\"a1\") PFLASH2WAB(1,\"a1\").X1(\"BENZENE\") 21 20 i1 BETAAB(\"a1\") "
            "PFLASH2WAB(1,\"a1\").X2(\"BENZENE\") X_AB(\"BENZENE\",\"a1\")");
  const std::string lf1 = "PFLASH2WON(1,\"f1\").LF1", lf2 = "PFLASH2WON(1,\"f1\").LF2";
  const std::string none = "1.0000000000000001e-15";  // the absent phase's tolerance
  EXPECT_EQ(b.tree("ZQ_Eqn376"), "19 BETAON(\"f1\") 19 r-1 22 20 " + lf2 + " 21 99 r1 98 r0 20 r2 22 " + lf1 + " r" +
                                     none + " 99 r" + none + " 98 r-" + none + " " + lf2 + " 19 r1e-10 19 " + lf1 +
                                     " " + lf2);
}

// Values the feed flashes fix: the share on the stage without liquid
// (BETAON - 1; the entries 1, then LF2's 1e10 through the quotient and
// -1e10 through its reading where dry, which cancel, the others -0); one
// division object per stream from above, each found again under its
// identifier, the one of a stream that is all vapour giving BETAAB = 0
// with zero slopes.
TEST(StagezorFeeds, SharesOfTheLiquid) {
  {
    conformance::Config c = FreeWater(false);
    Append(c.values, {{"PFLASH2WON(1,\"f1\").LF1", 0.0}, {"PFLASH2WON(1,\"f1\").LF2", 0.0}, {"BETAON(\"f1\")", 0.55}});
    B b(c);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn376"), 0.55 - 1.0);
    const std::vector<double> e = b.entries("ZQ_Eqn376");
    EXPECT_EQ(e, (std::vector<double>{1.0, 1e10, 0.0, -1e10, 0.0, 0.0}));
  }
  B b(FreeWater(true));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  std::vector<int> at;
  for (const auto& e : b.model->EquationRecord().equations)
    if (e.name == "ZQ_Eqn352[1]") at.push_back(e.index);
  ASSERT_EQ(at.size(), 2u);
  ZQ_ProcedureType* first = b.model->ProcedureEquation(at[0] + 1, ZQ_STAGEZOR::kStreamShareCall);
  ZQ_ProcedureType* second = b.model->ProcedureEquation(at[1] + 1, ZQ_STAGEZOR::kStreamShareCall);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_NE(dynamic_cast<ZQProc_PDIVIDE*>(first), nullptr);
  // The all-vapour stream a1: 0 / 0 gives 0, the residual BETAAB - 0.
  std::vector<double> res(static_cast<size_t>(b.prepared.equations), -99.0);
  ASSERT_EQ(b.model->Residuals(res.data(), 0, 0), b.prepared.equations);
  EXPECT_DOUBLE_EQ(res[static_cast<size_t>(at[0])], b.get("BETAAB(\"a1\")"));
  const auto* e = &b.model->EquationRecord().equations[0];
  for (const auto& q : b.model->EquationRecord().equations)
    if (q.index == at[0]) e = &q;
  std::vector<double> jac(static_cast<size_t>(b.prepared.nonZeros), -99.0);
  ASSERT_EQ(b.model->Jacobian(jac.data(), 0, 0), b.prepared.nonZeros);
  ASSERT_EQ(e->nonZeroCount, 3);
  EXPECT_EQ(jac[static_cast<size_t>(e->firstNonZero + 1)], 0.0);
  EXPECT_EQ(jac[static_cast<size_t>(e->firstNonZero + 2)], 0.0);
}

// A name in ONS that FON does not have: the set-up refuses, naming the
// stage, the member and the name.
TEST(StagezorFeeds, UnknownFeedName) {
  conformance::Config c = OnTheStage();
  c.options.push_back({"ONS", ZQ_StrSetValue("f1\"x9\"")});
  model_sheet::Built<ZQ_STAGEZOR> b(c, "STAGEZOR");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  vandor_test::InstalledMessageLog log;
  EXPECT_LT(b.model->SetUpEquations(), 0);
  std::string said;
  for (const std::string& t : log.texts) said += t + "\n";
  for (const char* n : {"M", "FON", "x9"}) EXPECT_NE(said.find(n), std::string::npos) << said;
}


// Reverse flow without streams from above, vapour leaving downward
// (IN_VAP.F = -2): the vapour-inlet terms of the component balance take
// the entries 0 (max), 0 (IN_VAP.Z), -OUT_VAP.Z (min) and 2 (OUT_VAP.Z).
TEST(StagezorReverseFlow, InletTermsWhenVapourLeavesDownward) {
  conformance::Config c = model_sheet::Case("STAGEZOR_reverse_flow");
  Append(c.values, {{"IN_VAP.F", -2.0}});
  B b(c);
  ASSERT_TRUE(b.result.ok) << b.result.error;
  std::vector<double> inlet;
  for (const auto& [path, value] : stagezor_test::TermEntries(b, "ZQ_Eqn71"))
    if (path == "IN_VAP.F" || path == "IN_VAP.Z(\"BENZENE\")" || path == "OUT_VAP.Z(\"BENZENE\")")
      inlet.push_back(value);
  const double z = b.get("OUT_VAP.Z(\"BENZENE\")");
  ASSERT_EQ(inlet.size(), 4u);
  EXPECT_EQ(inlet[0], 0.0);
  EXPECT_EQ(inlet[1], 0.0);
  EXPECT_DOUBLE_EQ(inlet[2], -z);
  EXPECT_DOUBLE_EQ(inlet[3], 2.0);
}

// The outlet port's energy balance under reverse flow with a stream from
// above picks its branch by OUT_VAP.F: below 0 the reverse state, from 0
// to the vapour from above (both bounds inclusive) the mix of that vapour,
// above it (and for a flow that is not a number) the plain balance.
TEST(StagezorReverseFlow, OutletBranchByFlow) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    double flow;
    int branch;
  };
  for (int nhypass : {0, 7})
    for (const Row& r : {Row{-1.0, 1}, Row{0.0, 2}, Row{20.0, 2}, Row{60.0, 3}, Row{nan, 3}}) {
      SCOPED_TRACE("NHYPASS " + std::to_string(nhypass) + " OUT_VAP.F " + std::to_string(r.flow));
      B b(ReverseFromAbove(nhypass, 60.0));
      ASSERT_TRUE(b.result.ok) << b.result.error;
      b.set("OUT_VAP.F", r.flow);
      const double fvAb = b.get("FV_AB(\"a1\")"), hvAb = b.get("HV_AB(\"a1\")"), h = b.get("OUT_VAP.H");
      const double hRev = b.get("OUT_VAP.H_REV"), fv = b.get("FV_OUT"), hv = b.get("HV");
      const double eps = (*b.model->EPS).v();
      ASSERT_EQ(fvAb, 20.0);
      double expected = 0.0;
      if (r.branch == 1) expected = h * fv + (fvAb * hvAb - r.flow * hRev);
      if (r.branch == 2) expected = h * (fvAb + eps) - (fvAb + eps) * hvAb;
      if (r.branch == 3) expected = h * r.flow - (fv * hv + fvAb * hvAb);
      const double got = b.residual("ZQ_Eqn104");
      if (std::isnan(r.flow))
        EXPECT_TRUE(std::isnan(got));
      else
        EXPECT_NEAR(got, expected, 1e-12);
    }
}

// A feed flash given a list without one of the stage's components: the Y
// and X links address every stage component, so the set-up refuses,
// naming the stage and the component.
TEST(StagezorFeeds, FlashListLackingAStageComponent) {
  conformance::Config c = OnTheStage();
  c.values.clear();
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (built) return;
    ASSERT_TRUE(fs.SetComponents("OTHER", "BENZENE\"")) << fs.Error();
  };
  model_sheet::Built<ZQ_STAGEZOR> b(c, "STAGEZOR");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  // The flash exists once built; its assigned list takes effect at the
  // next build.
  ASSERT_TRUE(b.fs.SetValue("M.PFLASH2ON(1,\"f1\").ComponentList", KRValue("OTHER"))) << b.fs.Error();
  ASSERT_TRUE(b.fs.Build().ok);
  vandor_test::InstalledMessageLog log;
  EXPECT_LT(b.model->SetUpEquations(), 0);
  std::string said;
  for (const std::string& t : log.texts) said += t + "\n";
  for (const char* n : {"M", "TOLUENE"}) EXPECT_NE(said.find(n), std::string::npos) << said;
}

// What the host receives for the outlet port's conditional balances under
// reverse flow: per component, then for the energy, three branches on one
// equation index, the first two each followed by AddConditional() and
// their condition (OUT_VAP.F < 0; OUT_VAP.F >= 0 and OUT_VAP.F <= the sum
// of FV_AB) at positions 1 and 2, the third by AddConditional() twice.
TEST(StagezorReverseFlow, ConditionalSitesAsTheHostReceivesThem) {
  B b(ReverseFromAbove(7, 60.0));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  zek::Recorder::instance().start();
  b.names();
  zek::Recorder::instance().stop();
  Names got;
  std::string index;
  bool in = false;
  for (const std::string& l : zek::Recorder::instance().log()) {
    if (l.rfind("AddEquation(", 0) == 0) {
      const std::string name = l.substr(13, l.find('"', 13) - 13);
      in = name >= "ZQ_Eqn101" && name <= "ZQ_Eqn106" && name.size() == 9;
      if (!in) continue;
      const std::string at = l.substr(l.find(',') + 2, l.find(',', l.find(',') + 1) - l.find(',') - 2);
      if (name == "ZQ_Eqn101" || name == "ZQ_Eqn104") index = at;
      EXPECT_EQ(at, index) << l;
      got.push_back(name);
      continue;
    }
    if (!in) continue;
    if (l == "AddConditional()" || l.rfind("AddCondExpress(", 0) == 0 || l.rfind("EndCondExpress(", 0) == 0)
      got.push_back(l.substr(0, l.find('(')) + (l.rfind("AddCondExpress(", 0) == 0 ? l.substr(l.find(',')) : ""));
    else if (l == "AddOp(10, " + index + ")" || l == "AddOp(11, " + index + ")" || l == "AddOp(12, " + index + ")" ||
             l == "AddOp(5, " + index + ")")
      got.push_back(l.substr(0, l.find(',')));
  }
  auto chain = [](const char* e1, const char* if1, const char* e2, const char* if2, const char* e3) {
    return Names{e1,
                 "AddConditional",
                 std::string(", \"") + if1 + "\", 1)",
                 "AddOp(10",
                 "EndCondExpress",
                 e2,
                 "AddConditional",
                 std::string(", \"") + if2 + "\", 2)",
                 "AddOp(5",
                 "AddOp(11",
                 "AddOp(12",
                 "EndCondExpress",
                 e3,
                 "AddConditional",
                 "AddConditional"};
  };
  Names expected;
  for (int c = 0; c < 2; ++c) {
    const Names one = chain("ZQ_Eqn101", "ZQ_If24", "ZQ_Eqn102", "ZQ_If25", "ZQ_Eqn103");
    expected.insert(expected.end(), one.begin(), one.end());
  }
  const Names energy = chain("ZQ_Eqn104", "ZQ_If26", "ZQ_Eqn105", "ZQ_If27", "ZQ_Eqn106");
  expected.insert(expected.end(), energy.begin(), energy.end());
  for (std::string& g : got)
    if (g.rfind("AddCondExpress", 0) == 0) g = g.substr(14);
  EXPECT_EQ(got, expected);
}

// Each chain of the outlet port's conditional balances ends its branches
// at four places in set-up (after 101, after 102, twice after 103; the
// same for 104 to 106), and the Jacobian ends them at those four places:
// only the active branch's end finds its entries written up to it, the
// closing end always does.
TEST(StagezorReverseFlow, JacobianEndsTheBranchesWhereSetUpDid) {
  struct Row {
    double flow;
    std::vector<char> written;
  };
  for (int nhypass : {0, 7})
    for (const Row& r : {Row{-1.0, {1, 0, 0, 1}}, Row{10.0, {0, 1, 0, 1}}, Row{60.0, {0, 0, 1, 1}}}) {
      SCOPED_TRACE("NHYPASS " + std::to_string(nhypass) + " OUT_VAP.F " + std::to_string(r.flow));
      B b(ReverseFromAbove(nhypass, r.flow));
      ASSERT_TRUE(b.result.ok) << b.result.error;
      const ZQ_EquationRecord& rec = b.model->EquationRecord();
      std::vector<double> jac(static_cast<size_t>(b.prepared.nonZeros), -99.0);
      ASSERT_EQ(b.model->Jacobian(jac.data(), 0, 0), b.prepared.nonZeros);
      EXPECT_EQ(rec.branchCursor, rec.branchEnds.size());
      EXPECT_EQ(rec.error, "");
      ASSERT_EQ(rec.branchWritten.size(), rec.branchEnds.size());
      // Where each statement's entries end, in the order sent.
      std::vector<std::pair<std::string, int>> ends;
      for (const auto& e : rec.equations) ends.emplace_back(e.name, e.firstNonZero + e.nonZeroCount);
      int chains = 0;
      for (size_t k = 0; k < ends.size(); ++k) {
        if (ends[k].first != "ZQ_Eqn101" && ends[k].first != "ZQ_Eqn104") continue;
        ++chains;
        ASSERT_LT(k + 2, ends.size());
        const std::vector<int> at = {ends[k].second, ends[k + 1].second, ends[k + 2].second, ends[k + 2].second};
        size_t first = 0;
        while (first < rec.branchEnds.size() && rec.branchEnds[first].nonZeroPosition < at[0]) ++first;
        ASSERT_LE(first + 4, rec.branchEnds.size());
        for (size_t q = 0; q < 4; ++q) {
          EXPECT_EQ(rec.branchEnds[first + q].nonZeroPosition, at[q]) << ends[k].first << " end " << q;
          EXPECT_EQ(rec.branchWritten[first + q], r.written[q]) << ends[k].first << " end " << q;
        }
      }
      EXPECT_EQ(chains, 3);
    }
}

// The feed flash's option in any letter case: the two-phase or the
// free-water flashes of the streams from above; a third text is refused.
TEST(StagezorFeeds, FeedFlashPhasesInAnyLetterCase) {
  struct Row {
    const char* text;
    const char* first;  // the first feed-flash statement sent
  };
  for (const Row& r : {Row{"vapor-liquid", "336"}, Row{"VAPOR-LIQUID", "336"},
                       Row{"vapor-liquid-freewater", "346"}, Row{"VAPOR-LIQUID-FREEWATER", "346"}}) {
    SCOPED_TRACE(r.text);
    conformance::Config c = FreeWater(false);
    c.values.clear();  // the statements sent only
    for (auto& [name, value] : c.options)
      if (name == "FEEDVALIDPHASES") value = KRValue(r.text);
    B b(c);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    const Span s = Statements(b, 336, 356);
    ASSERT_FALSE(s.numbers.empty());
    EXPECT_EQ(s.numbers[0], r.first);
  }
  model_sheet::Built<ZQ_STAGEZOR> b(FromAbove(), "STAGEZOR");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  EXPECT_FALSE(b.fs.SetValue("M.FEEDVALIDPHASES", KRValue("Vapor-Liquid-Liquid")));
}
