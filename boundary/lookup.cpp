#include "boundary/lookup.h"

#include "boundary/krprint.h"

namespace vandor {

namespace {
std::string g_error;
bool g_hasError = false;
int g_assignmentDepth = 0;
}  // namespace

void ReportMissing(const std::string& what) {
  if (g_assignmentDepth > 0 || g_hasError) return;
  g_error = what;
  g_hasError = true;
}

bool HasLookupError() { return g_hasError; }
const std::string& LookupErrorText() { return g_error; }

int TakeLookupError() {
  if (!g_hasError) return 0;
  g_hasError = false;
  KrPrint(-1, "%s", g_error.c_str());
  std::string().swap(g_error);  // the text goes with the report
  return -1;
}

AssignmentScope::AssignmentScope() { ++g_assignmentDepth; }
AssignmentScope::~AssignmentScope() { --g_assignmentDepth; }
bool AssignmentScope::Active() { return g_assignmentDepth > 0; }

}  // namespace vandor
