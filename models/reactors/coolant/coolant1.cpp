// The distributed coolant: registration, defaults, equations and exports.
#include "models/reactors/coolant/coolant1.h"

#include <type_traits>

#include "boundary/dsl.h"
#include "framework/distribution/node_placement.h"
#include "models/common/common_components.h"
#include "models/common/component_vector.h"
#include "models/common/electrolyte_chemistry.h"
#include "models/common/user_kinetics_args.h"
#include "models/reactors/coolant/cell_duty.h"
#include "platform/base/property_procedures.h"
#include "procedures/kinetics.h"

namespace vandor::coolant1 {
// The statement identifiers of the procedure statements.
constexpr int kLmtd = 332915736;
constexpr int kMolWeight = 332919672;
constexpr int kUserFlux = 332925912;
// The exponent of the cube-root mean: the double nearest to one third.
constexpr double kThird = 0.3333333333333333;

// The balances along the tube (component flows, energy, the pressure
// gradient) hold at e of the e + 1 nodes, one per x-derivative row but the
// row that only closes the method's stencils: node 0's under the backward
// and collocation methods (BFD1's repeats node 1's), node e's under the
// forward ones (FFD1's repeats node e - 1's).  The central methods, closed
// alike at both ends, leave out the inlet node, so that a counter-current
// profile is the co-current one mirrored.  Where that puts a balance at
// the inlet node ("FFD2" co-currently, "BFD2", "UBFD4" and the collocation
// methods counter-currently; a flow below EPS is refused there) the rows
// of the nodes past the inlet would not do: "BFD2"'s stencils reach node e
// in node e's row only and "FFD2"'s node 0 in node 0's only, so those rows
// leave the inlet out of every balance, and under "UBFD4" and the
// collocation methods they are dependent (a collocation element's start,
// point and end rows all weigh the one polynomial).
//
// A one-sided first-order row spans an interval (BFD1: j - 1 .. j, FFD1:
// j .. j + 1): its balance takes a node's quantity (the point flux, the
// user's flux, a generation rate) at the node the coolant's step over the
// interval arrives at, so that each step is implicit whichever way the
// coolant runs, and an interval mean at the interval's own index.  Taken
// at the node the step leaves, a step that takes up more than the stream's
// capacity overshoots the process temperature and the profile oscillates.
// Every other row is the derivative at its node, whose own quantities the
// balance takes.
struct Balances {
  int first, last;  // the nodes the balances hold at
  int arrival;      // a node's quantity is taken at j + arrival
  int mean;         // an interval mean at j + mean
};

inline Balances BalancesOf(const char* method, int e, bool counter) {
  using vandor::distribution::Method;
  switch (vandor::distribution::MethodOf(method)) {
    case Method::BFD1: return {1, e, counter ? -1 : 0, 0};
    case Method::FFD1: return {0, e - 1, counter ? 0 : 1, 1};
    case Method::FFD2: return {0, e - 1, 0, 0};
    case Method::CFD2:
    case Method::CFD4: return counter ? Balances{0, e - 1, 0, 0} : Balances{1, e, 0, 0};
    default: return {1, e, 0, 0};
  }
}

// Whether a balance takes a node's quantity at the inlet node `in`, whose
// state the inlet fixes.
inline bool TakesTheInlet(const Balances& along, int in) {
  return along.first + along.arrival <= in && in <= along.last + along.arrival;
}
}  // namespace vandor::coolant1

template <class R>
void ZQ_TUBREX_COOLANT1::members(R& r) {
  // Each distribution's XDOMAIN is the holder's XLEN.
  constexpr const char* kOnDomain = "XDOMAIN\0XLEN\0\0";
  r(EPS, "EPS", nullptr);
  r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
  r(PI, "PI", nullptr);
  r(UCF1, "UCF1", nullptr);
  r(UCF12, "UCF12", nullptr);
  r(UCF13, "UCF13", nullptr);
  r(UCF3, "UCF3", nullptr);
  r(UCF6, "UCF6", nullptr);
  r(CVALIDPHASES, "CVALIDPHASES", "Coolant phase type");
  r(CTYPE, "CTYPE", "Mode of heat transfer");
  r(TEMPDIFFMODEL, "TEMPDIFFMODEL", "Temperature difference driving force model");
  r(PRESOPT, "PRESOPT", "Option for calculating the pressure profile");
  r(XLEN, "XLEN", nullptr);
  r(H, "H", nullptr)->ExternalsMap(kOnDomain);
  r(P, "P", nullptr)->ExternalsMap(kOnDomain);
  r(NRANGE, "NRANGE", nullptr);
  r(NPOINTS, "NPOINTS", nullptr);
  r(ENDNODE, "ENDNODE", nullptr);
  r(T, "T", "Temperature");
  r(HL, "HL", "Liquid molar enthalpy");
  r(HL1, "HL1", "Liquid1 molar enthalpy");
  r(HL2, "HL2", "Liquid2 molar enthalpy");
  r(HV, "HV", "Vapor molar enthalpy");
  r(HM, "HM", "Mass enthalpy");
  r(HM_IN, "HM_IN", "Inlet mass enthalpy");
  r(RHO, "RHO", "Molar density");
  r(RHOM, "RHOM", "Mass density");
  r(RHOM_IN, "RHOM_IN", "Inlet mass density");
  r(RHOL, "RHOL", "Liquid molar density");
  r(RHOL1, "RHOL1", "Liquid1 molar density");
  r(RHOL2, "RHOL2", "Liquid2 molar density");
  r(RHOV, "RHOV", "Vapor molar density");
  r(VF, "VF", "Molar vapor fraction");
  r(VF_IN, "VF_IN", "Inlet molar vapor fraction");
  r(LF, "LF", "Molar liquid fraction");
  r(LF1, "LF1", "Molar liquid1 fraction");
  r(LF2, "LF2", "Molar liquid2 fraction");
  r(MW, "MW", "Molecular weight");
  r(Z, "Z", "Mole fractions");
  r(F, "F", "Coolant molar flow");
  r(T_PROCESS, "T_PROCESS", "Process stream temperature");
  r(P_PROCESS, "P_PROCESS", "Process stream pressure");
  r(Z_PROCESS, "Z_PROCESS", "Process stream mole fraction");
  r(F_PROCESS, "F_PROCESS", "Process stream molar flow rate");
  r(VF_PROCESS, "VF_PROCESS", "Process stream molar vapor fraction");
  r(RHOM_PROCESS, "RHOM_PROCESS", "Process stream mass density");
  r(HM_PROCESS, "HM_PROCESS", "Process stream mass enthalpy");
  r(MW_PROCESS, "MW_PROCESS", "Process stream molecular weight");
  r(DTL, "DTL", nullptr);
  r(DTR, "DTR", nullptr);
  r(L_FAC, "L_FAC", nullptr);
  r(R_FAC, "R_FAC", nullptr);
  r(P_DROP, "P_DROP", "Total pressure drop");
  r(P_DROP_IN, "P_DROP_IN", "Inlet pressure drop");
  r(U, "U", "Heat transfer coefficient");
  r(DIAM_, "DIAM_", "Reactor tube diameter");
  r(L, "L", "Reactor tube length");
  r(L_PROFILE, "L_PROFILE", "Location of profile points from reactor inlet");
  r(Q_FLUX, "Q_FLUX", "Heat flux from process stream");
  r(NTUBE, "NTUBE", "Number of tubes");
  r(DX, "DX", nullptr);
  r(LMTD, "LMTD", nullptr);
  r(RHO_OUT, "RHO_OUT", "Coolant outlet molar density");
  r(VF_OUT, "VF_OUT", "Coolant outlet mlolar vapor fraction");
  r(USERQ_FLUX, "USERQ_FLUX", "Heat flux from coolant is calculated in a user subroutine?");
  r(BLOCKID, "BLOCKID", "Name of block");
  r(ICOOL_TYPE, "ICOOL_TYPE", "Integer indicating coolant type");
  r(NREALQ, "NREALQ", "Number of real user constants for user heat flux calculations");
  r(NINTQ, "NINTQ", "Number of integer user constants for user heat flux calculations");
  r(NIWORKQ, "NIWORKQ", "Length of integer work vector for user heat flux calculations");
  r(NRWORKQ, "NRWORKQ", "Length of real work vector for user heat flux calculations");
  r(ZQ_REALQ_SET1, "ZQ_REALQ_SET1", nullptr);
  r(REALQ, "REALQ", "Block real values for user heat flux calculations");
  r(ZQ_INTQ_SET1, "ZQ_INTQ_SET1", nullptr);
  r(INTQ, "INTQ", "Block integer values for user heat flux calculations");
  r(TRUECOMPS, "TRUECOMPS", "Flash uses True Components?");
  r(RATEELEC, "RATEELEC", "Electrolyte chemistry component generation rate");
  r(CHEMID, "CHEMID", nullptr);
  r(GLOBALCHEM, "GLOBALCHEM", nullptr);
  r(SIMAPP, "SIMAPP", "Simulation approach");
  r(SSIMAPP, "SSIMAPP", nullptr);
  r(CHEMISTRYNAME, "CHEMISTRYNAME", "Name of the Global Structure of Electrolyte Chemistry Information");
  r(ZQ_FC_SET1, "ZQ_FC_SET1", nullptr);
  r(FC, "FC", nullptr)->ExternalsMap(kOnDomain);
  r(ZQ_FH_SET1, "ZQ_FH_SET1", nullptr);
  r(FH, "FH", nullptr)->ExternalsMap(kOnDomain);
  r.port(IN_C, "IN_C", nullptr, ZQ_DirInput, 0);
  r.port(OUT_C, "OUT_C", nullptr, ZQ_DirOutput, 0);
  r(ZQ_PVAP_SET1, "ZQ_PVAP_SET1", nullptr);
  r(PVAP, "PVAP", nullptr);
  r(ZQ_PLIQ_SET1, "ZQ_PLIQ_SET1", nullptr);
  r(PLIQ, "PLIQ", nullptr);
  r(ZQ_PELIQ_SET1, "ZQ_PELIQ_SET1", nullptr);
  r(PELIQ, "PELIQ", nullptr);
  r(ZQ_PFLASH2_SET1, "ZQ_PFLASH2_SET1", nullptr);
  r(PFLASH2, "PFLASH2", nullptr);
  r(ZQ_PEFLASH2_SET1, "ZQ_PEFLASH2_SET1", nullptr);
  r(PEFLASH2, "PEFLASH2", nullptr);
  r(ZQ_PFLASH3_SET1, "ZQ_PFLASH3_SET1", nullptr);
  r(PFLASH3, "PFLASH3", nullptr);
}
template void ZQ_TUBREX_COOLANT1::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_TUBREX_COOLANT1::dims() {
  ZQ_STRINGSET& components = ComponentList;
  T.SetDim(NRANGE);
  HL.SetDim(NRANGE);
  HL1.SetDim(NRANGE);
  HL2.SetDim(NRANGE);
  HV.SetDim(NRANGE);
  HM.SetDim(NRANGE);
  RHO.SetDim(NRANGE);
  RHOM.SetDim(NRANGE);
  RHOL.SetDim(NRANGE);
  RHOL1.SetDim(NRANGE);
  RHOL2.SetDim(NRANGE);
  RHOV.SetDim(NRANGE);
  VF.SetDim(NRANGE);
  LF.SetDim(NRANGE);
  LF1.SetDim(NRANGE);
  LF2.SetDim(NRANGE);
  Z.SetDim(components, NRANGE);
  F.SetDim(NRANGE);
  T_PROCESS.SetDim(NRANGE);
  P_PROCESS.SetDim(NRANGE);
  Z_PROCESS.SetDim(components, NRANGE);
  F_PROCESS.SetDim(NRANGE);
  VF_PROCESS.SetDim(NRANGE);
  RHOM_PROCESS.SetDim(NRANGE);
  HM_PROCESS.SetDim(NRANGE);
  MW_PROCESS.SetDim(NRANGE);
  DTL.SetDim(NRANGE);
  DTR.SetDim(NRANGE);
  L_FAC.SetDim(NRANGE);
  R_FAC.SetDim(NRANGE);
  DIAM_.SetDim(NRANGE);
  L_PROFILE.SetDim(NRANGE);
  Q_FLUX.SetDim(NRANGE);
  LMTD.SetDim(NRANGE);
  REALQ.SetDim(ZQ_REALQ_SET1);
  INTQ.SetDim(ZQ_INTQ_SET1);
  RATEELEC.SetDim(components, NRANGE);
  FC.SetDim(ZQ_FC_SET1, components);
  FH.SetDim(ZQ_FH_SET1);
  PVAP.SetDim(ZQ_PVAP_SET1);
  PLIQ.SetDim(ZQ_PLIQ_SET1);
  PELIQ.SetDim(ZQ_PELIQ_SET1);
  PFLASH2.SetDim(ZQ_PFLASH2_SET1);
  PEFLASH2.SetDim(ZQ_PEFLASH2_SET1);
  PFLASH3.SetDim(ZQ_PFLASH3_SET1);
}

template <class A>
void ZQ_TUBREX_COOLANT1::globalDefaults(A& a) {
  vandor::coolant::FlowsheetDefaults(a, *this);
}

int ZQ_TUBREX_COOLANT1::trueComponentCount() {
  using vandor::dsl::is;
  return is(TRUECOMPS, "Yes") && (is(CVALIDPHASES, "Liquid-Only") || is(CVALIDPHASES, "Vapor-Liquid")) ? 1
                                                                                                          : 0;
}

// The user constants 1 .. NREALQ and 1 .. NINTQ; FC and FH in true
// components; the chosen sub-model array an element per node, the others
// none (0 .. s * ENDNODE, s = 1 for the chosen one and -1 otherwise).  On
// the first pass TRUECOMPS still holds its value of the last call.
template <class A>
void ZQ_TUBREX_COOLANT1::internalSets(A& a) {
  using vandor::dsl::is;
  const int e = ENDNODE.v(), b = trueComponentCount();
  const bool apparent = is(TRUECOMPS, "No");
  auto nodes = [&](bool chosen) { return ZQ_IntSetValue(0, (chosen ? 1 : -1) * e); };
  a.set(9, ZQ_REALQ_SET1, ZQ_IntSetValue(1, NREALQ.v()));
  a.set(10, ZQ_INTQ_SET1, ZQ_IntSetValue(1, NINTQ.v()));
  a.set(11, ZQ_FC_SET1, ZQ_IntSetValue(1, b));
  a.set(12, ZQ_FH_SET1, ZQ_IntSetValue(1, b));
  a.set(13, ZQ_PVAP_SET1, nodes(is(CVALIDPHASES, "Vapor-Only")));
  a.set(14, ZQ_PLIQ_SET1, nodes(is(CVALIDPHASES, "Liquid-Only") && apparent));
  a.set(15, ZQ_PELIQ_SET1, nodes(is(CVALIDPHASES, "Liquid-Only") && is(TRUECOMPS, "Yes")));
  a.set(16, ZQ_PFLASH2_SET1, nodes(is(CVALIDPHASES, "Vapor-Liquid") && apparent));
  a.set(17, ZQ_PEFLASH2_SET1, nodes(is(CVALIDPHASES, "Vapor-Liquid") && is(TRUECOMPS, "Yes")));
  a.set(18, ZQ_PFLASH3_SET1, nodes(is(CVALIDPHASES, "Vapor-Liquid-Liquid")));
}

template <class A>
void ZQ_TUBREX_COOLANT1::assignments(A& a) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  using vandor::dsl::range;
  // The coolant runs one way through the tubes: it only leaves by OUT_C.
  OUT_C.F.RequireNotNegative(true);
  a(19, TEMPDIFFMODEL, "Point");
  a(20, XLEN.DISCRETIZATIONMETHOD, "BFD1");
  a(21, XLEN.HIGHESTORDERDERIVATIVE, 1);
  a(22, XLEN.Own<1>(), 1.0);  // the typed length
  a(23, XLEN.Own<2>(), 0.1);  // the typed spacing preference
  a(24, H.HIGHESTORDERXDERIVATIVE, 1);
  a(25, P.HIGHESTORDERXDERIVATIVE, 1);
  const int n = XLEN.ENDNODE.v();
  a(26, NRANGE, ZQ_IntSetValue(0, n));
  a(27, NPOINTS, ZQ_IntSetValue(1, n));
  a(28, ENDNODE.VALUE(), n);
  // The tubes' size and count are only ever above 0, and the coolant the
  // user gives (the port not connected) only enters.
  L.RequireAboveLower();
  for (int j : each(NRANGE)) DIAM_(j).RequireAboveLower();
  NTUBE.RequireNotNegative(true), NTUBE.RequireAboveLower();
  IN_C.F.RequireNotNegative(!IN_C.LINKED.v());
  IN_C.F.RequireGivenNotNegative(true);
  a(29, P_DROP.SPEC(), ZQ_Fixed);
  a(30, P_DROP_IN.SPEC(), ZQ_Fixed);
  a(31, P_DROP_IN, 0.0);
  a(32, USERQ_FLUX, "No");
  a(33, ICOOL_TYPE, 0);
  a(34, NREALQ, 1);
  a(35, NINTQ, 1);
  a(36, NIWORKQ, 1);
  a(37, NRWORKQ, 1);
  for (int i : each(range(1, NREALQ.v()))) a(38, REALQ(i).SPEC(), ZQ_Fixed);
  for (int i : each(range(1, NINTQ.v()))) a(39, INTQ(i).SPEC(), ZQ_Fixed);
  a(40, TRUECOMPS, "No");
  for (const char* c : each(ComponentList))
    for (int j : each(NRANGE)) a(41, RATEELEC(c, j), 0.0);
  vandor::column::ChemistryAssignments(a, *this, 42, [&] {
    return is(CVALIDPHASES, "Liquid-Only") || is(CVALIDPHASES, "Vapor-Liquid");
  });
  const int b = trueComponentCount();
  for (int i : each(range(1, b)))
    for (const char* c : each(ComponentList)) a(49, FC(i, c).HIGHESTORDERXDERIVATIVE, 1);
  for (int i : each(range(1, b))) a(50, FH(i).HIGHESTORDERXDERIVATIVE, 1);
  if (is(CVALIDPHASES, "Vapor-Only")) return;
  if (is(CVALIDPHASES, "Liquid-Only") && !is(TRUECOMPS, "No")) {
    for (int j : each(NRANGE)) {
      a(51, PELIQ(j).VALIDPHASES, CVALIDPHASES.v());
      a(52, PELIQ(j).CHEMID, CHEMISTRYNAME.v());
    }
  } else if (is(CVALIDPHASES, "Vapor-Liquid") && !is(TRUECOMPS, "No")) {
    for (int j : each(NRANGE)) {
      a(53, PEFLASH2(j).VALIDPHASES, CVALIDPHASES.v());
      a(54, PEFLASH2(j).CHEMID, CHEMISTRYNAME.v());
    }
  }
}
template void ZQ_TUBREX_COOLANT1::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_TUBREX_COOLANT1::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_TUBREX_COOLANT1::assignments<vandor::Assigner>(vandor::Assigner&);

double ZQ_TUBREX_COOLANT1::Sigma332904776(const ZQ_IntegerSetIter& node) {
  double sum = 0.0;
  for (const char* c : vandor::dsl::each(ComponentList)) sum += Z(c, node.v()).v();
  return sum;
}

// Nine groups, each always taken (an empty one keeps its number).  e is
// ENDNODE; the coolant's inlet node is 0 under "Co-Cool" and e under
// "Counter-Cool".
template <class M>
void ZQ_TUBREX_COOLANT1::equationsBody(M& m) {
  using namespace vandor::dsl;
  namespace id = vandor::coolant1;
  using vandor::column::CommonComponents;
  const int e = ENDNODE.v();
  const bool co = is(CTYPE, "Co-Cool"), counter = is(CTYPE, "Counter-Cool");
  // The fixed-composition case: TRUECOMPS first, the phases only when it
  // is not "No".
  const bool fixed = is(TRUECOMPS, "No") ||
                     vandor::NameInSet(CVALIDPHASES.v(), ZQ_StrSetValue("Vapor-Liquid-Liquid\"Vapor-Only\"")) != 0;
  auto& h = H.Own<0>();
  auto& p = P.Own<0>();
  ZQ_REALPARAMETER& pi = *PI;

  // Group 1: the inlet's enthalpy and pressure, less the inlet drop.
  m.block(1, [&] {
    auto inlet = [&](int number, int j) {
      m.eq(number, h(j) - IN_C.H);
      m.eq(number + 1, p(j) + (P_DROP_IN - IN_C.P));
    };
    if (counter)
      inlet(1, e);
    else if (co)
      inlet(3, 0);
  });

  // Group 2: flow and composition.  With a fixed composition the coolant
  // keeps its inlet's; in true components the component flows FC(1, c)
  // change along the tube by the generation rates, from the inlet node,
  // and the mole fractions sum to one at every node but the inlet, whose
  // composition is the port's.  The outlet port takes the flow and
  // composition of the inlet (fixed) or of the outlet node.
  const id::Balances along = id::BalancesOf(XLEN.DISCRETIZATIONMETHOD.v(), e, counter);
  auto fc = [&](const char* c) -> ZQ_ZQ_VFC& { return FC(1, c); };
  m.block(2, [&] {
    if (fixed) {
      m.eq(5, IN_C.F - OUT_C.F);
      for (const char* c : CommonComponents(m, IN_C.ComponentList, OUT_C.ComponentList))
        m.eq(6, IN_C.Z(c) - OUT_C.Z(c));
      return;
    }
    const bool atEnd = counter;
    const int in = atEnd ? e : 0, out = atEnd ? 0 : e;
    for (int j : each(range(atEnd ? 0 : 1, atEnd ? e - 1 : e)))
      m.eq(7, -1.0 + sum(ComponentList, [&](const char* c) -> auto& { return Z(c, j); }));
    for (int j : each(NRANGE))
      for (const char* c : each(ComponentList)) m.eq(8, fc(c).template Own<0>()(j) - F(j) * Z(c, j));
    m.eq(atEnd ? 9 : 12, F(in) - IN_C.F);
    for (const char* c : each(ComponentList)) m.eq(atEnd ? 10 : 13, Z(c, in) - IN_C.Z(c));
    for (int j : each(range(along.first, along.last)))
      for (const char* c : each(ComponentList)) {
        const int k = j + along.arrival;
        if (atEnd)
          m.eq(11, fc(c).DDX(j) / L + RATEELEC(c, k));
        else
          m.eq(14, fc(c).DDX(j) / L - RATEELEC(c, k));
      }
    m.eq(117, OUT_C.F - F(out));
    for (const char* c : CommonComponents(m, OUT_C.ComponentList, ComponentList))
      m.eq(118, OUT_C.Z(c) - Z(c, out));
  });

  // Group 3: the energy balance, the heat taken up per unit length: into
  // the inlet flow's enthalpy rise with a fixed composition, into the
  // enthalpy flow FH(1) in true components.  The flow stands as a factor
  // of the rise, not as the heat's divisor: with the coolant cut the
  // balance still holds, each flux 0 (a point difference leaves the
  // coolant at the process temperature), where a division has none.
  // The two arrangements group their factors apart.
  // A heat flux of a node (the point difference, the user's routine) and
  // an interval mean (log mean, cube-root mean) are taken where `along`
  // says, with the tube diameter of the same node.
  const bool nodeFlux = !is(USERQ_FLUX, "No") || is(TEMPDIFFMODEL, "Point");
  const int shift = nodeFlux ? along.arrival : along.mean;
  ZQ_REALPARAMETER& eps = *EPS;
  m.block(3, [&] {
    // A coolant given a flow below EPS takes up next to nothing: each node
    // past the inlet stands at the process temperature, every flux a
    // balance takes 0.  Two forms have no such state, and the flow is
    // refused.  A balance at the inlet node asks the inlet's own flux,
    // which the inlet fixes, to vanish (with no flow the matrix is
    // singular, with little the profile swings to satisfy the inlet's
    // row).  An interval mean ("LMTD", "Approximate-LMTD") over the
    // interval from the inlet vanishes only at its far end's difference 0,
    // where the log mean has no slope, or (the cube-root mean) with the far
    // end as far past the process temperature as the inlet is short of it.
    const char* method = XLEN.DISCRETIZATIONMETHOD.v();
    if (nodeFlux && (co || counter) && id::TakesTheInlet(along, co ? 0 : e))
      m.refuseGiven(
          IN_C.F < eps,
          [&] {
            return PathName() + ": the coolant's flow IN_C.F = {} kmol/h is below EPS under \"" + method +
                   "\" " + (co ? "co-currently" : "counter-currently") +
                   ": a balance holds at the inlet node, on the inlet's own heat flux, which a coolant "
                   "without flow cannot take up; choose \"BFD1\", \"FFD1\", \"CFD2\", \"CFD4\" or \"" +
                   (co ? "BFD2" : "FFD2") + "\", or give a flow of EPS or above";
          },
          IN_C.F);
    if (!nodeFlux && (co || counter))
      m.refuseGiven(
          IN_C.F < eps,
          [&] {
            return PathName() + ": the coolant's flow IN_C.F = {} kmol/h is below EPS under TEMPDIFFMODEL \"" +
                   TEMPDIFFMODEL.v() + "\" (\"" + method +
                   "\"): a coolant without flow asks the mean over the interval from the inlet to vanish, "
                   "which " +
                   (is(TEMPDIFFMODEL, "LMTD")
                        ? "the log mean does only at a far end at the process temperature, without slope there"
                        : "the cube-root mean does only at a far end as far past the process temperature as the "
                          "inlet is short of it") +
                   "; choose TEMPDIFFMODEL \"Point\", or give a flow of EPS or above";
          },
          IN_C.F);
    if (fixed) {
      if (counter) {
        for (int j : each(range(along.first, along.last))) {
          const int k = j + shift;
          m.eq(15, IN_C.F * (H.DDX(j) / L) + 0.0036 * ((Q_FLUX(k) * NTUBE) * (pi * DIAM_(k))));
        }
      } else if (co) {
        for (int j : each(range(along.first, along.last))) {
          const int k = j + shift;
          m.eq(16, IN_C.F * (H.DDX(j) / L) - 0.0036 * ((Q_FLUX(k) * pi) * (NTUBE * DIAM_(k))));
        }
      }
      return;
    }
    ZQ_ZQ_VFH& fh = FH(1);
    for (int j : each(NRANGE)) m.eq(17, fh.template Own<0>()(j) - F(j) * h(j));
    if (counter) {
      for (int j : each(range(along.first, along.last))) {
        const int k = j + shift;
        m.eq(18, fh.DDX(j) / L + 0.0036 * ((Q_FLUX(k) * NTUBE) * (pi * DIAM_(k))));
      }
    } else if (co) {
      for (int j : each(range(along.first, along.last))) {
        const int k = j + shift;
        m.eq(19, fh.DDX(j) / L - 0.0036 * ((Q_FLUX(k) * pi) * (NTUBE * DIAM_(k))));
      }
    }
  });

  // Group 4: the driving force, process minus coolant, and the heat flux.
  // Node 0 always takes the point difference: the interval models need
  // the node before.
  m.block(4, [&] {
    if (!is(USERQ_FLUX, "No")) {
      userFlux(m);
      return;
    }
    for (int j : each(NRANGE)) {
      if (is(TEMPDIFFMODEL, "Point") || j == 0) {
        m.eq(20, LMTD(j) + (T(j) - T_PROCESS(j)));
      } else if (is(TEMPDIFFMODEL, "LMTD")) {
        // "Cocurrent" whatever CTYPE: the routine then gives process minus
        // coolant over the interval, as the point difference does.
        m.template call<ZQProc_PLMTD>(21, id::kLmtd, 0, 20, nullptr, [&](ZQProc_PLMTD& proc) {
          proc.Argument(T(j - 1));
          proc.Argument(T_PROCESS(j - 1));
          proc.Argument(T(j));
          proc.Argument(T_PROCESS(j));
          proc.Argument("Cocurrent");
          proc.Argument(LMTD(j));
        });
      } else if (is(TEMPDIFFMODEL, "Approximate-LMTD")) {
        // The signs of the two end differences, with the floor 1e-15 under
        // their magnitudes, then the cube-root mean cubed.
        m.eq(22, DTL(j) + (T(j - 1) - T_PROCESS(j - 1)));
        m.eq(23, DTR(j) + (T(j) - T_PROCESS(j)));
        m.eq(24, L_FAC(j) - DTL(j) / max(1e-15, abs(DTL(j))));
        m.eq(25, R_FAC(j) - DTR(j) / max(1e-15, abs(DTR(j))));
        m.eq(26, LMTD(j) - pow(0.5 * (L_FAC(j) * pow(abs(DTL(j)), id::kThird) +
                                      R_FAC(j) * pow(abs(DTR(j)), id::kThird)),
                               3.0));
      }
    }
    for (int j : each(NRANGE)) m.eq(27, Q_FLUX(j) - U * LMTD(j));
  });

  // Group 5: the chosen property sub-model at every node, then the
  // outlet's density and vapour fraction at node n.
  // The apparent sub-models take the inlet's composition, the electrolyte
  // ones the node's own over the components both lists hold.
  const int n = co ? e : 0;
  auto node = [&](auto& sub, int first, int j, auto fraction) {
    m.eq(first, sub.T - T(j));
    m.eq(first + 1, sub.P - p(j));
    for (const char* c : CommonComponents(m, sub.ComponentList, IN_C.ComponentList))
      m.eq(first + 2, (sub.*fraction)(c) - IN_C.Z(c));
  };
  auto electrolyteNode = [&](ZQ_PROPS_EFLASH& sub, int first, int j, auto fraction) {
    m.eq(first, sub.T - T(j));
    m.eq(first + 1, sub.P - p(j));
    for (const char* c : CommonComponents(m, sub.ComponentList, ComponentList))
      m.eq(first + 2, (sub.*fraction)(c) - Z(c, j));
  };
  auto generation = [&](ZQ_PROPS_EFLASH& sub, int number, int j) {
    for (const char* c : CommonComponents(m, sub.ComponentList, ComponentList))
      m.eq(number, sub.GEN(c) - RATEELEC(c, j));
  };
  // The two-phase flashes, statements first ..: the node ties, then (in
  // true components) the generation rates, then the mixture density; at
  // the outlet the density and the vapour fraction.  The electrolyte
  // flash's molar density RHOL stands for the liquid's.
  auto twoPhase = [&](auto& array, int first) {
    using Flash = std::remove_reference_t<decltype(array(0))>;
    constexpr bool electrolyte = std::is_same_v<Flash, ZQ_PROPS_EFLASH>;
    const int mix = first + (electrolyte ? 9 : 8);
    for (int j : each(NRANGE)) {
      Flash& s = array(j);
      if constexpr (electrolyte)
        electrolyteNode(s, first, j, &Flash::Z);
      else
        node(s, first, j, &Flash::Z);
      m.eq(first + 3, s.H - h(j));
      m.eq(first + 4, s.VF - VF(j));
      m.eq(first + 5, s.LF - LF(j));
      m.eq(first + 6, s.RHOL - RHOL(j));
      m.eq(first + 7, s.RHOV - RHOV(j));
      if constexpr (electrolyte) generation(s, first + 8, j);
      m.eq(mix, 1.0 - RHO(j) * (VF(j) / RHOV(j) + LF(j) / RHOL(j)));
    }
    Flash& s = array(n);
    m.eq(co ? mix + 1 : mix + 3, 1.0 - RHO_OUT * (s.VF / s.RHOV + s.LF / s.RHOL));
    m.eq(co ? mix + 2 : mix + 4, VF_OUT - s.VF);
  };
  m.block(5, [&] {
    if (is(CVALIDPHASES, "Vapor-Only")) {
      for (int j : each(NRANGE)) {
        ZQ_PROPS_VAPOR& s = PVAP(j);
        node(s, 38, j, &ZQ_PROPS_VAPOR::Y);
        m.eq(41, s.HV - h(j));
        m.eq(42, s.RHOV - RHO(j));
        m.eq(43, -1.0 + VF(j));
      }
      m.eq(co ? 44 : 45, RHO_OUT - PVAP(n).RHOV);
      m.eq(46, -1.0 + VF_OUT);
    } else if (is(CVALIDPHASES, "Liquid-Only")) {
      if (is(TRUECOMPS, "No")) {
        for (int j : each(NRANGE)) {
          ZQ_PROPS_LIQUID& s = PLIQ(j);
          node(s, 47, j, &ZQ_PROPS_LIQUID::X);
          m.eq(50, s.HL - h(j));
          m.eq(51, s.RHOL - RHO(j));
          m.eq(52, single(VF(j)));
        }
        m.eq(co ? 53 : 54, RHO_OUT - PLIQ(n).RHOL);
      } else {
        // Every solution of the chemistry PELIQ(j) names, read per node.
        for (int j : each(NRANGE)) {
          ZQ_PROPS_EFLASH& s = PELIQ(j);
          electrolyteNode(s, 55, j, &ZQ_PROPS_EFLASH::X);
          for (int k : each((*s.CHEMID).SOLUTIONS)) m.eq(58, s.HSOL(k) - h(j));
          m.eq(59, s.RHOL - RHO(j));
          generation(s, 60, j);
          m.eq(61, single(VF(j)));
        }
        m.eq(co ? 62 : 63, RHO_OUT - PELIQ(n).RHOL);
      }
      m.eq(64, single(VF_OUT));
    } else if (is(CVALIDPHASES, "Vapor-Liquid")) {
      if (is(TRUECOMPS, "No"))
        twoPhase(PFLASH2, 65);
      else
        twoPhase(PEFLASH2, 78);
    } else if (is(CVALIDPHASES, "Vapor-Liquid-Liquid")) {
      for (int j : each(NRANGE)) {
        ZQ_PROPS_FLASH3& s = PFLASH3(j);
        node(s, 92, j, &ZQ_PROPS_FLASH3::Z);
        m.eq(95, s.H - h(j));
        m.eq(96, s.VF - VF(j));
        m.eq(97, s.LF1 - LF1(j));
        m.eq(98, s.LF2 - LF2(j));
        m.eq(99, s.RHOL1 - RHOL1(j));
        m.eq(100, s.RHOL2 - RHOL2(j));
        m.eq(101, s.RHOV - RHOV(j));
        m.eq(102, 1.0 - RHO(j) * ((VF(j) / RHOV(j) + LF1(j) / RHOL1(j)) + LF2(j) / RHOL2(j)));
      }
      ZQ_PROPS_FLASH3& s = PFLASH3(n);
      m.eq(co ? 103 : 105, 1.0 - RHO_OUT * ((s.VF / s.RHOV + s.LF1 / s.RHOL1) + s.LF2 / s.RHOL2));
      m.eq(co ? 104 : 106, VF_OUT - s.VF);
    }
  });

  // Group 6: a uniform gradient, falling towards node e under "Co-Cool"
  // and rising otherwise, at the nodes of the other balances.
  m.block(6, [&] {
    if (is(PRESOPT, "User")) return;
    for (int j : each(range(along.first, along.last))) {
      if (co)
        m.eq(107, P.DDX(j) / L + P_DROP / L);
      else
        m.eq(108, P.DDX(j) / L - P_DROP / L);
    }
  });

  // Group 7: the outlet port at the coolant's last node.
  m.block(7, [&] {
    auto outlet = [&](int number, int j) {
      m.eq(number, OUT_C.P - p(j));
      m.eq(number + 1, OUT_C.T - T(j));
      m.eq(number + 2, OUT_C.H - h(j));
    };
    if (co)
      outlet(109, e);
    else if (counter)
      outlet(112, 0);
  });

  m.block(8, [&] { m.eq(115, 1.0 - OUT_C.V * RHO_OUT); });
  m.block(9, [&] { m.eq(116, OUT_C.FRAC - IN_C.FRAC); });
}

// Group 4 with the user's heat flux: the inlet's molecular weight, the
// inlet properties at the coolant's inlet node (XLEN's end node, read
// now, unless "Co-Cool"), then node by node the mass density, the mass
// enthalpy and the routine's flux.  BLOCKID selects the routine among the
// callbacks registered in the process.
template <class M>
void ZQ_TUBREX_COOLANT1::userFlux(M& m) {
  using namespace vandor::dsl;
  namespace id = vandor::coolant1;
  auto& h = H.Own<0>();
  auto& p = P.Own<0>();
  m.template call<ZQProc_PMOLWEIGHT>(28, id::kMolWeight, 0, 0, &ComponentList, [&](ZQProc_PMOLWEIGHT& proc) {
    vandor::ComponentVector(proc, IN_C.ComponentList, IN_C.Z);
    proc.Argument(MW);
  });
  const bool co = is(CTYPE, "Co-Cool");
  const int in = co ? 0 : XLEN.ENDNODE.v();
  m.eq(co ? 29 : 32, VF_IN - VF(in));
  m.eq(co ? 30 : 33, RHOM_IN - RHOM(in));
  m.eq(co ? 31 : 34, HM_IN - HM(in));
  // The process stream at node k: T, P, composition, F, VF, RHOM, HM, MW.
  auto process = [&](ZQProc_PTXQFLUX_USER& proc, int k) {
    proc.Argument(T_PROCESS(k));
    proc.Argument(P_PROCESS(k));
    proc.Argument();
    proc.SetDimensionSize(valueOf(ComponentList).SetSize());
    for (const char* c : each(ComponentList)) proc.Element(Z_PROCESS(c, k));
    proc.Argument(F_PROCESS(k));
    proc.Argument(VF_PROCESS(k));
    proc.Argument(RHOM_PROCESS(k));
    proc.Argument(HM_PROCESS(k));
    proc.Argument(MW_PROCESS(k));
  };
  for (int j : each(NRANGE)) {
    m.eq(35, RHOM(j) - RHO(j) * MW);
    m.eq(36, HM(j) - (1000.0 * h(j)) / MW);
    m.template call<ZQProc_PTXQFLUX_USER>(37, id::kUserFlux, 0, 50, &ComponentList,
                                          [&](ZQProc_PTXQFLUX_USER& proc) {
                                            proc.Argument(BLOCKID);
                                            proc.Argument(ICOOL_TYPE);
                                            proc.Argument(L);
                                            proc.Argument(DIAM_(j));
                                            proc.Argument(L_PROFILE(j));
                                            process(proc, 0);
                                            process(proc, j);
                                            proc.Argument(IN_C.T);
                                            proc.Argument(IN_C.P);
                                            vandor::ComponentVector(proc, IN_C.ComponentList, IN_C.Z);
                                            proc.Argument(IN_C.F);
                                            proc.Argument(VF_IN);
                                            proc.Argument(RHOM_IN);
                                            proc.Argument(HM_IN);
                                            proc.Argument(MW);
                                            proc.Argument(T(j));
                                            proc.Argument(p(j));
                                            proc.Argument(VF(j));
                                            proc.Argument(RHOM(j));
                                            proc.Argument(HM(j));
                                            // Sized from the counts' values, not from the sets.
                                            vandor::user_kinetics::ValueVector(proc, NINTQ, INTQ);
                                            vandor::user_kinetics::ValueVector(proc, NREALQ, REALQ);
                                            proc.Argument(NIWORKQ);
                                            proc.Argument(NRWORKQ);
                                            proc.Argument(Q_FLUX(j));
                                          });
  }
}

VR_DEFINE_EQUATIONS(ZQ_TUBREX_COOLANT1)

// The coolant's state node by node along its flow, where each node's
// balances span the interval it closes ("BFD1", "FFD1") and the
// composition is fixed: the inlet node from the port, then each next
// node's pressure shot on its gradient row and its enthalpy on its energy
// balance (the row that reads the enthalpy's gradient there), from the
// node before; each enthalpy's trial follows the equations from it (the
// node's property sub-model through its ties at that enthalpy and
// pressure, its driving force and flux from its temperature, and the
// distributions, their own starts, the derivative the row reads).  From the walk's order alone a boiling coolant (ammonia
// at 5 bar, water at 40 bar) started at the type's defaults does not
// solve.
void ZQ_TUBREX_COOLANT1::starts(vandor::Starter& s) {
  using vandor::dsl::is;
  namespace id = vandor::coolant1;
  using vandor::distribution::Method;
  const bool co = is(CTYPE, "Co-Cool"), counter = is(CTYPE, "Counter-Cool");
  const bool fixed = is(TRUECOMPS, "No") ||
                     vandor::NameInSet(CVALIDPHASES.v(), ZQ_StrSetValue("Vapor-Liquid-Liquid\"Vapor-Only\"")) != 0;
  const Method method = vandor::distribution::MethodOf(XLEN.DISCRETIZATIONMETHOD.v());
  const int e = ENDNODE.v();
  // True components: the walk's order starts the inlet node's electrolyte
  // state, and a central scheme leaves the other nodes' flows at their
  // defaults; Newton's method does not converge from that mix, where from
  // the defaults alone it does.
  if (!fixed)
    return s.unwalked(
        "with true components the walk's order starts the inlet node's electrolyte state while the other "
        "nodes keep their defaults, a mix Newton's method does not converge from");
  if ((!co && !counter) || e < 1 || (method != Method::BFD1 && method != Method::FFD1)) return;
  const id::Balances along = id::BalancesOf(XLEN.DISCRETIZATIONMETHOD.v(), e, counter);
  auto& h = H.Own<0>();
  auto& p = P.Own<0>();
  const int in = co ? 0 : e, step = co ? 1 : -1;
  // The row whose balance closes the interval from node m - step to m.
  auto rowOf = [&](int m) { return co ? m - 1 + along.first : m + along.first; };
  for (ZQ_VarParam* inlet : {static_cast<ZQ_VarParam*>(&h(in)), static_cast<ZQ_VarParam*>(&p(in))}) s.give(*inlet);
  if (!is(PRESOPT, "User"))
    for (int m = in + step; m >= 0 && m <= e; m += step) {
      if (s.known(p(m)) || !s.known(p(m - step))) break;
      s.shoot(p(m), P.DDX(rowOf(m)), p(m - step).v(), [&] { s.sub(P); });
    }
  // Each node's property sub-model, as its phases select it.
  if (!is(CVALIDPHASES, "Vapor-Only") && !is(CVALIDPHASES, "Liquid-Only") && !is(CVALIDPHASES, "Vapor-Liquid") &&
      !is(CVALIDPHASES, "Vapor-Liquid-Liquid"))
    return;
  for (int m = in + step; m >= 0 && m <= e; m += step) {
    if (s.known(h(m)) || !s.known(h(m - step))) return;
    s.shoot(h(m), H.DDX(rowOf(m)), h(m - step).v(), [&] { s.follow(); });
  }
}
VR_MODEL_EXPORTS(TUBREX_COOLANT1)
