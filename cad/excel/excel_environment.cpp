#include "cad/excel/excel_environment.h"

#include "cad/excel/table_receiver.h"
#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "common/registry.h"
#include "platform/cad/cad_host.h"
#include "platform/cad/cfgvar.h"
#include "platform/com/variant.h"
#include "platform/dialogs/win_app.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/handles.h"
#include "platform/win/registry.h"
#include "platform/win/windows.h"

namespace {

constexpr char kWorkspaceCfgVar[] = "_USTN_USERNAME";
constexpr char kFontMapCfgVar[] = "VELMORA_ZQ_GFM";
constexpr char kOptionsCfgVar[] = "VELMORA_ZQ_OPT";
constexpr int kNoView = -1;

// The expanded value of a configuration variable; false when it is not defined.
bool ExpandedCfgVar(const char* name, std::string& value) {
  char* buffer = mdlSystem_getExpandedCfgVar(name);
  if (!buffer) return false;
  value = buffer;
  mdlSystem_freeCfgVarBuffer(buffer);
  return true;
}

// A file value of the handshake: emptied first, so that a variable undefined
// now never leaves the template of an earlier session.
void WriteCfgVarFile(const char* valueName, const char* cfgVar) {
  CRegistry::SetString(kProductSection, valueName, "");
  std::string path;
  if (ExpandedCfgVar(cfgVar, path)) CRegistry::SetString(kProductSection, valueName, path.c_str());
}

// The values the add-in reads at its start, in the order it may read them.
void WriteHandshake() {
  CRegistry::SetRoot(HKEY_CURRENT_USER, kProductCompany);
  CRegistry::SetString(kProductSection, "CurDrawingFolder", CZQUtiMStation::GetDgnFileFolder().c_str());
  CRegistry::SetInt(kProductSection, "FuncState", FuncState);
  std::string workspace;
  if (ExpandedCfgVar(kWorkspaceCfgVar, workspace))
    CRegistry::SetString(kProductSection, "CurWorkspaceName", workspace.c_str());
  WriteCfgVarFile("GridoraGfmFile", kFontMapCfgVar);
  WriteCfgVarFile("GridoraOptFile", kOptionsCfgVar);
}

// The hidden receiver window, owned by the host's main window; null when it
// cannot be made.
CSignalDlg* CreateReceiverWindow() {
  auto* window = new CSignalDlg;
  if (!window->Create(kReceiverDialogTemplate, CWnd::FromHandle(mdlNativeWindow_getMainHandle(0)))) {
    delete window;
    return nullptr;
  }
  window->ShowWindow(SW_HIDE);
  return window;
}

// Runs one call to an Excel that may have gone: its failure must not keep
// the rest of the release from running.
template <class Call>
void IgnoringExcelErrors(Call&& call) {
  try {
    call();
  } catch (const COleException&) {
  } catch (const COleDispatchException&) {
  }
}

// Excel asks about unsaved books itself while it closes.
void QuitExcel(COleDispatchDriver& excel) {
  if (!excel.m_lpDispatch) return;
  IgnoringExcelErrors([&] { excel.SetProperty(excel_dispid::kDisplayAlerts, plat::MakeVariantBool(true)); });
  IgnoringExcelErrors([&] { excel.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr); });
  excel.ReleaseDispatch();
}

void CloseReceiverWindow() {
  auto& queued = ReceiverWindow->receivedTables;
  while (!queued.empty()) queued.pop_back();
  QuitExcel(ReceiverWindow->excelApp);
  ReceiverWindow->DestroyWindow();
  delete ReceiverWindow;
  ReceiverWindow = nullptr;
}

}  // namespace

int InitEnvironment(CGridora* table) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  LocateEnabled = 0;
  MultiImportMode = 0;
  WriteHandshake();
  if (!EnsureAddinRegistered()) return 0;
  if (!ReceiverWindow) ReceiverWindow = CreateReceiverWindow();
  if (ReceiverWindow) {
    if (table) {
      ReceiverWindow->currentTable = table;
    } else {
      ReceiverWindow->SetNoAutoOutput(true);
    }
  }
  WriteDgnContextMapping();
  return 1;
}

int ReleaseEnvironment() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CommandTable.Clear();
  SetCurrentSetup(nullptr);
  if (ReceiverWindow) CloseReceiverWindow();
  CloseContextMapping();
  PlacementDescriptor.reset();
  CRegistry::SetRoot(HKEY_CURRENT_USER, kExcelAddinsCompany);
  CRegistry::SetInt(kExcelAddinSection, "LoadBehavior", 0);
  CRegistry::SetRoot(HKEY_CURRENT_USER, kProductCompany);
  DataPointView = kNoView;
  FuncState = kFuncStateCreate;
  LocateEnabled = 1;
  MultiImportMode = 0;
  return 1;
}
