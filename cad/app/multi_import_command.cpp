// The multi-table import: the items of "Import Multiple Ranges" imported one
// after another in one Excel session, each area a queued table that the
// create command's data points place.
#include <cstdio>
#include <string>
#include <vector>

#include "cad/app/acad_func.h"
#include "cad/app/command_callbacks.h"
#include "cad/app/crash_handler.h"
#include "cad/app/multi_import.h"
#include "cad/app/update_session.h"
#include "cad/dialogs/import_multi_tables_dialog.h"
#include "cad/excel/excel_environment.h"
#include "cad/excel/excel_wrappers.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/output/writer_state.h"
#include "common/transfer_protocol.h"
#include "platform/cad/cad_host.h"
#include "platform/cad/commands.h"
#include "platform/cad/output.h"
#include "platform/cad/views.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/win_app.h"
#include "platform/excel/excel_dispid.h"

namespace {

constexpr char kImportStartName[] = "CAcadFunc::ImportMultiTables_Start";
constexpr char kImportStartError[] = "Error raised in ImportMultiTables_Start";
constexpr char kImportCallBackName[] = "CAcadFunc::ImportMultiTables_CallBack";
constexpr char kImportCallBackError[] = "Error raised in ImportMultiTables_CallBack";
constexpr char kImportingFormat[] = "Importing %s[%s] ...";
constexpr char kImportingRangeFormat[] = "Importing %s[%s]:%s ...";
constexpr int kMultiImport = 1;
constexpr int kImportDialogScreen = 0;

// Ends a multi-import session: Excel is released and the host returns to its default command.
void EndSession() {
  ReleaseEnvironment();
  mdlState_startDefaultCommand();
}

// This is the same primitive command that Gridora_Create starts, plus dynamics for the queued
// table and AccuSnap.
void StartPlacementCommand() {
  mdlState_startPrimitive(OnCreateDataPoint, OnCommandReset, 0, 0);
  mdlState_setFunction(STATE_COMMAND_CLEANUP, OnCommandCleanup);
  mdlState_setFunction(STATE_DYNAMICS, &CAcadFunc::CreateGridora_Dynamic);
  mdlAccuSnap_enableSnap(1);
}

// One item through the import form; true when its range was sent.
bool ImportItem(std::vector<xlslinkinfo>& items, std::size_t index) {
  xlslinkinfo& item = items[index];
  mdlOutput_printf(MSG_MESSAGE, kImportingFormat, item.workbookPath.c_str(), item.sheet.c_str());
  // A second message names the range when one is set; an item with no range gets only the sheet
  // line.
  if (!item.range.empty())
    mdlOutput_printf(MSG_MESSAGE, kImportingRangeFormat, item.workbookPath.c_str(), item.sheet.c_str(),
                     item.range.c_str());
  const WorkbookSteps steps = WorkbookStepsOf(items, index);
  // Automatic output stays off until the last item. Turning it back on lets the last item's
  // transfer post the output step for all the queued tables.
  if (index + 1 == items.size()) ReceiverWindow->SetNoAutoOutput(false);
  // The open and close flags let neighbouring items share one open workbook. A failed item prints
  // no done message.
  if (!CAcadFunc::OperateGridora(ReceiverWindow->excelApp, item, steps.open, steps.close)) return false;
  mdlOutput_printf(MSG_MESSAGE, "%s", kUpdateDone);
  return true;
}

// After the last item: when it failed, the tables of the others still need
// the output step its transfer would have posted; when nothing arrived the
// session ends, so Excel is not left waiting.
void FinishItems(int imported, bool lastImported) {
  // For example, with 3 items where only the last fails, imported is 2. The output message is then
  // posted by hand, because the last transfer never arrived.
  if (imported < 1) {
    EndSession();
  } else if (!lastImported) {
    ReceiverWindow->PostMessage(WM_OUTPUT_TO_DGN, 0, 0);
  }
}

void ImportItems(std::vector<xlslinkinfo>& items) {
  // The view is recorded before the placement command starts, and the same view is refreshed after
  // the items.
  DataPointView = mdlView_getCurrent();
  FuncState = kFuncStateCreate;
  StartPlacementCommand();
  SetCurrentSetup(&CommandTable.setup);
  // If the receiver session cannot be opened, the import stops here.
  if (!OpenReceiverSession(&CommandTable, kMultiImport)) return;
  const std::size_t count = items.size();
  if (count > 0) {
    xl::SetBool(ReceiverWindow->excelApp, excel_dispid::kVisible, true);
    SetExcelInteractive(false);
  }
  // With a single item, automatic output is left on, so that item's own transfer triggers
  // placement.
  if (count > 1) ReceiverWindow->SetNoAutoOutput(true);
  int imported = 0;
  bool lastImported = false;
  for (std::size_t index = 0; index < count; ++index) {
    lastImported = ImportItem(items, index);
    if (lastImported) ++imported;
  }
  if (count > 0) SetExcelInteractive(true);
  mdlView_updateSingle(DataPointView);
  // When nothing was imported, the done message is printed anyway, before the session is ended.
  if (imported < 1) mdlOutput_printf(MSG_MESSAGE, "%s", kUpdateDone);
  FinishItems(imported, lastImported);
}

}  // namespace

// For example, with the paths A, a, B: item 0 opens but does not close, item 1 closes but does not
// open, and item 2 both opens and closes.
WorkbookSteps WorkbookStepsOf(const std::vector<xlslinkinfo>& items, std::size_t index) {
  WorkbookSteps steps;
  const std::string& workbook = items[index].workbookPath;
  if (index > 0 && plat::EqualsNoCase(items[index - 1].workbookPath, workbook)) steps.open = 0;
  if (index + 1 < items.size() && plat::EqualsNoCase(items[index + 1].workbookPath, workbook)) steps.close = 0;
  return steps;
}

// This returns 1 whenever the callback returns normally, including when the dialog was cancelled.
// It returns 0 only after a caught error.
int CAcadFunc::ImportMultiTables_Start() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  try {
    ImportMultiTables_CallBack();
    return 1;
  } catch (win_seh_exception& e) {
    ShowCrashReport(e, kImportStartName);
  } catch (...) {
    ShowOperationError(kImportStartError);
  }
  return 0;
}

void CAcadFunc::ImportMultiTables_CallBack() {
  // The dialog is built outside the try block, so an error inside the try does not affect the
  // dialog object.
  CImportMultiTablesDialog dialog(CWnd::FromHandle(mdlNativeWindow_getMainHandle(kImportDialogScreen)));
  try {
    // On cancel, no session is opened, and the host simply returns to its default command.
    if (dialog.DoModal() != IDOK) {
      mdlState_startDefaultCommand();
      return;
    }
    ImportItems(dialog.items);
  } catch (win_seh_exception& e) {
    // Each handler ends the session before showing its error, so Excel is released and the default
    // command restarts first.
    EndSession();
    ShowCrashReport(e, kImportCallBackName);
  } catch (const _com_error& e) {
    EndSession();
    ShowOperationError(e.ErrorMessage());
  } catch (...) {
    EndSession();
    ShowOperationError(kImportCallBackError);
  }
}
