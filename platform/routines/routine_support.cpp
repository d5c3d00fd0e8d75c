#include "platform/routines/routine_support.h"

#include "platform/zek/zek_record.h"

namespace routines {
void Refuse(Args& a, const char* routine, const std::string& why) {
  zek::addDiagnostic(std::string(routine) + ": " + why);
  a.Fail();
}

void NotProvided(const char* routine, int* ifail) {
  zek::addDiagnostic(std::string("routine ") + routine + " is not provided by this procedure library");
  if (ifail) *ifail = 2;
}
}  // namespace routines
