// ZQ_MATERIALPORTRP_SI: the polymer material port.  Besides flow,
// temperature, pressure, enthalpy, volume and mole fractions it carries the
// polymer attributes of a stream: scalar, per segment, per site and per
// site and segment, and catalyst attributes, each array over its own named
// sets.  It has no equations; it dimensions its arrays and fixes every
// variable (specification 4).  Its eight sets are filled from outside.
#pragma once
#include "framework/framework.h"
#include "platform/base/ferrant.h"

ZQ_OPTION_TYPE(ZQ_DYNEXPORTPARAM, "Ignore\"MoleFractionPort\"PolymerPort\"UnknownPort\"",
               "MoleFractionPort")

class ZQ_MATERIALPORTRP_SI : public ZQ_Frame<ZQ_MATERIALPORTRP_SI, ZQ_GENERICPORT> {
 public:
  explicit ZQ_MATERIALPORTRP_SI(bool construct = true);
  static const char* ZQ_ContainerId() { return "Port MATERIALPORTRP_SI\t2006.5"; }

  ZQ_DYNEXPORTPARAM EXPORTAS;
  ZQ_NOTYPE F, T, P, H, V;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> Z;
  ZQ_STRINGSET SEGMENTS;
  ZQ_INTEGERSET SITES;
  ZQ_STRINGSET ATTS, SEGATTS, SITEATTS, SITESEGATTS, CATATTS, CATSITEATTS;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> POLSCALAR;
  ZQ_ARRAY_SS<ZQ_NOTYPE, ZQ_NOTYPE> POLSEG;
  ZQ_ARRAY_IS<ZQ_NOTYPE, ZQ_NOTYPE> POLSITE;
  ZQ_ARRAY_SIS<ZQ_NOTYPE, ZQ_NOTYPE> POLSITESEG;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> CATSCALAR;
  ZQ_ARRAY_IS<ZQ_NOTYPE, ZQ_NOTYPE> CATSITE;

  template <class R>
  void members(R& r) {
    r(EXPORTAS, "EXPORTAS", nullptr);
    r(F, "F", "Molar flow rate");
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(H, "H", "Molar enthalpy");
    r(V, "V", "Molar volume");
    r(Z, "Z", "Mole fractions");
    r(SEGMENTS, "SEGMENTS", nullptr);
    r(SITES, "SITES", nullptr);
    r(ATTS, "ATTS", nullptr);
    r(SEGATTS, "SEGATTS", nullptr);
    r(SITEATTS, "SITEATTS", nullptr);
    r(SITESEGATTS, "SITESEGATTS", nullptr);
    r(CATATTS, "CATATTS", nullptr);
    r(CATSITEATTS, "CATSITEATTS", nullptr);
    r(POLSCALAR, "POLSCALAR", nullptr);
    r(POLSEG, "POLSEG", nullptr);
    r(POLSITE, "POLSITE", nullptr);
    r(POLSITESEG, "POLSITESEG", nullptr);
    r(CATSCALAR, "CATSCALAR", nullptr);
    r(CATSITE, "CATSITE", nullptr);
  }

  void dims();
  void assignments(vandor::Assigner& a);
};

template <>
struct ZQ_HostPortKind<ZQ_MATERIALPORTRP_SI> {
  static constexpr int value = 1;
};

// Compiled once for all the model library's units (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_MATERIALPORTRP_SI)
