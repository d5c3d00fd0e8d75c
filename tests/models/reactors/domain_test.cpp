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
#include "tests/conformance/conformance.h"

VR_CONFORMANCE(DOMAINREV_defaults, {.type = "DOMAINREV"});
VR_CONFORMANCE(LENGTHDOMAINREV_defaults, {.type = "LENGTHDOMAINREV"});

namespace {

using Settings = std::vector<std::pair<std::string, KRValue>>;

// A domain alone in a flowsheet, the settings set as the user's, built.
struct Domain {
  explicit Domain(const Settings& settings, const char* type = "DOMAINREV") {
    model = dynamic_cast<ZQ_DOMAINREV*>(fs.AddModel(type, "D"));
    for (const auto& [path, value] : settings)
      EXPECT_TRUE(fs.SetValue("D." + path, value)) << path << ": " << fs.Error();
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
    {"quotient_of_two_and_a_half",
     {{"DISCRETIZATIONMETHOD", KRValue("BFD1")}, {"SPACINGPREFERENCE", KRValue(0.4)}},
     {{3, 0, 3, kThird}}, 3, Even(3, kThird), Range(1, 2)},
    {"OCFE2_length_two",
     {{"DISCRETIZATIONMETHOD", KRValue("OCFE2")},
      {"LENGTH", KRValue(2.0)},
      {"SPACINGPREFERENCE", KRValue(0.3)}},
     {{8, 0, 4, 0.5}}, 8, Even(8, 0.25), Range(1, 7)},
};

class DomainLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(DomainLayout, PlacesTheNodes) {
  const Layout& l = GetParam();
  Domain d(l.settings);
  ASSERT_TRUE(d.built.ok) << d.built.error;
  ASSERT_EQ(d.model->NUMSECTIONS.v(), static_cast<int>(l.sections.size()));
  for (size_t i = 0; i < l.sections.size(); ++i) {
    SCOPED_TRACE("section " + std::to_string(i + 1));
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

INSTANTIATE_TEST_SUITE_P(Domain, DomainLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
