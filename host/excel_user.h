#pragma once
// The user at the running Excel (the one a table command started, or one of
// their own): opens a book, goes to a sheet, selects a range, types a value,
// saves, presses an add-in's ribbon button. Failures throw HostError naming
// the book, sheet, range or button.
#include <string>
#include <vector>

namespace gridora::host {

// A worksheet of the open book: whether it is the active one and holds cells.
struct SheetContent {
  std::string name;
  bool active = false;
  bool hasCells = false;
};

class ExcelUser {
 public:
  // Starts Excel first when none runs.
  void Open(const std::string& windowsPath);
  void ActivateSheet(const std::string& name);
  void SelectRange(const std::string& reference);
  // A number when the text reads as one, else the text.
  void SetCell(const std::string& cell, const std::string& value);
  // A book never saved is saved through Excel's Save As dialog (a `file`
  // the script tells ahead); Cancel there saves nothing.
  void Save();
  // A ribbon button of a connected add-in, by its label or its id.
  void Press(const std::string& button);
  // The active book's worksheets.
  std::vector<SheetContent> WorksheetContents();
};

}  // namespace gridora::host
