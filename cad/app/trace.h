#pragma once
// Trace points: where a long operation last was, for crash reports and the
// error messages of the output step. Plain globals of the UI thread.
#include <cstdint>
#include <string>

// Set only by SetTracePoint; printed in a crash report.
extern std::string CrashTraceFunction;
extern std::int32_t CrashTraceLine;

// Set directly by the long operations; read by the output step's messages.
extern std::string ErrorTraceFunction;
extern std::int32_t ErrorTraceLine;

// The name is kept when null; the line is always set.
void SetTracePoint(const char* function, int line);
// "<function>, <line>" of the crash trace point; empty while none is recorded.
std::string CrashTracePointText();
