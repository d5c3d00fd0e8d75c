#include "boundary/starts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "platform/zek/zek_equations.h"
#include "platform/zek/zek_procedure.h"
#include "platform/zek/zek_solver.h"

namespace vandor {

namespace {
// The statements being shot, each with its record, innermost last: the
// walk's own order in a trial's steps leaves them to their trials (solved
// for another unknown, a shot's statement would hold at any trial value).
// The walk runs on one thread, as the host's trials do.
std::vector<std::pair<const eq::Program*, eq::Statement>> g_shot;
// The rate of a state held at its value (a run's initialisation holds a
// state of spec Initial and solves for its rate) is no value the walk
// knows: read at its value, 0, it is a steady guess.  The walk's own
// order takes what the other equations give first, and such a guess
// only where they give nothing more: a delay's volume counter, whose
// rate is the flow, then takes the flow from the stream rather than 0.
bool g_deferHeldRates = false;
struct DeferHeldRates {
  explicit DeferHeldRates(bool defer) : was(g_deferHeldRates) { g_deferHeldRates = defer; }
  ~DeferHeldRates() { g_deferHeldRates = was; }
  bool was;
};
bool HeldRate(const ZQ_VarParam& v) {
  if (v.Kind() != ZQ_Kind::Derivative) return false;
  const ZQ_Variable& state = static_cast<const ZQ_Derivative&>(v).Of();
  return state.Spec() == ZQ_Initial && zek::StartKnown(state);
}
bool Shot(const eq::Program& record, const eq::Program::Found& f) {
  const eq::Statement& at = f.step->statement(f.member);
  for (const auto& [program, statement] : g_shot) {
    if (program != &record) continue;
    const bool same = at.name == nullptr || statement.name == nullptr
                          ? at.name == statement.name && at.number == statement.number
                          : std::strcmp(at.name, statement.name) == 0;
    if (same) return true;
  }
  return false;
}

// How many residuals one step may evaluate, and when a step counts as
// landed: a change below a few units of round-off of the value (or of 1
// near 0).
constexpr int kMaxIterations = 60;
constexpr double kStepTolerance = 1e-13;
// A shot: how many trials, and when a trial's step counts as landed.  Its
// residual goes through other starts (a flash's, to its own tolerance),
// so the last digits are the solve's to settle.
constexpr int kMaxTrials = 50;
constexpr double kTrialTolerance = 1e-11;
}  // namespace

Starter::Outcome Starter::solve(const eq::Statement& statement, ZQ_VarParam& unknown, bool otherKnown,
                                bool renew) {
  if (kept(unknown, renew) || zek::AsRealVariable(unknown) == nullptr) return Outcome::Known;
  const eq::Program::Found found = m_program.find(statement, unknown);
  if (!found) return Outcome::NotFound;
  return solve(found, unknown, otherKnown, renew);
}

Starter::Outcome Starter::solve(const eq::Program::Found& found, ZQ_VarParam& unknown, bool otherKnown,
                                bool renew) {
  if (kept(unknown, renew)) return Outcome::Known;
  auto* u = zek::AsRealVariable(unknown);
  if (u == nullptr) return Outcome::Known;
  if (otherKnown) {
    eq::Program::operands(found, m_operands);
    for (const ZQ_VarParam* q : m_operands)
      if (q != nullptr && q != &unknown && !known(*q)) return Outcome::NotReady;
  }

  // U's start once found (`steps` Newton steps): over a solve's value
  // too where renewing.
  auto commit = [&](double x, int steps) {
    if (zek::RecordingStarts()) {
      zek::StartSource s = source(steps <= 1 ? zek::StartHow::Explicit : zek::StartHow::Newton,
                                  m_tying ? "tie" : renew ? "renew" : otherKnown ? "give" : "guess");
      Name(s, found.step->statement(found.member));
      s.steps = steps;
      const zek::StartSourceScope scope(s);
      renew ? zek::RenewStart(unknown, x) : zek::SetStart(unknown, x);
      return;
    }
    renew ? zek::RenewStart(unknown, x) : zek::SetStart(unknown, x);
  };
  // The residual r and its slope d by the unknown at x.
  auto evaluate = [&](double x, double& r, double& d) {
    u->SetValue(x);
    r = eq::Program::residual(found);
    eq::Program::entries(found, m_operands, m_entries);
    d = 0.0;
    for (std::size_t k = 0; k < m_operands.size(); ++k)
      if (m_operands[k] == &unknown) d += m_entries[k];
    return std::isfinite(r) && std::isfinite(d);
  };
  const double lower = u->m_lower, upper = u->m_upper;
  const double start = u->m_value;
  double x = std::clamp(start, lower, upper);
  // The nearest points so far where the residual is negative and positive:
  // once both exist the root lies between them.
  double below = NAN, above = NAN;
  double lastGood = NAN;
  for (int it = 0; it < kMaxIterations; ++it) {
    double r, d;
    if (!evaluate(x, r, d)) {
      // No value here: back towards the last point that had one.
      if (std::isnan(lastGood)) break;
      x = 0.5 * (x + lastGood);
      continue;
    }
    lastGood = x;
    // An equation that holds whatever U is here (U weighed by 0: a node a
    // one-sided difference does not reach) gives U no start.
    if (r == 0.0 && d == 0.0) break;
    if (r == 0.0) {
      u->SetValue(start);
      commit(x, it);
      return Outcome::Started;
    }
    (r < 0.0 ? below : above) = x;
    const bool bracketed = !std::isnan(below) && !std::isnan(above);
    const double lo = bracketed ? std::min(below, above) : lower;
    const double hi = bracketed ? std::max(below, above) : upper;
    double next = d != 0.0 ? x - r / d : NAN;
    if (!std::isfinite(next) || next < lo || next > hi) {
      if (bracketed) {
        next = 0.5 * (below + above);  // bisection within the bracket
      } else if (std::isfinite(next)) {
        // Beyond a bound: onto it; from the bound itself, the answer
        // within the bounds is the bound.
        next = next < lo ? lo : hi;
        if (next == x) {
          u->SetValue(start);
          commit(x, it);
          return Outcome::Started;
        }
      } else {
        break;  // a flat residual and no bracket: no direction
      }
    }
    const bool landed = std::fabs(next - x) <= kStepTolerance * std::max(1.0, std::fabs(x));
    x = next;
    if (landed) {
      u->SetValue(start);
      commit(x, it);
      return Outcome::Started;
    }
  }
  u->SetValue(start);
  return Outcome::NoAnswer;
}

Starter::Outcome Starter::through(const eq::Program& record, const eq::Statement& statement, ZQ_VarParam& unknown,
                                  StepsFn steps, void* context, double from, const ZQ_VarParam* reads,
                                  const Scan* scan, bool overGuess) {
  // U known (an input, the user's start, a solve's, an earlier step's):
  // the steps once, at it, for the unknowns that follow from it; but a
  // user's guess alone, where the shot goes over it, is where the search
  // begins.
  auto* u = zek::AsRealVariable(unknown);
  const bool guessOnly = overGuess && u != nullptr && known(unknown) && u->m_valueMark.user && !u->m_solved &&
                         !zek::GivenBySpec(unknown) && !zek::StartedInWalk(unknown);
  if (u == nullptr || (known(unknown) && !guessOnly)) {
    if (u != nullptr && scan == nullptr) steps(context);
    return Outcome::Known;
  }
  // The statement's equation that reads `reads` where one is named, else
  // the one that reads U, else its first: U may reach it only through the
  // steps.
  auto equation = [&] {
    if (reads != nullptr) return record.find(statement, *reads);
    const eq::Program::Found f = record.find(statement, unknown);
    return f ? f : record.find(statement, nullptr);
  };
  if (!equation()) return Outcome::NotFound;
  const double lower = u->m_lower, upper = u->m_upper;
  const double start = u->m_value;
  Outcome failure = Outcome::NoAnswer;
  // The statement's residual, and its own slope by U, once the steps have
  // run at U = x; false where they leave it without a value.
  int trials = 0;
  auto trial = [&](double x, double& r, double& d) {
    ++trials;
    zek::NextStartTrial();
    guessOnly ? zek::ReplaceStart(unknown, x) : zek::SetStart(unknown, x);
    steps(context);
    const eq::Program::Found found = equation();
    if (!found) return false;
    eq::Program::entries(found, m_operands, m_entries);
    d = 0.0;
    for (std::size_t k = 0; k < m_operands.size(); ++k) {
      if (m_operands[k] != nullptr && !known(*m_operands[k])) {
        failure = Outcome::NotReady;
        return false;
      }
      if (m_operands[k] == &unknown) d += m_entries[k];
    }
    r = eq::Program::residual(found);
    return std::isfinite(r);
  };
  auto finish = [&](bool found, double x) {
    // U's value before the shot goes back first, so that the start below
    // replaces it: within an outer trial (a recycle's round on trial) the
    // trial's take-back then leaves U as it found it, not at this shot's
    // root, from which the next walk's shot would set out.
    zek::EndStartTrial();
    u->SetValue(start);
    if (found) {
      if (zek::RecordingStarts()) {
        zek::StartSource s = source(zek::StartHow::Shot, "shoot");
        Name(s, statement);
        s.steps = trials;
        const zek::StartSourceScope scope(s);
        guessOnly ? zek::ReplaceStart(unknown, x) : zek::SetStart(unknown, x);
      } else {
        guessOnly ? zek::ReplaceStart(unknown, x) : zek::SetStart(unknown, x);
      }
      steps(context);
    }
    g_shot.pop_back();
    return found ? Outcome::Started : failure;
  };

  g_shot.push_back({&record, statement});
  zek::BeginStartTrial();
  if (scan != nullptr) {
    for (const double at : *scan->at) {
      double r = NAN, d = NAN;
      scan->residuals->push_back(trial(at, r, d) ? r : NAN);
    }
    return finish(false, start);
  }
  double x = std::clamp(std::isnan(from) ? start : from, lower, upper), r = NAN, d = NAN;
  if (!trial(x, r, d)) return finish(false, x);
  double below = NAN, above = NAN;  // where the residual was negative, positive
  double previous = NAN, previousR = NAN, lastGood = x;
  for (int it = 0; it < kMaxTrials; ++it) {
    if (r == 0.0) return finish(true, x);
    (r < 0.0 ? below : above) = x;
    const bool bracketed = !std::isnan(below) && !std::isnan(above);
    const double lo = bracketed ? std::min(below, above) : lower;
    const double hi = bracketed ? std::max(below, above) : upper;
    // A secant through the last two trials, else the statement's own
    // slope, else (U reaches the statement only through the steps) a
    // probe a thousandth away, inwards from a bound.
    const double probe = 1e-3 * std::max(std::fabs(x), 1.0);
    const bool secant = !std::isnan(previous) && r != previousR;
    const bool probing = !secant && d == 0.0;
    double next = secant            ? x - r * (x - previous) / (r - previousR)
                  : d != 0.0        ? x - r / d
                  : x - probe >= lo ? x - probe
                                    : x + probe;
    if (!std::isfinite(next) || next < lo || next > hi) {
      if (bracketed)
        next = 0.5 * (below + above);
      else if (std::isfinite(next))
        next = next < lo ? lo : hi;
      else
        return finish(false, x);
      if (next == x) return finish(false, x);  // against a bound, no root within
    }
    const bool landed = std::fabs(next - x) <= kTrialTolerance * std::max(1.0, std::fabs(x));
    previous = x;
    previousR = r;
    x = next;
    const double aimed = next;
    // No value here (the steps found none, or left the statement without
    // one): back towards the last trial that had one.
    bool valued = trial(x, r, d);
    for (; !valued && ++it < kMaxTrials; valued = trial(x, r, d)) {
      x = 0.5 * (x + lastGood);
      previous = NAN;
    }
    if (!valued) return finish(false, x);
    // A probe that brought the residual no nearer to 0 (the same sign, no
    // smaller) went the wrong way, or where nothing changes: the other side.
    if (probing && !bracketed && (r < 0.0) == (previousR < 0.0) && std::fabs(r) >= std::fabs(previousR)) {
      const double mirror = 2.0 * previous - x;
      double rm = NAN, dm = NAN;
      if (mirror >= lo && mirror <= hi && ++it < kMaxTrials && trial(mirror, rm, dm) &&
          ((rm < 0.0) != (previousR < 0.0) || std::fabs(rm) < std::fabs(previousR))) {
        x = mirror;
        r = rm;
        d = dm;
      }
    }
    failure = Outcome::NoAnswer;
    lastGood = x;
    if (landed && x == aimed) return finish(true, x);
  }
  return finish(false, x);
}

namespace {
bool Within(const ZQ_Containable& member, const ZQ_Container& model) {
  for (const ZQ_Container* o = member.Owner(); o != nullptr; o = o->Owner())
    if (o == &model) return true;
  return false;
}
}  // namespace

void Starter::ties(ZQ_ModelType& model, int statement) {
  if (model.IsSentinel()) return;
  m_program.inForce(m_found);
  std::vector<const ZQ_VarParam*> pair;
  for (const eq::Program::Found& f : m_found) {
    if (statement != 0 && f.step->statement(f.member).number != statement) continue;
    // A shot's statement is left to its trials, a tie's as any other's.
    if (Shot(m_program, f)) continue;
    eq::Program::entries(f, pair, m_entries);
    if (pair.size() != 2 || pair[0] == nullptr || pair[1] == nullptr || pair[0] == pair[1]) continue;
    if (Within(*pair[0], model) == Within(*pair[1], model)) continue;
    m_tying = true;
    for (const ZQ_VarParam* q : {pair[0], pair[1]}) solve(f, const_cast<ZQ_VarParam&>(*q), true);
    m_tying = false;
  }
}

const std::vector<ZQ_ModelType*>& Starter::subModels() {
  // Ports walk nothing of their own.
  if (!m_subModels->found) {
    std::vector<ZQ_Container*> held;
    zek::SubContainers(m_model, held);
    for (ZQ_Container* c : held) {
      auto* m = dynamic_cast<ZQ_ModelType*>(c);
      if (m != nullptr && dynamic_cast<ZQ_PortType*>(m) == nullptr) m_subModels->list.push_back(m);
    }
    m_subModels->found = true;
  }
  return m_subModels->list;
}

bool Starter::holderOnly(const eq::Program::Found& f) {
  const std::vector<ZQ_ModelType*>& models = subModels();
  eq::Program::operands(f, m_operands);
  for (const ZQ_VarParam* q : m_operands) {
    if (q == nullptr) continue;
    for (const ZQ_Container* o = q->Owner(); o != nullptr && o != &m_model; o = o->Owner())
      for (const ZQ_ModelType* m : models)
        if (static_cast<const ZQ_Container*>(m) == o) return false;
  }
  return true;
}

Starter::Outcome Starter::giveByHolder(ZQ_VarParam& unknown) {
  if (known(unknown) || zek::AsRealVariable(unknown) == nullptr) return Outcome::Known;
  for (const eq::Program* record : m_records) {
    Walked& w = walked(*record);
    record->inForce(m_found);
    for (const eq::Program::Found& f : m_found)
      if (lone(w, f) == &unknown && holderOnly(f)) return solve(f, unknown, true);
  }
  return Outcome::NotReady;
}

void Starter::tieEnds(ZQ_ModelType& model, std::vector<ZQ_VarParam*>& ends) {
  ends.clear();
  m_program.inForce(m_found);
  std::vector<const ZQ_VarParam*> pair;
  for (const eq::Program::Found& f : m_found) {
    eq::Program::entries(f, pair, m_entries);
    if (pair.size() != 2 || pair[0] == nullptr || pair[1] == nullptr || pair[0] == pair[1]) continue;
    const bool first = Within(*pair[0], model);
    if (first == Within(*pair[1], model)) continue;
    ZQ_VarParam* end = const_cast<ZQ_VarParam*>(pair[first ? 1 : 0]);
    if (std::find(ends.begin(), ends.end(), end) == ends.end()) ends.push_back(end);
  }
}

void Starter::tied(ZQ_ModelType& model) {
  if (model.IsSentinel()) return;
  // The holder's ends that its own statements give from what is known,
  // ahead of the ties that carry them in.
  std::vector<ZQ_VarParam*> ends;
  tieEnds(model, ends);
  for (ZQ_VarParam* end : ends) giveByHolder(*end);
  std::vector<const ZQ_VarParam*> open;
  for (ZQ_VarParam* end : ends)
    if (!known(*end)) open.push_back(end);
  ties(model);
  sub(model);
  ties(model);
  // The ends the ties gave back, and each equation in force that reads one
  // of them and one unknown besides: that unknown, in the records' order
  // (the equations found again after each start, which may turn a branch).
  std::erase_if(open, [](const ZQ_VarParam* end) { return !known(*end); });
  if (open.empty()) return;
  for (bool again = true; again;) {
    again = false;
    for (const eq::Program* record : m_records) {
      Walked& w = walked(*record);
      record->inForce(m_found);
      for (const eq::Program::Found& f : m_found) {
        bool reads = false;
        for (const ZQ_VarParam* q : operandsOf(w, f))
          reads = reads || std::find(open.begin(), open.end(), q) != open.end();
        if (!reads) continue;
        const ZQ_VarParam* single = lone(w, f);
        if (single == nullptr || !holderOnly(f) || solve(f, const_cast<ZQ_VarParam&>(*single), true) != Outcome::Started) continue;
        again = true;
        break;
      }
      if (again) break;
    }
  }
}

eq::Program::Found Starter::firstReading(const ZQ_VarParam& a, const ZQ_VarParam* b, const eq::Program*& record) {
  for (const eq::Program* r : m_records) {
    r->inForce(m_found);
    for (const eq::Program::Found& f : m_found) {
      if (Shot(*r, f)) continue;
      eq::Program::operands(f, m_operands);
      const auto reads = [&](const ZQ_VarParam* q) {
        return std::find(m_operands.begin(), m_operands.end(), q) != m_operands.end();
      };
      if (reads(&a) && (b == nullptr || reads(b))) {
        record = r;
        return f;
      }
    }
  }
  return {};
}

Starter::Outcome Starter::guess(ZQ_VarParam& unknown) {
  if (known(unknown) || zek::AsRealVariable(unknown) == nullptr) return Outcome::Known;
  const Outcome given = give(unknown);
  return given != Outcome::NotReady ? given : onFirstReading(unknown, nullptr, false, false);
}

Starter::Outcome Starter::onFirstReading(ZQ_VarParam& unknown, const ZQ_VarParam* with, bool otherKnown,
                                         bool renew) {
  if (kept(unknown, renew) || zek::AsRealVariable(unknown) == nullptr) return Outcome::Known;
  const eq::Program* record = nullptr;
  const eq::Program::Found f = firstReading(unknown, with, record);
  return f ? solve(f, unknown, otherKnown, renew) : Outcome::NotFound;
}

Starter::Outcome Starter::shootWith(ZQ_VarParam& unknown, const ZQ_VarParam& with, StepsFn steps, void* context,
                                    double from, const Scan* scan) {
  // The statement as it stands before the steps: U known, the steps run
  // once at it, whatever the statement.
  if (zek::AsRealVariable(unknown) == nullptr || known(unknown))
    return through(m_program, {}, unknown, steps, context, from, &with, scan);
  const eq::Program* record = nullptr;
  eq::Program::Found f = firstReading(with, &unknown, record);
  if (!f) f = firstReading(with, nullptr, record);
  if (!f) return Outcome::NotFound;
  const eq::Statement statement = f.step->statement(f.member);
  // The trials find the statement's equation again (a branch may turn):
  // by `with` where that finds this one, else by U.
  const auto same = [&](const eq::Program::Found& g) { return g.step == f.step && g.member == f.member; };
  const bool byU = !same(record->find(statement, with)) && same(record->find(statement, unknown));
  return through(*record, statement, unknown, steps, context, from, byU ? nullptr : &with, scan);
}

Starter::Outcome Starter::call(const ZQ_VarParam& output) {
  Outcome outcome = Outcome::NotFound;
  for (const eq::Program* record : m_records) {
    record->callsInForce(m_calls);
    for (const eq::Program::CallPlace& c : m_calls) {
      ZQ_ProcedureType* p = zek::StatementProcedure(m_model, c.name, c.place);
      if (p == nullptr) continue;
      const int inputs = p->m_nInputElements, outputs = p->m_nOutputElements;
      bool gives = false;
      for (int k = 0; k < outputs && !gives; ++k) gives = p->m_variables[inputs + k] == &output;
      if (!gives) continue;
      const Outcome o = callAt(c.name, c.place);
      if (o == Outcome::Started || outcome == Outcome::NotFound || (o != Outcome::Known && outcome == Outcome::Known))
        outcome = o;
    }
  }
  return outcome;
}

Starter::Outcome Starter::call(int number) {
  // "ZQ_Eqn" and the number, as the statement names its calls.
  char name[32] = "ZQ_Eqn";
  *std::to_chars(name + 6, name + sizeof name - 1, number).ptr = '\0';
  return call(static_cast<const char*>(name));
}

Starter::Outcome Starter::call(const char* name) {
  m_program.callsInForce(name, m_places);
  if (m_places.empty()) return Outcome::NotFound;
  Outcome outcome = Outcome::Known;
  for (const int place : m_places) {
    const Outcome o = callAt(name, place);
    if (o == Outcome::Started || (o != Outcome::Known && outcome == Outcome::Known)) outcome = o;
  }
  return outcome;
}

Starter::Outcome Starter::callAt(const char* name, int place) {
  ZQ_ProcedureType* p = zek::StatementProcedure(m_model, name, place);
  if (p == nullptr) return Outcome::NotFound;
  const int inputs = p->m_nInputElements, outputs = p->m_nOutputElements;
  bool open = false;
  for (int k = 0; k < outputs; ++k) open = open || !known(*p->m_variables[inputs + k]);
  if (!open) return Outcome::Known;
  for (int k = 0; k < inputs; ++k)
    if (!known(*p->m_variables[k])) return Outcome::NotReady;
  // Each residual is the output less the routine's value.
  m_entries.assign(static_cast<std::size_t>(outputs), NAN);
  int n = 0;
  if (p->Residuals(m_entries.data(), n) < 0) return Outcome::NoAnswer;
  for (int k = 0; k < outputs; ++k) {
    ZQ_VarParam& out = *p->m_variables[inputs + k];
    const double value = out.Value() - m_entries[static_cast<std::size_t>(k)];
    if (!std::isfinite(value)) continue;
    if (zek::RecordingStarts()) {
      zek::StartSource s = source(zek::StartHow::Call, "call");
      Name(s, {0, name});
      const zek::StartSourceScope scope(s);
      zek::SetStart(out, value);
    } else {
      zek::SetStart(out, value);
    }
  }
  return Outcome::Started;
}

namespace {
// Equations in the record's order.
bool Before(const eq::Program::Found& a, const eq::Program::Found& b) {
  if (a.step != b.step) return std::less<const eq::Program::Step*>()(a.step, b.step);
  return a.member < b.member;
}
}  // namespace

const std::vector<Starter::Reader>& Starter::readers(const eq::Program& record) {
  for (const auto& [r, list] : m_readers)
    if (r == &record) return list;
  m_readers.push_back({&record, {}});
  std::vector<Reader>& list = m_readers.back().second;
  std::vector<eq::Program::Found> all;
  record.allEquations(all);
  for (const eq::Program::Found& f : all) {
    eq::Program::operands(f, m_operands);
    for (const ZQ_VarParam* q : m_operands)
      if (q != nullptr) list.push_back({q, f});
  }
  std::sort(list.begin(), list.end(), [](const Reader& a, const Reader& b) {
    if (a.first != b.first) return std::less<const ZQ_VarParam*>()(a.first, b.first);
    return Before(a.second, b.second);
  });
  return list;
}

const ZQ_VarParam* Starter::lone(Walked& w, const eq::Program::Found& f, bool* none) {
  if (Shot(*w.record, f)) return nullptr;
  const ZQ_VarParam* single = nullptr;
  for (const ZQ_VarParam* q : operandsOf(w, f)) {
    if (q == nullptr || q == single || (known(*q) && !(g_deferHeldRates && HeldRate(*q)))) continue;
    if (single != nullptr) return nullptr;
    single = q;
  }
  if (none != nullptr) *none = single == nullptr;
  return single;
}

std::span<const ZQ_VarParam* const> Starter::operandsOf(Walked& w, const eq::Program::Found& f) {
  std::pair<int, int>& at = w.read[static_cast<std::size_t>(f.place)];
  if (at.first < 0) {
    eq::Program::operands(f, m_operands);
    at = {static_cast<int>(w.operands.size()), static_cast<int>(m_operands.size())};
    w.operands.insert(w.operands.end(), m_operands.begin(), m_operands.end());
  }
  return {w.operands.data() + at.first, static_cast<std::size_t>(at.second)};
}

Starter::Walked& Starter::walked(const eq::Program& record) {
  for (Walked& w : m_walked)
    if (w.record == &record) return w;
  Walked& w = m_walked.emplace_back();
  w.record = &record;
  w.settled.assign(static_cast<std::size_t>(record.equationCount()), 0);
  w.read.assign(w.settled.size(), {-1, 0});
  w.conditions = record.hasConditions();
  w.calls = record.hasCalls();
  if (!w.conditions) record.allEquations(w.all);
  return w;
}

Starter::Outcome Starter::give(ZQ_VarParam& unknown) {
  if (known(unknown) || zek::AsRealVariable(unknown) == nullptr) return Outcome::Known;
  // The walk's own search, for U alone: the first equation in force, in
  // the records' order, that reads U and no other unknown.
  bool read = false;
  for (const eq::Program* record : m_records) {
    Walked& w = walked(*record);
    record->inForce(m_found);
    for (const eq::Program::Found& f : m_found) {
      if (Shot(*record, f)) continue;
      if (lone(w, f) == &unknown) return solve(f, unknown, true);
      const auto operands = operandsOf(w, f);
      read = read || std::find(operands.begin(), operands.end(), &unknown) != operands.end();
    }
  }
  return read ? Outcome::NotReady : Outcome::NotFound;
}

bool Starter::followOnce() {
  bool gave = false;
  for (const eq::Program* record : m_records) {
    // The equations in force now, each that reads a single unknown not
    // yet known.  A start may turn a condition's branch: where the record
    // has conditions, the equations in force are found again after it,
    // and the pass goes on from the first of them.
    Walked& w = walked(*record);
    const bool branches = w.conditions;
    if (branches) record->inForce(m_found);
    std::vector<eq::Program::Found>& equations = branches ? m_found : w.all;
    // The unknown equation f alone reads, where it reads one and gives it.
    // One that reads none reads none for the rest of the follow().
    auto gives = [&](const eq::Program::Found& f) -> const ZQ_VarParam* {
      char& settledHere = w.settled[static_cast<std::size_t>(f.place)];
      if (settledHere) return nullptr;
      bool none = false;
      const ZQ_VarParam* single = lone(w, f, &none);
      settledHere = none;
      if (single == nullptr || solve(f, const_cast<ZQ_VarParam&>(*single), true) != Outcome::Started)
        return nullptr;
      return single;
    };
    if (branches) record->decisions(m_decided);
    auto turned = [&] { return !record->sameDecisions(m_decided); };
    for (std::size_t k = 0; k < equations.size(); ++k) {
      const ZQ_VarParam* single = gives(equations[k]);
      if (single == nullptr) continue;
      gave = true;
      if (!branches) continue;
      // From the first again.  Every equation before this one was asked
      // since the last start, so (the branches as they were) only one in
      // force that reads the start just made can give one now, and the
      // search for it goes on from each start it gives; where a start
      // turns a branch, every equation in force is asked again.
      bool again = turned();
      const std::vector<Reader>& read = again ? m_noReaders : readers(*record);
      for (bool found = !again; found && !again;) {
        found = false;
        const auto from = std::lower_bound(read.begin(), read.end(), single,
                                           [](const Reader& a, const ZQ_VarParam* q) {
                                             return std::less<const ZQ_VarParam*>()(a.first, q);
                                           });
        const eq::Program::Found* last = nullptr;
        for (auto at = from; at != read.end() && at->first == single && Before(at->second, equations[k]); ++at) {
          if (last != nullptr && !Before(*last, at->second)) continue;  // read twice
          last = &at->second;
          const auto place = std::lower_bound(equations.begin(), equations.begin() + static_cast<std::ptrdiff_t>(k),
                                              at->second, Before);
          if (place == equations.begin() + static_cast<std::ptrdiff_t>(k) || Before(at->second, *place)) continue;
          if (const ZQ_VarParam* next = gives(*place)) {
            single = next;
            k = static_cast<std::size_t>(place - equations.begin());
            found = true;
            again = turned();
            break;
          }
        }
      }
      if (again) {
        record->inForce(m_found);
        record->decisions(m_decided);
        k = static_cast<std::size_t>(-1);
      }
    }
    if (!w.calls) continue;
    record->callsInForce(m_calls);
    for (const eq::Program::CallPlace& c : m_calls)
      if (callAt(c.name, c.place) == Outcome::Started) gave = true;
  }
  // The model's own joins (a section's stages to one another and to its
  // ports): their ends are equal at the answer, so a known end starts
  // the other, as the host's connections carry between top-level models.
  for (const ZQ_Connection* c : m_model.Connections()) {
    if (c == nullptr) continue;
    for (const auto& [a, b] : c->Pairs()) {
      if (a == nullptr || b == nullptr || zek::AsRealVariable(*a) == nullptr || zek::AsRealVariable(*b) == nullptr)
        continue;
      if (known(*a) && !known(*b)) {
        join(*b, *a);
        gave = true;
      } else if (known(*b) && !known(*a)) {
        join(*a, *b);
        gave = true;
      }
    }
  }
  return gave;
}

std::string Starter::refusal() const {
  struct Known : ZQ_GivenTest {
    bool Given(const ZQ_VarParam& v) const override { return zek::StartKnown(v); }
  } known;
  std::string why;
  for (const eq::Program* record : m_records)
    if (record->refusesAnswerOf(why, known, m_model)) break;
  // One refusal, without the line's lead.
  return why.size() > 3 ? why.substr(3) : std::string();
}

bool Starter::meetsGiven() const {
  const double tolerance = zek::NewtonOptions{}.residualTolerance;
  std::vector<eq::Program::Found> found;
  std::vector<const ZQ_VarParam*> operands;
  std::vector<double> entries;
  for (const eq::Program* record : m_records) {
    record->inForce(found);
    for (const eq::Program::Found& f : found) {
      const double r = eq::Program::residual(f);
      eq::Program::entries(f, operands, entries);
      bool given = false;
      double scale = 0.0;
      for (std::size_t k = 0; k < operands.size(); ++k) {
        const ZQ_REALVARIABLE* real = operands[k] != nullptr ? zek::AsRealVariable(*operands[k]) : nullptr;
        if (real == nullptr) continue;
        if (zek::GivenBySpec(*real))
          given = true;
        else
          scale = std::max(scale, std::abs(entries[k] * (real->m_scale > 0.0 ? real->m_scale : 1.0)));
      }
      // A row without an entry by an unknown is weighed unscaled, as the
      // host weighs it.
      if (!(scale > 0.0) || !std::isfinite(scale)) scale = 1.0;
      if (given && !(std::abs(r) <= tolerance * scale)) return false;
    }
  }
  return true;
}

void Starter::refuseWhereSettled() {
  struct Known : ZQ_GivenTest {
    bool Given(const ZQ_VarParam& v) const override { return zek::StartKnown(v); }
  } known;
  std::string why;
  std::vector<const ZQ_VarParam*> operands;
  for (const eq::Program* record : m_records)
    if (record->refusesAnswerOf(why, known, m_model, operands)) break;
  zek::NoteNoAnswer(m_model, why.size() > 3 ? why.substr(3) : std::string(), operands);
}

void Starter::set(ZQ_VarParam& unknown, double value) {
  if (!zek::RecordingStarts()) return zek::SetStart(unknown, value);
  const zek::StartSourceScope scope(source(zek::StartHow::Set, "set"));
  zek::SetStart(unknown, value);
}

void Starter::replace(ZQ_VarParam& unknown, double value) {
  if (!zek::RecordingStarts()) return zek::ReplaceStart(unknown, value);
  const zek::StartSourceScope scope(source(zek::StartHow::Set, "replace"));
  zek::ReplaceStart(unknown, value);
}

void Starter::preset(ZQ_REALVARIABLE& input, double value) {
  if (input.Spec() != ZQ_Free) return zek::SetDefault(input, value);
  if (!zek::RecordingStarts()) return zek::SetStart(input, value);
  const zek::StartSourceScope scope(source(zek::StartHow::Set, "preset"));
  zek::SetStart(input, value);
}

void Starter::join(ZQ_VarParam& unknown, ZQ_VarParam& from) {
  if (!zek::RecordingStarts()) return zek::SetStart(unknown, from.Value());
  zek::StartSource s = source(zek::StartHow::Join, nullptr);
  s.step = nullptr;
  s.from = &from;
  const zek::StartSourceScope scope(s);
  zek::SetStart(unknown, from.Value());
}

void Starter::follow() {
  // The starts it gives are the walk's own order's, not the list's.
  struct Following {
    explicit Following(int& n) : n(n) { ++n; }
    ~Following() { --n; }
    int& n;
  } following(m_following);
  // What a trial took back since the last follow() may be unknown again.
  for (Walked& w : m_walked) std::fill(w.settled.begin(), w.settled.end(), 0);
  const std::vector<ZQ_ModelType*>& models = subModels();
  for (;;) {
    const unsigned long long before = zek::StartsGiven();
    {
      const DeferHeldRates defer(true);
      while (followOnce()) {
      }
    }
    for (ZQ_ModelType* m : models) sub(*m);
    if (zek::StartsGiven() != before) continue;
    // Nothing more from what is known: the held states' rates at 0.
    const DeferHeldRates steady(false);
    if (!followOnce()) return;
  }
}

}  // namespace vandor
