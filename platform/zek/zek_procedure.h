// Host bases of procedure objects.
//
// A procedure object evaluates the equations of one procedure call of a
// model: one equation per output element.  The library's procedure
// template derives from ZQ_ProcedureType_F and binds the call's arguments;
// the host keeps the argument buffer (8-byte words), the table of bound
// variables and the counts the binding makes, and later loads the
// procedure library and calls its entry point.
//
// Offsets of arguments in the buffer are stored with kLanguageBaseIndex
// added: the routines count words from 1.  The stand-in routines use the
// same constant.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zek_equations.h"
#include "zek_placed.h"

class ZQ_COMPONENTLISTNAME;
class ZQ_ModelType;
class ZQ_ModelTypeEx;

namespace zek {
// The base added to every stored argument offset, and so the index of the
// buffer's first word as the routines see it.
constexpr int kLanguageBaseIndex = 1;
// Bytes of one element of an argument of type code 2, 4 or 5.
int TypeSize(int typeCode);
// Whether an element bound to a procedure is one the solver may move
// through the call's equations: any variable (its non-zeros are kept even
// while it is fixed); parameters are not.
bool IsSolverVariable(const ZQ_VarParam& element);

// User routines: the user-kinetics procedures pass a reaction identifier or
// block name as text; it selects a callback registered here in the process,
// never a library or a symbol.  A callback gets the routine's real input
// values (in input-value order) and fills its outputs; non-zero means
// failure.
using UserRoutine = int (*)(const char* name, const double* inputs, int nInputs, double* outputs,
                            int nOutputs);
void RegisterUserRoutine(const std::string& name, UserRoutine routine);
void ClearUserRoutines();
UserRoutine FindUserRoutine(const std::string& name);  // null when none
// The procedure object of call `occurrence` (0-based, in the order the
// model's pattern registered them) of the procedure statement `statement`
// of `model`: the start walk runs it at the current values.  Null when
// there is no such call with equations.
ZQ_ProcedureType* StatementProcedure(ZQ_ModelType& model, const char* statement, int occurrence);
}  // namespace zek

// One constant argument: a real, an integer or a text.
class ConstProcValue {
 public:
  ConstProcValue& operator=(double x);
  ConstProcValue& operator=(int i);
  ConstProcValue& operator=(const char* text);
  double Real() const { return m_real; }
  int Integer() const { return m_int; }
  const char* String() const { return m_text.c_str(); }

 private:
  double m_real = 0.0;
  int m_int = 0;
  std::string m_text;
};

// The host base of every procedure object: what the host keeps of it, and
// the operations through which models and the host evaluate it.
class ZQ_ProcedureType : public ZQ_Object {
 public:
  // Where the assembly's pattern pass makes them, the objects lie one
  // after another in the flowsheet's order, each with the blocks its
  // binding makes (zek_placed.h).
  static void* operator new(std::size_t size) noexcept;
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void* p) noexcept;
  static void operator delete(void*, void*) noexcept {}
  template <class T>
  using Placed = std::vector<T, zek::PlacedAllocator<T>>;

  ~ZQ_ProcedureType() override;
  // Procedure objects are never copied: their buffers and tables belong
  // to one binding.
  ZQ_ProcedureType(const ZQ_ProcedureType&) = delete;
  ZQ_ProcedureType& operator=(const ZQ_ProcedureType&) = delete;

  // Entries of all equations of the call from i; i advances.  Negative on
  // failure.
  virtual int Residuals(double* res, int& i) = 0;
  virtual int Jacobian(double* jac, int& i) = 0;

  virtual const char* ProcedureName() const = 0;
  virtual const char* DLLName() const = 0;
  virtual ZQ_COMPONENTLISTNAME* ComponentListName() const { return nullptr; }
  virtual int Precall(bool) { return 0; }
  virtual int Postcall(bool) { return 0; }
  // The variable bound to output element k (0-based).
  ZQ_VarParam* OutputVar(int k) const;

  void SetMode(bool setup, int mode) {
    m_setup = setup;
    m_mode = mode;
  }
  bool SetupObject() const { return m_setup; }
  int Mode() const { return m_mode; }

  // Gives the object its buffer of `words` words (zeroed) and its table of
  // bound variables, sized from the counts of the first binding pass.
  void FinalizeConstruction(int firstOutputWord, int words);

  // Host defaults of the declaration statics.
  static bool ReturnsDerivatives() { return false; }
  static bool AlwaysCall() { return false; }
  static void CreateDerivatives() {}
  static void NegateDerivatives() {}

  // --- services of the call cycle ---
  // The routine's argument list: buffer, dimension table, buffer, output
  // dimensions, input offsets, output offsets, failure word, three host
  // words, derivative buffer, output count, input value count, call type.
  using Entry = void (*)(double*, int*, double*, int*, int*, int*, int*, int*, double*, int*,
                         double*, int*, int*, int*);
  // Switches, one setting for all procedure objects: outputs are packed as
  // starting values before a call; changed inputs are written back after a
  // residual call.
  static bool PresetOutputs() { return true; }
  static bool PostsetInputs() { return true; }
  // Whether the last call on record is of type t; -1: no call on record.
  bool LastCall(int t) const { return t == -1 ? m_lastCall == kNoCall : m_lastCall == t; }
  // Loads the procedure library DLLName() names (an allow-listed name only)
  // and resolves ProcedureName() in it; negative with a message when the
  // library is unknown or missing, too old for `level`, or lacks the entry.
  int EnsureCompatibleDLLLoaded(int level);
  Entry GetProcedureAddress() const { return m_entry; }
  // Judges the call just made; a failed call goes on no record, so a repeat
  // with the same inputs calls again.
  int CheckIFailAndOutputs(int ifail, int callType, bool flag);
  const std::string& LastError() const { return m_lastError; }
  int Calls() const { return m_calls; }  // routine calls made, for tests

  bool m_changed = false;
  int m_hostInt = 0;
  double* m_hostData = nullptr;
  int m_hostInt2 = 0;
  // The routine's derivatives (d output / d input value, a row per output
  // element) and, apart from them, the residuals' derivatives (negated).
  Placed<double> m_derivatives;
  Placed<double> m_residualDerivatives;

  // --- counts of the binding ---
  // Equations (output elements) and non-zeros (per equation its output and
  // every solver-variable input element).
  virtual int EquationCount() const { return m_nOutputElements; }
  virtual int NonZeroCount() const;
  // The variable of non-zero k, in registration order.
  virtual ZQ_VarParam* NonZeroVariable(int k) const;

  // --- state the binding writes ---
  Placed<uint64_t> m_buffer;          // the argument buffer, in 8-byte words
  int m_firstOutputWord = 0;
  int m_nSolverInputs = 0;
  int m_nInputElements = 0;
  int m_nOutputElements = 0;
  int m_nInputValues = 0;
  std::vector<ZQ_VarParam*> m_variables;  // inputs, then outputs, in binding order
  Placed<char> m_solverInput;             // per input element: a solver variable at binding

  // Where each bound quantity's value is read, in the order of
  // m_variables: a variable's or time derivative's where its cell has it
  // now (a solve's array while one holds it), a real parameter's own;
  // null for the others, read through the quantity.  A call then reads its
  // inputs and outputs beside their neighbours in the solve's array, not
  // from each variable's object wherever the model has it.  Taken again
  // after whatever the host counts as a change of structure (a cell's
  // move among them, zek::StructureStamp) and after a binding.
  const double* const* ValuePlaces() {
    if (!m_placesTaken || m_placesStamp != zek::StructureStamp()) takePlaces();
    return m_places.data();
  }
  void ForgetPlaces() { m_placesTaken = false; }
  // Takes the places again, placed after what was placed last: the
  // assembly's pass over every call in the flowsheet's order lays them
  // out in that order, whatever pass took them first.
  void PlacePlaces();
  // What a call reads first, each in a block of its own that the binding
  // made wherever the heap had room: every line of the object (ObjectBytes
  // of it, up to kObjectLines), every line of its argument buffer (up to
  // kBufferLines), the places of its bound values and the flags of its
  // solver variables.  Up to `capacity` addresses into `out`, their count
  // returned: what an evaluation asks for a few objects ahead
  // (zek::Assembly, which adds the fields of the caller's component list,
  // ZQ_COMPONENTLISTNAME::CallPlaces, once per list and object).  A call
  // reads its declaration's fields to the object's end (the offsets and
  // kinds of its arguments, the caller's component list): the library's
  // declarations take 624 to 896 bytes, and their buffers up to 80.
  static constexpr int kObjectLines = 16;
  static constexpr int kBufferLines = 4;
  static constexpr int kEvaluationPlaces = kObjectLines + kBufferLines + 2;
  int EvaluationPlaces(const void** out, int capacity) const;
  // The bytes of the whole object, the derived class's fields included.
  virtual std::size_t ObjectBytes() const { return sizeof(ZQ_ProcedureType); }
  // Per bound quantity, taken with the places: whether it is a solver
  // variable (IsSolverVariable), which a call's write-back asks of every
  // input.
  const char* SolverElements() {
    ValuePlaces();
    return m_solverElements.data();
  }

 protected:
  ZQ_ProcedureType() = default;

 private:
  static constexpr int kNoCall = -2;
  bool m_setup = true;
  int m_mode = 0;
  int m_lastCall = kNoCall;
  Entry m_entry = nullptr;
  std::string m_lastError;
  int m_calls = 0;
  Placed<const double*> m_places;
  Placed<char> m_solverElements;
  unsigned long long m_placesStamp = 0;
  bool m_placesTaken = false;
  void takePlaces();

 protected:
  void CountCall() { ++m_calls; }
  // Records why a call cannot be made and returns the failure status.
  int RefuseCall(const std::string& why);

 private:
  // Keeps `message` as the last error, notes it for the user and returns
  // the failure status.
  int failCall(const std::string& message);
};

class ZQ_ProcedureType_F : public ZQ_ProcedureType {
 public:
  // The routines of the library's procedure libraries take their
  // arguments the Fortran way: by offsets into one buffer, strings in
  // fixed fields, no pointer tables.
  static bool IsFortran() { return true; }
  static constexpr int LanguageBaseIndex() { return zek::kLanguageBaseIndex; }
  // Derivative storage of analytic-derivative routines.
  void HandleDerivatives(bool negate);
  bool DerivativesCreated() const { return m_derivativesCreated; }
  int DerivativeNegations() const { return m_negations; }

 protected:
  ZQ_ProcedureType_F() = default;

 private:
  bool m_derivativesCreated = false;
  int m_negations = 0;
};

// One equation of a procedure call, as the model registers it.
class ZQ_ProcedureEquationType : public ZQ_Object {
 public:
  ZQ_ProcedureEquationType(ZQ_ProcedureType* proc, int number, int eqnId, ZQ_ModelTypeEx* model,
                           const char* name, int eqnCount, int flag, const char* suffix);
  ZQ_ProcedureType* Procedure() const { return m_proc; }
  int Number() const { return m_number; }
  int EqnId() const { return m_eqnId; }
  int Flag() const { return m_flag; }
  int EqnCountAtCreation() const { return m_eqnCount; }
  std::string FullName() const { return m_name + m_suffix; }

 private:
  ZQ_ProcedureType* m_proc;
  int m_number;
  int m_eqnId;
  ZQ_ModelTypeEx* m_model;
  std::string m_name;
  int m_eqnCount;
  int m_flag;
  std::string m_suffix;
};
