// Routines the procedure declarations name but no model of this library
// calls, and whose results nothing here defines: only their argument
// shapes are known.  Each refuses the call with a message naming it, so a
// library that starts calling one fails loudly instead of solving with an
// invented value.
#include "platform/routines/routine_support.h"

#define VR_NOT_PROVIDED(NAME) \
  VR_ROUTINE(NAME) { routines::NotProvided(#NAME, ifail); }

// Numeric and control utilities.
VR_NOT_PROVIDED(KR55IF_SPPCONV)
VR_NOT_PROVIDED(KR55IF_sprecv)
VR_NOT_PROVIDED(KR55IF_spdisf)
VR_NOT_PROVIDED(KR55IF_spqual)
VR_NOT_PROVIDED(KR55IF_speffp)
VR_NOT_PROVIDED(KR55IF_splim_abs)
VR_NOT_PROVIDED(KR55IF_sppmin)
VR_NOT_PROVIDED(KR55IF_spmatr)
VR_NOT_PROVIDED(KR55IF_spprod)
VR_NOT_PROVIDED(KR55IF_spprd1)
VR_NOT_PROVIDED(KR55IF_sppspc)
VR_NOT_PROVIDED(KR55IF_spramp)
VR_NOT_PROVIDED(KR55IF_sprfac)
VR_NOT_PROVIDED(KR55IF_spsqrt)

// Component-list property routines.
VR_NOT_PROVIDED(KR55IF_GPICRP)
VR_NOT_PROVIDED(KR55IF_GPICRT)
VR_NOT_PROVIDED(KR55IF_SPFKCAL)
VR_NOT_PROVIDED(KR55IF_equimor)

// Pipe routines.
VR_NOT_PROVIDED(KR55IF_SPDPCONST)
VR_NOT_PROVIDED(KR55IF_SPDPDZFR)
VR_NOT_PROVIDED(KR55IF_SPHLD)

// User routines of the tubular reactor whose arguments have no meaning
// fixed in this library.
VR_NOT_PROVIDED(KR55IF_sptxdpdz_user)
VR_NOT_PROVIDED(KR55IF_sptxhld_user)
