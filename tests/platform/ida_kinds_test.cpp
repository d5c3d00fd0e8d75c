// The kinds of unknown given to IDA (zek_ida_kinds.h): the weighted norm
// masked by them, summed over their list of differential entries, gives
// bit for bit what the serial vector's pass over every entry gives, for
// every mask IDA may hold (the kinds vector, its clone, which IDA keeps,
// a mask of no differential entry) and for a mask of another kind, which
// the serial operation reads as ever.
#include <gtest/gtest.h>
#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/zek/zek_ida_kinds.h"

namespace {

constexpr sunindextype kEntries = 997;

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Entries of every size and sign, zeros of both signs among them, so that
// a sum taken in another order shows in its last bits.
std::vector<double> MixedEntries(unsigned seed) {
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::vector<double> v(static_cast<size_t>(kEntries));
  for (double& x : v) x = std::ldexp(unit(gen), exponent(gen));
  v[3] = 0.0;
  v[5] = -0.0;
  return v;
}

void Fill(N_Vector v, const std::vector<double>& values) {
  double* d = N_VGetArrayPointer(v);
  for (size_t i = 0; i < values.size(); ++i) d[i] = values[i];
}

class IdaKindsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SUNContext_Create(nullptr, &ctx), 0); }
  void TearDown() override { SUNContext_Free(&ctx); }
  SUNContext ctx = nullptr;
};

TEST_F(IdaKindsTest, ListedMaskedNormMatchesTheSerialPassForEveryMask) {
  struct Case {
    const char* name;
    int every;  // a differential entry every so many (0: none)
  };
  const Case cases[] = {{"every entry", 1}, {"one in three", 3}, {"one in twenty", 20}, {"none", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> kinds(static_cast<size_t>(kEntries), 0.0);
    for (sunindextype i = 0; c.every > 0 && i < kEntries; ++i)
      if ((i * 7919) % c.every == 0) kinds[static_cast<size_t>(i)] = 1.0;
    zek::IdaKinds list;
    N_Vector id = zek::IdaKindsVector(kEntries, &list, ctx);
    ASSERT_NE(id, nullptr);
    Fill(id, kinds);
    zek::TakeDifferential(id);
    size_t differential = 0;
    for (double k : kinds) differential += k > 0.0 ? 1 : 0;
    EXPECT_EQ(list.differential.size(), differential);
    // IDA keeps a clone of the id it is given, its values copied in.
    N_Vector kept = N_VClone(id);
    ASSERT_NE(kept, nullptr);
    N_VScale(1.0, id, kept);
    EXPECT_EQ(zek::KindsOf(kept), &list);
    N_Vector plainMask = N_VNew_Serial(kEntries, ctx);
    Fill(plainMask, kinds);
    EXPECT_EQ(zek::KindsOf(plainMask), nullptr);

    N_Vector serialX = N_VNew_Serial(kEntries, ctx), serialW = N_VNew_Serial(kEntries, ctx);
    N_Vector x = N_VNew_Serial(kEntries, ctx);
    zek::UseListedMaskedNorm(x);
    // IDA's vectors are clones of the one given the listed norm.
    N_Vector w = N_VClone(x);
    for (unsigned seed = 1; seed <= 4; ++seed) {
      const std::vector<double> values = MixedEntries(seed);
      std::vector<double> weights = MixedEntries(seed + 100);
      for (double& v : weights) v = std::fabs(v) * 1e6;
      Fill(serialX, values);
      Fill(x, values);
      Fill(serialW, weights);
      Fill(w, weights);
      const double serial = N_VWrmsNormMask_Serial(serialX, serialW, plainMask);
      for (N_Vector mask : {id, kept, plainMask}) {
        const double listed = N_VWrmsNormMask(x, w, mask);
        EXPECT_TRUE(SameBits(serial, listed)) << serial << " against " << listed;
      }
      if (c.every == 0)
        EXPECT_EQ(serial, 0.0);
      else
        EXPECT_GT(serial, 0.0);
      // The unmasked norm stays the serial vector's.
      EXPECT_TRUE(SameBits(N_VWrmsNorm(serialX, serialW), N_VWrmsNorm(x, w)));
    }
    for (N_Vector v : {id, kept, plainMask, serialX, serialW, x, w}) N_VDestroy(v);
  }
}

}  // namespace
