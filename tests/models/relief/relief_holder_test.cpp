// The relief holder (relief_holder.h): the test stand-in for the relief
// valve block with the frozen-flow method under FHFF.  Its own
// configurations pass the conformance check; the hand-downs reach the
// method at the holder's level, so that the holder's TRUECOMPS "Yes"
// creates the method's electrolyte throat flash within the same build.
#include "tests/models/relief/relief_holder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/column/common_components.h"
#include "models/relief/psv_diener.h"
#include "models/relief/psv_hems.h"
#include "models/relief/psv_hff.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"
#include "platform/zek/zek.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/models/column/column_test_support.h"
#include "tests/models/relief/psv_diener_points.h"
#include "tests/models/relief/psv_hff_points.h"
#include "tests/models/relief/relief_inlet_state.h"

// The block's flow methods, under a name of the test alone.
ZQ_OPTION_TYPE(ZQ_HOLDER_FLOWMETHODS,
               "Compressible Fluid\"Diener\"Henry-Fauske Frozen\"Ideal HEM (DIERS)\"Ideal HEM "
               "(Simpson)\"Incompressible Fluid\"Leung-Grolmes\"Schmidt-Westphal\"",
               "Incompressible Fluid")

class ZQ_RELIEF_HOLDER : public ZQ_Frame<ZQ_RELIEF_HOLDER, ZQ_GENERICMODEL>,
                         public relief_test::ReliefInletState<ZQ_RELIEF_HOLDER> {
 public:
  explicit ZQ_RELIEF_HOLDER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model RELIEF_HOLDER\t2006.5"; }

  // --- the block's options ---
  ZQ_HOLDER_FLOWMETHODS FLOW_CALC;
  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_YESNO TRUECOMPS;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  ZQ_YESNO POLYMER_IN_FEED;
  ZQ_STRINGSET SEGMENTS;
  // --- what the links use besides the inlet state ---
  ZQ_FLOW_MOL F;  // stands for the inlet port's flow
  ZQ_FLOW_MOL FTVC;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> GENVC;
  ZQ_REALVARIABLE CRITICAL_FLOW;
  ZQ_FLUX_MASS FLUXABS;
  ZQ_NOTYPE INTEGRATION_POINTS;
  // --- the flow method ---
  ZQ_INTEGERSET ZQ_FHFF_SET1;
  ZQ_ARRAY_I<ZQ_PSV_HFF, ZQ_PSV_HFF> FHFF;
  ZQ_INTEGERSET ZQ_FHEMS_SET1;
  ZQ_ARRAY_I<ZQ_PSV_HEMS, ZQ_PSV_HEMS> FHEMS;
  // --- the Diener method's: its constants, geometry and the outlet state
  // of an adiabatic expansion to P_OUT (a flash of the inlet at P_OUT and
  // H, two phases) ---
  ZQ_YESNO CONSTANTSIGMA;
  ZQ_NOTYPE C_DIENER, KV_DIENER;
  ZQ_AREA A0;
  ZQ_CONSTANT AREA_RATIO;
  ZQ_FRACTION VFO, LFO;
  ZQ_DENS_MOL_VAP RHOVO;
  ZQ_DENS_MOL_LIQ RHOLO;
  ZQ_MOLWEIGHT MWVO, MWLO;
  ZQ_INTEGERSET ZQ_POUTFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> POUTFLASH2;
  ZQ_INTEGERSET ZQ_FDIENER_SET1;
  ZQ_ARRAY_I<ZQ_PSV_DIENER, ZQ_PSV_DIENER> FDIENER;

  template <class R>
  void members(R& r) {
    r(FLOW_CALC, "FLOW_CALC", "Flow calculation method");
    r(VALIDPHASES, "VALIDPHASES", "Valid phases");
    r(TRUECOMPS, "TRUECOMPS", "Flash uses True Components");
    r(CHEMISTRYNAME, "CHEMISTRYNAME",
      "Name of the Global Structure of Electrolyte Chemistry Information");
    r(POLYMER_IN_FEED, "POLYMER_IN_FEED", nullptr);
    r(SEGMENTS, "SEGMENTS", nullptr);
    inletMembers(r);
    r(F, "F", "Feed flow");
    r(FTVC, "FTVC", "Internal true flow");
    r(GENVC, "GENVC", "Electrolyte chemistry component generation rate");
    r(CRITICAL_FLOW, "CRITICAL_FLOW", "Critical flow flag (1=critical)");
    r(FLUXABS, "FLUXABS", nullptr);
    r(INTEGRATION_POINTS, "INTEGRATION_POINTS", nullptr);
    r(ZQ_FHFF_SET1, "ZQ_FHFF_SET1", nullptr);
    r(FHFF, "FHFF", nullptr);
    r(ZQ_FHEMS_SET1, "ZQ_FHEMS_SET1", nullptr);
    r(FHEMS, "FHEMS", nullptr);
    r(CONSTANTSIGMA, "CONSTANTSIGMA", "Constant area ratio");
    r(C_DIENER, "C_DIENER", nullptr);
    r(KV_DIENER, "KV_DIENER", nullptr);
    r(A0, "A0", nullptr);
    r(AREA_RATIO, "AREA_RATIO", nullptr);
    r(VFO, "VFO", "Vapor mole fraction");
    r(LFO, "LFO", "Liquid mole fraction");
    r(RHOVO, "RHOVO", "Vapor density");
    r(RHOLO, "RHOLO", "Liquid density");
    r(MWVO, "MWVO", "Vapor molar weight");
    r(MWLO, "MWLO", "Liquid molar weight");
    r(ZQ_POUTFLASH2_SET1, "ZQ_POUTFLASH2_SET1", nullptr);
    r(POUTFLASH2, "POUTFLASH2", nullptr);
    r(ZQ_FDIENER_SET1, "ZQ_FDIENER_SET1", nullptr);
    r(FDIENER, "FDIENER", nullptr);
  }
  void dims() {
    inletDims();
    (*GENVC).SetDim(*ComponentList);
    (*FHFF).SetDim(ZQ_FHFF_SET1);
    (*FHEMS).SetDim(ZQ_FHEMS_SET1);
    (*POUTFLASH2).SetDim(ZQ_POUTFLASH2_SET1);
    (*FDIENER).SetDim(ZQ_FDIENER_SET1);
  }
  bool frozen() const { return vandor::dsl::is(FLOW_CALC, "Henry-Fauske Frozen"); }
  bool simpson() const { return vandor::dsl::is(FLOW_CALC, "Ideal HEM (Simpson)"); }
  bool diener() const { return vandor::dsl::is(FLOW_CALC, "Diener"); }
  bool trueComponents() const { return vandor::dsl::is(TRUECOMPS, "Yes"); }
  // The outlet flash of the Diener method (two phases only).
  bool outletFlash() const { return diener() && vandor::dsl::is(VALIDPHASES, "Vapor-Liquid"); }

  template <class A>
  void internalSets(A& a) {
    inletSets(a, 28);
    a.presence(47, ZQ_FHFF_SET1, frozen());
    a.presence(49, ZQ_FHEMS_SET1, simpson());
    a.presence(50, ZQ_FDIENER_SET1, diener());
    a.presence(51, ZQ_POUTFLASH2_SET1, outletFlash());
  }
  template <class A>
  void assignments(A& a) {
    using namespace vandor::dsl;
    inletAssignments(a, 1);
    // The feed flow is the port's; without true components the true flow
    // and generation have no equation.
    a(3, F.SPEC(), ZQ_Fixed);
    a(4, F, 1.0);
    const ZQ_SpecType unused = trueComponents() ? ZQ_Free : ZQ_Fixed;
    a(5, FTVC.SPEC(), unused);
    for (const char* c : each(ComponentList)) a(6, GENVC(c).SPEC(), unused);
    // The hand-downs, each its own loop over the method's range.
    const int f = frozen() ? 1 : 0;
    if (f && trueComponents()) {
      for (int j : each(range(1, f))) a(159, FHFF(j).TRUECOMPS, TRUECOMPS.v());
      for (int j : each(range(1, f))) a(160, FHFF(j).CHEMISTRYNAME, CHEMISTRYNAME.v());
    }
    for (int j : each(range(1, f))) a(161, FHFF(j).VALIDPHASES, VALIDPHASES.v());
    if (f && !is(POLYMER_IN_FEED, "No")) {
      a(240, FHFF(1).POLYMERPROP, "yes");
      a(241, FHFF(1).SEGMENTS, SEGMENTS.v());
    }
    // The Simpson method's, and the integration points the block fixes.
    const int s = simpson() ? 1 : 0;
    if (s && trueComponents()) {
      for (int j : each(range(1, s))) a(162, FHEMS(j).TRUECOMPS, TRUECOMPS.v());
      for (int j : each(range(1, s))) a(163, FHEMS(j).CHEMISTRYNAME, CHEMISTRYNAME.v());
    }
    for (int j : each(range(1, s))) a(164, FHEMS(j).VALIDPHASES, VALIDPHASES.v());
    if (s && !is(POLYMER_IN_FEED, "No")) {
      a(242, FHEMS(1).POLYMERPROP, "yes");
      a(243, FHEMS(1).SEGMENTS, SEGMENTS.v());
    }
    // The Diener method's, its constants fixed as the block fixes them;
    // the geometry fixed here, the outlet state without a flash too.
    const int d = diener() ? 1 : 0;
    if (d && trueComponents()) {
      for (int j : each(range(1, d))) a(165, FDIENER(j).TRUECOMPS, TRUECOMPS.v());
      for (int j : each(range(1, d))) a(166, FDIENER(j).CHEMISTRYNAME, CHEMISTRYNAME.v());
    }
    for (int j : each(range(1, d))) a(167, FDIENER(j).VALIDPHASES, VALIDPHASES.v());
    for (int j : each(range(1, d))) a(168, FDIENER(j).CONSTANTSIGMA, CONSTANTSIGMA.v());
    if (d && !is(POLYMER_IN_FEED, "No")) {
      a(244, FDIENER(1).POLYMERPROP, "yes");
      a(245, FDIENER(1).SEGMENTS, SEGMENTS.v());
    }
    a(7, INTEGRATION_POINTS.SPEC(), ZQ_Fixed);
    a(8, INTEGRATION_POINTS, 40.0);
    a(9, C_DIENER.SPEC(), ZQ_Fixed);
    a(10, C_DIENER, 3.858e-10);
    a(11, KV_DIENER.SPEC(), ZQ_Fixed);
    a(12, KV_DIENER, 1);
    a(13, A0.SPEC(), ZQ_Fixed);
    a(14, AREA_RATIO.SPEC(), ZQ_Fixed);
    const ZQ_SpecType outlet = outletFlash() ? ZQ_Free : ZQ_Fixed;
    for (ZQ_Variable* q :
         std::initializer_list<ZQ_Variable*>{&VFO, &LFO, &RHOVO, &RHOLO, &MWVO, &MWLO})
      a(15, q->SPEC(), outlet);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_RELIEF_HOLDER::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::column::CommonComponents;
  inletEquations(m, 1);
  // The method's links, method member first, in one group.
  m.block(4, [&] {
    const int f = frozen() ? 1 : 0;
    const bool tc = trueComponents();
    const bool vl = is(VALIDPHASES, "Vapor-Liquid"), vll = is(VALIDPHASES, "Vapor-Liquid-Liquid");
    for (int one : each(range(1, f))) {
      ZQ_PSV_HFF& h = FHFF(one);
      if (!tc) {
        for (const char* c : CommonComponents(h.ComponentList, ComponentList))
          m.eq(101, h.Z(c) == Z(c));
        m.eq(102, h.S_IN == S_IN);
      } else {
        for (const char* c : CommonComponents(h.ComponentList, ComponentList))
          m.eq(103, h.GENVC(c) == GENVC(c));
        m.eq(104, F * S_IN == FTVC * h.S_IN);
        m.eq(105, F == FTVC * (1.0 - sum(ComponentList, [&](const char* c) -> auto& {
                                 return GENVC(c);
                               })));
        // The feed's list is the holder's.
        for (const char* c : CommonComponents(h.ComponentList, ComponentList))
          m.eq(106, F * Z(c) == FTVC * (h.Z(c) - GENVC(c)));
      }
      for (const char* c : CommonComponents(h.ComponentList, ComponentList))
        m.eq(107, h.Y(c) == Y(c));
      m.eq(108, h.VF == VF);
      m.eq(109, h.SV0 == SV_IN);
      if (vl) {
        for (const char* c : CommonComponents(h.ComponentList, ComponentList))
          m.eq(110, h.X(c) == X(c));
        m.eq(111, h.LF == LF);
        m.eq(112, h.SL0 == SL_IN);
      }
      if (vll) {
        for (const char* c : CommonComponents(h.ComponentList, ComponentList))
          m.eq(113, h.X1(c) == X1(c));
        for (const char* c : CommonComponents(h.ComponentList, ComponentList))
          m.eq(114, h.X2(c) == X2(c));
        m.eq(115, h.LF1 == LF1);
        m.eq(116, h.LF2 == LF2);
        m.eq(117, h.LF == LF);
        m.eq(118, h.BETA == BETA);
        m.eq(119, h.SL10 == SL1_IN);
        m.eq(120, h.SL20 == SL2_IN);
      }
      m.eq(121, h.MWV == MWV);
      m.eq(122, h.MWL == MWL);
      m.eq(123, h.MW == MW);
      m.eq(124, h.RHOV == RHOV);
      m.eq(125, h.RHOL == RHOL);
      m.eq(126, h.T == T0);
      m.eq(127, h.P == P0);
      m.eq(128, h.ETA_A == ETA_A);
      m.eq(129, h.CRITICAL_FLOW == CRITICAL_FLOW);
      m.eq(130, h.FLUX == FLUXABS);
    }
  });
  // The Simpson method's links (table S), method member first.
  m.block(5, [&] {
    const bool tc = trueComponents();
    for (int one : each(range(1, simpson() ? 1 : 0))) {
      ZQ_PSV_HEMS& h = FHEMS(one);
      if (!tc) {
        for (const char* c : CommonComponents(h.ComponentList, ComponentList))
          m.eq(131, h.Z(c) == Z(c));
        m.eq(132, h.S_IN == S_IN);
      } else {
        for (const char* c : CommonComponents(h.ComponentList, ComponentList))
          m.eq(133, h.GENVC(c) == GENVC(c));
        m.eq(134, h.S_IN * FTVC == F * S_IN);
        m.eq(135, F == FTVC * (1.0 - sum(ComponentList, [&](const char* c) -> auto& {
                                 return GENVC(c);
                               })));
        for (const char* c : CommonComponents(h.ComponentList, ComponentList))
          m.eq(136, F * Z(c) == FTVC * (h.Z(c) - GENVC(c)));
        m.eq(137, h.FIN == F);
        m.eq(138, h.S_INO == S_IN);
        for (const char* c : CommonComponents(h.ComponentList, ComponentList))
          m.eq(139, h.ZIN(c) == Z(c));
      }
      m.eq(140, h.VFACTOR == VFACTOR);
      if (is(VALIDPHASES, "Vapor-Liquid")) m.eq(141, h.LFACTOR == LFACTOR);
      if (is(VALIDPHASES, "Vapor-Liquid-Liquid")) {
        m.eq(142, h.L1FACTOR == L1FACTOR);
        m.eq(143, h.L2FACTOR == L2FACTOR);
      }
      m.eq(144, h.MW == MW);
      m.eq(145, h.P == P0);
      m.eq(146, h.POUT == P_OUT);
      m.eq(147, h.INTEGRATION_POINTS == INTEGRATION_POINTS);
      m.eq(148, h.FLUX == FLUXABS);
    }
  });
  // The Diener method's outlet state: the inlet flashed at P_OUT and its
  // molar enthalpy H.
  m.block(6, [&] {
    for (int i : each(range(1, outletFlash() ? 1 : 0))) {
      auto& f = POUTFLASH2(i);
      m.eq(149, f.P == P_OUT);
      for (const char* c : each(ComponentList)) m.eq(150, f.Z(c) == Z(c));
      m.eq(151, f.H == H);
      m.eq(152, f.VF == VFO);
      m.eq(153, f.LF == LFO);
      m.eq(154, f.RHOV == RHOVO);
      m.eq(155, f.RHOL == RHOLO);
      m.eq(156, f.MWV == MWVO);
      m.eq(157, f.MWL == MWLO);
    }
  });
  // The Diener method's links (table D), method member first.
  m.block(7, [&] {
    const bool tc = trueComponents();
    for (int one : each(range(1, diener() ? 1 : 0))) {
      ZQ_PSV_DIENER& h = FDIENER(one);
      if (!tc) {
        for (const char* c : CommonComponents(h.ComponentList, ComponentList))
          m.eq(158, h.Z(c) == Z(c));
        m.eq(159, h.S_IN == S_IN);
      } else {
        for (const char* c : CommonComponents(h.ComponentList, ComponentList))
          m.eq(160, h.GENVC(c) == GENVC(c));
        m.eq(161, F * S_IN == FTVC * h.S_IN);
        m.eq(162, F == FTVC * (1.0 - sum(ComponentList, [&](const char* c) -> auto& {
                                 return GENVC(c);
                               })));
        for (const char* c : CommonComponents(h.ComponentList, ComponentList))
          m.eq(163, F * Z(c) == FTVC * (h.Z(c) - GENVC(c)));
        m.eq(164, h.FIN == F);
        m.eq(165, h.S_INO == S_IN);
        for (const char* c : CommonComponents(h.ComponentList, ComponentList))
          m.eq(166, h.ZIN(c) == Z(c));
      }
      m.eq(167, h.VFACTOR == VFACTOR);
      m.eq(168, h.VFO == VFO);
      if (is(VALIDPHASES, "Vapor-Liquid")) {
        m.eq(169, h.LFACTOR == LFACTOR);
        m.eq(170, h.LFO == LFO);
        m.eq(171, h.RHOLO == RHOLO);
      }
      m.eq(172, h.MWVO == MWVO);
      m.eq(173, h.MWLO == MWLO);
      m.eq(174, h.MW == MW);
      m.eq(175, h.P == P0);
      m.eq(176, h.A0 == A0);
      m.eq(177, h.AREA_RATIO == AREA_RATIO);
      m.eq(178, h.POUT == P_OUT);
      m.eq(179, h.RHOVO == RHOVO);
      m.eq(180, h.C_DIENER == C_DIENER);
      m.eq(181, h.KV == KV_DIENER);
      m.eq(182, h.INTEGRATION_POINTS == INTEGRATION_POINTS);
      m.eq(183, h.FLUX == FLUXABS);
    }
  });
}
VR_DEFINE_EQUATIONS(ZQ_RELIEF_HOLDER)

namespace relief_test {

ZQ_ModelType* ReliefHolderFactory() { return vandor::NewModel<ZQ_RELIEF_HOLDER>(); }

ZQ_ModelType* AddReliefHolder(zek::Flowsheet& fs, const std::string& name, const char* method) {
  if (fs.FindFactory(kReliefHolderType) == nullptr)
    fs.RegisterFactory(kReliefHolderType, ReliefHolderFactory);
  ZQ_ModelType* holder = fs.AddModel(kReliefHolderType, name);
  if (holder != nullptr && !fs.SetValue(name + ".FLOW_CALC", KRValue(method))) return nullptr;
  return holder;
}

}  // namespace relief_test

namespace {

const char* const kMixture = "BENZENE\"TOLUENE\"";
using psv_hff_test::Values;
using Options = std::vector<std::pair<std::string, KRValue>>;

Options HolderLayout(const char* phases, const char* trueComps, const char* polymer = "No",
                     const char* method = "Henry-Fauske Frozen") {
  return {{"FLOW_CALC", KRValue(method)},
          {"VALIDPHASES", KRValue(phases)},
          {"TRUECOMPS", KRValue(trueComps)},
          {"POLYMER_IN_FEED", KRValue(polymer)}};
}
// A benzene-toluene inlet at 120 °C and 5 bar into 2 bar, the method at
// its point off every kink; with three phases both flashes off their
// clipping kinks.
Values HolderPoint(bool threePhase) {
  using namespace psv_hff_test;
  Values v = With({{"T0", 120.0}, {"P0", 5.0}, {"P_OUT", 2.0}, {"ETA_A", 0.4}, {"FLUXABS", 3000.0}},
                  Under("FHFF(1).", threePhase ? ThreePhasePoint(kCritical) : HffPoint(kCritical)));
  if (threePhase)
    v = With(v, {{"PFLASH3IN(1).VF", 0.3},
                 {"PFLASH3IN(1).VFW", 0.3},
                 {"PFLASH3IN(1).LF2", 0.3},
                 {"PFLASH3IN(1).LFW", 0.3}});
  return v;
}
// The Diener method under the holder: the method at its own point, the
// outlet state and the holder's constants of a size the finite
// differences resolve.
Values DienerHolderPoint(bool) {
  using namespace psv_hff_test;
  Values v = With({{"T0", 120.0}, {"P0", 5.0}, {"P_OUT", 1.0}, {"FLUXABS", 3000.0},
                   {"C_DIENER", 0.02}, {"KV_DIENER", 1.0}, {"A0", 0.1}, {"AREA_RATIO", 0.5},
                   {"INTEGRATION_POINTS", 40.0}, {"VFO", 0.4}, {"LFO", 0.6}, {"RHOVO", 0.2},
                   {"RHOLO", 10.0}, {"MWVO", 80.0}, {"MWLO", 85.0}},
                  Under("FDIENER(1).", psv_diener_test::DienerPoint(1.0)));
  return With(v, {{"POUTFLASH2(1).VF", 0.4}, {"POUTFLASH2(1).VFW", 0.4}, {"POUTFLASH2(1).P", 1.0},
                  {"POUTFLASH2(1).T", 90.0}});
}
void HolderPrepare(zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
  if (built) return;
  static_cast<ZQ_RELIEF_HOLDER&>(m).SEGMENTS.SetSetValue(ZQ_StrSetValue("s1\"s2\""));
  column_test::AddChemistry(fs, "Chemistry.CHEM1");
  fs.SetValue("M.CHEMISTRYNAME", KRValue("Chemistry.CHEM1"));
}

}  // namespace

#define RELIEF_HOLDER_CASE(NAME, OPTIONS, THREE, POINT)                                   \
  VR_CONFORMANCE(RELIEF_HOLDER_##NAME, {.type = relief_test::kReliefHolderType,            \
                                        .factory = relief_test::ReliefHolderFactory,       \
                                        .components = kMixture,                            \
                                        .options = OPTIONS,                                \
                                        .values = POINT(THREE),                            \
                                        .prepare = HolderPrepare})
RELIEF_HOLDER_CASE(vl, HolderLayout("Vapor-Liquid", "No"), false, HolderPoint);
RELIEF_HOLDER_CASE(vl_true, HolderLayout("Vapor-Liquid", "Yes"), false, HolderPoint);
RELIEF_HOLDER_CASE(vll, HolderLayout("Vapor-Liquid-Liquid", "No"), true, HolderPoint);
RELIEF_HOLDER_CASE(vl_polymer, HolderLayout("Vapor-Liquid", "No", "Yes"), false, HolderPoint);
RELIEF_HOLDER_CASE(diener_vl, HolderLayout("Vapor-Liquid", "No", "No", "Diener"), false,
                   DienerHolderPoint);

namespace {

// The holder's TRUECOMPS "Yes" outranks the method's own "No"
// (assignment 24): in the first build round the method's electrolyte
// throat flash set is {1} in both passes (the hand-down has arrived when
// the method's assignments run, and its own "No" between the passes does
// not take it back), and the method's assignments 25 to 27 reach the
// flash it creates.
TEST(ReliefHolder, TrueComponentsReachTheMethodWithinOneBuild) {
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents(kMixture);
  ASSERT_NE(relief_test::AddReliefHolder(fs, "H"), nullptr) << fs.Error();
  column_test::AddChemistry(fs, "Chemistry.CHEM1");
  ASSERT_TRUE(fs.SetValue("H.CHEMISTRYNAME", KRValue("Chemistry.CHEM1"))) << fs.Error();
  ASSERT_TRUE(fs.SetValue("H.TRUECOMPS", KRValue("Yes"))) << fs.Error();
  zek::Recorder::instance().start();
  const zek::BuildResult built = fs.Build();
  zek::Recorder::instance().stop();
  ASSERT_TRUE(built.ok) << built.error;
  std::vector<std::string> sets;
  for (const std::string& line : zek::Recorder::instance().calls("InitialiseInternalIndexSet"))
    if (line.find("ENTR_EA2_SET1") != std::string::npos ||
        line.find("ZQ_FHFF_SET1") != std::string::npos)
      sets.push_back(line);
  sets.resize(std::min<size_t>(sets.size(), 4));
  EXPECT_EQ(sets, (std::vector<std::string>{
                      "InitialiseInternalIndexSet(H.ZQ_FHFF_SET1, 1\", 0, 1000, 47, 0)",
                      "InitialiseInternalIndexSet(H.ZQ_FHFF_SET1, 1\", 0, 1000, 47, 1)",
                      "InitialiseInternalIndexSet(H.FHFF(1).ZQ_ENTR_EA2_SET1, 1\", 0, 990, 8, 0)",
                      "InitialiseInternalIndexSet(H.FHFF(1).ZQ_ENTR_EA2_SET1, 1\", 0, 990, 8, 1)"}));
  std::vector<std::string> toFlash;
  for (const std::string& line : zek::Recorder::instance().calls("Assign"))
    if (line.find("ENTR_EA2(1).") != std::string::npos) toFlash.push_back(line);
  toFlash.resize(std::min<size_t>(toFlash.size(), 3));
  EXPECT_EQ(toFlash,
            (std::vector<std::string>{
                "Assign(H.FHFF(1).ENTR_EA2(1).VALIDPHASES, \"Vapor-Liquid\", 0, 990, 25)",
                "Assign(H.FHFF(1).ENTR_EA2(1).CHEMID, \"Chemistry.CHEM1\", 0, 990, 26)",
                "Assign(H.FHFF(1).ENTR_EA2(1).TRUEFLAG, \"Yes\", 0, 990, 27)"}));
  auto& method = *static_cast<ZQ_PSV_HFF*>(fs.Find("H.FHFF(1)"));
  EXPECT_STREQ(method.TRUECOMPS.v(), "Yes");
  EXPECT_EQ((*method.ENTR_EA2).ElementCount(), 1);
  EXPECT_EQ((*method.ENTR_A2).ElementCount(), 0);
}

}  // namespace
