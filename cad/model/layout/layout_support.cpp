/*
 * Helpers for the layout passes: the setup a pass reads, the merge test of the size passes, trace
 * points, the splitting of ";" lists, and a completion bar fed only with new percentages.
 */
#include "cad/model/layout/layout_support.h"

#include "cad/app/trace.h"
#include "cad/model/table/gridora.h"
#include "common/cell_address.h"
#include "common/tokenizer.h"
#include "platform/core/textconv.h"

namespace {

constexpr char kListSeparator[] = ";";

}  // namespace

namespace gridora::layout {

GridoraSetup& PassSetup(CGridora& table) {
  GridoraSetup* current = GetCurrentSetup();
  // With no current setup, the table's own setup is used.
  return current ? *current : table.setup;
}

bool IsUnmergedForSizes(const CGrdCell& cell) {
  const std::string area = cell.GetMergeArea();
  if (plat::EqualsNoCase(area, cell.GetAddress())) return true;
  // Searching from position 1 makes ":B2" count as unmerged, while "A1:B2" does not.
  return area.find(kRangeSeparator, 1) == std::string::npos;
}

void RecordTracePoint(const char* function, int line) {
  SetTracePoint(function, line);
  ErrorTraceFunction = function;
  ErrorTraceLine = line;
}

std::vector<std::string> SplitListText(const std::string& text) {
  std::vector<std::string> items;
  CTokenizer tokenizer(text, kListSeparator);
  for (std::string item; tokenizer.Next(item);) items.push_back(item);
  return items;
}

void BarProgress::Show(long long percent) {
  // shown_ starts at -1, so the first percentage, even 0, is sent.
  if (bar_ == nullptr || percent == shown_) return;
  shown_ = percent;
  mdlDialog_updateCompletionBar(bar_, text_, static_cast<int>(percent));
}

}  // namespace gridora::layout
