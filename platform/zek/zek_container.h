// Containers of the host: models, structures and ports, their registered
// properties, the equation protocol skeleton, the indexed-array bases and
// the component list.
//
// A container keeps its registered members in registration order.  The
// host walks them to find sub-models (members or array elements that are
// containers themselves) and to reach a member by path; names are compared
// without regard to case.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zek_types.h"

class ZQ_Container : public ZQ_Type {
 public:
  ~ZQ_Container() override;
  ZQ_Kind Kind() const override { return ZQ_Kind::Container; }

  // Registration order of the members.
  const std::vector<ZQ_Type*>& Properties() const { return m_properties; }
  // Member by name, case ignored; null when there is none.
  ZQ_Type* FindProperty(const char* name) const;
  void RegisterProperty(ZQ_Type* member);

  // Gives an internal index set its value for one assignment pass.
  int InitialiseInternalIndexSet(ZQ_Set& set, ZQ_Value* value, int pass);

  // Host operations overridden by every container class of a library.
  virtual void SetDims() {}
  virtual const char* ZQ_DefaultDESCRIPTION() const { return ""; }
  virtual bool ContainerDerivesFrom(const char* name) { return false; }
  virtual long ExecuteAssignments(int level, int context) { return 0; }

  // The non-virtual registration step of the host bases; the host's own
  // members (none in the plain container) would be registered here.
  void Construct() {}

  // Forgets assignment ranks of every member, sub-models included.
  void ResetAssignmentLevels() override;

 protected:
  ZQ_Container();
  ZQ_Container(const ZQ_Container& o);
  ZQ_Container& operator=(const ZQ_Container&) { return *this; }

 private:
  std::vector<ZQ_Type*> m_properties;
  // The members by name, made on the first look-up of a container with
  // many (a model's few hundred were scanned, name by name, for every
  // path and link a build resolves).
  struct NameIndex;
  mutable std::unique_ptr<NameIndex> m_byName;
};

class ZQ_EquationType;
class ZQ_ModelType;

// Secondary interface of models, structures and ports: the expression
// operations of JacPattern.  They record into the object's equation record.
class ZQ_ModelExtensions {
 public:
  virtual ~ZQ_ModelExtensions() = default;
  void ResetExpressions();
  void AddOp(int code, int eqn);
  void AddTerm(const char* text, int eqn);
  void AddTerm(double value, int eqn);
  void AddTerm(int value, int eqn);
  void AddTerm(ZQ_VarParam& var, int*& rows, int*& cols, int eqn);
  void AddTerm(ZQ_IntegerSetIter& index, int*& rows, int*& cols, int eqn);
  void AddCondExpress(int firstEqn, const char* name, int depth);
  void EndCondExpress(int eqn);
  // The expression of equation `eqn`, number `number` of a procedure call.
  void AddProcExpression(class ZQ_ProcedureType* proc, int number, int eqn, const char* name);

 protected:
  virtual ZQ_ModelType& ExtendedModel() = 0;
};

class ZQ_ModelDiscontinuity {
 public:
  virtual ~ZQ_ModelDiscontinuity() = default;
};

// Which values a solve takes as given (fixed, or held at the start of a
// run) rather than finds: what a model's refusals of given values ask
// (ZQ_ModelType::CheckGiven).
class ZQ_GivenTest {
 public:
  virtual ~ZQ_GivenTest() = default;
  virtual bool Given(const ZQ_VarParam& v) const = 0;
};

// Equation protocol of every model object.  The base operations register
// nothing; they start the object's record and cursors and return the count
// or index they were given, so a class continues from them.
class ZQ_ModelType : public ZQ_Container {
 public:
  // Last equation-group number handed out, shared by all models.
  static int m_stLastGroup;
  // The host's count of the non-zeros of this object's procedure calls.
  int m_procNZCount = 0;
  // The branches the host holds while it solves an integration step, per
  // run-time condition in the order received: 1 or 0, or -1 (none held:
  // the model decides from the values, as outside integration).  Held
  // branches keep a step's equations smooth; the host finds where a
  // condition changes from its margin and switches the branch there.
  int ConditionLock(int k) const {
    return k >= 0 && static_cast<size_t>(k) < m_conditionLocks.size() ? m_conditionLocks[static_cast<size_t>(k)] : -1;
  }
  std::vector<signed char> m_conditionLocks;
  // A run's delay history finds the sites of this object's delays here,
  // not by the object among all of them at each evaluation: the serial of
  // the history that put them here, and what it keeps of them.
  unsigned long long m_delayHistory = 0;
  void* m_delaySites = nullptr;

  ~ZQ_ModelType() override;

  virtual int SetUpEquations();
  virtual int JacPattern(int*& rows, int*& cols, ZQ_EquationType** types);
  virtual int Residuals(double* residuals, int group, int start);
  virtual int Jacobian(double* values, int group, int start);
  // The model's starts, after its set-up and pattern and before a solve
  // (zek::BeginStartWalk): none here.  Negative: failed.
  virtual int ExecuteStarts() { return 0; }
  // Whether the state a solve reached is one the model can be in:
  // negative where it cannot, with a line of `why` (each after "\n  ")
  // naming what, and, where the state is a converged solve's
  // (`converged`), what to give instead; a failed solve's last iterate
  // tells nothing of what the given values should be.  None here.
  virtual int CheckAnswer(std::string& why, bool converged) { return 0; }
  // Whether CheckAnswer weighs anything at all: a class that overrides it
  // says so here too, and a pass over a run's states asks only the
  // objects that do.  False here, as CheckAnswer refuses nothing.
  virtual bool ChecksAnswer() { return false; }
  // Where the first refusal CheckAnswer makes at the current values is one
  // the model marks as its own liquid filling it past its top (1) or run
  // out (-1), which; 0 for any other, or none.  A run that stops there
  // names the holder and the flows given on it (zek_holder_note.h).
  virtual int HolderRefusal() { return 0; }
  // Whether the values a solve is given (`given` tells which) are ones
  // the model can have together, before any Newton step: negative where
  // they are not, with a line of `why` (each after "\n  ") naming them
  // and what to give instead.  None here.
  virtual int CheckGiven(std::string& why, const ZQ_GivenTest& given) { return 0; }
  // Given values a solve may still answer but that look like a user's
  // slip (a duty that would boil the whole feed away): a line of `notes`
  // each (after "\n  "), naming them, what they would do and what to give
  // instead.  The host says them before the solve, and first in its
  // message should the solve fail.  None here.
  virtual void NoteGiven(std::string& notes, const ZQ_GivenTest& given) {}
  // Where a run stops because its given values hold states through
  // derivatives in time (a structure of index 3 or more, which no step of
  // a run follows), the model's own word on which of its given values do
  // that and what to give in their place for a run: a line of `notes`
  // each (after "\n  "), said after the host's note of the index.  None
  // here.
  virtual void NoteHeldStates(std::string& notes, const ZQ_GivenTest& given) {}
  // Where an evaluation of the model reads first, beside the object's own
  // first bytes: up to `capacity` addresses into `out`, their count
  // returned, for a host that asks for them ahead while it evaluates the
  // objects before.  The addresses hold while the structure does
  // (zek::StructureStamp) and the model has been evaluated since; an
  // address gone stale only asks for memory no one reads.  Here: the
  // fields of this base that an evaluation sets.
  virtual int EvaluationPlaces(const void** out, int capacity) const;
  // Whether an evaluation of the model does nothing but this base's own
  // bookkeeping (Residuals, Jacobian here): no class of it has equations,
  // calls or stops of its own to run, and none evaluates in a way of its
  // own.  A host may leave such a model out of its evaluations.  Here:
  // false, since a class on this base may evaluate as it likes; the frame
  // answers for its classes.
  virtual bool EvaluatesNothing() const { return false; }

  bool ContainerDerivesFrom(const char* name) override;

  // --- set-up ---
  void SetGroupLimits(int group);
  void AddNonZero(ZQ_VarParam& var);
  void AddNonZero(ZQ_IntegerSetIter& index);
  void AddConditional();
  int SetLocalEqnCount(int count);

  // --- pattern ---
  void AddEquation(const char* name, int& count, int group);
  // One equation of a procedure call; the record takes the object over.
  void AddEquation(class ZQ_ProcedureEquationType* equation, int& count, int group);
  // Hands a lasting procedure object to the host (one reference taken),
  // after its equations; null for a call without equations.
  void AddProcCall(ZQ_ProcedureType* proc, int group);

  // --- evaluation ---
  bool ContainsGroup(int group);
  void AddEqnsInGroup(int group, int& i);
  void AddNZsandProcsInGroup(int group, int& i);
  ZQ_ProcedureType* ProcedureEquation(int index, int eqnId);
  void SetConditionalNZCount(double* jac, int& i);

  // --- connections ---
  class ZQ_Connection* Connection(ZQ_Container& conn, ZQ_Container& first, ZQ_Container& second,
                                  int group, int& count);
  class ZQ_Connection* Connection(ZQ_Container& conn, ZQ_Container& first, ZQ_Container& second,
                                  int group);
  class ZQ_Connection* Connection(int group);
  // A joint the model makes in its own ExecuteAssignments (statement `seq`):
  // `member` (a ZQ_CONNECTION) names it, `from` and `to` are ports or
  // multiports (zek_joints.h).  Returns 0, or -1 when refused.
  int Connection(unsigned context, unsigned level, int seq, ZQ_Container& member,
                 ZQ_Container& from, ZQ_Container& to);
  // Whether this model holds a joint named by `member`.
  bool HasJoint(const ZQ_Container& member) const;
  // The connection objects the last pattern made (the joins of the
  // model's own ports and sub-models' ports).
  const std::vector<class ZQ_Connection*>& Connections() const { return m_connections; }
  // Lets go of the connection objects of the last pattern (their ports may
  // be gone); the next JacPattern makes them again.
  void ForgetConnections();

  class ZQ_EquationRecord& EquationRecord();

 protected:
  ZQ_ModelType();
  ZQ_ModelType(const ZQ_ModelType& o);
  ZQ_ModelType& operator=(const ZQ_ModelType&) { return *this; }

 private:
  enum class Phase { Idle, SetUp, Pattern, Evaluate };
  Phase m_phase = Phase::Idle;
  class ZQ_EquationRecord* m_record;
  std::vector<class ZQ_Connection*> m_connections;
  size_t m_connectionCursor = 0;
  int m_currentGroup = 0;
  // Moves the connection cursor past the connections of a skipped group.
  void skipConnections(int group);
};

class ZQ_ModelTypeEx : public ZQ_ModelType, public ZQ_ModelExtensions, public ZQ_ModelDiscontinuity {
 protected:
  ZQ_ModelTypeEx() = default;
  ZQ_ModelTypeEx(const ZQ_ModelTypeEx& o) : ZQ_ModelType(o) {}
  ZQ_ModelTypeEx& operator=(const ZQ_ModelTypeEx&) { return *this; }
  ZQ_ModelType& ExtendedModel() override { return *this; }
};

// A flowsheet-wide structure.  Holders name one with a text assignment.
class ZQ_StructureType : public ZQ_ModelType {
 public:
  ~ZQ_StructureType() override;
  int Assign(ZQ_Value* value) override;
  // The name the structure was last given.
  const char* v() const { return m_structureName.c_str(); }

 protected:
  ZQ_StructureType();
  ZQ_StructureType(const ZQ_StructureType& o);
  ZQ_StructureType& operator=(const ZQ_StructureType&) { return *this; }

  std::string m_structureName;
};

class ZQ_StructureTypeEx : public ZQ_StructureType,
                           public ZQ_ModelExtensions,
                           public ZQ_ModelDiscontinuity {
 protected:
  ZQ_StructureTypeEx() = default;
  ZQ_StructureTypeEx(const ZQ_StructureTypeEx& o) : ZQ_StructureType(o) {}
  ZQ_StructureTypeEx& operator=(const ZQ_StructureTypeEx&) { return *this; }
  ZQ_ModelType& ExtendedModel() override { return *this; }
};

class ZQ_PortType : public ZQ_ModelType {
 public:
  // Ports a host walk counts here: the port itself.
  virtual int PortCount(bool) { return 1; }
  // The port with number `index` (0: this one); `index` counts down past
  // the ports passed over.
  virtual ZQ_Type* GetPort(int& index, bool) { return index == 0 ? this : nullptr; }
  virtual void DumpStructure() {}
  // Set by the host when a connection joins the port.
  bool IsConnected() const { return m_connected; }
  // The host's: a connection joins the port or leaves it.
  virtual void SetConnected(bool on) { m_connected = on; }
  // The host's: a joint of the flowsheet holds the port, so it stays
  // connected when a model's own joint on it goes.
  bool m_heldByFlowsheet = false;

 protected:
  ZQ_PortType() = default;
  ZQ_PortType(const ZQ_PortType& o) : ZQ_ModelType(o) {}
  ZQ_PortType& operator=(const ZQ_PortType&) { return *this; }

  bool m_connected = false;
};

class ZQ_PortTypeEx : public ZQ_PortType, public ZQ_ModelExtensions {
 protected:
  ZQ_PortTypeEx() = default;
  ZQ_PortTypeEx(const ZQ_PortTypeEx& o) : ZQ_PortType(o) {}
  ZQ_PortTypeEx& operator=(const ZQ_PortTypeEx&) { return *this; }
  ZQ_ModelType& ExtendedModel() override { return *this; }
};

// --- indexed arrays -------------------------------------------------------------

// One index value of an array element: an integer or a text.
struct ZQ_Index {
  bool isText = false;
  int i = 0;
  std::string s;
  static ZQ_Index of(int v) { return ZQ_Index{false, v, {}}; }
  static ZQ_Index of(const char* t) { return ZQ_Index{true, 0, t ? t : ""}; }
  std::string Text() const;  // 1 or "A"
};

// The common array base: any number of index positions, each bound to a set
// by SetDim.  The elements follow the sets: an element exists for every
// combination of index values, is created through NewElement as soon as its
// combination appears and released as soon as it leaves; elements that stay
// keep their state.  Text indices match without regard to case.
class ZQ_Matrix : public ZQ_Type, public ZQ_SetListener {
 public:
  ~ZQ_Matrix() override;
  ZQ_Kind Kind() const override { return ZQ_Kind::Array; }

  // Creates one element of the array's type with the construct flag set;
  // null when the allocation fails.  Supplied by the typed array.  An
  // element made here starts without references and the array takes one;
  // an element a model factory made comes with its first reference, which
  // the array takes over as its own.
  virtual ZQ_Type* NewElement() = 0;
  // Brings the elements in line with the sets; returns how many it made.
  virtual int NewElements();
  virtual void CreateMissingArrayElement(const char* name) {}

  // Port elements, for a host walk over the ports of a model.
  int PortCount(bool) const;
  ZQ_Type* GetPort(int& index, bool) const;
  static const char* ZQ_ContainerId() { return "Array MATRIX\t2006.5"; }

  int Dimensions() const { return m_dimCount; }
  bool IsAnArray() const { return true; }
  int ElementCount() const { return static_cast<int>(m_placed != nullptr ? m_placed->size() : m_flat.size()); }
  // Elements in iteration order of the sets, first index slowest.
  ZQ_Type* ElementAt(int position) const { return m_flat[flatOf(static_cast<size_t>(position))]; }
  // Its key, made from its place in the sets.
  std::vector<ZQ_Index> KeyAt(int position) const;
  // The name of `element` at `position`: the array's name and the key,
  // "X(1)"; empty where the element is not there.
  std::string ElementName(int position, const ZQ_Containable* element) const;
  // The element for one combination of index values, or null.
  ZQ_Type* FindKey(const std::vector<ZQ_Index>& key) const;
  // The same without building a key: one index value per dimension.  This
  // is the path of every X(s, c) in the equations, so it stays inline and
  // finds positions without hashing (see Position).
  template <class... Idx>
  ZQ_Type* Lookup(Idx... idx) const {
    static_assert(sizeof...(Idx) <= kMaxDims, "an array has at most four indices");
    if (sizeof...(Idx) != m_directDims) return nullptr;
    size_t flat = 0;
    int d = 0;
    bool found = true;
    ((found = found && addPosition(flat, d++, idx)), ...);
    return found && flat < m_flat.size() ? m_flat[flat] : nullptr;
  }
  // Position of an index value within dimension d, or -1.
  int PositionOf(int d, int value) const;
  int PositionOf(int d, const char* value) const;
  // The element at one position per dimension, or null.
  ZQ_Type* AtPositions(const int* positions) const;
  // Whether the last NewElements could not create every element.
  bool CreationFailed() const { return m_placed != nullptr; }
  // Whether an element is a container (a sub-model, a port): the walks
  // for the flowsheet's containers skip an array of variables without
  // touching each of its elements.
  bool HoldsContainers() const { return m_holdsContainers; }

  void SetChanged(ZQ_Set& set) override { NewElements(); }
  void SetDestroyed(ZQ_Set& set) override;
  void ResetAssignmentLevels() override;

 protected:
  explicit ZQ_Matrix(int dims);
  ZQ_Matrix(const ZQ_Matrix& o);
  ZQ_Matrix& operator=(const ZQ_Matrix& o);
  void BindDims(std::vector<ZQ_Set*> sets);

 private:
  static constexpr size_t kMaxDims = 4;
  // A text key and the position it was found at.
  struct Seen {
    const char* key = nullptr;
    int position = -1;
  };
  // What the inline lookup reads of one dimension.  It heads the index of
  // the values of one set (DimIndex, out of line), which every array bound
  // to that set at that value shares: an array keeps a pointer to it per
  // dimension, not an index of its own.
  struct Direct {
    int size = 0;
    int first = 0;
    // Integer values first, first + 1, ... in set order: the position is
    // value - first, found without a load (their count; 0 otherwise).
    unsigned long long consecutive = 0;
    const int* dense = nullptr;
    size_t denseSize = 0;
    // The set's own texts at evenly spaced addresses, base + (position <<
    // shift), as a set's short texts lie in its storage: the position
    // follows from the address alone (their count; 0 otherwise).
    uintptr_t spaced = 0;
    uintptr_t base = 0;
    uintptr_t between = 0;  // the low bits, zero at every such address
    int shift = 0;
    const Seen* own = nullptr;
    size_t mask = 0;
  };
  struct DimIndex;
  // Takes a hold of the index of the set's values as they stand (one of
  // no values for null), and lets go of one.
  static DimIndex* holdIndex(const ZQ_Set* set);
  static void letGo(const Direct* index);
  void releaseAll();
  // Lets go of the indices of the dimensions (shared with other arrays).
  void releaseIndex();
  // Releases an element that leaves the array; one that lives on keeps
  // the name it had (that of `key`).
  void releaseElement(ZQ_Type* element, const std::vector<ZQ_Index>& key) const;
  size_t flatOf(size_t position) const { return m_placed != nullptr ? (*m_placed)[position] : position; }
  static size_t slotOf(const char* key, size_t mask) {
    return (reinterpret_cast<uintptr_t>(key) >> 4) & mask;
  }
  // Sets change only in builds and every change rebuilds the index
  // (NewElements, SetDestroyed), so between two builds a position is found
  // without hashing: an integer through the dense table, a text through
  // the address of the key.  Only the addresses of the index set's own
  // stored texts are in the address table, and an index is shared only
  // while they are the set's storage (DimIndex::matches); a key from
  // another set or computed on the spot never matches one and is found by
  // its content (PositionOf), so a stale address can never yield a
  // position.
  // Evenly spaced own texts and consecutive integers take arithmetic only:
  // base + (p << shift) is the set's own text p, with the same life.
  int Position(int d, int value) const {
    const Direct& dir = *m_direct[d];
    const auto offset = static_cast<unsigned long long>(static_cast<long long>(value) - dir.first);
    if (offset < dir.consecutive) return static_cast<int>(offset);
    if (dir.dense == nullptr) return PositionOf(d, value);
    return offset < dir.denseSize ? dir.dense[offset] : -1;
  }
  int Position(int d, const char* value) const {
    const Direct& dir = *m_direct[d];
    const uintptr_t offset = reinterpret_cast<uintptr_t>(value) - dir.base;
    if ((offset & dir.between) == 0 && (offset >> dir.shift) < dir.spaced)
      return static_cast<int>(offset >> dir.shift);
    if (dir.own != nullptr && value != nullptr)
      for (size_t k = slotOf(value, dir.mask);; k = (k + 1) & dir.mask) {
        if (dir.own[k].key == value) return dir.own[k].position;
        if (dir.own[k].key == nullptr) break;
      }
    return PositionOf(d, value);
  }
  template <class V>
  bool addPosition(size_t& flat, int d, V value) const {
    const int p = Position(d, value);
    if (p < 0) return false;
    flat = flat * static_cast<size_t>(m_direct[d]->size) + static_cast<size_t>(p);
    return true;
  }
  ZQ_Set* m_dims[kMaxDims] = {};
  // The index of each dimension, shared; all set while m_directDims is
  // the number of dimensions, none while it is 0 (no index).
  const Direct* m_direct[kMaxDims] = {};
  std::vector<ZQ_Type*> m_flat;  // by combined position; null where creation failed
  // Only where creation failed: the combined position of each element
  // there is, in order (otherwise an element's position is its combined
  // position).
  std::vector<size_t>* m_placed = nullptr;
  bool m_holdsContainers = false;  // an element of m_flat reports Container
  unsigned char m_dimCount = 0;
  unsigned char m_directDims = 0;
};

class ZQ_BASE_I : public ZQ_Matrix {
 public:
  ZQ_BASE_I() : ZQ_Matrix(1) {}
  ZQ_BASE_I(const ZQ_BASE_I& o) = default;
  ZQ_BASE_I& operator=(const ZQ_BASE_I& o) = default;
  void SetDim(ZQ_Set& set);  // the host's own code: its lists come from its heap
  ZQ_Type* Find(int i) const { return Lookup(i); }
};

class ZQ_BASE_S : public ZQ_Matrix {
 public:
  ZQ_BASE_S() : ZQ_Matrix(1) {}
  ZQ_BASE_S(const ZQ_BASE_S& o) = default;
  ZQ_BASE_S& operator=(const ZQ_BASE_S& o) = default;
  void SetDim(ZQ_Set& set);
  ZQ_Type* Find(const char* s) const { return Lookup(s); }
};

// --- component list -------------------------------------------------------------

// One named option of a component list: its value is a set value.
class ZQ_ComponentListOption {
 public:
  const ZQ_SetValue& v() const { return m_value; }
  ZQ_SetValue m_value{KR_ARRAY};
};

class ZQ_ComponentListOptionArray {
 public:
  ZQ_ComponentListOptionArray();
  ZQ_ComponentListOptionArray(const ZQ_ComponentListOptionArray& o);
  ZQ_ComponentListOptionArray& operator=(const ZQ_ComponentListOptionArray& o);
  ~ZQ_ComponentListOptionArray();
  // The option of that name (case ignored); an unknown name gives an empty
  // option rather than nothing.
  const ZQ_ComponentListOption& operator()(const char* name) const;
  ZQ_ComponentListOptionArray& operator*() { return *this; }
  // Sets an option, for users and tests.
  void Set(const char* name, const KRValue& value);
  const std::map<std::string, ZQ_ComponentListOption>& All() const { return m_options; }

 private:
  std::map<std::string, ZQ_ComponentListOption> m_options;  // key folded to upper case
};

// A list of components with its options; its string set holds the names.
class ZQ_COMPONENTLIST {
 public:
  // The flowsheet's name of the list; empty for a model's own list.
  std::string Name;
  ZQ_STRINGSET Components;
  ZQ_ComponentListOptionArray OPTIONS;
  operator ZQ_STRINGSET&() { return Components; }
  ZQ_COMPONENTLIST& operator*() { return *this; }
  void SetComponents(const char* text) { Components.SetSetValue(ZQ_StrSetValue(text)); }
  void CopyFrom(const ZQ_COMPONENTLIST& o);
};

namespace zek {
// The components of the list whose properties call is open, in list order;
// null outside a properties bracket.
const KRValue* PropertyComponents();
}  // namespace zek

// A model's component list: names the list it uses.  Until it is pointed at
// a shared list it holds a list of its own, so every model has one.  The
// host points a sub-model at its holder's list unless the sub-model's list
// was given a name of its own (an assignment of the list's name).
class ZQ_COMPONENTLISTNAME : public ZQ_Type {
 public:
  explicit ZQ_COMPONENTLISTNAME(bool construct = true);
  ~ZQ_COMPONENTLISTNAME() override;
  // The name of a flowsheet list; resolved by the host.
  int Assign(ZQ_Value* value) override;
  const std::string& ListName() const { return m_listName; }
  bool IsNamed() const { return !m_listName.empty(); }
  // The name of the flowsheet list the model uses: its assigned name, else
  // the name of the list the host pointed it at (a top-level model's list,
  // a sub-model's holder's); empty while it uses a list of its own.
  // Assigning this name to another model makes it use the same list.
  const char* v() const {
    if (IsNamed()) return m_listName.c_str();
    return m_shared != nullptr ? m_shared->Name.c_str() : "";
  }
  ZQ_COMPONENTLIST* SharedList() const { return m_shared; }
  ZQ_COMPONENTLISTNAME(const ZQ_COMPONENTLISTNAME& o);
  ZQ_COMPONENTLISTNAME& operator=(const ZQ_COMPONENTLISTNAME& o);
  ZQ_COMPONENTLIST& operator*() { return m_shared ? *m_shared : m_own; }
  operator ZQ_STRINGSET&() { return (**this).Components; }
  // Uses `list` (not owned) instead of the list of its own; null goes back.
  void UseList(ZQ_COMPONENTLIST* list) { m_shared = list; }
  // Brackets one call of a property routine on this list: the property
  // package sets itself up for the list's components in between.
  // While the bracket is open, the property routines read the list's
  // components through zek::PropertyComponents().
  void BeginPropertiesCall();
  void EndPropertiesCall();
  // What the bracket reads of this object: up to `capacity` addresses
  // into `out`, their count returned.
  int CallPlaces(const void** out, int capacity) const;
  int PropertiesCalls() const { return m_propertiesCalls; }
  int OpenPropertiesCalls() const { return m_openPropertiesCalls; }
  ZQ_COMPONENTLIST& OwnList() { return m_own; }

 private:
  ZQ_COMPONENTLIST m_own;
  ZQ_COMPONENTLIST* m_shared = nullptr;
  std::string m_listName;
  ZQ_AssignMark m_mark;
  int m_propertiesCalls = 0;
  int m_openPropertiesCalls = 0;
};
