#include "boundary/lookup.h"

#include <cstdio>

#include "boundary/krprint.h"

namespace vandor {

namespace {
std::string g_error;
bool g_hasError = false;
int g_assignmentDepth = 0;
// A failed allocation's report: fixed storage, since memory is short.
char g_allocationError[512];
bool g_hasAllocationError = false;
}  // namespace

void ReportFailedAllocation(const ZQ_Container& container, const char* operation) noexcept {
  if (g_hasAllocationError) return;
  g_hasAllocationError = true;
  try {
    std::snprintf(g_allocationError, sizeof g_allocationError, "%s: not enough memory in %s",
                  container.PathName().c_str(), operation);
  } catch (...) {  // the path is a text too
    std::snprintf(g_allocationError, sizeof g_allocationError, "not enough memory in %s", operation);
  }
}

void ReportMissing(const std::string& what) {
  if (g_assignmentDepth > 0 || g_hasError) return;
  g_error = what;
  g_hasError = true;
}

void ReportMissingElement(const ZQ_Containable& array, std::initializer_list<ElementIndex> indices) {
  std::string what = "no element " + array.PathName() + "(";
  bool first = true;
  for (const ElementIndex& i : indices) {
    if (!first) what += ",";
    first = false;
    if (i.isText)
      what += std::string("\"") + (i.text ? i.text : "") + "\"";
    else
      what += std::to_string(i.number);
  }
  what += ")";
  ReportMissing(what);
}

bool HasLookupError() { return g_hasError; }
const std::string& LookupErrorText() { return g_error; }

int TakeLookupError() {
  if (g_hasAllocationError) {
    g_hasAllocationError = false;
    KrPrint(-1, "%s", g_allocationError);
    if (g_hasError) {
      g_hasError = false;
      std::string().swap(g_error);
    }
    return -1;
  }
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
