#include "zek_procedure.h"

#include "zek_container.h"
#include "zek_library.h"
#include "zek_record.h"

#include <algorithm>
#include <map>

namespace zek {

int TypeSize(int typeCode) {
  switch (typeCode) {
    case 2: return 4;   // integer
    case 4: return 8;   // real
    case 5: return 40;  // string field
    default: return 8;
  }
}

// The one kind of variable is the real variable (ZQ_Variable's only
// class); asked by kind, since a cast across the libraries compares type
// names and this runs for every input of every procedure evaluation.
bool IsSolverVariable(const ZQ_VarParam& element) { return element.Kind() == ZQ_Kind::RealVariable; }

namespace {
std::map<std::string, UserRoutine>& userRoutines() {
  static std::map<std::string, UserRoutine> routines;
  return routines;
}
}  // namespace

void RegisterUserRoutine(const std::string& name, UserRoutine routine) {
  userRoutines()[UpperCase(name)] = routine;
}
void ClearUserRoutines() { userRoutines().clear(); }
UserRoutine FindUserRoutine(const std::string& name) {
  auto it = userRoutines().find(UpperCase(name));
  return it == userRoutines().end() ? nullptr : it->second;
}

}  // namespace zek

ConstProcValue& ConstProcValue::operator=(double x) {
  m_real = x;
  m_int = static_cast<int>(x);
  m_text.clear();
  return *this;
}

ConstProcValue& ConstProcValue::operator=(int i) {
  m_int = i;
  m_real = i;
  m_text.clear();
  return *this;
}

ConstProcValue& ConstProcValue::operator=(const char* text) {
  m_text = text ? text : "";
  m_int = 0;
  m_real = 0.0;
  return *this;
}

void* ZQ_ProcedureType::operator new(std::size_t size) noexcept { return zek::PlaceObject(size); }
void ZQ_ProcedureType::operator delete(void* p) noexcept { zek::ReleasePlaced(p); }

ZQ_ProcedureType::~ZQ_ProcedureType() = default;

ZQ_VarParam* ZQ_ProcedureType::OutputVar(int k) const {
  const size_t slot = static_cast<size_t>(m_nInputElements + k);
  return k >= 0 && slot < m_variables.size() ? m_variables[slot] : nullptr;
}

void ZQ_ProcedureType::FinalizeConstruction(int firstOutputWord, int words) {
  m_firstOutputWord = firstOutputWord;
  m_buffer.assign(static_cast<size_t>(words < 0 ? 0 : words), 0);
  m_variables.assign(static_cast<size_t>(m_nInputElements + m_nOutputElements), nullptr);
  m_solverInput.assign(static_cast<size_t>(m_nInputElements), 0);
  m_placesTaken = false;
}

void ZQ_ProcedureType::takePlaces() {
  m_places.assign(m_variables.size(), nullptr);
  m_solverElements.assign(m_variables.size(), 0);
  for (size_t k = 0; k < m_variables.size(); ++k) {
    ZQ_VarParam* v = m_variables[k];
    if (v == nullptr) continue;
    m_solverElements[k] = zek::IsSolverVariable(*v) ? 1 : 0;
    if (zek::ValueCell* cell = v->Cell())
      m_places[k] = cell->at();
    else if (v->Kind() == ZQ_Kind::RealParameter)
      m_places[k] = &static_cast<ZQ_REALPARAMETER*>(v)->m_value;
  }
  m_placesStamp = zek::StructureStamp();
  m_placesTaken = true;
}

void ZQ_ProcedureType::PlacePlaces() {
  zek::PlacingScope placing;
  // New vectors, so that the blocks are made anew where the scope puts them.
  Placed<const double*>().swap(m_places);
  Placed<char>().swap(m_solverElements);
  takePlaces();
}

int ZQ_ProcedureType::EvaluationPlaces(const void** out, int capacity) const {
  constexpr std::uintptr_t kLine = 64;
  int n = 0;
  // Every line a block touches, from the line its first byte is on.
  auto lines = [&](const void* block, std::size_t bytes, int most) {
    if (block == nullptr || bytes == 0) return;
    const auto first = reinterpret_cast<std::uintptr_t>(block) & ~(kLine - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(block) + bytes;
    for (std::uintptr_t at = first; at < end && most > 0 && n < capacity; at += kLine, --most)
      out[n++] = reinterpret_cast<const void*>(at);
  };
  lines(this, ObjectBytes(), kObjectLines);
  lines(m_buffer.data(), m_buffer.size() * sizeof(m_buffer[0]), kBufferLines);
  for (const void* p : {static_cast<const void*>(m_places.data()), static_cast<const void*>(m_solverElements.data())})
    if (p != nullptr && n < capacity) out[n++] = p;
  return n;
}

int ZQ_ProcedureType::NonZeroCount() const {
  int solverInputs = 0;
  for (char s : m_solverInput) solverInputs += s ? 1 : 0;
  return m_nOutputElements * (solverInputs + 1);
}

ZQ_VarParam* ZQ_ProcedureType::NonZeroVariable(int k) const {
  // Per equation: its output, then the solver-variable inputs.
  std::vector<ZQ_VarParam*> inputs;
  for (int j = 0; j < m_nInputElements; ++j)
    if (m_solverInput[j]) inputs.push_back(m_variables[j]);
  const int per = static_cast<int>(inputs.size()) + 1;
  const int equation = k / per, within = k % per;
  return within == 0 ? OutputVar(equation) : inputs[within - 1];
}

void ZQ_ProcedureType_F::HandleDerivatives(bool negate) {
  if (!negate) {
    // At the end of binding: one row per output element, one entry per
    // input value.
    m_derivativesCreated = true;
    m_derivatives.assign(static_cast<size_t>(m_nOutputElements) * m_nInputValues, 0.0);
    m_residualDerivatives.assign(m_derivatives.size(), 0.0);
    return;
  }
  ++m_negations;
  for (size_t k = 0; k < m_derivatives.size(); ++k) m_residualDerivatives[k] = -m_derivatives[k];
}

int ZQ_ProcedureType::RefuseCall(const std::string& why) {
  return failCall(std::string(ProcedureName()) + ": " + why);
}

int ZQ_ProcedureType::failCall(const std::string& message) {
  m_lastError = message;
  zek::addDiagnostic(m_lastError, zek::MessageLevel::Error);
  return -1;
}

int ZQ_ProcedureType::EnsureCompatibleDLLLoaded(int level) {
  if (m_entry != nullptr) return 0;
  std::string why;
  const zek::Library* library = zek::ProcedureLibrary(DLLName(), why);
  if (library == nullptr) return RefuseCall(why);
  using Compatibility = int (*)();
  auto offered = reinterpret_cast<Compatibility>(library->Symbol("ProcedureLibraryCompatibility"));
  if (offered == nullptr || offered() < level)
    return RefuseCall(std::string("procedure library ") + DLLName() +
                      " does not offer compatibility level " + std::to_string(level));
  m_entry = reinterpret_cast<Entry>(library->Symbol(ProcedureName()));
  if (m_entry == nullptr)
    return failCall(std::string("procedure library ") + DLLName() + " has no entry point " +
                    ProcedureName());
  return 0;
}

int ZQ_ProcedureType::CheckIFailAndOutputs(int ifail, int callType, bool flag) {
  if (ifail != 0) {
    m_lastCall = kNoCall;
    return failCall(std::string(ProcedureName()) + " failed (ifail " + std::to_string(ifail) + ")");
  }
  m_lastCall = callType;
  return 0;
}

ZQ_ProcedureEquationType::ZQ_ProcedureEquationType(ZQ_ProcedureType* proc, int number, int eqnId,
                                                   ZQ_ModelTypeEx* model, const char* name,
                                                   int eqnCount, int flag, const char* suffix)
    : m_proc(proc),
      m_number(number),
      m_eqnId(eqnId),
      m_model(model),
      m_name(name ? name : ""),
      m_eqnCount(eqnCount),
      m_flag(flag),
      m_suffix(suffix ? suffix : "") {}
