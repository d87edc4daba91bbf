// fuzz-links: qnlGridora_static
// A multi-import list file comes from anywhere: each line read as the dialog
// reads it and taken as a saved item text must never crash; an item that reads has
// its workbook and worksheet, no "*" and no blanks around its fields, reads
// back from its own item text, and a file written from the items reads back
// to the same items.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cad/dialogs/multi_import_list.h"
#include "fuzz/fuzz_machine.h"
#include "platform/win/files.h"
#include "platform/win/stdio_file.h"

namespace {

constexpr char kInput[] = "C:\\input.zqxls";
constexpr char kWritten[] = "C:\\written.zqxls";

bool Same(const MultiImportItem& a, const MultiImportItem& b) {
  return a.workbook == b.workbook && a.worksheet == b.worksheet && a.range == b.range;
}

std::vector<MultiImportItem> ReadItems(const char* path) {
  std::vector<MultiImportItem> items;
  for (const std::string& line : ReadListFile(path))
    if (auto item = ParseItemText(line)) items.push_back(*item);
  return items;
}

void CheckItem(const MultiImportItem& item) {
  if (item.workbook.empty() || item.worksheet.empty()) std::abort();
  for (const std::string* field : {&item.workbook, &item.worksheet, &item.range}) {
    if (field->find('*') != std::string::npos || TrimmedText(*field) != *field) std::abort();
  }
  const auto again = ParseItemText(ItemText(item));
  if (!again || !Same(*again, item)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  if (!plat::WriteWholeFile(kInput, data, size)) std::abort();
  const std::vector<MultiImportItem> items = ReadItems(kInput);
  bool textual = true;
  for (const MultiImportItem& item : items) {
    CheckItem(item);
    // A written line ends at its first NUL, as the class library's strings do.
    textual = textual && ItemText(item).find('\0') == std::string::npos;
  }
  if (!textual) return 0;
  {
    CStdioFile out(kWritten, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    WriteListFile(out, items);
    out.Close();
  }
  const std::vector<MultiImportItem> again = ReadItems(kWritten);
  if (again.size() != items.size()) std::abort();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!Same(again[i], items[i])) std::abort();
  return 0;
}
