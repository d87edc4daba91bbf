#pragma once
// The progress window of an import: shown from before the first area to the
// end of the import, also when an error ends it.
#include <memory>

class CProgressDialog;

class ImportProgress {
 public:
  // Creates the window from its template (no parent) and shows it.
  ImportProgress();
  // Destroys the window.
  ~ImportProgress();
  ImportProgress(const ImportProgress&) = delete;
  ImportProgress& operator=(const ImportProgress&) = delete;

  // "Table Size: <rows> rows X <columns> columns"; the bar from 0 to
  // rows x columns, at 0, stepping by 1.
  void StartArea(int rows, int columns);
  // One cell done.
  void Step();

  CProgressDialog& Dialog() { return *dialog_; }

 private:
  std::unique_ptr<CProgressDialog> dialog_;
};
