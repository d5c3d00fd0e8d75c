// Pipe fittings: conformance under each connection type, its members and
// default, the counts and entries each connection type gives, the tree of
// the base length, the model at zero diameter, and equivalent lengths
// solved against the sum by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "models/pipes/pipefittings.h"
#include "tests/conformance/conformance.h"
#include "tests/models/pipes/pipe_points.h"

extern "C" {
extern int _CompatibilityPIPEFITTINGS;
extern int _JacDataPIPEFITTINGS;
int* PIPEFITTINGSPropertyInfo();
}

namespace {

using Fittings = pipe_test::Alone<ZQ_PIPEFITTINGS>;
using pipe_test::Inputs;

// The holder's counts, and every length off its solution.
Inputs FittingsPoint() {
  return {{"DIAM", 0.1},      {"ELBOWNO", 4.0},  {"STRTEENO", 3.0}, {"BRCHTEENO", 2.0},
          {"GATVALNO", 1.0},  {"BUTVALNO", 2.0}, {"LDIAM", 20.0},   {"L", 50.0},
          {"XLIN", 7.0},      {"XELBI", 30.0},   {"XSTRTEEI", 20.0}, {"XBRHTEEI", 15.0},
          {"XELBO", 5.0},     {"XSTRTEEO", 2.0}, {"XBRHTEEO", 7.0}, {"XGATE", 0.7},
          {"XBUTT", 11.0},    {"XOTHER", 2.5},   {"XLENGTH", 80.0}};
}

pipe_test::Options Connection(const char* text) { return {{"FITCONNECT", KRValue(text)}}; }

// The base length of one fitting, 2.4051 (1 + 39.372 D) D^0.1975.
double BaseLength(double d) { return 2.4051 * ((1 + 39.372 * d) * std::pow(d, 0.1975)); }

}  // namespace

// PF-1: the two connection types and a text the model does not know.
#define PIPEFITTINGS_CASE(NAME, TEXT) \
  VR_CONFORMANCE(PIPEFITTINGS_##NAME,  \
                 {.type = "PIPEFITTINGS", .options = Connection(TEXT), .values = FittingsPoint()})
PIPEFITTINGS_CASE(flanged_welded, "Flanged-Welded");
PIPEFITTINGS_CASE(screwed, "screwed");
PIPEFITTINGS_CASE(unknown_connection, "");
#undef PIPEFITTINGS_CASE

namespace {

TEST(PipeFittings, MembersIdentityAndDefault) {
  Fittings f("PIPEFITTINGS", {});
  ZQ_PIPEFITTINGS& m = f.m();
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model PIPEFITTINGS\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("MODEL PIPEFITTINGS\t2006.5"));
  EXPECT_EQ(_CompatibilityPIPEFITTINGS, 5);
  EXPECT_EQ(_JacDataPIPEFITTINGS, 22);
  EXPECT_EQ(*PIPEFITTINGSPropertyInfo(), 0);
  std::vector<std::string> names, described;
  for (ZQ_Type* t : m.Properties()) {
    names.push_back(t->Name());
    if (t != m.Properties().front() && t->Description() != nullptr && *t->Description() != '\0')
      described.push_back(t->Name());
  }
  const std::vector<std::string> want = {
      "ComponentList", "BRCHTEENO", "BUTVALNO", "ELBOWNO", "FITCONNECT", "GATVALNO", "LDIAM",
      "STRTEENO", "XLIN", "L", "XLENGTH", "DIAM", "XELBI", "XSTRTEEI", "XBRHTEEI", "XELBO",
      "XSTRTEEO", "XBRHTEEO", "XGATE", "XBUTT", "XOTHER"};
  EXPECT_EQ(names, want);
  EXPECT_EQ(described, (std::vector<std::string>{"L", "XLENGTH", "DIAM"}));
  EXPECT_EQ(m.L.v(), 0.0);
  // FITCONNECT is the holder's plain text: any text is taken.
  EXPECT_STREQ((*m.FITCONNECT).v(), "");
}

// Group 7 by the connection type: three equations with their factors, or
// none; groups 8 and 9 keep their numbers.
TEST(PipeFittings, ConnectionTypeSelectsTheFactors) {
  struct Case {
    const char* text;
    int equations, nonZeros;
    std::vector<double> factors;  // elbow, straight tee, branch tee
  } cases[] = {{"Flanged-Welded", 11, 35, {0.18, 0.1, 0.45}},
               {"flanged-welded", 11, 35, {0.18, 0.1, 0.45}},
               {"Screwed", 11, 35, {0.45, 0.15, 0.7}},
               {"screwed", 11, 35, {0.45, 0.15, 0.7}},
               {"Welded", 8, 29, {}},
               {"", 8, 29, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Fittings f("PIPEFITTINGS", Connection(c.text));
    f.load(FittingsPoint());
    EXPECT_EQ(f.prepared.equations, c.equations);
    EXPECT_EQ(f.prepared.nonZeros, c.nonZeros);
    EXPECT_EQ(f.block(7).size(), c.factors.size());
    EXPECT_EQ(f.block(8), std::vector<std::string>{"miscld_len"});
    EXPECT_EQ(f.block(9), std::vector<std::string>{"equiv_len"});
    const std::vector<double> jac = f.jacobian();
    const char* names[] = {"elbow_len", "strtee_len", "brchtee_len"};
    for (size_t k = 0; k < c.factors.size(); ++k)
      EXPECT_EQ(f.entries(jac, f.row(names[k])), (std::vector<double>{1.0, -c.factors[k]}));
  }
}

// "ini_length" as the host receives it: 39.372, the real power.
TEST(PipeFittings, BaseLengthTree) {
  Fittings f("PIPEFITTINGS", Connection("Screwed"));
  int index = -1;
  const auto got = f.recorded("ini_length", &index);
  ASSERT_EQ(index, 0);
  EXPECT_EQ(got, Fittings::tree(
                     "[20] XLIN [21] 2.4051 [21] [19] 1 (int) [21] 39.372 DIAM [24] DIAM 0.1975",
                     index, {}));
}

// The base length and its entries: at 0.1 m about 7.5355; at zero
// diameter 0, with a zero power-term entry and no message.
TEST(PipeFittings, BaseLengthAndZeroDiameter) {
  EXPECT_NEAR(BaseLength(0.1), 7.5355, 5e-5);
  vandor_test::InstalledMessageLog log;
  for (double d : {0.1, 0.0}) {
    SCOPED_TRACE(d);
    Fittings f("PIPEFITTINGS", Connection("Flanged-Welded"));
    f.load(FittingsPoint());
    f.load({{"DIAM", d}});
    log.clear();
    EXPECT_NEAR(f.residuals()[0], 7.0 - BaseLength(d), 1e-12);
    const std::vector<double> e = f.entries(f.jacobian(), 0);
    const double power = d == 0.0 ? 0.0
                                  : std::pow(d, 0.1975) / d * 0.1975 * ((39.372 * d + 1) * -2.4051);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0], 1.0);
    EXPECT_NEAR(e[1], 39.372 * (-2.4051 * std::pow(d, 0.1975)), 1e-12);
    EXPECT_NEAR(e[2], power, 1e-12);
    EXPECT_TRUE(log.texts.empty());
  }
}

// Solved with the holder's counts fixed: XLENGTH = L + XLIN (a·elbows +
// b·straight tees + c·branch tees + 0.1·gate + 0.8·butterfly) + D·LDIAM.
// With every count and LDIAM 0 it is L.
TEST(PipeFittings, EquivalentLengthSolvedByHand) {
  struct Case {
    const char* connection;
    double elbows, straight, branch, gate, butterfly, ldiam;
    double a, b, c;
  } cases[] = {{"Flanged-Welded", 4, 0, 2, 1, 0, 20, 0.18, 0.1, 0.45},
               {"Screwed", 4, 0, 2, 1, 0, 20, 0.45, 0.15, 0.7},
               {"Screwed", 4, 3, 2, 1, 2, 20, 0.45, 0.15, 0.7},
               {"Flanged-Welded", 0, 0, 0, 0, 0, 0, 0.18, 0.1, 0.45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connection);
    Fittings f("PIPEFITTINGS", Connection(c.connection));
    ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(
        f.fs, {{"DIAM", 0.1}, {"L", 30.0}, {"ELBOWNO", c.elbows}, {"STRTEENO", c.straight},
               {"BRCHTEENO", c.branch}, {"GATVALNO", c.gate}, {"BUTVALNO", c.butterfly},
               {"LDIAM", c.ldiam}}));
    const zek::SolveResult r = zek::SolveSteadyState(f.fs);
    ASSERT_TRUE(r.ok) << r.message;
    const double xlin = BaseLength(0.1);
    const double want = 30.0 +
                        xlin * (c.a * c.elbows + c.b * c.straight + c.c * c.branch + 0.1 * c.gate +
                                0.8 * c.butterfly) +
                        0.1 * c.ldiam;
    EXPECT_NEAR(f.m().XLENGTH.v(), want, 1e-10);
    if (c.elbows == 0 && c.ldiam == 0) { EXPECT_NEAR(f.m().XLENGTH.v(), 30.0, 1e-12); }
  }
}

// An unknown connection type leaves XELBO, XSTRTEEO and XBRHTEEO only in
// the sum: the solve names them.
TEST(PipeFittings, UnknownConnectionIsNamedBySquareCheck) {
  Fittings f("PIPEFITTINGS", Connection("Welded"));
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(
      f.fs, {{"DIAM", 0.1}, {"L", 30.0}, {"ELBOWNO", 1}, {"STRTEENO", 1}, {"BRCHTEENO", 1},
             {"GATVALNO", 1}, {"BUTVALNO", 1}, {"LDIAM", 1}}));
  const zek::SolveResult r = zek::SolveSteadyState(f.fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("not square"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("XELBO"), std::string::npos) << r.message;
}

}  // namespace
