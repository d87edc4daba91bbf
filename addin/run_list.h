#pragma once
// The text form of a cell's character runs in the cell record: RunDescription
// texts joined by ":". The CAD library parses it back into text runs.
#include <string>
#include <vector>

// Script of a run, as the run description writes it.
enum class RunScript { kNormal = 0, kSubscript = 1, kSuperscript = 2 };

// One maximal stretch of equally formatted characters of the cell text.
struct RunDescription {
  std::string fontName;  // 8-bit
  bool bold = false;
  bool italic = false;
  RunScript script = RunScript::kNormal;
  int endIndex = 0;  // zero-based index of the run's last character (inclusive)
};

// "%s|b%d|i%d|s%d|%d": font name, bold, italic, script, end index.
std::string FormatRunDescription(const RunDescription& run);

// The descriptions in text order joined by ":" (no separator after the last).
std::string FormatRunList(const std::vector<RunDescription>& runs);
