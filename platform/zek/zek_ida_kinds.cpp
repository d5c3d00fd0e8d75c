#include "zek_ida_kinds.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace zek {

namespace {

// The serial vector's content first, so that every serial operation reads
// a kinds vector as its own.
struct KindsContent {
  _N_VectorContent_Serial serial;
  IdaKinds* kinds;
};

KindsContent* KindsContentOf(N_Vector v) { return static_cast<KindsContent*>(v->content); }

void DestroyKindsVector(N_Vector v) {
  if (v == nullptr) return;
  if (KindsContent* c = KindsContentOf(v)) {
    if (c->serial.own_data && c->serial.data != nullptr) std::free(c->serial.data);
    delete c;
  }
  v->content = nullptr;
  N_VFreeEmpty(v);
}

// A vector of `like`'s operations, of n entries (no data where `withData`
// is false), standing for `kinds`.
N_Vector MakeKindsVector(N_Vector like, sunindextype n, IdaKinds* kinds, bool withData) {
  N_Vector v = N_VNewEmpty(like->sunctx);
  if (v == nullptr) return nullptr;
  if (N_VCopyOps(like, v) != 0) {
    N_VFreeEmpty(v);
    return nullptr;
  }
  auto* c = new (std::nothrow) KindsContent{};
  if (c == nullptr) {
    N_VFreeEmpty(v);
    return nullptr;
  }
  c->serial.length = n;
  c->serial.own_data = SUNFALSE;
  c->serial.data = nullptr;
  c->kinds = kinds;
  v->content = c;
  if (withData && n > 0) {
    c->serial.data = static_cast<double*>(std::calloc(static_cast<size_t>(n), sizeof(double)));
    if (c->serial.data == nullptr) {
      DestroyKindsVector(v);
      return nullptr;
    }
    c->serial.own_data = SUNTRUE;
  }
  return v;
}

N_Vector CloneKindsVector(N_Vector w) { return MakeKindsVector(w, NV_LENGTH_S(w), KindsContentOf(w)->kinds, true); }

N_Vector CloneKindsVectorEmpty(N_Vector w) {
  return MakeKindsVector(w, NV_LENGTH_S(w), KindsContentOf(w)->kinds, false);
}

// As the serial norm takes its root of the mean.
double ListedRootMean(double sum, sunindextype n) {
  const double mean = sum / static_cast<double>(n);
  return mean <= 0.0 ? 0.0 : std::sqrt(mean);
}

double ListedWrmsNormMask(N_Vector x, N_Vector w, N_Vector id) {
  const IdaKinds* kinds = KindsOf(id);
  if (kinds == nullptr) return N_VWrmsNormMask_Serial(x, w, id);
  const double* xd = NV_DATA_S(x);
  const double* wd = NV_DATA_S(w);
  double sum = 0.0;
  for (const sunindextype i : kinds->differential) {
    const double p = xd[i] * wd[i];
    sum += p * p;
  }
  return ListedRootMean(sum, NV_LENGTH_S(x));
}

}  // namespace

N_Vector IdaKindsVector(sunindextype n, IdaKinds* kinds, SUNContext ctx) {
  N_Vector serial = N_VNewEmpty_Serial(n, ctx);
  if (serial == nullptr) return nullptr;
  N_Vector v = MakeKindsVector(serial, n, kinds, true);
  N_VDestroy(serial);
  if (v == nullptr) return nullptr;
  v->ops->nvclone = CloneKindsVector;
  v->ops->nvcloneempty = CloneKindsVectorEmpty;
  v->ops->nvdestroy = DestroyKindsVector;
  return v;
}

const IdaKinds* KindsOf(N_Vector v) {
  return v != nullptr && v->ops != nullptr && v->ops->nvclone == CloneKindsVector ? KindsContentOf(v)->kinds : nullptr;
}

void TakeDifferential(N_Vector id) {
  if (KindsOf(id) == nullptr) return;
  IdaKinds& kinds = *KindsContentOf(id)->kinds;
  const double* d = NV_DATA_S(id);
  kinds.differential.clear();
  for (sunindextype i = 0; i < NV_LENGTH_S(id); ++i)
    if (d[i] > 0.0) kinds.differential.push_back(i);
}

void UseListedMaskedNorm(N_Vector v) {
  if (v != nullptr && v->ops != nullptr) v->ops->nvwrmsnormmask = ListedWrmsNormMask;
}

}  // namespace zek
