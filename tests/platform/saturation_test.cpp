// A phase fraction fixed at a boundary of its range asks for a saturated
// state: with VF fixed at 0 (or 1) and T or P free, each flash kind that
// has a vapour solves to the bubble (or dew) point of its feed computed by
// hand from the package, Σ K z = 1 or Σ z / K = 1, from a subcooled, a
// two-phase and a superheated start.  The same for the free-water
// fraction LF2 fixed at 0 (the incipient free water) of the liquid with
// free water, and for a holder's total-condenser equation VF = 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/flash_equations.h"
#include "platform/base/ferrant.h"
#include "platform/base/property_models.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/factory_made.h"

extern "C" ZQ_ModelType* PROPS_FLASH2Factory();

// A total condenser as a holder writes one: its flash tied to the state
// (T, P, Z), the duty per mole of feed Q = H - H_IN from the flash's
// enthalpy, and no vapour leaving, VF = 0.  With P and the feed given, the
// condenser's temperature is the feed's bubble point and Q its duty.
class ZQ_TCONDENSER : public ZQ_Frame<ZQ_TCONDENSER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TCONDENSER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TCONDENSER\t2006.5"; }
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_ENTH_MOL H_IN, Q;
  ZQ_INTEGERSET ZQ_PF_SET1;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2>, PROPS_FLASH2Factory> PF;
  template <class R>
  void members(R& r) {
    r(T, "T", nullptr);
    r(P, "P", nullptr);
    r(Z, "Z", nullptr);
    r(H_IN, "H_IN", nullptr);
    r(Q, "Q", nullptr);
    r(ZQ_PF_SET1, "ZQ_PF_SET1", nullptr);
    r(PF, "PF", nullptr);
  }
  void dims() {
    (*Z).SetDim(*ComponentList);
    (*PF).SetDim(ZQ_PF_SET1);
  }
  template <class A>
  void internalSets(A& a) {
    a.set(1, ZQ_PF_SET1, ZQ_IntSetValue(1, 1));
  }
  void starts(vandor::Starter& s) { s.unwalked("the walk's order would start what the tests solve from the starts they set"); }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TCONDENSER::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq(1, PF(1).T == T);
    m.eq(2, PF(1).P == P);
    for (const char* c : each(ComponentList)) m.eq(3, PF(1).Z(c) == Z(c));
  });
  m.block(2, [&] { m.eq(4, Q == PF(1).H - H_IN); });
  m.block(3, [&] { m.eq(5, PF(1).VF == 0.0); });
}
VR_DEFINE_EQUATIONS(ZQ_TCONDENSER)
VR_MODEL_EXPORTS(TCONDENSER)

VR_CONFORMANCE(TCONDENSER, {.type = "TCONDENSER",
                            .factory = TCONDENSERFactory,
                            .components = "BENZENE\"TOLUENE\"",
                            .values = {{"T", 95.0},
                                       {"P", 1.0},
                                       {"Z(\"BENZENE\")", 0.5},
                                       {"Z(\"TOLUENE\")", 0.5}}});

namespace {

using namespace property_test;

// A phase of a kind: its fraction and composition members.
struct Phase {
  const char* fraction;
  const char* composition;
};
const std::vector<Phase> kTwoPhases = {{"LF", "X"}, {"VF", "Y"}};
const std::vector<Phase> kThreePhases = {{"LF1", "X1"}, {"LF2", "X2"}, {"VF", "Y"}};

// A flash kind with its feed: the member that takes the feed (Z, or ZA the
// electrolyte flash's input pair), the package's liquid model its ratios
// follow, and its phases (the first the liquid that boils, the last the
// vapour).
struct Kind {
  const char* type;
  const char* tag;  // the kind's rows by name
  const char* composition;
  std::vector<const char*> names;
  std::vector<double> z;
  ferrant::LiquidModel liquid;
  double first;  // °C of the first solve, a state the kind's built start reaches
  const std::vector<Phase>& phases;
};

const double kP = 1.01325;  // bar, held while T is free

// Benzene-toluene, and water-benzene (and under three phases
// water-toluene, water 1e-4 in toluene or benzene, 1e-4 and 3e-4 in
// n-hexane and 1e-4 in n-heptane)
// with a trace of water (below
// its solubility, so that neither liquid 2 nor free water is there at
// either point); under three phases also methanol with water, one liquid
// whatever its split.  At the dew
// point the incipient hydrocarbon liquid holds its water far below the
// solubility (1e-5 in benzene at 80 C, where the pair splits at 5e-3), and
// the three-phase flash's incipient liquid 2 is its copy: the stability
// test from it has no stationary point but the trivial one.
const Kind kKinds[] = {
    {"PROPS_FLASH2", "FLASH2", "Z", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, ferrant::LiquidModel::kIdeal,
     95.0, kTwoPhases},
    {"PROPS_FLASH3", "FLASH3", "Z", {"WATER", "BENZENE"}, {0.001, 0.999}, ferrant::LiquidModel::kNrtl,
     25.0, kThreePhases},
    {"PROPS_FLASH3", "FLASH3_TOLUENE", "Z", {"WATER", "TOLUENE"}, {0.001, 0.999}, ferrant::LiquidModel::kNrtl,
     25.0, kThreePhases},
    {"PROPS_FLASH3", "FLASH3_HEXANE", "Z", {"WATER", "N-HEXANE"}, {0.0001, 0.9999}, ferrant::LiquidModel::kNrtl,
     25.0, kThreePhases},
    {"PROPS_FLASH3", "FLASH3_HEXANE_3E4", "Z", {"WATER", "N-HEXANE"}, {0.0003, 0.9997},
     ferrant::LiquidModel::kNrtl, 25.0, kThreePhases},
    {"PROPS_FLASH3", "FLASH3_HEPTANE", "Z", {"WATER", "N-HEPTANE"}, {0.0001, 0.9999}, ferrant::LiquidModel::kNrtl,
     25.0, kThreePhases},
    {"PROPS_FLASH3", "FLASH3_TOLUENE_1E4", "Z", {"WATER", "TOLUENE"}, {0.0001, 0.9999},
     ferrant::LiquidModel::kNrtl, 25.0, kThreePhases},
    {"PROPS_FLASH3", "FLASH3_BENZENE_1E4", "Z", {"WATER", "BENZENE"}, {0.0001, 0.9999},
     ferrant::LiquidModel::kNrtl, 25.0, kThreePhases},
    {"PROPS_FLASH3", "FLASH3_METHANOL", "Z", {"WATER", "METHANOL"}, {0.5, 0.5}, ferrant::LiquidModel::kNrtl,
     25.0, kThreePhases},
    {"PROPS_FLASH2W", "FLASH2W", "Z", {"WATER", "BENZENE"}, {0.001, 0.999}, ferrant::LiquidModel::kNrtl,
     25.0, kThreePhases},
    {"PROPS_EFLASH", "EFLASH", "ZA", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, ferrant::LiquidModel::kIdeal,
     95.0, kTwoPhases},
};

enum class Free { kT, kP };
enum class Start { kSubcooled, kTwoPhase, kSuperheated };

// The package's K at T, P and liquid x.
std::vector<double> Ratios(const ferrant::PropertyPackage& package, double t, double p,
                           const std::vector<double>& x) {
  std::vector<double> k;
  for (const ferrant::Deriv& d : package.KValues(t, p, x)) k.push_back(d.v);
  return k;
}

// Σ K z − 1 at the feed (bubble), or Σ z / K − 1 at the incipient liquid
// x ∝ z / K(x) (dew), at T and P.
double SaturationSum(const Kind& kind, bool bubble, double t, double p) {
  const ferrant::PropertyPackage package(Components(kind.names), kind.liquid);
  const std::size_t n = kind.z.size();
  if (bubble) {
    const std::vector<double> k = Ratios(package, t, p, kind.z);
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) s += k[i] * kind.z[i];
    return s - 1.0;
  }
  std::vector<double> x = kind.z;
  double s = 0.0;
  for (int pass = 0; pass < 200; ++pass) {
    const std::vector<double> k = Ratios(package, t, p, x);
    s = 0.0;
    for (std::size_t i = 0; i < n; ++i) s += kind.z[i] / k[i];
    for (std::size_t i = 0; i < n; ++i) x[i] = kind.z[i] / k[i] / s;
  }
  return s - 1.0;
}

// The temperature held while P is free: midway between the bubble and dew
// temperatures at kP.
double HeldTemperature(const Kind& kind);

// The saturated T (at kP) or P (at the held temperature) by hand.
double Saturated(const Kind& kind, bool bubble, Free free) {
  if (free == Free::kT)
    return Root([&](double t) { return SaturationSum(kind, bubble, t, kP); }, 0.0, 200.0);
  const double t = HeldTemperature(kind);
  return std::exp(Root(
      [&](double lnP) { return SaturationSum(kind, bubble, t, std::exp(lnP)); }, -5.0, 3.0));
}

double HeldTemperature(const Kind& kind) {
  return 0.5 * (Saturated(kind, true, Free::kT) + Saturated(kind, false, Free::kT));
}

// The start on each side: 20 K below the bubble point, midway between the
// points, 40 K above the dew point; or pressures twice the bubble pressure,
// midway, two thirds of the dew pressure.
double StartOf(const Kind& kind, Free free, Start start) {
  const double bubble = Saturated(kind, true, free), dew = Saturated(kind, false, free);
  if (start == Start::kTwoPhase) return 0.5 * (bubble + dew);
  if (free == Free::kT) return start == Start::kSubcooled ? bubble - 20.0 : dew + 5.0;
  return start == Start::kSubcooled ? 2.0 * bubble : dew / 1.5;
}

struct Case {
  const Kind* kind;
  double fraction;  // VF fixed at 0 (bubble) or 1 (dew)
  Free free;
  Start start;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Kind& kind : kKinds)
    for (double fraction : {0.0, 1.0})
      for (Free free : {Free::kT, Free::kP})
        for (Start start : {Start::kSubcooled, Start::kTwoPhase, Start::kSuperheated})
          cases.push_back({&kind, fraction, free, start});
  return cases;
}

std::string Name(const Case& c) {
  static const char* starts[] = {"subcooled", "two_phase", "superheated"};
  return std::string(c.kind->tag) + "_VF" + (c.fraction == 0.0 ? "0" : "1") + "_" +
         (c.free == Free::kT ? "T" : "P") + "_from_" + starts[static_cast<int>(c.start)];
}
std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return Name(info.param); }

class FixedFraction : public ::testing::TestWithParam<Case> {};

TEST_P(FixedFraction, SolvesToTheSaturatedState) {
  const Case& c = GetParam();
  const Kind& kind = *c.kind;
  const bool bubble = c.fraction == 0.0;
  const char* freeName = c.free == Free::kT ? "T" : "P";
  Alone s(kind.type, kind.names, kind.composition);
  // The start, reached through the two-phase state.
  const double p = c.free == Free::kT ? kP : StartOf(kind, Free::kP, Start::kTwoPhase);
  s.State(kind.first, p, kind.z);
  ASSERT_TRUE(s.Solve().ok);
  s.Fix("T", HeldTemperature(kind));
  ASSERT_TRUE(s.Solve().ok);
  s.Fix(freeName, StartOf(kind, c.free, c.start));
  const zek::SolveResult started = s.Solve();
  ASSERT_TRUE(started.ok) << started.message;
  // The start is on the side it is named for.
  const double vfw = s.Get("VFW");
  if (c.start == Start::kSubcooled) {
    ASSERT_LT(vfw, 0.0);
  } else if (c.start == Start::kTwoPhase) {
    ASSERT_GT(vfw, 0.0);
    ASSERT_LT(vfw, 1.0);
  } else {
    ASSERT_GT(vfw, 1.0);
  }

  s.Free(freeName);
  s.Fix("VF", c.fraction);
  const zek::SolveResult solved = s.Solve();
  ASSERT_TRUE(solved.ok) << solved.message;
  std::printf("[ iterations ] %s %d\n", Name(c).c_str(), solved.newton.iterations);
  RecordProperty("iterations", solved.newton.iterations);
  // The flash's start stands at the package's saturated state (its T or P
  // for the fixed fraction), so that Newton's method begins near the
  // answer: a start left at the earlier state (the dew point's P from a
  // subcooled liquid took 37) fails this bound, which the phase sets'
  // rows are held to too.
  EXPECT_LE(solved.newton.iterations, 30);

  const double expected = Saturated(kind, bubble, c.free);
  EXPECT_NEAR(s.Get(freeName), expected, 1e-7 * expected);
  EXPECT_NEAR(s.Get("VFW"), c.fraction, 1e-9);
  // The phase that is there is the whole feed, the others are incipient
  // (fractions within the documented tolerance of 0), and the balance
  // closes to round-off.
  const Phase& present = bubble ? kind.phases.front() : kind.phases.back();
  EXPECT_NEAR(s.Get(present.fraction), 1.0, ferrant_detail::kAbsentPhaseTolerance);
  for (const Phase& phase : kind.phases)
    if (&phase != &present) {
      EXPECT_NEAR(s.Get(phase.fraction), 0.0, ferrant_detail::kAbsentPhaseTolerance)
          << phase.fraction;
    }
  for (std::size_t i = 0; i < kind.names.size(); ++i) {
    SCOPED_TRACE(kind.names[i]);
    EXPECT_NEAR(s.Get(Alone::Of(present.composition, kind.names[i])), kind.z[i], 1e-9);
    double balance = 0.0;
    for (const Phase& phase : kind.phases)
      balance += s.Get(phase.fraction) * s.Get(Alone::Of(phase.composition, kind.names[i]));
    EXPECT_NEAR(balance, s.Get(Alone::Of("Z", kind.names[i])), 1e-15);
  }
}

INSTANTIATE_TEST_SUITE_P(Flashes, FixedFraction, ::testing::ValuesIn(Cases()), CaseName);

// The total condenser from a subcooled start (its flash at 40 °C, the
// liquid the whole feed, the vapour incipient): the feed, a vapour at
// 120 °C, condenses to its bubble point at 1.01325 bar, the duty the
// liquid's enthalpy there less the feed's.
TEST(TotalCondenser, SolvesFromASubcooledStartToTheBubblePoint) {
  const Kind& kind = kKinds[0];
  Sheet s("C.");
  s.fs.RegisterFactory("TCONDENSER", TCONDENSERFactory);
  ASSERT_NO_FATAL_FAILURE(s.Add("TCONDENSER", "C", ListOf(kind.names)));
  ASSERT_NO_FATAL_FAILURE(s.Build());
  const ferrant::PropertyPackage package(Components(kind.names));
  s.Fix("P", kP);
  s.Fix("H_IN", package.VapourEnthalpy(120.0, kind.z).v);
  const double cold = 40.0;
  const std::vector<double> k = Ratios(package, cold, kP, kind.z);
  double bubbleSum = 0.0;
  for (std::size_t i = 0; i < k.size(); ++i) bubbleSum += k[i] * kind.z[i];
  ASSERT_LT(bubbleSum, 1.0);
  s.Free("T", cold);
  s.Set("PF(1).T", KRValue(cold));
  s.Set("PF(1).VFW", KRValue(std::log(bubbleSum)));
  s.Set("PF(1).VF", KRValue(0.0));
  s.Set("PF(1).LF", KRValue(1.0));
  for (std::size_t i = 0; i < k.size(); ++i) {
    s.Fix(Of("Z", kind.names[i]), kind.z[i]);
    s.Set(Of("PF(1).X", kind.names[i]), KRValue(kind.z[i]));
    s.Set(Of("PF(1).Y", kind.names[i]), KRValue(k[i] * kind.z[i] / bubbleSum));
    s.Set(Of("PF(1).K", kind.names[i]), KRValue(k[i]));
  }
  // VF stays an unknown here, and the slope beyond the bubble point is the
  // pivot through which the holder's VF = 0 pins VFW: a pivot ratio of
  // about 1e-20, which the solver's default options take as singular and
  // cross by regularised steps, as a condenser's solve must.
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  std::printf("[ iterations ] TCONDENSER_VF0_duty_from_subcooled %d\n", solved.newton.iterations);
  RecordProperty("iterations", solved.newton.iterations);

  const double bubble = Saturated(kind, true, Free::kT);
  EXPECT_NEAR(s.Get("T"), bubble, 1e-7 * bubble);
  EXPECT_NEAR(s.Get("PF(1).VFW"), 0.0, 1e-9);
  EXPECT_NEAR(s.Get("Q"), package.LiquidEnthalpy(bubble, kind.z).v - s.Get("H_IN"), 1e-6);
  EXPECT_LT(s.Get("Q"), 0.0);
}

}  // namespace

namespace {

using namespace property_test;

// The liquid with free water: its free-water fraction LF2 fixed at 0 with T
// free gives the temperature where the feed's water reaches the activity of
// pure water, γ_w(z, T) z_w = 1 (the incipient free water), from a colder
// start with free water and a warmer one without.
TEST(IncipientFreeWater, FractionFixedAtZeroGivesTheSaturationTemperature) {
  const std::vector<const char*> names = {"WATER", "BENZENE"};
  const std::vector<double> z = {0.005, 0.995};
  const ferrant::PropertyPackage package(Components(names), ferrant::LiquidModel::kNrtl);
  const double saturated = Root(
      [&](double t) { return package.ActivityCoefficients(t, z)[0].v * z[0] - 1.0; }, 0.0, 150.0);
  for (double start : {saturated - 15.0, saturated + 15.0}) {
    SCOPED_TRACE(start);
    Alone s("PROPS_LWE", names);
    s.State(start, kP, z);
    ASSERT_TRUE(s.Solve().ok);
    // Free water at the colder start, none at the warmer.
    EXPECT_EQ(s.Get("LFW") > 0.0, start < saturated);
    s.Free("T");
    s.Fix("LF2", 0.0);
    const zek::SolveResult solved = s.Solve();
    ASSERT_TRUE(solved.ok);
    std::printf("[ iterations ] LWE_LF20_T_from_%s %d\n", start < saturated ? "wet" : "dry",
                solved.newton.iterations);
    EXPECT_NEAR(s.Get("T"), saturated, 1e-7 * saturated);
    EXPECT_NEAR(s.Get("LFW"), 0.0, 1e-9);
    EXPECT_NEAR(s.Get("LF1"), 1.0, ferrant_detail::kAbsentPhaseTolerance);
    for (std::size_t i = 0; i < names.size(); ++i)
      EXPECT_NEAR(s.Get(Alone::Of("X1", names[i])), z[i], 1e-9) << names[i];
  }
}

}  // namespace
