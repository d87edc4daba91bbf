// The update commands: one located table, the selected tables or every table
// of the model, each brought up to date from its workbook in an Excel the user
// cannot touch meanwhile; and the automatic-update switch.
#include <string>

#include "cad/app/acad_func.h"
#include "cad/app/command_callbacks.h"
#include "cad/app/crash_handler.h"
#include "cad/app/linked_table.h"
#include "cad/app/update_session.h"
#include "cad/excel/excel_environment.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/options/options_registry.h"
#include "cad/output/writer_state.h"
#include "common/registry.h"
#include "platform/cad/cad_host.h"
#include "platform/cad/commands.h"
#include "platform/cad/design_file.h"
#include "platform/cad/locate.h"
#include "platform/cad/message_box.h"
#include "platform/cad/output.h"
#include "platform/cad/selection.h"
#include "platform/cad/views.h"
#include "platform/dialogs/win_app.h"
#include "platform/win/windows.h"

namespace {

constexpr char kSelectedPrompt[] = "Updating the selected Gridoras...";
constexpr char kIdentifyUpdatePrompt[] = "Identify an Gridora:";
constexpr char kSelectAllFailed[] = "Failed to select all elements.";
constexpr char kGetElementFailed[] = "Failed to mdlSelect_getElement in UpdateGridora_Selected: %d";
// This registry value lives under the product section; 0 or absent means auto-update is off, and
// any other value means on.
constexpr char kAutoUpdateAllValue[] = "AutoUpdateAll";
constexpr char kAutoUpdateOn[] = "Auto-Update is enabled.";
constexpr char kAutoUpdateOff[] = "Auto-Update is disabled.";
constexpr char kSelectedError[] = "Error raise in UpdateGridora_Selected";
// This screen index is passed to mdlNativeWindow_getMainHandle when focus goes back to the main
// window.
constexpr int kUpdateWindowScreen = 0;

// The catch-all of the update operations without automation errors of their
// own: a crash gives its report, anything else the operation's error text.
template <class Body>
bool GuardUpdate(const char* operation, const char* errorText, Body&& body) {
  // Returns true only when the body returned without throwing; each caller turns that into the 1
  // or 0 the host receives.
  try {
    body();
    return true;
  } catch (win_seh_exception& e) {
    ShowCrashReport(e, operation);
  } catch (const std::exception& e) {
    ShowOperationFailure(errorText, e.what());
  } catch (...) {
    ShowOperationError(errorText);
  }
  return false;
}

// Updates the selected element at the index when it is a linked table of the
// active model; 1 when its new cell was written and the old one deleted.
int UpdateSelectedElement(int index, int skipUnchanged) {
  ElementRef element = nullptr;
  DgnModelRefP model = nullptr;
  // A non-zero status ends only this item; the caller's loop goes on with the next index.
  const int status = mdlSelect_getElement(index, &element, &model);
  if (status != 0) {
    mdlOutput_printf(MSG_MESSAGE, kGetElementFailed, status);
    return 0;
  }
  // A table of another model is not this command's: its file position would
  // name some element of the active one.
  if (model != mdlModelRef_getActive()) return 0;
  const UInt32 filePos = elementRef_getFilePos(element);
  if (!IsLinkedTableAt(filePos)) return 0;
  // DeleteReplacedTable runs only after OperateGridora has written the new cell, so a failed or
  // skipped update leaves the old table in place.
  if (!CAcadFunc::OperateGridora(ReceiverWindow->excelApp, filePos, skipUnchanged)) return 0;
  DeleteReplacedTable(filePos);
  return 1;
}

void UpdateSelection(int skipUnchanged) {
  // The setup is cleared here because each table's OperateGridora later installs its own setup as
  // the current one.
  SetCurrentSetup(nullptr);
  DataPointView = mdlView_getCurrent();
  FuncState = kFuncStateUpdate;
  // On failure OpenReceiverSession has already released the environment, so returning here leaves
  // no session open.
  if (!OpenUpdateSession()) return;
  const int count = mdlSelect_numSelected();
  // Excel is locked against the user only when there is something to update, and it is unlocked
  // after the loop.
  if (count > 0) SetExcelInteractive(false);
  int updated = 0;
  // The loop walks the indices downward: a count of 3 visits 2, 1, then 0.
  for (int i = count - 1; i >= 0; --i) updated += UpdateSelectedElement(i, skipUnchanged);
  if (count > 0) SetExcelInteractive(true);
  mdlView_updateSingle(DataPointView);
  // The done message is printed here only when nothing was updated, because each successful update
  // already printed it through DeleteReplacedTable.
  if (updated < 1) mdlOutput_printf(MSG_MESSAGE, "%s", kUpdateDone);
  mdlSelect_freeAll();
  SetActiveWindow(mdlNativeWindow_getMainHandle(kUpdateWindowScreen));
  // The environment is released only after the view redraw and the focus change, which come after
  // every table has been handled.
  ReleaseEnvironment();
  mdlState_startDefaultCommand();
}

// Ends the command after an error of the selected tables' update.
void AbandonSelection(const std::string& text) {
  ReleaseEnvironment();
  mdlState_startDefaultCommand();
  ShowOperationError(text);
}

void AcceptLocatedTable(const DPoint3d*, int view) {
  SetCurrentSetup(nullptr);
  DataPointView = view;
  DgnModelRefP model = nullptr;
  // This is the file position of the element the locate just accepted; the update later reads it
  // from the active model.
  const UInt32 filePos = mdlElement_getFilePos(FILEPOS_CURRENT, &model);
  // A local workbook that no longer exists ends the command before Excel is started;
  // LocatedWorkbookExists has already shown its message.
  if (!LocatedWorkbookExists(filePos)) {
    ReleaseEnvironment();
    return;
  }
  FuncState = kFuncStateUpdate;
  if (!OpenUpdateSession()) return;
  SetExcelInteractive(false);
  // skipUnchanged is 0, so a located table is always updated, even when its workbook's save time
  // matches the stored one.
  if (CAcadFunc::OperateGridora(ReceiverWindow->excelApp, filePos, 0)) DeleteReplacedTable(filePos);
  SetExcelInteractive(true);
  mdlView_updateSingle(DataPointView);
  ReleaseEnvironment();
  mdlState_startDefaultCommand();
}

}  // namespace

int CAcadFunc::UpdateGridora_Start() {
  // This switches MFC to this module's resource state for the duration of the call, as the other
  // entries the host calls also do.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const bool done = GuardUpdate("CAcadFunc::UpdateGridora_Start", "Error raise in UpdateGridora_Start",
                                [] { UpdateGridora_CallBack(); });
  return done ? 1 : 0;
}

void CAcadFunc::UpdateGridora_CallBack() {
  // With an active selection, the selected tables are updated at once; otherwise a modify command
  // asks for one table, and UpdateGridora_Accept receives the user's data point.
  if (mdlSelect_isActive()) {
    mdlOutput_prompt(kSelectedPrompt);
    UpdateGridora_Selected(0);
    return;
  }
  mdlState_startModifyCommand(OnCommandReset, UpdateGridora_Accept, nullptr, nullptr, nullptr, 0, 0, 0, 0);
  mdlOutput_prompt(kIdentifyUpdatePrompt);
  ArmLinkedTableLocate();
}

int CAcadFunc::UpdateGridora_All() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const bool done = GuardUpdate("CAcadFunc::UpdateGridora_All", "Error raise in UpdateGridora_All",
                                [] { UpdateGridora_All_CallBack(); });
  return done ? 1 : 0;
}

void CAcadFunc::UpdateGridora_All_CallBack() {
  // A non-zero result is a failure. On success the selection holds every element, and
  // UpdateSelectedElement skips any element that is not a linked table of the active model.
  if (mdlSelect_allElements() != 0) {
    mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, kSelectAllFailed, MSGBOX_ICON_INFORMATION);
    return;
  }
  mdlOutput_prompt(kSelectedPrompt);
  UpdateGridora_Selected(0);
  mdlSelect_freeAll();
}

void CAcadFunc::UpdateGridora_Selected(int skipUnchanged) {
  // This entry has its own handlers: a _com_error shows its message text, and like any other
  // failure it still ends the command through AbandonSelection.
  try {
    UpdateSelection(skipUnchanged);
  } catch (win_seh_exception& e) {
    ShowCrashReport(e, "CAcadFunc::UpdateGridora_Selected");
  } catch (const _com_error& e) {
    AbandonSelection(e.ErrorMessage());
  } catch (...) {
    AbandonSelection(kSelectedError);
  }
}

int CAcadFunc::UpdateGridora_Accept(const DPoint3d* point, int view) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const bool done = GuardUpdate("CAcadFunc::UpdateGridora_Accept", "Unknown error raise in Gridora_Update_Accept.",
                                [&] { AcceptLocatedTable(point, view); });
  return done ? 1 : 0;
}

void CAcadFunc::TurnAutoUpdate() {
  SetOptionsRegistryRoot();
  // The setting toggles: a stored 0 or an absent value becomes 1, and any other value, such as 5,
  // becomes 0.
  const int value = CRegistry::GetInt(kProductSection, kAutoUpdateAllValue, 0) == 0 ? 1 : 0;
  CRegistry::SetInt(kProductSection, kAutoUpdateAllValue, value);
  mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, value == 1 ? kAutoUpdateOn : kAutoUpdateOff,
                           MSGBOX_ICON_INFORMATION);
}
