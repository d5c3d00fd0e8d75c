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
#include <string>
#include <vector>

#include "platform/routines/routine_support.h"
#include "platform/zek/zek_record.h"

namespace {

// The input part of a declaration: type codes (2 integer, 4 real, 5 text)
// and dimension counts, and the position of the text that selects the
// callback.
struct UserRoutineInputs {
  const unsigned char* types;
  const unsigned char* dims;
  int count;
  int selector;
};

using routines::Refuse;

void CallUserRoutine(routines::Args& a, const UserRoutineInputs& in, const char* routine) {
  const int nOut = a.OutputCount();
  for (int k = 0; k < nOut; ++k) a.Out(k) = 0.0;
  const std::string name = a.Text(in.selector);
  const zek::UserRoutine callback = zek::FindUserRoutine(name);
  if (!callback) {
    a.Succeed();
    return;
  }

  std::vector<double> values;
  int entry = 0;
  for (int i = 0; i < in.count; ++i) {
    int elements = 1;
    for (int d = 0; d < in.dims[i]; ++d) elements *= a.Dim(entry++);
    for (int e = 0; e < elements; ++e) {
      switch (in.types[i]) {
        case 4: values.push_back(a.Real(i, e)); break;
        case 2: values.push_back(static_cast<double>(a.Integer(i, e))); break;
        default: values.push_back(0.0); break;
      }
    }
  }
  if (static_cast<int>(values.size()) != a.InputValueCount())
    return Refuse(a, routine,
                  "the arguments do not match the declaration (" + std::to_string(values.size()) +
                      " input values, the call has " + std::to_string(a.InputValueCount()) + ")");

  std::vector<double> outputs(static_cast<size_t>(nOut), 0.0);
  const int status = callback(name.c_str(), values.data(), static_cast<int>(values.size()),
                              outputs.data(), nOut);
  if (status != 0)
    return Refuse(a, routine,
                  "the user routine \"" + name + "\" failed (status " + std::to_string(status) + ")");
  for (int k = 0; k < nOut; ++k) a.Out(k) = outputs[static_cast<size_t>(k)];
  a.Succeed();
}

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
constexpr UserRoutineInputs Inputs(const unsigned char (&types)[N], const unsigned char (&dims)[N],
                                   int selector) {
  return {types, dims, static_cast<int>(N), selector};
}

}  // namespace

// Mixed reactor ("MIXREX"): RXID first.
VR_ROUTINE_CALLING(KR55IF_sprkusr, CallUserRoutine, Inputs<24>(kRkusrTypes, kRkusrDims, 0),
                   "sprkusr")

// Tubular reactor ("TUBREX"): RXID first.
VR_ROUTINE_CALLING(KR55IF_sptxusr, CallUserRoutine, Inputs<26>(kTxusrTypes, kTxusrDims, 0),
                   "sptxusr")

// Column stage of the "COLVANE" type: the stage number first, RXID second.
VR_ROUTINE_CALLING(KR55IF_spcvnkuser, CallUserRoutine, Inputs<27>(kCvnkTypes, kCvnkDims, 1),
                   "spcvnkuser")

// Vapour-liquid column stage: RCTID first.
VR_ROUTINE_CALLING(KR55IF_spqdkusr, CallUserRoutine, Inputs<21>(kQdkTypes, kQdkDims, 0), "spqdkusr")

// Column stage with two liquid phases: RCTID first.
VR_ROUTINE_CALLING(KR55IF_SPQDKUS3, CallUserRoutine, Inputs<24>(kQdk3Types, kQdk3Dims, 0),
                   "SPQDKUS3")

// Coolant heat flux at one profile point: BLOCKID first.
VR_ROUTINE_CALLING(KR55IF_sptxqflux_user, CallUserRoutine, Inputs<38>(kQfluxTypes, kQfluxDims, 0),
                   "sptxqflux_user")
