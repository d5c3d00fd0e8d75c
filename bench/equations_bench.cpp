// Cost of the equation operations on a model of realistic size: residuals,
// the analytic Jacobian, and a Jacobian by finite differences for
// comparison.  The model: 20 stages by 20 components, equilibrium ratios
// from an Antoine-like expression, summations and a power law, some
// 1,260 equations.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"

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

struct Fixture {
  ZQ_TBENCH model;
  zek::PreparedObject prep;
  std::vector<double> res, jac, plus;
  Fixture() {
    std::string comps;
    for (int c = 0; c < 20; ++c) comps += "C" + std::to_string(c) + "\"";
    (*model.ComponentList).SetComponents(comps.c_str());
    model.STAGES.SetSetValue(ZQ_IntSetValue(1, 20));
    model.SetDims();
    int k = 0;
    for (ZQ_Type* p : model.Properties())
      if (auto* a = dynamic_cast<ZQ_Matrix*>(p))
        for (int e = 0; e < a->ElementCount(); ++e)
          static_cast<ZQ_REALVARIABLE*>(a->ElementAt(e))->SetValue(0.5 + 0.01 * (k++ % 37));
    std::string error;
    zek::PrepareObject(model, prep, error);
    res.resize(static_cast<size_t>(prep.equations));
    plus.resize(res.size());
    jac.resize(static_cast<size_t>(prep.nonZeros));
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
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

// One residual evaluation per unknown, as a host without derivatives would.
void BM_FiniteDifferenceJacobian(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<ZQ_REALVARIABLE*> vars;
  for (ZQ_Type* p : f.model.Properties())
    if (auto* a = dynamic_cast<ZQ_Matrix*>(p))
      for (int e = 0; e < a->ElementCount(); ++e)
        vars.push_back(static_cast<ZQ_REALVARIABLE*>(a->ElementAt(e)));
  for (auto _ : state) {
    f.model.Residuals(f.res.data(), 0, 0);
    for (auto* v : vars) {
      const double x = v->v();
      v->SetValue(x + 1e-7);
      f.model.Residuals(f.plus.data(), 0, 0);
      v->SetValue(x);
      benchmark::DoNotOptimize(f.plus.data());
    }
  }
  state.counters["unknowns"] = static_cast<double>(vars.size());
}
BENCHMARK(BM_FiniteDifferenceJacobian);

}  // namespace

BENCHMARK_MAIN();
