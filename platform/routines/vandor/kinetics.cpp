// User routines: reaction rates of user kinetics (sprkusr, sptxusr,
// spcvnkuser, spqdkusr, SPQDKUS3) and the coolant heat flux of a tubular
// reactor (sptxqflux_user).
//
// Each hands the model's state to code that the user of this library
// supplies.  The reaction identifier or block name the model passes as
// text selects that code among the callbacks registered in the process
// (zek::RegisterUserRoutine); the text is only ever a key of that
// registry, never the name of a library, file or symbol.
//
// The callback receives every input value as a real, in input-value order
// (every element of each input in argument order, the numbering of the
// derivative buffer): reals as they are, integers converted, and 0 in the
// place of each text.  It fills one value per output element (rates in
// component order, or the heat flux); a non-zero return refuses the call.
// With no callback registered for the text, every output is 0: no
// reaction and no heat flux.
#include <cstddef>

#include "platform/routines/routine_support.h"

namespace {

// The input tables of the declarations, in argument order.
constexpr unsigned char kRkusrTypes[] = {5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2,
                                         2, 4, 4, 2, 2, 2, 4, 4, 4, 4, 4, 2};
constexpr unsigned char kRkusrDims[] = {0, 0, 0, 0, 0, 1, 0, 2, 1, 1, 0, 0,
                                        0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr unsigned char kTxusrTypes[] = {5, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2,
                                         2, 2, 4, 4, 2, 2, 2, 4, 4, 4, 4, 4, 2};
constexpr unsigned char kTxusrDims[] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 1, 1, 0,
                                        0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr unsigned char kCvnkTypes[] = {2, 5, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 2, 4,
                                        4, 2, 2, 2, 4, 4, 4, 2, 2, 4, 4, 4, 4};
constexpr unsigned char kCvnkDims[] = {0, 0, 0, 0, 0, 1, 0, 2, 1, 1, 0, 0, 0, 1,
                                       1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr unsigned char kQdkTypes[] = {5, 2, 4, 4, 4, 4, 4, 4, 4, 2, 4,
                                       4, 2, 4, 4, 4, 4, 4, 4, 2, 2};
constexpr unsigned char kQdkDims[] = {0, 0, 0, 0, 0, 0, 1, 1, 2, 0, 0,
                                      0, 0, 0, 0, 1, 1, 1, 1, 0, 0};
constexpr unsigned char kQdk3Types[] = {5, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                        2, 4, 4, 2, 4, 4, 4, 4, 4, 4, 2, 2};
constexpr unsigned char kQdk3Dims[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2,
                                       0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0};
constexpr unsigned char kQfluxTypes[] = {5, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                         4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                         4, 4, 4, 4, 4, 4, 4, 4, 2, 2};
constexpr unsigned char kQfluxDims[] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
                                        0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 1, 1, 0, 0};

// Each declaration's input count, which both of its tables must match.
template <size_t N>
constexpr routines::UserRoutineInputs Inputs(const unsigned char (&types)[N], const unsigned char (&dims)[N],
                                   int selector) {
  return {types, dims, static_cast<int>(N), selector};
}

}  // namespace

// Mixed reactor ("MIXREX"): RXID first.
VR_ROUTINE_CALLING(KR55IF_sprkusr, routines::CallUserRoutine, Inputs<24>(kRkusrTypes, kRkusrDims, 0),
                   "sprkusr")

// Tubular reactor ("TUBREX"): RXID first.
VR_ROUTINE_CALLING(KR55IF_sptxusr, routines::CallUserRoutine, Inputs<26>(kTxusrTypes, kTxusrDims, 0),
                   "sptxusr")

// Column stage of the "COLVANE" type: the stage number first, RXID second.
VR_ROUTINE_CALLING(KR55IF_spcvnkuser, routines::CallUserRoutine, Inputs<27>(kCvnkTypes, kCvnkDims, 1),
                   "spcvnkuser")

// Vapour-liquid column stage: RCTID first.
VR_ROUTINE_CALLING(KR55IF_spqdkusr, routines::CallUserRoutine, Inputs<21>(kQdkTypes, kQdkDims, 0), "spqdkusr")

// Column stage with two liquid phases: RCTID first.
VR_ROUTINE_CALLING(KR55IF_SPQDKUS3, routines::CallUserRoutine, Inputs<24>(kQdk3Types, kQdk3Dims, 0),
                   "SPQDKUS3")

// Coolant heat flux at one profile point: BLOCKID first.
VR_ROUTINE_CALLING(KR55IF_sptxqflux_user, routines::CallUserRoutine, Inputs<38>(kQfluxTypes, kQfluxDims, 0),
                   "sptxqflux_user")
