#include "zek_integrator.h"

#include <ida/ida.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "zek_backward_euler.h"
#include "zek_delays.h"
#include "zek_huge_pages.h"
#include "zek_ida.h"
#include "zek_initialisation.h"
#include "zek_recording.h"
#include "zek_schedule.h"

namespace zek {

namespace {

// A given value changed since it was last taken (NaN standing for itself).
bool GivenChanged(double now, double before) { return !(now == before) && !(std::isnan(now) && std::isnan(before)); }

void addCounts(IntegrationReport& r, const NewtonReport& n) {
  r.newtonIterations += n.iterations;
  r.residualCalls += n.residualCalls;
  r.jacobianCalls += n.jacobianCalls;
  r.analyses += n.analyses;
  r.factorisations += n.factorisations;
  r.refactorisations += n.refactorisations;
}

// What an IDA flag says, in words.
std::string FlagMeaning(int flag) {
  switch (flag) {
    case IDA_TOO_MUCH_WORK:
      return "IDA took the most steps it takes in one call without reaching its end";
    case IDA_TOO_MUCH_ACC:
      return "the tolerances ask for more accuracy than the arithmetic holds";
    case IDA_LINIT_FAIL:
      return "the linear solver could not be started";
    case IDA_LSETUP_FAIL:
      return "the linear solver could not factorise the step's matrix, though a copy of it factorises";
    case IDA_LSOLVE_FAIL:
      return "the linear solver could not solve with the step's matrix";
    case IDA_RES_FAIL:
      return "the equations could not be evaluated, and IDA cannot recover from that";
    case IDA_RTFUNC_FAIL:
      return "a condition's margin could not be evaluated";
    case IDA_CONSTR_FAIL:
      return "an unknown kept passing the sign the run keeps it to, on the steps or at the consistent start";
    case IDA_NLS_INIT_FAIL:
    case IDA_NLS_SETUP_FAIL:
      return "the step's Newton iteration could not be set up";
    case IDA_NLS_FAIL:
      return "the step's Newton iteration failed past recovery";
    case IDA_ILL_INPUT:
      return "IDA refused what it was asked (a step below the least, or a stop time behind it)";
    case IDA_BAD_EWT:
      return "an unknown's error weight came out other than positive";
    case IDA_MEM_FAIL:
      return "memory ran out";
    case IDA_CONV_FAIL:
      return "the Newton iteration did not converge";
    case IDA_LINESEARCH_FAIL:
      return "the consistent start's line search found no point that lowers the residuals";
    case IDA_NO_RECOVERY:
      return "an evaluation, or the linear solver's setup or solve, was refused and the consistent start could not "
             "recover from it";
    case IDA_FIRST_RES_FAIL:
      return "the equations could not be evaluated at the first point, and IDA cannot recover from that";
    default:
      return "IDA failed with flag " + std::to_string(flag);
  }
}

}  // namespace

std::string IntegrationReport::Summary() const {
  std::ostringstream s;
  s << (ok ? "reached t = " : "stopped at t = ") << ShownNumber(time) << ": " << steps << " steps, "
    << rejected << " rejected, " << jacobianCalls << " Jacobian evaluations, " << factorisations
    << " factorisations, " << refactorisations << " refactorisations, " << states << " states, "
    << unknowns << " unknowns";
  if (!ok) s << "; " << message;
  return s.str();
}

Integrator::Integrator(Flowsheet& flowsheet, const IntegrationOptions& options)
    : m_fs(flowsheet),
      m_opt(options),
      m_recording(std::make_unique<Recording>()),
      m_schedule(std::make_unique<InputSchedule>()) {}

Integrator::~Integrator() = default;

const std::vector<double>& Integrator::Times() const { return m_recording->Times(); }
const std::vector<double>& Integrator::Series(int k) const { return m_recording->Series(k); }
void Integrator::WriteCsv(std::ostream& out) const { m_recording->WriteCsv(out); }

bool Integrator::WriteCsv(const std::string& file) const {
  std::ofstream out(file);
  if (!out) return false;
  WriteCsv(out);
  return static_cast<bool>(out.flush());
}

bool Integrator::Record(const std::string& path) {
  if (m_fs.NeedsBuild() && !m_fs.Build(Flowsheet::kBuildRounds, "a series asked for").ok) {
    m_report.message = "cannot record " + path + ": the flowsheet does not build";
    return false;
  }
  if (!m_recording->Add(m_fs, path, m_report.message)) return false;
  putBackFailedSolve();
  // The point the run stands at belongs to the series too, while the run
  // stands on the flowsheet as built: past a build that replaced it, the
  // series begin at the next run's start (its recorded members found
  // anew there).
  if (m_started && builtAnew().empty()) m_recording->Sample(m_t);
  return true;
}

std::string RefusedOptions(const IntegrationOptions& options) {
  std::string refused;
  const IntegrationOptions defaults;
  auto positive = [&](const char* name, double value, double fallback) {
    if (value > 0.0) return;  // NaN fails too
    refused += std::string(refused.empty() ? "" : "; ") + "IntegrationOptions::" + name + " = " + ShownNumber(value) +
               ": must be above 0 (the default is " + ShownNumber(fallback) + ")";
  };
  positive("relTol", options.relTol, defaults.relTol);
  positive("absTol", options.absTol, defaults.absTol);
  const std::string newton = RefusedOptions(options.newton);
  return refused.empty() || newton.empty() ? refused + newton : refused + "; " + newton;
}

bool Integrator::Schedule(const std::string& path, double t, double value) {
  if (m_fs.NeedsBuild() && !m_fs.Build(Flowsheet::kBuildRounds, "a step scheduled").ok) {
    m_report.message = "cannot step " + path + ": the flowsheet does not build";
    return false;
  }
  return m_schedule->Add(m_fs, onItsBuild() ? m_system.get() : nullptr, path, t, t, value, false, m_t,
                         m_report.message);
}

bool Integrator::Ramp(const std::string& path, double t0, double t1, double value) {
  if (m_fs.NeedsBuild() && !m_fs.Build(Flowsheet::kBuildRounds, "a ramp scheduled").ok) {
    m_report.message = "cannot ramp " + path + ": the flowsheet does not build";
    return false;
  }
  return m_schedule->Add(m_fs, onItsBuild() ? m_system.get() : nullptr, path, t0, t1, value, true, m_t,
                         m_report.message);
}

void Integrator::ClearSchedule() {
  // A ramp stopped half-way changes the input's slope: the run restarts.
  if (!m_schedule->Ramps().Empty()) m_restartDue = m_scheduleRestart = true;
  m_schedule->Clear();
}

bool Integrator::fail(const std::string& message) {
  m_report.ok = false;
  m_report.message = message + " (last good time " + ShownNumber(m_t) + ")";
  m_report.time = m_t;
  SetTime(m_t);
  SetSolutionMode(1);
  return false;
}

void Integrator::addOwn(const NewtonReport& n, const Assembly::Evaluations& settled) {
  for (IntegrationReport* r : {&m_report, &m_ownCounts}) {
    addCounts(*r, n);
    r->residualCalls += settled.residuals;
    r->jacobianCalls += settled.jacobians;
  }
}

void Integrator::settle() {
  std::vector<double> x = m_system->Values();
  addOwn(NewtonReport{}, m_system->SettleOwnOutputs(x));
}

std::vector<double> Integrator::residualsNow() {
  std::vector<double> x = m_system->Values(), f(static_cast<size_t>(m_system->Equations()));
  m_system->Residuals(x.data(), f.data());
  return f;
}

std::vector<double> Integrator::givenNow() const {
  const std::vector<ZQ_VarParam*>& read = m_system->ReadValues();
  std::vector<double> v(read.size());
  for (size_t k = 0; k < read.size(); ++k) v[k] = read[k]->Value();
  return v;
}

std::vector<double> Integrator::unreadNow() const {
  std::vector<double> v(m_unreadChecked.size());
  for (size_t k = 0; k < m_unreadChecked.size(); ++k) v[k] = m_unreadChecked[k]->Value();
  return v;
}

std::vector<ZQ_VarParam*> Integrator::steppedGiven() const {
  std::vector<ZQ_VarParam*> stepped;
  const std::vector<ZQ_VarParam*>& read = m_system->ReadValues();
  const std::vector<double> given = givenNow();
  for (size_t k = 0; k < read.size() && k < m_given.size() && k < given.size(); ++k)
    if (GivenChanged(given[k], m_given[k])) stepped.push_back(read[k]);
  return stepped;
}

void Integrator::keepPoint(bool alongside, bool recorded, bool bends) {
  // The delays' operands are noted by an evaluation at the point; a system
  // without delays needs none after the first.
  if (m_t == 0.0 || !m_delays->Empty()) {
    residualsNow();
    // The run's start has no past: its consistent point replaces the
    // initialisation's, unless the run begins with a step of an input,
    // whose earlier side is the initialisation's.
    const bool later = m_t > 0.0 || m_stepAtStart;
    m_delays->Record(m_t, alongside && later, bends && alongside && later);
  }
  if (recorded) m_recording->Sample(m_t, alongside);
}

bool Integrator::Start() {
  m_report = IntegrationReport{};
  m_started = false;
  m_ida.reset();
  m_euler.reset();
  // This run answers the delays from now on, with a fresh history.
  m_delays.reset();
  m_delays = std::make_unique<DelayHistory>(m_fs);
  m_t = 0.0;
  SetTime(0.0);
  SetSolutionMode(1);
  // Tolerances no step meets are the caller's mistake, named before any work.
  if (const std::string refused = RefusedOptions(m_opt); !refused.empty())
    return fail("the run's options cannot be used: " + refused);
  if (m_fs.NeedsBuild()) {
    BuildResult b = m_fs.Build(Flowsheet::kBuildRounds, "another run's start");
    if (!b.ok) return fail(b.error);
  }
  m_takenUpAtStart = m_fs.TakenUpByBuilds().size();
  // A steady solve that failed before the start left its iterate as the
  // start's guess, as any values given: the run starts from them.
  m_fs.ForgetFailedSolve();
  // A build may have made the recorded members anew.
  if (std::string error; !m_recording->Refind(m_fs, error)) return fail(error);
  // The start is the first point of the run: converged to within the
  // run's own tolerance of each unknown, or the first step's error test
  // takes the rest of Newton's convergence for local error, at any step
  // (a steady start of a gas pipe, converged to 1e-8, at relTol 1e-10).
  NewtonOptions newton = m_opt.newton;
  newton.stepTolerance = std::min(newton.stepTolerance, m_opt.relTol);
  newton.pinHeld = false;
  const InitialisationResult init =
      SolveInitialisation(m_fs, m_opt.start == IntegrationOptions::Start::Steady, newton);
  addOwn(init.newton, init.settled);
  if (!init.ok) return fail(init.message);

  m_system = std::make_unique<Assembly>(m_fs, Phase::Step);
  if (!m_system->Assemble()) return fail(m_system->Error());
  if (std::string error; !m_schedule->Arm(m_fs, *m_system, error)) return fail(error);
  m_report.states = static_cast<int>(m_system->States().size());
  m_report.unknowns = m_system->Size();
  m_system->SetFormula(0.0, std::vector<double>(m_system->States().size(), 0.0));
  m_euler = std::make_unique<BackwardEuler>(*m_system, m_opt.newton.minRcond);
  m_fixedStep = 0.0;
  m_startResiduals = residualsNow();
  m_given = givenNow();
  m_unreadChecked.assign(m_system->UnreadChecked().begin(), m_system->UnreadChecked().end());
  m_unreadChecked.insert(m_unreadChecked.end(), m_system->UnreadCheckedParameters().begin(),
                         m_system->UnreadCheckedParameters().end());
  m_unreadGiven = unreadNow();
  m_conditions = m_system->ConditionStates();
  m_stuckSwitches = 0;
  m_switched = false;
  m_restartDue = false;
  m_scheduleRestart = false;
  m_bendRestart = false;
  m_delayStepped = false;
  m_holdPending = false;
  m_recording->Clear();
  keepPoint();
  m_ownCounts = m_report;
  if (m_opt.method == IntegrationOptions::Method::Bdf && m_system->Size() > 0) {
    m_ida = std::make_unique<IdaAdapter>(*m_system);
    m_ida->SetDelays(m_delays.get());
    m_ida->SetRamps(&m_schedule->Ramps());
    m_ida->SetFreshStart([this] { return WalkAfterStep(m_fs, *m_system, steppedGiven()); });
    IdaSettings s;
    s.relTol = m_opt.relTol;
    s.absTol = m_opt.absTol;
    s.minStep = m_opt.minStep;
    s.maxStep = m_opt.maxStep;
    s.firstStep = m_opt.step;
    s.maxOrder = std::clamp(m_opt.maxOrder, 1, kMaxOrder);
    s.crossingOnWholeSystem = m_opt.crossingOnWholeSystem;
    if (std::string error; !m_ida->Create(0.0, s, error)) return fail(error);
  }
  m_system->Compact();
  // What the steps read is all made now (the objects' records and tables,
  // the step system's arrays, IDA's vectors): on a large system, onto huge
  // pages beside the run (zek_huge_pages.h).
  if (m_system->Size() >= kHugePageUnknowns) HeapOnHugePagesBeside();
  m_started = true;
  m_report.ok = true;
  return true;
}

std::string Integrator::builtAnew() const {
  const std::vector<Flowsheet::TakenUp>& builds = m_fs.TakenUpByBuilds();
  if (builds.size() <= m_takenUpAtStart) return {};
  std::vector<std::string> by, what;
  auto add = [](std::vector<std::string>& list, const std::string& s) {
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
  };
  for (size_t k = m_takenUpAtStart; k < builds.size(); ++k) {
    add(by, builds[k].by.empty() ? "Flowsheet::Build" : builds[k].by);
    for (const std::string& w : builds[k].what) add(what, w);
  }
  std::string who, changes;
  for (size_t k = 0; k < by.size(); ++k) who += (k == 0 ? "" : k + 1 == by.size() ? " and " : ", ") + by[k];
  for (size_t k = 0; k < what.size() && k < 10; ++k) changes += (k ? ", " : "") + what[k];
  if (what.size() > 10) changes += " and " + std::to_string(what.size() - 10) + " more";
  return who + " built the flowsheet anew since the run started, taking up what only a build takes up (" + changes +
         "): the run holds the structure it started on, which that build replaced; start a new run (Start), which "
         "starts on the flowsheet as built";
}

void Integrator::putBackFailedSolve() {
  // A steady solve on this run's flowsheet that failed since the last
  // output left its iterate on the run's unknowns, the states among
  // them: no point of the run, nor one the user gave.  What it moved and
  // nothing set since goes back to the point the solve began from, and
  // the run goes on from there as if no solve had been made.
  if (onItsBuild() && m_fs.FailedSolveStands()) m_fs.PutBackFailedSolve();
}

bool Integrator::IntegrateTo(double tEnd) {
  if (!m_started && !Start()) return false;
  // A build since the start that took up a change only a build takes up
  // (a steady solve's, on the flowsheet of this run): the run's rows,
  // cells and objects are those of the structure it replaced, and none
  // is read again, at every call until a new run starts.
  if (const std::string anew = builtAnew(); !anew.empty()) return fail("at t = " + ShownNumber(m_t) + ", " + anew);
  if (!(tEnd >= m_t)) return fail("cannot integrate back to t = " + ShownNumber(tEnd));
  // A value set since the last output time at a path the flowsheet does
  // not hold (a name no model of it has) waits for a build, which a run
  // under way never makes: named, rather than left untaken.
  if (const std::vector<std::string> unplaced = m_fs.DropUnplaced(); !unplaced.empty()) {
    std::string paths;
    for (const std::string& p : unplaced) paths += (paths.empty() ? "" : ", ") + p;
    return fail("at t = " + ShownNumber(m_t) + ", values set since the last output time at paths the run does not hold (" +
                paths + "): set them where its models hold them, or build the flowsheet and start a new run");
  }
  // A change only a build takes up (a specification, an option, an object
  // or a connection) leaves the run on the structure it started on: named,
  // at every call until a new run starts on the flowsheet built anew.
  if (const std::vector<std::string>& reshaped = m_fs.ReshapedSinceBuild(); !reshaped.empty()) {
    std::string what;
    for (size_t k = 0; k < reshaped.size() && k < 10; ++k) what += (k ? ", " : "") + reshaped[k];
    if (reshaped.size() > 10) what += " and " + std::to_string(reshaped.size() - 10) + " more";
    return fail("at t = " + ShownNumber(m_t) + ", the flowsheet changed since the run started in what only a build takes up (" +
                what + "): a run takes changed values of its given variables and real parameters; start a new run, "
                "which builds the flowsheet anew");
  }
  putBackFailedSolve();
  m_callEnd = tEnd;
  if (m_opt.method == IntegrationOptions::Method::FixedEuler && m_fixedStep <= 0.0)
    m_fixedStep = m_opt.step > 0.0 ? m_opt.step : std::max((tEnd - m_t) * 1e-3, m_opt.minStep);
  // A value the caller changed since the last call is a step of that
  // input, even where a ramp of the schedule begins or ends at this very
  // time (the ramp's own change there leaves what integrates it smooth):
  // told apart before the schedule moves anything.
  m_changedByCaller = !steppedGiven().empty();
  // Stretch by stretch between the schedule's breakpoints: each ends
  // exactly at one (IDA's stop time), where the changes due are taken and
  // the next stretch restarts.
  for (;;) {
    std::vector<int> begun;
    takeSchedule(begun);
    if (!checkChangedGiven() || !checkRampEnds(begun)) return false;
    const double to = std::min(tEnd, m_schedule->Next(m_t));
    const bool ok = advance(to);
    m_changedByCaller = false;
    if (!ok) return false;
    if (to >= tEnd) break;
  }
  m_report.ok = true;
  m_report.message.clear();
  m_report.time = m_t;
  return true;
}

void Integrator::takeSchedule(std::vector<int>& begun) {
  m_scheduleStepped = false;
  if (m_schedule->Empty()) return;
  InputSchedule::Taken taken = m_schedule->Take(m_t);
  m_scheduleStepped = taken.stepped;
  // The input's slope jumps where a ramp begins or ends: IDA's history
  // belongs to the old one.
  if (taken.slopeChanged) m_restartDue = true;
  // A step of an input bends the histories of what integrates it; a ramp
  // that begins or ends leaves them smooth.
  if (taken.stepped) m_bendRestart = true;
  m_scheduleRestart = m_scheduleRestart || taken.slopeChanged || taken.stepped;
  begun = std::move(taken.begun);
}

bool Integrator::checkRampEnds(const std::vector<int>& begun) {
  if (begun.empty()) return true;
  // The values the ramps end at are checked before they begin, all
  // together, so that the run never reaches a value that cannot be: a
  // value between two within a variable's range is within it too.
  m_schedule->RampsToEnd();
  const bool ok = m_system->CheckGiven();
  m_schedule->RampsAt(m_t);
  if (ok) return true;
  std::string ramps;
  for (int k : begun) ramps += (ramps.empty() ? "" : ", ") + m_schedule->Describe(k);
  return fail("at t = " + ShownNumber(m_t) + ", the values the ramps under way end at (" + ramps +
              ") cannot be: " + m_system->Error() + "\nramp to values within these ranges");
}

bool Integrator::checkChangedGiven() {
  // Given values changed since the last output time pass the checks they
  // passed at the start, before any step is taken from them: a run would
  // otherwise carry a negative feed or a vessel of no size on to its end,
  // or stop later on a state they made, naming neither.
  // Every value the start's check weighed: those the rows read, and those
  // no row reads whose kind sets their range (a feed's temperature where
  // the model takes its enthalpy), which a fresh start refuses as well.
  // Compared with the values as the last stretch left them, by number:
  // names are made only for a check that fails.
  const std::vector<double> given = givenNow(), unread = unreadNow();
  bool any = false;
  for (size_t k = 0; k < given.size() && k < m_given.size() && !any; ++k) any = GivenChanged(given[k], m_given[k]);
  for (size_t k = 0; k < unread.size() && k < m_unreadGiven.size() && !any; ++k) any = GivenChanged(unread[k], m_unreadGiven[k]);
  if (!any || m_system->CheckGiven()) return true;
  std::string changed;
  const std::vector<ZQ_VarParam*>& read = m_system->ReadValues();
  for (size_t k = 0; k < read.size() && k < m_given.size() && k < given.size(); ++k)
    if (GivenChanged(given[k], m_given[k])) changed += (changed.empty() ? "" : ", ") + read[k]->PathName();
  for (size_t k = 0; k < unread.size() && k < m_unreadGiven.size(); ++k)
    if (GivenChanged(unread[k], m_unreadGiven[k])) changed += (changed.empty() ? "" : ", ") + m_unreadChecked[k]->PathName();
  const std::string since = m_scheduleStepped ? "since the last output time or by the schedule" : "since the last output time";
  return fail("at t = " + ShownNumber(m_t) + ", given values changed " + since + " (" + changed +
              ") cannot be: " + m_system->Error() + "\ngive values within these ranges before the run goes on");
}

bool Integrator::advance(double tEnd) {
  const bool fixed = m_opt.method == IntegrationOptions::Method::FixedEuler;
  // A system without unknowns has nothing to integrate.
  const bool ok = m_ida ? integrateIda(tEnd) : !fixed || integrateFixed(tEnd);
  if (!ok) return false;
  m_t = tEnd;
  SetTime(m_t);
  if (!m_ida) m_schedule->RampsAt(m_t);
  // A run that reaches a state no model can be in (a gas past its choke,
  // vapour out of a full stage) has no answer from there on.
  if (const std::string why = RefusedRunState(m_fs, *m_system); !why.empty())
    return stateStop("at t = " + ShownNumber(m_t) + " ", why);
  if (!m_ida && !fixed) m_recording->Sample(m_t);
  // What the next stretch compares with to find inputs changed in between.
  m_startResiduals = residualsNow();
  m_given = givenNow();
  m_unreadGiven = unreadNow();
  return true;
}

bool Integrator::integrateFixed(double tEnd) {
  const double eps = 1e-12 * std::max(1.0, std::fabs(tEnd));
  while (tEnd - m_t > eps) {
    double h = std::min(m_fixedStep, tEnd - m_t);
    // A last step of almost the whole remainder takes all of it.
    if (tEnd - m_t - h < eps) h = tEnd - m_t;
    NewtonReport r;
    Assembly::Evaluations settled;
    // The step's equations hold at its end: the ramps' values there.
    m_schedule->RampsAt(m_t + h);
    const bool ok = m_euler->Step(m_t, h, m_opt.newton, r, settled);
    addOwn(r, settled);
    if (!ok) {
      m_schedule->RampsAt(m_t);
      ++m_report.rejected;
      ++m_report.newtonFailures;
      return stop("the step of " + ShownNumber(h) + " failed: " + r.message);
    }
    m_t += h;
    ++m_report.steps;
    if (!refusedWithin(m_t - h)) return false;
    keepPoint();
    m_conditions = m_system->ConditionStates();
  }
  return true;
}

void Integrator::countIda() {
  const IdaCounts c = m_ida->Total();
  const IntegrationReport& s = m_ownCounts;
  m_report.steps = static_cast<int>(c.steps);
  m_report.rejected = static_cast<int>(c.errorTestFailures + c.convergenceFailures);
  m_report.newtonFailures = static_cast<int>(c.convergenceFailures);
  m_report.newtonIterations = s.newtonIterations + static_cast<int>(c.iterations);
  m_report.residualCalls = s.residualCalls + static_cast<int>(c.residuals);
  m_report.jacobianCalls = s.jacobianCalls + static_cast<int>(c.jacobians);
  m_report.analyses = s.analyses + (c.setups > 0 ? 1 : 0);
  m_report.factorisations = s.factorisations + static_cast<int>(c.setups);
  m_report.refactorisations = s.refactorisations;
  const IdaAdapter::CrossingCounts& x = m_ida->Crossings();
  m_report.crossingPoints = static_cast<int>(x.points);
  m_report.crossingWholePoints = static_cast<int>(x.whole);
  m_report.crossingSeconds = x.seconds;
}

std::vector<char> Integrator::conditionsAhead(const std::vector<char>& switched) {
  // Along the states' derivatives a little way on; the algebraic unknowns,
  // whose slopes no restart gives, stay.
  const double span = m_opt.switchTolerance * std::max(1.0, std::fabs(m_t));
  std::vector<double> here(static_cast<size_t>(m_system->Conditions())), there(here.size());
  m_system->ConditionMargins(here.data());
  std::vector<double> back = m_system->Values(), ahead = back;
  for (const auto& st : m_system->States())
    if (st.valueColumn >= 0 && st.derivativeColumn >= 0)
      ahead[static_cast<size_t>(st.valueColumn)] += span * ahead[static_cast<size_t>(st.derivativeColumn)];
  m_system->SetValues(ahead.data());
  std::vector<char> states = m_system->ConditionStates();
  m_system->ConditionMargins(there.data());
  m_system->SetValues(back.data());
  // A condition just switched sits on its boundary, where its state is
  // round-off: what counts is whether its new branches move its margin
  // back the way it came.
  for (size_t k = 0; k < states.size() && k < switched.size(); ++k) {
    if (!switched[k]) continue;
    const double came = m_conditions[k] ? 1.0 : -1.0;
    states[k] = (there[k] - here[k]) * came < 0.0 ? !m_conditions[k] : m_conditions[k];
  }
  return states;
}

std::vector<char> Integrator::keptAtZero(std::vector<char> now, double span) {
  // A margin that sits at 0 and goes nowhere (a pipe at rest between
  // equal pressures, whose flow is round-off) changes sign with every
  // evaluation: its condition switched on that would turn the branches
  // back and forth without progress.  Where both branches' laws meet at
  // the margin's 0 (the flow's law either way gives no flow at no drop)
  // either is right there; the one held stays until the margin leaves
  // its round-off.
  if (now.size() != m_conditions.size() || now == m_conditions) return now;
  std::vector<double> here(now.size()), there(now.size()), band;
  m_system->ConditionMargins(here.data());
  m_ida->ConditionBands(band);
  if (band.size() != now.size()) return now;
  bool near = false;
  for (size_t k = 0; k < now.size(); ++k) near = near || (now[k] != m_conditions[k] && std::fabs(here[k]) < band[k]);
  if (!near) return now;
  m_ida->Along(m_t, span);
  m_system->ConditionMargins(there.data());
  m_ida->Along(m_t, 0.0);
  for (size_t k = 0; k < now.size(); ++k)
    if (now[k] != m_conditions[k] && std::fabs(here[k]) < band[k] && std::fabs(there[k]) < band[k])
      now[k] = m_conditions[k];
  return now;
}

bool Integrator::restart(double tEnd, const std::vector<char>& before) {
  m_restartDue = false;
  // The conditions this point switched lie on their boundary, where the
  // consistent point's margin is round-off: they keep their new branches
  // unless those drive them straight back.
  std::vector<char> switched(m_conditions.size(), 0);
  for (size_t k = 0; k < switched.size() && k < before.size(); ++k) switched[k] = m_conditions[k] != before[k];
  // The consistent point may lie on other branches than those it was made
  // on, or the new branches may drive a condition straight back: the
  // point is made again on the branches found, until they stay.
  // Where the point before a given value's change holds a branch the new
  // value leaves (a pipe at rest, on its forward branches, whose ends'
  // pressures now drive it backwards), no consistent point lies on the
  // branches held: the models the change reaches start again from their
  // new inputs (their start walk, as a steady solve's), once, and where
  // that point lies on other branches the restart is made on those.
  // Where it does not (the models that change hold states, which that
  // walk leaves as they stand), those models walk too, their states held
  // at their values and their algebraic unknowns started from their
  // statements given those states, and where that point lies on other
  // branches the restart is made from there, on those.  On the branches
  // held a walk finds no more than IDA's search where no branch switched:
  // a root on another branch of an equation without conditions (past a
  // fold) is no point the run reaches.  At a switch the restart is made
  // from the walked point on the branches held too: the new branches'
  // laws move at once what they give (a pipe's end point, which holds
  // nothing, turned to the liquid entering there 96 K hotter), and IDA's
  // search from the point before the switch, linearised across that
  // jump, took a flash's K values below 0.  A pipe at rest whose ends'
  // pressures now drive it backwards: from rest along its forward
  // branches IDA's Newton iteration follows the laminar slope to a flow
  // far past the reversed one, its points' Reynolds numbers some -1e8,
  // where the march of its start shoots the reversed flow on the
  // pressures.
  // Where no consistent point is found from there either, the restart is
  // made again as it was first, and its failure stands as it was.
  bool walked = false;
  struct Before {
    KeptBranches kept;
    std::vector<char> switched;
    int switches = 0;
    double lastSwitchTime = 0.0;
    std::string lastSwitch;
  };
  std::optional<Before> statesWalked;
  for (;;) {
    m_system->HoldBranches(&m_conditions);
    settle();
    std::string error;
    // After a switch that changes algebraic laws alone the new laws move
    // the unknowns they give at once, as an input's slope does at a
    // breakpoint (zek_ida.h); one that changes a balance too changes the
    // states' rates, which the consistent start settles.
    bool afterSwitch = std::find(switched.begin(), switched.end(), 1) != switched.end();
    if (afterSwitch && !m_scheduleRestart && before.size() == m_conditions.size())
      afterSwitch = m_ida->AlgebraicSlopesSwitch(before, m_conditions);
    // A ramp's end or start alone (or a delayed bend's arrival), nothing
    // stepped, no delayed step arrived and no branch switched, bends an
    // input's slope and leaves every unknown continuous.
    const bool smooth = m_scheduleRestart && !m_bendRestart && !m_delayStepped &&
                        std::find(switched.begin(), switched.end(), 1) == switched.end();
    const bool ok = m_ida->Restart(m_t, tEnd, error, m_scheduleRestart || afterSwitch, smooth);
    countIda();
    if (!ok && statesWalked) {
      takeBack(std::move(statesWalked->kept));
      switched = std::move(statesWalked->switched);
      m_report.switches = statesWalked->switches;
      m_report.lastSwitchTime = statesWalked->lastSwitchTime;
      m_report.lastSwitch = std::move(statesWalked->lastSwitch);
      statesWalked.reset();
      continue;
    }
    if (!ok && !walked) {
      walked = true;
      const std::vector<double> back = m_system->Values();
      m_system->HoldBranches(nullptr);
      std::vector<char> now;
      if (WalkAfterStep(m_fs, *m_system, steppedGiven())) now = m_system->ConditionStates();
      if (!now.empty() && now != m_conditions) {
        if (!noteSwitch(now)) return false;
        continue;
      }
      m_system->SetValues(back.data());
      statesWalked = Before{keepBranches(), switched, m_report.switches, m_report.lastSwitchTime, m_report.lastSwitch};
      if (WalkAfterStep(m_fs, *m_system, steppedGiven(), true)) {
        now = m_system->ConditionStates();
        if (now != m_conditions) {
          if (!noteSwitch(now)) return false;
          continue;
        }
        // At a switch the branches held are the new ones, and what they
        // move at once (a point that holds nothing taking what now enters
        // it) the walk starts from their own statements: the restart is
        // made from that point, on those branches.
        if (std::find(switched.begin(), switched.end(), 1) != switched.end()) continue;
      }
      statesWalked.reset();
      m_system->SetValues(back.data());
      m_system->HoldBranches(&m_conditions);
    }
    if (!ok) {
      // IDA's words on a consistent start it did not find name nothing:
      // its first Newton iteration, replayed, says where it went wrong.
      m_ida->Diagnose(true, m_t, tEnd);
      // A holder run dry or filled past its top names the flows that did it.
      if (const std::string holder = m_ida->HolderStopNote(); !holder.empty())
        return holderStop("at t = " + ShownNumber(m_t) + " " + holder + "; the restart there failed");
      if (const std::string& past = m_ida->PastSignNote(); !past.empty())
        return stop("at t = " + ShownNumber(m_t) + " no consistent point lies within the range the run keeps to: " + past +
                    "; the restart there failed: " + withRefusal(error));
      const std::string limit = m_ida->RefusalNote().empty() ? limitNote() : "";
      if (!limit.empty())
        return stop("at t = " + ShownNumber(m_t) + " " + limit + "; the restart there failed: " + withRefusal(error));
      return stop("the restart at t = " + ShownNumber(m_t) + " failed: " + restartFailure(error));
    }
    std::vector<char> now = keptAtZero(m_system->ConditionStates(), tEnd - m_t);
    for (size_t k = 0; k < now.size() && k < switched.size(); ++k)
      if (switched[k]) now[k] = m_conditions[k];
    if (now == m_conditions) now = keptAtZero(conditionsAhead(switched), tEnd - m_t);
    if (now == m_conditions) break;
    for (size_t k = 0; k < now.size() && k < switched.size(); ++k)
      switched[k] = switched[k] || now[k] != m_conditions[k];
    if (!noteSwitch(now)) return false;
  }
  // The consistent point follows the one the switch was found at, at the
  // same time: the series show both sides of the switch.  A structure of
  // higher index has no such point (its first step makes the unknowns it
  // leaves open consistent), and the values as they stand are not one: the
  // delays alone take the other side of an input's step there.
  // Where an input's step restarted the run, the operands' slopes may
  // jump (DelayHistory::Record); a delayed step's or bend's arrival makes
  // no bend of its own, or each arrival would bring another.
  keepPoint(true, m_ida->StartsConsistent(), m_bendRestart);
  m_scheduleRestart = false;
  m_bendRestart = false;
  m_delayStepped = false;
  return true;
}

bool Integrator::integrateIda(double tEnd) {
  const double eps = 1e-12 * std::max(1.0, std::fabs(tEnd));
  // A step is solved on the branches of the point it starts from; where a
  // margin changes sign IDA stops at its root, and the run goes on from
  // there on the branches the values give.  Between calls the values
  // decide, as in any other solve.
  struct Held {
    Assembly& system;
    ~Held() { system.HoldBranches(nullptr); }
  } held{*m_system};
  // The steps are at mode 2 and start with the procedures' own outputs at
  // that mode: a change of branch there (at the first step), an input
  // changed since the last call, or a switch at the end of the last one
  // asks for a restart.
  m_stepAtStart = m_t == 0.0 && residualsNow() != m_startResiduals;
  SetSolutionMode(2);
  SetTime(m_t);
  // An input changed since the last call shows in the residuals at the
  // values the last call ended on, before the own outputs are settled:
  // settled again at an unchanged point they move by round-off alone
  // (a duty ramped beside the flow), which is no change of input, and a
  // restart there would begin IDA's history anew within a ramp.
  const bool inputsChanged = residualsNow() != m_startResiduals;
  settle();
  const std::vector<char> before = m_conditions, now = m_system->ConditionStates();
  if (now != m_conditions) {
    if (!noteSwitch(now)) return false;
    m_restartDue = true;
  }
  if (inputsChanged || m_delays->OperandsChanged()) m_restartDue = true;
  // A change between calls bends the histories too, unless it is a ramp's
  // own at one of its ends (to round-off), which leaves them smooth.
  if ((inputsChanged || m_delays->OperandsChanged()) && (!(m_scheduleRestart && !m_scheduleStepped) || m_changedByCaller))
    m_bendRestart = true;
  if (tEnd - m_t <= eps) return true;
  if (m_restartDue && !restart(tEnd, m_switchedFrom.empty() ? before : m_switchedFrom)) return false;
  m_switchedFrom.clear();
  m_system->HoldBranches(&m_conditions);
  for (;;) {
    // IDA stops within what the call counts as tEnd reached.  Stopped at
    // tEnd itself,
    // a last step that the sum of equal steps ends a little short of (by
    // more than IDA's round-off but less than eps) leaves IDA a sliver of a
    // step to take first in the next call, which no structure of higher
    // index solves.
    double reached = m_t;
    const double from = m_t;
    const int flag = m_ida->Step(tEnd - 0.5 * eps, reached);
    countIda();
    if (flag < 0) {
      // A condition whose margin stands at 0 where the step begins and
      // that IDA's slopes carry across (a flow at rest that turns) has no
      // root to stop at: the step past it is solved on the branches it
      // begins on, whose forms may have no answer beyond (a magnitude
      // that would go below 0), and fails.  The branches are those just
      // ahead along the slopes, the algebraic unknowns' too; once at a
      // point.  A flow that cannot reverse come to rest is no such
      // condition: its range ends there (idaFailed names it).
      if (!m_holdPending && m_t != m_switchedAheadAt &&
          !m_ida->FlowTurning(m_opt.switchTolerance * std::max(1.0, std::fabs(m_t)))) {
        m_ida->Along(m_t, m_opt.switchTolerance * std::max(1.0, std::fabs(m_t)));
        const std::vector<char> ahead = m_system->ConditionStates();
        m_ida->At(m_t);
        if (ahead != m_conditions) {
          m_switchedAheadAt = m_t;
          const std::vector<char> from = m_conditions;
          if (!noteSwitch(ahead)) return false;
          // The branches ahead continue the ones before through the
          // margin (a flow's law through zero): the algebraic unknowns
          // start on the equations' slopes there, as at a breakpoint, not
          // level, which IDA's first step would take for error (a pipe's
          // flow at rest follows the pressures' difference steeply).
          m_scheduleRestart = true;
          if (!restart(tEnd, from)) return false;
          continue;
        }
      }
      // In a structure of higher index the unknowns no consistent start
      // determines (a vessel's outflows at its held level and pressure)
      // jump where a law the equations clip without a run-time condition
      // turns (a liquid's end in its flash): the states' slopes kink
      // there, IDA's steps shrink onto the kink, and over steps that
      // short the Newton test, which weighs those unknowns by the step,
      // no longer holds them (a tank's product volume at -4000 m3/kmol).
      // IDA starts again there, once at a point, as at a root: from the
      // point made consistent on the states, its history begun anew.
      if (!m_holdPending && m_ida->Index() != 1 && m_t != m_restartedAfterFailureAt) {
        m_restartedAfterFailureAt = m_t;
        m_ida->At(m_t);
        // The same equations and inputs go on from a point of the run: the
        // round-off floor the bounds allow stays the longest step's since
        // they changed, not the short one the failures left (IdaAdapter::Resume).
        m_ida->Resume(true);
        const bool resumed = restart(tEnd, m_conditions);
        m_ida->Resume(false);
        if (!resumed) return false;
        continue;
      }
      // What is left of a stretch that ends at a breakpoint within the
      // call may be shorter than any step a structure of higher index
      // solves (its unknowns no consistent start determines come out of
      // the Newton test divided by the step) and shorter than the states
      // can tell apart: no state would move by more than its tolerance
      // along its slope to its end, as close as IDA's own error test holds
      // it.  The states are held there, and the run goes on from the
      // breakpoint as from any other, by a restart (its partial start, and
      // the models without states started anew where that does not
      // converge): a furnace whose feed and duty are ramped to 0 together
      // passes from its design state to its subcooled feed in the ramp's
      // last 5e-11 h, where its balance holds EPS of feed.  Held, not
      // carried along their slopes, they keep the constraints their held
      // levels set as the last point met them.
      if (m_ida->Index() != 1 && m_schedule->Next(m_t) <= tEnd && tEnd < m_callEnd &&
          m_ida->StatesSpan(tEnd - m_t) >= tEnd - m_t) {
        m_ida->HoldStates(m_t, tEnd - m_t);
        m_t = tEnd;
        m_restartDue = true;
        m_holdPending = false;
        break;
      }
      if (m_holdPending) return heldFailed();
      // Within a stretch, where no breakpoint is near, a structure of
      // index 2 may meet the same: a model without states crosses a change
      // of its state within a span far below the model's times (a furnace
      // whose feed and duty are ramped up together from 0 passes from its
      // subcooled feed to its design state within the ramp's first 5e-11
      // h, its balance holding EPS of feed below it), IDA's steps shrink
      // onto the crossing, and over steps that short the outflows a drum
      // and a reboiler hold at their levels come out of the iterations at
      // their Newton error in the states over the step (a reflux of
      // 13,800 kmol/h after a step of 7.6e-12 h, then -6.9, refused).
      // Over the span along which no state moves by more than its
      // tolerance, holding the states errs no more than a step IDA takes:
      // held there, longer than the steps that failed, the run restarts
      // (the partial start at the held states, the models without states
      // started anew where it does not converge), as a restart of index 2
      // is consistent.  Only where no state stands at a limit of its range
      // and no holder ran dry, and only if IDA's own steps from the held
      // point cover as long a span again (or reach the stretch's end, or a
      // breakpoint the rule above reaches): where they fail before, the
      // trouble is no crossing but the end of the model's range (a drum
      // held at its level with its feed cut, whose vapour would enter; a
      // reboiler that would take its bottoms in), and the run goes back to
      // where it first failed and stops there, as without the hold, its
      // series as they were.  Not with delays, whose history keeps every
      // point.
      if (!m_holdPending && m_ida->Index() == 2 && m_delays->Empty() && !m_ida->RefusedHolder()) {
        const double span = m_ida->StatesSpan(tEnd - m_t);
        if (span > std::fabs(m_ida->LastStep()) && span < tEnd - m_t - eps && !m_ida->StateAtLimit(span)) {
          const IntegrationReport running = m_report;
          idaFailed(flag);
          m_held = HeldPoint{keepBranches(), m_report, m_t, std::min(m_t + 2.0 * span, tEnd)};
          m_report = running;
          SetSolutionMode(2);
          m_ida->HoldStates(m_t, span);
          m_t += span;
          m_holdPending = true;
          m_ida->Resume(true);  // the same equations and inputs, as above
          const bool resumed = restart(tEnd, m_conditions);
          m_ida->Resume(false);
          if (!resumed) return heldFailed();
          continue;
        }
      }
      return idaFailed(flag);
    }
    m_t = tEnd - reached <= eps ? tEnd : reached;
    if (m_holdPending && m_t >= m_held.until) m_holdPending = false;
    if (!refusedWithin(from)) return false;
    // A holder run dry or filled past a limit IDA keeps as a sign stops
    // where it is reached, as one past a bound of the host's own does.
    if (const std::string past = m_ida->SignPassedNote(m_t, tEnd - m_t); !past.empty()) {
      SetTime(m_t);
      return holderStop("at t = " + ShownNumber(m_t) + " " + past);
    }
    // A delayed step arrives at this root (its point is kept on the
    // earlier side, its restart takes the later).
    const std::vector<int> found = flag == IDA_ROOT_RETURN ? m_ida->RootsFound() : std::vector<int>{};
    const double ahead = std::max(std::fabs(m_ida->LastStep()), tEnd - m_t);
    std::vector<char> changed = keptAtZero(m_system->ConditionStates(), ahead);
    // A root whose margin crosses into the side of the branch held (IDA's
    // direction of the crossing) changes nothing: the margin began on the
    // other side, where the restart that took the branch left it (a
    // consistent point is one to the restart's tolerance, and a condition
    // the restart switched keeps its new branch there unless that drives
    // it straight back), and has come back through 0, where a strict
    // comparison still reads the branch it has left.  A stirred tank held
    // at its level and pressure under "Vapor-Liquid-Liquid", cooled at
    // once, restarted on the toluene's liquid's return with that liquid's
    // share at -5.8e-10; the root where the share rose through 0 turned the
    // branch back to the liquid absent, on which the run cooled the tank to
    // 82 C with vapour in it, 2.4 K below the heteroazeotrope, its stability
    // saying the liquid stood, and every step restarted on the liquid and
    // failed (its share below its bound at each cut) before turning back:
    // 6,367 steps and 62,428 rejected at relTol 1e-6, 128 and 8 now, and
    // at relTol 1e-9 and 1e-10 (stepped) and 3e-5 and 3e-6 (ramped) the run
    // stopped.  No run of the test programs but this tank's changes (at relTol
    // 1e-8 by a few steps fewer).
    // A condition whose root crosses back into the side of its branch
    // held keeps that branch.
    auto heldBack = [&](size_t k) {
      return k < found.size() && found[k] != 0 && (found[k] > 0) == (m_conditions[k] != 0);
    };
    for (size_t k = 0; k < found.size() && k < changed.size(); ++k)
      if (heldBack(k)) changed[k] = m_conditions[k];
    // The conditions' branches just past the root, within IDA's own
    // tolerance of it (`past`), IDA's interpolant left there; none where
    // the step ends at the root.
    auto justPast = [&](double& past) -> std::optional<std::vector<char>> {
      past = std::min(m_ida->StepEnd(), m_t + m_ida->RootTolerance());
      if (!(past > m_t) || !m_ida->At(past)) return std::nullopt;
      const double was = m_t;
      m_t = past;
      std::vector<char> states = keptAtZero(m_system->ConditionStates(), ahead);
      m_t = was;
      return states;
    };
    bool movedPast = false;
    if (flag == IDA_ROOT_RETURN && changed == m_conditions) {
      // A margin exactly 0 at the root (IDA's iteration meets it in
      // round-off) leaves a strict comparison on its old side: the
      // branches are those just past it, within IDA's own tolerance.
      double past = m_t;
      if (const std::optional<std::vector<char>> states = justPast(past)) {
        if (*states != m_conditions) {
          changed = *states;
          m_t = past;
          movedPast = true;
        } else {
          m_ida->At(m_t);
        }
      }
    }
    // IDA finds a root to its tolerance in time: a condition that crosses
    // within that tolerance past it crosses there too, and switches with
    // it (not one held back above, nor beyond a root already taken just
    // past it).  Taken alone, the first breaks the others' crossings
    // apart: a pipe's flows along it, standing apart by their own
    // tolerance near rest, cross the turn some 5e-15 h apart, and the
    // restart on the inlet's pairs alone found every flow at rest.
    if (flag == IDA_ROOT_RETURN && changed != m_conditions && !movedPast) {
      double past = m_t;
      if (const std::optional<std::vector<char>> later = justPast(past)) {
        m_ida->At(m_t);
        for (size_t k = 0; k < later->size() && k < changed.size(); ++k)
          if ((*later)[k] != m_conditions[k] && changed[k] == m_conditions[k] && !heldBack(k)) changed[k] = (*later)[k];
      }
    }
    // IDA's root lies on its interpolant; a condition's own crossing lies
    // where the points made consistent cross (zek_ida.h), which the
    // restart on the new branches needs: there its point lies on them.
    // Not where a delay's step arrives at the same root, whose time is
    // its own.
    if (flag == IDA_ROOT_RETURN && changed != m_conditions &&
        std::none_of(found.begin() + std::min<std::ptrdiff_t>(m_system->Conditions(), std::ssize(found)),
                     found.end(), [](int r) { return r != 0; }))
      m_t = m_ida->ConsistentCrossing(m_t, tEnd, m_conditions, changed);
    // A change with no root found is one whose margin started at 0, where
    // IDA looks for none: the step's end is where it is met.
    if (changed != m_conditions) {
      const std::vector<char> from = m_conditions;
      if (!noteSwitch(changed)) return false;
      keepPoint();
      bool bent = false, stepped = false;
      m_delays->Arrive(found, m_system->Conditions(), &bent, &stepped);
      m_scheduleRestart = m_scheduleRestart || bent;
      m_delayStepped = m_delayStepped || stepped;
      if (tEnd - m_t <= eps) {
        // The next call restarts here.
        m_restartDue = true;
        m_switchedFrom = from;
        break;
      }
      if (!restart(tEnd, from)) return false;
      continue;
    }
    keepPoint();
    if (bool bent = false, stepped = false; m_delays->Arrive(found, m_system->Conditions(), &bent, &stepped)) {
      m_delayStepped = m_delayStepped || stepped;
      // The delayed answer's slope in time changes at a bend (a residence
      // time that begins to fall as a cut's end reaches the outlet): the
      // algebraic unknowns start along the slopes ahead, as at a
      // breakpoint.
      m_scheduleRestart = m_scheduleRestart || bent;
      if (tEnd - m_t <= eps) {
        m_restartDue = true;
        break;
      }
      if (!restart(tEnd, m_conditions)) return false;
      continue;
    }
    if (flag == IDA_TSTOP_RETURN || tEnd - m_t <= eps) break;
  }
  // The call's end reached from the held point: the hold stands.
  m_holdPending = false;
  return true;
}

Integrator::KeptBranches Integrator::keepBranches() const {
  return {m_system->Values(), m_conditions, m_stuckSwitches, m_switched};
}

void Integrator::takeBack(KeptBranches&& kept) {
  m_system->SetValues(kept.values.data());
  m_conditions = std::move(kept.conditions);
  m_stuckSwitches = kept.stuck;
  m_switched = kept.switched;
}

bool Integrator::heldFailed() {
  // Back to where the steps first failed, with that failure's report; the
  // next call restarts IDA there.
  m_holdPending = false;
  takeBack(std::move(m_held.kept));
  m_t = m_held.t;
  m_report = std::move(m_held.report);
  m_recording->ForgetAfter(m_t);
  m_restartDue = true;
  SetTime(m_t);
  SetSolutionMode(1);
  return false;
}

bool Integrator::refusedWithin(double from) {
  // Watched at every step, not only at the output times: a sump drawn
  // past dry goes on passing its feed's liquid on as "liquid" at a
  // temperature of its own, and a run that looked only at its outputs
  // would report that state as reached from the last one.
  if (m_system->RefusedStates().empty()) return true;
  // Back along the step's interpolant to where the state begins (each
  // check weighs the values alone), to IDA's own tolerance on a root.
  if (m_ida && m_t > from) {
    double good = from, bad = m_t;
    const double tol = m_ida->RootTolerance();
    while (bad - good > tol && m_ida->At(0.5 * (good + bad))) {
      const double mid = 0.5 * (good + bad);
      (m_system->RefusedStates().empty() ? good : bad) = mid;
    }
    if (m_ida->At(bad)) m_t = bad;
  }
  SetTime(m_t);
  const std::string why = RefusedRunState(m_fs, *m_system);
  return stateStop("at t = " + ShownNumber(m_t) + " ",
                   why.empty() ? "the run reached a state that cannot be:" + m_system->RefusedStates() : why);
}

bool Integrator::idaFailed(int flag) {
  // IDA leaves y at the last point it reached.
  std::string error;
  // What IDA says of the failed step names no unknown: the one whose local
  // error weighed most, or the failed step's first Newton iteration,
  // replayed, say which.
  if (flag != IDA_ERR_FAIL) m_ida->Diagnose(false, m_ida->StepEnd(), m_t);
  const std::string largest = flag == IDA_ERR_FAIL ? m_ida->ErrorNote() : "";
  std::string why = flag == IDA_ERR_FAIL    ? "the local error stays too large" + (largest.empty() ? "" : ", " + largest)
                          : flag == IDA_CONV_FAIL ? "no solution of a step's equations: " + unsettled(m_ida->LastError())
                                                  : m_ida->LastError();
  why = withRefusal(why, largest.empty());
  const double h = m_ida->LastStep();
  // Where the run has reached a state no model can be in, that is why.
  if (const std::string refused = RefusedRunState(m_fs, *m_system); !refused.empty())
    return stateStop("at t = " + ShownNumber(m_t) + " ", refused + "\n" + why);
  // Conditions that change just ahead, along the derivatives, are what
  // keeps the steps from succeeding.
  std::vector<double> back = m_system->Values(), ahead = back;
  for (const auto& st : m_system->States())
    if (st.valueColumn >= 0 && st.derivativeColumn >= 0)
      ahead[static_cast<size_t>(st.valueColumn)] += h * ahead[static_cast<size_t>(st.derivativeColumn)];
  m_system->SetValues(ahead.data());
  const std::string changed = changedConditions(m_system->ConditionStates());
  m_system->SetValues(back.data());
  if (!changed.empty()) return stop(chattering(changed) + "; " + why);
  // Unknowns at a limit of their range, heading past it, are where the
  // model's range ends: no step goes on from there.  An evaluation refused
  // beyond a bound says so itself, and the limit says besides why it went
  // there (a flow that cannot reverse driven backwards).
  const std::string limit = limitNote();
  // A structure of index 3 or more follows no step of what holds its
  // states (zek_ida.h): that is why, at a limit as anywhere (a gas pipe
  // given its inlet's flow and pressure, its flow ramped, took a flow
  // below 0 at once where the ramp began).
  std::vector<ZQ_VarParam*> stepped;
  const std::vector<ZQ_VarParam*>& read = m_system->ReadValues();
  const std::vector<double> given = givenNow();
  for (size_t k = 0; k < read.size() && k < m_given.size(); ++k)
    if (given[k] != m_given[k]) stepped.push_back(read[k]);
  std::vector<ZQ_VarParam*> apart;
  std::string index = m_ida->IndexNote(stepped, &apart);
  // The given values changed that the differentiated equations do not
  // read (a step elsewhere in the plant at the same time), and a ramp
  // begun here that has not moved its value yet, are not among those the
  // note names: named after it, with no advice of their own (the note says
  // what to give).  Then the models' own word on which given values hold
  // their states, and what to give instead for a run.
  if (!index.empty()) {
    std::string besides;
    for (size_t k = 0; k < read.size() && k < m_given.size(); ++k)
      if (std::find(apart.begin(), apart.end(), read[k]) != apart.end())
        besides += (besides.empty() ? "" : ", ") + read[k]->PathName() + " (" + ShownChange(m_given[k], given[k]) + ")";
    if (!besides.empty()) index += "; given values changed since the last output time besides: " + besides;
    index += unmovedRampsNote(false) + m_system->HeldStatesNotes();
  }
  if (m_ida->RefusalNote().empty() && !limit.empty()) {
    const std::string said = "at t = " + ShownNumber(m_t) + " " + limit + "; " + why;
    return index.empty() ? stop(said) : fail(said + "; " + index);
  }
  // A holder run dry or filled past its top is what the steps met, and
  // its note names the given flows that did it: the solver's words on the
  // steps, the unknowns its neighbours hold near their limits on the way
  // and the given values changed since the last output that it names say
  // nothing more (one it does not name follows it).  It stops where the
  // holder's content reaches 0, which the last step passed.
  if (m_ida->RefusedHolder()) m_t = m_ida->HolderEmptied(m_t, m_t + std::fabs(h));
  if (const std::string holder = m_ida->HolderStopNote(); !holder.empty())
    return holderStop("at t = " + ShownNumber(m_t) + " " + holder);
  const std::string at = limit.empty() ? "" : "at t = " + ShownNumber(m_t) + " " + limit + "; ";
  std::string said = why;
  if (!index.empty() && !said.empty() && said.back() == '.') said.pop_back();
  const std::string also = index.empty() ? changedNote() : "; " + index;
  const bool cut = flag == IDA_ERR_FAIL || flag == IDA_CONV_FAIL || flag == IDA_REP_RES_ERR;
  if (cut) return fail(at + "no step of at least " + ShownNumber(std::fabs(h)) + " succeeds: " + said + also);
  // Any other flag: its meaning, where and at what step, and the unknowns
  // whose local error weighed most there, before IDA's own words.
  const std::string errors = m_ida->ErrorsNote();
  if (!said.empty() && said.back() == '.') said.pop_back();
  return fail(at + "the run stopped at t = " + ShownNumber(m_t) + " after a step of " + ShownNumber(std::fabs(h)) + ": " +
              FlagMeaning(flag) + (errors.empty() ? "" : "; " + errors) + (said.empty() ? "" : "; IDA: " + said) + also);
}

std::string Integrator::restartFailure(std::string words) const {
  // IDA's own words on a restart it could not make ("Newton/Linesearch
  // algorithm failed to converge") name neither a cause nor an unknown:
  // what its flag means, then what the host found of the failed start
  // (withRefusal: the refused evaluation, the singular matrix's equations
  // or the replayed iteration), then the words, so that the message says
  // why even where every note is empty.
  const int flag = m_ida->RestartFlag();
  const std::string meaning = flag == IDA_SUCCESS ? "no consistent point was found there" : FlagMeaning(flag);
  const std::string found = withRefusal("");
  if (!words.empty() && words.back() == '.') words.pop_back();
  return meaning + (found.empty() ? "" : "; " + found) +
         (words.empty() ? "" : "; IDA: " + words);
}

std::string Integrator::unsettled(std::string why) const {
  // IDA's word on a corrector that does not converge names nothing: the
  // unknown whose correction kept the last iteration from the test's bound
  // says where.  An index-1 structure's iterations IDA's own test judged,
  // and withRefusal names the one replayed after the failure.
  const std::string note = m_ida->StartsConsistent() ? "" : m_ida->NewtonNote();
  if (note.empty()) return why;
  if (!why.empty() && why.back() == '.') why.pop_back();
  return why + (why.empty() ? "" : "; ") + note;
}

std::string Integrator::withRefusal(std::string why, bool matrix) const {
  // What IDA says of a refused evaluation ("repeated recoverable residual
  // errors") names nothing: the last one refused says which unknown left
  // its bounds, or which equation had no value.
  // Nor does what it says of a singular matrix ("the linear solver setup
  // failed") or of a Newton iteration that found no descent on one: the
  // matrix's dependent equations and undetermined unknowns do.
  // Where neither names anything and IDA's own Newton test judged the
  // iterations, the replayed iteration (IdaAdapter::Diagnose) does.
  const std::string refused = m_ida->RefusalNote();
  const std::string singular = refused.empty() && matrix ? m_ida->SingularNote() : "";
  // A structure of higher index, whose iterations the adapter's own test
  // judges, has the equations furthest from holding at the replayed
  // iterate named instead.
  const std::string newton = !refused.empty() || !singular.empty() ? ""
                             : m_ida->StartsConsistent()           ? m_ida->NewtonNote()
                                                                   : m_ida->ReplayNote();
  if (refused.empty() && singular.empty() && newton.empty()) return why;
  if (!why.empty() && why.back() == '.') why.pop_back();
  return why + (why.empty() ? "" : "; ") +
         (!refused.empty() ? "the last evaluation refused: " + refused : !singular.empty() ? singular : newton);
}

std::string Integrator::limitNote() const {
  // Within the span the run counts as no progress in time, along the
  // slopes up to the schedule's next breakpoint.
  return m_ida->LimitNote(m_opt.switchTolerance * std::max(1.0, std::fabs(m_t)), m_schedule->Next(m_t) - m_t);
}

std::string Integrator::changedNote(const std::string& named, bool holder) const {
  // The given values that differ from the last output time's, which are
  // what the restart or the step had to follow.
  // A value a ramp of the schedule moves was changed by that ramp, which
  // a smaller step or a ramp would not mend.  After a holder's note, which
  // says what to change of the flows that ran it dry, the values are
  // named alone: a feed cut at once or by a ramp empties it all the same.
  std::string changed, ramped;
  const std::vector<ZQ_VarParam*>& read = m_system->ReadValues();
  const std::vector<double> given = givenNow();
  for (size_t k = 0; k < read.size() && k < m_given.size() && k < given.size(); ++k)
    if (GivenChanged(given[k], m_given[k]) &&
        (named.empty() || named.find(read[k]->PathName() + " = ") == std::string::npos)) {
      std::string& list = m_schedule->Ramps().Moves(read[k]) ? ramped : changed;
      list += (list.empty() ? "" : ", ") + read[k]->PathName() + " (" + ShownChange(m_given[k], given[k]) + ")";
    }
  std::string note;
  if (!changed.empty())
    note += "; given values changed since the last output time: " + changed +
            (holder ? ""
                    : "; change them in smaller steps, or by a ramp of the schedule, or give the model what it needs at "
                      "the new values");
  if (!ramped.empty())
    note += "; given values the schedule's ramps moved since the last output time: " + ramped +
            (holder ? ""
                    : "; the model could not follow them there: end the ramps short of it, or give the model what it "
                      "needs along them");
  return note + unmovedRampsNote(!holder);
}

std::string Integrator::unmovedRampsNote(bool advise) const {
  // A ramp that begins where the run stops has not moved its value yet:
  // its slope alone is what the restart or the steps could not follow.
  const std::string unmoved = m_schedule->UnmovedRamps(m_system->ReadValues(), m_given);
  if (unmoved.empty()) return "";
  return "; ramps of the schedule under way, their values not yet moved: " + unmoved +
         (advise ? "; the model could not follow their slopes: ramp over a longer time, or give the model what it "
                   "needs along them"
                 : "");
}

bool Integrator::stop(const std::string& message) { return fail(message + changedNote()); }

bool Integrator::holderStop(const std::string& message) { return fail(message + changedNote(message, true)); }

bool Integrator::stateStop(const std::string& at, const std::string& why) {
  const bool state = why.rfind("the run reached a state that cannot be:", 0) == 0;
  return state ? stop(at + why) : holderStop(at + why);
}

std::string Integrator::chattering(const std::string& conditions) const {
  return "a condition changes back and forth without progress at t = " + ShownNumber(m_t) + ": " + conditions;
}

// Each change once: the conditions of a loop over components that test
// the same quantities change together, and are counted.
std::string Integrator::changedConditions(const std::vector<char>& now) const {
  std::vector<std::pair<std::string, int>> changes;
  for (size_t k = 0; k < now.size() && k < m_conditions.size(); ++k) {
    if (now[k] == m_conditions[k]) continue;
    std::string change = m_system->ConditionName(static_cast<int>(k)) + (now[k] ? " now holds" : " no longer holds");
    auto alike = std::find_if(changes.begin(), changes.end(), [&](const auto& c) { return c.first == change; });
    if (alike != changes.end()) ++alike->second;
    else changes.emplace_back(std::move(change), 1);
  }
  std::string out;
  for (const auto& [change, count] : changes)
    out += (out.empty() ? "" : ", ") + change + (count > 1 ? " (" + std::to_string(count) + " alike)" : "");
  return out;
}

bool Integrator::noteSwitch(const std::vector<char>& now) {
  const double tol = m_opt.switchTolerance * std::max(1.0, std::fabs(m_t));
  m_stuckSwitches = m_switched && m_t - m_report.lastSwitchTime <= tol ? m_stuckSwitches + 1 : 0;
  m_switched = true;
  ++m_report.switches;
  m_report.lastSwitchTime = m_t;
  m_report.lastSwitch = changedConditions(now);
  m_conditions = now;
  if (m_stuckSwitches > m_opt.maxSwitchesWithoutProgress) return stop(chattering(m_report.lastSwitch));
  return true;
}

}  // namespace zek
