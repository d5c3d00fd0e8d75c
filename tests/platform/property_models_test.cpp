// The single-phase property sub-models: member order, the conformance
// check, and solves on their own against the component table by hand, in
// both directions (results from T, and T from a given enthalpy).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/ferrant.h"
#include "platform/base/property_models.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/factory_made.h"

extern "C" ZQ_ModelType* PROPS_VAPORFactory();

// A holder as the models hold a property sub-model: element 1 of an array
// over a presence set, its state tied to the holder's, its results copied
// back into the holder's members.
class ZQ_TVAPHOLDER : public ZQ_Frame<ZQ_TVAPHOLDER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TVAPHOLDER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TVAPHOLDER\t2006.5"; }
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_ENTH_MOL_VAP H;
  ZQ_DENS_MOL_VAP RHO;
  ZQ_MOLWEIGHT MW;
  ZQ_INTEGERSET ZQ_PVAP_SET1;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR>, PROPS_VAPORFactory> PVAP;
  template <class R>
  void members(R& r) {
    r(T, "T", nullptr);
    r(P, "P", nullptr);
    r(Z, "Z", nullptr);
    r(H, "H", nullptr);
    r(RHO, "RHO", nullptr);
    r(MW, "MW", nullptr);
    r(ZQ_PVAP_SET1, "ZQ_PVAP_SET1", nullptr);
    r(PVAP, "PVAP", nullptr);
  }
  void dims() {
    (*Z).SetDim(*ComponentList);
    (*PVAP).SetDim(ZQ_PVAP_SET1);
  }
  template <class A>
  void internalSets(A& a) {
    a.set(1, ZQ_PVAP_SET1, ZQ_IntSetValue(1, 1));
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TVAPHOLDER::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq(1, PVAP(1).T == T);
    m.eq(2, PVAP(1).P == P);
    for (const char* c : each(ComponentList)) m.eq(3, PVAP(1).Y(c) == Z(c));
    m.eq(4, PVAP(1).HV == H);
    m.eq(5, PVAP(1).RHOV == RHO);
    m.eq(6, PVAP(1).MWV == MW);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TVAPHOLDER)
VR_MODEL_EXPORTS(TVAPHOLDER)

VR_CONFORMANCE(PROPS_VAPOR, {.type = "PROPS_VAPOR",
                             .components = "BENZENE\"TOLUENE\"",
                             .values = {{"T", 120.0},
                                        {"P", 1.0},
                                        {"Y(\"BENZENE\")", 0.4},
                                        {"Y(\"TOLUENE\")", 0.6}}});
VR_CONFORMANCE(PROPS_LIQUID, {.type = "PROPS_LIQUID",
                              .components = "WATER\"METHANOL\"ETHANOL\"",
                              .values = {{"T", 60.0},
                                         {"P", 2.0},
                                         {"X(\"WATER\")", 0.5},
                                         {"X(\"METHANOL\")", 0.3},
                                         {"X(\"ETHANOL\")", 0.2}}});
VR_CONFORMANCE(TVAPHOLDER, {.type = "TVAPHOLDER",
                            .factory = TVAPHOLDERFactory,
                            .components = "BENZENE\"TOLUENE\"",
                            .values = {{"T", 120.0},
                                       {"P", 1.0},
                                       {"Z(\"BENZENE\")", 0.4},
                                       {"Z(\"TOLUENE\")", 0.6}}});
// The polymer switch changes no equation, only which inputs are free.
VR_CONFORMANCE(PROPS_LIQUID_polymer, {.type = "PROPS_LIQUID",
                                      .components = "BENZENE\"TOLUENE\"",
                                      .options = {{"POLYMER_FLAG", KRValue("Yes")}},
                                      .values = {{"T", 30.0},
                                                 {"P", 1.0},
                                                 {"X(\"BENZENE\")", 0.7},
                                                 {"X(\"TOLUENE\")", 0.3}}});

namespace {

using namespace property_test;

TEST(PropertyModels, MembersInTheOrderHoldersRelyOn) {
  ZQ_PROPS_VAPOR vapour;
  ZQ_PROPS_LIQUID liquid;
  Names v = {"ComponentList", "T", "P", "Y", "HV", "RHOV", "MWV"};
  Names l = {"ComponentList", "T", "P", "X", "HL", "RHOL", "MWL", "RHOML"};
  v.insert(v.end(), kPolymerMembers.begin(), kPolymerMembers.end());
  l.insert(l.end(), kPolymerMembers.begin(), kPolymerMembers.end());
  EXPECT_EQ(MemberNames(vapour), v);
  EXPECT_EQ(MemberNames(liquid), l);
}

// Hand values from the component table's correlations.
struct Hand {
  double h, rho, mw, rhoMass;
};

Hand Vapour(const std::vector<const char*>& names, const std::vector<double>& y, double tC,
            double pBar) {
  Hand r{0.0, pBar / (0.0831446261815324 * (tC + 273.15)), 0.0, 0.0};
  double sum = 0.0;
  for (double v : y) sum += v;
  for (size_t i = 0; i < names.size(); ++i) {
    const ferrant::ComponentData& c = *ferrant::FindComponent(names[i]);
    r.h += y[i] * ferrant::IdealGasEnthalpy(c, tC);
    r.mw += y[i] / sum * c.mw;
  }
  r.rhoMass = r.rho * r.mw;
  return r;
}

Hand Liquid(const std::vector<const char*>& names, const std::vector<double>& x, double tC) {
  Hand r{};
  double sum = 0.0, volume = 0.0;
  for (double v : x) sum += v;
  for (size_t i = 0; i < names.size(); ++i) {
    const ferrant::ComponentData& c = *ferrant::FindComponent(names[i]);
    r.h += x[i] * (ferrant::IdealGasEnthalpy(c, tC) - ferrant::HeatOfVaporisation(c, tC));
    r.mw += x[i] / sum * c.mw;
    volume += x[i] / sum / ferrant::LiquidMolarDensity(c, tC);
  }
  r.rho = 1.0 / volume;
  r.rhoMass = r.rho * r.mw;
  return r;
}

// A kind's members by role: one sub-model is alone in a flowsheet, its
// state fixed by the user.
struct Kind {
  const char* type;
  const char* composition;  // member names
  const char* h;
  const char* rho;
  const char* mw;
  const char* rhoMass;  // null where the kind has none
  bool vapour;
};
const Kind kVapour{"PROPS_VAPOR", "Y", "HV", "RHOV", "MWV", nullptr, true};
const Kind kLiquid{"PROPS_LIQUID", "X", "HL", "RHOL", "MWL", "RHOML", false};

// T, P and composition given: the results are the table's, with exactly
// the three (four) result equations, none on the composition; fractions
// that do not sum to one are taken as given (the enthalpy) or normalised
// (densities, molar weight).
TEST(PropertyModels, ResultsFromTemperaturePressureAndComposition) {
  struct Case {
    const char* what;
    const Kind& kind;
    std::vector<const char*> names;
    std::vector<double> z;
    double t, p;
    int equations;
  } cases[] = {
      {"benzene-toluene vapour", kVapour, {"BENZENE", "TOLUENE"}, {0.4, 0.6}, 120.0, 1.0, 3},
      {"three-component vapour", kVapour, {"N2", "WATER", "CO2"}, {0.7, 0.2, 0.1}, 300.0, 5.0, 3},
      {"vapour fractions summing to 0.5", kVapour, {"BENZENE", "TOLUENE"}, {0.2, 0.3}, 120.0,
       1.0, 3},
      {"benzene-toluene liquid", kLiquid, {"BENZENE", "TOLUENE"}, {0.4, 0.6}, 80.0, 1.0, 4},
      {"water-methanol liquid", kLiquid, {"WATER", "METHANOL"}, {0.9, 0.1}, 25.0, 3.0, 4},
      {"liquid fractions summing to 1.5", kLiquid, {"WATER", "METHANOL"}, {0.9, 0.6}, 25.0, 1.0,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Alone s(c.kind.type, c.names, c.kind.composition);
    s.State(c.t, c.p, c.z);
    const zek::SolveResult r = s.Solve();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.equations, c.equations);
    EXPECT_EQ(r.unknowns, c.equations);
    const Hand hand = c.kind.vapour ? Vapour(c.names, c.z, c.t, c.p) : Liquid(c.names, c.z, c.t);
    EXPECT_NEAR(s.Get(c.kind.h), hand.h, 1e-9 * (1.0 + std::fabs(hand.h)));
    EXPECT_NEAR(s.Get(c.kind.rho), hand.rho, 1e-9 * hand.rho);
    EXPECT_NEAR(s.Get(c.kind.mw), hand.mw, 1e-9 * hand.mw);
    if (c.kind.rhoMass) {
      EXPECT_NEAR(s.Get(c.kind.rhoMass), hand.rhoMass, 1e-9 * hand.rhoMass);
    }
  }
}

// The 120 °C vapour by hand from the table's constants: the ideal-gas
// density and the mean molar weight.
TEST(PropertyModels, BenzeneTolueneVapourByHand) {
  Alone s(kVapour.type, {"BENZENE", "TOLUENE"}, kVapour.composition);
  s.State(120.0, 1.0, {0.4, 0.6});
  ASSERT_TRUE(s.Solve().ok);
  EXPECT_NEAR(s.Get("RHOV"), 1.0 / (0.0831446261815324 * 393.15), 1e-12);
  EXPECT_NEAR(s.Get("MWV"), 0.4 * 78.114 + 0.6 * 92.141, 0.01);
  // Heated by 95 K from the 25 °C reference, where the ideal gas holds its
  // heat of formation: the rise is Cp ΔT with the mixture's Cp between 80
  // and 160 kJ/(kmol K) (about 95 and 120 for benzene and toluene here).
  const double h25 = 0.4 * ferrant::FindComponent("BENZENE")->dhf +
                     0.6 * ferrant::FindComponent("TOLUENE")->dhf;
  EXPECT_GT(s.Get("HV") - h25, 95.0 * 80e-6);
  EXPECT_LT(s.Get("HV") - h25, 95.0 * 160e-6);
}

// The enthalpy given and the temperature free: the solve returns the
// temperature the enthalpy was made from, from a start far off.
TEST(PropertyModels, TemperatureFromEnthalpy) {
  struct Case {
    const char* what;
    const Kind& kind;
    std::vector<const char*> names;
    std::vector<double> z;
    double t, p, start;
  } cases[] = {
      {"vapour", kVapour, {"BENZENE", "TOLUENE"}, {0.4, 0.6}, 120.0, 1.0, 40.0},
      {"hot vapour", kVapour, {"N2", "WATER"}, {0.5, 0.5}, 450.0, 2.0, 100.0},
      {"liquid", kLiquid, {"BENZENE", "TOLUENE"}, {0.4, 0.6}, 80.0, 1.0, 20.0},
      {"cold liquid", kLiquid, {"WATER", "METHANOL"}, {0.7, 0.3}, 5.0, 1.0, 60.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Alone s(c.kind.type, c.names, c.kind.composition);
    s.State(c.t, c.p, c.z);
    ASSERT_TRUE(s.Solve().ok);
    const double h = s.Get(c.kind.h);

    s.Free("T", c.start);
    s.Fix(c.kind.h, h);
    ASSERT_TRUE(s.Solve().ok);
    EXPECT_NEAR(s.Get("T"), c.t, 1e-7);
  }
}

// Held by a model: the holder's state in, the sub-model's results out, and
// back from the holder's enthalpy to its temperature.
TEST(PropertyModels, HeldByAModel) {
  Sheet b1("B1.");
  b1.fs.RegisterFactory("TVAPHOLDER", TVAPHOLDERFactory);
  ASSERT_NO_FATAL_FAILURE(b1.Add("TVAPHOLDER", "B1", "BENZENE\"TOLUENE\""));
  ASSERT_NO_FATAL_FAILURE(b1.Build());
  b1.Fix("T", 120.0);
  b1.Fix("P", 1.0);
  b1.Fix("Z(\"BENZENE\")", 0.4);
  b1.Fix("Z(\"TOLUENE\")", 0.6);
  const zek::SolveResult r = b1.Solve();
  ASSERT_TRUE(r.ok);
  // Ties: T, P, two fractions, three results; the sub-model's three.
  EXPECT_EQ(r.equations, 10);
  const Hand hand = Vapour({"BENZENE", "TOLUENE"}, {0.4, 0.6}, 120.0, 1.0);
  EXPECT_NEAR(b1.Get("H"), hand.h, 1e-12);
  EXPECT_NEAR(b1.Get("RHO"), hand.rho, 1e-12);
  EXPECT_NEAR(b1.Get("MW"), hand.mw, 1e-10);
  EXPECT_NEAR(b1.Get("PVAP(1).T"), 120.0, 1e-12);

  b1.Free("T", 25.0);
  b1.Fix("H", hand.h);
  ASSERT_TRUE(b1.Solve().ok);
  EXPECT_NEAR(b1.Get("T"), 120.0, 1e-7);
}

// The polymer inputs: fixed without polymer, so a holder without polymer
// leaves none free; free once the switch is on, for the holder's ties.
// Neither way do they change the sub-model's equations.
TEST(PropertyModels, PolymerInputsFollowTheSwitch) {
  for (const Kind* kind : {&kVapour, &kLiquid}) {
    SCOPED_TRACE(kind->type);
    Alone s(kind->type, {"BENZENE", "TOLUENE"}, kind->composition);
    s.State(50.0, 1.0, {0.5, 0.5});
    ExpectPolymerInputsFollowTheSwitch(s, kind->h);
  }
}

}  // namespace
