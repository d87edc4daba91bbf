/*
 * Implements the exported entry points that the header declares: the load and unload hooks, two
 * registry reads, and thin starters for the commands. Each one sets the module state and then
 * hands off to CAcadFunc, the command callbacks or the Excel environment. Create and edit start a
 * host command whose data point and reset callbacks are defined elsewhere. The update entry points
 * pass CAcadFunc's start result through UpdateResult to get the host's return convention.
 */
#include "cad/app/entry_points.h"

#include <string>

#include "cad/app/acad_func.h"
#include "cad/app/command_callbacks.h"
#include "cad/app/crash_handler.h"
#include "cad/excel/excel_environment.h"
#include "cad/model/options/options_registry.h"
#include "cad/output/zq_uti_mstation.h"
#include "common/registry.h"
#include "platform/cad/commands.h"
#include "platform/cad/locate.h"
#include "platform/cad/output.h"
#include "platform/dialogs/win_app.h"
#include "platform/win/registry.h"

namespace {

constexpr const char* kAttachAppMenuValue = "AttachAppMenu";
constexpr const char* kAutoUpdateValue = "AutoUpdateAll";
constexpr const char* kEditPrompt = "Identify an Gridora:";

// The key path is built from the product constants as Software\<company>\<section>.
std::string MachineProductKey() { return std::string("Software\\") + kProductCompany + "\\" + kProductSection; }

// A failed update leaves no command of its own running.
int UpdateResult(int started) {
  // A nonzero start means success and returns 0. A start of 0 restarts the default command and
  // returns 1.
  if (started != 0) return 0;
  mdlState_startDefaultCommand();
  return 1;
}

}  // namespace

int InitApplicationDll() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The translator is installed here at load time, so later crashes in this thread come out as
  // catchable errors.
  InstallSeTranslator();
  CZQUtiMStation::InitTemplateElement();
  return 0;
}

int UnloadApplicationDll() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  ReleaseEnvironment();
  return 0;
}

// The buffer starts zeroed: a value shorter than four bytes leaves the rest 0.
// Its type is not looked at.
int IsAttachAppMenu() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  HKEY key = nullptr;
  // The key is opened for query only. If the key is missing, the function returns 0 without
  // reading anything.
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, MachineProductKey().c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  const LSTATUS status = RegQueryValueEx(key, kAttachAppMenuValue, nullptr, nullptr,
                                         reinterpret_cast<BYTE*>(&value), &size);
  // The key is closed before the status is checked, so it is closed on both success and failure.
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? static_cast<int>(value) : 0;
}

int IsAutoUpdate() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The registry root is set first so that the CRegistry read below looks under it.
  SetOptionsRegistryRoot();
  return CRegistry::GetInt(kProductSection, kAutoUpdateValue, 0);
}

int Gridora_Create() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  mdlState_startPrimitive(OnCreateDataPoint, OnCommandReset, 0, 0);
  // The cleanup callback is registered before StartCreateCommand, so it is already in place once
  // creation begins.
  mdlState_setFunction(STATE_COMMAND_CLEANUP, OnCommandCleanup);
  StartCreateCommand();
  return 1;
}

int Gridora_Edit() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Reset is the first callback and OnEditDataPoint is the accept. Locating is then limited to
  // linked tables.
  mdlState_startModifyCommand(OnCommandReset, OnEditDataPoint, nullptr, nullptr, nullptr, 0, 0, 0, 0);
  ArmLinkedTableLocate();
  mdlOutput_printf(MSG_PROMPT, "%s", kEditPrompt);
  return 1;
}

int Gridora_Update() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return UpdateResult(CAcadFunc::UpdateGridora_Start());
}

int Gridora_Update_All() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return UpdateResult(CAcadFunc::UpdateGridora_All());
}

int Gridora_Update_Selected() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The result of the selected update is not checked; this always returns 1.
  CAcadFunc::UpdateGridora_Selected(1);
  return 1;
}

int Gridora_TurnAutoUpdate() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CAcadFunc::TurnAutoUpdate();
  return 1;
}

int Gridora_ManageLink() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CAcadFunc::ManageLink();
  return 1;
}

int Gridora_ManageFontMap() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CAcadFunc::ManageFontMap();
  // Unlike the other dialog commands, the font map returns the host to its default command
  // afterwards.
  mdlState_startDefaultCommand();
  return 1;
}

int Product_About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CAcadFunc::ShowAbout();
  return 1;
}

int Product_Help() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CAcadFunc::ShowHelp();
  return 1;
}

int Product_CheckUpdate() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  RunUpdateCheckDialog();
  return 1;
}

int Product_Support() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  SendSupportMail();
  return 1;
}

int Gridora_ImportMultiTables() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CAcadFunc::ImportMultiTables_Start();
}
