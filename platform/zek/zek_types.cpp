/*
 * Runs the values, names and starts of a model's parameters, variables and sets. An assignment
 * arrives as a ZQ_Value with a level; the target checks that the value fits, then its
 * ZQ_AssignMark decides by level whether it may replace what stands, and only then is it stored.
 * Assign answers 0 for taken, 1 for refused by the mark and -1 for a value that does not fit.
 * Attributes that few objects have sit in maps keyed by the object's address, so a flag on the
 * object and its map entry must change together. The start functions write variables' values past
 * the marks, under the mark of the running walk or trial, so that a trial can be undone. Accepted
 * assignments and changed sets move the structure stamp, and a set also tells its listeners.
 */
#include "zek_types.h"
#include "zek_joints.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "zek_container.h"
#include "zek_equations.h"
#include "zek_guesses.h"
#include "zek_record.h"
#include "zek_start_record.h"

// --- ZQ_Value -----------------------------------------------------------------

ZQ_Value::ZQ_Value(double x, unsigned c, unsigned l, int s)
    : m_value(x), m_context(c), m_level(l), m_seq(s) {}
ZQ_Value::ZQ_Value(int i, unsigned c, unsigned l, int s)
    : m_value(i), m_context(c), m_level(l), m_seq(s) {}
ZQ_Value::ZQ_Value(bool b, unsigned c, unsigned l, int s)
    : m_value(b), m_context(c), m_level(l), m_seq(s) {}
ZQ_Value::ZQ_Value(const char* t, unsigned c, unsigned l, int s)
    : m_value(t), m_context(c), m_level(l), m_seq(s) {}
ZQ_Value::ZQ_Value(const KRValue& v, unsigned c, unsigned l, int s)
    : m_value(v), m_context(c), m_level(l), m_seq(s) {}
// A spec is kept as its integer code; m_isSpec is what tells it from a plain integer, and
// describe() shows it with "spec " in front.
ZQ_Value::ZQ_Value(ZQ_SpecType spec, unsigned c, unsigned l, int s)
    : m_value(static_cast<int>(spec)), m_isSpec(true), m_context(c), m_level(l), m_seq(s) {}

// The text the recorder writes for an assignment: the value, then context, level and sequence. A
// spec of code 4 with context 0, level 2 and sequence 7 gives "spec 4, 0, 2, 7"; a text value is
// quoted.
std::string ZQ_Value::describe() const {
  std::string v = m_value.ValueType() == KR_TEXT ? zek::quoted(m_value.String()) : m_value.Text();
  if (m_isSpec) v = "spec " + v;
  return v + ", " + std::to_string(m_context) + ", " + std::to_string(m_level) + ", " +
         std::to_string(m_seq);
}

// A user's value gets in whatever stands there, and from then on `user` shuts out other levels.
// Below that, a Kept mark refuses, and a Set one refuses lower levels: after level 3, a 2 is
// refused and another 3 replaces it. Accepting already changes the mark, so callers test the
// value's type and range first; a bad value would otherwise claim the mark without being stored.
bool ZQ_AssignMark::accept(const ZQ_Value& v) {
  if (v.level() == ZQ_UserLevel)
    user = true;
  else if (user || state == Kept || (state == Set && v.level() < level))
    return false;
  level = v.level();
  state = Set;
  stale = false;
  zek::StructureChanged();
  return true;
}

// --- containable and type -------------------------------------------------

ZQ_Containable::ZQ_Containable() = default;
// The source is not even named: name, position, description, port kind and array are not taken
// over, so a copy has to be given its identity anew.
ZQ_Containable::ZQ_Containable(const ZQ_Containable&) : ZQ_Object() {}
// A joint that names the object goes with it (zek_joints.h).
ZQ_Containable::~ZQ_Containable() {
  // The maps are keyed by address, and a later object may be built at the same one, so the entries
  // must go with the object. The position is taken first, as setName would otherwise put it back.
  zek::ForgetJointEnd(this);
  takePosition();
  setName(nullptr, false);
  setDescription(nullptr);
  setHostPortType(-1);
}

namespace {
// What few objects have, kept apart: the descriptions of array elements
// that were given one, the positions of elements that have a name too,
// the port settings of ports, and the limits of variables that have one
// (RequireBelow).  Made on first use and never destroyed: members go
// during static destruction too.
std::unordered_map<const ZQ_Containable*, const char*>& descriptionsApart() {
  static auto* descriptions = new std::unordered_map<const ZQ_Containable*, const char*>;
  return *descriptions;
}
std::unordered_map<const ZQ_Containable*, int>& positionsApart() {
  static auto* positions = new std::unordered_map<const ZQ_Containable*, int>;
  return *positions;
}
std::unordered_map<const ZQ_Containable*, int>& hostPortTypes() {
  static auto* kinds = new std::unordered_map<const ZQ_Containable*, int>;
  return *kinds;
}
std::unordered_map<const ZQ_REALVARIABLE*, double>& belowLimits() {
  static auto* limits = new std::unordered_map<const ZQ_REALVARIABLE*, double>;
  return *limits;
}
}  // namespace

// at() throws where the flag is set without an entry, so the two must be changed together, as
// setDescription does.
const char* ZQ_Containable::descriptionApart() const {
  return m_descriptionApart ? descriptionsApart().at(this) : nullptr;
}

// Outside an array the pointer is stored as given, not copied, so the text must outlive the
// object. An array element's description goes to the map instead, and null removes its entry.
void ZQ_Containable::setDescription(const char* description) {
  if (!m_inArray) {
    m_description = description;
    return;
  }
  if (description != nullptr) {
    descriptionsApart()[this] = description;
    m_descriptionApart = true;
  } else if (m_descriptionApart) {
    descriptionsApart().erase(this);
    m_descriptionApart = false;
  }
}

// Gives -1 for an object without a position. The position is in the object while it has no name of
// its own, and in the map once it has one.
int ZQ_Containable::position() const {
  if (m_positionHere) return m_position;
  return m_positionApart ? positionsApart().at(this) : -1;
}

// Removes the position and returns it, or -1. Clearing m_name matters where the position was held
// here: its word held a number, which must not be read as a text pointer afterwards.
int ZQ_Containable::takePosition() {
  int position = -1;
  if (m_positionHere) {
    position = m_position;
    m_positionHere = false;
    m_name = nullptr;
  } else if (m_positionApart) {
    const auto at = positionsApart().find(this);
    position = at->second;
    positionsApart().erase(at);
    m_positionApart = false;
  }
  return position;
}

// Chooses the place by whether there is a name, so it must run after the name is settled. It does
// not clear the other place; callers take the old position out first. A negative position keeps
// nothing.
void ZQ_Containable::keepPosition(int position) {
  if (position < 0) return;
  if (m_name == nullptr) {
    m_position = position;
    m_positionHere = true;
  } else {
    positionsApart()[this] = position;
    m_positionApart = true;
  }
}

int ZQ_Containable::hostPortTypeApart() const { return hostPortTypes().at(this); }

// A kind of -1 means no setting and drops the entry; other kinds are stored and flagged.
void ZQ_Containable::setHostPortType(int kind) {
  if (kind == -1) {
    if (m_hasHostPortType) hostPortTypes().erase(this);
    m_hasHostPortType = false;
    return;
  }
  hostPortTypes()[this] = kind;
  m_hasHostPortType = true;
}

// Puts the object into an array, moves it to another, or takes it out (null array). The position
// is replaced in each case; a description has to change places when m_inArray changes.
void ZQ_Containable::SetViaArray(ZQ_Type* array, int position) {
  takePosition();
  keepPosition(position);
  if (array == nullptr) {
    if (!m_inArray) return;
    // Leaving the array: the description is read and its map entry erased while m_inArray still
    // holds, since setDescription picks the place by that flag. Only then does it go back into
    // m_description.
    const char* description = descriptionApart();
    setDescription(nullptr);
    m_inArray = false;
    m_description = description;
    return;
  }
  if (!m_inArray) {
    // Entering an array: the description is read before m_viaArray is written and stored again
    // after m_inArray is set, so that it lands in the map. Elements without one pass null, which
    // adds no entry.
    const char* description = m_description;
    m_viaArray = array;
    m_inArray = true;
    setDescription(description);
    return;
  }
  m_viaArray = array;
}

namespace {
// Goes up when a registered member is renamed or destroyed, so that whoever keeps something looked
// up by name can compare stamps and look again.
unsigned long long g_memberNames = 0;
}  // namespace
unsigned long long zek::MemberNamesStamp() { return g_memberNames; }

// With `own` the text is copied and freed later by this object; without it the caller's pointer is
// kept and must stay valid. The copy is made before the old name is deleted, so an object's
// current name may be passed in.
void ZQ_Containable::setName(const char* name, bool own) {
  if (m_registered) ++g_memberNames;
  char* copy = nullptr;
  if (name != nullptr && own) {
    const size_t n = std::char_traits<char>::length(name);
    copy = new char[n + 1];
    std::char_traits<char>::copy(copy, name, n + 1);
  }
  // The name's word may hold the position.
  const int position = takePosition();
  if (m_ownsName) delete[] m_name;
  m_name = copy != nullptr ? copy : name;
  m_ownsName = copy != nullptr;
  keepPosition(position);
}

// A name of its own wins. An element without one asks its array for the name of its position, so
// such names need no storage; outside an array, or without a position, the name is empty.
std::string ZQ_Containable::Name() const {
  if (const char* own = name()) return own;
  if (!m_inArray) return {};
  const int at = position();
  if (at < 0) return {};
  return static_cast<const ZQ_Matrix*>(m_viaArray)->ElementName(at, this);
}

ZQ_Type::ZQ_Type() = default;
// The containable base copies nothing from `o`, and the externals map is not copied either: the
// new object has no entry of its own.
ZQ_Type::ZQ_Type(const ZQ_Type& o) : ZQ_Containable(o), ZQ_VarParamProp() {}
namespace {
// The members' externals maps.  Made on first use and never destroyed:
// members go during static destruction too.
std::unordered_map<const ZQ_Type*, std::vector<std::string>>& externalsMaps() {
  static auto* maps = new std::unordered_map<const ZQ_Type*, std::vector<std::string>>;
  return *maps;
}
}  // namespace

ZQ_Type::~ZQ_Type() {
  if (m_hasExternalsMap) externalsMaps().erase(this);
}

// The reference is to the stored list, or to a shared empty one. It stays good while the map
// grows, but a further ExternalsMap call changes the list under it and destroying the object ends
// it.
const std::vector<std::string>& ZQ_Type::ExternalsMapNames() const {
  static const std::vector<std::string> none;
  if (!m_hasExternalsMap) return none;
  const auto it = externalsMaps().find(this);
  return it != externalsMaps().end() ? it->second : none;
}

const ZQ_Containable* ZQ_Containable::Top() const {
  const ZQ_Containable* top = this;
  while (top->Owner() != nullptr) top = top->Owner();
  return top;
}

// Builds the path from the top down by recursion: X in B gives "B.X", and its element "(1)" gives
// "B.X(1)". An owner whose path is empty adds nothing, so there is no leading dot.
std::string ZQ_Containable::PathName() const {
  std::string name = Name();
  if (m_owner == nullptr) return name;
  std::string up = m_owner->PathName();
  if (up.empty()) return name;
  // Array elements carry their index as their name: "X(1)", no dot.
  if (!name.empty() && name[0] == '(') return up + name;
  return up + "." + name;
}

// Copies the name, as the string passed in may be gone after the call.
void ZQ_Containable::SetIdentity(ZQ_Container* owner, const std::string& name) {
  m_owner = owner;
  setName(name.c_str(), true);
}

// Declares a member in its owner and returns the member itself, so that calls can be chained. An
// owner that is null or no container leaves the member without an owner and unregistered in any
// container, though its name and description are still set.
ZQ_Type* ZQ_Type::AddProperty(ZQ_Containable* owner, const char* name, const char* description,
                              ZQ_Direction direction, bool flag) {
  ZQ_Container* container = dynamic_cast<ZQ_Container*>(owner);
  zek::record([&] {
    std::string ownerPath = owner ? owner->PathName() : std::string("null");
    if (ownerPath.empty()) ownerPath = container ? zek::typeLabel(*container) : "unnamed";
    return "AddProperty(" + ownerPath + ", " +
           zek::quoted(name) + ", " + zek::quoted(description) + ", " +
           std::to_string(static_cast<int>(direction)) + ", " + std::to_string(flag ? 1 : 0) +
           ")";
  });
  m_owner = container;
  // A model's member names are its own texts, few for every instance.
  setName(zek::KeptText(name ? name : ""), false);
  // Stored as a pointer outside an array: the text must live as long as the member.
  setDescription(description);
  m_direction = direction;
  // Set after setName, so that a member's first naming does not count as a rename. Registering
  // with the container comes last, when name, description and direction are in place.
  m_registered = true;
  if (container != nullptr) container->RegisterProperty(this);
  return this;
}

namespace zek {
namespace {
// Starts at 1, which leaves 0 free for a holder that has seen no structure yet.
unsigned long long g_structureStamp = 1;
}
unsigned long long StructureStamp() { return g_structureStamp; }
void StructureChanged() { ++g_structureStamp; }

namespace {
// Marks of the walk and of its open trials (innermost last); a variable
// started carries the mark in force when it was.  Each open trial keeps
// what its starts replaced, to put back when it is taken back.
struct Replaced {
  // The variable with its value and start mark from before the trial wrote to it; both are needed,
  // as the mark tells whether the old value was itself a start of this walk.
  ZQ_REALVARIABLE* variable;
  double value;
  unsigned long long mark;
};
struct Trial {
  unsigned long long mark;
  std::vector<Replaced> replaced;
  unsigned long long given = 0;  // starts written at this level (StartsGiven)
};
// One counter serves walks and trials and is not set back, so a mark left by an earlier walk
// matches no later one. The first mark given out is 1; 0 stands for never started.
unsigned long long g_marks = 0;
std::vector<Trial> g_trials;
// Undoes newest first, so that a variable written twice ends at its oldest value: going 1, 2, 3
// records 1 and then 2, and going backwards puts back 2 and then 1.
void TakeBack(Trial& trial) {
  for (auto r = trial.replaced.rbegin(); r != trial.replaced.rend(); ++r) {
    r->variable->m_value = r->value;
    r->variable->m_startWalk = r->mark;
  }
  trial.replaced.clear();
}
}  // namespace
StartWalkState g_startWalkState;
// The new mark makes starts of earlier walks count as not started, without visiting the variables.
// Open trials are dropped here without being taken back, so trials whose values should go must be
// ended before.
void BeginStartWalk(bool initialGiven) {
  g_startWalkState.initialGiven = initialGiven;
  g_startWalkState.walk = ++g_marks;
  g_trials.clear();
  g_startWalkState.inTrial = false;
}
// Trials nest: starts written from now on belong to this one until it ends, and are undone apart
// from those of the trials around it.
void BeginStartTrial() {
  g_trials.push_back({++g_marks, {}});
  g_startWalkState.inTrial = true;
}
bool InStartTrial() { return !g_trials.empty(); }
// Takes back the innermost trial's starts and goes on at the same depth under a fresh mark. Its
// `given` count runs on, so StartsGiven does not fall back between rounds. Without an open trial
// it does nothing.
void NextStartTrial() {
  if (g_trials.empty()) return;
  TakeBack(g_trials.back());
  g_trials.back().mark = ++g_marks;
}
// Ends the innermost trial only; inTrial stays true while an outer one is open. Inner trials must
// end before outer ones, as each puts back the state it found.
void EndStartTrial() {
  if (g_trials.empty()) return;
  TakeBack(g_trials.back());
  g_trials.pop_back();
  g_startWalkState.inTrial = !g_trials.empty();
}
// A start from an outer trial counts too, as it still stands while an inner one runs.
bool StartedInTrial(const ZQ_REALVARIABLE& real) {
  for (const Trial& t : g_trials)
    if (real.m_startWalk == t.mark) return true;
  return false;
}
namespace {
// With walk mark 7 and an open trial of mark 8, a variable marked 7 or 8 is started, and one
// marked 5 is from an earlier walk. Before the first walk nothing counts as started.
bool startedInWalk(const ZQ_REALVARIABLE& real) {
  if (g_startWalkState.walk == 0 || real.m_startWalk == 0) return false;
  return real.m_startWalk == g_startWalkState.walk || StartedInTrial(real);
}
}  // namespace
bool StartedInWalk(const ZQ_VarParam& v) {
  const auto* real = AsRealVariable(v);
  return real != nullptr && startedInWalk(*real);
}
namespace {
// A state of spec RateInitial is solved for its value wherever it is an
// unknown, a steady solve's or a run's initialisation (which holds its
// derivative): never given by its spec.
bool GivenBySpec(const ZQ_REALVARIABLE& real) {
  const ZQ_SpecType spec = real.Spec();
  // ZQ_Initial is given only if the walk began with initialGiven; ZQ_Free and ZQ_RateInitial are
  // not given, and other specs are.
  return spec == ZQ_Initial ? g_startWalkState.initialGiven : spec != ZQ_Free && spec != ZQ_RateInitial;
}
}  // namespace
bool GivenBySpec(const ZQ_VarParam& v) {
  const auto* real = AsRealVariable(v);
  // What is no real variable counts as given, so the functions that write starts leave it alone.
  return real == nullptr || GivenBySpec(*real);
}
namespace {
unsigned long long g_startsGiven = 0;
// Writes without further checks; its callers decide whether the variable may be written. It goes
// past Assign on purpose of the marks: the value's user flag, level and the structure stamp stay
// as they are.
void WriteStart(ZQ_REALVARIABLE& real, double value) {
  if (g_trials.empty())
    ++g_startsGiven;
  else {
    ++g_trials.back().given;
    // The old value and mark must be saved before the two writes below, or the trial would put
    // back its own start.
    g_trials.back().replaced.push_back({&real, real.m_value, real.m_startWalk});
  }
  real.m_value = value;
  real.m_startWalk = g_trials.empty() ? g_startWalkState.walk : g_trials.back().mark;
  // A trial's starts are taken back: only those that stand are recorded.
  if (g_trials.empty() && RecordingStarts()) RecordStartWritten(real);
}
}  // namespace
// Counts at the current level only: a new trial begins at 0, and ending it shows the outer count
// again, unchanged. Compare two readings only if they were taken at the same depth.
unsigned long long StartsGiven() { return g_trials.empty() ? g_startsGiven : g_trials.back().given; }
// The weakest of the three writers: it fills in a value only where StartKnown finds none.
void SetStart(ZQ_VarParam& v, double value) {
  auto* real = AsRealVariable(v);
  if (real == nullptr || StartKnown(v)) return;
  WriteStart(*real, value);
}
// A free variable whose value comes from an earlier solve, not from the user or this walk.
// RenewStart may overwrite such a value, while SetStart is held back if StartKnown counts it as
// known.
bool SolvedOnly(const ZQ_VarParam& v) {
  const auto* real = AsRealVariable(v);
  return real != nullptr && real->Spec() == ZQ_Free && !real->m_valueMark.user && real->m_solved &&
         !StartedInWalk(v);
}
// The user gave this value as a guess, not by a spec, and neither a solve nor this walk has
// touched it since.
bool UserStartOnly(const ZQ_VarParam& v) {
  const auto* real = AsRealVariable(v);
  return real != nullptr && !GivenBySpec(v) && real->m_valueMark.user && !real->m_solved && !StartedInWalk(v);
}
// Puts the user flags back when the object goes out of scope. It holds plain pointers, so the
// variables must outlive it.
GuessesAside::~GuessesAside() {
  for (ZQ_REALVARIABLE* real : m_aside) real->m_valueMark.user = true;
}
// UserStartOnly holds only with the flag set, so setting it to true again restores it exactly.
// Adding a variable twice is harmless: the second time the flag is off and the call returns false.
bool GuessesAside::add(ZQ_VarParam& v) {
  if (!UserStartOnly(v)) return false;
  ZQ_REALVARIABLE* real = AsRealVariable(v);
  real->m_valueMark.user = false;
  m_aside.push_back(real);
  return true;
}
// Restores both flags. The user flag is remembered per variable because, unlike in GuessesAside,
// it may have been either.
SolvesAside::~SolvesAside() {
  for (const Marks& k : m_aside) {
    k.real->m_solved = true;
    k.real->m_valueMark.user = k.user;
  }
}
// Makes an earlier solve's value count as no start for a while. Given variables, those not solved
// and those started in this walk are left alone; the last hold a fresher value than the solve's.
bool SolvesAside::add(ZQ_VarParam& v) {
  ZQ_REALVARIABLE* real = AsRealVariable(v);
  if (real == nullptr || GivenBySpec(v) || !real->m_solved || StartedInWalk(v)) return false;
  m_aside.push_back({real, static_cast<bool>(real->m_valueMark.user)});
  // A user's start the solve has since moved on from is no start either.
  real->m_solved = false;
  real->m_valueMark.user = false;
  return true;
}
// Like SetStart, but also replaces a value that only an earlier solve left.
void RenewStart(ZQ_VarParam& v, double value) {
  auto* real = AsRealVariable(v);
  if (real == nullptr || (StartKnown(v) && !SolvedOnly(v))) return;
  WriteStart(*real, value);
}
// The strongest writer: it replaces a user's guess as well, and stops only at a given variable or
// one already started in this walk. The first start in a walk therefore stands.
void ReplaceStart(ZQ_VarParam& v, double value) {
  auto* real = AsRealVariable(v);
  if (real == nullptr || GivenBySpec(v) || StartedInWalk(v)) return;
  WriteStart(*real, value);
}
void MarkSolved(ZQ_VarParam& v) {
  if (auto* real = AsRealVariable(v)) real->m_solved = true;
}
// A value differing from the built one counts as given even without a user mark, since something
// has assigned it since.
bool DefaultGiven(const ZQ_VarParam& v) {
  const auto* real = AsRealVariable(v);
  return real == nullptr || real->m_valueMark.user || real->m_value != real->m_builtValue;
}
// Both values move together, so the variable still counts as not given. Built at 1, a default of 5
// makes both 5 and a later default of 7 still gets in; changing m_value alone would make 5 look
// like a given value.
void SetDefault(ZQ_VarParam& v, double value) {
  auto* real = AsRealVariable(v);
  if (real == nullptr || DefaultGiven(v)) return;
  real->m_value = value;
  real->m_builtValue = value;
}
}  // namespace zek

namespace zek {
std::string typeLabel(ZQ_Container& c) {
  // "Model POWERLAW\t2006.5" -> "POWERLAW"
  std::string id = c.ZQ_DefaultDESCRIPTION();
  auto blank = id.find(' ');
  auto tab = id.find('\t');
  if (blank == std::string::npos) return id.empty() ? "unnamed" : id;
  // For "Model POWERLAW\t2006.5" the blank is at 5 and the tab at 14, so 14 - 5 - 1 = 8 characters
  // from 6 on are the label. Without a tab the label runs to the end.
  return id.substr(blank + 1, tab == std::string::npos ? std::string::npos : tab - blank - 1);
}
}  // namespace zek

bool ZQ_Type::IsSentinel() const {
  // Members of a sentinel model are part of the sentinel.
  if (m_sentinel) return true;
  for (const ZQ_Container* c = Owner(); c != nullptr; c = c->Owner())
    if (c->m_sentinel) return true;
  return false;
}

void ZQ_Type::HostPortType(int kind) {
  zek::record([&] { return "HostPortType(" + PathName() + ", " + std::to_string(kind) + ")"; });
  setHostPortType(kind);
}

void ZQ_Type::UnsetIsToBeExported() {
  zek::record([&] { return "UnsetIsToBeExported(" + PathName() + ")"; });
  m_toBeExported = false;
}

// Replaces the earlier list. A null `pairs` leaves an empty list that still counts as set.
void ZQ_Type::ExternalsMap(const char* pairs) {
  std::vector<std::string>& names = externalsMaps()[this];
  names.clear();
  m_hasExternalsMap = true;
  std::string shown;
  if (pairs != nullptr) {
    // The names stand end to end, each closed by a zero character, and an empty one ends the list:
    // "a\0b\0\0" gives a and b, recorded as "a|b". Without that closing empty name the loop would
    // read past the text.
    for (const char* p = pairs; *p; p += std::char_traits<char>::length(p) + 1) {
      names.emplace_back(p);
      if (!shown.empty()) shown += '|';
      shown += p;
    }
  }
  zek::record([&] { return "ExternalsMap(" + PathName() + ", " + zek::quoted(shown.c_str()) + ")"; });
}

// Goes through the type's own Assign, so its checks hold for a user's value too, but at user level
// the mark does not refuse it.
int ZQ_Type::SetByUser(const KRValue& value) {
  ZQ_Value v(value, 0, ZQ_UserLevel, 0);
  return Assign(&v);
}

// --- attribute properties ---------------------------------------------------

namespace {

// Logical values count as numbers, so they can be assigned to reals and integers.
bool numeric(const KRValue& v) {
  unsigned short t = v.ValueType();
  return t == KR_INTEGER || t == KR_REAL || t == KR_LOGICAL;
}

// The type is tested before the mark is asked, and the target is written last: a value that fails
// either step leaves the target as it was.
int assignReal(double& target, ZQ_AssignMark& mark, const ZQ_Value& v) {
  if (!numeric(v.value())) return -1;
  if (!mark.accept(v)) return 1;
  target = v.value().Real();
  return 0;
}
// Works on a plain double and writes the cell back only on success, so a refused assignment does
// not touch it.
int assignReal(zek::ValueCell& target, ZQ_AssignMark& mark, const ZQ_Value& v) {
  double x = target;
  const int status = assignReal(x, mark, v);
  if (status == 0) target = x;
  return status;
}

}  // namespace

// Reads the numeric attributes of a real variable; for other owners and for the attributes not
// listed it gives 0.0.
double ZQ_AttributeProp::v() const {
  auto* rv = dynamic_cast<const ZQ_REALVARIABLE*>(&m_owner);
  if (rv == nullptr) return 0.0;
  switch (m_which) {
    case Value: return rv->m_value;
    case Lower: return rv->m_lower;
    case Upper: return rv->m_upper;
    case Scale: return rv->m_scale;
    default: return 0.0;
  }
}

int ZQ_AttributeProp::Assign(ZQ_Value* value) {
  if (value == nullptr) return -1;
  zek::record([&] {
    // Indexed by m_which, so the texts must stay in the order of the attribute's enumeration.
    static const char* names[] = {"VALUE", "LOWER", "UPPER", "SCALE", "SPEC", "RECORD", "VALID"};
    return "Assign(" + m_owner.PathName() + "." + names[m_which] + ", " + value->describe() + ")";
  });
  if (m_which == Value) {
    // The value itself, without recording it twice.
    zek::Recorder& r = zek::Recorder::instance();
    // The owner's Assign records as well, so recording pauses around it. It is resumed only if it
    // was on, or the call would switch on a recorder that was off.
    bool was = r.on();
    if (was) r.stop();
    int status = m_owner.Assign(value);
    if (was) r.resume();
    return status;
  }
  if (m_which == Valid) {
    auto* sp = dynamic_cast<ZQ_STRINGPARAMETER*>(&m_owner);
    if (sp == nullptr) return -1;
    if (!sp->m_validMark.accept(*value)) return 1;
    const KRValue& in = value->value();
    // The new list replaces the old one instead of adding to it. An empty text leaves the list
    // empty, and IsValidValue then lets any text through.
    sp->m_valid = ZQ_SetValue(KR_STRSET);
    if (!(in.ValueType() == KR_TEXT && in.String()[0] == '\0')) sp->m_valid += in;
    return 0;
  }
  if (m_which == Spec) {
    auto* var = dynamic_cast<ZQ_Variable*>(&m_owner);
    if (var == nullptr || !numeric(value->value())) return -1;
    int code = value->value().Integer();
    // Only these four codes are taken as a spec. The test comes before accept, so a wrong code
    // neither changes the spec nor claims its mark.
    if (code != 1 && code != 2 && code != 4 && code != 8) return -1;
    if (!var->m_specMark.accept(*value)) return 1;
    var->m_spec = static_cast<ZQ_SpecType>(code);
    return 0;
  }
  auto* rv = dynamic_cast<ZQ_REALVARIABLE*>(&m_owner);
  if (rv == nullptr) return -1;
  switch (m_which) {
    case Lower: return assignReal(rv->m_lower, rv->m_lowerMark, *value);
    case Upper: return assignReal(rv->m_upper, rv->m_upperMark, *value);
    case Scale: return assignReal(rv->m_scale, rv->m_scaleMark, *value);
    case Record: {
      if (!numeric(value->value())) return -1;
      if (!rv->m_recordMark.accept(*value)) return 1;
      rv->m_record = value->value().Integer() != 0;
      return 0;
    }
    default: return -1;
  }
}

// --- parameters ---------------------------------------------------------------

namespace {
// Called before the checks, so refused assignments are recorded too. The value is read here, so
// callers test it for null first.
void recordAssign(const ZQ_Type& t, const ZQ_Value* v) {
  zek::record([&] { return "Assign(" + t.PathName() + ", " + v->describe() + ")"; });
}
}  // namespace

// With `construct` false the type's defaults stay unread until InitializeSystemAttributes is
// called.
ZQ_REALPARAMETER::ZQ_REALPARAMETER(bool construct) {
  if (construct) InitializeSystemAttributes();
}
// Writes the default without going through the mark, so it does not stand in the way of a later
// assignment at any level.
void ZQ_REALPARAMETER::InitializeSystemAttributes() {
  if (const ZQ_Value* d = ZQ_DefaultVALUE()) m_value = d->value().Real();
}
int ZQ_REALPARAMETER::Assign(ZQ_Value* value) {
  if (value == nullptr) return -1;
  recordAssign(*this, value);
  return assignReal(m_value, m_mark, *value);
}
// Acts only if the mark is stale. accept clears that flag, so a value assigned again is kept, and
// one that was not falls back to the type's default, or 0 without one.
void ZQ_REALPARAMETER::RestoreUnassignedDefault() {
  if (!m_mark.takeStale()) return;
  const ZQ_Value* d = ZQ_DefaultVALUE();
  m_value = d ? d->value().Real() : 0.0;
}
// Copies the value but not the mark: who may assign to this parameter next is still decided by its
// own history.
ZQ_REALPARAMETER& ZQ_REALPARAMETER::operator=(const ZQ_REALPARAMETER& o) {
  m_value = o.m_value;
  return *this;
}

ZQ_INTEGERPARAMETER::ZQ_INTEGERPARAMETER(bool construct) {
  if (construct) InitializeSystemAttributes();
}
void ZQ_INTEGERPARAMETER::InitializeSystemAttributes() {
  if (const ZQ_Value* d = ZQ_DefaultVALUE()) m_value = d->value().Integer();
}
int ZQ_INTEGERPARAMETER::Assign(ZQ_Value* value) {
  if (value == nullptr) return -1;
  recordAssign(*this, value);
  const KRValue& in = value->value();
  if (!numeric(in)) return -1;
  // A real is taken only if it is whole: 3.0 is stored as 3, while 2.5 is refused instead of being
  // cut to 2.
  if (in.ValueType() == KR_REAL && in.Real() != std::trunc(in.Real())) return -1;
  // A parameter with valid values takes only those (an empty set: any).
  if (auto* valid = dynamic_cast<ZQ_SetVarParamProp*>(FindProperty("VALID")))
    if (valid->fv().SetSize() > 0 && !(valid->fv() >= static_cast<int>(in.Real()))) return -1;
  if (!m_mark.accept(*value)) return 1;
  m_value = static_cast<int>(in.Real());
  return 0;
}
void ZQ_INTEGERPARAMETER::RestoreUnassignedDefault() {
  // Runs before the early return, as the kept properties have marks of their own and may be stale
  // when the value is not.
  m_kept.RestoreUnassignedDefaults();
  if (!m_mark.takeStale()) return;
  const ZQ_Value* d = ZQ_DefaultVALUE();
  m_value = d ? d->value().Integer() : 0;
}
ZQ_INTEGERPARAMETER& ZQ_INTEGERPARAMETER::operator=(const ZQ_INTEGERPARAMETER& o) {
  m_value = o.m_value;
  m_kept = o.m_kept;
  return *this;
}
// Answers only to VALUE here, so the VALID set that Assign looks for is found only where a derived
// type's look-up supplies it.
ZQ_VarParamProp* ZQ_INTEGERPARAMETER::FindProperty(const char* name) {
  return KRValue::CompareCI(name, "VALUE") == 0 ? this : nullptr;
}
ZQ_VarParamProp* ZQ_INTEGERPARAMETER::FindPropertyById(int id) {
  return id == 1 ? this : nullptr;
}
// Adds to the id passed in: starting from 0, VALUE gives 1, the number FindPropertyById answers
// to. An unknown name gives -1 whatever came in.
void ZQ_INTEGERPARAMETER::PropertyNameToId(const char* name, int& id) {
  if (KRValue::CompareCI(name, "VALUE") == 0)
    id += 1;
  else
    id = -1;
}
// Makes the property at its first request. The last argument is not used.
ZQ_SetVarParamProp* ZQ_INTEGERPARAMETER::GetProperty(const char* name, const ZQ_Value* deflt, int) {
  return m_kept.Get(name, deflt);
}

// --- kept set-valued properties ------------------------------------------------

ZQ_SetVarParamProp::~ZQ_SetVarParamProp() = default;

ZQ_SetVarParamProp::ZQ_SetVarParamProp(const char* name, const ZQ_Value* deflt)
    : m_name(name ? name : ""),
      m_value(deflt != nullptr && deflt->value().IsSet() ? deflt->value().ValueType()
                                                         : static_cast<unsigned short>(KR_ARRAY)) {
  // The default also fixes the kind of set: a set default gives its own type, anything else a
  // KR_ARRAY, to which a single value is added. Assign holds later values to that type.
  if (deflt != nullptr) m_value += deflt->value();
  m_default = m_value;
}
int ZQ_SetVarParamProp::Assign(ZQ_Value* value) {
  if (value == nullptr) return -1;
  zek::record([&] { return "Assign(" + m_name + ", " + value->describe() + ")"; });
  const KRValue& in = value->value();
  // The new content is built apart, so that a value that does not fit returns -1 with the old set
  // and the mark untouched. Text is parsed as an integer set or a string set by this property's
  // type. A set must be of the same type, unless this one is a KR_ARRAY or the set is empty, which
  // clears it.
  ZQ_SetValue next(m_value.ValueType());
  if (in.ValueType() == KR_TEXT)
    next += m_value.ValueType() == KR_INTSET ? static_cast<KRValue>(ZQ_IntSetValue(in.String()))
                                             : static_cast<KRValue>(ZQ_StrSetValue(in.String()));
  else if (in.IsSet() && (m_value.ValueType() == KR_ARRAY || in.SetSize() == 0 ||
                          in.ValueType() == m_value.ValueType()))
    next += in;
  else
    return -1;
  if (!m_mark.accept(*value)) return 1;
  m_value = next;
  return 0;
}

ZQ_KeptProperties::ZQ_KeptProperties() = default;
ZQ_KeptProperties::~ZQ_KeptProperties() = default;
ZQ_KeptProperties::ZQ_KeptProperties(const ZQ_KeptProperties& o) { *this = o; }
// Makes new property objects, so the two owners share none. Pointers that Get handed out for this
// object's old properties are invalid afterwards.
ZQ_KeptProperties& ZQ_KeptProperties::operator=(const ZQ_KeptProperties& o) {
  if (this == &o) return *this;
  m_props.clear();
  for (const auto& p : o.m_props) m_props.push_back(std::make_unique<ZQ_SetVarParamProp>(*p));
  return *this;
}
ZQ_SetVarParamProp* ZQ_KeptProperties::Find(const char* name) const {
  for (const auto& p : m_props)
    if (KRValue::CompareCI(p->Name().c_str(), name) == 0) return p.get();
  return nullptr;
}
// The default matters only at the first call for a name; later calls return the same property as
// it stands. Each is held by its own unique_ptr, so the pointer stays good when the list grows.
ZQ_SetVarParamProp* ZQ_KeptProperties::Get(const char* name, const ZQ_Value* deflt) {
  if (ZQ_SetVarParamProp* p = Find(name)) return p;
  m_props.push_back(std::make_unique<ZQ_SetVarParamProp>(name, deflt));
  return m_props.back().get();
}
void ZQ_KeptProperties::ResetAssignmentLevels() {
  for (auto& p : m_props) p->ResetAssignmentLevel();
}
void ZQ_KeptProperties::RestoreUnassignedDefaults() {
  for (auto& p : m_props) p->RestoreUnassignedDefault();
}

ZQ_LOGICALPARAMETER::ZQ_LOGICALPARAMETER(bool construct) {
  if (construct) InitializeSystemAttributes();
}
void ZQ_LOGICALPARAMETER::InitializeSystemAttributes() {
  if (const ZQ_Value* d = ZQ_DefaultVALUE()) m_value = d->value().Logical();
}
int ZQ_LOGICALPARAMETER::Assign(ZQ_Value* value) {
  if (value == nullptr) return -1;
  recordAssign(*this, value);
  const KRValue& in = value->value();
  bool b;
  // A number is true unless it is 0. Of texts only True, Yes, False and No are understood; others
  // are refused rather than read as false.
  if (numeric(in)) {
    b = in.Real() != 0.0;
  } else if (in.ValueType() == KR_TEXT) {
    if (KRValue::CompareCI(in.String(), "True") == 0 || KRValue::CompareCI(in.String(), "Yes") == 0)
      b = true;
    else if (KRValue::CompareCI(in.String(), "False") == 0 ||
             KRValue::CompareCI(in.String(), "No") == 0)
      b = false;
    else
      return -1;
  } else {
    return -1;
  }
  if (!m_mark.accept(*value)) return 1;
  m_value = b;
  return 0;
}
void ZQ_LOGICALPARAMETER::RestoreUnassignedDefault() {
  if (!m_mark.takeStale()) return;
  const ZQ_Value* d = ZQ_DefaultVALUE();
  m_value = d ? d->value().Logical() : false;
}
ZQ_LOGICALPARAMETER& ZQ_LOGICALPARAMETER::operator=(const ZQ_LOGICALPARAMETER& o) {
  m_value = o.m_value;
  return *this;
}

ZQ_STRINGPARAMETER::ZQ_STRINGPARAMETER(const ZQ_STRINGPARAMETER& o) = default;
ZQ_STRINGPARAMETER::~ZQ_STRINGPARAMETER() = default;

ZQ_STRINGPARAMETER::ZQ_STRINGPARAMETER(bool construct) {
  if (construct) InitializeSystemAttributes();
}
void ZQ_STRINGPARAMETER::InitializeSystemAttributes() {
  m_systemAttributes = true;
  if (const ZQ_Value* valid = ZQ_DefaultVALID()) {
    m_valid = ZQ_SetValue(KR_STRSET);
    m_valid += valid->value();
  }
  if (const ZQ_Value* d = ZQ_DefaultVALUE()) m_value = d->value().String();
}
// An empty list allows any text. Otherwise the text must be in the list, be the type's default, or
// have been accepted earlier from a model's statement.
bool ZQ_STRINGPARAMETER::IsValidValue(const char* text) const {
  if (m_valid.SetSize() == 0) return true;
  if (m_valid >= text) return true;
  // The type's default: its own, or the empty text of a type without one.
  const ZQ_Value* d = ZQ_DefaultVALUE();
  if (KRValue::CompareCI(d != nullptr ? d->value().String() : "", text) == 0) return true;
  for (const std::string& a : m_accepted)
    if (KRValue::CompareCI(a.c_str(), text) == 0) return true;
  return false;
}
int ZQ_STRINGPARAMETER::Assign(ZQ_Value* value) {
  if (value == nullptr) return -1;
  recordAssign(*this, value);
  const KRValue& in = value->value();
  if (in.ValueType() != KR_TEXT) return -1;
  // A model's own statement may give a text outside the list; only a
  // user's text is held to it.
  if (!IsValidValue(in.String())) {
    if (value->level() == ZQ_UserLevel) return -1;
    // From here on IsValidValue lets this text pass, for a user as well.
    m_accepted.emplace_back(in.String());
  }
  if (!m_mark.accept(*value)) return 1;
  m_value = in.String();
  return 0;
}
void ZQ_STRINGPARAMETER::ResetAssignmentLevels() {
  m_mark.reset();
  m_validMark.reset();
}
// The value and the list of valid texts have separate marks, so either can fall back to its
// default while the other stays.
void ZQ_STRINGPARAMETER::RestoreUnassignedDefault() {
  if (m_mark.takeStale()) {
    const ZQ_Value* d = ZQ_DefaultVALUE();
    m_value = d ? d->value().String() : "";
  }
  if (m_validMark.takeStale()) {
    m_valid = ZQ_SetValue(KR_STRSET);
    if (const ZQ_Value* valid = ZQ_DefaultVALID()) m_valid += valid->value();
  }
}
// The accepted texts go along with the value; without them a value outside the list would not be
// valid in the copy.
ZQ_STRINGPARAMETER& ZQ_STRINGPARAMETER::operator=(const ZQ_STRINGPARAMETER& o) {
  m_value = o.m_value;
  m_valid = o.m_valid;
  m_accepted = o.m_accepted;
  return *this;
}

// --- variable -------------------------------------------------------------------

ZQ_Variable::~ZQ_Variable() { delete m_derivative; }

// Made on first need and owned by the variable, whose destructor deletes it. Call it only while
// m_derivative is null, as the pointer is overwritten.
ZQ_Derivative& ZQ_Variable::makeDerivative() {
  m_derivative = new ZQ_Derivative(*this);
  if (m_derivative == nullptr) throw std::bad_alloc();
  return *m_derivative;
}

ZQ_Variable& ZQ_Variable::operator=(const ZQ_Variable& o) {
  m_spec = o.m_spec;
  // A derivative not made is 0: one is made only for another value.
  const double d = o.m_derivative != nullptr ? o.m_derivative->v() : 0.0;
  // A derivative is made here only if it carries something: none on both sides stays none, but a
  // source without one still sets an existing 3 to 0. signbit catches -0.0, which compares equal
  // to 0.
  if (m_derivative != nullptr || d != 0.0 || std::signbit(d)) DERIVATIVE().m_value = d;
  return *this;
}

// --- real variable ------------------------------------------------------------

ZQ_REALVARIABLE::ZQ_REALVARIABLE(bool construct) {
  m_realVariable = true;
  if (construct) InitializeSystemAttributes();
}
// Unlike operator=, this also copies the marks, the solved flag and the start mark, so the copy
// answers questions about its start as the source does.
ZQ_REALVARIABLE::ZQ_REALVARIABLE(const ZQ_REALVARIABLE& o)
    : ZQ_Variable(o),
      m_valueMark(o.m_valueMark),
      m_lowerMark(o.m_lowerMark),
      m_upperMark(o.m_upperMark),
      m_scaleMark(o.m_scaleMark),
      m_recordMark(o.m_recordMark),
      m_record(o.m_record),
      m_signalJoined(o.m_signalJoined),
      m_aboveLower(o.m_aboveLower),
      m_notNegative(o.m_notNegative),
      m_givenNotNegative(o.m_givenNotNegative),
      m_solved(o.m_solved),
      m_reportOnly(o.m_reportOnly),
      m_value(o.m_value),
      m_lower(o.m_lower),
      m_upper(o.m_upper),
      m_scale(o.m_scale),
      m_builtValue(o.m_builtValue),
      m_startWalk(o.m_startWalk) {
  m_realVariable = true;
  // The limit is in a map keyed by address, so the copy needs an entry of its own; copying the
  // flag alone would make belowApart throw.
  if (o.m_hasBelow) RequireBelow(o.belowApart());
}
ZQ_REALVARIABLE::~ZQ_REALVARIABLE() {
  // The bases' destructors see what Kind() tells them there: no variable.
  m_realVariable = false;
  if (m_hasBelow) belowLimits().erase(this);
}
void ZQ_REALVARIABLE::RequireBelow(double limit) {
  belowLimits()[this] = limit;
  m_hasBelow = true;
}
double ZQ_REALVARIABLE::belowApart() const { return belowLimits().at(this); }
// An attribute for which the type has no default keeps what it holds.
void ZQ_REALVARIABLE::InitializeSystemAttributes() {
  if (const ZQ_Value* d = ZQ_DefaultVALUE()) m_value = d->value().Real();
  if (const ZQ_Value* d = ZQ_DefaultLOWER()) m_lower = d->value().Real();
  if (const ZQ_Value* d = ZQ_DefaultUPPER()) m_upper = d->value().Real();
  if (const ZQ_Value* d = ZQ_DefaultSCALE()) m_scale = d->value().Real();
}
int ZQ_REALVARIABLE::Assign(ZQ_Value* value) {
  if (value == nullptr) return -1;
  recordAssign(*this, value);
  return assignReal(m_value, m_valueMark, *value);
}
// The nearest port among the owners decides, and the search stops there. A variable outside any
// port is not matched.
ZQ_REALVARIABLE::LogicalProp ZQ_REALVARIABLE::ISMATCHED() const {
  for (const ZQ_Containable* c = Owner(); c != nullptr; c = c->Owner())
    if (const auto* port = dynamic_cast<const ZQ_PortType*>(c)) return {port->IsConnected()};
  return {false};
}

// Sets spec, bounds and scale back to the type's, or to -1e20, 1e20 and 1 where it has none. What
// the user set stays, and the value is not touched.
void ZQ_REALVARIABLE::ResetStructuralDefaults() {
  if (!m_specMark.user) m_spec = ZQ_Free;
  if (!m_lowerMark.user) {
    const ZQ_Value* d = ZQ_DefaultLOWER();
    m_lower = d ? d->value().Real() : -1e20;
  }
  if (!m_upperMark.user) {
    const ZQ_Value* d = ZQ_DefaultUPPER();
    m_upper = d ? d->value().Real() : 1e20;
  }
  if (!m_scaleMark.user) {
    const ZQ_Value* d = ZQ_DefaultSCALE();
    m_scale = d ? d->value().Real() : 1.0;
  }
}

void ZQ_REALVARIABLE::ResetAssignmentLevels() {
  m_valueMark.reset();
  m_lowerMark.reset();
  m_upperMark.reset();
  m_scaleMark.reset();
  m_recordMark.reset();
  m_specMark.reset();
}
// Copies values, bounds, scale and the record flag, but no marks, solved flag or start mark:
// assigning gives this variable new numbers without changing how they count as given or started.
ZQ_REALVARIABLE& ZQ_REALVARIABLE::operator=(const ZQ_REALVARIABLE& o) {
  ZQ_Variable::operator=(o);
  m_value = o.m_value;
  m_lower = o.m_lower;
  m_upper = o.m_upper;
  m_scale = o.m_scale;
  m_record = o.m_record;
  return *this;
}

// --- sets -------------------------------------------------------------------------

ZQ_Set::~ZQ_Set() {
  zek::StructureChanged();
  // Listeners may detach themselves while being told.
  std::vector<ZQ_SetListener*> ls = listeners();
  // Emptied before anyone is told, so a listener that detaches itself meanwhile finds no entry and
  // RemoveListener returns at once.
  m_listeners.clear();
  m_listenerAt.reset();
  for (ZQ_SetListener* l : ls) l->SetDestroyed(*this);
}

// A copy without the gaps that RemoveListener leaves, in the order the listeners were added.
std::vector<ZQ_SetListener*> ZQ_Set::listeners() const {
  std::vector<ZQ_SetListener*> ls;
  ls.reserve(m_listeners.size() - m_listenerGaps);
  for (ZQ_SetListener* l : m_listeners)
    if (l != nullptr) ls.push_back(l);
  return ls;
}

// Goes through SetSetValue, so listeners hear of it and the content is converted to this set's
// type. The mark is not copied.
ZQ_Set& ZQ_Set::operator=(const ZQ_Set& o) {
  if (this != &o) SetSetValue(o.m_value);
  return *this;
}

void ZQ_Set::SetSetValue(const KRValue& value) {
  ZQ_SetValue converted = convert(value);
  bool same = converted == m_value && converted.SetSize() == m_value.SetSize();
  // Equal content in another order still changes the iteration order.
  if (same) {
    // Compares place by place: {1, 2} becoming {2, 1} is a change, and so is "Ab" becoming "AB",
    // since strings must match in case too. The + 1 takes in the closing zero, so that a longer
    // text with the same beginning differs.
    for (int i = 0; i < converted.SetSize() && same; ++i)
      same = converted.ValueType() == KR_STRSET
                 ? KRValue::CompareCI(converted.String(i), m_value.String(i)) == 0 &&
                       std::char_traits<char>::compare(converted.String(i), m_value.String(i),
                                                       std::char_traits<char>::length(
                                                           m_value.String(i)) + 1) == 0
                 : converted.Integer(i) == m_value.Integer(i);
  }
  // Assigning what is already there costs nothing further: no new version, no stamp, no call to a
  // listener.
  if (same) return;
  m_value = converted;
  ++m_version;
  zek::StructureChanged();
  // The new content and version are stored before this, so listeners read the new set. The loop
  // runs over a copy, as a listener may attach or detach others while being told; one attached now
  // hears of the next change.
  const std::vector<ZQ_SetListener*> ls = listeners();
  for (ZQ_SetListener* l : ls) l->SetChanged(*this);
}

int ZQ_Set::Assign(ZQ_Value* value) {
  if (value == nullptr) return -1;
  recordAssign(*this, value);
  if (!m_mark.accept(*value)) return 1;
  SetSetValue(value->value());
  return 0;
}

// Falls back to the empty set, again through SetSetValue so that listeners are told if it held
// something.
void ZQ_Set::RestoreUnassignedDefault() {
  if (m_mark.takeStale()) SetSetValue(ZQ_SetValue(m_value.ValueType()));
}

namespace {
// Up to this many places in the list a search is quicker than a map.
constexpr size_t kFewListeners = 16;
}  // namespace

// The place of `l` in the list, or -1. Once the map exists it must agree with the list, as the
// list is no longer searched.
long ZQ_Set::listenerAt(ZQ_SetListener* l) const {
  if (m_listenerAt != nullptr) {
    const auto at = m_listenerAt->find(l);
    return at == m_listenerAt->end() ? -1 : static_cast<long>(at->second);
  }
  for (size_t k = 0; k < m_listeners.size(); ++k)
    if (m_listeners[k] == l) return static_cast<long>(k);
  return -1;
}

// A listener is held once, however often it is added, and null is ignored. The map is built when
// the list reaches 17 places, gaps included; the gaps get no entry.
void ZQ_Set::AddListener(ZQ_SetListener* l) {
  if (l == nullptr || listenerAt(l) >= 0) return;
  m_listeners.push_back(l);
  if (m_listenerAt != nullptr) {
    m_listenerAt->emplace(l, m_listeners.size() - 1);
  } else if (m_listeners.size() > kFewListeners) {
    m_listenerAt = std::make_unique<std::unordered_map<ZQ_SetListener*, size_t>>();
    for (size_t k = 0; k < m_listeners.size(); ++k)
      if (m_listeners[k] != nullptr) m_listenerAt->emplace(m_listeners[k], k);
  }
}

void ZQ_Set::RemoveListener(ZQ_SetListener* l) {
  const long at = l == nullptr ? -1 : listenerAt(l);
  if (at < 0) return;
  // Leaves a gap instead of closing up, so the places the map holds for the others stay right.
  m_listeners[static_cast<size_t>(at)] = nullptr;
  if (m_listenerAt != nullptr) m_listenerAt->erase(l);
  // Closes up only once gaps make up at least half the places: of 5, two gaps stay (4 < 5) and the
  // third closes them (6). Removing many listeners thus does not move the list each time.
  if (2 * ++m_listenerGaps < m_listeners.size()) return;
  m_listeners = listeners();
  m_listenerGaps = 0;
  if (m_listenerAt == nullptr) return;
  // Closing up moved the listeners, so the places are entered anew.
  m_listenerAt->clear();
  for (size_t k = 0; k < m_listeners.size(); ++k) (*m_listenerAt)[m_listeners[k]] = k;
}

// Turns what is assigned into an integer set: a text by its set form, a string set element by
// element, an integer or integer set as it is. Other types give the empty set.
ZQ_SetValue ZQ_INTEGERSET::convert(const KRValue& value) const {
  ZQ_SetValue out(KR_INTSET);
  unsigned short t = value.ValueType();
  if (t == KR_TEXT) {
    // An empty text is the empty set; otherwise the integer set text form.
    if (value.String()[0] != '\0') out += ZQ_IntSetValue(value.String());
  } else if (t == KR_STRSET) {
    for (int i = 0; i < value.SetSize(); ++i) out.AddInteger(value.Integer(i));
  } else if (t == KR_INTSET || t == KR_INTEGER) {
    out += value;
  }
  return out;
}

// The counterpart for strings: integers become their decimal texts, so {1, 2} gives "1" and "2".
// Types not listed give the empty set.
ZQ_SetValue ZQ_STRINGSET::convert(const KRValue& value) const {
  ZQ_SetValue out(KR_STRSET);
  unsigned short t = value.ValueType();
  if (t == KR_TEXT) {
    if (value.String()[0] != '\0') out += ZQ_StrSetValue(value.String());
  } else if (t == KR_INTSET) {
    for (int i = 0; i < value.SetSize(); ++i) out.AddString(std::to_string(value.Integer(i)).c_str());
  } else if (t == KR_STRSET) {
    out += value;
  }
  return out;
}
