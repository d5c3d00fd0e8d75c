// The free-radical kinetics with numbered gel-effect correlations:
// registration, dimensions, assignments, copy, exports and its equations.
#include "models/polymers/freeradical2/freeradical2.h"

#include "models/polymers/freeradical/gel_factor.h"

template <class R>
void ZQ_FREERADICAL2::members(R& r) {
  r(ATTS, "ATTS", nullptr);
  r(MWS, "MWS", nullptr);
  r(P, "P", nullptr);
  r(POLSCALAR, "POLSCALAR", nullptr);
  r(POLSEG, "POLSEG", nullptr);
  r(RI, "RI", nullptr);
  r(RSCALAR, "RSCALAR", nullptr);
  r(RSEG, "RSEG", nullptr);
  r(SEGATTS, "SEGATTS", nullptr);
  r(SEGMENTS, "SEGMENTS", nullptr);
  r(T, "T", nullptr);
  r(FR, "FR", nullptr);
  r(XP, "XP", nullptr);
  r(X, "X", nullptr);
  r(RHOL, "RHOL", nullptr);
  r(TAU, "TAU", nullptr);
  r(BETA, "BETA", nullptr);
  r(RATES, "RATES", nullptr);
  r(TK, "TK", nullptr);
  r(ZQ_GF_SET1, "ZQ_GF_SET1", nullptr);
  r(GF, "GF", nullptr);
  r(FRM, "FRM", nullptr);
}

void ZQ_FREERADICAL2::dims() {
  X.SetDim(*ComponentList);
  RATES.SetDim(*ComponentList);
  GF.SetDim(ZQ_GF_SET1);
}

template <class A>
void ZQ_FREERADICAL2::internalSets(A& a) {
  ZQ_SetValue numbers = ZQ_IntSetValue(0, 0);
  numbers += (*FR).GELIDSET.v();
  a.set(1, ZQ_GF_SET1, numbers);
}

template <class Sink>
void ZQ_FREERADICAL2::assignments(Sink& a) {
  a(2, TAU, 0.0001);
  a(3, TAU.SCALE(), 0.0001);
  a(4, BETA, 0.0001);
  a(5, BETA.SCALE(), 0.0001);
  a(6, FRM.FR, FR.v());
}

ZQ_FREERADICAL2& ZQ_FREERADICAL2::operator=(const ZQ_FREERADICAL2& o) {
  if (this == &o) return *this;
  ZQ_GENERICMODEL::operator=(o);
  ATTS = o.ATTS;
  MWS = o.MWS;
  P = o.P;
  POLSCALAR = o.POLSCALAR;
  POLSEG = o.POLSEG;
  RI = o.RI;
  RSCALAR = o.RSCALAR;
  RSEG = o.RSEG;
  SEGATTS = o.SEGATTS;
  SEGMENTS = o.SEGMENTS;
  T = o.T;
  FR = o.FR;
  XP = o.XP;
  X = o.X;
  RHOL = o.RHOL;
  TAU = o.TAU;
  BETA = o.BETA;
  RATES = o.RATES;
  TK = o.TK;
  GF = o.GF;
  ZQ_GF_SET1 = o.ZQ_GF_SET1;
  FRM = o.FRM;
  m_firstGroup = o.m_firstGroup;
  m_eqnCount = o.m_eqnCount;
  m_nzCount = o.m_nzCount;
  return *this;
}

template <class M>
void ZQ_FREERADICAL2::equationsBody(M& m) {
  using namespace vandor::dsl;
  ZQ_FRGLOBAL2& fr = *FR;
  m.block(1, [&] { m.eq(1, TK - (273.15 + *T)); });
  // Number 0 names no correlation: GF(0) = 1, written as −1.0 + GF(0).
  m.block(2, [&] { m.eq(2, -1.0 + GF(0)); });
  m.block(3, [&] {
    const bool off = is(fr.GELEFFECTS, "No");
    for (int n : each(fr.GELIDSET)) {
      auto p = [&](const char* name) -> ZQ_NOTYPE& { return fr.GELPARAMETERS(n, name); };
      if (off)
        m.eq(3, -1.0 + GF(n));
      else if (is(fr.GELCORRELATION(n), "Correlation 1"))
        m.eq(4, vandor::fr::CorrelationOne(GF(n), p, XP));
      else if (is(fr.GELCORRELATION(n), "Correlation 2"))
        m.eq(5, vandor::fr::CorrelationTwo(GF(n), p, XP, TK));
      // "User Correlation": the user fixes GF(n).
    }
  });
}

VR_DEFINE_EQUATIONS(ZQ_FREERADICAL2)
VR_MODEL_EXPORTS(FREERADICAL2)
