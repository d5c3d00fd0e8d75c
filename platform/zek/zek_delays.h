// The history of the delayed expressions of a dynamic run.
//
// While a run is under way its history answers the delay hook.  It keeps
// every delayed expression (known by its object and its site among the
// object's received equations, whichever run-time branches are active;
// zek_delay_sites.h) at the start and at every accepted point, those of
// branches not in force included, so that a delay first asked after a
// branch switches finds its operand's history.  The value before the
// start is the value at the start, and between points it interpolates
// linearly.  A span that reaches into the current step interpolates
// towards the current value, so the answer then depends on it.  Samples
// older than the longest span asked of an expression are dropped as time
// goes on.
//
// The hook is process-wide: the history made last answers it, and an
// object of another flowsheet is answered at its current value.
#pragma once
#include <map>
#include <utility>
#include <vector>

#include "zek_delay_sites.h"

namespace zek {

class DelayHistory {
 public:
  // Answers the delays of `owner`'s objects from now on.
  explicit DelayHistory(const Flowsheet& owner);
  ~DelayHistory();
  DelayHistory(const DelayHistory&) = delete;
  DelayHistory& operator=(const DelayHistory&) = delete;

  // The object whose equations are evaluated next: the sites it evaluates
  // at the current values.
  void Begin(const void* object);
  DelayAnswer Answer(const void* object, int occurrence, double value, double span);
  // Keeps the operands noted at the last evaluation as samples at time t;
  // the delays of branches not in force are evaluated from the received
  // trees, so that each has its history from the start.  A second sample
  // at the same time replaces the first, unless it stands `alongside` it
  // (the other side of a step in the inputs or a switch), which then
  // enters a hundred millionth of the time later.
  void Record(double t, bool alongside = false);
  bool Empty() const { return m_series.empty(); }
  // Whether an operand noted at the last evaluation differs from its last
  // sample: an input stepped between two calls that reaches the equations
  // only through a delay, which their residuals do not show yet.
  bool OperandsChanged() const;
 private:
  using Key = std::pair<const void*, int>;  // (object, site), or (object, -1 - order)
  struct Series {
    std::vector<std::pair<double, double>> samples;  // (time, value), ascending
    double longestSpan = 0.0;
    double pending = 0.0;  // the operand's value at the last evaluation
    bool seen = false;
  };
  struct Sites {
    bool known = false;
    std::vector<DelaySite> sites;
    std::vector<int> active;  // of the evaluation under way
  };

  std::map<Key, Series> m_series;
  std::map<const void*, Sites> m_objects;
  Sites* m_current = nullptr;
};

}  // namespace zek
