#include "cad/app/library_state.h"

#include "cad/app/trace.h"
#include "cad/excel/excel_environment.h"
#include "cad/excel/excel_utils.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/output/writer_state.h"
#include "platform/core/machine.h"

std::int32_t FuncState = kFuncStateCreate;

std::string CrashTraceFunction;
std::int32_t CrashTraceLine = 0;
// Until an operation names itself, errors point at the application.
std::string ErrorTraceFunction = "MdlGridora";
std::int32_t ErrorTraceLine = 0;

CSignalDlg* ReceiverWindow = nullptr;
std::int32_t LocateEnabled = 1;
std::int32_t MultiImportMode = 0;
HANDLE ContextMappingHandle = nullptr;
CGridora CommandTable;

MSElementDescrPtr PlacementDescriptor;
int DataPointView = -1;
std::uint32_t PictureTagCounter = 0;

namespace {

MSElement g_templateElement;

// Registered while the library is loaded: its static objects are destroyed
// when it is unloaded, and the hook goes with them.
class ResetRegistration {
 public:
  ResetRegistration() : id_(plat::RegisterResetHook([](const plat::MachineOptions&) { ResetLibraryState(); })) {}
  ~ResetRegistration() { plat::UnregisterResetHook(id_); }
  ResetRegistration(const ResetRegistration&) = delete;
  ResetRegistration& operator=(const ResetRegistration&) = delete;

 private:
  plat::ResetHookId id_;
};

const ResetRegistration g_registration;

}  // namespace

// Only InitTemplateElement writes it.
MSElement& TemplateElementStorage() { return g_templateElement; }

void ResetLibraryState() {
  FuncState = kFuncStateCreate;
  CrashTraceFunction.clear();
  CrashTraceLine = 0;
  ErrorTraceFunction = "MdlGridora";
  ErrorTraceLine = 0;
  delete ReceiverWindow;
  ReceiverWindow = nullptr;
  ExcelUtils::ReleaseExcel();
  LocateEnabled = 1;
  MultiImportMode = 0;
  // The machine's mappings went with the reset.
  ContextMappingHandle = nullptr;
  SetCurrentSetup(nullptr);
  CommandTable.Clear();
  PlacementDescriptor.reset();
  DataPointView = -1;
  PictureTagCounter = 0;
  g_templateElement = MSElement{};
}
