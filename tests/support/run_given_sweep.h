// Every given value a run's steps read (and those no row reads whose kind
// sets their range), set between two calls to what it cannot be, is
// refused by path before any step, as a fresh run's start refuses it:
// not a number; below its floor where that is 0 or more; at a floor it
// stays above; at the limit it stays below; what its kind cannot be (a
// temperature at 0 K, a size at 0: impossible::ByKind); a flow that cannot
// reverse below 0 (impossible::AsFlowOrSize); a real parameter the rows
// read (a tolerance, a unit's factor, a limit a procedure weighs) at what
// is not a finite number, and one whose kind is only above 0 (a time
// scale, read or not: a model's own, the flowsheet's global) at 0, -1
// and -100 as well.  The sweep goes over the
// whole list the step system reads rather than a few rows a test names,
// so that a value only the dynamic equations read (a vessel's height, a
// holdup's geometry) is met too.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_integrator.h"
#include "tests/support/impossible_values.h"

namespace run_given_sweep {

// What a value cannot be, by its range and its kind.
inline std::vector<double> BadValues(ZQ_REALVARIABLE& v, bool reverses) {
  std::vector<double> bad = {std::numeric_limits<double>::quiet_NaN()};
  if (v.GivenFloor() >= 0.0) bad.push_back(v.GivenFloor() - 1.0);
  if (v.AboveLower()) bad.push_back(v.GivenFloor());
  if (std::isfinite(v.Below())) bad.push_back(v.Below());
  for (double b : impossible::ByKind(v)) bad.push_back(b);
  for (double b : impossible::AsFlowOrSize(v, reverses)) bad.push_back(b);
  return bad;
}

// What a real parameter cannot be: it has no range, but is a number; a
// time scale is only above 0 besides.
inline std::vector<double> BadParameterValues(const ZQ_VarParam& p) {
  std::vector<double> bad = {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL};
  if (auto* parameter = dynamic_cast<const ZQ_REALPARAMETER*>(&p); parameter != nullptr && parameter->ZQ_OnlyPositive())
    bad.insert(bad.end(), {0.0, -1.0, -100.0});
  return bad;
}

// The values the step system of a run on `fs` weighs: those its rows
// read that are given (real parameters among them), and those no row
// reads whose kind sets their range (variables, then parameters).
inline std::vector<ZQ_VarParam*> Weighed(zek::Flowsheet& fs) {
  std::vector<ZQ_VarParam*> given;
  zek::Assembly a(fs, zek::Phase::Step);
  EXPECT_TRUE(a.Assemble()) << a.Error();
  for (ZQ_VarParam* read : a.ReadValues()) {
    if (auto* v = dynamic_cast<ZQ_REALVARIABLE*>(read); v != nullptr && v->Spec() == ZQ_Fixed) given.push_back(v);
    if (dynamic_cast<ZQ_REALPARAMETER*>(read) != nullptr) given.push_back(read);
  }
  for (ZQ_REALVARIABLE* v : a.UnreadChecked()) given.push_back(v);
  for (ZQ_REALPARAMETER* p : a.UnreadCheckedParameters()) given.push_back(p);
  return given;
}

// `run` has reached an output time on `fs`; `until` is one past it.
// Whether a flow may run back is its model's (the top model of its path)
// reverse flow.  Each value the step system weighs is set to each bad
// value in turn, the run asked on to `until`, and the value set back.
// Each is refused by path with the run where it was, and a run's start
// (its initialisation's given values) refuses it too.  Then each is
// stepped to NaN by the schedule a little way on, and refused there.  A value the run
// took leaves it somewhere else: `remake` makes the run again, or, where
// there is none, the sweep ends there.
inline void ExpectEveryGivenValueRefusedBetweenCalls(
    zek::Flowsheet& fs, zek::Integrator& first, double until,
    const std::function<std::unique_ptr<zek::Integrator>()>& remake = {}) {
  zek::Integrator* run = &first;
  std::unique_ptr<zek::Integrator> made;
  const std::vector<ZQ_VarParam*> given = Weighed(fs);
  int probed = 0;
  for (ZQ_VarParam* v : given) {
    const double x0 = v->Value();
    const std::string path = v->PathName();
    auto* variable = dynamic_cast<ZQ_REALVARIABLE*>(v);
    const bool reverses = impossible::CarriesReverseFlow(fs, path.substr(0, path.find('.')));
    // The value set back; a run that took it made again (or the sweep
    // ended where there is no `remake`).
    auto goOn = [&](bool refused) {
      v->SetValue(x0);
      if (refused) return true;
      if (!remake) return false;
      made = remake();
      if (made == nullptr) ADD_FAILURE() << "the run could not be made again after " << path;
      run = made.get();
      return made != nullptr;
    };
    for (double bad : variable != nullptr ? BadValues(*variable, reverses) : BadParameterValues(*v)) {
      ++probed;
      const int steps = run->Report().steps;
      const double t = run->Time();
      v->SetValue(bad);
      const bool went = run->IntegrateTo(until);
      const std::string said = run->Report().message;
      const bool refused = !went && said.find("changed since the last output time") != std::string::npos &&
                           said.find(path + " = ") != std::string::npos && run->Report().steps == steps &&
                           run->Time() == t;
      EXPECT_TRUE(refused) << path << " = " << bad << " changed between calls was not refused by path before any step"
                           << (went ? " (the run went on)" : ": " + said);
      {
        zek::Assembly start(fs, zek::Phase::Initial);
        EXPECT_FALSE(start.Assemble()) << path << " = " << bad << " was taken at a start";
        EXPECT_NE(start.Error().find(path + " = "), std::string::npos)
            << path << " = " << bad << " at a start: " << start.Error();
      }
      if (!goOn(refused)) return;
    }
    // The schedule's step to a value that is not a number, a little way
    // on: the run goes on to it and stops there, naming it; a value no
    // equation reads, or a parameter, the schedule refuses to step at all.
    const double at = run->Time() + 0.01 * (until - run->Time());
    if (!run->Schedule(path, at, std::numeric_limits<double>::quiet_NaN())) {
      const std::string why = variable != nullptr ? "a given variable that no equation of the run reads"
                                                  : "not a variable (a schedule steps given variables only)";
      EXPECT_NE(run->Report().message.find("cannot step " + path + ": " + why), std::string::npos)
          << run->Report().message;
      continue;
    }
    const bool went = run->IntegrateTo(until);
    const std::string said = run->Report().message;
    const bool refused = !went && said.find("changed since the last output time or by the schedule") != std::string::npos &&
                         said.find(path + " = ") != std::string::npos && run->Time() == at;
    EXPECT_TRUE(refused) << path << " stepped to NaN by the schedule at t = " << at << " was not refused there"
                         << (went ? " (the run went on)" : ": " + said);
    run->ClearSchedule();
    if (!goOn(refused)) return;
  }
  EXPECT_GT(probed, 0);
  // Every value set back, the run goes on.
  EXPECT_TRUE(run->IntegrateTo(until)) << run->Report().message;
}

// The same from a run `begin` makes (and makes again where a value was
// taken).
inline void ExpectEveryGivenValueRefusedBetweenCalls(
    zek::Flowsheet& fs, const std::function<std::unique_ptr<zek::Integrator>()>& begin, double until) {
  const std::unique_ptr<zek::Integrator> run = begin();
  ASSERT_NE(run, nullptr);
  ExpectEveryGivenValueRefusedBetweenCalls(fs, *run, until, begin);
}

// A run on `fs` with `options`, started and taken to `first`.
inline std::function<std::unique_ptr<zek::Integrator>()> RunTo(zek::Flowsheet& fs, const zek::IntegrationOptions& options,
                                                               double first) {
  return [&fs, options, first]() -> std::unique_ptr<zek::Integrator> {
    auto run = std::make_unique<zek::Integrator>(fs, options);
    if (!run->Start() || !run->IntegrateTo(first)) {
      ADD_FAILURE() << "the run to " << first << ": " << run->Report().message;
      return nullptr;
    }
    return run;
  };
}

}  // namespace run_given_sweep
