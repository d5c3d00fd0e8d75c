// ZQ_ProcedureTemplate: what every procedure declaration shares.  A
// declaration ZQProc_<P> derives from its library's base (at the end of
// this header) and gives its routine's name and its tables of argument
// types, dimensions, variable inputs and flags; the template checks the
// tables, binds a statement's arguments (refusing a binding that does not
// fit, BindingProblem()) and registers one equation per output element.
//
// Further notes: README.md in this folder, section "procedure_template.h".
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "boundary/evaluation.h"
#include "boundary/krprint.h"
#include "boundary/lookup.h"
#include "boundary/shared_templates.h"
#include "platform/zek/zek.h"

template <class Decl, int NIn, int NOut, int NDim, class Lang, int Compat>
class ZQ_ProcedureTemplate : public Lang {
  static_assert(NIn >= 0 && NOut >= 1, "a procedure has at least one output");
  static_assert(NDim >= 0, "the dimension entries cannot be negative");

 public:
  std::size_t ObjectBytes() const override { return sizeof(*this); }
  static constexpr int InputArgs() { return NIn; }
  static constexpr int OutputArgs() { return NOut; }
  static constexpr int TotalArgs() { return NIn + NOut; }
  static constexpr int DimensionEntries() { return NDim; }
  static constexpr int Compatibility() { return Compat; }

  static int Type(int position) { return Decl::kType[position]; }
  static int Dimensions(int position) { return Decl::kDimensions[position]; }
  static bool IsVariableInput(int position) { return Decl::kIsVariableInput[position]; }
  static bool ReturnsDerivatives() {
    if constexpr (requires { Decl::kReturnsDerivatives; })
      return Decl::kReturnsDerivatives;
    else
      return Lang::ReturnsDerivatives();
  }
  static bool AlwaysCall() {
    if constexpr (requires { Decl::kAlwaysCall; })
      return Decl::kAlwaysCall;
    else
      return Lang::AlwaysCall();
  }
  // Analytic-derivative routines get their derivative storage; the others
  // take the host's default.
  void CreateDerivatives() {
    if (ReturnsDerivatives())
      this->HandleDerivatives(false);
    else
      Lang::CreateDerivatives();
  }
  void NegateDerivatives() {
    if (ReturnsDerivatives())
      this->HandleDerivatives(true);
    else
      Lang::NegateDerivatives();
  }

  Decl& P() { return static_cast<Decl&>(*this); }
  const Decl& P() const { return static_cast<const Decl&>(*this); }

  ZQ_ProcedureTemplate() {
    static_assert(std::size(Decl::kType) == static_cast<size_t>(NIn + NOut),
                  "the Type table needs one entry per argument");
    static_assert(std::size(Decl::kDimensions) == static_cast<size_t>(NIn + NOut),
                  "the Dimensions table needs one entry per argument");
    static_assert(std::size(Decl::kIsVariableInput) == static_cast<size_t>(NIn),
                  "the IsVariableInput table needs one entry per input");
    static_assert(dimensionSum() == NDim,
                  "the dimension entries must equal the sum of the Dimensions table");
    static_assert(typesKnown(), "argument types are 2 (integer), 4 (real) or 5 (string)");
    for (int k = 0; k < NIn + NOut; ++k) m_offsets[k] = 0, m_byReference[k] = false;
    for (int k = 0; k <= NDim; ++k) m_dims[k] = 0;
  }

  // --- binding ----------------------------------------------------------------------

  void Argument(ZQ_VarParam& x) {
    if (!SetArg(true)) return;
    Element(x);
  }
  void Argument() { SetArg(true); }
  void Argument(double x) {
    if (bindConstant()) m_constants[m_argIndex] = x;
  }
  void Argument(int i) {
    if (bindConstant()) m_constants[m_argIndex] = i;
  }
  void Argument(const char* text) {
    if (bindConstant()) m_constants[m_argIndex] = text ? text : "";
  }
  void Argument(ZQ_IntegerSetIter& it) { Argument(it.v()); }
  void Argument(ZQ_StringSetIter& it) { Argument(it.v()); }

  void SetDimensionSize(int size) {
    if (!m_problem.empty()) return;
    if (m_argIndex < 0 || Dimensions(m_argIndex) == 0 || m_dimsGiven >= Dimensions(m_argIndex)) {
      refuse("a dimension size more than argument " + std::to_string(m_argIndex + 1) + " has");
      return;
    }
    if (size < 0) {
      refuse("a negative dimension size for argument " + std::to_string(m_argIndex + 1));
      return;
    }
    ++m_dimsGiven;
    m_expectedElements *= size;
    if (!m_sizing) return;
    m_dims[m_dimCount++] = size;
    if (m_dimsLeft != 0) m_elementCount *= size;
    --m_dimsLeft;
    if (m_dimsLeft > 0) return;
    const int bytes = m_elementCount * zek::TypeSize(Type(m_argIndex));
    if (!Lang::IsFortran() && Type(m_argIndex) == 5)
      m_words += m_elementCount;  // one 8-byte pointer per string element
    m_words += roundUp(bytes);
  }

  void Element(ZQ_VarParam& x) {
    if (!m_problem.empty()) return;
    if (m_argIndex < 0 || !m_byReference[m_argIndex] || m_dimsGiven != Dimensions(m_argIndex) ||
        m_elementsGiven >= m_expectedElements) {
      refuse("an element more than argument " + std::to_string(m_argIndex + 1) + " has");
      return;
    }
    ++m_elementsGiven;
    if (m_argIndex < NIn) {
      const bool solver = zek::IsSolverVariable(x);
      if (m_sizing) {
        if (solver) ++this->m_nSolverInputs;
      } else {
        this->m_variables[this->m_nInputElements] = &x;
        this->ForgetPlaces();
        // The status at binding decides the registration and every later
        // Jacobian, so the two always agree.
        this->m_solverInput[this->m_nInputElements] = solver ? 1 : 0;
      }
      ++this->m_nInputElements;
      ++this->m_nInputValues;
    } else {
      if (!m_sizing) {
        this->m_variables[this->m_nInputElements + this->m_nOutputElements] = &x;
        this->ForgetPlaces();
      }
      ++this->m_nOutputElements;
    }
  }

  void LastArgument() {
    if (!m_problem.empty() || !closeLastArgument()) return;
    if (!m_sizing) {
      if (this->m_nInputElements != m_passInputs || this->m_nOutputElements != m_passOutputs)
        refuse("the second binding pass bound other elements than the first");
      return;
    }
    m_passInputs = this->m_nInputElements;
    m_passOutputs = this->m_nOutputElements;
    CreateDerivatives();
    this->FinalizeConstruction(GetOffset(NIn), m_words);
    this->m_nInputElements = this->m_nOutputElements = this->m_nInputValues = 0;
    m_argIndex = -1;
    m_sizing = false;
  }

  int GetOffset(int position) const { return m_offsets[position] - Lang::LanguageBaseIndex(); }
  int* GetOffsets(int position) { return &m_offsets[position]; }
  int GetIntegerArg(int position) const { return m_constants[position].Integer(); }
  double GetRealArg(int position) const { return m_constants[position].Real(); }
  const char* GetStringArg(int position) const { return m_constants[position].String(); }
  bool ByReference(int position) const { return m_byReference[position]; }
  int Words() const { return m_words; }
  int DimensionSize(int entry) const { return m_dims[entry]; }
  int FirstOutputDimension() const { return m_firstOutputDim; }
  bool Sizing() const { return m_sizing; }
  const std::string& BindingProblem() const { return m_problem; }
  // After the one binding pass of a counting object: whether every
  // argument was bound as declared.
  bool CheckBinding() { return m_problem.empty() && closeLastArgument(); }

  // Fills the pointer tables of string-array inputs of routines that take
  // C strings: one 8-byte slot per element, holding the element's address.
  void InitializeCStrings() {
    if (Lang::IsFortran() || this->m_buffer.empty()) return;
    int entry = 0;
    for (int k = 0; k < NIn; ++k) {
      const int n = elementsAt(k, entry);
      if (Dimensions(k) == 0 || Type(k) != 5) continue;
      uint64_t* block = this->m_buffer.data() + GetOffset(k);
      char* first = reinterpret_cast<char*>(block + n);
      for (int e = 0; e < n; ++e)
        block[e] = reinterpret_cast<uint64_t>(first + static_cast<size_t>(e) * zek::TypeSize(5));
    }
  }

  // --- counting and registration ---------------------------------------------------------

  int NZAndEqnContribution(ZQ_ModelTypeEx* model, int group, int& eqnCount) {
    model->SetGroupLimits(group);
    eqnCount += this->m_nOutputElements;
    return this->m_nOutputElements * (this->m_nSolverInputs + 1);
  }

  void CreateEquationsAndSetGroup(int group, int eqnId, int*& rows, int*& cols, int& eqnCount,
                                  ZQ_ModelTypeEx* model, const char* name, int flag) {
    int n = 1;
    int entry = m_firstOutputDim;
    int output = this->m_nInputElements;
    for (int k = 1; k <= NOut; ++k) {
      const int position = NIn + k - 1;
      const int dims = Dimensions(position);
      const int count = elementsAt(position, entry);
      for (int l = 1; l <= count; ++l) {
        ZQ_ProcedureEquationType* equation = nullptr;
        try {
          // Appended piece by piece: GCC 12 at -O2 takes a chain of `+`
          // on temporaries for an overlapping copy (-Wrestrict).
          std::string suffix = "[";
          suffix += std::to_string(k);
          if (dims != 0) {
            suffix += '_';
            suffix += std::to_string(l);
          }
          suffix += ']';
          equation = new ZQ_ProcedureEquationType(this, n, eqnId, model, name, eqnCount, flag,
                                                  suffix.c_str());
        } catch (const std::bad_alloc&) {
        }
        ++n;
        if (equation == nullptr) {
          // The equations made so far point at this object: the model keeps
          // it and lets it go with the others; the caller sees fewer
          // equations than the object has.
          model->AddProcCall(this, group);
          return;
        }
        model->AddEquation(equation, eqnCount, group);
        model->AddProcExpression(this, n - 1, eqnCount - 1, name);
        model->AddTerm(*this->m_variables[output++], rows, cols, eqnCount - 1);
        for (int j = 0; j < this->m_nInputElements; ++j)
          if (this->m_solverInput[j]) model->AddTerm(*this->m_variables[j], rows, cols, eqnCount - 1);
      }
    }
    if (this->m_nOutputElements == 0) {
      // No equation at all: nothing to evaluate, nothing to hand over.
      delete this;
      model->AddProcCall(nullptr, group);
      return;
    }
    model->AddProcCall(this, group);
  }

  // --- evaluation ----------------------------------------------------------------------------
  // One call of the routine: types 0 (values), 1 (pre-call), 2 (post-call),
  // 3 (a Jacobian request), 4 (values and derivatives).  A request whose type
  // is on record and whose packed inputs are unchanged is answered from the
  // last call's results, unless the call is forced: a pre-call, a post-call,
  // a declaration without inputs, the host's AlwaysCall or the declaration's
  // own "always call" flag.
  VR_EVALUATION_APART int CallFn(int type, bool flag) {
    // An object whose argument area was never laid out has nothing to pass.
    if (this->m_buffer.empty()) return this->RefuseCall("called before its arguments were bound");
    int t = 0;
    if (type == 1) {
      if (this->LastCall(1)) return 0;
      std::fill(this->m_derivatives.begin(), this->m_derivatives.end(), 0.0);
      this->m_changed = true;
      t = 1;
    } else if (type == 2) {
      if (this->LastCall(2) || this->LastCall(-1)) return 0;
      this->m_changed = true;
      t = 2;
    } else {
      t = (type == 4 || ((type == 0 || type == 3) && ReturnsDerivatives())) ? 4 : 0;
      const bool cached = this->LastCall(t) && !Lang::AlwaysCall() && !AlwaysCall() && NIn > 0;
      this->m_changed = !cached;
    }
    PackInputVars();
    if (!this->m_changed) return 0;
    if (Lang::PresetOutputs()) PackOutputVars();
    int ifail = 1;
    int callType = t;
    int hostCopy = this->m_hostInt2;
    // The counts go to the routine as copies: it cannot alter the object's.
    int outputs = this->m_nOutputElements;
    int inputValues = this->m_nInputValues;
    int r = this->EnsureCompatibleDLLLoaded(Compat);
    if (r < 0) return r;
    if (t == 4) std::fill(this->m_derivatives.begin(), this->m_derivatives.end(), 0.0);
    ZQ_COMPONENTLISTNAME* list = this->ComponentListName();
    if (list != nullptr) list->BeginPropertiesCall();
    double* buffer = reinterpret_cast<double*>(this->m_buffer.data());
    this->CountCall();
    this->GetProcedureAddress()(buffer, m_dims, buffer, m_dims + m_firstOutputDim, GetOffsets(0),
                                GetOffsets(NIn), &ifail, &this->m_hostInt, this->m_hostData,
                                &hostCopy, this->m_derivatives.data(), &outputs, &inputValues,
                                &callType);
    list = this->ComponentListName();
    if (list != nullptr) list->EndPropertiesCall();
    r = this->CheckIFailAndOutputs(ifail, t, flag);
    if (r < 0) return r;
    if (this->LastCall(0) || this->LastCall(4)) {
      if (Lang::PostsetInputs()) UnpackInputVars();
      if (this->LastCall(4)) NegateDerivatives();
    }
    return r;
  }

  // Output variable minus the routine's value, one per output element.
  VR_EVALUATION int Residuals(double* values, int& n) override {
    const int r = CallFn(0, true);
    if (r < 0) {
      n += this->m_nOutputElements;
      return r;
    }
    const double* out = outputArea();
    const double* const* places = this->ValuePlaces() + this->m_nInputElements;
    for (int k = 0; k < this->m_nOutputElements; ++k)
      values[n++] = valueAt(places[k], this->m_nInputElements + k) - out[k];
    return r;
  }

  // Per output element: 1 for the output variable, then one entry per
  // solver-variable input element, from the routine's derivatives or by
  // forward differences.
  VR_EVALUATION int Jacobian(double* J, int& n) override {
    const int r = CallFn(3, true);
    if (r >= 0 && !ReturnsDerivatives()) return finiteDifferences(J, n, r);
    copyPass(J, n);
    return r;
  }

  // --- packing -------------------------------------------------------------------------------

  void PackInputVars() {
    m_packDim = 0;
    m_packArg = 0;
    m_packVar = 0;
    while (m_packArg < NIn) {
      const int i = m_packArg;
      const bool ref = ByReference(i);
      switch (Type(i)) {
        case 2: ref ? (void)PackVarInteger() : (void)PackVal(GetIntegerArg(i)); break;
        case 4: ref ? (void)PackVarReal() : (void)PackVal(GetRealArg(i)); break;
        default: ref ? (void)PackVarString() : (void)PackVal(GetStringArg(i)); break;
      }
    }
  }

  void PackOutputVars() {
    double* out = outputArea();
    const double* const* places = this->ValuePlaces();
    for (int k = 0; k < this->m_nOutputElements; ++k, ++m_packVar) out[k] = valueAt(places[m_packVar], m_packVar);
  }

  bool PackVal(int value) {
    packInto(wordAt(GetOffset(m_packArg++)), static_cast<int32_t>(value));
    return this->m_changed;
  }
  bool PackVal(double value) {
    packInto(wordAt(GetOffset(m_packArg++)), value);
    return this->m_changed;
  }
  bool PackVal(const char* text) { return PackStr(wordAt(GetOffset(m_packArg++)), text); }

  bool PackVarInteger() { return packVar(2); }
  bool PackVarReal() { return packVar(4); }
  bool PackVarString() { return packVar(5); }

  // A text into a 40-character field: left-aligned, padded with blanks, cut
  // at 40; a null text is empty.
  bool PackStr(char* place, const char* text) {
    char field[kTextField];
    std::memset(field, ' ', kTextField);
    if (text != nullptr) {
      size_t len = 0;
      while (len < kTextField && text[len] != '\0') ++len;
      std::memcpy(field, text, len);
    }
    if (std::memcmp(field, place, kTextField) != 0) {
      std::memcpy(place, field, kTextField);
      this->m_changed = true;
    }
    return this->m_changed;
  }

  // --- write-back ----------------------------------------------------------------------------
  // Inputs the routine may change, bound to solver variables, take the
  // values the routine left in the buffer.  Apart from the call, as a unit
  // compiled at full optimisation keeps it: inlined into it, the call took
  // longer.
  VR_EVALUATION_APART void UnpackInputVars() {
    int dim = 0, var = 0;
    const char* solver = this->SolverElements();
    const double* const* places = this->ValuePlaces();
    for (int i = 0; i < NIn; ++i) {
      const int count = elementsAt(i, dim);
      if (!ByReference(i)) continue;
      if (!IsVariableInput(i)) {
        var += count;
        continue;
      }
      char* place = wordAt(GetOffset(i));
      for (int k = 0; k < count; ++k) {
        const int at = var++;
        if (!solver[at]) continue;
        // The variable's own object only where its value changes: the
        // list of bound variables is read nowhere else in a call that
        // finds every value at its place.
        if (Type(i) == 2) {
          int32_t x;
          std::memcpy(&x, place + 4 * k, 4);
          if (static_cast<int>(valueAt(places[at], at)) != x) this->m_variables[at]->SetValue(x);
        } else if (Type(i) == 4) {
          double x;
          std::memcpy(&x, place + 8 * k, 8);
          if (valueAt(places[at], at) != x) this->m_variables[at]->SetValue(x);
        }
        // Texts bound to variables do not occur among the routines' inputs.
      }
    }
  }
 private:
  static constexpr int dimensionSum() {
    int sum = 0;
    for (size_t k = 0; k < std::size(Decl::kDimensions); ++k) sum += Decl::kDimensions[k];
    return sum;
  }
  static constexpr bool typesKnown() {
    for (size_t k = 0; k < std::size(Decl::kType); ++k)
      if (Decl::kType[k] != 2 && Decl::kType[k] != 4 && Decl::kType[k] != 5) return false;
    return true;
  }
  static int roundUp(int bytes) { return (bytes + 7) / 8; }

  // The element count of argument `position`, its dimension sizes read from
  // entry `entry` on; `entry` moves past them.
  int elementsAt(int position, int& entry) const {
    int n = 1;
    for (int d = 0; d < Dimensions(position); ++d) n *= m_dims[entry++];
    return n;
  }

  static constexpr size_t kTextField = 40;

  // The value of bound quantity k, at its place (ValuePlaces) where it
  // has one.
  double valueAt(const double* place, int k) const { return place != nullptr ? *place : this->m_variables[k]->Value(); }

  char* wordAt(int word) { return reinterpret_cast<char*>(this->m_buffer.data() + word); }
  double* outputArea() { return reinterpret_cast<double*>(this->m_buffer.data() + GetOffset(NIn)); }

  // One value into its place in the buffer; the call counts as changed when
  // the value differs from the one there.  IEEE inequality for reals: a NaN
  // always differs; -0.0 equals +0.0, so the zero already packed keeps its
  // sign.
  template <class T>
  void packInto(char* place, T value) {
    T old;
    std::memcpy(&old, place, sizeof(T));
    if (old != value) {
      std::memcpy(place, &value, sizeof(T));
      this->m_changed = true;
    }
  }

  // A text input's parameter, told by the kind it reports: a cast would
  // compare type names across the shared objects for every input of every
  // evaluation.
  static const ZQ_STRINGPARAMETER* textOf(const ZQ_VarParam* v) {
    return v->Kind() == ZQ_Kind::StringParameter ? static_cast<const ZQ_STRINGPARAMETER*>(v) : nullptr;
  }

  // A by-reference input of type `type` at the argument index.
  bool packVar(int type) {
    const int i = m_packArg;
    const int dims = Dimensions(i);
    const double* const* places = this->ValuePlaces();
    // A real's value at its place (the variable's object only where it
    // has none); integers and texts through their quantities.
    if (dims == 0) {
      const int at = m_packVar++;
      if (type == 4) return PackVal(valueAt(places[at], at));
      ZQ_VarParam* v = this->m_variables[at];
      if (type == 2) return PackVal(static_cast<int>(v->Value()));
      auto* text = textOf(v);
      return PackVal(text ? text->v() : "");
    }
    ++m_packArg;
    const int count = elementsAt(i, m_packDim);
    char* place = wordAt(GetOffset(i));
    for (int k = 0; k < count; ++k) {
      const int at = m_packVar++;
      if (type == 4) {
        packInto(place + 8 * k, valueAt(places[at], at));
      } else if (type == 2) {
        packInto(place + 4 * k, static_cast<int32_t>(this->m_variables[at]->Value()));
      } else {
        auto* text = textOf(this->m_variables[at]);
        PackStr(place + kTextField * k, text ? text->v() : "");
      }
    }
    return this->m_changed;
  }

  // The routine's residual derivatives, output by output: 1 for the
  // output, then the solver-variable inputs' entries (0 without an array).
  void copyPass(double* J, int& n) {
    const bool have = !this->m_residualDerivatives.empty();
    int k = 0;
    for (int j = 0; j < this->m_nOutputElements; ++j) {
      J[n++] = 1.0;
      int dim = 0, var = 0;
      for (int i = 0; i < NIn; ++i) {
        if (!ByReference(i)) {
          ++k;
          continue;
        }
        const int count = elementsAt(i, dim);
        for (int e = 0; e < count; ++e, ++var) {
          if (this->m_solverInput[var])
            J[n++] = have ? this->m_residualDerivatives[static_cast<size_t>(k)] : 0.0;
          ++k;
        }
      }
    }
  }

  // Forward differences: each solver-variable input stepped once, inside
  // its bounds where it can be.  The outputs they start from wait in the
  // slots of the outputs' own entries (1.0 at the end), so that the
  // evaluation allocates nothing.
  int finiteDifferences(double* J, int& n, int r) {
    const int outputs = this->m_nOutputElements;
    const int per = this->m_nSolverInputs + 1;
    for (int j = 0; j < outputs; ++j) J[n + j * per] = outputArea()[j];
    int result = r, col = 0, dim = 0, var = 0;
    for (int i = 0; i < NIn; ++i) {
      if (!ByReference(i)) continue;
      const int count = elementsAt(i, dim);
      for (int e = 0; e < count; ++e, ++var) {
        if (!this->m_solverInput[var]) continue;
        ZQ_VarParam* v = this->m_variables[var];
        const double x = v->Value();
        double step = std::fabs(x) > 1.0 ? std::fabs(x) * 1e-6 : 1e-6;
        double lower = -HUGE_VAL, upper = HUGE_VAL;
        if (v->Kind() == ZQ_Kind::RealVariable) {
          const auto* rv = static_cast<const ZQ_REALVARIABLE*>(v);
          upper = rv->m_upper;
          lower = rv->m_lower;
        }
        double trial;
        if (lower <= x + step && x + step <= upper) {
          trial = x + step;
        } else if (lower <= x - step && x - step <= upper) {
          trial = x - step;
          step = -step;
        } else if (x < lower || x > upper) {
          // Past a bound by more than the step (a predictor's
          // extrapolation, an iterate within what the solver allows past
          // it): the same step, towards the range.  The routine is
          // evaluated at x already, and the quotient is its slope there.
          // Stepped to the far bound instead, a pipe point's velocity
          // predicted at -1e-5 m/s near rest went to 1e5 m/s: the secant
          // across the range, up to a turbulent drop, stood for the
          // laminar drop's slope, Newton's corrections hardly moved the
          // velocities, and the drops stayed off their law while the
          // flows drifted below 0.
          if (x > upper) step = -step;
          trial = x + step;
        } else if (x - lower <= upper - x) {  // a tie goes to the upper value
          trial = upper;
          step = upper - x;
        } else {
          trial = lower;
          step = lower - x;
        }
        v->SetValue(trial);
        const int rt = CallFn(0, true);
        v->SetValue(x);
        if (rt >= 0) {
          const double* out = outputArea();
          for (int j = 0; j < outputs; ++j) {
            const double d = out[j] - J[n + j * per];
            double entry = -d / step;
            if (std::fabs(step) <= 1.0 && std::fabs(d) > std::fabs(step) * kClamp)
              entry = ((step < 0) == (d < 0)) ? -kClamp : kClamp;
            J[n + j * per + 1 + col] = entry;
          }
        } else if (result >= 0) {
          result = rt;
        }
        ++col;
      }
    }
    for (int j = 0; j < outputs; ++j) {
      J[n] = 1.0;
      n += per;
    }
    return result;
  }
  // The magnitude of a clamped difference quotient.
  static constexpr double kClamp = 1.79769313486231e308;

  void refuse(const std::string& why) {
    if (m_problem.empty()) m_problem = why;
  }

  // The argument before the next one got everything it needs.
  bool closeArgument() {
    if (m_argIndex < 0) return true;
    if (m_dimsGiven != Dimensions(m_argIndex)) {
      refuse("argument " + std::to_string(m_argIndex + 1) + " has " +
             std::to_string(Dimensions(m_argIndex)) + " dimension(s), " +
             std::to_string(m_dimsGiven) + " given");
      return false;
    }
    if (m_byReference[m_argIndex] && m_elementsGiven != m_expectedElements) {
      refuse("argument " + std::to_string(m_argIndex + 1) + " has " +
             std::to_string(m_expectedElements) + " element(s), " +
             std::to_string(m_elementsGiven) + " bound");
      return false;
    }
    return true;
  }

  // The last argument got everything it needs and was the procedure's last.
  bool closeLastArgument() {
    if (!closeArgument()) return false;
    if (m_argIndex + 1 != NIn + NOut) {
      refuse(std::to_string(m_argIndex + 1) + " arguments bound, the procedure has " +
             std::to_string(NIn + NOut));
      return false;
    }
    return true;
  }

  bool SetArg(bool byReference) {
    if (!m_problem.empty() || !closeArgument()) return false;
    if (m_argIndex + 1 >= NIn + NOut) {
      refuse("an argument more than the procedure's " + std::to_string(NIn + NOut));
      return false;
    }
    ++m_argIndex;
    m_byReference[m_argIndex] = byReference;
    m_dimsGiven = 0;
    m_elementsGiven = 0;
    m_expectedElements = 1;
    if (!m_sizing) return true;
    SetOffset(m_words);
    m_dimsLeft = Dimensions(m_argIndex);
    if (m_dimsLeft == 0)
      m_words += roundUp(zek::TypeSize(Type(m_argIndex)));
    else
      m_elementCount = 1;
    if (m_argIndex == NIn) m_firstOutputDim = m_dimCount;
    return true;
  }
  void SetOffset(int words) { m_offsets[m_argIndex] = words + Lang::LanguageBaseIndex(); }

  bool bindConstant() {
    if (!SetArg(false)) return false;
    if (m_argIndex >= NIn) {
      refuse("output " + std::to_string(m_argIndex - NIn + 1) + " bound to a constant");
      return false;
    }
    if (Dimensions(m_argIndex) != 0) {
      refuse("array argument " + std::to_string(m_argIndex + 1) + " bound to a constant");
      return false;
    }
    ++this->m_nInputValues;
    return true;
  }

  int m_elementCount = 0;
  int m_dimsLeft = 0;
  int m_dimCount = 0;
  int m_firstOutputDim = 0;
  int m_dims[NDim + 1];
  int m_argIndex = -1;
  int m_words = 0;
  int m_offsets[NIn + NOut];
  // Packing walk.
  int m_packArg = 0;
  int m_packDim = 0;
  int m_packVar = 0;
  bool m_sizing = true;
  bool m_byReference[NIn + NOut];
  ConstProcValue m_constants[NIn + 1];
  // Checks of the binding against the declaration.
  int m_dimsGiven = 0;
  int m_elementsGiven = 0;
  int m_expectedElements = 1;
  int m_passInputs = 0;
  int m_passOutputs = 0;
  std::string m_problem;
};

// A declaration built with its caller's component list: the list the host
// opens around each call (see ZQ_ProcedureType::ComponentListName).
template <class Decl, int NIn, int NOut, int NDim, class Lang, int Compat>
class ZQ_ListProcedureTemplate : public ZQ_ProcedureTemplate<Decl, NIn, NOut, NDim, Lang, Compat> {
 public:
  ZQ_ListProcedureTemplate(bool setup, int mode, ZQ_COMPONENTLISTNAME* list) : m_list(list) {
    this->SetMode(setup, mode);
  }
  ZQ_COMPONENTLISTNAME* ComponentListName() const override { return m_list; }

 private:
  ZQ_COMPONENTLISTNAME* m_list;  // the caller's list, not owned
};

// The bases of the two procedure libraries' declarations: the library name
// the host loads the routine from and the constructor, once per library,
// with and without the caller's component list.
template <class Decl, int NIn, int NOut, int NDim, int Compat>
class ZQ_FerrantProcedure
    : public ZQ_ProcedureTemplate<Decl, NIn, NOut, NDim, ZQ_ProcedureType_F, Compat> {
 public:
  ZQ_FerrantProcedure(bool setup, int mode) { this->SetMode(setup, mode); }
  const char* DLLName() const override { return "Ferrant"; }
};

template <class Decl, int NIn, int NOut, int NDim, int Compat>
class ZQ_FerrantListProcedure
    : public ZQ_ListProcedureTemplate<Decl, NIn, NOut, NDim, ZQ_ProcedureType_F, Compat> {
 public:
  using ZQ_ListProcedureTemplate<Decl, NIn, NOut, NDim, ZQ_ProcedureType_F,
                                 Compat>::ZQ_ListProcedureTemplate;
  const char* DLLName() const override { return "Ferrant"; }
};

template <class Decl, int NIn, int NOut, int NDim, int Compat>
class ZQ_VandorProcedure
    : public ZQ_ProcedureTemplate<Decl, NIn, NOut, NDim, ZQ_ProcedureType_F, Compat> {
 public:
  ZQ_VandorProcedure(bool setup, int mode) { this->SetMode(setup, mode); }
  const char* DLLName() const override { return "Vandor"; }
};

template <class Decl, int NIn, int NOut, int NDim, int Compat>
class ZQ_VandorListProcedure
    : public ZQ_ListProcedureTemplate<Decl, NIn, NOut, NDim, ZQ_ProcedureType_F, Compat> {
 public:
  using ZQ_ListProcedureTemplate<Decl, NIn, NOut, NDim, ZQ_ProcedureType_F,
                                 Compat>::ZQ_ListProcedureTemplate;
  const char* DLLName() const override { return "Vandor"; }
};
