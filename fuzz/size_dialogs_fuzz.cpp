// fuzz-links: qnGridoraV8i_static
// The size lists in the registry are texts anyone may have written. Both
// size dialogs read them into their lists and write them back on OK:
// whatever the texts, a list written back reads back into the same rows
// (reading, writing and reading again is stable).
//
// Input: the texts of ColumnWidths, RowHeights and FontSizes separated by
// zero bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/font_sizes_dialog.h"
#include "addin/option_keys.h"
#include "addin/table_size_dialog.h"
#include "common/registry.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "platform/win/registry.h"

namespace {

using gridora::fuzz::Check;

std::vector<std::string> Rows(CListCtrl& list) {
  std::vector<std::string> rows;
  for (int row = 0; row < list.GetItemCount(); ++row)
    for (int column = 0; column < list.GetColumnCount(); ++column) rows.push_back(list.GetItemText(row, column));
  return rows;
}

template <class Dialog, class Read>
void RoundTrip(Read read) {
  std::vector<std::string> first;
  for (int pass = 0; pass < 2; ++pass) {
    Dialog dialog(kFuncStateCreate, nullptr);
    Check(dialog.Create(dialog.TemplateName().c_str()));
    const std::vector<std::string> rows = read(dialog);
    if (pass == 1) Check(rows == first);
    first = rows;
    dialog.SaveSizes();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  CRegistry::SetRoot(HKEY_CURRENT_USER, "Velmora\\VelmoraQNV8i");
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> texts(3);
  std::size_t start = 0;
  for (std::string& text : texts) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    if (start < input.size()) text = input.substr(start, end - start);
    start = end + 1;
  }
  CRegistry::SetString(kMainSection, "ColumnWidths", texts[0].c_str());
  CRegistry::SetString(kMainSection, "RowHeights", texts[1].c_str());
  CRegistry::SetString(kMainSection, "FontSizes", texts[2].c_str());
  RoundTrip<CTableSizeDialog>([](CTableSizeDialog& dialog) {
    std::vector<std::string> rows = Rows(dialog.Columns());
    for (const std::string& cell : Rows(dialog.Rows())) rows.push_back(cell);
    return rows;
  });
  RoundTrip<CFontSizesDialog>([](CFontSizesDialog& dialog) { return Rows(dialog.List()); });
  return 0;
}
