// What the two free-radical wrappers (FREERADICAL over FRGLOBAL and
// FRMECH, FREERADICAL2 over FRGLOBAL2 and FRMECH2) hold alike: the
// holder's quantities they pass on, the structure, the state the holder
// ties and the rates, with their registration, dimensions, assignments
// and copy.  Each wrapper declares after these
// its own gel-effect factors, TK and the mechanism FRM, and registers
// them in its own order.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/polymers/frmech/mechanism_members.h"
#include "platform/base/variable_types.h"

namespace vandor::fr {

template <class Global>
struct WrapperMembers {
  using SharedMembers = WrapperMembers;

  // --- the holder's quantities, passed on to the mechanism ---
  ZQ_External<ZQ_STRINGSET> ATTS;
  ZQ_External<ZQ_ARRAY_S<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT>> MWS;
  ZQ_External<ZQ_PRESSURE> P;
  ZQ_External<ZQ_ARRAY_S<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES>> POLSCALAR;
  ZQ_External<ZQ_ARRAY_SS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES>> POLSEG;
  ZQ_External<ZQ_ARRAY_S<ZQ_REACTION_MASS, ZQ_REACTION_MASS>> RI;
  ZQ_External<ZQ_ARRAY_S<ZQ_POLATTRATES, ZQ_POLATTRATES>> RSCALAR;
  ZQ_External<ZQ_ARRAY_SS<ZQ_POLATTRATES, ZQ_POLATTRATES>> RSEG;
  ZQ_External<ZQ_STRINGSET> SEGATTS;
  ZQ_External<ZQ_STRINGSET> SEGMENTS;
  ZQ_External<ZQ_TEMPERATURE> T;

  // --- the reaction set, the state the holder ties, and the results ---
  ZQ_GLOBALSTRUCTUREREFNAME<Global> FR;
  ZQ_MASSFRACTION XP;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_POS_LARGE TAU, BETA;
  ZQ_ARRAY_S<ZQ_REACTION, ZQ_REACTION> RATES;
};

// The shared members, in the order both wrappers register them first.
template <class Global, class R>
void RegisterWrapperMembers(WrapperMembers<Global>& s, R& r) {
  r(s.ATTS, "ATTS", nullptr);
  r(s.MWS, "MWS", nullptr);
  r(s.P, "P", nullptr);
  r(s.POLSCALAR, "POLSCALAR", nullptr);
  r(s.POLSEG, "POLSEG", nullptr);
  r(s.RI, "RI", nullptr);
  r(s.RSCALAR, "RSCALAR", nullptr);
  r(s.RSEG, "RSEG", nullptr);
  r(s.SEGATTS, "SEGATTS", nullptr);
  r(s.SEGMENTS, "SEGMENTS", nullptr);
  r(s.T, "T", nullptr);
  r(s.FR, "FR", nullptr);
  r(s.XP, "XP", nullptr);
  r(s.X, "X", nullptr);
  r(s.RHOL, "RHOL", nullptr);
  r(s.TAU, "TAU", nullptr);
  r(s.BETA, "BETA", nullptr);
  r(s.RATES, "RATES", nullptr);
}

// X and RATES over the component list.
template <class Wrapper>
void DimensionWrapper(Wrapper& s) {
  s.X.SetDim(*s.ComponentList);
  s.RATES.SetDim(*s.ComponentList);
}

// The distribution parameters' starting values and scales, and the
// mechanism's structure, from statement `first` on.
template <class Wrapper, class Sink>
void WrapperAssignments(Wrapper& s, Sink& a, int first) {
  a(first, s.TAU, 0.0001);
  a(first + 1, s.TAU.SCALE(), 0.0001);
  a(first + 2, s.BETA, 0.0001);
  a(first + 3, s.BETA.SCALE(), 0.0001);
  a(first + 4, s.FRM.FR, s.FR.v());
}

// Member by member in declaration order: the base, the shared members,
// then the wrapper's own (`own`), then the three counters.
template <class Wrapper, class Own>
Wrapper& CopyWrapper(Wrapper& s, const Wrapper& o, Own&& own) {
  if (&s != &o) CopyWithSharedMembers(s, o, own);
  return s;
}

}  // namespace vandor::fr
