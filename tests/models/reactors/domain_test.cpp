// The one-dimensional domain: both types in the conformance registry, and
// the node layouts the placement gives for each method, section count and
// spacing, read from a built flowsheet.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "models/reactors/distribution/domain.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/message_log.h"

extern "C" {
extern int _CompatibilityDOMAINREV;
extern int _JacDataDOMAINREV;
extern int _CompatibilityLENGTHDOMAINREV;
extern int _JacDataLENGTHDOMAINREV;
int* DOMAINREVPropertyInfo();
int* LENGTHDOMAINREVPropertyInfo();
}

VR_CONFORMANCE(DOMAINREV_defaults, {.type = "DOMAINREV"});
VR_CONFORMANCE(LENGTHDOMAINREV_defaults, {.type = "LENGTHDOMAINREV"});

namespace {

using Settings = std::vector<std::pair<std::string, KRValue>>;

// A domain alone in a flowsheet, the settings set as the user's, built.
struct Domain {
  // `settings` are the user's; `held` are set on the members directly, as
  // a holder's assignment would, past the bounds a user meets.
  explicit Domain(const Settings& settings, const char* type = "DOMAINREV",
                  const std::vector<std::pair<std::string, double>>& held = {}) {
    model = dynamic_cast<ZQ_DOMAINREV*>(fs.AddModel(type, "D"));
    for (const auto& [path, value] : settings)
      EXPECT_TRUE(fs.SetValue("D." + path, value)) << path << ": " << fs.Error();
    for (const auto& [path, value] : held) dynamic_cast<ZQ_VarParam&>(*fs.Find("D." + path)).SetValue(value);
    built = fs.Build();
  }
  std::vector<int> set(ZQ_Set& s) {
    std::vector<int> out;
    for (ZQ_IntegerSetIter it(s.v()); it.Next();) out.push_back(it.v());
    return out;
  }
  std::vector<double> values() {
    std::vector<double> out;
    for (int k = 0; k <= model->ENDNODE.v(); ++k) {
      ZQ_REALPARAMETER* v = (*model->VALUE).Element(k);
      out.push_back(v != nullptr ? v->v() : NAN);
    }
    return out;
  }
  ZQ_SECTIONDATAMODEL& section(int i) { return *(*model->SECTION).Element(i); }

  zek::Flowsheet fs;
  ZQ_DOMAINREV* model = nullptr;
  zek::BuildResult built;
};

std::vector<int> Range(int first, int last) {
  std::vector<int> out;
  for (int k = first; k <= last; ++k) out.push_back(k);
  return out;
}
std::vector<double> Even(int nodes, double step) {
  std::vector<double> out;
  for (int k = 0; k <= nodes; ++k) out.push_back(k * step);
  return out;
}

struct Section {
  int intervals, firstNode, elements;
  double step;
};

struct Layout {
  const char* name;
  Settings settings;
  std::vector<Section> sections;
  int endNode;
  std::vector<double> value;
  std::vector<int> interior;
};

const double kThird = 1.0 / 3.0;

const Layout kLayouts[] = {
    {"CFD2_one_section", {{"DISCRETIZATIONMETHOD", KRValue("CFD2")}}, {{8, 0, 4, 0.125}}, 8,
     Even(8, 0.125), Range(1, 7)},
    {"BFD1_no_points", {{"DISCRETIZATIONMETHOD", KRValue("bfd1")}}, {{8, 0, 8, 0.125}}, 8,
     Even(8, 0.125), Range(1, 7)},
    {"OCFE3_first_derivatives",
     {{"DISCRETIZATIONMETHOD", KRValue("OCFE3")}, {"LENGTH", KRValue(1.0)}},
     {{9, 0, 3, kThird}}, 9,
     {0, 0.07044, kThird * 0.78868, kThird, kThird * 1.21132, kThird * 1.78868, 2 * kThird,
      kThird * 2.21132, kThird * 2.78868, 1},
     Range(1, 8)},
    {"OCFE3_second_derivatives",
     {{"DISCRETIZATIONMETHOD", KRValue("OCFE3")}, {"HIGHESTORDERDERIVATIVE", KRValue(2)}},
     {{9, 0, 3, kThird}}, 9,
     {0, 0.07044, kThird * 0.78868, kThird, kThird * 1.21132, kThird * 1.78868, 2 * kThird,
      kThird * 2.21132, kThird * 2.78868, 1},
     {1, 2, 4, 5, 7, 8}},
    {"OCFE4", {{"DISCRETIZATIONMETHOD", KRValue("OCFE4")}}, {{8, 0, 2, 0.5}}, 8,
     {0, 0.05635, 0.25, 0.44365, 0.5, 0.55635, 0.75, 0.94365, 1}, Range(1, 7)},
    {"CFD4", {{"DISCRETIZATIONMETHOD", KRValue("CFD4")}}, {{8, 0, 2, 0.125}}, 8, Even(8, 0.125),
     Range(1, 7)},
    {"CFD2_two_sections",
     {{"DISCRETIZATIONMETHOD", KRValue("CFD2")}, {"NUMSECTIONS", KRValue(2)}},
     {{8, 0, 4, 0.0625}, {8, 8, 4, 0.0625}}, 16, Even(16, 0.0625), Range(1, 15)},
    {"raw_count_below_minimum",
     {{"DISCRETIZATIONMETHOD", KRValue("BFD1")}, {"SPACINGPREFERENCE", KRValue(0.8)}},
     {{2, 0, 2, 0.5}}, 2, Even(2, 0.5), Range(1, 1)},
    // No least count: the raw count stands, here a single interval.
    {"no_least_count",
     {{"DISCRETIZATIONMETHOD", KRValue("BFD1")}, {"SPACINGPREFERENCE", KRValue(0.8)}, {"MINNODECOUNT", KRValue(0)}},
     {{1, 0, 1, 1.0}}, 1, Even(1, 1.0), {}},
    {"quotient_of_two_and_a_half",
     {{"DISCRETIZATIONMETHOD", KRValue("BFD1")}, {"SPACINGPREFERENCE", KRValue(0.4)}},
     {{3, 0, 3, kThird}}, 3, Even(3, kThird), Range(1, 2)},
    {"OCFE2_length_two",
     {{"DISCRETIZATIONMETHOD", KRValue("OCFE2")},
      {"LENGTH", KRValue(2.0)},
      {"SPACINGPREFERENCE", KRValue(0.3)}},
     {{8, 0, 4, 0.5}}, 8, Even(8, 0.25), Range(1, 7)},
};

// Each layout is checked on both types: the length domain is the domain.
class DomainLayout : public ::testing::TestWithParam<std::tuple<Layout, const char*>> {};

TEST_P(DomainLayout, PlacesTheNodes) {
  const Layout& l = std::get<0>(GetParam());
  Domain d(l.settings, std::get<1>(GetParam()));
  ASSERT_NE(d.model, nullptr);
  ASSERT_TRUE(d.built.ok) << d.built.error;
  ASSERT_EQ(d.model->NUMSECTIONS.v(), static_cast<int>(l.sections.size()));
  for (size_t i = 0; i < l.sections.size(); ++i) {
    SCOPED_TRACE("section " + std::to_string(i + 1));
    ASSERT_NE((*d.model->SECTION).Element(static_cast<int>(i + 1)), nullptr);
    ZQ_SECTIONDATAMODEL& s = d.section(static_cast<int>(i + 1));
    EXPECT_EQ(s.NUMINTERVALS.v(), l.sections[i].intervals);
    EXPECT_EQ(s.FIRSTNODE.v(), l.sections[i].firstNode);
    EXPECT_EQ(s.NUMELEMENTS.v(), l.sections[i].elements);
    EXPECT_NEAR(s.ELEMENTLENGTH.v(), l.sections[i].step, 1e-12);
  }
  EXPECT_EQ(d.model->ENDNODE.v(), l.endNode);
  std::vector<double> value = d.values();
  ASSERT_EQ(value.size(), l.value.size());
  for (size_t k = 0; k < value.size(); ++k) EXPECT_NEAR(value[k], l.value[k], 1e-12) << "node " << k;
  EXPECT_EQ(d.set(d.model->INTERIOR), l.interior);
}

INSTANTIATE_TEST_SUITE_P(Domain, DomainLayout,
                         ::testing::Combine(::testing::ValuesIn(kLayouts),
                                            ::testing::Values("DOMAINREV", "LENGTHDOMAINREV")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param);
                         });

// Values the arithmetic cannot lay out: the placement stops before it
// divides, the domain keeps node 0 only, and a message names the domain,
// the member and the value.  A value found in a section keeps the
// sections, so that the layout settles.
struct BadInput {
  const char* name;
  Settings settings;
  const char* message;
  std::vector<std::pair<std::string, double>> held = {};
  std::vector<int> sections = {};
};

const BadInput kBadInputs[] = {
    {"no_sections", {}, "D: NUMSECTIONS is 0", {{"NUMSECTIONS", 0}}},
    {"negative_sections", {}, "D: NUMSECTIONS is -2", {{"NUMSECTIONS", -2}}},
    {"zero_spacing", {{"SPACINGPREFERENCE", KRValue(0.0)}}, "D: SPACINGPREFERENCE is 0"},
    {"negative_spacing", {{"SPACINGPREFERENCE", KRValue(-0.1)}}, "D: SPACINGPREFERENCE is -0.1"},
    {"infinite_spacing", {{"SPACINGPREFERENCE", KRValue(INFINITY)}}, "D: SPACINGPREFERENCE is inf"},
    {"zero_length", {{"LENGTH", KRValue(0.0)}}, "D: LENGTH is 0"},
    {"negative_length", {{"LENGTH", KRValue(-1.0)}, {"NUMSECTIONS", KRValue(2)}}, "D: LENGTH is -1"},
    {"negative_points", {{"DISCRETIZATIONMETHOD", KRValue("BFD1")}}, "D: NUMPOLYPOINTS is -1",
     {{"NUMPOLYPOINTS", -1}}},
    // No least count lets a raw count of 0 stand: a section without an
    // interval.
    {"no_least_count_no_interval",
     {{"DISCRETIZATIONMETHOD", KRValue("BFD1")}, {"MINNODECOUNT", KRValue(0)}, {"SPACINGPREFERENCE", KRValue(3.0)}},
     "D: NUMINTERVALS is 0", {}, {1}},
};

class DomainBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(DomainBadInput, KeepsNodeZeroOnlyAndSaysWhy) {
  vandor_test::InstalledMessageLog log;
  Domain d(GetParam().settings, "DOMAINREV", GetParam().held);
  ASSERT_TRUE(d.built.ok) << d.built.error;
  EXPECT_EQ(d.model->ENDNODE.v(), 0);
  EXPECT_EQ(d.set(d.model->ZQ_SECTION_SET1), GetParam().sections);
  EXPECT_EQ(d.set(d.model->ZQ_VALUE_SET1), std::vector<int>{0});
  EXPECT_EQ(d.set(d.model->INTERIOR), std::vector<int>{});
  EXPECT_EQ(d.values(), std::vector<double>{0.0});
  bool named = false;
  for (const std::string& t : log.texts) named = named || t.find(GetParam().message) != std::string::npos;
  EXPECT_TRUE(named) << "no message \"" << GetParam().message << "\"";
}

INSTANTIATE_TEST_SUITE_P(Domain, DomainBadInput, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// Identities and exports; the length domain is a domain whose own
// assignments are the domain's, one level lower.
TEST(DomainTypes, IdentitiesExportsAndLevels) {
  EXPECT_EQ(_CompatibilityDOMAINREV, 5);
  EXPECT_EQ(_JacDataDOMAINREV, 22);
  EXPECT_EQ(_CompatibilityLENGTHDOMAINREV, 5);
  EXPECT_EQ(_JacDataLENGTHDOMAINREV, 22);
  EXPECT_EQ(*DOMAINREVPropertyInfo(), 0);
  EXPECT_EQ(*LENGTHDOMAINREVPropertyInfo(), 0);
  Domain d({}, "LENGTHDOMAINREV");
  ASSERT_TRUE(d.built.ok) << d.built.error;
  EXPECT_STREQ(d.model->ZQ_DefaultDESCRIPTION(), "Model LENGTHDOMAINREV\t2006.5");
  EXPECT_TRUE(d.model->ContainerDerivesFrom("model domainrev\t2006.5"));
  EXPECT_TRUE(d.model->ContainerDerivesFrom("Model LENGTHDOMAINREV\t2006.5"));
  EXPECT_FALSE(d.model->ContainerDerivesFrom("Model DOMAIN\t2006.5"));
  zek::Recorder::instance().start();
  d.model->ExecuteAssignments(1000, 0);
  zek::Recorder::instance().stop();
  int assignments = 0;
  for (const std::string& l : zek::Recorder::instance().log()) {
    if (l.rfind("Assign(", 0) != 0) continue;
    ++assignments;
    EXPECT_NE(l.find(", 999, "), std::string::npos) << l;
  }
  EXPECT_GT(assignments, 10);
}

// The counts' types: defaults 1 section and no interior points, and a
// user's value below the least refused.
TEST(DomainTypes, DefaultsAndLeastValues) {
  Domain d({});
  ASSERT_TRUE(d.built.ok) << d.built.error;
  EXPECT_EQ(d.model->NUMSECTIONS.v(), 1);
  EXPECT_EQ(d.model->NUMPOLYPOINTS.v(), 0);
  EXPECT_STREQ(d.model->DISCRETIZATIONMETHOD.v(), "BFD1");
  EXPECT_FALSE(d.fs.SetValue("D.NUMSECTIONS", KRValue(0)));
  EXPECT_FALSE(d.fs.SetValue("D.NUMPOLYPOINTS", KRValue(-1)));
  EXPECT_TRUE(d.fs.SetValue("D.NUMPOLYPOINTS", KRValue(0)));
  EXPECT_FALSE(d.fs.SetValue("D.DISCRETIZATIONMETHOD", KRValue("CFD3")));
  EXPECT_TRUE(d.fs.SetValue("D.DISCRETIZATIONMETHOD", KRValue("ubfd4")));
}

// A rebuild forgets what only the earlier method assigned: a domain
// switched from "OCFE3" to "BFD1" or "FFD1" lays its nodes out as a fresh
// build of that method does, its NUMPOLYPOINTS back at the type's 0.
TEST(DomainRebuild, SwitchedToAMethodWithoutPointsLaysOutAsAFreshBuild) {
  for (const char* method : {"BFD1", "FFD1"}) {
    Domain d({{"DISCRETIZATIONMETHOD", KRValue("OCFE3")}, {"NUMSECTIONS", KRValue(2)}});
    ASSERT_TRUE(d.built.ok) << d.built.error;
    ASSERT_EQ(d.model->NUMPOLYPOINTS.v(), 2);
    ASSERT_TRUE(d.fs.SetValue("D.DISCRETIZATIONMETHOD", KRValue(method)));
    const zek::BuildResult rebuilt = d.fs.Build();
    ASSERT_TRUE(rebuilt.ok) << rebuilt.error;
    Domain fresh({{"DISCRETIZATIONMETHOD", KRValue(method)}, {"NUMSECTIONS", KRValue(2)}});
    ASSERT_TRUE(fresh.built.ok) << fresh.built.error;
    EXPECT_EQ(d.model->NUMPOLYPOINTS.v(), 0) << method;
    EXPECT_EQ(d.model->ENDNODE.v(), fresh.model->ENDNODE.v()) << method;
    EXPECT_EQ(d.values(), fresh.values()) << method;
    EXPECT_EQ(d.section(1).ELEMENTLENGTH.v(), fresh.section(1).ELEMENTLENGTH.v()) << method;
  }
}

// A text on a slot still names the type it holds; a real value goes to the
// parameter linked to it.
TEST(DomainSlots, TakeATypeByTextAndAValueByNumber) {
  Domain d({{"LENGTH", KRValue(3.0)}});
  ASSERT_TRUE(d.built.ok) << d.built.error;
  EXPECT_EQ((*d.model->LENGTH).v(), 3.0);
  EXPECT_STREQ(d.model->LENGTH.v(), "");
  EXPECT_EQ(d.model->ENDNODE.v(), 8);
  EXPECT_NEAR(d.values().back(), 3.0, 1e-12);
  ASSERT_TRUE(d.fs.SetValue("D.LENGTH", KRValue("NOSUCHTYPE")));
  EXPECT_STREQ(d.model->LENGTH.v(), "NOSUCHTYPE");
  EXPECT_EQ((*d.model->LENGTH).v(), 3.0);
}

// The assignments of a settled two-section "OCFE3" placement, member and
// statement number each, in order: at equal level the later statement
// wins, so the numbers decide results.
TEST(DomainRecording, OrthogonalCollocationOnTwoSections) {
  Domain d({{"DISCRETIZATIONMETHOD", KRValue("OCFE3")}, {"NUMSECTIONS", KRValue(2)}});
  ASSERT_TRUE(d.built.ok) << d.built.error;
  zek::Recorder::instance().start();
  d.model->ExecuteAssignments(zek::Flowsheet::kTopLevel, 0);
  zek::Recorder::instance().stop();
  std::string got;
  for (const std::string& l : zek::Recorder::instance().log()) {
    if (l.rfind("Assign(", 0) != 0) continue;
    const size_t seq = l.rfind(' ') + 1;
    got += l.substr(7, l.find(',') - 7) + " " + l.substr(seq, l.size() - seq - 1) + ";";
  }
  std::string section[3];
  for (int i : {1, 2})
    section[i] = "D.SECTION(" + std::to_string(i) + ").";
  std::string nodes;
  for (int k = 1; k <= 18; ++k) nodes += "D.VALUE(" + std::to_string(k) + ") " + (k % 3 == 0 ? "49;" : "48;");
  const std::string expected =
      "D.LENGTH 4;D.USESMOOTHING 5;D.SPACINGPREFERENCE 6;D.MINNODECOUNT 8;D.NUMPOLYPOINTS 14;"
      "D.POLYPOINT(1) 15;D.POLYPOINT(2) 16;D.HIGHESTORDERDERIVATIVE 25;" +
      section[1] + "START 26;" + section[1] + "SPACINGPREFERENCE 28;" + section[1] + "LENGTH 30;" +
      section[1] + "NUMINTERVALS 32;" + section[1] + "FIRSTNODE 34;" + section[1] + "NODESPACING 35;" +
      section[1] + "NUMELEMENTS 36;" + section[1] + "ELEMENTLENGTH 38;" + section[1] + "INTERIOR 41;" +
      section[2] + "START 27;" + section[2] + "SPACINGPREFERENCE 28;" + section[2] + "LENGTH 29;" +
      section[2] + "NUMINTERVALS 32;" + section[2] + "FIRSTNODE 33;" + section[2] + "NODESPACING 35;" +
      section[2] + "NUMELEMENTS 36;" + section[2] + "ELEMENTLENGTH 38;" + section[2] + "INTERIOR 41;" +
      "D.INTERIOR 42;D.INTERIOR 43;D.ENDNODE 44;D.VALUE(0) 45;" + nodes;
  EXPECT_EQ(got, expected);
  // The layout it settles on: nine intervals a section, node 9 shared.
  EXPECT_EQ(d.model->ENDNODE.v(), 18);
  EXPECT_EQ(d.section(2).FIRSTNODE.v(), 9);
  EXPECT_NEAR(d.values()[9], 0.5, 1e-12);
}

}  // namespace
