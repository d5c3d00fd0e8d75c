// The plug-flow polymer kinetics selectors in a test holder: conformance
// over the configurations that change their equations, the procedure
// calls' names, identifiers and binding order, the procedure branch solved
// with a registered rate routine, the presence sets and sub-models over a
// change of method, and a kinetics value the selectors do not know.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "models/polymers/ziegler_natta/zn_types.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/models/polymers/fixtures/fr_cases.h"
#include "tests/models/polymers/fixtures/polplug_holder.h"
#include "tests/support/message_log.h"

// Checks polymer kinetics selectors inside a holder, starting from conformance configurations that
// builder templates produce. The same configuration either goes straight to the conformance macro
// or is turned by Built into a live flowsheet, on which the later tests prepare, solve or rebuild
// the selector. HolderOf lets one template serve the lumped and the distributed holder, which
// differ in the liquid volume. The order is fixed throughout: components and list options, then
// the model and its options, then structures, then the build, then values. The user routines and
// the recorder are reached through global calls, so the tests that use them start and end that use
// themselves.
VR_MODEL_EXPORTS(TPOLHOLDER)
VR_MODEL_EXPORTS(TPOLHOLDERPDE)

extern "C" {
// These symbols have C linkage, and the identity and registration tests at the end read them
// directly. An object obtained from one of the factories has to be given back with Release.
extern int _CompatibilityPOLPLUG, _JacDataPOLPLUG, _CompatibilityPOLPLUGPDE, _JacDataPOLPLUGPDE;
int* POLPLUGPropertyInfo();
int* POLPLUGPDEPropertyInfo();
ZQ_ModelType* POLPLUGFactory();
ZQ_ModelType* POLPLUGPDEFactory();
}

namespace {

using Settings = std::vector<std::pair<std::string, KRValue>>;

// Maps a holder class to its type name, its factory and the free-radical holder whose case it
// reuses. The general template has no body, so a holder without a specialisation stops at compile
// time.
template <class H>
struct HolderOf;
template <>
struct HolderOf<ZQ_TPOLHOLDER> {
  static constexpr const char* kType = "TPOLHOLDER";
  static auto factory() { return TPOLHOLDERFactory; }
  using FrHolder = ZQ_TFRHOLDER;
};
template <>
struct HolderOf<ZQ_TPOLHOLDERPDE> {
  static constexpr const char* kType = "TPOLHOLDERPDE";
  static auto factory() { return TPOLHOLDERPDEFactory; }
  using FrHolder = ZQ_TFRHOLDER2;
};

// Two components, two polymer attributes (ZMOM, SMOM), two segments by
// three segment attributes (SFLOW, LEFLOW, LSFLOW), two reactions; with
// sites, one site attribute (SZMOM), one site-segment attribute (SSFLOW)
// and the catalyst attributes named.
Settings ProcedureList(const char* sites, const char* catalystAtts) {
  // In these lists each name is closed by a quote, the last one too: ETH-SEG and PRO-SEG make two
  // names with two quotes. SITES is passed as plain text instead, and "0" gives the branch without
  // site terms.
  return {{"SEGMENTS", ZQ_StrSetValue("ETH-SEG\"PRO-SEG\"")},
          {"POLYMER", ZQ_StrSetValue("PE\"")},
          {"POLY-ATT", ZQ_StrSetValue("ZMOM\"SMOM\"SFLOW\"LEFLOW\"LSFLOW\"SZMOM\"SSFLOW\"")},
          {"CATA-ATT", ZQ_StrSetValue(catalystAtts)},
          {"SITES", KRValue(sites)},
          {"REACTIONS", ZQ_StrSetValue("RX-ONE\"RX-TWO\"")}};
}

template <class H>
conformance::Config Procedure(const char* sites, const char* catalystAtts = "") {
  // The list options fix the sizes of the sets, while POLMETHOD picks the procedure branch, so
  // POLKINETICS can stay at its default here.
  conformance::Config c;
  c.type = HolderOf<H>::kType;
  c.factory = HolderOf<H>::factory();
  c.components = "ETHANE\"PE\"";
  c.listOptions = ProcedureList(sites, catalystAtts);
  c.options = {{"POLMETHOD", KRValue("Procedure")}};
  // The point is deliberately not a solution. For ethane the first equation gives -0.4 times its
  // molar weight plus 2.5 times the volume, roughly -12 + 5, and every factor is non-zero, so each
  // derivative shows up in a comparison.
  c.values = {{"PK(1).T", 70.0}, {"PK(1).P", 3.0}, {"PK(1).Z(\"ETHANE\")", 0.7},
              {"PK(1).Z(\"PE\")", 0.3}, {"PK(1).RATEPOL(\"ETHANE\")", -0.4},
              {"PK(1).RATEPOL(\"PE\")", 0.2}, {"PK(1).RI(\"ETHANE\")", -2.5},
              {"PK(1).RI(\"PE\")", 2.5}};
  // Only the lumped selector has VL, so the distributed case must not name it.
  if constexpr (std::is_same_v<H, ZQ_TPOLHOLDER>) c.values.emplace_back("PK(1).VL", 2.0);
  return c;
}

// The free-radical holder's case, its paths taken one level down (below
// the selector) and the selector in equation mode.
template <class H>
conformance::Config FreeRadical(const char* kinetics = "Free-Radical") {
  using namespace vandor::fr::test;
  conformance::Config c = HolderConfig<typename HolderOf<H>::FrHolder>(Basic(), "ZMOM\"SFLOW\"");
  c.type = HolderOf<H>::kType;
  c.factory = HolderOf<H>::factory();
  // The prefix goes on before the next two values are appended. Those already carry it and would
  // otherwise become PK(1).PK(1).MW.
  for (auto& [path, value] : c.values) path = "PK(1)." + path;
  c.values.emplace_back("PK(1).MW", 25.0);
  c.values.emplace_back("PK(1).Z(\"PE\")", 0.3);
  // Assigned rather than appended, so options that came with the free-radical holder's case are
  // dropped. The kinetics text is a parameter so that a case can pass another spelling of it.
  c.options = {{"POLMETHOD", KRValue("Equation")}, {"POLKINETICS", KRValue(kinetics)}};
  return c;
}

// One catalyst (CAT) and one monomer (ETHANE), every reaction type off:
// the structure "ZN" that the holder names for OPENZN.
Settings ZnStructure() {
  using namespace vandor::zn;
  // The list is applied in sequence by the prepare step below, so its order is the order of
  // assignment: the role counts first, then the names that are indexed by those counts.
  Settings out;
  // Catalyst and monomer get a count of 1 and the other roles an explicit 0, so nothing depends on
  // the structure's defaults.
  for (int k = 0; k < kRoleCount; ++k)
    out.emplace_back(kRoles[k].count, KRValue(k == kCatalyst || k == kMonomer ? 1 : 0));
  out.emplace_back(std::string(kRoles[kCatalyst].names) + "(1)", KRValue("CAT"));
  out.emplace_back(std::string(kRoles[kMonomer].names) + "(1)", KRValue("ETHANE"));
  out.emplace_back("SEGMON(\"ETHANE\")", KRValue("ETHANE-R"));
  out.emplace_back("TDB", KRValue("ETHANE-E"));
  for (const ReactionType& t : kTypes)
    out.emplace_back(std::string("REACTION(\"") + t.keyword + "\")", KRValue("No"));
  return out;
}

// A point away from kinks for the Ziegler-Natta model below the selector:
// positive quantities, the rate constants' parameters apart from their
// zeros, RGAS in MJ and the attribute scales near 1 (a step relative to 1
// would swamp their own sizes).
void ZnPoint(zek::Flowsheet& fs, ZQ_ModelType& holder) {
  // The cast holds only for the lumped holder, the one ZieglerNatta names as its type. If the
  // selector, its ZN(1) or the structure is absent, the point is left as it was instead of
  // dereferencing null.
  ZQ_POLPLUG* pk = static_cast<ZQ_TPOLHOLDER&>(holder).PK.Element(1);
  ZQ_ModelType* structure = fs.Structure("ZN");
  if (pk == nullptr || pk->ZN.Element(1) == nullptr || structure == nullptr) return;
  ZQ_ZIEGLERNATTA4& zn = pk->ZN(1);
  zn.RGAS.SetValue(8.31439e-3);
  const KRValue& scaled = zn.ZQ_POLSCALES_SET1.v();
  // The scales run from 0.5 to 1.1 and repeat after seven attributes, so neighbouring attributes
  // get different scales and a mixed-up index changes the result.
  for (int a = 0; a < scaled.SetSize(); ++a) zn.POLSCALES(scaled.String(a)).SetValue(0.5 + 0.1 * (a % 7));
  // One counter runs through both loops below without a reset. It spreads the values, so that
  // variables next to each other rarely share one and swapped terms do not cancel.
  int k = 0;
  for (ZQ_REALVARIABLE* v : zek::RealVariables(*structure)) {
    const std::string p = v->PathName();
    // Parameters are told apart by a piece of their path; those without a match keep 0.1. The
    // ranges are 1.5 to 2.5 for K0_, 10 to 16 for AE_, 340 to 350 for TR_ and 0.6 to 1.8 for ORD_.
    double x = 0.1;
    if (p.find(".K0_") != std::string::npos) x = 1.5 + 0.25 * (k % 5);
    if (p.find(".AE_") != std::string::npos) x = 10.0 + 2.0 * (k % 4);
    if (p.find(".TR_") != std::string::npos) x = 340.0 + 5.0 * (k % 3);
    if (p.find(".ORD_") != std::string::npos) x = 0.6 + 0.3 * (k % 5);
    v->SetValue(x);
    ++k;
  }
  // The list holds pointers, first to the selector's own variables and then to those of ZN(1), so
  // SetValue below writes into the models themselves.
  std::vector<ZQ_REALVARIABLE*> quantities = zek::RealVariables(*pk);
  for (ZQ_REALVARIABLE* v : zek::RealVariables(zn)) quantities.push_back(v);
  for (ZQ_REALVARIABLE* v : quantities) {
    const std::string p = v->PathName();
    // The base value lies between 0.2 and 0.76. The tests that follow can override it, and the
    // last match wins.
    double x = 0.2 + 0.07 * (k % 9);
    if (p.find(".TK") != std::string::npos) x = 333.15;
    // Compared at the end of the path only, because a plain search for ".T" would also hit ".TK"
    // and any other name that begins with T.
    if (p.size() > 2 && p.compare(p.size() - 2, 2, ".T") == 0) x = 58.0;
    // Rates take both signs, unlike the other quantities: k = 4 gives -0.2 times 2, or -0.4, and k
    // = 5 gives 0.3 times 3, or 0.9.
    if (p.find(".RATES") != std::string::npos) x = (k % 2 ? 0.3 : -0.2) * (1 + k % 3);
    v->SetValue(x);
    ++k;
  }
}

// Builds the single-site case with one catalyst. Its list options only size the arrays; the
// reaction structure itself comes from the prepare step, and nearly all values come from ZnPoint.
conformance::Config ZieglerNatta() {
  conformance::Config c;
  c.type = "TPOLHOLDER";
  c.factory = TPOLHOLDERFactory;
  c.components = "CAT\"ETHANE\"PE\"";
  c.listOptions = {{"SITES", KRValue("1")},
                   {"POLYMER", ZQ_StrSetValue("PE\"")},
                   {"SEGMENTS", ZQ_StrSetValue("ETHANE-R\"ETHANE-E\"")},
                   {"POLY-ATT", ZQ_StrSetValue("SZMOM\"SSMOM\"LSEFLOW\"LSSFLOW\"SSFLOW\"")},
                   {"CATA-ATT", ZQ_StrSetValue("CPSFLOW\"CDSFLOW\"CVSFLOW\"")},
                   {"CATALYST", ZQ_StrSetValue("CAT\"")}};
  c.options = {{"POLMETHOD", KRValue("Equation")}, {"POLKINETICS", KRValue("Zeigler Natta")}};
  c.values = {{"PK(1).ZN(1).CPS(\"CAT\")", 0.4}};
  // The flag separates two moments. Before the build the structure has to exist under the name
  // "ZN", so that the sub-model can find it; after the build the variables exist and can be given
  // their point. Built makes only the first call, so tests that go through it do not get the
  // values of ZnPoint.
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType& holder, bool built) {
    if (!built) {
      if (fs.AddStructure("ZNGLOBAL", "ZN") == nullptr) return;
      for (const auto& [path, value] : ZnStructure()) fs.SetValue("ZN." + path, value);
      return;
    }
    ZnPoint(fs, holder);
  };
  return c;
}

}  // namespace

// Each case below pairs a test name with one configuration and needs no code of its own, so a new
// branch of the equations is covered by adding a line here.
VR_CONFORMANCE(POLPLUG_4_6_ziegler_natta, (ZieglerNatta()));
VR_CONFORMANCE(POLPLUG_4_1_procedure_without_sites, (Procedure<ZQ_TPOLHOLDER>("0")));
// CPSFLOW is counted once for the catalyst and CVSFLOW once per site, so this case has both kinds
// of catalyst output. The next case leaves CPSFLOW out and loses the catalyst output that has no
// site index.
VR_CONFORMANCE(POLPLUG_4_2_procedure_sites_and_catalyst, (Procedure<ZQ_TPOLHOLDER>("2", "CPSFLOW\"CVSFLOW\"")));
VR_CONFORMANCE(POLPLUG_4_3_procedure_sites_only, (Procedure<ZQ_TPOLHOLDER>("1", "CVSFLOW\"")));
VR_CONFORMANCE(POLPLUG_4_4_free_radical, (FreeRadical<ZQ_TPOLHOLDER>()));
// Lower-case text has to select the same kinetics as the case above.
VR_CONFORMANCE(POLPLUG_4_5_free_radical_case_ignored, (FreeRadical<ZQ_TPOLHOLDER>("free-radical")));
VR_CONFORMANCE(POLPLUGPDE_4_7_procedure_without_sites, (Procedure<ZQ_TPOLHOLDERPDE>("0")));
VR_CONFORMANCE(POLPLUGPDE_4_7_free_radical, (FreeRadical<ZQ_TPOLHOLDERPDE>()));

namespace {

// A holder built from a conformance case, its selector prepared.
struct Built {
  // Checks here are the non-fatal kind, because the fatal ones return from the function and cannot
  // be used in a constructor. A failed build is therefore reported, and the test goes on with
  // whatever was made.
  explicit Built(const conformance::Config& c) {
    fs.RegisterFactory("TPOLHOLDER", TPOLHOLDERFactory);
    fs.RegisterFactory("TPOLHOLDERPDE", TPOLHOLDERPDEFactory);
    EXPECT_TRUE(fs.SetComponents("Default", c.components));
    for (const auto& [name, value] : c.listOptions) fs.ComponentList("Default").OPTIONS.Set(name.c_str(), value);
    model = fs.AddModel(c.type, "H");
    for (const auto& [path, value] : c.options) EXPECT_TRUE(fs.SetValue("H." + path, value)) << path;
    // The structures are added after the options but before the build, during which the sub-model
    // looks them up by name.
    if (c.prepare) c.prepare(fs, *model, false);
    zek::BuildResult r = fs.Build();
    EXPECT_TRUE(r.ok) << r.error;
    for (const auto& [path, value] : c.values) {
      // A path that does not lead to a ZQ_VarParam is skipped without a failure, so the quantity,
      // if there is one, keeps its default.
      auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("H." + path));
      if (q) q->SetValue(value);
    }
  }
  // Valid for the lumped holder only. Tests on the distributed one reach the selector through Find
  // or a cast of their own.
  ZQ_POLPLUG& selector() { return static_cast<ZQ_TPOLHOLDER*>(model)->PK(1); }
  zek::Flowsheet fs;
  // Points to the object that AddModel returned; nothing in this struct deletes it.
  ZQ_ModelType* model = nullptr;
};

std::string Short(const ZQ_VarParam* v) {
  // Cuts the eight characters of "H.PK(1)." when the path starts with them. A variable outside the
  // selector keeps its full path, so it stands out in a comparison.
  std::string path = v->PathName();
  return path.rfind("H.PK(1).", 0) == 0 ? path.substr(8) : path;
}

// Names, identifiers and the order of the bound elements of each call.
TEST(PolplugProcedure, CallsAsTheHostSeesThem) {
  struct Case {
    const char* what;
    conformance::Config config;
    std::string name;
    // Counts the procedure equations alone, one per output element. Without sites that is 2 for
    // RI, 2 scalar attributes and 2 segments times 3 attributes, so 10. With two sites it is 2 for
    // RI, 2 site values, 4 site-segment values, 1 catalyst value and 2 catalyst-site values, so
    // 11.
    int eqnId, equations;
    std::vector<std::string> firstRowTerms;  // the first call equation's non-zeros
  } cases[] = {
      // The attribute sets in their own order (the selection's), the
      // segments fastest.
      {"no sites", Procedure<ZQ_TPOLHOLDER>("0"), "ZQ_Eqn2", 334789688, 2 + 2 + 6,
       {"RI(\"ETHANE\")", "T", "P", "Z(\"ETHANE\")", "Z(\"PE\")", "POLSCALAR(\"ZMOM\")",
        "POLSCALAR(\"SMOM\")", "POLSEG(\"ETH-SEG\",\"SFLOW\")", "POLSEG(\"PRO-SEG\",\"SFLOW\")",
        "POLSEG(\"ETH-SEG\",\"LEFLOW\")", "POLSEG(\"PRO-SEG\",\"LEFLOW\")",
        "POLSEG(\"ETH-SEG\",\"LSFLOW\")", "POLSEG(\"PRO-SEG\",\"LSFLOW\")"}},
      {"sites and catalyst", Procedure<ZQ_TPOLHOLDER>("2", "CPSFLOW\"CVSFLOW\""), "ZQ_Eqn3",
       334791392, 2 + 2 + 4 + 1 + 2, {}},
      {"sites only", Procedure<ZQ_TPOLHOLDER>("1", "CVSFLOW\""), "ZQ_Eqn4", 334792784,
       2 + 1 + 2 + 1, {}},
      {"distributed, no sites", Procedure<ZQ_TPOLHOLDERPDE>("0"), "ZQ_Eqn2", 334837368, 10, {}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    Built b(c.config);
    auto& pk = *static_cast<ZQ_GENERICMODEL*>(b.fs.Find("H.PK(1)"));
    zek::PreparedObject prep;
    std::string error;
    // The equation record read below is laid out by this call, so it has to come first.
    ASSERT_TRUE(zek::PrepareObject(pk, prep, error)) << error;
    std::vector<std::string> names;
    const ZQ_EquationRecord& rec = pk.EquationRecord();
    for (const auto& e : rec.equations) {
      // ZQ_Eqn1, the molar rate balance, is an ordinary equation and stands in the same record. It
      // is checked by name and kept out of the list of call equations.
      if (!e.procedure) {
        EXPECT_EQ(e.name, "ZQ_Eqn1");
        continue;
      }
      names.push_back(e.name);
      EXPECT_EQ(e.eqnId, c.eqnId);
      EXPECT_EQ(e.flag, 0);
    }
    // Fatal, because the first three names are read by index right after it.
    ASSERT_EQ(static_cast<int>(names.size()), c.equations);
    // Outputs RI (two), then each attribute rate array: "[k_l]".
    EXPECT_EQ(names[0], c.name + "[1_1]");
    EXPECT_EQ(names[1], c.name + "[1_2]");
    EXPECT_EQ(names[2], c.name + "[2_1]");
    if (c.firstRowTerms.empty()) continue;
    // The third output is the segment rate array with 2 times 3 elements, so the last name ends in
    // [3_6]. That holds for the case without sites, the one that lists its terms.
    EXPECT_EQ(names.back(), c.name + "[3_6]");
    // The two components give two ZQ_Eqn1 at positions 0 and 1, so position 2 is the first
    // equation of the call.
    const auto& first = rec.equations[2];
    std::vector<std::string> terms;
    for (int k = 0; k < first.nonZeroCount; ++k)
      terms.push_back(Short(rec.nonZeros[static_cast<size_t>(first.firstNonZero + k)].var));
    EXPECT_EQ(terms, c.firstRowTerms);
  }
}

// Known rates from a registered routine: RI(c) = 1 + k for component k;
// the solved RATEPOL is RI·VL/MWS (POLPLUG) or RI/MWS (POLPLUGPDE).
int KnownRates(const char*, const double*, int, double* out, int nOut) {
  // The outputs arrive as one flat array in binding order. With ten of them RI gets 1 and 2,
  // RSCALAR 3 and 4, and RSEG 5 to 10. The inputs are ignored, so the expected results do not
  // depend on the state.
  for (int k = 0; k < nOut; ++k) out[k] = 1.0 + k;
  return 0;
}

TEST(PolplugProcedure, SolvedWithARegisteredRoutine) {
  zek::RegisterUserRoutine("RX-ONE", KnownRates);
  for (bool distributed : {false, true}) {
    SCOPED_TRACE(distributed ? "POLPLUGPDE" : "POLPLUG");
    Built b(distributed ? Procedure<ZQ_TPOLHOLDERPDE>("0") : Procedure<ZQ_TPOLHOLDER>("0"));
    // Fixing these closes the system: what remains is 2 RATEPOL, 2 RI, 2 RSCALAR and 6 RSEG,
    // twelve unknowns for the 2 balances and 10 call equations. RHOL and MW are in the list
    // because this branch has no equation for them.
    std::vector<std::string> fixed = {"T", "P", "Z(\"ETHANE\")", "Z(\"PE\")", "RHOL", "MW"};
    if (!distributed) fixed.push_back("VL");
    for (const char* a : {"SMOM", "ZMOM"}) fixed.push_back(std::string("POLSCALAR(\"") + a + "\")");
    for (const char* s : {"ETH-SEG", "PRO-SEG"})
      for (const char* a : {"SFLOW", "LEFLOW", "LSFLOW"})
        fixed.push_back(std::string("POLSEG(\"") + s + "\",\"" + a + "\")");
    for (const std::string& f : fixed) EXPECT_TRUE(b.fs.SetSpec("H.PK(1)." + f, ZQ_Fixed)) << f;
    zek::SolveResult r = zek::SolveSteadyState(b.fs);
    ASSERT_TRUE(r.ok) << r.message;
    const char* comps[] = {"ETHANE", "PE"};
    // A factor of 1 lets one formula serve both forms, since the distributed balance has no
    // volume.
    const double vl = distributed ? 1.0 : 2.0;
    for (int k = 0; k < 2; ++k) {
      auto value = [&](const std::string& path) {
        return static_cast<ZQ_VarParam*>(b.fs.Find("H." + path))->Value();
      };
      const std::string c = std::string("(\"") + comps[k] + "\")";
      EXPECT_NEAR(value("PK(1).RI" + c), 1.0 + k, 1e-10);
      EXPECT_NEAR(value("PK(1).RATEPOL" + c), (1.0 + k) * vl / value("MWS" + c), 1e-10);
    }
    // The last of the ten outputs, which shows that the flat array was spread in the right order
    // to its very end.
    EXPECT_NEAR(static_cast<ZQ_VarParam*>(b.fs.Find("H.PK(1).RSEG(\"PRO-SEG\",\"LSFLOW\")"))->Value(), 10.0,
                1e-10);
  }
  // Registered routines outlive the flowsheet, so they are removed here to keep them from reaching
  // later tests.
  zek::ClearUserRoutines();
}

// "Procedure" to "Equation" and back: FR(1) made within the build, its
// structure named through OPENFR down to the mechanism, then dropped.
TEST(PolplugLifecycle, MethodSwitchMakesAndDropsTheSubModel) {
  Built b(FreeRadical<ZQ_TPOLHOLDER>());
  // This reference is used across two more builds, so the selector has to stay the same object
  // while its sub-model comes and goes.
  ZQ_POLPLUG& pk = b.selector();
  // The presence sets act as switches: one member means that the sub-model exists, none means that
  // it does not.
  EXPECT_EQ(vandor::dsl::valueOf(pk.ZQ_FR_SET1).SetSize(), 1);
  EXPECT_EQ(vandor::dsl::valueOf(pk.ZQ_ZN_SET1).SetSize(), 0);
  ASSERT_NE(pk.FR.Element(1), nullptr);
  EXPECT_STREQ(pk.FR(1).FR.v(), "FRGLOBAL");
  EXPECT_STREQ(pk.FR(1).FRM.FR.v(), "FRGLOBAL");
  // The mechanism's arrays follow the structure's sets.
  EXPECT_GT(vandor::dsl::valueOf(pk.FR(1).FRM.ComponentList).SetSize(), 0);
  EXPECT_DOUBLE_EQ(pk.Z("TOLUENE").v(), 0.1);  // 1/n of the ten components

  ASSERT_TRUE(b.fs.SetValue("H.POLMETHOD", KRValue("Procedure")));
  ASSERT_TRUE(b.fs.Build().ok);
  EXPECT_EQ(vandor::dsl::valueOf(pk.ZQ_FR_SET1).SetSize(), 0);
  EXPECT_EQ(pk.FR.Element(1), nullptr);

  // Written in lower case this time, so the way back also shows that the method text is compared
  // without regard to case.
  ASSERT_TRUE(b.fs.SetValue("H.POLMETHOD", KRValue("equation")));
  ASSERT_TRUE(b.fs.Build().ok);
  ASSERT_NE(pk.FR.Element(1), nullptr);
  // The structure's name has to be handed down again, because the earlier FR(1) was dropped
  // together with what it had been given.
  EXPECT_STREQ(pk.FR(1).FRM.FR.v(), "FRGLOBAL");
}

// Group 1 alone, and the distributed form without the volume.
TEST(PolplugValues, MolarRatesResidualAndEntries) {
  for (bool distributed : {false, true}) {
    SCOPED_TRACE(distributed ? "POLPLUGPDE" : "POLPLUG");
    Built b(distributed ? Procedure<ZQ_TPOLHOLDERPDE>("0") : Procedure<ZQ_TPOLHOLDER>("0"));
    auto& pk = *static_cast<ZQ_GENERICMODEL*>(b.fs.Find("H.PK(1)"));
    zek::PreparedObject prep;
    std::string error;
    ASSERT_TRUE(zek::PrepareObject(pk, prep, error)) << error;
    // Filled with NAN so that an entry the model fails to write cannot pass for a zero: a
    // comparison with NAN fails.
    std::vector<double> res(static_cast<size_t>(prep.equations), NAN);
    std::vector<double> jac(static_cast<size_t>(prep.nonZeros), NAN);
    ASSERT_GE(pk.Residuals(res.data(), 0, 0), 0);
    ASSERT_GE(pk.Jacobian(jac.data(), 0, 0), 0);
    const double mws = ferrant::FindComponent("ETHANE")->mw;
    const double vl = distributed ? 1.0 : 2.0;
    // The residual is RATEPOL times MWS minus RI times the volume, here -0.4 times the molar
    // weight plus 2.5 times 2.
    EXPECT_NEAR(res[0], -0.4 * mws - (-2.5) * vl, 1e-12);
    // The derivatives of that product form, in the order RATEPOL, MWS, RI, VL: the molar weight,
    // -0.4, minus the volume, and minus RI, which is 2.5. The distributed row ends after RI with
    // -1.
    const std::vector<double> row(jac.begin(), jac.begin() + (distributed ? 3 : 4));
    if (distributed)
      EXPECT_EQ(row, (std::vector<double>{mws, -0.4, -1.0}));
    else
      EXPECT_EQ(row, (std::vector<double>{mws, -0.4, -2.0, 2.5}));
  }
}

// POLKINETICS neither value: the holder's option type refuses the text,
// so the selector never meets a kinetics it does not know.
TEST(PolplugBadInput, UnknownKineticsIsRefusedByTheOption) {
  Built b(FreeRadical<ZQ_TPOLHOLDER>());
  // A refused value must leave the earlier setting in force, which is why the build below still
  // succeeds and FR(1) is still there.
  EXPECT_FALSE(b.fs.SetValue("H.POLKINETICS", KRValue("Anionic")));
  ASSERT_TRUE(b.fs.Build().ok);
  EXPECT_NE(b.selector().FR.Element(1), nullptr);
  EXPECT_EQ(b.selector().ZN.Element(1), nullptr);
}

// The Ziegler-Natta ties in their nesting: the common components, the
// density, then per site and catalyst-site attribute ZQ_Eqn11 and 12 over
// the catalysts, then per catalyst attribute ZQ_Eqn13 and 14.
TEST(PolplugZieglerNatta, TiesInTheirOrderAndTheStructureNamed) {
  conformance::Config c = ZieglerNatta();
  Built b(c);
  ZQ_POLPLUG& pk = b.selector();
  ASSERT_NE(pk.ZN.Element(1), nullptr);
  EXPECT_EQ(pk.FR.Element(1), nullptr);
  EXPECT_STREQ(pk.ZN(1).ZN.v(), "ZN");
  zek::PreparedObject prep;
  std::string error;
  ASSERT_TRUE(zek::PrepareObject(pk, prep, error)) << error;
  std::vector<std::string> names;
  for (const auto& e : pk.EquationRecord().equations) names.push_back(e.name);
  // Thirteen equations: ZQ_Eqn1 and ZQ_Eqn9 once for each of three components, ZQ_Eqn10 once,
  // ZQ_Eqn11 and 12 for the one site with CVSFLOW, then ZQ_Eqn13 and 14 as a pair for each of the
  // two remaining catalyst attributes.
  const std::vector<std::string> want = {"ZQ_Eqn1",  "ZQ_Eqn1",  "ZQ_Eqn1",  "ZQ_Eqn9",  "ZQ_Eqn9",
                                         "ZQ_Eqn9",  "ZQ_Eqn10", "ZQ_Eqn11", "ZQ_Eqn12", "ZQ_Eqn13",
                                         "ZQ_Eqn14", "ZQ_Eqn13", "ZQ_Eqn14"};
  EXPECT_EQ(names, want);
  const auto& rec = pk.EquationRecord();
  const auto& tie = rec.equations[7];  // CATSITE(1, CVSFLOW) of the selector and of CAT in ZN(1)
  ASSERT_EQ(tie.nonZeroCount, 2);
  // Addresses are compared, so the tie must refer to these very variables and list the selector's
  // own side first. Equal names or values would not be enough.
  EXPECT_EQ(rec.nonZeros[static_cast<size_t>(tie.firstNonZero)].var, &pk.CATSITE(1, "CVSFLOW"));
  EXPECT_EQ(rec.nonZeros[static_cast<size_t>(tie.firstNonZero + 1)].var, &pk.ZN(1).CATSITE("CAT", 1, "CVSFLOW"));
}

// The textbook free-radical kinetics solved through the selector: the
// mechanism reaches RI through the wrapper and the selector to the holder,
// and sees the selector's state through its ties (X = Z, RHOL, and XP from
// Z, MWS and the mixture molar weight of PMOLWEIGHT).
template <class H>
struct SolvedChain {
  using Fr = typename HolderOf<H>::FrHolder;
  using Selector = std::remove_reference_t<decltype(std::declval<H&>().PK(1))>;
  // Builds, rebuilds, specifies and solves in one go, so a finished object already holds the
  // solution. Failures are reported without stopping, as in Built.
  explicit SolvedChain(const vandor::fr::test::Kinetics& k) {
    using namespace vandor::fr::test;
    Scheme s = Textbook(k.on);
    s.after.insert(s.after.end(), {{"K0_ID(\"ID\",\"METHANOL\")", KRValue(1e-5)},
                                   {"AE_ID(\"ID\",\"METHANOL\")", KRValue(0.0)},
                                   {"K0_CI(\"CI\",\"ETHANE\")", KRValue(100.0)},
                                   {"K0_CP(\"CP\",\"ETHANE\",\"ETHANE\")", KRValue(3.0)},
                                   {"AE_CP(\"CP\",\"ETHANE\",\"ETHANE\")", KRValue(0.0)}});
    // A termination constant is given only when it is non-zero, that is, for the reaction the case
    // switches on. The other reaction is not part of the scheme.
    if (k.tc != 0.0) s.after.emplace_back("K0_TC(\"TC\",\"ETHANE\",\"ETHANE\")", KRValue(k.tc));
    if (k.td != 0.0) s.after.emplace_back("K0_TD(\"TD\",\"ETHANE\",\"ETHANE\")", KRValue(k.td));
    conformance::Config c = FreeRadical<H>();
    c.listOptions = ListOptions("ZMOM\"SFLOW\"SMOM\"TMOM\"");
    // The scheme is captured by value, so the configuration does not depend on the local variable.
    // This replaces any prepare step the case brought along.
    c.prepare = [s](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
      if (!built) AddStructure(fs, s, Variant<Fr>::kStructure);
    };
    // The case's own values are dropped because the point is set through fix below, which also
    // marks each quantity as an input.
    c.values.clear();
    b = std::make_unique<Built>(c);
    // This option is changed after the first build, so a second one has to follow before the
    // selector's address is taken and values are set.
    EXPECT_TRUE(b->fs.SetValue("DISTRIBUTION", KRValue("On"))) << b->fs.Error();
    EXPECT_TRUE(b->fs.Build().ok);
    pk = &static_cast<H*>(b->model)->PK(1);
    holder = pk;
    mech().RGAS.SetValue(8.31439e-6);
    const std::pair<const char*, double> z[] = {{"METHANOL", 0.01}, {"ETHANE", 0.5}, {"PE", 0.1},
                                                {"AMMONIA", 0.001}};
    // Every component first gets 0.05, then four are overwritten, so the order matters. With ten
    // components the fractions add up to 0.911, not 1; the checks use the same plain sums and need
    // no normalised mixture.
    for (const char* comp : vandor::dsl::each(pk->ComponentList)) fix(pk->Z(comp), 0.05);
    for (const auto& [comp, x] : z) fix(pk->Z(comp), x);
    fix(pk->T, 80.0);
    fix(pk->P, 20.0);
    fix(pk->RHOL, 12.0);
    // Decided at compile time, because the distributed selector has no member VL and the line
    // would not compile for it.
    if constexpr (!H::kDistributedHolder) fix(pk->VL, 2.0);
    for (const char* a : vandor::dsl::each(*pk->ATTS)) fix(pk->POLSCALAR(a), 1.0);
    for (const char* seg : vandor::dsl::each(*pk->SEGMENTS))
      for (const char* a : vandor::dsl::each(*pk->SEGATTS)) {
        fix(pk->POLSEG(seg, a), 1.0);
        if (std::string(seg) == "PRO-SEG") fix(pk->RSEG(seg, a), 0.0);  // no monomer forms it
      }
    auto& m = mech();
    // Starting values for the solver, not inputs: they are set without a specification, so the
    // solution is free to move away from them.
    m.MU0("ETHANE").SetValue(1e-7);
    m.SMU0.SetValue(1e-7);
    m.FEG("ETHANE").SetValue(1.0);
    zek::SolveResult r = zek::SolveSteadyState(b->fs);
    EXPECT_TRUE(r.ok) << k.name << ": " << r.message;
  }
  // Value and specification go together here. A value set alone would be a mere guess, and the
  // variable would still count as an unknown.
  void fix(ZQ_VarParam& v, double x) {
    v.SetValue(x);
    EXPECT_TRUE(b->fs.SetSpec(v.PathName(), ZQ_Fixed)) << v.PathName();
  }
  // Looks the sub-model up on each call instead of keeping a pointer, since a build may drop FR(1)
  // and make a new one.
  auto& wrapper() { return pk->FR(1); }
  auto& mech() { return wrapper().FRM; }
  auto& fr() { return *static_cast<typename vandor::fr::test::Variant<Fr>::Global*>(b->fs.Structure("FRGLOBAL")); }
  // Owns the flowsheet into which the two pointers below lead, so they are valid only as long as
  // this chain lives.
  std::unique_ptr<Built> b;
  Selector* pk = nullptr;
  Selector* holder = nullptr;  // what Observed reads the attribute rates from
};

template <class H>
void CheckTextbookThroughTheSelector() {
  using namespace vandor::fr::test;
  // Each case switches on one way of termination and gives a constant for that one alone, so the
  // two limits of the chain-length formulas are tested apart.
  const Kinetics cases[] = {{"combination", {"TERM-COMB"}, 5e6, 0.0},
                            {"disproportionation", {"TERM-DIS"}, 0.0, 5e6}};
  for (const Kinetics& k : cases) {
    SCOPED_TRACE(k.name);
    SolvedChain<H> chain(k);
    auto& pk = *chain.pk;
    Observed t(chain);
    // The quasi-steady radicals, consumption, chain length and dispersity
    // of the wrapper with categorised gel effect.
    if constexpr (!H::kDistributedHolder) {
      Near(t.mu0, std::sqrt(t.Ri / t.kt), "SMU0", 1e-10);
      Near(chain.wrapper().RATES("ETHANE").v(), -(t.Rp + t.Ri), "RATES(M)", 1e-10);
      Near(-chain.wrapper().RATES("ETHANE").v(), t.R1, "segments", 1e-10);
      Near(t.R1 / t.R0, (1 + t.nu) / (1 - t.c / 2), "R1/R0", 1e-10);
      // With t.c = 0 the right side is (1 + 2 nu)/(1 + nu), which nears 2 for long chains. With
      // t.c = 1 it is half of that plus one, which nears 1.5.
      Near(t.R2 * t.R0 / (t.R1 * t.R1), ((1 + 2 * t.nu) / (1 + t.nu) + t.c) * (1 - t.c / 2), "dispersity",
           1e-10);
    }
    // The selector's own quantities.
    double mw = 0.0, mass = 0.0;
    for (const char* c : vandor::dsl::each(pk.ComponentList)) mw += pk.Z(c).v() * (*pk.MWS)(c).v();
    Near(pk.MW.v(), mw, "MW", 1e-12);
    Near(chain.wrapper().XP.v(), pk.Z("PE").v() * (*pk.MWS)("PE").v() / mw, "XP", 1e-12);
    const double vl = H::kDistributedHolder ? 1.0 : 2.0;
    for (const char* c : vandor::dsl::each(pk.ComponentList)) {
      // The wrapper's rates are per volume and the selector's are totals, hence the factor of 2
      // for the lumped form.
      Near(pk.RATEPOL(c).v(), chain.wrapper().RATES(c).v() * vl, c, 1e-10);
      mass += pk.RATEPOL(c).v() * (*pk.MWS)(c).v();
    }
    // Reactions conserve mass, so the molar rates weighted by molar weight must cancel. The
    // tolerance is relative to the mass of ethane turned into segments, with 30.07 as its molar
    // weight.
    EXPECT_NEAR(mass, 0.0, 1e-9 * t.R1 * 30.07);
  }
}

TEST(PolplugFreeRadical, TextbookKineticsThroughTheSelector) { CheckTextbookThroughTheSelector<ZQ_TPOLHOLDER>(); }
// The distributed selector over the numbered-gel wrapper: its own ties and
// the molar rates without the volume.
TEST(PolplugFreeRadical, RatesThroughTheDistributedSelector) {
  CheckTextbookThroughTheSelector<ZQ_TPOLHOLDERPDE>();
}

// Members in declaration order, with the five descriptions; the
// distributed selector without MWSEGS and VL.
TEST(PolplugRegistration, MembersInOrderWithTheirDescriptions) {
  const std::vector<std::string> all = {
      "ATTS",       "CATALYST",  "CATATTS",    "CATSITEATTS", "MWS",         "MWSEGS",    "POLKINETICS",
      "POLMETHOD",  "POLYMER",   "REACTIONS",  "REACTIONSET", "SEGATTS",     "SEGMENTS",  "SITEATTS",
      "SITES",      "SITESEGATTS", "POLSCALAR", "RSCALAR",    "POLSEG",      "RSEG",      "RI",
      "POLSITE",    "RSITE",     "POLSITESEG", "RSITESEG",    "CATSCALAR",   "RCATSCALAR", "CATSITE",
      "RCATSITE",   "RATEPOL",   "T",          "P",           "Z",           "VL",        "RHOL",
      "MW",         "OPENZN",    "OPENFR",     "ZQ_ZN_SET1",  "ZN",          "ZQ_FR_SET1", "FR"};
  const std::map<std::string, std::string> described = {
      {"RATEPOL", "Polymer rates of reactions"}, {"T", "Temperature"}, {"P", "Pressure"},
      {"Z", "Mixture mole fraction"}, {"VL", "Liquid volume"}, {"RHOL", "Liquid molar density"}};
  for (bool distributed : {false, true}) {
    SCOPED_TRACE(distributed ? "POLPLUGPDE" : "POLPLUG");
    // The recorder runs only while the factory does, so the recorded calls are those made during
    // construction.
    zek::Recorder::instance().start();
    ZQ_ModelType* object = distributed ? POLPLUGPDEFactory() : POLPLUGFactory();
    zek::Recorder::instance().stop();
    ASSERT_NE(object, nullptr);
    std::vector<std::string> lines = zek::Recorder::instance().calls("AddProperty");
    // Takes the text between the first quote that follows a comma and the next quote, which is the
    // property's name in a recorded call.
    auto name = [](const std::string& l) {
      size_t a = l.find(", \"") + 3;
      return l.substr(a, l.find('"', a) - a);
    };
    // Properties registered ahead of ATTS are passed over. If ATTS never appears, the list of own
    // members stays empty and the comparison below fails.
    size_t first = 0;
    while (first < lines.size() && name(lines[first]) != "ATTS") ++first;
    std::vector<std::string> own, want;
    for (size_t i = first; i < lines.size(); ++i) {
      own.push_back(name(lines[i]));
      auto d = described.find(own.back());
      // A member without an entry in the map must be registered with a null description, so a text
      // added by mistake is noticed as well.
      if (d == described.end())
        EXPECT_NE(lines[i].find("null"), std::string::npos) << lines[i];
      else
        EXPECT_NE(lines[i].find(d->second), std::string::npos) << lines[i];
    }
    for (const std::string& n : all)
      if (!distributed || (n != "MWSEGS" && n != "VL")) want.push_back(n);
    EXPECT_EQ(own, want);
    object->Release();
  }
}

TEST(PolplugLifecycle, IdentityExportsAndCopy) {
  ZQ_POLPLUG plug;
  ZQ_POLPLUGPDE pde;
  EXPECT_STREQ(plug.ZQ_DefaultDESCRIPTION(), "Model POLPLUG\t2006.5");
  EXPECT_STREQ(pde.ZQ_DefaultDESCRIPTION(), "Model POLPLUGPDE\t2006.5");
  // The comparison ignores case but takes the whole name: POLPLUG is the beginning of POLPLUGPDE,
  // and yet the next line must be false.
  EXPECT_TRUE(plug.ContainerDerivesFrom("model polplug\t2006.5"));
  EXPECT_FALSE(plug.ContainerDerivesFrom("Model POLPLUGPDE\t2006.5"));
  EXPECT_TRUE(pde.ContainerDerivesFrom("MODEL POLPLUGPDE\t2006.5"));
  EXPECT_EQ(*POLPLUGPropertyInfo(), 0);
  EXPECT_EQ(*POLPLUGPDEPropertyInfo(), 0);
  EXPECT_EQ(_CompatibilityPOLPLUG, 5);
  EXPECT_EQ(_CompatibilityPOLPLUGPDE, 5);
  EXPECT_EQ(_JacDataPOLPLUG, 22);
  EXPECT_EQ(_JacDataPOLPLUGPDE, 22);
  Built b(Procedure<ZQ_TPOLHOLDER>("0"));
  ZQ_POLPLUG& pk = b.selector();
  zek::PreparedObject prep;
  std::string error;
  ASSERT_TRUE(zek::PrepareObject(pk, prep, error)) << error;
  // Copied after the preparation, so that the group, equation and non-zero counts are already set
  // in the source. The target was made on its own, outside any flowsheet, and must take over both
  // this layout and the values, such as the volume of 2.
  plug = pk;
  EXPECT_EQ(plug.m_firstGroup, pk.m_firstGroup);
  EXPECT_EQ(plug.m_eqnCount, pk.m_eqnCount);
  EXPECT_EQ(plug.m_nzCount, pk.m_nzCount);
  EXPECT_DOUBLE_EQ(plug.VL.v(), 2.0);
}

}  // namespace
