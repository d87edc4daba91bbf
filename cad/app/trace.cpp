/*
 * Records the crash trace point in the shared globals and formats it as "function, line" for crash
 * reports.
 */
#include "cad/app/trace.h"

void SetTracePoint(const char* function, int line) {
  if (function) CrashTraceFunction = function;
  CrashTraceLine = line;
}

std::string CrashTracePointText() {
  if (CrashTraceLine == 0 && CrashTraceFunction.empty()) return {};
  return CrashTraceFunction + ", " + std::to_string(CrashTraceLine);
}
