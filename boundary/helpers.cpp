#include "boundary/helpers.h"

#include <cctype>
#include <climits>

namespace vandor {

int truncate(double x) {
  if (x != x) return 0;
  if (x >= 2147483648.0) return INT_MAX;
  if (x <= -2147483649.0) return INT_MIN;
  return static_cast<int>(x);
}

int round(double x) { return truncate(x >= 0.0 ? x + 0.5 : x - 0.5); }

int NameInSet(const char* text, const KRValue& set) { return set >= text; }
int IntegerInSet(int value, const KRValue& set) { return set >= value; }
int SizeOfSet(const KRValue& set) { return set.SetSize(); }

int StringToInteger(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    v = v * 10 + (*p - '0');
    if (v > 2147483648LL) v = 2147483648LL;  // saturate; further digits change nothing
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

int OptionValueAsInteger(const KRValue& value) {
  unsigned short code = value.ValueType();
  if ((code & 8) != 0 && value.SetSize() > 0) {
    if ((code & 1) != 0 || (code & 4) != 0) return StringToInteger(value.String(0));
    return value.Integer(0);
  }
  if (code == 5) return StringToInteger(value.String());
  if (code == 2) return value.Integer();
  return 0;
}

}  // namespace vandor

namespace vandor {
bool SameContainerId(const char* a, const char* b) {
  auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
  for (;; ++a, ++b) {
    unsigned char ca = fold(static_cast<unsigned char>(*a));
    unsigned char cb = fold(static_cast<unsigned char>(*b));
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}
}  // namespace vandor
