// The property sub-models with entropy: member names, the conformance check
// in each configuration of phases, solves from whichever of temperature,
// enthalpy or entropy is given, isentropic compression and expansion of an
// ideal gas against the closed formula with the table's heat capacities,
// pressure-entropy flashes inside the two- and three-phase regions against
// the package, the phase factors, and a relief-like holder that flashes its
// inlet isentropically.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/entropy_models.h"
#include "platform/base/ferrant.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/factory_made.h"

extern "C" ZQ_ModelType* PROPS_FLASH2_ENTRFactory();

// A holder as a relief valve holds its flashes: the inlet flash tied to
// its static state (T, P, Z) with its enthalpy, entropy and phase factors
// read back, the inlet relation P_T0 (1 - LFACTOR) = P (1 - VFACTOR), and
// a second flash at the outlet pressure with the inlet's entropy, the
// composition unchanged, whose temperature, vapour fraction and enthalpy
// the holder reads.
class ZQ_TISENHOLDER : public ZQ_Frame<ZQ_TISENHOLDER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TISENHOLDER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TISENHOLDER\t2006.5"; }
  ZQ_TEMPERATURE T, T_OUT;
  ZQ_PRESSURE P, P_OUT, P_T0;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_ENTH_MOL H, H_OUT;
  ZQ_ENTR_MOL S_IN;
  ZQ_PHASEFACTOR VFACTOR, LFACTOR;
  ZQ_VAPFRACTION VF_OUT;
  ZQ_INTEGERSET ZQ_PIN_SET1, ZQ_POUT_SET1;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_PROPS_FLASH2_ENTR, ZQ_PROPS_FLASH2_ENTR>,
                                   PROPS_FLASH2_ENTRFactory>
      PIN, POUT;
  template <class R>
  void members(R& r) {
    r(T, "T", nullptr);
    r(T_OUT, "T_OUT", nullptr);
    r(P, "P", nullptr);
    r(P_OUT, "P_OUT", nullptr);
    r(P_T0, "P_T0", nullptr);
    r(Z, "Z", nullptr);
    r(H, "H", nullptr);
    r(H_OUT, "H_OUT", nullptr);
    r(S_IN, "S_IN", nullptr);
    r(VFACTOR, "VFACTOR", nullptr);
    r(LFACTOR, "LFACTOR", nullptr);
    r(VF_OUT, "VF_OUT", nullptr);
    r(ZQ_PIN_SET1, "ZQ_PIN_SET1", nullptr);
    r(PIN, "PIN", nullptr);
    r(ZQ_POUT_SET1, "ZQ_POUT_SET1", nullptr);
    r(POUT, "POUT", nullptr);
  }
  void dims() {
    (*Z).SetDim(*ComponentList);
    (*PIN).SetDim(ZQ_PIN_SET1);
    (*POUT).SetDim(ZQ_POUT_SET1);
  }
  template <class A>
  void internalSets(A& a) {
    a.set(1, ZQ_PIN_SET1, ZQ_IntSetValue(1, 1));
    a.set(2, ZQ_POUT_SET1, ZQ_IntSetValue(1, 1));
  }
  // The phase factors' type starts at 1, where the inlet relation says
  // nothing of P_T0: start them at the liquid's values.
  template <class A>
  void assignments(A& a) {
    a(1, VFACTOR, 0.0);
    a(2, LFACTOR, 0.0);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TISENHOLDER::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq(1, PIN(1).T == T);
    m.eq(2, PIN(1).P == P);
    for (const char* c : each(ComponentList)) m.eq(3, PIN(1).Z(c) == Z(c));
    m.eq(4, PIN(1).H == H);
    m.eq(5, PIN(1).S == S_IN);
    m.eq(6, PIN(1).VFACTOR == VFACTOR);
    m.eq(7, PIN(1).LFACTOR == LFACTOR);
  });
  m.block(2, [&] { m.eq(8, P_T0 * (1.0 - LFACTOR) == P * (1.0 - VFACTOR)); });
  m.block(3, [&] {
    m.eq(9, POUT(1).P == P_OUT);
    for (const char* c : each(ComponentList)) m.eq(10, POUT(1).Z(c) == Z(c));
    m.eq(11, POUT(1).S == S_IN);
    m.eq(12, POUT(1).T == T_OUT);
    m.eq(13, POUT(1).VF == VF_OUT);
    m.eq(14, POUT(1).H == H_OUT);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TISENHOLDER)
VR_MODEL_EXPORTS(TISENHOLDER)

namespace {

using namespace property_test;

// States for the check: the plain flashes' points and a point for each
// entropy.
Values TwoPhaseEntropyState(double vfw, double vf) {
  Values v = TwoPhaseState(vfw, vf);
  Append(v, {{"S", -90.0}, {"SL", -120.0}, {"SV", -30.0}});
  return v;
}

Values ThreePhaseEntropyState(double vfw, double vf, double lfw, double lf2) {
  Values v = ThreePhaseState(vfw, vf, lfw, lf2);
  Append(v, {{"S", -80.0},
             {"SL1", -100.0},
             {"SL2", -110.0},
             {"SL1ID", -105.0},
             {"SL2ID", -115.0},
             {"SV", -20.0}});
  return v;
}

const bool kRegistered =
    RegisterVapourLiquidCases("PROPS_FLASH2_ENTR", TwoPhaseEntropyState) &&
    RegisterCases("PROPS_FLASH3_ENTR_", kThreePhaseRegions, [](const auto& r) {
      return conformance::Config{.type = "PROPS_FLASH3_ENTR",
                                 .components = "WATER\"BENZENE\"",
                                 .values = ThreePhaseEntropyState(r.vfw, r.vf, r.lfw, r.lf2)};
    });

}  // namespace

VR_CONFORMANCE(PROPS_VAP_ENTR, {.type = "PROPS_VAP_ENTR",
                                .components = "NITROGEN\"OXYGEN\"WATER\"",
                                .values = {{"T", 120.0},
                                           {"P", 3.0},
                                           {"Z(\"NITROGEN\")", 0.7},
                                           {"Z(\"OXYGEN\")", 0.2},
                                           {"Z(\"WATER\")", 0.1}}});
VR_CONFORMANCE(PROPS_LIQ_ENTR, {.type = "PROPS_LIQ_ENTR",
                                .components = "WATER\"METHANOL\"ETHANOL\"",
                                .values = {{"T", 60.0},
                                           {"P", 2.0},
                                           {"Z(\"WATER\")", 0.5},
                                           {"Z(\"METHANOL\")", 0.3},
                                           {"Z(\"ETHANOL\")", 0.2}}});
// The polymer switch frees the polymer inputs and changes no equation.
VR_CONFORMANCE(PROPS_LIQ_ENTR_polymer,
               {.type = "PROPS_LIQ_ENTR",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"POLYMER_FLAG", KRValue("Yes")}},
                .values = {
                    {"T", 30.0}, {"P", 1.0}, {"Z(\"BENZENE\")", 0.7}, {"Z(\"TOLUENE\")", 0.3}}});
VR_CONFORMANCE(PROPS_FLASH3_ENTR_polymer, {.type = "PROPS_FLASH3_ENTR",
                                           .components = "WATER\"BENZENE\"",
                                           .options = {{"POLYMER_FLAG", KRValue("Yes")}},
                                           .values = ThreePhaseEntropyState(0.3, 0.3, 0.3, 0.3)});
VR_CONFORMANCE(TISENHOLDER, {.type = "TISENHOLDER",
                             .factory = TISENHOLDERFactory,
                             .components = "BENZENE\"TOLUENE\"",
                             .values = {{"T", 120.0},
                                        {"P", 3.0},
                                        {"P_OUT", 1.0},
                                        {"Z(\"BENZENE\")", 0.5},
                                        {"Z(\"TOLUENE\")", 0.5}}});

namespace {

TEST(EntropyModels, MemberNamesHoldersUse) {
  const Names& polymer = kPolymerMembers;
  ZQ_PROPS_VAP_ENTR vapour;
  EXPECT_EQ(MemberNames(vapour), (Names{"ComponentList", "T", "P", "Z", "H", "RHO", "MW", "S"}));
  ZQ_PROPS_LIQ_ENTR liquid;
  Names l = {"ComponentList", "T", "P", "Z", "H", "RHO", "MW", "S", "RHOML"};
  l.insert(l.end(), polymer.begin(), polymer.end());
  EXPECT_EQ(MemberNames(liquid), l);
  // The two-phase kind has the plain flash's members.
  ZQ_PROPS_FLASH2_ENTR flash2;
  ZQ_PROPS_FLASH2 plain2;
  EXPECT_EQ(MemberNames(flash2), MemberNames(plain2));
  // The three-phase kind: the plain flash's (factors included, not its
  // liquid identification LIQIDMETHOD and KEYCOMPS), then the entropies.
  ZQ_PROPS_FLASH3_ENTR flash3;
  ZQ_PROPS_FLASH3 plain3;
  Names f3 = MemberNames(plain3);
  f3.erase(f3.end() - static_cast<long>(polymer.size() + 2), f3.end());
  for (const char* m :
       {"S", "SL1", "SL2", "SV", "SL1ID", "SL2ID"})
    f3.push_back(m);
  f3.insert(f3.end(), polymer.begin(), polymer.end());
  EXPECT_EQ(MemberNames(flash3), f3);
}

// ∫ Cp/T dT from t1 to t2 (°C) for the ideal-gas mixture y, with the
// table's polynomial Cp = A + B T + C T² + D T³ (T in K), kJ/(kmol·K).
double EntropyRise(const std::vector<const char*>& names, const std::vector<double>& y, double t1,
                   double t2) {
  const double a = t1 + 273.15, b = t2 + 273.15;
  double s = 0.0;
  for (size_t i = 0; i < names.size(); ++i) {
    const double* cp = ferrant::FindComponent(names[i])->cp;
    s += y[i] * (cp[0] * std::log(b / a) + cp[1] * (b - a) + cp[2] / 2.0 * (b * b - a * a) +
                 cp[3] / 3.0 * (b * b * b - a * a * a));
  }
  return s;
}

// ∫ Cp dT, GJ/kmol, likewise.
double EnthalpyRise(const std::vector<const char*>& names, const std::vector<double>& y, double t1,
                    double t2) {
  const double a = t1 + 273.15, b = t2 + 273.15;
  double h = 0.0;
  for (size_t i = 0; i < names.size(); ++i) {
    const double* cp = ferrant::FindComponent(names[i])->cp;
    h += y[i] *
         (cp[0] * (b - a) + cp[1] / 2.0 * (b * b - a * a) + cp[2] / 3.0 * (b * b * b - a * a * a) +
          cp[3] / 4.0 * (b * b * b * b - a * a * a * a));
  }
  return h * 1e-6;
}

// The isentropic outlet temperature of an ideal gas: the mixing entropy is
// the same at both ends, so ∫ Cp/T dT from t1 to t2 = R ln(p2/p1).
double IsentropicTemperature(const std::vector<const char*>& names, const std::vector<double>& y,
                             double t1, double p1, double p2) {
  const double rise = ferrant::kGasConstant * std::log(p2 / p1);
  return Root([&](double t2) { return EntropyRise(names, y, t1, t2) - rise; }, -200.0, 1500.0);
}

// The vapour by hand from the table: enthalpy, ideal-gas density, molar
// weight, entropy Σ y S_ig(T, P) - R Σ y ln y.
TEST(VapourEntropy, ResultsFromTemperaturePressureAndComposition) {
  const std::vector<const char*> names = {"NITROGEN", "OXYGEN", "WATER"};
  const std::vector<double> y = {0.7, 0.2, 0.1};
  Alone s("PROPS_VAP_ENTR", names);
  s.State(150.0, 3.0, y);
  const zek::SolveResult r = s.Solve();
  EXPECT_EQ(r.equations, 4);
  double h = 0.0, mw = 0.0, entropy = 0.0;
  for (size_t i = 0; i < names.size(); ++i) {
    const ferrant::ComponentData& c = *ferrant::FindComponent(names[i]);
    h += y[i] * ferrant::IdealGasEnthalpy(c, 150.0);
    mw += y[i] * c.mw;
    entropy +=
        y[i] * (ferrant::IdealGasEntropy(c, 150.0, 3.0) - ferrant::kGasConstant * std::log(y[i]));
  }
  EXPECT_NEAR(s.Get("H"), h, 1e-12);
  EXPECT_NEAR(s.Get("RHO"), 3.0 / (ferrant::kGasConstantBar * 423.15), 1e-12);
  EXPECT_NEAR(s.Get("MW"), mw, 1e-10);
  EXPECT_NEAR(s.Get("S"), entropy, 1e-9);
}

// The liquid's results are the package's; its entropy does not depend on
// the pressure.
TEST(LiquidEntropy, ResultsFromTemperaturePressureAndComposition) {
  const std::vector<const char*> names = {"WATER", "METHANOL"};
  const std::vector<double> x = {0.8, 0.2};
  const ferrant::PropertyPackage package(Components(names));
  for (double p : {1.0, 20.0}) {
    SCOPED_TRACE(p);
    Alone s("PROPS_LIQ_ENTR", names);
    s.State(40.0, p, x);
    const zek::SolveResult r = s.Solve();
    EXPECT_EQ(r.equations, 5);
    EXPECT_NEAR(s.Get("H"), package.LiquidEnthalpy(40.0, x).v, 1e-12);
    EXPECT_NEAR(s.Get("RHO"), package.LiquidMolarDensity(40.0, x).v, 1e-10);
    EXPECT_NEAR(s.Get("MW"), package.MolarWeight(x).v, 1e-10);
    EXPECT_NEAR(s.Get("RHOML"), package.LiquidMassDensity(40.0, x).v, 1e-8);
    EXPECT_NEAR(s.Get("S"), package.LiquidEntropy(40.0, x).v, 1e-9);
  }
}

// Every kind solves from whichever of T, H or S is given with P and the
// composition: the state made from T, its enthalpy (then its entropy) given
// instead brings the temperature and the split back from a start off it,
// in the states where a phase has vanished too.
struct GivenCase {
  const char* what;
  const char* type;
  std::vector<const char*> names;
  std::vector<double> z;
  double t, p, start;
  const char* split;  // a fraction to compare, or null
  double vf;          // the vapour fraction where a phase has vanished, else NaN
};

class EveryKind : public ::testing::TestWithParam<GivenCase> {};

TEST_P(EveryKind, SolvesFromTemperatureEnthalpyOrEntropy) {
  const GivenCase& c = GetParam();
  Alone s(c.type, c.names);
  s.State(c.t, c.p, c.z);
  s.Solve();
  if (!std::isnan(c.vf)) {
    EXPECT_NEAR(s.Get("VF"), c.vf, ferrant_detail::kAbsentPhaseTolerance);
  }
  const double h = s.Get("H"), entropy = s.Get("S");
  const double split = c.split ? s.Get(c.split) : 0.0;
  if (c.split && std::isnan(c.vf)) {  // a state inside a region of two phases
    ASSERT_GT(split, 0.01);
    ASSERT_LT(split, 0.99);
  }
  for (const char* given : {"H", "S"}) {
    SCOPED_TRACE(given);
    s.Free("T", c.start);
    s.Fix(given, std::string(given) == "H" ? h : entropy);
    s.Solve();
    EXPECT_NEAR(s.Get("T"), c.t, 1e-6);
    EXPECT_NEAR(s.Get("H"), h, 1e-10);
    EXPECT_NEAR(s.Get("S"), entropy, 1e-8 * std::fabs(entropy));
    if (c.split) {
      EXPECT_NEAR(s.Get(c.split), split, 1e-7);
    }
    ASSERT_TRUE(s.fs.SetSpec(std::string("S.") + given, ZQ_Free));
  }
}

const double kNone = std::nan("");
// clang-format off
const GivenCase kGiven[] = {
    {"vapour", "PROPS_VAP_ENTR", {"NITROGEN", "WATER"}, {0.5, 0.5}, 450.0, 2.0, 100.0, nullptr, kNone},
    {"liquid", "PROPS_LIQ_ENTR", {"BENZENE", "TOLUENE"}, {0.4, 0.6}, 80.0, 1.0, 20.0, nullptr, kNone},
    {"cold liquid", "PROPS_LIQ_ENTR", {"WATER", "METHANOL"}, {0.7, 0.3}, 5.0, 1.0, 60.0, nullptr, kNone},
    {"two-phase flash, subcooled", "PROPS_FLASH2_ENTR", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 50.0, 1.0, 35.0, "VF", 0.0},
    {"two-phase flash, split", "PROPS_FLASH2_ENTR", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 95.0, 1.0, 85.0, "VF", kNone},
    {"two-phase flash, superheated", "PROPS_FLASH2_ENTR", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 150.0, 1.0, 165.0, "VF", 1.0},
    {"three-phase flash, two liquids", "PROPS_FLASH3_ENTR", {"WATER", "BENZENE"}, {0.5, 0.5}, 25.0, 1.0, 35.0, "LF2", 0.0},
    {"three-phase flash, vapour and liquid 1", "PROPS_FLASH3_ENTR", {"WATER", "BENZENE"}, {0.05, 0.95}, 75.0, 1.0, 68.0, "VF", kNone},
    {"three-phase flash, vapour", "PROPS_FLASH3_ENTR", {"WATER", "BENZENE"}, {0.5, 0.5}, 120.0, 1.0, 135.0, "VF", 1.0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Entropy, EveryKind, ::testing::ValuesIn(kGiven),
                         [](const ::testing::TestParamInfo<GivenCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Isentropic compression and expansion of an ideal gas: S(T1, P1) given at
// P2 brings T2 with ∫ Cp/T dT = R ln(P2/P1) over the table's Cp, and the
// enthalpy rises by ∫ Cp dT (the isentropic work).  The flashes stay in
// their vapour region at both ends.
struct IsentropicCase {
  const char* what;
  const char* type;
  std::vector<const char*> names;
  std::vector<double> y;
  double t1, p1, p2;
  double diatomic;  // for air, T2 (°C) of the constant Cp = 7R/2, else NaN
};

class Isentropic : public ::testing::TestWithParam<IsentropicCase> {};

TEST_P(Isentropic, OutletTemperatureIsTheClosedFormulas) {
  const IsentropicCase& c = GetParam();
  Alone s(c.type, c.names);
  s.State(c.t1, c.p1, c.y);
  s.Solve();
  const double s1 = s.Get("S"), h1 = s.Get("H");
  s.Free("T", c.t1);
  s.Fix("S", s1);
  s.Fix("P", c.p2);
  s.Solve();
  const double t2 = IsentropicTemperature(c.names, c.y, c.t1, c.p1, c.p2);
  EXPECT_NEAR(s.Get("T"), t2, 1e-6);
  EXPECT_NEAR(s.Get("H") - h1, EnthalpyRise(c.names, c.y, c.t1, t2), 1e-10);
  if (std::string(c.type) != "PROPS_VAP_ENTR") {
    EXPECT_EQ(s.Get("VF"), 1.0);
  }
  // The formula against the textbook ideal diatomic gas, T2/T1 =
  // (P2/P1)^(2/7): air's Cp is close to 7R/2 at these temperatures.
  if (!std::isnan(c.diatomic)) {
    EXPECT_NEAR(t2, c.diatomic, 3.0);
  }
}

const double kAirCompressed = 298.15 * std::pow(5.0, 2.0 / 7.0) - 273.15;  // 199.1 °C
const double kAirExpanded = 473.15 * std::pow(0.2, 2.0 / 7.0) - 273.15;    // 25.6 °C
// clang-format off
const IsentropicCase kIsentropic[] = {
    {"air_compressed", "PROPS_VAP_ENTR", {"NITROGEN", "OXYGEN"}, {0.79, 0.21}, 25.0, 1.0, 5.0, kAirCompressed},
    {"air_expanded", "PROPS_VAP_ENTR", {"NITROGEN", "OXYGEN"}, {0.79, 0.21}, 200.0, 5.0, 1.0, kAirExpanded},
    {"steam_methane_compressed", "PROPS_VAP_ENTR", {"WATER", "METHANE"}, {0.3, 0.7}, 300.0, 2.0, 8.0, kNone},
    {"flash2_superheated_compressed", "PROPS_FLASH2_ENTR", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 150.0, 1.0, 1.5, kNone},
    {"flash3_superheated_compressed", "PROPS_FLASH3_ENTR", {"WATER", "BENZENE"}, {0.5, 0.5}, 150.0, 1.0, 1.5, kNone},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Entropy, Isentropic, ::testing::ValuesIn(kIsentropic),
                         [](const ::testing::TestParamInfo<IsentropicCase>& info) {
                           return info.param.what;
                         });

// Pumping a liquid isentropically leaves its temperature (and, with no
// pressure term in the package's liquid enthalpy, its enthalpy) as it was.
TEST(LiquidEntropy, IsentropicPumpKeepsTheTemperature) {
  Alone s("PROPS_LIQ_ENTR", {"WATER", "METHANOL"});
  s.State(40.0, 1.0, {0.8, 0.2});
  s.Solve();
  const double s1 = s.Get("S"), h1 = s.Get("H");
  s.Free("T", 70.0);
  s.Fix("S", s1);
  s.Fix("P", 30.0);
  s.Solve();
  EXPECT_NEAR(s.Get("T"), 40.0, 1e-7);
  EXPECT_NEAR(s.Get("H"), h1, 1e-12);
}

// Benzene-toluene by hand: Raoult's split (Rachford-Rice of the package)
// and the phases' entropies from the package.
struct HandState {
  double vf, s, h;
};
HandState BenzeneToluene(double t, double p) {
  const std::vector<const char*> names = {"BENZENE", "TOLUENE"};
  const ferrant::PropertyPackage package(Components(names));
  const std::vector<double> z = {0.5, 0.5};
  const ferrant::Split split = package.RachfordRice(t, p, z);
  if (split.beta <= 0.0)
    return {0.0, package.LiquidEntropy(t, z).v, package.LiquidEnthalpy(t, z).v};
  if (split.beta >= 1.0)
    return {1.0, package.VapourEntropy(t, p, z).v, package.VapourEnthalpy(t, z).v};
  const double v = split.beta;
  return {
      v,
      (1.0 - v) * package.LiquidEntropy(t, split.x).v + v * package.VapourEntropy(t, p, split.y).v,
      (1.0 - v) * package.LiquidEnthalpy(t, split.x).v + v * package.VapourEnthalpy(t, split.y).v};
}

// Pressure-entropy flashes inside the two-phase region: the entropy of a
// split by hand given with the pressure gives its temperature and split,
// from a start in the subcooled liquid.
TEST(Flash2Entropy, PressureEntropyFlashInTheTwoPhaseRegion) {
  struct Case {
    double t, p;
  } cases[] = {{95.0, 1.0}, {93.0, 1.0}, {118.0, 2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.t) + " C, " + std::to_string(c.p) + " bar");
    const HandState hand = BenzeneToluene(c.t, c.p);
    ASSERT_GT(hand.vf, 0.02);
    ASSERT_LT(hand.vf, 0.98);
    Alone s("PROPS_FLASH2_ENTR", {"BENZENE", "TOLUENE"});
    s.Fix("P", c.p);
    s.Fix(Alone::Of("Z", "BENZENE"), 0.5);
    s.Fix(Alone::Of("Z", "TOLUENE"), 0.5);
    s.Fix("S", hand.s);
    s.Free("T", c.t - 10.0);
    s.Solve();
    EXPECT_NEAR(s.Get("T"), c.t, 1e-6);
    EXPECT_NEAR(s.Get("VF"), hand.vf, 1e-7);
    EXPECT_NEAR(s.Get("H"), hand.h, 1e-10);
    EXPECT_NEAR(s.Get("VFACTOR"), 0.0, 1e-9);
  }
}

// The three-phase kind's entropies are the package's with the NRTL
// liquids (the excess Gibbs energy carried as entropy), and its phase
// factors give the liquids' bubble pressure Σ γ1 x1 Psat below the
// heteroazeotrope.
TEST(Flash3Entropy, EntropiesAndPhaseFactorsAreThePackages) {
  const std::vector<const char*> names = {"WATER", "BENZENE"};
  const ferrant::PropertyPackage nrtl(Components(names), ferrant::LiquidModel::kNrtl);
  Alone s("PROPS_FLASH3_ENTR", names);
  s.State(25.0, 1.0, {0.5, 0.5});
  s.Solve();
  std::vector<double> x1, x2, y;
  for (const char* c : names) {
    x1.push_back(s.Get(Alone::Of("X1", c)));
    x2.push_back(s.Get(Alone::Of("X2", c)));
    y.push_back(s.Get(Alone::Of("Y", c)));
  }
  ASSERT_GT(s.Get("LF1"), 0.05);
  ASSERT_GT(s.Get("LF2"), 0.05);
  EXPECT_NEAR(s.Get("VF"), 0.0, ferrant_detail::kAbsentPhaseTolerance);
  EXPECT_NEAR(s.Get("SL1"), nrtl.LiquidEntropy(25.0, x1).v, 1e-8);
  EXPECT_NEAR(s.Get("SL2"), nrtl.LiquidEntropy(25.0, x2).v, 1e-8);
  EXPECT_NEAR(s.Get("SV"), nrtl.VapourEntropy(25.0, 1.0, y).v, 1e-8);
  EXPECT_NEAR(s.Get("S"), s.Get("LF1") * s.Get("SL1") + s.Get("LF2") * s.Get("SL2"), 1e-9);
  // The excess entropy is not small for these liquids: without it the
  // entropies would disagree with the split.
  const ferrant::PropertyPackage ideal(Components(names));
  EXPECT_GT(std::fabs(s.Get("SL1") - ideal.LiquidEntropy(25.0, x1).v), 0.1);

  double bubble = 0.0;
  const std::vector<ferrant::Deriv> g1 = nrtl.ActivityCoefficients(25.0, x1);
  const std::vector<ferrant::Deriv> g2 = nrtl.ActivityCoefficients(25.0, x2);
  for (size_t i = 0; i < names.size(); ++i) {
    const double psat = ferrant::VapourPressure(*ferrant::FindComponent(names[i]), 25.0);
    bubble += g1[i].v * x1[i] * psat;
    // Both liquids give the same bubble pressure: they are in equilibrium.
    EXPECT_NEAR(g1[i].v * x1[i], g2[i].v * x2[i], 1e-8);
  }
  ASSERT_LT(bubble, 1.0);
  EXPECT_EQ(s.Get("L1FACTOR"), 0.0);
  EXPECT_EQ(s.Get("L2FACTOR"), 0.0);
  const double pt0 =
      1.0 * (1.0 - s.Get("VFACTOR")) / ((1.0 - s.Get("L1FACTOR")) * (1.0 - s.Get("L2FACTOR")));
  EXPECT_NEAR(pt0, bubble, 1e-9);
}

// A pressure-entropy flash inside the three-phase region: at 1 bar the
// binary has three phases at its heteroazeotrope only, so the entropy of a
// state there with 30 % vapour, given instead of the vapour fraction,
// brings back that temperature and that split (and the factors say the
// phases boil at P).
TEST(Flash3Entropy, PressureEntropyFlashInTheThreePhaseRegion) {
  Alone s("PROPS_FLASH3_ENTR", {"WATER", "BENZENE"});
  s.State(69.0, 1.0, {0.5, 0.5});
  ASSERT_TRUE(s.fs.SetSpec("S.T", ZQ_Free));
  s.Fix("VF", 0.3);
  ASSERT_TRUE(s.fs.SetValue("S.VFW", KRValue(0.3)));
  s.Solve();
  const double t = s.Get("T"), lf1 = s.Get("LF1"), lf2 = s.Get("LF2"), entropy = s.Get("S");
  ASSERT_GT(lf1, 0.01);
  ASSERT_GT(lf2, 0.01);
  EXPECT_NEAR(s.Get("S"), lf1 * s.Get("SL1") + lf2 * s.Get("SL2") + 0.3 * s.Get("SV"), 1e-9);

  // From the state with less vapour at the same temperature.
  ASSERT_TRUE(s.fs.SetSpec("S.VF", ZQ_Free));
  ASSERT_TRUE(s.fs.SetValue("S.VF", KRValue(0.1)));
  ASSERT_TRUE(s.fs.SetValue("S.VFW", KRValue(0.1)));
  s.Fix("S", entropy);
  s.Solve();
  EXPECT_NEAR(s.Get("T"), t, 1e-6);
  EXPECT_NEAR(s.Get("VF"), 0.3, 1e-7);
  EXPECT_NEAR(s.Get("LF1"), lf1, 1e-7);
  EXPECT_NEAR(s.Get("LF2"), lf2, 1e-7);
  EXPECT_NEAR(s.Get("VFACTOR"), 0.0, 1e-9);
}

// With toluene besides, the three phases span a range of temperatures at
// 1 bar: the entropy of a three-phase state given with the pressure brings
// back its temperature and split from starts on either side, and less
// entropy gives a cooler state with less vapour, still three-phase.
TEST(Flash3Entropy, PressureEntropyFlashInsideTheTernaryThreePhaseRegion) {
  Alone s("PROPS_FLASH3_ENTR", {"WATER", "BENZENE", "TOLUENE"});
  s.State(76.8, 1.0, {0.5, 0.25, 0.25});
  s.Solve();
  const double vf = s.Get("VF"), lf1 = s.Get("LF1"), lf2 = s.Get("LF2"), entropy = s.Get("S");
  ASSERT_GT(vf, 0.05);
  ASSERT_GT(lf1, 0.05);
  ASSERT_GT(lf2, 0.05);
  s.Fix("S", entropy);
  for (double start : {73.8, 79.8, 70.8}) {
    SCOPED_TRACE(start);
    s.Free("T", start);
    ASSERT_TRUE(s.fs.SetValue("S.VF", KRValue(0.1)));
    ASSERT_TRUE(s.fs.SetValue("S.VFW", KRValue(0.1)));
    s.Solve();
    EXPECT_NEAR(s.Get("T"), 76.8, 1e-6);
    EXPECT_NEAR(s.Get("VF"), vf, 1e-7);
    EXPECT_NEAR(s.Get("LF1"), lf1, 1e-7);
    EXPECT_NEAR(s.Get("LF2"), lf2, 1e-7);
  }
  s.Fix("S", entropy - 5.0);
  s.Solve();
  EXPECT_LT(s.Get("T"), 76.8);
  EXPECT_GT(s.Get("T"), 70.0);
  EXPECT_LT(s.Get("VF"), vf);
  EXPECT_GT(s.Get("VF"), 0.05);
  EXPECT_GT(s.Get("LF1"), 0.05);
  EXPECT_GT(s.Get("LF2"), 0.05);
}

// The polymer inputs: fixed without polymer, free with it; the equations
// unchanged.  The vapour kind has none.
TEST(EntropyModels, PolymerInputsFollowTheSwitch) {
  struct Case {
    const char* type;
    std::vector<const char*> names;
    double t;
  } cases[] = {{"PROPS_LIQ_ENTR", {"BENZENE", "TOLUENE"}, 50.0},
               {"PROPS_FLASH2_ENTR", {"BENZENE", "TOLUENE"}, 95.0},
               {"PROPS_FLASH3_ENTR", {"WATER", "BENZENE"}, 25.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Alone s(c.type, c.names);
    s.State(c.t, 1.0, {0.5, 0.5});
    ExpectPolymerInputsFollowTheSwitch(s, "S");
  }
}

// The relief-like holder: a subcooled benzene-toluene liquid at 120 °C and
// 3 bar.  Its phase factors make P_T0 the bubble pressure; flashed
// isentropically to 1 bar it boils, at the temperature where the entropy of
// the split by hand equals the inlet's.
TEST(IsentropicHolder, InletRelationAndIsentropicFlash) {
  Sheet b1("B1.");
  b1.fs.RegisterFactory("TISENHOLDER", TISENHOLDERFactory);
  ASSERT_NO_FATAL_FAILURE(b1.Add("TISENHOLDER", "B1", "BENZENE\"TOLUENE\""));
  ASSERT_NO_FATAL_FAILURE(b1.Build());
  b1.Fix("T", 120.0);
  b1.Fix("P", 3.0);
  b1.Fix("P_OUT", 1.0);
  b1.Fix("Z(\"BENZENE\")", 0.5);
  b1.Fix("Z(\"TOLUENE\")", 0.5);
  ASSERT_TRUE(b1.Solve().ok);

  const HandState inlet = BenzeneToluene(120.0, 3.0);
  ASSERT_EQ(inlet.vf, 0.0);
  EXPECT_NEAR(b1.Get("S_IN"), inlet.s, 1e-9);
  EXPECT_NEAR(b1.Get("H"), inlet.h, 1e-12);
  const double bubble = 0.5 * Psat("BENZENE", 120.0) + 0.5 * Psat("TOLUENE", 120.0);
  ASSERT_LT(bubble, 3.0);
  EXPECT_NEAR(b1.Get("P_T0"), bubble, 1e-9);

  const double tOut =
      Root([&](double t) { return BenzeneToluene(t, 1.0).s - inlet.s; }, 60.0, 140.0);
  const HandState outlet = BenzeneToluene(tOut, 1.0);
  ASSERT_GT(outlet.vf, 0.01);
  ASSERT_LT(outlet.vf, 0.99);
  EXPECT_NEAR(b1.Get("T_OUT"), tOut, 1e-6);
  EXPECT_NEAR(b1.Get("VF_OUT"), outlet.vf, 1e-7);
  EXPECT_NEAR(b1.Get("H_OUT"), outlet.h, 1e-10);
  // The boiling cools it below the inlet.
  EXPECT_LT(b1.Get("T_OUT"), 120.0);
}

}  // namespace

namespace {

// The equations and non-zeros each kind sends for two components, and the
// names of its last rows: the figures follow from the equations (the
// two-phase kind 3 nc + 16 equations, the three-phase kind 8 nc + 26; its
// clipped liquid 2 sends the non-zeros of all four branches of its
// conditions: below the top, from it with the tie, the top alone, and
// the bottom's hold where liquid 2 is liquid 1's absent copy).
TEST(EntropyModels, EquationsTheHostReceives) {
  struct Case {
    const char* type;
    const char* components;
    int equations, nonZeros;
    std::vector<std::string> lastNames;
  } cases[] = {
      {"PROPS_VAP_ENTR", "NITROGEN\"OXYGEN\"", 4, 20, {"properties[3]", "entropy[1]"}},
      {"PROPS_LIQ_ENTR", "WATER\"METHANOL\"", 5, 25, {"properties[4]", "entropy[1]"}},
      {"PROPS_FLASH2_ENTR",
       "BENZENE\"TOLUENE\"",
       22,
       103,
       {"entropy", "liquid entropy[1]", "vapour entropy[1]", "vapour factor", "liquid factor"}},
      {"PROPS_FLASH3_ENTR",
       "WATER\"BENZENE\"",
       42,
       238,
       {"vapour[3]", "vapour factor", "liquid 1 factor", "liquid 2 factor", "entropy",
        "liquid 1 entropy[1]", "liquid 2 entropy[1]", "vapour entropy[1]", "liquid 1 excess",
        "liquid 2 excess"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Sheet sheet("S.");
    ASSERT_NO_FATAL_FAILURE(sheet.Add(c.type, "S", c.components));
    ASSERT_NO_FATAL_FAILURE(sheet.Build());
    ZQ_ModelType* model = sheet.fs.Model("S");
    ASSERT_NE(model, nullptr);
    zek::PreparedObject prepared;
    std::string error;
    ASSERT_TRUE(zek::PrepareObject(*model, prepared, error)) << error;
    EXPECT_EQ(prepared.equations, c.equations);
    EXPECT_EQ(prepared.setupEquations, c.equations);
    EXPECT_EQ(prepared.nonZeros, c.nonZeros);
    const auto& rows = model->EquationRecord().equations;
    ASSERT_GE(rows.size(), c.lastNames.size());
    std::vector<std::string> last;
    for (auto e = rows.end() - static_cast<long>(c.lastNames.size()); e != rows.end(); ++e)
      last.push_back(e->name);
    EXPECT_EQ(last, c.lastNames);
  }
}

// The liquids' excess entropy row: SL1, SL1ID, then X1 and GAMMA1 of each
// component in the list's order.
TEST(Flash3Entropy, ExcessEntropyRowTerms) {
  Sheet sheet("S.");
  ASSERT_NO_FATAL_FAILURE(sheet.Add("PROPS_FLASH3_ENTR", "S", "WATER\"BENZENE\""));
  ASSERT_NO_FATAL_FAILURE(sheet.Build());
  auto* flash = dynamic_cast<ZQ_PROPS_FLASH3_ENTR*>(sheet.fs.Model("S"));
  ASSERT_NE(flash, nullptr);
  zek::PreparedObject prepared;
  std::string error;
  ASSERT_TRUE(zek::PrepareObject(*flash, prepared, error)) << error;
  const ZQ_EquationRecord& record = flash->EquationRecord();
  const auto row = std::find_if(record.equations.begin(), record.equations.end(),
                                [](const auto& e) { return e.name == "liquid 1 excess"; });
  ASSERT_NE(row, record.equations.end());
  std::vector<ZQ_VarParam*> terms;
  for (int k = 0; k < row->nonZeroCount; ++k)
    terms.push_back(record.nonZeros[static_cast<std::size_t>(row->firstNonZero + k)].var);
  const std::vector<ZQ_VarParam*> expected = {&flash->SL1,           &flash->SL1ID,
                                              &flash->X1("WATER"),   &flash->GAMMA1("WATER"),
                                              &flash->X1("BENZENE"), &flash->GAMMA1("BENZENE")};
  EXPECT_EQ(terms, expected);
}

}  // namespace
