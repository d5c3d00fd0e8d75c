// The two-point pipe with reverse flow as the host sees it built: every
// registration call, in order, with its member's description.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/pipes/pipe_cdp2/pipe_cdp2.h"
#include "platform/zek/zek_record.h"

extern "C" {
// Declared by hand with C linkage, so the name must match the exported symbol exactly; a
// misspelling shows up when linking, not when compiling. The caller gives the object back through
// Release.
ZQ_ModelType* PIPE_CDP2Factory();
}

namespace {

// One expected AddProperty call. The default on the second field lets a row be written as {"EPS"}
// alone, which leaves its description null. The rows' order is itself under test, because the
// expected log is built by walking the table from top to bottom.
struct Member {
  // Compared as text with what the host receives, so case and underscores count, as in the
  // trailing underscore of X_P_.
  const char* name;
  // Null and an empty text are different expectations: null gives the bare word null in the
  // expected line, while "" would give a pair of quotes.
  const char* description = nullptr;  // registered as a null text
};

// The 219 members in registration order.
const Member kMembers[] = {
    // Global links.
    {"DELTA_T"}, {"EPS"}, {"GLOBALPDRIVEN", "Simulation is pressure driven"},
    {"GLOBALRFLOW", "Simulation supports reverse flow"},
    {"GLOBALTIMESCALER", "Seconds per model time unit"}, {"PI"},
    {"T_MAX", "Temperature upper limit (C)"}, {"T_MIN", "Temperature lower limit (C)"}, {"UCF1"},
    {"UCF12"}, {"UCF13"}, {"UCF15"}, {"UCF3"}, {"UCF6"},
    // References to the holder's members.
    {"ANGLE"}, {"CERO_VEL"}, {"DIAM"}, {"EFF"}, {"FRICTYP"}, {"HFLUX"}, {"HLDTYP"}, {"HTOPT"},
    {"HTSPEC"}, {"L"}, {"L_EQV"}, {"PDRIVEN"}, {"QAD"}, {"RUFF"}, {"TAMB_IN"}, {"TAMB_OUT"}, {"U"},
    {"VALIDPHASES"},
    // Own options.
    {"TIMESCALER"}, {"POLYMERPROP"}, {"PFREFFECT", "Model pipe time delay assuming plug flow"},
    // Scalar variables.
    {"AREA_PIPE", "Pipe area"}, {"BETA_IN", "Inlet liquid molar ratio"},
    {"BETA_OUT", "Outlet liquid molar ratio"}, {"DP_ACC", "Acceleration pressure drop"},
    {"DP_ACC_IN", "Inlet acceleration pressure drop"},
    {"DP_ACC_OUT", "Outlet acceleration pressure drop"}, {"DP_FR", "Frictional pressure drop"},
    {"DP_FR_IN", "Inlet frictional pressure drop"},
    {"DP_FR_OUT", "Outlet frictional pressure drop"}, {"DP_ELV", "Elevation pressure drop"},
    {"DP_ELV_IN", "Inlet elevation pressure drop"},
    {"DP_ELV_OUT", "Outlet elevation pressure drop"}, {"ERO_VEL", "Erosion velocity"}, {"FTP_IN"},
    {"FTP", "Two phase factor"}, {"FVOL", "Volumetric flow rate"}, {"FVOL_ABS"},
    {"FVOL0", "Inlet volumetric flow rate"}, {"HDELAY"}, {"H_DIFF"},
    {"H_IN", "Inlet mixture enthalpy"}, {"H_OUT", "Outlet mixture enthalpy"},
    {"HL_IN", "Inlet liquid molar enthalpy"}, {"HL1_IN", "Inlet liquid 1 molar enthalpy"},
    {"HL2_IN", "Inlet liquid 2 molar enthalpy"}, {"HV_IN", "Inlet vapor molar enthalpy"},
    {"HL_OUT", "Outlet liquid molar enthalpy"}, {"HL1_OUT", "Outlet liquid 1 molar enthalpy"},
    {"HL2_OUT", "Outlet liquid 2 molar enthalpy"}, {"HV_OUT", "Outlet vapor molar enthalpy"},
    {"LF_IN", "Inlet liqud phase molar faction"}, {"LF1_IN", "Inlet liquid 1 phase molar fraction"},
    {"LF2_IN", "Inlet liquid 2 phase molar fraction"},
    {"LF_OUT", "Outlet liqud phase molar faction"},
    {"LF1_OUT", "Outlet liquid 1 phase molar fraction"},
    {"LF2_OUT", "Outlet liquid 2 phase molar fraction"}, {"LFVOL_IN"}, {"LFVOL"},
    {"MW", "Inlet total molweight"}, {"MWL", "Liquid molar weight"},
    {"MWL1", "Liquid 1 molar weight"}, {"MWL2", "Liquid 2 molar weight"},
    {"MWV", "Vapor molar weight"}, {"MW_OUT", "Outlet total molweight"},
    {"MWL_OUT", "Outlet liquid molar weight"}, {"MWL1_OUT", "Outlet liquid 1 molar weight"},
    {"MWL2_OUT", "Outlet liquid 2 molar weight"}, {"MWV_OUT", "Outlet vapor molar weight"},
    {"P_DROP", "Pressure drop"}, {"P_DROPR", "Specified pressure drop"}, {"PDROP1"}, {"PDROP2"},
    {"P_IN", "Inlet pressure"}, {"P_OUT", "Outlet pressure"}, {"Q", "Actual heat duty"},
    {"QR", "Specified heat duty"}, {"RELRUF", "Pipe relative roughness"},
    {"REYNO", "Outlet Reynolds number"}, {"REYNO_IN", "Inlet Reynolds number"}, {"REYNO_ABS"},
    {"REYNO_IN_ABS"}, {"RHO_IN", "Inlet mixture molar density"},
    {"RHOL_IN", "Inlet liquid molar density"}, {"RHOL1_IN", "Inlet liquid 1 molar density"},
    {"RHOL2_IN", "Inlet liquid 2 molar density"}, {"RHOV_IN", "Inlet vapor molar density"},
    {"RHO_OUT", "Outlet mixture molar density"}, {"RHOL_OUT", "Outlet liquid molar density"},
    {"RHOL1_OUT", "Outlet liquid 1 molar density"}, {"RHOL2_OUT", "Outlet liquid 2 molar density"},
    {"RHOM_OUT", "Mixture mass density"}, {"RHOV_OUT", "Outlet vapor molar density"}, {"SIGMA1_IN"},
    {"SIGMA1"}, {"SOLMODE"}, {"T_IN", "Inlet temperature"}, {"T_OUT", "Outlet temperature"},
    {"TAU", "Time constant"}, {"V_PIPE", "Pipe volume"}, {"V", "Equivalent volume"}, {"VCUM"},
    {"VCUM_OLD"}, {"VEL", "Outlet velocity"}, {"VEL_IN", "Inlet velocity"}, {"VEL_ABS"},
    {"VEL_IN_ABS"}, {"VF_IN", "Inlet vapor phase molar fraction"},
    {"VF_OUT", "Outlet vapor phase molar fraction"}, {"VISG", "Outlet vapor viscosity"},
    {"VISG_IN", "Inlet vapor viscosity"}, {"VISL", "Outlet liquid viscosity"},
    {"VISL_IN", "Inlet liquid viscosity"}, {"VISMX", "Outlet mixture viscosity"},
    {"VISMX_IN", "Inlet mixture viscosity"},
    // Compositions over the component list.
    {"X_IN", "Inlet liquid mole fraction"}, {"X1_IN", "Inlet liquid 1 mole fraction"},
    {"X2_IN", "Inlet liquid 2 mole fraction"}, {"Y_IN", "Inlet vapor mole fraction"},
    {"X_OUT", "Outlet liquid mole fraction"}, {"X1_OUT", "Outlet liquid 1 mole fraction"},
    {"X2_OUT", "Outlet liquid 2 mole fraction"}, {"Y_OUT", "Outlet vapor mole fraction"},
    {"ZDELAY"}, {"Z_IN", "Inlet mixture mole fraction"}, {"Z_OUT", "Outlet mixture mole fraction"},
    // The stream variables, inlet then outlet.
    {"IN_F_F"}, {"IN_F_P"}, {"IN_F_T"}, {"IN_F_Z"}, {"IN_F_H"}, {"IN_F_AV"}, {"IN_F_SLIP"},
    {"IN_F_TREV"}, {"IN_F_HREV"}, {"IN_F_ZREV"}, {"IN_F_AVREV"}, {"OUT_P_F"}, {"OUT_P_P"},
    {"OUT_P_T"}, {"OUT_P_Z"}, {"OUT_P_H"}, {"OUT_P_AV"}, {"OUT_P_V"}, {"OUT_P_SLIP"},
    {"OUT_P_TREV"}, {"OUT_P_HREV"}, {"OUT_P_ZREV"}, {"OUT_P_AVREV"},
    // Property sub-models and the ends' pressure-drop points, each after its presence set.
    {"ZQ_PVAPI_SET1"}, {"PVAPI"}, {"ZQ_PVAPO_SET1"}, {"PVAPO"}, {"ZQ_PLIQI_SET1"}, {"PLIQI"},
    {"ZQ_PLIQO_SET1"}, {"PLIQO"}, {"ZQ_PLIQWI_SET1"}, {"PLIQWI"}, {"ZQ_PLIQWO_SET1"}, {"PLIQWO"},
    {"ZQ_PFLASH2I_SET1"}, {"PFLASH2I"}, {"ZQ_PFLASH2O_SET1"}, {"PFLASH2O"}, {"ZQ_PFLASH2WI_SET1"},
    {"PFLASH2WI"}, {"ZQ_PFLASH2WO_SET1"}, {"PFLASH2WO"}, {"ZQ_PFLASH3I_SET1"}, {"PFLASH3I"},
    {"ZQ_PFLASH3O_SET1"}, {"PFLASH3O"}, {"ZQ_PCALC_SET1"}, {"PCALC"},
    // Polymer attributes.
    {"POLYMER"}, {"SEGMENTS"}, {"PS", "Polymer parachor"}, {"ZMOMC_IN"}, {"ZMOMC_OUT"},
    {"ZMOMDELAY"}, {"SFLOWC_IN"}, {"SFLOWC_OUT"}, {"SFLOWDELAY"}, {"SMOMC_IN"}, {"SMOMC_OUT"},
    {"SMOMDELAY"}, {"MWC"}, {"SIGMA_NP_IN"}, {"SIGMA_NP_OUT"}, {"SIGMA_P_IN"}, {"SIGMA_P_OUT"},
    {"RHOPOL_IN"}, {"RHOPOL_OUT"}, {"X_NP_IN"}, {"X_NP_OUT"}, {"X_P_"}, {"WPIN"}, {"WPOUT"},
    {"IN_F_ZMOMC"}, {"IN_F_SMOMC"}, {"IN_F_SFLOWC"}, {"OUT_P_ZMOMC"}, {"OUT_P_SMOMC"},
    {"OUT_P_SFLOWC"},
};

}  // namespace

// The base's component list, then each member with its description (or a
// null text), direction 0 and no flag; the points' length map right after
// PCALC.  Nothing else is sent while the pipe is made.
TEST(PipeCdp2Registration, EveryCallWithItsDescription) {
  // This entry precedes the table's rows, so a member's place in the log is one past its place in
  // kMembers: DELTA_T, row 0, is expected at log index 1.
  std::vector<std::string> want = {"AddProperty(PIPE_CDP2, \"ComponentList\", \"Component list\", 0, 0)"};
  for (const Member& m : kMembers) {
    // The quotes belong to the description and not to the line's fixed text, so that a null stays
    // unquoted. EPS gives AddProperty(PIPE_CDP2, "EPS", null, 0, 0), whereas AREA_PIPE gives "Pipe
    // area" in quotes in the third place.
    const std::string description = m.description ? "\"" + std::string(m.description) + "\"" : "null";
    want.push_back("AddProperty(PIPE_CDP2, \"" + std::string(m.name) + "\", " + description + ", 0, 0)");
    // The whole name is compared, so ZQ_PCALC_SET1 just before it adds no map line. The conversion
    // to std::string matters, since == on two char pointers would compare addresses. From here on
    // the log runs two ahead of the table: PCALC is row 188 and log index 189, the map is 190, and
    // POLYMER, row 189, is 191.
    if (std::string(m.name) == "PCALC") want.push_back("ExternalsMap(PCALC, \"DX|L_EQV\")");
  }
  // Checks the table before the pipe is made: 1 component list + 219 members + 1 length map = 221.
  // A row dropped from the table is caught here, even if the pipe had lost the same member.
  ASSERT_EQ(want.size(), 221u);
  // The recorder is one shared instance, so it runs only around the factory call. The comparison
  // below starts at index 0, so an entry from anything else would shift every line after it.
  zek::Recorder::instance().start();
  ZQ_ModelType* m = PIPE_CDP2Factory();
  // Stopped before the checks and before Release, so that calls made while the pipe is torn down
  // cannot join the log, and a failed assertion does not leave the recorder running.
  zek::Recorder::instance().stop();
  // An assertion that ends the test, because Release on a null pointer would be undefined
  // behaviour.
  ASSERT_NE(m, nullptr);
  m->Release();
  const std::vector<std::string>& got = zek::Recorder::instance().log();
  // Must end the test on a mismatch: the loop below indexes got by the size of want, and a shorter
  // log would be read past its end.
  ASSERT_EQ(got.size(), want.size());
  // Goes on after a mismatch and prints the index, so two swapped members show as two failures,
  // while one registered too early or too late shows as a run of them between its two places.
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << i;
}
