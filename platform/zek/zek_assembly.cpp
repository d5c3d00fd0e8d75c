#include "zek_assembly.h"

#include <suitesparse/btf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <unordered_set>

#include "zek_delay_sites.h"
#include "zek_evaluate.h"
#include "zek_holder_note.h"
#include "zek_matching.h"
#include "zek_messages.h"
#include "zek_plausible.h"
#include "zek_procedure.h"
#include "zek_record.h"
#include "zek_start_record.h"

namespace zek {

namespace {
// The head of the notes on given values, before the solve and in a failed
// solve's message.
const std::string kLookMistaken = "given values that look mistaken:";
constexpr size_t kNotesListed = 20;

// What a quantity is, read from the kind it reports: the assembly asks
// for every entry of the system, and a dynamic_cast compares type names
// across the shared objects.  Only a derivative reports Derivative and
// only a real variable RealVariable.
ZQ_Derivative* AsDerivative(ZQ_VarParam* v) {
  return v != nullptr && v->Kind() == ZQ_Kind::Derivative ? static_cast<ZQ_Derivative*>(v) : nullptr;
}
ZQ_REALVARIABLE* AsReal(ZQ_VarParam* v) {
  return v != nullptr && v->Kind() == ZQ_Kind::RealVariable ? static_cast<ZQ_REALVARIABLE*>(v) : nullptr;
}
// The real variable behind an unknown: a derivative's own.
const ZQ_REALVARIABLE* RealOf(ZQ_VarParam* v) {
  auto* d = AsDerivative(v);
  return AsReal(d ? &d->Of() : v);
}
}  // namespace

bool Assembly::isUnknown(ZQ_VarParam* v) const {
  if (auto* d = AsDerivative(v)) {
    if (m_phase == Phase::Steady) return false;
    // At the start a rate-initial variable's derivative is held at 0.
    return m_phase == Phase::Step || d->Of().Spec() != ZQ_RateInitial;
  }
  auto* rv = AsReal(v);
  if (rv == nullptr) return false;  // parameters, loop indices
  // Fixed variables are always given; initial ones only at the start of a
  // dynamic run.
  if (rv->Spec() == ZQ_Fixed) return false;
  return m_phase != Phase::Initial || rv->Spec() != ZQ_Initial;
}

int Assembly::addTriplet(int row, int col) {
  if (col < 0) return -1;
  m_tripletRows.push_back(row);
  m_tripletCols.push_back(col);
  return m_triplets++;
}

void Assembly::tripletPattern(std::vector<int>& rows, std::vector<int>& cols) const {
  rows.clear();
  cols.clear();
  rows.reserve(static_cast<size_t>(m_triplets));
  cols.reserve(static_cast<size_t>(m_triplets));
  // An unknown's value lives at its column of the point, unless a solve
  // since has taken it over (a start's solve within a run): then by name.
  const double* point = m_run.data();
  std::unordered_map<const ZQ_VarParam*, int> byQuantity;
  auto column = [&](ZQ_VarParam* v) {
    auto* d = AsDerivative(v);
    const double* at = (d ? d->m_value : AsReal(v)->m_value).at();
    if (std::less_equal<const double*>()(point, at) && std::less<const double*>()(at, point + m_run.size()))
      return static_cast<int>(at - point);
    if (byQuantity.empty())
      for (size_t j = 0; j < m_unknowns.size(); ++j) byQuantity.emplace(m_unknowns[j], static_cast<int>(j));
    return byQuantity.at(v);
  };
  for (const Object& o : m_objects) {
    const auto& nonZeros = o.model->EquationRecord().nonZeros;
    for (int k = 0; k < o.entries; ++k)
      if (m_entryTaken[static_cast<size_t>(o.firstEntry + k)]) {
        rows.push_back(o.firstRow + nonZeros[k].equation);
        cols.push_back(column(nonZeros[k].var));
      }
  }
  // Connection and formula rows: a pair of entries each.
  for (size_t k = 0; k < m_linkTriplets.size(); ++k)
    if (m_linkTriplets[k] >= 0) {
      rows.push_back(m_firstLinkRow + static_cast<int>(k / 2));
      cols.push_back(m_linkColumns[k]);
    }
  for (size_t k = 0; k < m_stateTriplets.size(); ++k)
    if (m_stateTriplets[k] >= 0) {
      const State& st = m_states[k / 2];
      rows.push_back(m_firstStateRow + static_cast<int>(k / 2));
      cols.push_back(k % 2 == 0 ? st.derivativeColumn : st.valueColumn);
    }
}

bool Assembly::ReadsGiven(ZQ_VarParam* v) const {
  if (!m_read.Empty()) return m_read.Contains(v);
  return std::find(m_readInOrder.begin(), m_readInOrder.end(), v) != m_readInOrder.end();
}

void Assembly::Compact() {
  m_column.Clear();
  m_read.Clear();
  std::vector<int>().swap(m_tripletRows);
  std::vector<int>().swap(m_tripletCols);
  for (auto* v : {&m_rowObject, &m_stateTriplets, &m_linkTriplets, &m_linkColumns})
    v->shrink_to_fit();
  m_entryTaken.shrink_to_fit();
  m_unknowns.shrink_to_fit();
  m_readInOrder.shrink_to_fit();
  m_states.shrink_to_fit();
  m_objects.shrink_to_fit();
  m_evaluated.shrink_to_fit();
}

int Assembly::columnOf(ZQ_VarParam* v) {
  if (!isUnknown(v)) return -1;
  const auto [column, made] = m_column.Insert(v, static_cast<int>(m_unknowns.size()));
  if (made) m_unknowns.push_back(v);
  return column;
}

// A multiport whose model registered it as required ("Feed (Required; one
// or more)") must have a connection before anything is solved or run: the
// model's equations over no feed would be meaningless (a minimum over no
// pressure is the largest double).  A plain build is not checked, nor are
// single ports, whose variables a user may fix.
bool Assembly::checkRequiredPorts(const std::vector<ZQ_Container*>& containers) {
  for (ZQ_Container* c : containers) {
    auto* port = dynamic_cast<ZQ_MULTIPORT_BaseType*>(c);
    if (port == nullptr || port->Description() == nullptr) continue;
    if (std::strstr(port->Description(), "(Required") == nullptr) continue;
    if (port->ConnectionNames().v().SetSize() > 0) continue;
    const std::string owner = port->Owner() != nullptr ? port->Owner()->PathName() : port->PathName();
    m_error = owner + ": the required port " + port->Name() + " (" + port->Description() +
              ") has no connection";
    return false;
  }
  return true;
}

// The flowsheet's connections: one equation per shared variable.
void Assembly::gatherLinks() {
  m_links.clear();
  m_linkPorts.clear();
  m_linkTriplets.clear();
  m_linkColumns.clear();
  m_linkAtTaken = false;
  m_firstLinkRow = m_rows;
  auto link = [&](ZQ_VarParam* a, ZQ_VarParam* b, ZQ_PortType* from, ZQ_PortType* to) {
    const int row = m_rows++;
    m_links.emplace_back(a, b);
    m_linkPorts.emplace_back(from, to);
    for (ZQ_VarParam* v : {a, b}) {
      const int col = columnOf(v);
      if (col < 0) markRead(v);
      m_linkTriplets.push_back(addTriplet(row, col));
      m_linkColumns.push_back(col);
    }
  };
  for (const auto& [first, second] : m_fs.JoinedPorts()) {
    ZQ_Connection joint(*first, *second);
    for (const auto& [a, b] : joint.Pairs()) link(a, b, first, second);
  }
  // Signals joined to variables: target minus source.
  for (const auto& [target, source] : m_fs.JoinedVariables()) link(target, source, nullptr, nullptr);
}

bool Assembly::Assemble() {
  m_error.clear();
  m_gathered = false;
  m_blocks = Singularity();
  m_objects.clear();
  m_evaluated.clear();
  m_checking.clear();
  m_checkingTaken = false;
  m_ahead.clear();
  m_aheadEnds.clear();
  m_unknowns.clear();
  m_entryTaken.clear();
  m_tripletRows.clear();
  m_tripletCols.clear();
  m_triplets = 0;
  m_branchSignature.clear();
  m_ownOutputs.clear();
  m_rows = m_entries = m_conditions = 0;
  // The values go back to the variables until the new unknowns are known.
  m_givenRun.Release();
  m_run.Release();

  m_column.Clear();
  m_read.Clear();
  m_readInOrder.clear();
  m_states.clear();
  m_stateTriplets.clear();

  std::vector<ZQ_Container*> containers = m_fs.Containers();
  if (!checkRequiredPorts(containers)) return false;
  // Time derivatives are 0 in a steady state; at the start of a dynamic
  // run a rate-initial variable's too.
  for (ZQ_Container* c : containers)
    for (auto* v : RealVariables(*c))
      if (m_phase == Phase::Steady || (m_phase == Phase::Initial && v->Spec() == ZQ_RateInitial))
        if (ZQ_Derivative* d = v->MadeDerivative()) d->SetValue(0.0);

  std::unordered_set<ZQ_Variable*> isState;
  std::vector<char> owned;
  std::vector<int> entryTriplet;  // of one object's entries, -1 where none
  std::vector<DelaySite> delaySites;
  for (ZQ_Container* c : containers) {
    auto* model = dynamic_cast<ZQ_ModelType*>(c);
    if (model == nullptr) continue;
    PreparedObject prep;
    std::string error;
    if (!PrepareObject(*model, prep, error, true)) {
      m_error = error;
      return false;
    }
    if (prep.setupEquations != prep.equations) {
      m_error = model->PathName() + ": set-up counted " + std::to_string(prep.setupEquations) +
                " equations, the pattern " + std::to_string(prep.equations);
      return false;
    }
    ZQ_EquationRecord& r = model->EquationRecord();
    // Every procedure call with equations must have handed its object over.
    owned.assign(static_cast<size_t>(prep.equations), 0);
    for (const auto& p : r.procCalls)
      for (int k = std::max(p.firstEquation, 0); k < std::min(p.firstEquation + p.equationCount, prep.equations); ++k)
        owned[k] = 1;
    for (const auto& e : r.equations)
      if (e.procedure) {
        if (e.index < 0 || e.index >= prep.equations || !owned[e.index]) {
          m_error = model->PathName() + ": procedure statement " + e.name +
                    " has equations but no procedure object";
          return false;
        }
      }
    DelaySites(r, delaySites);
    m_objects.push_back(
        {model, m_rows, prep.equations, m_entries, prep.nonZeros, m_triplets, !delaySites.empty(),
         !r.branchEnds.empty(), static_cast<int>(r.conditions.size())});
    m_conditions += m_objects.back().conditions;
    entryTriplet.clear();
    for (int k = 0; k < prep.nonZeros; ++k) {
      const auto& n = r.nonZeros[k];
      auto* d = AsDerivative(n.var);
      const bool newState = d != nullptr && isState.insert(&d->Of()).second;
      const int col = n.var != nullptr ? columnOf(n.var) : -1;
      // A state's derivative column is known where the state is first met.
      if (newState) m_states.push_back({&d->Of(), d == d->Of().MadeDerivative() ? col : -1, -1});
      if (col < 0 && n.var != nullptr) markRead(n.var);
      entryTriplet.push_back(addTriplet(m_rows + n.equation, col));
      m_entryTaken.push_back(entryTriplet.back() >= 0);
    }
    // A real parameter a procedure takes is read as the trees' are, though
    // it is no non-zero of the call's: a limit or a band the call weighs
    // (a duty's T_MAX and DELTA_T) is a given value of the rows too.
    for (const auto& p : r.procCalls)
      if (p.object != nullptr)
        for (int k = 0; k < p.object->m_nInputElements; ++k)
          if (ZQ_VarParam* v = p.object->m_variables[static_cast<size_t>(k)];
              v != nullptr && v->Kind() == ZQ_Kind::RealParameter)
            markRead(v);
    for (const auto& e : r.equations) {
      if (!e.procedure) continue;
      int own = -1, unknownEntries = 0;
      for (int k = e.firstNonZero; k < e.firstNonZero + e.nonZeroCount; ++k) {
        const int t = entryTriplet[static_cast<size_t>(k)];
        if (t >= 0) own = t, ++unknownEntries;
      }
      if (unknownEntries == 1) m_ownOutputs.push_back({m_rows + e.index, m_tripletCols[own], own});
    }
    m_rows += prep.equations;
    m_entries += prep.nonZeros;
  }
  gatherLinks();
  // The integration formula, a row per state.
  m_firstStateRow = m_rows;
  m_firstStateTriplet = m_triplets;
  for (State& st : m_states) {
    // A state that is an unknown is no given value of the rows.
    if (!isUnknown(st.variable)) markRead(st.variable);
    if (st.derivativeColumn < 0) st.derivativeColumn = m_column.Find(st.variable->MadeDerivative());
    const int x = m_column.Find(st.variable);
    // A state that occurs only through its derivative is an unknown of a
    // dynamic run all the same; a steady state leaves it alone.
    st.valueColumn = x >= 0 ? x : m_phase == Phase::Steady ? -1 : columnOf(st.variable);
    if (m_phase != Phase::Step) continue;
    const int row = m_rows++;
    for (int col : {st.derivativeColumn, st.valueColumn}) m_stateTriplets.push_back(addTriplet(row, col));
  }
  m_psi.assign(m_states.size(), 0.0);
  m_gathered = true;
  std::vector<ValueCell*> cells;
  cells.reserve(m_unknowns.size());
  for (ZQ_VarParam* v : m_unknowns) {
    auto* d = AsDerivative(v);
    // Only real variables and derivatives are unknowns (isUnknown).
    cells.push_back(d ? &d->m_value : &AsReal(v)->m_value);
  }
  m_run.Hold(cells);
  cells.clear();
  for (ZQ_VarParam* v : m_readInOrder) {
    if (auto* d = AsDerivative(v))
      cells.push_back(&d->m_value);
    else if (auto* rv = AsReal(v))
      cells.push_back(&rv->m_value);
  }
  m_givenRun.Hold(cells);
  // One object's entries at a time.
  int mostEntries = 0;
  for (const Object& o : m_objects) mostEntries = std::max(mostEntries, o.entries);
  m_entryBuffer.assign(static_cast<size_t>(mostEntries), 0.0);
  m_rowObject.assign(static_cast<size_t>(m_firstLinkRow), -1);
  for (size_t k = 0; k < m_objects.size(); ++k)
    for (int r = 0; r < m_objects[k].rows; ++r) m_rowObject[m_objects[k].firstRow + r] = static_cast<int>(k);
  m_inPart.assign(m_objects.size(), 0);
  auto evaluated = [](const Object& o) {
    return o.rows > 0 || o.entries > 0 || o.delays || o.conditions > 0 || !o.model->EvaluatesNothing();
  };
  m_evaluated.reserve(static_cast<size_t>(std::count_if(m_objects.begin(), m_objects.end(), evaluated)));
  for (const Object& o : m_objects)
    if (evaluated(o)) m_evaluated.push_back(o);
  m_part.clear();
  m_part.reserve(m_objects.size());

  reportUnread(containers);
  if (!checkGivenValues(containers)) return false;
  // The notes ahead of the relations' check: a slip they name (a pressure
  // in kPa, a duty in kW) is most often why given values cannot be
  // together, and the refusal says them first.
  noteGiven(containers);
  if (!checkGivenRelations(containers)) {
    m_error = WithNotes(m_error);
    return false;
  }
  return checkSquare();
}

namespace {
std::string SixDigits(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}
}  // namespace

// A value given to a variable that the rows read must be one it can
// physically be: finite, within the variable's bounds (its type's, or
// those its model set: a flow that cannot reverse starts at 0), and above
// a lower bound its type leaves out.  Otherwise the solve would meet it
// only as some other row's failure, or answer with it.  Every such value
// is named in one message, before any Newton step.  The values are the
// ones the rows read, the holder's stand-ins for a model's external
// references among them, then the fixed values no row reads whose kind
// sets their range (only above their floor, a fraction, a floor at 0 or
// more): such a value is checked whether or not this configuration reads
// it (a carried liquid fraction of 1.5, a throat diameter of 0 that only
// the viscosity correction reads), so that it never waits, taken, for the
// configuration that reads it.  A value only a model's switch reads (a
// distribution's DIRECTION, not a number for "forward") is the model's
// to take.
bool Assembly::checkGivenValues(const std::vector<ZQ_Container*>& containers) {
  std::vector<ZQ_REALVARIABLE*> given;
  given.reserve(m_readInOrder.size());
  for (ZQ_VarParam* read : m_readInOrder)
    if (auto* v = AsReal(read); v != nullptr && !isUnknown(v)) given.push_back(v);
  // After Compact (a run's check between output times) the set of what
  // the rows read is gone: made again here, or each value read would be
  // named twice.
  AddressTable<ZQ_VarParam> remade;
  if (m_read.Empty())
    for (ZQ_VarParam* v : m_readInOrder) remade.Insert(v, 0);
  const AddressTable<ZQ_VarParam>& read = m_read.Empty() ? remade : m_read;
  m_unreadChecked.clear();
  for (ZQ_Container* c : containers)
    for (ZQ_REALVARIABLE* v : RealVariables(*c))
      if (v->Spec() == ZQ_Fixed && !isUnknown(v) && !read.Contains(v) &&
          (v->AboveLower() || v->ZQ_UpperIsLimit() || v->GivenFloor() >= 0.0))
        m_unreadChecked.push_back(v);
  given.insert(given.end(), m_unreadChecked.begin(), m_unreadChecked.end());
  // The real parameters whose kind sets their range that no row reads: a
  // model's own, and a global it links (a flowsheet's time scale, which
  // the models' own start from), each once.
  m_unreadParameters.clear();
  AddressTable<ZQ_VarParam> listed;  // each once: every model links the same global
  auto unreadRanged = [&](ZQ_Containable* p) {
    auto* parameter = dynamic_cast<ZQ_REALPARAMETER*>(p);
    if (parameter == nullptr || !parameter->ZQ_OnlyPositive() || read.Contains(parameter)) return;
    if (listed.Insert(parameter, 0).second) m_unreadParameters.push_back(parameter);
  };
  for (ZQ_Container* c : containers)
    for (ZQ_Type* p : c->Properties()) {
      if (p == nullptr) continue;
      if (p->Kind() == ZQ_Kind::RealParameter) unreadRanged(p);
      if (p->Kind() == ZQ_Kind::Global) unreadRanged(static_cast<ZQ_GlobalBase*>(p)->GlobalLink());
    }
  std::string refused;
  int count = 0;
  // A real parameter the rows read (a tolerance EPS, a unit's factor, a
  // limit a procedure weighs) has no range of its own, but it is a number:
  // one that is not finite would reach the rows only as residuals that
  // cannot be evaluated, or be taken where a comparison hides it.  One
  // whose kind sets its range (a time scale only above 0) is weighed
  // against that as well, read or not.
  auto parameter = [&](ZQ_VarParam* p, bool positive) {
    const double x = p->Value();
    if (std::isfinite(x) && (!positive || x > 0.0)) return;
    if (++count > 20) return;
    refused += "\n  " + p->PathName() + " = " + SixDigits(x) +
               (std::isfinite(x) ? ": must be above 0" : ": must be a finite number");
  };
  for (ZQ_VarParam* read : m_readInOrder)
    if (read->Kind() == ZQ_Kind::RealParameter)
      parameter(read, static_cast<ZQ_REALPARAMETER*>(read)->ZQ_OnlyPositive());
  for (ZQ_REALPARAMETER* p : m_unreadParameters) parameter(p, true);
  for (ZQ_REALVARIABLE* v : given) {
    const double x = v->v(), lo = v->GivenFloor(), hi = v->m_upper, below = v->Below();
    const bool above = v->AboveLower(), limit = v->ZQ_UpperIsLimit();
    // A bound missed by rounding (a fraction of -1e-21) is met.
    const double slack = 1e-12 * std::max({1.0, std::fabs(lo), limit ? std::fabs(hi) : 0.0});
    if (std::isfinite(x) && (above ? x > lo : x >= lo - slack) && (!limit || x <= hi + slack) && x < below)
      continue;
    if (++count > 20) continue;
    std::string range = limit ? "from " + SixDigits(lo) + " to " + SixDigits(hi) : (above ? "above " : "at least ") + SixDigits(lo);
    if (std::isfinite(below)) range += " and below " + SixDigits(below);
    refused += "\n  " + v->PathName() + " = " + SixDigits(x) + ": must be " + range;
  }
  if (count == 0) return true;
  if (count > 20) refused += "\n  ... (" + std::to_string(count) + " in all)";
  m_error = "given values outside what they can be:" + refused;
  return false;
}

bool Assembly::CheckGiven() {
  const std::vector<ZQ_Container*> containers = m_fs.Containers();
  return checkGivenValues(containers) && checkGivenRelations(containers);
}

std::string Assembly::HeldStatesNotes() const {
  const SolveGiven given(*this);
  std::string notes;
  for (ZQ_Container* c : m_fs.Containers())
    if (auto* model = dynamic_cast<ZQ_ModelType*>(c)) model->NoteHeldStates(notes, given);
  return notes;
}

// Given values each within its range may still be ones no answer meets
// together (a level above its vessel's top, a drop past the inlet's
// pressure): each model weighs its relations of the values this solve is
// given (ZQ_ModelType::CheckGiven), and all it refuses is named in one
// message, before any Newton step.
bool Assembly::checkGivenRelations(const std::vector<ZQ_Container*>& containers) {
  const SolveGiven given(*this);
  std::string refused;
  for (ZQ_Container* c : containers)
    if (auto* model = dynamic_cast<ZQ_ModelType*>(c)) model->CheckGiven(refused, given);
  if (refused.empty()) return true;
  m_error = "given values that cannot be together:" + refused;
  return false;
}

// Given values within their ranges that look like a slip: the host's
// notes on units (zek_plausible.h), then each model's own
// (ZQ_ModelType::NoteGiven).  Said as information, since the solve may
// still answer.
void Assembly::noteGiven(const std::vector<ZQ_Container*>& containers) {
  m_notes.clear();
  // What the user gave, read by the rows or not (a feed's pressure the
  // stage's ratio replaces is still the user's word on that pressure);
  // a model's own values are the model's to weigh.
  std::vector<ZQ_REALVARIABLE*> given;
  for (ZQ_Container* c : containers)
    for (ZQ_REALVARIABLE* v : RealVariables(*c))
      if (v->m_valueMark.user && !isUnknown(v)) given.push_back(v);
  m_notes = PlausibilityNotes(given, m_fs.JoinedPorts());
  const SolveGiven isGiven(*this);
  for (ZQ_Container* c : containers)
    if (auto* model = dynamic_cast<ZQ_ModelType*>(c)) model->NoteGiven(m_notes, isGiven);
  // A slip made everywhere alike (every tray's temperature in K) shows in
  // its first few lines.
  size_t lines = 0, cut = std::string::npos;
  for (size_t at = m_notes.find("\n  "); at != std::string::npos; at = m_notes.find("\n  ", at + 1))
    if (++lines == kNotesListed + 1) cut = at;
  if (cut != std::string::npos) m_notes = m_notes.substr(0, cut) + "\n  ... (" + std::to_string(lines) + " in all)";
  if (!m_notes.empty()) addDiagnostic(notesText(), MessageLevel::Information);
}

// The first note on the head's line, so that a message's first line
// names a cause; the others below it.
std::string Assembly::notesText() const { return kLookMistaken + " " + m_notes.substr(3); }

std::string Assembly::WithNotes(const std::string& message) const {
  if (m_notes.empty()) return message;
  return notesText() + "\n" + message;
}

// Variables that no equation mentions: free ones are no unknowns, fixed
// ones hold values nothing reads (a specification in the wrong place, an
// option that dropped the equation).  Each kind is one note, said once
// while its list stays the same, not at every build and solve.  A state is
// read through its derivative.
void Assembly::reportUnread(const std::vector<ZQ_Container*>& containers) {
  struct Unread {
    const char* condition;
    std::vector<const ZQ_Containable*> variables;
  };
  Unread unread[] = {{kIdleVariables, {}}, {kUnreadFixedVariables, {}}};
  // Just after the assembly holds them, an unknown's value lies in the
  // point and a value the rows read in the given values' run: where a
  // value lies tells, without a look-up by quantity.
  auto heldBy = [](const ValueRun& run, const ZQ_REALVARIABLE& v) {
    const double* at = v.m_value.at();
    return std::less_equal<const double*>()(run.data(), at) &&
           std::less<const double*>()(at, run.data() + run.size());
  };
  for (ZQ_Container* c : containers)
    for (auto* v : RealVariables(*c)) {
      if (isUnknown(v)) {
        if (!heldBy(m_run, *v)) unread[0].variables.push_back(v);
      } else if (v->Spec() == ZQ_Fixed && !heldBy(m_givenRun, *v)) {
        unread[1].variables.push_back(v);
      }
    }
  for (const Unread& u : unread) m_fs.ReportGroupedObjects(u.condition, u.variables, MessageLevel::Information);
}

namespace {
// Names in one list before "... (n in all)": a block's equations show
// where it lies, its variables are the choices a user has, so far more of
// those are named.
constexpr size_t kEquationsListed = 20;
constexpr size_t kChoicesListed = 100;
// Left over by the matching: a few show where to look.
constexpr size_t kLeftoversListed = 20;

// The first `limit` of `count` names, `name(k)` each, after `separator` (a
// new indented line, or a space); names are made for those shown only.
template <class Name>
std::string Listed(size_t count, size_t limit, Name name, const char* separator = "\n  ") {
  std::string out;
  for (size_t k = 0; k < count && k < limit; ++k) {
    out += separator;
    out += name(k);
  }
  if (count > limit) {
    out += separator;
    out += "... (";
    out += std::to_string(count);
    out += " in all)";
  }
  return out;
}
std::string Listed(const std::vector<std::string>& names, size_t limit, const char* separator = "\n  ") {
  return Listed(names.size(), limit, [&](size_t k) -> const std::string& { return names[k]; }, separator);
}
}  // namespace

namespace {
// A maximum matching of a pattern by rows (row r's unknowns, in the order
// it names them, at entries[start[r]] to entries[start[r + 1] - 1]) that
// takes the rows in `order`: the unknown of each row, or -1.  BTF matches
// the columns of a pattern, so it is given the transpose.  False when the
// search passed `maxWork` times the entries (0: no bound); the matching is
// then not a maximum one.
bool MatchingInOrder(int rows, int cols, const std::vector<int>& start, const std::vector<int>& entries,
                     const std::vector<int>& order, double maxWork, std::vector<int>& rowMatch) {
  std::vector<int> at(static_cast<size_t>(rows) + 1, 0), taken(entries.size());
  for (int k = 0; k < rows; ++k) {
    const int r = order[k];
    at[k + 1] = at[k] + start[r + 1] - start[r];
    std::copy(entries.begin() + start[r], entries.begin() + start[r + 1], taken.begin() + at[k]);
  }
  const Matching byColumn = MaximumMatching(cols, rows, at.data(), taken.data(), maxWork);
  rowMatch.assign(static_cast<size_t>(rows), -1);
  for (int c = 0; c < cols; ++c)
    if (byColumn.rowMatch[c] >= 0) rowMatch[order[byColumn.rowMatch[c]]] = c;
  return byColumn.complete;
}

// The bound on the search for a report's matching, in passes over the
// entries.
constexpr double kReportWork = 64.0;
}  // namespace

// A maximum matching of equations to unknowns tells which equations or
// unknowns are left over when the system is not square (or structurally
// singular); the coarse decomposition from it gives the whole block that
// has too many equations or too few, which is where the cause lies: the
// surplus equation the matching happens to leave over may be far from the
// specification that makes it surplus.  A system that is not square is
// reported first by its degrees of freedom, model by model, with the
// values a user could give or free there (Freedom), then the block, then
// the leftovers.
//
// Whether the system is square a matching in Hopcroft and Karp's phases
// answers, in time near linear on every shape (BTF's transversal, a
// depth-first search from each equation, went quadratic on a tall
// column's stages).  What a matching leaves over depends on the order it
// meets equations and unknowns in, so the report's matching is BTF's
// transversal in an order chosen for a user:
// each equation first tries the unknown it is written for (its first), a
// later equation before an earlier one that names the same; the equations
// whose own unknown went to another come after, in their order.  The
// surplus equations are then later ones and the unknowns left over ones
// no equation is written for.  That order can send the search down a
// chain from every equation, so its work is bounded; past the bound the
// report keeps the first matching.
bool Assembly::checkSquare() {
  const int n = Size();
  // The pattern by rows, each row's unknowns in the order it names them.
  std::vector<int> own(static_cast<size_t>(m_rows), -1), rowStart(static_cast<size_t>(m_rows) + 1, 0);
  for (size_t t = 0; t < m_tripletRows.size(); ++t) {
    const int r = m_tripletRows[t];
    if (own[r] < 0) own[r] = m_tripletCols[t];
    ++rowStart[r + 1];
  }
  for (int r = 0; r < m_rows; ++r) rowStart[r + 1] += rowStart[r];
  std::vector<int> byRow(m_tripletCols.size());
  {
    std::vector<int> next(rowStart.begin(), rowStart.end() - 1);
    for (size_t t = 0; t < m_tripletRows.size(); ++t) byRow[next[m_tripletRows[t]]++] = m_tripletCols[t];
  }
  // Whether it is square: any maximum matching's size tells, found in
  // phases (the transversal's search went quadratic on a tall column).
  // The matching is over the pattern by rows: the unknowns matched to
  // equations.
  std::vector<int> rowMatch(static_cast<size_t>(m_rows), -1);
  {
    const Matching byUnknown = MaximumMatchingInPhases(n, m_rows, rowStart.data(), byRow.data());
    for (int c = 0; c < n; ++c)
      if (byUnknown.rowMatch[static_cast<size_t>(c)] >= 0) rowMatch[static_cast<size_t>(byUnknown.rowMatch[c])] = c;
    if (m_rows == n && byUnknown.matched == n) return true;
  }
  std::vector<int> order;
  {
    order.clear();
    std::vector<char> claimed(static_cast<size_t>(n), 0), placed(static_cast<size_t>(m_rows), 0);
    for (int r = m_rows - 1; r >= 0; --r)
      if (own[r] >= 0 && !claimed[own[r]]) {
        claimed[own[r]] = 1;
        placed[r] = 1;
        order.push_back(r);
      }
    for (int r = 0; r < m_rows; ++r)
      if (!placed[r]) order.push_back(r);
    std::vector<int> preferred;
    if (MatchingInOrder(m_rows, n, rowStart, byRow, order, kReportWork, preferred)) rowMatch.swap(preferred);
  }
  std::vector<int> colMatch(static_cast<size_t>(n), -1), surplus, without;
  for (int r = 0; r < m_rows; ++r) {
    if (rowMatch[r] >= 0) colMatch[rowMatch[r]] = r;
    else surplus.push_back(r);
  }
  for (int c = 0; c < n; ++c)
    if (colMatch[c] < 0) without.push_back(c);
  m_blocks = CoarseParts(m_rows, n, m_tripletRows, m_tripletCols, rowMatch);
  const Singularity& parts = m_blocks;
  // What the matching left over, the first few of each.
  auto leftovers = [&](const char* withoutText, const char* surplusText) {
    std::string out;
    if (!without.empty()) {
      out += "; ";
      out += withoutText;
      out += ':';
      for (size_t k = 0; k < without.size() && k < kLeftoversListed; ++k) out += "\n  " + UnknownName(without[k]);
    }
    if (!surplus.empty()) {
      out += "; ";
      out += surplusText;
      out += ':';
      for (size_t k = 0; k < surplus.size() && k < kLeftoversListed; ++k) out += "\n  " + describeRow(surplus[k]);
    }
    return out;
  };
  if (m_rows != n && m_phase == Phase::Initial) {
    m_error = initialConditionReport(parts);
    m_error += describeBlocks(parts, false);
    m_error += leftovers("variables without an equation", "surplus equations");
    return false;
  }
  if (m_rows != n) {
    m_error = "the system is not square: " + std::to_string(m_rows) + " equations, " +
              std::to_string(n) + " unknowns; " + Freedom().Text();
    m_error += describeBlocks(parts, true);
    m_error += leftovers("variables without an equation", "surplus equations");
    return false;
  }
  m_error = "the system is structurally singular";
  m_error += describeBlocks(parts, true);
  m_error += leftovers("variables no equation determines", "equations that determine nothing new");
  if (m_phase == Phase::Initial) m_error += indexNote(rowMatch);
  return false;
}

// Every variable of each row, given or not: a model row's entries, a
// connection's pair, a formula's state and its derivative.
std::vector<std::vector<ZQ_VarParam*>> Assembly::rowVariables() const {
  std::vector<std::vector<ZQ_VarParam*>> vars(static_cast<size_t>(m_rows));
  for (const auto& o : m_objects) {
    const auto& r = o.model->EquationRecord();
    for (int k = 0; k < o.entries; ++k)
      if (r.nonZeros[k].var != nullptr)
        vars[o.firstRow + r.nonZeros[k].equation].push_back(r.nonZeros[k].var);
  }
  for (size_t k = 0; k < m_links.size(); ++k)
    vars[m_firstLinkRow + k] = {m_links[k].first, m_links[k].second};
  if (m_phase == Phase::Step)
    for (size_t k = 0; k < m_states.size(); ++k)
      vars[m_firstStateRow + k] = {&m_states[k].variable->DERIVATIVE(), m_states[k].variable};
  return vars;
}

std::vector<ZQ_VarParam*> Assembly::GivenIn(int row) const {
  std::vector<ZQ_VarParam*> given;
  if (row < 0 || row >= m_rows) return given;
  const std::vector<std::vector<ZQ_VarParam*>> vars = rowVariables();
  for (ZQ_VarParam* v : vars[static_cast<size_t>(row)])
    if (AsReal(v) != nullptr && !isUnknown(v) && std::find(given.begin(), given.end(), v) == given.end())
      given.push_back(v);
  return given;
}

// The over- and the under-determined block, the one the imbalance points
// to first (too many unknowns: the under-determined one), each with what
// a user can change first: with `unknowns` the under-determined block's
// unknowns, any of which a specification could take; the variables given
// in its equations (fixed, or held at the start of a run), one of which
// may be the specification too many; then its equations.
std::string Assembly::describeBlocks(const Singularity& parts, bool unknowns) const {
  const std::vector<std::vector<ZQ_VarParam*>> vars = rowVariables();
  auto given = [&](const std::vector<int>& rows) {
    std::vector<std::string> names;
    std::unordered_set<ZQ_VarParam*> met;
    for (int row : rows)
      for (ZQ_VarParam* v : vars[row]) {
        if (isUnknown(v) || !met.insert(v).second) continue;
        if (AsDerivative(v) != nullptr) {
          // A steady state's derivatives are no choice of the user's.
          if (m_phase == Phase::Initial) names.push_back(QuantityName(v) + " (rate-initial)");
        } else if (auto* rv = AsReal(v)) {
          names.push_back(rv->PathName() + (rv->Spec() == ZQ_Fixed ? " (fixed)" : " (initial)"));
        }
      }
    return names;
  };
  auto block = [&](const char* kind, const std::vector<int>& rows, const std::vector<int>& cols,
                   bool withUnknowns) {
    std::string out = std::string("; the ") + kind + " block, " + std::to_string(rows.size()) +
                      " equation(s) in " + std::to_string(cols.size()) + " unknown(s)";
    if (withUnknowns)
      out += "; its unknowns, any of which a specification could take:" +
             Listed(cols.size(), kChoicesListed, [&](size_t k) { return UnknownName(cols[k]); });
    const std::vector<std::string> held = given(rows);
    out += "; its fixed or specified variables:" +
           (held.empty() ? std::string(" none") : Listed(held, kChoicesListed));
    out += "; its equations:" +
           Listed(rows.size(), kEquationsListed, [&](size_t k) { return describeRow(rows[k]); });
    return out;
  };
  const std::string over =
      parts.overRows.empty() ? std::string() : block("over-determined", parts.overRows, parts.overCols, false);
  const std::string under = parts.underCols.empty()
                                ? std::string()
                                : block("under-determined", parts.underRows, parts.underCols, unknowns);
  return m_rows < Size() ? under + over : over + under;
}

namespace {
// The top-level object that holds a quantity (a derivative's variable's).
const ZQ_Containable* TopOfQuantity(ZQ_VarParam* v) {
  if (auto* d = AsDerivative(v)) return static_cast<const ZQ_Containable&>(d->Of()).Top();
  const auto* member = dynamic_cast<const ZQ_Containable*>(v);
  return member != nullptr ? member->Top() : nullptr;
}
// A member's path below its top-level model, as the models' lists name it.
std::string InModel(ZQ_VarParam* v) {
  std::string path = QuantityName(v);
  const size_t dot = path.find('.');
  return dot == std::string::npos ? path : path.substr(dot + 1);
}
// The candidates in the order a user looks for them: first those `lead`
// marks, then members nearest the model (its own and its ports') before
// deeper ones, each in the system's order.
struct Candidate {
  std::string path;
  bool lead;
};
std::vector<std::string> InOrder(std::vector<Candidate>& found) {
  auto depth = [](const std::string& p) { return std::count(p.begin(), p.end(), '.'); };
  std::stable_sort(found.begin(), found.end(), [&](const Candidate& a, const Candidate& b) {
    if (a.lead != b.lead) return a.lead;
    return depth(a.path) < depth(b.path);
  });
  std::vector<std::string> out;
  out.reserve(found.size());
  for (Candidate& c : found) out.push_back(std::move(c.path));
  return out;
}
constexpr size_t kCandidatesListed = 12;
}  // namespace

FreedomReport Assembly::Freedom() const {
  FreedomReport report;
  if (!m_gathered) {
    report.error = m_error.empty() ? "the system was not gathered" : m_error;
    return report;
  }
  report.ok = true;
  report.equations = m_rows;
  report.unknowns = Size();
  std::unordered_map<const ZQ_Containable*, size_t> at;
  for (ZQ_ModelType* m : m_fs.Models()) {
    at.emplace(m, report.models.size());
    report.models.emplace_back().model = m->Name();
  }
  auto of = [&](const ZQ_Containable* top) -> ModelFreedom& {
    auto it = at.find(top);
    if (it == at.end()) {
      it = at.emplace(top, report.models.size()).first;
      report.models.emplace_back().model = top != nullptr ? top->Name() : std::string("(none)");
    }
    return report.models[it->second];
  };
  for (const Object& o : m_objects) of(o.model->Top()).equations += o.rows;
  for (ZQ_VarParam* v : m_unknowns) ++of(TopOfQuantity(v)).unknowns;
  for (size_t k = 0; k < m_links.size(); ++k) {
    const auto& [first, second] = m_linkPorts[k];
    // A stream's link counts for the port it enters, a signal's for its target.
    ++of(second != nullptr ? second->Top() : TopOfQuantity(m_links[k].first)).joined;
  }
  if (m_phase == Phase::Step)
    for (const State& st : m_states) ++of(static_cast<const ZQ_Containable*>(st.variable)->Top()).equations;
  if (m_rows == Size()) return report;
  // The candidates: the under-determined block's unknowns, the
  // over-determined block's given values, each in its model.  An
  // equation is written for the variable it names first (a model's
  // "F = ...", a connection's downstream end): a value a user gives is
  // mostly one that no equation is written for, so those of the
  // under-determined block lead; a value given too many mostly one that
  // an equation is written for, so those of the over-determined block
  // lead.
  const std::vector<std::vector<ZQ_VarParam*>> vars = rowVariables();
  std::unordered_set<ZQ_VarParam*> writtenFor;
  for (const auto& row : vars)
    if (!row.empty()) writtenFor.insert(row.front());
  std::vector<std::vector<Candidate>> under(report.models.size()), over(report.models.size());
  auto add = [&](std::vector<std::vector<Candidate>>& lists, ZQ_VarParam* v, bool lead) {
    const size_t k = static_cast<size_t>(&of(TopOfQuantity(v)) - report.models.data());
    lists.resize(report.models.size());
    lists[k].push_back({InModel(v), lead});
  };
  for (int c : m_blocks.underCols) add(under, m_unknowns[c], writtenFor.count(m_unknowns[c]) == 0);
  std::unordered_set<ZQ_VarParam*> met;
  for (int row : m_blocks.overRows)
    for (ZQ_VarParam* v : vars[row])
      if (AsReal(v) != nullptr && !isUnknown(v) && met.insert(v).second) add(over, v, writtenFor.count(v) > 0);
  // Either list may have met a top-level object the counts did not (a
  // given global): both cover every model.
  under.resize(report.models.size());
  over.resize(report.models.size());
  // By the flowsheet's count: a model square alone may hold the value
  // the flowsheet lacks (a pipe's delivery pressure that sets a
  // compressor's speed upstream).
  for (size_t k = 0; k < report.models.size(); ++k)
    report.models[k].candidates = InOrder(report.Degrees() < 0 ? over[k] : under[k]);
  return report;
}

std::string FreedomReport::Text() const {
  if (!ok) return "degrees of freedom unknown: " + error;
  auto count = [](int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  auto line = [&](const ModelFreedom& m) {
    std::string out = m.model + " " + std::to_string(m.Degrees()) + " (" +
                      count(m.unknowns, "unknown", "unknowns") + ", " +
                      count(m.equations, "equation", "equations");
    if (m.joined > 0) out += ", " + count(m.joined, "connection or signal", "connections and signals") + " into it";
    out += ")";
    if (!m.candidates.empty()) {
      // As many as the model lacks or has over where it does, else one.
      const int sign = Degrees() > 0 ? 1 : -1, n = std::max(1, sign * m.Degrees());
      out += sign > 0 ? ": give " : ": free ";
      out += n == 1 ? "one of " : std::to_string(n) + " of ";
      out += Listed(m.candidates, kCandidatesListed, ", ").substr(2);
    }
    return out;
  };
  std::string out = "degrees of freedom " + std::to_string(Degrees()) + ":";
  bool first = true;
  // The models that are not square lead, then those that hold candidates.
  auto rank = [](const ModelFreedom& m) { return m.Degrees() != 0 ? 0 : !m.candidates.empty() ? 1 : 2; };
  for (int r = 0; r < 3; ++r)
    for (const ModelFreedom& m : models)
      if (rank(m) == r) {
        out += (first ? " " : "; ") + line(m);
        first = false;
      }
  return out;
}

FreedomReport DegreesOfFreedom(Flowsheet& flowsheet, Phase phase) {
  if (flowsheet.NeedsBuild()) {
    const BuildResult b = flowsheet.Build(Flowsheet::kBuildRounds, "a count of the degrees of freedom");
    if (!b.ok) {
      FreedomReport report;
      report.error = b.error;
      return report;
    }
  }
  Assembly system(flowsheet, phase);
  system.Assemble();
  return system.Freedom();
}

// At the start of a dynamic run: an equation without time derivatives that
// ties only states held at their initial values fixes those states, so
// they cannot take initial conditions of their own: the index of the
// system is too high for this start.
std::string Assembly::indexNote(const std::vector<int>& rowMatch) const {
  std::map<ZQ_Variable*, bool> isState;
  for (const State& st : m_states) isState[st.variable] = true;
  std::string note;
  for (const auto& o : m_objects) {
    const auto& r = o.model->EquationRecord();
    for (const auto& e : r.equations) {
      const int row = o.firstRow + e.index;
      if (row >= static_cast<int>(rowMatch.size()) || rowMatch[row] >= 0) continue;
      std::string states;
      bool onlyHeldStates = true;
      for (int k = e.firstNonZero; k < e.firstNonZero + e.nonZeroCount && onlyHeldStates; ++k) {
        ZQ_VarParam* v = r.nonZeros[k].var;
        if (v == nullptr || AsDerivative(v)) {
          onlyHeldStates = v == nullptr;
          continue;
        }
        auto* rv = AsReal(v);
        if (rv == nullptr || rv->Spec() == ZQ_Fixed) continue;
        if (!isState[rv] || rv->Spec() != ZQ_Initial) onlyHeldStates = false;
        else states += ' ' + rv->PathName();
      }
      if (onlyHeldStates && !states.empty())
        note += "; the index of the system is too high for this start: " + describeRow(row) +
                " fixes the state(s)" + states +
                " without a time derivative, so they take no initial condition of their own";
    }
  }
  return note;
}

// At the start of a dynamic run each state needs one initial condition: a
// variable held by specification 2 (or a rate-initial one).  Names the
// states and the held variables, and where conditions are missing the
// variables that could take one: the unknowns of the under-determined
// block, states first, algebraic ones (a duty, a temperature) after them,
// and the free states whose derivative lies in the block, which could be
// started at rest instead.  A state outside the block would over-determine
// another part if held.
std::string Assembly::initialConditionReport(const Singularity& parts) const {
  int held = 0;
  std::string heldNames;
  std::map<ZQ_VarParam*, bool> counted;
  auto givesCondition = [](const ZQ_Variable& v) {
    return v.Spec() == ZQ_Initial || v.Spec() == ZQ_RateInitial;
  };
  auto note = [&](ZQ_REALVARIABLE* v) {
    if (counted[v] || !givesCondition(*v)) return;
    counted[v] = true;
    ++held;
    heldNames += ' ';
    heldNames += v->PathName();
  };
  for (const auto& o : m_objects) {
    const auto& r = o.model->EquationRecord();
    for (int k = 0; k < o.entries; ++k)
      if (auto* v = AsReal(r.nonZeros[k].var)) note(v);
  }
  for (const auto& [a, b] : m_links)
    for (ZQ_VarParam* v : {a, b})
      if (auto* rv = AsReal(v)) note(rv);
  std::string states;
  for (const State& st : m_states) {
    states += ' ';
    states += st.variable->PathName();
  }
  // Appended piece by piece (GCC 12 -Wrestrict on chains of `+`).
  std::string out = "the initial conditions do not match the states: ";
  out += std::to_string(m_states.size());
  out += " state(s)";
  if (!states.empty()) {
    out += ':';
    out += states;
  }
  out += ", ";
  out += std::to_string(held);
  out += " initial condition(s)";
  if (!heldNames.empty()) {
    out += ':';
    out += heldNames;
  }
  std::vector<char> inBlock(static_cast<size_t>(Size()), 0), stateColumn(static_cast<size_t>(Size()), 0);
  for (int c : parts.underCols) inBlock[c] = 1;
  std::vector<std::string> values, rates;
  for (const State& st : m_states) {
    if (st.valueColumn >= 0) stateColumn[st.valueColumn] = 1;
    if (st.valueColumn >= 0 && inBlock[st.valueColumn]) values.push_back(st.variable->PathName());
    if (st.derivativeColumn >= 0 && inBlock[st.derivativeColumn] && st.variable->Spec() == ZQ_Free)
      rates.push_back(st.variable->PathName());
  }
  for (int c : parts.underCols)
    if (!stateColumn[c] && AsDerivative(m_unknowns[c]) == nullptr) values.push_back(UnknownName(c));
  auto line = [](const std::vector<std::string>& names) { return Listed(names, kChoicesListed, " "); };
  if (!values.empty()) out += "; give an initial value (specification 2) to one of:" + line(values);
  if (!rates.empty())
    out += std::string(values.empty() ? "; " : ", or ") + "start at rest (specification 8) one of:" + line(rates);
  return out;
}

std::string Assembly::describeRow(int row) const {
  if (row >= m_firstStateRow && row - m_firstStateRow < static_cast<int>(m_states.size()) &&
      m_phase == Phase::Step)
    return "integration formula of " + m_states[row - m_firstStateRow].variable->PathName();
  if (row >= m_firstLinkRow && row - m_firstLinkRow < static_cast<int>(m_links.size()))
    return linkName(static_cast<size_t>(row - m_firstLinkRow));
  // The last object that starts at or before the row (objects without rows
  // share their first row with the next one).
  const auto after = std::upper_bound(m_objects.begin(), m_objects.end(), row,
                                      [](int r, const Object& o) { return r < o.firstRow; });
  if (after != m_objects.begin()) {
    const Object& o = *(after - 1);
    if (row < o.firstRow + o.rows) return DescribeEquation(*o.model, row - o.firstRow);
  }
  return "row " + std::to_string(row);
}

std::string Assembly::linkName(size_t k) const {
  const auto& [a, b] = m_links[k];
  const auto& [first, second] = m_linkPorts[k];
  if (first != nullptr) return "connection " + first->PathName() + " - " + second->PathName() + ": " + a->Name();
  return "signal " + b->PathName() + " - " + a->PathName();  // (target, source)
}

void Assembly::Pattern(std::vector<int>& rows, std::vector<int>& cols) {
  if (m_tripletCols.size() == static_cast<size_t>(m_triplets)) {
    rows = m_tripletRows;
    cols = m_tripletCols;
  } else {
    tripletPattern(rows, cols);
  }
}

void Assembly::SetValues(const double* x) {
  // The unknowns live in the point: a solver that writes there has set
  // them already.
  if (x != m_run.data() && m_run.size() > 0) std::memcpy(m_run.data(), x, m_run.size() * sizeof(double));
}

void Assembly::MoveUnknowns(const int* cols, const double* values, int count) {
  for (int k = 0; k < count; ++k) setValue(cols[k], values[k]);
}

std::vector<double> Assembly::Values() const { return std::vector<double>(m_run.data(), m_run.data() + m_run.size()); }

bool Assembly::objectResiduals(const Object& o, double* f) {
  if (o.delays) BeginDelayObject(o.model, &m_fs);
  const int end = o.model->Residuals(f, 0, o.firstRow);
  if (o.delays) BeginDelayObject(nullptr, &m_fs);
  if (end == o.firstRow + o.rows) return true;
  addDiagnostic(o.model->PathName() + ": Residuals returned " + std::to_string(end), MessageLevel::Error);
  return false;
}

bool Assembly::objectJacobian(const Object& o, double* values) {
  // The object's entries into the buffer from its start, those on
  // unknowns on to their triplets.
  if (o.delays) BeginDelayObject(o.model, &m_fs);
  const int end = o.model->Jacobian(m_entryBuffer.data(), 0, 0);
  if (o.delays) BeginDelayObject(nullptr, &m_fs);
  if (end != o.entries) {
    addDiagnostic(o.model->PathName() + ": Jacobian returned " + std::to_string(end < 0 ? end : o.firstEntry + end),
                  MessageLevel::Error);
    return false;
  }
  const char* taken = m_entryTaken.data() + o.firstEntry;
  for (int k = 0, t = o.firstTriplet; k < o.entries; ++k)
    if (taken[k]) values[t++] = m_entryBuffer[static_cast<size_t>(k)];
  return true;
}

// A connection's row: its first end less its second.
double Assembly::linkResidual(size_t k) const {
  return linkEnd(2 * k) - linkEnd(2 * k + 1);
}

void Assembly::takeLinkPlaces() {
  const unsigned long long stamp = zek::StructureStamp();
  if (m_linkAtTaken && m_linkAtStamp == stamp && m_linkAt.size() == m_linkColumns.size()) return;
  m_linkAt.assign(m_linkColumns.size(), nullptr);
  for (size_t k = 0; k < m_links.size(); ++k)
    for (size_t e = 0; e < 2; ++e) {
      if (const int column = m_linkColumns[2 * k + e]; column >= 0) {
        m_linkAt[2 * k + e] = m_run.data() + column;
        continue;
      }
      ZQ_VarParam* v = e == 0 ? m_links[k].first : m_links[k].second;
      if (ValueCell* cell = v->Cell()) m_linkAt[2 * k + e] = cell->at();
    }
  m_linkAtStamp = stamp;
  m_linkAtTaken = true;
}

// A state's row of the integration formula: der(x) - c0 x - psi.
double Assembly::formulaResidual(size_t k) const {
  const State& st = m_states[k];
  ZQ_Variable& v = *st.variable;
  // The variable's object is read only where the run does not hold the value.
  const double derivative =
      st.derivativeColumn >= 0 ? m_run.data()[st.derivativeColumn] : v.DERIVATIVE().Value();
  return derivative - m_c0 * valueAt(st.valueColumn, v) - m_psi[k];
}

namespace {
// What evaluating an object reads first lies mostly outside the
// assembly's arrays, in blocks the build made for each object wherever the
// heap had room: the object's own fields, its record of equations and the
// list of its procedure calls, the model's own record with its operand
// table and every line the table's refresh reads and writes, the object's
// cells in the solve's point among them (ZQ_ModelType::EvaluationPlaces),
// and each procedure call's object with its argument buffer and the places
// of its values (ZQ_ProcedureType::EvaluationPlaces).  An evaluation in
// the objects' order asks for them a few objects ahead, so that they
// arrive while the objects before are evaluated: the object itself from
// the objects' list, the rest from the addresses the assembly keeps of
// them (Assembly::m_ahead), with no read of the object on the way.  Before
// those are taken (the first evaluation after a change of structure makes
// the records), each is found from what was asked for before it.
constexpr size_t kObjectAhead = 8, kBlocksAhead = 4, kCallsAhead = 2;
template <class Objects>
void AskAhead(const Objects& objects, const std::vector<const void*>& ahead, const std::vector<unsigned>& ends,
              size_t k) {
  const size_t n = objects.size();
  if (k + kObjectAhead < n) __builtin_prefetch(objects[k + kObjectAhead].model);
  if (ends.size() == n) {
    if (const size_t j = k + kBlocksAhead; j < n)
      for (size_t b = j == 0 ? 0 : ends[j - 1]; b < ends[j]; ++b) __builtin_prefetch(ahead[b]);
    return;
  }
  if (k + kBlocksAhead < n) __builtin_prefetch(&objects[k + kBlocksAhead].model->EquationRecord());
  if (k + kCallsAhead < n) {
    const auto& calls = objects[k + kCallsAhead].model->EquationRecord().procCalls;
    if (!calls.empty()) __builtin_prefetch(calls.data());
  }
}
}  // namespace

void Assembly::takeAhead() {
  // Taken once the structure has held over two passes: a start that
  // changes it between its passes (its walk's given values) would pay a
  // walk over every object per pass, and its passes ask as before.
  const unsigned long long stamp = zek::StructureStamp();
  if (m_aheadStamp != stamp) {
    m_aheadStamp = stamp;
    m_ahead.clear();
    m_aheadEnds.clear();
    return;
  }
  if (m_aheadEnds.size() == m_evaluated.size()) return;
  m_ahead.clear();
  m_aheadEnds.clear();
  m_aheadEnds.reserve(m_evaluated.size());
  const void* out[kAheadBlocks];
  for (size_t k = 0; k < m_evaluated.size(); ++k) {
    ZQ_EquationRecord& r = m_evaluated[k].model->EquationRecord();
    int n = 0;
    // The record's cursors and bases, its list of calls and the model's
    // own places; then the lines of the list, which the calls are found
    // in, and each call's object and blocks.
    out[n++] = &r.residualBase;
    out[n++] = &r.procCalls;
    n += m_evaluated[k].model->EvaluationPlaces(out + n, static_cast<int>(kAheadBlocks) - n);
    m_ahead.insert(m_ahead.end(), out, out + n);
    constexpr size_t kLine = 64;
    const size_t bytes = r.procCalls.size() * sizeof(r.procCalls[0]);
    for (size_t at = 0; at < bytes; at += kLine)
      m_ahead.push_back(reinterpret_cast<const char*>(r.procCalls.data()) + at);
    // A call's component list is a member of the calling model, mostly
    // the same for all its calls: its fields are asked for with the
    // first call on it, once per object.
    const ZQ_COMPONENTLISTNAME* lastList = nullptr;
    for (const auto& call : r.procCalls) {
      if (call.object == nullptr) continue;
      call.object->PlacePlaces();
      const void* blocks[ZQ_ProcedureType::kEvaluationPlaces + 2];
      int m = call.object->EvaluationPlaces(blocks, ZQ_ProcedureType::kEvaluationPlaces);
      if (const ZQ_COMPONENTLISTNAME* list = call.object->ComponentListName(); list != nullptr && list != lastList) {
        m += list->CallPlaces(blocks + m, static_cast<int>(std::size(blocks)) - m);
        lastList = list;
      }
      m_ahead.insert(m_ahead.end(), blocks, blocks + m);
    }
    m_aheadEnds.push_back(static_cast<unsigned>(m_ahead.size()));
  }
  m_ahead.shrink_to_fit();
}

bool Assembly::ModelResiduals(const double* x, double* f) {
  SetValues(x);
  for (size_t k = 0; k < m_evaluated.size(); ++k) {
    AskAhead(m_evaluated, m_ahead, m_aheadEnds, k);
    if (!objectResiduals(m_evaluated[k], f)) return false;
  }
  takeLinkPlaces();
  for (size_t k = 0; k < m_links.size(); ++k) f[m_firstLinkRow + static_cast<int>(k)] = linkResidual(k);
  takeAhead();
  return true;
}

bool Assembly::Residuals(const double* x, double* f) {
  if (!ModelResiduals(x, f)) return false;
  if (m_phase == Phase::Step)
    for (size_t k = 0; k < m_states.size(); ++k) f[m_firstStateRow + static_cast<int>(k)] = formulaResidual(k);
  return true;
}

namespace {
// Connection and formula rows: a pair of entries each, (1, -1) and (1, -c0).
void PairEntries(const std::vector<int>& triplets, double second, double* values) {
  for (size_t k = 0; k < triplets.size(); ++k)
    if (triplets[k] >= 0) values[triplets[k]] = k % 2 == 0 ? 1.0 : second;
}
}  // namespace

std::vector<char> Assembly::IdleTriplets() const {
  std::vector<char> idle(static_cast<size_t>(ModelTriplets()), 0);
  std::vector<char> entry;
  for (const auto& o : m_objects) {
    const ZQ_EquationRecord& r = o.model->EquationRecord();
    entry.assign(static_cast<size_t>(o.entries), 0);
    const size_t ends = std::min({r.branchEnds.size(), r.branchWritten.size(), r.branchStopped.size()});
    for (size_t k = 0; k < ends; ++k) {
      if (r.branchWritten[k]) continue;
      const int to = std::min(r.branchEnds[k].nonZeroPosition, o.entries);
      for (int e = std::max(r.branchStopped[k], 0); e < to; ++e) entry[static_cast<size_t>(e)] = 1;
    }
    const char* taken = m_entryTaken.data() + o.firstEntry;
    for (int k = 0, t = o.firstTriplet; k < o.entries; ++k)
      if (taken[k]) idle[static_cast<size_t>(t++)] = entry[static_cast<size_t>(k)];
  }
  return idle;
}

bool Assembly::ModelJacobian(const double* x, double* values) {
  SetValues(x);
  for (size_t k = 0; k < m_evaluated.size(); ++k) {
    AskAhead(m_evaluated, m_ahead, m_aheadEnds, k);
    if (!objectJacobian(m_evaluated[k], values)) return false;
  }
  PairEntries(m_linkTriplets, -1.0, values);
  takeAhead();
  return true;
}

bool Assembly::Jacobian(const double* x, double* values) {
  if (!ModelJacobian(x, values)) return false;
  PairEntries(m_stateTriplets, -m_c0, values);
  return true;
}

void Assembly::partObjects(const int* rows, int count) {
  for (int k : m_part) m_inPart[static_cast<size_t>(k)] = 0;
  m_part.clear();
  for (int k = 0; k < count; ++k) {
    if (rows[k] >= m_firstLinkRow) continue;
    const int o = m_rowObject[static_cast<size_t>(rows[k])];
    if (o >= 0 && !m_inPart[static_cast<size_t>(o)]) {
      m_inPart[static_cast<size_t>(o)] = 1;
      m_part.push_back(o);
    }
  }
  // In the order a whole evaluation takes them.
  std::sort(m_part.begin(), m_part.end());
}

bool Assembly::PartResiduals(const int* rows, int count, double* f) {
  partObjects(rows, count);
  for (int o : m_part)
    if (!objectResiduals(m_objects[static_cast<size_t>(o)], f)) return false;
  takeLinkPlaces();
  for (int k = 0; k < count; ++k) {
    const int row = rows[k];
    if (row < m_firstLinkRow) continue;
    if (row < m_firstStateRow)
      f[row] = linkResidual(static_cast<size_t>(row - m_firstLinkRow));
    else if (m_phase == Phase::Step)
      f[row] = formulaResidual(static_cast<size_t>(row - m_firstStateRow));
  }
  return true;
}

bool Assembly::PartJacobian(const int* rows, int count, double* values) {
  partObjects(rows, count);
  for (int k : m_part)
    if (!objectJacobian(m_objects[static_cast<size_t>(k)], values)) return false;
  for (int k = 0; k < count; ++k) {
    const int row = rows[k];
    if (row < m_firstLinkRow) continue;
    const bool link = row < m_firstStateRow;
    const std::vector<int>& triplets = link ? m_linkTriplets : m_stateTriplets;
    const size_t at = 2 * static_cast<size_t>(row - (link ? m_firstLinkRow : m_firstStateRow));
    if (!link && m_phase != Phase::Step) continue;
    if (triplets[at] >= 0) values[triplets[at]] = 1.0;
    if (triplets[at + 1] >= 0) values[triplets[at + 1]] = link ? -1.0 : -m_c0;
  }
  return true;
}

Assembly::Evaluations Assembly::SettleOwnOutputs(std::vector<double>& x) {
  Evaluations done;
  if (m_ownOutputs.empty()) return done;
  std::vector<double> f(static_cast<size_t>(m_rows));
  ++done.residuals;
  if (!Residuals(x.data(), f.data())) return done;
  bool unmet = false;
  for (const OwnOutput& o : m_ownOutputs) unmet = unmet || f[o.row] != 0.0;
  if (!unmet) return done;
  std::vector<double> values(static_cast<size_t>(m_triplets));
  ++done.jacobians;
  if (!Jacobian(x.data(), values.data())) return done;
  for (const OwnOutput& o : m_ownOutputs) {
    const double move = f[o.row] / values[o.triplet];
    // A failed or singular evaluation leaves the start to the solve.
    if (std::isfinite(move)) x[o.column] -= move;
  }
  SetValues(x.data());
  return done;
}

bool Assembly::StructureChanged() {
  // A branch that flipped changes which entries are zero; the old pivot
  // order may not suit the new matrix.
  std::vector<int> signature;
  for (const auto& o : m_objects)
    if (o.branches)
      for (char w : o.model->EquationRecord().branchWritten) signature.push_back(w);
  bool changed = !m_branchSignature.empty() && signature != m_branchSignature;
  m_branchSignature = signature;
  return changed;
}

std::vector<char> Assembly::ConditionStates() const {
  std::vector<char> out;
  out.reserve(static_cast<size_t>(m_conditions));
  for (const auto& o : m_objects) {
    if (o.conditions == 0) continue;
    const std::vector<char> own = o.model->EquationRecord().ConditionStates();
    out.insert(out.end(), own.begin(), own.end());
  }
  return out;
}

const std::vector<ZQ_ModelType*>& Assembly::CheckingModels() const {
  if (!m_checkingTaken || m_checkingStamp != zek::StructureStamp()) {
    m_checking.clear();
    for (const auto& o : m_objects)
      if (o.model->ChecksAnswer()) m_checking.push_back(o.model);
    m_checkingStamp = zek::StructureStamp();
    m_checkingTaken = true;
  }
  return m_checking;
}

std::string Assembly::RefusedStates() const {
  // Watched at every step of a run: only the objects that check anything
  // are visited, not every object of the system.
  std::string why;
  for (ZQ_ModelType* m : CheckingModels()) m->CheckAnswer(why, true);
  return why;
}

int Assembly::Conditions() const { return m_conditions; }

void Assembly::ConditionMargins(double* out) const {
  for (const auto& o : m_objects) {
    if (o.conditions == 0) continue;
    const auto& record = o.model->EquationRecord();
    zek::ConditionMargins(record, out);
    out += record.conditions.size();
  }
}

double Assembly::ConditionMargin(int k) const {
  const unsigned long long stamp = zek::StructureStamp();
  if (m_conditionAt.size() != static_cast<size_t>(m_conditions) || m_conditionAtStamp != stamp) {
    m_conditionAt.clear();
    for (const auto& o : m_objects) {
      if (o.conditions == 0) continue;
      const auto& record = o.model->EquationRecord();
      for (size_t c = 0; c < record.conditions.size(); ++c) m_conditionAt.emplace_back(&record, c);
    }
    m_conditionAtStamp = stamp;
  }
  const auto& [record, c] = m_conditionAt[static_cast<size_t>(k)];
  return zek::ConditionMargin(*record, c);
}

const std::vector<std::vector<int>>& Assembly::ConditionColumns() const {
  if (m_conditionColumnsTaken && m_conditionColumnsStamp == zek::StructureStamp()) return m_conditionColumns;
  m_conditionColumns.clear();
  // The unknowns by quantity only where a condition asks (a system
  // without conditions has no columns to find).
  std::unordered_map<const ZQ_VarParam*, int> column;
  if (m_conditions > 0) {
    column.reserve(m_unknowns.size());
    for (size_t j = 0; j < m_unknowns.size(); ++j) column.emplace(m_unknowns[j], static_cast<int>(j));
  }
  for (const auto& o : m_objects) {
    if (o.conditions == 0) continue;
    for (const ZQ_EquationRecord::Condition& c : o.model->EquationRecord().conditions) {
      std::vector<int>& columns = m_conditionColumns.emplace_back();
      for (const ZQ_TreeNode& n : c.tree) {
        if (n.kind != ZQ_TreeNode::Term) continue;
        const auto it = column.find(n.var);
        if (it != column.end()) columns.push_back(it->second);
      }
    }
  }
  m_conditionColumnsStamp = zek::StructureStamp();
  m_conditionColumnsTaken = true;
  return m_conditionColumns;
}

void Assembly::HoldBranches(const std::vector<char>* states) {
  m_held = states ? *states : std::vector<char>{};
  applyHeld(states);
}

void Assembly::applyHeld(const std::vector<char>* states) {
  size_t k = 0;
  for (const auto& o : m_objects) {
    const size_t n = o.model->EquationRecord().conditions.size();
    auto& held = o.model->m_conditionLocks;
    if (states == nullptr) {
      held.clear();
    } else {
      held.resize(n);
      for (size_t c = 0; c < n; ++c) held[c] = static_cast<signed char>((*states)[k + c] ? 1 : 0);
    }
    k += n;
  }
}

// A condition by its object and name, with the quantities its test reads
// (each once, named within the object where it is the object's own): the
// conditions of a loop share a name, and their quantities tell them apart.
std::string Assembly::ConditionName(int k) const {
  for (const auto& o : m_objects) {
    const auto& conditions = o.model->EquationRecord().conditions;
    if (k >= static_cast<int>(conditions.size())) {
      k -= static_cast<int>(conditions.size());
      continue;
    }
    const std::string owner = o.model->PathName();
    std::vector<std::string> read;
    for (const ZQ_TreeNode& n : conditions[k].tree) {
      if (n.kind != ZQ_TreeNode::Term || n.var == nullptr) continue;
      std::string name = n.var->PathName();
      if (name.size() > owner.size() + 1 && name.compare(0, owner.size(), owner) == 0 && name[owner.size()] == '.')
        name.erase(0, owner.size() + 1);
      if (std::find(read.begin(), read.end(), name) == read.end()) read.push_back(name);
    }
    std::string out = owner + ": " + conditions[k].name;
    for (size_t r = 0; r < read.size(); ++r) out += (r == 0 ? " (on " : ", ") + read[r];
    return read.empty() ? out : out + ")";
  }
  return "condition " + std::to_string(k);
}

std::string Assembly::UnknownName(int j) const { return QuantityName(m_unknowns[j]); }
std::string Assembly::EquationName(int i) const { return describeRow(i); }

double Assembly::Scale(int j) const {
  const ZQ_REALVARIABLE* v = RealOf(m_unknowns[j]);
  return v && v->m_scale > 0.0 ? v->m_scale : 1.0;
}
// A derivative has no bounds of its own.
double Assembly::Lower(int j) const {
  ZQ_REALVARIABLE* v = AsReal(m_unknowns[j]);
  return v ? v->Floor() : -HUGE_VAL;
}
double Assembly::Upper(int j) const {
  ZQ_REALVARIABLE* v = AsReal(m_unknowns[j]);
  return v ? v->m_upper : HUGE_VAL;
}

std::string Assembly::LiquidHolder(int j) const {
  const ZQ_REALVARIABLE* v = AsReal(m_unknowns[j]);
  return v != nullptr && HolderContent(*v) ? v->Owner()->PathName() : std::string();
}

bool Assembly::Precall() {
  for (const auto& o : m_objects)
    for (const auto& call : o.model->EquationRecord().procCalls) {
      auto* proc = dynamic_cast<ZQ_ProcedureType*>(call.object);
      if (proc != nullptr && proc->Precall(true) < 0) {
        m_error = o.model->PathName() + ": the pre-call of procedure statement " + call.name +
                  " failed: " + proc->LastError();
        return false;
      }
    }
  return true;
}

namespace {
bool g_modelStarts = true;
}
void UseModelStarts(bool on) { g_modelStarts = on; }
bool UsingModelStarts() { return g_modelStarts; }

void KeepSolved(const Assembly& system) {
  for (ZQ_VarParam* v : system.Unknowns()) MarkSolved(*v);
}

namespace {
// RefusedState's weighing; `beside`: what the models' starts found no
// answer to meet is said in place of what those models refuse of a failed
// solve's iterate (the note weighs the given values, the iterate is no
// state the note's model can be in); `refusing`, where given, takes the
// path of each model that refuses.
std::string Refused(Flowsheet& flowsheet, bool converged, bool beside, std::vector<std::string>* refusing) {
  std::string why;
  for (ZQ_Container* c : flowsheet.Containers())
    if (auto* m = dynamic_cast<ZQ_ModelType*>(c)) {
      if (beside && !converged && NotedNoAnswer(c->PathName())) continue;
      const std::size_t before = why.size();
      m->CheckAnswer(why, converged);
      if (refusing && why.size() != before) refusing->push_back(c->PathName());
    }
  return why;
}

// What the models refuse of the solve's answer, or of the state a failed
// solve ended in (without Newton's message, which JudgeSolve puts after
// it).
std::string RefusedAnswer(Flowsheet& flowsheet, Assembly& system, const NewtonReport& newton,
                          const std::vector<double>& x, bool beside, std::vector<std::string>* refusing) {
  if (newton.ok()) {
    const std::string why = Refused(flowsheet, true, beside, refusing);
    return why.empty() ? why : "the solve converged to a state that cannot be:" + why;
  }
  // The attempt Newton's message names first: its state is the one the
  // message's values are about.  Its last iterate's state is no answer's,
  // so the models say what cannot be, not what to give instead.
  std::string why;
  if (!newton.firstAttempt.empty()) {
    system.SetValues(newton.firstAttempt.data());
    why = Refused(flowsheet, false, beside, nullptr);
    if (!why.empty()) return "the first attempt's last iterate is in a state that cannot be:" + why;
    system.SetValues(x.data());
  }
  why = Refused(flowsheet, false, beside, nullptr);
  if (why.empty()) return why;
  return "the last iterate is in a state that cannot be:" + why;
}
}  // namespace

std::string RefusedState(Flowsheet& flowsheet, bool converged) { return Refused(flowsheet, converged, false, nullptr); }

std::string RefusedRunState(Flowsheet& flowsheet, const Assembly& system) {
  std::string holders, others;
  // A holder's holdups as the run has them; NaN where no equation reads
  // one.  The set is made only for a holder that refuses: this check
  // follows every stretch of a run, and a set of every unknown was most
  // of its cost at 10^6 unknowns.
  std::unordered_set<const ZQ_VarParam*> unknowns;
  auto valueOf = [&](const ZQ_VarParam& u) {
    if (unknowns.empty()) unknowns.insert(system.Unknowns().begin(), system.Unknowns().end());
    return unknowns.count(&u) != 0 ? u.Value() : std::nan("");
  };
  // The system's models are the flowsheet's, in its order: those that
  // check anything are visited, not every container and property of the
  // flowsheet, which this check follows every stretch of a run.
  for (ZQ_ModelType* m : system.CheckingModels()) {
    std::string own;
    m->CheckAnswer(own, true);
    if (own.empty()) continue;
    const int holder = m->HolderRefusal();
    if (holder == 0) {
      others += own;
      continue;
    }
    own.clear();
    m->CheckAnswer(own, false);
    // One line after "\n  ": the refusal's own text.
    const std::string said = own.rfind("\n  ", 0) == 0 ? own.substr(3) : own;
    holders += (holders.empty() ? "" : "; ") + HolderNote(*m, holder < 0, valueOf) + "; " + said;
  }
  if (holders.empty()) return others.empty() ? others : "the run reached a state that cannot be:" + others;
  return holders + (others.empty() ? "" : "; besides, the run reached a state that cannot be:" + others);
}

JudgedSolve JudgeSolve(Flowsheet& flowsheet, Assembly& system, const NewtonReport& newton,
                       const std::vector<double>& x, bool steady) {
  JudgedSolve judged{newton.ok(), newton.message};
  std::vector<std::string> refusing;
  std::string named = RefusedAnswer(flowsheet, system, newton, x, true, &refusing);
  if (!named.empty()) judged.ok = false;
  if (!judged.ok) {
    // What the models name leads, the cause a user reads first: what they
    // refuse of the answer or of the last iterate, then what their starts
    // found no answer to meet (a model's refusal weighed at the given
    // values among them).  Newton's own message, where the method failed,
    // follows as the detail of how the solve ended.
    if (const std::string found = NoAnswerNotes(refusing); !found.empty())
      named += std::string(named.empty() ? "" : "\n") +
               (steady ? "the start found no steady state to meet:" : "the start found no initial state to meet:") +
               found;
    if (!newton.ok()) named += (named.empty() ? "" : "\n") + newton.message;
    judged.message = system.WithNotes(named);
  }
  return judged;
}

std::string Assembly::RefusedAtStart(const std::vector<double>& x, double tolerance) {
  const auto refusals = NoAnswerRefusals();
  if (refusals.empty()) return {};
  const int n = Size();
  if (n == 0 || static_cast<int>(x.size()) != n) return {};
  std::vector<int> rows, cols;
  Pattern(rows, cols);
  CscPattern csc;
  if (!csc.Build(n, rows, cols).empty()) return {};
  std::vector<double> f(n), triplets(rows.size()), values(csc.Entries(), 0.0);
  if (!Residuals(x.data(), f.data()) || !Jacobian(x.data(), triplets.data())) return {};
  csc.Scatter(triplets.data(), values.data());
  // Each row met or not at x, as Newton's residual test weighs it.
  std::vector<double> scale(n), largest(n);
  for (int j = 0; j < n; ++j) scale[j] = Scale(j);
  csc.RowLargest(values.data(), scale.data(), largest.data());
  std::vector<char> met(n);
  for (int i = 0; i < n; ++i) met[i] = std::isfinite(f[i]) && std::abs(f[i]) <= tolerance * largest[i];
  // The blocks: A(P, Q) upper block triangular, a block's rows reading
  // its own unknowns and those of the blocks after it.
  std::vector<int> P(n), Q(n), R(n + 1), work(5 * n);
  double done = 0.0;
  int matched = 0;
  const int blocks = btf_order(n, csc.colStart.data(), csc.rowIndex.data(), 0.0, &done, P.data(), Q.data(),
                               R.data(), &matched, work.data());
  if (matched < n) return {};
  std::vector<int> blockOfColumn(n);
  for (int b = 0; b < blocks; ++b)
    for (int k = R[b]; k < R[b + 1]; ++k) blockOfColumn[BTF_UNFLIP(Q[k])] = b;
  // Row-wise entries, for the blocks a block's rows read.
  std::vector<int> rowStart(n + 1, 0), rowColumns(csc.rowIndex.size());
  for (int i : csc.rowIndex) ++rowStart[i + 1];
  for (int i = 0; i < n; ++i) rowStart[i + 1] += rowStart[i];
  {
    std::vector<int> next(rowStart.begin(), rowStart.end() - 1);
    for (int j = 0; j < n; ++j)
      for (int p = csc.colStart[j]; p < csc.colStart[j + 1]; ++p) rowColumns[next[csc.rowIndex[p]]++] = j;
  }
  // Per block: 1 settled, -1 not, 0 not yet weighed.
  std::vector<signed char> settled(blocks, 0);
  auto weigh = [&](int from) {
    std::vector<int> stack = {from}, seen;
    std::vector<char> onStack(blocks, 0);
    onStack[from] = 1;
    bool all = true;
    while (!stack.empty() && all) {
      const int b = stack.back();
      stack.pop_back();
      seen.push_back(b);
      if (settled[b] < 0) all = false;
      if (settled[b] != 0) continue;
      for (int k = R[b]; k < R[b + 1] && all; ++k) {
        const int i = P[k];
        if (!met[i]) all = false;
        for (int p = rowStart[i]; p < rowStart[i + 1]; ++p)
          if (const int c = blockOfColumn[rowColumns[p]]; !onStack[c]) {
            onStack[c] = 1;
            stack.push_back(c);
          }
      }
    }
    if (all)
      for (int b : seen) settled[b] = 1;
    else
      settled[from] = -1;
    return all;
  };
  std::string refused;
  for (const auto& [why, operands] : refusals) {
    bool all = true;
    for (const ZQ_VarParam* v : operands) {
      auto* u = const_cast<ZQ_VarParam*>(v);
      if (!isUnknown(u)) continue;
      const int b = blockOfColumn[columnOf(u)];
      if (settled[b] < 0 || (settled[b] == 0 && !weigh(b))) {
        all = false;
        break;
      }
    }
    if (all) refused += "\n  " + why;
  }
  return refused;
}

SolveResult SolveSteadyState(Flowsheet& flowsheet, const NewtonOptions& options) {
  SolveResult result;
  // Tolerances no answer meets are the caller's mistake, named before any work.
  if (const std::string refused = RefusedOptions(options); !refused.empty()) {
    result.message = "the solve's options cannot be used: " + refused;
    return result;
  }
  SetSolutionMode(1);
  SetTime(0.0);
  if (flowsheet.NeedsBuild()) {
    BuildResult b = flowsheet.Build(Flowsheet::kBuildRounds, "a steady solve");
    if (!b.ok) {
      result.message = b.error;
      return result;
    }
  }
  // A solve that fails leaves its last iterate (or its start) on the
  // flowsheet, to be read for why, and the time derivatives at 0, as the
  // assembly of a steady state sets them; what it began from is kept
  // beside it (Flowsheet::NoteFailedSolve), for a run under way that goes
  // on from there.
  std::vector<ZQ_VarParam*> moved;
  std::vector<double> began;
  for (ZQ_Container* c : flowsheet.Containers())
    for (ZQ_REALVARIABLE* v : RealVariables(*c))
      if (ZQ_Derivative* d = v->MadeDerivative()) {
        moved.push_back(d);
        began.push_back(d->Value());
      }
  const size_t derivatives = moved.size();
  Assembly system(flowsheet);
  if (!system.Assemble()) {
    result.message = system.Error();
    return result;
  }
  result.equations = system.Equations();
  result.unknowns = system.Size();
  moved.insert(moved.end(), system.Unknowns().begin(), system.Unknowns().end());
  const std::vector<double> start = system.Values();
  began.insert(began.end(), start.begin(), start.end());
  auto failed = [&] {
    std::vector<double> left(derivatives);
    for (size_t k = 0; k < derivatives; ++k) left[k] = moved[k]->Value();
    const std::vector<double> x = system.Values();
    left.insert(left.end(), x.begin(), x.end());
    flowsheet.NoteFailedSolve(moved, std::move(began), std::move(left));
  };
  if (!system.Precall()) {
    result.message = system.Error();
    failed();
    return result;
  }
  result.tears = RunStartWalk(flowsheet);
  std::vector<double> x = system.Values();
  // A refusal weighed at the start on values no solve moves needs no
  // Newton step: said as the start's note is, with why no solve followed
  // in place of Newton's message.
  if (const std::string refused = system.RefusedAtStart(x, options.residualTolerance); !refused.empty()) {
    result.message = system.WithNotes("the start found no steady state to meet:" + refused + "\n" +
                                      kRefusedAtStart);
    failed();
    return result;
  }
  NewtonOptions told = options;
  if (const std::string unsettled = UnsettledTears(result.tears); !unsettled.empty())
    told.startCaveat += (told.startCaveat.empty() ? "" : "; ") + unsettled;
  result.newton = SolveNewton(system, x, told);
  system.SetValues(x.data());
  KeepSolved(system);
  JudgedSolve judged = JudgeSolve(flowsheet, system, result.newton, x);
  result.ok = judged.ok;
  result.message = std::move(judged.message);
  if (result.ok)
    flowsheet.ForgetFailedSolve();
  else
    failed();
  return result;
}

}  // namespace zek
