// Custom reaction kinetics: conformance on every basis, the counts and
// trees, a solved case, and zero divisors of the bases.
#include "models/kinetics/customreaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "tests/support/kinetics_test_support.h"

// C linkage keeps these three names unmangled, so each declaration here must match the model's own
// definition exactly for the test to link.
extern "C" ZQ_ModelType* CUSTOMREACTIONFactory();
extern "C" int _CompatibilityCUSTOMREACTION;
extern "C" int _JacDataCUSTOMREACTION;

namespace {

using namespace kinetics_test;

// A point of plain values, not a solution: MW is 25 though the mixture's would be 0.6 * 18 + 0.4 *
// 32 = 23.6. P is tiny because the partial pressure basis multiplies it by 1e5, which gives 2
// here. `nr` has to match the NR the case is built with, as the reaction elements are named by
// number.
Values PointOf(const char* a, const char* b, int nr = 2) {
  auto at = [](const char* c) { return std::string("(\"") + c + "\")"; };
  Values v = {{"P", 2e-5}, {"RHO", 40.0}, {"MW", 25.0}, {"QTOT", 0.3},
              {"Z" + at(a), 0.6}, {"Z" + at(b), 0.4}, {"MWC" + at(a), 18.0},
              {"MWC" + at(b), 32.0}, {"CONC" + at(a), 2.4}, {"CONC" + at(b), 1.6},
              {"RATE" + at(a), -1.0}, {"RATE" + at(b), 2.0}};
  // Reactions count from 1, and most values scale with r so that a mixed-up index shows: reaction
  // 2 has RATERXN 3, QH -0.1 and COEF 4 for `b`.
  for (int r = 1; r <= nr; ++r) {
    const std::string R = "(" + std::to_string(r) + ")";
    v.insert(v.end(), {{"RATERXN" + R, 1.5 * r},
                       {"QH" + R, -0.05 * r},
                       {"COEF(\"" + std::string(a) + "\"," + std::to_string(r) + ")", -1.0},
                       {"COEF(\"" + std::string(b) + "\"," + std::to_string(r) + ")", 2.0 * r}});
  }
  return v;
}

// One basis and the size it must give. For mole_fraction that is 2 + 2 + 2 + 1 = 7 equations and 4
// + 2 + 10 + 5 = 21 entries; molality without WATER writes no concentration rows, which leaves 5
// and 17.
struct BasisRow {
  const char* name;
  const char* components;
  const char* basis;
  int equations, nonZeros;  // 2 components, 2 reactions
};

// NC + NR + NC + 1 equations when a basis applies; the basis rows carry
// 2, 4, 3, 4, 4 and 4 entries; the rate rows 1; the component rates 1 + 2
// NR; the duty 1 + 2 NR.
const BasisRow kRows[] = {
    {"mole_fraction", kWithWater, "Mole fraction", 7, 4 + 2 + 10 + 5},
    {"mass_fraction", kWithWater, "Mass fraction", 7, 8 + 2 + 10 + 5},
    {"molarity", kWithWater, "MOLARITY", 7, 6 + 2 + 10 + 5},
    {"molality_with_water", kWithWater, "Molality", 7, 8 + 2 + 10 + 5},
    {"molality_without_water", kWithoutWater, "Molality", 5, 0 + 2 + 10 + 5},
    {"partial_pressure", kWithWater, "Partial pressure", 7, 8 + 2 + 10 + 5},
    {"mass_concentration", kWithWater, "Mass concentration", 7, 8 + 2 + 10 + 5},
};

// The initializer runs for its side effect, before main, so the cases are registered by the time
// tests run; the value itself means nothing. It reads kRows, which therefore stays above it.
const bool kRegistered = [] {
  for (const BasisRow& row : kRows)
    conformance::Registration(
        ("CUSTOMREACTION_" + std::string(row.name)).c_str(),
        Case("CUSTOMREACTION", CUSTOMREACTIONFactory, row.components, {{"NR", 2}},
             {{"CBASIS", row.basis}}, {},
             PointOf(FirstOf(row.components), SecondOf(row.components))));
  // With NR at 0 there are no reaction elements to name, so no point is given.
  conformance::Registration("CUSTOMREACTION_no_reactions",
                            Case("CUSTOMREACTION", CUSTOMREACTIONFactory, kWithWater, {{"NR", 0}},
                                 {{"CBASIS", "Molarity"}}, {}, {}));
  return true;
}();

TEST(CustomReaction, EquationAndNonZeroCountsPerBasis) {
  for (const BasisRow& row : kRows) {
    Sheet s("CUSTOMREACTION", CUSTOMREACTIONFactory, row.components);
    ASSERT_EQ(s.Build({{"NR", 2}}, {{"CBASIS", row.basis}}), "") << row.name;
    kinetics_test::ExpectCounts(*s.model, std::string("CUSTOMREACTION ") + row.name,
                                row.equations, row.nonZeros);
  }
  // CBASIS is left unset here, so the counts also pin the default basis.
  Sheet s("CUSTOMREACTION", CUSTOMREACTIONFactory, kWithWater);
  ASSERT_EQ(s.Build({{"NR", 0}}, {}), "");
  kinetics_test::Counts c = kinetics_test::CountsOf(*s.model);
  EXPECT_EQ(c.equations, 2 + 2 + 1);  // the default basis, RATE(c) = 0, QTOT = 0
  // Three entries for each of the two concentration rows, as molarity has; with no reactions, each
  // RATE row and the duty keep only their own variable.
  EXPECT_EQ(c.nonZeros, 6 + 2 + 1);
}

TEST(CustomReaction, ExportsIdentityMembersAndDefaults) {
  EXPECT_EQ(_CompatibilityCUSTOMREACTION, 5);
  EXPECT_EQ(_JacDataCUSTOMREACTION, 22);
  Sheet s("CUSTOMREACTION", CUSTOMREACTIONFactory, kWithWater);
  ASSERT_EQ(s.Build({{"NR", 2}}, {}), "");
  auto& m = static_cast<ZQ_CUSTOMREACTION&>(*s.model);
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model CUSTOMREACTION\t2006.5");
  std::vector<std::string> names;
  for (ZQ_Type* p : m.Properties()) names.push_back(p->Name());
  // The order is compared too, so moving a member in the model fails here as surely as renaming
  // one.
  EXPECT_EQ(names, (std::vector<std::string>{"ComponentList", "UCF12", "UCF3", "UEC4", "WATERID",
                                             "T", "P", "Z", "RHO", "MWC", "V", "RATE", "QTOT",
                                             "NR", "REACTIONS", "CBASIS", "COEF", "QH", "CONC",
                                             "RATERXN", "MW"}));
  EXPECT_EQ((*m.UCF12).v(), 273.15);
  EXPECT_EQ((*m.UCF3).v(), 100000.0);
  EXPECT_EQ((*m.UEC4).v(), 8.31433);
  // Coefficients are fixed at 0 until given, so a component a reaction does not mention takes no
  // part in it.
  EXPECT_EQ(m.COEF("METHANOL", 2).Spec(), ZQ_Fixed);
  EXPECT_EQ(m.COEF("METHANOL", 2).v(), 0.0);
  EXPECT_EQ(m.QH(1).Spec(), ZQ_Fixed);
}

TEST(CustomReaction, MolalityTreeAndTheRatePlaceholder) {
  Sheet s("CUSTOMREACTION", CUSTOMREACTIONFactory, kWithWater);
  ASSERT_EQ(s.Build({{"NR", 1}}, {{"CBASIS", "Molality"}}), "");
  const std::vector<std::string> log = kinetics_test::PatternCalls(*s.model, 100);
  auto calls = CallsOf(log, "ZQ_Eqn4", 1);
  ASSERT_FALSE(calls.empty());
  // The first entry is skipped, hence the check above that there is one. The operands follow 1000
  // * Z(c) / (Z("WATER") * MWC("WATER")), the formula the solved case checks by number.
  EXPECT_EQ(std::vector<std::string>(calls.begin() + 1, calls.end()),
            (std::vector<std::string>{"AddOp(20, 1)", "AddTerm(M.CONC(\"METHANOL\"), 1)",
                                      "AddOp(22, 1)", "AddOp(21, 1)", "AddTerm(1000, 1)",
                                      "AddTerm(M.Z(\"METHANOL\"), 1)", "AddOp(21, 1)",
                                      "AddTerm(M.Z(\"WATER\"), 1)", "AddTerm(M.MWC(\"WATER\"), 1)"}));
  // The rate row holds RATERXN(1) alone, with no concentration in it; this is what drives the
  // rates to zero in the solve below.
  calls = CallsOf(log, "ZQ_Eqn7");
  EXPECT_EQ(std::vector<std::string>(calls.begin() + 1, calls.end()),
            (std::vector<std::string>{"AddOp(1, 2)", "AddTerm(M.RATERXN(1), 2)"}));
}

// The inputs fixed: the concentrations follow the basis, the placeholder
// holds the rates at zero, and with them RATE and QTOT.
TEST(CustomReaction, SolvedConcentrationsRatesAndDuty) {
  struct Solved {
    const char* basis;
    double water, methanol;
  };
  // Mass fraction divides by the MW given, so the two values, 0.432 and 0.512, add up to 0.944 and
  // not 1. In WATER's molality its own Z cancels, leaving 1000 / 18.
  const Solved kSolved[] = {
      {"Mass fraction", 0.6 * 18.0 / 25.0, 0.4 * 32.0 / 25.0},
      {"Molality", 1000.0 / 18.0, 1000.0 * 0.4 / (0.6 * 18.0)},
      {"Partial pressure", 0.6 * 1.5 * 1e5, 0.4 * 1.5 * 1e5},
      {"Mass concentration", 0.6 * 40.0 * 18.0, 0.4 * 40.0 * 32.0},
  };
  for (const Solved& x : kSolved) {
    Sheet s("CUSTOMREACTION", CUSTOMREACTIONFactory, kWithWater);
    ASSERT_EQ(s.Build({{"NR", 2}}, {{"CBASIS", x.basis}}), "");
    // With these fixed, and COEF and QH fixed by default, the unknowns are two each of CONC,
    // RATERXN and RATE, and QTOT: seven for seven equations.
    s.Fix({{"T", 80.0}, {"P", 1.5}, {"V", 2.0}, {"RHO", 40.0}, {"MW", 25.0},
           {"MWC(\"WATER\")", 18.0}, {"MWC(\"METHANOL\")", 32.0}, {"Z(\"WATER\")", 0.6},
           {"Z(\"METHANOL\")", 0.4}});
    // RATERXN and RATE start away from zero, so the zeros checked below come from the solve and
    // not from untouched defaults. COEF and QH are nonzero so that only a zero rate can cancel
    // their products.
    s.Set({{"COEF(\"WATER\",1)", -1.0}, {"QH(2)", -0.4}, {"RATERXN(1)", 3.0}, {"RATE(\"WATER\")", 7.0}});
    zek::SolveResult result = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(result.ok) << x.basis << ": " << result.message;
    // The tolerance is relative because the expected values run from 0.432 to 90000.
    EXPECT_NEAR(s.Get("CONC(\"WATER\")"), x.water, 1e-9 * x.water) << x.basis;
    EXPECT_NEAR(s.Get("CONC(\"METHANOL\")"), x.methanol, 1e-9 * x.methanol) << x.basis;
    EXPECT_EQ(s.Get("RATERXN(1)"), 0.0);
    EXPECT_EQ(s.Get("RATE(\"WATER\")"), 0.0);
    EXPECT_EQ(s.Get("QTOT"), 0.0);
  }
}

TEST(CustomReaction, ZeroDivisorsOfTheBasesStopWithAMessage) {
  struct Bad {
    const char* basis;
    Values values;
    const char* named;
  };
  // Only bases that divide by an input appear; partial pressure and mass concentration just
  // multiply. For molality a zero Z("WATER") is enough to make the whole divisor zero, and the
  // message names the product.
  const Bad kBad[] = {
      {"Mass fraction", {{"MW", 0.0}}, "MW is zero"},
      {"Molality", {{"Z(\"WATER\")", 0.0}}, "Z(\"WATER\") * MWC(\"WATER\") is zero"},
  };
  for (const Bad& b : kBad) {
    Sheet s("CUSTOMREACTION", CUSTOMREACTIONFactory, kWithWater);
    ASSERT_EQ(s.Build({{"NR", 1}}, {{"CBASIS", b.basis}}), "");
    kinetics_test::ExpectEvaluationStops(s, b.values, b.named);
  }
}

}  // namespace
