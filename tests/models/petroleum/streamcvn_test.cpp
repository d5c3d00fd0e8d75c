// Stripper stream MATERIALSTREAMCVN: conformance with no port, one port and
// both ports connected under each flow branch (the specified flows fixed or
// joined to a signal), on both sides of the inlet fractions' sum of 1; the
// equation set each state chooses; a solve checked by hand; the unknown
// fraction's term and entries at, below and above a sum of 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "models/petroleum/streamcvn.h"
#include "platform/base/components.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_tests.h"

extern "C" ZQ_ModelType* MATERIALSTREAMCVNFactory();

namespace {

const char* const kBT = "BENZENE\"TOLUENE\"";
using Stubs = std::vector<std::pair<std::string, std::string>>;
const Stubs kBoth = {{"IN_F", ""}, {"OUT_P", ""}};
// Inlet fractions summing to 0.9 (the unknown part counts) or to 1.1.
std::vector<std::pair<std::string, double>> Inlet(double benzene, double toluene) {
  return {{"IN_F.Z(\"BENZENE\")", benzene}, {"IN_F.Z(\"TOLUENE\")", toluene},
          {"IN_F.V", 0.1},    {"IN_F.FRAC", 0.8}, {"IN_F.F", 10.0}, {"FR", 9.0},
          {"FMR", 700.0},     {"F", 8.0},         {"FM", 650.0},    {"RHO", 9.0},
          {"ZN(\"BENZENE\")", 0.45}, {"ZN(\"TOLUENE\")", 0.55}, {"ZMN(\"BENZENE\")", 0.4}};
}
const auto kBelow = Inlet(0.4, 0.5);
const auto kAbove = Inlet(0.5, 0.6);

// A fixed specified flow, or a signal from a second stream joined to it.
std::function<void(zek::Flowsheet&, ZQ_ModelType&, bool)> Fixed(const char* member) {
  return [member](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (!built) fs.SetSpec(std::string("M.") + member, ZQ_Fixed);
  };
}
std::function<void(zek::Flowsheet&, ZQ_ModelType&, bool)> Signal(const char* member) {
  return [member](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (built) return;
    fs.AddModel("MATERIALSTREAMCVN", "SIG");
    fs.ConnectSignal("SIG.F", std::string("M.") + member);
  };
}

#define STREAM_CASE(NAME, ...)                                                        \
  VR_CONFORMANCE(MATERIALSTREAMCVN_##NAME,                                            \
                 {.type = "MATERIALSTREAMCVN", .factory = MATERIALSTREAMCVNFactory,   \
                  .components = kBT, __VA_ARGS__})
STREAM_CASE(unconnected, .values = kBelow);
STREAM_CASE(mole_fixed_below, .stubs = kBoth, .values = kBelow, .prepare = Fixed("FR"));
STREAM_CASE(mole_fixed_above, .stubs = kBoth, .values = kAbove, .prepare = Fixed("FR"));
STREAM_CASE(mass_fixed_below, .stubs = kBoth, .values = kBelow, .prepare = Fixed("FMR"));
STREAM_CASE(free_above, .stubs = kBoth, .values = kAbove);
STREAM_CASE(mole_signal, .stubs = kBoth, .values = kBelow, .prepare = Signal("FR"));
STREAM_CASE(mass_signal, .stubs = kBoth, .values = kAbove, .prepare = Signal("FMR"));
STREAM_CASE(outlet_only, .stubs = {{"OUT_P", ""}}, .values = kBelow);
#undef STREAM_CASE

struct Stream {
  zek::Flowsheet fs;
  ZQ_MATERIALSTREAMCVN* s = nullptr;
  Stream(const Stubs& stubs, const std::vector<const char*>& fixed = {}) {
    fs.SetComponents("Default", kBT);
    s = vandor_test::AddModel<ZQ_MATERIALSTREAMCVN>(fs, "MATERIALSTREAMCVN",
                                                     MATERIALSTREAMCVNFactory, "S");
    for (const auto& [port, name] : stubs) fs.ConnectStub("S." + port, name);
    for (const char* path : fixed) fs.SetSpec(std::string("S.") + path, ZQ_Fixed);
    zek::BuildResult r = fs.Build();
    EXPECT_TRUE(r.ok) << r.error;
  }
};

double Weight(const char* component) { return ferrant::FindComponent(component)->mw; }

// The ports and the specifications choose the equation set afresh.
TEST(MaterialStreamCvn, EquationSetFollowsPortsAndSpecifications) {
  struct Case {
    Stubs stubs;
    std::vector<const char*> fixed;
    int equations;
    std::vector<const char*> present, absent;
  };
  const Case cases[] = {
      {{}, {}, 0, {}, {"ZQ_Eqn1"}},
      {{{"OUT_P", ""}}, {}, 23, {"ZQ_Eqn10", "ZQ_Eqn11", "ZQ_Eqn20"}, {"ZQ_Eqn6", "ZQ_Eqn8"}},
      {kBoth, {"FR", "FMR"}, 23, {"ZQ_Eqn6", "ZQ_Eqn7"}, {"ZQ_Eqn8", "ZQ_Eqn10"}},
      {kBoth, {"FMR"}, 23, {"ZQ_Eqn8", "ZQ_Eqn9"}, {"ZQ_Eqn6", "ZQ_Eqn10"}},
  };
  for (const Case& c : cases) {
    Stream st(c.stubs, c.fixed);
    zek::PreparedObject prep;
    ASSERT_TRUE(vandor_test::Prepare(*st.s, prep));
    EXPECT_EQ(prep.equations, c.equations);
    std::map<std::string, int> names;
    for (const auto& e : st.s->EquationRecord().equations) ++names[e.name];
    for (const char* n : c.present) EXPECT_EQ(names.count(n), 1u) << n;
    for (const char* n : c.absent) EXPECT_EQ(names.count(n), 0u) << n;
    if (c.equations == 0) {
      EXPECT_EQ(prep.nonZeros, 0);
      EXPECT_TRUE(st.s->EquationRecord().procCalls.empty());
      std::vector<double> out(1, -9.0);
      EXPECT_EQ(st.s->Residuals(out.data(), 0, 5), 5);
      EXPECT_EQ(st.s->Jacobian(out.data(), 0, 5), 5);
      EXPECT_EQ(out[0], -9.0);
    }
  }
}

// A solve of the mole branch against values by hand, with inlet fractions
// summing to 0.9: the missing tenth counts at 75 kg/kmol.
TEST(MaterialStreamCvn, MoleBranchSolvedByHand) {
  Stream st(kBoth, {"FR"});
  const std::vector<std::pair<std::string, double>> given = {
      {"FR", 20.0}, {"IN_F.Z(\"BENZENE\")", 0.4}, {"IN_F.Z(\"TOLUENE\")", 0.5},
      {"IN_F.T", 90.0}, {"IN_F.P", 1.8}, {"IN_F.H", -0.01}, {"IN_F.V", 0.125},
      {"IN_F.FRAC", 0.6}};
  for (const auto& [path, v] : given) {
    ASSERT_TRUE(st.fs.SetValue("S." + path, KRValue(v))) << path;
    ASSERT_TRUE(st.fs.SetSpec("S." + path, ZQ_Fixed)) << path;
  }
  zek::SolveResult r = zek::SolveSteadyState(st.fs);
  ASSERT_TRUE(r.ok) << r.message;
  ZQ_MATERIALSTREAMCVN& s = *st.s;
  const double mwb = Weight("BENZENE"), mwt = Weight("TOLUENE");
  const double mw = mwb * 0.4 + mwt * 0.5 + 75.0 * 0.1;
  EXPECT_NEAR(s.MWC("BENZENE").v(), mwb, 1e-12);
  EXPECT_NEAR(s.MW.v(), mw, 1e-10);
  EXPECT_NEAR(s.F.v(), 20.0 * 0.6, 1e-12);
  EXPECT_NEAR(s.FM.v(), 12.0 * mw, 1e-9);
  EXPECT_NEAR(s.FMR.v(), s.FM.v(), 1e-9);
  EXPECT_NEAR(s.RHO.v(), 8.0, 1e-12);
  EXPECT_NEAR(s.RHOM.v(), 8.0 * mw, 1e-9);
  const double s3 = mwb * 0.4 + mwt * 0.5, s4 = 0.9;
  EXPECT_NEAR(s.ZMN("BENZENE").v(), 0.4 * mwb * s4 / s3, 1e-12);
  EXPECT_NEAR(s.ZMN("TOLUENE").v(), 0.5 * mwt * s4 / s3, 1e-12);
  EXPECT_NEAR(s.IN_F.F.v(), 12.0, 1e-12);
  EXPECT_NEAR(s.OUT_P.Z("TOLUENE").v(), 0.5, 1e-12);
  EXPECT_NEAR(s.OUT_P.FRAC.v(), 0.6, 1e-12);
}

// The unknown part of the inlet: residual term and the entries of each
// IN_F.Z(i) from it, below, at and above a sum of 1.
TEST(MaterialStreamCvn, UnknownFractionTermAndEntries) {
  struct Case {
    double benzene, toluene, term, entry;
  };
  const Case cases[] = {{0.4, 0.5, 7.5, 75.0}, {0.5, 0.5, 0.0, 75.0}, {0.5, 0.6, 0.0, 0.0}};
  Stream st(kBoth);
  zek::PreparedObject prep;
  ASSERT_TRUE(vandor_test::Prepare(*st.s, prep));
  const auto& eqs = st.s->EquationRecord().equations;
  const auto eq2 = std::find_if(eqs.begin(), eqs.end(), [](const auto& e) { return e.name == "ZQ_Eqn2"; });
  ASSERT_NE(eq2, eqs.end());
  ZQ_MATERIALSTREAMCVN& s = *st.s;
  for (const Case& c : cases) {
    s.IN_F.Z("BENZENE").SetValue(c.benzene);
    s.IN_F.Z("TOLUENE").SetValue(c.toluene);
    const double s1 = s.MWC("BENZENE").v() * c.benzene + s.MWC("TOLUENE").v() * c.toluene;
    s.MW.SetValue(s1 + 100.0);
    std::vector<double> res(prep.equations), jac(prep.nonZeros);
    s.Residuals(res.data(), 0, 0);
    s.Jacobian(jac.data(), 0, 0);
    EXPECT_NEAR(res[eq2->index], 100.0 - c.term, 1e-12) << c.benzene + c.toluene;
    // MW; MWC(i), IN_F.Z(i) per component; then IN_F.Z(i) per component.
    const double* e = jac.data() + eq2->firstNonZero;
    ASSERT_EQ(eq2->nonZeroCount, 7);
    EXPECT_EQ(e[0], 1.0);
    EXPECT_EQ(e[1], -c.benzene);
    EXPECT_EQ(e[2], -s.MWC("BENZENE").v());
    EXPECT_EQ(e[5], c.entry) << c.benzene + c.toluene;
    EXPECT_EQ(e[6], c.entry) << c.benzene + c.toluene;
  }
}

}  // namespace
