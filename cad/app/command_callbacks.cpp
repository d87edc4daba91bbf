/*
 * Hands the CAD host's command callbacks to CAcadFunc's operations, making the library's module
 * state current first, and arms the locate that the table commands share. ArmLinkedTableLocate
 * registers clean-up, the filter, reset and nothing-found before mdlLocate_init starts the locate.
 * The filter passes each candidate to IsLinkedTableSilent unless LocateEnabled is zero.
 */
#include "cad/app/command_callbacks.h"

#include "cad/app/acad_func.h"
#include "cad/app/linked_table.h"
#include "cad/excel/excel_environment.h"
#include "platform/cad/commands.h"
#include "platform/cad/output.h"
#include "platform/cad/selection.h"
#include "platform/dialogs/win_app.h"

int OnCreateDataPoint(const DPoint3d* point, int view) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CAcadFunc::CreateGridora_Accept(point, view);
}

int StartCreateCommand() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Any non-zero start counts as running; a zero start hands control to the default command and
  // reports 0.
  if (CAcadFunc::CreateGridora_Start() != 0) return 1;
  mdlState_startDefaultCommand();
  return 0;
}

int OnEditDataPoint(const DPoint3d* point, int view) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CAcadFunc::EditGridora_Accept(point, view);
  return 1;
}

void OnLocateNoElement() { mdlOutput_printf(MSG_MESSAGE, "No Gridoras Found."); }

int OnCommandCleanup() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The selection set is freed before the Excel environment is released.
  mdlSelect_freeAll();
  ReleaseEnvironment();
  return 1;
}

int OnCommandReset() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  mdlState_startDefaultCommand();
  return 1;
}

// The candidate's model is not looked at: tables are located in the active model.
int LinkedTableLocateFilter(UInt32 filePos, DgnModelRefStruct*) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // While LocateEnabled is zero, every candidate is rejected.
  if (LocateEnabled == 0) return 0;
  return IsLinkedTableSilent(filePos);
}

void ArmLinkedTableLocate() {
  mdlState_setFunction(STATE_COMMAND_CLEANUP, OnCommandCleanup);
  mdlAutoLocate_enable(1, 1, 1);
  mdlLocate_normal();
  mdlLocate_setFunction(LOCATE_FILTER, LinkedTableLocateFilter);
  mdlState_setFunction(STATE_RESET, OnCommandReset);
  mdlLocate_setFunction(LOCATE_NOELEMENT, OnLocateNoElement);
  mdlLocate_init();
}
