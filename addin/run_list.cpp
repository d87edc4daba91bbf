/*
 * Writes a cell's runs as the cell record's run text.
 */
#include "addin/run_list.h"

std::string FormatRunDescription(const RunDescription& run) {
  // A bold subscript run of font F ending at index 4 gives "F|b1|i0|s1|4".
  return run.fontName + "|b" + (run.bold ? "1" : "0") + "|i" + (run.italic ? "1" : "0") + "|s" +
         std::to_string(static_cast<int>(run.script)) + "|" + std::to_string(run.endIndex);
}

std::string FormatRunList(const std::vector<RunDescription>& runs) {
  std::string list;
  for (const RunDescription& run : runs) {
    if (!list.empty()) list += ':';
    list += FormatRunDescription(run);
  }
  return list;
}
