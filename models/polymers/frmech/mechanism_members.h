// What the two free-radical mechanisms (FRMECH, and FRMECH2 with numbered
// gel-effect correlations) share of their members: the members both
// declare under the same names (MechanismMembers, over the mechanism, the
// structure's class and the gel-effect factors' array, which each
// mechanism takes as a base), their registration, index sets, default
// assignments and copy, the set-up's shared decisions, and the equation
// groups both write (shared_groups.h).  FRMECH2 adds EPSMON, registered
// after EPS; its statements from RGAS on are one number later.
#pragma once
#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "boundary/dsl.h"
#include "boundary/frame.h"
#include "boundary/setup_choice.h"
#include "framework/framework.h"
#include "models/polymers/frglobal/fr_reaction_types.h"
#include "models/polymers/frglobal/frglobal_common.h"
#include "models/polymers/frmech/rate_law.h"
#include "models/polymers/frmech/working_sets.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

namespace vandor::fr {

// The rate constants of reaction type T, over the index sets of its
// rate-parameter family.
template <int T>
struct RateConstant {
  static constexpr const ReactionType& kType = kTypes[T];
  typename RateArrays<T>::template Array<ZQ_POS_LARGE> K;
};
using RateConstants = FamiliesFrom_t<RateConstant, 0>;

template <class Mech>
void DimensionMechanism(Mech& s);

// The structure's role sets under the names the equation bodies use:
//   auto [INISET, CINISET, MONSET, AGSET, INHSET, SOLSET, MONSISET] = RoleSetsOf(fr);
struct RoleSets {
  ZQ_STRINGSET &INISET, &CINISET, &MONSET, &AGSET, &INHSET, &SOLSET, &MONSISET;
};
template <class Global>
RoleSets RoleSetsOf(Global& fr) {
  return {fr.ROLE[kIni].SET, fr.ROLE[kCini].SET, fr.ROLE[kMon].SET, fr.ROLE[kAg].SET,
          fr.ROLE[kInh].SET, fr.ROLE[kSol].SET, fr.MONSI.SET};
}

// The members of mechanism `Mech` over structure class `Global` whose
// holder offers the gel-effect factors as `GelFactors`, in declaration
// order, and the frame's hooks over them, which are the same for both
// mechanisms.
template <class Mech, class Global, class GelFactors>
struct MechanismMembers {
  using SharedMembers = MechanismMembers;

  // Registration and assignments are defined in shared_groups.h and
  // instantiated by each mechanism's own unit, which its holders' frames
  // reach.
  template <class R>
  void members(R& r);
  void dims() { DimensionMechanism(self()); }
  template <class Sink>
  void globalDefaults(Sink& a);
  template <class Sink>
  void assignments(Sink& a);

  // --- flowsheet-wide attribute sets, switch and scales ---
  ZQ_Global<ZQ_STRINGSET> ATTSET;
  ZQ_Global<ZQ_ONOFF> DISTRIBUTION;
  ZQ_Global<ZQ_REALPARAMETER> LCB_SCALE, LEFLOW_SCALE, LSFLOW_SCALE, LSMOM_SCALE, SCB_SCALE;
  ZQ_Global<ZQ_STRINGSET> SEGATTSET;
  ZQ_Global<ZQ_REALPARAMETER> SFLOW_SCALE, SMOM_SCALE, TMOM_SCALE, ZMOM_SCALE;

  // --- the holder's quantities ---
  ZQ_External<ZQ_POS_LARGE> BETA;
  ZQ_External<GelFactors> GF;
  ZQ_External<ZQ_ARRAY_S<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT>> MWS;
  ZQ_External<ZQ_PRESSURE> P;
  ZQ_External<ZQ_ARRAY_S<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES>> POLSCALAR;
  ZQ_External<ZQ_ARRAY_SS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES>> POLSEG;
  ZQ_External<ZQ_ARRAY_S<ZQ_REACTION, ZQ_REACTION>> RATES;
  ZQ_External<ZQ_DENS_MOL_LIQ> RHOL;
  ZQ_External<ZQ_ARRAY_S<ZQ_REACTION_MASS, ZQ_REACTION_MASS>> RI;
  ZQ_External<ZQ_ARRAY_S<ZQ_POLATTRATES, ZQ_POLATTRATES>> RSCALAR;
  ZQ_External<ZQ_ARRAY_SS<ZQ_POLATTRATES, ZQ_POLATTRATES>> RSEG;  // by SEGMON(m), attribute
  ZQ_External<ZQ_TEMPERATURE> T;
  ZQ_External<ZQ_POS_LARGE> TAU;
  ZQ_External<ZQ_TEMPERATURE_ABS> TK;
  ZQ_External<ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>> X;
  ZQ_External<ZQ_MASSFRACTION> XP;

  // --- the reaction set ---
  ZQ_GLOBALSTRUCTUREREFNAME<Global> FR;

  // --- own sets and parameters ---
  ZQ_STRINGSET POLYMER, SEGMENTS, POLYATTSEL;
  ZQ_STRINGSET ATTS, SEGATTS;  // POLYATTSEL within ATTSET, SEGATTSET
  ZQ_ARRAY_S<ZQ_REALPARAMETER, ZQ_REALPARAMETER> POLSCALES;
  ZQ_REALPARAMETER RMIN, EPS, RGAS;
  ZQ_VOLUME VL;

  // --- concentrations and rate constants (K_ID ... K_SCB in family order) ---
  ZQ_ARRAY_S<ZQ_CONC_MOLE, ZQ_CONC_MOLE> CONC;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> F;
  RateConstants K;

  // --- moments, radicals and overall rates ---
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> MU0, MU0_, MU1;
  ZQ_POS_LARGE SMU1, MU2;
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> LAM1;
  ZQ_POS_LARGE LAM2, LAM3, CONR, RPOLY;
  ZQ_NEG_SMALL CORR;
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> ALPHA;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> FEG, SFRAC;
  ZQ_POS_LARGE A;
  ZQ_NOTYPE B;
  ZQ_NEG_SMALL C;
  ZQ_POS_LARGE SMU0;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> FPL;

  // The rate constants of type T.
  template <int T>
  auto& KOf() {
    return static_cast<RateConstant<T>&>(K).K;
  }

  // Groups 1 to 3, on the working sets of the set-up, and groups 18 to 23
  // (shared_groups.h).
  template <class M>
  void openingBody(M& m);
  template <class M>
  void balancesBody(M& m);

 protected:
  Mech& self() { return static_cast<Mech&>(*this); }

  // What the last set-up decided, kept by the other operations until the
  // next set-up: whether the co-initiators' consumption by special
  // initiation is on (RMIN < ΣA_SI), and the set expressions the loops and
  // sums walk.  A mechanism copied onto another leaves it its own.
  struct SetUpDecisions {
    bool siRate = false;
    bool siDecided = false;
    WorkingSets sets;
    bool setsFormed = false;
    SetUpDecisions() = default;
    SetUpDecisions(const SetUpDecisions&) = default;
    SetUpDecisions& operator=(const SetUpDecisions&) { return *this; }
  };
  SetUpDecisions m_setUp;

  // The special-initiation rate test reads values, not the structure: it
  // is taken at set-up and kept, so that a changed A_SI or RMIN cannot move
  // entries off the places the set-up registered.
  template <class M>
  bool specialInitiationRate(const M& m) {
    return vandor::eq::SetUpChoice(m, m_setUp.siRate, m_setUp.siDecided, [&] {
      double total = 0.0;
      for (const char* s : vandor::dsl::each((*FR).MONSI.SET)) total += (*FR).A_SI(s).v();
      return RMIN.v() < total;  // a sum that is not a number is not above RMIN
    });
  }
  // The set expressions, formed at set-up (sets change only in builds).
  template <class M>
  const WorkingSets& workingSets(const M& m) {
    return vandor::eq::SetUpChoice(m, m_setUp.sets, m_setUp.setsFormed,
                                   [&] { return FormWorkingSets(*FR, *self().ComponentList, POLYMER); });
  }
  const WorkingSets& keptSets() const { return m_setUp.sets; }

  // The rate constant of type T at x, and every rate constant of type T
  // code by code over the type's index sets (shared_groups.h).
  template <int T, class M, class Left, class Right, class... Idx>
  void rateConstant(M& m, int zeroEq, int lawEq, Left a, Right b, Idx... x);
  template <int T, class M, class Left, class Right>
  void rateConstants(M& m, int zeroEq, int lawEq, Left a, Right b);
  int monomerAt(const char* mm) { return MonomerAt((*FR).ROLE[kMon].SET.v(), mm); }
  const ZQ_SetValue& setOfMonomer(const std::vector<ZQ_SetValue>& perMonomer, const char* mm) {
    return SetOfMonomer((*FR).ROLE[kMon].SET.v(), perMonomer, mm);
  }
};


template <class Mech>
constexpr bool kHasMonomerOffset = requires(Mech& m) { m.EPSMON; };

// The attributes whose scales POLSCALES takes over (statements 18 to 26),
// in statement order, with the flowsheet-wide scale each reads.
template <class Mech>
struct ScaleLink {
  const char* attribute;
  ZQ_Global<ZQ_REALPARAMETER> Mech::*link;
};
template <class Mech>
constexpr std::array<ScaleLink<Mech>, 9> kScaleLinks{{
    {"ZMOM", &Mech::ZMOM_SCALE},
    {"SFLOW", &Mech::SFLOW_SCALE},
    {"SMOM", &Mech::SMOM_SCALE},
    {"TMOM", &Mech::TMOM_SCALE},
    {"LCB", &Mech::LCB_SCALE},
    {"SCB", &Mech::SCB_SCALE},
    {"LSFLOW", &Mech::LSFLOW_SCALE},
    {"LEFLOW", &Mech::LEFLOW_SCALE},
    {"LSMOM", &Mech::LSMOM_SCALE},
}};

// The starting value (and scale) of each type's rate constants, in family
// order; 0: none.  K_ID takes the integer 10 and no scale.
constexpr std::array<double, kTypeCount> kStartK{10,   1e-6, 1e6,  1e6,  1000, 1e10, 1e10,
                                                 1000, 1000, 0,    1000, 1000, 1e6,  1e6};

// Every member in declaration order; only DISTRIBUTION has a description.
template <class Mech, class R>
void RegisterMechanism(Mech& s, R& r) {
  r(s.ATTSET, "ATTSET", nullptr);
  r(s.DISTRIBUTION, "DISTRIBUTION", "Switch for Polymer MWD");
  r(s.LCB_SCALE, "LCB_SCALE", nullptr);
  r(s.LEFLOW_SCALE, "LEFLOW_SCALE", nullptr);
  r(s.LSFLOW_SCALE, "LSFLOW_SCALE", nullptr);
  r(s.LSMOM_SCALE, "LSMOM_SCALE", nullptr);
  r(s.SCB_SCALE, "SCB_SCALE", nullptr);
  r(s.SEGATTSET, "SEGATTSET", nullptr);
  r(s.SFLOW_SCALE, "SFLOW_SCALE", nullptr);
  r(s.SMOM_SCALE, "SMOM_SCALE", nullptr);
  r(s.TMOM_SCALE, "TMOM_SCALE", nullptr);
  r(s.ZMOM_SCALE, "ZMOM_SCALE", nullptr);
  r(s.BETA, "BETA", nullptr);
  r(s.GF, "GF", nullptr);
  r(s.MWS, "MWS", nullptr);
  r(s.P, "P", nullptr);
  r(s.POLSCALAR, "POLSCALAR", nullptr);
  r(s.POLSEG, "POLSEG", nullptr);
  r(s.RATES, "RATES", nullptr);
  r(s.RHOL, "RHOL", nullptr);
  r(s.RI, "RI", nullptr);
  r(s.RSCALAR, "RSCALAR", nullptr);
  r(s.RSEG, "RSEG", nullptr);
  r(s.T, "T", nullptr);
  r(s.TAU, "TAU", nullptr);
  r(s.TK, "TK", nullptr);
  r(s.X, "X", nullptr);
  r(s.XP, "XP", nullptr);
  r(s.FR, "FR", nullptr);
  r(s.POLYMER, "POLYMER", nullptr);
  r(s.SEGMENTS, "SEGMENTS", nullptr);
  r(s.POLYATTSEL, "POLYATTSEL", nullptr);
  r(s.ATTS, "ATTS", nullptr);
  r(s.SEGATTS, "SEGATTS", nullptr);
  r(s.POLSCALES, "POLSCALES", nullptr);
  r(s.RMIN, "RMIN", nullptr);
  r(s.EPS, "EPS", nullptr);
  if constexpr (kHasMonomerOffset<Mech>) r(s.EPSMON, "EPSMON", nullptr);
  r(s.RGAS, "RGAS", nullptr);
  r(s.VL, "VL", nullptr);
  r(s.CONC, "CONC", nullptr);
  r(s.F, "F", nullptr);
  s.K.eachType([&](int t, auto& k) { r(k.K, (std::string("K_") + kTypes[t].code).c_str(), nullptr); });
  r(s.MU0, "MU0", nullptr);
  r(s.MU0_, "MU0_", nullptr);
  r(s.MU1, "MU1", nullptr);
  r(s.SMU1, "SMU1", nullptr);
  r(s.MU2, "MU2", nullptr);
  r(s.LAM1, "LAM1", nullptr);
  r(s.LAM2, "LAM2", nullptr);
  r(s.LAM3, "LAM3", nullptr);
  r(s.CONR, "CONR", nullptr);
  r(s.RPOLY, "RPOLY", nullptr);
  r(s.CORR, "CORR", nullptr);
  r(s.ALPHA, "ALPHA", nullptr);
  r(s.FEG, "FEG", nullptr);
  r(s.SFRAC, "SFRAC", nullptr);
  r(s.A, "A", nullptr);
  r(s.B, "B", nullptr);
  r(s.C, "C", nullptr);
  r(s.SMU0, "SMU0", nullptr);
  r(s.FPL, "FPL", nullptr);
}

// The mechanism's own arrays over the structure's sets.
template <class Mech>
void DimensionMechanism(Mech& s) {
  auto& fr = *s.FR;
  ZQ_STRINGSET& monomers = fr.ROLE[kMon].SET;
  s.POLSCALES.SetDim(s.POLYATTSEL);
  s.CONC.SetDim(*s.ComponentList);
  s.F.SetDim(*monomers);
  s.K.eachType([&](int t, auto& k) { fr.template dimAsType<std::remove_reference_t<decltype(k)>>(t, k.K); });
  for (auto* a : {&s.MU0, &s.MU0_, &s.MU1, &s.LAM1, &s.ALPHA}) a->SetDim(*monomers);
  for (auto* a : {&s.FEG, &s.SFRAC, &s.FPL}) a->SetDim(*monomers);
}

// Statements 1 to 12: the flowsheet-wide attribute sets, switch and scales.
template <class Mech, class Sink>
void MechanismGlobalDefaults(Mech& s, Sink& a) {
  a(1, *s.ATTSET, ZQ_StrSetValue("FRAGFLOW\"HTHFLOW\"LCB\"LSMOM\"SCB\"SMOM\"TMOM\"ZMOM\""));
  a(2, *s.DISTRIBUTION, "Off");
  a(3, *s.LCB_SCALE, 0.001);
  a(4, *s.LEFLOW_SCALE, 1e-6);
  a(5, *s.LSFLOW_SCALE, 1e-6);
  a(6, *s.LSMOM_SCALE, 0.001);
  a(7, *s.SCB_SCALE, 0.001);
  a(8, *s.SEGATTSET, ZQ_StrSetValue("CIS-FLOW\"LEFLOW\"LSFLOW\"SFLOW\"TDBFLOW\"TRANSFLO\"XFLOW\""));
  a(9, *s.SFLOW_SCALE, 0.001);
  a(10, *s.SMOM_SCALE, 1.0);
  a(11, *s.TMOM_SCALE, 1000.0);
  a(12, *s.ZMOM_SCALE, 0.001);
}

// Statements 13 to the last: sets, scales, parameters and starting values.
template <class Mech, class Sink>
void MechanismAssignments(Mech& s, Sink& a) {
  using vandor::dsl::each;
  ZQ_COMPONENTLIST& list = *s.ComponentList;
  a(13, s.POLYMER, list.OPTIONS("POLYMER").v());
  a(14, s.SEGMENTS, list.OPTIONS("SEGMENTS").v());
  a(15, s.POLYATTSEL, list.OPTIONS("POLY-ATT").v());
  a(16, s.ATTS, vandor::dsl::Intersect(s.POLYATTSEL, *s.ATTSET));
  a(17, s.SEGATTS, vandor::dsl::Intersect(s.POLYATTSEL, *s.SEGATTSET));
  // An attribute outside POLYATTSEL has no element: its statement is
  // passed over.
  int seq = 18;
  for (const ScaleLink<Mech>& l : kScaleLinks<Mech>) {
    if (ZQ_REALPARAMETER* e = s.POLSCALES.Element(l.attribute)) a(seq, *e, (*(s.*l.link)).v());
    ++seq;
  }
  a(27, s.RMIN, 1e-5);
  a(28, s.EPS, 1e-30);
  // From here on FRMECH2's statements are one number later.
  constexpr int d = kHasMonomerOffset<Mech> ? 1 : 0;
  if constexpr (kHasMonomerOffset<Mech>) a(29, s.EPSMON, 1e-5);
  a(29 + d, s.RGAS, 8.31439e-6);

  auto& fr = *s.FR;
  ZQ_STRINGSET& monomers = fr.ROLE[kMon].SET;
  for (const char* m : each(monomers)) a(30 + d, s.F(m).UPPER(), 10);
  seq = 31 + d;
  s.K.eachType([&](int t, auto& k) {
    using Family = std::remove_reference_t<decltype(k)>;
    if (kStartK[t] == 0) return;
    if (t == kID) {
      fr.template eachAsType<Family>(t, k.K, [&](auto& e) { a(seq, e, 10); });
      ++seq;
      return;
    }
    fr.template eachAsType<Family>(t, k.K, [&](auto& e) { a(seq, e, kStartK[t]); });
    fr.template eachAsType<Family>(t, k.K, [&](auto& e) { a(seq + 1, e.SCALE(), kStartK[t]); });
    seq += 2;
  });
  // Moments, radicals and overall rates: value, then scale.
  auto start = [&](int first, auto& x, double value) {
    first += d;
    if constexpr (requires { x.SetDim(monomers); }) {
      for (const char* m : each(monomers)) a(first, x(m), value);
      for (const char* m : each(monomers)) a(first + 1, x(m).SCALE(), value);
    } else {
      a(first, x, value);
      a(first + 1, x.SCALE(), value);
    }
  };
  start(56, s.MU0, 1e-9);
  start(58, s.MU0_, 1e-9);
  start(60, s.MU1, 0.001);
  start(62, s.SMU1, 0.001);
  start(64, s.LAM2, 1000.0);
  start(66, s.LAM3, 1e6);
  start(68, s.CONR, 1e-12);
  start(70, s.RPOLY, 1e6);
  start(72, s.ALPHA, 1e6);
  start(74, s.A, 1e12);
  start(76, s.SMU0, 1e-9);
  start(78, *s.TAU, 1e-4);
  start(80, *s.BETA, 1e-4);
}

// A model built on shared members, copied member by member: its base, the
// shared members (its SharedMembers base), its own (`own`), then the
// frame's three counters.  The free-radical wrappers copy so too.
template <class Model, class Own>
void CopyWithSharedMembers(Model& s, const Model& o, Own&& own) {
  s.ZQ_GENERICMODEL::operator=(o);
  static_cast<typename Model::SharedMembers&>(s) = o;
  own();
  s.m_firstGroup = o.m_firstGroup;
  s.m_eqnCount = o.m_eqnCount;
  s.m_nzCount = o.m_nzCount;
}

// A mechanism: its own member is EPSMON, where it has one.
template <class Mech>
void CopyMechanism(Mech& s, const Mech& o) {
  CopyWithSharedMembers(s, o, [&] {
    if constexpr (kHasMonomerOffset<Mech>) s.EPSMON = o.EPSMON;
  });
}

}  // namespace vandor::fr
