#include "boundary/program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "boundary/krprint.h"
#include "platform/zek/zek.h"

namespace vandor::eq {

// --- storage -------------------------------------------------------------------------------

namespace {
// A store's chunks start small and double up to the largest: a flowsheet
// keeps a record per model object, most of them a few kilobytes, and a
// first chunk of the largest size was most of a small record's memory.
constexpr std::size_t kFirstChunkBytes = 1024;
constexpr std::size_t kChunkBytes = 64 * 1024;
// This library's own: the block goes back to the allocator that gave it.
void ReleaseBlock(void* p) { ::operator delete(p); }
}  // namespace

OwnedBlock MakeBlock(std::size_t bytes) { return {::operator new(bytes), &ReleaseBlock}; }

Program::Store& Program::Store::operator=(Store&& o) noexcept {
  if (this != &o) {
    clear();
    m_chunks = std::move(o.m_chunks);
    m_used = o.m_used;
    m_size = o.m_size;
    o.m_used = o.m_size = 0;
  }
  return *this;
}

void* Program::Store::place(std::size_t size, std::size_t align) {
  std::size_t at = (m_used + align - 1) / align * align;
  if (m_chunks.empty() || at + size > m_size) {
    const std::size_t doubled = m_chunks.size() >= 6 ? kChunkBytes : kFirstChunkBytes << m_chunks.size();
    const std::size_t bytes = std::max(doubled, size);
    const OwnedBlock chunk = MakeBlock(bytes);
    try {
      m_chunks.push_back(chunk);
    } catch (...) {  // no room to keep it: let it go before passing the failure on
      chunk.release(chunk.data);
      throw;
    }
    m_size = bytes;
    at = 0;
  }
  m_used = at + size;
  return static_cast<std::byte*>(m_chunks.back().data) + at;
}

void Program::Store::clear() {
  for (const OwnedBlock& b : m_chunks) b.release(b.data);
  m_chunks.release();
  m_used = m_size = 0;
}

Program::Program() = default;
Program::Program(const Program&) {}
Program& Program::operator=(const Program& other) {
  if (this != &other) forget();
  return *this;
}
Program::Program(Program&&) noexcept = default;
Program& Program::operator=(Program&&) noexcept = default;
Program::~Program() = default;

void Program::forget() {
  m_steps.release();
  m_equations.clear();
  m_parts.clear();
  m_recorded = false;
  m_pending.release();
  m_scratch.release();
  m_lastName = m_lastKept = nullptr;
}

const char* Program::keepText(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text) + 1;
  char* kept = static_cast<char*>(m_parts.place(n, 1));
  std::memcpy(kept, text, n);
  return kept;
}

// --- recording -----------------------------------------------------------------------------

// The statements of a loop share their name: one copy serves the run.
const char* Program::keepName(const char* name) {
  if (name == nullptr) return nullptr;
  if (name != m_lastName || m_lastKept == nullptr || std::strcmp(name, m_lastKept) != 0) {
    m_lastName = name;
    m_lastKept = keepText(name);
  }
  return m_lastKept;
}

int Program::push(const Step& s) {
  endRegion();
  m_steps.push_back(s);
  return static_cast<int>(m_steps.size()) - 1;
}

void Program::endRegion() {
  if (m_pending.empty()) return;
  Step region{StepKind::Region};
  region.count = static_cast<int>(m_pending.size());
  const int at = static_cast<int>(m_steps.size());
  m_steps.push_back(region);
  // Each equation's first row and entry in the region.
  std::vector<int> firstEntry(m_pending.size());
  int terms = 0;
  for (std::size_t k = 0; k < m_pending.size(); ++k) {
    firstEntry[k] = terms;
    terms += m_pending[k].terms;
  }
  m_steps[at].terms = terms;
  std::vector<bool> taken(m_pending.size(), false);
  for (std::size_t k = 0; k < m_pending.size(); ++k) {
    if (taken[k]) continue;
    const Pending& type = m_pending[k];
    std::vector<std::size_t> members;
    for (std::size_t j = k; j < m_pending.size(); ++j)
      if (!taken[j] && m_pending[j].values == type.values && m_pending[j].size == type.size) {
        members.push_back(j);
        taken[j] = true;
      }
    const int n = static_cast<int>(members.size());
    auto* data = static_cast<std::byte*>(m_equations.place(type.size * members.size(), type.align));
    Step g{StepKind::Equations};
    g.count = n;
    g.stride = type.size;
    g.data = data;
    g.values = type.values;
    g.grad = type.grad;
    g.operands = type.operands;
    auto* statements = static_cast<Statement*>(m_parts.place(sizeof(Statement) * members.size(), alignof(Statement)));
    for (int m = 0; m < n; ++m) statements[m] = m_pending[members[m]].statement;
    g.statements = statements;
    if (members.size() != m_pending.size()) {  // not all one type: each keeps its places
      int* rows = static_cast<int*>(m_parts.place(sizeof(int) * members.size(), alignof(int)));
      int* entries = static_cast<int*>(m_parts.place(sizeof(int) * members.size(), alignof(int)));
      for (int m = 0; m < n; ++m) {
        rows[m] = static_cast<int>(members[m]);
        entries[m] = firstEntry[members[m]];
      }
      g.rows = rows;
      g.entries = entries;
    }
    for (int m = 0; m < n; ++m)
      std::memcpy(data + m * type.size, m_scratch.data() + m_pending[members[m]].at, type.size);
    m_steps.push_back(g);
  }
  m_steps[at].next = static_cast<int>(m_steps.size());
  m_pending.clear();
  m_scratch.clear();
}

void Program::finish() {
  endRegion();
  // The host receives a condition after the conditions of its first branch
  // and before those of its second (the pattern walk sends its tree once
  // the first branch is done): its ordinal counts in that order.
  int received = 0;
  auto number = [&](auto& self, int first, int last) -> void {
    for (int k = first; k < last;) {
      Step& s = m_steps[static_cast<std::size_t>(k)];
      if (s.kind != StepKind::Condition) {
        ++k;
        continue;
      }
      self(self, k + 1, s.otherwise);
      s.ordinal = received++;
      self(self, s.otherwise, s.next);
      k = s.next;
    }
  };
  number(number, 0, static_cast<int>(m_steps.size()));
  // The steps in a block of their own size, and the recording's buffers
  // let go: a record lives as long as the structure does.
  PlainArray<Step> steps;
  steps.resize(m_steps.size());
  if (!m_steps.empty()) std::memcpy(static_cast<void*>(steps.data()), m_steps.data(), m_steps.size() * sizeof(Step));
  m_steps = std::move(steps);
  m_pending.release();
  m_scratch.release();
  m_recorded = true;
}

bool Program::inForce(const Run& run, const Step& s) {
  const int held = run.model.ConditionLock(s.ordinal);
  return held < 0 ? s.holds(s.data) : held != 0;
}

int Program::beginBlock(int group) {
  Step s{StepKind::Block};
  s.group = group;
  return push(s);
}

void Program::endBlock(int at) {
  endRegion();
  m_steps[at].next = static_cast<int>(m_steps.size());
}

int Program::beginCondition(const void* data, HoldsFn holds, OperandsFn operands) {
  Step s{StepKind::Condition};
  s.data = data;
  s.holds = holds;
  s.operands = operands;
  return push(s);
}

void Program::beginOtherwise(int at) {
  endRegion();
  m_steps[at].otherwise = static_cast<int>(m_steps.size());
}

void Program::endCondition(int at) {
  endRegion();
  m_steps[at].next = static_cast<int>(m_steps.size());
}

void Program::addCall(int eqnId, const char* name) {
  Step s{StepKind::Call};
  s.eqnId = eqnId;
  s.name = keepText(name);
  push(s);
}

void Program::addConnection(const char* name) {
  Step s{StepKind::Connection};
  s.name = keepText(name);
  push(s);
}

void Program::addStop(const void* data, HoldsFn stops, const char* message) {
  Step s{StepKind::Stop};
  s.data = data;
  s.holds = stops;
  s.name = keepText(message);
  push(s);
}

void Program::addCheck(const void* data, HoldsFn refuses, const char* message, const ShownValue* shown,
                       int n) {
  Step s{StepKind::Check};
  s.data = data;
  s.holds = refuses;
  s.name = keepText(message);
  s.shown = shown;
  s.count = n;
  push(s);
}

void Program::addGivenCheck(const void* data, HoldsFn refuses, OperandsFn operands, const char* message,
                            const ShownValue* shown, int n) {
  Step s{StepKind::Given};
  s.data = data;
  s.holds = refuses;
  s.operands = operands;
  s.name = keepText(message);
  s.shown = shown;
  s.count = n;
  push(s);
}

// --- running -------------------------------------------------------------------------------
// Each step does what the statement it records did when the body was
// walked in the same operation, host calls included, in the same order.

namespace {
void failed(Program::Run& run, int code, const char* name) {
  if (run.status < 0) return;
  run.status = code < 0 ? code : -1;
  run.message = std::string("procedure statement ") + name + " of " + run.model.PathName() + " failed";
}
}  // namespace

void Program::stop(Run& run, const Step& s) {
  if (!s.holds(s.data) || run.status < 0) return;
  run.status = -1;
  run.message = s.name;
}

void Program::residuals(Run& run) const { residuals(run, 0, static_cast<int>(m_steps.size())); }

void Program::residuals(Run& run, int first, int last) const {
  for (int k = first; k < last && run.status >= 0 && !run.finished;) {
    const Step& s = m_steps[k];
    switch (s.kind) {
      case StepKind::Region:
        for (int g = k + 1; g < s.next; ++g) {
          const Step& e = m_steps[g];
          e.values(e.data, e.count, e.rows, run.values + run.i);
        }
        run.i += s.count;
        k = s.next;
        break;
      case StepKind::Equations:
        ++k;  // run by its region
        break;
      case StepKind::Block:
        if (run.requestedGroup != 0 && run.requestedGroup != s.group) {
          // Another group is asked for: step over this block's entries.
          run.model.AddEqnsInGroup(s.group, run.i);
        } else {
          residuals(run, k + 1, s.next);
          if (run.requestedGroup != 0) run.finished = true;
        }
        k = s.next;
        break;
      case StepKind::Condition:
        if (inForce(run, s))
          residuals(run, k + 1, s.otherwise);
        else
          residuals(run, s.otherwise, s.next);
        k = s.next;
        break;
      case StepKind::Call:
        if (ZQ_ProcedureType* p = run.model.ProcedureEquation(run.i + 1, s.eqnId)) {
          const int r = p->Residuals(run.values, run.i);
          if (r < 0) failed(run, r, s.name);
        }
        ++k;
        break;
      case StepKind::Connection:
        if (ZQ_Connection* c = run.model.Connection(run.requestedGroup)) c->Residuals(run.i, run.values);
        ++k;
        break;
      case StepKind::Stop:
        stop(run, s);
        ++k;
        break;
      case StepKind::Check:
      case StepKind::Given:
        ++k;  // the answer's or the given values', not an evaluation's
        break;
    }
  }
}

void Program::jacobian(Run& run) const { jacobian(run, 0, static_cast<int>(m_steps.size()), true); }

// `active`: the branch being run is the one in force.  A branch out of
// force writes nothing of its own; the host fills its places with zeros.
void Program::jacobian(Run& run, int first, int last, bool active) const {
  for (int k = first; k < last && run.status >= 0 && !run.finished;) {
    const Step& s = m_steps[k];
    switch (s.kind) {
      case StepKind::Region:
        if (active) {
          for (int g = k + 1; g < s.next; ++g) {
            const Step& e = m_steps[g];
            e.grad(e.data, e.count, e.entries, run.values + run.i);
          }
          run.i += s.terms;
        }
        k = s.next;
        break;
      case StepKind::Equations:
        ++k;
        break;
      case StepKind::Block:
        if (run.requestedGroup != 0 && run.requestedGroup != s.group) {
          run.model.AddNZsandProcsInGroup(s.group, run.i);
        } else {
          jacobian(run, k + 1, s.next, active);
          if (run.requestedGroup != 0) run.finished = true;
        }
        k = s.next;
        break;
      case StepKind::Condition: {
        const bool holds = inForce(run, s);
        jacobian(run, k + 1, s.otherwise, active && holds);
        run.model.SetConditionalNZCount(run.values, run.i);
        jacobian(run, s.otherwise, s.next, active && !holds);
        run.model.SetConditionalNZCount(run.values, run.i);
        k = s.next;
        break;
      }
      case StepKind::Call:
        // Also out of force, so the host's sequence stays in step.
        if (ZQ_ProcedureType* p = run.model.ProcedureEquation(0, 0); p != nullptr && active) {
          const int r = p->Jacobian(run.values, run.i);
          if (r < 0) failed(run, r, s.name);
        }
        ++k;
        break;
      case StepKind::Connection:
        if (ZQ_Connection* c = run.model.Connection(run.requestedGroup)) {
          if (active)
            c->Jacobian(run.i, run.values);
          else
            run.i += 2 * c->EquationCount();
        }
        ++k;
        break;
      case StepKind::Stop:
        stop(run, s);
        ++k;
        break;
      case StepKind::Check:
      case StepKind::Given:
        ++k;
        break;
    }
  }
}

namespace {
// The message with each "{}" the next shown value, as %.6g.
std::string Filled(const char* message, const ShownValue* shown, int n) {
  std::string out;
  int next = 0;
  for (const char* c = message; *c != '\0'; ++c) {
    if (c[0] == '{' && c[1] == '}' && next < n) {
      char text[32];
      std::snprintf(text, sizeof text, "%.6g", shown[next].value(shown[next].data));
      out += text;
      ++next;
      ++c;
    } else {
      out += *c;
    }
  }
  return out;
}
}  // namespace

namespace {
// Whether `given` holds every operand of a recorded condition given (a
// loop index, null, is no quantity and always known).
bool AllGiven(const Program::Step& s, const ZQ_GivenTest& given) {
  std::vector<const ZQ_VarParam*> operands(16);
  int n = s.operands(s.data, operands.data(), static_cast<int>(operands.size()));
  if (n > static_cast<int>(operands.size())) {
    operands.resize(static_cast<std::size_t>(n));
    n = s.operands(s.data, operands.data(), n);
  }
  for (int k = 0; k < n; ++k)
    if (operands[static_cast<std::size_t>(k)] != nullptr && !given.Given(*operands[static_cast<std::size_t>(k)]))
      return false;
  return true;
}

// Each step in force among `steps` that is no condition, visited in
// order: a condition's branch taken as it holds now, where `decided` says
// the condition is decided (neither searched where it is not).
template <class Steps, class Decided, class Visit>
void EachInForce(const Steps& steps, const Decided& decided, const Visit& visit) {
  auto search = [&](auto& self, int first, int last) -> void {
    for (int k = first; k < last;) {
      const Program::Step& s = steps[static_cast<std::size_t>(k)];
      if (s.kind == Program::StepKind::Condition) {
        if (decided(s)) {
          if (s.holds(s.data))
            self(self, k + 1, s.otherwise);
          else
            self(self, s.otherwise, s.next);
        }
        k = s.next;
        continue;
      }
      visit(s);
      ++k;
    }
  };
  search(search, 0, static_cast<int>(steps.size()));
}

// The refusals of `kind` in force among `steps`, each a line of `why`
// after "\n  " (the first alone where `firstOnly`): a condition's branch
// searched and a refusal weighed only where `known` says its values are.
template <class Steps, class Known>
bool Refusals(const Steps& steps, Program::StepKind kind, bool firstOnly, std::string& why, const Known& known) {
  bool refused = false;
  EachInForce(steps, known, [&](const Program::Step& s) {
    if (s.kind == kind && !(firstOnly && refused) && known(s) && s.holds(s.data)) {
      why += "\n  ";
      why += Filled(s.name, s.shown, s.count);
      refused = true;
    }
  });
  return refused;
}
}  // namespace

bool Program::refusesAnswer(std::string& why) const {
  return Refusals(m_steps, StepKind::Check, true, why, [](const Step&) { return true; });
}

bool Program::refusesGiven(std::string& why, const ZQ_GivenTest& given) const {
  // A branch that values the solve finds may turn is not known yet.
  return Refusals(m_steps, StepKind::Given, false, why, [&](const Step& s) { return AllGiven(s, given); });
}

// --- the start walk ------------------------------------------------------------------------

namespace {
bool SameStatement(const Statement& a, const Statement& b) {
  if (a.name == nullptr || b.name == nullptr) return a.name == b.name && a.number == b.number;
  return std::strcmp(a.name, b.name) == 0;
}
}  // namespace

Program::Found Program::find(const Statement& statement, const ZQ_VarParam& unknown) const {
  return find(statement, &unknown);
}

Program::Found Program::find(const Statement& statement, const ZQ_VarParam* unknown) const {
  std::vector<Found> found;
  inForce(found);
  std::vector<const ZQ_VarParam*> operands;
  for (const Found& f : found) {
    if (!SameStatement(f.step->statements[f.member], statement)) continue;
    if (unknown == nullptr) return f;
    const void* data = static_cast<const std::byte*>(f.step->data) + f.member * f.step->stride;
    operands.resize(static_cast<std::size_t>(f.step->operands(data, nullptr, 0)));
    f.step->operands(data, operands.data(), static_cast<int>(operands.size()));
    for (const ZQ_VarParam* q : operands)
      if (q == unknown) return f;
  }
  return Found{};
}

void Program::inForce(std::vector<Found>& found) const {
  found.clear();
  EachInForce(m_steps, [](const Step&) { return true; }, [&](const Step& s) {
    if (s.kind == StepKind::Equations)
      for (int m = 0; m < s.count; ++m) found.push_back(Found{&s, m});
  });
}

void Program::allEquations(std::vector<Found>& found) const {
  found.clear();
  for (const Step& s : m_steps)
    if (s.kind == StepKind::Equations)
      for (int m = 0; m < s.count; ++m) found.push_back(Found{&s, m});
}

template <class Visit>
void Program::eachCall(Visit&& visit) const {
  auto search = [&](auto& self, int first, int last, bool active) -> void {
    for (int k = first; k < last;) {
      const Step& s = m_steps[static_cast<std::size_t>(k)];
      if (s.kind == StepKind::Condition) {
        const bool holds = active && s.holds(s.data);
        self(self, k + 1, s.otherwise, holds);
        self(self, s.otherwise, s.next, active && !holds);
        k = s.next;
        continue;
      }
      if (s.kind == StepKind::Call) visit(s, active);
      ++k;
    }
  };
  search(search, 0, static_cast<int>(m_steps.size()), true);
}

void Program::callsInForce(const char* name, std::vector<int>& places) const {
  places.clear();
  int place = 0;
  eachCall([&](const Step& s, bool active) {
    if (std::strcmp(s.name, name) != 0) return;
    if (active) places.push_back(place);
    ++place;
  });
}

bool Program::hasConditions() const {
  return std::any_of(m_steps.begin(), m_steps.end(), [](const Step& s) { return s.kind == StepKind::Condition; });
}

void Program::decisions(std::vector<char>& held) const {
  held.clear();
  for (const Step& s : m_steps)
    if (s.kind == StepKind::Condition) held.push_back(s.holds(s.data) ? 1 : 0);
}

void Program::callsInForce(std::vector<CallPlace>& calls) const {
  calls.clear();
  // Each call's place among its statement's calls, both branches counted.
  std::vector<CallPlace> seen;
  auto placeOf = [&](const char* name) {
    for (CallPlace& c : seen)
      if (std::strcmp(c.name, name) == 0) return c.place++;
    seen.push_back({name, 1});
    return 0;
  };
  eachCall([&](const Step& s, bool active) {
    const int place = placeOf(s.name);
    if (active) calls.push_back({s.name, place});
  });
}

double Program::residual(const Found& f) {
  double r = 0.0;
  f.step->values(static_cast<const std::byte*>(f.step->data) + f.member * f.step->stride, 1, nullptr, &r);
  return r;
}

void Program::entries(const Found& f, std::vector<const ZQ_VarParam*>& operands, std::vector<double>& values) {
  Program::operands(f, operands);
  values.assign(operands.size(), 0.0);
  const void* data = static_cast<const std::byte*>(f.step->data) + f.member * f.step->stride;
  f.step->grad(data, 1, nullptr, values.data());
}

void Program::operands(const Found& f, std::vector<const ZQ_VarParam*>& operands) {
  const void* data = static_cast<const std::byte*>(f.step->data) + f.member * f.step->stride;
  // One call where the buffer already holds them all, as it mostly does.
  operands.resize(std::max<std::size_t>(operands.capacity(), 16));
  const int n = f.step->operands(data, operands.data(), static_cast<int>(operands.size()));
  if (static_cast<std::size_t>(n) > operands.size()) {
    operands.resize(static_cast<std::size_t>(n));
    f.step->operands(data, operands.data(), n);
  }
  operands.resize(static_cast<std::size_t>(n));
}

// --- the check mode ------------------------------------------------------------------------

namespace {
bool SameText(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(a, b) == 0;
}
}  // namespace

bool Program::sameAs(const Program& other, std::string& where) const {
  auto differ = [&](int k, const char* what) {
    where = "statement " + std::to_string(k + 1) + " of the record: " + what;
    return false;
  };
  if (m_steps.size() != other.m_steps.size())
    return differ(static_cast<int>(std::min(m_steps.size(), other.m_steps.size())),
                  "one record has more statements");
  for (std::size_t k = 0; k < m_steps.size(); ++k) {
    const Step& a = m_steps[k];
    const Step& b = other.m_steps[k];
    const int at = static_cast<int>(k);
    if (a.kind != b.kind || a.group != b.group || a.next != b.next || a.otherwise != b.otherwise ||
        a.count != b.count || a.terms != b.terms || a.eqnId != b.eqnId || a.values != b.values ||
        a.grad != b.grad || (a.rows == nullptr) != (b.rows == nullptr) ||
        a.holds != b.holds || a.stride != b.stride || !SameText(a.name, b.name))
      return differ(at, "a different statement");
    if ((a.kind == StepKind::Condition || a.kind == StepKind::Stop || a.kind == StepKind::Check ||
         a.kind == StepKind::Given) &&
        a.holds(a.data) != b.holds(b.data))
      return differ(at, "a conditional decided differently");
    if (a.kind != StepKind::Equations) continue;
    if (a.rows != nullptr &&
        (std::memcmp(a.rows, b.rows, sizeof(int) * a.count) != 0 ||
         std::memcmp(a.entries, b.entries, sizeof(int) * a.count) != 0))
      return differ(at, "equations in a different order");
    std::vector<double> va(a.count), vb(b.count);
    a.values(a.data, a.count, nullptr, va.data());
    b.values(b.data, b.count, nullptr, vb.data());
    if (std::memcmp(va.data(), vb.data(), va.size() * sizeof(double)) != 0)
      return differ(at, "a different residual");
  }
  return true;
}

namespace {
bool g_checking = [] {
  const char* v = std::getenv("VANDOR_CHECK_RECORD");
  return v != nullptr && std::strcmp(v, "1") == 0;
}();
int g_differences = 0;
std::string g_lastDifference;
}  // namespace

bool CheckingRecords() { return g_checking; }
void SetCheckingRecords(bool on) { g_checking = on; }
int RecordDifferences() { return g_differences; }
const std::string& LastRecordDifference() { return g_lastDifference; }
void ResetRecordDifferences() {
  g_differences = 0;
  g_lastDifference.clear();
}

void ReportRecordDifference(const std::string& path, const std::string& where) {
  ++g_differences;
  g_lastDifference = path + ": " + where;
  KrPrint(0, "%s: the equations recorded at the last build differ from a walk at the current values "
             "(%s); the walk's are used",
          path.c_str(), where.c_str());
}

}  // namespace vandor::eq
