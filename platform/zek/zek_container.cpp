#include "zek_container.h"

#include <algorithm>
#include <cctype>

#include "zek_record.h"

int ZQ_ModelType::m_stLastGroup = 0;

// --- container ----------------------------------------------------------------

// Out of line, so the members' storage goes back to the runtime's
// allocator whichever library destroys the object.
ZQ_Container::ZQ_Container() = default;
ZQ_Container::ZQ_Container(const ZQ_Container& o) : ZQ_Type(o) {}
ZQ_Container::~ZQ_Container() = default;

ZQ_Type* ZQ_Container::FindProperty(const char* name) const {
  for (ZQ_Type* p : m_properties)
    if (KRValue::CompareCI(p->Name().c_str(), name) == 0) return p;
  return nullptr;
}

void ZQ_Container::RegisterProperty(ZQ_Type* member) {
  for (ZQ_Type* p : m_properties)
    if (p == member) return;
  m_properties.push_back(member);
}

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

ZQ_Matrix::ZQ_Matrix(int dims) : m_dims(dims, nullptr) {}
ZQ_Matrix::ZQ_Matrix(const ZQ_Matrix& o) : ZQ_Type(o), m_dims(o.m_dims.size(), nullptr) {}

ZQ_Matrix& ZQ_Matrix::operator=(const ZQ_Matrix&) {
  // Elements belong to their own array; an assignment copies no structure.
  return *this;
}

ZQ_Matrix::~ZQ_Matrix() {
  for (ZQ_Set* s : m_dims)
    if (s) s->RemoveListener(this);
  releaseAll();
}

void ZQ_Matrix::releaseAll() {
  // The keys of the elements that live on, while the index still gives them.
  std::vector<std::vector<ZQ_Index>> keys(m_elements.size());
  for (size_t p = 0; p < m_elements.size(); ++p)
    if (m_elements[p].element != nullptr && m_elements[p].element->RefCount() > 1)
      keys[p] = KeyAt(static_cast<int>(p));
  std::vector<Entry> old;
  old.swap(m_elements);
  m_flat.assign(m_flat.size(), nullptr);
  for (size_t p = 0; p < old.size(); ++p) releaseElement(old[p].element, keys[p]);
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
  std::vector<ZQ_Index> key(m_index.size());
  size_t flat = m_elements[static_cast<size_t>(position)].flat;
  for (size_t d = m_index.size(); d-- > 0;) {
    const DimIndex& dim = m_index[d];
    const size_t size = static_cast<size_t>(dim.size);
    const size_t p = size == 0 ? 0 : flat % size;
    flat = size == 0 ? 0 : flat / size;
    if (dim.text)
      key[d] = ZQ_Index::of(p < dim.textCopy.size() ? dim.textCopy[p].c_str() : "");
    else
      key[d] = ZQ_Index::of(p < dim.intAt.size() ? dim.intAt[p] : 0);
  }
  return key;
}

std::string ZQ_Matrix::ElementName(int position, const ZQ_Containable* element) const {
  if (position < 0 || static_cast<size_t>(position) >= m_elements.size()) return {};
  if (m_elements[static_cast<size_t>(position)].element != element) return {};
  return Name() + "(" + keyText(KeyAt(position), false) + ")";
}

void ZQ_BASE_I::SetDim(ZQ_Set& set) { BindDims({&set}); }
void ZQ_BASE_S::SetDim(ZQ_Set& set) { BindDims({&set}); }

void ZQ_Matrix::BindDims(std::vector<ZQ_Set*> sets) {
  if (sets.size() != m_dims.size()) return;
  for (ZQ_Set* s : m_dims)
    if (s) s->RemoveListener(this);
  m_dims = sets;
  for (ZQ_Set* s : m_dims)
    if (s) s->AddListener(this);
  NewElements();
}

void ZQ_Matrix::SetDestroyed(ZQ_Set& set) {
  for (ZQ_Set*& s : m_dims)
    if (s == &set) s = nullptr;
  // An index set that goes away takes the elements with it, and the
  // positions that point into its storage.
  releaseAll();
  m_index.clear();
  m_directDims = 0;
}

size_t ZQ_Matrix::FoldHash::operator()(std::string_view s) const {
  size_t h = 1469598103934665603ull;
  for (char c : s) h = (h ^ static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)))) * 1099511628211ull;
  return h;
}

bool ZQ_Matrix::FoldEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (std::toupper(static_cast<unsigned char>(a[k])) != std::toupper(static_cast<unsigned char>(b[k])))
      return false;
  return true;
}

int ZQ_Matrix::PositionOf(int d, int value) const {
  const DimIndex& dim = m_index[d];
  if (!dim.dense.empty()) {
    const long long offset = static_cast<long long>(value) - dim.first;
    return offset >= 0 && offset < static_cast<long long>(dim.dense.size()) ? dim.dense[static_cast<size_t>(offset)]
                                                                              : -1;
  }
  const auto& ints = dim.ints;
  auto it = ints.find(value);
  return it == ints.end() ? -1 : it->second;
}

int ZQ_Matrix::PositionOf(int d, const char* value) const {
  const DimIndex& dim = m_index[d];
  const std::string_view text(value ? value : "");
  Seen* seen = dim.foreign.empty() || !value ? nullptr : &dim.foreign[slotOf(value, dim.foreign.size() - 1)];
  // A key seen at this address before: its text still decides.
  if (seen && seen->key == value && FoldEqual()(text, dim.textAt[static_cast<size_t>(seen->position)]))
    return seen->position;
  auto it = dim.texts.find(text);
  if (it == dim.texts.end()) return -1;
  if (seen) *seen = Seen{value, it->second};
  return it->second;
}

ZQ_Type* ZQ_Matrix::AtPositions(const int* positions) const {
  size_t flat = 0;
  for (size_t d = 0; d < m_index.size(); ++d) flat = flat * m_index[d].size + positions[d];
  return flat < m_flat.size() ? m_flat[flat] : nullptr;
}

ZQ_Type* ZQ_Matrix::FindKey(const std::vector<ZQ_Index>& key) const {
  if (key.size() != m_index.size() || key.empty()) return nullptr;
  std::vector<int> positions(key.size());
  for (size_t d = 0; d < key.size(); ++d) {
    positions[d] = key[d].isText ? PositionOf(static_cast<int>(d), key[d].s.c_str())
                                 : PositionOf(static_cast<int>(d), key[d].i);
    if (positions[d] < 0) return nullptr;
  }
  return AtPositions(positions.data());
}

void ZQ_Matrix::indexDirectly(DimIndex& dim) {
  if (!dim.textAt.empty()) {
    size_t slots = 16;
    while (slots < 4 * dim.textAt.size()) slots *= 2;
    dim.own.assign(slots, Seen{});
    dim.foreign.assign(slots, Seen{});
    for (size_t j = 0; j < dim.textAt.size(); ++j) {
      size_t k = slotOf(dim.textAt[j], slots - 1);
      while (dim.own[k].key != nullptr) k = (k + 1) & (slots - 1);
      dim.own[k] = Seen{dim.textAt[j], static_cast<int>(j)};
    }
  }
  if (dim.ints.empty()) return;
  long long lo = dim.ints.begin()->first, hi = lo;
  for (const auto& [value, position] : dim.ints) {
    lo = std::min<long long>(lo, value);
    hi = std::max<long long>(hi, value);
  }
  // Sparse values (1, 1000, 10^6) keep the hash alone.
  if (hi - lo >= 4 * static_cast<long long>(dim.ints.size()) + 64) return;
  dim.first = static_cast<int>(lo);
  dim.dense.assign(static_cast<size_t>(hi - lo + 1), -1);
  for (const auto& [value, position] : dim.ints) dim.dense[static_cast<size_t>(value - lo)] = position;
  // The dense table answers every lookup: the hash goes.
  std::unordered_map<int, int>().swap(dim.ints);
}

ZQ_Matrix::Direct ZQ_Matrix::directOf(const DimIndex& dim) {
  Direct d;
  d.size = dim.size;
  d.first = dim.first;
  if (!dim.dense.empty()) {
    d.dense = dim.dense.data();
    d.denseSize = dim.dense.size();
  }
  if (!dim.own.empty()) {
    d.own = dim.own.data();
    d.mask = dim.own.size() - 1;
  }
  // Integers first, first + 1, ... in set order.
  bool consecutive = !dim.dense.empty() && dim.dense.size() == static_cast<size_t>(dim.size);
  for (size_t j = 0; consecutive && j < dim.dense.size(); ++j) consecutive = dim.dense[j] == static_cast<int>(j);
  if (consecutive) d.consecutive = static_cast<unsigned long long>(dim.size);
  // Texts at base, base + 2^shift, ... in set order.
  const auto& at = dim.textAt;
  if (!at.empty()) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(at[0]);
    const uintptr_t step = at.size() > 1 ? reinterpret_cast<uintptr_t>(at[1]) - base : 1;
    bool spaced = step != 0 && (step & (step - 1)) == 0;
    int shift = 0;
    while (spaced && (uintptr_t{1} << shift) < step) ++shift;
    for (size_t j = 1; spaced && j < at.size(); ++j)
      spaced = reinterpret_cast<uintptr_t>(at[j]) == base + (uintptr_t{j} << shift);
    if (spaced) {
      d.spaced = at.size();
      d.base = base;
      d.shift = shift;
      d.between = (uintptr_t{1} << shift) - 1;
    }
  }
  return d;
}

int ZQ_Matrix::NewElements() {
  // The wanted keys: every combination of the sets' elements, first index
  // slowest.  An unbound position means no elements yet.
  std::vector<std::vector<ZQ_Index>> keys(m_dims.empty() ? 0 : 1);
  for (ZQ_Set* s : m_dims) {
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
  for (size_t p = 0; p < m_elements.size(); ++p) {
    std::vector<ZQ_Index> key = KeyAt(static_cast<int>(p));
    std::string text = keyText(key, true);
    old.emplace(std::move(text), std::make_pair(m_elements[p].element, std::move(key)));
  }
  // As many entries as keys, and no room beyond (a long array's growth by
  // doubling left up to half of it unused).
  std::vector<Entry>().swap(m_elements);
  m_elements.reserve(keys.size());
  // The position of every index value, per dimension.
  m_index.assign(m_dims.size(), DimIndex());
  size_t combinations = m_dims.empty() ? 0 : 1;
  for (size_t d = 0; d < m_dims.size(); ++d) {
    DimIndex& dim = m_index[d];
    if (m_dims[d] != nullptr) {
      const ZQ_SetValue& v = m_dims[d]->v();
      dim.size = v.SetSize();
      dim.text = v.ValueType() == KR_STRSET;
      if (dim.text) {
        dim.textAt.reserve(static_cast<size_t>(dim.size));
        dim.textCopy.reserve(static_cast<size_t>(dim.size));
      } else {
        dim.intAt.reserve(static_cast<size_t>(dim.size));
      }
      for (int j = 0; j < dim.size; ++j) {
        if (dim.text) {
          dim.texts.emplace(v.String(j), j);
          dim.textAt.push_back(v.String(j));
          dim.textCopy.emplace_back(v.String(j));
        } else {
          dim.ints.emplace(v.Integer(j), j);
          dim.intAt.push_back(v.Integer(j));
        }
      }
      indexDirectly(dim);
    }
    combinations *= static_cast<size_t>(dim.size);
  }
  m_directDims = m_index.size() <= kMaxDims ? m_index.size() : 0;
  for (size_t d = 0; d < m_directDims; ++d) m_direct[d] = directOf(m_index[d]);
  m_flat.assign(keys.empty() ? 0 : combinations, nullptr);
  m_creationFailed = false;
  int made = 0;
  size_t failedSoFar = 0;
  for (auto& k : keys) {
    std::string t = keyText(k, true);
    auto it = old.find(t);
    ZQ_Type* element = nullptr;
    if (it != old.end()) {
      element = it->second.first;
      old.erase(it);
    } else {
      element = NewElement();
      if (element == nullptr) {
        m_creationFailed = true;
        ++failedSoFar;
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
    element->SetViaArray(this, static_cast<int>(m_elements.size()));
    const size_t flat = m_elements.size() + failedSoFar;
    m_flat[flat] = element;
    m_elements.push_back(Entry{element, flat});
  }
  for (auto& e : old) releaseElement(e.second.first, e.second.second);
  return made;
}

int ZQ_Matrix::PortCount(bool) const {
  int n = 0;
  for (const auto& e : m_elements)
    if (dynamic_cast<ZQ_PortType*>(e.element)) ++n;
  return n;
}

ZQ_Type* ZQ_Matrix::GetPort(int& index, bool) const {
  for (const auto& e : m_elements) {
    if (!dynamic_cast<ZQ_PortType*>(e.element)) continue;
    if (index == 0) return e.element;
    --index;
  }
  return nullptr;
}

void ZQ_Matrix::ResetAssignmentLevels() {
  for (auto& e : m_elements)
    if (e.element) e.element->ResetAssignmentLevels();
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

void ZQ_COMPONENTLISTNAME::EndPropertiesCall() {
  if (m_openPropertiesCalls > 0) --m_openPropertiesCalls;
  if (m_openPropertiesCalls == 0) zek::g_propertyComponents = nullptr;
}
