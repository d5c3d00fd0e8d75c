// Polymer reaction rates (PREACTIONP_MOL, PREACTIONPZN_MOL,
// PREACTIONPIO_MOL): the caller's reaction texts select a callback
// registered in the process (zek::RegisterUserRoutine) by the first text;
// the text is only ever a key of that registry.  The callback gets the
// temperature, the pressure, the mole fractions and the attribute arrays
// as reals in input-value order (0 in the place of each text) and fills
// every output element: the component rates, then each attribute rate
// array, first index fastest.  Without a callback, or without a reaction,
// every rate is 0: a flowsheet without user kinetics stays solvable.
#include "platform/routines/routine_support.h"

namespace {

// The input tables of the declarations, in argument order; the texts last.
constexpr unsigned char kNoSitesTypes[] = {4, 4, 4, 4, 4, 5};
constexpr unsigned char kNoSitesDims[] = {0, 0, 1, 1, 2, 1};
constexpr unsigned char kCatalystTypes[] = {4, 4, 4, 4, 4, 4, 4, 5};
constexpr unsigned char kCatalystDims[] = {0, 0, 1, 2, 3, 1, 2, 1};
constexpr unsigned char kSitesTypes[] = {4, 4, 4, 4, 4, 4, 5};
constexpr unsigned char kSitesDims[] = {0, 0, 1, 2, 3, 2, 1};

template <int N>
constexpr routines::UserRoutineInputs Texts(const unsigned char (&types)[N],
                                            const unsigned char (&dims)[N]) {
  return {types, dims, N, N - 1};
}

}  // namespace

VR_ROUTINE_CALLING(KR55IF_sppolrxp, routines::CallUserRoutine, Texts(kNoSitesTypes, kNoSitesDims),
                   "sppolrxp")
VR_ROUTINE_CALLING(KR55IF_sppolrxzn, routines::CallUserRoutine,
                   Texts(kCatalystTypes, kCatalystDims), "sppolrxzn")
VR_ROUTINE_CALLING(KR55IF_sppolrxio, routines::CallUserRoutine, Texts(kSitesTypes, kSitesDims),
                   "sppolrxio")
