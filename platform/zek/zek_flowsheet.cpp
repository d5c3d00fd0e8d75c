#include "zek_flowsheet.h"
#include "zek_joints.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "zek_equations.h"
#include "zek_names.h"
#include "zek_record.h"

namespace zek {

namespace {

// What a member is, read from the kind it reports: the build walks every
// member of the flowsheet several times a round, and a dynamic_cast
// compares type names across the shared objects.  Only a container reports
// Container and only an array Array.
ZQ_Container* AsContainer(ZQ_Type* t) {
  return t != nullptr && t->Kind() == ZQ_Kind::Container ? static_cast<ZQ_Container*>(t) : nullptr;
}
ZQ_Matrix* AsArray(ZQ_Type* t) {
  return t != nullptr && t->Kind() == ZQ_Kind::Array ? static_cast<ZQ_Matrix*>(t) : nullptr;
}

std::string pointerText(const void* p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", p);
  return buf;
}

// The object a member stands for when a path goes on through it.
ZQ_Type* followLink(ZQ_Type* t) {
  for (int hops = 0; t != nullptr && hops < 64; ++hops) {
    switch (t->Kind()) {
      case ZQ_Kind::External:
        t = dynamic_cast<ZQ_Type*>(static_cast<ZQ_ExternalBase*>(t)->ExternalLink());
        break;
      case ZQ_Kind::Global:
        t = dynamic_cast<ZQ_Type*>(static_cast<ZQ_GlobalBase*>(t)->GlobalLink());
        break;
      case ZQ_Kind::Virtual:
        t = static_cast<ZQ_VirtualBase*>(t)->VirtualLink();
        break;
      case ZQ_Kind::StructureRef:
        t = static_cast<ZQ_GlobalStructureRefBase*>(t)->Dereference();
        break;
      default:
        return t;
    }
  }
  return t;
}

ZQ_COMPONENTLISTNAME* listMember(ZQ_Container& c) {
  return dynamic_cast<ZQ_COMPONENTLISTNAME*>(c.FindProperty("ComponentList"));
}

// Splits "A.B(1,\"x.y\").C" at the dots outside quotes and parentheses.
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> out;
  std::string cur;
  int depth = 0;
  bool quoted = false;
  for (char ch : path) {
    if (ch == '"') quoted = !quoted;
    if (!quoted) {
      if (ch == '(') ++depth;
      if (ch == ')') --depth;
      if (ch == '.' && depth == 0) {
        out.push_back(cur);
        cur.clear();
        continue;
      }
    }
    cur += ch;
  }
  out.push_back(cur);
  return out;
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// "X(1,\"A\")" -> name X and the key {1, "A"}.  Unquoted texts that are not
// integers count as texts.
bool splitSegment(const std::string& seg, std::string& name, std::vector<ZQ_Index>& key) {
  key.clear();
  auto open = seg.find('(');
  if (open == std::string::npos) {
    name = trim(seg);
    return !name.empty();
  }
  if (seg.back() != ')') return false;
  name = trim(seg.substr(0, open));
  std::string args = seg.substr(open + 1, seg.size() - open - 2);
  std::string cur;
  bool quoted = false, wasQuoted = false;
  auto flush = [&] {
    std::string t = wasQuoted ? cur : trim(cur);
    if (wasQuoted) {
      key.push_back(ZQ_Index::of(t.c_str()));
    } else {
      char* end = nullptr;
      long v = std::strtol(t.c_str(), &end, 10);
      if (!t.empty() && end && *end == '\0')
        key.push_back(ZQ_Index::of(static_cast<int>(v)));
      else
        key.push_back(ZQ_Index::of(t.c_str()));
    }
    cur.clear();
    wasQuoted = false;
  };
  for (char ch : args) {
    if (ch == '"') {
      quoted = !quoted;
      wasQuoted = true;
      continue;
    }
    if (ch == ',' && !quoted) {
      flush();
      continue;
    }
    cur += ch;
  }
  flush();
  return !name.empty();
}

// What a refusal of member `name` of `c` adds: the near members, at most
// three (a model has hundreds), and the whole list of a small one (a port).
std::string nearMembers(ZQ_Container& c, const std::string& name) {
  std::vector<std::string> names;
  for (ZQ_Type* p : c.Properties()) names.push_back(p->Name());
  return DidYouMean(name, names, "the members of " + c.PathName(), 3, 12);
}

// What a refusal of element `segment` ("Z(\"METANOL\")") of `array` adds:
// the elements near it, and all of them where they are few.
std::string nearElements(ZQ_Matrix& array, const std::string& segment) {
  std::vector<std::string> names;
  for (int k = 0; k < array.ElementCount(); ++k) names.push_back(array.ElementName(k, array.ElementAt(k)));
  if (names.empty()) return "; " + array.PathName() + " has no elements";
  return DidYouMean(segment, names, "the elements", 3, 30, false);
}

// What a refusal of text `given` for `option` adds: the valid texts near
// it, and all of them (an option's list is short).
std::string nearValid(const ZQ_STRINGPARAMETER& option, const std::string& given) {
  std::vector<std::string> valid;
  const ZQ_SetValue& set = option.Valid();
  for (int k = 0; k < set.SetSize(); ++k) valid.emplace_back(set.String(k));
  return DidYouMean(given, valid, "valid", 3, 1000);
}

}  // namespace

Flowsheet::Flowsheet() {
  m_previousDirectory = ZQ_GlobalStructureRefBase::s_directory;
  ZQ_GlobalStructureRefBase::s_directory = this;
}

Flowsheet::~Flowsheet() {
  if (ZQ_GlobalStructureRefBase::s_directory == this)
    ZQ_GlobalStructureRefBase::s_directory = m_previousDirectory;
  // Stand-ins and globals are looked at by the models: the models go first.
  for (auto it = m_models.rbegin(); it != m_models.rend(); ++it) it->object->Release();
  for (auto it = m_structures.rbegin(); it != m_structures.rend(); ++it) it->object->Release();
  for (auto& s : m_standIns) s.second->Release();
  for (auto& g : m_globals) g.second->Release();
}

// --- model types ------------------------------------------------------------------

void Flowsheet::RegisterFactory(const std::string& type, ModelFactory factory) {
  m_factories[UpperCase(type)] = factory;
}

ModelFactory Flowsheet::FindFactory(const std::string& type) const {
  auto it = m_factories.find(UpperCase(type));
  if (it != m_factories.end()) return it->second;
  // Export names are the type names as declared, in capitals.
  const std::string symbol = UpperCase(type) + "Factory";
  if (m_library != nullptr) return reinterpret_cast<ModelFactory>(m_library->Symbol(symbol.c_str()));
  // Without a loaded library: a model library linked into the program.
  return reinterpret_cast<ModelFactory>(dlsym(RTLD_DEFAULT, symbol.c_str()));
}

// --- objects --------------------------------------------------------------------------

ZQ_ModelType* Flowsheet::adopt(std::vector<Entry>& list, ZQ_ModelType* object,
                               const std::string& name) {
  if (object == nullptr) return nullptr;
  if (Model(name) || Structure(name) || name.empty()) {
    m_error = name.empty() ? "an object needs a name" : "the name \"" + name + "\" is taken";
    object->Release();
    return nullptr;
  }
  object->SetIdentity(nullptr, name);
  list.push_back(Entry{name, object});
  (&list == &m_models ? m_modelIndex : m_structureIndex).emplace(UpperCase(name), object);
  reshape((&list == &m_models ? "the model " : "the structure ") + name + " added");
  return object;
}

ZQ_ModelType* Flowsheet::AddModel(const std::string& type, const std::string& name) {
  ModelFactory f = FindFactory(type);
  if (f == nullptr) {
    m_error = "unknown model type \"" + type + "\"";
    return nullptr;
  }
  ZQ_ModelType* m = f();
  if (m == nullptr) {
    m_error = "the factory of \"" + type + "\" returned nothing (out of memory)";
    return nullptr;
  }
  return adopt(m_models, m, name);
}

ZQ_ModelType* Flowsheet::AdoptModel(ZQ_ModelType* model, const std::string& name) {
  return adopt(m_models, model, name);
}

ZQ_ModelType* Flowsheet::AddStructure(const std::string& type, const std::string& name) {
  ModelFactory f = FindFactory(type);
  if (f == nullptr) {
    m_error = "unknown structure type \"" + type + "\"";
    return nullptr;
  }
  ZQ_ModelType* s = f();
  if (s == nullptr) {
    m_error = "the factory of \"" + type + "\" returned nothing (out of memory)";
    return nullptr;
  }
  return adopt(m_structures, s, name);
}

ZQ_ModelType* Flowsheet::AdoptStructure(ZQ_ModelType* structure, const std::string& name) {
  return adopt(m_structures, structure, name);
}

ZQ_ModelType* Flowsheet::Model(const std::string& name) const {
  const auto it = m_modelIndex.find(UpperCase(name));
  return it == m_modelIndex.end() ? nullptr : it->second;
}

ZQ_ModelType* Flowsheet::Structure(const std::string& name) const {
  const auto it = m_structureIndex.find(UpperCase(name));
  return it == m_structureIndex.end() ? nullptr : it->second;
}

std::vector<ZQ_ModelType*> Flowsheet::Models() const {
  std::vector<ZQ_ModelType*> out;
  for (const auto& e : m_models) out.push_back(e.object);
  return out;
}

ZQ_COMPONENTLIST& Flowsheet::ComponentList(const std::string& name) {
  auto& slot = m_lists[UpperCase(name)];
  if (!slot) {
    slot = std::make_unique<ZQ_COMPONENTLIST>();
    slot->Name = name;
  }
  return *slot;
}

namespace {
Flowsheet::ComponentNamer g_componentNamer = nullptr;
Flowsheet::ComponentLister g_componentLister = nullptr;
}

void Flowsheet::SetComponentNamer(ComponentNamer namer, ComponentLister lister) {
  g_componentNamer = namer;
  g_componentLister = lister;
}

namespace {
Flowsheet::ComponentConstantsOf g_componentConstants = nullptr;
}

void Flowsheet::SetComponentConstants(ComponentConstantsOf of) { g_componentConstants = of; }
bool Flowsheet::ConstantsOf(const char* name, ComponentConstants& out) {
  return g_componentConstants != nullptr && name != nullptr && g_componentConstants(name, out);
}

bool Flowsheet::SetComponents(const std::string& list, const std::string& names) {
  ZQ_StrSetValue given(names.c_str());
  ZQ_SetValue canonical(static_cast<unsigned short>(KR_STRSET));
  for (int k = 0; k < given.SetSize(); ++k) {
    const char* name = given.String(k);
    if (g_componentNamer != nullptr) {
      const char* known = g_componentNamer(name);
      if (known == nullptr) {
        m_error = "component list " + list + ": unknown component \"" + name + "\"";
        if (g_componentLister != nullptr) {
          // Near names among the aliases too; the table's own names listed.
          std::vector<std::string> names, aliases;
          g_componentLister(names, aliases);
          std::vector<std::string> all = names;
          all.insert(all.end(), aliases.begin(), aliases.end());
          m_error += DidYouMean(name, all, names, "the components", 3, 100);
        }
        return false;
      }
      name = known;
    }
    canonical.AddString(name);
  }
  ComponentList(list).Components.SetSetValue(canonical);
  reshape("the components of " + list);
  return true;
}

bool Flowsheet::UseList(const std::string& objectName, const std::string& listName) {
  if (!Model(objectName) && !Structure(objectName)) {
    m_error = "no model or structure \"" + objectName + "\"";
    return false;
  }
  m_modelLists[UpperCase(objectName)] = listName;
  reshape("the component list of " + objectName);
  return true;
}

ZQ_Type* Flowsheet::Global(const std::string& name) const {
  auto it = m_globals.find(UpperCase(name));
  return it == m_globals.end() ? nullptr : it->second;
}

ZQ_Type* Flowsheet::StandIn(const std::string& model, const std::string& name) const {
  ZQ_ModelType* m = Model(model);
  if (m == nullptr) return nullptr;
  for (const auto& s : m_standIns)
    if (s.first.model == m && KRValue::CompareCI(s.first.name.c_str(), name.c_str()) == 0)
      return s.second;
  return nullptr;
}

// --- access by path -----------------------------------------------------------------------

ZQ_Type* Flowsheet::Find(const std::string& path) { return find(path, nullptr); }

ZQ_Type* Flowsheet::find(const std::string& path, bool* mayAppear) {
  // Whether a build can still make what is missing: a link's target, an
  // element, a global value.  A member a model does not have, it never has.
  auto missing = [&](bool buildMakesIt, const std::string& error) -> ZQ_Type* {
    m_error = error;
    if (mayAppear) *mayAppear = buildMakesIt;
    return nullptr;
  };
  std::vector<std::string> segs = splitPath(path);
  std::string name;
  std::vector<ZQ_Index> key;
  if (!splitSegment(segs[0], name, key) || !key.empty()) return missing(false, "bad path \"" + path + "\"");
  ZQ_Type* cur = Model(name);
  if (cur == nullptr) cur = Structure(name);
  if (cur == nullptr) cur = Global(name);
  if (cur == nullptr) {
    std::vector<std::string> names;
    for (const auto* list : {&m_models, &m_structures})
      for (const Entry& e : *list) names.push_back(e.name);
    for (const auto& g : m_globals) names.push_back(g.second->Name());
    return missing(true, "no model, structure or global value \"" + name + "\"" +
                             DidYouMean(name, names, "the objects", 3, 12));
  }
  for (size_t i = 1; i < segs.size(); ++i) {
    ZQ_Type* linked = followLink(cur);
    auto* container = dynamic_cast<ZQ_Container*>(linked);
    if (container == nullptr || !splitSegment(segs[i], name, key))
      return missing(linked == nullptr, "\"" + path + "\": nothing at \"" + segs[i] + "\"");
    ZQ_Type* member = container->FindProperty(name.c_str());
    if (member == nullptr)
      return missing(false, "\"" + path + "\": " + container->PathName() + " has no member \"" + name +
                                "\"" + nearMembers(*container, name));
    cur = member;
    if (!key.empty()) {
      auto* array = dynamic_cast<ZQ_Matrix*>(followLink(member));
      ZQ_Type* element = array ? array->FindKey(key) : nullptr;
      if (element == nullptr) {
        if (mayAppear) *mayAppear = true;
        m_error = "\"" + path + "\": no element " + segs[i];
        if (array != nullptr) {
          m_error += nearElements(*array, segs[i]);
          // Past a build that nothing has changed since, the array's sets
          // are what they will be: no build makes the element.
          if (mayAppear && array->Dimensions() == static_cast<int>(key.size()) && !NeedsBuild() &&
              !m_setsMayChange) {
            *mayAppear = false;
            m_error += " (no build makes it: " + array->PathName() + " is over the sets as they stand)";
          }
        }
        return nullptr;
      }
      cur = element;
    }
  }
  // A path that ends on a link names what it links to.
  if (cur->Kind() == ZQ_Kind::External || cur->Kind() == ZQ_Kind::Global) cur = followLink(cur);
  if (cur == nullptr) return missing(true, "\"" + path + "\" is not linked");
  return cur;
}

bool Flowsheet::SetValue(const std::string& path, const KRValue& value) {
  return set({path, false, value, ZQ_Free});
}

bool Flowsheet::SetSpec(const std::string& path, ZQ_SpecType spec) {
  return set({path, true, KRValue(), spec});
}

namespace {
// A virtual slot takes a text, the type it is to hold; any other value is
// for the object linked to it, null while the slot is not linked yet.
ZQ_Type* valueTarget(ZQ_Type* t, bool isSpec, const KRValue& value) {
  if (t == nullptr || isSpec || t->Kind() != ZQ_Kind::Virtual || value.ValueType() == KR_TEXT)
    return t;
  return static_cast<ZQ_VirtualBase*>(t)->VirtualLink();
}
}  // namespace

bool Flowsheet::set(const Setting& s) {
  bool mayAppear = false;
  ZQ_Type* t = find(s.path, &mayAppear);
  if (t != nullptr && (t = valueTarget(t, s.isSpec, s.value)) == nullptr) mayAppear = true;
  if (t == nullptr) {
    if (!mayAppear) return false;
    // Kept for the build that makes it.
    m_pending.push_back(s);
    m_dirty = m_setsMayChange = true;
    return true;
  }
  if (Gathering()) return apply(*t, s);
  // What the value makes a model say (a structure name that does not
  // resolve) is for the build it calls for to say, once for the flowsheet.
  BeginGathering();
  const bool applied = apply(*t, s);
  EndGathering();
  return applied;
}

bool Flowsheet::apply(ZQ_Type& t, const Setting& s) {
  if (s.isSpec) {
    auto* v = dynamic_cast<ZQ_Variable*>(&t);
    if (v == nullptr) {
      m_error = "\"" + s.path + "\" is not a variable";
      return false;
    }
    ZQ_Value value(s.spec, 0, ZQ_UserLevel, 0);
    m_dirty = true;
    if (m_builds > 0 && v->Spec() != s.spec) m_reshaped.push_back("the specification of " + s.path);
    return v->SPEC().Assign(&value) == 0;
  }
  if (t.SetByUser(s.value) < 0) {
    m_error = "\"" + s.path + "\" cannot take the value " + s.value.Text();
    // An option names what it takes, the nearest first.
    if (auto* option = dynamic_cast<ZQ_STRINGPARAMETER*>(&t); option && option->Valid().SetSize() > 0)
      m_error += nearValid(*option, s.value.ValueType() == KR_TEXT ? s.value.String() : s.value.Text());
    return false;
  }
  // A variable's value shapes nothing; everything else may.  A real
  // parameter's the equations read as it stands, as a given value's.
  if (dynamic_cast<ZQ_Variable*>(&t) == nullptr) {
    if (t.Kind() == ZQ_Kind::RealParameter) m_dirty = m_setsMayChange = true;
    else reshape(s.path);
  }
  return true;
}

void Flowsheet::reshape(const std::string& what) {
  m_dirty = m_setsMayChange = true;
  // A set changed makes its arrays' elements anew at once: a failed
  // solve's unknowns may have gone with them.
  ForgetFailedSolve();
  if (m_builds > 0) m_reshaped.push_back(what);
}

std::vector<std::string> Flowsheet::DropUnplaced() {
  std::vector<std::string> paths;
  for (const Setting& s : m_pending) paths.push_back(s.path);
  m_pending.clear();
  return paths;
}

std::string Flowsheet::applyPending(bool final) {
  const std::string saved = m_error;
  std::string problems;
  std::vector<Setting> still;
  for (const Setting& s : m_pending) {
    ZQ_Type* found = find(s.path, nullptr);
    ZQ_Type* t = valueTarget(found, s.isSpec, s.value);
    if (t == nullptr) {
      if (found != nullptr) m_error = "\"" + s.path + "\" holds no object";
      if (final) problems += "\n  " + m_error;
      else still.push_back(s);
    } else if (!apply(*t, s)) {
      problems += "\n  " + m_error;
    }
  }
  m_pending = std::move(still);
  m_error = saved;
  return problems;
}

// --- connections ----------------------------------------------------------------------------

namespace {
// What a connection end is, as far as its registration says: a port (or a
// multiport, which takes any number of connections), its direction and
// kind, and the top-level object that holds it.
struct PortEnd {
  ZQ_Type* port = nullptr;  // null: nothing there yet, or not a port
  bool multi = false;
  int direction = ZQ_DirNone;
  int kind = -1;  // HostPortType code: 0 or 1 material, 2 heat
  const ZQ_Containable* top = nullptr;
};

PortEnd portEnd(ZQ_Type* t) {
  PortEnd e;
  if (dynamic_cast<ZQ_PortType*>(t) == nullptr) return e;
  e.port = t;
  e.multi = dynamic_cast<ZQ_MULTIPORT_BaseType*>(t) != nullptr;
  // An element of a port array has its array's registration.
  const ZQ_Type* registered = t->ViaArray() != nullptr ? t->ViaArray() : t;
  e.direction = registered->Direction();
  e.kind = registered->HostPortTypeCode();
  e.top = t;
  while (e.top->Owner() != nullptr) e.top = e.top->Owner();
  return e;
}

const char* directionWord(int direction) { return direction == ZQ_DirInput ? "inlet" : "outlet"; }
const char* kindWord(int kind) { return kind == 2 ? "a heat port" : "a material port"; }
bool isMaterial(int kind) { return kind == 0 || kind == 1; }
}  // namespace

// The refusal of a connection end that an earlier connection or stub
// already holds; empty when none does.  A multiport takes any number.
namespace {
// The top-level object's name a path starts from, upper case.
std::string TopKey(const std::string& path) {
  return UpperCase(path.substr(0, path.find_first_of(".(")));
}
}  // namespace

void Flowsheet::addJoint(Joint j) {
  const size_t k = m_joints.size();
  for (const std::string* end : {&j.from, &j.to}) {
    if (end->empty()) continue;
    std::vector<size_t>& list = m_jointsAt[TopKey(*end)];
    if (list.empty() || list.back() != k) list.push_back(k);
  }
  m_joints.push_back(std::move(j));
}

std::string Flowsheet::heldBy(const std::string& path, ZQ_Type* port, bool multi) const {
  if (multi) return {};
  auto same = [&](const std::string& other) {
    if (other.empty()) return false;
    if (KRValue::CompareCI(other.c_str(), path.c_str()) == 0) return true;
    if (port == nullptr) return false;
    Flowsheet& self = const_cast<Flowsheet&>(*this);
    const std::string saved = m_error;
    ZQ_Type* t = self.find(other, nullptr);
    self.m_error = saved;
    return t == port;
  };
  // A port is reached from its own top-level object's name.
  const auto at = m_jointsAt.find(TopKey(path));
  if (at == m_jointsAt.end()) return {};
  for (const size_t k : at->second) {
    const Joint& j = m_joints[k];
    if (!same(j.from) && !same(j.to)) continue;
    if (j.to.empty())
      return path + " is already held by the stub " + j.name + " (ConnectStub); a port takes one connection";
    return path + " is already joined by the connection " + j.name + " (" + j.from + " -> " + j.to +
           "); a port takes one connection";
  }
  return {};
}

bool Flowsheet::Connect(const std::string& from, const std::string& to, const std::string& name) {
  if (from.empty() || to.empty()) {
    m_error = "a connection needs two ports";
    return false;
  }
  const std::string label = "connection " + from + " -> " + to + ": ";
  // What the ends are, where they exist already (elements a build makes
  // are joined when they appear).
  PortEnd ends[2];
  const std::string* paths[2] = {&from, &to};
  for (int k = 0; k < 2; ++k) {
    const std::string saved = m_error;
    bool mayAppear = false;
    ZQ_Type* t = find(*paths[k], &mayAppear);
    if (t == nullptr && !mayAppear) {  // a member the model does not have
      m_error = label + m_error;
      return false;
    }
    m_error = saved;
    ends[k] = portEnd(t);
    if (t != nullptr && ends[k].port == nullptr) {
      m_error = label + *paths[k] + " is not a port; give a port of " + t->Owner()->PathName();
      std::vector<std::string> ports;
      for (ZQ_Type* p : t->Owner()->Properties())
        if (dynamic_cast<ZQ_PortType*>(p) != nullptr) ports.push_back(p->Name());
      m_error += DidYouMean(t->Name(), ports, "its ports", 3, 30);
      return false;
    }
  }
  const PortEnd& a = ends[0];
  const PortEnd& b = ends[1];
  if (a.port != nullptr && b.port != nullptr) {
    // Two inlets or two outlets of different objects can never carry one
    // stream (a holder's port joined to its sub-model's may share a direction).
    const bool known = (a.direction == ZQ_DirInput || a.direction == ZQ_DirOutput);
    if (known && a.direction == b.direction && a.top != b.top) {
      m_error = label + "both ports are " + directionWord(a.direction) + "s; join an outlet to an inlet";
      return false;
    }
    // A heat port and a material port share no variable: the connection
    // would equate nothing.
    if ((a.kind == 2 && isMaterial(b.kind)) || (isMaterial(a.kind) && b.kind == 2)) {
      m_error = label + from + " is " + kindWord(a.kind) + " and " + to + " " + kindWord(b.kind) +
                ", which share no variable; join material ports to material ports and heat ports to heat ports";
      return false;
    }
  }
  for (int k = 0; k < 2; ++k)
    if (std::string held = heldBy(*paths[k], ends[k].port, ends[k].multi); !held.empty()) {
      m_error = label + held + ": join " + *paths[1 - k] + " to another port (a multiport takes several)";
      return false;
    }
  Joint j;
  j.from = from;
  j.to = to;
  j.name = name.empty() ? "C" + std::to_string(m_joints.size() + 1) : name;
  addJoint(std::move(j));
  reshape("the connection " + m_joints.back().name);
  return true;
}

bool Flowsheet::ConnectStub(const std::string& port, const std::string& name) {
  if (port.empty()) {
    m_error = "a stub needs a port";
    return false;
  }
  {
    const std::string saved = m_error;
    bool mayAppear = false;
    ZQ_Type* t = find(port, &mayAppear);
    if (t == nullptr && !mayAppear) {
      m_error = "stub " + port + ": " + m_error;
      return false;
    }
    m_error = saved;
    const PortEnd end = portEnd(t);
    if (t != nullptr && end.port == nullptr) {
      m_error = "stub " + port + ": not a port";
      return false;
    }
    if (std::string held = heldBy(port, end.port, end.multi); !held.empty()) {
      m_error = "stub " + port + ": " + held + "; a joined port needs no stub";
      return false;
    }
  }
  Joint j;
  j.from = port;
  j.name = name.empty() ? "C" + std::to_string(m_joints.size() + 1) : name;
  addJoint(std::move(j));
  reshape("the connection " + m_joints.back().name);
  return true;
}

ZQ_PortType* Flowsheet::jointEnd(const std::string& path, const std::string& name) {
  std::string saved = m_error;
  ZQ_Type* t = Find(path);
  m_error = saved;
  if (auto* multi = dynamic_cast<ZQ_MULTIPORT_BaseType*>(t)) {
    // A multiport end: the connection port of this joint, made once.
    if (ZQ_PortType* p = multi->FindConnectionPort(name.c_str())) return p;
    return multi->CreateConnectionPort(name.c_str(), 0);
  }
  return dynamic_cast<ZQ_PortType*>(t);
}

bool Flowsheet::resolveJoints(std::string* missing) {
  bool all = true;
  for (auto& sj : m_signals) {
    std::string saved = m_error;
    sj.source = dynamic_cast<ZQ_REALVARIABLE*>(Find(sj.from));
    sj.target = dynamic_cast<ZQ_REALVARIABLE*>(Find(sj.to));
    m_error = saved;
    if (sj.target != nullptr) sj.target->m_signalJoined = true;
    if (sj.source == nullptr || sj.target == nullptr) {
      all = false;
      if (missing)
        *missing += "\n  signal " + sj.from + " -> " + sj.to + ": no real variable at \"" +
                    (sj.source ? sj.to : sj.from) + "\"";
    }
  }
  for (auto& j : m_joints) {
    j.first = jointEnd(j.from, j.name);
    const bool stub = j.to.empty();
    j.second = stub ? nullptr : jointEnd(j.to, j.name);
    for (ZQ_PortType* end : {j.first, j.second})
      if (end != nullptr) {
        end->SetConnected(true);
        end->m_heldByFlowsheet = true;
      }
    if (!j.first || (!stub && !j.second)) {
      all = false;
      if (missing)
        *missing += "\n  connection " + j.name + ": no port at \"" + (j.first ? j.to : j.from) + "\"";
    }
  }
  return all;
}

bool Flowsheet::ConnectSignal(const std::string& source, const std::string& target) {
  if (source.empty() || target.empty()) {
    m_error = "a signal needs a source and a target variable";
    return false;
  }
  m_signals.push_back({source, target});
  reshape("the signal from " + source + " to " + target);
  return true;
}

std::vector<std::pair<ZQ_REALVARIABLE*, ZQ_REALVARIABLE*>> Flowsheet::JoinedVariables() const {
  std::vector<std::pair<ZQ_REALVARIABLE*, ZQ_REALVARIABLE*>> out;
  for (const auto& sj : m_signals)
    if (sj.source && sj.target) out.emplace_back(sj.target, sj.source);
  return out;
}

void Flowsheet::Tear(const std::string& from, const std::string& to) { m_tears.emplace_back(from, to); }

std::vector<std::pair<ZQ_PortType*, ZQ_PortType*>> Flowsheet::JoinedPorts() const {
  std::vector<std::pair<ZQ_PortType*, ZQ_PortType*>> out;
  for (const auto& j : m_joints)
    if (j.first && j.second) out.emplace_back(j.first, j.second);
  return out;
}

// --- links ----------------------------------------------------------------------------------

void Flowsheet::resolveComponentList(ZQ_Container& c, bool topLevel) {
  ZQ_COMPONENTLISTNAME* cl = listMember(c);
  if (cl == nullptr) return;
  if (cl->IsNamed()) {
    cl->UseList(&ComponentList(cl->ListName()));
  } else if (topLevel) {
    auto it = m_modelLists.find(UpperCase(c.Name()));
    cl->UseList(&ComponentList(it == m_modelLists.end() ? "Default" : it->second));
  } else {
    // The nearest holder with a list: a multiport's connection port is
    // held by the multiport, which has none of its own.
    for (ZQ_Container* h = c.Owner(); h != nullptr; h = h->Owner())
      if (ZQ_COMPONENTLISTNAME* holder = listMember(*h)) {
        cl->UseList(&**holder);
        break;
      }
  }
}

void Flowsheet::resolveExternal(ZQ_ExternalBase& ref, ZQ_Container& owner, bool topLevel,
                                int depth) {
  if (depth > 64) return;  // a cycle of references; reported as unresolved
  ZQ_Container* holder = owner.Owner();
  if (topLevel || holder == nullptr) {
    StandInKey key{&owner, UpperCase(ref.Name())};
    auto it = m_standIns.find(key);
    if (it == m_standIns.end()) {
      ZQ_Type* made = ref.NewStandInTarget();
      if (made == nullptr) return;
      made->AddRef();
      made->SetIdentity(&owner, ref.Name());
      // A one-index text array stands over the model's component list.
      if (auto* byName = dynamic_cast<ZQ_BASE_S*>(made))
        if (ZQ_COMPONENTLISTNAME* cl = listMember(owner)) byName->SetDim((**cl).Components);
      it = m_standIns.emplace(key, made).first;
    }
    ref.SetExternalLink(it->second);
    return;
  }
  // The holder may map the reference to a member of another name.
  std::string name = ref.Name();
  ZQ_Type* registration = owner.ViaArray() ? owner.ViaArray() : &owner;
  const auto& map = registration->ExternalsMapNames();
  for (size_t i = 0; i + 1 < map.size(); i += 2)
    if (KRValue::CompareCI(map[i].c_str(), name.c_str()) == 0) {
      name = map[i + 1];
      break;
    }
  ZQ_Type* target = holder->FindProperty(name.c_str());
  // A member of the holder that is itself a reference leads one hop up.
  if (target != nullptr && target->Kind() == ZQ_Kind::External) {
    auto* up = static_cast<ZQ_ExternalBase*>(target);
    resolveExternal(*up, *holder, holder->Owner() == nullptr && Model(holder->Name()) == holder,
                    depth + 1);
    target = dynamic_cast<ZQ_Type*>(up->ExternalLink());
  }
  ref.SetExternalLink(target != nullptr && ref.IsCompatibleTarget(target) ? target : nullptr);
}

void Flowsheet::resolveGlobal(ZQ_GlobalBase& link) {
  std::string key = UpperCase(link.Name());
  auto it = m_globals.find(key);
  if (it == m_globals.end()) {
    ZQ_Type* made = link.NewDefaultGlobal();
    if (made == nullptr) return;
    made->AddRef();
    made->SetIdentity(nullptr, link.Name());
    it = m_globals.emplace(key, made).first;
  }
  link.SetGlobalLink(it->second);
}

void Flowsheet::resolveVirtual(ZQ_VirtualBase& slot) {
  ZQ_Type* linked = slot.VirtualLink();
  if (linked != nullptr && !slot.OwnsLink()) {  // filled by a subclass
    // A member bound before its slot was registered goes by the slot's
    // path, as an object the host made for the slot does.
    if (linked->Owner() == nullptr && linked->Name().empty())
      linked->SetIdentity(slot.Owner(), slot.Name());
    return;
  }
  std::string wanted = slot.v();
  if (wanted.empty()) {
    if (linked == nullptr) {
      ZQ_Type* made = slot.NewDefaultVirtual();
      if (made) slot.SetOwnedVirtual(made);
    }
    return;
  }
  if (auto* c = dynamic_cast<ZQ_Container*>(linked))
    if (KRValue::CompareCI(typeLabel(*c).c_str(), wanted.c_str()) == 0) return;
  ModelFactory f = FindFactory(wanted);
  ZQ_ModelType* made = f ? f() : nullptr;
  if (made != nullptr && made->ContainerDerivesFrom(slot.VirtualBaseType())) {
    slot.SetOwnedVirtual(made);
    made->Release();  // the slot holds the one reference that stays
    return;
  }
  if (made != nullptr) made->Release();
  addDiagnostic(slot.PathName() + ": \"" + wanted + "\" is not a type this slot takes; " +
                "keeping its current object");
  if (slot.VirtualLink() == nullptr) {
    ZQ_Type* fallback = slot.NewDefaultVirtual();
    if (fallback) slot.SetOwnedVirtual(fallback);
  }
}

void Flowsheet::resolveLinks(ZQ_Container& c, bool topLevel) {
  for (ZQ_Type* p : c.Properties()) {
    switch (p->Kind()) {
      case ZQ_Kind::External:
        resolveExternal(*static_cast<ZQ_ExternalBase*>(p), c, topLevel, 0);
        break;
      case ZQ_Kind::Global:
        resolveGlobal(*static_cast<ZQ_GlobalBase*>(p));
        break;
      case ZQ_Kind::Virtual:
        resolveVirtual(*static_cast<ZQ_VirtualBase*>(p));
        break;
      case ZQ_Kind::StructureRef:
        static_cast<ZQ_GlobalStructureRefBase*>(p)->Resolve();
        break;
      default:
        break;
    }
  }
}

// --- building ---------------------------------------------------------------------------------

// The stand-ins made for the external references of `c` that are models
// (a top-level distribution's domain).  Such a stand-in is built like a
// sub-model of `c`, just before it, in every round, and counts among the
// flowsheet's containers.  The stand-ins are ordered by model: those of
// `c` are one range, found without a walk over every model's.
template <class StandIns>
static std::vector<ZQ_Container*> StandInModels(const StandIns& standIns, ZQ_Container& c) {
  std::vector<ZQ_Container*> out;
  ZQ_Containable* model = &c;
  for (auto s = standIns.lower_bound({model, std::string()}); s != standIns.end() && s->first.model == model; ++s)
    if (auto* target = dynamic_cast<ZQ_Container*>(s->second)) out.push_back(target);
  return out;
}

void SubContainers(ZQ_Container& c, std::vector<ZQ_Container*>& out) {
  auto addElements = [&](ZQ_Matrix* m) {
    if (!m->HoldsContainers()) return;
    for (int i = 0; i < m->ElementCount(); ++i)
      if (auto* e = AsContainer(m->ElementAt(i))) out.push_back(e);
  };
  for (ZQ_Type* p : c.Properties()) {
    if (p->Kind() == ZQ_Kind::StructureRef) {
      // A reference without its structure stands on its dummy instance,
      // which gets its defaults like a sub-model.
      auto* ref = static_cast<ZQ_GlobalStructureRefBase*>(p);
      if (!ref->IsResolved())
        if (ZQ_ModelType* dummy = ref->Dereference()) out.push_back(dummy);
    } else if (p->Kind() == ZQ_Kind::Virtual) {
      ZQ_Type* linked = static_cast<ZQ_VirtualBase*>(p)->VirtualLink();
      if (auto* m = AsArray(linked))
        addElements(m);
      else if (auto* sub = AsContainer(linked))
        out.push_back(sub);
    } else if (auto* m = AsArray(p)) {
      addElements(m);
    } else if (auto* sub = AsContainer(p)) {
      out.push_back(sub);
    }
  }
}

void Flowsheet::collect(ZQ_Container& c, std::vector<ZQ_Container*>& out) {
  for (ZQ_Container* s : StandInModels(m_standIns, c)) collect(*s, out);
  out.push_back(&c);
  std::vector<ZQ_Container*> subs;
  SubContainers(c, subs);
  for (ZQ_Container* s : subs) collect(*s, out);
}

std::vector<ZQ_Container*> Flowsheet::Containers() {
  std::vector<ZQ_Container*> out;
  for (auto& e : m_structures) collect(*e.object, out);
  for (auto& e : m_models) collect(*e.object, out);
  return out;
}

void Flowsheet::process(ZQ_Container& c, int level, bool topLevel) {
  resolveComponentList(c, topLevel);
  const size_t linked = m_globals.size() + m_standIns.size();
  resolveLinks(c, topLevel);
  // A value set on a global or a stand-in this object's links have just
  // made reaches it before the assignments that read it.
  if (!m_pending.empty() && m_globals.size() + m_standIns.size() != linked) m_refused += applyPending(false);
  // A stand-in that is a model gets its round just before the model that
  // refers to it, which then reads it laid out.
  for (ZQ_Container* s : StandInModels(m_standIns, c)) process(*s, level - kLevelStep, false);
  c.SetDims();
  // The joints the model makes in its assignments: those it does not make
  // again go at the end of the call.
  BeginAssignments(c);
  c.ExecuteAssignments(level, 0);
  EndAssignments(c);
  // Names assigned just now (structures, slots) and new elements.
  resolveLinks(c, topLevel);
  std::vector<ZQ_Container*> subs;
  SubContainers(c, subs);
  for (ZQ_Container* s : subs) process(*s, level - kLevelStep, false);
}

namespace {
// What a build round can change of one member: a number (a spec, a
// value's bits, a count), a link, or a text (a set's, an option's, a
// name), for a member of each kind; for an array, its count, its
// elements following as members of their own.
BuildState StateOf(ZQ_Type& t) {
  BuildState s;
  s.at = &t;
  auto bits = [](double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  switch (t.Kind()) {
    case ZQ_Kind::IntegerSet:
    case ZQ_Kind::StringSet:
      s.text = static_cast<ZQ_Set&>(t).v().Text();
      break;
    case ZQ_Kind::RealVariable:
      s.number = static_cast<std::uint64_t>(static_cast<ZQ_Variable&>(t).Spec());
      break;
    case ZQ_Kind::RealParameter:
      s.number = bits(static_cast<ZQ_REALPARAMETER&>(t).v());
      break;
    case ZQ_Kind::IntegerParameter:
      s.number = static_cast<std::uint64_t>(static_cast<ZQ_INTEGERPARAMETER&>(t).v());
      break;
    case ZQ_Kind::LogicalParameter:
      s.number = static_cast<ZQ_LOGICALPARAMETER&>(t).v() ? 1 : 0;
      break;
    case ZQ_Kind::StringParameter:
      s.text = static_cast<ZQ_STRINGPARAMETER&>(t).v();
      break;
    case ZQ_Kind::External:
      s.link = static_cast<ZQ_ExternalBase&>(t).ExternalLink();
      break;
    case ZQ_Kind::Global:
      s.link = static_cast<ZQ_GlobalBase&>(t).GlobalLink();
      break;
    case ZQ_Kind::Virtual: {
      auto& slot = static_cast<ZQ_VirtualBase&>(t);
      s.text = slot.v();
      s.link = slot.VirtualLink();
      break;
    }
    case ZQ_Kind::StructureRef: {
      auto& ref = static_cast<ZQ_GlobalStructureRefBase&>(t);
      s.text = ref.v();
      s.number = ref.IsResolved() ? 1 : 0;
      break;
    }
    case ZQ_Kind::Array:
      s.number = static_cast<std::uint64_t>(static_cast<ZQ_Matrix&>(t).ElementCount());
      break;
    default:
      if (auto* cl = dynamic_cast<ZQ_COMPONENTLISTNAME*>(&t)) {
        s.link = &**cl;
        s.text = (**cl).Components.v().Text();
      }
      break;
  }
  return s;
}

// The state as the message of a build that does not settle shows it.
std::string StateText(const ZQ_Type& t, const BuildState& s) {
  switch (t.Kind()) {
    case ZQ_Kind::RealVariable:
      return "spec " + std::to_string(s.number);
    case ZQ_Kind::RealParameter: {
      double v = 0.0;
      std::memcpy(&v, &s.number, sizeof v);
      return KRValue(v).Text();
    }
    case ZQ_Kind::IntegerParameter:
      return std::to_string(static_cast<long long>(s.number));
    case ZQ_Kind::LogicalParameter:
      return s.number != 0 ? "true" : "false";
    case ZQ_Kind::Array:
      return "elements " + std::to_string(s.number);
    case ZQ_Kind::StructureRef:
      return s.text + (s.number != 0 ? " resolved" : "");
    default:
      return s.link != nullptr ? (s.text.empty() ? "" : s.text + " ") + pointerText(s.link) : s.text;
  }
}

// Each member's state in turn, an array's elements after it.  An element
// stands for its array: its place follows from the order, after the
// array's count, as its path names it by its array and keys.  So an
// assignment that makes an element again over the same keys (a set left
// out and put back within a round) leaves the structure as it was.
template <class Visit>
void EachState(ZQ_Type& t, const Visit& visit, const ZQ_Matrix* array = nullptr) {
  BuildState s = StateOf(t);
  if (array != nullptr) s.at = array;
  visit(t, std::move(s));
  if (t.Kind() != ZQ_Kind::Array) return;
  auto& m = static_cast<ZQ_Matrix&>(t);
  for (int i = 0; i < m.ElementCount(); ++i)
    if (AsContainer(m.ElementAt(i)) == nullptr) EachState(*m.ElementAt(i), visit, &m);
}
}  // namespace

std::vector<BuildState> Flowsheet::snapshot() {
  std::vector<BuildState> out;
  out.reserve(m_lastSnapshot);
  for (ZQ_Container* c : Containers())
    for (ZQ_Type* p : c->Properties())
      if (AsContainer(p) == nullptr) EachState(*p, [&](ZQ_Type&, BuildState s) { out.push_back(std::move(s)); });
  m_lastSnapshot = out.size();
  return out;
}

std::map<std::string, std::string> Flowsheet::namedSnapshot() {
  std::map<std::string, std::string> out;
  for (ZQ_Container* c : Containers()) {
    const std::string base = c->PathName();
    for (ZQ_Type* p : c->Properties())
      if (AsContainer(p) == nullptr)
        EachState(*p, [&](ZQ_Type& t, const BuildState& s) {
          out[&t == p ? base + "." + p->Name() : t.PathName()] = StateText(t, s);
        });
  }
  return out;
}

std::vector<ZQ_REALVARIABLE*> RealVariables(ZQ_Container& c) {
  // Only a real variable reports RealVariable.
  auto real = [](ZQ_Type* t) {
    return t != nullptr && t->Kind() == ZQ_Kind::RealVariable ? static_cast<ZQ_REALVARIABLE*>(t) : nullptr;
  };
  std::vector<ZQ_REALVARIABLE*> out;
  for (ZQ_Type* p : c.Properties()) {
    if (auto* v = real(p)) out.push_back(v);
    if (auto* m = AsArray(p))
      for (int k = 0; k < m->ElementCount(); ++k)
        if (auto* v = real(m->ElementAt(k))) out.push_back(v);
  }
  return out;
}

namespace {
// A start of its own: a value the user set, or one a variable made by an
// earlier build holds apart from its type's default (a solve's).
double typeDefault(const ZQ_REALVARIABLE& v) {
  const ZQ_Value* d = v.ZQ_DefaultVALUE();
  return d ? d->value().Real() : 0.0;
}
// Only an unknown's start crosses: a fixed end is an input, which the
// connection's equation carries to the other end in Newton's first step,
// while the models behind that end keep starts made for their own port's
// default (a hot feed copied into a flash's inlet before its other values
// moved sent two solved cases off their path).
bool hasOwnStart(const ZQ_REALVARIABLE& v) {
  if (v.Spec() == ZQ_Fixed) return false;
  const bool earlier = v.m_valueMark.kept();  // kept by a build
  return v.m_valueMark.user || (earlier && v.m_value != typeDefault(v));
}
// A free variable that holds nothing but its type's default.
bool onlyDefault(const ZQ_REALVARIABLE& v) {
  return !v.m_valueMark.user && v.Spec() == ZQ_Free && v.m_value == typeDefault(v);
}
}  // namespace

void Flowsheet::startAcrossJoints() {
  for (const auto& [first, second] : JoinedPorts()) {
    ZQ_Connection joint(*first, *second);
    for (const auto& [a, b] : joint.Pairs()) {
      auto* x = dynamic_cast<ZQ_REALVARIABLE*>(a);
      auto* y = dynamic_cast<ZQ_REALVARIABLE*>(b);
      if (x == nullptr || y == nullptr) continue;
      if (hasOwnStart(*x) && onlyDefault(*y)) y->m_value = x->m_value;
      else if (hasOwnStart(*y) && onlyDefault(*x)) x->m_value = y->m_value;
    }
  }
}

void Flowsheet::keepValues() {
  for (ZQ_Container* c : Containers())
    for (ZQ_REALVARIABLE* v : RealVariables(*c)) {
      v->m_valueMark.keep();
      v->m_builtValue = v->m_value;
    }
}

// Visits every parameter, variable and set of the flowsheet, array
// elements included, until `visit` answers true.
template <class Visit>
bool Flowsheet::forEachValue(Visit visit) {
  for (ZQ_Container* c : Containers()) {
    for (ZQ_Type* p : c->Properties()) {
      if (AsContainer(p)) continue;  // visited on its own
      if (auto* m = AsArray(p)) {
        for (int i = 0; i < m->ElementCount(); ++i)
          if (!AsContainer(m->ElementAt(i)) && visit(*m->ElementAt(i))) return true;
      } else if (visit(*p)) {
        return true;
      }
    }
  }
  return false;
}

void Flowsheet::startRebuild() {
  forEachValue([](ZQ_Type& t) {
    // Ranks forgotten; what an assignment gave is stale until one gives it
    // again (restoreUnassigned).
    t.ResetAssignmentLevels();
    if (auto* v = dynamic_cast<ZQ_REALVARIABLE*>(&t)) {
      // A fixed input nobody has touched since the last build holds what
      // the model gave it (or its type's value): the model's assignments
      // may set it again, as a switched option asks.  Solved values and
      // values set since stay.
      if (v->Spec() == ZQ_Fixed && v->m_value == v->m_builtValue) v->m_valueMark.release();
      v->ResetStructuralDefaults();
    }
    return false;
  });
}

void Flowsheet::restoreUnassigned() {
  forEachValue([](ZQ_Type& t) {
    if (!dynamic_cast<ZQ_Set*>(&t)) t.RestoreUnassignedDefault();
    return false;
  });
  // Sets one at a time: a set that changes may take elements away, and
  // sub-models with their own sets, so the walk starts again after it.
  while (forEachValue([](ZQ_Type& t) {
    auto* set = dynamic_cast<ZQ_Set*>(&t);
    if (set == nullptr) return false;
    // A multiport's connection names are the host's record of its joints,
    // which no model assigns.
    auto* multiport = dynamic_cast<ZQ_MULTIPORT_BaseType*>(set->Owner());
    if (multiport != nullptr && &multiport->ConnectionNames() == set) return false;
    unsigned long before = set->Version();
    set->RestoreUnassignedDefault();
    return set->Version() != before;
  })) {
  }
}

std::string Flowsheet::unresolvedLinks() {
  std::string out;
  for (ZQ_Container* c : Containers())
    for (ZQ_Type* p : c->Properties()) {
      bool missing = (p->Kind() == ZQ_Kind::External &&
                      static_cast<ZQ_ExternalBase*>(p)->ExternalLink() == nullptr) ||
                     (p->Kind() == ZQ_Kind::Global &&
                      static_cast<ZQ_GlobalBase*>(p)->GlobalLink() == nullptr);
      if (!missing) continue;
      out += "\n  " + c->PathName() + " (" + typeLabel(*c) + "): " +
             (p->Kind() == ZQ_Kind::External ? "external reference " : "global link ") + "\"" +
             p->Name() + "\" has no target";
    }
  return out;
}

namespace {
// Each path of a standing condition's text, in order.
template <class Each>
void ForEachPath(const std::string& paths, Each each) {
  for (size_t at = 0; at < paths.size();) {
    const size_t end = paths.find('\0', at);
    each(std::string_view(paths).substr(at, end - at));
    at = end + 1;
  }
}
}  // namespace

void Flowsheet::ReportGrouped(const std::string& condition, const std::vector<std::string>& paths,
                              MessageLevel level) {
  std::string before;
  if (auto standing = m_standing.find(condition); standing != m_standing.end()) {
    before = std::move(standing->second.paths);
    m_standing.erase(standing);
  }
  if (paths.empty()) return;
  bool news = true;
  {
    std::unordered_set<std::string_view> met;
    ForEachPath(before, [&](std::string_view p) { met.insert(p); });
    news = std::any_of(paths.begin(), paths.end(), [&](const std::string& p) { return met.count(p) == 0; });
  }
  Standing now;
  size_t length = 0;
  for (const std::string& p : paths) length += p.size() + 1;
  now.paths.reserve(length);
  for (const std::string& p : paths) {
    now.paths += p;
    now.paths += '\0';
  }
  m_standing.emplace(condition, std::move(now));
  if (news) addDiagnostic(GroupedReport(condition, paths, "Flowsheet::ReportedPaths(\"" + condition + "\")"), level);
}

void Flowsheet::ReportGroupedObjects(const std::string& condition,
                                     const std::vector<const ZQ_Containable*>& objects, MessageLevel level) {
  const bool settled = !NeedsBuild();
  if (const auto standing = m_standing.find(condition); standing != m_standing.end() && settled &&
                                                         standing->second.build == m_builds &&
                                                         standing->second.objects == objects)
    return;
  std::vector<std::string> paths;
  paths.reserve(objects.size());
  for (const ZQ_Containable* o : objects) paths.push_back(o->PathName());
  ReportGrouped(condition, paths, level);
  if (const auto standing = m_standing.find(condition); standing != m_standing.end() && settled) {
    standing->second.objects = objects;
    standing->second.build = m_builds;
  }
}

const std::vector<std::string>& Flowsheet::ReportedPaths(const std::string& condition) const {
  static const std::vector<std::string> none;
  const auto standing = m_standing.find(condition);
  if (standing == m_standing.end()) return none;
  Standing& s = standing->second;
  if (!s.isListed) {
    ForEachPath(s.paths, [&](std::string_view p) { s.listed.emplace_back(p); });
    s.isListed = true;
  }
  return s.listed;
}

void Flowsheet::reportBuildConditions(const std::vector<GatheredCondition>& met) {
  std::set<std::string> found;
  for (const GatheredCondition& g : met) {
    ReportGrouped(g.condition, g.paths, g.level);
    found.insert(g.condition);
  }
  for (const std::string& gone : m_builtConditions)
    if (found.count(gone) == 0) ReportGrouped(gone, {}, MessageLevel::Information);
  m_builtConditions = std::move(found);
}

namespace {
// Whether a value stands where it was (NaN standing for itself).
bool SameValue(double now, double then) { return now == then || (std::isnan(now) && std::isnan(then)); }
}  // namespace

void Flowsheet::NoteFailedSolve(const std::vector<ZQ_VarParam*>& unknowns, std::vector<double> began,
                                std::vector<double> left) {
  // A failure that follows a failure: an unknown that began at the
  // iterate the one before left (nothing moved it in between) was moved
  // by both from what the first began from.
  if (FailedSolveStands()) {
    std::unordered_map<const ZQ_VarParam*, size_t> before;
    for (size_t k = 0; k < m_failedSolve.unknowns.size(); ++k) before.emplace(m_failedSolve.unknowns[k], k);
    for (size_t k = 0; k < unknowns.size() && k < began.size(); ++k)
      if (const auto it = before.find(unknowns[k]);
          it != before.end() && SameValue(began[k], m_failedSolve.left[it->second]))
        began[k] = m_failedSolve.began[it->second];
  }
  m_failedSolve.unknowns = unknowns;
  m_failedSolve.began = std::move(began);
  m_failedSolve.left = std::move(left);
}

void Flowsheet::ForgetFailedSolve() { m_failedSolve = FailedSolve{}; }

int Flowsheet::PutBackFailedSolve() {
  int back = 0;
  const FailedSolve& f = m_failedSolve;
  for (size_t k = 0; k < f.unknowns.size() && k < f.began.size() && k < f.left.size(); ++k)
    if (SameValue(f.unknowns[k]->Value(), f.left[k]) && !SameValue(f.began[k], f.left[k])) {
      f.unknowns[k]->SetValue(f.began[k]);
      ++back;
    }
  ForgetFailedSolve();
  return back;
}

BuildResult Flowsheet::Build(int maxRounds, const std::string& by) {
  BuildResult result;
  m_error.clear();
  // Noted before the rounds: a build that fails has changed the
  // structure as much as one that ends well.
  if (!m_reshaped.empty()) {
    m_takenUp.push_back({by, m_reshaped});
    ForgetFailedSolve();
  }
  // What many objects meet in the rounds (references on their dummy
  // instances) is said once at the end, whichever way the build ends, and
  // only when it is news to the flowsheet.
  struct Gathered {
    Flowsheet& fs;
    explicit Gathered(Flowsheet& f) : fs(f) { BeginGathering(); }
    ~Gathered() { fs.reportBuildConditions(EndGathering()); }
  } gathered(*this);
  m_refused.clear();
  ZQ_GlobalStructureRefBase::s_directory = this;
  if (m_builds > 0) startRebuild();
  for (int round = 1;; ++round) {
    // Connections first: a multiport's connection port is structure.
    resolveJoints(nullptr);
    // The last round a build may take compares by name, for the message
    // that names what still changes; the others compare each member's
    // state in place.
    const bool last = round >= maxRounds;
    const std::vector<BuildState> before = last ? std::vector<BuildState>{} : snapshot();
    const std::map<std::string, std::string> beforeNamed = last ? namedSnapshot() : std::map<std::string, std::string>{};
    // The top-level objects' links before any assignment runs, and what
    // the user set on them: a flag shared through a global (reverse flow,
    // pressure-driven) is the user's in the very first round, so no
    // assignment acts on its default (a bound made then would stay).
    if (round == 1 && !m_pending.empty()) {
      for (auto* list : {&m_structures, &m_models})
        for (auto& e : *list) {
          resolveComponentList(*e.object, true);
          resolveLinks(*e.object, true);
        }
      m_refused += applyPending(false);
    }
    for (auto& e : m_structures) process(*e.object, kTopLevel, true);
    for (auto& e : m_models) process(*e.object, kTopLevel, true);
    // A rebuild forgets what only assignments gave: whatever the first
    // round did not assign again goes back to its default now (not at the
    // start, so that elements over sets that stay keep their state).
    if (round == 1 && m_builds > 0) restoreUnassigned();
    // What was set before its link or element existed, as soon as it does:
    // the next round's assignments see it as the user's.
    m_refused += applyPending(false);
    result.rounds = round;
    if (!last && before == snapshot()) break;
    if (last) {
      const std::map<std::string, std::string> after = namedSnapshot();
      if (beforeNamed == after) break;
      std::string changed;
      int shown = 0;
      for (const auto& a : after) {
        auto b = beforeNamed.find(a.first);
        if (b != beforeNamed.end() && b->second == a.second) continue;
        if (shown++ < 10) changed += "\n  " + a.first + " = " + a.second;
      }
      for (const auto& b : beforeNamed)
        if (!after.count(b.first) && shown++ < 10) changed += "\n  " + b.first + " (gone)";
      m_error = "the structure still changes after " + std::to_string(round) + " build rounds:" +
                changed;
      result.error = m_error;
      ++m_builds;
      return result;
    }
  }
  ++m_builds;
  m_dirty = m_setsMayChange = false;
  // The connections' equations make both ends equal; a start given at one
  // end is the other's too, where that has only its type's default.
  startAcrossJoints();
  // From now on the values of these variables are the solver's and the
  // user's: a rebuild assigns values only to variables it creates.
  keepValues();
  m_refused += applyPending(true);
  m_reshaped.clear();
  if (!m_refused.empty()) {
    m_error = Listed("values set before the build that it could not place:", m_refused);
    result.error = m_error;
    return result;
  }
  // A user's text given before its valid list was in place.
  std::string invalid;
  forEachValue([&invalid](ZQ_Type& t) {
    if (t.Kind() != ZQ_Kind::StringParameter) return false;
    auto& text = static_cast<ZQ_STRINGPARAMETER&>(t);
    if (text.m_mark.user && !text.IsValidValue(text.v()))
      invalid += "\n  " + text.PathName() + " = " + quoted(text.v()) + nearValid(text, text.v());
    return false;
  });
  if (!invalid.empty()) {
    m_error = Listed("values outside their valid lists:", invalid);
    result.error = m_error;
    return result;
  }
  // An integer option outside the values its model states.
  std::string outside;
  forEachValue([&outside](ZQ_Type& t) {
    if (t.Kind() != ZQ_Kind::IntegerParameter) return false;
    auto& n = static_cast<ZQ_INTEGERPARAMETER&>(t);
    if (!n.InRange())
      outside += "\n  " + n.PathName() + " = " + std::to_string(n.v()) + ": must be from " +
                 std::to_string(n.RangeLow()) + " to " + std::to_string(n.RangeHigh());
    return false;
  });
  if (!outside.empty()) {
    m_error = Listed("values outside their ranges:", outside);
    result.error = m_error;
    return result;
  }
  // Joints the models' assignments could not make.
  if (std::string faults = TakeJointFaults(); !faults.empty()) {
    m_error = "connections made in assignments that were refused:" + faults;
    result.error = m_error;
    return result;
  }
  std::string missing = unresolvedLinks();
  std::string unjoined;
  if (!resolveJoints(&unjoined)) missing += unjoined;
  if (!missing.empty()) {
    m_error = "links without a target after the build:" + missing;
    result.error = m_error;
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace zek
