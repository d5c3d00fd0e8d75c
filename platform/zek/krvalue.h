// Values of the host: scalars, texts and sets.
//
// A KRValue is a tagged value.  Its type code (ValueType) is one of the
// KR_* codes below; the bit KR_ARRAY marks an array, which is how every set
// is held: an ordered list of integers or of texts without repeats.  Texts in
// sets are compared without regard to case ("Vapor" is a member of a set that
// holds "VAPOR"), and set arithmetic keeps the left operand's order, adding
// new elements of the right operand after it.
//
// Text forms, used by the set-value constructors and by Text():
//  - a string set is its entries, each followed by a double quote:
//      A"B C"D"       is {"A", "B C", "D"}
//  - an integer set is its entries the same way; an entry ":n" extends the
//    entry before it into a range:
//      1":4"7"        is {1, 2, 3, 4, 7}
#pragma once
#include <string>
#include <vector>

enum : unsigned short {
  KR_EMPTY = 0,
  KR_LOGICAL = 1,
  KR_INTEGER = 2,
  KR_REAL = 3,
  KR_TEXT = 5,
  KR_ARRAY = 8,
  KR_INTSET = KR_ARRAY | KR_INTEGER,   // 10
  KR_STRSET = KR_ARRAY | KR_TEXT,      // 13
};

class KRValue {
 public:
  KRValue() = default;
  // Copies, moves and destruction happen in the runtime, out of line: a
  // value made here and dropped in a library (or the other way round)
  // then gives its storage back to the allocator that made it, whatever
  // operator new the library uses for its own code.
  KRValue(const KRValue& other);
  KRValue(KRValue&& other) noexcept;
  KRValue& operator=(const KRValue& other);
  KRValue& operator=(KRValue&& other) noexcept;
  ~KRValue();
  explicit KRValue(int i);
  explicit KRValue(double x);
  explicit KRValue(bool b);
  explicit KRValue(const char* text);

  unsigned short ValueType() const { return m_type; }
  bool IsSet() const { return (m_type & KR_ARRAY) != 0; }

  // Scalar readers; a reader of another kind converts where that makes sense
  // (an integer reads as a real, a text as its decimal integer) and gives 0
  // or "" otherwise.
  int Integer() const;
  double Real() const;
  bool Logical() const;
  const char* String() const;

  // Sets: number of elements and element readers (0 or "" out of range).
  // Inline: a walk of a set in the equations reads one element per step.
  int SetSize() const {
    if (!IsSet()) return 0;
    return static_cast<int>((m_type & KR_TEXT) == KR_TEXT ? m_strs.size() : m_ints.size());
  }
  int Integer(int index) const {
    if (m_type == KR_INTSET && static_cast<size_t>(index) < m_ints.size()) return m_ints[static_cast<size_t>(index)];
    return integerOfText(index);
  }
  const char* String(int index) const {
    if (m_type == KR_STRSET && static_cast<size_t>(index) < m_strs.size()) return m_strs[static_cast<size_t>(index)].c_str();
    return "";
  }

  // Empties the value.  With type 0 a set keeps its set type (so that an
  // emptied string set still reads as a string set); any other type code
  // replaces it.
  void Clear(int type);

  // Set arithmetic in place.  A scalar operand counts as the one-element set
  // of its value; an empty untyped set takes the type of the first set added.
  KRValue& operator+=(const KRValue& other);     // union
  KRValue& operator-=(const KRValue& other);     // difference
  KRValue& operator-=(const char* name);         // removes that one name
  KRValue& operator*=(const KRValue& other);     // intersection

  // Membership (non-zero when a member).
  int operator>=(const char* text) const;
  int operator>=(int value) const;

  bool operator==(const KRValue& other) const;
  bool operator!=(const KRValue& other) const { return !(*this == other); }

  // 0 when the two texts are equal ignoring letter case; else the sign of the
  // first difference of the case-folded texts.  Null counts as "".
  static int CompareCI(const char* a, const char* b);

  // Builders used by the host itself.
  void AddInteger(int value);
  void AddString(const char* text);

  // The text form described above; scalars print plainly.
  std::string Text() const;

 protected:
  void becomeSet(unsigned short setType);
  // Integer(index) of a string set: the text's decimal integer; else 0.
  int integerOfText(int index) const;

  unsigned short m_type = KR_EMPTY;
  int m_int = 0;
  double m_real = 0.0;
  std::string m_text;
  std::vector<int> m_ints;
  std::vector<std::string> m_strs;
};

// A set value; `type` 8 gives an empty untyped set.
class ZQ_SetValue : public KRValue {
 public:
  explicit ZQ_SetValue(unsigned short type = KR_ARRAY);
  explicit ZQ_SetValue(const char* name);          // the set of that one text
  ZQ_SetValue(const KRValue& other);               // copy of a set value
  ZQ_SetValue& operator=(const KRValue& other);
};

// Integers first to last (empty when last < first), or from a text.
class ZQ_IntSetValue : public ZQ_SetValue {
 public:
  ZQ_IntSetValue(int first, int last);
  explicit ZQ_IntSetValue(const char* text);
};

// Strings from a text, or a copy of a set value.
class ZQ_StrSetValue : public ZQ_SetValue {
 public:
  explicit ZQ_StrSetValue(const char* text);
  explicit ZQ_StrSetValue(const ZQ_SetValue& other);
};

// The two texts joined, as a text value ("Chemistry." and an id).
inline KRValue ZQ_Concat(const char* a, const char* b) {
  return KRValue((std::string(a ? a : "") + (b ? b : "")).c_str());
}
