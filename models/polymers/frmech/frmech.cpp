// The free-radical mechanism: registration, dimensions, default
// assignments, copy, exports and its equations.
#include "models/polymers/frmech/frmech.h"

#include <array>
#include <string>

#include "boundary/setup_choice.h"
#include "models/polymers/frmech/rate_law.h"

using namespace vandor::fr;

namespace {

// The attributes whose scales POLSCALES takes over (statements 18 to 26),
// with the link each reads.
struct Scale {
  const char* attribute;
  ZQ_Global<ZQ_REALPARAMETER> ZQ_FRMECH::*link;
};
constexpr std::array<Scale, 9> kScales{{
    {"ZMOM", &ZQ_FRMECH::ZMOM_SCALE},
    {"SFLOW", &ZQ_FRMECH::SFLOW_SCALE},
    {"SMOM", &ZQ_FRMECH::SMOM_SCALE},
    {"TMOM", &ZQ_FRMECH::TMOM_SCALE},
    {"LCB", &ZQ_FRMECH::LCB_SCALE},
    {"SCB", &ZQ_FRMECH::SCB_SCALE},
    {"LSFLOW", &ZQ_FRMECH::LSFLOW_SCALE},
    {"LEFLOW", &ZQ_FRMECH::LEFLOW_SCALE},
    {"LSMOM", &ZQ_FRMECH::LSMOM_SCALE},
}};

// The starting value (and scale) of each type's rate constants, in family
// order; 0: none.  K_ID takes the integer 10 and no scale.
constexpr std::array<double, kTypeCount> kStartK{10,   1e-6, 1e6,  1e6,  1000, 1e10, 1e10,
                                                 1000, 1000, 0,    1000, 1000, 1e6,  1e6};

}  // namespace

template <class R>
void ZQ_FRMECH::members(R& r) {
  r(ATTSET, "ATTSET", nullptr);
  r(DISTRIBUTION, "DISTRIBUTION", "Switch for Polymer MWD");
  r(LCB_SCALE, "LCB_SCALE", nullptr);
  r(LEFLOW_SCALE, "LEFLOW_SCALE", nullptr);
  r(LSFLOW_SCALE, "LSFLOW_SCALE", nullptr);
  r(LSMOM_SCALE, "LSMOM_SCALE", nullptr);
  r(SCB_SCALE, "SCB_SCALE", nullptr);
  r(SEGATTSET, "SEGATTSET", nullptr);
  r(SFLOW_SCALE, "SFLOW_SCALE", nullptr);
  r(SMOM_SCALE, "SMOM_SCALE", nullptr);
  r(TMOM_SCALE, "TMOM_SCALE", nullptr);
  r(ZMOM_SCALE, "ZMOM_SCALE", nullptr);
  r(BETA, "BETA", nullptr);
  r(GF, "GF", nullptr);
  r(MWS, "MWS", nullptr);
  r(P, "P", nullptr);
  r(POLSCALAR, "POLSCALAR", nullptr);
  r(POLSEG, "POLSEG", nullptr);
  r(RATES, "RATES", nullptr);
  r(RHOL, "RHOL", nullptr);
  r(RI, "RI", nullptr);
  r(RSCALAR, "RSCALAR", nullptr);
  r(RSEG, "RSEG", nullptr);
  r(T, "T", nullptr);
  r(TAU, "TAU", nullptr);
  r(TK, "TK", nullptr);
  r(X, "X", nullptr);
  r(XP, "XP", nullptr);
  r(FR, "FR", nullptr);
  r(POLYMER, "POLYMER", nullptr);
  r(SEGMENTS, "SEGMENTS", nullptr);
  r(POLYATTSEL, "POLYATTSEL", nullptr);
  r(ATTS, "ATTS", nullptr);
  r(SEGATTS, "SEGATTS", nullptr);
  r(POLSCALES, "POLSCALES", nullptr);
  r(RMIN, "RMIN", nullptr);
  r(EPS, "EPS", nullptr);
  r(RGAS, "RGAS", nullptr);
  r(VL, "VL", nullptr);
  r(CONC, "CONC", nullptr);
  r(F, "F", nullptr);
  K.eachType([&](int t, auto& k) { r(k.K, (std::string("K_") + kTypes[t].code).c_str(), nullptr); });
  r(MU0, "MU0", nullptr);
  r(MU0_, "MU0_", nullptr);
  r(MU1, "MU1", nullptr);
  r(SMU1, "SMU1", nullptr);
  r(MU2, "MU2", nullptr);
  r(LAM1, "LAM1", nullptr);
  r(LAM2, "LAM2", nullptr);
  r(LAM3, "LAM3", nullptr);
  r(CONR, "CONR", nullptr);
  r(RPOLY, "RPOLY", nullptr);
  r(CORR, "CORR", nullptr);
  r(ALPHA, "ALPHA", nullptr);
  r(FEG, "FEG", nullptr);
  r(SFRAC, "SFRAC", nullptr);
  r(A, "A", nullptr);
  r(B, "B", nullptr);
  r(C, "C", nullptr);
  r(SMU0, "SMU0", nullptr);
  r(FPL, "FPL", nullptr);
}

void ZQ_FRMECH::dims() {
  ZQ_FRGLOBAL& fr = *FR;
  ZQ_STRINGSET& monomers = fr.ROLE[kMon].SET;
  POLSCALES.SetDim(POLYATTSEL);
  CONC.SetDim(*ComponentList);
  F.SetDim(*monomers);
  K.eachType([&](int t, auto& k) { fr.dimAsType<std::remove_reference_t<decltype(k)>>(t, k.K); });
  for (auto* a : {&MU0, &MU0_, &MU1, &LAM1, &ALPHA}) a->SetDim(*monomers);
  for (auto* a : {&FEG, &SFRAC, &FPL}) a->SetDim(*monomers);
}

template <class Sink>
void ZQ_FRMECH::globalDefaults(Sink& a) {
  a(1, *ATTSET, ZQ_StrSetValue("FRAGFLOW\"HTHFLOW\"LCB\"LSMOM\"SCB\"SMOM\"TMOM\"ZMOM\""));
  a(2, *DISTRIBUTION, "Off");
  a(3, *LCB_SCALE, 0.001);
  a(4, *LEFLOW_SCALE, 1e-6);
  a(5, *LSFLOW_SCALE, 1e-6);
  a(6, *LSMOM_SCALE, 0.001);
  a(7, *SCB_SCALE, 0.001);
  a(8, *SEGATTSET, ZQ_StrSetValue("CIS-FLOW\"LEFLOW\"LSFLOW\"SFLOW\"TDBFLOW\"TRANSFLO\"XFLOW\""));
  a(9, *SFLOW_SCALE, 0.001);
  a(10, *SMOM_SCALE, 1.0);
  a(11, *TMOM_SCALE, 1000.0);
  a(12, *ZMOM_SCALE, 0.001);
}

template <class Sink>
void ZQ_FRMECH::assignments(Sink& a) {
  using vandor::dsl::each;
  ZQ_COMPONENTLIST& list = *ComponentList;
  a(13, POLYMER, list.OPTIONS("POLYMER").v());
  a(14, SEGMENTS, list.OPTIONS("SEGMENTS").v());
  a(15, POLYATTSEL, list.OPTIONS("POLY-ATT").v());
  a(16, ATTS, vandor::dsl::Intersect(POLYATTSEL, *ATTSET));
  a(17, SEGATTS, vandor::dsl::Intersect(POLYATTSEL, *SEGATTSET));
  // An attribute outside POLYATTSEL has no element: its statement is
  // passed over.
  int seq = 18;
  for (const Scale& s : kScales) {
    if (ZQ_REALPARAMETER* e = POLSCALES.Element(s.attribute)) a(seq, *e, (*(this->*s.link)).v());
    ++seq;
  }
  a(27, RMIN, 1e-5);
  a(28, EPS, 1e-30);
  a(29, RGAS, 8.31439e-6);

  ZQ_FRGLOBAL& fr = *FR;
  ZQ_STRINGSET& monomers = fr.ROLE[kMon].SET;
  for (const char* m : each(monomers)) a(30, F(m).UPPER(), 10);
  seq = 31;
  K.eachType([&](int t, auto& k) {
    using Family = std::remove_reference_t<decltype(k)>;
    if (kStartK[t] == 0) return;
    if (t == kID) {
      fr.eachAsType<Family>(t, k.K, [&](auto& e) { a(seq, e, 10); });
      ++seq;
      return;
    }
    fr.eachAsType<Family>(t, k.K, [&](auto& e) { a(seq, e, kStartK[t]); });
    fr.eachAsType<Family>(t, k.K, [&](auto& e) { a(seq + 1, e.SCALE(), kStartK[t]); });
    seq += 2;
  });
  // Moments, radicals and overall rates: value, then scale.
  auto start = [&](int first, auto& x, double value) {
    if constexpr (requires { x.SetDim(monomers); }) {
      for (const char* m : each(monomers)) a(first, x(m), value);
      for (const char* m : each(monomers)) a(first + 1, x(m).SCALE(), value);
    } else {
      a(first, x, value);
      a(first + 1, x.SCALE(), value);
    }
  };
  start(56, MU0, 1e-9);
  start(58, MU0_, 1e-9);
  start(60, MU1, 0.001);
  start(62, SMU1, 0.001);
  start(64, LAM2, 1000.0);
  start(66, LAM3, 1e6);
  start(68, CONR, 1e-12);
  start(70, RPOLY, 1e6);
  start(72, ALPHA, 1e6);
  start(74, A, 1e12);
  start(76, SMU0, 1e-9);
  start(78, *TAU, 1e-4);
  start(80, *BETA, 1e-4);
}

ZQ_FRMECH& ZQ_FRMECH::operator=(const ZQ_FRMECH& o) {
  if (this == &o) return *this;
  ZQ_GENERICMODEL::operator=(o);
  ATTSET = o.ATTSET;
  DISTRIBUTION = o.DISTRIBUTION;
  LCB_SCALE = o.LCB_SCALE;
  LEFLOW_SCALE = o.LEFLOW_SCALE;
  LSFLOW_SCALE = o.LSFLOW_SCALE;
  LSMOM_SCALE = o.LSMOM_SCALE;
  SCB_SCALE = o.SCB_SCALE;
  SEGATTSET = o.SEGATTSET;
  SFLOW_SCALE = o.SFLOW_SCALE;
  SMOM_SCALE = o.SMOM_SCALE;
  TMOM_SCALE = o.TMOM_SCALE;
  ZMOM_SCALE = o.ZMOM_SCALE;
  BETA = o.BETA;
  GF = o.GF;
  MWS = o.MWS;
  P = o.P;
  POLSCALAR = o.POLSCALAR;
  POLSEG = o.POLSEG;
  RATES = o.RATES;
  RHOL = o.RHOL;
  RI = o.RI;
  RSCALAR = o.RSCALAR;
  RSEG = o.RSEG;
  T = o.T;
  TAU = o.TAU;
  TK = o.TK;
  X = o.X;
  XP = o.XP;
  FR = o.FR;
  POLYMER = o.POLYMER;
  SEGMENTS = o.SEGMENTS;
  POLYATTSEL = o.POLYATTSEL;
  ATTS = o.ATTS;
  SEGATTS = o.SEGATTS;
  POLSCALES = o.POLSCALES;
  RMIN = o.RMIN;
  EPS = o.EPS;
  RGAS = o.RGAS;
  VL = o.VL;
  CONC = o.CONC;
  F = o.F;
  K = o.K;
  MU0 = o.MU0;
  MU0_ = o.MU0_;
  MU1 = o.MU1;
  SMU1 = o.SMU1;
  MU2 = o.MU2;
  LAM1 = o.LAM1;
  LAM2 = o.LAM2;
  LAM3 = o.LAM3;
  CONR = o.CONR;
  RPOLY = o.RPOLY;
  CORR = o.CORR;
  ALPHA = o.ALPHA;
  FEG = o.FEG;
  SFRAC = o.SFRAC;
  A = o.A;
  B = o.B;
  C = o.C;
  SMU0 = o.SMU0;
  FPL = o.FPL;
  m_firstGroup = o.m_firstGroup;
  m_eqnCount = o.m_eqnCount;
  m_nzCount = o.m_nzCount;
  return *this;
}

ZQ_FRMECH::WorkingSets::WorkingSets() = default;
ZQ_FRMECH::WorkingSets::WorkingSets(const WorkingSets&) = default;
ZQ_FRMECH::WorkingSets::WorkingSets(WorkingSets&&) noexcept = default;
ZQ_FRMECH::WorkingSets& ZQ_FRMECH::WorkingSets::operator=(const WorkingSets&) = default;
ZQ_FRMECH::WorkingSets& ZQ_FRMECH::WorkingSets::operator=(WorkingSets&&) noexcept = default;
ZQ_FRMECH::WorkingSets::~WorkingSets() = default;

ZQ_FRMECH::WorkingSets ZQ_FRMECH::formWorkingSets() {
  using namespace vandor::fr;
  using vandor::dsl::Difference;
  using vandor::dsl::Intersect;
  ZQ_FRGLOBAL& fr = *FR;
  const ZQ_STRINGSET& MONSET = fr.ROLE[kMon].SET;
  WorkingSets w;
  w.idle = Difference((*ComponentList).Components.v(), fr.ROLE[kIni].SET);
  for (ZQ_STRINGSET* s : {&fr.ROLE[kCini].SET, &fr.ROLE[kMon].SET, &fr.ROLE[kAg].SET,
                          &fr.ROLE[kInh].SET, &fr.ROLE[kSol].SET, &POLYMER})
    w.idle = Difference(w.idle, *s);
  w.monomers = Intersect(MONSET, MONSET);
  w.listedMonomers = Intersect(MONSET, (*ComponentList).Components);
  const ZQ_SetValue notAmon = Difference(MONSET, fr.AMON.v());
  const KRValue& mon = MONSET.v();
  const int n = mon.SetSize();
  w.onlySI.reserve(n);
  w.others.reserve(n);
  w.notAmon.reserve(n);
  for (int k = 0; k < n; ++k) {
    const char* mm = mon.String(k);
    w.onlySI.push_back(Intersect(ZQ_SetValue(mm), fr.MONSI.SET));
    w.others.push_back(Difference(MONSET, mm));
    w.notAmon.push_back(vandor::NameInSet(mm, notAmon) ? 1 : 0);
  }
  return w;
}

int ZQ_FRMECH::monomerAt(const char* mm) {
  const KRValue& mon = (*FR).ROLE[vandor::fr::kMon].SET.v();
  const int n = mon.SetSize();
  for (int k = 0; k < n; ++k)
    if (mon.String(k) == mm) return k;
  for (int k = 0; k < n; ++k)
    if (vandor::NameInSet(mm, ZQ_SetValue(mon.String(k)))) return k;
  return -1;
}

const ZQ_SetValue& ZQ_FRMECH::setOfMonomer(const std::vector<ZQ_SetValue>& perMonomer,
                                           const char* mm) {
  static const ZQ_SetValue kNone(WorkingSets::kStrings);
  const int k = monomerAt(mm);
  return k >= 0 && k < static_cast<int>(perMonomer.size()) ? perMonomer[k] : kNone;
}

#include "models/polymers/frmech/frmech_equations.h"

VR_DEFINE_EQUATIONS(ZQ_FRMECH)
VR_MODEL_EXPORTS(FRMECH)
