// Expression helpers called by all equation and assignment code.  Their
// exact results (ties, NaN, rounding) decide the numbers the models
// compute, so every rule is fixed here once.
#pragma once
#include "platform/zek/krvalue.h"

namespace vandor {

inline double sqr(double x) { return x * x; }

// Minimum and maximum: the second argument only when it is strictly smaller
// (larger) than the first or the two are unordered (a NaN); on a tie the
// first stays.  Integers are converted exactly to reals first.
inline double min(double a, double b) { return (b < a || a != a || b != b) ? b : a; }
inline double max(double a, double b) { return (b > a || a != a || b != b) ? b : a; }
inline double min(int i, double x) { return min(static_cast<double>(i), x); }
inline double max(int i, double x) { return max(static_cast<double>(i), x); }
inline double min(double x, int i) { return min(x, static_cast<double>(i)); }
inline double max(double x, int i) { return max(x, static_cast<double>(i)); }
inline int max(int i, int j) { return i < j ? j : i; }

// +1 at zero (negative zero included), -1 below and for NaN.
inline double sign(double x) { return x >= 0.0 ? 1.0 : -1.0; }

// Toward zero.  Outside the int range the result saturates at INT_MIN or
// INT_MAX, and NaN gives 0: defined results where a plain conversion would
// be undefined behaviour.
int truncate(double x);
// Halves away from zero: truncate of x + 0.5 (x >= 0) or x - 0.5, the sum
// taken in double precision.
int round(double x);

inline double identity(double x) { return x; }
inline int logical_not(bool flag) { return flag ? 0 : 1; }

int NameInSet(const char* text, const KRValue& set);
int IntegerInSet(int value, const KRValue& set);
int SizeOfSet(const KRValue& set);
// The decimal integer at the start of the text, as atoi reads it (leading
// white space, optional sign, digits); 0 when there is none.  Values beyond
// the int range saturate.
int StringToInteger(const char* text);
// An option value read as an integer: the first element of an array value
// (as text or integer), a text, an integer, or 0.
int OptionValueAsInteger(const KRValue& value);

}  // namespace vandor
