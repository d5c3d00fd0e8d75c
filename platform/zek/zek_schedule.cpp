#include "zek_schedule.h"

#include <cmath>

#include "zek_messages.h"

namespace zek {

namespace {

// The given variable at `path`: a real variable of specification fixed,
// and, where the run's step system is there, one its rows read.
ZQ_REALVARIABLE* givenAt(Flowsheet& flowsheet, const Assembly* system, const std::string& path, std::string& why) {
  ZQ_Type* found = flowsheet.Find(path);
  auto* v = dynamic_cast<ZQ_REALVARIABLE*>(found);
  if (found == nullptr)
    why = "no variable there";
  else if (v == nullptr)
    why = "not a variable (a schedule steps given variables only)";
  else if (v->Spec() != ZQ_Fixed)
    why = "not a given variable (its specification is not fixed)";
  else if (system != nullptr && !system->ReadsGiven(v))
    why = "a given variable that no equation of the run reads";
  else
    return v;
  return nullptr;
}

}  // namespace

bool InputSchedule::Add(Flowsheet& flowsheet, const Assembly* system, const std::string& path, double t0, double t1,
                        double value, bool ramp, double now, std::string& error) {
  const std::string what = std::string("cannot ") + (ramp ? "ramp " : "step ") + path;
  if (!std::isfinite(t0) || !std::isfinite(t1)) {
    error = what + ": its time is not finite";
    return false;
  }
  if (t0 < now) {
    error = what + " at t = " + ShownNumber(t0) + ": the run is already at t = " + ShownNumber(now);
    return false;
  }
  if (ramp && !(t1 > t0)) {
    error = what + ": the ramp ends at t = " + ShownNumber(t1) + ", not after its start at t = " + ShownNumber(t0);
    return false;
  }
  std::string why;
  ZQ_REALVARIABLE* v = givenAt(flowsheet, system, path, why);
  if (v == nullptr) {
    error = what + ": " + why;
    return false;
  }
  // One thing sets a value at a time: no step within a ramp of the same
  // variable, no two ramps of it that overlap.
  for (size_t k = 0; k < m_entries.size(); ++k) {
    const Entry& e = m_entries[k];
    if (e.variable != v || e.done || (!e.ramp && !ramp)) continue;
    const bool overlap = ramp && e.ramp ? t0 < e.t1 && e.t0 < t1 : ramp ? e.t0 > t0 && e.t0 < t1 : t0 > e.t0 && t0 < e.t1;
    if (overlap) {
      error = what + ": it would overlap " + Describe(static_cast<int>(k));
      return false;
    }
  }
  Entry e;
  e.path = path;
  e.variable = v;
  e.t0 = t0;
  e.t1 = ramp ? t1 : t0;
  e.value = value;
  e.ramp = ramp;
  m_entries.push_back(e);
  return true;
}

bool InputSchedule::Arm(Flowsheet& flowsheet, const Assembly& system, std::string& error) {
  m_ramps.m_active.clear();
  for (Entry& e : m_entries) {
    std::string why;
    e.variable = givenAt(flowsheet, &system, e.path, why);
    if (e.variable == nullptr) {
      error = "cannot run the schedule of " + e.path + ": " + why;
      return false;
    }
    e.begun = e.done = false;
  }
  return true;
}

double InputSchedule::Next(double t) const {
  double next = HUGE_VAL;
  for (const Entry& e : m_entries) {
    if (e.done) continue;
    const double at = e.begun ? e.t1 : e.t0;
    if (at > t && at < next) next = at;
  }
  return next;
}

InputSchedule::Taken InputSchedule::Take(double t) {
  Taken taken;
  std::vector<InputRamps::Ramp>& active = m_ramps.m_active;
  for (Entry& e : m_entries) {
    if (!e.ramp || !e.begun || e.done || e.t1 > t) continue;
    e.done = true;
    e.variable->SetValue(e.value);
    for (size_t k = 0; k < active.size(); ++k)
      if (active[k].variable == e.variable) {
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(k));
        break;
      }
    taken.slopeChanged = true;
  }
  for (Entry& e : m_entries) {
    if (e.ramp || e.done || e.t0 > t) continue;
    e.begun = e.done = true;
    if (e.variable->Value() != e.value) taken.stepped = true;
    e.variable->SetValue(e.value);
  }
  for (size_t k = 0; k < m_entries.size(); ++k) {
    Entry& e = m_entries[k];
    if (!e.ramp || e.begun || e.t0 > t) continue;
    e.begun = true;
    active.push_back({e.variable, e.t0, e.t1, e.variable->Value(), e.value});
    taken.begun.push_back(static_cast<int>(k));
    taken.slopeChanged = true;
  }
  return taken;
}

void InputSchedule::RampsToEnd() {
  for (const InputRamps::Ramp& r : m_ramps.m_active) r.variable->SetValue(r.v1);
}

std::string InputSchedule::Describe(int entry) const {
  const Entry& e = m_entries[static_cast<size_t>(entry)];
  const std::string path = e.variable != nullptr ? e.variable->PathName() : e.path;
  if (!e.ramp) return "the step of " + path + " to " + ShownNumber(e.value) + " at t = " + ShownNumber(e.t0);
  return "the ramp of " + path + " to " + ShownNumber(e.value) + " from t = " + ShownNumber(e.t0) + " to " + ShownNumber(e.t1);
}

// A ramp that has begun but not yet moved its value (a run stopped where
// it begins, on its slope alone) is named by its entry: the values alone
// do not show it.
std::string InputSchedule::UnmovedRamps(const std::vector<ZQ_VarParam*>& read, const std::vector<double>& before) const {
  std::string out;
  for (size_t k = 0; k < m_entries.size(); ++k) {
    const Entry& e = m_entries[k];
    if (!e.ramp || !e.begun || e.done || e.variable == nullptr) continue;
    bool moved = false;
    for (size_t i = 0; i < read.size() && i < before.size(); ++i)
      if (read[i] == e.variable) moved = !(e.variable->Value() == before[i]);
    if (!moved) out += (out.empty() ? "" : ", ") + Describe(static_cast<int>(k));
  }
  return out;
}

}  // namespace zek
