// One linked table brought up to date: its workbook opened in the session's
// Excel at the linked sheet and range, the add-in asked to send the range into
// a new table, and the new table written at the old one's origin. The import
// form serves the multi-table import with the same workbook steps.
#include <cstdio>
#include <string>

#include "cad/app/acad_func.h"
#include "cad/app/crash_handler.h"
#include "cad/app/update_session.h"
#include "cad/excel/excel_environment.h"
#include "cad/excel/excel_utils.h"
#include "cad/excel/excel_wrappers.h"
#include "cad/excel/projectwise_workbook.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/options/options_registry.h"
#include "cad/model/table/gridora.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/model/util/format_text.h"
#include "cad/model/util/product_texts.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cells.h"
#include "platform/cad/currtrans.h"
#include "platform/cad/design_file.h"
#include "platform/cad/message_box.h"
#include "platform/cad/output.h"
#include "platform/core/textconv.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/file_status.h"
#include "platform/win/files.h"

namespace {

namespace id = excel_dispid;

using gridora::kCannotUpdateFormat;
constexpr char kImportCannotFindFormat[] = "Cannot find %s.";
constexpr char kUpToDateFormat[] = "This Gridora object is up to date. Bypass file %s.";
constexpr char kSheetMissingFormat[] = "Unable to update. Cannot find %s[%s].\n";
constexpr char kRangeMissingFormat[] = "Unable to update %s[%s]: %s.";
constexpr char kImportFailedFormat[] = "Cannot import %s[%s]. %ld.";
constexpr char kImportUnknownFormat[] = "Cannot import %s[%s]. Unknown Error.";
constexpr char kLastSaveTime[] = "Last Save Time";
constexpr char16_t kTableCellName16[] = u"Cell_Gridora";
constexpr LONG kUpdateLinksAlways = 3;
// Workbooks.Open's arguments after Filename and UpdateLinks, all omitted.
constexpr int kOpenOmittedArguments = 11;
constexpr DISPID kImportWorksheetId = 6;

// The texts that tell the update and the import apart.
struct WorkbookStepTexts {
  const char* sheetMessage;
  const char* addinMissing;
  const char* addinNoObjectFormat;
};
constexpr WorkbookStepTexts kUpdateTexts = {"Updating %s[%s].", "Cannot find qnGridoraV8i addin in Excel.",
                                            "Cannot initialize qnGridoraV8i object in Excel. %s[%s]."};
constexpr WorkbookStepTexts kImportTexts = {"Importing %s[%s].", "Cannot find GridoraV8i addin in Excel.",
                                            "Cannot initialize GridoraV8i object in Excel. %s[%s]."};

// The workbook steps of one table: the stored path names it in messages, the
// opened path is the one Excel is given.
struct WorkbookJob {
  COleDispatchDriver& excel;
  xlslinkinfo& link;
  std::string openPath;
  WorkbookPathForm form;
  const WorkbookStepTexts& texts;
};

void CloseWithoutSaving(COleDispatchDriver& book) {
  VARIANT noSave{};
  noSave.vt = VT_I2;
  noSave.iVal = 0;
  const VARIANT noRoute = plat::MakeVariantBool(false);
  xl::CallMethod(book, id::kClose, {noSave, vtMissing, noRoute});
}

// The opened workbook; no dispatch when the document store refused it.
COleDispatchDriver OpenLinkedWorkbook(WorkbookJob& job) {
  if (job.form == WorkbookPathForm::kDocumentStore) {
    if (!CAcadFunc::OpenWorkbookOnProjectWise(job.excel, job.link.workbookPath, kFetchCopyOut)) return {};
    return xl::GetObject(job.excel, id::kActiveWorkbook);
  }
  const xl::TextArg path(job.openPath);
  const VARIANT updateLinks = plat::MakeVariantI4(kUpdateLinksAlways);
  std::vector<VARIANT> args = {path, updateLinks};
  args.insert(args.end(), kOpenOmittedArguments, vtMissing);
  COleDispatchDriver books = xl::GetObject(job.excel, id::kWorkbooks);
  IDispatch* opened = nullptr;
  books.InvokeHelper(id::kOpen, DISPATCH_METHOD, VT_DISPATCH, &opened, std::span<const VARIANT>(args));
  return COleDispatchDriver(opened);
}

// The workbook the previous item left open for this one: the active one,
// unless a failure of that item closed it (then it is opened again).
COleDispatchDriver ReusedWorkbook(WorkbookJob& job) {
  COleDispatchDriver active;
  try {
    active = xl::GetObject(job.excel, id::kActiveWorkbook);
  } catch (const std::exception&) {
    return OpenLinkedWorkbook(job);
  }
  if (!active.m_lpDispatch) return OpenLinkedWorkbook(job);
  if (job.form != WorkbookPathForm::kLocal || plat::EqualsNoCase(xl::GetText(active, id::kFullName), job.openPath))
    return active;
  return OpenLinkedWorkbook(job);
}

// Activates the linked sheet and selects the linked range; false, with the
// workbook closed and the error shown, when either is missing.
bool ShowLinkedRange(WorkbookJob& job, COleDispatchDriver& book) {
  const xlslinkinfo& link = job.link;
  const char* stored = link.workbookPath.c_str();
  try {
    if (!link.sheet.empty()) {
      COleDispatchDriver sheets = xl::GetObject(book, id::kSheets);
      const xl::TextArg name(link.sheet);
      COleDispatchDriver sheet = xl::CallObject(sheets, id::kItem, {name});
      xl::CallMethod(sheet, id::kActivate);
      mdlOutput_printf(MSG_MESSAGE, job.texts.sheetMessage, stored, link.sheet.c_str());
    }
  } catch (const std::exception&) {
    CloseWithoutSaving(book);
    mdlOutput_error(FormatText(kSheetMissingFormat, stored, link.sheet.c_str()).c_str());
    return false;
  }
  if (link.range.empty()) return true;
  try {
    COleDispatchDriver active = xl::GetObject(job.excel, id::kActiveSheet);
    const xl::TextArg address(link.range);
    COleDispatchDriver cells = xl::GetObject(active, id::kRange, {address});
    xl::CallMethod(cells, id::kSelect);
  } catch (const std::exception&) {
    CloseWithoutSaving(book);
    mdlOutput_error(FormatText(kRangeMissingFormat, stored, link.sheet.c_str(), link.range.c_str()).c_str());
    return false;
  }
  return true;
}

// Finds the add-in and has it send the range; false after its message.
bool ImportThroughAddin(WorkbookJob& job) {
  const char* stored = job.link.workbookPath.c_str();
  const char* sheet = job.link.sheet.c_str();
  try {
    COleDispatchDriver addin = xl::AsComCall([&] {
      COleDispatchDriver addins = xl::GetObject(job.excel, id::kCOMAddIns);
      const xl::TextArg progId(kExcelAddinSection);
      return xl::CallObject(addins, id::com_addins::kItem, {progId});
    });
    if (!addin.m_lpDispatch) {
      mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, job.texts.addinMissing, MSGBOX_ICON_INFORMATION);
      return false;
    }
    COleDispatchDriver object = xl::AsComCall([&] { return xl::GetObject(addin, id::com_addin::kObject); });
    if (!object.m_lpDispatch) {
      mdlOutput_printf(MSG_MESSAGE, job.texts.addinNoObjectFormat, stored, sheet);
      return false;
    }
    CAcadFunc::InvokeAddinImportWorksheet(object, job.link.range.empty() ? 0 : 1);
    return true;
  } catch (const _com_error& error) {
    mdlOutput_printf(MSG_MESSAGE, kImportFailedFormat, stored, sheet, static_cast<long>(error.Error()));
  } catch (const std::exception&) {
    mdlOutput_printf(MSG_MESSAGE, kImportUnknownFormat, stored, sheet);
  }
  return false;
}

// The last save time a link keeps: the workbook file's modification time
// when it has one, else the document property, else now.
COleDateTime WorkbookSaveTime(COleDispatchDriver& book, const CFileStatus* file) {
  SYSTEMTIME local{};
  if (file && file->m_mtime.GetAsSystemTime(local)) return COleDateTime(local);
  VARIANT value{};
  if (ExcelUtils::GetBuiltinDocumentProperty(book, kLastSaveTime, value)) {
    const bool isDate = value.vt == VT_DATE;
    const DATE saved = isDate ? value.date : 0;
    VariantClear(&value);
    if (isDate) return COleDateTime(saved);
  }
  return COleDateTime::GetCurrentTime();
}

bool SameSaveTime(const COleDateTime& a, const COleDateTime& b) {
  if (a.GetStatus() != b.GetStatus()) return false;
  return a.GetStatus() != COleDateTime::valid || static_cast<DATE>(a) == static_cast<DATE>(b);
}

// The import from the shown range; the link takes the new save time. The
// workbook is closed when asked.
bool ReceiveFromRange(WorkbookJob& job, COleDispatchDriver& book, const CFileStatus* file, bool close) {
  if (!ImportThroughAddin(job)) return false;
  job.link.lastSaveTime = WorkbookSaveTime(book, file);
  if (!close) return true;
  const std::string fullName = xl::GetText(book, id::kFullName);
  CloseWithoutSaving(book);
  // Only the copy the document store gave out in this call goes; a failed
  // delete leaves it.
  if (job.form == WorkbookPathForm::kDocumentStore && !fullName.empty()) DeleteFile(fullName.c_str());
  return true;
}

// The old cell's origin in master units; its rotation and scale go into the
// table's options, the scale without the drawing's scale factor.
DPoint3d TakeCellGeometry(const MSElement& cell, GridoraSetup& setup) {
  const CurrTransScope masterUnits;
  mdlCurrTrans_masterUnitsIdentity(TRUE);
  DPoint3d origin{};
  mdlCell_extract(&origin, nullptr, &setup.rotation, &setup.scale, nullptr, 0, &cell);
  const double factor = setup.GetScaleFactor();
  if (factor != 0) {
    setup.scale.x /= factor;
    setup.scale.y /= factor;
  }
  return origin;
}

// Writes the received table as a new linked cell at the origin; only then
// are the old table's pictures closed. Non-zero when written.
int WriteReplacement(CGridora& table, const xlslinkinfo& link, const DPoint3d& origin, ElementID oldId) {
  MSElement cell{};
  mdlCell_create(&cell, reinterpret_cast<const MSWChar*>(kTableCellName16), nullptr, FALSE);
  CZQUtiMStation::SaveXlsInfoToLinkage(&cell, &link, true);
  MSElementDescr* descr = nullptr;
  mdlElmdscr_new(&descr, nullptr, &cell);
  const std::string pictureKey = table.setup.pictureKey;
  const int written = CZQUtiMStation::OutputTableToDgn(table, MSElementDescrPtr(descr), &origin);
  if (written == 0) {
    // An empty table leaves its cell waiting; nothing will place it.
    PlacementDescriptor.reset();
    return 0;
  }
  CZQUtiMStation::RemoveTablePictures(pictureKey, oldId);
  return written;
}

// Missing file and unchanged workbook; false after the message.
bool LocalWorkbookReady(const std::string& stored, const std::string& resolved, const xlslinkinfo& link,
                        int skipUnchanged, CFileStatus& status) {
  if (!CFile::GetStatus(resolved.c_str(), status)) {
    mdlOutput_printf(MSG_MESSAGE, kCannotUpdateFormat, stored.c_str());
    return false;
  }
  SYSTEMTIME local{};
  if (skipUnchanged && status.m_mtime.GetAsSystemTime(local) &&
      SameSaveTime(COleDateTime(local), link.lastSaveTime)) {
    mdlOutput_printf(MSG_MESSAGE, kUpToDateFormat, resolved.c_str());
    return false;
  }
  return true;
}

int ReplaceTable(COleDispatchDriver& excel, UInt32 filePos, int skipUnchanged, CGridora& table) {
  MSElement old{};
  if (mdlElement_read(&old, mdlModelRef_getActive(), filePos) != SUCCESS) return 0;
  xlslinkinfo link;
  CZQUtiMStation::ReadTableLinkData(&old, &link, true);
  WorkbookJob job{excel, link, link.workbookPath, FormOfWorkbookPath(link.workbookPath), kUpdateTexts};
  CFileStatus status;
  const bool local = job.form == WorkbookPathForm::kLocal;
  if (local) {
    job.openPath = CZQUtiMStation::ResolveWorkbookPath(link.workbookPath);
    if (!LocalWorkbookReady(link.workbookPath, job.openPath, link, skipUnchanged, status)) return 0;
  }
  const DPoint3d origin = TakeCellGeometry(old, table.setup);
  SaveOptionsToRegistry(&link.range);
  COleDispatchDriver book = OpenLinkedWorkbook(job);
  if (!book.m_lpDispatch) return 0;
  ReceiverWindow->ReinstallExcelAddIns();
  if (!ShowLinkedRange(job, book)) return 0;
  if (!ReceiveFromRange(job, book, local ? &status : nullptr, true)) return 0;
  return WriteReplacement(table, link, origin, mdlElement_getID(&old));
}

// The catch-all of both forms: a crash gives its report, a dispatch
// exception its own report, anything else nothing.
template <class Body>
int GuardOperate(Body&& body) {
  try {
    return body();
  } catch (win_seh_exception& e) {
    ShowCrashReport(e, "CAcadFunc::OperateGridora");
  } catch (const COleDispatchException& e) {
    e.ReportError();
  } catch (...) {
  }
  return 0;
}

}  // namespace

int CAcadFunc::OperateGridora(COleDispatchDriver excel, UInt32 filePos, int skipUnchanged) {
  CGridora table;
  ReceiverWindow->currentTable = &table;
  SetCurrentSetup(&table.setup);
  const int result = GuardOperate([&] { return ReplaceTable(excel, filePos, skipUnchanged, table); });
  // The receiver must never hold the table once it is gone.
  if (ReceiverWindow) ReceiverWindow->currentTable = nullptr;
  return result;
}

int CAcadFunc::OperateGridora(COleDispatchDriver excel, xlslinkinfo& link, int openWorkbook, int closeWorkbook) {
  return GuardOperate([&] {
    WorkbookJob job{excel, link, link.workbookPath, FormOfWorkbookPath(link.workbookPath), kImportTexts};
    CFileStatus status;
    const bool local = job.form == WorkbookPathForm::kLocal;
    if (local) {
      job.openPath = CZQUtiMStation::ResolveWorkbookPath(link.workbookPath);
      if (!CFile::GetStatus(job.openPath.c_str(), status)) {
        mdlOutput_printf(MSG_MESSAGE, kImportCannotFindFormat, link.workbookPath.c_str());
        return 0;
      }
    }
    COleDispatchDriver book = openWorkbook ? OpenLinkedWorkbook(job) : ReusedWorkbook(job);
    if (!book.m_lpDispatch) return 0;
    // A failed item leaves the receiver's table as it was: the next item's
    // area is still received.
    if (!ShowLinkedRange(job, book)) return 0;
    ReceiverWindow->pendingLink = link;
    return ReceiveFromRange(job, book, local ? &status : nullptr, closeWorkbook != 0) ? 1 : 0;
  });
}

void CAcadFunc::InvokeAddinImportWorksheet(COleDispatchDriver& addin, int selectedRangeOnly) {
  const VARIANT selection = plat::MakeVariantI4(selectedRangeOnly);
  xl::AsComCall([&] { xl::CallMethod(addin, kImportWorksheetId, {selection}); });
}
