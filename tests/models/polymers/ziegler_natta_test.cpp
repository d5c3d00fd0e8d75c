// The Ziegler-Natta kinetics model in its holder: conformance over the
// configurations that change its equations, registration, assignments,
// the structure of its equation groups, the trees it sends, values at
// edge points, a solved case worked by hand, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "boundary/krprint.h"
#include "models/polymers/ziegler_natta/zn_rate_forms.h"
#include "models/polymers/ziegler_natta/zn_types.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/models/polymers/fixtures/zn_holder.h"
#include "tests/support/message_log.h"
#include "tests/support/model_tests.h"

extern "C" {
extern int _CompatibilityZIEGLERNATTA4;
extern int _JacDataZIEGLERNATTA4;
int* ZIEGLERNATTA4PropertyInfo();
ZQ_ModelType* ZIEGLERNATTA4Factory();
}

using namespace vandor::zn;

namespace {

using Settings = std::vector<std::pair<std::string, KRValue>>;

// One list for holder, model and structure: two catalysts, two monomers,
// one component of every other role, the polymer and OXYGEN, in no role.
const char* const kComponents =
    "CAT\"ARGON\"AMMONIA\"ETHANE\"PROPANE\"HYDROGEN\"CARBON-MONOXIDE\"METHANOL\"N-HEXANE\""
    "NITROGEN\"ETHANOL\"WATER\"PE\"OXYGEN\"";

// The attributes the model needs to be square.
const char* const kPolymerAtts = "SZMOM\"SSMOM\"LSEFLOW\"LSSFLOW\"SSFLOW\"";
const char* const kCatalystAtts = "CPSFLOW\"CDSFLOW\"CVSFLOW\"";

Settings ListOptions(const char* sites, const char* polymerAtts = kPolymerAtts,
                     const char* catalystAtts = kCatalystAtts, const char* segments = "ETHANE-R\"ETHANE-E\"") {
  return {{"SITES", KRValue(sites)},
          {"POLYMER", ZQ_StrSetValue("PE\"")},
          {"SEGMENTS", ZQ_StrSetValue(segments)},
          {"POLY-ATT", ZQ_StrSetValue(polymerAtts)},
          {"CATA-ATT", ZQ_StrSetValue(catalystAtts)}};
}

std::string Switch(const char* keyword) { return std::string("REACTION(\"") + keyword + "\")"; }

// The role names of the structure, role by role; an empty list sets the
// count to 0.
using Roles = std::vector<std::vector<const char*>>;
Roles EveryRole() {
  return {{"CAT", "ARGON"}, {"AMMONIA"},  {"ETHANE", "PROPANE"}, {"HYDROGEN"}, {"CARBON-MONOXIDE"},
          {"METHANOL"},     {"N-HEXANE"}, {"NITROGEN"},          {"ETHANOL"},  {"WATER"}};
}

// Settings of the structure ZN: its roles, monomer segments (each monomer
// its own, "<monomer>-R"), terminal double bond and a switch for every
// type (`hidden` types at "Hide").
Settings Structure(const Roles& roles, const char* switchValue,
                   const std::set<std::string>& hidden = {}) {
  Settings out;
  for (int k = 0; k < kRoleCount; ++k) {
    out.emplace_back(kRoles[k].count, KRValue(static_cast<int>(roles[k].size())));
    for (size_t i = 0; i < roles[k].size(); ++i)
      out.emplace_back(std::string(kRoles[k].names) + "(" + std::to_string(i + 1) + ")",
                       KRValue(roles[k][i]));
  }
  for (const char* m : roles[kMonomer])
    out.emplace_back(std::string("SEGMON(\"") + m + "\")", KRValue((std::string(m) + "-R").c_str()));
  out.emplace_back("TDB", KRValue("ETHANE-E"));
  for (const ReactionType& t : kTypes) {
    const char* value = switchValue;
    if (hidden.count(t.code)) value = std::string(t.code) == "CI" ? "hide" : "Hide";
    out.emplace_back(Switch(t.keyword), KRValue(value));
  }
  return out;
}

// A point away from kinks: positive concentrations and site quantities,
// orders between 0.5 and 2, TK apart from every TR, AE and K0 not 0.
// RGAS and AE are taken in MJ rather than GJ: a parameter is perturbed by a
// step relative to 1, too coarse for 8.3e-6.  The attribute scales are
// near 1 likewise.
void SetPoint(zek::Flowsheet& fs, ZQ_ModelType& holder) {
  ZQ_ZIEGLERNATTA4* model = static_cast<ZQ_TZNHOLDER&>(holder).ZN.Element(1);
  ZQ_ModelType* structure = fs.Structure("ZN");
  if (model == nullptr || structure == nullptr) return;  // out of memory in the sweep
  model->RGAS.SetValue(8.31439e-3);
  // Attribute scales near 1 for the same reason (their own are 1e-6 to 1e3).
  const KRValue& scaled = model->ZQ_POLSCALES_SET1.v();
  for (int a = 0; a < scaled.SetSize(); ++a) model->POLSCALES(scaled.String(a)).SetValue(0.5 + 0.1 * (a % 7));
  int k = 0;
  for (ZQ_REALVARIABLE* v : zek::RealVariables(*structure)) {
    const std::string p = v->PathName();
    double x = 0.1;  // TDBF_
    if (p.find(".K0_") != std::string::npos) x = 1.5 + 0.25 * (k % 5);
    if (p.find(".AE_") != std::string::npos) x = 10.0 + 2.0 * (k % 4);
    if (p.find(".TR_") != std::string::npos) x = 340.0 + 5.0 * (k % 3);
    if (p.find(".ORD_") != std::string::npos) x = 0.6 + 0.3 * (k % 5);
    v->SetValue(x);
    ++k;
  }
  std::vector<ZQ_REALVARIABLE*> quantities = zek::RealVariables(holder);
  for (ZQ_REALVARIABLE* v : zek::RealVariables(*model)) quantities.push_back(v);
  for (ZQ_REALVARIABLE* v : quantities) {
    const std::string p = v->PathName();
    double x = 0.2 + 0.07 * (k % 9);
    if (p.find(".TK") != std::string::npos) x = 333.15;
    if (p.find("M.T") == 0) x = 58.0;
    if (p.find("M.MWS") == 0) x = 20.0 + 3.0 * (k % 7);
    if (p.find(".RATES") != std::string::npos) x = (k % 2 ? 0.3 : -0.2) * (1 + k % 3);
    // Propagation well ahead of stopping: TAU is then no difference of
    // large terms, which finite differences would not follow.
    if (p.find(".K_CP(") != std::string::npos) x = 50.0 + k % 9;
    v->SetValue(x);
    ++k;
  }
}

// The segments of a structure's settings: its monomers' segments in order,
// then the terminal-double-bond segment ETHANE-E and `extra`.
std::string SegmentsOf(const Settings& structure, const char* extra = "") {
  std::string out;
  for (const auto& [path, value] : structure)
    if (path.rfind("SEGMON(", 0) == 0) out += value.Text() + "\"";
  return out + "ETHANE-E\"" + extra;
}

conformance::Config Row(const char* sites, Settings structure) {
  conformance::Config c;
  c.type = "TZNHOLDER";
  c.factory = zn_holder::HolderFactory;
  c.components = kComponents;
  c.listOptions = ListOptions(sites, kPolymerAtts, kCatalystAtts, SegmentsOf(structure).c_str());
  // An element over the structure's catalysts: a run whose structure
  // could not be made stops here, by name.
  c.values = {{"ZN(1).CPS(\"CAT\")", 0.4}};
  c.prepare = [structure](zek::Flowsheet& fs, ZQ_ModelType& holder, bool built) {
    // Quiet about failures: the failed-allocation sweep runs this too.
    if (!built) {
      if (fs.AddStructure("ZNGLOBAL", "ZN") == nullptr) return;
      for (const auto& [path, value] : structure) fs.SetValue("ZN." + path, value);
      return;
    }
    SetPoint(fs, holder);
  };
  return c;
}

Settings Joined(Settings a, const Settings& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Roles OneCatalyst() {
  Roles r(kRoleCount);
  r[kCatalyst] = {"CAT"};
  r[kMonomer] = {"ETHANE"};
  return r;
}
Roles WithoutAgentAndDonor() {
  Roles r = EveryRole();
  r[kAgent].clear();
  r[kDonor].clear();
  return r;
}
Roles SolventAlsoAgent() {
  Roles r = EveryRole();
  r[kAgent] = {"N-HEXANE"};
  return r;
}
const std::set<std::string> kHidden = {"SSA", "SAH", "CI",  "CTM", "CTH", "SCT", "SDP",
                                       "SSD", "CCP", "SRH", "SIP", "TDB", "ATA", "ACC"};

// --- catalyst sites, live chains and polymer attributes ---

const char* const kEverySiteAtt = "SZMOM\"SSMOM\"LSEFLOW\"LSSFLOW\"SSFLOW\"LSSMOM\"STMOM\"SATFLOW\"SLCB\"";
const char* const kEveryCatalystAtt = "CPSFLOW\"CDSFLOW\"CVSFLOW\"CISFLOW\"";

// Chain growth on one catalyst and one site: initiation, propagation and
// transfer to monomer and to hydrogen, the distribution `distribution`.
conformance::Config ChainGrowth(const char* distribution) {
  Roles roles(kRoleCount);
  roles[kCatalyst] = {"CAT"};
  roles[kMonomer] = {"ETHANE"};
  roles[kHydrogen] = {"HYDROGEN"};
  Settings s = Structure(roles, "No");
  for (const char* k : {"CHAIN-INI", "PROPAGATION", "CHAT-MON", "CHAT-H2"}) s.emplace_back(Switch(k), KRValue("Yes"));
  conformance::Config c = Row("1", s);
  c.components = "CAT\"ETHANE\"HYDROGEN\"PE\"";
  c.prepare = [base = c.prepare, distribution](zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
    base(fs, m, built);
    if (!built) fs.SetValue("DISTRIBUTION", KRValue(distribution));
  };
  return c;
}

// Every type but TDB-POLY (or every type), every site attribute selected
// (and `extra`, such as "SMOM"), one segment no monomer forms, the
// distribution on.
conformance::Config EveryAttribute(Roles roles, bool tdb, const char* extra = "") {
  Settings s = Structure(roles, "Yes");
  if (!tdb) s.emplace_back(Switch("TDB-POLY"), KRValue("No"));
  std::string atts;
  for (const char* a : {"SZMOM", "SSMOM", "LSEFLOW", "LSSFLOW", "SSFLOW", "LSSMOM", "STMOM", "SATFLOW", "SLCB"})
    atts += std::string(a) + "\"";
  if (*extra != 0) atts += std::string(extra) + "\"";
  conformance::Config c = Row("2", s);
  c.listOptions = ListOptions("2", atts.c_str(), kEveryCatalystAtt);
  c.listOptions[2].second = ZQ_StrSetValue(SegmentsOf(s, "FREE\"").c_str());
  c.prepare = [base = c.prepare](zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
    base(fs, m, built);
    if (!built) fs.SetValue("DISTRIBUTION", KRValue("On"));
  };
  return c;
}
Roles OneMonomer() {
  Roles r = EveryRole();
  r[kMonomer] = {"ETHANE"};
  return r;
}
conformance::Config TwoPolymers() {
  conformance::Config c = EveryAttribute(EveryRole(), true, "SMOM");
  c.listOptions[1].second = ZQ_StrSetValue("PE\"OXYGEN\"");
  return c;
}
// Branching selected without a terminal-double-bond segment.
conformance::Config BranchingWithoutSegment() {
  conformance::Config c = EveryAttribute(EveryRole(), true, "SMOM");
  c.prepare = [base = c.prepare](zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
    base(fs, m, built);
    if (!built) fs.SetValue("ZN.TDB", KRValue(""));
  };
  return c;
}

}  // namespace

VR_CONFORMANCE(ZIEGLERNATTA4_Z3_1_off, (ChainGrowth("Off")));
VR_CONFORMANCE(ZIEGLERNATTA4_Z3_1_on, (ChainGrowth("On")));
VR_CONFORMANCE(ZIEGLERNATTA4_Z3_2_every_attribute, (EveryAttribute(EveryRole(), false)));
VR_CONFORMANCE(ZIEGLERNATTA4_Z3_3_terminal_double_bonds, (EveryAttribute(EveryRole(), true, "SMOM")));
VR_CONFORMANCE(ZIEGLERNATTA4_Z3_4_one_monomer, (EveryAttribute(OneMonomer(), true, "SMOM")));
VR_CONFORMANCE(ZIEGLERNATTA4_Z3_5_two_polymers, (TwoPolymers()));
VR_CONFORMANCE(ZIEGLERNATTA4_Z3_6_branching_without_segment, (BranchingWithoutSegment()));
VR_CONFORMANCE(ZIEGLERNATTA4_Z2_1_all_off, (Row("1", Structure(OneCatalyst(), "No"))));
VR_CONFORMANCE(ZIEGLERNATTA4_Z2_2_all_on, (Row("2", Structure(EveryRole(), "Yes"))));
VR_CONFORMANCE(ZIEGLERNATTA4_Z2_3_hidden, (Row("2", Structure(EveryRole(), "Yes", kHidden))));
// Without sites the terminal double bonds per chain are 0/0, which the
// model does not guard: the row has no terminal-double-bond segment.
VR_CONFORMANCE(ZIEGLERNATTA4_Z2_4_no_sites,
               (Row("0", Joined(Structure(WithoutAgentAndDonor(), "Yes"), {{"TDB", KRValue("")}}))));
VR_CONFORMANCE(ZIEGLERNATTA4_Z2_5_solvent_agent, (Row("2", Structure(SolventAlsoAgent(), "Yes"))));

namespace {

const conformance::Config& Named(const std::string& name) {
  for (const conformance::Config& c : conformance::Registry())
    if (c.name == name) return c;
  static conformance::Config none;
  ADD_FAILURE() << "no configuration " << name;
  return none;
}

// A holder built from a configuration, at its point unless `atPoint` is
// false (then with the model's own starting values), its element's
// equations set up and sent while the host records.
struct Built {
  explicit Built(const conformance::Config& c, bool atPoint = true) {
    conformance::SetUpFlowsheet(fs, c);
    conformance::Config noPoint = c;
    if (!atPoint) noPoint.prepare = [&c](zek::Flowsheet& f, ZQ_ModelType& m, bool built) {
      if (!built) c.prepare(f, m, false);
    };
    holder = conformance::CreateAndBuild(fs, atPoint ? c : noPoint, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    model = &zn_holder::Element(*holder);
    zek::Recorder::instance().start();
    ok = vandor_test::Prepare(*model, prepared);
    zek::Recorder::instance().stop();
    log = zek::Recorder::instance().log();
  }
  // The names of the equations sent, in order, and their groups relative
  // to the model's first.
  std::vector<std::pair<std::string, int>> equations() const {
    std::vector<std::pair<std::string, int>> out;
    for (const std::string& l : log) {
      if (l.rfind("AddEquation(\"", 0) != 0) continue;
      const std::string name = l.substr(13, l.find('"', 13) - 13);
      out.emplace_back(name, std::stoi(l.substr(l.rfind(',') + 1)));
    }
    return out;
  }
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& e : equations()) n += e.first == name;
    return n;
  }
  // The tree calls of the n-th equation named `name`, without the
  // equation's index.
  std::vector<std::string> tree(const std::string& name, int n = 0) const {
    std::vector<std::string> out;
    int seen = -1;
    bool in = false;
    for (const std::string& l : log) {
      const bool opens = l.rfind("AddEquation(", 0) == 0;
      if (in && opens) break;
      if (opens && l.rfind("AddEquation(\"" + name + "\"", 0) == 0 && ++seen == n) {
        in = true;
        continue;
      }
      if (in) out.push_back(l.substr(0, l.rfind(',')) + ")");
    }
    return out;
  }
  // Index of the first equation named `name` within the model's rows.
  int row(const std::string& name) const {
    const auto& eqs = model->EquationRecord().equations;
    for (size_t k = 0; k < eqs.size(); ++k)
      if (eqs[k].name == name) return static_cast<int>(k);
    return -1;
  }
  std::vector<double> residuals() {
    std::vector<double> r(static_cast<size_t>(prepared.equations));
    EXPECT_EQ(model->Residuals(r.data(), 0, 0), prepared.equations);
    return r;
  }
  // The whole Jacobian, or that of one group (the host's group number).
  std::vector<double> jacobian(int group = 0) {
    std::vector<double> j(static_cast<size_t>(prepared.nonZeros));
    EXPECT_EQ(model->Jacobian(j.data(), group, 0), prepared.nonZeros);
    return j;
  }
  // The Jacobian entries of row `r`, in registration order, from the
  // whole Jacobian or, `alone`, from the row's group evaluated alone.
  std::vector<double> entries(int r, bool alone = false) {
    std::vector<double> all = jacobian(alone ? model->EquationRecord().equations[static_cast<size_t>(r)].group : 0),
                        out;
    const auto& nz = model->EquationRecord().nonZeros;
    for (size_t k = 0; k < nz.size(); ++k)
      if (nz[k].equation == r) out.push_back(all[k]);
    return out;
  }
  zek::Flowsheet fs;
  std::vector<std::string> problems;
  ZQ_ModelType* holder = nullptr;
  ZQ_ZIEGLERNATTA4* model = nullptr;
  zek::PreparedObject prepared;
  testing::AssertionResult ok = testing::AssertionFailure();
  std::vector<std::string> log;
};

using Tree = std::vector<std::string>;

std::string Real(double x) { return "AddTerm(" + KRValue(x).Text() + ")"; }

// The Arrhenius tail every rate constant shares, from exp on, for the
// parameters of type `code` at subscripts `s`.
Tree Arrhenius(const std::string& code, const std::string& s) {
  return {"AddOp(36)", "AddOp(15)", "AddOp(21)", "AddOp(22)",
          "AddTerm(ZN.AE_" + code + "(" + s + "))", "AddTerm(M.ZN(1).RGAS)", "AddOp(20)",
          "AddOp(22)", "AddTerm(int 1)", "AddTerm(M.ZN(1).TK)", "AddOp(22)", "AddTerm(int 1)",
          "AddTerm(ZN.TR_" + code + "(" + s + "))"};
}
Tree Joined(Tree a, const Tree& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ZnTrees, RateConstantFormsAndTheirHiddenForm) {
  Built on(Named("ZIEGLERNATTA4_Z2_2_all_on"));
  ASSERT_TRUE(on.ok);
  const std::string ssa = "\"SSA\",1,\"CAT\"";
  EXPECT_EQ(on.tree("ZQ_Eqn5"),
            Joined({"AddOp(20)", "AddTerm(M.ZN(1).K_SSA(" + ssa + "))", "AddOp(21)",
                    "AddTerm(int 3600)", "AddOp(21)", "AddTerm(ZN.K0_SSA(" + ssa + "))"},
                   Arrhenius("SSA", ssa)));
  // Form B: the real pair of chain transfer to hydrogen, b = 3600 a in
  // double arithmetic.
  const std::string cth = "\"CTH\",1,\"ETHANE\",\"HYDROGEN\"";
  EXPECT_EQ(kRateForms[11].b(), 0.036000000000000004);
  EXPECT_EQ(on.tree("ZQ_Eqn27"),
            Joined({"AddOp(20)", "AddOp(21)", Real(1e-05), "AddTerm(M.ZN(1).K_CTH(" + cth + "))",
                    "AddOp(21)", Real(0.036000000000000004), "AddOp(21)",
                    "AddTerm(ZN.K0_CTH(" + cth + "))"},
                   Arrhenius("CTH", cth)));
  // Sites outer, catalysts inner.
  const Tree order = {"\"SSA\",1,\"CAT\"", "\"SSA\",1,\"ARGON\"", "\"SSA\",2,\"CAT\"",
                      "\"SSA\",2,\"ARGON\""};
  for (int n = 0; n < 4; ++n) EXPECT_EQ(on.tree("ZQ_Eqn5", n)[1], "AddTerm(M.ZN(1).K_SSA(" + order[n] + "))");

  Built hidden(Named("ZIEGLERNATTA4_Z2_3_hidden"));
  ASSERT_TRUE(hidden.ok);
  EXPECT_EQ(hidden.tree("ZQ_Eqn4"), (Tree{"AddOp(1)", "AddTerm(M.ZN(1).K_SSA(" + ssa + "))"}));
  EXPECT_EQ(hidden.count("ZQ_Eqn5"), 0);
  EXPECT_EQ(hidden.count("ZQ_Eqn4"), 4);
  EXPECT_EQ(hidden.count("ZQ_Eqn14"), 4);  // chain initiation, switched "hide"
  EXPECT_EQ(hidden.count("ZQ_Eqn7"), 4);   // co-catalyst activation stays active
}

TEST(ZnTrees, ComponentRatesAndSums) {
  Built on(Named("ZIEGLERNATTA4_Z2_2_all_on"));
  ASSERT_TRUE(on.ok);
  // RPOLY over MONSET * MONSET: one operator, molecular weight first.
  EXPECT_EQ(on.tree("ZQ_Eqn71"),
            (Tree{"AddOp(20)", "AddTerm(M.ZN(1).RPOLY)", "AddOp(44)", "AddOp(21)",
                  "AddTerm(M.MWS(\"ETHANE\"))", "AddTerm(M.ZN(1).RATES(\"ETHANE\"))", "AddOp(21)",
                  "AddTerm(M.MWS(\"PROPANE\"))", "AddTerm(M.ZN(1).RATES(\"PROPANE\"))", "AddOp(0)"}));
  // Two catalysts: CVS shared, (c1,1), (c1,2), (c2,1), (c2,2).
  ASSERT_EQ(on.count("ZQ_Eqn74"), 4);
  EXPECT_EQ(on.count("ZQ_Eqn75"), 0);
  const Tree cvs = {"\"CAT\",1", "\"CAT\",2", "\"ARGON\",1", "\"ARGON\",2"};
  for (int n = 0; n < 4; ++n) {
    const Tree t = on.tree("ZQ_Eqn74", n);
    const std::string c = cvs[n], site = c.substr(c.size() - 1);
    EXPECT_EQ(t, (Tree{"AddOp(20)", "AddOp(21)", Real(100000.0), "AddTerm(M.ZN(1).CVS(" + c + "))",
                       "AddOp(21)", Real(100000.0), "AddOp(21)",
                       "AddTerm(M.ZN(1).SUMCVS(" + site + "))",
                       "AddTerm(M.ZN(1).FRACCVS(" + c + "))"}));
  }
  // The byproduct's rate is the whole poisoning sum.
  EXPECT_EQ(on.tree("ZQ_Eqn67"),
            (Tree{"AddOp(20)", "AddOp(21)", Real(100.0), "AddTerm(M.ZN(1).RATES(\"WATER\"))",
                  "AddOp(21)", Real(100.0), "AddOp(44)", "AddOp(21)", "AddOp(21)",
                  "AddTerm(M.ZN(1).K_CCP(\"CCP\",\"AMMONIA\",\"CARBON-MONOXIDE\"))",
                  "AddTerm(M.ZN(1).CONC(\"CARBON-MONOXIDE\"))", "AddTerm(M.ZN(1).CONC(\"AMMONIA\"))",
                  "AddOp(0)"}));
  // The component in no role.
  EXPECT_EQ(on.count("ZQ_Eqn3"), 1);
  EXPECT_EQ(on.tree("ZQ_Eqn3"), (Tree{"AddOp(1)", "AddTerm(M.ZN(1).RATES(\"OXYGEN\"))"}));

  // One catalyst: the fraction is 1, written with the real -1.0.
  Built one(Named("ZIEGLERNATTA4_Z2_1_all_off"));
  ASSERT_TRUE(one.ok);
  EXPECT_EQ(one.tree("ZQ_Eqn75"),
            (Tree{"AddOp(19)", Real(-1.0), "AddTerm(M.ZN(1).FRACCVS(\"CAT\",1))"}));
  // Every type off: the catalyst's activation sum is empty.
  EXPECT_EQ(one.tree("ZQ_Eqn61"),
            (Tree{"AddOp(20)", "AddTerm(M.ZN(1).RATES(\"CAT\"))", "AddOp(44)", "AddOp(0)"}));
}

// A component both solvent and agent: two equations define its rate, each
// with it as first term, and group 3 removes it once.
TEST(ZnTrees, AComponentInTwoRoles) {
  Built b(Named("ZIEGLERNATTA4_Z2_5_solvent_agent"));
  ASSERT_TRUE(b.ok);
  for (const char* name : {"ZQ_Eqn65", "ZQ_Eqn66"}) {
    ASSERT_EQ(b.count(name), 1) << name;
    EXPECT_EQ(b.tree(name)[3], "AddTerm(M.ZN(1).RATES(\"N-HEXANE\"))") << name;  // after 100.0
  }
  EXPECT_EQ(b.count("ZQ_Eqn3"), 2);  // OXYGEN and NITROGEN
}

TEST(ZnTrees, PreCatalystWithoutActivation) {
  conformance::Config c = Row("2", Structure(EveryRole(), "Yes"));
  c.prepare = [base = c.prepare](zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
    base(fs, m, built);
    if (!built) fs.SetValue("ZN." + Switch("CAT-ACTIVATE"), KRValue("No"));
  };
  Built b(c);
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(b.tree("ZQ_Eqn60"),
            (Tree{"AddOp(19)", "AddTerm(M.ZN(1).RATES(\"METHANOL\"))", "AddOp(44)", "AddOp(0)"}));
  EXPECT_EQ(b.count("ZQ_Eqn59"), 0);
}

// --- equations per configuration ------------------------------------------------

struct Shape {
  const char* config;
  int equations, nonZeros;
  std::set<std::string> present, absent;
};

// With two monomers each forms its own segment, which the site moments'
// sums over SEGMENTS count.
TEST(ZnStructure, EquationsPerConfiguration) {
  const Shape shapes[] = {
      {"ZIEGLERNATTA4_Z2_1_all_off", 62, 187,
       {"ZQ_Eqn1", "ZQ_Eqn2", "ZQ_Eqn3", "ZQ_Eqn61", "ZQ_Eqn69", "ZQ_Eqn70", "ZQ_Eqn71",
        "ZQ_Eqn72", "ZQ_Eqn73", "ZQ_Eqn75", "ZQ_Eqn104"},
       {"ZQ_Eqn5", "ZQ_Eqn60", "ZQ_Eqn74"}},
      {"ZIEGLERNATTA4_Z2_2_all_on", 211, 2943, {"ZQ_Eqn59", "ZQ_Eqn74"}, {"ZQ_Eqn4", "ZQ_Eqn75"}},
      {"ZIEGLERNATTA4_Z2_3_hidden", 211, 2688, {"ZQ_Eqn4", "ZQ_Eqn7", "ZQ_Eqn58"}, {"ZQ_Eqn5", "ZQ_Eqn59"}},
      // No sites: only the two site-free types keep rate constants.
      {"ZIEGLERNATTA4_Z2_4_no_sites", 54, 186, {"ZQ_Eqn45", "ZQ_Eqn59"},
       {"ZQ_Eqn5", "ZQ_Eqn17", "ZQ_Eqn64", "ZQ_Eqn65", "ZQ_Eqn70", "ZQ_Eqn74"}},
      // N-HEXANE is solvent and agent: its rate has two equations, and
      // NITROGEN, in no role now, one of group 3.
      {"ZIEGLERNATTA4_Z2_5_solvent_agent", 212, 2944, {"ZQ_Eqn65", "ZQ_Eqn66"}, {}},
      // One catalyst, site and monomer: 47 (5), 49 (1) and 51 (9, one more
      // with the distribution on).
      {"ZIEGLERNATTA4_Z3_1_off", 36, 238,
       {"ZQ_Eqn76", "ZQ_Eqn80", "ZQ_Eqn84", "ZQ_Eqn86", "ZQ_Eqn90", "ZQ_Eqn92", "ZQ_Eqn94", "ZQ_Eqn95"},
       {"ZQ_Eqn81", "ZQ_Eqn85", "ZQ_Eqn93", "ZQ_Eqn96", "ZQ_Eqn98", "ZQ_Eqn100", "ZQ_Eqn101"}},
      {"ZIEGLERNATTA4_Z3_1_on", 37, 251, {"ZQ_Eqn98"}, {"ZQ_Eqn99", "ZQ_Eqn100"}},
      {"ZIEGLERNATTA4_Z3_2_every_attribute", 226, 3546,
       {"ZQ_Eqn81", "ZQ_Eqn82", "ZQ_Eqn83", "ZQ_Eqn85", "ZQ_Eqn93", "ZQ_Eqn96", "ZQ_Eqn97", "ZQ_Eqn98",
        "ZQ_Eqn100"},
       {"ZQ_Eqn99", "ZQ_Eqn101"}},
      {"ZIEGLERNATTA4_Z3_3_terminal_double_bonds", 237, 3899,
       {"ZQ_Eqn93", "ZQ_Eqn99", "ZQ_Eqn101", "ZQ_Eqn102", "ZQ_Eqn103"}, {"ZQ_Eqn100"}},
      {"ZIEGLERNATTA4_Z3_4_one_monomer", 183, 2169, {"ZQ_Eqn99", "ZQ_Eqn103"}, {"ZQ_Eqn100"}},
      // Two polymer components: ties and rates twice, not square.
      {"ZIEGLERNATTA4_Z3_5_two_polymers", 257, 5232, {"ZQ_Eqn87", "ZQ_Eqn99"}, {}},
      {"ZIEGLERNATTA4_Z3_6_branching_without_segment", 232, 3552, {"ZQ_Eqn100"},
       {"ZQ_Eqn99", "ZQ_Eqn101", "ZQ_Eqn102", "ZQ_Eqn103"}},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.config);
    Built b(Named(s.config));
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.prepared.equations, s.equations);
    EXPECT_EQ(b.prepared.nonZeros, s.nonZeros);
    for (const std::string& n : s.present) EXPECT_GT(b.count(n), 0) << n;
    for (const std::string& n : s.absent) EXPECT_EQ(b.count(n), 0) << n;
    // Groups keep their numbers: name k of the table is in group k.
    const int first = b.equations().front().second - 1;  // ZQ_Eqn1 opens group 1
    for (const auto& [name, group] : b.equations()) {
      const int n = std::stoi(name.substr(6));
      const int expected = n <= 3    ? n
                           : n <= 59  ? 4 + (n - 4) / 2
                           : n <= 73  ? n - 28
                           : n <= 75  ? 46
                           : n <= 80  ? 47
                           : n <= 83  ? 48
                           : n <= 85  ? n - 35
                           : n <= 100 ? 51
                           : n <= 103 ? 52
                                      : 53;
      EXPECT_EQ(group - first, expected) << name;
    }
  }
}

}  // namespace

namespace {

// --- registration, identity, copy ------------------------------------------------

std::set<std::string> Names(const KRValue& set) {
  std::set<std::string> out;
  for (int k = 0; k < set.SetSize(); ++k) out.insert(set.String(k));
  return out;
}


TEST(ZnModelRegistration, OrderNamesAndDescriptions) {
  zek::Recorder::instance().start();
  ZQ_ModelType* object = ZIEGLERNATTA4Factory();
  zek::Recorder::instance().stop();
  ASSERT_NE(object, nullptr);
  std::vector<std::string> lines = zek::Recorder::instance().calls("AddProperty");
  size_t first = 0;
  while (first < lines.size() && lines[first].find("\"CATATTSET\"") == std::string::npos) ++first;
  std::vector<std::string> own(lines.begin() + static_cast<long>(first), lines.end());
  ASSERT_EQ(own.size(), 132u);
  auto name = [&](size_t i) {
    const std::string& l = own[i];
    const size_t a = l.find(", \"") + 3;
    return l.substr(a, l.find('"', a) - a);
  };
  const std::pair<size_t, const char*> at[] = {
      {0, "CATATTSET"},   {6, "DISTRIBUTION"}, {19, "ZMOM_SCALE"},       {20, "MWS"},
      {26, "T"},          {27, "ZN"},          {28, "NSITES"},           {38, "CATSITEATTS"},
      {39, "ZQ_POLSCALES_SET1"}, {40, "POLSCALES"}, {41, "RMIN"},       {51, "CATSITE"},
      {52, "ZQ_K_SSA_SET1"}, {53, "K_SSA"},    {106, "ZQ_K_ACC_SET1"},   {107, "K_ACC"},
      {108, "MU0"},       {125, "RPOLY"},      {130, "MAX_SITES"},       {131, "TAU"}};
  for (const auto& [i, n] : at) EXPECT_EQ(name(i), n) << i;
  // Every type's set just before its array, in the table's order.
  for (int t = 0; t < kTypeCount; ++t) {
    EXPECT_EQ(name(52 + 2 * t), std::string("ZQ_K_") + kTypes[t].code + "_SET1");
    EXPECT_EQ(name(53 + 2 * t), std::string("K_") + kTypes[t].code);
  }
  EXPECT_NE(own[6].find("\"Switch for Polymer MWD\""), std::string::npos);
  EXPECT_NE(own[130].find("\"Moles of catalytic sites per unit mass of catalyst\""), std::string::npos);
  EXPECT_NE(own[125].find(", null, 0, 0)"), std::string::npos);
  object->Release();
}

TEST(ZnModelLifecycle, IdentityExportsAndCopy) {
  ZQ_ZIEGLERNATTA4 m;
  EXPECT_TRUE(m.ContainerDerivesFrom("Model ZIEGLERNATTA4\t2006.5"));
  EXPECT_TRUE(m.ContainerDerivesFrom("model ziegler" "natta4\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("Model ZIEGLERNATTA"));
  EXPECT_TRUE(m.ContainerDerivesFrom(ZQ_GENERICMODEL::ZQ_ContainerId()));
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model ZIEGLERNATTA4\t2006.5");
  EXPECT_EQ(*ZIEGLERNATTA4PropertyInfo(), 0);
  EXPECT_EQ(_CompatibilityZIEGLERNATTA4, 5);
  EXPECT_EQ(_JacDataZIEGLERNATTA4, 22);

  Built b(Named("ZIEGLERNATTA4_Z2_2_all_on"));
  ASSERT_TRUE(b.ok);
  ZQ_ZIEGLERNATTA4 copy;
  copy = *b.model;
  EXPECT_EQ(copy.NSITES.v(), 2);
  EXPECT_EQ(copy.m_firstGroup, b.model->m_firstGroup);
  EXPECT_EQ(copy.m_eqnCount, 211);
  EXPECT_EQ(copy.m_nzCount, 2943);
  EXPECT_EQ(Names(copy.K.RateConstant<6>::SET1.v()), (std::set<std::string>{"CP"}));
}

// --- assignments --------------------------------------------------------------------

TEST(ZnModelAssignments, DefaultsSetsAndScales) {
  conformance::Config c = Named("ZIEGLERNATTA4_Z2_2_all_on");
  // What the equations need, and names the model's attribute sets leave out.
  c.listOptions[3].second = ZQ_StrSetValue("SSMOM\"LSSMOM\"SSFLOW\"OTHER\"SZMOM\"LSEFLOW\"LSSFLOW\"SMOM\"");
  c.listOptions[4].second = ZQ_StrSetValue("CPSFLOW\"CISFLOW\"CDSFLOW\"CVSFLOW\"");
  c.listOptions[2].second = ZQ_StrSetValue("ETHANE-R\"PROPANE-R\"ETHANE-E\"FREE\"\"");
  c.prepare = [base = c.prepare](zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
    base(fs, m, built);
    if (!built) fs.SetValue("LSMOM_SCALE", KRValue(0.5));  // a user's scale reaches POLSCALES
  };
  Built b(c, false);
  ASSERT_TRUE(b.ok);
  ZQ_ZIEGLERNATTA4& m = *b.model;
  EXPECT_EQ(Names((*m.CATATTSET).v()), (std::set<std::string>{"CDSFLOW", "CPSFLOW"}));
  EXPECT_EQ(Names((*m.SITESEGATTSET).v()).size(), 7u);
  EXPECT_STREQ((*m.DISTRIBUTION).v(), "Off");
  EXPECT_EQ((*m.GLOBALMAX_SITES).v(), 1.0);
  EXPECT_EQ((*m.GLOBALMAX_SITES).Spec(), ZQ_Free);
  EXPECT_EQ(m.MAX_SITES.v(), 1.0);
  EXPECT_EQ(m.MAX_SITES.Spec(), ZQ_Fixed);
  EXPECT_EQ(m.NSITES.v(), 2);
  EXPECT_EQ(m.SITES.v().SetSize(), 2);
  EXPECT_EQ(Names(m.POLYMER.v()), (std::set<std::string>{"PE"}));
  // Less the terminal-double-bond segment, the monomers' segment and "".
  EXPECT_EQ(Names(m.SEGLIST.v()), (std::set<std::string>{"FREE"}));
  EXPECT_EQ(Names(m.SITEATTS.v()), (std::set<std::string>{"SSMOM", "LSSMOM", "SZMOM"}));
  EXPECT_EQ(Names(m.SITESEGATTS.v()), (std::set<std::string>{"SSFLOW", "LSEFLOW", "LSSFLOW"}));
  EXPECT_EQ(Names(m.CATATTS.v()), (std::set<std::string>{"CPSFLOW", "CDSFLOW"}));
  EXPECT_EQ(Names(m.CATSITEATTS.v()), (std::set<std::string>{"CISFLOW", "CVSFLOW"}));
  EXPECT_EQ(Names(m.ZQ_POLSCALES_SET1.v()),
            (std::set<std::string>{"SSMOM", "LSSMOM", "SSFLOW", "OTHER", "SZMOM", "LSEFLOW", "LSSFLOW",
                                   "SMOM", "CPSFLOW", "CISFLOW", "CDSFLOW", "CVSFLOW"}));
  EXPECT_EQ(m.POLSCALES("SSMOM").v(), 1.0);
  EXPECT_EQ(m.POLSCALES("LSSMOM").v(), 0.5);
  EXPECT_EQ(m.POLSCALES("SSFLOW").v(), 0.001);
  EXPECT_EQ(m.POLSCALES("CISFLOW").v(), 1e-6);
  EXPECT_EQ(m.RGAS.v(), 8.31439e-6);
  EXPECT_EQ(m.RMIN.v(), 1e-5);
  EXPECT_EQ(m.MU1("PROPANE", 2).v(), 0.001);
  EXPECT_EQ(m.MU1("PROPANE", 2).m_scale, 0.001);
  EXPECT_EQ(m.TAU(1).v(), 0.0001);
  EXPECT_EQ(m.CVS("ARGON", 2).m_scale, 1e-6);
  EXPECT_EQ(m.FRACCVS("ARGON", 2).v(), 0.0);
  // The structural tests read the selections.
  EXPECT_TRUE(m.CatalystSiteAttribute("CISFLOW"));
  EXPECT_TRUE(m.SiteAttribute("LSSMOM"));
  EXPECT_FALSE(m.SiteAttribute("STMOM"));
  EXPECT_FALSE(m.DistributionOn());
  EXPECT_TRUE(m.TerminalDoubleBonds());
  EXPECT_TRUE(m.SeveralCatalysts());

  // The internal sets, twice, around the model's own statements.
  zek::Recorder::instance().start();
  m.ExecuteAssignments(zek::Flowsheet::kTopLevel, 0);
  zek::Recorder::instance().stop();
  const std::vector<std::string> sets = zek::Recorder::instance().calls("InitialiseInternalIndexSet");
  ASSERT_EQ(sets.size(), 58u);
  EXPECT_NE(sets[0].find("ZQ_POLSCALES_SET1"), std::string::npos);
  EXPECT_NE(sets[28].find("ZQ_K_ACC_SET1"), std::string::npos);
  EXPECT_EQ(sets[28].substr(sets[28].size() - 4), ", 0)");
  EXPECT_EQ(sets[57].substr(sets[57].size() - 4), ", 1)");
}

TEST(ZnModelAssignments, EveryRateConstantExistsWhateverItsSwitch) {
  Built off(Named("ZIEGLERNATTA4_Z2_1_all_off"), false);
  ASSERT_TRUE(off.ok);
  ZQ_ZIEGLERNATTA4& m = *off.model;
  EXPECT_EQ(Names(m.K.RateConstant<6>::SET1.v()), (std::set<std::string>{"CP"}));
  EXPECT_NE(m.K.RateConstant<6>::K.Element("CP", 1, "ETHANE", "ETHANE"), nullptr);
  EXPECT_FALSE(m.SeveralCatalysts());
  EXPECT_FALSE(m.TerminalDoubleBonds());  // the type is off
  // Without sites, nothing over them.
  Built none(Named("ZIEGLERNATTA4_Z2_4_no_sites"), false);
  ASSERT_TRUE(none.ok);
  EXPECT_EQ(none.model->SITES.v().SetSize(), 0);
  EXPECT_EQ(none.model->CVS.ElementCount(), 0);
  EXPECT_EQ(none.model->K.RateConstant<20>::K.ElementCount(), 1);  // CCP: co-catalyst, poison
}

}  // namespace

namespace {

// --- values at edge points ----------------------------------------------------------

// One catalyst, one site, ETHANE and HYDROGEN, only `on` switched on.
conformance::Config Small(const std::set<std::string>& on) {
  Roles roles(kRoleCount);
  roles[kCatalyst] = {"CAT"};
  roles[kMonomer] = {"ETHANE"};
  roles[kHydrogen] = {"HYDROGEN"};
  Settings s = Structure(roles, "No");
  for (const ReactionType& t : kTypes)
    if (on.count(t.keyword)) s.emplace_back(Switch(t.keyword), KRValue("Yes"));
  conformance::Config c = Row("1", s);
  c.components = "CAT\"ETHANE\"HYDROGEN\"PE\"";
  return c;
}

TEST(ZnValues, RateConstantsAtEdgePoints) {
  Built b(Small({"ACT-SPON", "PROPAGATION"}));
  ASSERT_TRUE(b.ok);
  ZQ_ZIEGLERNATTA4& m = *b.model;
  ZQ_ZNGLOBAL& zn = *static_cast<ZQ_ZNGLOBAL*>(b.fs.Structure("ZN"));
  auto& ssa = zn.RatesOf<0>();
  auto& cp = zn.RatesOf<6>();
  struct Case {
    const char* what;
    bool formB;
    double tk, k0, ae, tr, k, residual;
  } cases[] = {
      {"Arrhenius at TK = TR", false, 340.0, 2.0, 10.0, 340.0, 5.0, 5.0 - 3600 * 2.0},
      {"Arrhenius without activation energy", false, 320.0, 2.0, 0.0, 340.0, 5.0, 5.0 - 7200.0},
      {"Arrhenius without pre-exponential factor", false, 320.0, 0.0, 10.0, 340.0, 5.0, 5.0},
      {"form B at TK = TR", true, 340.0, 2.0, 10.0, 340.0, 5.0, 1e-06 * 5.0 - 0.0036 * 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.TK.SetValue(c.tk);
    if (c.formB) {
      cp.K0("CP", 1, "ETHANE", "ETHANE").SetValue(c.k0);
      cp.AE("CP", 1, "ETHANE", "ETHANE").SetValue(c.ae);
      cp.TR("CP", 1, "ETHANE", "ETHANE").SetValue(c.tr);
      m.K.RateConstant<6>::K("CP", 1, "ETHANE", "ETHANE").SetValue(c.k);
    } else {
      ssa.K0("SSA", 1, "CAT").SetValue(c.k0);
      ssa.AE("SSA", 1, "CAT").SetValue(c.ae);
      ssa.TR("SSA", 1, "CAT").SetValue(c.tr);
      m.K.RateConstant<0>::K("SSA", 1, "CAT").SetValue(c.k);
    }
    const int row = b.row(c.formB ? "ZQ_Eqn17" : "ZQ_Eqn5");
    ASSERT_GE(row, 0);
    EXPECT_NEAR(b.residuals()[row], c.residual, 1e-12 * std::fabs(c.residual));
  }
  // Group 1 at T = 25 and group 2's entries.
  static_cast<ZQ_TZNHOLDER&>(*b.holder).T.SetValue(25.0);
  m.TK.SetValue(300.0);
  EXPECT_NEAR(b.residuals()[b.row("ZQ_Eqn1")], 300.0 - 298.15, 1e-12);
  EXPECT_EQ(b.entries(b.row("ZQ_Eqn1")), (std::vector<double>{1.0, -1.0}));
  m.RHOL.SetValue(12.5);
  m.X("CAT").SetValue(0.04);
  EXPECT_EQ(b.entries(b.row("ZQ_Eqn2")), (std::vector<double>{1.0, -12.5, -0.04}));
}

// The power rule on the hydrogen rate: site activation alone,
// 100 RATES - 100 (0 - ((K CPS) CONC^ORD + ...)), so the power's seed is
// 100 K CPS.  The same power stands in the rates of the catalyst's
// potential and vacant sites: a message comes three times.
TEST(ZnValues, PowerRuleCasesAndTheirMessages) {
  Built b(Small({"ACT-H2"}));
  ASSERT_TRUE(b.ok);
  ZQ_ZIEGLERNATTA4& m = *b.model;
  const int row = b.row("ZQ_Eqn62");
  ASSERT_GE(row, 0);
  auto& ord = static_cast<ZQ_ZNGLOBAL*>(b.fs.Structure("ZN"))->RatesOf<3>().ORD("SAH", 1, "CAT", "HYDROGEN");
  auto& k = m.K.RateConstant<3>::K("SAH", 1, "CAT", "HYDROGEN");
  m.CPS("CAT").SetValue(0.5);
  const double big = 1.7976931348623157e308;
  struct Case {
    const char* what;
    double x, y, k;
    double baseEntry, orderEntry;  // NaN: not a number expected
    int zeroMessages, negativeMessages;
  } cases[] = {
      {"zero base, order 2", 0.0, 2.0, 1.0, 0.0, 0.0, 0, 0},
      {"zero base, order -1", 0.0, -1.0, 1.0, 0.0, big, 1, 0},
      {"negative base, order 0.5", -2.0, 0.5, 1.0, NAN, 0.0, 0, 1},
      {"zero seed", 2.0, 1.0, 0.0, 0.0, 0.0, 0, 0},
      {"zero base, zero seed", 0.0, -1.0, 0.0, 0.0, 0.0, 0, 0},
      {"ordinary", 2.0, 1.5, 3.0, 100 * 3.0 * 0.5 * 1.5 * std::sqrt(2.0),
       100 * 3.0 * 0.5 * std::log(2.0) * std::pow(2.0, 1.5), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.CONC("HYDROGEN").SetValue(c.x);
    ord.SetValue(c.y);
    k.SetValue(c.k);
    vandor_test::InstalledMessageLog log;
    const std::vector<double> e = b.entries(row);  // RATES, K, CPS, CONC, ORD
    ASSERT_EQ(e.size(), 5u);
    if (std::isnan(c.baseEntry))
      EXPECT_TRUE(std::isnan(e[3]));
    else
      EXPECT_NEAR(e[3], c.baseEntry, 1e-12 * std::fabs(c.baseEntry));
    EXPECT_NEAR(e[4], c.orderEntry, 1e-12 * std::fabs(c.orderEntry));
    int zero = 0, negative = 0;
    for (const std::string& t : log.texts) {
      zero += t == "Calculating analytic derivative: left of 'raise to power of' must not be zero";
      negative +=
          t == "Calculating analytic derivative: left of 'raise to power of' must not be negative";
    }
    EXPECT_EQ(zero, 3 * c.zeroMessages);
    EXPECT_EQ(negative, 3 * c.negativeMessages);
  }
}

}  // namespace

namespace {

// --- a solved case ---------------------------------------------------------------------

using Amounts = std::map<std::string, double>;

// A configuration built without a point, for a solve: the holder's T and
// MWS and the element's X and RHOL fixed at the values given.
struct Solvable {
  Solvable(conformance::Config c, double T, double RHOL, const Amounts& x, const Amounts& mw) {
    c.prepare = [base = c.prepare](zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
      if (!built) base(fs, m, built);
    };
    c.values.clear();
    std::vector<std::string> problems;
    conformance::SetUpFlowsheet(fs, c);
    ZQ_ModelType* holder = conformance::CreateAndBuild(fs, c, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    h = static_cast<ZQ_TZNHOLDER*>(holder);
    m = &h->ZN(1);
    zn = static_cast<ZQ_ZNGLOBAL*>(fs.Structure("ZN"));
    fix(h->T, T);
    for (const auto& [name, value] : mw) fix(h->MWS(name.c_str()), value);
    for (const auto& [name, value] : x) fix(m->X(name.c_str()), value);
    fix(m->RHOL, RHOL);
    // The holder's attributes that no equation of the element gives
    // (states of a holder that integrates them) and FTDBS, which has no
    // equation without terminal double bonds (and one with them).
    for (ZQ_StringSetIter c(zn->Role(vandor::zn::kCatalyst).SET); c.Next();) fix(m->CATSCALAR(c.v(), "CPSFLOW"), 1.0);
    for (ZQ_IntegerSetIter i(h->HSITES); i.Next();) {
      fix(h->POLSITE(i.v(), "SZMOM"), 1.0);
      for (ZQ_StringSetIter g(h->HSEGS); g.Next();)
        for (const char* a : {"LSSFLOW", "SSFLOW"}) fix(h->POLSITESEG(g.v(), i.v(), a), 1.0);
    }
    if (!m->TerminalDoubleBonds()) fix(m->FTDBS, 0.0);
  }
  void fix(ZQ_REALVARIABLE& v, double value) {
    v.SetValue(value);
    EXPECT_TRUE(fs.SetSpec(v.PathName(), ZQ_Fixed)) << fs.Error();
  }
  // The sum of the holder's mass rates, and of their sizes.
  std::pair<double, double> massBalance(const Amounts& mw) {
    double sum = 0.0, size = 0.0;
    for (const auto& [name, value] : mw) {
      EXPECT_NEAR(h->RI(name.c_str()).v(), m->RATES(name.c_str()).v() * value,
                  1e-12 * std::fabs(h->RI(name.c_str()).v()));
      sum += h->RI(name.c_str()).v();
      size += std::fabs(h->RI(name.c_str()).v());
    }
    return {sum, size};
  }
  zek::Flowsheet fs;
  ZQ_TZNHOLDER* h = nullptr;
  ZQ_ZIEGLERNATTA4* m = nullptr;
  ZQ_ZNGLOBAL* zn = nullptr;
};

// One catalyst, one site, ETHANE, HYDROGEN and the polymer PE; chain
// initiation, propagation and transfer to monomer and to hydrogen.  The
// live chains MU0 and the vacant sites CVS are fixed as well; the rest
// follows by hand, and the mass rates balance.
TEST(ZnModelSolve, ChainGrowthWorkedByHand) {
  const double T = 60.0, RHOL = 10.0, MU0 = 2e-3, CVS = 1e-3;
  const Amounts x = {{"CAT", 0.01}, {"ETHANE", 0.5}, {"HYDROGEN", 0.05}, {"PE", 0.44}};
  const Amounts mw = {{"CAT", 100.0}, {"ETHANE", 30.07}, {"HYDROGEN", 2.016}, {"PE", 28.05}};
  Solvable s(Small({"CHAIN-INI", "PROPAGATION", "CHAT-MON", "CHAT-H2"}), T, RHOL, x, mw);
  ZQ_ZIEGLERNATTA4& m = *s.m;
  ZQ_ZNGLOBAL& zn = *s.zn;
  zek::Flowsheet& fs = s.fs;
  s.fix(m.MU0("ETHANE", 1), MU0);
  s.fix(m.CVS("CAT", 1), CVS);
  struct Arrhenius {
    double k0, ae, tr, ord;
  };
  const Arrhenius ci{10.0, 0.02, 340.0, 1.0}, cp{500.0, 0.03, 340.0, 1.0}, ctm{0.05, 0.04, 350.0, 1.2},
      cth{20.0, 0.01, 340.0, 0.8};
  auto set = [](auto& arrays, auto&&... s) {
    return [&arrays, s...](const Arrhenius& a) {
      arrays.K0(s...).SetValue(a.k0);
      arrays.AE(s...).SetValue(a.ae);
      arrays.TR(s...).SetValue(a.tr);
      arrays.ORD(s...).SetValue(a.ord);
    };
  };
  set(zn.RatesOf<5>(), "CI", 1, "ETHANE")(ci);
  set(zn.RatesOf<6>(), "CP", 1, "ETHANE", "ETHANE")(cp);
  set(zn.RatesOf<7>(), "CTM", 1, "ETHANE", "ETHANE")(ctm);
  set(zn.RatesOf<11>(), "CTH", 1, "ETHANE", "HYDROGEN")(cth);

  zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;

  const double TK = T + 273.15, R = 8.31439e-6;
  auto K = [&](const Arrhenius& a) { return 3600.0 * a.k0 * std::exp(-(a.ae / R) * (1.0 / TK - 1.0 / a.tr)); };
  auto near = [](double got, double want) { EXPECT_NEAR(got, want, 1e-9 * std::fabs(want)) << want; };
  near(m.TK.v(), TK);
  near(m.K.RateConstant<5>::K("CI", 1, "ETHANE").v(), K(ci));
  near(m.K.RateConstant<6>::K("CP", 1, "ETHANE", "ETHANE").v(), K(cp));
  near(m.K.RateConstant<7>::K("CTM", 1, "ETHANE", "ETHANE").v(), K(ctm));
  near(m.K.RateConstant<11>::K("CTH", 1, "ETHANE", "HYDROGEN").v(), K(cth));
  const double cE = x.at("ETHANE") * RHOL, cH = x.at("HYDROGEN") * RHOL;
  near(m.CONC("ETHANE").v(), cE);
  const double rH = -K(cth) * MU0 * std::pow(cH, cth.ord);
  const double rE = -(K(ctm) * MU0 * std::pow(cE, ctm.ord) + K(cp) * MU0 * cE + K(ci) * CVS * cE);
  near(m.RATES("HYDROGEN").v(), rH);
  near(m.RATES("ETHANE").v(), rE);
  EXPECT_EQ(m.RATES("CAT").v(), 0.0);
  near(m.RPOLY.v(), mw.at("ETHANE") * rE);
  near(m.CORR.v(), rH * mw.at("HYDROGEN"));
  near(m.RATES("PE").v(), -(m.RPOLY.v() + m.CORR.v()) / mw.at("PE"));
  const auto [sum, size] = s.massBalance(mw);
  EXPECT_LE(std::fabs(sum), 1e-12 * size);
}

// Chain growth with the distribution on, orders 1 and TK = TR, so that
// every k is 3600 K0.  At the quasi-steady state worked by hand the live
// chains MU0 and the vacant sites CVS balance (initiation k_i CVS [M]
// against transfer to hydrogen k_h MU0 [H], transfer to monomer restarting
// a chain) and the first live moment is MU0 (alpha + k_p [M]) / alpha, with
// alpha = k_h [H] + k_m [M].  The holder's attributes are fixed there; the
// solve must then find their rates zero and the moments of the polymer
// formed: chain length 1 + 1/TAU, dispersity (1 + 2p)/(1 + p) with
// p = k_p [M] / alpha, the most probable distribution's.
TEST(ZnModelSolve, MethodOfMomentsAtTheQuasiSteadyState) {
  const double T = 60.0, RHOL = 10.0;
  const Amounts x = {{"CAT", 0.01}, {"ETHANE", 0.5}, {"HYDROGEN", 0.05}, {"PE", 0.44}};
  const Amounts mw = {{"CAT", 100.0}, {"ETHANE", 30.07}, {"HYDROGEN", 2.016}, {"PE", 28.05}};
  Solvable s(ChainGrowth("On"), T, RHOL, x, mw);
  ZQ_ZIEGLERNATTA4& m = *s.m;
  ZQ_TZNHOLDER& h = *s.h;
  const double TK = T + 273.15;
  auto set = [TK](auto& arrays, double k0, auto&&... at) {
    arrays.K0(at...).SetValue(k0);
    arrays.AE(at...).SetValue(0.02);  // no effect at TK = TR
    arrays.TR(at...).SetValue(TK);
    arrays.ORD(at...).SetValue(1.0);
    return 3600.0 * k0;
  };
  const double ki = set(s.zn->RatesOf<5>(), 10.0, "CI", 1, "ETHANE");
  const double kp = set(s.zn->RatesOf<6>(), 500.0, "CP", 1, "ETHANE", "ETHANE");
  const double km = set(s.zn->RatesOf<7>(), 0.05, "CTM", 1, "ETHANE", "ETHANE");
  const double kh = set(s.zn->RatesOf<11>(), 20.0, "CTH", 1, "ETHANE", "HYDROGEN");
  const double cM = x.at("ETHANE") * RHOL, cH = x.at("HYDROGEN") * RHOL;
  const double alpha = kh * cH + km * cM, p = kp * cM / alpha;
  const double MU0 = 2e-3, CVS = kh * cH * MU0 / (ki * cM), MU1 = MU0 * (1.0 + p);

  // The attributes as the holder keeps them: species / scale / mass concentration.
  auto scale = [&m](const char* a) { return m.POLSCALES(a).v(); };
  const double polymer = x.at("PE") * RHOL * mw.at("PE"), catalyst = x.at("CAT") * RHOL * mw.at("CAT");
  s.fix(h.POLSITESEG("ETHANE-R", 1, "LSEFLOW"), MU0 / scale("LSEFLOW") / polymer);
  s.fix(h.POLSITESEG("ETHANE-R", 1, "LSSFLOW"), MU1 / scale("LSSFLOW") / polymer);
  s.fix(m.CATSITE("CAT", 1, "CVSFLOW"), CVS / scale("CVSFLOW") / catalyst);
  // Newton starts near the answer: TAU has a bound at 0, which a start far
  // off runs into.
  m.TK.SetValue(TK);
  m.MU0("ETHANE", 1).SetValue(MU0);
  m.MU1("ETHANE", 1).SetValue(MU1);
  m.CVS("CAT", 1).SetValue(CVS);
  m.TAU(1).SetValue(alpha / (kp * cM));

  zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;

  // FEG falls short of 1 by 1e-12/MU0, the one departure from the hand
  // derivation; round-off is far below it.
  const double tolerance = 4e-12 / MU0;
  auto near = [tolerance](double got, double want) {
    EXPECT_NEAR(got, want, tolerance * std::fabs(want)) << want;
  };
  near(m.MU0("ETHANE", 1).v(), MU0);
  near(m.CVS("CAT", 1).v(), CVS);
  near(m.MU1("ETHANE", 1).v(), MU1);
  // The live ends and the vacant sites are steady: their rates vanish
  // against the flows they balance.
  const double started = alpha * MU0, formed = (alpha + kp * cM) * MU0;
  EXPECT_LE(std::fabs(h.RSITESEG("ETHANE-R", 1, "LSEFLOW").v() * scale("LSEFLOW")), tolerance * started);
  EXPECT_LE(std::fabs(m.RCATSITE("CAT", 1, "CVSFLOW").v() * scale("CVSFLOW")), tolerance * started);
  EXPECT_LE(std::fabs(h.RSITESEG("ETHANE-R", 1, "LSSFLOW").v() * scale("LSSFLOW")), tolerance * formed);

  near(m.TAU(1).v(), alpha / (kp * cM));
  const double segments = h.RSITESEG("ETHANE-R", 1, "SSFLOW").v() * scale("SSFLOW");
  const double chains = h.RSITE(1, "SZMOM").v() * scale("SZMOM");
  const double second = h.RSITE(1, "SSMOM").v() * scale("SSMOM");
  near(segments, formed);
  near(chains, started);
  near(segments / chains, 1.0 + 1.0 / m.TAU(1).v());
  near(second * chains / (segments * segments), (1.0 + 2.0 * p) / (1.0 + p));
  EXPECT_GT(second * chains / (segments * segments), 1.99);  // p is about 244
  near(-m.RATES("ETHANE").v(), segments);
  near(-m.RATES("HYDROGEN").v(), kh * MU0 * cH);
  const auto [sum, size] = s.massBalance(mw);
  EXPECT_LE(std::fabs(sum), 1e-12 * size);
}

// Site inhibition on without "CISFLOW" selected: the inhibited sites CIS
// and their sum SUMCIS stand in the rates but have no equation, and the
// assembly names them.
TEST(ZnModelSolve, InhibitionWithoutItsAttribute) {
  const Amounts x = {{"CAT", 0.01}, {"ETHANE", 0.5}, {"HYDROGEN", 0.05}, {"PE", 0.44}};
  const Amounts mw = {{"CAT", 100.0}, {"ETHANE", 30.07}, {"HYDROGEN", 2.016}, {"PE", 28.05}};
  Solvable s(Small({"FSINH-H2", "RSINH-H2"}), 60.0, 10.0, x, mw);
  s.fix(s.m->MU0("ETHANE", 1), 2e-3);
  zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.message.find("CIS(\"CAT\",1)"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("SUMCIS(1)"), std::string::npos) << r.message;
}

// The mass balance: the component mass rates, the polymer's included, sum
// to zero.  Co-catalyst poisoning alone: the co-catalyst and the poison
// each lose the poisoning rate P and the byproduct gains it, the polymer
// nothing.  Every reaction type on, two monomers each on its own segment:
// pre-catalyst activation turns pre-catalyst into catalyst outside CORR,
// so that row balances only because the two weigh the same here (with
// different weights the sum is their difference times the activation
// rate, as the folder's README says).
struct MassBalanceRow {
  const char* name;
  Roles roles;
  bool everyType;
  std::vector<std::string> components;
};

TEST(ZnModelSolve, ComponentMassRatesSumToZero) {
  Roles poisoning(kRoleCount);
  poisoning[kCatalyst] = {"CAT"};
  poisoning[kCocatalyst] = {"AMMONIA"};
  poisoning[kMonomer] = {"ETHANE"};
  poisoning[kPoison] = {"CARBON-MONOXIDE"};
  poisoning[kByproduct] = {"WATER"};
  Roles every = EveryRole();
  every[kCatalyst] = {"CAT"};
  const MassBalanceRow rows[] = {
      {"co-catalyst poisoning", poisoning, false, {"CAT", "AMMONIA", "ETHANE", "CARBON-MONOXIDE", "WATER", "PE"}},
      {"every reaction type", every, true,
       {"CAT", "ARGON", "AMMONIA", "ETHANE", "PROPANE", "HYDROGEN", "CARBON-MONOXIDE", "METHANOL", "N-HEXANE",
        "NITROGEN", "ETHANOL", "WATER", "PE", "OXYGEN"}},
  };
  const Amounts x = {{"CAT", 0.01},      {"AMMONIA", 0.04},         {"ETHANE", 0.3},    {"PROPANE", 0.2},
                     {"HYDROGEN", 0.02}, {"CARBON-MONOXIDE", 0.02}, {"METHANOL", 0.01}, {"N-HEXANE", 0.1},
                     {"NITROGEN", 0.03}, {"ETHANOL", 0.02},         {"WATER", 0.03},    {"PE", 0.2},
                     {"ARGON", 0.0},     {"OXYGEN", 0.0}};
  // Catalyst and pre-catalyst of one weight (see above).
  const Amounts weights = {{"CAT", 100.0},     {"AMMONIA", 17.03},         {"ETHANE", 30.07},    {"PROPANE", 44.1},
                           {"HYDROGEN", 2.016}, {"CARBON-MONOXIDE", 28.01}, {"METHANOL", 100.0}, {"N-HEXANE", 86.18},
                           {"NITROGEN", 28.01}, {"ETHANOL", 46.07},         {"WATER", 18.015},   {"PE", 28.05},
                           {"ARGON", 39.95},    {"OXYGEN", 32.0}};
  for (const MassBalanceRow& row : rows) {
    SCOPED_TRACE(row.name);
    Settings structure = Structure(row.roles, row.everyType ? "Yes" : "No");
    if (!row.everyType) structure.emplace_back(Switch("COCAT-POISON"), KRValue("Yes"));
    conformance::Config c = Row("1", structure);
    if (row.everyType) c.listOptions[4].second = ZQ_StrSetValue(kEveryCatalystAtt);
    c.components.clear();
    Amounts xs, mw;
    for (const std::string& name : row.components) {
      c.components += name + "\"";
      xs[name] = x.at(name);
      mw[name] = weights.at(name);
    }
    Solvable s(c, 70.0, 12.0, xs, mw);
    // Every rate constant 3600 K0 per hour, of first order, and a small
    // terminal-double-bond fraction.
    int k = 0;
    for (ZQ_REALVARIABLE* v : zek::RealVariables(*s.zn)) {
      const std::string p = v->PathName();
      double value = 0.1;
      if (p.find(".K0_") != std::string::npos) value = 0.001 * (1 + k % 5);
      if (p.find(".AE_") != std::string::npos) value = 0.0;
      if (p.find(".TR_") != std::string::npos) value = 343.15;
      if (p.find(".ORD_") != std::string::npos) value = 1.0;
      v->SetValue(value);
      ++k;
    }
    s.zn->RatesOf<20>().K0("CCP", "AMMONIA", "CARBON-MONOXIDE").SetValue(0.3);
    s.fix(s.m->CVS("CAT", 1), 1e-3);
    for (const char* j : row.roles[kMonomer]) s.fix(s.m->MU0(j, 1), 1e-3);
    // The inhibited sites' attribute, a state of the holder.
    if (row.everyType) s.fix(s.m->CATSITE("CAT", 1, "CISFLOW"), 0.1);
    zek::SolveResult r = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(r.ok) << r.message;
    const auto [sum, size] = s.massBalance(mw);
    ASSERT_GT(size, 0.0);
    EXPECT_LE(std::fabs(sum), 1e-12 * size) << "sum " << sum << " of " << size;
    if (row.everyType) {
      EXPECT_NE(s.m->RATES("METHANOL").v(), 0.0);  // activation at work
      continue;
    }
    const double P = 3600.0 * 0.3 * (0.04 * 12.0) * (0.02 * 12.0);
    EXPECT_NEAR(s.m->RATES("AMMONIA").v(), -P, 1e-12 * P);
    EXPECT_NEAR(s.m->RATES("CARBON-MONOXIDE").v(), -P, 1e-12 * P);
    EXPECT_NEAR(s.m->RATES("WATER").v(), P, 1e-12 * P);
  }
}

// --- bad input ---------------------------------------------------------------------------

// Two monomers forming one segment: with a site, the segment's live-chain
// rates would be written once per monomer, and set-up refuses, naming the
// monomers and the segment; without a site no such equation exists.
TEST(ZnModelBadInput, TwoMonomersOnOneSegment) {
  const struct {
    const char* sites;
    bool refused;
  } cases[] = {{"2", true}, {"0", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sites);
    Settings structure = Structure(WithoutAgentAndDonor(), "Yes");
    structure.emplace_back("SEGMON(\"PROPANE\")", KRValue("ETHANE-R"));
    if (!k.refused) structure.emplace_back("TDB", KRValue(""));  // as the row without sites
    conformance::Config c = Row(k.sites, structure);
    zek::Flowsheet fs;
    std::vector<std::string> problems;
    conformance::SetUpFlowsheet(fs, c);
    ZQ_ModelType* holder = conformance::CreateAndBuild(fs, c, problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    vandor_test::InstalledMessageLog log;
    const int equations = zn_holder::Element(*holder).SetUpEquations();
    if (!k.refused) {
      EXPECT_GT(equations, 0) << log.Said();
      continue;
    }
    EXPECT_LT(equations, 0);
    for (const char* name : {"M.ZN(1)", "ETHANE ", "PROPANE", "segment ETHANE-R"})
      EXPECT_NE(log.Said().find(name), std::string::npos) << name << " in " << log.Said();
  }
}

// More model sites than the structure has: the structure's parameters are
// missing for site 2, and the set-up fails naming the array and the key.
TEST(ZnModelBadInput, ASiteTheStructureDoesNotHave) {
  conformance::Config c = Small({"ACT-SPON"});
  c.values.clear();
  c.prepare = [base = c.prepare](zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
    if (built) return;
    base(fs, m, built);
    fs.ComponentList("ZNL").SetComponents("CAT\"ETHANE\"HYDROGEN\"PE\"");
    fs.ComponentList("ZNL").OPTIONS.Set("SITES", KRValue("1"));
    fs.UseList("ZN", "ZNL");
  };
  c.listOptions[0].second = KRValue("2");
  zek::Flowsheet fs;
  std::vector<std::string> problems;
  conformance::SetUpFlowsheet(fs, c);
  ZQ_ModelType* holder = conformance::CreateAndBuild(fs, c, problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  vandor_test::InstalledMessageLog log;
  EXPECT_LT(zn_holder::Element(*holder).SetUpEquations(), 0);
  // Whichever of the type's parameters is met first.
  EXPECT_NE(log.Said().find("no element ZN."), std::string::npos) << log.Said();
  EXPECT_NE(log.Said().find("_SSA(\"SSA\",2,\"CAT\")"), std::string::npos) << log.Said();
}

// ZN naming no structure: the model builds over the dummy's empty sets,
// and its equations still conform.
TEST(ZnModelBadInput, NoStructure) {
  conformance::Config c = Row("2", {});
  c.values.clear();
  c.prepare = nullptr;
  vandor_test::InstalledMessageLog log;
  const std::vector<std::string> problems = conformance::Verify(c);
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

}  // namespace

namespace {

// RGAS at 0: the Arrhenius residuals are not finite, with no guard of the
// model's own; the solver's report names the model's equation.
TEST(ZnModelBadInput, GasConstantZero) {
  const Amounts x = {{"CAT", 0.01}, {"ETHANE", 0.5}, {"HYDROGEN", 0.05}, {"PE", 0.44}};
  const Amounts mw = {{"CAT", 100.0}, {"ETHANE", 30.07}, {"HYDROGEN", 2.016}, {"PE", 28.05}};
  Solvable s(Small({"PROPAGATION"}), 60.0, 10.0, x, mw);
  s.fix(s.m->MU0("ETHANE", 1), 1e-3);
  s.fix(s.m->CVS("CAT", 1), 1e-3);
  s.zn->RatesOf<6>().AE("CP", 1, "ETHANE", "ETHANE").SetValue(0.02);
  ASSERT_TRUE(s.fs.SetValue("M.ZN(1).RGAS", KRValue(0.0)));
  vandor_test::InstalledMessageLog log;
  zek::SolveResult r = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE((r.message + log.Said()).find("ZQ_Eqn17"), std::string::npos) << r.message << log.Said();
}

}  // namespace

// --- catalyst sites, live chains and polymer attributes --------------------------

namespace {

// The variable and parameter leaves of a tree, in order.
Tree Leaves(const Tree& t) {
  Tree out;
  for (const std::string& l : t)
    if (l.rfind("AddTerm(M.", 0) == 0 || l.rfind("AddTerm(ZN.", 0) == 0) out.push_back(l.substr(8, l.size() - 9));
  return out;
}
std::string Zn(const std::string& member) { return "M.ZN(1)." + member; }

TEST(ZnSiteTrees, CatalystSiteRatesAndTheirOrder) {
  Built on(Named("ZIEGLERNATTA4_Z3_2_every_attribute"));
  ASSERT_TRUE(on.ok);
  // The vacant-site rate: the scale divides the whole right side, whose
  // fifteen operators above the first sum come in this order.
  const Tree t = on.tree("ZQ_Eqn80");
  const Tree head = {"AddOp(20)", "AddOp(21)", Real(0.001), "AddTerm(" + Zn("RCATSITE(\"CAT\",1,\"CVSFLOW\")") + ")",
                     "AddOp(21)", "AddOp(22)", Real(0.001), "AddTerm(" + Zn("POLSCALES(\"CVSFLOW\")") + ")"};
  ASSERT_GT(t.size(), 24u);
  EXPECT_EQ(Tree(t.begin(), t.begin() + 8), head);
  Tree codes;
  for (int k : {20, 20, 20, 20, 19, 20, 20, 19, 20, 20, 19, 19, 20, 19, 19, 44})
    codes.push_back("AddOp(" + std::to_string(k) + ")");
  EXPECT_EQ(Tree(t.begin() + 8, t.begin() + 24), codes);

  // Group 48: sites outer, each site's total before its catalysts' pairs.
  std::vector<std::string> group48;
  for (const auto& [name, group] : on.equations())
    if (name == "ZQ_Eqn81" || name == "ZQ_Eqn82" || name == "ZQ_Eqn83") group48.push_back(name);
  EXPECT_EQ(group48, (std::vector<std::string>{"ZQ_Eqn81", "ZQ_Eqn82", "ZQ_Eqn83", "ZQ_Eqn82", "ZQ_Eqn83",
                                               "ZQ_Eqn81", "ZQ_Eqn82", "ZQ_Eqn83", "ZQ_Eqn82", "ZQ_Eqn83"}));
  const Tree inhibited = {"\"CAT\",1", "\"ARGON\",1", "\"CAT\",2", "\"ARGON\",2"};
  for (int n = 0; n < 4; ++n)
    EXPECT_EQ(Leaves(on.tree("ZQ_Eqn82", n)).front(), Zn("RCATSITE(" + inhibited[n] + ",\"CISFLOW\")"));
  // Group 47: catalyst outer, its sites inner.
  EXPECT_EQ(Leaves(on.tree("ZQ_Eqn79", 1)).front(), Zn("CVS(\"CAT\",2)"));
  EXPECT_EQ(Leaves(on.tree("ZQ_Eqn79", 2)).front(), Zn("CVS(\"ARGON\",1)"));
  // The segment no monomer forms has zero rates, one per site and attribute.
  EXPECT_EQ(on.count("ZQ_Eqn85"), 2 * 3);
  EXPECT_EQ(on.tree("ZQ_Eqn85"), (Tree{"AddOp(1)", "AddTerm(M.RSITESEG(\"FREE\",1,\"LSEFLOW\"))"}));

  // Every type off: what stays outside the empty sums.
  Built off(Named("ZIEGLERNATTA4_Z2_1_all_off"));
  ASSERT_TRUE(off.ok);
  EXPECT_EQ(Leaves(off.tree("ZQ_Eqn77")),
            (Tree{Zn("RCATSCALAR(\"CAT\",\"CPSFLOW\")"), Zn("POLSCALES(\"CPSFLOW\")"), "M.MWS(\"CAT\")",
                  Zn("MAX_SITES")}));
  const std::string share = Zn("FRACCVS(\"CAT\",1)");
  EXPECT_EQ(Leaves(off.tree("ZQ_Eqn80")), (Tree{Zn("RCATSITE(\"CAT\",1,\"CVSFLOW\")"), Zn("POLSCALES(\"CVSFLOW\")"),
                                                 share, share, share, share, share, share}));
}

TEST(ZnSiteTrees, LiveChainTrees) {
  Built on(Named("ZIEGLERNATTA4_Z3_1_on"));
  ASSERT_TRUE(on.ok);
  const std::string mu0 = "AddTerm(" + Zn("MU0(\"ETHANE\",1)") + ")";
  EXPECT_EQ(on.tree("ZQ_Eqn92"), (Tree{"AddOp(20)", "AddTerm(" + Zn("FEG(\"ETHANE\",1)") + ")", "AddOp(22)", mu0,
                                       "AddOp(19)", Real(1e-12), "AddOp(44)", mu0, "AddOp(0)"}));
  // TAU: the propagation sum of the denominator comes before the
  // stopping sums.
  const Tree tau = on.tree("ZQ_Eqn98");
  const std::string cp = "\"CP\",1,\"ETHANE\",\"ETHANE\"";
  EXPECT_EQ(Tree(tau.begin(), tau.begin() + 18),
            (Tree{"AddOp(20)", "AddOp(21)", Real(10000.0), "AddTerm(" + Zn("TAU(1)") + ")", "AddOp(21)",
                  "AddOp(22)", Real(10000.0), "AddOp(19)", Real(1e-10), "AddOp(44)", "AddOp(21)", "AddOp(21)",
                  "AddTerm(" + Zn("K_CP(" + cp + ")") + ")", mu0, "AddOp(24)",
                  "AddTerm(" + Zn("CONC(\"ETHANE\")") + ")", "AddTerm(ZN.ORD_CP(" + cp + "))", "AddOp(0)"}));
  Built off(Named("ZIEGLERNATTA4_Z3_1_off"));
  ASSERT_TRUE(off.ok);
  EXPECT_EQ(off.count("ZQ_Eqn98"), 0);

  // One monomer: the second propagation sum of the live second moment is
  // empty, the first keeps its integer 2.
  Built one(EveryAttribute(OneMonomer(), false));
  ASSERT_TRUE(one.ok);
  const Tree w = one.tree("ZQ_Eqn93");
  EXPECT_NE(std::find(w.begin(), w.end(), "AddTerm(int 2)"), w.end());
  const std::string w1End = "AddTerm(" + Zn("FEG(\"ETHANE\",1)") + ")";
  auto end = std::find(w.begin(), w.end(), w1End);
  ASSERT_NE(end, w.end());
  EXPECT_EQ(Tree(end + 1, end + 4), (Tree{"AddOp(0)", "AddOp(44)", "AddOp(0)"}));
  // Two monomers: the first propagation sum has four elements, each with its 2.
  Built two(Named("ZIEGLERNATTA4_Z3_2_every_attribute"));
  ASSERT_TRUE(two.ok);
  const Tree w2 = two.tree("ZQ_Eqn93");
  EXPECT_EQ(std::count(w2.begin(), w2.end(), "AddTerm(int 2)"), 4);
}

// The live second moment with terminal double bonds reads "SMOM", which
// no site attribute list holds: set-up stops and names it.
TEST(ZnSiteBadInput, SecondMomentWithTerminalDoubleBonds) {
  conformance::Config c = EveryAttribute(EveryRole(), true);
  zek::Flowsheet fs;
  std::vector<std::string> problems;
  conformance::SetUpFlowsheet(fs, c);
  ZQ_ModelType* holder = conformance::CreateAndBuild(fs, c, problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  vandor_test::InstalledMessageLog log;
  EXPECT_LT(zn_holder::Element(*holder).SetUpEquations(), 0);
  EXPECT_NE(log.Said().find("\"SMOM\""), std::string::npos) << log.Said();
}

}  // namespace

namespace {

// An attribute the equations name by its literal but the options did not
// select: set-up stops, naming the array and the key.
TEST(ZnSiteBadInput, ALiteralAttributeNotSelected) {
  struct Case {
    const char *polymerAtts, *catalystAtts, *array, *key;
  } cases[] = {
      {kPolymerAtts, "CPSFLOW\"CDSFLOW\"", "CATSITE", "\"CVSFLOW\""},
      {"SZMOM\"SSMOM\"LSSFLOW\"SSFLOW\"", kCatalystAtts, "POLSITESEG", "\"LSEFLOW\""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    conformance::Config c = ChainGrowth("Off");
    c.listOptions = ListOptions("1", k.polymerAtts, k.catalystAtts);
    zek::Flowsheet fs;
    std::vector<std::string> problems;
    conformance::SetUpFlowsheet(fs, c);
    ZQ_ModelType* holder = conformance::CreateAndBuild(fs, c, problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    vandor_test::InstalledMessageLog log;
    EXPECT_LT(zn_holder::Element(*holder).SetUpEquations(), 0);
    EXPECT_NE(log.Said().find(k.array), std::string::npos) << log.Said();
    EXPECT_NE(log.Said().find(k.key), std::string::npos) << log.Said();
  }
}

// The live-chain tie at a point worked by hand: MU0 / 2 = 1 * 1 * 2, and
// the entries of MU0, the scale, the attribute, CONC and MWS.
TEST(ZnSiteValues, LiveChainTieAtAPoint) {
  Built b(Named("ZIEGLERNATTA4_Z3_1_on"));
  ASSERT_TRUE(b.ok);
  ZQ_ZIEGLERNATTA4& m = *b.model;
  ZQ_TZNHOLDER& h = static_cast<ZQ_TZNHOLDER&>(*b.holder);
  m.POLSCALES("LSEFLOW").SetValue(2.0);
  m.MU0("ETHANE", 1).SetValue(4.0);
  h.POLSITESEG("ETHANE-R", 1, "LSEFLOW").SetValue(1.0);
  m.CONC("PE").SetValue(1.0);
  h.MWS("PE").SetValue(2.0);
  const int row = b.row("ZQ_Eqn87");
  ASSERT_GE(row, 0);
  EXPECT_EQ(b.residuals()[static_cast<size_t>(row)], 0.0);
  EXPECT_EQ(b.entries(row), (std::vector<double>{0.5, -1.0, -2.0, -2.0, -1.0}));
}

// The powers of the inhibited-site rate at a zero hydrogen concentration
// (inhibition, K CVS CONC^ORD) and at a negative CIS (release, K CIS^ORD),
// its group evaluated alone so that a message is the rate's own.
TEST(ZnSiteValues, InhibitionPowersAtZeroAndNegativeBases) {
  conformance::Config c = Small({"FSINH-H2", "RSINH-H2"});
  c.listOptions = ListOptions("1", kPolymerAtts, kEveryCatalystAtt);
  Built b(c);
  ASSERT_TRUE(b.ok);
  ZQ_ZIEGLERNATTA4& m = *b.model;
  ZQ_ZNGLOBAL& zn = *m.ZN;
  const int row = b.row("ZQ_Eqn82");
  ASSERT_GE(row, 0);
  // RCATSITE, POLSCALES, then K CVS CONC ORD of the inhibition and K CIS ORD of the release.
  std::vector<std::string> names;
  const auto& nz = m.EquationRecord().nonZeros;
  for (const auto& n : nz)
    if (n.equation == row) names.push_back(n.var->Name());
  ASSERT_EQ(names.size(), 9u);
  EXPECT_EQ(names[4], "CONC(\"HYDROGEN\")");
  EXPECT_EQ(names[7], "CIS(\"CAT\",1)");
  using SIH = Type<TypeOf("SIH")>;
  using SRH = Type<TypeOf("SRH")>;
  auto& inhibitionOrder = OrderOf(zn, SIH{})("SIH", 1, "HYDROGEN");
  auto& releaseOrder = OrderOf(zn, SRH{})("SRH", 1, "HYDROGEN");
  const double big = 1.7976931348623157e308;
  const std::string zero = "Calculating analytic derivative: left of 'raise to power of' must not be zero";
  const std::string negative =
      "Calculating analytic derivative: left of 'raise to power of' must not be negative";
  struct Case {
    const char* what;
    double conc, inhibitionOrder, cis, releaseOrder;
    size_t base, order;  // the entries looked at
    double baseEntry, orderEntry;  // NaN: not a number expected
    std::vector<std::string> messages;
  } cases[] = {
      {"zero CONC, order 1", 0.0, 1.0, 0.3, 1.0, 4, 5, 0.0, 0.0, {}},
      {"zero CONC, order 0", 0.0, 0.0, 0.3, 1.0, 4, 5, 0.0, big, {}},
      {"zero CONC, order -1", 0.0, -1.0, 0.3, 1.0, 4, 5, 0.0, big, {zero}},
      {"negative CIS, order 0.5", 0.4, 1.0, -0.5, 0.5, 7, 8, NAN, 0.0, {negative}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    m.CONC("HYDROGEN").SetValue(k.conc);
    inhibitionOrder.SetValue(k.inhibitionOrder);
    m.CIS("CAT", 1).SetValue(k.cis);
    releaseOrder.SetValue(k.releaseOrder);
    vandor_test::InstalledMessageLog log;
    const std::vector<double> e = b.entries(row, true);
    ASSERT_EQ(e.size(), 9u);
    if (std::isnan(k.baseEntry))
      EXPECT_TRUE(std::isnan(e[k.base])) << e[k.base];
    else
      EXPECT_EQ(e[k.base], k.baseEntry);
    EXPECT_EQ(e[k.order], k.orderEntry);
    EXPECT_EQ(log.texts, k.messages);
  }
}

// The guarded denominators: no live chains make the end-group fraction 0,
// no propagation leaves TAU's denominator at 1e-10.
TEST(ZnSiteValues, GuardedDenominators) {
  Built b(Named("ZIEGLERNATTA4_Z3_1_on"));
  ASSERT_TRUE(b.ok);
  ZQ_ZIEGLERNATTA4& m = *b.model;
  ZQ_ZNGLOBAL& zn = *m.ZN;
  m.MU0("ETHANE", 1).SetValue(0.0);
  m.FEG("ETHANE", 1).SetValue(0.25);
  EXPECT_EQ(b.residuals()[static_cast<size_t>(b.row("ZQ_Eqn92"))], 0.25);
  // d/dFEG = 1, d/dMU0 = -1/1e-12 through the numerator, 0 through the sum.
  const std::vector<double> e = b.entries(b.row("ZQ_Eqn92"));
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0], 1.0);
  EXPECT_DOUBLE_EQ(e[1], -1e12);
  EXPECT_EQ(e[2], 0.0);

  using CP = Type<TypeOf("CP")>;
  using CTH = Type<TypeOf("CTH")>;
  using CTM = Type<TypeOf("CTM")>;
  RateOf(m, CP{})("CP", 1, "ETHANE", "ETHANE").SetValue(0.0);
  m.MU0("ETHANE", 1).SetValue(0.5);
  const double stopping =
      RateOf(m, CTH{})("CTH", 1, "ETHANE", "HYDROGEN").v() * 0.5 *
          std::pow(m.CONC("HYDROGEN").v(), OrderOf(zn, CTH{})("CTH", 1, "ETHANE", "HYDROGEN").v()) +
      RateOf(m, CTM{})("CTM", 1, "ETHANE", "ETHANE").v() * 0.5 *
          std::pow(m.CONC("ETHANE").v(), OrderOf(zn, CTM{})("CTM", 1, "ETHANE", "ETHANE").v());
  const double r = b.residuals()[static_cast<size_t>(b.row("ZQ_Eqn98"))];
  const double expected = 10000.0 * m.TAU(1).v() - (10000.0 / 1e-10) * stopping;
  EXPECT_NEAR(r, expected, 1e-12 * std::abs(expected));
}

}  // namespace
