/*
 * Shows the system's file-open dialog filtered to Excel workbooks and hands back the chosen path.
 */
#include "cad/dialogs/workbook_chooser.h"

#include "platform/dialogs/file_dialog.h"

namespace {

constexpr char kWorkbookExtension[] = "*.xls;*.xlsx;*.xlsm";
constexpr char kWorkbookFilter[] =
    "Microsoft Excel Files(*.xls;*.xlsx;*.xlsm)|*.xls;*.xlsx;*.xlsm|All Files(*.*)|*.*||";

}  // namespace

bool ChooseWorkbookFile(CWnd* parent, std::string& path) {
  CFileDialog chooser(TRUE, kWorkbookExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kWorkbookFilter,
                      parent);
  // Any result other than OK returns false, including a failure to show the dialog.
  if (chooser.DoModal() != IDOK) return false;
  path = chooser.GetPathName();
  return true;
}
