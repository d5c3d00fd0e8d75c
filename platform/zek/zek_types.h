// The host's type system: assignment values, properties, parameters,
// variables, sets and set iterators.
//
// Canonical names used by the stand-in where the model texts vary:
//  - ZQ_Variable is the common base of every real variable type; it is
//    ZQ_REALVARIABLE's base and carries DERIVATIVE().
//  - The attribute properties of a variable (VALUE, LOWER, UPPER, SCALE,
//    SPEC, RECORD) and of a string parameter (VALID) are small proxy objects
//    returned by value; assigning to one assigns that attribute.
//
// Assignment precedence: every assignable attribute remembers the level of
// the assignment that set it and whether a user set it.  A value set by a
// user is kept against any assignment; otherwise an assignment applies when
// its level is at least the stored one, so at equal level the later wins.
// The host forgets the levels (ResetAssignmentLevels) when it rebuilds a
// model's defaults.
//
// More on it: README.md in this folder, section "zek_types.h".
#pragma once
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "krvalue.h"
#include "zek_object.h"
#include "zek_values.h"

namespace zek {
// A count the host advances whenever something a model derives its
// equations from may have changed: a set (and with it the elements of the
// arrays that follow it), an assignment, a parameter's value, the place
// where variables keep their values (a solve's array, zek_values.h, takes
// them in and gives them back).  Values of variables leave it as it is.  What a model forms from its structure may
// be kept for as long as the count stays.
unsigned long long StructureStamp();
void StructureChanged();
// A count advanced whenever a registered member is renamed, for the
// containers' indexes of their members by name.
unsigned long long MemberNamesStamp();
}  // namespace zek

class ZQ_Container;
class ZQ_Set;

enum ZQ_Direction { ZQ_DirNone = 0, ZQ_DirInput = 4, ZQ_DirOutput = 8 };

// Specification of a variable.
//  1 free: the equations compute it;
//  2 initial: given at the initial time (a state of a dynamic model);
//  4 fixed: given;
//  8 rate-initial: a distributed holdup whose value is given at the initial
//    time, element by element.
enum ZQ_SpecType { ZQ_Free = 1, ZQ_Initial = 2, ZQ_Fixed = 4, ZQ_RateInitial = 8 };

// One assignment: a value with its context, level and sequence number.
class ZQ_Value {
 public:
  ZQ_Value(double x, unsigned context, unsigned level, int seq);
  ZQ_Value(int i, unsigned context, unsigned level, int seq);
  ZQ_Value(bool b, unsigned context, unsigned level, int seq);
  ZQ_Value(const char* text, unsigned context, unsigned level, int seq);
  ZQ_Value(const KRValue& value, unsigned context, unsigned level, int seq);
  ZQ_Value(ZQ_SpecType spec, unsigned context, unsigned level, int seq);
  // A value without context (statics of option and variable types).
  explicit ZQ_Value(const KRValue& value) : ZQ_Value(value, 0, 0, 0) {}

  const KRValue& value() const { return m_value; }
  bool isSpec() const { return m_isSpec; }
  unsigned context() const { return m_context; }
  unsigned level() const { return m_level; }
  int sequence() const { return m_seq; }
  std::string describe() const;  // for the recording host

 private:
  KRValue m_value;
  bool m_isSpec = false;
  unsigned m_context = 0;
  unsigned m_level = 0;
  int m_seq = 0;
};

// The level of a value a user sets: it outranks every assignment and is
// never replaced by one.
constexpr unsigned ZQ_UserLevel = 0xFFFFFFFFu;

// Rank of the assignment that last set one attribute.  A variable keeps
// six of them: 5 bytes each, side by side (packed: marks are read when
// assignments are made, never while equations are evaluated).  The rank
// is the level alone: at equal level the later assignment wins whatever
// its statement's number, so the mark keeps no number.
struct [[gnu::packed]] ZQ_AssignMark {
  // None: no assignment has set the value; Set: one of `level` has; Kept:
  // the value stands against every assignment (keep).
  enum State : unsigned char { None, Set, Kept };
  unsigned level = 0;
  State state : 2 = None;
  bool user : 1 = false;
  // The value came from an assignment before the rank was forgotten, and
  // none has given it again since.
  bool stale : 1 = false;
  // Whether an assignment of this level may replace the current value; on
  // yes the mark takes the new level.  A value at ZQ_UserLevel marks the
  // attribute as the user's.
  bool accept(const ZQ_Value& v);
  bool kept() const { return state == Kept; }
  // Forgets the rank of the last assignment; a user's value stays the
  // user's, and a kept value stays kept.  A value an assignment gave is
  // marked stale until an assignment gives one again.
  void reset() {
    if (user || state == Kept) return;
    bool assigned = stale || state != None;
    *this = ZQ_AssignMark();
    stale = assigned;
  }
  // Whether the value is stale; the mark is then a fresh one.
  bool takeStale() {
    bool was = stale;
    stale = false;
    return was;
  }
  // Keeps the current value against every assignment from now on (the
  // value of a variable that a build has made: later builds leave the
  // solved value alone).
  void keep() {
    if (!user) state = Kept;
  }
  // Lets assignments set the value again (not the user's).
  void release() {
    if (!user) *this = ZQ_AssignMark();
  }
};
static_assert(sizeof(ZQ_AssignMark) == 5, "six a variable");

// Anything a value can be assigned to.
class ZQ_VarParamProp {
 public:
  virtual ~ZQ_VarParamProp() = default;
  // Status: 0 applied, 1 kept an earlier value of higher rank, negative for
  // a value the target cannot take.  Callers in the library ignore it.
  virtual int Assign(ZQ_Value* value) = 0;
};

// A registered member: its owner, property name, description and direction.
// A flowsheet holds one per variable, derivative and parameter of every
// element: what it keeps is small (40 bytes).
class ZQ_Containable : public ZQ_Object {
 public:
  ~ZQ_Containable() override;
  ZQ_Container* Owner() const { return m_owner; }
  // The top-level object that holds it: the end of its chain of owners,
  // itself where it has none.
  const ZQ_Containable* Top() const;
  // A registered member's name, the one the host gave (a top-level
  // object's), or an array element's, made from its array's name and its
  // index: "X(1)", "Y(\"A\",2)".
  std::string Name() const;
  // The name the member was given, without a copy; null for an array
  // element, which its index names.
  const char* GivenName() const { return name(); }
  const char* Description() const { return m_inArray ? descriptionApart() : m_description; }
  ZQ_Direction Direction() const { return static_cast<ZQ_Direction>(m_direction); }
  bool IsRegistered() const { return m_registered; }
  // Dotted path from the top-level object, for messages: "TOP.ARR(1).X".
  std::string PathName() const;
  // Used by the host for top-level objects and array elements; an array
  // element's owner alone, its name then follows from the array
  // (SetViaArray).
  void SetIdentity(ZQ_Container* owner, const std::string& name);
  void SetIdentity(ZQ_Container* owner) {
    m_owner = owner;
    setName(nullptr, false);
  }
  // For an array element: the array that holds it (its registered member),
  // and its position among the array's elements, from which its name
  // follows where the host gave it none (-1: not from the array).
  class ZQ_Type* ViaArray() const { return m_inArray ? m_viaArray : nullptr; }
  void SetViaArray(class ZQ_Type* array, int position = -1);

 protected:
  // Made, copied and destroyed in the runtime, out of line, as with every
  // host class that owns standard containers: the name the runtime gives
  // goes back to the runtime's allocator even when a library destroys the
  // object, whatever operator new the library uses for its own code.
  ZQ_Containable();
  ZQ_Containable(const ZQ_Containable&);
  ZQ_Containable& operator=(const ZQ_Containable&) { return *this; }
  void setName(const char* name, bool own);
  void setDescription(const char* description);
  // ZQ_Type's port setting (-1: none); few members have one, kept apart.
  int hostPortType() const { return m_hasHostPortType ? hostPortTypeApart() : -1; }
  void setHostPortType(int kind);

  // The flags and the direction (0, 4, 8 or both), in the tail of
  // ZQ_Object's word.
  unsigned char m_direction : 4 = ZQ_DirNone;
  bool m_registered : 1 = false;
  bool m_ownsName : 1 = false;
  bool m_toBeExported : 1 = true;
  bool m_sentinel : 1 = false;
  // Few members have an externals map (a sub-model's references to its
  // holder): the host keeps the lists apart, by member.
  bool m_hasExternalsMap : 1 = false;
  bool m_inArray : 1 = false;
  bool m_descriptionApart : 1 = false;
  bool m_hasHostPortType : 1 = false;
  // Where the position is: in the name's word (an element without a name
  // of its own), or apart, by element (one with a name too); neither: -1.
  bool m_positionHere : 1 = false;
  bool m_positionApart : 1 = false;
  // A real variable (ZQ_REALVARIABLE sets it): read inline where the
  // start walk asks every operand whether it is known.
  bool m_realVariable : 1 = false;
  ZQ_Container* m_owner = nullptr;
  // A registered member's name is kept once for the process
  // (zek::KeptText), one the host gives is the object's own (m_ownsName);
  // an array element's is null, and its word holds its position.
  union {
    const char* m_name = nullptr;
    int m_position;
  };
  // A registered member has a description, an array element its array
  // (m_inArray): one word for either.  An element given a description
  // too keeps it apart (m_descriptionApart), by element.
  union {
    const char* m_description = nullptr;
    class ZQ_Type* m_viaArray;
  };

 private:
  const char* name() const { return m_positionHere ? nullptr : m_name; }
  int position() const;
  // Takes the position out of where it is kept (-1 where none is).
  int takePosition();
  // Keeps `position` (none for -1), here where the object has no name.
  void keepPosition(int position);
  const char* descriptionApart() const;
  int hostPortTypeApart() const;
};
static_assert(sizeof(void*) != 8 || sizeof(ZQ_Containable) == 40, "a member's identity");

enum class ZQ_Kind {
  Other, RealVariable, Derivative, RealParameter, IntegerParameter, StringParameter,
  LogicalParameter, IntegerSet, StringSet, Array, Container, External, Virtual, Global,
  StructureRef
};

// Every property type of the host.
class ZQ_Type : public ZQ_Containable, public ZQ_VarParamProp {
 public:
  ~ZQ_Type() override;
  virtual ZQ_Kind Kind() const { return ZQ_Kind::Other; }
  // Kind() == ZQ_Kind::RealVariable, without the virtual call.
  bool IsRealVariable() const { return m_realVariable; }

  // Registers this member with its owner under `name`.  Returns the
  // registered object (this), on which port settings are made.
  ZQ_Type* AddProperty(ZQ_Containable* owner, const char* name, const char* description,
                       ZQ_Direction direction, bool flag);

  // Settings made on a registered member.  -1: not a port setting yet.
  void HostPortType(int kind);
  void UnsetIsToBeExported();
  // Pairs of names, each text ended by a NUL, the list ended by an empty
  // text: (sub-model reference name, holder member name).
  void ExternalsMap(const char* pairs);

  int HostPortTypeCode() const { return hostPortType(); }
  bool IsToBeExported() const { return m_toBeExported; }
  const std::vector<std::string>& ExternalsMapNames() const;

  int Assign(ZQ_Value*) override { return -1; }

  // The host's direction setting of a port or port array.
  void SetDirection(ZQ_Direction direction) { m_direction = direction; }

  // A stand-in object handed out where a lookup found nothing (a missing
  // array element, an unresolved link): reads give its default values and
  // assignments to it are skipped.
  bool IsSentinel() const;
  void MarkSentinel() { m_sentinel = true; }

  // Forgets the ranks of earlier assignments (a rebuild of the defaults).
  virtual void ResetAssignmentLevels() {}
  // After a rebuild's first round: puts back the type's default where an
  // assignment gave the value before the rebuild and none has given it
  // since (a set tells its listeners).  Variables keep their values.
  virtual void RestoreUnassignedDefault() {}

  // Sets a value as the user's: no assignment replaces it afterwards.
  virtual int SetByUser(const KRValue& value);

 protected:
  ZQ_Type();
  ZQ_Type(const ZQ_Type& o);
  ZQ_Type& operator=(const ZQ_Type&) { return *this; }
};

// A quantity that can stand in an equation: parameters, variables and time
// derivatives.  The solver reads and writes them through Value/SetValue.
class ZQ_VarParam : public ZQ_Type {
 public:
  virtual double Value() const = 0;
  virtual void SetValue(double x) = 0;
  // Where a value that SetValue only stores is kept (a real variable's, a
  // derivative's), for a solver that holds its unknowns' values in one
  // array (zek::ValueRun); null where SetValue does more.
  virtual zek::ValueCell* Cell() { return nullptr; }
  // Whether the solver may move it.
  virtual bool IsUnknown() const { return false; }

 protected:
  ZQ_VarParam() = default;
  ZQ_VarParam(const ZQ_VarParam& o) : ZQ_Type(o) {}
  ZQ_VarParam& operator=(const ZQ_VarParam&) { return *this; }
};

// Assigns one attribute of a variable or parameter.
class ZQ_AttributeProp : public ZQ_VarParamProp {
 public:
  enum Which { Value, Lower, Upper, Scale, Spec, Record, Valid };
  ZQ_AttributeProp(ZQ_Type& owner, Which which) : m_owner(owner), m_which(which) {}
  int Assign(ZQ_Value* value) override;
  ZQ_Type& Owner() const { return m_owner; }
  // The current VALUE, LOWER, UPPER or SCALE of a real variable (0 for any
  // other attribute or owner), so that statements can read a bound.
  double v() const;
  double fv() const { return v(); }

 private:
  ZQ_Type& m_owner;
  Which m_which;
};

// --- parameters -----------------------------------------------------------

// A set-valued property that the host keeps for a parameter (the "VALID"
// property of an integer option): made with its default at the first
// request, then assigned like any attribute, with the rank of the
// assignment that set it.  It takes a set, or a set's text form, of the
// kind of its default.
class ZQ_SetVarParamProp : public ZQ_VarParamProp {
 public:
  ZQ_SetVarParamProp(const char* name, const ZQ_Value* deflt);
  ~ZQ_SetVarParamProp() override;
  const std::string& Name() const { return m_name; }
  const ZQ_SetValue& v() const { return m_value; }
  const ZQ_SetValue& fv() const { return m_value; }
  int Assign(ZQ_Value* value) override;
  void ResetAssignmentLevel() { m_mark.reset(); }
  void RestoreUnassignedDefault() {
    if (m_mark.takeStale()) m_value = m_default;
  }

 private:
  std::string m_name;
  ZQ_SetValue m_value;
  ZQ_SetValue m_default;
  ZQ_AssignMark m_mark;
};

// The set-valued properties kept for one parameter, by name (case
// ignored).  A copy of the parameter gets copies of them.
class ZQ_KeptProperties {
 public:
  ZQ_KeptProperties();
  ZQ_KeptProperties(const ZQ_KeptProperties& o);
  ~ZQ_KeptProperties();
  ZQ_KeptProperties& operator=(const ZQ_KeptProperties& o);
  ZQ_SetVarParamProp* Find(const char* name) const;
  ZQ_SetVarParamProp* Get(const char* name, const ZQ_Value* deflt);
  void ResetAssignmentLevels();
  void RestoreUnassignedDefaults();

 private:
  std::vector<std::unique_ptr<ZQ_SetVarParamProp>> m_props;
};

class ZQ_REALPARAMETER : public ZQ_VarParam {
 public:
  explicit ZQ_REALPARAMETER(bool construct = true);
  ZQ_REALPARAMETER(const ZQ_REALPARAMETER& o) = default;
  static const char* ZQ_ContainerId() { return "Parameter REALPARAMETER\t2006.5"; }
  ZQ_Kind Kind() const override { return ZQ_Kind::RealParameter; }
  double v() const { return m_value; }
  double fv() const { return m_value; }
  double Value() const override { return m_value; }
  void SetValue(double x) override {
    m_value = x;
    zek::StructureChanged();
  }
  int Assign(ZQ_Value* value) override;
  ZQ_AttributeProp VALUE() { return ZQ_AttributeProp(*this, ZQ_AttributeProp::Value); }
  virtual const ZQ_Value* ZQ_DefaultVALUE() const { return nullptr; }
  // A real parameter has no bounds, only its kind's word on what it may
  // physically be: only above 0 (a time scale, which the accumulations
  // divide by), checked as a variable's range is, whether or not the rows
  // read it.  Others need only be finite.
  virtual bool ZQ_OnlyPositive() const { return false; }
  void InitializeSystemAttributes();
  void ResetAssignmentLevels() override { m_mark.reset(); }
  void RestoreUnassignedDefault() override;
  ZQ_REALPARAMETER& operator*() { return *this; }
  ZQ_REALPARAMETER& operator=(const ZQ_REALPARAMETER& o);

  double m_value = 0.0;
  ZQ_AssignMark m_mark;
};

class ZQ_INTEGERPARAMETER : public ZQ_VarParam {
 public:
  explicit ZQ_INTEGERPARAMETER(bool construct = true);
  ZQ_INTEGERPARAMETER(const ZQ_INTEGERPARAMETER& o) = default;
  static const char* ZQ_ContainerId() { return "Parameter INTEGERPARAMETER\t2006.5"; }
  ZQ_Kind Kind() const override { return ZQ_Kind::IntegerParameter; }
  int v() const { return m_value; }
  int fv() const { return m_value; }
  double Value() const override { return m_value; }
  void SetValue(double x) override {
    m_value = static_cast<int>(x);
    zek::StructureChanged();
  }
  int Assign(ZQ_Value* value) override;
  ZQ_AttributeProp VALUE() { return ZQ_AttributeProp(*this, ZQ_AttributeProp::Value); }
  virtual const ZQ_Value* ZQ_DefaultVALUE() const { return nullptr; }
  void InitializeSystemAttributes();
  void ResetAssignmentLevels() override {
    m_mark.reset();
    m_kept.ResetAssignmentLevels();
  }
  void RestoreUnassignedDefault() override;
  // The values an integer option can take, where a model states them (its
  // assignments: a stage's hydraulics option 0 to 7); a build refuses a
  // value outside, naming the member, the value and the range.
  void Range(int lowest, int highest) {
    m_lowest = lowest;
    m_highest = highest;
    m_ranged = true;
  }
  bool InRange() const { return !m_ranged || (m_value >= m_lowest && m_value <= m_highest); }
  int RangeLow() const { return m_lowest; }
  int RangeHigh() const { return m_highest; }
  ZQ_INTEGERPARAMETER& operator*() { return *this; }
  ZQ_INTEGERPARAMETER& operator=(const ZQ_INTEGERPARAMETER& o);

  // Properties by name (case ignored) and by number.  The host's own one
  // is VALUE, number 1: the parameter itself.  An unknown name leaves the
  // number at -1, an unknown name or number finds null.  Types that add
  // properties number theirs first and the host's after them.
  virtual ZQ_VarParamProp* FindProperty(const char* name);
  virtual ZQ_VarParamProp* FindPropertyById(int id);
  virtual void PropertyNameToId(const char* name, int& id);
  // The set-valued property kept for this parameter under `name`, made
  // with the value `deflt` at the first request (`flag` is not used here).
  ZQ_SetVarParamProp* GetProperty(const char* name, const ZQ_Value* deflt, int flag);

  int m_value = 0;
  ZQ_AssignMark m_mark;
  ZQ_KeptProperties m_kept;
  int m_lowest = 0, m_highest = 0;
  bool m_ranged = false;
};

class ZQ_LOGICALPARAMETER : public ZQ_VarParam {
 public:
  explicit ZQ_LOGICALPARAMETER(bool construct = true);
  ZQ_LOGICALPARAMETER(const ZQ_LOGICALPARAMETER& o) = default;
  static const char* ZQ_ContainerId() { return "Parameter LOGICALPARAMETER\t2006.5"; }
  ZQ_Kind Kind() const override { return ZQ_Kind::LogicalParameter; }
  bool v() const { return m_value; }
  bool fv() const { return m_value; }
  double Value() const override { return m_value ? 1.0 : 0.0; }
  void SetValue(double x) override {
    m_value = x != 0.0;
    zek::StructureChanged();
  }
  int Assign(ZQ_Value* value) override;
  virtual const ZQ_Value* ZQ_DefaultVALUE() const { return nullptr; }
  void InitializeSystemAttributes();
  void ResetAssignmentLevels() override { m_mark.reset(); }
  void RestoreUnassignedDefault() override;
  ZQ_LOGICALPARAMETER& operator*() { return *this; }
  ZQ_LOGICALPARAMETER& operator=(const ZQ_LOGICALPARAMETER& o);

  bool m_value = false;
  ZQ_AssignMark m_mark;
};

// A text parameter.  Option types derive from it and supply their valid
// list and default through the two virtual defaults.
class ZQ_STRINGPARAMETER : public ZQ_VarParam {
 public:
  explicit ZQ_STRINGPARAMETER(bool construct = true);
  ZQ_STRINGPARAMETER(const ZQ_STRINGPARAMETER& o);
  ~ZQ_STRINGPARAMETER() override;
  static const char* ZQ_ContainerId() { return "Parameter STRINGPARAMETER\t2006.5"; }
  ZQ_Kind Kind() const override { return ZQ_Kind::StringParameter; }
  const char* v() const { return m_value.c_str(); }
  const char* fv() const { return m_value.c_str(); }
  double Value() const override { return 0.0; }
  void SetValue(double) override {}
  int Assign(ZQ_Value* value) override;
  ZQ_AttributeProp VALUE() { return ZQ_AttributeProp(*this, ZQ_AttributeProp::Value); }
  ZQ_AttributeProp VALID() { return ZQ_AttributeProp(*this, ZQ_AttributeProp::Valid); }
  virtual const ZQ_Value* ZQ_DefaultVALUE() const { return nullptr; }
  virtual const ZQ_Value* ZQ_DefaultVALID() const { return nullptr; }
  // Takes the default value and the valid list from the two virtuals.
  void InitializeSystemAttributes();
  bool SystemAttributesSet() const { return m_systemAttributes; }
  // The valid entries (empty: any text).
  const ZQ_SetValue& Valid() const { return m_valid; }
  // Whether `text` is one of the valid entries (case ignored); any text is
  // valid while the list is empty, and the type's own default always is
  // (the empty text for a type without one), as is a text a model's own
  // statement once gave this member.
  bool IsValidValue(const char* text) const;
  void ResetAssignmentLevels() override;
  void RestoreUnassignedDefault() override;
  ZQ_STRINGPARAMETER& operator*() { return *this; }
  ZQ_STRINGPARAMETER& operator=(const ZQ_STRINGPARAMETER& o);

  std::string m_value;
  ZQ_SetValue m_valid{KR_STRSET};
  // Texts outside the list that a model's statement assigned (a model may
  // give its option a value of its own, such as a pump's "Calculated"
  // efficiency); a user may then choose them again.
  std::vector<std::string> m_accepted;
  ZQ_AssignMark m_mark, m_validMark;
  bool m_systemAttributes = false;
};

// --- variables --------------------------------------------------------------

class ZQ_Variable;

// The time derivative of a variable, a quantity of its own.
class ZQ_Derivative : public ZQ_VarParam {
 public:
  explicit ZQ_Derivative(ZQ_Variable& of) : m_of(of) {}
  ZQ_Kind Kind() const override { return ZQ_Kind::Derivative; }
  double v() const { return m_value.get(); }
  double fv() const { return m_value.get(); }
  double Value() const override { return m_value.get(); }
  void SetValue(double x) override { m_value = x; }
  zek::ValueCell* Cell() override { return &m_value; }
  ZQ_Variable& Of() const { return m_of; }

  zek::ValueCell m_value;

 private:
  ZQ_Variable& m_of;
};

// The base of the real variable, its one class (zek::IsSolverVariable asks
// for that kind).
class ZQ_Variable : public ZQ_VarParam {
 public:
  ~ZQ_Variable() override;
  // Made on the first request, at 0 (most variables never have one); it
  // lives as long as the variable.  Throws std::bad_alloc where it cannot
  // be made.
  ZQ_Derivative& DERIVATIVE() { return m_derivative != nullptr ? *m_derivative : makeDerivative(); }
  // The derivative where one has been asked for, else null (its value is
  // then 0).
  ZQ_Derivative* MadeDerivative() const { return m_derivative; }
  ZQ_AttributeProp SPEC() { return ZQ_AttributeProp(*this, ZQ_AttributeProp::Spec); }
  ZQ_SpecType Spec() const { return m_spec; }

 private:
  ZQ_Derivative* m_derivative = nullptr;
  ZQ_Derivative& makeDerivative();

 public:
  ZQ_SpecType m_spec : 8 = ZQ_Free;
  ZQ_AssignMark m_specMark;

 protected:
  ZQ_Variable() = default;
  // A copy has its own derivative, made when asked for.
  ZQ_Variable(const ZQ_Variable& o) : ZQ_VarParam(o), m_spec(o.m_spec) {}
  ZQ_Variable& operator=(const ZQ_Variable& o);
};

// A real variable.  Variable types of the base library derive from it and
// supply their defaults through the virtuals; their constructors call
// InitializeSystemAttributes when built with the construct flag.
class ZQ_REALVARIABLE : public ZQ_Variable {
 public:
  explicit ZQ_REALVARIABLE(bool construct = true);
  static const char* ZQ_ContainerId() { return "Variable REALVARIABLE\t2006.5"; }
  ZQ_REALVARIABLE(const ZQ_REALVARIABLE& o);
  ~ZQ_REALVARIABLE() override;
  ZQ_Kind Kind() const override { return ZQ_Kind::RealVariable; }
  double v() const { return m_value.get(); }
  double fv() const { return m_value.get(); }
  double Value() const override { return m_value.get(); }
  void SetValue(double x) override { m_value = x; }
  zek::ValueCell* Cell() override { return &m_value; }
  bool IsUnknown() const override { return true; }
  int Assign(ZQ_Value* value) override;

  ZQ_AttributeProp VALUE() { return ZQ_AttributeProp(*this, ZQ_AttributeProp::Value); }
  ZQ_AttributeProp LOWER() { return ZQ_AttributeProp(*this, ZQ_AttributeProp::Lower); }
  ZQ_AttributeProp UPPER() { return ZQ_AttributeProp(*this, ZQ_AttributeProp::Upper); }
  ZQ_AttributeProp SCALE() { return ZQ_AttributeProp(*this, ZQ_AttributeProp::Scale); }
  ZQ_AttributeProp RECORD() { return ZQ_AttributeProp(*this, ZQ_AttributeProp::Record); }
  // Read-only: whether the variable belongs to a port that a connection
  // joins (its value then comes through the connection).  ISCONNECTED
  // also holds for a variable a signal is joined to (m_signalJoined, set by
  // the flowsheet); ISMATCHED keeps the port meaning only.
  struct LogicalProp {
    bool value;
    bool v() const { return value; }
    bool fv() const { return value; }
  };
  LogicalProp ISMATCHED() const;
  LogicalProp ISCONNECTED() const { return {m_signalJoined || ISMATCHED().value}; }

  virtual const ZQ_Value* ZQ_DefaultVALUE() const { return nullptr; }
  // The name of the variable's type ("ZQ_TEMPERATURE"): what quantity, in
  // which unit, a given value is, for the host's plausibility notes.
  virtual const char* ZQ_TypeName() const { return "REALVARIABLE"; }
  virtual const ZQ_Value* ZQ_DefaultLOWER() const { return nullptr; }
  virtual const ZQ_Value* ZQ_DefaultUPPER() const { return nullptr; }
  virtual const ZQ_Value* ZQ_DefaultSCALE() const { return nullptr; }
  // What a given value may physically be, besides finite and not below
  // the lower bound: only above it (a molar weight, a density; a model's
  // diameter, RequireAboveLower), and for a fraction not above the upper
  // bound either (other upper bounds are sizes for the solver, not limits).
  // A model may also hold a value to at least 0 where its bounds allow
  // less (a flow through a port that could reverse, in a configuration
  // that does not): RequireNotNegative(true).  Given, a value below is
  // refused; solved, the solve keeps it there (an answer only below is
  // none: the solve fails naming it, held at the bound).
  virtual bool ZQ_AboveLower() const { return false; }
  virtual bool ZQ_UpperIsLimit() const { return false; }
  bool AboveLower() const { return m_aboveLower || ZQ_AboveLower(); }
  void RequireAboveLower() { m_aboveLower = true; }
  void RequireNotNegative(bool on) { m_notNegative = on; }
  // The same for a given value only, the solve leaving the variable's
  // bounds as they are: a port's flow that cannot reverse, where a
  // connection joins the port (a stub's leaves the value to the caller;
  // another model's brings its outflow, held at 0 there).
  void RequireGivenNotNegative(bool on) { m_givenNotNegative = on; }
  // A given value only below `limit` (a nozzle's area ratio below 1),
  // where the model's equations have no answer at it or beyond.
  // Few variables have one: the host keeps the limits apart, by variable.
  void RequireBelow(double limit);
  // A value its model only reports: no equation but the one that gives
  // it reads it (a friction factor, which grows as 1/Re towards rest).  A
  // run holds the unknowns the rest of the system reads to its tolerance,
  // and a report follows them; its own local error is not tested
  // (zek_ida.cpp says when the host takes the mark).
  void ReportOnly() { m_reportOnly = true; }
  bool IsReportOnly() const { return m_reportOnly; }
  double Below() const { return m_hasBelow ? belowApart() : HUGE_VAL; }
  // The least the value may be, given or solved: its lower bound, or 0
  // where a model asked for that and the bound is lower.
  double Floor() const { return m_notNegative && m_lower < 0.0 ? 0.0 : m_lower; }
  // The least a given value may be: Floor(), or 0 where the model asked
  // that of a given value only.
  double GivenFloor() const { return m_givenNotNegative && m_lower < 0.0 ? 0.0 : Floor(); }
  void InitializeSystemAttributes();
  void ResetAssignmentLevels() override;
  // Back to the type's specification and bounds, where no user set them;
  // the value stays.
  void ResetStructuralDefaults();

  ZQ_REALVARIABLE& operator*() { return *this; }
  ZQ_REALVARIABLE& operator=(const ZQ_REALVARIABLE& o);

  // The marks first, in the rest of ZQ_Variable's last word.
  ZQ_AssignMark m_valueMark, m_lowerMark, m_upperMark, m_scaleMark, m_recordMark;
  // The flags side by side, one byte for all of them.
  bool m_record : 1 = false;
  // A signal of the flowsheet is joined to this variable.
  bool m_signalJoined : 1 = false;
  bool m_aboveLower : 1 = false;
  bool m_notNegative : 1 = false;
  bool m_givenNotNegative : 1 = false;
  // A solve has given the value (zek::MarkSolved).
  bool m_solved : 1 = false;
  // A limit of RequireBelow is kept for it.
  bool m_hasBelow : 1 = false;
  // Only reported (ReportOnly).
  bool m_reportOnly : 1 = false;
  // Its own place, or a solve's while one holds it (zek_values.h).
  zek::ValueCell m_value;
  double m_lower = -1e20;
  double m_upper = 1e20;
  double m_scale = 1.0;
  // The value at the end of the last build, to tell on a rebuild whether
  // anyone has changed it since.
  double m_builtValue = 0.0;
  // The start walk that gave it a value last (zek::StartKnown).
  unsigned long long m_startWalk = 0;

 private:
  double belowApart() const;
};
static_assert(sizeof(void*) != 8 || sizeof(ZQ_REALVARIABLE) == 144, "a flowsheet's most numerous object");

namespace zek {
// The real variable a quantity is, or null: by its kind's flag, not by a
// dynamic_cast, which across the libraries compares type names, nor by the
// virtual Kind() (every operand of every equation is asked whether it is
// known, round after round).
inline ZQ_REALVARIABLE* AsRealVariable(ZQ_VarParam& v) {
  return v.IsRealVariable() ? static_cast<ZQ_REALVARIABLE*>(&v) : nullptr;
}
inline const ZQ_REALVARIABLE* AsRealVariable(const ZQ_VarParam& v) {
  return v.IsRealVariable() ? static_cast<const ZQ_REALVARIABLE*>(&v) : nullptr;
}
// The start walk of a solve: before Newton's method the host asks every
// top-level model for its starts (ZQ_ModelType::ExecuteStarts), which
// gives free variables values from the model's own statements in the
// order the model lists them (boundary/starts.h).  What the walk takes as
// known: a quantity that is no variable, a variable that is not free, one
// whose value the user set or a solve gave, and one a step of this walk
// has started.  Only a variable that is not known is started.  A variable
// of spec Initial is known only where `initialGiven` (a dynamic run's
// initialisation, which holds it at its initial value): in a steady solve
// it is an unknown, and its value, unless the user set it or a solve gave
// it, is only its type's default (a stage's component holdups at 10 kmol
// each, which the walk took as given and built the holdup on).  A
// variable of spec rate-initial is never known by its spec: a steady
// solve and a run's initialisation both solve it (the latter with its
// derivative held at 0), so its value is only a start (a distributed
// pipe's energy holdups at their assignments' 0, from which the walk took
// the points' pressures).
void BeginStartWalk(bool initialGiven = false);
// A trial within the walk: starts given while it is open are known only
// until the next trial (NextStartTrial) or its end, which take them back,
// values and all, so that a walk can try steps at a value and each try
// begins where the first did.  Trials nest.
void BeginStartTrial();
void NextStartTrial();
void EndStartTrial();
// Whether a trial is open (what it starts will be taken back).
bool InStartTrial();
// What StartKnown reads of the walk, kept by the calls above.
struct StartWalkState {
  unsigned long long walk = 0;  // this walk's mark (0: none begun)
  bool initialGiven = false;
  bool inTrial = false;
};
extern StartWalkState g_startWalkState;
// Whether a trial open now started the variable (the trials' marks).
bool StartedInTrial(const ZQ_REALVARIABLE& real);
// Inline: the walk asks it of every operand of every equation it tries.
inline bool StartKnown(const ZQ_VarParam& v) {
  const auto* real = AsRealVariable(v);
  if (real == nullptr) return true;
  const ZQ_SpecType spec = real->Spec();
  const bool bySpec = spec == ZQ_Initial ? g_startWalkState.initialGiven : spec != ZQ_Free && spec != ZQ_RateInitial;
  if (bySpec || real->m_valueMark.user || real->m_solved) return true;
  if (g_startWalkState.walk == 0 || real->m_startWalk == 0) return false;
  if (real->m_startWalk == g_startWalkState.walk) return true;
  return g_startWalkState.inTrial && StartedInTrial(*real);
}
// Whether v's specification gives its value in this walk: fixed, or
// initial where the walk is a run's initialisation from given values (a
// steady solve or a run's steady start solves an initial variable as any
// free one).
bool GivenBySpec(const ZQ_VarParam& v);
// Whether v is known because this walk (or its open trial) started it.
bool StartedInWalk(const ZQ_VarParam& v);
// Gives v its start (a variable not known), which is known from then on.
void SetStart(ZQ_VarParam& v, double value);
// How many starts have been given at the current level: since the
// program began outside trials, within the innermost open trial since it
// began (those of a trial nested in it are taken back and do not count).
// A walk that goes round until a round gives none compares it, inside a
// trial's steps as well as outside.
unsigned long long StartsGiven();
// Whether v is known only because a solve gave its value: free, neither
// the user's nor started by this walk.
bool SolvedOnly(const ZQ_VarParam& v);
// Whether v is known only as the user's start: free, the user's value,
// neither given, started by this walk nor an earlier solve's.
bool UserStartOnly(const ZQ_VarParam& v);
// SetStart, over a value that a solve alone gave too.
void RenewStart(ZQ_VarParam& v, double value);
// SetStart, over the start of a variable the walk solves (GivenBySpec
// not) that the user or a solve gave too (not over one this walk gave,
// nor over an input).
void ReplaceStart(ZQ_VarParam& v, double value);
// The unknowns of a solve keep what it found: known to later walks.
void MarkSolved(ZQ_VarParam& v);
// A model's default of an input that is not free (a fixed scaling factor
// computed from the other inputs), given at each walk from the values
// that stand then.  Given (not the model's to set): a quantity that is no
// variable, a variable the user set, and one whose value anyone has
// changed since the model's assignments or its last default gave it (the
// rule a rebuild applies to a fixed input, Flowsheet::startRebuild).
bool DefaultGiven(const ZQ_VarParam& v);
// Gives v the default where it is not given; the value is then the
// model's, for the next walk and the next build alike.
void SetDefault(ZQ_VarParam& v, double value);
}  // namespace zek

// --- sets ---------------------------------------------------------------------

// Told when the value of a set it is bound to changes or the set goes away.
class ZQ_SetListener {
 public:
  virtual ~ZQ_SetListener() = default;
  virtual void SetChanged(ZQ_Set& set) = 0;
  virtual void SetDestroyed(ZQ_Set& set) = 0;
};

class ZQ_Set : public ZQ_Type {
 public:
  ~ZQ_Set() override;
  const ZQ_SetValue& v() const { return m_value; }
  const ZQ_SetValue& fv() const { return m_value; }
  // Sets the value (converted to this set's kind) and tells the listeners
  // when it changed.  Used for assignments and internal index sets alike.
  void SetSetValue(const KRValue& value);
  int Assign(ZQ_Value* value) override;
  void ResetAssignmentLevels() override { m_mark.reset(); }
  // A set's default is the empty set.
  void RestoreUnassignedDefault() override;
  void AddListener(ZQ_SetListener* l);
  void RemoveListener(ZQ_SetListener* l);
  // Bumped at every change of the value; lets the host notice changes.
  unsigned long Version() const { return m_version; }

  ZQ_AssignMark m_mark;

 protected:
  explicit ZQ_Set(unsigned short setType) : m_value(setType) {}
  ZQ_Set(const ZQ_Set& o) : ZQ_Type(o), m_value(o.m_value) {}
  ZQ_Set& operator=(const ZQ_Set& o);
  virtual ZQ_SetValue convert(const KRValue& value) const = 0;

  ZQ_SetValue m_value;
  // The listeners in the order they came, null where one left (gathered
  // again once the gaps are half of it), and, past a few, where each
  // sits: every array a flowsheet's models dimension by one list listens
  // to it, and a search of them at each binding made a build's cost their
  // square.  Most sets have a few listeners, searched in the list.
  std::vector<ZQ_SetListener*> m_listeners;
  std::unique_ptr<std::unordered_map<ZQ_SetListener*, size_t>> m_listenerAt;
  size_t m_listenerGaps = 0;
  // Where `l` sits in m_listeners, or -1.
  long listenerAt(ZQ_SetListener* l) const;
  std::vector<ZQ_SetListener*> listeners() const;
  unsigned long m_version = 0;
};

class ZQ_INTEGERSET : public ZQ_Set {
 public:
  ZQ_INTEGERSET() : ZQ_Set(KR_INTSET) {}
  static const char* ZQ_ContainerId() { return "Set INTEGERSET\t2006.5"; }
  ZQ_Kind Kind() const override { return ZQ_Kind::IntegerSet; }
  ZQ_INTEGERSET& operator*() { return *this; }
  ZQ_INTEGERSET& operator=(const ZQ_INTEGERSET& o) {
    ZQ_Set::operator=(o);
    return *this;
  }

 protected:
  ZQ_SetValue convert(const KRValue& value) const override;
};

class ZQ_STRINGSET : public ZQ_Set {
 public:
  explicit ZQ_STRINGSET(bool construct = true) : ZQ_Set(KR_STRSET) {}
  static const char* ZQ_ContainerId() { return "Set STRINGSET\t2006.5"; }
  ZQ_Kind Kind() const override { return ZQ_Kind::StringSet; }
  ZQ_STRINGSET& operator*() { return *this; }
  ZQ_STRINGSET& operator=(const ZQ_STRINGSET& o) {
    ZQ_Set::operator=(o);
    return *this;
  }

 protected:
  ZQ_SetValue convert(const KRValue& value) const override;
};

// --- iterators ----------------------------------------------------------------

// Walks a copy of a set value taken when the iterator is built, so changes
// of the set during the walk do not disturb it.  Next() must be called
// before the first element; it answers false past the end.
class ZQ_SetIter {
 public:
  explicit ZQ_SetIter(const KRValue& set) : m_set(set) {}
  bool Next() { return ++m_pos < m_set.SetSize(); }
  int Position() const { return m_pos; }
  void Reset() { m_pos = -1; }

 protected:
  ZQ_SetValue m_set;
  int m_pos = -1;
};

class ZQ_IntegerSetIter : public ZQ_SetIter {
 public:
  explicit ZQ_IntegerSetIter(const KRValue& set) : ZQ_SetIter(set) {}
  explicit ZQ_IntegerSetIter(const ZQ_Set& set) : ZQ_SetIter(set.v()) {}
  int v() const { return m_set.Integer(m_pos); }
  int fv() const { return v(); }
};

class ZQ_StringSetIter : public ZQ_SetIter {
 public:
  explicit ZQ_StringSetIter(const KRValue& set) : ZQ_SetIter(set) {}
  explicit ZQ_StringSetIter(const ZQ_Set& set) : ZQ_SetIter(set.v()) {}
  const char* v() const { return m_set.String(m_pos); }
  const char* fv() const { return v(); }
};
