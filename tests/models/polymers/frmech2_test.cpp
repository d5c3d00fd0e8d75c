// The numbered-gel free-radical mechanism and its wrapper inside a test
// holder: conformance over the configurations of FRMECH's table and the
// numbered gel factors, registration, the gel factor picked by number,
// trees worked by hand, equality with FRMECH on the same chemistry, and
// the textbook kinetics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "models/polymers/frmech2/frmech2.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_messages.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/models/polymers/fixtures/fr_cases.h"
#include "tests/support/message_log.h"
#include "tests/support/model_tests.h"

VR_MODEL_EXPORTS(TFRHOLDER2)

extern "C" {
extern int _CompatibilityFRMECH2, _CompatibilityFREERADICAL2;
extern int _JacDataFRMECH2, _JacDataFREERADICAL2;
int* FRMECH2PropertyInfo();
ZQ_ModelType* FRMECH2Factory();
ZQ_ModelType* FREERADICAL2Factory();
}

using namespace vandor::fr;
using namespace vandor::fr::test;

namespace {

using Built2 = BuiltOf<ZQ_TFRHOLDER2>;

conformance::Config Holder2(const Scheme& s, const char* attributes = kAllAttributes) {
  return HolderConfig<ZQ_TFRHOLDER2>(s, attributes);
}

// Two numbered correlations, on: number 1 by correlation 1, number 2 by
// correlation 2 (or the user's own); propagation of the first monomer with
// itself on number 1, every combination on number 2, the decomposition's
// efficiency on number 1.
Scheme Numbered(Scheme s, const char* second = "Correlation 2", const char* effects = "Yes") {
  s.before.insert(s.before.end(), {{"NGEL", KRValue(2)}, {"GELEFFECTS", KRValue(effects)}});
  s.after.insert(s.after.end(), {{"GELCORRELATION(1)", KRValue("Correlation 1")},
                                 {"GELCORRELATION(2)", KRValue(second)},
                                 {"GEL_CP(\"CP\",\"ETHANE\",\"ETHANE\")", KRValue(1)},
                                 {"GEL_EFF(\"ID\",\"METHANOL\")", KRValue(1)},
                                 {"GELPARAMETERS(1,\"a1\")", KRValue(0.9)},
                                 {"GELPARAMETERS(1,\"a2\")", KRValue(0.5)},
                                 {"GELPARAMETERS(1,\"a3\")", KRValue(1.5)},
                                 {"GELPARAMETERS(2,\"a1\")", KRValue(1.0)},
                                 {"GELPARAMETERS(2,\"a10\")", KRValue(1.2)}});
  for (const char* j : {"ETHANE", "PROPANE"})
    for (const char* k : {"ETHANE", "PROPANE"})
      s.after.emplace_back(std::string("GEL_TC(\"TC\",\"") + j + "\",\"" + k + "\")", KRValue(2));
  return s;
}
// The numbered factors at the point, away from their equations' values.
conformance::Config NumberedPoint(conformance::Config c) {
  c.values.insert(c.values.end(), {{"FR(1).GF(1)", 0.7}, {"FR(1).GF(2)", 0.6}});
  return c;
}

}  // namespace

// The configurations of FRMECH's table, on FRGLOBAL2 with every gel-effect
// term 0: every law on GF(0).
VR_CONFORMANCE(FRMECH2_1_1_basic, {Holder2(Basic(), "ZMOM\"SFLOW\"")});
VR_CONFORMANCE(FRMECH2_1_2_every_role, {Holder2(EveryRole())});
VR_CONFORMANCE(FRMECH2_1_3_hidden, {Holder2(With(EveryRole("Hide"), {{Switch("CHAT-MON"), KRValue("hide")},
                                                                    {Switch("INIT-SP"), KRValue("HIDE")}}))});
VR_CONFORMANCE(FRMECH2_1_4_every_switch_off, {Unit(Holder2(EveryRole("No")))});
VR_CONFORMANCE(FRMECH2_1_5_no_special_initiation_rate, {Holder2(With(EveryRole(), {}, {{"A_SI(\"ETHANE\")", KRValue(0.0)}}))});
VR_CONFORMANCE(FRMECH2_1_5_special_initiation_at_rmin, {Holder2(With(EveryRole(), {}, {{"A_SI(\"ETHANE\")", KRValue(1e-5)}}))});
VR_CONFORMANCE(FRMECH2_1_5_no_special_initiation_monomer, {Holder2(EveryRole("Yes", 2, 0))});
VR_CONFORMANCE(FRMECH2_1_6_one_monomer, {Holder2(EveryRole("Yes", 1))});
VR_CONFORMANCE(FRMECH2_1_6_no_polymer_transfer, {Holder2(With(EveryRole(), {{Switch("CHAT-POL"), KRValue("No")}}))});
VR_CONFORMANCE(FRMECH2_2_1_combination, {Distribution(Holder2(Textbook({"TERM-COMB"}), "ZMOM\"SFLOW\"SMOM\""), "On")});
VR_CONFORMANCE(FRMECH2_2_2_disproportionation, {Distribution(Holder2(Textbook({"TERM-DIS"}), "ZMOM\"SFLOW\"SMOM\""), "On")});
VR_CONFORMANCE(FRMECH2_2_3_algebraic_moments, {Distribution(Holder2(EveryRole(), kBranches), "on")});
VR_CONFORMANCE(FRMECH2_2_4_attribute_moments, {UnitScales(Distribution(Holder2(EveryRole(), kAttributeBranches), "on"))});
VR_CONFORMANCE(FRMECH2_2_5_amon_outside, {Distribution(Holder2(With(EveryRole(), {}, {{"AMON", KRValue("N2")}}), kBranches), "on")});
VR_CONFORMANCE(FRMECH2_2_6_no_distribution, {Distribution(Holder2(EveryRole(), kBranches), "Off")});
// The numbered gel factors.
VR_CONFORMANCE(FRMECH2_3_1_numbered, {NumberedPoint(Holder2(Numbered(EveryRole())))});
VR_CONFORMANCE(FRMECH2_3_3_gel_effects_off, {NumberedPoint(Holder2(Numbered(EveryRole(), "Correlation 2", "No")))});
VR_CONFORMANCE(FRMECH2_3_4_user_correlation, {NumberedPoint(Holder2(Numbered(EveryRole(), "User Correlation")))});
VR_CONFORMANCE(FRMECH2_3_5_no_inhibition_code, {Holder2(With(EveryRole(), {{Switch("INHIBITION"), KRValue("No")}}))});
VR_CONFORMANCE(FRMECH2_3_5_hidden_inhibition_and_solvent,
               {Holder2(With(EveryRole(), {{Switch("INHIBITION"), KRValue("Hide")}, {Switch("CHAT-SOL"), KRValue("hide")}}))});
VR_CONFORMANCE(FRMECH2_3_6_no_chain_initiation, {Holder2(With(EveryRole(), {{Switch("CHAIN-INI"), KRValue("No")}}))});
