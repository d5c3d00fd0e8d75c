// What the relief flow methods register and assign when a flowsheet
// builds them: identity, the descriptions the host shows, and the default
// assignments in sequence order (a build makes two rounds; one is
// compared).
#include <gtest/gtest.h>

#include "tests/models/relief/relief_test_support.h"

namespace {

// Each table row names a model type together with the text its build should leave in the call
// recorder, and a single loop plays the rows one at a time. For a row, the type is added as "M" to
// a new two-component flowsheet and built while the recorder runs, so registrations and
// assignments end up as text lines in one log. After recording stops, the model is asked for its
// identity, the registrations are searched for the listed ones, and the assignments are filtered
// and compared in order. The recorder is one shared instance, so the checks need a log that holds
// the current row alone.
struct Case {
  // Used twice: as the name AddModel looks up and as the first argument expected in every
  // AddProperty line of the row.
  const char* type;
  // The tab is part of the identity. The text is compared exactly as it stands, and once more in
  // lower case.
  const char* identity;
  // Each entry is the middle of a recorded call: the quoted name, then the quoted description or a
  // bare null. The type before it and the ", 0, 0" after it are added by the loop. Registrations
  // left out of this list are not reported, and their order is not checked.
  std::vector<std::string> properties;  // some of the registrations
  // Each entry is the text between the parentheses of a recorded Assign call, target first. This
  // list must be complete, since both its length and its order are checked: a new default in a
  // model needs its line here at the right place.
  std::vector<std::string> assignments;  // one round, in order
};

TEST(ReliefMembers, RegistrationAndDefaultAssignments) {
  // Numbers are matched as text, so they must be spelled with the digits the recorder prints: 0.4
  // stands as 0.40000000000000002 and 1e-5 as 1.0000000000000001e-05. The last number of an entry
  // never falls down a list, and the two components of one variable share it, as with M.Y at 4 in
  // PSV_VAP, BENZENE before TOLUENE.
  const Case cases[] = {
      {"PSV_SIMPLE",
       "Model PSV_SIMPLE\t2006.5",
       {"\"DPMAX\", \"Pressure drop upper limit (bar)\"", "\"DPMIN\", null",
        "\"PDROPC\", \"Limited pressure drop\"", "\"AREA_RATIO\", null"},
       {"DPMAX, 5000, 0, 1000, 1", "DPMIN, 0, 0, 1000, 2", "EPS, 1.0000000000000001e-05, 0, 1000, 3",
        "UCF8, 1.0000000000000001e-05, 0, 1000, 4"}},
      {"PSV_VAP",
       "Model PSV_VAP\t2006.5",
       {"\"K\", \"Isentropic exponent\"", "\"CP_V\", \"Molar vapor heat capacity, con P\"",
        "\"CV_V\", \"Molar vapor heat capacity, con V\"",
        "\"CRITICAL_FLOW\", \"Critical flow flag (1=critical)\"", "\"PSI_SQ\", \"Flow function\""},
       {"EPS, 1.0000000000000001e-05, 0, 1000, 1", "UCF8, 1.0000000000000001e-05, 0, 1000, 2",
        "M.K.LOWER, 1.0000100000000001, 0, 1000, 3", "M.Y(\"BENZENE\"), 0.5, 0, 1000, 4",
        "M.Y(\"TOLUENE\"), 0.5, 0, 1000, 4", "M.CP_V, 1, 0, 1000, 5", "M.CV_V, 1, 0, 1000, 6",
        "M.ETA.LOWER, 0.0001, 0, 1000, 7", "M.ETA_CRIT, 1, 0, 1000, 8",
        "M.ETA_CRIT.LOWER, 0.0001, 0, 1000, 9", "M.K, 1.3999999999999999, 0, 1000, 10"}},
      {"PSV_SUBCOOLED",
       "Model PSV_SUBCOOLED\t2006.5",
       {"\"VALIDPHASES\", \"Valid phases\"", "\"POLYMERPROP\", null",
        "\"BETA\", \"Molar ratio of first liquid phase to total liquid\"",
        "\"P_SAT\", \"Saturation pressure at inlet conditions\"", "\"SEGMENTS\", null"},
       {"BAR_TO_N_M2, 100000, 0, 1000, 1", "GJ_TO_KJ, 1000000, 0, 1000, 2",
        "UCF12, 273.14999999999998, 0, 1000, 3", "M.POLYMERPROP, \"No\", 0, 1000, 4",
        "M.GC.LOWER, 0, 0, 1000, 5", "M.G2.LOWER, 0, 0, 1000, 6",
        "M.X(\"BENZENE\"), 0.5, 0, 1000, 7", "M.X(\"TOLUENE\"), 0.5, 0, 1000, 7",
        "M.X1(\"BENZENE\"), 0.5, 0, 1000, 8", "M.X1(\"TOLUENE\"), 0.5, 0, 1000, 8",
        "M.X2(\"BENZENE\"), 0.5, 0, 1000, 9", "M.X2(\"TOLUENE\"), 0.5, 0, 1000, 9",
        // A liquid and its vapour apart at the start, the test value of
        // the start's OMEGA.
        "M.HV, 0.029999999999999999, 0, 1000, 10", "M.V_L0, 0.002, 0, 1000, 11",
        "M.V_V0, 0.40000000000000002, 0, 1000, 12", "M.TEST_CONDITION, 0.5, 0, 1000, 13"}},
      {"PSV_SW",
       "Model PSV_SW\t2006.5",
       {"\"EPS\", null", "\"P_T0\", \"Inlet vapor pressure\"", "\"T0\", \"Inlet temperature\"",
        "\"BETA\", \"Molar ratio of the first liquid phase to the total liquid mixture\"",
        "\"ETA_CRIT_2P\", \"2-phase critical pressure ratio\"",
        "\"CP_V\", \"Molar vapor heat capacity, const. P\"", "\"SMOMC\", null"},
       {"EPS, 1.0000000000000001e-05, 0, 1000, 1", "LARGE, 1e+30, 0, 1000, 2", "ONE, 1, 0, 1000, 3",
        "UCF12, 273.14999999999998, 0, 1000, 4", "UCF3, 100000, 0, 1000, 5", "ZERO, 0, 0, 1000, 6",
        "M.GJ_TO_MJ.VALUE, 1000, 0, 1000, 7", "M.MJ_TO_J.VALUE, 1000000, 0, 1000, 8",
        "M.KJ_TO_J.VALUE, 1000, 0, 1000, 9", "M.POLYMERPROP, \"No\", 0, 1000, 10",
        "M.ETA.LOWER, 0.0001, 0, 1000, 11", "M.ETA_CRIT, 1, 0, 1000, 12",
        "M.ETA_CRIT.LOWER, 0.0001, 0, 1000, 13", "M.ETA_CRIT_LIQ, 1, 0, 1000, 14",
        "M.ETA_CRIT_2P, 1, 0, 1000, 15", "M.ETA_CRIT_VAP, 1, 0, 1000, 16", "M.CP_V, 40, 0, 1000, 17",
        "M.CV_V, 32, 0, 1000, 18", "M.X(\"BENZENE\"), 0.5, 0, 1000, 19",
        "M.X(\"TOLUENE\"), 0.5, 0, 1000, 19", "M.X1(\"BENZENE\"), 0.5, 0, 1000, 20",
        "M.X1(\"TOLUENE\"), 0.5, 0, 1000, 20", "M.X2(\"BENZENE\"), 0.5, 0, 1000, 21",
        "M.X2(\"TOLUENE\"), 0.5, 0, 1000, 21", "M.Y(\"BENZENE\"), 0.5, 0, 1000, 22",
        "M.Y(\"TOLUENE\"), 0.5, 0, 1000, 22",
        // A liquid and its vapour apart at the start, and a liquid inlet's
        // mixture.
        "M.HV, 0.029999999999999999, 0, 1000, 23", "M.DH_V0, 0.59999999999999998, 0, 1000, 24",
        "M.V_L0, 0.002, 0, 1000, 25", "M.V_V0, 0.0050000000000000001, 0, 1000, 26",
        "M.K, 1.25, 0, 1000, 27", "M.X0, 0, 0, 1000, 28", "M.V_0, 0.002, 0, 1000, 29",
        "M.OMIGA_GAS, 0, 0, 1000, 30"}},
      {"PSV_HFF",
       "Model PSV_HFF\t2006.5",
       {"\"INITIALIZE\", null", "\"G2\", \"Mass flux\"",
        "\"P_CRIT\", \"Critical outlet pressure\"",
        "\"CHEMISTRYNAME\", \"Name of the Global Structure of Electrolyte Chemistry Information\"",
        "\"TRUECOMPS\", \"Flash uses True Components\"", "\"ZQ_ENTR_A3_SET1\", null"},
       {"EPS, 1.0000000000000001e-05, 0, 1000, 1",
        "LARGE, 1e+30, 0, 1000, 2",
        "ONE, 1, 0, 1000, 3",
        "UCF12, 273.14999999999998, 0, 1000, 4",
        "UCF3, 100000, 0, 1000, 5",
        "ZERO, 0, 0, 1000, 6",
        "M.GJ_TO_MJ.VALUE, 1000, 0, 1000, 10",
        "M.MJ_TO_J.VALUE, 1000000, 0, 1000, 11",
        "M.KJ_TO_J.VALUE, 1000, 0, 1000, 12",
        "M.POLYMERPROP, \"No\", 0, 1000, 13",
        "M.Z(\"BENZENE\"), 0.5, 0, 1000, 14",
        "M.Z(\"TOLUENE\"), 0.5, 0, 1000, 14",
        "M.X(\"BENZENE\"), 0.5, 0, 1000, 15",
        "M.X(\"TOLUENE\"), 0.5, 0, 1000, 15",
        "M.X1(\"BENZENE\"), 0.5, 0, 1000, 16",
        "M.X1(\"TOLUENE\"), 0.5, 0, 1000, 16",
        "M.X2(\"BENZENE\"), 0.5, 0, 1000, 17",
        "M.X2(\"TOLUENE\"), 0.5, 0, 1000, 17",
        "M.Y(\"BENZENE\"), 0.5, 0, 1000, 18",
        "M.Y(\"TOLUENE\"), 0.5, 0, 1000, 18",
        "M.G2.LOWER, 0, 0, 1000, 19",
        "M.GC.LOWER, 0, 0, 1000, 20",
        "M.ETA_CRIT, 1, 0, 1000, 21",
        "M.ETA_CRIT.LOWER, 1e-08, 0, 1000, 22",
        "M.GENVC(\"BENZENE\"), 0, 0, 1000, 23",
        "M.GENVC(\"TOLUENE\"), 0, 0, 1000, 23",
        "M.TRUECOMPS, \"No\", 0, 1000, 24",
        // The relations of blocks 48 to 50 and 56 at the default values.
        "M.V_L0, 0.002, 0, 1000, 28",
        "M.V_V0, 0.40000000000000002, 0, 1000, 29",
        "M.X0, 0.5, 0, 1000, 30",
        "M.DS0, 0, 0, 1000, 31",
        "M.G2.SPEC, spec 1, 0, 1000, 34",
        "M.GC.SPEC, spec 1, 0, 1000, 35"}},
      {"PSV_HEMD",
       "Model PSV_HEMD\t2006.5",
       {"\"HEM_A\", \"HEM a coefficient\"", "\"HEM_A1\", \"HEM a coefficient\"",
        "\"HEM_ETA\", null", "\"MWVA\", \"Reference vapor molar wt.\"",
        "\"BETAA\", \"Reference molar ratio of first liquid phase to total liquid\"",
        "\"SV0\", \"Vapor entropy\"", "\"ZQ_ENTR_EA2_SET1\", null"},
       {"EPS, 1.0000000000000001e-05, 0, 1000, 1", "UCF3, 100000, 0, 1000, 2",
        "M.GJ_TO_MJ.VALUE, 1000, 0, 1000, 6", "M.MJ_TO_J.VALUE, 1000000, 0, 1000, 7",
        "M.KJ_TO_J.VALUE, 1000, 0, 1000, 8", "M.Z(\"BENZENE\"), 0.5, 0, 1000, 9",
        "M.Z(\"TOLUENE\"), 0.5, 0, 1000, 9", "M.X(\"BENZENE\"), 0.5, 0, 1000, 10",
        "M.X(\"TOLUENE\"), 0.5, 0, 1000, 10", "M.X1(\"BENZENE\"), 0.5, 0, 1000, 11",
        "M.X1(\"TOLUENE\"), 0.5, 0, 1000, 11", "M.X2(\"BENZENE\"), 0.5, 0, 1000, 12",
        "M.X2(\"TOLUENE\"), 0.5, 0, 1000, 12", "M.Y(\"BENZENE\"), 0.5, 0, 1000, 13",
        "M.Y(\"TOLUENE\"), 0.5, 0, 1000, 13", "M.G2.LOWER, 0, 0, 1000, 14",
        "M.GC.LOWER, 0, 0, 1000, 15", "M.ETA_CRIT, 1, 0, 1000, 16",
        "M.ETA_CRIT.LOWER, 0.0001, 0, 1000, 17", "M.GENVC(\"BENZENE\"), 0, 0, 1000, 18",
        "M.GENVC(\"TOLUENE\"), 0, 0, 1000, 18", "M.TRUECOMPS, \"No\", 0, 1000, 19",
        "M.G2.SPEC, spec 1, 0, 1000, 25", "M.GC.SPEC, spec 1, 0, 1000, 26",
        "M.POLYMERPROP, \"No\", 0, 1000, 27"}},
      {"PSV_SPECVOLC",
       "Model PSV_SPECVOLC\t2006.5",
       {"\"SIM_ALPHA\", \"Simpson alpha factor\"", "\"SIM_BETA\", \"Simpson beta factor\"",
        "\"P_T0\", \"Inlet vapor pressure\"", "\"V_A\", \"Specific mass volume\"",
        "\"BETAE2\", \"Molar ratio of first liquid phase to total liquid\"",
        "\"FP3\", \"Internal true flow at point 3\"",
        "\"GENP1\", \"Electrolyte chemistry component generation rate at point 1\"",
        "\"ZQ_ENTR_3P3_SET1\", null"},
       {"EPS, 1.0000000000000001e-05, 0, 1000, 1", "LARGE, 1e+30, 0, 1000, 2", "ONE, 1, 0, 1000, 3",
        "UCF12, 273.14999999999998, 0, 1000, 4", "UCF3, 100000, 0, 1000, 5", "ZERO, 0, 0, 1000, 6",
        "M.GJ_TO_MJ.VALUE, 1000, 0, 1000, 16", "M.MJ_TO_J.VALUE, 1000000, 0, 1000, 17",
        "M.KJ_TO_J.VALUE, 1000, 0, 1000, 18", "M.Z(\"BENZENE\"), 0.5, 0, 1000, 19",
        "M.Z(\"TOLUENE\"), 0.5, 0, 1000, 19", "M.SIM_BETA.LOWER, 1.0000000000000001e-05, 0, 1000, 20",
        "M.SIM_ALPHA_X.LOWER, 1.0000000000000001e-05, 0, 1000, 21",
        "M.SIM_BETA_X.LOWER, 1.0000000000000001e-05, 0, 1000, 22",
        "M.SIM_BETA_X.UPPER, 10, 0, 1000, 23", "M.SIM_BETA_X, 1, 0, 1000, 24",
        "M.DV1.LOWER, 0, 0, 1000, 25", "M.DV2.LOWER, 0, 0, 1000, 26",
        "M.TRUECOMPS, \"No\", 0, 1000, 27", "M.GENP1(\"BENZENE\"), 0, 0, 1000, 28",
        "M.GENP1(\"TOLUENE\"), 0, 0, 1000, 28", "M.GENP2(\"BENZENE\"), 0, 0, 1000, 29",
        "M.GENP2(\"TOLUENE\"), 0, 0, 1000, 29", "M.GENP3(\"BENZENE\"), 0, 0, 1000, 30",
        "M.GENP3(\"TOLUENE\"), 0, 0, 1000, 30", "M.ZIN(\"BENZENE\"), 0.5, 0, 1000, 31",
        "M.ZIN(\"TOLUENE\"), 0.5, 0, 1000, 31", "M.ZP1(\"BENZENE\"), 0.5, 0, 1000, 32",
        "M.ZP1(\"TOLUENE\"), 0.5, 0, 1000, 32", "M.ZP2(\"BENZENE\"), 0.5, 0, 1000, 33",
        "M.ZP2(\"TOLUENE\"), 0.5, 0, 1000, 33", "M.ZP3(\"BENZENE\"), 0.5, 0, 1000, 34",
        "M.ZP3(\"TOLUENE\"), 0.5, 0, 1000, 34", "M.POLYMERPROP, \"No\", 0, 1000, 44"}},
  };
  // A failed ASSERT leaves the whole test, so the rows after it do not run; a failed EXPECT lets
  // the row and the loop go on.
  for (const Case& c : cases) {
    // Adds the type to each failure message, as the same checks run for every row.
    SCOPED_TRACE(c.type);
    zek::Flowsheet fs;
    // A quote ends each name in the list, which gives two components. They have to be known before
    // the build, because the expected assignments are indexed by them, for example M.X("BENZENE")
    // and M.X("TOLUENE").
    fs.ComponentList("Default").SetComponents("BENZENE\"TOLUENE\"");
    // Recording starts before the model is added, so that calls made while adding it are caught as
    // well as those made by the build.
    zek::Recorder::instance().start();
    ZQ_ModelType* m = fs.AddModel(c.type, "M");
    ASSERT_NE(m, nullptr) << fs.Error();
    ASSERT_TRUE(fs.Build().ok);
    // The log stays readable after the stop; the queries below add nothing to it.
    zek::Recorder::instance().stop();
    // Compares the characters, not the pointers.
    EXPECT_STREQ(m->ZQ_DefaultDESCRIPTION(), c.identity);
    std::string lower = c.identity;
    // std::tolower is undefined for negative values, which a plain char may hold, hence the cast
    // to unsigned char first. The tab passes through unchanged.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The model must recognise its identity in lower case, such as "model psv_simple\t2006.5".
    EXPECT_TRUE(m->ContainerDerivesFrom(lower.c_str()));
    // The part before the tab alone must not match. Lowering keeps the length, so the tab's
    // position in `lower` also holds for the original: for PSV_SIMPLE it is 16, which leaves
    // "Model PSV_SIMPLE".
    EXPECT_FALSE(m->ContainerDerivesFrom(std::string(c.identity).substr(0, lower.find('\t')).c_str()));
    const std::vector<std::string> registered = zek::Recorder::instance().calls("AddProperty");
    for (const std::string& p : c.properties) {
      // For the second entry of PSV_SIMPLE this gives AddProperty(PSV_SIMPLE, "DPMIN", null, 0,
      // 0).
      const std::string line = "AddProperty(" + std::string(c.type) + ", " + p + ", 0, 0)";
      // The whole line has to be equal, so a changed description or a different trailing argument
      // fails just as a missing registration does.
      EXPECT_NE(std::find(registered.begin(), registered.end(), line), registered.end()) << line;
    }
    // The model's own (a throat flash's, M.ENTR_A2(1)..., are its own).
    std::vector<std::string> assigned;
    // The log's order is kept while filtering, since the comparison below depends on it.
    for (const std::string& line : zek::Recorder::instance().calls("Assign")) {
      // Cuts the 7 characters of "Assign(" from the front and the closing parenthesis from the
      // end, 8 in all: a line of 26 characters leaves 18.
      const std::string call = line.substr(7, line.size() - 8);
      // Only the target, the text before the first ", ", is tested. A ")." in it means a member
      // below an indexed element, as in M.ENTR_A2(1).VF, and is dropped. M.X("BENZENE") has
      // nothing after its parenthesis and M.ETA.LOWER has no index, so both stay.
      if (call.substr(0, call.find(", ")).find(").") == std::string::npos) assigned.push_back(call);
    }
    // Two rounds double the list: the 4 entries of PSV_SIMPLE must give 8 calls. This has to be an
    // ASSERT, because the next check steps that many entries into `assigned` and would run past
    // the end of a shorter one. On failure the full list is printed.
    ASSERT_EQ(assigned.size(), 2 * c.assignments.size()) << ::testing::PrintToString(assigned);
    // Compares the first round entry by entry, order included. The second round is held only to
    // its length, through the count above.
    EXPECT_EQ(std::vector<std::string>(assigned.begin(), assigned.begin() + c.assignments.size()),
              c.assignments);
  }
}

}  // namespace
