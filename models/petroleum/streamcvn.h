// Stripper stream (ZQ_MATERIALSTREAMCVN): carries a material flow from its
// optional inlet IN_F to its optional outlet OUT_P unchanged and describes
// it: mole and mass flow, temperature and pressure, the molar weight of
// each component (the property package's molar weights, MWC), the mean
// molar weight, molar and mass density, mole and mass fractions.  The side
// stripper holds two of them.  The flow follows a fixed or signal-joined
// mole flow FR or mass flow FMR, else the inlet's.  What a user gives per
// connected port, the flow's rule and what is left out:
// models/petroleum/README.md.
#pragma once
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/base/ports.h"

class ZQ_MATERIALSTREAMCVN : public ZQ_Frame<ZQ_MATERIALSTREAMCVN, ZQ_GENERICSTREAM> {
 public:
  explicit ZQ_MATERIALSTREAMCVN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model MATERIALSTREAMCVN\t2006.5"; }

  // --- flow ---
  ZQ_FLOW_MOL FR, F;
  ZQ_FLOW_MASS FMR, FM;
  // --- state and properties ---
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWC;
  ZQ_MOLWEIGHT MW;
  ZQ_DENS_MOL RHO;
  ZQ_DENS_MASS RHOM;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> ZN;
  ZQ_ARRAY_S<ZQ_MASSFRACTION, ZQ_MASSFRACTION> ZMN;
  // --- ports ---
  ZQ_MATERIALPORT IN_F, OUT_P;

  template <class R>
  void members(R& r) {
    r(FR, "FR", "Specified total mole flow");
    r(F, "F", "Total mole flow");
    r(FMR, "FMR", "Specified total mass flow");
    r(FM, "FM", "Total mass flow");
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(MWC, "MWC", "Component molar weight");
    r(MW, "MW", "Molar weight");
    r(RHO, "RHO", "Molar density");
    r(RHOM, "RHOM", "Mass density");
    r(ZN, "ZN", "Mole fraction");
    r(ZMN, "ZMN", "Mass fraction");
    r.port(IN_F, "IN_F", "Input, (Optional)", ZQ_DirInput);
    r.port(OUT_P, "OUT_P", "Output, (Optional)", ZQ_DirOutput);
  }
  void dims() {
    (*MWC).SetDim(*ComponentList);
    (*ZN).SetDim(*ComponentList);
    (*ZMN).SetDim(*ComponentList);
  }
  template <class A>
  void assignments(A& a);

  VR_EQUATIONS;

 private:
  template <class M>
  void findWorkingSets(const M& m);
  // The loops' intersections of component lists, found at set-up so the
  // evaluations build no set: the stream's list with IN_F's, OUT_P's with
  // the stream's, OUT_P's with IN_F's.
  ZQ_SetValue m_withInlet{static_cast<unsigned short>(KR_STRSET | KR_ARRAY)};
  ZQ_SetValue m_outletOwn{static_cast<unsigned short>(KR_STRSET | KR_ARRAY)};
  ZQ_SetValue m_outletInlet{static_cast<unsigned short>(KR_STRSET | KR_ARRAY)};
  bool m_setsFound = false;
};
