#include "cad/app/trace.h"

std::string CrashTraceFunction;
std::int32_t CrashTraceLine = 0;

// Until an operation names itself, errors point at the application.
std::string ErrorTraceFunction = "MdlGridora";
std::int32_t ErrorTraceLine = 0;

void SetTracePoint(const char* function, int line) {
  if (function) CrashTraceFunction = function;
  CrashTraceLine = line;
}

std::string CrashTracePointText() {
  if (CrashTraceLine == 0 && CrashTraceFunction.empty()) return {};
  return CrashTraceFunction + ", " + std::to_string(CrashTraceLine);
}
