// Cost of the equation operations on a model of realistic size: residuals,
// the analytic Jacobian, and a Jacobian by finite differences for
// comparison.  The model: 20 stages by 20 components, equilibrium ratios
// from an Antoine-like expression, summations and a power law, some
// 1,260 equations.
//
// The same equations written by hand over plain double arrays give the
// limit the DSL is measured against; BM_Ratios times every operation in
// one loop and reports the ratios as counters, so that machine load
// cancels out.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/zek/zek_values.h"

class ZQ_TBENCH : public ZQ_Frame<ZQ_TBENCH, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TBENCH(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TBENCH\t2006.5"; }
  ZQ_INTEGERSET STAGES;
  ZQ_ARRAY_IS<ZQ_NOTYPE, ZQ_NOTYPE> X, Y, K;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> A, B, C;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> T, P, L, V;
  template <class R>
  void members(R& r) {
    r(STAGES, "STAGES", nullptr);
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
    r(K, "K", nullptr);
    r(A, "A", nullptr);
    r(B, "B", nullptr);
    r(C, "C", nullptr);
    r(T, "T", nullptr);
    r(P, "P", nullptr);
    r(L, "L", nullptr);
    r(V, "V", nullptr);
  }
  void dims() {
    for (auto* a : {&X, &Y, &K}) a->SetDim(STAGES, *ComponentList);
    for (auto* a : {&A, &B, &C}) a->SetDim(*ComponentList);
    for (auto* a : {&T, &P, &L, &V}) a->SetDim(STAGES);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TBENCH::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    for (int s : each(STAGES))
      for (const char* c : each(ComponentList)) {
        m.eq(1, K(s, c) * P(s) == exp(A(c) - B(c) / (T(s) + C(c))));
        m.eq(2, Y(s, c) == K(s, c) * X(s, c));
        m.eq(3, L(s) * X(s, c) + V(s) * Y(s, c) == pow(L(s) + V(s), 1.0) / 20.0);
      }
  });
  m.block(2, [&] {
    for (int s : each(STAGES)) {
      m.eq(4, sum(ComponentList, [&](const char* c) { return term(X(s, c)); }) == 1.0);
      m.eq(5, sum(ComponentList, [&](const char* c) { return term(Y(s, c)); }) == 1.0);
      m.eq(6, V(s) == pow(P(s), 0.5) * sqr(L(s)) / max(L(s), 1e-8));
    }
  });
}
VR_DEFINE_EQUATIONS(ZQ_TBENCH)

namespace {

constexpr int kStages = 20, kComponents = 20;

// The benchmark's equations over plain arrays, in the model's equation and
// term order, so that both write the same buffers.
struct Hand {
  std::vector<double> X, Y, K, A, B, C, T, P, L, V;
  double& x(std::vector<double>& a, int s, int c) { return a[static_cast<size_t>(s * kComponents + c)]; }
  double at(const std::vector<double>& a, int s, int c) const {
    return a[static_cast<size_t>(s * kComponents + c)];
  }

  void Residuals(double* r) const {
    for (int s = 0; s < kStages; ++s)
      for (int c = 0; c < kComponents; ++c) {
        const double k = at(K, s, c), xx = at(X, s, c), y = at(Y, s, c);
        *r++ = k * P[s] - std::exp(A[c] - B[c] / (T[s] + C[c]));
        *r++ = y - k * xx;
        *r++ = L[s] * xx + V[s] * y - std::pow(L[s] + V[s], 1.0) / 20.0;
      }
    for (int s = 0; s < kStages; ++s) {
      double sx = 0.0, sy = 0.0;
      for (int c = 0; c < kComponents; ++c) {
        sx += at(X, s, c);
        sy += at(Y, s, c);
      }
      *r++ = sx - 1.0;
      *r++ = sy - 1.0;
      *r++ = V[s] - std::sqrt(P[s]) * (L[s] * L[s]) / std::max(L[s], 1e-8);
    }
  }

  void Jacobian(double* j) const {
    for (int s = 0; s < kStages; ++s)
      for (int c = 0; c < kComponents; ++c) {
        const double k = at(K, s, c), xx = at(X, s, c), y = at(Y, s, c);
        // K P - exp(A - B / (T + C)): K, P, A, B, T, C
        const double d = T[s] + C[c];
        const double e = std::exp(A[c] - B[c] / d);
        *j++ = P[s];
        *j++ = k;
        *j++ = -e;
        *j++ = e / d;
        *j++ = -e * B[c] / (d * d);
        *j++ = -e * B[c] / (d * d);
        // Y - K X: Y, K, X
        *j++ = 1.0;
        *j++ = -xx;
        *j++ = -k;
        // L X + V Y - (L + V)^1 / 20: L, X, V, Y, L, V
        *j++ = xx;
        *j++ = L[s];
        *j++ = y;
        *j++ = V[s];
        *j++ = -1.0 / 20.0;
        *j++ = -1.0 / 20.0;
      }
    for (int s = 0; s < kStages; ++s) {
      for (int c = 0; c < 2 * kComponents; ++c) *j++ = 1.0;
      // V - P^0.5 L^2 / max(L, 1e-8): V, P, L (square), L (max)
      const double q = std::sqrt(P[s]), m = std::max(L[s], 1e-8), l2 = L[s] * L[s];
      *j++ = 1.0;
      *j++ = -0.5 / q * l2 / m;
      *j++ = -q * 2.0 * L[s] / m;
      *j++ = L[s] > 1e-8 ? q * l2 / (m * m) : 0.0;
    }
  }
};

struct Fixture {
  ZQ_TBENCH model;
  zek::PreparedObject prep;
  std::vector<double> res, jac, plus;
  Hand hand;
  // Columns grouped so that no two in a group share a row: the unknowns
  // of each group, and per group the non-zeros (position in the pattern)
  // it supplies.
  std::vector<std::vector<ZQ_REALVARIABLE*>> groups;
  std::vector<std::vector<int>> groupNonZeros;
  std::vector<ZQ_REALVARIABLE*> unknowns;
  // The values where a solve keeps them: in one array, in the unknowns'
  // order, as the host's assembly holds its unknowns' cells.
  zek::ValueRun run;
  std::string error;  // the hand-written code disagrees with the model
  Fixture() {
    std::string comps;
    for (int c = 0; c < kComponents; ++c) comps += "C" + std::to_string(c) + "\"";
    (*model.ComponentList).SetComponents(comps.c_str());
    model.STAGES.SetSetValue(ZQ_IntSetValue(1, kStages));
    model.SetDims();
    int k = 0;
    for (ZQ_Type* p : model.Properties())
      if (auto* a = dynamic_cast<ZQ_Matrix*>(p))
        for (int e = 0; e < a->ElementCount(); ++e) {
          auto* v = static_cast<ZQ_REALVARIABLE*>(a->ElementAt(e));
          v->SetValue(0.5 + 0.01 * (k++ % 37));
          unknowns.push_back(v);
        }
    std::vector<zek::ValueCell*> cells;
    for (ZQ_REALVARIABLE* v : unknowns) cells.push_back(v->Cell());
    run.Hold(cells);
    zek::PrepareObject(model, prep, error);
    res.resize(static_cast<size_t>(prep.equations));
    plus.resize(res.size());
    jac.resize(static_cast<size_t>(prep.nonZeros));
    copyToHand();
    colour();
    check();
  }

  void copyToHand() {
    auto take = [](ZQ_Matrix& a) {
      std::vector<double> out;
      for (int e = 0; e < a.ElementCount(); ++e)
        out.push_back(static_cast<ZQ_REALVARIABLE*>(a.ElementAt(e))->v());
      return out;
    };
    hand = Hand{take(model.X), take(model.Y), take(model.K), take(model.A), take(model.B),
                take(model.C), take(model.T), take(model.P), take(model.L), take(model.V)};
  }

  // Greedy colouring in the order of the unknowns.
  void colour() {
    const auto& nz = model.EquationRecord().nonZeros;
    std::map<const ZQ_VarParam*, std::vector<int>> positions;
    for (size_t p = 0; p < nz.size(); ++p) positions[nz[p].var].push_back(static_cast<int>(p));
    std::vector<std::vector<char>> rowsTaken;
    for (ZQ_REALVARIABLE* v : unknowns) {
      const std::vector<int>& mine = positions[v];
      size_t g = 0;
      for (; g < groups.size(); ++g)
        if (std::none_of(mine.begin(), mine.end(),
                         [&](int p) { return rowsTaken[g][static_cast<size_t>(nz[p].equation)]; }))
          break;
      if (g == groups.size()) {
        groups.emplace_back();
        groupNonZeros.emplace_back();
        rowsTaken.emplace_back(res.size(), 0);
      }
      groups[g].push_back(v);
      for (int p : mine) {
        rowsTaken[g][static_cast<size_t>(nz[p].equation)] = 1;
        groupNonZeros[g].push_back(p);
      }
    }
  }

  // One residual call per group plus one.
  void ColouredJacobian(double* out) {
    const auto& nz = model.EquationRecord().nonZeros;
    model.Residuals(res.data(), 0, 0);
    for (size_t g = 0; g < groups.size(); ++g) {
      std::vector<double> base, step;
      for (ZQ_REALVARIABLE* v : groups[g]) {
        const double x = v->v(), h = 1e-7 * std::max(1.0, std::fabs(x));
        base.push_back(x);
        step.push_back(h);
        v->SetValue(x + h);
      }
      model.Residuals(plus.data(), 0, 0);
      for (size_t k = 0; k < groups[g].size(); ++k) groups[g][k]->SetValue(base[k]);
      for (int p : groupNonZeros[g]) {
        const size_t row = static_cast<size_t>(nz[p].equation);
        const auto it = std::find(groups[g].begin(), groups[g].end(), nz[p].var);
        out[p] = (plus[row] - res[row]) / step[static_cast<size_t>(it - groups[g].begin())];
      }
    }
  }

  // The hand-written code must write what the model writes, or the ratios
  // compare different work.
  void check() {
    if (!error.empty()) return;
    std::vector<double> mine(res.size()), theirs(res.size());
    hand.Residuals(mine.data());
    model.Residuals(theirs.data(), 0, 0);
    compare(mine, theirs, "residual");
    mine.assign(jac.size(), 0.0);
    theirs.assign(jac.size(), 0.0);
    hand.Jacobian(mine.data());
    model.Jacobian(theirs.data(), 0, 0);
    compare(mine, theirs, "Jacobian entry");
  }
  void compare(const std::vector<double>& mine, const std::vector<double>& theirs, const char* what) {
    for (size_t i = 0; i < mine.size() && error.empty(); ++i)
      if (!(std::fabs(mine[i] - theirs[i]) <= 1e-12 * std::max(1.0, std::fabs(theirs[i]))))
        error = std::string("hand-written ") + what + " " + std::to_string(i) + " is " +
                std::to_string(mine[i]) + ", the model's " + std::to_string(theirs[i]);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Skips a benchmark whose fixture is not sound.
bool ready(benchmark::State& state) {
  if (fixture().error.empty()) return true;
  state.SkipWithError(fixture().error.c_str());
  return false;
}

void BM_Residuals(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.model.Residuals(f.res.data(), 0, 0));
  state.counters["equations"] = static_cast<double>(f.prep.equations);
}
BENCHMARK(BM_Residuals);

void BM_AnalyticJacobian(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.model.Jacobian(f.jac.data(), 0, 0));
  state.counters["nonzeros"] = static_cast<double>(f.prep.nonZeros);
}
BENCHMARK(BM_AnalyticJacobian);

void BM_HandResiduals(benchmark::State& state) {
  if (!ready(state)) return;
  Fixture& f = fixture();
  for (auto _ : state) {
    f.hand.Residuals(f.res.data());
    benchmark::DoNotOptimize(f.res.data());
  }
}
BENCHMARK(BM_HandResiduals);

void BM_HandJacobian(benchmark::State& state) {
  if (!ready(state)) return;
  Fixture& f = fixture();
  for (auto _ : state) {
    f.hand.Jacobian(f.jac.data());
    benchmark::DoNotOptimize(f.jac.data());
  }
}
BENCHMARK(BM_HandJacobian);

void BM_ColouredFiniteDifferenceJacobian(benchmark::State& state) {
  if (!ready(state)) return;
  Fixture& f = fixture();
  for (auto _ : state) {
    f.ColouredJacobian(f.jac.data());
    benchmark::DoNotOptimize(f.jac.data());
  }
  state.counters["groups"] = static_cast<double>(f.groups.size());
}
BENCHMARK(BM_ColouredFiniteDifferenceJacobian);

// One residual evaluation per unknown, as a host without derivatives would.
void BM_FiniteDifferenceJacobian(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    f.model.Residuals(f.res.data(), 0, 0);
    for (auto* v : f.unknowns) {
      const double x = v->v();
      v->SetValue(x + 1e-7);
      f.model.Residuals(f.plus.data(), 0, 0);
      v->SetValue(x);
      benchmark::DoNotOptimize(f.plus.data());
    }
  }
  state.counters["unknowns"] = static_cast<double>(f.unknowns.size());
}
BENCHMARK(BM_FiniteDifferenceJacobian);

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Every operation timed in the same loop (CPU time of this thread), so the
// ratios hold under a loaded machine.  Targets: dsl/hand residuals <= 1.3,
// dsl/hand Jacobian <= 1.25, Jacobian/residuals <= 1.5, coloured
// FD/analytic Jacobian >= 10.  The models' own figures are in model_equations_bench.cpp.
void BM_Ratios(benchmark::State& state) {
  if (!ready(state)) return;
  Fixture& f = fixture();
  enum { kDslRes, kHandRes, kDslJac, kHandJac, kFdJac, kCount };
  double spent[kCount] = {};
  auto timed = [&](int k, auto&& op, int reps) {
    const double t0 = threadSeconds();
    for (int r = 0; r < reps; ++r) op();
    spent[k] += (threadSeconds() - t0) / reps;
  };
  for (auto _ : state) {
    timed(kDslRes, [&] { benchmark::DoNotOptimize(f.model.Residuals(f.res.data(), 0, 0)); }, 20);
    timed(kHandRes, [&] { f.hand.Residuals(f.res.data()); benchmark::DoNotOptimize(f.res.data()); }, 20);
    timed(kDslJac, [&] { benchmark::DoNotOptimize(f.model.Jacobian(f.jac.data(), 0, 0)); }, 20);
    timed(kHandJac, [&] { f.hand.Jacobian(f.jac.data()); benchmark::DoNotOptimize(f.jac.data()); }, 20);
    timed(kFdJac, [&] { f.ColouredJacobian(f.jac.data()); benchmark::DoNotOptimize(f.jac.data()); }, 1);
  }
  state.counters["res_dsl/hand"] = spent[kDslRes] / spent[kHandRes];
  state.counters["jac_dsl/hand"] = spent[kDslJac] / spent[kHandJac];
  state.counters["jac/res"] = spent[kDslJac] / spent[kDslRes];
  state.counters["fd_coloured/jac"] = spent[kFdJac] / spent[kDslJac];
}
BENCHMARK(BM_Ratios)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
