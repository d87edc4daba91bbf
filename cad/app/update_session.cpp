/*
 * Holds the steps shared by the update and import commands: classifying a stored workbook path,
 * starting the receiver window's Excel, and handling the old table after a replacement.
 * OpenReceiverSession must succeed before ReceiverWindow's Excel is used, and on any failure it
 * releases the environment itself. OpenUpdateSession also makes Excel visible, and the update
 * commands bracket their work with SetExcelInteractive.
 */
#include "cad/app/update_session.h"
#include "cad/model/util/product_texts.h"

#include <cstdio>

#include "cad/excel/excel_environment.h"
#include "cad/excel/excel_session_open.h"
#include "cad/excel/excel_wrappers.h"
#include "cad/excel/projectwise_workbook.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/design_file.h"
#include "platform/cad/message_box.h"
#include "platform/cad/output.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/file_status.h"

namespace {

namespace id = excel_dispid;

using gridora::kProductTitle;
using gridora::kInitFailed;
constexpr char kPreparing[] = "Preparing for table update...";
using gridora::kCannotUpdateFormat;
constexpr char kWebMark[] = "https://";

bool StartReceiverExcel() {
  // The error starts at S_OK and is handed to StartExcel; on failure both the MFC report and
  // ReportExcelStartFailure use its m_sc.
  COleException error(S_OK);
  if (ReceiverWindow->StartExcel(&error)) return true;
  error.ReportError();
  ReportExcelStartFailure(error.m_sc);
  return false;
}

}  // namespace

WorkbookPathForm FormOfWorkbookPath(const std::string& stored) {
  // The document-store test runs first, so such a path is never classed as web or local, even if
  // it contains the web mark.
  if (IsProjectWisePath(stored)) return WorkbookPathForm::kDocumentStore;
  if (stored.find(kWebMark) != std::string::npos) return WorkbookPathForm::kWeb;
  return WorkbookPathForm::kLocal;
}

bool OpenReceiverSession(CGridora* table, std::int32_t multiImportMode) {
  // Both InitEnvironment's success and a receiver window are required; if either fails, the
  // advisory is shown and the environment is released.
  if (!InitEnvironment(table) || !ReceiverWindow) {
    mdlDialog_openAdvisoryBox(DIALOGID_MsgBoxGeneric, kProductTitle, kInitFailed, MSGBOX_ICON_CRITICAL);
    ReleaseEnvironment();
    return false;
  }
  MultiImportMode = multiImportMode;
  mdlOutput_printf(MSG_MESSAGE, "%s", kPreparing);
  if (!StartReceiverExcel()) {
    ReleaseEnvironment();
    return false;
  }
  return true;
}

bool OpenUpdateSession() {
  if (!OpenReceiverSession(nullptr, 0)) return false;
  xl::SetBool(ReceiverWindow->excelApp, id::kVisible, true);
  return true;
}

void SetExcelInteractive(bool interactive) {
  if (ReceiverWindow) xl::SetBool(ReceiverWindow->excelApp, id::kInteractive, interactive);
}

void DeleteReplacedTable(UInt32 filePos) {
  MSElement old{};
  if (mdlElement_read(&old, mdlModelRef_getActive(), filePos) == SUCCESS)
    mdlElement_undoableDelete(&old, filePos, TRUE);
  mdlOutput_printf(MSG_MESSAGE, "%s", kUpdateDone);
}

bool LocatedWorkbookExists(UInt32 filePos) {
  MSElement cell{};
  // An unreadable element, or a workbook that is not a local file, passes this check; the update
  // step handles those cases itself.
  if (mdlElement_read(&cell, mdlModelRef_getActive(), filePos) != SUCCESS) return true;
  xlslinkinfo link;
  CZQUtiMStation::ReadTableLinkData(&cell, &link, false);
  if (FormOfWorkbookPath(link.workbookPath) != WorkbookPathForm::kLocal) return true;
  CFileStatus status;
  if (CFile::GetStatus(CZQUtiMStation::ResolveWorkbookPath(link.workbookPath).c_str(), status)) return true;
  // The buffer leaves 1024 bytes for the stored path; snprintf truncates a longer path rather than
  // overrunning the buffer.
  char text[sizeof kCannotUpdateFormat + 1024];
  std::snprintf(text, sizeof text, kCannotUpdateFormat, link.workbookPath.c_str());
  mdlDialog_openAdvisoryBox(DIALOGID_MsgBoxGeneric, kProductTitle, text, MSGBOX_ICON_CRITICAL);
  return false;
}
