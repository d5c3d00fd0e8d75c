// The relief valve block's equations as the host receives them: the
// procedure sites with their identifiers and flags, the flow-direction
// links under reverse flow, the purge's trace loop, the values and
// entries the block's rows fix (inlet volume fraction and two-phase
// discharge coefficient, Reynolds number, the max and min ties, the power
// rule), and the counts without components.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "models/relief/psv_base/psv_base.h"
#include "tests/support/model_sheet.h"
#include "tests/support/message_log.h"

namespace {

using Block = model_sheet::Built<ZQ_PSV_BASE>;

std::string Plain(const std::string& name) { return name.substr(0, name.find('[')); }

// name -> (identifier, flag, group offset)
using Site = std::tuple<int, int, int>;

TEST(PsvBaseEquations, ProcedureSitesCarryTheirIdentifiersFlagsAndGroups) {
  const std::map<std::string, Site> expected = {
      {"ZQ_Eqn193", {331977224, 0, 193}},       {"Molecular_weight_in", {331987288, 0, 195}},
      {"ZQ_Eqn228", {331989968, 0, 195}},       {"ZQ_Eqn230", {331991144, 0, 195}},
      {"ZQ_Eqn240", {331998512, 1, 197}},       {"ZQ_Eqn241", {331999136, 1, 197}},
      {"ZQ_Eqn243", {332000688, 1, 197}},       {"ZQ_Eqn247", {332004864, 1, 197}},
      {"ZQ_Eqn249", {332006536, 1, 197}},       {"ZQ_Eqn250", {332007160, 1, 197}},
      {"ZQ_Eqn252", {332008456, 1, 197}},       {"ZQ_Eqn254", {332009440, 1, 198}},
      {"ZQ_Eqn264", {332017880, 1, 198}},       {"VapHeatCapConP", {332026408, 1, 204}},
      {"VapHeatCapConV", {332027096, 1, 204}},  {"ZQ_Eqn319", {332048808, 0, 206}},
  };
  std::set<std::string> seen;
  for (const char* c :
       {"PSV_BASE_R1_1_defaults", "PSV_BASE_R1_2_vapour", "PSV_BASE_R1_3_vapour_user_viscosity",
        "PSV_BASE_R1_4_liquid", "PSV_BASE_R1_5_two_phase", "PSV_BASE_R1_5_two_phase_user_viscosities",
        "PSV_BASE_R1_6_three_phase", "PSV_BASE_R1_7_purge_two_phase"}) {
    SCOPED_TRACE(c);
    Block b(model_sheet::Case(c), "PSV_BASE");
    ASSERT_TRUE(b.result.ok);
    b.names();
    for (const auto& e : b.model->EquationRecord().equations) {
      if (!e.procedure || e.name.find('.') != std::string::npos) continue;
      const std::string name = Plain(e.name);
      auto it = expected.find(name);
      ASSERT_NE(it, expected.end()) << e.name;
      EXPECT_EQ(Site(e.eqnId, e.flag, e.group - b.model->m_firstGroup), it->second) << e.name;
      seen.insert(name);
    }
  }
  EXPECT_EQ(seen.size(), expected.size());
}

// The names of the equations of group +k, in the order sent.
std::vector<std::string> GroupNames(Block& b, int k) {
  std::vector<std::string> out;
  for (const auto& e : b.model->EquationRecord().equations)
    if (e.group == b.model->m_firstGroup + k) out.push_back(e.name);
  return out;
}

TEST(PsvBaseEquations, ReverseFlowTiesThePortsByDirection) {
  Block b(model_sheet::Case("PSV_BASE_R1_8_reverse_forward"), "PSV_BASE");
  ASSERT_TRUE(b.result.ok);
  zek::Recorder::instance().start();
  b.names();
  zek::Recorder::instance().stop();
  // Both branches, on the same rows, the condition between them.
  std::vector<std::string> calls;
  bool inside = false;
  for (const std::string& l : zek::Recorder::instance().log()) {
    if (l.rfind("AddEquation(\"ZQ_Eqn194\"", 0) == 0) inside = true;
    if (l.rfind("AddEquation(\"Molecular_weight_in", 0) == 0) break;
    if (!inside) continue;
    if (l.rfind("AddEquation(", 0) == 0)
      calls.push_back(l.substr(13, l.find('"', 13) - 13) + "@" +
                      l.substr(l.find(", ") + 2, l.rfind(", ") - l.find(", ") - 2));
    else if (l.rfind("AddConditional", 0) == 0 || l.rfind("AddCondExpress", 0) == 0 ||
             l.rfind("EndCondExpress", 0) == 0)
      calls.push_back(l.substr(0, l.find('(')));
  }
  const int c0 = b.equation("ZQ_Eqn194")->index;
  auto at = [&](const char* n, int k) { return std::string(n) + "@" + std::to_string(c0 + k); };
  const std::vector<std::string> expected = {
      at("ZQ_Eqn194", 0),  at("ZQ_Eqn195", 1),  at("ZQ_Eqn196", 2),  at("ZQ_Eqn196", 3),
      at("ZQ_Eqn197", 4),  at("ZQ_Eqn198", 5),  at("ZQ_Eqn199", 6),  at("ZQ_Eqn200", 7),
      at("ZQ_Eqn200", 8),  at("ZQ_Eqn201", 9),  at("ZQ_Eqn202", 10), at("ZQ_Eqn203", 11),
      at("ZQ_Eqn204", 12), at("ZQ_Eqn204", 13), "AddConditional",     "AddCondExpress",
      "EndCondExpress",    at("ZQ_Eqn205", 0),  at("ZQ_Eqn206", 1),  at("ZQ_Eqn207", 2),
      at("ZQ_Eqn207", 3),  at("ZQ_Eqn208", 4),  at("ZQ_Eqn209", 5),  at("ZQ_Eqn210", 6),
      at("ZQ_Eqn211", 7),  at("ZQ_Eqn211", 8),  at("ZQ_Eqn212", 9),  at("ZQ_Eqn213", 10),
      at("ZQ_Eqn214", 11), at("ZQ_Eqn215", 12), at("ZQ_Eqn215", 13), "AddConditional"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(model_sheet::Tree(*b.equation("ZQ_Eqn207")), "20 OUT_P.ZREV(\"BENZENE\") Z(\"BENZENE\")");
  EXPECT_EQ(model_sheet::Tree(*b.equation("ZQ_Eqn210")), "20 IN_F.TREV T_OUT");
  // Flow-driven: the plain ties, no condition.
  Block plain(model_sheet::Case("PSV_BASE_R1_9_reverse_flow_driven"), "PSV_BASE");
  plain.names();
  EXPECT_EQ(GroupNames(plain, 194),
            (std::vector<std::string>{"ZQ_Eqn216", "ZQ_Eqn217", "ZQ_Eqn218", "ZQ_Eqn218",
                                      "ZQ_Eqn219", "ZQ_Eqn220", "ZQ_Eqn221", "ZQ_Eqn222",
                                      "ZQ_Eqn222", "ZQ_Eqn223"}));
}

TEST(PsvBaseEquations, PurgeTraceCopiesEveryComponentButNitrogen) {
  Block b(model_sheet::Case("PSV_BASE_R1_7_purge_vapour"), "PSV_BASE");
  ASSERT_TRUE(b.result.ok);
  b.names();
  std::vector<std::string> trace;
  for (const auto& e : b.model->EquationRecord().equations) {
    if (e.group != b.model->m_firstGroup + 198) continue;
    if (e.name == "ZQ_Eqn263") trace.push_back(model_sheet::Tree(e));
    if (Plain(e.name) == "ZQ_Eqn264") trace.push_back("copy " + std::to_string(e.eqnId));
    if (e.name == "ZQ_Eqn265") trace.push_back(model_sheet::Tree(e));
  }
  EXPECT_EQ(trace, (std::vector<std::string>{
                       "20 Z_TRACE(\"N2\") 21 r0.0001 Z(\"N2\")",
                       "20 Z_TRACE(\"CH4\") 21 r0.0001 Z(\"CH4\")", "copy 332017880",
                       "20 Z_TRACE(\"C2H6\") 21 r0.0001 Z(\"C2H6\")", "copy 332017880",
                       "19 r-1 44 Z_PURGE(\"N2\") Z_PURGE(\"CH4\") Z_PURGE(\"C2H6\") 0"}));
  // No purge without nitrogen, nor for a liquid.
  Block none(model_sheet::Case("PSV_BASE_R1_1_defaults"), "PSV_BASE");
  none.names();
  EXPECT_EQ(GroupNames(none, 198),
            (std::vector<std::string>{"Flow_balance", "Component_balance", "Component_balance",
                                      "Enthapy_balance"}));
}

TEST(PsvBaseEquations, VolumeFractionAndDischargeCoefficientEntries) {
  Block b(model_sheet::Case("PSV_BASE_R1_1_defaults"), "PSV_BASE");
  ASSERT_TRUE(b.result.ok);
  b.names();
  const double vf = 0.4, lf = 0.6, rv = 0.2, rl = 9.0, e0 = 0.7, av = 0.81, al = 0.57;
  b.set("E0", e0);
  // Written multiplied out (no pole where VF + LF RHOV / RHOL is small):
  // E0 (VF + LF RHOV / RHOL) = VF.
  const double d = vf + lf * rv / rl;
  EXPECT_NEAR(b.residual("InletVolumeFraction"), e0 * d - vf, 1e-15);
  const std::vector<double> e = b.entries("InletVolumeFraction");
  const std::vector<double> want = {d, e0, e0 * rv / rl, e0 * lf / rl, -e0 * lf * rv / (rl * rl), -1.0};
  ASSERT_EQ(e.size(), want.size());
  for (size_t k = 0; k < e.size(); ++k) EXPECT_NEAR(e[k], want[k], 1e-14) << k;
  EXPECT_EQ(b.entries("DischargeCoeff2p"), (std::vector<double>{1.0, -e0, -av, -(1 - e0), al}));
  EXPECT_NEAR(b.residual("DischargeCoeff2p"), 0.8 - (av * e0 + al * (1 - e0)), 1e-15);
}

TEST(PsvBaseEquations, ReynoldsNumberAndTheExponentFloor) {
  Block b(model_sheet::Case("PSV_BASE_R1_2_vapour"), "PSV_BASE");
  ASSERT_TRUE(b.result.ok);
  b.names();
  // RE = 1273.1 FM / (3600 D0 VISMX) closes the Reynolds row.
  const double c = 0.0007854842510407667, fm = 3000.0, d0 = 0.1, mu = 0.3;
  b.set("RE", fm / (c * d0 * 3600.0 * mu));
  EXPECT_NEAR(b.residual("ZQ_Eqn251"), 0.0, 1e-12);
  EXPECT_NEAR(b.get("RE"), 1273.1 * fm / (3600.0 * d0 * mu), 1e-6);
  // max(1.00001, CP_V / CV_V): at the tie both sides take the seed; below
  // the floor the ratio's terms get nothing.
  struct Floor {
    double cp, cv;
    std::vector<double> entries;
  } floors[] = {{100001.0, 100000.0, {1.0, -1.0 / 100000.0, 100001.0 / 1e10}},
                {1.0, 1.0, {1.0, 0.0, 0.0}},
                {40.0, 30.0, {1.0, -1.0 / 30.0, 40.0 / 900.0}}};
  for (const Floor& f : floors) {
    b.set("CP_V", f.cp);
    b.set("CV_V", f.cv);
    const std::vector<double> e = b.entries("ZQ_Eqn285");
    ASSERT_EQ(e.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(e[k], f.entries[k], 1e-15) << f.cp << " " << k;
  }
}

TEST(PsvBaseEquations, ExitPressureRatioTiesAtOne) {
  Block b(model_sheet::Case("PSV_BASE_R1_1_defaults"), "PSV_BASE");
  ASSERT_TRUE(b.result.ok);
  b.names();
  const double p0 = 5.2;
  // min(OUT_P.P / P0, 1.0): below and at 1 the ratio's terms take the
  // seed, above it the literal alone (no entry).
  for (double p : {1.0, p0, 6.0}) {
    b.set("OUT_P.P", p);
    const bool ratio = p <= p0;
    EXPECT_NEAR(b.residual("ZQ_Eqn314"), b.get("ETA_A") - std::min(p / p0, 1.0), 1e-15);
    EXPECT_EQ(b.entries("ZQ_Eqn314"),
              (std::vector<double>{1.0, ratio ? -1.0 / p0 : 0.0, ratio ? p / (p0 * p0) : 0.0}))
        << p;
  }
}

TEST(PsvBaseEquations, PowersOfTheStaticPressure) {
  Block b(model_sheet::Case("PSV_BASE_R1_2_vapour"), "PSV_BASE");
  ASSERT_TRUE(b.result.ok);
  b.names();
  vandor_test::InstalledMessageLog messages;
  // A zero base: zero value, no message, no entry but B's.
  b.set("P", 0.0);
  EXPECT_EQ(b.entries("ZQ_Eqn287"), (std::vector<double>{1.0, 0.0, 0.0, 0.0}));
  EXPECT_TRUE(messages.texts.empty()) << messages.Said();
  // A negative base: each power's exponent reports it once.
  b.set("P", -1.0);
  b.entries("ZQ_Eqn287");
  EXPECT_EQ(messages.texts,
            (std::vector<std::string>(
                2, "Calculating analytic derivative: left of 'raise to power of' must not be negative")));
  // Away from zero: the closed form of rows 287 and 288 at P = 5 bar.
  messages.clear();
  b.set("P", 5.0);
  const double x = 5.0 / 1e-3, k = 1.3;  // UCF8 at 1e-3 in this case
  EXPECT_NEAR(b.residual("ZQ_Eqn287"), 2.5 - 2 * std::pow(x, 1 / k), 1e-9);
  EXPECT_NEAR(b.residual("ZQ_Eqn288"), 3.0 - std::pow(x, (k - 1) / k), 1e-9);
  EXPECT_TRUE(messages.texts.empty());
}

TEST(PsvBaseEquations, NoComponentsLeaveEveryComponentLoopEmpty) {
  conformance::Config c = model_sheet::Case("PSV_BASE_R1_2_vapour");
  c.components = "";
  c.values.clear();
  Block b(c, "PSV_BASE");
  ASSERT_TRUE(b.result.ok);
  const std::vector<std::string> names = b.names();
  for (const char* n : {"ZQ_Eqn3", "ZQ_Eqn49", "ZQ_Eqn134", "ZQ_Eqn330"})
    EXPECT_EQ(std::count(names.begin(), names.end(), n), 0) << n;
  // The heat-capacity procedures get a composition of no elements: their
  // one equation holds the output, T0 and P0.
  const auto* cp = b.equation("VapHeatCapConP[1]");
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->nonZeroCount, 3);
  EXPECT_EQ(b.prepared.equations, static_cast<int>(names.size()));
}

TEST(PsvBaseEquations, ReverseFlowRefusesPortListsOfUnequalSize) {
  conformance::Config c = model_sheet::Case("PSV_BASE_R1_8_reverse_forward");
  c.options.push_back({"OUT_P.ComponentList", KRValue("Short")});
  c.values.clear();
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (!built) fs.ComponentList("Short").SetComponents("BENZENE\"");
  };
  Block b(c, "PSV_BASE");
  ASSERT_TRUE(b.result.ok);
  vandor_test::InstalledMessageLog messages;
  EXPECT_FALSE(zek::PrepareObject(*b.model, b.prepared, b.error));
  // The feed meets the block's list in two components, the product in one.
  EXPECT_NE(messages.Said().find("conditional ZQ_If9 of M has 13 equations in its first branch "
                                 "and 12 in its second"),
            std::string::npos)
      << messages.Said();
}

}  // namespace
