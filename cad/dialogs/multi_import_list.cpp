/*
 * Converts import items to their item text and back, compares them ignoring letter case, and reads
 * and writes list files of item texts. ReadListFile returns raw lines, each meant for
 * ParseItemText, and WriteListFile writes the texts that ItemText builds.
 */
#include "cad/dialogs/multi_import_list.h"

#include <algorithm>
#include <cctype>

#include "common/tokenizer.h"
#include "platform/archive/archive.h"
#include "platform/core/textconv.h"
#include "platform/win/stdio_file.h"

namespace {

constexpr char kSeparatorText[] = "*";
// Written in text mode, so the file holds CR CR LF after each item.
constexpr char kListLineEnd[] = "\r\n";

}  // namespace

std::string ItemText(const MultiImportItem& item) {
  return item.workbook + kSeparatorText + item.worksheet + kSeparatorText + item.range;
}

std::optional<MultiImportItem> ParseItemText(std::string_view text) {
  const std::string trimmed = TrimmedText(text);
  if (trimmed.empty()) return std::nullopt;
  CTokenizer tokens(trimmed, kSeparatorText);
  std::string fields[3];
  for (std::string& field : fields) {
    // Missing tokens leave the later fields empty, and a fourth token is never read: "Book.xls *
    // Sheet1 *" gives "Book.xls", "Sheet1" and an empty range.
    if (!tokens.Next(field)) break;
    field = TrimmedText(field);
  }
  if (fields[0].empty() || fields[1].empty()) return std::nullopt;
  return MultiImportItem{fields[0], fields[1], fields[2]};
}

bool SameItem(const MultiImportItem& a, const MultiImportItem& b) {
  return plat::EqualsNoCase(a.workbook, b.workbook) && plat::EqualsNoCase(a.worksheet, b.worksheet) &&
         plat::EqualsNoCase(a.range, b.range);
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int left = std::tolower(static_cast<unsigned char>(a[i]));
    const int right = std::tolower(static_cast<unsigned char>(b[i]));
    if (left != right) return left < right ? -1 : 1;
  }
  // When the shorter text matches the start of the longer one, the shorter sorts first: "ab"
  // against "abc" gives -1.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::vector<std::string> ReadListFile(const std::string& path) {
  const std::vector<BYTE> bytes = LoadWholeFile(path);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<std::string> lines;
  for (std::size_t begin = 0; begin < text.size();) {
    // find gives npos on a last line without LF, and min turns that into the text's end, so begin
    // then moves past the end and the loop stops.
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    std::string_view line = text.substr(begin, end - begin);
    // Only one CR is dropped, and only before a LF, so an item written as "a\r\r\n" reads back as
    // "a\r".
    if (end < text.size() && line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() <= kMaxItemTextLength) lines.emplace_back(line);
    begin = end + 1;
  }
  return lines;
}

void WriteListFile(CStdioFile& file, const std::vector<MultiImportItem>& items) {
  for (const MultiImportItem& item : items) file.WriteString((ItemText(item) + kListLineEnd).c_str());
}
