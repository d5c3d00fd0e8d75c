// The free-radical kinetics with gel effect: registration, dimensions,
// assignments, copy, exports and its equations.
#include "models/polymers/freeradical/freeradical.h"

#include "models/polymers/freeradical/gel_factor.h"

template <class R>
void ZQ_FREERADICAL::members(R& r) {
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
  r(GF, "GF", "Gel effect factor");
  r(TK, "TK", nullptr);
  r(FRM, "FRM", nullptr);
}

void ZQ_FREERADICAL::dims() {
  X.SetDim(*ComponentList);
  RATES.SetDim(*ComponentList);
  GF.SetDim((*FR).ALLGELSET);
}

template <class Sink>
void ZQ_FREERADICAL::assignments(Sink& a) {
  a(1, TAU, 0.0001);
  a(2, TAU.SCALE(), 0.0001);
  a(3, BETA, 0.0001);
  a(4, BETA.SCALE(), 0.0001);
  a(5, FRM.FR, FR.v());
}

ZQ_FREERADICAL& ZQ_FREERADICAL::operator=(const ZQ_FREERADICAL& o) {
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
  GF = o.GF;
  TK = o.TK;
  FRM = o.FRM;
  m_firstGroup = o.m_firstGroup;
  m_eqnCount = o.m_eqnCount;
  m_nzCount = o.m_nzCount;
  return *this;
}

template <class M>
void ZQ_FREERADICAL::equationsBody(M& m) {
  using namespace vandor::dsl;
  ZQ_FRGLOBAL& fr = *FR;
  m.block(1, [&] { m.eq(1, TK - (273.15 + *T)); });
  // Categories without gel effect: GF = 1, written as the sum −1.0 + GF.
  m.block(2, [&] {
    for (const char* c : each(fr.ALLGELSET))
      if (!vandor::NameInSet(c, fr.GELSET.v())) m.eq(2, -1.0 + GF(c));
  });
  m.block(3, [&] {
    for (const char* c : each(fr.GELSET)) {
      auto p = [&](const char* name) -> ZQ_NOTYPE& { return fr.GELPARAMS(c, name); };
      if (is(fr.GELEFFECT(c), "Hide")) {
        m.eq(3, -1.0 + GF(c));
      } else if (is(fr.GELCORR(c), "Correlation 1")) {
        m.eq(4, vandor::fr::CorrelationOne(GF(c), p, XP));
      } else if (is(fr.GELCORR(c), "Correlation 2")) {
        m.eq(5, vandor::fr::CorrelationTwo(GF(c), p, XP, TK));
      }
      // "User Correlation": the user fixes GF(c).
    }
  });
}

VR_DEFINE_EQUATIONS(ZQ_FREERADICAL)
VR_MODEL_EXPORTS(FREERADICAL)
