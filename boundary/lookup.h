// Lookups that find nothing.
//
// Element access of arrays and the dereference of links keep their fast
// path, but never turn a missing object into a null reference: they hand
// out the sentinel of the wanted type (a shared stand-in whose reads give
// default values and to which assignments are skipped) and leave a sticky
// lookup error naming what was missing.  The next frame operation that
// returns a status (equation set-up, pattern, residuals, Jacobian) takes
// the error, reports it through KrPrint and returns a negative status.
//
// While a class makes its assignments, misses are expected (an assignment
// into an element that the same call creates later, a fixed list of keys
// written into an array that holds only some) and leave no error: the
// statement is skipped and the next build round makes it.
#pragma once
#include <initializer_list>
#include <new>
#include <string>
#include <type_traits>

#include "platform/zek/zek.h"

namespace vandor {

// Records a miss unless assignments are running; the first miss is kept
// until taken.
void ReportMissing(const std::string& what);

// One index of an array element: a number or a text.
struct ElementIndex {
  ElementIndex(int i) : number(i) {}
  ElementIndex(const char* s) : text(s), isText(true) {}
  int number = 0;
  const char* text = nullptr;
  bool isText = false;
};
// The miss of array(indices): "no element <path>(<indices>)", texts in
// double quotes, through ReportMissing.  Out of line, so that the text is
// formed by one copy of the code and not by every array type.
void ReportMissingElement(const ZQ_Containable& array, std::initializer_list<ElementIndex> indices);
// Whether a miss is waiting, and its text.
bool HasLookupError();
const std::string& LookupErrorText();
// Prints the waiting miss with KrPrint (status -1), clears it and answers
// -1; answers 0 when nothing waits.  A failed allocation waiting (below)
// is taken the same way, before any miss.
int TakeLookupError();

// Records that the host refused memory while `container` ran `operation`;
// taken like a miss by the next operation that returns a status, also
// while assignments run.  Allocates nothing.
void ReportFailedAllocation(const ZQ_Container& container, const char* operation) noexcept;

// Marks the assignments of a class while it runs them.
class AssignmentScope {
 public:
  AssignmentScope();
  ~AssignmentScope();
  AssignmentScope(const AssignmentScope&) = delete;
  AssignmentScope& operator=(const AssignmentScope&) = delete;
  static bool Active();
};

// A new object of type T made the way every creating operation makes one:
// with the construct flag where T has one, else its default constructor.
// Null when the allocation fails.
template <class T>
T* NewObject() {
  try {
    if constexpr (std::is_constructible_v<T, bool>)
      return new T(true);
    else
      return new T();
  } catch (const std::bad_alloc&) {  // a member of the object could not be made
    return nullptr;
  }
}

// A procedure object of declaration P as a procedure statement makes one:
// with the caller's component list where P takes one.
template <class P>
P* NewProcedure(bool setup, int mode, ZQ_COMPONENTLISTNAME* list) {
  if constexpr (std::is_constructible_v<P, bool, int, ZQ_COMPONENTLISTNAME*>)
    return new P(setup, mode, list);
  else
    return new P(setup, mode);
}

// The sentinel of type T.
template <class T>
T& Sentinel() {
  static T* sentinel = [] {
    // Building it is no protocol call of any model: keep it out of the log.
    zek::Recorder& r = zek::Recorder::instance();
    bool recording = r.on();
    if (recording) r.stop();
    static T object = [] {
      if constexpr (std::is_constructible_v<T, bool>)
        return T(true);
      else
        return T();
    }();
    object.MarkSentinel();
    if (recording) r.resume();
    return &object;
  }();
  return *sentinel;
}

}  // namespace vandor
