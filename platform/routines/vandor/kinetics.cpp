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

void Refused(routines::Args& a, const char* routine, const std::string& why) {
  zek::addDiagnostic(std::string(routine) + ": " + why);
  a.Fail();
}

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
    return Refused(a, routine,
                   "the arguments do not match the declaration (" + std::to_string(values.size()) +
                       " input values, the call has " + std::to_string(a.InputValueCount()) + ")");

  std::vector<double> outputs(static_cast<size_t>(nOut), 0.0);
  const int status = callback(name.c_str(), values.data(), static_cast<int>(values.size()),
                              outputs.data(), nOut);
  if (status != 0)
    return Refused(a, routine,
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

static_assert(sizeof kRkusrTypes == 24 && sizeof kRkusrDims == 24);
static_assert(sizeof kTxusrTypes == 26 && sizeof kTxusrDims == 26);
static_assert(sizeof kCvnkTypes == 27 && sizeof kCvnkDims == 27);
static_assert(sizeof kQdkTypes == 21 && sizeof kQdkDims == 21);
static_assert(sizeof kQdk3Types == 24 && sizeof kQdk3Dims == 24);
static_assert(sizeof kQfluxTypes == 38 && sizeof kQfluxDims == 38);

}  // namespace

// Mixed reactor ("MIXREX"): RXID first.
VR_ROUTINE(KR55IF_sprkusr) {
  routines::Args a = VR_ROUTINE_ARGS;
  CallUserRoutine(a, {kRkusrTypes, kRkusrDims, 24, 0}, "sprkusr");
}

// Tubular reactor ("TUBREX"): RXID first.
VR_ROUTINE(KR55IF_sptxusr) {
  routines::Args a = VR_ROUTINE_ARGS;
  CallUserRoutine(a, {kTxusrTypes, kTxusrDims, 26, 0}, "sptxusr");
}

// Column stage of the "COLVANE" type: the stage number first, RXID second.
VR_ROUTINE(KR55IF_spcvnkuser) {
  routines::Args a = VR_ROUTINE_ARGS;
  CallUserRoutine(a, {kCvnkTypes, kCvnkDims, 27, 1}, "spcvnkuser");
}

// Vapour-liquid column stage: RCTID first.
VR_ROUTINE(KR55IF_spqdkusr) {
  routines::Args a = VR_ROUTINE_ARGS;
  CallUserRoutine(a, {kQdkTypes, kQdkDims, 21, 0}, "spqdkusr");
}

// Column stage with two liquid phases: RCTID first.
VR_ROUTINE(KR55IF_SPQDKUS3) {
  routines::Args a = VR_ROUTINE_ARGS;
  CallUserRoutine(a, {kQdk3Types, kQdk3Dims, 24, 0}, "SPQDKUS3");
}

// Coolant heat flux at one profile point: BLOCKID first.
VR_ROUTINE(KR55IF_sptxqflux_user) {
  routines::Args a = VR_ROUTINE_ARGS;
  CallUserRoutine(a, {kQfluxTypes, kQfluxDims, 38, 0}, "sptxqflux_user");
}
