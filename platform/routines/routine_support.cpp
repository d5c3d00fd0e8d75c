#include "platform/routines/routine_support.h"

#include "platform/zek/zek_record.h"

namespace routines {
void Refuse(Args& a, const char* routine, const std::string& why) {
  zek::addDiagnostic(std::string(routine) + ": " + why, zek::MessageLevel::Error);
  a.Fail();
}

void NotProvided(const char* routine, int* ifail) {
  zek::addDiagnostic(std::string("routine ") + routine + " is not provided by this procedure library",
                     zek::MessageLevel::Error);
  if (ifail) *ifail = 2;
}
}  // namespace routines
