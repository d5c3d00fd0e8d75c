// The compression path integration: its options and assignments, its
// equations' names and counts per configuration, the entries of each
// statement, the refusal of fewer than one interval, a request for one
// group alone, and the reports of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/zek/zek_evaluate.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/support/flood_test_support.h"
#include "tests/models/machines/compressor_block.h"
#include "tests/models/machines/machine_test_support.h"
#include "tests/support/message_log.h"
#include "tests/support/model_tests.h"

namespace {

// A registered case built through its block; CI(1) is the model.
struct Block {
  explicit Block(const std::string& name) {
    const conformance::Config& c = model_sheet::Case(name);
    conformance::SetUpFlowsheet(fs, c);
    block = static_cast<ZQ_COMPRESSORBLOCK*>(conformance::CreateAndBuild(fs, c, problems));
  }
  ZQ_COMPRINTEGRATION& model() { return block->CI(1); }
  zek::Flowsheet fs;
  ZQ_COMPRESSORBLOCK* block = nullptr;
  std::vector<std::string> problems;
};

TEST(CompressionPath, OptionsListTheirTextsWithTheirDefaults) {
  using machine_test::ValidTexts;
  EXPECT_EQ(ValidTexts<ZQ_COMPRINTEGRATIONSTEP>(),
            (std::vector<std::string>{"Equal DelP", "Equal PRatio"}));
  EXPECT_EQ(ValidTexts<ZQ_COMPRINTEGRATIONMETHOD>(),
            (std::vector<std::string>{"Direct Method", "N Method"}));
  EXPECT_STREQ(ZQ_COMPRINTEGRATIONSTEP().ZQ_DefaultVALUE()->value().String(), "Equal DelP");
  EXPECT_STREQ(ZQ_COMPRINTEGRATIONMETHOD().ZQ_DefaultVALUE()->value().String(), "Direct Method");
}

TEST(CompressionPath, AssignmentsSizeThePathAndTheSelectedFlashes) {
  Block b("COMPRINTEGRATION_I1_two_phase_direct");
  ASSERT_NE(b.block, nullptr);
  ZQ_COMPRINTEGRATION& m = b.model();
  EXPECT_STREQ(m.INTEGRATIONSTEP.v(), "Equal Delp");
  EXPECT_STREQ(m.INTEGRATIONMETHOD.v(), "Direct Method");
  EXPECT_EQ(m.NPOINTS.v().SetSize(), 6);
  EXPECT_EQ(m.NINTVL.v().SetSize(), 5);
  EXPECT_EQ(m.ZQ_PFLASH2_SET1.v().SetSize(), 1);
  EXPECT_EQ(m.ZQ_PFLASH2_SET2.v().SetSize(), 4);
  for (ZQ_INTEGERSET* absent : {&m.ZQ_PVAP_SET1, &m.ZQ_PFLASH2W_SET1, &m.ZQ_PFLASH3_SET1})
    EXPECT_EQ(absent->v().SetSize(), 0);
  EXPECT_EQ(m.PRATIOSTEP.v(), 1.25);
  EXPECT_EQ(static_cast<ZQ_SpecType>(m.PRATIOSTEP.Spec()), ZQ_Fixed);
  EXPECT_EQ(m.PRATIOLASTSTEP.v(), 1.375);
  EXPECT_EQ(static_cast<ZQ_SpecType>(m.PRATIOLASTSTEP.Spec()), ZQ_Free);
  EXPECT_EQ((*m.UEC4).v(), 8.31433);
  EXPECT_EQ((*m.EPS).v(), 1e-5);
  EXPECT_TRUE(m.ContainerDerivesFrom("MODEL COMPRINTEGRATION\t2006.5"));
}

// The model's own equations and non-zeros, per configuration (n intervals,
// m components: 10 + 2g + 6n + (n - 1)t).
TEST(CompressionPath, CountsPerConfiguration) {
  struct Row {
    const char* config;
    int equations, nonZeros;
  };
  const Row rows[] = {{"I1_two_phase_direct", 152, 481},
                      {"I2_two_phase_n_method", 152, 486},
                      {"I3_vapour_one_interval", 16, 65},
                      {"I4_vapour_delp_direct", 10 + 30 + 4 * 6, -1},
                      {"I4_vapour_pratio_n_method", 10 + 30 + 4 * 6, -1},
                      {"I5_free_water", 10 + 2 * 18 + 18 + 2 * 24, -1},
                      {"I5_three_phase", 10 + 2 * 18 + 18 + 2 * 24, -1},
                      {"I6_lower_case", 152, 481},
                      {"I6_liquid_only", 10 + 12, -1},
                      {"I7_no_step_rule", 10 + 25 + 4 * 6, -1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Block b(std::string("COMPRINTEGRATION_") + r.config);
    ASSERT_NE(b.block, nullptr);
    zek::PreparedObject prepared;
    ASSERT_TRUE(vandor_test::Prepare(b.model(), prepared));
    EXPECT_EQ(b.model().m_eqnCount, r.equations);
    if (r.nonZeros >= 0) { EXPECT_EQ(b.model().m_nzCount, r.nonZeros); }
  }
}

// Names in order for one interval on vapour: the suction ties, the point
// equations, the interval's four, the discharge ties and the head sum.
TEST(CompressionPath, NamesOfOneVapourInterval) {
  Block b("COMPRINTEGRATION_I3_vapour_one_interval");
  ASSERT_NE(b.block, nullptr);
  zek::PreparedObject prepared;
  ASSERT_TRUE(vandor_test::Prepare(b.model(), prepared));
  std::vector<std::string> names;
  for (const auto& e : b.model().EquationRecord().equations) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "ZQ_Eqn1", "ZQ_Eqn2", "ZQ_Eqn3", "ZQ_Eqn4", "ZQ_Eqn33", "ZQ_Eqn94",
                       "ZQ_Eqn95", "ZQ_Eqn97", "ZQ_Eqn98", "ZQ_Eqn32", "ZQ_Eqn33", "ZQ_Eqn99",
                       "ZQ_Eqn100", "ZQ_Eqn101", "ZQ_Eqn102", "ZQ_Eqn128"}));
}

// Fewer than one interval: every equation operation refuses, naming the
// model and the value.
TEST(CompressionPath, FewerThanOneIntervalIsRefused) {
  for (int n : {0, -1}) {
    SCOPED_TRACE(n);
    Block b("COMPRINTEGRATION_I3_vapour_one_interval");
    ASSERT_NE(b.block, nullptr);
    ZQ_COMPRINTEGRATION& m = b.model();
    m.NINTERVALS.SetValue(n);
    vandor_test::InstalledMessageLog log;
    EXPECT_LT(m.SetUpEquations(), 0);
    std::vector<double> values(64);
    EXPECT_LT(m.Residuals(values.data(), 0, 0), 0);
    EXPECT_LT(m.Jacobian(values.data(), 0, 0), 0);
    ASSERT_FALSE(log.texts.empty());
    EXPECT_NE(log.texts.back().find("M.CI(1): NINTERVALS is " + std::to_string(n)),
              std::string::npos)
        << log.texts.back();
  }
}

// One group alone: group 6 writes its own entries after those of groups 1
// to 5; an empty group 5 writes nothing; both return the index past all of
// the model's entries.
TEST(CompressionPath, OneGroupAlone) {
  Block b("COMPRINTEGRATION_I4_vapour_delp_direct");
  ASSERT_NE(b.block, nullptr);
  ZQ_COMPRINTEGRATION& m = b.model();
  zek::PreparedObject prepared;
  ASSERT_TRUE(vandor_test::Prepare(m, prepared));
  const int count = m.m_eqnCount;
  std::vector<double> all(count), one(count, 7.0), none(count, 7.0);
  ASSERT_EQ(m.Residuals(all.data(), 0, 0), count);
  EXPECT_EQ(m.Residuals(one.data(), m.m_firstGroup + 6, 0), count);
  EXPECT_EQ(m.Residuals(none.data(), m.m_firstGroup + 5, 0), count);
  for (int k = 0; k < count; ++k) {
    const bool inGroup6 = k >= 4 && k < count - 5;
    EXPECT_EQ(one[k], inGroup6 ? all[k] : 7.0) << k;
    EXPECT_EQ(none[k], 7.0) << k;
  }
}

// The N method's power: a zero pressure ratio under a negative exponent
// (interval 1), then a negative ratio (intervals 1 and 2 share point 2).
TEST(CompressionPath, PowerRuleMessages) {
  Block b("COMPRINTEGRATION_I2_two_phase_n_method");
  ASSERT_NE(b.block, nullptr);
  ZQ_COMPRINTEGRATION& m = b.model();
  zek::PreparedObject prepared;
  ASSERT_TRUE(vandor_test::Prepare(m, prepared));
  std::vector<double> jac(m.m_nzCount);
  vandor_test::InstalledMessageLog log;
  auto count = [&](const char* text) { return machine_test::Count(log, text); };
  m.PRES(2).SetValue(0.0);
  m.NR(1).SetValue(-0.5);
  log.clear();
  m.Jacobian(jac.data(), 0, 0);
  EXPECT_EQ(count(vandor::dsl::kPowerZeroMessage), 1);
  m.PRES(2).SetValue(-1.0);
  log.clear();
  m.Jacobian(jac.data(), 0, 0);
  // Both powers of each interval's ratio.
  EXPECT_EQ(count(vandor::dsl::kPowerNegativeMessage), 4);
}

}  // namespace

namespace {

// The emission of one equation, as op codes and term names: the first
// equation named `name` of the pattern log.
std::string Emitted(const std::vector<std::string>& log, const std::string& name) {
  std::string out;
  for (const std::string& l : model_sheet::section(log, name)) {
    if (l.rfind("AddOp(", 0) == 0) out += l.substr(6, l.find(',') - 6) + " ";
    if (l.rfind("AddTerm(", 0) == 0) out += l.substr(8, l.rfind(',') - 8) + " ";
  }
  return out;
}

TEST(CompressionPath, EmissionSequences) {
  Block b("COMPRINTEGRATION_I2_two_phase_n_method");
  ASSERT_NE(b.block, nullptr);
  zek::PreparedObject prepared;
  zek::Recorder::instance().start();
  ASSERT_TRUE(vandor_test::Prepare(b.model(), prepared));
  zek::Recorder::instance().stop();
  const std::vector<std::string> log = zek::Recorder::instance().log();
  // The product of the point's two variables times the constant factor
  // and the absolute temperature; the integer 1 and the real -1 as terms;
  // the power (24) over the ratio; the sum (44) over 1..NINTERVALS.
  EXPECT_EQ(Emitted(log, "ZQ_Eqn33"),
            "20 21 21 M.CI(1).ZC(1) M.CI(1).RHO(1) 21 21 UEC4 UCF15 19 M.CI(1).TEMP(1) UCF12 21 "
            "M.CI(1).PRES(1) UCF3 ");
  EXPECT_EQ(Emitted(log, "ZQ_Eqn52"),
            "20 21 M.CI(1).RHOV(2) M.CI(1).RHOL(2) 21 M.CI(1).RHO(2) 19 21 M.CI(1).RHOL(2) "
            "M.CI(1).VF(2) 21 M.CI(1).RHOV(2) 20 int 1 M.CI(1).VF(2) ");
  // The head times max(|NR|, 1e-6) (98, 39) against r^min(NR, 0) (99) times
  // r^max(|NR|, 1e-6) - 1.
  EXPECT_EQ(Emitted(log, "ZQ_Eqn96"),
            "20 21 M.CI(1).HEAD(1) 98 39 M.CI(1).NR(1) 9.9999999999999995e-07 21 21 22 UEC4 M.MW 21 "
            "M.CI(1).ZC(1) 19 M.CI(1).TEMP(1) UCF12 21 24 22 M.CI(1).PRES(2) M.CI(1).PRES(1) 99 "
            "M.CI(1).NR(1) 0 19 -1 24 22 M.CI(1).PRES(2) M.CI(1).PRES(1) 98 39 M.CI(1).NR(1) "
            "9.9999999999999995e-07 ");
  EXPECT_EQ(Emitted(log, "ZQ_Eqn128"),
            "20 M.POLYHEAD 44 M.CI(1).HEAD(1) M.CI(1).HEAD(2) M.CI(1).HEAD(3) M.CI(1).HEAD(4) "
            "M.CI(1).HEAD(5) 0 ");
  EXPECT_EQ(Emitted(log, "ZQ_Eqn49"),
            "20 M.CI(1).PFLASH2(1,2).X(\"BENZENE\") M.CI(1).X(2,\"BENZENE\") ");
}

}  // namespace

namespace {

// Entries per statement, each statement taken once over the configurations
// that together write all 128 (a composition tie writes a row per
// component, each of the same count; the head sum has one entry per
// interval besides POLYHEAD).
TEST(CompressionPath, EntriesPerStatement) {
  struct Config {
    const char* name;
    int n;
  };
  std::map<std::string, int> entries;
  for (const Config& c : {Config{"I1_two_phase_direct", 5}, Config{"I2_two_phase_n_method", 5},
                          Config{"I5_free_water", 3}, Config{"I5_three_phase", 3},
                          Config{"I4_vapour_pratio_n_method", 5}}) {
    SCOPED_TRACE(c.name);
    Block b(std::string("COMPRINTEGRATION_") + c.name);
    ASSERT_NE(b.block, nullptr);
    zek::PreparedObject prepared;
    ASSERT_TRUE(vandor_test::Prepare(b.model(), prepared));
    for (const auto& e : b.model().EquationRecord().equations) {
      if (e.name == "ZQ_Eqn128") {
        EXPECT_EQ(e.nonZeroCount, 1 + c.n);
        continue;
      }
      const auto [at, fresh] = entries.emplace(e.name, e.nonZeroCount);
      EXPECT_EQ(at->second, e.nonZeroCount) << e.name;
    }
  }
  entries["ZQ_Eqn128"] = 1 + 1;  // its body taken once
  ASSERT_EQ(entries.size(), 128u);
  const std::map<std::string, int> computed = {
      {"ZQ_Eqn30", 3}, {"ZQ_Eqn31", 3},  {"ZQ_Eqn32", 3}, {"ZQ_Eqn33", 8},  {"ZQ_Eqn52", 7},
      {"ZQ_Eqn53", 5}, {"ZQ_Eqn72", 13}, {"ZQ_Eqn73", 7}, {"ZQ_Eqn92", 13}, {"ZQ_Eqn93", 7},
      {"ZQ_Eqn94", 7}, {"ZQ_Eqn95", 3},  {"ZQ_Eqn96", 13}, {"ZQ_Eqn97", 12}, {"ZQ_Eqn98", 6},
      {"ZQ_Eqn128", 2}};
  int total = 0;
  for (const auto& [name, count] : entries) {
    const auto it = computed.find(name);
    EXPECT_EQ(count, it == computed.end() ? 2 : it->second) << name;  // every other is a tie
    total += count;
  }
  EXPECT_EQ(total, 336);
}

}  // namespace

namespace {

// A phase text outside the four: the interior points have no property
// relations, and the assembly reports the states left without equations.
TEST(CompressionPathBadInput, PhasesOutsideTheFourLeaveTheInteriorOpen) {
  Block b("COMPRINTEGRATION_I6_liquid_only");
  ASSERT_NE(b.block, nullptr);
  flood_test::FixInputs(b.fs, {{"T_IN", 25.0}, {"P_IN", 1.0}, {"P_OUT", 2.0}, {"PEFF", 0.75},
                               {"MW", 40.0}, {"Z(\"BENZENE\")", 0.5}, {"Z(\"TOLUENE\")", 0.5}});
  const zek::SolveResult r = zek::SolveSteadyState(b.fs);
  EXPECT_FALSE(r.ok);
  for (const char* said : {"the system is not square: 22 equations, 28 unknowns",
                           "\n  M.CI(1).TEMP(2)", "\n  M.CI(1).H(2)"})
    EXPECT_NE(r.message.find(said), std::string::npos) << said << " in " << r.message;
}

// Zero or negative pressures and densities, and a zero molar weight: the
// values come out as written (EPS is the only guard, inside the
// logarithms), and the host names model, equation and the row's first
// quantity.
TEST(CompressionPathBadInput, NonFiniteRowsAreNamed) {
  struct Row {
    const char* config;
    const char* member;
    double value;
    const char* named;
  };
  const Row rows[] = {
      {"delp_direct", "MW", 0.0, "M.CI(1): ZQ_Eqn97 [row 7] at M.CI(1).HEAD(1)"},
      {"delp_n_method", "MW", 0.0, "M.CI(1): ZQ_Eqn96 [row 7] at M.CI(1).HEAD(1)"},
      {"delp_direct", "CI(1).PRES(3)", 0.0, "M.CI(1): ZQ_Eqn94 [row 29] at M.CI(1).N(3)"},
      {"delp_direct", "CI(1).PRES(3)", -1.0, "M.CI(1): ZQ_Eqn94 [row 17] at M.CI(1).N(2)"},
      {"delp_direct", "CI(1).RHO(3)", -0.04, "M.CI(1): ZQ_Eqn94 [row 17] at M.CI(1).N(2)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.config) + " " + r.member);
    Block b(std::string("COMPRINTEGRATION_I4_vapour_") + r.config);
    ASSERT_NE(b.block, nullptr);
    zek::PreparedObject prepared;
    ASSERT_TRUE(vandor_test::Prepare(b.model(), prepared));
    ASSERT_TRUE(b.fs.SetValue(std::string("M.") + r.member, KRValue(r.value)));
    std::vector<double> res(static_cast<size_t>(b.model().m_eqnCount));
    testing::internal::CaptureStderr();
    EXPECT_LT(zek::EvaluateResiduals(b.model(), b.model().m_eqnCount, res.data()), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(r.named), std::string::npos) << said;
  }
  // A zero density leaves every residual finite (the logarithms meet +inf
  // and EPS), but not the derivatives of the density ratio's logarithm.
  Block b("COMPRINTEGRATION_I4_vapour_delp_direct");
  ASSERT_NE(b.block, nullptr);
  ZQ_COMPRINTEGRATION& m = b.model();
  zek::PreparedObject prepared;
  ASSERT_TRUE(vandor_test::Prepare(m, prepared));
  m.RHO(3).SetValue(0.0);
  std::vector<double> res(static_cast<size_t>(m.m_eqnCount)), jac(static_cast<size_t>(m.m_nzCount));
  EXPECT_EQ(zek::EvaluateResiduals(m, m.m_eqnCount, res.data()), m.m_eqnCount);
  m.Jacobian(jac.data(), 0, 0);
  EXPECT_GT(std::count_if(jac.begin(), jac.end(), [](double d) { return !std::isfinite(d); }), 0);
}

}  // namespace
