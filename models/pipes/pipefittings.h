// Pipe fittings (ZQ_PIPEFITTINGS): the equivalent length of a pipe with
// its fittings.  From the pipe diameter DIAM it computes the base length
// of one fitting,
//   XLIN = 2.4051 (1 + 39.372 DIAM) DIAM^0.1975,
// multiplies it by the numbers of elbows, straight tees, branch tees,
// gate valves (0.1) and butterfly valves (0.8), scales the elbow and tee
// lengths by the factors of the connection type FITCONNECT, adds LDIAM
// pipe diameters and sums everything with the pipe length L into XLENGTH.
//
// What its holder supplies, by name through the external references: the
// counts BRCHTEENO, BUTVALNO, ELBOWNO, GATVALNO, STRTEENO, the further
// length in diameters LDIAM, and FITCONNECT, a plain text (no option
// type, so any text is taken): "Flanged-Welded" or "Screwed", letter case
// ignored; any other text leaves the three connection equations out, and
// XELBO, XSTRTEEO and XBRHTEEO then appear only in the sum.
//
// DIAM is only ever above 0: given at 0 it is refused before the solve.
// L may be 0 (the fittings alone, its default), and so may the counts and
// LDIAM (no such fitting); none of them below 0.
#pragma once
#include "framework/framework.h"
#include "platform/base/ferrant.h"

class ZQ_PIPEFITTINGS : public ZQ_Frame<ZQ_PIPEFITTINGS, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PIPEFITTINGS(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PIPEFITTINGS\t2006.5"; }

  // --- the holder's counts and connection type ---
  ZQ_External<ZQ_CONSTANT> BRCHTEENO, BUTVALNO, ELBOWNO;
  ZQ_External<ZQ_STRINGPARAMETER> FITCONNECT;
  ZQ_External<ZQ_CONSTANT> GATVALNO, LDIAM, STRTEENO;
  // --- lengths ---
  ZQ_LENGTH XLIN, L, XLENGTH, DIAM;
  // elbows and tees before and after the connection factor
  ZQ_LENGTH XELBI, XSTRTEEI, XBRHTEEI, XELBO, XSTRTEEO, XBRHTEEO;
  ZQ_LENGTH XGATE, XBUTT, XOTHER;

  template <class R>
  void members(R& r) {
    r(BRCHTEENO, "BRCHTEENO", nullptr);
    r(BUTVALNO, "BUTVALNO", nullptr);
    r(ELBOWNO, "ELBOWNO", nullptr);
    r(FITCONNECT, "FITCONNECT", nullptr);
    r(GATVALNO, "GATVALNO", nullptr);
    r(LDIAM, "LDIAM", nullptr);
    r(STRTEENO, "STRTEENO", nullptr);
    r(XLIN, "XLIN", nullptr);
    r(L, "L", "Pipe length");
    r(XLENGTH, "XLENGTH", "Equivalent length of fittings");
    r(DIAM, "DIAM", "Pipe diameter");
    r(XELBI, "XELBI", nullptr);
    r(XSTRTEEI, "XSTRTEEI", nullptr);
    r(XBRHTEEI, "XBRHTEEI", nullptr);
    r(XELBO, "XELBO", nullptr);
    r(XSTRTEEO, "XSTRTEEO", nullptr);
    r(XBRHTEEO, "XBRHTEEO", nullptr);
    r(XGATE, "XGATE", nullptr);
    r(XBUTT, "XBUTT", nullptr);
    r(XOTHER, "XOTHER", nullptr);
  }
  template <class A>
  void assignments(A& a) {
    a(1, L.VALUE(), 0);
    DIAM.RequireAboveLower();
    // The fittings' counts and the further length in diameters are at
    // least 0 (0: no such fitting).
    for (ZQ_REALVARIABLE* n :
         std::initializer_list<ZQ_REALVARIABLE*>{&*BRCHTEENO, &*BUTVALNO, &*ELBOWNO, &*GATVALNO, &*LDIAM, &*STRTEENO})
      n->RequireNotNegative(true);
  }

  // The connection factors of elbows, straight tees and branch tees.
  struct Factors {
    bool known = false;  // a connection type the model knows
    double elbow = 0.0, straightTee = 0.0, branchTee = 0.0;
  };
  // The factors of FITCONNECT as it stands.
  Factors CurrentFactors();

  VR_EQUATIONS;

 private:
  Factors m_factors;
  bool m_decided = false;
};
