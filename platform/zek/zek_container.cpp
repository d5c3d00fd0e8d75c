#include "zek_container.h"

#include <algorithm>

#include "zek_case.h"
#include "zek_record.h"

int ZQ_ModelType::m_stLastGroup = 0;

// --- container ----------------------------------------------------------------

// Out of line, so the members' storage goes back to the runtime's
// allocator whichever library destroys the object.
ZQ_Container::ZQ_Container() = default;
ZQ_Container::ZQ_Container(const ZQ_Container& o) : ZQ_Type(o) {}
ZQ_Container::~ZQ_Container() = default;


int ZQ_Container::InitialiseInternalIndexSet(ZQ_Set& set, ZQ_Value* value, int pass) {
  zek::record([&] {
    return "InitialiseInternalIndexSet(" + set.PathName() + ", " +
           (value ? value->describe() : std::string("null")) + ", " + std::to_string(pass) + ")";
  });
  if (value == nullptr) return -1;
  // Internal index sets belong to the model alone: no rank applies.
  set.SetSetValue(value->value());
  return 0;
}

void ZQ_Container::ResetAssignmentLevels() {
  for (ZQ_Type* p : m_properties) p->ResetAssignmentLevels();
}


ZQ_StructureType::ZQ_StructureType() = default;
ZQ_StructureType::ZQ_StructureType(const ZQ_StructureType& o) : ZQ_ModelType(o) {}
ZQ_StructureType::~ZQ_StructureType() = default;

int ZQ_StructureType::Assign(ZQ_Value* value) {
  if (value == nullptr || value->value().ValueType() != KR_TEXT) return -1;
  zek::record([&] { return "Assign(" + PathName() + ", " + value->describe() + ")"; });
  m_structureName = value->value().String();
  return 0;
}

// --- arrays ---------------------------------------------------------------------

std::string ZQ_Index::Text() const { return isText ? "\"" + s + "\"" : std::to_string(i); }

namespace {
std::string keyText(const std::vector<ZQ_Index>& key, bool fold) {
  std::string out;
  for (const auto& k : key) {
    if (!out.empty()) out += ',';
    if (fold && k.isText) {
      out += '"';
      out += zek::UpperCase(k.s);
      out += '"';
    } else {
      out += k.Text();
    }
  }
  return out;
}
}  // namespace

// --- the index of a set's values -------------------------------------------------

namespace {
// Text values without regard to case.
inline unsigned char folded(char c) { return static_cast<unsigned char>(zek::UpperAscii(c)); }
size_t foldHash(std::string_view s) {
  size_t h = 1469598103934665603ull;
  for (char c : s) h = (h ^ folded(c)) * 1099511628211ull;
  return h;
}
bool foldEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (folded(a[k]) != folded(b[k])) return false;
  return true;
}
// Up to this many texts a scan finds one by content sooner than a hash.
constexpr int kScannedTexts = 8;
}  // namespace

// --- members by name ---------------------------------------------------------------

namespace {
bool sameName(const ZQ_Type& member, std::string_view name) {
  if (const char* given = member.GivenName()) return foldEqual(given, name);
  return foldEqual(member.Name(), name);
}
}  // namespace

// Open addressing over the members' positions (+1; 0 is an empty slot),
// twice as many slots as members at least.
struct ZQ_Container::NameIndex {
  std::vector<uint32_t> slots;
  unsigned long long names = 0;  // zek::MemberNamesStamp() when made
  void add(const ZQ_Type& member, uint32_t position) {
    const size_t last = slots.size() - 1;
    const char* given = member.GivenName();
    size_t k = foldHash(given != nullptr ? std::string_view(given) : std::string_view(member.Name())) & last;
    while (slots[k] != 0) k = (k + 1) & last;
    slots[k] = position + 1;
  }
  void rebuild(const std::vector<ZQ_Type*>& members) {
    names = zek::MemberNamesStamp();
    size_t n = 16;
    while (n < 2 * members.size()) n *= 2;
    slots.assign(n, 0);
    for (size_t i = 0; i < members.size(); ++i) add(*members[i], static_cast<uint32_t>(i));
  }
};

ZQ_Type* ZQ_Container::FindProperty(const char* name) const {
  const std::string_view wanted = name != nullptr ? name : "";
  if (m_properties.size() > static_cast<size_t>(kScannedTexts)) {
    // Made again after any registered member was renamed.
    if (!m_byName) m_byName = std::make_unique<NameIndex>();
    if (m_byName->slots.empty() || m_byName->names != zek::MemberNamesStamp()) m_byName->rebuild(m_properties);
    const auto& slots = m_byName->slots;
    const size_t last = slots.size() - 1;
    for (size_t k = foldHash(wanted) & last; slots[k] != 0; k = (k + 1) & last) {
      ZQ_Type* p = m_properties[slots[k] - 1];
      if (sameName(*p, wanted)) return p;
    }
    return nullptr;
  }
  for (ZQ_Type* p : m_properties)
    if (sameName(*p, wanted)) return p;
  return nullptr;
}

void ZQ_Container::RegisterProperty(ZQ_Type* member) {
  for (ZQ_Type* p : m_properties)
    if (p == member) return;
  m_properties.push_back(member);
  if (!m_byName) return;
  if (2 * m_properties.size() > m_byName->slots.size())
    m_byName->rebuild(m_properties);
  else
    m_byName->add(*member, static_cast<uint32_t>(m_properties.size() - 1));
}

// The positions of the values of one set, as the set holds them at one
// time.  An index depends on nothing else, so every array bound to the set
// shares it while the set keeps that value in that storage; the head
// (Direct) is what the inline lookup reads.
struct ZQ_Matrix::DimIndex : Direct {
  // Arrays holding it; the set it is registered under (null once a newer
  // index of that set took its place, or for the index of no set).
  int holders = 0;
  const ZQ_Set* set = nullptr;
  bool text = false;
  // Integer values by position; empty where they are consecutive
  // (first + position).
  std::vector<int> intAt;
  // Narrow integer values (not consecutive): the position by value - first,
  // -1 where there is none.  Sparse ones (1, 1000, 10^6): value and first
  // position, by value.
  std::vector<int> denseAt;
  std::vector<std::pair<int, int>> sparse;
  // Text values by position, copied: the index outlives the set's texts
  // when an array's elements follow a change of the set (their old keys
  // come from here).  The set's own texts by position while it holds them,
  // and by their address (open addressing, a power of two slots, an empty
  // slot's key null).
  std::vector<std::string> textCopy;
  std::vector<const char*> textAt;
  std::vector<Seen> ownSlots;
  // Beyond a few texts, the position of a content's first occurrence by
  // its folded hash (open addressing, position + 1, 0 empty).
  std::vector<int> byContent;
  // Keys from elsewhere found lately, by address; checked by content.
  mutable std::vector<Seen> foreign;

  explicit DimIndex(const ZQ_SetValue* v);
  // Whether this is the index of `v` as it stands: the same values, the
  // texts in the same storage.
  bool matches(const ZQ_SetValue& v) const;
  int intValue(size_t p) const { return intAt.empty() ? first + static_cast<int>(p) : intAt[p]; }
  int positionOfInt(int value) const;
  int positionOfText(std::string_view text) const;
};

ZQ_Matrix::DimIndex::DimIndex(const ZQ_SetValue* v) {
  if (v == nullptr) return;
  size = v->SetSize();
  text = v->ValueType() == KR_STRSET;
  const size_t n = static_cast<size_t>(size);
  if (text) {
    textCopy.reserve(n);
    textAt.reserve(n);
    for (int j = 0; j < size; ++j) {
      textAt.push_back(v->String(j));
      textCopy.emplace_back(v->String(j));
    }
    if (n > 0) {
      size_t slots = 4;
      while (slots < 4 * n) slots *= 2;
      ownSlots.assign(slots, Seen{});
      foreign.assign(slots, Seen{});
      for (size_t j = 0; j < n; ++j) {
        size_t k = slotOf(textAt[j], slots - 1);
        while (ownSlots[k].key != nullptr) k = (k + 1) & (slots - 1);
        ownSlots[k] = Seen{textAt[j], static_cast<int>(j)};
      }
      own = ownSlots.data();
      mask = slots - 1;
    }
    if (size > kScannedTexts) {
      size_t slots = 16;
      while (slots < 2 * n) slots *= 2;
      byContent.assign(slots, 0);
      for (size_t j = 0; j < n; ++j) {
        if (positionOfText(textCopy[j]) >= 0) continue;  // the first one answers
        size_t k = foldHash(textCopy[j]) & (slots - 1);
        while (byContent[k] != 0) k = (k + 1) & (slots - 1);
        byContent[k] = static_cast<int>(j) + 1;
      }
    }
    // Texts at base, base + 2^shift, ... in set order.
    if (n > 0) {
      const uintptr_t b = reinterpret_cast<uintptr_t>(textAt[0]);
      const uintptr_t step = n > 1 ? reinterpret_cast<uintptr_t>(textAt[1]) - b : 1;
      bool even = step != 0 && (step & (step - 1)) == 0;
      int s = 0;
      while (even && (uintptr_t{1} << s) < step) ++s;
      for (size_t j = 1; even && j < n; ++j) even = reinterpret_cast<uintptr_t>(textAt[j]) == b + (uintptr_t{j} << s);
      if (even) {
        spaced = n;
        base = b;
        shift = s;
        between = (uintptr_t{1} << s) - 1;
      }
    }
    return;
  }
  if (n == 0) return;
  bool counting = true;
  for (int j = 1; counting && j < size; ++j) counting = v->Integer(j) == static_cast<long long>(v->Integer(0)) + j;
  first = v->Integer(0);
  if (counting) {
    // Integers first, first + 1, ... in set order: no table at all.
    consecutive = n;
    return;
  }
  intAt.reserve(n);
  for (int j = 0; j < size; ++j) intAt.push_back(v->Integer(j));
  // By value, the first position of each.
  sparse.reserve(n);
  for (int j = 0; j < size; ++j) sparse.emplace_back(intAt[static_cast<size_t>(j)], j);
  std::sort(sparse.begin(), sparse.end());
  sparse.erase(std::unique(sparse.begin(), sparse.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               sparse.end());
  const long long lo = sparse.front().first, hi = sparse.back().first;
  // Sparse values (1, 1000, 10^6) keep the search alone.
  if (hi - lo >= 4 * static_cast<long long>(sparse.size()) + 64) {
    sparse.shrink_to_fit();
    first = 0;
    return;
  }
  first = static_cast<int>(lo);
  denseAt.assign(static_cast<size_t>(hi - lo + 1), -1);
  for (const auto& [value, position] : sparse) denseAt[static_cast<size_t>(value - lo)] = position;
  // The dense table answers every lookup.
  std::vector<std::pair<int, int>>().swap(sparse);
  dense = denseAt.data();
  denseSize = denseAt.size();
}

bool ZQ_Matrix::DimIndex::matches(const ZQ_SetValue& v) const {
  if (v.SetSize() != size || (v.ValueType() == KR_STRSET) != text) return false;
  for (int j = 0; j < size; ++j) {
    const size_t p = static_cast<size_t>(j);
    if (text ? v.String(j) != textAt[p] || textCopy[p] != v.String(j) : v.Integer(j) != intValue(p)) return false;
  }
  return true;
}

int ZQ_Matrix::DimIndex::positionOfInt(int value) const {
  const long long offset = static_cast<long long>(value) - first;
  if (consecutive != 0) return offset >= 0 && offset < static_cast<long long>(consecutive) ? static_cast<int>(offset) : -1;
  if (!denseAt.empty())
    return offset >= 0 && offset < static_cast<long long>(denseAt.size()) ? denseAt[static_cast<size_t>(offset)] : -1;
  auto it = std::lower_bound(sparse.begin(), sparse.end(), value,
                             [](const std::pair<int, int>& e, int v) { return e.first < v; });
  return it != sparse.end() && it->first == value ? it->second : -1;
}

int ZQ_Matrix::DimIndex::positionOfText(std::string_view key) const {
  if (byContent.empty()) {
    for (size_t p = 0; p < textCopy.size(); ++p)
      if (foldEqual(key, textCopy[p])) return static_cast<int>(p);
    return -1;
  }
  const size_t last = byContent.size() - 1;
  for (size_t k = foldHash(key) & last; byContent[k] != 0; k = (k + 1) & last) {
    const size_t p = static_cast<size_t>(byContent[k] - 1);
    if (foldEqual(key, textCopy[p])) return static_cast<int>(p);
  }
  return -1;
}

namespace {
// The latest index of each set some array is bound to, for the next array
// bound to it.  Reached only while arrays follow their sets (builds); it
// lives as long as the program, since arrays may go after static data.
std::unordered_map<const ZQ_Set*, void*>& latestIndex() {
  static auto* latest = new std::unordered_map<const ZQ_Set*, void*>();
  return *latest;
}
}  // namespace

ZQ_Matrix::DimIndex* ZQ_Matrix::holdIndex(const ZQ_Set* set) {
  // The index of no set (an unbound dimension) or of an empty one, which
  // holds no storage, is one for all: no value has a position in it.
  static DimIndex* const none = [] {
    auto* n = new DimIndex(nullptr);
    n->holders = 1;  // never let go
    return n;
  }();
  if (set == nullptr || set->v().SetSize() == 0) {
    ++none->holders;
    return none;
  }
  void*& latest = latestIndex()[set];
  auto* index = static_cast<DimIndex*>(latest);
  if (index != nullptr && index->matches(set->v())) {
    ++index->holders;
    return index;
  }
  // The set changed (or another set lives where one was): a new index,
  // and the old one stays with the arrays that still hold it.
  if (index != nullptr) index->set = nullptr;
  index = new DimIndex(&set->v());
  index->set = set;
  index->holders = 1;
  latest = index;
  return index;
}

void ZQ_Matrix::letGo(const Direct* direct) {
  auto* index = const_cast<DimIndex*>(static_cast<const DimIndex*>(direct));
  if (index == nullptr || --index->holders > 0) return;
  if (index->set != nullptr) latestIndex().erase(index->set);
  delete index;
}

void ZQ_Matrix::releaseIndex() {
  const size_t held = m_directDims;
  m_directDims = 0;
  for (size_t d = 0; d < held; ++d) {
    letGo(m_direct[d]);
    m_direct[d] = nullptr;
  }
}

ZQ_Matrix::ZQ_Matrix(int dims) : m_dimCount(static_cast<unsigned char>(std::clamp<int>(dims, 0, kMaxDims))) {}
ZQ_Matrix::ZQ_Matrix(const ZQ_Matrix& o) : ZQ_Type(o), m_dimCount(o.m_dimCount) {}

ZQ_Matrix& ZQ_Matrix::operator=(const ZQ_Matrix&) {
  // Elements belong to their own array; an assignment copies no structure.
  return *this;
}

ZQ_Matrix::~ZQ_Matrix() {
  for (size_t d = 0; d < m_dimCount; ++d)
    if (m_dims[d]) m_dims[d]->RemoveListener(this);
  releaseAll();
  releaseIndex();
}

void ZQ_Matrix::releaseAll() {
  // The keys of the elements that live on, while the index still gives them.
  const size_t count = static_cast<size_t>(ElementCount());
  std::vector<std::vector<ZQ_Index>> keys(count);
  std::vector<ZQ_Type*> old(count);
  for (size_t p = 0; p < count; ++p) {
    old[p] = ElementAt(static_cast<int>(p));
    if (old[p] != nullptr && old[p]->RefCount() > 1) keys[p] = KeyAt(static_cast<int>(p));
  }
  std::vector<ZQ_Type*>().swap(m_flat);
  delete m_placed;
  m_placed = nullptr;
  m_holdsContainers = false;
  for (size_t p = 0; p < old.size(); ++p) releaseElement(old[p], keys[p]);
}

void ZQ_Matrix::releaseElement(ZQ_Type* element, const std::vector<ZQ_Index>& key) const {
  if (element == nullptr) return;
  if (element->RefCount() > 1 && element->ViaArray() == this) {
    element->SetIdentity(element->Owner(), Name() + "(" + keyText(key, false) + ")");
    element->SetViaArray(const_cast<ZQ_Matrix*>(this));
  }
  element->Release();
}

std::vector<ZQ_Index> ZQ_Matrix::KeyAt(int position) const {
  std::vector<ZQ_Index> key(m_directDims);
  size_t flat = flatOf(static_cast<size_t>(position));
  for (size_t d = m_directDims; d-- > 0;) {
    const DimIndex& dim = *static_cast<const DimIndex*>(m_direct[d]);
    const size_t size = static_cast<size_t>(dim.size);
    const size_t p = size == 0 ? 0 : flat % size;
    flat = size == 0 ? 0 : flat / size;
    if (dim.text)
      key[d] = ZQ_Index::of(p < dim.textCopy.size() ? dim.textCopy[p].c_str() : "");
    else
      key[d] = ZQ_Index::of(p < size ? dim.intValue(p) : 0);
  }
  return key;
}

std::string ZQ_Matrix::ElementName(int position, const ZQ_Containable* element) const {
  if (position < 0 || position >= ElementCount()) return {};
  if (ElementAt(position) != element) return {};
  return Name() + "(" + keyText(KeyAt(position), false) + ")";
}

void ZQ_BASE_I::SetDim(ZQ_Set& set) { BindDims({&set}); }
void ZQ_BASE_S::SetDim(ZQ_Set& set) { BindDims({&set}); }

void ZQ_Matrix::BindDims(std::vector<ZQ_Set*> sets) {
  if (sets.size() != m_dimCount) return;
  for (size_t d = 0; d < m_dimCount; ++d)
    if (m_dims[d]) m_dims[d]->RemoveListener(this);
  for (size_t d = 0; d < m_dimCount; ++d) m_dims[d] = sets[d];
  for (size_t d = 0; d < m_dimCount; ++d)
    if (m_dims[d]) m_dims[d]->AddListener(this);
  NewElements();
}

void ZQ_Matrix::SetDestroyed(ZQ_Set& set) {
  for (size_t d = 0; d < m_dimCount; ++d)
    if (m_dims[d] == &set) m_dims[d] = nullptr;
  // An index set that goes away takes the elements with it, and the
  // positions that point into its storage.
  releaseAll();
  releaseIndex();
}

int ZQ_Matrix::PositionOf(int d, int value) const {
  return static_cast<const DimIndex*>(m_direct[d])->positionOfInt(value);
}

int ZQ_Matrix::PositionOf(int d, const char* value) const {
  const DimIndex& dim = *static_cast<const DimIndex*>(m_direct[d]);
  const std::string_view text(value ? value : "");
  Seen* seen = dim.foreign.empty() || !value ? nullptr : &dim.foreign[slotOf(value, dim.foreign.size() - 1)];
  // A key seen at this address before: its text still decides.
  if (seen && seen->key == value && foldEqual(text, dim.textCopy[static_cast<size_t>(seen->position)]))
    return seen->position;
  const int p = dim.positionOfText(text);
  if (p >= 0 && seen) *seen = Seen{value, p};
  return p;
}

ZQ_Type* ZQ_Matrix::AtPositions(const int* positions) const {
  size_t flat = 0;
  for (size_t d = 0; d < m_directDims; ++d)
    flat = flat * static_cast<size_t>(m_direct[d]->size) + static_cast<size_t>(positions[d]);
  return flat < m_flat.size() ? m_flat[flat] : nullptr;
}

ZQ_Type* ZQ_Matrix::FindKey(const std::vector<ZQ_Index>& key) const {
  if (key.size() != m_directDims || key.empty()) return nullptr;
  std::vector<int> positions(key.size());
  for (size_t d = 0; d < key.size(); ++d) {
    positions[d] = key[d].isText ? PositionOf(static_cast<int>(d), key[d].s.c_str())
                                 : PositionOf(static_cast<int>(d), key[d].i);
    if (positions[d] < 0) return nullptr;
  }
  return AtPositions(positions.data());
}

int ZQ_Matrix::NewElements() {
  // The wanted keys: every combination of the sets' elements, first index
  // slowest.  An unbound position means no elements yet.
  std::vector<std::vector<ZQ_Index>> keys(m_dimCount == 0 ? 0 : 1);
  for (size_t d = 0; d < m_dimCount; ++d) {
    const ZQ_Set* s = m_dims[d];
    if (s == nullptr) {
      keys.clear();
      break;
    }
    const ZQ_SetValue& v = s->v();
    bool text = v.ValueType() == KR_STRSET;
    std::vector<std::vector<ZQ_Index>> next;
    for (const auto& k : keys)
      for (int j = 0; j < v.SetSize(); ++j) {
        auto nk = k;
        nk.push_back(text ? ZQ_Index::of(v.String(j)) : ZQ_Index::of(v.Integer(j)));
        next.push_back(std::move(nk));
      }
    keys.swap(next);
  }
  // The elements there are, by their keys in the index as it stands.
  std::map<std::string, std::pair<ZQ_Type*, std::vector<ZQ_Index>>> old;
  for (int p = 0; p < ElementCount(); ++p) {
    std::vector<ZQ_Index> key = KeyAt(p);
    std::string text = keyText(key, true);
    old.emplace(std::move(text), std::make_pair(ElementAt(p), std::move(key)));
  }
  // The position of every index value, per dimension: the index the set's
  // other arrays hold where it is that of the set as it stands.
  const Direct* held[kMaxDims] = {};
  size_t combinations = m_dimCount == 0 ? 0 : 1;
  for (size_t d = 0; d < m_dimCount; ++d) {
    held[d] = holdIndex(m_dims[d]);
    combinations *= static_cast<size_t>(held[d]->size);
  }
  releaseIndex();
  for (size_t d = 0; d < m_dimCount; ++d) m_direct[d] = held[d];
  m_directDims = m_dimCount;
  // As many entries as keys, and no room beyond.
  std::vector<ZQ_Type*>(keys.empty() ? 0 : combinations, nullptr).swap(m_flat);
  delete m_placed;
  m_placed = nullptr;
  m_holdsContainers = false;
  int made = 0;
  int placed = 0;
  for (size_t flat = 0; flat < keys.size(); ++flat) {
    std::string t = keyText(keys[flat], true);
    auto it = old.find(t);
    ZQ_Type* element = nullptr;
    if (it != old.end()) {
      element = it->second.first;
      old.erase(it);
    } else {
      element = NewElement();
      if (element == nullptr) {
        if (m_placed == nullptr) {
          m_placed = new std::vector<size_t>();
          for (size_t f = 0; f < flat; ++f) m_placed->push_back(f);
        }
        continue;
      }
      if (element->RefCount() == 0) element->AddRef();
      element->SetIdentity(dynamic_cast<ZQ_Container*>(Owner()));
      // Elements of a port array take the array's port settings.
      element->SetDirection(Direction());
      if (HostPortTypeCode() >= 0) element->HostPortType(HostPortTypeCode());
      if (!m_toBeExported) element->UnsetIsToBeExported();
      ++made;
    }
    // Its name follows from its place (ElementName).
    element->SetViaArray(this, placed++);
    m_flat[flat] = element;
    if (element->Kind() == ZQ_Kind::Container) m_holdsContainers = true;
    if (m_placed != nullptr) m_placed->push_back(flat);
  }
  for (auto& e : old) releaseElement(e.second.first, e.second.second);
  return made;
}

int ZQ_Matrix::PortCount(bool) const {
  int n = 0;
  for (int p = 0; p < ElementCount(); ++p)
    if (dynamic_cast<ZQ_PortType*>(ElementAt(p))) ++n;
  return n;
}

ZQ_Type* ZQ_Matrix::GetPort(int& index, bool) const {
  for (int p = 0; p < ElementCount(); ++p) {
    if (!dynamic_cast<ZQ_PortType*>(ElementAt(p))) continue;
    if (index == 0) return ElementAt(p);
    --index;
  }
  return nullptr;
}

void ZQ_Matrix::ResetAssignmentLevels() {
  for (int p = 0; p < ElementCount(); ++p)
    if (ZQ_Type* e = ElementAt(p)) e->ResetAssignmentLevels();
}

// --- component list ---------------------------------------------------------------

ZQ_ComponentListOptionArray::ZQ_ComponentListOptionArray() = default;
ZQ_ComponentListOptionArray::ZQ_ComponentListOptionArray(const ZQ_ComponentListOptionArray& o) =
    default;
ZQ_ComponentListOptionArray& ZQ_ComponentListOptionArray::operator=(
    const ZQ_ComponentListOptionArray& o) = default;
ZQ_ComponentListOptionArray::~ZQ_ComponentListOptionArray() = default;

const ZQ_ComponentListOption& ZQ_ComponentListOptionArray::operator()(const char* name) const {
  static const ZQ_ComponentListOption none;
  auto it = m_options.find(zek::UpperCase(name ? name : ""));
  return it == m_options.end() ? none : it->second;
}

void ZQ_ComponentListOptionArray::Set(const char* name, const KRValue& value) {
  ZQ_ComponentListOption& o = m_options[zek::UpperCase(name ? name : "")];
  o.m_value = ZQ_SetValue(KR_ARRAY);
  o.m_value += value;
}

void ZQ_COMPONENTLIST::CopyFrom(const ZQ_COMPONENTLIST& o) {
  Components.SetSetValue(o.Components.v());
  OPTIONS = o.OPTIONS;
}

ZQ_COMPONENTLISTNAME::ZQ_COMPONENTLISTNAME(bool) {}
ZQ_COMPONENTLISTNAME::~ZQ_COMPONENTLISTNAME() = default;

ZQ_COMPONENTLISTNAME::ZQ_COMPONENTLISTNAME(const ZQ_COMPONENTLISTNAME& o)
    : ZQ_Type(o), m_shared(o.m_shared) {
  m_own.CopyFrom(o.m_own);
}

ZQ_COMPONENTLISTNAME& ZQ_COMPONENTLISTNAME::operator=(const ZQ_COMPONENTLISTNAME& o) {
  if (this != &o) {
    m_own.CopyFrom(o.m_own);
    m_shared = o.m_shared;
  }
  return *this;
}

int ZQ_COMPONENTLISTNAME::Assign(ZQ_Value* value) {
  if (value == nullptr || value->value().ValueType() != KR_TEXT) return -1;
  zek::record([&] { return "Assign(" + PathName() + ", " + value->describe() + ")"; });
  if (!m_mark.accept(*value)) return 1;
  m_listName = value->value().String();
  return 0;
}

namespace zek {
namespace {
const KRValue* g_propertyComponents = nullptr;
}
const KRValue* PropertyComponents() { return g_propertyComponents; }
}  // namespace zek

void ZQ_COMPONENTLISTNAME::BeginPropertiesCall() {
  ++m_propertiesCalls;
  ++m_openPropertiesCalls;
  zek::g_propertyComponents = &(**this).Components.v();
}

int ZQ_COMPONENTLISTNAME::CallPlaces(const void** out, int capacity) const {
  const void* fields[] = {&m_shared, &m_propertiesCalls};
  int n = 0;
  for (const void* p : fields)
    if (n < capacity) out[n++] = p;
  return n;
}

void ZQ_COMPONENTLISTNAME::EndPropertiesCall() {
  if (m_openPropertiesCalls > 0) --m_openPropertiesCalls;
  if (m_openPropertiesCalls == 0) zek::g_propertyComponents = nullptr;
}
