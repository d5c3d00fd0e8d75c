// The gel-effect correlations both free-radical wrappers write, one
// equation each for a factor GF with parameters p("a1") ... p("a10"):
//  - correlation 1: GF = a1/(1 + a2·(1e-5 + XP)^a3);
//  - correlation 2: GF = (1e-5 + A·exp(−(B1·XP + B2·XP² + B3·XP³)))^a10
//    with A = (a1 + a2·TK)/(1 − a9·XP), Bk = a(2k+1) + a(2k+2)·TK.
#pragma once
#include "boundary/dsl.h"

namespace vandor::fr {

template <class Factor, class Params, class Conversion>
auto CorrelationOne(Factor& gf, Params&& p, Conversion& xp) {
  using namespace vandor::dsl;
  return gf - p("a1") / (1 + p("a2") * pow(1e-5 + xp, p("a3")));
}

template <class Factor, class Params, class Conversion, class Temperature>
auto CorrelationTwo(Factor& gf, Params&& p, Conversion& xp, Temperature& tk) {
  using namespace vandor::dsl;
  return gf - pow(1e-5 + (p("a1") + p("a2") * tk) / (1 - p("a9") * xp) *
                             exp(-(((p("a3") + p("a4") * tk) * xp + (p("a5") + p("a6") * tk) * sqr(xp)) +
                                   (p("a7") + p("a8") * tk) * pow(xp, 3))),
                  p("a10"));
}

}  // namespace vandor::fr
