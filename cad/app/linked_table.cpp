/*
 * Decides whether an element is a linked table: a cell header whose name matches the table cell
 * name, ignoring case, and that carries the workbook-path string linkage. The three public tests
 * share LinkedTableTest. They differ only in whether they take an element or a file position in
 * the active model, and in whether a table cell with no path prints the unsaved-workbook message.
 */
#include "cad/app/linked_table.h"

#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/linkages.h"
#include "platform/cad/output.h"
#include "platform/core/textconv.h"
#include "platform/win/strings.h"

namespace {

constexpr int kCellNameBufferSize = 260;
constexpr const char* kUnsavedWorkbookText = "Unable to update. You did not save the Excel file originally.\n";

bool IsTableCell(const MSElement& element) {
  if (mdlElement_getType(&element) != CELL_HEADER_ELM) return false;
  // The buffer starts zeroed, so a name the extraction does not fill compares as an empty string.
  MSWChar name[kCellNameBufferSize] = {};
  mdlCell_extractName(name, kCellNameBufferSize, &element);
  // The table name is converted to UTF-16 once and then reused for every comparison.
  static const std::u16string tableName = plat::Utf8ToUtf16(kTableCellName);
  return lstrcmpiW(name, tableName.c_str()) == 0;
}

// Only the keys are read.
bool HasWorkbookPath(const MSElement& element) {
  UInt16 key = 0;
  MSWChar unused[1];
  // Linkages are walked by index until extraction fails. A zero-length buffer is passed because
  // only the key is compared.
  for (int index = 0; mdlLinkage_extractStringLinkageByIndex(&key, unused, 0, &element, index) == SUCCESS; ++index)
    if (key == table_link_key::kWorkbookPath) return true;
  return false;
}

int LinkedTableTest(const MSElement& element, bool reportUnsaved) {
  if (!IsTableCell(element)) return 0;
  if (HasWorkbookPath(element)) return 1;
  if (reportUnsaved) mdlOutput_printf(MSG_MESSAGE, "%s", kUnsavedWorkbookText);
  return 0;
}

int LinkedTableTestAt(UInt32 filePos, bool reportUnsaved) {
  MSElement element;
  // An unreadable position returns 0 and prints nothing, even when reporting is asked for.
  if (mdlElement_read(&element, mdlModelRef_getActive(), filePos) != SUCCESS) return 0;
  return LinkedTableTest(element, reportUnsaved);
}

}  // namespace

int IsLinkedTable(const MSElement* element) { return element ? LinkedTableTest(*element, true) : 0; }

int IsLinkedTableAt(UInt32 filePos) { return LinkedTableTestAt(filePos, true); }

int IsLinkedTableSilent(UInt32 filePos) { return LinkedTableTestAt(filePos, false); }
