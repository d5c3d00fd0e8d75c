// Cost of the equation operations on the library's own models, where the
// equations' shape is what a plant model has (sub-models, options,
// conditionals, set operators) rather than the benchmark model's:
//  - a column of 32 trays (ZQ_STAGE on benzene and toluene), each tray's
//    liquid running down to the next and its vapour up;
//  - a distributed pipe (ZQ_PIPE_INT2) of 50 elements, vapour and liquid,
//    thermal, in the tests' stand-in holder.
// Every object of the flowsheet (models, sub-models, ports) is prepared
// alone and its residuals and Jacobian evaluated in turn; the figures are
// CPU time per equation and per Jacobian entry of the whole flowsheet.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/ferrant.h"
#include "platform/zek/zek_equations.h"
#include "platform/zek/zek_flowsheet.h"

namespace {

using Values = std::vector<std::pair<std::string, double>>;

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// A built flowsheet, each of its objects prepared for evaluation.
struct Prepared {
  zek::Flowsheet fs;
  std::vector<zek::PreparedObject> objects;
  std::vector<std::vector<double>> res, jac;
  int equations = 0, nonZeros = 0;
  std::string error;

  void set(const std::string& path, const KRValue& value) {
    if (error.empty() && !fs.SetValue(path, value)) error = path + ": " + fs.Error();
  }
  void build() {
    if (!error.empty()) return;
    const zek::BuildResult b = fs.Build();
    if (!b.ok) error = b.error;
  }
  void prepare() {
    if (!error.empty()) return;
    for (ZQ_Container* c : fs.Containers()) {
      auto* m = dynamic_cast<ZQ_ModelType*>(c);
      if (m == nullptr) continue;
      zek::PreparedObject p;
      if (!zek::PrepareObject(*m, p, error)) return;
      if (p.equations == 0) continue;
      equations += p.equations;
      nonZeros += p.nonZeros;
      res.emplace_back(static_cast<size_t>(p.equations));
      jac.emplace_back(static_cast<size_t>(p.nonZeros));
      objects.push_back(std::move(p));
    }
    // One evaluation each way, so that a failing object shows at once.
    for (size_t k = 0; k < objects.size() && error.empty(); ++k)
      if (objects[k].model->Residuals(res[k].data(), 0, 0) < 0 ||
          objects[k].model->Jacobian(jac[k].data(), 0, 0) < 0)
        error = objects[k].model->PathName() + " failed to evaluate";
  }
  void residuals() {
    for (size_t k = 0; k < objects.size(); ++k) objects[k].model->Residuals(res[k].data(), 0, 0);
  }
  void jacobian() {
    for (size_t k = 0; k < objects.size(); ++k) objects[k].model->Jacobian(jac[k].data(), 0, 0);
  }
};

std::string Tray(int i) {
  char name[8];
  std::snprintf(name, sizeof name, "T%02d", i);
  return name;
}

// 32 trays in the middle of a column (condenser and reboiler outside),
// the feed on tray 16, at a profile between the ends.
struct Column : Prepared {
  static constexpr int kTrays = 32;
  Column() {
    if (!fs.SetComponents("L", "BENZENE\"TOLUENE\"")) error = fs.Error();
    for (int i = 1; i <= kTrays && error.empty(); ++i) {
      const std::string t = Tray(i);
      if (fs.AddModel("STAGE", t) == nullptr || !fs.UseList(t, "L")) {
        error = fs.Error();
        break;
      }
      set(t + ".STAGENUMBER", KRValue(i + 1));
      set(t + ".NSTAGE", KRValue(kTrays + 2));
      if (i > 1 && error.empty() &&
          !(fs.Connect(Tray(i - 1) + ".LIQOUT", t + ".LIQIN") &&
            fs.Connect(t + ".VAPOUT", Tray(i - 1) + ".VAPIN")))
        error = fs.Error();
    }
    if (error.empty() && !fs.ConnectStub(Tray(kTrays / 2) + ".FON", "f1")) error = fs.Error();
    build();
    set("VNVERSION", KRValue("12.1"));
    build();
    for (int i = 1; i <= kTrays && error.empty(); ++i) {
      const std::string t = Tray(i) + ".";
      const double x = 0.9 - 0.8 * (i - 1) / (kTrays - 1);
      const double y = 0.5 + 0.5 * x;
      for (const auto& [path, value] :
           Values{{"RHOVIN", 2.8}, {"C0", 5e-7}, {"DIAM", 1.0}, {"HT", 0.6}, {"STAGEAREA", 0.6},
                  {"L_WEIR", 0.7}, {"T", 80.0 + 30.0 * (i - 1) / (kTrays - 1)},
                  {"LIQOUT.F", 200.0}, {"FV_OUT", 200.0}, {"VAPOUT.F", 200.0}, {"P_DIFF", 0.007},
                  {"P_DIFFV", 0.007}, {"P_DIFFVP", 0.007}, {"P", 1.01325 + 0.007 * (i - 1)},
                  {"X(\"BENZENE\")", x}, {"X(\"TOLUENE\")", 1.0 - x}, {"Y(\"BENZENE\")", y},
                  {"Y(\"TOLUENE\")", 1.0 - y}, {"LEVEL_TRAY", 0.07}, {"LEVEL", 0.07}, {"VL", 0.04},
                  {"ML", 0.36}, {"M", 0.36}, {"MC(\"BENZENE\")", 0.36 * x},
                  {"MC(\"TOLUENE\")", 0.36 * (1.0 - x)}, {"VV", 0.43}, {"QL_OUT", 20.0}})
        set(t + path, KRValue(value));
    }
    prepare();
  }
};

// The pipe alone in a flowsheet, its external references reaching members
// the flowsheet makes for them; built twice, as its holder's values reach
// it only after the first round.
struct Pipe : Prepared {
  static constexpr int kElements = 50;
  Pipe() {
    if (fs.AddModel("PIPE_INT2", "M") == nullptr) error = fs.Error();
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, KRValue>>{
             {"INITIALIZE", KRValue("No")},        {"FLOWREVBASIS", KRValue("Local-Flow")},
             {"MOMCALC", KRValue("Homogeneous")},  {"MOMTYPE", KRValue("Steady")},
             {"NPTS", KRValue(kElements)},         {"FITCALC", KRValue("No")},
             {"EQHEATCAP", KRValue("No")},         {"HTOPT", KRValue("Thermal")},
             {"HTSPEC", KRValue("No")},            {"HFLUX", KRValue("No")},
             {"PDRIVEN", KRValue(false)},          {"VALIDPHASES", KRValue("Vapor-Liquid")}})
      set("M." + name, value);
    if (error.empty() && !fs.SetComponents("Default", "BENZENE\"TOLUENE\"")) error = fs.Error();
    build();
    build();
    for (const auto& [path, value] :
         Values{{"L", 100.0},       {"L_EQV", 100.0},     {"DIAM", 0.1},      {"ANGLE", 0.0},
                {"RUFF", 4.5e-5},   {"EFF", 1.0},         {"CERO_VEL", 122.0}, {"TAMB_IN", 20.0},
                {"TAMB_OUT", 20.0}, {"U", 10.0},          {"UENV", 5.0},      {"UWALL", 50.0},
                {"QAD", 0.0},       {"EQUIPMASS", 500.0}, {"EQUIPCP", 0.5},   {"DX", 2.0},
                {"DXL", 2.1},       {"DIAM_OUT", 0.12},   {"DPTOT", 0.3},     {"DPIN", 0.05},
                {"IN_F_P", 5.0},    {"OUT_P_P", 4.4}})
      set("M." + path, KRValue(value));
    prepare();
  }
};

// Residuals and Jacobian of every object, timed in one loop; figures in
// nanoseconds per equation (both) and per Jacobian entry.
template <class Sheet>
void Figures(benchmark::State& state) {
  static Sheet sheet;
  if (!sheet.error.empty()) {
    state.SkipWithError(sheet.error.c_str());
    return;
  }
  double res = 0.0, jac = 0.0;
  constexpr int kReps = 5;
  for (auto _ : state) {
    double t0 = threadSeconds();
    for (int r = 0; r < kReps; ++r) sheet.residuals();
    double t1 = threadSeconds();
    for (int r = 0; r < kReps; ++r) sheet.jacobian();
    double t2 = threadSeconds();
    res += (t1 - t0) / kReps;
    jac += (t2 - t1) / kReps;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["equations"] = sheet.equations;
  state.counters["nonzeros"] = sheet.nonZeros;
  state.counters["res_ns/eq"] = 1e9 * res / n / sheet.equations;
  state.counters["jac_ns/eq"] = 1e9 * jac / n / sheet.equations;
  state.counters["jac_ns/nz"] = 1e9 * jac / n / sheet.nonZeros;
  state.counters["jac/res"] = jac / res;
}

void BM_Column32Stages(benchmark::State& state) { Figures<Column>(state); }
BENCHMARK(BM_Column32Stages)->Iterations(100);

void BM_PipeInt2Elements50(benchmark::State& state) { Figures<Pipe>(state); }
BENCHMARK(BM_PipeInt2Elements50)->Iterations(100);

}  // namespace
