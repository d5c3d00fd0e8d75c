// Pipe fittings: the equations and exports.
#include "models/pipes/pipefittings.h"

#include "boundary/dsl.h"
#include "boundary/setup_choice.h"

template class ZQ_External<ZQ_PIPEFITTINGS>;
template class ZQ_Virtual<ZQ_PIPEFITTINGS>;

ZQ_PIPEFITTINGS::Factors ZQ_PIPEFITTINGS::CurrentFactors() {
  using vandor::dsl::is;
  const ZQ_STRINGPARAMETER& connection = *FITCONNECT;
  if (is(connection, "Flanged-Welded")) return {true, 0.18, 0.1, 0.45};
  if (is(connection, "Screwed")) return {true, 0.45, 0.15, 0.7};
  // The default Factors has known false, so its zero factors never reach an equation: block 7
  // returns first.
  return {};
}

template <class M>
void ZQ_PIPEFITTINGS::equationsBody(M& m) {
  using namespace vandor::dsl;
  const Factors& f =
      vandor::eq::SetUpChoice(m, m_factors, m_decided, [this] { return CurrentFactors(); });

  // At DIAM 0.1 this gives about 2.4051 * 4.937 * 0.6346 = 7.54; two flanged-welded elbows then
  // make XELBI 15.07 and XELBO 0.18 * 15.07 = 2.71.
  m.block(1, [&] { m.eq("ini_length", XLIN == 2.4051 * ((1 + 39.372 * DIAM) * pow(DIAM, 0.1975))); });
  m.block(2, [&] { m.eq("ini_elbow_len", XELBI == XLIN * *ELBOWNO); });
  m.block(3, [&] { m.eq("ini_strtee_len", XSTRTEEI == XLIN * *STRTEENO); });
  m.block(4, [&] { m.eq("ini_brchtee_len", XBRHTEEI == XLIN * *BRCHTEENO); });
  // The valve factors are fixed here, so valves count under any connection type.
  m.block(5, [&] { m.eq("gateval_len", XGATE == 0.1 * (XLIN * *GATVALNO)); });
  m.block(6, [&] { m.eq("Butterval_len", XBUTT == 0.8 * (XLIN * *BUTVALNO)); });
  // Leaving these equations out differs from factors of 0, which would fix the three lengths at 0.
  m.block(7, [&] {
    if (!f.known) return;
    m.eq("elbow_len", XELBO == f.elbow * XELBI);
    m.eq("strtee_len", XSTRTEEO == f.straightTee * XSTRTEEI);
    m.eq("brchtee_len", XBRHTEEO == f.branchTee * XBRHTEEI);
  });
  // Scales with DIAM directly, not XLIN: LDIAM 30 at DIAM 0.1 adds 3.
  m.block(8, [&] { m.eq("miscld_len", XOTHER == DIAM * *LDIAM); });
  m.block(9, [&] {
    m.eq("equiv_len", XLENGTH == L + XELBO + XSTRTEEO + XBRHTEEO + XGATE + XBUTT + XOTHER);
  });
}

VR_DEFINE_EQUATIONS(ZQ_PIPEFITTINGS)
VR_MODEL_EXPORTS(PIPEFITTINGS)
