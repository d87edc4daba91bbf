#pragma once
// The items of the multi-table import as its dialog keeps them: a workbook, a
// worksheet and an optional range. An item is saved as its item text
// "workbook*worksheet*range" (an item without range ends in "*"): as a value
// name of the saved-items key, and as a line of a list file (".zqxls", text
// mode, so each line written with "\r\n" lands as CR CR LF).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/model/util/trimmed_text.h"

class CStdioFile;

struct MultiImportItem {
  std::string workbook;
  std::string worksheet;
  std::string range;
};

// The saved-items key below the user's product key.
inline constexpr char kMultiImportListSection[] = "Gridora\\MultiImportList";

// "workbook*worksheet*range".
std::string ItemText(const MultiImportItem& item);
// The item of a saved text: the text trimmed, split at "*" with empty fields
// skipped (so an empty worksheet field makes the range the worksheet), further
// fields ignored, each field trimmed. Nothing unless workbook and worksheet
// are there.
std::optional<MultiImportItem> ParseItemText(std::string_view text);
// All three texts equal, letter case ignored.
bool SameItem(const MultiImportItem& a, const MultiImportItem& b);
// Negative, 0 or positive as `a` sorts before, with or after `b`, ASCII
// letter case ignored.
int CompareNoCase(std::string_view a, std::string_view b);

// The longest item text: the saved items are value names, and the registry
// reader lists names of at most 259 characters (CRegistry::EnumValues), so
// a longer item would be gone at the dialog's next opening.
inline constexpr std::size_t kMaxItemTextLength = 259;

// The lines of a list file, as text mode reads them (each without its LF and
// a CR before it). The file is read whole, as every file the system reads: a
// regular file within plat::kMaxWholeFileBytes, a device or a pipe refused
// before a byte is read. A line longer than kMaxItemTextLength is no item
// and left out. Throws CFileException when the file cannot be read.
std::vector<std::string> ReadListFile(const std::string& path);

// Writes each item's text and "\r\n" through a file opened in text mode.
// Failures throw CFileException.
void WriteListFile(CStdioFile& file, const std::vector<MultiImportItem>& items);
