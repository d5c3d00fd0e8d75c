// The plug-flow polymer kinetics selectors in a test holder: conformance
// over the configurations that change their equations, the procedure
// calls' names, identifiers and binding order, the procedure branch solved
// with a registered rate routine, the presence sets and sub-models over a
// change of method, and a kinetics value the selectors do not know.
#include <gtest/gtest.h>

#include <cmath>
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

VR_MODEL_EXPORTS(TPOLHOLDER)
VR_MODEL_EXPORTS(TPOLHOLDERPDE)

namespace {

using Settings = std::vector<std::pair<std::string, KRValue>>;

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
  return {{"SEGMENTS", ZQ_StrSetValue("ETH-SEG\"PRO-SEG\"")},
          {"POLYMER", ZQ_StrSetValue("PE\"")},
          {"POLY-ATT", ZQ_StrSetValue("ZMOM\"SMOM\"SFLOW\"LEFLOW\"LSFLOW\"SZMOM\"SSFLOW\"")},
          {"CATA-ATT", ZQ_StrSetValue(catalystAtts)},
          {"SITES", KRValue(sites)},
          {"REACTIONS", ZQ_StrSetValue("RX-ONE\"RX-TWO\"")}};
}

template <class H>
conformance::Config Procedure(const char* sites, const char* catalystAtts = "") {
  conformance::Config c;
  c.type = HolderOf<H>::kType;
  c.factory = HolderOf<H>::factory();
  c.components = "ETHANE\"PE\"";
  c.listOptions = ProcedureList(sites, catalystAtts);
  c.options = {{"POLMETHOD", KRValue("Procedure")}};
  c.values = {{"PK(1).T", 70.0}, {"PK(1).P", 3.0}, {"PK(1).Z(\"ETHANE\")", 0.7},
              {"PK(1).Z(\"PE\")", 0.3}, {"PK(1).RATEPOL(\"ETHANE\")", -0.4},
              {"PK(1).RATEPOL(\"PE\")", 0.2}, {"PK(1).RI(\"ETHANE\")", -2.5},
              {"PK(1).RI(\"PE\")", 2.5}};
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
  for (auto& [path, value] : c.values) path = "PK(1)." + path;
  c.values.emplace_back("PK(1).MW", 25.0);
  c.values.emplace_back("PK(1).Z(\"PE\")", 0.3);
  c.options = {{"POLMETHOD", KRValue("Equation")}, {"POLKINETICS", KRValue(kinetics)}};
  return c;
}

// One catalyst (CAT) and one monomer (ETHANE), every reaction type off:
// the structure "ZN" that the holder names for OPENZN.
Settings ZnStructure() {
  using namespace vandor::zn;
  Settings out;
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
  ZQ_POLPLUG* pk = static_cast<ZQ_TPOLHOLDER&>(holder).PK.Element(1);
  ZQ_ModelType* structure = fs.Structure("ZN");
  if (pk == nullptr || pk->ZN.Element(1) == nullptr || structure == nullptr) return;
  ZQ_ZIEGLERNATTA4& zn = pk->ZN(1);
  zn.RGAS.SetValue(8.31439e-3);
  const KRValue& scaled = zn.ZQ_POLSCALES_SET1.v();
  for (int a = 0; a < scaled.SetSize(); ++a) zn.POLSCALES(scaled.String(a)).SetValue(0.5 + 0.1 * (a % 7));
  int k = 0;
  for (ZQ_REALVARIABLE* v : zek::RealVariables(*structure)) {
    const std::string p = v->PathName();
    double x = 0.1;
    if (p.find(".K0_") != std::string::npos) x = 1.5 + 0.25 * (k % 5);
    if (p.find(".AE_") != std::string::npos) x = 10.0 + 2.0 * (k % 4);
    if (p.find(".TR_") != std::string::npos) x = 340.0 + 5.0 * (k % 3);
    if (p.find(".ORD_") != std::string::npos) x = 0.6 + 0.3 * (k % 5);
    v->SetValue(x);
    ++k;
  }
  std::vector<ZQ_REALVARIABLE*> quantities = zek::RealVariables(*pk);
  for (ZQ_REALVARIABLE* v : zek::RealVariables(zn)) quantities.push_back(v);
  for (ZQ_REALVARIABLE* v : quantities) {
    const std::string p = v->PathName();
    double x = 0.2 + 0.07 * (k % 9);
    if (p.find(".TK") != std::string::npos) x = 333.15;
    if (p.size() > 2 && p.compare(p.size() - 2, 2, ".T") == 0) x = 58.0;
    if (p.find(".RATES") != std::string::npos) x = (k % 2 ? 0.3 : -0.2) * (1 + k % 3);
    v->SetValue(x);
    ++k;
  }
}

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

VR_CONFORMANCE(POLPLUG_4_6_ziegler_natta, (ZieglerNatta()));
VR_CONFORMANCE(POLPLUG_4_1_procedure_without_sites, (Procedure<ZQ_TPOLHOLDER>("0")));
VR_CONFORMANCE(POLPLUG_4_2_procedure_sites_and_catalyst, (Procedure<ZQ_TPOLHOLDER>("2", "CPSFLOW\"CVSFLOW\"")));
VR_CONFORMANCE(POLPLUG_4_3_procedure_sites_only, (Procedure<ZQ_TPOLHOLDER>("1", "CVSFLOW\"")));
VR_CONFORMANCE(POLPLUG_4_4_free_radical, (FreeRadical<ZQ_TPOLHOLDER>()));
VR_CONFORMANCE(POLPLUG_4_5_free_radical_case_ignored, (FreeRadical<ZQ_TPOLHOLDER>("free-radical")));
VR_CONFORMANCE(POLPLUGPDE_4_7_procedure_without_sites, (Procedure<ZQ_TPOLHOLDERPDE>("0")));
VR_CONFORMANCE(POLPLUGPDE_4_7_free_radical, (FreeRadical<ZQ_TPOLHOLDERPDE>()));

namespace {

// A holder built from a conformance case, its selector prepared.
struct Built {
  explicit Built(const conformance::Config& c) {
    fs.RegisterFactory("TPOLHOLDER", TPOLHOLDERFactory);
    fs.RegisterFactory("TPOLHOLDERPDE", TPOLHOLDERPDEFactory);
    EXPECT_TRUE(fs.SetComponents("Default", c.components));
    for (const auto& [name, value] : c.listOptions) fs.ComponentList("Default").OPTIONS.Set(name.c_str(), value);
    model = fs.AddModel(c.type, "H");
    for (const auto& [path, value] : c.options) EXPECT_TRUE(fs.SetValue("H." + path, value)) << path;
    if (c.prepare) c.prepare(fs, *model, false);
    zek::BuildResult r = fs.Build();
    EXPECT_TRUE(r.ok) << r.error;
    for (const auto& [path, value] : c.values) {
      auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("H." + path));
      if (q) q->SetValue(value);
    }
  }
  ZQ_POLPLUG& selector() { return static_cast<ZQ_TPOLHOLDER*>(model)->PK(1); }
  zek::Flowsheet fs;
  ZQ_ModelType* model = nullptr;
};

std::string Short(const ZQ_VarParam* v) {
  std::string path = v->PathName();
  return path.rfind("H.PK(1).", 0) == 0 ? path.substr(8) : path;
}

// Names, identifiers and the order of the bound elements of each call.
TEST(PolplugProcedure, CallsAsTheHostSeesThem) {
  struct Case {
    const char* what;
    conformance::Config config;
    std::string name;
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
    ASSERT_TRUE(zek::PrepareObject(pk, prep, error)) << error;
    std::vector<std::string> names;
    const ZQ_EquationRecord& rec = pk.EquationRecord();
    for (const auto& e : rec.equations) {
      if (!e.procedure) {
        EXPECT_EQ(e.name, "ZQ_Eqn1");
        continue;
      }
      names.push_back(e.name);
      EXPECT_EQ(e.eqnId, c.eqnId);
      EXPECT_EQ(e.flag, 0);
    }
    ASSERT_EQ(static_cast<int>(names.size()), c.equations);
    // Outputs RI (two), then each attribute rate array: "[k_l]".
    EXPECT_EQ(names[0], c.name + "[1_1]");
    EXPECT_EQ(names[1], c.name + "[1_2]");
    EXPECT_EQ(names[2], c.name + "[2_1]");
    if (c.firstRowTerms.empty()) continue;
    EXPECT_EQ(names.back(), c.name + "[3_6]");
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
  for (int k = 0; k < nOut; ++k) out[k] = 1.0 + k;
  return 0;
}

TEST(PolplugProcedure, SolvedWithARegisteredRoutine) {
  zek::RegisterUserRoutine("RX-ONE", KnownRates);
  for (bool distributed : {false, true}) {
    SCOPED_TRACE(distributed ? "POLPLUGPDE" : "POLPLUG");
    Built b(distributed ? Procedure<ZQ_TPOLHOLDERPDE>("0") : Procedure<ZQ_TPOLHOLDER>("0"));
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
    const double vl = distributed ? 1.0 : 2.0;
    for (int k = 0; k < 2; ++k) {
      auto value = [&](const std::string& path) {
        return static_cast<ZQ_VarParam*>(b.fs.Find("H." + path))->Value();
      };
      const std::string c = std::string("(\"") + comps[k] + "\")";
      EXPECT_NEAR(value("PK(1).RI" + c), 1.0 + k, 1e-10);
      EXPECT_NEAR(value("PK(1).RATEPOL" + c), (1.0 + k) * vl / value("MWS" + c), 1e-10);
    }
    EXPECT_NEAR(static_cast<ZQ_VarParam*>(b.fs.Find("H.PK(1).RSEG(\"PRO-SEG\",\"LSFLOW\")"))->Value(), 10.0,
                1e-10);
  }
  zek::ClearUserRoutines();
}

// "Procedure" to "Equation" and back: FR(1) made within the build, its
// structure named through OPENFR down to the mechanism, then dropped.
TEST(PolplugLifecycle, MethodSwitchMakesAndDropsTheSubModel) {
  Built b(FreeRadical<ZQ_TPOLHOLDER>());
  ZQ_POLPLUG& pk = b.selector();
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

  ASSERT_TRUE(b.fs.SetValue("H.POLMETHOD", KRValue("equation")));
  ASSERT_TRUE(b.fs.Build().ok);
  ASSERT_NE(pk.FR.Element(1), nullptr);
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
    std::vector<double> res(static_cast<size_t>(prep.equations), NAN);
    std::vector<double> jac(static_cast<size_t>(prep.nonZeros), NAN);
    ASSERT_GE(pk.Residuals(res.data(), 0, 0), 0);
    ASSERT_GE(pk.Jacobian(jac.data(), 0, 0), 0);
    const double mws = ferrant::FindComponent("ETHANE")->mw;
    const double vl = distributed ? 1.0 : 2.0;
    EXPECT_NEAR(res[0], -0.4 * mws - (-2.5) * vl, 1e-12);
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
  const std::vector<std::string> want = {"ZQ_Eqn1",  "ZQ_Eqn1",  "ZQ_Eqn1",  "ZQ_Eqn9",  "ZQ_Eqn9",
                                         "ZQ_Eqn9",  "ZQ_Eqn10", "ZQ_Eqn11", "ZQ_Eqn12", "ZQ_Eqn13",
                                         "ZQ_Eqn14", "ZQ_Eqn13", "ZQ_Eqn14"};
  EXPECT_EQ(names, want);
  const auto& rec = pk.EquationRecord();
  const auto& tie = rec.equations[7];  // CATSITE(1, CVSFLOW) of the selector and of CAT in ZN(1)
  ASSERT_EQ(tie.nonZeroCount, 2);
  EXPECT_EQ(rec.nonZeros[static_cast<size_t>(tie.firstNonZero)].var, &pk.CATSITE(1, "CVSFLOW"));
  EXPECT_EQ(rec.nonZeros[static_cast<size_t>(tie.firstNonZero + 1)].var, &pk.ZN(1).CATSITE("CAT", 1, "CVSFLOW"));
}

}  // namespace
