// The model frame: what every container class of the library shares.  A
// model class derives from ZQ_Frame<itself, its base> and supplies only what
// is its own (members, dims, defaults, assignments, starts); the frame gives
// the host operations (Construct, SetDims, ExecuteAssignments, ExecuteStarts,
// CheckAnswer, CheckGiven, identity) their fixed shape.
//
// More on it: README.md in this folder, section "frame.h".
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <new>
#include <type_traits>
#include <typeinfo>

#include "boundary/eq_mode.h"
#include "boundary/helpers.h"
#include "boundary/kept_sets.h"
#include "boundary/krprint.h"
#include "boundary/lookup.h"
#include "boundary/port_kind.h"
#include "boundary/program.h"
#include "boundary/set_ops.h"
#include "boundary/shared_templates.h"
#include "boundary/starts.h"
#include "platform/zek/zek.h"

namespace vandor {

// Registers members with the host, in the order the class lists them.
class Registrar {
 public:
  explicit Registrar(ZQ_Containable* owner) : m_owner(owner) {}

  // A plain member (direction 0).  Returns the registered object, on which
  // a class may make further settings (ExternalsMap).
  template <class M>
  ZQ_Type* operator()(M& member, const char* name, const char* description) {
    return member.AddProperty(m_owner, name, description, ZQ_DirNone, false);
  }

  // A port member or port array: its direction, then the one port setting
  // its type asks for, or `kind` when the class fixes it itself.
  template <class M>
  ZQ_Type* port(M& member, const char* name, const char* description, ZQ_Direction direction,
                int kind = ZQ_HostPortKind<M>::value) {
    ZQ_Type* registered = member.AddProperty(m_owner, name, description, direction, false);
    if (registered == nullptr) return registered;
    if (kind == ZQ_NotExportedPort)
      registered->UnsetIsToBeExported();
    else if (kind >= 0)
      registered->HostPortType(kind);
    return registered;
  }

 private:
  ZQ_Containable* m_owner;
};

// Makes the assignments of one class: every statement builds a ZQ_Value from
// its value, the context, the class's level and its sequence number, and
// hands it to the target.
class Assigner {
 public:
  Assigner(ZQ_Container& self, int level, int context, int pass = 0)
      : m_self(self), m_level(level), m_context(context), m_pass(pass) {}

  // target := value, statement `seq`.  The target is anything assignable:
  // a parameter, a variable, a set, or an attribute such as X.SPEC().
  template <class Target, class V>
  void operator()(int seq, Target&& target, const V& value) {
    // An element or link that does not exist yet: the statement waits for
    // the next build round.
    using Plain = std::remove_cvref_t<Target>;
    if constexpr (std::is_same_v<Plain, ZQ_AttributeProp>) {
      if (target.Owner().IsSentinel()) return;
    } else if constexpr (std::is_base_of_v<ZQ_Type, Plain>) {
      if (target.IsSentinel()) return;
    }
    ZQ_Value v = make(value, seq);
    target.Assign(&v);
  }

  // Joins `from` to `to` under the connection member `member`, statement
  // `seq`: the host records the joint for the model's connection
  // statements.  A member or end that does not exist yet waits for the
  // next build round (the host skips it).
  void connect(int seq, ZQ_Container& member, ZQ_Container& from, ZQ_Container& to) {
    if (auto* model = dynamic_cast<ZQ_ModelType*>(&m_self))
      model->Connection(static_cast<unsigned>(m_context), static_cast<unsigned>(m_level), seq,
                        member, from, to);
  }

  // An internal index set: its value for the current pass.
  template <class V>
  void set(int seq, ZQ_Set& internalSet, const V& value) {
    ZQ_Value v = make(value, seq);
    m_self.InitialiseInternalIndexSet(internalSet, &v, m_pass);
  }

  // The internal index set of a sub-model array: {1} while the sub-model
  // exists, else empty, so the host creates or drops its element 1.
  void presence(int seq, ZQ_Set& internalSet, bool exists) {
    set(seq, internalSet, ZQ_IntSetValue(1, exists ? 1 : 0));
  }

  int level() const { return m_level; }
  int context() const { return m_context; }
  int pass() const { return m_pass; }
  void setPass(int pass) { m_pass = pass; }

 private:
  template <class V>
  ZQ_Value make(const V& value, int seq) const {
    unsigned c = static_cast<unsigned>(m_context), l = static_cast<unsigned>(m_level);
    if constexpr (std::is_same_v<V, ZQ_SpecType>)
      return ZQ_Value(value, c, l, seq);
    else if constexpr (std::is_same_v<V, bool>)
      return ZQ_Value(value, c, l, seq);
    else if constexpr (std::is_integral_v<V>)
      return ZQ_Value(static_cast<int>(value), c, l, seq);
    else if constexpr (std::is_floating_point_v<V>)
      return ZQ_Value(static_cast<double>(value), c, l, seq);
    else if constexpr (std::is_convertible_v<V, const char*>)
      return ZQ_Value(static_cast<const char*>(value), c, l, seq);
    else
      return ZQ_Value(static_cast<const KRValue&>(value), c, l, seq);
  }

  ZQ_Container& m_self;
  int m_level;
  int m_context;
  int m_pass;
};

// Whether a class's hook is to run at its own level: it does unless the
// class inherits it from the model class it is built on (ZQ_REACTORBASE
// on ZQ_INLETMIXERFWD), whose frame runs it already, one level lower.
// Hooks a class takes from a mixin of its own run as its own.
namespace frame_detail {
template <class F>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
  using type = C;
};
template <class Mode, class C>
C EquationsOwner(void (C::*)(Mode&));
template <class Declaring, class Base>
constexpr bool NotFromBase = !std::is_base_of_v<Declaring, Base>;
}  // namespace frame_detail

#define VR_FRAME_OWN_HOOK(HOOK)                                                                \
  template <class D, class Base, class Arg>                                                    \
  constexpr bool Own_##HOOK() {                                                                \
    if constexpr (requires { &D::template HOOK<Arg>; })                                        \
      return frame_detail::NotFromBase<                                                        \
          typename frame_detail::MemberOf<decltype(&D::template HOOK<Arg>)>::type, Base>;      \
    else if constexpr (requires { &D::HOOK; })                                                 \
      return frame_detail::NotFromBase<typename frame_detail::MemberOf<decltype(&D::HOOK)>::type, \
                                       Base>;                                                  \
    else /* an overloaded hook: called as before */                                          \
      return requires(D& d, Arg* a) { d.HOOK(*a); };                                           \
  }
VR_FRAME_OWN_HOOK(members)
VR_FRAME_OWN_HOOK(dims)
VR_FRAME_OWN_HOOK(globalDefaults)
VR_FRAME_OWN_HOOK(internalSets)
VR_FRAME_OWN_HOOK(assignments)
VR_FRAME_OWN_HOOK(starts)
#undef VR_FRAME_OWN_HOOK

template <class D, class Base, class Mode>
constexpr bool OwnEquations() {
  if constexpr (requires { frame_detail::EquationsOwner<Mode>(&D::equations); })
    return frame_detail::NotFromBase<decltype(frame_detail::EquationsOwner<Mode>(&D::equations)), Base>;
  else
    return requires(D& d, Mode& m) { d.equations(m); };
}

// Identity texts are compared as the runtime's case-blind comparison does:
// letters A to Z folded, nothing else.
bool SameContainerId(const char* a, const char* b);

// Appends to out[n, capacity) the start of each cache line that the bytes
// from `from` up to `end` lie in (the line of `from` alone where `end` is
// not past it), leaving out the lines out[0, n) lie in already; returns
// the new count.  For the places an evaluation asks for ahead.
inline int AddLines(const void** out, int n, int capacity, const void* from, const void* end) {
  constexpr std::uintptr_t kLine = 64;
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(from) & ~(kLine - 1);
  const std::uintptr_t last = std::max(reinterpret_cast<std::uintptr_t>(end), reinterpret_cast<std::uintptr_t>(from) + 1);
  for (std::uintptr_t line = first; line < last && n < capacity; line += kLine) {
    bool listed = false;
    for (int k = 0; k < n && !listed; ++k) listed = (reinterpret_cast<std::uintptr_t>(out[k]) & ~(kLine - 1)) == line;
    if (!listed) out[n++] = reinterpret_cast<const void*>(line);
  }
  return n;
}

}  // namespace vandor

template <class Derived, class Base>
class ZQ_Frame : public Base {
 public:
  using FrameBase = Base;

  ZQ_Frame() : Base(false) {}

  Derived& operator*() { return static_cast<Derived&>(*this); }

  void Construct() {
    Base::Construct();
    vandor::Registrar r(this);
    if constexpr (vandor::Own_members<Derived, Base, vandor::Registrar>()) self().members(r);
  }

  const char* ZQ_DefaultDESCRIPTION() const override { return Derived::ZQ_ContainerId(); }

  bool ContainerDerivesFrom(const char* name) override {
    if (name != nullptr && vandor::SameContainerId(Derived::ZQ_ContainerId(), name)) return true;
    return Base::ContainerDerivesFrom(name);
  }

  void SetDims() override {
    m_program.forget();
    m_subModels.forget();
    guarded("SetDims", 0, [&] {
      if constexpr (vandor::Own_dims<Derived, Base, void>()) self().dims();
      return 0;
    });
    Base::SetDims();
  }

  long ExecuteAssignments(int level, int context) override {
    m_program.forget();
    m_subModels.forget();
    long r = Base::ExecuteAssignments(level - 1, context);
    return guarded("ExecuteAssignments", -1L, [&] {
      vandor::AssignmentScope scope;
      vandor::Assigner a(*this, level, context, 0);
      if constexpr (vandor::Own_globalDefaults<Derived, Base, vandor::Assigner>()) self().globalDefaults(a);
      for (int pass = 0;; pass = 1) {
        a.setPass(pass);
        if constexpr (vandor::Own_internalSets<Derived, Base, vandor::Assigner>()) self().internalSets(a);
        if (pass == 1) break;
        if constexpr (vandor::Own_assignments<Derived, Base, vandor::Assigner>()) self().assignments(a);
      }
      return r;
    });
  }

  int ExecuteStarts() override { return walkStarts(); }

  // The start walk of this class and the frames below it, theirs first.
  // A list's follow() walks the records of every level (a variable may
  // follow from an equation of the class it derives from).  `above`: a
  // class derived from this one walks too, and follows every level's
  // records after its own hook.
  int walkStarts(bool above = false) {
    constexpr bool walks = vandor::Own_starts<Derived, Base, vandor::Starter>() ||
                           vandor::OwnEquations<Derived, Base, vandor::eq::Walk>();
    int r;
    if constexpr (requires(Base& b) { b.walkStarts(true); })
      r = Base::walkStarts(above || walks);
    else
      r = Base::ExecuteStarts();
    if (r < 0) return r;
    // The class's own hook first where it has one, and then, or in its
    // place, the order its equations give (follow), unless the hook says
    // its list must stand alone.  Below a class that walks, the follow is
    // that class's, after its hook: a base's order would give first what
    // the derived class's list gives otherwise.
    if constexpr (walks) {
      return guarded("ExecuteStarts", kFailed, [&] {
        std::vector<const vandor::eq::Program*> records;
        if (int failed = programs(records); failed < 0) return failed;
        vandor::Starter s(*this, m_program, std::move(records), &m_subModels);
        if constexpr (vandor::Own_starts<Derived, Base, vandor::Starter>()) self().starts(s);
        if (s.followsAfter() && !above) s.follow();
        return r;
      });
    }
    return r;
  }
  int CheckAnswer(std::string& why, bool converged) override { return checkAnswers(why, converged); }
  bool ChecksAnswer() override { return holdsChecks(); }
  int HolderRefusal() override {
    bool refused = false;
    return holderRefusal(refused);
  }

  // What the frames below this class read first, then, where the class
  // has equations of its own, the lines of its bookkeeping and the
  // record's blocks, each line once, and those of the table's refresh.
  int EvaluationPlaces(const void** out, int capacity) const override {
    int n = Base::EvaluationPlaces(out, capacity);
    if constexpr (vandor::OwnEquations<Derived, Base, vandor::eq::Walk>()) {
      n = vandor::AddLines(out, n, capacity, &m_firstGroup, &m_program + 1);
      const void* record[16];
      const int m = m_program.places(record, static_cast<int>(std::size(record)));
      for (int k = 0; k < m; ++k) n = vandor::AddLines(out, n, capacity, record[k], record[k]);
      n = m_program.refreshLines(out, n, capacity);
    }
    return n;
  }

  // Nothing to evaluate: no class from this one down has equations of its
  // own, none replaces the frame's evaluations, and the host's base below
  // the lowest frame evaluates as the host's model base does.  An object
  // of a class derived from this one without a frame of its own may
  // evaluate as it likes: it answers false.
  bool EvaluatesNothing() const override { return typeid(*this) == typeid(Derived) && nothingToEvaluate(); }
  bool nothingToEvaluate() const {
    using Evaluation = int (ZQ_Frame::*)(double*, int, int);
    using HostEvaluation = int (ZQ_ModelType::*)(double*, int, int);
    if constexpr (vandor::OwnEquations<Derived, Base, vandor::eq::Walk>() ||
                  !std::is_same_v<decltype(&Derived::Residuals), Evaluation> ||
                  !std::is_same_v<decltype(&Derived::Jacobian), Evaluation>)
      return false;
    else if constexpr (requires(const Base& b) { b.nothingToEvaluate(); })
      return Base::nothingToEvaluate();
    else
      return std::is_same_v<decltype(&Base::Residuals), HostEvaluation> &&
             std::is_same_v<decltype(&Base::Jacobian), HostEvaluation>;
  }

  // The answer's checks of the frames below this class and its own.
  int checkAnswers(std::string& why, bool converged) {
    int r;
    if constexpr (requires(Base& b) { b.checkAnswers(why, converged); })
      r = Base::checkAnswers(why, converged);
    else
      r = Base::CheckAnswer(why, converged);
    if constexpr (vandor::OwnEquations<Derived, Base, vandor::eq::Walk>()) {
      return guarded("CheckAnswer", kFailed, [&] {
        if (int failed = recorded(); failed < 0) return failed;
        return m_program.refusesAnswer(why, *this, converged) ? -1 : r;
      });
    }
    return r;
  }

  // The mark of the first refusal checkAnswers makes (Program::
  // refusedHolder), the frames below this class first; `refused`: whether
  // any of them refuses.
  int holderRefusal(bool& refused) {
    int r = 0;
    if constexpr (requires(Base& b) { b.holderRefusal(refused); }) r = Base::holderRefusal(refused);
    if (refused) return r;
    if constexpr (vandor::OwnEquations<Derived, Base, vandor::eq::Walk>()) {
      if (recorded() < 0) return 0;
      return m_program.refusedHolder(refused);
    }
    return r;
  }

  // Whether the frames below this class or its own hold a check of the
  // answer (one that cannot be recorded counts as one: its check says why).
  bool holdsChecks() {
    bool r = false;
    if constexpr (requires(Base& b) { b.holdsChecks(); }) r = Base::holdsChecks();
    if constexpr (vandor::OwnEquations<Derived, Base, vandor::eq::Walk>())
      r = r || recorded() < 0 || m_program.hasChecks();
    return r;
  }

  int CheckGiven(std::string& why, const ZQ_GivenTest& given) override { return checkGivens(why, given); }

  // The given values' checks of the frames below this class and its own.
  int checkGivens(std::string& why, const ZQ_GivenTest& given) {
    int r;
    if constexpr (requires(Base& b) { b.checkGivens(why, given); })
      r = Base::checkGivens(why, given);
    else
      r = Base::CheckGiven(why, given);
    if constexpr (vandor::OwnEquations<Derived, Base, vandor::eq::Walk>()) {
      return guarded("CheckGiven", kFailed, [&] {
        if (int failed = recorded(); failed < 0) return failed;
        return m_program.refusesGiven(why, given, *this) ? -1 : r;
      });
    }
    return r;
  }

  // The records of the frames below this class and its own, each made for
  // the structure as it stands.
  int programs(std::vector<const vandor::eq::Program*>& out) {
    if constexpr (requires(Base& b) { b.programs(out); })
      if (int failed = Base::programs(out); failed < 0) return failed;
    if constexpr (vandor::OwnEquations<Derived, Base, vandor::eq::Walk>()) {
      if (int failed = recorded(); failed < 0) return failed;
      out.push_back(&m_program);
    }
    return 0;
  }

  // --- the four equation operations ---
  // The class's body (VR_EQUATIONS) is walked by the set-up and the
  // pattern, and once after them by the record, which the residuals and
  // the Jacobian then run; a class without one has no equations of its
  // own.  Every build forgets the record.

  int SetUpEquations() override {
    const int r = Base::SetUpEquations();
    if (r < 0) return r;
    m_firstGroup = ZQ_ModelType::m_stLastGroup;
    m_eqnCount = 0;
    m_program.forget();
    m_subModels.forget();
    return guarded("SetUpEquations", kFailed, [&] {
      m_keptSets.clear();
      vandor::eq::Walk m(vandor::eq::Kind::SetUp, *this, this, m_firstGroup);
      m.kept = &m_keptSets;
      m.count = r;
      if (int failed = run(m); failed < 0) return failed;
      m_eqnCount = m.count - r;
      return this->SetLocalEqnCount(m.count);
    });
  }

  int JacPattern(int*& rows, int*& cols, ZQ_EquationType** types) override {
    this->ResetExpressions();
    m_program.forget();
    m_subModels.forget();
    const int count = Base::JacPattern(rows, cols, types);
    if (count < 0) return count;
    int* const start = rows;
    return guarded("JacPattern", kFailed, [&] {
      vandor::eq::Walk m(vandor::eq::Kind::Pattern, *this, this, m_firstGroup);
      m.kept = &m_keptSets;
      m.count = count;
      m.rows = &rows;
      m.cols = &cols;
      if (int failed = run(m); failed < 0) return failed;
      m_nzCount = static_cast<int>(rows - start);
      return m.count;
    });
  }

  // A class without equations of its own adds none to its base's (its
  // counts stay 0), and its evaluation reads nothing of its own: an
  // object's frames lie apart in it, between the classes' members, and
  // each one read is a line more to fetch per object.
  int Residuals(double* res, int group, int start) override {
    if constexpr (vandor::OwnEquations<Derived, Base, vandor::eq::Walk>())
      return evaluate<false>(res, group, start, m_eqnCount);
    else
      return Base::Residuals(res, group, start);
  }

  int Jacobian(double* jac, int group, int start) override {
    if constexpr (vandor::OwnEquations<Derived, Base, vandor::eq::Walk>())
      return evaluate<true>(jac, group, start, m_nzCount);
    else
      return Base::Jacobian(jac, group, start);
  }

  // Bookkeeping of the equation operations, this class's own.  What an
  // evaluation reads of it lies together, from m_firstGroup to the end
  // of m_program, in as few lines as it fills (EvaluationPlaces).
  int m_firstGroup = 0;
  int m_eqnCount = 0;
  int m_nzCount = 0;
  unsigned long long m_programStamp = 0;
  // The equations as the last record found them (boundary/program.h).
  vandor::eq::Program m_program;
  // The sets the body forms from the structure, formed afresh by each
  // set-up and kept for the other operations.
  vandor::eq::KeptSets m_keptSets;
  // The sub-models the start walk found, kept while the structure stands.
  vandor::SubModels m_subModels;

 private:
  Derived& self() { return static_cast<Derived&>(*this); }

  // The records this class's objects share: one set for the class in
  // each library that holds its code, as its records hold that code.
  static vandor::eq::SharedRecords& sharedRecords() {
    static vandor::eq::SharedRecords shared;
    return shared;
  }

  // A status operation's answer when memory ran out: the report is taken
  // at once.
  static constexpr int kFailed = INT_MIN;

  // Runs one host operation of this class.  Memory the host refuses to a
  // standard container or text on the way ends the operation: the failure
  // is reported (now, for an operation that returns a status; by the next
  // such operation otherwise) and `failed` answered.
  template <class R, class F>
  R guarded(const char* operation, R failed, F&& body) {
    try {
      return body();
    } catch (const std::bad_alloc&) {
      vandor::ReportFailedAllocation(*this, operation);
      if constexpr (std::is_same_v<R, int>)
        if (failed == kFailed) return vandor::TakeLookupError();
      return failed;
    }
  }

  // Runs the class's body in one mode; a failure (a branch mismatch, a
  // lookup that found nothing, a procedure that failed, a configuration
  // refused) is reported through KrPrint, noted for the host's report
  // (zek::NoteFailure) and returned as a negative status.
  template <class M>
  int run(M& m) {
    if constexpr (vandor::OwnEquations<Derived, Base, M>()) self().equations(m);
    if (m.status < 0) {
      KrPrint(-1, "%s", m.message.c_str());
      zek::NoteFailure(*this, m.message);
      vandor::TakeLookupError();
      return m.status;
    }
    if (vandor::HasLookupError()) zek::NoteFailure(*this, vandor::LookupErrorText());
    if (vandor::TakeLookupError() < 0) return -1;
    return 0;
  }

  // Walks the body into `into`, an empty record.
  int record(vandor::eq::Program& into) {
    vandor::eq::Walk m(vandor::eq::Kind::Record, *this, this, m_firstGroup);
    m.kept = &m_keptSets;
    m.program = &into;
    into.begin(this->PathName());
    if (int failed = run(m); failed < 0) return failed;
    into.finish();
    return 0;
  }

  // The record the evaluations run: made at the first evaluation after a
  // build, and again after anything the host counts as a change of the
  // structure (zek::StructureStamp: a set, and so an array's elements; a
  // parameter), so that it never holds the address of an element that is
  // gone.  In the check mode every evaluation walks the body afresh; a walk
  // that differs from the record kept under the same structure is
  // reported, and replaces it.  Objects of the class whose records come
  // out the same run one of them, each with its own operands.
  int recorded() {
    const unsigned long long stamp = zek::StructureStamp();
    const bool kept = m_program.recorded() && m_programStamp == stamp;
    if (kept && !vandor::eq::CheckingRecords()) return 0;
    vandor::eq::Program fresh;
    if (int failed = record(fresh); failed < 0) return failed;
    std::string where;
    if (kept && !m_program.sameAs(fresh, where))
      vandor::eq::ReportRecordDifference(this->PathName(), where);
    fresh.share(sharedRecords());
    m_program = std::move(fresh);
    m_programStamp = stamp;
    return 0;
  }

  template <bool Entries>
  int evaluate(double* values, int group, int start, int ownEntries) {
    int i = Entries ? Base::Jacobian(values, group, start) : Base::Residuals(values, group, start);
    if (i < 0) return i;
    const int result = i + ownEntries;
    if (!this->ContainsGroup(group)) return result;
    return guarded(Entries ? "Jacobian" : "Residuals", kFailed, [&] {
      if constexpr (!vandor::OwnEquations<Derived, Base, vandor::eq::Walk>()) return i;
      if (int failed = recorded(); failed < 0) return failed;
      vandor::eq::Program::Run r(*this, values, i, group, m_firstGroup);
      if constexpr (Entries)
        m_program.jacobian(r);
      else
        m_program.residuals(r);
      if (r.status < 0) {
        KrPrint(-1, "%s", r.message.c_str());
        vandor::TakeLookupError();
        return r.status;
      }
      if (vandor::TakeLookupError() < 0) return -1;
      return group != 0 && r.finished ? result : r.i;
    });
  }
};

namespace vandor {
// A new model of class T as a factory hands it out (its first reference
// taken), or null when the host's memory ran out.
template <class T>
ZQ_ModelType* NewModel() {
  T* object = NewObject<T>();
  if (object == nullptr) return nullptr;
  object->AddRef();
  return object;
}
}  // namespace vandor

// The four plain exports of one model type M (class ZQ_M): its factory, its
// (empty) property information, its compatibility level and Jacobian data.
#define VR_MODEL_EXPORTS(M)                                                  \
  extern "C" {                                                               \
  __attribute__((visibility("default"))) ZQ_ModelType* M##Factory() {        \
    return vandor::NewModel<ZQ_##M>();                                       \
  }                                                                          \
  __attribute__((visibility("default"))) int* M##PropertyInfo() {            \
    static int info = 0;                                                     \
    return &info;                                                            \
  }                                                                          \
  __attribute__((visibility("default"))) int _Compatibility##M = 5;          \
  __attribute__((visibility("default"))) int _JacData##M = 22;               \
  }
