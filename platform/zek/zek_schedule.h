// Given values that change during a run by a schedule (zek_integrator.h):
// a step of a given variable to a value at a time, and a ramp of it,
// linear from its value where the ramp begins to a value where it ends.
//
// More on it: README.md in this folder, section "zek_integrator.h".
#pragma once
#include <string>
#include <vector>

#include "zek_assembly.h"

namespace zek {

// The ramps under way, set from the time before each evaluation (the
// variable-step method's load, the fixed step's time): a list of
// variables and their lines, nothing found or said on the way.
class InputRamps {
 public:
  struct Ramp {
    ZQ_VarParam* variable;
    double t0, t1, v0, v1;
  };
  void Apply(double t) const {
    for (const Ramp& r : m_active)
      r.variable->SetValue(t >= r.t1 ? r.v1 : t <= r.t0 ? r.v0 : r.v0 + (r.v1 - r.v0) * ((t - r.t0) / (r.t1 - r.t0)));
  }
  bool Empty() const { return m_active.empty(); }
  // Whether a ramp under way moves `variable`.
  bool Moves(const ZQ_VarParam* variable) const {
    for (const Ramp& r : m_active)
      if (r.variable == variable) return true;
    return false;
  }

 private:
  friend class InputSchedule;
  std::vector<Ramp> m_active;
};

class InputSchedule {
 public:
  // Adds a step (t0 == t1, ramp false) or a ramp of the given variable at
  // `path`, at or after `now`.  `system`: the run's step system where the
  // run has started (the variable must be one its rows read), else null.
  // False with `error` naming the path.
  bool Add(Flowsheet& flowsheet, const Assembly* system, const std::string& path, double t0, double t1,
           double value, bool ramp, double now, std::string& error);
  // At a run's start: every path found again (a build may have made its
  // variable anew), each a given value the rows read, nothing taken yet.
  bool Arm(Flowsheet& flowsheet, const Assembly& system, std::string& error);
  void Clear() {
    m_entries.clear();
    m_ramps.m_active.clear();
  }
  bool Empty() const { return m_entries.empty(); }
  // The first breakpoint after t not yet taken (a step's time, a ramp's
  // start or end); HUGE_VAL where there is none.
  double Next(double t) const;
  // What is due at t, in this order: ramps that end there (their end
  // value, exactly), steps (in the order they were scheduled), ramps that
  // begin there (from the value the variable has then).
  struct Taken {
    bool stepped = false;        // a step changed a value
    bool slopeChanged = false;   // a ramp began or ended
    std::vector<int> begun;      // the entries whose ramps begin
  };
  Taken Take(double t);
  const InputRamps& Ramps() const { return m_ramps; }
  // Every ramp under way at its end value, or back at its value at t.
  void RampsToEnd();
  void RampsAt(double t) const { m_ramps.Apply(t); }
  // "the ramp of B1.FIN to 3 from t = 1 to 2", "the step of B1.FIN to 3 at t = 1".
  std::string Describe(int entry) const;
  // The ramps under way (begun and not yet ended) whose variables have not
  // moved from `before` (their values where the last output time left
  // them, by `read`'s order), each Described, parted by ", "; empty where
  // none.
  std::string UnmovedRamps(const std::vector<ZQ_VarParam*>& read, const std::vector<double>& before) const;

 private:
  struct Entry {
    std::string path;
    ZQ_VarParam* variable = nullptr;
    double t0 = 0.0, t1 = 0.0, value = 0.0;
    bool ramp = false;
    bool begun = false, done = false;
  };
  std::vector<Entry> m_entries;
  InputRamps m_ramps;
};

}  // namespace zek
