#include "zek_delays.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "zek_container.h"

namespace zek {

namespace {

DelayHistory* g_active = nullptr;

DelayAnswer answerFromHistory(const void* object, int occurrence, double value, double span) {
  return g_active->Answer(object, occurrence, value, span);
}
void beginObject(const void* object) { g_active->Begin(object); }

// The objects evaluated are the host's models (Assembly::Residuals).
ZQ_EquationRecord& recordOf(const void* object) {
  return const_cast<ZQ_ModelType*>(static_cast<const ZQ_ModelType*>(object))->EquationRecord();
}

}  // namespace

DelayHistory::DelayHistory(const Flowsheet& owner) {
  static unsigned long long histories = 0;
  m_serial = ++histories;
  g_active = this;
  SetDelayHook(answerFromHistory);
  SetDelayObjectHook(beginObject, &owner);
}

DelayHistory::~DelayHistory() {
  if (g_active != this) return;
  g_active = nullptr;
  SetDelayHook(nullptr);
  SetDelayObjectHook(nullptr, nullptr);
}

void DelayHistory::Begin(const void* object) {
  m_current = nullptr;
  m_currentObject = object;
  if (object == nullptr) return;
  auto* model = const_cast<ZQ_ModelType*>(static_cast<const ZQ_ModelType*>(object));
  if (model->m_delayHistory != m_serial) {
    model->m_delaySites = &m_objects[object];
    model->m_delayHistory = m_serial;
  }
  Sites& o = *static_cast<Sites*>(model->m_delaySites);
  if (!o.known) {
    DelaySites(model->EquationRecord(), o.sites);
    o.series.assign(o.sites.size(), nullptr);
    o.known = true;
  }
  if (!o.sites.empty()) ActiveDelaySites(model->EquationRecord(), model->m_conditionLocks, o.sites, o.active);
  m_current = &o;
}

namespace {
// Times this close are one, to round-off.
double roundOff(double a, double b) { return 64.0 * 2.220446049250313e-16 * std::max({1.0, std::fabs(a), std::fabs(b)}); }
}  // namespace

DelayAnswer DelayHistory::Answer(const void* object, int occurrence, double value, double span) {
  const DelayAnswer plain{value, 1.0, 0.0};
  if (object == nullptr) return plain;
  const bool known = m_current && occurrence < static_cast<int>(m_current->active.size());
  const int site = known ? m_current->active[static_cast<size_t>(occurrence)] : -1 - occurrence;
  // The object's own series are kept by its site; another's found.
  Series* found = nullptr;
  if (known && object == m_currentObject && site >= 0) {
    Series*& kept = m_current->series[static_cast<size_t>(site)];
    if (kept == nullptr) kept = &m_series[{object, site}];
    found = kept;
  } else {
    found = &m_series[{object, site}];
  }
  Series& s = *found;
  s.pending = value;
  s.seen = true;
  if (SolutionMode() != 2 || s.samples.empty()) return plain;
  s.longestSpan = std::max(s.longestSpan, span);
  s.asked = true;
  s.lastSpan = span;
  const double t = Time();
  // A step not arrived yet: its earlier side goes on.  One that has
  // arrived stays: a span that grows (with the flow it is the time of, at
  // a restart) does not take the answer back before it.
  if (t - span >= s.heldFrom && s.heldFrom <= s.bentFrom) return {s.heldValue, 0.0, 0.0};
  const bool latched = t - span < s.arrivedFrom;
  const double at = latched ? s.arrivedFrom : t - span;
  const double bySpan = latched ? 0.0 : 1.0;
  const double tol = roundOff(t, at);
  const auto& last = s.samples.back();
  if (at >= last.first && at < s.bentFrom) {
    // Inside the current step: between the last point and now.
    const double h = t - last.first;
    if (!(h > 0.0)) return plain;
    const double w = std::clamp((at - last.first) / h, 0.0, 1.0);
    return {(1.0 - w) * last.second + w * value, w, -bySpan * (value - last.second) / h};
  }
  double slope = 0.0;
  const double answer = history(s, at, tol, slope);
  return {answer, 0.0, -bySpan * slope};
}

double DelayHistory::history(const Series& s, double at, double tol, double& slope) {
  slope = 0.0;
  // A bend not arrived yet: the slope before it goes on.
  if (at >= s.bentFrom) {
    slope = s.bentSlope;
    return s.bentValue + s.bentSlope * (at - s.bentFrom);
  }
  using Sample = std::pair<double, double>;
  // Before the start the operand holds its value at the start; from the
  // start on (within round-off of it too) the history's first segment
  // gives the answer's slope, the side a run moves into.
  if (at < s.samples.front().first - tol) return s.samples.front().second;
  const double key = std::max(at, s.samples.front().first);
  auto hi = std::upper_bound(s.samples.begin(), s.samples.end(), key,
                             [](double a, const Sample& p) { return a < p.first; });
  auto lo = hi - 1;
  if (hi == s.samples.end()) return lo->second;
  slope = (hi->second - lo->second) / (hi->first - lo->first);
  return lo->second + slope * (key - lo->first);
}

void DelayHistory::hold(Series& s) {
  s.heldFrom = s.bentFrom = HUGE_VAL;
  for (const Awaited& w : m_awaited) {
    if (w.series != &s || w.flat) continue;
    if (!w.bend && w.time < s.heldFrom) {
      s.heldFrom = w.time;
      s.heldValue = w.before;
    }
    if (w.bend && w.time < s.bentFrom) {
      s.bentFrom = w.time;
      s.bentValue = w.before;
      s.bentSlope = w.slope;
    }
  }
}

void DelayHistory::ArrivalMargins(double t, double* g, int n) const {
  for (int k = 0; k < n; ++k) {
    if (k >= Arrivals()) {
      g[k] = 1.0;
      continue;
    }
    const Awaited& w = m_awaited[static_cast<size_t>(k)];
    // A flat bend was awaited from before it: its margin stays there.
    g[k] = w.flat ? -1.0 : t - w.series->lastSpan - w.time;
  }
}

bool DelayHistory::Arrive(const std::vector<int>& found, int first, bool* bent, bool* stepped) {
  // The arrived steps leave the awaited ones, which keep their order.
  std::vector<Awaited> arrived, kept;
  for (size_t k = 0; k < m_awaited.size(); ++k) {
    const size_t at = static_cast<size_t>(first) + k;
    (at < found.size() && found[at] != 0 && !m_awaited[k].flat ? arrived : kept).push_back(m_awaited[k]);
  }
  if (bent) *bent = false;
  if (stepped) *stepped = false;
  if (arrived.empty()) return false;
  m_awaited.swap(kept);
  for (const Awaited& w : arrived) {
    if (w.bend) {
      if (bent) *bent = true;
    } else {
      if (stepped) *stepped = true;
      w.series->arrivedFrom = std::max(w.series->arrivedFrom, w.time);
    }
    hold(*w.series);
  }
  return true;
}

bool DelayHistory::OperandsChanged() const {
  for (const auto& [key, s] : m_series)
    if (s.seen && !s.samples.empty() && s.pending != s.samples.back().second) return true;
  return false;
}

void DelayHistory::Record(double t, bool alongside, bool bends) {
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
    // The other side of a step of the operand stands beside the first.
    // Where the delay asks a span the step arrives that much later; a span
    // within round-off of none has it at once.
    const bool step =
        alongside && !s.samples.empty() && s.samples.back().first == t && s.samples.back().second != s.pending;
    if (step && s.lastSpan > roundOff(t, t - s.lastSpan)) {
      m_awaited.push_back({&s, t, s.samples.back().second});
      hold(s);
    }
    if (!step && !s.samples.empty() && s.samples.back().first >= t) s.samples.pop_back();
    s.samples.emplace_back(t, s.pending);
    const size_t n = s.samples.size();
    if (bends && !step && n >= 2 && s.lastSpan > roundOff(t, t - s.lastSpan)) {
      const auto& [t0, v0] = s.samples[n - 2];
      if (t > t0) {
        Awaited w{&s, t, s.pending};
        w.bend = true;
        w.slope = (s.pending - v0) / (t - t0);
        m_awaited.push_back(w);
        hold(s);
      }
    }
    // What no span reaches any more: all but one sample before t - span.
    // A series no delay in force has asked yet (its branch not taken) has
    // no span, and keeps its whole history for the span it will ask; it
    // grows with the run's steps while its branch stays untaken.
    size_t drop = 0;
    while (s.asked && drop + 2 < s.samples.size() && s.samples[drop + 1].first <= t - s.longestSpan) ++drop;
    if (drop > 64) s.samples.erase(s.samples.begin(), s.samples.begin() + static_cast<long>(drop));
  }
  // A bend's history seen past it: flat where the slope after it moves the
  // value by no more than round-off over the first segment.  Flat ones
  // leave the awaited at a restart, where the roots are set anew.
  for (Awaited& w : m_awaited) {
    if (!w.bend || w.checked) continue;
    const auto& v = w.series->samples;
    auto after = std::upper_bound(v.begin(), v.end(), w.time,
                                  [](double a, const std::pair<double, double>& p) { return a < p.first; });
    if (after == v.end()) continue;
    w.checked = true;
    const double moved = after->second - (w.before + w.slope * (after->first - w.time));
    w.flat = std::fabs(moved) <= 64.0 * DBL_EPSILON * std::max(std::fabs(after->second), std::fabs(w.before));
    if (w.flat) hold(*w.series);
  }
  if (alongside)
    m_awaited.erase(std::remove_if(m_awaited.begin(), m_awaited.end(), [](const Awaited& w) { return w.flat; }),
                    m_awaited.end());
}

}  // namespace zek
