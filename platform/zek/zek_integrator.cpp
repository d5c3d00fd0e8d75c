#include "zek_integrator.h"
#include "zek_delay_sites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace zek {

namespace {

std::string num(double x) {
  std::ostringstream s;
  s.precision(10);
  s << x;
  return s.str();
}

// The share of the tolerance the local error test allows each step.  The
// error at the end of a run is what the steps' local errors add up to,
// each carried on by the equations: in a cascade of holdups (each passing
// its content on to the next) they are neither damped nor do they cancel,
// and over a run of a hundred steps or so they add up to a few times the
// tolerance when each step may use all of it (a hundred times at order 2,
// with more steps).  At a tenth, the run's error stays within the
// tolerance with room to spare, for some 15 % more steps than at the full
// tolerance.
constexpr double kLocalShare = 0.1;

void addCounts(IntegrationReport& r, const NewtonReport& n) {
  r.newtonIterations += n.iterations;
  r.residualCalls += n.residualCalls;
  r.jacobianCalls += n.jacobianCalls;
  r.analyses += n.analyses;
  r.factorisations += n.factorisations;
  r.refactorisations += n.refactorisations;
}

}  // namespace

// The history of the delayed expressions of a run.  A delay is known by its
// object and its site among the object's received equations (see
// zek_delay_sites.h), whichever branches are active; one the record does
// not show (a model that asks more delays than it sent) by its order.
class DelayHistory {
 public:
  using Key = std::pair<const void*, int>;  // (object, site), or (object, -1 - order)
  struct Series {
    std::vector<std::pair<double, double>> samples;  // (time, value), ascending
    double longestSpan = 0.0;
    double pending = 0.0;  // the operand's value at the last evaluation
    bool seen = false;
  };

  // The object whose equations are evaluated next: the sites it evaluates
  // at the current values.
  void Begin(const void* object) {
    m_current = nullptr;
    if (object == nullptr) return;
    Sites& o = m_objects[object];
    ZQ_EquationRecord& record = recordOf(object);
    if (!o.known) {
      DelaySites(record, o.sites);
      o.known = true;
    }
    ActiveDelaySites(record, o.sites, o.active);
    m_current = &o;
  }

  DelayAnswer Answer(const void* object, int occurrence, double value, double span) {
    const DelayAnswer plain{value, 1.0, 0.0};
    if (object == nullptr) return plain;
    const bool known = m_current && occurrence < static_cast<int>(m_current->active.size());
    Series& s = m_series[{object, known ? m_current->active[static_cast<size_t>(occurrence)] : -1 - occurrence}];
    s.pending = value;
    s.seen = true;
    if (SolutionMode() != 2 || s.samples.empty()) return plain;
    s.longestSpan = std::max(s.longestSpan, span);
    const double t = Time();
    const double at = t - span;
    const auto& last = s.samples.back();
    if (at >= last.first) {
      // Inside the current step: between the last point and now.
      const double h = t - last.first;
      if (!(h > 0.0)) return plain;
      const double w = std::clamp((at - last.first) / h, 0.0, 1.0);
      return {(1.0 - w) * last.second + w * value, w, -(value - last.second) / h};
    }
    if (at <= s.samples.front().first) return {s.samples.front().second, 0.0, 0.0};
    auto hi = std::upper_bound(s.samples.begin(), s.samples.end(), at,
                               [](double a, const std::pair<double, double>& p) { return a < p.first; });
    auto lo = hi - 1;
    const double slope = (hi->second - lo->second) / (hi->first - lo->first);
    return {lo->second + slope * (at - lo->first), 0.0, -slope};
  }

  // Keeps the operands noted at the last evaluation as samples at time t;
  // the delays of branches not in force are evaluated from the received
  // trees, so that each has its history from the start.
  void Record(double t) {
    for (auto& [object, o] : m_objects) {
      const ZQ_EquationRecord& record = recordOf(object);
      for (size_t k = 0; k < o.sites.size(); ++k) {
        Series& s = m_series[{object, static_cast<int>(k)}];
        if (s.seen) continue;
        s.pending = DelayOperand(record, o.sites[k]);
        s.seen = true;
      }
    }
    for (auto& [key, s] : m_series) {
      if (!s.seen) continue;
      s.seen = false;
      if (!s.samples.empty() && s.samples.back().first >= t) s.samples.pop_back();
      s.samples.emplace_back(t, s.pending);
      // What no span reaches any more: all but one sample before t - span.
      size_t drop = 0;
      while (drop + 2 < s.samples.size() && s.samples[drop + 1].first <= t - s.longestSpan) ++drop;
      if (drop > 64) s.samples.erase(s.samples.begin(), s.samples.begin() + static_cast<long>(drop));
    }
  }

  bool Empty() const { return m_series.empty(); }

 private:
  struct Sites {
    bool known = false;
    std::vector<DelaySite> sites;
    std::vector<int> active;  // of the evaluation under way
  };
  // The objects evaluated are the host's models (Assembly::Residuals).
  static ZQ_EquationRecord& recordOf(const void* object) {
    return const_cast<ZQ_ModelType*>(static_cast<const ZQ_ModelType*>(object))->EquationRecord();
  }

  std::map<Key, Series> m_series;
  std::map<const void*, Sites> m_objects;
  Sites* m_current = nullptr;
};

namespace {
DelayHistory* g_activeHistory = nullptr;
DelayAnswer answerFromHistory(const void* object, int occurrence, double value, double span) {
  return g_activeHistory->Answer(object, occurrence, value, span);
}
void beginObject(const void* object) { g_activeHistory->Begin(object); }
}  // namespace

std::string IntegrationReport::Summary() const {
  std::ostringstream s;
  s << (ok ? "reached t = " : "stopped at t = ") << num(time) << ": " << steps << " steps, "
    << rejected << " rejected, " << jacobianCalls << " Jacobian evaluations, " << factorisations
    << " factorisations, " << refactorisations << " refactorisations, " << states << " states, "
    << unknowns << " unknowns";
  if (!ok) s << "; " << message;
  return s.str();
}

Integrator::Integrator(Flowsheet& flowsheet, const IntegrationOptions& options)
    : m_fs(flowsheet), m_opt(options) {}

Integrator::~Integrator() {
  if (g_activeHistory == m_delays.get() && m_delays) {
    g_activeHistory = nullptr;
    SetDelayHook(nullptr);
    SetDelayObjectHook(nullptr, nullptr);
  }
}

void Integrator::recordDelays(double t) {
  // A system without delays needs no extra evaluation after the first.
  if (t > 0.0 && m_delays->Empty()) return;
  std::vector<double> x = m_system->Values(), f(static_cast<size_t>(m_system->Equations()));
  m_system->Residuals(x.data(), f.data());
  m_delays->Record(t);
}

bool Integrator::fail(const std::string& message) {
  m_report.ok = false;
  m_report.message = message + " (last good time " + num(m_t) + ")";
  m_report.time = m_t;
  SetSolutionMode(1);
  return false;
}

bool Integrator::Start() {
  m_report = IntegrationReport{};
  m_started = false;
  // This run answers the delays from now on, with a fresh history.
  m_delays = std::make_unique<DelayHistory>();
  g_activeHistory = m_delays.get();
  SetDelayHook(answerFromHistory);
  SetDelayObjectHook(beginObject, &m_fs);
  m_t = 0.0;
  SetTime(0.0);
  SetSolutionMode(1);
  if (m_fs.NeedsBuild()) {
    BuildResult b = m_fs.Build();
    if (!b.ok) return fail(b.error);
  }
  // A build may have made the recorded members anew: find them again.
  for (size_t k = 0; k < m_recorded.size(); ++k) {
    m_recorded[k] = findRecorded(m_recordedPaths[k]);
    if (m_recorded[k] == nullptr) return fail(m_report.message);
  }
  // The initialisation solve.
  {
    const bool steady = m_opt.start == IntegrationOptions::Start::Steady;
    Assembly init(m_fs, steady ? Phase::Steady : Phase::Initial);
    if (!init.Assemble()) return fail("initialisation: " + init.Error());
    if (!init.Precall()) return fail("initialisation: " + init.Error());
    std::vector<double> x = init.Values();
    settle(init, x);
    NewtonReport n = SolveNewton(init, x, m_opt.newton);
    addCounts(m_report, n);
    init.SetValues(x.data());
    if (!n.ok())
      return fail(std::string(steady ? "the steady start failed: " : "the initialisation failed: ") +
                  n.message);
  }
  // The system of a step.
  m_system = std::make_unique<Assembly>(m_fs, Phase::Step);
  if (!m_system->Assemble()) return fail(m_system->Error());
  const auto& states = m_system->States();
  m_report.states = static_cast<int>(states.size());
  m_report.unknowns = m_system->Size();
  freshLinearSolver();
  m_past.assign(1, takeStates());
  m_pastT.assign(1, 0.0);
  m_startSlope = m_dn;
  m_startSlopeKnown = true;
  m_startT = 0.0;
  m_un = m_un1 = m_system->Values();
  m_system->SetFormula(0.0, std::vector<double>(states.size(), 0.0));
  m_startResiduals = startResiduals();
  recordDelays(0.0);
  m_conditions = m_system->ConditionStates();
  m_stuckSwitches = 0;
  m_changedSinceProgress.clear();
  m_times.clear();
  for (auto& series : m_series) series.clear();
  sample();
  m_hLast = 0.0;
  m_h = 0.0;
  m_sinceRestart = 0;
  m_order = 1;
  m_stepsAtOrder = m_sameSize = m_failsInRow = 0;
  m_started = true;
  m_report.ok = true;
  return true;
}

bool Integrator::Record(const std::string& path) {
  if (m_fs.NeedsBuild() && !m_fs.Build().ok) {
    m_report.message = "cannot record " + path + ": the flowsheet does not build";
    return false;
  }
  ZQ_VarParam* v = findRecorded(path);
  if (v == nullptr) return false;
  m_recordedPaths.push_back(path);
  m_recorded.push_back(v);
  // A series begun late has no values for the times before it.
  m_series.emplace_back(m_times.size(), std::nan(""));
  return true;
}

void Integrator::sample() {
  if (m_recorded.empty()) return;
  if (!m_times.empty() && m_times.back() == m_t) {
    m_times.pop_back();
    for (auto& s : m_series) s.pop_back();
  }
  m_times.push_back(m_t);
  for (size_t k = 0; k < m_recorded.size(); ++k) m_series[k].push_back(m_recorded[k]->Value());
}

void Integrator::WriteCsv(std::ostream& out) const {
  out << "time";
  for (const auto& p : m_recordedPaths) {
    // Paths hold quotes of their own; a CSV field doubles them.
    std::string field;
    for (char c : p) field += c == '"' ? std::string("\"\"") : std::string(1, c);
    out << ",\"" << field << '"';
  }
  out << '\n';
  const auto old = out.precision(17);
  for (size_t i = 0; i < m_times.size(); ++i) {
    out << m_times[i];
    for (const auto& s : m_series) out << ',' << s[i];
    out << '\n';
  }
  out.precision(old);
}

bool Integrator::WriteCsv(const std::string& file) const {
  std::ofstream out(file);
  if (!out) return false;
  WriteCsv(out);
  return static_cast<bool>(out.flush());
}

void Integrator::settle(Assembly& system, std::vector<double>& x) {
  const Assembly::Evaluations e = system.SettleOwnOutputs(x);
  m_report.residualCalls += e.residuals;
  m_report.jacobianCalls += e.jacobians;
}

void Integrator::restore(const std::vector<double>& x) {
  m_system->SetValues(x.data());
  SetTime(m_t);
}

void Integrator::freshLinearSolver() {
  m_linear = std::make_unique<KluSolver>(m_opt.newton.minRcond);
  m_memory = NewtonMemory{};
}

std::string Integrator::chattering(const std::string& conditions) const {
  return "a condition changes back and forth without progress at t = " + num(m_t) + ": " + conditions;
}

std::vector<double> Integrator::takeStates() {
  const auto& states = m_system->States();
  std::vector<double> values(states.size());
  m_dn.resize(states.size());
  for (size_t k = 0; k < states.size(); ++k) {
    values[k] = states[k].variable->Value();
    m_dn[k] = states[k].variable->DERIVATIVE().Value();
  }
  return values;
}

ZQ_VarParam* Integrator::findRecorded(const std::string& path) {
  auto* v = dynamic_cast<ZQ_VarParam*>(m_fs.Find(path));
  if (v == nullptr) m_report.message = "cannot record " + path + ": no variable or parameter there";
  return v;
}

std::string Integrator::changedConditions(const std::vector<char>& now) const {
  std::string out;
  for (size_t k = 0; k < now.size() && k < m_conditions.size(); ++k)
    if (now[k] != m_conditions[k])
      out += (out.empty() ? "" : ", ") + m_system->ConditionName(static_cast<int>(k)) +
             (now[k] ? " now holds" : " no longer holds");
  return out;
}

// One step of size h and the given order from the last accepted point.
// False when Newton's method failed; `error` is the scaled local error
// estimate of the states (0 for the fixed-step method).
bool Integrator::step(double h, int order, double& error, bool extrapolated) {
  const auto& states = m_system->States();
  const size_t n = states.size();
  const int k = order;
  const double t1 = m_t + h;
  const double* past = m_pastT.data();  // t_n, t_n-1, ...
  // The formula differentiates the polynomial through the new point and
  // the last k ones at the new point: der(x) = c0 x + psi, psi the sum of
  // a[j] x_n-j over the past points, the weights those of Lagrange's
  // basis.  At order 2 and w = h / h_prev it reads
  //   der(x) = ((1 + 2w)/(1 + w) x - (1 + w) x_n + w^2/(1 + w) x_n-1) / h.
  double c0 = 0.0;
  std::array<double, kMaxOrder> a{};
  for (int j = 0; j < k; ++j) {
    c0 += 1.0 / (t1 - past[j]);
    double num = 1.0, den = past[j] - t1;
    for (int m = 0; m < k; ++m)
      if (m != j) {
        num *= t1 - past[m];
        den *= past[j] - past[m];
      }
    a[static_cast<size_t>(j)] = num / den;
  }
  std::vector<double> psi(n);
  m_predicted.resize(n);
  // Predictor: the polynomial of degree k through the last k + 1 points,
  // in Newton's form over its nodes.  With only k points (the first steps
  // after the start or a restart) one of them counts twice, its slope
  // standing for the missing point: the start's, where the initialisation
  // solved it, else the last point's.  The last point's slope is that of
  // the formula that reached it, a polynomial of one degree less when the
  // order has just gone up, so it serves only where nothing better is
  // there.
  const int have = static_cast<int>(m_past.size());
  const bool slopeAtStart = have == k && m_startSlopeKnown && m_pastT.back() == m_startT;
  const int twice = have > k ? -1 : slopeAtStart ? k - 1 : 0;  // the node taken twice
  std::array<double, kMaxOrder + 1> z{}, dd{};
  std::array<int, kMaxOrder + 1> from{};  // the past point at each node
  for (int j = 0, point = 0; j <= k; ++j) {
    from[static_cast<size_t>(j)] = point;
    z[static_cast<size_t>(j)] = past[point];
    if (j != twice) ++point;
  }
  for (size_t i = 0; i < n; ++i) {
    psi[i] = 0.0;
    for (int j = 0; j < k; ++j) psi[i] += a[static_cast<size_t>(j)] * m_past[static_cast<size_t>(j)][i];
    for (int j = 0; j <= k; ++j) dd[static_cast<size_t>(j)] = m_past[static_cast<size_t>(from[static_cast<size_t>(j)])][i];
    for (int level = 1; level <= k; ++level)
      for (int r = k; r >= level; --r) {
        const auto u = static_cast<size_t>(r);
        if (level == 1 && r == twice + 1)
          dd[u] = twice == 0 ? m_dn[i] : m_startSlope[i];
        else
          dd[u] = (dd[u] - dd[u - 1]) / (z[u] - z[u - static_cast<size_t>(level)]);
      }
    double p = dd[static_cast<size_t>(k)];
    for (int r = k - 1; r >= 0; --r) p = dd[static_cast<size_t>(r)] + (t1 - z[static_cast<size_t>(r)]) * p;
    m_predicted[i] = p;
  }
  m_system->SetFormula(c0, psi);
  // Start values: the predicted states and their derivatives, the other
  // unknowns where they are.
  for (size_t k = 0; k < n; ++k) {
    if (states[k].valueColumn < 0) continue;
    states[k].variable->SetValue(m_predicted[k]);
    if (states[k].derivativeColumn >= 0)
      states[k].variable->DERIVATIVE().SetValue(c0 * m_predicted[k] + psi[k]);
  }
  std::vector<double> x = m_system->Values();
  if (extrapolated) {
    const double w = h / m_hLast;
    std::vector<char> state(x.size(), 0);
    for (size_t k = 0; k < n; ++k) {
      if (states[k].valueColumn >= 0) state[static_cast<size_t>(states[k].valueColumn)] = 1;
      if (states[k].derivativeColumn >= 0) state[static_cast<size_t>(states[k].derivativeColumn)] = 1;
    }
    for (size_t j = 0; j < x.size(); ++j)
      if (!state[j]) x[j] = m_un[j] + w * (m_un[j] - m_un1[j]);
    m_system->SetValues(x.data());
    // Only a change of branch on the way is worth a second iteration; the
    // failure of the first stays reported.
    if (m_system->ConditionStates() == m_conditions) return false;
  }
  SetTime(m_t + h);
  SetSolutionMode(2);
  // The first step would otherwise start on the branches of the
  // initialisation's mode, and its line search, comparing the residuals
  // of one branch with those of the other, may refuse the point where the
  // mode's branch flips.
  settle(*m_system, x);
  NewtonOptions options = m_opt.newton;
  options.keepAnalysis = true;
  // The factorisation of an earlier step serves while the formula's
  // coefficient is close to the one it was made with: a matrix made with
  // c0 off by a fraction q contracts each chord step only by about q, so
  // at 25 % a step took five iterations, at 10 % it takes one or two.  The
  // fixed-step method, there for exact checks, takes full Newton steps
  // throughout.
  if (std::fabs(c0 / m_factorisedC0 - 1.0) > 0.1) m_memory.valid = false;
  if (m_opt.method == IntegrationOptions::Method::Bdf) {
    options.memory = &m_memory;
    // A step's equations need to hold well inside the local error test,
    // not to round-off: the scaled residual reads as the correction still
    // due in the unknowns' scale, and a tenth of what the test allows
    // leaves the error estimate to the formula.  (As loose as the test, a
    // predictor would often pass as it is, its error read as 0, and the
    // step's size swing between doubling and rejection.)  The cap keeps
    // the steps of a run without error control (a huge tolerance) solved.
    options.residualTolerance =
        std::max(options.residualTolerance, std::min(0.1 * kLocalShare * m_opt.relTol, 1e-6));
  }
  NewtonReport r = SolveNewton(*m_system, x, options, *m_linear);
  addCounts(m_report, r);
  if (r.jacobianCalls > 0) m_factorisedC0 = c0;
  if (!r.ok()) {
    m_report.message = r.message;
    return false;
  }
  m_system->SetValues(x.data());
  m_corrected = r.iterations > 0;
  error = 0.0;
  if (m_opt.method == IntegrationOptions::Method::FixedEuler || n == 0) return true;
  // Milne's device: with C = x^(k+1) / (k+1)! and P the product of
  // t_n+1 - t_n+1-j over j = 1..k, the corrector lies C P / c0 from the
  // local solution, and the predictor C P (t_n+1 - z_k) on the other side,
  // z_k its node beyond the corrector's.  The estimate takes the predictor
  // as close as one through an exact slope at t_n would be (z_k = t_n):
  // the corrector-predictor difference over 1 + c0 h, 1/2 at order 1 and
  // 2/5 at order 2 and constant step, where the predictor through k + 1
  // points gives 1/3 and 2/11.  The margin keeps the error of runs whose
  // users check it below the tolerance (the local test's tenth stays as it
  // was); what it must not do is change from one order to the next
  // otherwise than the error does, as a predictor through the last
  // point's slope did after each change of order.
  const double factor = 1.0 / (1.0 + c0 * h);
  double sum = 0.0;
  int counted = 0;
  for (size_t k = 0; k < n; ++k) {
    if (states[k].valueColumn < 0) continue;
    const double x1 = states[k].variable->Value();
    const double e = factor * (x1 - m_predicted[k]) / errorScale(x1);
    sum += e * e;
    ++counted;
  }
  error = counted ? std::sqrt(sum / counted) : 0.0;
  return true;
}

double Integrator::errorScale(double x) const {
  return kLocalShare * (m_opt.absTol + m_opt.relTol * std::fabs(x));
}

double Integrator::errorAtOrder(int q) const {
  // What step() would have estimated for the last accepted step at order
  // q: the difference between the accepted point and the predictor
  // through the q + 1 points before it is the (q+1)-th divided difference
  // D over the last q + 2 points times the product of t_n - t_n-j over
  // j = 1..q+1, and step() takes it over 1 + c0 h.  Read any other way
  // (as the corrector's own error, without the margin), an order chosen
  // here meets an estimate at the next step that is larger by a factor
  // that grows with the order, and its first step is rejected.
  const double* t = m_pastT.data();
  const size_t last = static_cast<size_t>(q) + 1;
  double p = 1.0, c0 = 0.0;
  for (size_t j = 1; j <= last; ++j) {
    p *= t[0] - t[j];
    if (j <= static_cast<size_t>(q)) c0 += 1.0 / (t[0] - t[j]);
  }
  const double factor = 1.0 / (1.0 + c0 * (t[0] - t[1]));
  const auto& states = m_system->States();
  std::array<double, kMaxOrder + 2> dd{};
  double sum = 0.0;
  int counted = 0;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].valueColumn < 0) continue;
    for (size_t j = 0; j <= last; ++j) dd[j] = m_past[j][i];
    for (size_t level = 1; level <= last; ++level)
      for (size_t r = last; r >= level; --r) dd[r] = (dd[r - 1] - dd[r]) / (t[r - level] - t[r]);
    const double e = dd[last] * p * factor / errorScale(m_past[0][i]);
    sum += e * e;
    ++counted;
  }
  return counted ? std::sqrt(sum / counted) : 0.0;
}

std::vector<double> Integrator::startResiduals() {
  std::vector<double> x = m_system->Values(), f(static_cast<size_t>(m_system->Equations()));
  m_system->Residuals(x.data(), f.data());
  return f;
}

bool Integrator::IntegrateTo(double tEnd) {
  if (!m_started && !Start()) return false;
  // The derivatives at the last point were solved for the inputs then:
  // when these changed before the next step (a step in a feed at the start
  // or between two calls), the predictor would run along the old
  // derivatives, and the past points, from before the change, say nothing
  // of the motion after it; the error estimate, reading the difference as
  // local error, would cut the step again and again at the order it had.
  // The run restarts there at order 1, as after a located condition
  // change, and a probing step a millionth of the span long finds the
  // derivatives the states set off with; the states stay where they are.
  if (tEnd > m_t && m_opt.method == IntegrationOptions::Method::Bdf && startResiduals() != m_startResiduals) {
    if (m_past.size() > 1) {
      m_past.resize(1);
      m_pastT.resize(1);
      m_un1 = m_un;
      m_order = 1;
      m_sinceRestart = 0;
      m_stepsAtOrder = m_sameSize = m_failsInRow = 0;
      freshLinearSolver();
    }
    const std::vector<double> start = m_system->Values();
    double e = 0.0;
    const bool probed = step(1e-6 * (tEnd - m_t), 1, e);
    const auto& states = m_system->States();
    std::vector<double> derivatives(states.size());
    for (size_t k = 0; k < states.size(); ++k) derivatives[k] = states[k].variable->DERIVATIVE().Value();
    restore(start);
    if (probed) {
      for (size_t k = 0; k < states.size(); ++k)
        if (states[k].derivativeColumn >= 0) states[k].variable->DERIVATIVE().SetValue(derivatives[k]);
      m_past.front() = takeStates();
      m_startSlope = m_dn;
      m_startSlopeKnown = true;
      m_startT = m_t;
    }
    m_startResiduals = startResiduals();
  }
  if (!(tEnd >= m_t)) return fail("cannot integrate back to t = " + num(tEnd));
  const bool fixed = m_opt.method == IntegrationOptions::Method::FixedEuler;
  if (m_h <= 0.0) m_h = m_opt.step > 0.0 ? m_opt.step : std::max((tEnd - m_t) * 1e-3, m_opt.minStep);
  const double eps = 1e-12 * std::max(1.0, std::fabs(tEnd));
  std::vector<double> saved;
  while (tEnd - m_t > eps) {
    double h = std::min({m_h, m_opt.maxStep, tEnd - m_t});
    // A last step of almost the whole remainder takes all of it, and a
    // remainder of less than two steps is taken in two halves rather than
    // a step and a sliver.
    if (tEnd - m_t - h < eps)
      h = tEnd - m_t;
    else if (!fixed && tEnd - m_t < 2.0 * h)
      h = 0.5 * (tEnd - m_t);
    // An order reads as many past points as it has.
    const int order = fixed ? 1 : std::clamp(std::min(m_order, static_cast<int>(m_past.size())), 1, kMaxOrder);
    saved = m_system->Values();
    // A step of size `span` from the last point, and once more from the
    // extrapolated start when that fails (see the header); `failedOn`: the
    // conditions where the first iteration gave up.
    std::vector<char> failedOn;
    auto attempt = [&](double span, double& e) {
      restore(saved);
      if (step(span, order, e)) return true;
      failedOn = m_system->ConditionStates();
      if (fixed || order < 2) return false;
      restore(saved);
      return step(span, order, e, true);
    };
    double error = 0.0;
    const bool converged = attempt(h, error);
    if (!converged || error > 1.0) {
      // Conditions that changed in a step that did not converge may be what
      // keeps it from converging.
      const std::string changed = converged ? std::string() : changedConditions(failedOn);
      restore(saved);
      ++m_report.rejected;
      if (!converged) ++m_report.newtonFailures;
      if (fixed) return fail("the step of " + num(h) + " failed: " + m_report.message);
      // At order 1 from a point whose slope was solved (the start, a
      // restart) the estimate is the curvature itself and is trusted far
      // down; above, past points that no longer fit may exaggerate it.
      const double floor = order == 1 ? 1e-3 : 0.1;
      m_h = converged ? h * std::max(floor, 0.9 * std::pow(error, -1.0 / (order + 1))) : h * 0.25;
      // A second failure in a row falls back an order, down to 2: order 1
      // needs far smaller steps for the same error.
      if (++m_failsInRow >= 2) m_order = std::max(std::min(2, order), order - 1);
      m_stepsAtOrder = 0;
      m_sameSize = 0;
      // The steps that do succeed meanwhile may be too short to count.
      if (!changed.empty()) m_changedSinceProgress = changed;
      if (m_h < m_opt.minStep && !m_changedSinceProgress.empty())
        return fail(chattering(m_changedSinceProgress) + "; " + m_report.message);
      if (m_h < m_opt.minStep)
        return fail("no step of at least " + num(m_opt.minStep) + " succeeds" +
                    (converged ? ": the local error stays too large" : ": " + m_report.message));
      continue;
    }
    // A condition that changed within the step: cut the step back to just
    // past the change.
    if (!fixed && m_system->ConditionStates() != m_conditions) {
      const double tol = m_opt.switchTolerance * std::max(1.0, std::fabs(m_t));
      double lo = 0.0, hi = h;
      bool solvedAtHi = true;
      while (hi - lo > tol) {
        const double mid = 0.5 * (lo + hi);
        double e = 0.0;
        if (!attempt(mid, e)) break;  // keep the bracket found so far
        if (m_system->ConditionStates() != m_conditions) {
          hi = mid;
          solvedAtHi = true;
        } else {
          lo = mid;
          solvedAtHi = false;
        }
      }
      if (!solvedAtHi) {
        double e = 0.0;
        if (!attempt(hi, e)) {
          restore(saved);
          return fail("the step to a condition change at t = " + num(m_t + hi) +
                      " failed: " + m_report.message);
        }
      }
      const std::vector<char> now = m_system->ConditionStates();
      ++m_report.switches;
      m_report.lastSwitchTime = m_t + hi;
      m_report.lastSwitch = changedConditions(now);
      m_stuckSwitches = hi <= 2.0 * tol ? m_stuckSwitches + 1 : 0;
      if (m_stuckSwitches > m_opt.maxSwitchesWithoutProgress) {
        restore(saved);
        return fail(chattering(m_report.lastSwitch));
      }
      m_conditions = now;
      h = hi;
      // Restart: order 1 and a fresh analysis and factorisation.
      m_sinceRestart = -1;
      m_order = 1;
      m_stepsAtOrder = 0;
      freshLinearSolver();
      m_h = std::max(std::min(m_h, 10.0 * hi), 100.0 * tol);
    }
    // Accepted.
    const bool restarted = m_sinceRestart < 0;
    if (h > 2.0 * m_opt.switchTolerance * std::max(1.0, std::fabs(m_t))) m_changedSinceProgress.clear();
    m_un1.swap(m_un);
    m_un = m_system->Values();
    std::vector<double> reached = takeStates();
    if (restarted) m_past.clear(), m_pastT.clear(), m_startSlopeKnown = false;
    m_past.insert(m_past.begin(), std::move(reached));
    m_pastT.insert(m_pastT.begin(), m_t + h);
    if (m_past.size() > kMaxOrder + 2) m_past.pop_back(), m_pastT.pop_back();
    m_t += h;
    recordDelays(m_t);
    sample();
    m_hLast = h;
    ++m_sinceRestart;
    ++m_report.steps;
    if (fixed) m_conditions = m_system->ConditionStates();
    m_failsInRow = 0;
    if (!fixed && !restarted) {
      // The next step's size and order: the one that allows the longest
      // step by the local error test, the order above only after some
      // steps at this one and with a margin, for the estimate of its error
      // rests on one more difference.  Steps grow at most twofold, and an
      // order that allows that much is as good as any other.
      auto ratio = [](double e, int q, double safety) {
        return e > 0.0 ? std::min(safety * std::pow(e, -1.0 / (q + 1)), 2.0) : 2.0;
      };
      double grow = ratio(error, order, 0.9);
      int next = order;
      ++m_stepsAtOrder;
      // A predictor that met the equations as it was is the corrector: the
      // difference reads 0 and tells nothing of the orders; the step was
      // short, and the next one tries twice as long at this order.
      if (order == 1) {
        next = 2;
      } else if (m_corrected && m_stepsAtOrder >= order + 1) {
        // The estimates of the orders beside are compared with the same
        // estimate at this order: the corrector-predictor difference reads
        // the past points through other weights.
        const double here = ratio(errorAtOrder(order), order, 0.9);
        double best = here;
        const double down = ratio(errorAtOrder(order - 1), order - 1, 0.9);
        if (down > best) best = down, next = order - 1;
        if (order < m_opt.maxOrder && static_cast<int>(m_past.size()) >= order + 3) {
          const double up = ratio(errorAtOrder(order + 1), order + 1, 0.8);
          if (up > best) best = up, next = order + 1;
        }
        if (next != order) grow = std::clamp(grow * best / here, 0.2, 2.0);
      }
      if (next != order) m_stepsAtOrder = 0;
      m_order = std::min(next, m_opt.maxOrder);
      ++m_sameSize;
      // From order 3 on, the formulas stay stable under a change of step
      // when some steps of one size come between changes: the step grows
      // only after order + 1 steps at its size and then by half at least.
      const bool hold = order >= 3 && next == order && grow >= 1.0 && (grow < 1.5 || m_sameSize <= order);
      // The remainder's cut-off does not shrink the next step.
      if (!hold && (h >= m_h || grow < 1.0)) {
        m_h = h * grow;
        m_sameSize = 0;
      }
    }
  }
  m_t = tEnd;
  SetTime(m_t);
  // What the next call compares with to find inputs changed in between.
  m_startResiduals = startResiduals();
  m_report.ok = true;
  m_report.message.clear();
  m_report.time = m_t;
  return true;
}

}  // namespace zek
