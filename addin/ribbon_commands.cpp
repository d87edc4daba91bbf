// The ribbon's commands and the CAD library's direct calls on IXZQAddin.
#include <cstdio>
#include <string>

#include "addin/addin_module.h"
#include "addin/option_keys.h"
#include "addin/addin_steps.h"
#include "addin/component_binding.h"
#include "addin/option_sections.h"
#include "addin/options_sheet.h"
#include "addin/uti_func.h"
#include "common/install_path.h"
#include "addin/xzq_addin.h"
#include "common/registry.h"
#include "platform/core/textconv.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/modules.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"
#include "platform/win/shell_execute.h"
#include "platform/win/windows.h"

namespace {

constexpr char kFuncState[] = "FuncState";
constexpr char kNewOptionsTitle[] = "Options";
constexpr char kCurrentOptionsTitle[] = "Current Gridora Options";
constexpr int kWholeWorksheet = 0;
constexpr int kSelectedRange = 1;

}  // namespace

bool IsTempFileName(const std::string& name) { return CUtiFunc::IsTempFileName(name); }

// The Path value is the folder itself, read as the CAD library reads it: a
// value without a trailing backslash keeps its last component.
std::string GetInstallFolder() {
  std::string folder = GetInstallPath();
  if (folder.empty()) folder = AddinLibraryFolder();
  AddTrailingBackslash(folder);
  return folder;
}

void CXZQAddin::ConfirmFinish() {
  try {
    step_ = addin_step::kConfirmWorkbook;
    CWorkbook workbook = application_.GetActiveWorkbook();
    if (workbook.IsNull()) return;
    const std::string path = workbook.GetPath();
    const std::string name = workbook.GetName();
    if (!path.empty() && !IsTempFileName(name)) return;
    char question[1024];
    std::snprintf(question, sizeof question,
                  "Do you want to save the changes you made to '%s'? If you don't save this workbook, the edit "
                  "table and update table functions will not work later.",
                  name.c_str());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    step_ = addin_step::kConfirmSave;
    // A temporary workbook is saved under a name of the user's choice too:
    // saving it in place would keep the name the question warns about.
    application_.ShowBuiltinDialog(xlDialogSaveWorkbook);
  } catch (...) {
    const auto failure = AutomationFailureInFlight();
    char message[1024];
    std::snprintf(message, sizeof message, "OLE error in ConfirmFinish: %s", failure ? failure->message.c_str() : "");
    AfxMessageBox(failure ? message : "Unknown fatal error in ConfirmFinish.");
  }
}

void CXZQAddin::RunRibbonImport(int selectedRange) {
  ConfirmFinish();
  if (CheckProjectWiseDocument(application_, pwModule_, sender_.get()) == kDocumentCheckGoOn) ImportRange(selectedRange);
}

HRESULT CXZQAddin::OnRibbonFinish(IDispatch*) {
  RunRibbonImport(kWholeWorksheet);
  return S_OK;
}

HRESULT CXZQAddin::OnRibbonRangeImport(IDispatch*) {
  RunRibbonImport(kSelectedRange);
  return S_OK;
}

HRESULT CXZQAddin::OnRibbonOptions(IDispatch*) {
  try {
    const int funcState = CRegistry::GetInt(kMainSection, kFuncState, 0);
    COptionsSheet sheet(option_sections::IsEditMode(funcState) ? kCurrentOptionsTitle : kNewOptionsTitle, nullptr);
    sheet.mode = funcState;
    sheet.DoModal();
  } catch (...) {
    // Nothing may escape into Excel.
  }
  return S_OK;
}

HRESULT CXZQAddin::OnRibbonHelp(IDispatch*) {
  try {
    ShellExecute(nullptr, "open", (GetInstallFolder() + kHelpFileName).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  } catch (...) {
    // The help file is not checked; nothing is reported.
  }
  return S_OK;
}

// An import that fails answers E_FAIL, so the CAD library's update keeps the
// table it has instead of waiting for one that never comes.
HRESULT CXZQAddin::ImportWorksheet(long selectedRange) {
  return ImportRange(static_cast<int>(selectedRange)) == 0 ? S_OK : E_FAIL;
}

HRESULT CXZQAddin::OpenWorkbookFromPWDatasource(const std::string& workbook, long fetchFlags, std::string* message) {
  return OpenThroughComponent(pwModule_, workbook, fetchFlags, message);
}
