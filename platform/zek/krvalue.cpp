#include "krvalue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zek_case.h"

namespace {

int foldCompare(const char* a, const char* b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  for (;; ++a, ++b) {
    int ca = static_cast<unsigned char>(zek::LowerAscii(*a));
    int cb = static_cast<unsigned char>(zek::LowerAscii(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

// Splits a text of quote-terminated entries.  A trailing entry without its
// quote still counts, so a hand-written "A\"B" reads as {A, B}.
std::vector<std::string> splitEntries(const char* text) {
  std::vector<std::string> out;
  if (text == nullptr) return out;
  std::string cur;
  bool any = false;
  for (const char* p = text; *p; ++p) {
    if (*p == '"') {
      out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += *p;
      any = true;
    }
  }
  if (any) out.push_back(cur);
  return out;
}

}  // namespace

KRValue::KRValue(const KRValue& other) = default;
KRValue::KRValue(KRValue&& other) noexcept = default;
KRValue& KRValue::operator=(const KRValue& other) = default;
KRValue& KRValue::operator=(KRValue&& other) noexcept = default;
KRValue::~KRValue() = default;

KRValue::KRValue(int i) : m_type(KR_INTEGER), m_int(i), m_real(i) {}
KRValue::KRValue(double x) : m_type(KR_REAL), m_real(x) {}
KRValue::KRValue(bool b) : m_type(KR_LOGICAL), m_int(b ? 1 : 0), m_real(b ? 1 : 0) {}
KRValue::KRValue(const char* text) : m_type(KR_TEXT), m_text(text ? text : "") {}

int KRValue::Integer() const {
  switch (m_type) {
    case KR_INTEGER:
    case KR_LOGICAL: return m_int;
    case KR_TEXT: return std::atoi(m_text.c_str());
    default: return 0;
  }
}

double KRValue::Real() const {
  switch (m_type) {
    case KR_INTEGER:
    case KR_LOGICAL:
    case KR_REAL: return m_real;
    case KR_TEXT: return std::atof(m_text.c_str());
    default: return 0.0;
  }
}

bool KRValue::Logical() const { return m_type == KR_LOGICAL ? m_int != 0 : Integer() != 0; }

const char* KRValue::String() const { return m_type == KR_TEXT ? m_text.c_str() : ""; }

int KRValue::integerOfText(int index) const {
  if (m_type == KR_STRSET && index >= 0 && index < static_cast<int>(m_strs.size()))
    return std::atoi(m_strs[index].c_str());
  return 0;
}

void KRValue::Clear(int type) {
  unsigned short keep = IsSet() ? m_type : static_cast<unsigned short>(KR_EMPTY);
  m_int = 0;
  m_real = 0.0;
  m_text.clear();
  m_ints.clear();
  m_strs.clear();
  m_type = type == 0 ? keep : static_cast<unsigned short>(type);
}

void KRValue::becomeSet(unsigned short setType) {
  if (m_type == setType) return;
  // A scalar turns into the one-element set of itself; an untyped empty set
  // simply takes the type.
  if (m_type == KR_INTEGER) {
    m_ints = {m_int};
  } else if (m_type == KR_TEXT) {
    m_strs = {m_text};
  }
  m_type = setType;
}

void KRValue::AddInteger(int value) {
  if (m_type != KR_INTSET) becomeSet(KR_INTSET);
  for (int v : m_ints)
    if (v == value) return;
  m_ints.push_back(value);
}

void KRValue::AddString(const char* text) {
  if (m_type != KR_STRSET) becomeSet(KR_STRSET);
  for (const auto& s : m_strs)
    if (foldCompare(s.c_str(), text) == 0) return;
  m_strs.emplace_back(text ? text : "");
}

namespace {
// The elements of a value seen as a set (a scalar is its one-element set).
struct Elements {
  bool texts = false;
  std::vector<int> ints;
  std::vector<std::string> strs;
};
Elements elementsOf(const KRValue& v) {
  Elements e;
  unsigned short t = v.ValueType();
  if (t == KR_TEXT) {
    e.texts = true;
    e.strs.emplace_back(v.String());
  } else if (t == KR_INTEGER) {
    e.ints.push_back(v.Integer());
  } else if (t == KR_STRSET) {
    e.texts = true;
    for (int i = 0; i < v.SetSize(); ++i) e.strs.emplace_back(v.String(i));
  } else if (t == KR_INTSET) {
    for (int i = 0; i < v.SetSize(); ++i) e.ints.push_back(v.Integer(i));
  }
  return e;
}
}  // namespace

KRValue& KRValue::operator+=(const KRValue& other) {
  Elements e = elementsOf(other);
  if (e.texts) {
    if (m_type != KR_STRSET) becomeSet(KR_STRSET);
    for (const auto& s : e.strs) AddString(s.c_str());
  } else if (other.ValueType() == KR_INTSET || other.ValueType() == KR_INTEGER) {
    if (m_type != KR_INTSET) becomeSet(KR_INTSET);
    // A set's elements are distinct already: into an empty set they go as
    // they are (a set copied element by element, each checked against all
    // before it, costs the square of its size).
    if (m_ints.empty() && other.ValueType() == KR_INTSET)
      m_ints = std::move(e.ints);
    else
      for (int v : e.ints) AddInteger(v);
  } else if (!IsSet()) {
    becomeSet(KR_ARRAY);
  }
  return *this;
}

KRValue& KRValue::operator-=(const KRValue& other) {
  if (!IsSet()) becomeSet(other.ValueType() == KR_TEXT || other.ValueType() == KR_STRSET
                              ? KR_STRSET
                              : KR_INTSET);
  Elements e = elementsOf(other);
  if (m_type == KR_STRSET) {
    std::vector<std::string> kept;
    for (const auto& s : m_strs) {
      bool drop = false;
      for (const auto& o : e.strs) drop = drop || foldCompare(s.c_str(), o.c_str()) == 0;
      if (!drop) kept.push_back(s);
    }
    m_strs.swap(kept);
  } else if (m_type == KR_INTSET) {
    std::vector<int> kept;
    for (int v : m_ints) {
      bool drop = false;
      for (int o : e.ints) drop = drop || v == o;
      if (!drop) kept.push_back(v);
    }
    m_ints.swap(kept);
  }
  return *this;
}

KRValue& KRValue::operator-=(const char* name) { return *this -= KRValue(name); }

KRValue& KRValue::operator*=(const KRValue& other) {
  Elements e = elementsOf(other);
  if (!IsSet()) becomeSet(e.texts ? KR_STRSET : KR_INTSET);
  if (m_type == KR_STRSET) {
    std::vector<std::string> kept;
    for (const auto& s : m_strs)
      for (const auto& o : e.strs)
        if (foldCompare(s.c_str(), o.c_str()) == 0) {
          kept.push_back(s);
          break;
        }
    m_strs.swap(kept);
  } else if (m_type == KR_INTSET) {
    std::vector<int> kept;
    for (int v : m_ints)
      for (int o : e.ints)
        if (v == o) {
          kept.push_back(v);
          break;
        }
    m_ints.swap(kept);
  }
  return *this;
}

int KRValue::operator>=(const char* text) const {
  if (m_type == KR_STRSET) {
    for (const auto& s : m_strs)
      if (foldCompare(s.c_str(), text) == 0) return 1;
    return 0;
  }
  if (m_type == KR_TEXT) return foldCompare(m_text.c_str(), text) == 0 ? 1 : 0;
  return 0;
}

int KRValue::operator>=(int value) const {
  if (m_type == KR_INTSET) {
    for (int v : m_ints)
      if (v == value) return 1;
    return 0;
  }
  if (m_type == KR_INTEGER) return m_int == value ? 1 : 0;
  return 0;
}

bool KRValue::operator==(const KRValue& o) const {
  if (IsSet() && o.IsSet()) {
    // Sets are equal when they hold the same elements (order aside); two
    // empty sets are equal whatever their type.
    if (SetSize() != o.SetSize()) return false;
    if (SetSize() == 0) return true;
    if (m_type != o.m_type) return false;
    if (m_type == KR_STRSET) {
      for (const auto& s : m_strs)
        if (!(o >= s.c_str())) return false;
      return true;
    }
    for (int v : m_ints)
      if (!(o >= v)) return false;
    return true;
  }
  if (m_type != o.m_type) return false;
  switch (m_type) {
    case KR_EMPTY: return true;
    case KR_TEXT: return m_text == o.m_text;
    case KR_REAL: return m_real == o.m_real;
    default: return m_int == o.m_int;
  }
}

int KRValue::CompareCI(const char* a, const char* b) { return foldCompare(a, b); }

std::string KRValue::Text() const {
  switch (m_type) {
    case KR_EMPTY: return "";
    case KR_LOGICAL: return m_int ? "True" : "False";
    case KR_INTEGER: return std::to_string(m_int);
    case KR_REAL: {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g", m_real);
      return buf;
    }
    case KR_TEXT: return m_text;
    default: break;
  }
  std::string out;
  if (m_type == KR_STRSET) {
    for (const auto& s : m_strs) out += s + "\"";
  } else {
    for (int v : m_ints) out += std::to_string(v) + "\"";
  }
  return out;
}

ZQ_SetValue::ZQ_SetValue(unsigned short type) {
  m_type = static_cast<unsigned short>(type | KR_ARRAY);
}

ZQ_SetValue::ZQ_SetValue(const char* name) {
  m_type = KR_ARRAY;
  AddString(name);
}

ZQ_SetValue::ZQ_SetValue(const KRValue& other) : KRValue() {
  m_type = KR_ARRAY;
  *this = other;
}

ZQ_SetValue& ZQ_SetValue::operator=(const KRValue& other) {
  if (this == &other) return *this;
  Clear(KR_ARRAY);
  *this += other;
  return *this;
}

ZQ_IntSetValue::ZQ_IntSetValue(int first, int last) : ZQ_SetValue(KR_INTSET) {
  // Built with a long counter so a range that ends at INT_MAX terminates;
  // its elements are distinct by construction.
  if (last >= first) m_ints.reserve(static_cast<size_t>(static_cast<long long>(last) - first + 1));
  for (long long i = first; i <= last; ++i) m_ints.push_back(static_cast<int>(i));
}

ZQ_IntSetValue::ZQ_IntSetValue(const char* text) : ZQ_SetValue(KR_INTSET) {
  bool havePrev = false;
  int prev = 0;
  for (const auto& entry : splitEntries(text)) {
    if (!entry.empty() && entry[0] == ':' && havePrev) {
      int last = std::atoi(entry.c_str() + 1);
      for (long long i = static_cast<long long>(prev) + 1; i <= last; ++i)
        AddInteger(static_cast<int>(i));
      havePrev = false;
      continue;
    }
    prev = std::atoi(entry.c_str());
    AddInteger(prev);
    havePrev = true;
  }
}

ZQ_StrSetValue::ZQ_StrSetValue(const char* text) : ZQ_SetValue(KR_STRSET) {
  for (const auto& entry : splitEntries(text)) AddString(entry.c_str());
}

ZQ_StrSetValue::ZQ_StrSetValue(const ZQ_SetValue& other) : ZQ_SetValue(KR_STRSET) {
  *this += other;
  m_type = KR_STRSET;
}
