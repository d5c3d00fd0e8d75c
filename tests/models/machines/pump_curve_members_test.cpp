// The pump curve model's class and assignments: the five option types,
// registration, identity, copying, and what the assignments give.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/models/machines/machine_test_support.h"

namespace {

// --- option types ---------------------------------------------------------------------------

using machine_test::ValidTexts;

TEST(CurveOptionTypes, ValidTextsInOrderAndSharedDefaults) {
  using L = std::vector<std::string>;
  // The parentheses around L{...} keep the macro from splitting the list at its commas. The
  // comparison is by position, so a reordered list fails as much as a missing text.
  EXPECT_EQ(ValidTexts<ZQ_CURVEFORMATTYPE>(), (L{"Extended Polynomials", "Polynomials", "Tabular data"}));
  EXPECT_EQ(ValidTexts<ZQ_EFFVARTYPE>(), (L{"Isentropic", "None", "Polytropic"}));
  EXPECT_EQ(ValidTexts<ZQ_FLOWVARTYPE>(), (L{"Flow-Coeff", "Mass-Flow", "Vol-Flow", "Vol-Flow/N"}));
  EXPECT_EQ(ValidTexts<ZQ_INTERPOLATIONTYPE>(), (L{"Harwell", "Hermite", "Linear"}));
  EXPECT_EQ(ValidTexts<ZQ_PERFVARTYPE>(), (L{"Dis-Pressure", "Head", "Head-Coef", "None", "Power",
                                             "Pres-Change", "Pres-Ratio"}));
  ZQ_PERFVARTYPE a, b;
  // Two separate instances must hand out the same default objects, not equal copies.
  EXPECT_EQ(a.ZQ_DefaultVALID(), b.ZQ_DefaultVALID());
  EXPECT_EQ(a.ZQ_DefaultVALUE(), b.ZQ_DefaultVALUE());
  EXPECT_STREQ(a.ZQ_DefaultVALUE()->value().String(), "Head");
  EXPECT_STREQ(ZQ_EFFVARTYPE().v(), "Polytropic");
  EXPECT_STREQ(ZQ_CURVEFORMATTYPE().v(), "Tabular data");
  EXPECT_STREQ(ZQ_FLOWVARTYPE().v(), "Vol-Flow");
  EXPECT_STREQ(ZQ_INTERPOLATIONTYPE().v(), "Harwell");
}

// --- class ------------------------------------------------------------------------------------

TEST(PumpCurveClass, RegistrationOrderAndDescriptions) {
  ZQ_PUMPPERFCURVE m(true);
  // The positions checked below are places in this list. With 148 entries the last index is 147,
  // which is where EFFMAX must stand.
  const auto props = m.Properties();
  // The base's component list, then the model's own 147.
  ASSERT_EQ(props.size(), 148u);
  EXPECT_EQ(props[0]->Name(), "ComponentList");
  EXPECT_EQ(props[1]->Name(), "VNVERSION");
  EXPECT_EQ(props[2]->Name(), "GLOBALPDRIVEN");
  EXPECT_EQ(props[3]->Name(), "PI");
  EXPECT_EQ(props[4]->Name(), "UCF1");
  // Gives -1 for an unknown name. The neighbour checks still fail then: with both names missing,
  // -1 + 1 = 0 is compared with -1.
  auto position = [&](const char* name) {
    for (size_t k = 0; k < props.size(); ++k)
      if (props[k]->Name() == name) return static_cast<int>(k);
    return -1;
  };
  // Together these three checks pin four consecutive entries: CSPEED, the two index sets, then
  // VOLFLOWTAB itself.
  EXPECT_EQ(position("ZQ_VOLFLOWTAB_SET1") + 2, position("VOLFLOWTAB"));
  EXPECT_EQ(position("ZQ_VOLFLOWTAB_SET2") + 1, position("VOLFLOWTAB"));
  EXPECT_EQ(position("CSPEED") + 1, position("ZQ_VOLFLOWTAB_SET1"));
  EXPECT_EQ(position("NCURVES") + 1, position("NPOINTS"));
  EXPECT_EQ(position("ZQ_EFFR_SET1") + 1, position("EFFR"));
  EXPECT_EQ(position("EFFMAX"), 147);
  // The trailing blank is part of the expected text.
  EXPECT_STREQ(m.FindProperty("INTERPOLATIONMETH")->Description(), "Interpolation method ");
  // A property without a description gives a null pointer, not an empty string, hence the
  // comparison with nullptr.
  EXPECT_EQ(m.FindProperty("HEADU")->Description(), nullptr);
  EXPECT_EQ(m.FindProperty("ZQ_COEFE_SET2")->Description(), nullptr);
  EXPECT_STREQ(m.FindProperty("GLOBALPDRIVEN")->Description(), "Simulation is pressure driven");
}

TEST(PumpCurveClass, IdentityAndCopy) {
  ZQ_PUMPPERFCURVE m(true);
  EXPECT_STREQ(ZQ_PUMPPERFCURVE::ZQ_ContainerId(), "Model PUMPPERFCURVE\t2006.5");
  EXPECT_EQ(m.ZQ_DefaultDESCRIPTION(), ZQ_PUMPPERFCURVE::ZQ_ContainerId());
  // The match ignores case but needs the whole identifier: without the tab and version, the next
  // check is false.
  EXPECT_TRUE(m.ContainerDerivesFrom("model pumpperfcurve\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("Model PUMPPERFCURVE"));
  ZQ_PUMPPERFCURVE other(true);
  // Three different numbers, so that a counter copied into the wrong member shows up.
  other.m_firstGroup = 7;
  other.m_eqnCount = 5;
  other.m_nzCount = 19;
  m = other;
  EXPECT_EQ(m.m_firstGroup, 7);
  EXPECT_EQ(m.m_eqnCount, 5);
  EXPECT_EQ(m.m_nzCount, 19);
}

// --- assignments ----------------------------------------------------------------------------------

using Built = model_sheet::Built<ZQ_PUMPPERFCURVE>;

// Sets no options, so the model runs on its own defaults. With empty globals the preparation does
// not build again; a version given in `g` makes it do so.
conformance::Config Plain(pump_test::Globals g = {}, pump_test::Values values = {}) {
  conformance::Config c;
  c.type = "PUMPPERFCURVE";
  c.prepare = pump_test::Prepare(g, values);
  return c;
}

TEST(PumpCurveAssignments, VersionsAndTheEfficiencyFlowCopy) {
  {
    Built b(Plain(), "PUMPPERFCURVE");
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_EQ(b.model->LATESTVERSION.v(), 11.0);
    // The option type alone defaults to "Polytropic"; the assignments replace that with a text of
    // the model's own.
    EXPECT_STREQ(b.model->EFFVAR.v(), "Calculated");
    EXPECT_STREQ(b.model->BLOCKVERSION.v(), "11.1");
    // Copied from the performance flows up to version 11.
    for (int j = 1; j <= 10; ++j)
      EXPECT_EQ(b.get("VOLFLOWTABE(1," + std::to_string(j) + ")"),
                b.get("VOLFLOWTAB(1," + std::to_string(j) + ")"));
    EXPECT_EQ(b.model->FVMAX.v(), (*b.model->FV_IN).UPPER().v());
    EXPECT_EQ(b.model->HEADMAX.v(), 1e20);
    EXPECT_EQ(b.model->EFFMAX.v(), 1.0);
  }
  {
    // The version is set after the first build and taken up by the preparation's second one.
    // LATESTVERSION is the whole part: 11.1 gives 11, 12.1 gives 12.
    Built b(Plain({false, "12.1"}), "PUMPPERFCURVE");
    EXPECT_EQ(b.model->LATESTVERSION.v(), 12.0);
  }
}

// Curve 1 is anchored at FV_IN, HEAD and EFF as the build finds them:
// given after a first build, a second build takes them up.
TEST(PumpCurveAssignments, DefaultCurveIsAnchoredAtTheOperatingPoint) {
  Built b(Plain({}, {}), "PUMPPERFCURVE");
  ASSERT_TRUE(b.result.ok);
  b.set("FV_IN", 80.0);
  b.set("HEAD", 40.0);
  b.set("EFF", 0.7);
  // Setting the three values does not move the curve by itself; the table is recomputed only when
  // the assignments run again.
  ASSERT_TRUE(b.fs.Build().ok);
  const double flows[] = {0.0, 0.1667, 0.3333, 0.5, 0.6667, 0.8333, 1.0, 1.1667, 1.3333, 1.4167};
  for (int i = 1; i <= 10; ++i) {
    // Table indices start at 1, the array at 0. Point 4, for example, is 0.5 * 80 = 40.
    EXPECT_DOUBLE_EQ(b.get("VOLFLOWTAB(1," + std::to_string(i) + ")"), flows[i - 1] * 80.0);
    EXPECT_EQ(b.spec("VOLFLOWTAB(1," + std::to_string(i) + ")"), ZQ_Fixed);
  }
  // Point 7 has the flow factor 1.0, so it carries HEAD and EFF unscaled. Point 1, at zero flow,
  // has the head 1.25 * 40 = 50.
  EXPECT_DOUBLE_EQ(b.get("HEADTAB(1,7)"), 40.0);
  EXPECT_DOUBLE_EQ(b.get("EFFTAB(1,7)"), 0.7);
  EXPECT_DOUBLE_EQ(b.get("HEADTAB(1,1)"), 1.25 * 40.0);
  // The operating speed is left free, so a case solved alone has to fix it, as the PumpSolve tests
  // do.
  EXPECT_EQ(b.spec("ACTSHAFTSPEED"), ZQ_Free);
  EXPECT_EQ(b.spec("REFSHAFTSPEED"), ZQ_Fixed);
  EXPECT_EQ(b.spec("IMPDIAM"), ZQ_Fixed);
}

// Each internal set is given on both passes with one sequence number.
TEST(PumpCurveAssignments, InternalSetsOnBothPasses) {
  ZQ_PUMPPERFCURVE m(true);
  zek::Recorder::instance().start();
  // This single call runs both passes; the recorder is on only around it, so the log holds nothing
  // from construction.
  m.ExecuteAssignments(1000, 0);
  zek::Recorder::instance().stop();
  int first = 0, second = 0;
  for (const std::string& l : zek::Recorder::instance().log()) {
    if (l.rfind("InitialiseInternalIndexSet(", 0) != 0) continue;
    // The efficiency table's set does not match here, because its name has an E before "_SET1".
    if (l.find("ZQ_VOLFLOWTAB_SET1") == std::string::npos) continue;
    // The logged call ends with the sequence number, 5 on both passes, and then the pass.
    const bool pass0 = l.ends_with(", 5, 0)"), pass1 = l.ends_with(", 5, 1)");
    EXPECT_TRUE(pass0 || pass1) << l;
    (pass0 ? first : second)++;
  }
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// --- the option text the model gives itself ---------------------------------------------------------

TEST(PumpCurveOptions, EfficiencyCalculatedIsTheModelsOwnText) {
  Built b(Plain(), "PUMPPERFCURVE");
  ASSERT_TRUE(b.result.ok);
  EXPECT_STREQ(b.model->EFFVAR.v(), "Calculated");
  // A user may leave it and come back to it; other texts stay refused,
  // the message naming path, value and list.
  EXPECT_TRUE(b.fs.SetValue("M.EFFVAR", KRValue("None")));
  // The rebuild must keep the user's "None" and not put the model's own text back.
  ASSERT_TRUE(b.fs.Build().ok);
  EXPECT_STREQ(b.model->EFFVAR.v(), "None");
  EXPECT_TRUE(b.fs.SetValue("M.EFFVAR", KRValue("CALCULATED")));
  ASSERT_TRUE(b.fs.Build().ok);
  // The text is accepted whatever its case and kept as the user spelled it.
  EXPECT_STREQ(b.model->EFFVAR.v(), "CALCULATED");
  EXPECT_FALSE(b.fs.SetValue("M.EFFVAR", KRValue("Guessed")));
  EXPECT_NE(b.fs.Error().find("M.EFFVAR"), std::string::npos) << b.fs.Error();
  EXPECT_NE(b.fs.Error().find("Guessed"), std::string::npos) << b.fs.Error();
  // "Polytropic" was not the value tried, so finding it shows that the message lists the valid
  // texts.
  EXPECT_NE(b.fs.Error().find("Polytropic"), std::string::npos) << b.fs.Error();
  // The extra text belongs to EFFVAR alone; PERFVAR still refuses it.
  EXPECT_FALSE(b.fs.SetValue("M.PERFVAR", KRValue("Calculated")));
}

// Upper bounds read through the attribute, on a top-level stand-in and on
// a member of the model.
TEST(PumpCurveOptions, BoundsAreReadThroughTheirAttributes) {
  Built b(Plain(), "PUMPPERFCURVE");
  // FV_IN is reached through a link and so dereferenced, while HEAD below is a direct member.
  ZQ_FLOW_VOL& fv = *b.model->FV_IN;
  ZQ_Value upper(250.0, 0, ZQ_UserLevel, 0);
  fv.UPPER().Assign(&upper);
  EXPECT_EQ(fv.UPPER().v(), 250.0);
  EXPECT_EQ(fv.UPPER().fv(), 250.0);
  ZQ_Value lower(-3.0, 0, ZQ_UserLevel, 0);
  b.model->HEAD.LOWER().Assign(&lower);
  EXPECT_EQ(b.model->HEAD.LOWER().v(), -3.0);
  EXPECT_EQ(b.model->HEAD.VALUE().v(), b.model->HEAD.v());
  // FVMAX is assigned from FV_IN's upper bound during a build, so the new 250 reaches it only now.
  ASSERT_TRUE(b.fs.Build().ok);
  EXPECT_EQ(b.model->FVMAX.v(), 250.0);
}

}  // namespace
