#pragma once
// Excel made available through the global Excel objects of ExcelUtils, for
// a dialog that lists a workbook's worksheets: attached (or started) with a
// workbook open, then let go of again with Excel left running.
class ExcelSession {
 public:
  // ok := 1; with `startNew`, Excel is started and the workbook opened (ok
  // := the open's result; a new workbook without a path); without it, the
  // running Excel is attached first, and only when that fails is one started
  // the same way. Either way the active workbook is bound at the end.
  static void Open(bool visible, int* ok, bool startNew, const char* workbookPath, int updateLinks, int readOnly);
  // Releases the global Excel objects; Excel keeps running with the workbook
  // open.
  static void Close();
};
