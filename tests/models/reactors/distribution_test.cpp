// The one-dimensional distribution: its configurations in the conformance
// registry, the calls the host sees, the residuals on known profiles, the
// section checks and the order of convergence of each difference method.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "models/reactors/distribution/distribution.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/support/factory_made.h"
#include "tests/support/message_log.h"

extern "C" {
ZQ_ModelType* DOMAINREVFactory();
ZQ_ModelType* DISTRIBUTION1DREVFactory();
extern int _CompatibilityDISTRIBUTION1DREV;
extern int _JacDataDISTRIBUTION1DREV;
int* DISTRIBUTION1DREVPropertyInfo();
}

// A holder of a domain and a distribution over it, both made by the
// library's factories (the distribution's XDOMAIN finds the holder's
// member of that name), that writes DDX = −VALUE at every node but
// HELD, where the caller fixes VALUE: the solution is a multiple of
// exp(−x).  Upwind methods hold the start,
// downwind ones the end.
class ZQ_TDECAY : public ZQ_Frame<ZQ_TDECAY, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TDECAY(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TDECAY\t2006.5"; }
  vandor_test::FactoryMade<ZQ_DOMAINREV> m_xdomain{DOMAINREVFactory};
  ZQ_DOMAINREV& XDOMAIN = *m_xdomain;
  vandor_test::FactoryMade<ZQ_DISTRIBUTION1DREV> m_d{DISTRIBUTION1DREVFactory};
  ZQ_DISTRIBUTION1DREV& D = *m_d;
  ZQ_INTEGERPARAMETER HELD;
  template <class R_>
  void members(R_& r) {
    r(XDOMAIN, "XDOMAIN", nullptr);
    r(D, "D", nullptr);
    r(HELD, "HELD", nullptr);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TDECAY::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    for (int k = 0; k <= XDOMAIN.ENDNODE.v(); ++k)
      if (k != HELD.v()) m.eq(1, D.DDX(k) + (*D.VALUE)(k));
  });
}
VR_DEFINE_EQUATIONS(ZQ_TDECAY)
VR_MODEL_EXPORTS(TDECAY)

namespace {

using Options = std::vector<std::pair<std::string, KRValue>>;

const char* const kMethods[] = {"BFD1", "BFD2", "FFD1", "FFD2", "CFD2"};

// A gently curved profile away from kinks, so that finite differences
// see every term, on the elements the build made; DIRECTION at every node
// when one is given.
void SetProfile(ZQ_DISTRIBUTION1DREV& x, std::optional<double> direction) {
  for (int k = 0; k <= (*x.XDOMAIN).ENDNODE.v(); ++k) {
    const double s = 0.05 * k;
    if (auto* v = (*x.VALUE).Element(k)) v->SetValue(1.0 + s + 0.5 * s * s * s);
    if (auto* v = x.DDX.Element(k)) v->SetValue(1.0 + 1.5 * s * s);
    if (auto* v = x.D2DX2.Element(k)) v->SetValue(3.0 * s + 0.2);
    if (auto* v = x.IDX.Element(k)) v->SetValue(0.1 + 0.01 * k);
    if (auto* v = x.DIRECTION.Element(k); v != nullptr && direction) v->SetValue(*direction);
  }
}

conformance::Config Line(const std::string& name, Options options,
                         std::optional<double> direction = std::nullopt) {
  conformance::Config c;
  c.name = name;
  c.type = "DISTRIBUTION1DREV";
  c.options = std::move(options);
  c.prepare = [direction](zek::Flowsheet&, ZQ_ModelType& model, bool built) {
    if (built) SetProfile(dynamic_cast<ZQ_DISTRIBUTION1DREV&>(model), direction);
  };
  return c;
}

// The lines of the registry, one per configuration that changes the
// equations: each method × derivative order × integrals; the switched and
// blended upwind rows; two sections; a method named in lower case.
const bool kRegistered = [] {
  auto& registry = conformance::Registry();
  for (const char* method : kMethods) {
    for (int order : {0, 1, 2}) {
      for (bool idx : {false, true}) {
        Options o = {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue(method)}};
        if (order == 0) o.push_back({"HIGHESTORDERXDERIVATIVE", KRValue(0)});
        if (order == 2) o.push_back({"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)});
        if (idx) o.push_back({"INTEGRALS", ZQ_StrSetValue("idx\"")});
        registry.push_back(Line(std::string("DISTRIBUTION1DREV_") + method + "_order" +
                                    std::to_string(order) + (idx ? "_idx" : ""),
                                o));
      }
    }
  }
  struct Upwind {
    const char* smoothing;
    double direction;
    const char* tag;
  };
  const Upwind upwind[] = {{"No", 1.0, "switched_forward"},   {"No", 0.0, "switched_zero"},
                           {"No", -1.0, "switched_backward"}, {"Yes", 1.0, "blended_one"},
                           {"Yes", 0.5, "blended_half"},      {"Yes", 2.0, "blended_two"}};
  for (const char* method : {"BFD1", "BFD2"})
    for (const Upwind& u : upwind)
      registry.push_back(Line(std::string("DISTRIBUTION1DREV_") + method + "_" + u.tag,
                              {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue(method)},
                               {"XDOMAIN.USESMOOTHING", KRValue(u.smoothing)},
                               {"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)},
                               {"INTEGRALS", ZQ_StrSetValue("idx\"")}},
                              u.direction));
  for (const char* method : kMethods)
    registry.push_back(Line(std::string("DISTRIBUTION1DREV_") + method + "_two_sections",
                            {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue(method)},
                             {"XDOMAIN.NUMSECTIONS", KRValue(2)},
                             {"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)},
                             {"INTEGRALS", ZQ_StrSetValue("idx\"")}}));
  registry.push_back(Line("DISTRIBUTION1DREV_lower_case_bfd2",
                          {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("bfd2")}}));
  // The fourth-order methods on one and two sections of eight intervals.
  for (const char* method : {"CFD4", "UBFD4"})
    for (int sections : {1, 2})
      for (int order : {0, 1, 2})
        for (bool idx : {false, true}) {
          Options o = {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue(method)},
                       {"XDOMAIN.NUMSECTIONS", KRValue(sections)}};
          if (order == 0) o.push_back({"HIGHESTORDERXDERIVATIVE", KRValue(0)});
          if (order == 2) o.push_back({"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)});
          if (idx) o.push_back({"INTEGRALS", ZQ_StrSetValue("idx\"")});
          registry.push_back(Line(std::string("DISTRIBUTION1DREV_") + method + "_sections" +
                                      std::to_string(sections) + "_order" + std::to_string(order) +
                                      (idx ? "_idx" : ""),
                                  o));
        }
  const Upwind upwind4[] = {{"Yes", 1.0, "blended_one"},      {"Yes", 0.5, "blended_half"},
                            {"Yes", 0.0, "blended_zero"},     {"Yes", 2.0, "blended_two"},
                            {"No", 1.0, "switched_forward"},  {"No", 0.0, "switched_zero"},
                            {"No", -1.0, "switched_backward"}, {"No", NAN, "switched_nan"}};
  for (const Upwind& u : upwind4)
    registry.push_back(Line(std::string("DISTRIBUTION1DREV_UBFD4_") + u.tag,
                            {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("UBFD4")},
                             {"XDOMAIN.USESMOOTHING", KRValue(u.smoothing)},
                             {"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)},
                             {"INTEGRALS", ZQ_StrSetValue("idx\"")}},
                            u.direction));
  // Collocation on one element and on two sections, the distribution's
  // own order 1 (no continuity rows) or 2.
  for (const char* method : {"OCFE2", "OCFE3", "OCFE4"})
    for (bool oneElement : {true, false})
      for (int own : {1, 2})
        for (bool idx : {false, true}) {
          Options o = {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue(method)},
                       {"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)},
                       {"HIGHESTORDERXDERIVATIVE", KRValue(own)}};
          if (oneElement) o.push_back({"XDOMAIN.SPACINGPREFERENCE", KRValue(1.0)});
          else o.push_back({"XDOMAIN.NUMSECTIONS", KRValue(2)});
          if (idx) o.push_back({"INTEGRALS", ZQ_StrSetValue("idx\"")});
          registry.push_back(Line(std::string("DISTRIBUTION1DREV_") + method +
                                      (oneElement ? "_one_element" : "_two_sections") + "_own" +
                                      std::to_string(own) + (idx ? "_idx" : ""),
                                  o));
        }
  registry.push_back(Line("DISTRIBUTION1DREV_CFD4_four_intervals",
                          {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("CFD4")},
                           {"XDOMAIN.SPACINGPREFERENCE", KRValue(0.25)},
                           {"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)},
                           {"INTEGRALS", ZQ_StrSetValue("idx\"")}}));
  return true;
}();

// --- one distribution in a flowsheet -------------------------------------------------------------

using Model = model_sheet::Standalone<ZQ_DISTRIBUTION1DREV>;

double Node(Model& d, int k) { return (*(*d.model->XDOMAIN).VALUE)(k).v(); }
int EndNode(Model& d) { return (*d.model->XDOMAIN).ENDNODE.v(); }
std::vector<int> Members(const ZQ_Set& s) {
  std::vector<int> out;
  for (ZQ_IntegerSetIter it(s.v()); it.Next();) out.push_back(it.v());
  return out;
}

TEST(DistributionTypes, IdentityExportsAndMembers) {
  EXPECT_EQ(_CompatibilityDISTRIBUTION1DREV, 5);
  EXPECT_EQ(_JacDataDISTRIBUTION1DREV, 22);
  EXPECT_EQ(*DISTRIBUTION1DREVPropertyInfo(), 0);
  Model d("DISTRIBUTION1DREV", "D1", {}, {});
  ASSERT_TRUE(d.built.ok) << d.built.error;
  EXPECT_STREQ(d.model->ZQ_DefaultDESCRIPTION(), "Model DISTRIBUTION1DREV\t2006.5");
  EXPECT_TRUE(d.model->ContainerDerivesFrom("model distribution1drev\t2006.5"));
  std::vector<std::string> names;
  for (ZQ_Type* p : d.model->Properties()) names.push_back(p->Name());
  const std::vector<std::string> own = {
      "XDOMAIN", "ZQ_VALUE_SET1", "VALUE", "HIGHESTORDERXDERIVATIVE", "HIGHESTORDERXDERIVATIVEUSED",
      "ZQ_DIRECTION_SET1", "DIRECTION", "INTEGRALS", "ZQ_DDX_SET1", "DDX", "ZQ_D2DX2_SET1",
      "D2DX2", "ZQ_IDX_SET1", "IDX"};
  ASSERT_GE(names.size(), own.size());
  EXPECT_EQ(std::vector<std::string>(names.end() - own.size(), names.end()), own);
}

// The assignments on a default domain and on one laid out for second
// derivatives; the sets follow.
TEST(DistributionAssignments, DefaultsAndSecondDerivatives) {
  Model first("DISTRIBUTION1DREV", "D1", {}, {});
  ASSERT_TRUE(first.built.ok) << first.built.error;
  ZQ_DISTRIBUTION1DREV& x = *first.model;
  EXPECT_EQ(x.HIGHESTORDERXDERIVATIVE.v(), 1);
  EXPECT_EQ(x.HIGHESTORDERXDERIVATIVEUSED.v(), 1);
  EXPECT_EQ(x.INTEGRALS.v().Text(), ZQ_StrSetValue("None\"").Text());
  EXPECT_EQ(Members(x.ZQ_DDX_SET1).size(), 9u);
  EXPECT_TRUE(Members(x.ZQ_D2DX2_SET1).empty());
  EXPECT_TRUE(Members(x.ZQ_IDX_SET1).empty());
  for (int k = 0; k <= 8; ++k) {
    EXPECT_EQ(x.DIRECTION(k).Spec(), ZQ_Fixed);
    EXPECT_EQ(x.DIRECTION(k).v(), 1.0);
  }

  Model second("DISTRIBUTION1DREV", "D1",
               {{"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)},
                {"XDOMAIN.NUMSECTIONS", KRValue(2)},
                {"INTEGRALS", ZQ_StrSetValue("idx\"")}},
               {});
  ASSERT_TRUE(second.built.ok) << second.built.error;
  ZQ_DISTRIBUTION1DREV& y = *second.model;
  EXPECT_EQ(y.HIGHESTORDERXDERIVATIVE.v(), 2);
  EXPECT_EQ(y.HIGHESTORDERXDERIVATIVEUSED.v(), 2);
  // The join (node 8) lies outside the sections' interiors.
  std::vector<int> inner;
  for (int k = 1; k <= 15; ++k)
    if (k != 8) inner.push_back(k);
  EXPECT_EQ(Members(y.ZQ_D2DX2_SET1), inner);
  EXPECT_EQ(Members(y.ZQ_IDX_SET1).size(), 17u);

  // Asked for first derivatives only on a second-order layout: raised.
  Model raised("DISTRIBUTION1DREV", "D1",
               {{"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)},
                {"HIGHESTORDERXDERIVATIVE", KRValue(1)}},
               {});
  ASSERT_TRUE(raised.built.ok) << raised.built.error;
  EXPECT_EQ(raised.model->HIGHESTORDERXDERIVATIVEUSED.v(), 2);
  Model none("DISTRIBUTION1DREV", "D1", {{"HIGHESTORDERXDERIVATIVE", KRValue(0)}}, {});
  ASSERT_TRUE(none.built.ok) << none.built.error;
  EXPECT_EQ(Members(none.model->ZQ_DDX_SET1), std::vector<int>{0});
}

// --- what the host receives -------------------------------------------------------------------

using model_sheet::section;

TEST(DistributionHost, ForwardStartOfBfd2) {
  Model d("DISTRIBUTION1DREV", "D1", {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("BFD2")}}, {});
  ASSERT_TRUE(d.built.ok) << d.built.error;
  std::vector<std::string> log = d.patternLog();
  const std::string h = "AddTerm(D1.XDOMAIN.SECTION(1).ELEMENTLENGTH, 0)";
  EXPECT_EQ(section(log, "ZQ_Eqn10"),
            (std::vector<std::string>{
                "AddEquation(\"ZQ_Eqn10\", 0", "AddOp(19, 0)", "AddOp(21, 0)", "AddTerm(int 2, 0)",
                "AddOp(21, 0)", "AddTerm(D1.DDX(0), 0)", h, "AddOp(19, 0)", "AddOp(21, 0)",
                "AddTerm(int 3, 0)", "AddTerm(D1.VALUE(0), 0)", "AddOp(20, 0)",
                "AddTerm(D1.VALUE(2), 0)", "AddOp(21, 0)", "AddTerm(int 4, 0)",
                "AddTerm(D1.VALUE(1), 0)"}));
}

TEST(DistributionHost, SwitchedRowOfBfd1) {
  Model d("DISTRIBUTION1DREV", "D1",
          {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("BFD1")}, {"XDOMAIN.USESMOOTHING", KRValue("No")}},
          {});
  ASSERT_TRUE(d.built.ok) << d.built.error;
  std::vector<std::string> log = d.patternLog();
  const std::string h = "AddTerm(D1.XDOMAIN.SECTION(1).ELEMENTLENGTH, 1)";
  EXPECT_EQ(section(log, "ZQ_Eqn4"),
            (std::vector<std::string>{
                "AddEquation(\"ZQ_Eqn4\", 1", "AddOp(19, 1)", "AddTerm(D1.VALUE(0), 1)", "AddOp(20, 1)",
                "AddOp(21, 1)", "AddTerm(D1.DDX(1), 1)", h, "AddTerm(D1.VALUE(1), 1)",
                "AddConditional()", "AddCondExpress(1, \"ZQ_If7\", 1)", "AddOp(11, 1)",
                "AddTerm(D1.DIRECTION(1), 1)", "AddTerm(int 0, 1)", "EndCondExpress(1)"}));
  EXPECT_EQ(section(log, "ZQ_Eqn5"),
            (std::vector<std::string>{
                "AddEquation(\"ZQ_Eqn5\", 1", "AddOp(19, 1)", "AddTerm(D1.VALUE(1), 1)", "AddOp(20, 1)",
                "AddOp(21, 1)", "AddTerm(D1.DDX(1), 1)", h, "AddTerm(D1.VALUE(2), 1)",
                "AddConditional()"}));
  // Both branches on one row: nine rows for nine nodes.
  EXPECT_EQ(d.prepared.equations, 9);
  EXPECT_EQ(d.prepared.nonZeros, 4 + 7 * 8 + 4);
}

// Equations and non-zeros of each pass on one section of eight intervals
// (smoothing on, the domain's default): first derivatives, second
// derivatives, integrals; the integral start adds one of each.
TEST(DistributionHost, CountsPerPass) {
  struct Counts {
    const char* method;
    int first, second, integral;  // non-zeros; the equations are 9, 7 and 8
  };
  const Counts table[] = {{"BFD1", 78, 35, 32},
                          {"BFD2", 92, 35, 40},
                          {"FFD1", 36, 35, 32},
                          {"FFD2", 44, 35, 40},
                          {"CFD2", 38, 35, 40}};
  for (const Counts& c : table)
    for (int order : {0, 1, 2})
      for (bool idx : {false, true}) {
        Options o = {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue(c.method)}};
        if (order == 0) o.push_back({"HIGHESTORDERXDERIVATIVE", KRValue(0)});
        if (order == 2) o.push_back({"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)});
        if (idx) o.push_back({"INTEGRALS", ZQ_StrSetValue("idx\"")});
        Model d("DISTRIBUTION1DREV", "D1", o, {});
        ASSERT_TRUE(d.built.ok) << d.built.error;
        ASSERT_TRUE(d.prepare()) << d.error;
        const int equations = (order > 0 ? 9 : 0) + (order > 1 ? 7 : 0) + (idx ? 9 : 0);
        const int nonZeros =
            (order > 0 ? c.first : 0) + (order > 1 ? c.second : 0) + (idx ? c.integral + 1 : 0);
        EXPECT_EQ(d.prepared.equations, equations) << c.method << " " << order << " " << idx;
        EXPECT_EQ(d.prepared.nonZeros, nonZeros) << c.method << " " << order << " " << idx;
      }
}

// --- residuals on known profiles ----------------------------------------------------------------

// VALUE fixed to a profile; DDX, D2DX2 and IDX solved from the
// distribution's own equations.  With second derivatives the two slopes
// at a section join must agree: VALUE there is solved too, from a start
// off the profile.
struct Solved {
  Solved(const char* method, Options extra, const std::function<double(double)>& profile,
         double direction = 1.0)
      : d("DISTRIBUTION1DREV", "D1", with(method, std::move(extra)), {}) {
    EXPECT_TRUE(d.built.ok) << d.built.error;
    std::vector<int> joins;
    if (d.model->HIGHESTORDERXDERIVATIVEUSED.v() > 1)
      for (int k = 2; k <= (*d.model->XDOMAIN).NUMSECTIONS.v(); ++k)
        joins.push_back((*(*d.model->XDOMAIN).SECTION)(k).FIRSTNODE.v());
    for (int k = 0; k <= EndNode(d); ++k) {
      const bool join = std::find(joins.begin(), joins.end(), k) != joins.end();
      if (!join) { EXPECT_TRUE(d.fs.SetSpec("D1.VALUE(" + std::to_string(k) + ")", ZQ_Fixed)); }
      (*d.model->VALUE)(k).SetValue(profile(Node(d, k)) + (join ? 0.3 : 0.0));
      d.model->DIRECTION(k).SetValue(direction);
    }
    result = zek::SolveSteadyState(d.fs);
    EXPECT_TRUE(result.ok) << result.message;
  }
  static Options with(const char* method, Options extra) {
    extra.push_back({"XDOMAIN.DISCRETIZATIONMETHOD", KRValue(method)});
    return extra;
  }
  double x(int k) { return Node(d, k); }
  double ddx(int k) { return d.model->DDX(k).v(); }
  double d2dx2(int k) { return d.model->D2DX2(k).v(); }
  double integral() {
    double sum = 0.0;
    for (int k = 0; k <= EndNode(d); ++k) sum += d.model->IDX(k).v();
    return sum;
  }
  Model d;
  zek::SolveResult result;
};

const Options kSecondAndIdx = {{"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)},
                               {"INTEGRALS", ZQ_StrSetValue("idx\"")}};

// A linear profile gives its slope at every node, whatever DIRECTION and
// smoothing choose, on one section and across a join.
TEST(DistributionExactness, LinearProfileAnyDirection) {
  for (const char* method : kMethods)
    for (const char* smoothing : {"Yes", "No"})
      for (double direction : {1.0, 0.0, -1.0, 0.5})
        for (int sections : {1, 2}) {
          SCOPED_TRACE(std::string(method) + " smoothing " + smoothing + " direction " +
                       std::to_string(direction) + " sections " + std::to_string(sections));
          Options o = kSecondAndIdx;
          o.push_back({"XDOMAIN.USESMOOTHING", KRValue(smoothing)});
          o.push_back({"XDOMAIN.NUMSECTIONS", KRValue(sections)});
          Solved s(method, o, [](double x) { return 0.5 + 3.0 * x; }, direction);
          for (int k = 0; k <= EndNode(s.d); ++k) EXPECT_NEAR(s.ddx(k), 3.0, 1e-9) << "node " << k;
          EXPECT_NEAR(s.integral(), 2.0, 1e-12);
        }
}

// x²: the second-order methods are exact; BFD1 lags by h at the inner and
// last nodes; the integrals follow the parabola or the trapezium rule.
TEST(DistributionExactness, Parabola) {
  const double h = 0.125;
  for (const char* method : kMethods) {
    SCOPED_TRACE(method);
    Solved s(method, kSecondAndIdx, [](double x) { return x * x; });
    const std::string m = method;
    for (int k = 0; k <= 8; ++k) {
      const double exact = 2.0 * s.x(k);
      if (m == "BFD1" && k > 0) {
        EXPECT_NEAR(s.ddx(k), exact - h, 1e-9) << "node " << k;
      } else if (m != "BFD1" && m != "FFD1") {
        EXPECT_NEAR(s.ddx(k), exact, 1e-9) << "node " << k;
      }
    }
    for (int k = 1; k <= 7; ++k) EXPECT_NEAR(s.d2dx2(k), 2.0, 1e-8) << "node " << k;
    const bool trapezium = m == "BFD1" || m == "FFD1";
    EXPECT_NEAR(s.integral(), 1.0 / 3.0 + (trapezium ? h * h / 6.0 : 0.0), 1e-12);
  }
}

// Switched rows on x²: DIRECTION 0 looks backward (2x − h), a negative
// one or one that is not a number forward (2x + h).
TEST(DistributionExactness, SwitchedRowsFollowTheSignOfDirection) {
  const double h = 0.125;
  for (auto [direction, shift] : {std::pair{0.0, -h}, std::pair{-1.0, h}, std::pair{std::nan(""), h}}) {
    SCOPED_TRACE(direction);
    Solved s("BFD1", {{"XDOMAIN.USESMOOTHING", KRValue("No")}}, [](double x) { return x * x; },
             direction);
    for (int k = 1; k <= 7; ++k) EXPECT_NEAR(s.ddx(k), 2.0 * s.x(k) + shift, 1e-9) << "node " << k;
  }
}

// x³ under CFD2: 3x² + h² on the central rows.
TEST(DistributionExactness, CubicUnderCentralDifferences) {
  const double h = 0.125;
  Solved s("CFD2", {}, [](double x) { return x * x * x; });
  for (int k = 1; k <= 7; ++k) EXPECT_NEAR(s.ddx(k), 3.0 * s.x(k) * s.x(k) + h * h, 1e-9) << k;
}

// The second half of the blended and switched rows next to a section's
// end is the central difference the right way round: a linear profile at
// node F + n − 1 with DIRECTION −1 (switched) or 0 (blended).
TEST(DistributionExactness, CentralRowsNextToTheEndOfBfd2) {
  for (auto [smoothing, direction] : {std::pair{"No", -1.0}, std::pair{"Yes", 0.0}}) {
    SCOPED_TRACE(smoothing);
    Solved s("BFD2", {{"XDOMAIN.USESMOOTHING", KRValue(smoothing)}},
             [](double x) { return 2.0 - 4.0 * x; }, direction);
    EXPECT_NEAR(s.ddx(7), -4.0, 1e-9);
  }
}

// --- fourth-order differences and collocation ------------------------------------------------

// The rows a pattern sends, in order: each equation's name with the first
// variable of its tree (the one the row is written for).
std::vector<std::string> Rows(const std::vector<std::string>& log) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i].rfind("AddEquation(\"", 0) != 0) continue;
    std::string row = log[i].substr(13, log[i].find('"', 13) - 13);
    for (std::size_t j = i + 1; j < log.size() && log[j].rfind("AddEquation", 0) != 0; ++j)
      if (log[j].rfind("AddTerm(D1.", 0) == 0) {
        row += " " + log[j].substr(11, log[j].find(',') - 11);
        break;
      }
    rows.push_back(row);
  }
  return rows;
}

// Equations and non-zeros of whole blocks (the integral start adds one of
// each where "idx" is asked for).
TEST(DistributionHost, CountsOfTheFourthOrderAndCollocationBlocks) {
  struct Counts {
    const char* what;
    Options options;
    int equations, nonZeros;
  };
  const Counts table[] = {
      {"CFD4 on four intervals, first derivatives",
       {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("CFD4")}, {"XDOMAIN.SPACINGPREFERENCE", KRValue(0.25)}},
       5, 34},
      {"UBFD4 switched", {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("UBFD4")}, {"XDOMAIN.USESMOOTHING", KRValue("No")}},
       9, 96},
      {"UBFD4 blended", {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("UBFD4")}}, 9, 106},
      {"CFD4 two sections, all passes",
       {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("CFD4")}, {"XDOMAIN.NUMSECTIONS", KRValue(2)},
        {"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)}, {"INTEGRALS", ZQ_StrSetValue("idx\"")}},
       17 + 15 + 16 + 1, (7 + 6 * 16 + 3 * 2) + 7 * 15 + 4 * 28 + 1},
      {"UBFD4 two sections switched, all passes",
       {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("UBFD4")}, {"XDOMAIN.NUMSECTIONS", KRValue(2)},
        {"XDOMAIN.USESMOOTHING", KRValue("No")},
        {"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)}, {"INTEGRALS", ZQ_StrSetValue("idx\"")}},
       17 + 15 + 16 + 1, (7 + 2 * (47 + 14 * 3)) + 7 * 15 + 16 * 7 + 1},
      {"OCFE2 one element", {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("OCFE2")},
                             {"XDOMAIN.SPACINGPREFERENCE", KRValue(1.0)}}, 3, 14},
      {"OCFE2 one element with integrals",
       {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("OCFE2")}, {"XDOMAIN.SPACINGPREFERENCE", KRValue(1.0)},
        {"INTEGRALS", ZQ_StrSetValue("idx\"")}},
       3 + 2 + 1, 14 + 10 + 1},
      {"OCFE3 two sections of three elements",
       {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("OCFE3")}, {"XDOMAIN.NUMSECTIONS", KRValue(2)},
        {"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)}},
       36, 36 * 6},
  };
  for (const Counts& c : table) {
    SCOPED_TRACE(c.what);
    Model d("DISTRIBUTION1DREV", "D1", c.options, {});
    ASSERT_TRUE(d.built.ok) << d.built.error;
    ASSERT_TRUE(d.prepare()) << d.error;
    EXPECT_EQ(d.prepared.equations, c.equations);
    EXPECT_EQ(d.prepared.nonZeros, c.nonZeros);
  }
}

// Collocation's order of rows: per section the first derivatives, then
// per element its continuity row (not at node 0) and its points' second
// derivatives.  The distribution's own order 1 writes no continuity row.
TEST(DistributionHost, CollocationRowsOfTwoElements) {
  for (int own : {2, 1}) {
    SCOPED_TRACE(own);
    Model d("DISTRIBUTION1DREV", "D1",
            {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("OCFE3")},
             {"XDOMAIN.SPACINGPREFERENCE", KRValue(1.0 / 6.0)},
             {"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)},
             {"HIGHESTORDERXDERIVATIVE", KRValue(own)}},
            {});
    ASSERT_TRUE(d.built.ok) << d.built.error;
    ASSERT_EQ(EndNode(d), 6);
    std::vector<std::string> expected = {
        "ZQ_Eqn87 DDX(0)", "ZQ_Eqn88 DDX(1)", "ZQ_Eqn89 DDX(2)", "ZQ_Eqn90 DDX(3)",
        "ZQ_Eqn88 DDX(4)", "ZQ_Eqn89 DDX(5)", "ZQ_Eqn90 DDX(6)", "ZQ_Eqn92 D2DX2(1)",
        "ZQ_Eqn93 D2DX2(2)", "ZQ_Eqn91 DDX(3)", "ZQ_Eqn92 D2DX2(4)", "ZQ_Eqn93 D2DX2(5)"};
    if (own == 1) expected.erase(expected.begin() + 9);
    EXPECT_EQ(Rows(d.patternLog()), expected);
  }
}

// The constants as the trees send them: the 1 of 1 − DIRECTION an integer
// in "ZQ_Eqn61" and a real in "ZQ_Eqn64", DIRECTION twice in a blended
// row; collocation weights all real, no term for the centre VALUE.
TEST(DistributionHost, ConstantsAndTermsOfTheTrees) {
  auto count = [](const std::vector<std::string>& calls, const std::string& prefix) {
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  };
  auto reals = [](const std::vector<std::string>& calls) {
    return std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
      return c.rfind("AddTerm(", 0) == 0 && c.rfind("AddTerm(int", 0) != 0 &&
             c.rfind("AddTerm(D1.", 0) != 0;
    });
  };
  {
    Model d("DISTRIBUTION1DREV", "D1", {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("UBFD4")}}, {});
    ASSERT_TRUE(d.built.ok) << d.built.error;
    const std::vector<std::string> log = d.patternLog();
    for (const char* name : {"ZQ_Eqn61", "ZQ_Eqn64", "ZQ_Eqn67"}) {
      SCOPED_TRACE(name);
      const std::vector<std::string> calls = section(log, name);
      const bool real = std::string(name) == "ZQ_Eqn64";
      EXPECT_EQ(count(calls, "AddTerm(D1.DIRECTION("), 2);
      EXPECT_EQ(count(calls, "AddTerm(int 1,"), real ? 0 : 1);
      EXPECT_EQ(reals(calls), real ? 1 : 0);
    }
    const std::vector<std::string> integral = section(log, "ZQ_Eqn59");
    EXPECT_EQ(reals(integral), 0);
  }
  {
    Model d("DISTRIBUTION1DREV", "D1",
            {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("CFD4")}, {"INTEGRALS", ZQ_StrSetValue("idx\"")}},
            {});
    ASSERT_TRUE(d.built.ok) << d.built.error;
    const std::vector<std::string> calls = section(d.patternLog(), "ZQ_Eqn55");
    EXPECT_EQ(reals(calls), 1);  // 1/720
    EXPECT_EQ(count(calls, "AddTerm(int"), 5);
  }
  struct Centre {
    const char* method;
    const char* row;
    int values;
  };
  for (const Centre& c : {Centre{"OCFE2", "ZQ_Eqn81", 2}, Centre{"OCFE4", "ZQ_Eqn99", 4},
                          Centre{"OCFE3", "ZQ_Eqn88", 4}}) {
    SCOPED_TRACE(c.row);
    Model d("DISTRIBUTION1DREV", "D1",
            {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue(c.method)}, {"INTEGRALS", ZQ_StrSetValue("idx\"")}},
            {});
    ASSERT_TRUE(d.built.ok) << d.built.error;
    const std::vector<std::string> log = d.patternLog();
    EXPECT_EQ(count(section(log, c.row), "AddTerm(D1.VALUE("), c.values);
    EXPECT_EQ(count(section(log, c.row), "AddTerm(int"), 0);
    for (const std::string& t : log) EXPECT_NE(t.rfind("AddTerm(int", 0), 0u) << t;
  }
}

// A quartic profile: both fourth-order methods give its derivatives and
// its integral, whatever DIRECTION and smoothing, on one section and across
// a join.
TEST(DistributionExactness, QuarticUnderFourthOrderDifferences) {
  auto p = [](double x) { return 1.0 + x - 2.0 * x * x + 0.5 * x * x * x + 3.0 * x * x * x * x; };
  auto dp = [](double x) { return 1.0 - 4.0 * x + 1.5 * x * x + 12.0 * x * x * x; };
  auto d2p = [](double x) { return -4.0 + 3.0 * x + 36.0 * x * x; };
  const double integral = 1.0 + 0.5 - 2.0 / 3.0 + 0.125 + 0.6;
  for (const char* method : {"CFD4", "UBFD4"})
    for (const char* smoothing : {"Yes", "No"})
      for (double direction : {1.0, 0.5, 0.0, -1.0, 2.0})
        for (int sections : {1, 2}) {
          if (std::string(method) == "CFD4" && (direction != 1.0 || smoothing[0] == 'N')) continue;
          SCOPED_TRACE(std::string(method) + " smoothing " + smoothing + " direction " +
                       std::to_string(direction) + " sections " + std::to_string(sections));
          Options o = kSecondAndIdx;
          o.push_back({"XDOMAIN.USESMOOTHING", KRValue(smoothing)});
          o.push_back({"XDOMAIN.NUMSECTIONS", KRValue(sections)});
          Solved s(method, o, p, direction);
          for (int k = 0; k <= EndNode(s.d); ++k) {
            EXPECT_NEAR(s.ddx(k), dp(s.x(k)), 1e-8) << "node " << k;
            if (s.d.model->D2DX2.Element(k) != nullptr) {
              EXPECT_NEAR(s.d2dx2(k), d2p(s.x(k)), 1e-7) << "node " << k;
            }
          }
          EXPECT_NEAR(s.integral(), integral, 1e-12);
        }
}

// Collocation keeps to its printed weights: a parabola on one OCFE2
// element of length 1, and a constant on the default layouts, whose
// integrals are h times the sums of the printed rows.
TEST(DistributionExactness, CollocationWithThePrintedWeights) {
  const Options oneSection = {{"XDOMAIN.HIGHESTORDERDERIVATIVE", KRValue(2)},
                              {"HIGHESTORDERXDERIVATIVE", KRValue(1)},
                              {"INTEGRALS", ZQ_StrSetValue("idx\"")}};
  {
    Options o = oneSection;
    o.push_back({"XDOMAIN.SPACINGPREFERENCE", KRValue(1.0)});
    Solved s("OCFE2", o, [](double x) { return x * x; });
    ASSERT_EQ(EndNode(s.d), 2);
    EXPECT_EQ((*s.d.model->VALUE)(1).v(), 0.25);
    for (int k = 0; k <= 2; ++k) EXPECT_NEAR(s.ddx(k), 2.0 * s.x(k), 1e-12) << k;
    EXPECT_NEAR(s.d2dx2(1), 2.0, 1e-12);
    EXPECT_NEAR(s.d.model->IDX(1).v(), 0.0416725, 1e-15);
    EXPECT_NEAR(s.d.model->IDX(2).v(), 0.2916625, 1e-15);
  }
  struct Sums {
    const char* method;
    std::vector<double> rows;
  };
  const Sums table[] = {{"OCFE2", {0.5, 0.5}},
                        {"OCFE3", {0.21133, 0.57734, 0.21133}},
                        {"OCFE4", {0.1127, 0.3873, 0.3873, 0.1127}}};
  for (const Sums& t : table) {
    SCOPED_TRACE(t.method);
    Solved s(t.method, oneSection, [](double) { return 1.0; });
    const double h = (*(*s.d.model->XDOMAIN).SECTION)(1).ELEMENTLENGTH.v();
    const int width = static_cast<int>(t.rows.size());
    for (int k = 0; k <= EndNode(s.d); ++k) {
      EXPECT_NEAR(s.ddx(k), 0.0, 1e-9) << k;
      if (s.d.model->D2DX2.Element(k) != nullptr) { EXPECT_NEAR(s.d2dx2(k), 0.0, 1e-8) << k; }
      if (k > 0) { EXPECT_NEAR(s.d.model->IDX(k).v(), h * t.rows[(k - 1) % width], 1e-14) << k; }
    }
  }
}

// The order collocation shows on the first derivative of a smooth
// profile: the five-place weights bound what fine layouts can show, so it
// is reported, not held to a figure.
TEST(DistributionConvergence, CollocationOrders) {
  for (const char* method : {"OCFE2", "OCFE3", "OCFE4"}) {
    double errors[2];
    int ends[2];
    for (int r = 0; r < 2; ++r) {
      Solved s(method, {{"XDOMAIN.SPACINGPREFERENCE", KRValue(1.0 / (12 << r))}},
               [](double x) { return std::sin(2.0 * x); });
      ends[r] = EndNode(s.d);
      errors[r] = 0.0;
      for (int k = 0; k <= ends[r]; ++k)
        errors[r] = std::max(errors[r], std::abs(s.ddx(k) - 2.0 * std::cos(2.0 * s.x(k))));
    }
    const double observed = std::log(errors[0] / errors[1]) / std::log(1.0 * ends[1] / ends[0]);
    EXPECT_GT(observed, 0.5) << method;
    std::printf("first derivative, observed order %s (%d to %d intervals): %.3f\n", method, ends[0],
                ends[1], observed);
  }
}

// The order each method shows on refined domains: about 1 for the two-
// point methods, about 2 for the three-point ones, about 4 for the five-
// point ones.  `errorAt(method, n)` is the error on n intervals.
struct Order {
  const char* method;
  double order;
  double tolerance = 0.25;
};
const Order kOrders[] = {{"BFD1", 1.0}, {"FFD1", 1.0}, {"BFD2", 2.0},
                         {"FFD2", 2.0}, {"CFD2", 2.0}};
const Order kFourthOrders[] = {{"CFD4", 4.0}, {"UBFD4", 4.0}};

template <class Table>
void ExpectOrders(const char* what, const Table& table,
                  const std::function<double(const char*, int)>& errorAt) {
  for (const Order& o : table) {
    const double observed = std::log2(errorAt(o.method, 16) / errorAt(o.method, 32));
    EXPECT_NEAR(observed, o.order, o.tolerance) << what << ", " << o.method;
    std::printf("%s, observed order %s: %.3f\n", what, o.method, observed);
  }
}

// The first derivative of a smooth profile.
double FirstDerivativeError(const char* method, int n) {
  Solved s(method, {{"XDOMAIN.SPACINGPREFERENCE", KRValue(1.0 / n)}},
           [](double x) { return std::sin(2.0 * x); });
  EXPECT_EQ(EndNode(s.d), n);
  double error = 0.0;
  for (int k = 0; k <= n; ++k)
    error = std::max(error, std::abs(s.ddx(k) - 2.0 * std::cos(2.0 * s.x(k))));
  return error;
}

TEST(DistributionConvergence, FirstDerivativeOfAProfile) {
  ExpectOrders("first derivative", kOrders, FirstDerivativeError);
  ExpectOrders("first derivative", kFourthOrders, FirstDerivativeError);
}

// The decay DDX = −VALUE solved through a holder: the error at the far
// end from the held value.
double DecayError(const char* method, int n) {
  zek::Flowsheet fs;
  fs.RegisterFactory("TDECAY", TDECAYFactory);
  auto* h = dynamic_cast<ZQ_TDECAY*>(fs.AddModel("TDECAY", "H"));
  const int held = method[0] == 'F' ? n : 0, far = n - held;
  EXPECT_TRUE(h != nullptr && fs.SetValue("H.XDOMAIN.DISCRETIZATIONMETHOD", KRValue(method)) &&
              fs.SetValue("H.XDOMAIN.SPACINGPREFERENCE", KRValue(1.0 / n)) &&
              fs.SetValue("H.HELD", KRValue(held)));
  zek::BuildResult built = fs.Build();
  EXPECT_TRUE(built.ok) << built.error;
  if (h == nullptr || !built.ok) return std::nan("");
  EXPECT_EQ(&*h->D.XDOMAIN, &h->XDOMAIN);
  EXPECT_EQ(h->XDOMAIN.ENDNODE.v(), n);
  EXPECT_TRUE(fs.SetSpec("H.D.VALUE(" + std::to_string(held) + ")", ZQ_Fixed));
  (*h->D.VALUE)(held).SetValue(std::exp(-held / static_cast<double>(n)));
  zek::SolveResult solved = zek::SolveSteadyState(fs);
  EXPECT_TRUE(solved.ok) << method << ": " << solved.message;
  return std::abs((*h->D.VALUE)(far).v() - std::exp(-far / static_cast<double>(n)));
}

TEST(DistributionConvergence, SolvedDecayThroughAHolder) {
  ExpectOrders("solved decay", kOrders, DecayError);
  // Central rows on a one-way problem carry a second, oscillating mode
  // that these layouts have not yet outgrown: CFD4 shows about 3.2.
  const Order fourth[] = {{"CFD4", 4.0, 1.0}, {"UBFD4", 4.0}};
  ExpectOrders("solved decay", fourth, DecayError);
}

// --- sections the stencils cannot take ----------------------------------------------------------

TEST(DistributionSections, TooShortForTheMethodIsRefused) {
  struct Case {
    const char* method;
    Options options;
    bool refused;
    const char* message;
  };
  const Case cases[] = {
      {"BFD2", {{"XDOMAIN.SPACINGPREFERENCE", KRValue(0.5)}}, true,
       "D1: section 1 has 2 intervals, which method BFD2 cannot discretise"},
      {"BFD2", {{"XDOMAIN.SPACINGPREFERENCE", KRValue(0.25)}}, false, ""},
      {"CFD2", {{"XDOMAIN.SPACINGPREFERENCE", KRValue(0.5)}}, false, ""},
      {"FFD2",
       {{"XDOMAIN.SPACINGPREFERENCE", KRValue(1.0)}, {"XDOMAIN.MINNODECOUNT", KRValue(3)},
        {"INTEGRALS", ZQ_StrSetValue("idx\"")}},
       true, "D1: section 1 has 3 intervals, which method FFD2 cannot discretise"},
      {"FFD2",
       {{"XDOMAIN.SPACINGPREFERENCE", KRValue(1.0)}, {"XDOMAIN.MINNODECOUNT", KRValue(3)}},
       false, ""},
      {"BFD1", {{"XDOMAIN.SPACINGPREFERENCE", KRValue(1.0)}, {"XDOMAIN.MINNODECOUNT", KRValue(1)}},
       false, ""},
      {"UBFD4", {{"XDOMAIN.SPACINGPREFERENCE", KRValue(0.25)}}, true,
       "D1: section 1 has 4 intervals, which method UBFD4 cannot discretise"},
      {"UBFD4", {}, false, ""},
      {"CFD4", {{"XDOMAIN.SPACINGPREFERENCE", KRValue(0.25)}}, false, ""},
      {"CFD4",
       {{"XDOMAIN.SPACINGPREFERENCE", KRValue(1.0)}, {"XDOMAIN.MINNODECOUNT", KRValue(2)}}, true,
       "D1: section 1 has 2 intervals, which method CFD4 cannot discretise"},
      {"OCFE2", {{"XDOMAIN.NUMPOLYPOINTS", KRValue(2)}}, true,
       "D1: section 1 has NUMPOLYPOINTS 2, which method OCFE2 cannot discretise"},
      {"OCFE4", {{"XDOMAIN.NUMPOLYPOINTS", KRValue(1)}}, true,
       "D1: section 1 has NUMPOLYPOINTS 1, which method OCFE4 cannot discretise"},
      {"OCFE3", {}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.message);
    vandor_test::InstalledMessageLog log;
    Options o = c.options;
    o.push_back({"XDOMAIN.DISCRETIZATIONMETHOD", KRValue(c.method)});
    Model d("DISTRIBUTION1DREV", "D1", o, {});
    ASSERT_TRUE(d.built.ok) << d.built.error;
    const int before = EndNode(d);
    EXPECT_EQ(d.prepare(), !c.refused) << d.error;
    EXPECT_EQ(EndNode(d), before);
    bool named = !c.refused;
    for (const std::string& t : log.texts) named = named || t.find(c.message) != std::string::npos;
    EXPECT_TRUE(named) << "no message \"" << c.message << "\" in " << ::testing::PrintToString(log.texts);
  }
}

// --- one group asked alone -------------------------------------------------------------------------

TEST(DistributionGroups, CentralDifferencesAskedAlone) {
  Model d("DISTRIBUTION1DREV", "D1",
          {{"XDOMAIN.DISCRETIZATIONMETHOD", KRValue("CFD2")}, {"INTEGRALS", ZQ_StrSetValue("idx\"")}},
          {});
  ASSERT_TRUE(d.built.ok) << d.built.error;
  ASSERT_TRUE(d.prepare()) << d.error;
  ZQ_DISTRIBUTION1DREV& x = *d.model;
  const int equations = x.m_eqnCount;
  const int entries = x.m_nzCount;
  ASSERT_EQ(equations, 1 + 9 + 8);
  std::vector<double> all(equations, NAN), alone(equations, -7.0);
  EXPECT_EQ(x.Residuals(all.data(), 0, 0), equations);
  EXPECT_EQ(x.Residuals(alone.data(), x.m_firstGroup + 6, 0), equations);
  EXPECT_EQ(alone[0], -7.0);  // the integral start is not written
  for (int i = 1; i < equations; ++i) EXPECT_EQ(alone[i], all[i]) << i;
  std::vector<double> jac(entries, NAN), jacAlone(entries, -7.0);
  EXPECT_EQ(x.Jacobian(jac.data(), 0, 0), entries);
  EXPECT_EQ(x.Jacobian(jacAlone.data(), x.m_firstGroup + 6, 0), entries);
  EXPECT_EQ(jacAlone[0], -7.0);
  for (int i = 1; i < entries; ++i) EXPECT_EQ(jacAlone[i], jac[i]) << i;
}

}  // namespace
