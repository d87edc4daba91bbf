// The link manager command: collects the links of the located or selected
// tables and shows the link manager's dialog; and the drawing-wide folder
// replacement of a key-in text.
#include <string>

#include "cad/app/acad_func.h"
#include "cad/app/command_callbacks.h"
#include "cad/app/crash_handler.h"
#include "cad/app/link_collection.h"
#include "cad/app/link_folder_scan.h"
#include "cad/app/linked_table.h"
#include "cad/dialogs/xls_link_man_dlg.h"
#include "cad/link/link_rewrite.h"
#include "cad/model/util/product_texts.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cad_host.h"
#include "platform/cad/commands.h"
#include "platform/cad/design_file.h"
#include "platform/cad/message_box.h"
#include "platform/cad/output.h"
#include "platform/cad/selection.h"
#include "platform/dialogs/win_app.h"

namespace {

constexpr char kIdentifyPrompt[] = "Identify an Gridora:";
constexpr char kManageLinkError[] = "Error raise in ManageLink";
constexpr char kManageAcceptError[] = "Error raise in ManageLink_Accept";
constexpr char kManageSelectedError[] = "Error raise in ManageLink_Selected";
constexpr char kPathNull[] = "The path is NULL.";
constexpr char kPathEmpty[] = "The path is empty.";
constexpr char kPathInvalid[] = "Invalid path.";
constexpr char kChangedFormat[] = "Changed %s to %s successfully.";
constexpr char kFailedFormat[] = "Failed to change %s to %s.";
constexpr char kReplaceAllError[] = "Unknown fatal error raised in ReplaceAllLink.";
constexpr int kMainScreen = 0;

void ShowLinkManager(const CXlsLinkMan& links) {
  // The dialog is modal and parented to the host's main window, so the command blocks until it
  // closes.
  CXlsLinkManDlg dialog(links, CWnd::FromHandle(mdlNativeWindow_getMainHandle(kMainScreen)));
  dialog.DoModal();
}

std::string Unquoted(std::string text) {
  // The quotes are stripped only when both ends are quotes; for example, "C:\a" becomes C:\a. A
  // single `"` has size 1 and is kept.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

// Key 4 and, when the table has one, field 1 of its link record: readers
// take the record first, so key 4 alone would change nothing they see.
bool ReplaceWorkbookOf(UInt32 filePos, const std::string& workbook) {
  const StoredLinkForm form = StoredLinkFormAt(filePos);
  // The length check runs before any write. A path that is too long therefore leaves both the
  // record and the linkages unchanged.
  if (!LinkTextsFit(StoredLinkForm::Linkages, {&workbook})) return false;
  // If the record rewrite fails, the function returns before the linkage is touched, so the two
  // stores are not left disagreeing.
  if (form == StoredLinkForm::Record &&
      RewriteLinkRecord(filePos, [&](TableLinkRecord& record) { record.workbookPath = workbook; }) != LinkWrite::Done)
    return false;
  return RewriteLinkLinkages(filePos, {{table_link_key::kWorkbookPath, workbook}});
}

void ReplaceFolderOfAllTables(const char* text) {
  if (!text) return void(mdlOutput_printf(MSG_MESSAGE, "%s", kPathNull));
  const std::string paths = text;
  if (paths.empty()) return void(mdlOutput_printf(MSG_MESSAGE, "%s", kPathEmpty));
  // The search starts at index 1, so a leading bar is not taken as the separator. For example,
  // "|a|b" splits at index 2 into "|a" and "b".
  const std::size_t bar = paths.find('|', 1);
  if (bar == std::string::npos) return void(mdlOutput_printf(MSG_MESSAGE, "%s", kPathInvalid));
  // Quotes are removed from each half after the split, so the text "C:\old"|"D:\new" gives C:\old
  // and D:\new.
  const std::string oldFolder = Unquoted(paths.substr(0, bar)), newFolder = Unquoted(paths.substr(bar + 1));
  // A half that is empty after unquoting, such as in a|"", is rejected as invalid.
  if (oldFolder.empty() || newFolder.empty()) return void(mdlOutput_printf(MSG_MESSAGE, "%s", kPathInvalid));
  ForEachTableUnderFolder(oldFolder, newFolder,
                          [](UInt32 filePos, const std::string& workbook, const std::string& replaced) {
                            const bool done = ReplaceWorkbookOf(filePos, replaced);
                            mdlOutput_printf(MSG_MESSAGE, done ? kChangedFormat : kFailedFormat, workbook.c_str(),
                                             replaced.c_str());
                            // The visitor always returns true, so every matching table is tried
                            // and a success or failure line is printed for each one.
                            return true;
                          });
}

}  // namespace

void CollectSelectedLinks(CXlsLinkMan& links) {
  const DgnModelRefP active = mdlModelRef_getActive();
  const int count = mdlSelect_numSelected();
  for (int i = 0; i < count; ++i) {
    ElementRef element = nullptr;
    DgnModelRefP model = nullptr;
    // Entries that cannot be fetched, or that come back with a null element, are skipped.
    if (mdlSelect_getElement(i, &element, &model) != SUCCESS || !element) continue;
    // A table of another model: its file position would name an element of
    // the active one.
    if (model != active) continue;
    AddTableLink(links, elementRef_getFilePos(element));
  }
}

void AddTableLink(CXlsLinkMan& links, UInt32 filePos) {
  MSElement element;
  // Positions that are not linked tables or cannot be read add nothing to the list.
  if (!IsLinkedTableAt(filePos) || mdlElement_read(&element, mdlModelRef_getActive(), filePos) != SUCCESS) return;
  xlslinkinfo link;
  CZQUtiMStation::ReadTableLinkData(&element, &link, false);
  links.AddLink(link, filePos);
}

void CAcadFunc::ManageLink() {
  GuardOperation("CAcadFunc::ManageLink", kManageLinkError, [] { ManageLink_CallBack(); });
}

void CAcadFunc::ManageLink_CallBack() {
  // When a selection exists, no locate is started: the dialog opens at once for the selected
  // tables, and then the default command resumes.
  if (mdlSelect_isActive()) {
    ManageLink_Selected();
    mdlState_startDefaultCommand();
    return;
  }
  // Without a selection, a locate restricted to linked tables is started. ManageLink_Accept then
  // handles the accepted element.
  mdlState_startModifyCommand(OnCommandReset, ManageLink_Accept, nullptr, nullptr, nullptr, 0, 0, 0, 0);
  mdlOutput_prompt(kIdentifyPrompt);
  ArmLinkedTableLocate();
}

int CAcadFunc::ManageLink_Accept(const DPoint3d*, int) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const bool done = GuardOperation("CAcadFunc::ManageLink_Accept", kManageAcceptError, [] {
    DgnModelRefP model = nullptr;
    const UInt32 filePos = mdlElement_getFilePos(FILEPOS_CURRENT, &model);
    CXlsLinkMan links;
    MSElement element;
    // If the accepted element cannot be read, the dialog still opens, with an empty list.
    if (mdlElement_read(&element, mdlModelRef_getActive(), filePos) == SUCCESS) {
      xlslinkinfo link;
      CZQUtiMStation::ReadTableLinkData(&element, &link, false);
      links.AddLink(link, filePos);
    }
    ShowLinkManager(links);
  });
  // The default command is restarted whether or not the guarded body succeeded. The return value
  // reflects only the guard's result.
  mdlState_startDefaultCommand();
  return done ? 1 : 0;
}

void CAcadFunc::ManageLink_Selected() {
  GuardOperation("CAcadFunc::ManageLink_Selected", kManageSelectedError, [] {
    CXlsLinkMan links;
    CollectSelectedLinks(links);
    // The selection is cleared before the dialog opens, because the links have already been
    // collected.
    mdlSelect_freeAll();
    ShowLinkManager(links);
  });
}

void CAcadFunc::ReplaceAllLink(const char* text) {
  // This function catches its own errors: crashes get the crash report, and any other error gets a
  // critical advisory box.
  try {
    ReplaceFolderOfAllTables(text);
  } catch (win_seh_exception& e) {
    ShowCrashReport(e, "CAcadFunc::ReplaceAllLink");
  } catch (...) {
    mdlDialog_openAdvisoryBox(DIALOGID_MsgBoxGeneric, gridora::kProductTitle, kReplaceAllError, MSGBOX_ICON_CRITICAL);
  }
}
