// The distributed coolant: the conformance configurations, its members and
// assignments, the structure that options, chemistry and domain give, the
// equations of each branch, the sign factors at their kinks, and solves of
// a liquid coolant against the node-by-node form of the implicit steps and
// its closed form, under every method of the domain against the exact
// outlet, and in true components against the fixed composition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "models/reactors/coolant/coolant1.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/message_log.h"

namespace {

using model_sheet::Built;
using model_sheet::Tree;
using model_sheet::Under;
using model_sheet::Values;
using property_test::Of;

using Model = Built<ZQ_TUBREX_COOLANT1>;

std::string At(const char* member, int j) { return std::string(member) + "(" + std::to_string(j) + ")"; }

constexpr int kEnd = 10;  // XLEN's end node: length 1 at spacing 0.1

// A point of the coolant for components a and b, away from every kink:
// the process hotter than the coolant at even nodes and colder at odd
// ones, so the end differences take both signs; every flow, density and
// length well away from zero.
Values Point(const char* a, const char* b) {
  Values v = {{"IN_C.F", 50.0},     {"IN_C.T", 30.0},   {"IN_C.P", 3.0},    {"IN_C.H", -2.7},
              {"IN_C.FRAC", 0.9},   {"OUT_C.F", 49.0},  {"OUT_C.T", 61.0},  {"OUT_C.P", 2.5},
              {"OUT_C.H", -2.6},    {"OUT_C.V", 0.021}, {"OUT_C.FRAC", 0.8}, {"P_DROP", 0.45},
              {"P_DROP_IN", 0.05},  {"U", 0.3},         {"L", 5.0},         {"NTUBE", 500.0},
              {"RHO_OUT", 48.0},    {"VF_OUT", 0.3},    {Of("IN_C.Z", a), 0.4}, {Of("IN_C.Z", b), 0.6},
              {Of("OUT_C.Z", a), 0.45}, {Of("OUT_C.Z", b), 0.55}};
  for (int j = 0; j <= kEnd; ++j) {
    const double s = j % 2 == 0 ? 1.0 : -1.0;
    v.push_back({At("T", j), 31.0 + 2.5 * j});
    v.push_back({At("T_PROCESS", j), 31.0 + 2.5 * j + s * (20.0 + j)});
    v.push_back({At("H.VALUE", j), -2.8 + 0.03 * j});
    v.push_back({At("H.DDX", j), 0.3 + 0.01 * j});
    v.push_back({At("P.VALUE", j), 3.0 - 0.04 * j});
    v.push_back({At("P.DDX", j), -0.4 - 0.002 * j});
    v.push_back({At("DTL", j), s * (12.0 + j)});
    v.push_back({At("DTR", j), -s * (9.0 + 0.5 * j)});
    v.push_back({At("L_FAC", j), 0.9 * s});
    v.push_back({At("R_FAC", j), -1.1 * s});
    v.push_back({At("LMTD", j), 80.0 - 3.0 * j});
    v.push_back({At("Q_FLUX", j), 30.0 + j});
    v.push_back({At("DIAM_", j), 0.03 + 0.001 * j});
    v.push_back({At("RHO", j), 40.0 + j});
    v.push_back({At("VF", j), 0.3 + 0.01 * j});
    v.push_back({At("LF", j), 0.7 - 0.01 * j});
    v.push_back({At("LF1", j), 0.4});
    v.push_back({At("LF2", j), 0.3});
    v.push_back({At("RHOV", j), 0.12 + 0.001 * j});
    v.push_back({At("RHOL", j), 9.0 + 0.1 * j});
    v.push_back({At("RHOL1", j), 10.0});
    v.push_back({At("RHOL2", j), 50.0});
  }
  return v;
}

// The flashes at their reference states, node by node.
Values SubModels(const std::string& phases) {
  Values v;
  for (int j = 0; j <= kEnd; ++j) {
    if (phases == "Vapor-Liquid")
      for (const auto& e : Under(At("PFLASH2", j) + ".", property_test::TwoPhaseState(0.4, 0.4))) v.push_back(e);
    if (phases == "Vapor-Liquid-Liquid")
      for (const auto& e : Under(At("PFLASH3", j) + ".", property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3)))
        v.push_back(e);
  }
  return v;
}

conformance::Config Coolant(const char* ctype, const char* model, const char* phases) {
  const bool water = std::string(phases) == "Vapor-Liquid-Liquid";
  const char* a = water ? "WATER" : "BENZENE";
  const char* b = water ? "BENZENE" : "TOLUENE";
  conformance::Config c{.type = "TUBREX_COOLANT1",
                        .components = std::string(a) + "\"" + b + "\"",
                        .options = {{"CTYPE", KRValue(ctype)},
                                    {"TEMPDIFFMODEL", KRValue(model)},
                                    {"CVALIDPHASES", KRValue(phases)}},
                        .values = Point(a, b)};
  for (const auto& e : SubModels(phases)) c.values.push_back(e);
  return c;
}

std::string Name(const char* ctype, const char* model, const char* phases) {
  std::string name = std::string("TUBREX_COOLANT1_") + ctype + "_" + model + "_" + phases;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

const char* const kPhases[] = {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid"};
const char* const kArrangements[] = {"Co-Cool", "Counter-Cool", "Adiabatic"};
const char* const kModels[] = {"Point", "LMTD", "Approximate-LMTD"};

// The user pressure profile, and ports without a common component.
conformance::Config UserPressure() {
  conformance::Config c = Coolant("Co-Cool", "Point", "Liquid-Only");
  c.options.push_back({"PRESOPT", KRValue("User")});
  return c;
}
conformance::Config DisjointPorts() {
  conformance::Config c = Coolant("Counter-Cool", "Point", "Vapor-Liquid");
  c.options.push_back({"IN_C.ComponentList", KRValue("INLIST")});
  c.options.push_back({"OUT_C.ComponentList", KRValue("OUTLIST")});
  std::erase_if(c.values, [](const auto& v) {
    return v.first == Of("IN_C.Z", "TOLUENE") || v.first == Of("OUT_C.Z", "BENZENE");
  });
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (built) return;
    fs.ComponentList("INLIST").SetComponents("BENZENE\"");
    fs.ComponentList("OUTLIST").SetComponents("TOLUENE\"");
  };
  return c;
}

// True components of the chemistry "Chemistry.C1" (one solution, or none
// with `solutions` false): the list asks for them, and the electrolyte
// profiles get a point of their own.
void AddChemistry(zek::Flowsheet& fs, const char* name, bool solutions) {
  auto* chemistry = vandor::NewObject<ZQ_CHEMISTRY>();
  if (chemistry == nullptr) return;  // out of memory: the build goes on without it
  chemistry->AddRef();
  if (fs.AdoptStructure(chemistry, name) != nullptr)
    chemistry->SOLUTIONS.SetByUser(ZQ_IntSetValue(1, solutions ? 1 : 0));
}

conformance::Config Electrolyte(const char* ctype, const char* phases, bool solutions = true) {
  conformance::Config c = Coolant(ctype, "Point", phases);
  std::erase_if(c.values, [](const auto& v) { return v.first.rfind("PFLASH2(", 0) == 0; });
  c.listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}};
  c.prepare = [solutions](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (!built) AddChemistry(fs, "Chemistry.C1", solutions);
  };
  for (int j = 0; j <= kEnd; ++j) {
    c.values.push_back({At("F", j), 50.0 - 0.5 * j});
    c.values.push_back({At("FH(1).VALUE", j), -140.0 + j});
    c.values.push_back({At("FH(1).DDX", j), 12.0 + 0.1 * j});
    int k = 0;
    for (const char* comp : {"BENZENE", "TOLUENE"}) {
      const std::string fc = std::string("FC(1,\"") + comp + "\").";
      c.values.push_back({Of("Z", comp).substr(0, 1) + "(\"" + comp + "\"," + std::to_string(j) + ")",
                          k == 0 ? 0.35 + 0.01 * j : 0.6 - 0.01 * j});
      c.values.push_back({"RATEELEC(\"" + std::string(comp) + "\"," + std::to_string(j) + ")", 0.2 + 0.1 * k});
      c.values.push_back({fc + At("VALUE", j), 20.0 + 5.0 * k + j});
      c.values.push_back({fc + At("DDX", j), -1.5 + k + 0.05 * j});
      ++k;
    }
    if (std::string(phases) == "Vapor-Liquid")
      for (const auto& e : Under(At("PEFLASH2", j) + ".", property_test::TwoPhaseState(0.4, 0.4))) c.values.push_back(e);
  }
  return c;
}

// The user's heat flux with NINTQ and NREALQ constants.
conformance::Config UserFlux(const char* ctype, int nint, int nreal) {
  conformance::Config c = Coolant(ctype, "Point", "Liquid-Only");
  c.options.push_back({"USERQ_FLUX", KRValue("Yes")});
  c.options.push_back({"NINTQ", KRValue(nint)});
  c.options.push_back({"NREALQ", KRValue(nreal)});
  c.options.push_back({"BLOCKID", KRValue("NO-SUCH-BLOCK")});
  const Values more = {{"MW", 80.0},       {"VF_IN", 0.1},      {"RHOM_IN", 800.0}, {"HM_IN", -30.0},
                       {"IN_C.T", 30.0}};
  for (const auto& v : more) c.values.push_back(v);
  for (int j = 0; j <= kEnd; ++j) {
    c.values.push_back({At("RHOM", j), 790.0 + j});
    c.values.push_back({At("HM", j), -35.0 + j});
    c.values.push_back({At("L_PROFILE", j), 0.5 * j});
  }
  for (int i = 1; i <= nint; ++i) c.values.push_back({At("INTQ", i), i});
  for (int i = 1; i <= nreal; ++i) c.values.push_back({At("REALQ", i), 0.5 * i});
  return c;
}

// A case on the domain's `method`.
conformance::Config OnMethod(const char* method, conformance::Config c) {
  c.options.push_back({"XLEN.DISCRETIZATIONMETHOD", KRValue(method)});
  return c;
}

// All 36 of arrangement, driving force and phases; then the user pressure
// profile and the ports without a common component.
const bool kRegistered = [] {
  for (const char* ctype : kArrangements)
    for (const char* model : kModels)
      for (const char* phases : kPhases)
        conformance::Registration(Name(ctype, model, phases).c_str(), Coolant(ctype, model, phases));
  conformance::Registration("TUBREX_COOLANT1_user_pressure", UserPressure());
  conformance::Registration("TUBREX_COOLANT1_disjoint_ports", DisjointPorts());
  // True components, one or two phases, under every arrangement; the flag
  // asked for with phases that never take it; a chemistry without
  // solutions.
  for (const char* ctype : kArrangements)
    for (const char* phases : {"Liquid-Only", "Vapor-Liquid"})
      conformance::Registration(Name(ctype, "electrolyte", phases).c_str(), Electrolyte(ctype, phases));
  for (const char* phases : {"Vapor-Only", "Vapor-Liquid-Liquid"}) {
    conformance::Config c = Coolant("Co-Cool", "Point", phases);
    c.options.push_back({"TRUECOMPS", KRValue("Yes")});
    conformance::Registration(Name("Co-Cool", "truecomps", phases).c_str(), c);
  }
  conformance::Registration("TUBREX_COOLANT1_no_solutions", Electrolyte("Co-Cool", "Liquid-Only", false));
  // The user's heat flux, with 0, 1 and 3 user constants of each kind.
  for (const char* ctype : {"Co-Cool", "Counter-Cool"})
    for (const auto& [nint, nreal] : {std::pair{0, 3}, std::pair{1, 1}, std::pair{3, 0}})
      conformance::Registration(
          (Name(ctype, "user_flux", "") + std::to_string(nint) + "_" + std::to_string(nreal)).c_str(),
          UserFlux(ctype, nint, nreal));
  return true;
}();

// Equations per group, relative to the model's first group.
std::vector<int> GroupCounts(Model& b) {
  b.names();
  std::vector<int> counts(10, 0);
  for (const auto& e : b.model->EquationRecord().equations) ++counts[e.group - b.model->m_firstGroup];
  return counts;
}

// The names sent in group k, each once, in order.
std::vector<std::string> NamesIn(Model& b, int k) {
  std::vector<std::string> out;
  for (const auto& e : b.model->EquationRecord().equations)
    if (e.group == b.model->m_firstGroup + k && std::find(out.begin(), out.end(), e.name) == out.end())
      out.push_back(e.name);
  return out;
}

// --- members and assignments ---------------------------------------------------------------

TEST(TubrexCoolant1, MembersAndAssignments) {
  zek::Recorder::instance().start();
  Model b(Coolant("Co-Cool", "Point", "Liquid-Only"), "TUBREX_COOLANT1");
  zek::Recorder::instance().stop();
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_TUBREX_COOLANT1& m = *b.model;
  const property_test::Names names = property_test::MemberNames(m);
  const property_test::Names expected = {
      "EPS", "P_MIN", "PI", "UCF1", "UCF12", "UCF13", "UCF3", "UCF6", "CVALIDPHASES", "CTYPE",
      "TEMPDIFFMODEL", "PRESOPT", "XLEN", "H", "P", "NRANGE", "NPOINTS", "ENDNODE", "T", "HL", "HL1",
      "HL2", "HV", "HM", "HM_IN", "RHO", "RHOM", "RHOM_IN", "RHOL", "RHOL1", "RHOL2", "RHOV", "VF",
      "VF_IN", "LF", "LF1", "LF2", "MW", "Z", "F", "T_PROCESS", "P_PROCESS", "Z_PROCESS", "F_PROCESS",
      "VF_PROCESS", "RHOM_PROCESS", "HM_PROCESS", "MW_PROCESS", "DTL", "DTR", "L_FAC", "R_FAC",
      "P_DROP", "P_DROP_IN", "U", "DIAM_", "L", "L_PROFILE", "Q_FLUX", "NTUBE", "DX", "LMTD",
      "RHO_OUT", "VF_OUT", "USERQ_FLUX", "BLOCKID", "ICOOL_TYPE", "NREALQ", "NINTQ", "NIWORKQ",
      "NRWORKQ", "ZQ_REALQ_SET1", "REALQ", "ZQ_INTQ_SET1", "INTQ", "TRUECOMPS", "RATEELEC", "CHEMID",
      "GLOBALCHEM", "SIMAPP", "SSIMAPP", "CHEMISTRYNAME", "ZQ_FC_SET1", "FC", "ZQ_FH_SET1", "FH",
      "IN_C", "OUT_C", "ZQ_PVAP_SET1", "PVAP", "ZQ_PLIQ_SET1", "PLIQ", "ZQ_PELIQ_SET1", "PELIQ",
      "ZQ_PFLASH2_SET1", "PFLASH2", "ZQ_PEFLASH2_SET1", "PEFLASH2", "ZQ_PFLASH3_SET1", "PFLASH3"};
  ASSERT_EQ(expected.size(), 100u);
  ASSERT_GE(names.size(), 100u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 100, names.end()), expected);
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model TUBREX_COOLANT1\t2006.5");

  // The domain as set here, and the nodes read from it.
  EXPECT_STREQ(m.XLEN.DISCRETIZATIONMETHOD.v(), "BFD1");
  EXPECT_EQ(m.XLEN.HIGHESTORDERDERIVATIVE.v(), 1);
  EXPECT_EQ(m.XLEN.Own<1>().v(), 1.0);
  EXPECT_EQ(m.XLEN.Own<2>().v(), 0.1);
  EXPECT_EQ(m.H.HIGHESTORDERXDERIVATIVE.v(), 1);
  EXPECT_EQ(m.P.HIGHESTORDERXDERIVATIVE.v(), 1);
  EXPECT_EQ(m.ENDNODE.v(), kEnd);
  EXPECT_EQ(m.NRANGE.v(), ZQ_IntSetValue(0, kEnd));
  EXPECT_EQ(m.NPOINTS.v(), ZQ_IntSetValue(1, kEnd));
  EXPECT_EQ(&*m.H.XDOMAIN, &m.XLEN);
  EXPECT_EQ(&*m.P.XDOMAIN, &m.XLEN);
  EXPECT_EQ(m.T.ElementCount(), kEnd + 1);
  EXPECT_STREQ(m.TEMPDIFFMODEL.v(), "Point");
  EXPECT_STREQ(m.USERQ_FLUX.v(), "No");
  EXPECT_STREQ(m.TRUECOMPS.v(), "No");
  EXPECT_EQ(b.spec("P_DROP"), ZQ_Fixed);
  EXPECT_EQ(b.spec("P_DROP_IN"), ZQ_Fixed);
  EXPECT_EQ(b.spec("REALQ(1)"), ZQ_Fixed);
  EXPECT_EQ(b.spec("INTQ(1)"), ZQ_Fixed);
  for (const char* k : {"ICOOL_TYPE", "NREALQ", "NINTQ", "NIWORKQ", "NRWORKQ"})
    EXPECT_EQ(b.get(k), std::string(k) == "ICOOL_TYPE" ? 0.0 : 1.0) << k;
  const std::pair<const char*, double> globals[] = {
      {"EPS", 1e-5},     {"P_MIN", 1e-5},   {"PI", 3.141593},   {"UCF1", 3600.0},
      {"UCF12", 273.15}, {"UCF13", 0.0001}, {"UCF3", 100000.0}, {"UCF6", 0.0036}};
  for (const auto& [name, value] : globals) EXPECT_DOUBLE_EQ(b.get(name), value) << name;

  // The domain map right after each distribution, the port kind right
  // after each port; the ten internal sets in two passes around the
  // other assignments.
  std::vector<std::string> after;
  std::string passes, last;
  for (const std::string& l : zek::Recorder::instance().log()) {
    if (l.rfind("ExternalsMap(", 0) == 0 || l.rfind("HostPortType(", 0) == 0) after.push_back(last + " -> " + l);
    if (l.rfind("AddProperty(", 0) == 0) last = l.substr(0, l.find(',', l.find(',') + 1));
    if (l.rfind("InitialiseInternalIndexSet(M.", 0) == 0) passes += l.substr(l.size() - 2, 1);
    if (!passes.empty() && l.rfind("Assign(M.TEMPDIFFMODEL", 0) == 0) passes += "a";
  }
  ASSERT_EQ(after.size(), 6u);
  EXPECT_EQ(after[0], "AddProperty(TUBREX_COOLANT1, \"H\" -> ExternalsMap(H, \"XDOMAIN|XLEN\")");
  EXPECT_EQ(after[1], "AddProperty(TUBREX_COOLANT1, \"P\" -> ExternalsMap(P, \"XDOMAIN|XLEN\")");
  EXPECT_EQ(after[2], "AddProperty(TUBREX_COOLANT1, \"FC\" -> ExternalsMap(FC, \"XDOMAIN|XLEN\")");
  EXPECT_EQ(after[3], "AddProperty(TUBREX_COOLANT1, \"FH\" -> ExternalsMap(FH, \"XDOMAIN|XLEN\")");
  EXPECT_EQ(after[4], "AddProperty(TUBREX_COOLANT1, \"IN_C\" -> HostPortType(IN_C, 0)");
  EXPECT_EQ(after[5], "AddProperty(TUBREX_COOLANT1, \"OUT_C\" -> HostPortType(OUT_C, 0)");
  EXPECT_EQ(passes.substr(0, 21), "0000000000a1111111111") << passes;
}

// What exists after the assignments: one property array over the nodes,
// chosen by the phases and the true-component flag, and FC/FH in true
// components.  The list asks for true components of a chemistry (or
// not); the last chemistry named gives CHEMID.
TEST(TubrexCoolant1, StructureFollowsPhasesAndChemistry) {
  struct Row {
    const char* phases;
    const char* trueComp;   // the list's "TRUE-COMP", null: not set
    const char* chemistry;  // the list's "CHEMISTRY"
    const char* truecomps;  // TRUECOMPS after the assignments
    const char* array;      // the one array with elements, null: none
  } rows[] = {
      {"Vapor-Only", nullptr, nullptr, "No", "PVAP"},
      {"Liquid-Only", nullptr, nullptr, "No", "PLIQ"},
      {"Vapor-Liquid", nullptr, nullptr, "No", "PFLASH2"},
      {"Vapor-Liquid-Liquid", nullptr, nullptr, "No", "PFLASH3"},
      {"Liquid-Only", "Yes", "C1\"", "Yes", "PELIQ"},
      {"Vapor-Liquid", "Yes", "C1\"", "Yes", "PEFLASH2"},
      {"Vapor-Liquid-Liquid", "Yes", "C1\"", "No", "PFLASH3"},
      {"Vapor-Only", "Yes", "C1\"", "No", "PVAP"},
      {"Liquid-Only", "No", "C1\"", "No", "PLIQ"},
      {"Liquid-Only", "Yes", "<none>\"", "No", "PLIQ"},
      {"Liquid-Only", "Yes", "", "No", "PLIQ"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.phases) + " " + (row.trueComp ? row.trueComp : "-") + " " +
                 (row.chemistry ? row.chemistry : "-"));
    conformance::Config c = Coolant("Co-Cool", "Point", row.phases);
    c.values.clear();
    if (row.trueComp) c.listOptions.push_back({"TRUE-COMP", KRValue(row.trueComp)});
    if (row.chemistry) c.listOptions.push_back({"CHEMISTRY", KRValue(ZQ_StrSetValue(row.chemistry))});
    c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
      if (!built) model_sheet::AddChemistry(fs, "Chemistry.C1");
    };
    Model b(c, "TUBREX_COOLANT1");
    ASSERT_TRUE(b.result.ok) << b.result.error;
    ZQ_TUBREX_COOLANT1& m = *b.model;
    EXPECT_STREQ(m.TRUECOMPS.v(), row.truecomps);
    const std::pair<const char*, ZQ_BASE_I*> arrays[] = {{"PVAP", &m.PVAP},       {"PLIQ", &m.PLIQ},
                                                            {"PELIQ", &m.PELIQ},     {"PFLASH2", &m.PFLASH2},
                                                            {"PEFLASH2", &m.PEFLASH2}, {"PFLASH3", &m.PFLASH3}};
    for (const auto& [name, array] : arrays) {
      const int count = array->ElementCount();
      const bool chosen = row.array && std::string(row.array) == name;
      EXPECT_EQ(count, chosen ? kEnd + 1 : 0) << name;
    }
    const bool electrolyte = std::string(row.truecomps) == "Yes";
    EXPECT_EQ(m.FC.ElementCount(), electrolyte ? 2 : 0);
    EXPECT_EQ(m.FH.ElementCount(), electrolyte ? 1 : 0);
    if (electrolyte) {
      EXPECT_STREQ(m.CHEMID.v(), "Chemistry.C1");
      EXPECT_EQ(m.FC.Element(1, "TOLUENE")->HIGHESTORDERXDERIVATIVE.v(), 1);
      EXPECT_EQ(m.FH(1).HIGHESTORDERXDERIVATIVE.v(), 1);
      EXPECT_EQ(&*m.FH(1).XDOMAIN, &m.XLEN);
      ZQ_PROPS_EFLASH& e = std::string(row.phases) == "Liquid-Only" ? m.PELIQ(4) : m.PEFLASH2(4);
      EXPECT_STREQ(e.VALIDPHASES.v(), row.phases);
      EXPECT_STREQ(e.CHEMID.v(), "Chemistry.C1");
    }
  }
}

// Two chemistries named: CHEMID from the last in set order.
TEST(TubrexCoolant1, LastChemistryNamedWins) {
  conformance::Config c = Coolant("Co-Cool", "Point", "Liquid-Only");
  c.values.clear();
  c.listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue(ZQ_StrSetValue("C1\"C2\""))}};
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (!built) {
      model_sheet::AddChemistry(fs, "Chemistry.C1");
      model_sheet::AddChemistry(fs, "Chemistry.C2");
    }
  };
  Model b(c, "TUBREX_COOLANT1");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  EXPECT_STREQ(b.model->CHEMID.v(), "Chemistry.C2");
  EXPECT_STREQ(b.model->PELIQ(0).CHEMID.v(), "Chemistry.C2");
}

// The user constants follow NREALQ and NINTQ; the nodes follow the
// domain's end node (spacing 0.2 gives 5).
TEST(TubrexCoolant1, UserConstantsAndEndNode) {
  conformance::Config c = Coolant("Co-Cool", "Point", "Vapor-Only");
  c.values.clear();
  c.options.push_back({"NREALQ", KRValue(3)});
  c.options.push_back({"NINTQ", KRValue(0)});
  c.options.push_back({"XLEN.SPACINGPREFERENCE", KRValue(0.2)});
  Model b(c, "TUBREX_COOLANT1");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_TUBREX_COOLANT1& m = *b.model;
  EXPECT_EQ(m.ZQ_REALQ_SET1.v(), ZQ_IntSetValue(1, 3));
  EXPECT_EQ(m.REALQ.ElementCount(), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(b.spec(At("REALQ", i)), ZQ_Fixed) << i;
  EXPECT_EQ(m.INTQ.ElementCount(), 0);
  EXPECT_EQ(m.ENDNODE.v(), 5);
  EXPECT_EQ(m.NRANGE.v(), ZQ_IntSetValue(0, 5));
  EXPECT_EQ(m.NPOINTS.v(), ZQ_IntSetValue(1, 5));
  for (ZQ_BASE_I* a : std::initializer_list<ZQ_BASE_I*>{&m.T, &m.DTL, &m.LMTD, &m.PVAP, &m.Q_FLUX})
    EXPECT_EQ(a->ElementCount(), 6);
  EXPECT_EQ(m.Z.ElementCount(), 12);
}

// --- the equations each option gives -------------------------------------------------------

// Groups 1, 3, 6 and 7 by the arrangement (and PRESOPT), group 4 by the
// driving force: counts and names over ten intervals.
TEST(TubrexCoolant1, OptionsChooseTheirEquations) {
  struct Row {
    const char *ctype, *model, *presopt;
    std::vector<int> counts;  // groups 1, 3, 4, 6, 7
    std::vector<std::vector<std::string>> names;
  } rows[] = {
      {"Co-Cool", "Point", nullptr, {2, 10, 22, 10, 3},
       {{"ZQ_Eqn3", "ZQ_Eqn4"}, {"ZQ_Eqn16"}, {"ZQ_Eqn20", "ZQ_Eqn27"}, {"ZQ_Eqn107"},
        {"ZQ_Eqn109", "ZQ_Eqn110", "ZQ_Eqn111"}}},
      {"counter-cool", "LMTD", nullptr, {2, 10, 22, 10, 3},
       {{"ZQ_Eqn1", "ZQ_Eqn2"}, {"ZQ_Eqn15"}, {"ZQ_Eqn20", "ZQ_Eqn21[1]", "ZQ_Eqn27"}, {"ZQ_Eqn108"},
        {"ZQ_Eqn112", "ZQ_Eqn113", "ZQ_Eqn114"}}},
      {"Adiabatic", "Approximate-LMTD", nullptr, {0, 0, 62, 10, 0},
       {{}, {}, {"ZQ_Eqn20", "ZQ_Eqn22", "ZQ_Eqn23", "ZQ_Eqn24", "ZQ_Eqn25", "ZQ_Eqn26", "ZQ_Eqn27"},
        {"ZQ_Eqn108"}, {}}},
      {"T-Spec", "Point", "User", {0, 0, 22, 0, 0}, {{}, {}, {"ZQ_Eqn20", "ZQ_Eqn27"}, {}, {}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.ctype) + " " + row.model);
    conformance::Config c = Coolant(row.ctype, row.model, "Liquid-Only");
    if (row.presopt) c.options.push_back({"PRESOPT", KRValue(row.presopt)});
    Model b(c, "TUBREX_COOLANT1");
    const std::vector<int> counts = GroupCounts(b);
    const int groups[] = {1, 3, 4, 6, 7};
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(counts[static_cast<size_t>(groups[k])], row.counts[static_cast<size_t>(k)]) << groups[k];
      EXPECT_EQ(NamesIn(b, groups[k]), row.names[static_cast<size_t>(k)]) << groups[k];
    }
    EXPECT_EQ(counts[8], 1);
    EXPECT_EQ(counts[9], 1);
  }
}

// Group 5 by the phases: 5 + nc, 5 + nc, 8 + nc and 10 + nc equations per
// node (nc = 2), then two at the outlet node, e under "Co-Cool" and 0
// otherwise, named by the arrangement.
TEST(TubrexCoolant1, PropertyTiesPerBranch) {
  struct Row {
    const char* phases;
    int perNode;
    const char *co, *other;  // the outlet ties, tree without the node
    std::vector<std::string> coNames, otherNames;
  } rows[] = {
      {"Vapor-Only", 7, "20 RHO_OUT PVAP(10).RHOV", "20 RHO_OUT PVAP(0).RHOV",
       {"ZQ_Eqn44", "ZQ_Eqn46"}, {"ZQ_Eqn45", "ZQ_Eqn46"}},
      {"Liquid-Only", 7, "20 RHO_OUT PLIQ(10).RHOL", "20 RHO_OUT PLIQ(0).RHOL",
       {"ZQ_Eqn53", "ZQ_Eqn64"}, {"ZQ_Eqn54", "ZQ_Eqn64"}},
      {"Vapor-Liquid", 10, "20 VF_OUT PFLASH2(10).VF", "20 VF_OUT PFLASH2(0).VF",
       {"ZQ_Eqn74", "ZQ_Eqn75"}, {"ZQ_Eqn76", "ZQ_Eqn77"}},
      {"Vapor-Liquid-Liquid", 12, "20 VF_OUT PFLASH3(10).VF", "20 VF_OUT PFLASH3(0).VF",
       {"ZQ_Eqn103", "ZQ_Eqn104"}, {"ZQ_Eqn105", "ZQ_Eqn106"}},
  };
  for (const Row& row : rows) {
    for (const char* ctype : {"Co-Cool", "Counter-Cool", "T-Spec"}) {
      SCOPED_TRACE(std::string(row.phases) + " " + ctype);
      const bool co = std::string(ctype) == "Co-Cool";
      Model b(Coolant(ctype, "Point", row.phases), "TUBREX_COOLANT1");
      EXPECT_EQ(GroupCounts(b)[5], (kEnd + 1) * row.perNode + 2);
      const std::vector<std::string> names = NamesIn(b, 5);
      ASSERT_GE(names.size(), 2u);
      EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()), co ? row.coNames : row.otherNames);
      EXPECT_EQ(b.tree(names.back() == "ZQ_Eqn64" || names.back() == "ZQ_Eqn46" ? names[names.size() - 2]
                                                                                 : names.back()),
                co ? row.co : row.other);
    }
  }
  // The single-term and plus forms of the phase-fraction ties.
  Model vapour(Coolant("Co-Cool", "Point", "Vapor-Only"), "TUBREX_COOLANT1");
  vapour.names();
  EXPECT_EQ(vapour.tree("ZQ_Eqn43"), "19 r-1 VF(0)");
  EXPECT_EQ(vapour.tree("ZQ_Eqn46"), "19 r-1 VF_OUT");
  Model liquid(Coolant("Co-Cool", "Point", "Liquid-Only"), "TUBREX_COOLANT1");
  liquid.names();
  EXPECT_EQ(liquid.tree("ZQ_Eqn52"), "1 VF(0)");
  EXPECT_EQ(liquid.tree("ZQ_Eqn64"), "1 VF_OUT");
  EXPECT_EQ(liquid.tree("ZQ_Eqn49"), "20 PLIQ(0).X(\"BENZENE\") IN_C.Z(\"BENZENE\")");
  Model three(Coolant("Co-Cool", "Point", "Vapor-Liquid-Liquid"), "TUBREX_COOLANT1");
  three.names();
  EXPECT_EQ(three.tree("ZQ_Eqn102"),
            "20 r1 21 RHO(0) 19 19 22 VF(0) RHOV(0) 22 LF1(0) RHOL1(0) 22 LF2(0) RHOL2(0)");
}

// Energy balances and the pressure gradient as sent, with their
// entries: the factor orders of the two arrangements, the flow a factor
// of the enthalpy's rise (a cut coolant keeps its balance), and the two
// separate entries for L in the gradient.
TEST(TubrexCoolant1, BalancesAndGradientAsSent) {
  Model co(Coolant("Co-Cool", "Point", "Liquid-Only"), "TUBREX_COOLANT1");
  co.names();
  EXPECT_EQ(co.tree("ZQ_Eqn16"),
            "20 21 IN_C.F 22 H.DDX(1) L 21 r0.0035999999999999999 21 21 Q_FLUX(1) PI 21 NTUBE DIAM_(1)");
  EXPECT_EQ(co.tree("ZQ_Eqn107"), "19 22 P.DDX(1) L 22 P_DROP L");
  EXPECT_EQ(co.tree("ZQ_Eqn3"), "20 H.VALUE(0) IN_C.H");
  EXPECT_EQ(co.tree("ZQ_Eqn4"), "19 P.VALUE(0) 20 P_DROP_IN IN_C.P");
  const double l = 5.0, dp = -0.4 - 0.002, drop = 0.45;
  const std::vector<double> gradient = co.entries("ZQ_Eqn107");
  const std::vector<double> want = {1 / l, -(dp / (l * l)), 1 / l, -(drop / (l * l))};
  ASSERT_EQ(gradient.size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(gradient[k], want[k]) << k;
  Model counter(Coolant("Counter-Cool", "Point", "Liquid-Only"), "TUBREX_COOLANT1");
  counter.names();
  EXPECT_EQ(counter.tree("ZQ_Eqn15"),
            "19 21 IN_C.F 22 H.DDX(1) L 21 r0.0035999999999999999 21 21 Q_FLUX(0) NTUBE 21 PI DIAM_(0)");
  EXPECT_EQ(counter.tree("ZQ_Eqn108"), "20 22 P.DDX(1) L 22 P_DROP L");
  EXPECT_EQ(counter.tree("ZQ_Eqn1"), "20 H.VALUE(10) IN_C.H");
  EXPECT_EQ(counter.tree("ZQ_Eqn112"), "20 OUT_C.P P.VALUE(0)");
  const std::vector<double> rising = counter.entries("ZQ_Eqn108");
  ASSERT_EQ(rising.size(), 4u);
  EXPECT_DOUBLE_EQ(rising[2], -1 / l);
  EXPECT_DOUBLE_EQ(rising[3], drop / (l * l));
}

// The counter-current BFD1 balance of node 1 covers the interval 0 .. 1,
// which the coolant runs through towards node 0: a node's flux is taken
// there, where the step arrives, an interval mean is node 1's own.  Under
// FFD1 the balance of node j covers j .. j + 1, from node 0 on: the flux
// co-currently at j + 1, counter-currently at j, an interval mean at
// j + 1.  Each node of the balance, with the nodes of its flux and tube
// diameter.
TEST(TubrexCoolant1, OneSidedBalancesTakeTheArrivalFlux) {
  struct Row {
    const char* name;
    conformance::Config config;
    const char* balance;
    int lag;        // the flux's node less the balance's
    int first = 1;  // the first balance's node
  } rows[] = {
      {"point", Coolant("Counter-Cool", "Point", "Liquid-Only"), "ZQ_Eqn15", -1},
      {"user flux", UserFlux("Counter-Cool", 1, 1), "ZQ_Eqn15", -1},
      {"true components", Electrolyte("Counter-Cool", "Liquid-Only"), "ZQ_Eqn18", -1},
      {"log mean", Coolant("Counter-Cool", "LMTD", "Liquid-Only"), "ZQ_Eqn15", 0},
      {"cube-root mean", Coolant("Counter-Cool", "Approximate-LMTD", "Vapor-Liquid"), "ZQ_Eqn15", 0},
      {"co-current point", Coolant("Co-Cool", "Point", "Liquid-Only"), "ZQ_Eqn16", 0},
      {"FFD1 point", OnMethod("FFD1", Coolant("Co-Cool", "Point", "Liquid-Only")), "ZQ_Eqn16", 1, 0},
      {"FFD1 user flux", OnMethod("FFD1", UserFlux("Co-Cool", 1, 1)), "ZQ_Eqn16", 1, 0},
      {"FFD1 true components", OnMethod("FFD1", Electrolyte("Co-Cool", "Liquid-Only")), "ZQ_Eqn19", 1, 0},
      {"FFD1 cube-root mean", OnMethod("FFD1", Coolant("Co-Cool", "Approximate-LMTD", "Liquid-Only")), "ZQ_Eqn16",
       1, 0},
      {"FFD1 counter-current point", OnMethod("FFD1", Coolant("Counter-Cool", "Point", "Liquid-Only")), "ZQ_Eqn15",
       0, 0},
      {"FFD1 counter-current log mean", OnMethod("FFD1", Coolant("Counter-Cool", "LMTD", "Liquid-Only")),
       "ZQ_Eqn15", 1, 0},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    Model b(row.config, "TUBREX_COOLANT1");
    ASSERT_TRUE(b.result.ok) << b.result.error;
    b.names();
    const ZQ_EquationRecord& rec = b.model->EquationRecord();
    int node = row.first;
    for (const auto& e : rec.equations) {
      if (e.name != row.balance) continue;
      std::vector<std::string> nodes;
      for (int k = 0; k < e.nonZeroCount; ++k) {
        const std::string path = rec.nonZeros[static_cast<size_t>(e.firstNonZero + k)].var->PathName();
        const bool flux = path.rfind("M.Q_FLUX(", 0) == 0 || path.rfind("M.DIAM_(", 0) == 0;
        if (flux || path.find(".DDX(") != std::string::npos) nodes.push_back(path.substr(path.rfind('(')));
      }
      const std::string own = "(" + std::to_string(node) + ")", at = "(" + std::to_string(node + row.lag) + ")";
      EXPECT_EQ(nodes, (std::vector<std::string>{own, at, at})) << node;
      ++node;
    }
    EXPECT_EQ(node, row.first + kEnd);
  }
}

// The log-mean statement of node j: the two ends of the interval and
// "Cocurrent", whatever the arrangement.
TEST(TubrexCoolant1, LogMeanStatementBindsTheInterval) {
  Model b(Coolant("Counter-Cool", "LMTD", "Liquid-Only"), "TUBREX_COOLANT1");
  b.names();
  const ZQ_EquationRecord& rec = b.model->EquationRecord();
  // The statements of nodes 1, 2, 3 ... in order; the third is node 3's.
  std::vector<const ZQ_EquationRecord::Equation*> statements;
  for (const auto& e : rec.equations)
    if (e.name == "ZQ_Eqn21[1]") statements.push_back(&e);
  ASSERT_EQ(statements.size(), static_cast<size_t>(kEnd));
  const auto* lmtd = statements[2];
  ASSERT_NE(lmtd, nullptr);
  std::vector<std::string> terms;
  for (int k = 0; k < lmtd->nonZeroCount; ++k)
    terms.push_back(rec.nonZeros[static_cast<size_t>(lmtd->firstNonZero + k)].var->PathName());
  EXPECT_EQ(terms, (std::vector<std::string>{"M.LMTD(3)", "M.T(2)", "M.T_PROCESS(2)", "M.T(3)", "M.T_PROCESS(3)"}));
  EXPECT_EQ(lmtd->eqnId, 332915736);
  auto* call = dynamic_cast<ZQProc_PLMTD*>(lmtd->procedureObject);
  ASSERT_NE(call, nullptr);
  EXPECT_STREQ(call->GetStringArg(4), "Cocurrent");
  EXPECT_EQ(rec.procCalls.size(), static_cast<size_t>(kEnd));
}

// --- the sign factors at their kinks -----------------------------------------------------------

// "ZQ_Eqn24" at node 1 as sent, and its entries where the floor 1e-15
// meets |DTL|: below it, at the tie (the max follows abs), at 0 (abs has
// slope +1), and both signs away from it.  "ZQ_Eqn26" at a zero
// difference takes the cube root's slope as 0, without a message.
TEST(TubrexCoolant1, SignFactorsAtTheirKinks) {
  Model b(Coolant("Co-Cool", "Approximate-LMTD", "Liquid-Only"), "TUBREX_COOLANT1");
  b.names();
  EXPECT_EQ(b.tree("ZQ_Eqn24"), "20 L_FAC(1) 22 DTL(1) 98 r1.0000000000000001e-15 39 DTL(1)");
  EXPECT_EQ(b.tree("ZQ_Eqn26"),
            "20 LMTD(1) 24 21 r0.5 19 21 L_FAC(1) 24 39 DTL(1) r0.33333333333333331 21 R_FAC(1) 24 39 DTR(1) "
            "r0.33333333333333331 r3");
  struct Row {
    double dtl, residual;          // residual with L_FAC(1) = 0
    double dividend, insideAbs;  // the entries of the two DTL occurrences
  } rows[] = {
      {3.0, -1.0, -1 / 3.0, 3.0 / 9.0},
      {-3.0, 1.0, -1 / 3.0, (-3.0 / 9.0) * -1.0},
      {5e-16, -0.5, -1e15, 0.0},
      {-5e-16, 0.5, -1e15, 0.0},
      {1e-15, -1.0, -1e15, 1e-15 / (1e-15 * 1e-15)},
      {-1e-15, 1.0, -1e15, (-1e-15 / (1e-15 * 1e-15)) * -1.0},
      {0.0, 0.0, -1e15, 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dtl);
    b.set("DTL(1)", row.dtl);
    b.set("L_FAC(1)", 0.0);
    EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn24"), row.residual);
    const std::vector<double> e = b.entries("ZQ_Eqn24");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0], 1.0);
    EXPECT_DOUBLE_EQ(e[1], row.dividend);
    EXPECT_DOUBLE_EQ(e[2], row.insideAbs);
  }
  // A zero difference at both ends: LMTD(1) - 0; the entries of DTL(1)
  // and DTR(1) are 0, and nothing is said.
  b.set("DTL(1)", 0.0);
  b.set("DTR(1)", 0.0);
  b.set("LMTD(1)", 2.0);
  vandor_test::InstalledMessageLog log;
  EXPECT_EQ(b.residual("ZQ_Eqn26"), 2.0);
  const std::vector<double> e = b.entries("ZQ_Eqn26");
  ASSERT_EQ(e.size(), 5u);  // LMTD, L_FAC, DTL, R_FAC, DTR
  EXPECT_EQ(e, (std::vector<double>{1.0, 0.0, 0.0, 0.0, 0.0}));
  EXPECT_TRUE(log.texts.empty());
  // Equal differences d at both ends give LMTD = d.
  for (double d : {7.0, -7.0}) {
    b.set("DTL(1)", d);
    b.set("DTR(1)", d);
    b.set("L_FAC(1)", d > 0 ? 1.0 : -1.0);
    b.set("R_FAC(1)", d > 0 ? 1.0 : -1.0);
    b.set("LMTD(1)", d);
    EXPECT_NEAR(b.residual("ZQ_Eqn26"), 0.0, 1e-13) << d;
  }
}

// A domain whose layout was refused keeps node 0 only: every branch
// writes node 0, the balances and the gradient nothing.
TEST(TubrexCoolant1, RefusedLayoutWritesNodeZeroOnly) {
  conformance::Config c = Coolant("Co-Cool", "Point", "Liquid-Only");
  c.values.clear();
  c.options.push_back({"XLEN.SPACINGPREFERENCE", KRValue(0.0)});
  vandor_test::InstalledMessageLog log;
  Model b(c, "TUBREX_COOLANT1");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_TUBREX_COOLANT1& m = *b.model;
  EXPECT_EQ(m.ENDNODE.v(), 0);
  // Every property set is 0 .. 0 whatever the phases.
  for (ZQ_BASE_I* a : std::initializer_list<ZQ_BASE_I*>{&m.PVAP, &m.PLIQ, &m.PELIQ, &m.PFLASH2, &m.PEFLASH2, &m.PFLASH3})
    EXPECT_EQ(a->ElementCount(), 1);
  EXPECT_EQ(GroupCounts(b), (std::vector<int>{0, 2, 3, 0, 2, 9, 0, 3, 1, 1}));
  EXPECT_EQ(b.tree("ZQ_Eqn109"), "20 OUT_C.P P.VALUE(0)");
}

// --- solved ------------------------------------------------------------------------------------

const double kTin = 30.0, kPin = 3.0, kDropIn = 0.05, kDrop = 0.3, kU = 0.5, kTubes = 100.0, kDiam = 0.02,
             kLength = 2.0, kFlow = 1000.0, kTp = 45.0;

// The liquid's molar enthalpy and its slope at t: water, or the mixture
// kMixture of water and methanol.
constexpr double kMixture[] = {0.8, 0.2};
ferrant::Deriv Liquid(double t, bool mixture = false) {
  static const ferrant::PropertyPackage water({ferrant::FindComponent("WATER")});
  static const ferrant::PropertyPackage both({ferrant::FindComponent("WATER"), ferrant::FindComponent("METHANOL")});
  const double one[] = {1.0};
  return mixture ? both.LiquidEnthalpy(t, kMixture) : water.LiquidEnthalpy(t, one);
}
double Enthalpy(double t, bool mixture = false) { return Liquid(t, mixture).v; }
double HeatCapacity(double t, bool mixture = false) {
  return (Enthalpy(t + 1e-3, mixture) - Enthalpy(t - 1e-3, mixture)) / 2e-3;
}

// A solved case: a liquid coolant M (water, or the mixture in `mixture`,
// then in true components of a chemistry without reactions with
// `truecomps`) entering at 30 °C, its inlet, U, the tubes and a constant
// process temperature fixed, over the domain's nodes (ten intervals unless
// a method or spacing is named); the point difference unless another
// driving force is named.
struct Case {
  const char* ctype;
  double length = kLength, flow = kFlow, wall = kTp;
  const char* driving = "Point";
  const char* method = nullptr;
  double spacing = 0.0;
  bool mixture = false, truecomps = false;
};

struct Solved : property_test::Sheet {
  explicit Solved(const Case& r) : Sheet("M.") {
    const std::vector<const char*> components =
        r.mixture ? std::vector<const char*>{"WATER", "METHANOL"} : std::vector<const char*>{"WATER"};
    std::string list;
    for (const char* c : components) list += std::string(c) + "\"";
    Add("TUBREX_COOLANT1", "M", list);
    if (r.truecomps) {
      fs.ComponentList("L").OPTIONS.Set("TRUE-COMP", KRValue("Yes"));
      fs.ComponentList("L").OPTIONS.Set("CHEMISTRY", KRValue("C1"));
      AddChemistry(fs, "Chemistry.C1", true);
    }
    Set("CTYPE", KRValue(r.ctype));
    Set("CVALIDPHASES", KRValue("Liquid-Only"));
    Set("TEMPDIFFMODEL", KRValue(r.driving));
    if (r.method) Set("XLEN.DISCRETIZATIONMETHOD", KRValue(r.method));
    if (r.spacing > 0) Set("XLEN.SPACINGPREFERENCE", KRValue(r.spacing));
    Build();
    end = dynamic_cast<ZQ_TUBREX_COOLANT1&>(*fs.Find("M")).ENDNODE.v();
    Fix("IN_C.F", r.flow);
    Fix("IN_C.H", Liquid(kTin, r.mixture).v);
    Fix("IN_C.P", kPin);
    for (size_t k = 0; k < components.size(); ++k)
      Fix(Of("IN_C.Z", components[k]), r.mixture ? kMixture[k] : 1.0);
    Fix("IN_C.FRAC", 1.0);
    Fix("P_DROP", kDrop);
    Fix("P_DROP_IN", kDropIn);
    Fix("U", kU);
    Fix("NTUBE", kTubes);
    Fix("L", r.length);
    for (int j = 0; j <= end; ++j) {
      Fix(At("DIAM_", j), kDiam);
      Fix(At("T_PROCESS", j), r.wall);
      Set(At("T", j), KRValue(kTin));
    }
  }
  int end = kEnd;  // the domain's end node
};

// Co-current: the coolant warms towards the process node by node.  Each
// BFD1 step is implicit: H(j) - H(j - 1) = h L g (T_p - T(j)) / F, g the
// wall conductance per length, and so T_p - T(j) = (T_p - T(j - 1)) /
// (1 + L k h), k = g / (F c_p), within the change of c_p over the step.
// The pressure falls linearly from the port's less the inlet drop.
TEST(TubrexCoolant1Solved, CoCurrentStepsImplicitly) {
  Solved s({.ctype = "Co-Cool"});
  ASSERT_TRUE(s.Solve().ok);
  const double h = 0.1, g = 0.0036 * kU * kTubes * 3.141593 * kDiam;
  for (int j = 1; j <= kEnd; ++j) {
    SCOPED_TRACE(j);
    const double t = s.Get(At("T", j)), before = s.Get(At("T", j - 1));
    EXPECT_GT(t, before);
    EXPECT_LT(t, kTp);
    EXPECT_NEAR(s.Get(At("H.VALUE", j)) - s.Get(At("H.VALUE", j - 1)), h * kLength * g * (kTp - t) / kFlow, 1e-12);
    auto step = [&](double cp) { return kTp - (kTp - before) / (1 + kLength * g / (kFlow * cp) * h); };
    const double a = step(HeatCapacity(before)), b = step(HeatCapacity(t));
    EXPECT_GE(t, std::min(a, b) - 1e-9);
    EXPECT_LE(t, std::max(a, b) + 1e-9);
    EXPECT_NEAR(s.Get(At("Q_FLUX", j)), kU * (kTp - t), 1e-9);
  }
  for (int j = 0; j <= kEnd; ++j)
    EXPECT_NEAR(s.Get(At("P.VALUE", j)), kPin - kDropIn - kDrop * 0.1 * j, 1e-12) << j;
  EXPECT_NEAR(s.Get("T(0)"), kTin, 1e-6);
  EXPECT_NEAR(s.Get("OUT_C.T"), s.Get(At("T", kEnd)), 1e-12);
  EXPECT_NEAR(s.Get("OUT_C.P"), kPin - kDropIn - kDrop, 1e-12);
  EXPECT_NEAR(s.Get("OUT_C.F"), kFlow, 1e-9);
}

// A uniform wall at 80 °C and the coolant entering at 30 °C, taking up a
// per interval (a = g h L / (F c_p), g the wall conductance per length).
// Each step is implicit whichever way the coolant runs: with the point
// difference the approach to the wall shrinks by 1 / (1 + a) per interval,
// so k intervals from the inlet it is (1 + a)^-k of the inlet's, over the
// whole tube the closed form (1 + A/n)^-n of A = n a.  c_p of liquid water
// changes by about 6 % over the range, so that closed form is taken at its
// least and greatest value there as bounds, and each profile is also
// marched here step by step, each implicit step solved by bisection on the
// package's enthalpy (for the interval means with their mean of the two
// ends' differences).  Both arrangements give that march, the counter-
// current one mirrored, rising monotonically along the flow and never
// crossing the wall.  The two first-order methods alike: "FFD1"'s
// balance spans the interval after its node, "BFD1"'s the one before.
struct Uptake {
  const char* method;
  const char* driving;
  double perInterval;
};

// The driving force over a step from the wall differences at its start
// and at its end.
double Driving(const std::string& driving, double before, double after) {
  if (driving == "LMTD") return std::abs(before - after) < 1e-12 ? after : (before - after) / std::log(before / after);
  if (driving == "Approximate-LMTD") return std::pow(0.5 * (std::cbrt(before) + std::cbrt(after)), 3.0);
  return after;
}

// The temperature after an implicit step from `before`: H(t) - H(before) =
// c D(wall - before, wall - t), c = g h L / F, of water or the mixture.
double Step(const std::string& driving, double before, double wall, double c, bool mixture = false) {
  double low = before, high = wall;
  for (int i = 0; i < 200; ++i) {
    const double t = 0.5 * (low + high);
    const double f =
        Enthalpy(t, mixture) - Enthalpy(before, mixture) - c * Driving(driving, wall - before, wall - t);
    (f < 0 ? low : high) = t;
  }
  return 0.5 * (low + high);
}

class TubrexCoolant1Uptake : public ::testing::TestWithParam<Uptake> {};

TEST_P(TubrexCoolant1Uptake, ApproachesTheWallFromOneSide) {
  const Uptake& u = GetParam();
  const double wall = 80.0, h = 0.1, g = 0.0036 * kU * kTubes * 3.141593 * kDiam;
  double cpLow = HeatCapacity(kTin), cpHigh = cpLow;
  for (double t = kTin; t <= wall; t += 0.25) {
    cpLow = std::min(cpLow, HeatCapacity(t));
    cpHigh = std::max(cpHigh, HeatCapacity(t));
  }
  const double cpMean = (Enthalpy(wall) - Enthalpy(kTin)) / (wall - kTin);
  const double flow = g * h * kLength / (u.perInterval * cpMean);
  const double aLow = g * h * kLength / (flow * cpHigh), aHigh = g * h * kLength / (flow * cpLow);
  ASSERT_LT(aHigh / aLow, 1.1);
  std::vector<double> march = {kTin};
  for (int k = 1; k <= kEnd; ++k) march.push_back(Step(u.driving, march.back(), wall, g * h * kLength / flow));
  Solved co({.ctype = "Co-Cool", .flow = flow, .wall = wall, .driving = u.driving, .method = u.method});
  Solved counter({.ctype = "Counter-Cool", .flow = flow, .wall = wall, .driving = u.driving, .method = u.method});
  ASSERT_EQ(co.end, kEnd);
  ASSERT_TRUE(co.Solve().ok);
  ASSERT_TRUE(counter.Solve().ok);
  // k intervals along the flow from the inlet.
  auto along = [&](Solved& s, bool upstream, int k) { return s.Get(At("T", upstream ? kEnd - k : k)); };
  for (auto* s : {&co, &counter}) {
    const bool against = s == &counter;
    SCOPED_TRACE(against ? "Counter-Cool" : "Co-Cool");
    EXPECT_NEAR(along(*s, against, 0), kTin, 1e-6);
    for (int k = 1; k <= kEnd; ++k) {
      SCOPED_TRACE(k);
      const double t = along(*s, against, k);
      EXPECT_GT(t, along(*s, against, k - 1));
      EXPECT_LT(t, wall);
      EXPECT_NEAR(t, march[static_cast<size_t>(k)], 1e-8);
      if (std::string(u.driving) == "Point") {
        const double approach = (wall - t) / (wall - kTin);
        EXPECT_GE(approach, std::pow(1 + aHigh, -k) * (1 - 1e-9));
        EXPECT_LE(approach, std::pow(1 + aLow, -k) * (1 + 1e-9));
      }
    }
  }
  for (int k = 0; k <= kEnd; ++k) EXPECT_NEAR(along(counter, true, k), along(co, false, k), 1e-9) << k;
  EXPECT_NEAR(counter.Get("OUT_C.T"), counter.Get("T(0)"), 1e-12);
}

// The cube-root mean at 1.5 per interval leaves the outlet 1e-5 K from
// the wall, where the cube root's slope is nearly infinite and Newton does
// not settle from a flat start; it is taken at 0.5 only.
std::vector<Uptake> Uptakes() {
  std::vector<Uptake> rows;
  for (const char* method : {"BFD1", "FFD1"})
    for (const auto& [driving, perInterval] : {std::pair{"Point", 0.5}, std::pair{"Point", 1.5}, std::pair{"LMTD", 0.5},
                                                std::pair{"LMTD", 1.5}, std::pair{"Approximate-LMTD", 0.5}})
      rows.push_back({method, driving, perInterval});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(TubrexCoolant1Solved, TubrexCoolant1Uptake, ::testing::ValuesIn(Uptakes()),
                         [](const auto& info) {
                           std::string name = std::string(info.param.method) + "_" + info.param.driving + "_" +
                                              (info.param.perInterval < 1 ? "half" : "one_and_a_half");
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// --- the domain's discretisation methods ---------------------------------------------------------

// The outlet temperature of liquid water entering at `tin` against a wall
// at `wall`, A the wall conductance times the tube length over the flow:
// the exact profile solves dH/dx = A (wall - T), so the integral of
// c_p dT / (wall - T) from the inlet to the outlet is A.  Over
// u = -ln(wall - T) the integrand is c_p alone: composite five-point
// Gauss-Legendre quadrature in u, and Newton on the upper limit.  Of the
// mixture with `mixture`; at a share x of the tube the profile is the
// outlet of A x.
double ExactOutlet(double tin, double wall, double A, bool mixture = false) {
  static constexpr double x[] = {0.0, 0.5384693101056831, 0.9061798459386640};
  static constexpr double w[] = {0.5688888888888889, 0.4786286704993665, 0.2369268850561891};
  auto cp = [&](double u) { return Liquid(wall - std::exp(-u), mixture).dT; };
  auto integral = [&](double from, double to) {
    constexpr int panels = 64;
    const double half = 0.5 * (to - from) / panels;
    double sum = 0.0;
    for (int p = 0; p < panels; ++p) {
      const double mid = from + (2 * p + 1) * half;
      sum += w[0] * cp(mid);
      for (int k = 1; k < 3; ++k) sum += w[k] * (cp(mid - half * x[k]) + cp(mid + half * x[k]));
    }
    return half * sum;
  };
  const double start = -std::log(wall - tin);
  double u = start + A / cp(start), step = 1.0;
  for (int i = 0; i < 50 && std::abs(step) > 1e-15; ++i) {
    step = (integral(start, u) - A) / cp(u);
    u -= step;
  }
  return wall - std::exp(-u);
}

// A method of the domain; the order at which its outlet approaches the
// exact one as the spacing halves, or (order 0) the bound `floor` that the
// collocation weights written to five places leave on it, both as parts
// of the inlet's approach to the wall; and whether its derivative rows
// read the same mirrored, so that counter-current is co-current mirrored
// (the first-order methods through their interval balances; the upwind
// ones lean one way, the collocation ones take an element's end node from
// the element before).
struct Scheme {
  const char* method;
  double order;
  double floor;
  bool mirrored;
};

const Scheme kSchemes[] = {
    {"BFD1", 1, 0, true},   {"FFD1", 1, 0, true},   {"BFD2", 2, 0, false},    {"FFD2", 2, 0, false},
    {"CFD2", 2, 0, true},   {"CFD4", 4, 0, true},   {"UBFD4", 4, 0, false},   {"OCFE2", 2, 0, false},
    {"OCFE3", 4, 0, false}, {"OCFE4", 0, 5e-6, false},
};

std::string SchemeName(const ::testing::TestParamInfo<Scheme>& info) { return info.param.method; }

class TubrexCoolant1Methods : public ::testing::TestWithParam<Scheme> {};

// Water entering at 30 °C against a wall at 80 °C with one transfer unit
// over the tube (at the mean c_p), on 24 and 48 intervals, in both
// arrangements: the outlet against ExactOutlet.  The observed order is
// allowed 0.6 either way: CFD4's end rows keep it at 3.5 over these
// spacings, nearing 4 only beyond them.
TEST_P(TubrexCoolant1Methods, OutletConvergesInBothArrangements) {
  const Scheme& s = GetParam();
  const double wall = 80.0, g = 0.0036 * kU * kTubes * 3.141593 * kDiam;
  const double flow = g * kLength * (wall - kTin) / (Enthalpy(wall) - Enthalpy(kTin));
  const double exact = ExactOutlet(kTin, wall, g * kLength / flow);
  double errors[2][2];  // [spacing][co, counter]
  for (int k = 0; k < 2; ++k) {
    const int n = 24 << k;
    SCOPED_TRACE(n);
    const Case run = {.ctype = "Co-Cool", .flow = flow, .wall = wall, .method = s.method, .spacing = 1.0 / n};
    Case against = run;
    against.ctype = "Counter-Cool";
    Solved co(run), counter(against);
    ASSERT_EQ(co.end, n);
    ASSERT_TRUE(co.Solve().ok);
    ASSERT_TRUE(counter.Solve().ok);
    errors[k][0] = (co.Get(At("T", n)) - exact) / (wall - kTin);
    errors[k][1] = (counter.Get("T(0)") - exact) / (wall - kTin);
    if (s.mirrored) {
      for (int j = 0; j <= n; ++j) EXPECT_NEAR(counter.Get(At("T", n - j)), co.Get(At("T", j)), 1e-9) << j;
    }
  }
  for (int a = 0; a < 2; ++a) {
    SCOPED_TRACE(a == 0 ? "Co-Cool" : "Counter-Cool");
    if (s.order > 0)
      EXPECT_NEAR(std::log2(errors[0][a] / errors[1][a]), s.order, 0.6) << errors[0][a] << " " << errors[1][a];
    else
      for (const auto& e : errors) EXPECT_LT(std::abs(e[a]), s.floor);
  }
}

INSTANTIATE_TEST_SUITE_P(TubrexCoolant1Solved, TubrexCoolant1Methods, ::testing::ValuesIn(kSchemes), SchemeName);

// The coolant cut off, under the methods whose rows read the same
// mirrored and both arrangements: no node takes up heat, so each past the
// inlet stands at the wall and every flux is 0.  (The methods that lean
// one way, and the collocation ones, place a balance at a node whose flux
// the inlet fixes in one arrangement, where such a flow is refused:
// TubrexCoolant1Stagnant below.)  At 1e-9 kmol/h the first-order methods' implicit steps
// leave the approach to the wall at most 1 / (1 + a) of the inlet's from
// the first node on, a the interval's uptake at the greatest c_p on the
// way (as above).
class TubrexCoolant1Cut : public ::testing::TestWithParam<Scheme> {};

TEST_P(TubrexCoolant1Cut, StandsAtTheWall) {
  const Scheme& s = GetParam();
  const double wall = 80.0, g = 0.0036 * kU * kTubes * 3.141593 * kDiam;
  double cpHigh = HeatCapacity(kTin);
  for (double t = kTin; t <= wall; t += 0.25) cpHigh = std::max(cpHigh, HeatCapacity(t));
  for (const double flow : {0.0, 1e-9})
    for (const char* ctype : {"Co-Cool", "Counter-Cool"}) {
      SCOPED_TRACE(std::string(ctype) + " at " + std::to_string(flow));
      Solved cut({.ctype = ctype, .flow = flow, .wall = wall, .method = s.method});
      const zek::SolveResult solved = cut.Solve();
      ASSERT_TRUE(solved.ok) << solved.message;
      const bool against = std::string(ctype) == "Counter-Cool";
      const int inlet = against ? cut.end : 0;
      EXPECT_NEAR(cut.Get(At("T", inlet)), kTin, 1e-6);
      const bool firstOrder = std::string(s.method) == "BFD1" || std::string(s.method) == "FFD1";
      if (flow > 0.0 && !firstOrder) continue;
      const double within = flow > 0.0 ? (wall - kTin) / (1 + g * 0.1 * kLength / (flow * cpHigh)) + 1e-9 : 1e-9;
      for (int j = 0; j <= cut.end; ++j) {
        if (j == inlet) continue;
        EXPECT_NEAR(cut.Get(At("T", j)), wall, within) << j;
        EXPECT_LE(cut.Get(At("T", j)), wall + 1e-9) << j;
      }
      EXPECT_NEAR(cut.Get("OUT_C.T"), wall, within);
      EXPECT_NEAR(cut.Get("OUT_C.F"), flow, 1e-15);
    }
}

std::vector<Scheme> MirroredSchemes() {
  std::vector<Scheme> rows;
  for (const Scheme& s : kSchemes)
    if (s.mirrored) rows.push_back(s);
  return rows;
}
INSTANTIATE_TEST_SUITE_P(TubrexCoolant1Solved, TubrexCoolant1Cut, ::testing::ValuesIn(MirroredSchemes()), SchemeName);

// --- a cut coolant under every method and driving force --------------------------------------

// A method, an arrangement, a driving force and a coolant (water, or the
// mixture of water and methanol).
struct CutRow {
  const char* method;
  const char* ctype;
  const char* driving;
  bool mixture;
};

std::vector<CutRow> CutRows() {
  std::vector<CutRow> rows;
  for (const Scheme& s : kSchemes)
    for (const char* ctype : {"Co-Cool", "Counter-Cool"})
      for (const char* driving : {"Point", "LMTD", "Approximate-LMTD"})
        for (const bool mixture : {false, true}) rows.push_back({s.method, ctype, driving, mixture});
  return rows;
}

// The arrangements in which a method's balances take the flux of the inlet
// node: "FFD2" co-currently (its rows reach node 0 in node 0's only),
// "BFD2" counter-currently (node e in node e's only), "UBFD4" and the
// collocation methods counter-currently (the rows of the nodes but e are
// dependent).
bool BalanceAtTheInlet(const CutRow& r) {
  const std::string m = r.method, c = r.ctype;
  if (c == "Co-Cool") return m == "FFD2";
  return m == "BFD2" || m == "UBFD4" || m == "OCFE2" || m == "OCFE3" || m == "OCFE4";
}

class TubrexCoolant1Stagnant : public ::testing::TestWithParam<CutRow> {};

constexpr double kEps = 1e-5;  // the flowsheet's EPS, kmol/h

// Water or the mixture entering at 30 °C against a wall at 80 °C, on ten
// intervals, with the coolant cut off (IN_C.F 0), at 1e-9 kmol/h and at
// one transfer unit over the tube (at the mean c_p), one case after the
// other on the same sheet, and the flow then restored.
//
// Without flow no node takes up heat: each past the inlet stands at the
// wall and every flux a balance reads is 0.  At 1e-9 kmol/h a balance
// F DDX(j) / L = g (T_p - T(j)) leaves T(j) within F |DDX(j)| / (g L) of
// the wall: at most the inlet's rise H(wall) - H(T_in) weighed by the
// rows' greatest weight on the inlet node, below 2 per interval under
// every method (1 for the two-point rows), so within 2 (wall - T_in) / a
// of it, a = g h L / (F c_p) the uptake of the narrowest interval h at
// the greatest c_p.
// Refused before the solve below EPS (its default 1e-5 kmol/h), naming
// the model, the flow, the method and what to choose: a balance that
// takes the inlet's own flux (the arrangements of BalanceAtTheInlet), and
// the interval means.
//
// At one transfer unit: "BFD1" and "FFD1" give the node-by-node march of
// their implicit steps (to its 1e-8 K, as above); the other methods under
// the point difference the exact profile at each node's position to
// within the first-order march's own error there, and under the interval
// means (the derivative at a node against the mean over the interval
// before it, half an interval apart) within half an interval's rise at
// the inlet's slope, h/2 A / c_p (wall - T_in), A / c_p the transfer units
// per unit of XLEN at the least c_p on the way, h the widest interval.
// Each profile rises along the flow and stays below the wall, and the
// restored flow gives the first answer again (to Newton's tolerance).
TEST_P(TubrexCoolant1Stagnant, StandsAtTheWallOrIsRefused) {
  const CutRow& r = GetParam();
  const double wall = 80.0, g = 0.0036 * kU * kTubes * 3.141593 * kDiam;
  double cpLow = HeatCapacity(kTin, r.mixture), cpHigh = cpLow;
  for (double t = kTin; t <= wall; t += 0.25) {
    cpLow = std::min(cpLow, HeatCapacity(t, r.mixture));
    cpHigh = std::max(cpHigh, HeatCapacity(t, r.mixture));
  }
  const double cpMean = (Enthalpy(wall, r.mixture) - Enthalpy(kTin, r.mixture)) / (wall - kTin);
  const double normal = g * kLength / cpMean, A = g * kLength / normal;
  const bool against = std::string(r.ctype) == "Counter-Cool";
  const std::string method = r.method, driving = r.driving;
  const bool firstOrder = method == "BFD1" || method == "FFD1";
  const bool refused = BalanceAtTheInlet(r) || driving != "Point";
  Solved s({.ctype = r.ctype, .flow = normal, .wall = wall, .driving = r.driving, .method = r.method,
            .mixture = r.mixture});
  const int n = s.end, inlet = against ? n : 0;
  if (firstOrder) {
    ASSERT_EQ(n, kEnd);
  }
  // The nodes k intervals along the flow from the inlet, and the share of
  // the tube the coolant has passed there.
  auto along = [&](int k) { return against ? n - k : k; };
  std::vector<double> passed;
  for (int k = 0; k <= n; ++k) {
    const double x = s.Get(At("XLEN.VALUE", along(k)));
    passed.push_back(against ? 1.0 - x : x);
  }
  // The first-order march over these nodes, for its own error and as the
  // hand values, and the widest and narrowest intervals.
  std::vector<double> march = {kTin};
  double widest = 0.0, narrowest = 1.0;
  for (int k = 1; k <= n; ++k) {
    const double step = passed[static_cast<size_t>(k)] - passed[static_cast<size_t>(k - 1)];
    widest = std::max(widest, step);
    narrowest = std::min(narrowest, step);
    march.push_back(Step(firstOrder ? driving : "Point", march.back(), wall, g * step * kLength / normal, r.mixture));
  }
  std::vector<double> first;
  for (const double flow : {normal, 0.0, 1e-9, normal}) {
    SCOPED_TRACE(flow);
    s.Fix("IN_C.F", flow);
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    if (flow < kEps && refused) {
      EXPECT_FALSE(solved.ok);
      EXPECT_EQ(solved.newton.iterations, 0);
      EXPECT_NE(solved.message.find("M: the coolant's flow IN_C.F = "), std::string::npos) << solved.message;
      EXPECT_NE(solved.message.find("is below EPS"), std::string::npos) << solved.message;
      if (driving != "Point") {
        EXPECT_NE(solved.message.find("TEMPDIFFMODEL \"" + driving + "\" (\"" + method + "\")"), std::string::npos)
            << solved.message;
        EXPECT_NE(solved.message.find("choose TEMPDIFFMODEL \"Point\""), std::string::npos) << solved.message;
      } else {
        const std::string where =
            std::string("under \"") + method + "\" " + (against ? "counter" : "co") + "-currently";
        EXPECT_NE(solved.message.find(where), std::string::npos) << solved.message;
        EXPECT_NE(solved.message.find(against ? "or \"FFD2\"" : "or \"BFD2\""), std::string::npos)
            << solved.message;
      }
      continue;
    }
    ASSERT_TRUE(solved.ok) << solved.message;
    EXPECT_NEAR(s.Get(At("T", inlet)), kTin, 1e-6);
    EXPECT_NEAR(s.Get("OUT_C.F"), flow, 1e-12);
    EXPECT_NEAR(s.Get("OUT_C.T"), s.Get(At("T", along(n))), 1e-12);
    if (flow < kEps) {
      const double a = g * narrowest * kLength / (flow * cpHigh);
      const double within = flow > 0.0 ? 2 * (wall - kTin) / a : 1e-9;
      for (int k = 1; k <= n; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(s.Get(At("T", along(k))), wall, within);
        EXPECT_NEAR(s.Get(At("Q_FLUX", along(k))), 0.0, kU * within);
      }
      EXPECT_NEAR(s.Get("OUT_C.T"), wall, within);
      continue;
    }
    std::vector<double> profile;
    for (int k = 0; k <= n; ++k) profile.push_back(s.Get(At("T", along(k))));
    if (first.empty()) {
      first = profile;
    } else {
      for (int k = 0; k <= n; ++k) EXPECT_NEAR(profile[k], first[k], 1e-8) << "restored, " << k;
    }
    for (int k = 1; k <= n; ++k) {
      SCOPED_TRACE(k);
      const double t = profile[static_cast<size_t>(k)];
      EXPECT_GT(t, profile[static_cast<size_t>(k - 1)]);
      EXPECT_LT(t, wall);
      if (firstOrder) {
        EXPECT_NEAR(t, march[static_cast<size_t>(k)], 1e-8);
        continue;
      }
      const double x = passed[static_cast<size_t>(k)];
      const double exact = ExactOutlet(kTin, wall, A * x, r.mixture);
      if (driving == "Point")
        EXPECT_NEAR(t, exact, std::abs(march[static_cast<size_t>(k)] - exact)) << x;
      else
        EXPECT_NEAR(t, exact, 0.5 * widest * A / cpLow * (wall - kTin)) << x;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TubrexCoolant1Solved, TubrexCoolant1Stagnant, ::testing::ValuesIn(CutRows()),
                         [](const auto& info) {
                           std::string name = std::string(info.param.method) + "_" + info.param.ctype + "_" +
                                              info.param.driving + (info.param.mixture ? "_mixture" : "_water");
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// Counter-current, the inlet at node 10: the pressure rises towards node
// 10, where it is the port's less the inlet drop.
TEST(TubrexCoolant1Solved, CounterCurrentPressureRisesToTheInlet) {
  Solved s({.ctype = "Counter-Cool"});
  ASSERT_TRUE(s.Solve().ok);
  for (int j = 0; j <= kEnd; ++j)
    EXPECT_NEAR(s.Get(At("P.VALUE", j)), kPin - kDropIn - kDrop * (1 - 0.1 * j), 1e-12) << j;
  EXPECT_NEAR(s.Get(At("T", kEnd)), kTin, 1e-6);
  EXPECT_NEAR(s.Get("OUT_C.T"), s.Get("T(0)"), 1e-12);
}

// No tube length, which the balances divide by: refused before the solve
// by its path instead of met as residuals that are not finite.
TEST(TubrexCoolant1Solved, ZeroLengthIsRefusedByPath) {
  Solved s({.ctype = "Co-Cool", .length = 0.0});
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.newton.iterations, 0);
  EXPECT_NE(r.message.find("M.L = 0: must be above 0"), std::string::npos) << r.message;
}

// --- true components --------------------------------------------------------------------------

// The balances of the true-component coolant by arrangement: the
// mole-fraction sums at the nodes but the inlet, the component flows, the
// inlet at node e ("Counter-Cool") or node 0 (any other), the outlet
// port's flow and composition at the other end, and the enthalpy flow.
TEST(TubrexCoolant1Electrolyte, BalancesByArrangement) {
  struct Row {
    const char* ctype;
    std::vector<std::string> group2, group3;
    const char *componentBalance, *energyBalance;  // trees at node 1
  } rows[] = {
      {"Co-Cool", {"ZQ_Eqn7", "ZQ_Eqn8", "ZQ_Eqn12", "ZQ_Eqn13", "ZQ_Eqn14", "ZQ_Eqn117", "ZQ_Eqn118"},
       {"ZQ_Eqn17", "ZQ_Eqn19"},
       "20 22 FC(1,\"BENZENE\").DDX(1) L RATEELEC(\"BENZENE\",1)",
       "20 22 FH(1).DDX(1) L 21 r0.0035999999999999999 21 21 Q_FLUX(1) PI 21 NTUBE DIAM_(1)"},
      {"Counter-Cool", {"ZQ_Eqn7", "ZQ_Eqn8", "ZQ_Eqn9", "ZQ_Eqn10", "ZQ_Eqn11", "ZQ_Eqn117", "ZQ_Eqn118"},
       {"ZQ_Eqn17", "ZQ_Eqn18"},
       "19 22 FC(1,\"BENZENE\").DDX(1) L RATEELEC(\"BENZENE\",0)",
       "19 22 FH(1).DDX(1) L 21 r0.0035999999999999999 21 21 Q_FLUX(0) NTUBE 21 PI DIAM_(0)"},
      {"Adiabatic", {"ZQ_Eqn7", "ZQ_Eqn8", "ZQ_Eqn12", "ZQ_Eqn13", "ZQ_Eqn14", "ZQ_Eqn117", "ZQ_Eqn118"},
       {"ZQ_Eqn17"},
       "20 22 FC(1,\"BENZENE\").DDX(1) L RATEELEC(\"BENZENE\",1)", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ctype);
    Model b(Electrolyte(row.ctype, "Liquid-Only"), "TUBREX_COOLANT1");
    ASSERT_TRUE(b.result.ok) << b.result.error;
    const std::vector<int> counts = GroupCounts(b);
    EXPECT_EQ(counts[2], kEnd + 2 * (kEnd + 1) + 1 + 2 + 2 * kEnd + 1 + 2);
    EXPECT_EQ(counts[3], kEnd + 1 + (row.energyBalance ? kEnd : 0));
    EXPECT_EQ(NamesIn(b, 2), row.group2);
    EXPECT_EQ(NamesIn(b, 3), row.group3);
    const std::string balance = row.group2[4];
    EXPECT_EQ(b.tree(balance), row.componentBalance);
    if (row.energyBalance) { EXPECT_EQ(b.tree(row.group3.back()), row.energyBalance); }
    const bool counter = std::string(row.ctype) == "Counter-Cool";
    EXPECT_EQ(b.tree(row.group2[2]), counter ? "20 F(10) IN_C.F" : "20 F(0) IN_C.F");
    EXPECT_EQ(b.tree("ZQ_Eqn117"), counter ? "20 OUT_C.F F(0)" : "20 OUT_C.F F(10)");
    EXPECT_EQ(b.tree("ZQ_Eqn118"),
              counter ? "20 OUT_C.Z(\"BENZENE\") Z(\"BENZENE\",0)" : "20 OUT_C.Z(\"BENZENE\") Z(\"BENZENE\",10)");
    // The sums: the inlet node is the one left out.
    const ZQ_EquationRecord& rec = b.model->EquationRecord();
    std::vector<std::string> summed;
    for (const auto& e : rec.equations)
      if (e.name == "ZQ_Eqn7") summed.push_back(rec.nonZeros[static_cast<size_t>(e.firstNonZero)].var->PathName());
    ASSERT_EQ(summed.size(), static_cast<size_t>(kEnd));
    EXPECT_EQ(summed.front(), counter ? "M.Z(\"BENZENE\",0)" : "M.Z(\"BENZENE\",1)");
    EXPECT_EQ(summed.back(), counter ? "M.Z(\"BENZENE\",9)" : "M.Z(\"BENZENE\",10)");
  }
  // The sum: -1.0 first, then one term per component closed by the end
  // marker; its residual is the exported sum less 1.
  Model b(Electrolyte("Co-Cool", "Liquid-Only"), "TUBREX_COOLANT1");
  b.names();
  EXPECT_EQ(b.tree("ZQ_Eqn7"), "19 r-1 44 Z(\"BENZENE\",1) Z(\"TOLUENE\",1) 0");
  EXPECT_EQ(b.tree("ZQ_Eqn8"), "20 FC(1,\"BENZENE\").VALUE(0) 21 F(0) Z(\"BENZENE\",0)");
  EXPECT_EQ(b.tree("ZQ_Eqn17"), "20 FH(1).VALUE(0) 21 F(0) H.VALUE(0)");
  ZQ_IntegerSetIter node(b.model->NPOINTS);
  ASSERT_TRUE(node.Next());
  EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn7"), b.model->Sigma332904776(node) - 1.0);
  EXPECT_DOUBLE_EQ(b.model->Sigma332904776(node), 0.36 + 0.59);
  EXPECT_EQ(b.entries("ZQ_Eqn7"), (std::vector<double>{1.0, 1.0}));
}

// The electrolyte property ties: the liquid flash ties its liquid
// composition and one enthalpy per solution of its chemistry (none for a
// chemistry without solutions); the two-phase flash its overall
// composition, with its molar density standing for the liquid's, also at
// the outlet.
TEST(TubrexCoolant1Electrolyte, PropertyTies) {
  struct Row {
    const char* phases;
    bool solutions;
    std::vector<std::string> nodeRows;  // at node 0, in order
    std::vector<std::string> outlet;
  } rows[] = {
      {"Liquid-Only", true,
       {"ZQ_Eqn55", "ZQ_Eqn56", "ZQ_Eqn57", "ZQ_Eqn57", "ZQ_Eqn58", "ZQ_Eqn59", "ZQ_Eqn60", "ZQ_Eqn60", "ZQ_Eqn61"},
       {"ZQ_Eqn62", "ZQ_Eqn64"}},
      {"Liquid-Only", false,
       {"ZQ_Eqn55", "ZQ_Eqn56", "ZQ_Eqn57", "ZQ_Eqn57", "ZQ_Eqn59", "ZQ_Eqn60", "ZQ_Eqn60", "ZQ_Eqn61"},
       {"ZQ_Eqn62", "ZQ_Eqn64"}},
      {"Vapor-Liquid", true,
       {"ZQ_Eqn78", "ZQ_Eqn79", "ZQ_Eqn80", "ZQ_Eqn80", "ZQ_Eqn81", "ZQ_Eqn82", "ZQ_Eqn83", "ZQ_Eqn84",
        "ZQ_Eqn85", "ZQ_Eqn86", "ZQ_Eqn86", "ZQ_Eqn87"},
       {"ZQ_Eqn88", "ZQ_Eqn89"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.phases) + (row.solutions ? "" : " without solutions"));
    Model b(Electrolyte("Co-Cool", row.phases, row.solutions), "TUBREX_COOLANT1");
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_EQ(GroupCounts(b)[5], (kEnd + 1) * static_cast<int>(row.nodeRows.size()) + 2);
    std::vector<std::string> names;
    for (const auto& e : b.model->EquationRecord().equations)
      if (e.group == b.model->m_firstGroup + 5) names.push_back(e.name);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(row.nodeRows.size())),
              row.nodeRows);
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()), row.outlet);
  }
  Model liquid(Electrolyte("Co-Cool", "Liquid-Only"), "TUBREX_COOLANT1");
  liquid.names();
  EXPECT_EQ(liquid.tree("ZQ_Eqn57"), "20 PELIQ(0).X(\"BENZENE\") Z(\"BENZENE\",0)");
  EXPECT_EQ(liquid.tree("ZQ_Eqn58"), "20 PELIQ(0).HSOL(1) H.VALUE(0)");
  EXPECT_EQ(liquid.tree("ZQ_Eqn60"), "20 PELIQ(0).GEN(\"BENZENE\") RATEELEC(\"BENZENE\",0)");
  EXPECT_EQ(liquid.tree("ZQ_Eqn62"), "20 RHO_OUT PELIQ(10).RHOL");
  Model two(Electrolyte("Counter-Cool", "Vapor-Liquid"), "TUBREX_COOLANT1");
  two.names();
  EXPECT_EQ(two.tree("ZQ_Eqn80"), "20 PEFLASH2(0).Z(\"BENZENE\") Z(\"BENZENE\",0)");
  EXPECT_EQ(two.tree("ZQ_Eqn84"), "20 PEFLASH2(0).RHOL RHOL(0)");
  EXPECT_EQ(two.tree("ZQ_Eqn90"),
            "20 r1 21 RHO_OUT 19 22 PEFLASH2(0).VF PEFLASH2(0).RHOV 22 PEFLASH2(0).LF PEFLASH2(0).RHOL");
  EXPECT_EQ(two.tree("ZQ_Eqn91"), "20 VF_OUT PEFLASH2(0).VF");
}

// --- the user's heat flux ----------------------------------------------------------------------

// What the recording callback saw, call by call, and what it answers.
std::vector<std::vector<double>>& Calls() {
  static std::vector<std::vector<double>> calls;
  return calls;
}
int Recording(const char*, const double* inputs, int nInputs, double* outputs, int nOutputs) {
  Calls().emplace_back(inputs, inputs + nInputs);
  for (int k = 0; k < nOutputs; ++k) outputs[k] = 7.5;
  return 0;
}
int Refusing(const char*, const double*, int, double*, int) { return 1; }

// The 38 arguments in their order, each quantity set to a value of its
// own, at node 4; the vectors at 35 and 36 have NINTQ and NREALQ elements
// (none included).
TEST(TubrexCoolant1UserFlux, RoutineSeesTheArgumentsInOrder) {
  zek::RegisterUserRoutine("RECORD", &Recording);
  for (const auto& [nint, nreal] : {std::pair{2, 3}, std::pair{0, 0}}) {
    SCOPED_TRACE(std::to_string(nint) + " " + std::to_string(nreal));
    conformance::Config c = UserFlux("Counter-Cool", nint, nreal);
    c.values.clear();
    for (auto& [path, value] : c.options)
      if (path == "BLOCKID") value = KRValue("RECORD");
    c.options.push_back({"ICOOL_TYPE", KRValue(3)});
    c.options.push_back({"NIWORKQ", KRValue(5)});
    c.options.push_back({"NRWORKQ", KRValue(6)});
    Model b(c, "TUBREX_COOLANT1");
    ASSERT_TRUE(b.result.ok) << b.result.error;
    const int j = 4;
    auto process = [&](int k) {
      return std::vector<std::string>{At("T_PROCESS", k), At("P_PROCESS", k), "Z_PROCESS(\"BENZENE\"," + std::to_string(k) + ")",
                                      "Z_PROCESS(\"TOLUENE\"," + std::to_string(k) + ")", At("F_PROCESS", k),
                                      At("VF_PROCESS", k), At("RHOM_PROCESS", k), At("HM_PROCESS", k),
                                      At("MW_PROCESS", k)};
    };
    std::vector<std::string> order = {"L", At("DIAM_", j), At("L_PROFILE", j)};
    for (const auto& part : {process(0), process(j)}) order.insert(order.end(), part.begin(), part.end());
    const std::vector<std::string> rest = {"IN_C.T",  "IN_C.P",  Of("IN_C.Z", "BENZENE"), Of("IN_C.Z", "TOLUENE"),
                                           "IN_C.F",  "VF_IN",   "RHOM_IN",                "HM_IN",
                                           "MW",      At("T", j), At("P.VALUE", j),        At("VF", j),
                                           At("RHOM", j), At("HM", j)};
    order.insert(order.end(), rest.begin(), rest.end());
    for (int i = 1; i <= nint; ++i) order.push_back(At("INTQ", i));
    for (int i = 1; i <= nreal; ++i) order.push_back(At("REALQ", i));
    std::vector<double> want = {0.0, 3.0};  // the text as 0, ICOOL_TYPE
    for (size_t k = 0; k < order.size(); ++k) {
      b.set(order[k], 100.0 + static_cast<double>(k));
      want.push_back(100.0 + static_cast<double>(k));
    }
    want.push_back(5.0);
    want.push_back(6.0);
    b.names();
    Calls().clear();
    EXPECT_EQ(b.residual("ZQ_Eqn35"), b.get("RHOM(0)") - b.get("RHO(0)") * b.get("MW"));
    ASSERT_EQ(Calls().size(), static_cast<size_t>(kEnd + 1));
    EXPECT_EQ(Calls()[j], want);
    EXPECT_EQ(want.size(), 39u + static_cast<size_t>(nint + nreal));
  }
  // Node by node: the mass density, the mass enthalpy, the statement.
  Model b(UserFlux("Co-Cool", 1, 1), "TUBREX_COOLANT1");
  const std::vector<std::string> names = b.names();
  const std::vector<std::string> head = {"ZQ_Eqn28[1]", "ZQ_Eqn29", "ZQ_Eqn30", "ZQ_Eqn31",
                                         "ZQ_Eqn35",    "ZQ_Eqn36", "ZQ_Eqn37[1]", "ZQ_Eqn35"};
  const auto first = std::find(names.begin(), names.end(), "ZQ_Eqn28[1]");
  ASSERT_LE(first + static_cast<long>(head.size()), names.end());
  EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(head.size())), head);
  EXPECT_EQ(b.tree("ZQ_Eqn36"), "20 HM(0) 22 21 r1000 H.VALUE(0) MW");
  EXPECT_EQ(b.equation("ZQ_Eqn28[1]")->eqnId, 332919672);
  EXPECT_EQ(b.equation("ZQ_Eqn37[1]")->eqnId, 332925912);
  Model counter(UserFlux("Counter-Cool", 1, 1), "TUBREX_COOLANT1");
  counter.names();
  EXPECT_EQ(counter.tree("ZQ_Eqn32"), "20 VF_IN VF(10)");
  EXPECT_EQ(NamesIn(counter, 4).size(), 1u + 3u + 3u);
}

// A routine that refuses: the operation returns its negative status at
// once; with no routine for the block, the flux is zero.
TEST(TubrexCoolant1UserFlux, RefusalStopsTheOperation) {
  zek::RegisterUserRoutine("REFUSE", &Refusing);
  conformance::Config c = UserFlux("Co-Cool", 1, 1);
  for (auto& [path, value] : c.options)
    if (path == "BLOCKID") value = KRValue("REFUSE");
  Model b(c, "TUBREX_COOLANT1");
  b.names();
  std::vector<double> res(static_cast<size_t>(b.prepared.equations), -99.0);
  EXPECT_LT(b.model->Residuals(res.data(), 0, 0), 0);
  const int after = b.equation("ZQ_Eqn35")->index + 3;  // node 1's first row
  EXPECT_EQ(res[static_cast<size_t>(after)], -99.0);
  Model none(UserFlux("Co-Cool", 1, 1), "TUBREX_COOLANT1");
  none.names();
  EXPECT_EQ(none.residual("ZQ_Eqn37[1]"), none.get("Q_FLUX(0)"));
}

// A constant flux q, co-current: BFD1 is exact on the linear profile
// H(j) = H(0) + L 0.0036 q PI NTUBE DIAM x(j) / F.
TEST(TubrexCoolant1UserFlux, ConstantFluxGivesALinearProfile) {
  zek::RegisterUserRoutine("RECORD", &Recording);
  Solved s({.ctype = "Co-Cool"});
  ASSERT_NO_FATAL_FAILURE(s.Set("USERQ_FLUX", KRValue("Yes")));
  ASSERT_NO_FATAL_FAILURE(s.Set("BLOCKID", KRValue("RECORD")));
  ASSERT_NO_FATAL_FAILURE(s.Build());
  // What the routine is given besides the coolant: the process side and
  // the inlet temperature.
  s.Fix("IN_C.T", kTin);
  for (int j = 0; j <= kEnd; ++j) {
    s.Fix(At("L_PROFILE", j), 0.1 * j * kLength);
    for (const char* m : {"P_PROCESS", "F_PROCESS", "VF_PROCESS", "RHOM_PROCESS", "HM_PROCESS", "MW_PROCESS"})
      s.Fix(At(m, j), 1.0);
    s.Fix("Z_PROCESS(\"WATER\"," + std::to_string(j) + ")", 1.0);
  }
  ASSERT_TRUE(s.Solve().ok);
  const double q = 7.5, slope = kLength * 0.0036 * q * 3.141593 * kTubes * kDiam / kFlow;
  for (int j = 0; j <= kEnd; ++j) {
    EXPECT_NEAR(s.Get(At("H.VALUE", j)), Enthalpy(kTin) + slope * 0.1 * j, 1e-12) << j;
    EXPECT_DOUBLE_EQ(s.Get(At("Q_FLUX", j)), q) << j;
    EXPECT_NEAR(s.Get(At("HM", j)), 1000.0 * s.Get(At("H.VALUE", j)) / s.Get("MW"), 1e-9) << j;
  }
  EXPECT_NEAR(s.Get("MW"), 18.015, 0.01);
  EXPECT_NEAR(s.Get("HM_IN"), s.Get("HM(0)"), 1e-12);
}

// A coolant given no flow, checked before the solve: a balance on the
// inlet's own flux is refused whatever gives the fluxes (the point
// difference or the user's routine), an interval mean only where it
// drives them (not beside the user's routine), and nothing where CTYPE
// writes no balance ("T-Spec").
TEST(TubrexCoolant1UserFlux, CutFlowRefusedWhereItHasNoState) {
  zek::RegisterUserRoutine("RECORD", &Recording);
  for (const char* method : {"BFD1", "FFD2", "BFD2", "OCFE2"})
    for (const char* ctype : {"Co-Cool", "Counter-Cool", "T-Spec"})
      for (const char* driving : {"Point", "LMTD"})
        for (const bool user : {false, true}) {
          SCOPED_TRACE(std::string(method) + " " + ctype + " " + driving + (user ? " user" : ""));
          Solved s({.ctype = ctype, .flow = 0.0, .driving = driving, .method = method});
          if (user) {
            ASSERT_NO_FATAL_FAILURE(s.Set("USERQ_FLUX", KRValue("Yes")));
            ASSERT_NO_FATAL_FAILURE(s.Set("BLOCKID", KRValue("RECORD")));
            ASSERT_NO_FATAL_FAILURE(s.Build());
            s.Fix("IN_C.F", 0.0);
            s.Fix("IN_C.T", kTin);
            for (int j = 0; j <= s.end; ++j) {
              s.Fix(At("L_PROFILE", j), 0.1 * j * kLength);
              for (const char* p : {"P_PROCESS", "F_PROCESS", "VF_PROCESS", "RHOM_PROCESS", "HM_PROCESS", "MW_PROCESS"})
                s.Fix(At(p, j), 1.0);
              s.Fix("Z_PROCESS(\"WATER\"," + std::to_string(j) + ")", 1.0);
            }
          }
          const std::string c = ctype, m = method;
          const bool atInlet =
              (c == "Co-Cool" && m == "FFD2") || (c == "Counter-Cool" && (m == "BFD2" || m == "OCFE2"));
          const bool refused = c != "T-Spec" && (user || std::string(driving) == "Point" ? atInlet : true);
          // The assembly checks the given values first; "T-Spec" then
          // leaves the system short of equations.
          zek::Assembly a(s.fs, zek::Phase::Steady);
          const bool assembled = a.Assemble();
          const bool said = a.Error().find("M: the coolant's flow IN_C.F = 0 kmol/h is below EPS") != std::string::npos;
          EXPECT_EQ(said, refused) << a.Error();
          if (refused) {
            EXPECT_FALSE(assembled);
            EXPECT_EQ(a.Error().rfind("given values that cannot be together:", 0), 0u) << a.Error();
          } else if (c != "T-Spec") {
            EXPECT_TRUE(assembled) << a.Error();
          }
        }
}

// The last index of a member's path: 3 in M.FC(1,"BENZENE").DDX(3), 2 in
// M.RATEELEC("BENZENE",2).
int LastIndex(const std::string& path) { return std::stoi(path.substr(path.find_last_of("(,") + 1)); }

// The rows of equation `name` with a term whose path starts `derivative`,
// each as the last indices of that term and of the one starting `source`.
std::vector<std::pair<int, int>> BalanceRows(Model& b, const std::string& name, const std::string& derivative,
                                             const std::string& source) {
  const ZQ_EquationRecord& rec = b.model->EquationRecord();
  std::vector<std::pair<int, int>> rows;
  for (const auto& e : rec.equations) {
    if (e.name != name) continue;
    std::pair<int, int> row{-1, -1};
    for (int k = 0; k < e.nonZeroCount; ++k) {
      const std::string path = rec.nonZeros[static_cast<size_t>(e.firstNonZero + k)].var->PathName();
      if (path.rfind(derivative, 0) == 0) row.first = LastIndex(path);
      if (path.rfind(source, 0) == 0) row.second = LastIndex(path);
    }
    if (row.first >= 0) rows.push_back(row);
  }
  return rows;
}

// In true components, under every method and both arrangements, each
// component balance takes its generation rate at the node where the energy
// balance of the same node takes its heat flux (for the first-order
// methods the node the step arrives at).
TEST(TubrexCoolant1Electrolyte, ComponentBalancesTakeTheEnergyBalancesNodes) {
  for (const Scheme& s : kSchemes)
    for (const char* ctype : {"Co-Cool", "Counter-Cool"}) {
      SCOPED_TRACE(std::string(s.method) + " " + ctype);
      const bool counter = std::string(ctype) == "Counter-Cool";
      Model b(OnMethod(s.method, Electrolyte(ctype, "Liquid-Only")), "TUBREX_COOLANT1");
      ASSERT_TRUE(b.result.ok) << b.result.error;
      b.names();
      const auto components = BalanceRows(b, counter ? "ZQ_Eqn11" : "ZQ_Eqn14", "M.FC(1,\"BENZENE\").DDX(",
                                          "M.RATEELEC(\"BENZENE\",");
      EXPECT_EQ(components.size(), static_cast<size_t>(b.model->ENDNODE.v()));
      EXPECT_EQ(components, BalanceRows(b, counter ? "ZQ_Eqn18" : "ZQ_Eqn19", "M.FH(1).DDX(", "M.Q_FLUX("));
    }
}

// Water and methanol in true components of a chemistry without reactions,
// under every method and both arrangements, solved from plain starts (the
// inlet temperature at every node, the types' own for flow and
// composition): the profiles are those of the fixed composition, the flow
// and composition stay the inlet's along the tube, and the outlet port
// carries the outlet node's; counter-current is co-current mirrored where
// the method's rows are.  From those starts the electrolyte flashes take 17
// to 52 Newton steps here (the fixed composition fewer than 10), so the
// true-component solve is allowed 100.
class TubrexCoolant1TrueComponents : public ::testing::TestWithParam<Scheme> {};

TEST_P(TubrexCoolant1TrueComponents, SolveToTheFixedCompositionProfiles) {
  const Scheme& s = GetParam();
  const char* const components[] = {"WATER", "METHANOL"};
  auto z = [](const char* c, int j) { return std::string("Z(\"") + c + "\"," + std::to_string(j) + ")"; };
  std::vector<double> profiles[2];
  for (const char* ctype : {"Co-Cool", "Counter-Cool"}) {
    SCOPED_TRACE(ctype);
    const bool counter = std::string(ctype) == "Counter-Cool";
    Solved fixed({.ctype = ctype, .method = s.method, .mixture = true});
    Solved e({.ctype = ctype, .method = s.method, .mixture = true, .truecomps = true});
    ASSERT_STREQ(dynamic_cast<ZQ_TUBREX_COOLANT1&>(*e.fs.Find("M")).TRUECOMPS.v(), "Yes");
    // The fixed composition from its start walk's march, which Newton
    // leaves within its step tolerance (some 4e-8 K here): the reference
    // is taken to a finer step.
    zek::NewtonOptions fine;
    fine.stepTolerance = 1e-12;
    ASSERT_TRUE(fixed.Solve(fine).ok);
    zek::NewtonOptions patient;
    patient.maxIterations = 100;
    const zek::SolveResult solved = zek::SolveSteadyState(e.fs, patient);
    ASSERT_TRUE(solved.ok) << solved.message;
    ASSERT_EQ(solved.equations, solved.unknowns);
    for (int j = 0; j <= e.end; ++j) {
      SCOPED_TRACE(j);
      EXPECT_NEAR(e.Get(At("T", j)), fixed.Get(At("T", j)), 1e-8);
      EXPECT_NEAR(e.Get(At("P.VALUE", j)), fixed.Get(At("P.VALUE", j)), 1e-10);
      EXPECT_NEAR(e.Get(At("H.VALUE", j)), fixed.Get(At("H.VALUE", j)), 1e-10);
      EXPECT_NEAR(e.Get(At("F", j)), kFlow, 1e-8);
      for (int k = 0; k < 2; ++k) EXPECT_NEAR(e.Get(z(components[k], j)), kMixture[k], 1e-10);
      profiles[counter].push_back(e.Get(At("T", j)));
    }
    const int out = counter ? 0 : e.end;
    EXPECT_NEAR(e.Get("OUT_C.F"), e.Get(At("F", out)), 1e-10);
    EXPECT_NEAR(e.Get("OUT_C.F"), kFlow, 1e-8);
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(e.Get(Of("OUT_C.Z", components[k])), e.Get(z(components[k], out)), 1e-12);
      EXPECT_NEAR(e.Get(Of("OUT_C.Z", components[k])), kMixture[k], 1e-10);
    }
  }
  if (s.mirrored) {
    ASSERT_EQ(profiles[0].size(), profiles[1].size());
    for (size_t j = 0; j < profiles[0].size(); ++j)
      EXPECT_NEAR(profiles[1][profiles[0].size() - 1 - j], profiles[0][j], 1e-9) << j;
  }
}

INSTANTIATE_TEST_SUITE_P(TubrexCoolant1Electrolyte, TubrexCoolant1TrueComponents, ::testing::ValuesIn(kSchemes),
                         SchemeName);

}  // namespace
