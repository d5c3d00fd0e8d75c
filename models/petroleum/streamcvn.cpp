/*
 * Writes the equations that pass a stream from its inlet port to its outlet port and derive its
 * molar weight, densities and mass fractions. The stream's own F, T, P and ZN are tied to OUT_P,
 * and OUT_P to IN_F, so the inlet's values reach them through the outlet port. The component
 * intersections the loops need are kept as members and must be filled before the block is built.
 */
#include "models/petroleum/streamcvn.h"

#include "boundary/dsl.h"
#include "models/common/component_vector.h"
#include "platform/base/property_procedures.h"

namespace {
constexpr int kMolWeightsCall = 342216224;
// The molar weight given to the part of the inlet's fractions missing to 1.
constexpr double kUnknownMolWeight = 75.0;
}  // namespace

template <class A>
void ZQ_MATERIALSTREAMCVN::assignments(A& a) {
  using vandor::dsl::each;
  a(1, F.RECORD(), true);
  a(2, FM.RECORD(), true);
  a(3, T.RECORD(), true);
  a(4, P.RECORD(), true);
  for (const char* i : each(ComponentList)) a(5, ZN(i).RECORD(), true);
  for (const char* i : each(ComponentList)) a(6, ZMN(i).RECORD(), true);
  // The flow only goes on, from the inlet to the outlet.
  for (ZQ_REALVARIABLE* f : {&FR, &F, &IN_F.F, &OUT_P.F}) f->RequireNotNegative(true);
}
template void ZQ_MATERIALSTREAMCVN::assignments(vandor::Assigner&);

template <class M>
void ZQ_MATERIALSTREAMCVN::findWorkingSets(const M& m) {
  // Set-up refills the sets each time, as the component lists may have changed; any other pass
  // fills them only if none has yet.
  if (m.kind != vandor::eq::Kind::SetUp && m_setsFound) return;
  using vandor::dsl::Intersect;
  using vandor::dsl::valueOf;
  m_withInlet = Intersect(valueOf(ComponentList), valueOf(IN_F.ComponentList));
  m_outletOwn = Intersect(valueOf(OUT_P.ComponentList), valueOf(ComponentList));
  m_outletInlet = Intersect(valueOf(OUT_P.ComponentList), valueOf(IN_F.ComponentList));
  m_setsFound = true;
}

template <class M>
void ZQ_MATERIALSTREAMCVN::equationsBody(M& m) {
  using namespace vandor::dsl;
  findWorkingSets(m);
  // A working set, for a sum and for a loop.
  auto names = [](const ZQ_SetValue& s) { return StrSetRef{&s}; };
  // Both helpers keep the address of the set, so pass them the member sets, not a temporary.
  auto walk = [](const ZQ_SetValue& s) { return SetView<const char*, GetStr>{&s}; };
  m.block(1, [&] {
    // One linked port is enough; with neither, the block holds no equations.
    if (!IN_F.LINKED.v() && !OUT_P.LINKED.v()) return;
    m.template call<ZQProc_PMOLWEIGHTS>(1, kMolWeightsCall, 1, 0, &ComponentList,
                                        [&](ZQProc_PMOLWEIGHTS& p) {
                                          vandor::ComponentVector(p, ComponentList, MWC);
                                        });
    auto s1 = sum(names(m_withInlet), [&](const char* i) { return MWC(i) * IN_F.Z(i); });
    auto s2 = sum(IN_F.ComponentList, [&](const char* i) { return term(IN_F.Z(i)); });
    auto s3 = sum(ComponentList, [&](const char* j) { return MWC(j) * ZN(j); });
    auto s4 = sum(ComponentList, [&](const char* j) { return term(ZN(j)); });
    // Inlet fractions adding to 0.98 with s1 = 19.6 give MW = 19.6 + 75 * 0.02 = 21.1. The max
    // stops a sum above 1 from taking weight away.
    m.eq(2, MW == s1 + kUnknownMolWeight * max(1 - s2, 0));
    m.eq(3, FM == F * MW);
    m.eq(4, 1.0 == RHO * IN_F.V);
    m.eq(5, RHOM == RHO * MW);
    // The flow specification: a mole flow the user fixes or a signal
    // gives, else such a mass flow, else neither.
    if (FR.Spec() == ZQ_Fixed || FR.ISCONNECTED().v()) {
      // FR is the flow before the fraction: FR = 100 at FRAC = 0.5 gives F = 50. This branch is
      // tested first, so FR decides if both flows are given.
      m.eq(6, FR * IN_F.FRAC == F);
      m.eq(7, FMR == FM);
    } else if (FMR.Spec() == ZQ_Fixed || FMR.ISCONNECTED().v()) {
      m.eq(8, FMR * IN_F.FRAC == FM);
      m.eq(9, FR == F);
    } else {
      m.eq(10, FMR == FM);
      m.eq(11, FR == F);
    }
    m.eq(12, OUT_P.F == F);
    for (const char* i : walk(m_outletOwn)) m.eq(13, OUT_P.Z(i) == ZN(i));
    m.eq(14, OUT_P.P == P);
    m.eq(15, OUT_P.T == T);
    // Multiplied out to avoid dividing by s3. Equal mole fractions of weights 20 and 60 give s3 =
    // 40 and mass fractions 0.25 and 0.75.
    for (const char* i : each(ComponentList)) m.eq(16, ZMN(i) * s3 == s4 * ZN(i) * MWC(i));
    // With equation 12 this carries a specified flow back to the inlet.
    m.eq(17, OUT_P.F == IN_F.F);
    m.eq(18, OUT_P.T == IN_F.T);
    m.eq(19, OUT_P.P == IN_F.P);
    for (const char* i : walk(m_outletInlet)) m.eq(20, OUT_P.Z(i) == IN_F.Z(i));
    m.eq(21, OUT_P.H == IN_F.H);
    m.eq(22, OUT_P.V == IN_F.V);
    m.eq(23, OUT_P.FRAC == IN_F.FRAC);
  });
}

VR_DEFINE_EQUATIONS(ZQ_MATERIALSTREAMCVN)
VR_MODEL_EXPORTS(MATERIALSTREAMCVN)
