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
// goes on; one no delay in force has asked yet (its branch not taken since
// the start) keeps them all, for the span its branch asks once taken.
//
// More on it: README.md in this folder, section "zek_delays.h".
#pragma once
#include <cmath>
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
  // (the other side of a step in the inputs or a switch): then both stand,
  // and the step's arrival is awaited where the delay asks a span.
  // A point where the operands' slopes may jump (`bends`: the restart
  // after an input's step, the schedule's or one between calls, where
  // what integrates the input bends; not a ramp's ends, which leave such
  // integrals smooth, nor a delayed step's or bend's own arrival) is a
  // bend of each history a delay asks a span of, where its interpolant
  // kinks.  Its arrival is awaited as a step's is: until then the answer
  // past it goes on along the slope before it, so that no step straddles
  // the kink (a residence time read back from a volume's history, which
  // begins to fall at the rate FVOL / EPS where a cut's start reaches the
  // outlet), and the run restarts there along the slopes after it.  A
  // bend whose history goes on at its slope before it, to round-off, is
  // awaited no more.
  void Record(double t, bool alongside = false, bool bends = false);
  // The steps and bends whose arrival is awaited, and their margins,
  // (time - span) - the step's time, with each delay's span at the last
  // evaluation (its equations evaluated at time t): the order stays until
  // Arrive.
  int Arrivals() const { return static_cast<int>(m_awaited.size()); }
  void ArrivalMargins(double t, double* g, int n) const;
  // The steps and bends whose margins IDA found changed sign (found[k] !=
  // 0, as IDAGetRootInfo gives them) have arrived; whether any had, in
  // `bent` whether a bend was among them and in `stepped` whether a step.
  bool Arrive(const std::vector<int>& found, int first, bool* bent = nullptr, bool* stepped = nullptr);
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
    // Whether a delay in force asked a span of it yet: until then no span
    // is known, and the history is kept whole for the branch that asks one.
    bool asked = false;
    double pending = 0.0;  // the operand's value at the last evaluation
    bool seen = false;
    double lastSpan = 0.0;  // the span asked at the last evaluation
    // The earliest step not yet arrived, and its earlier side.
    double heldFrom = HUGE_VAL, heldValue = 0.0;
    double arrivedFrom = -HUGE_VAL;  // the latest step arrived
    // The earliest bend not yet arrived, its value and the slope before it.
    double bentFrom = HUGE_VAL, bentValue = 0.0, bentSlope = 0.0;
  };
  // The history's value at `at` (a bend not arrived continued along the
  // slope before it) and in `slope` its slope there.
  static double history(const Series& s, double at, double tol, double& slope);
  struct Awaited {
    Series* series;
    double time, before;  // the step's time and earlier side, or the bend's time and value
    bool bend = false;
    double slope = 0.0;  // a bend's slope before it
    // A bend the history was since seen to go on through at the same
    // slope: no root (its margin held below 0), dropped at the next restart.
    bool checked = false, flat = false;
  };
  // The series' earliest awaited step, from m_awaited.
  void hold(Series& s);
  struct Sites {
    bool known = false;
    std::vector<DelaySite> sites;
    std::vector<int> active;  // of the evaluation under way
    std::vector<Series*> series;  // per site, once it was asked
  };

  std::map<Key, Series> m_series;
  std::map<const void*, Sites> m_objects;
  std::vector<Awaited> m_awaited;
  Sites* m_current = nullptr;
  const void* m_currentObject = nullptr;
  unsigned long long m_serial;  // this history among those of the process
};

}  // namespace zek
