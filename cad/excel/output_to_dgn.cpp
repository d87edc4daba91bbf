// The output step of a finished transfer and the host restore when the
// add-in leaves without a table.
#include "cad/excel/output_to_dgn.h"

#include <string>
#include <vector>

#include "cad/app/crash_handler.h"
#include "cad/app/trace.h"
#include "cad/excel/excel_environment.h"
#include "cad/excel/excel_wrappers.h"
#include "cad/excel/projectwise_workbook.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/options/options_registry.h"
#include "cad/model/table/gridora.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "common/registry.h"
#include "platform/cad/cad_host.h"
#include "platform/cad/cells.h"
#include "platform/cad/commands.h"
#include "platform/cad/currtrans.h"
#include "platform/cad/design_file.h"
#include "platform/cad/message_box.h"
#include "platform/cad/output.h"
#include "platform/cad/views.h"
#include "platform/core/textconv.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/file_status.h"
#include "platform/win/files.h"
#include "platform/win/windows.h"

namespace {

constexpr char kOutputFunction[] = "CSignalDlg::OnOutputToDgn";
constexpr char kComErrorFormat[] = "%s, %d - %s";
constexpr char kUnknownErrorFormat[] = "Unknown error raise in OnOutputToDgn function: %s, %d.";
constexpr char kSplitPrompt[] = "Identify the top left corner of the first column:";
constexpr char kEditNotWrittenText[] = "The received table is empty or could not be placed; the old table is kept.";
constexpr char kSplitValue[] = "SplitRowsToColumns";
constexpr char kUseGlobalValue[] = "UseGlobalOption";
// A '?' anywhere after the first character of a store string marks a local copy to delete (see
// LinkedWorkbookPath).
constexpr char kLocalCopyMark = '?';
constexpr int kButtonOk = 1;
// The value of setup.editedTablePosition when the output creates a table rather than replacing
// one.
constexpr std::int32_t kNoEditedTable = -1;

// Records where the output step is, for the crash report and the error boxes.
void Trace(int line) {
  SetTracePoint(kOutputFunction, line);
  // ErrorTraceLine is also set so that the error boxes in OnOutputToDgn can name the last step
  // reached.
  ErrorTraceLine = line;
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
  // snprintf cuts longer text to 1023 characters and always ends it, so the returned string is
  // bounded.
  char text[1024];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

void ReadSplitOption(GridoraSetup& setup) {
  SetOptionsRegistryRoot();
  // Only an edit that does not use the global option reads the split flag from the current options
  // section. A create, or an edit with UseGlobalOption set, reads the main section. The flag
  // defaults to 0 (no split).
  const bool ownOptions = FuncState == kFuncStateEdit && CRegistry::GetInt(kMainSection, kUseGlobalValue, 0) == 0;
  setup.splitRowsToColumns = CRegistry::GetInt(ownOptions ? kCurrentOptionsSection : kMainSection, kSplitValue, 0);
}

void BringHostToFront() {
  const HWND mainWindow = mdlNativeWindow_getMainHandle(0);
  // A minimized main window is restored first; bringing it to the foreground alone would leave it
  // as an icon.
  if (IsIconic(mainWindow)) ShowWindow(mainWindow, SW_RESTORE);
  SetForegroundWindow(mainWindow);
}

// Multi-table import: the table waits at the cursor and Excel stays open. In
// split mode the cell stays empty and the table is written once, at the
// second corner, as a create's output does.
void OutputForMultiImport(bool split) {
  xlslinkinfo link;
  link.workbookPath = CommandTable.workbookPath;
  link.sheet = CommandTable.sheetName;
  link.range = CommandTable.rangeAddress;
  TakeWorkbookFileTime(link);
  // In split mode the options are not saved on the cell here.
  MSElementDescrPtr cell = NewLinkedTableCell(link, !split);
  if (split) {
    // The cell waits in PlacementDescriptor for the second-corner step, which writes the table.
    PlacementDescriptor = std::move(cell);
    mdlOutput_prompt(kSplitPrompt);
    return;
  }
  mdlOutput_prompt(kEnterTableOrigin);
  CZQUtiMStation::OutputTableToDgn(CommandTable, std::move(cell), nullptr);
}

// Links the pending link to the workbook, closes it and quits Excel; the local
// copy of a store document goes only when the add-in marked it done with "?".
void TakeWorkbookAndQuitExcel(CSignalDlg& window) {
  Trace(__LINE__);
  // FullName is read before the workbook is closed, while the object is still valid.
  COleDispatchDriver workbook = xl::AsComCall([&] { return xl::GetObject(window.excelApp, excel_dispid::kActiveWorkbook); });
  const std::string fullName = xl::AsComCall([&] { return xl::GetText(workbook, excel_dispid::kFullName); });
  bool deleteLocalCopy = false;
  window.pendingLink.workbookPath =
      LinkedWorkbookPath(window.GetWorkbookPathOnProjectWise(), fullName, deleteLocalCopy);
  window.pendingLink.range = CommandTable.rangeAddress;
  window.pendingLink.sheet = CommandTable.sheetName;
  Trace(__LINE__);
  // Close is called with all three of its optional arguments omitted.
  xl::AsComCall([&] { xl::CallMethod(workbook, excel_dispid::kClose, {vtMissing, vtMissing, vtMissing}); });
  // The workbook reference is let go before Quit, so no reference from this side is left on the
  // closing workbook.
  workbook.ReleaseDispatch();
  Trace(__LINE__);
  xl::AsComCall([&] { xl::SetBool(window.excelApp, excel_dispid::kDisplayAlerts, true); });
  xl::AsComCall([&] { xl::CallMethod(window.excelApp, excel_dispid::kQuit); });
  window.excelApp.ReleaseDispatch();
  // The delete runs only after Excel has quit, because the file is held while Excel has it open.
  if (deleteLocalCopy) DeleteFile(fullName.c_str());  // a copy still held is left
}

// The new table at the old one's origin; only once it is written does the old
// table go (undoably) with its pictures.
void ReplaceEditedTable(GridoraSetup& setup, MSElementDescrPtr cell) {
  const UInt32 oldPos = static_cast<UInt32>(setup.editedTablePosition);
  MSElement old;
  Trace(__LINE__);
  // When the old element cannot be read, the origin stays (0,0,0) and nothing is deleted
  // afterwards.
  const bool oldRead = mdlElement_read(&old, mdlModelRef_getActive(), oldPos) == SUCCESS;
  DPoint3d origin{};
  if (oldRead) {
    // The origin is taken inside a begin/end current-transform bracket set to master-unit
    // identity.
    mdlCurrTrans_begin();
    mdlCurrTrans_masterUnitsIdentity(0);
    mdlCell_extract(&origin, nullptr, nullptr, nullptr, nullptr, 0, &old);
    mdlCurrTrans_end();
  }
  // The key is copied before the output, which is handed CommandTable and so the setup that holds
  // the key.
  const std::string pictureKey = setup.pictureKey;
  Trace(__LINE__);
  // A result of 0 means nothing was written. The pending placement is dropped and the old table
  // stays untouched, so a failed output never loses the table being edited.
  if (CZQUtiMStation::OutputTableToDgn(CommandTable, std::move(cell), &origin) == 0) {
    PlacementDescriptor.reset();
    mdlOutput_error(kEditNotWrittenText);
  } else if (oldRead) {
    Trace(__LINE__);
    // The old table is deleted undoably, and its pictures are removed by its element ID.
    mdlElement_undoableDelete(&old, oldPos, TRUE);
    CZQUtiMStation::RemoveTablePictures(pictureKey, mdlElement_getID(&old));
  }
  // Both branches end the edit: the environment is released and the default command resumes.
  ReleaseEnvironment();
  mdlState_startDefaultCommand();
}

void OutputReceivedTable(CSignalDlg& window) {
  GridoraSetup& setup = CommandTable.setup;
  const bool split = setup.splitRowsToColumns != 0;
  if (MultiImportMode) {
    Trace(__LINE__);
    OutputForMultiImport(split);
    return;
  }
  TakeWorkbookAndQuitExcel(window);
  Trace(__LINE__);
  BringHostToFront();
  TakeWorkbookFileTime(window.pendingLink);
  Trace(__LINE__);
  // Options are left off the cell only for a create in split mode. An edit keeps them, even when
  // split is set.
  MSElementDescrPtr cell = NewLinkedTableCell(window.pendingLink, !(FuncState == kFuncStateCreate && split));
  // The edit check comes first, so an edited table is always replaced at its origin and the split
  // setting is never applied to it.
  if (setup.editedTablePosition != kNoEditedTable) {
    ReplaceEditedTable(setup, std::move(cell));
  } else if (split) {
    PlacementDescriptor = std::move(cell);
    mdlOutput_prompt(kSplitPrompt);
  } else {
    Trace(__LINE__);
    CZQUtiMStation::OutputTableToDgn(CommandTable, std::move(cell), nullptr);
    // The rows are freed only after OutputTableToDgn has drawn them into the cell.
    ReleaseDrawnCells(CommandTable);
  }
}

}  // namespace

MSElementDescrPtr NewLinkedTableCell(const xlslinkinfo& link, bool saveOptions) {
  // The cell name is converted to UTF-16 once and kept for later calls.
  static const std::u16string name = plat::Utf8ToUtf16(kTableCellName);
  MSElement header;
  if (mdlCell_create(&header, name.c_str(), nullptr, FALSE) != SUCCESS) return nullptr;
  CZQUtiMStation::SaveXlsInfoToLinkage(&header, &link, saveOptions);
  MSElementDescr* made = nullptr;
  if (mdlElmdscr_new(&made, nullptr, &header) != SUCCESS) return nullptr;
  // From here the smart pointer owns the descriptor that mdlElmdscr_new made.
  return MSElementDescrPtr(made);
}

// Swapping with an empty vector frees the rows' storage, which clear() would keep.
void ReleaseDrawnCells(CGridora& table) { std::vector<CGridoraRow>().swap(table.rows); }

bool TakeWorkbookFileTime(xlslinkinfo& link) {
  CFileStatus status;
  // An empty path or a file that cannot be found returns false before anything is written, so
  // lastSaveTime stays as it was.
  if (link.workbookPath.empty() || !CFile::GetStatus(link.workbookPath.c_str(), status)) return false;
  SYSTEMTIME local;
  if (!status.m_mtime.GetAsSystemTime(local)) return false;
  link.lastSaveTime = COleDateTime(local);
  return true;
}

LRESULT CSignalDlg::OnOutputToDgn(WPARAM, LPARAM) {
  // The document-store string sent before this transfer is used up by its
  // output, whatever that gives: a later transfer without one never takes it.
  // An edit's output may destroy the window on the way.
  struct DropDocumentPath {
    CSignalDlg* window;
    ~DropDocumentPath() {
      if (ReceiverWindow == window) window->pwDocumentPath.clear();
    }
  } drop{this};
  // This is set before any Trace call so that the error boxes name this function.
  ErrorTraceFunction = kOutputFunction;
  GridoraSetup& setup = CommandTable.setup;
  ReadSplitOption(setup);
  try {
    OutputReceivedTable(*this);
    // The handler returns 0 when the output completes and 1 after any failure it reports.
    return 0;
  } catch (win_seh_exception& e) {
    ShowCrashReport(e, kOutputFunction);
  } catch (const _com_error& e) {
    const std::string text = Format(kComErrorFormat, ErrorTraceFunction.c_str(), ErrorTraceLine, e.ErrorMessage());
    mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, text.c_str(), kButtonOk);
  } catch (...) {
    const std::string text = Format(kUnknownErrorFormat, ErrorTraceFunction.c_str(), ErrorTraceLine);
    mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, text.c_str(), kButtonOk);
  }
  return 1;
}

LRESULT CSignalDlg::OnRestoreHost(WPARAM, LPARAM) {
  // This path leaves without a table: it only brings the host back, releases the environment and
  // resumes the default command.
  BringHostToFront();
  ReleaseEnvironment();
  mdlState_startDefaultCommand();
  return 0;
}

std::string LinkedWorkbookPath(std::string stored, const std::string& fullName, bool& deleteLocalCopy) {
  deleteLocalCopy = false;
  // A path that is not a store string is replaced by Excel's FullName, and no copy is deleted.
  if (!IsProjectWisePath(stored)) return fullName;
  if (stored.find(kLocalCopyMark, 1) != std::string::npos) {
    deleteLocalCopy = true;
    while (!stored.empty() && stored.back() == kLocalCopyMark) stored.pop_back();
  }
  return stored;
}
