// fuzz-links: qnlGridora_static
// fuzz-needs: qnGridoraV8i
// A small workbook package from anywhere, all the way into a table: the CAD
// library's receiver starts its Excel (the stand-in), which loads the built
// add-in; the book is opened there, the add-in's Range Import sends the
// book's selection, and the received table is written into the drawing. A
// package the spreadsheet refuses is no book; any book that opens must go
// through without a crash, the table holding only whole rows, and its cell
// written. The add-in is the one built beside this program.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cad/excel/table_receiver.h"
#include "cad/model/options/func_state.h"
#include "cad/model/options/options_registry.h"
#include "cad/output/zq_uti_mstation.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/running_objects.h"
#include "platform/com/variant.h"
#include "platform/excel/addin_host.h"
#include "platform/excel/excel_application.h"
#include "platform/excel/ribbon.h"
#include "platform/win/drives.h"
#include "platform/win/messages.h"
#include "platform/win/modules.h"
#include "platform/win/processes.h"
#include "platform/win/registry.h"

namespace {

constexpr char kAddinProgId[] = "Gridora.qnGridoraV8i";
constexpr char kBook[] = "C:\\Data\\book.xlsx";
constexpr char kDrawing[] = "C:\\Drawings\\fuzz.dgn";

using gridora::fuzz::Check;

// The folder of this program, where the build puts the libraries too.
std::string ProgramFolder() {
  char path[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  Check(length > 0);
  return std::filesystem::path(std::string(path, static_cast<std::size_t>(length))).parent_path().string();
}

// The built add-in registered by its own DllRegisterServer and enabled for
// Excel, as the desktop installs it.
void RegisterAddin() {
  HMODULE library = LoadLibrary(plat::WindowsPathFromHost(ProgramFolder() + "/qnGridoraV8i.dll").c_str());
  Check(library != nullptr);
  const auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(library, "DllRegisterServer"));
  Check(registerServer && registerServer() == S_OK);
  FreeLibrary(library);
  HKEY key = nullptr;
  const std::string listing = std::string(plat::kExcelAddinsKey) + "\\" + kAddinProgId;
  Check(RegOpenKeyEx(HKEY_CURRENT_USER, listing.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS);
  const DWORD loadBehavior = 3;
  RegSetValueEx(key, "LoadBehavior", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&loadBehavior), sizeof loadBehavior);
  RegCloseKey(key);
}

plat::ProcessId CadProcess() {
  static const plat::ProcessId process = [] {
    gridora::fuzz::StartMachineOnce();
    std::filesystem::create_directories(gridora::fuzz::MachineFolder() + "/Data");
    std::filesystem::create_directories(gridora::fuzz::MachineFolder() + "/Drawings");
    RegisterAddin();
    return plat::CreateProcess("ustation.exe");
  }();
  return process;
}

void WriteBook(const std::uint8_t* data, std::size_t size) {
  std::ofstream file(gridora::fuzz::MachineFolder() + "/Data/book.xlsx", std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Check(static_cast<bool>(file));
}

// The receiver's Excel with the book open in it; false when the book does not open.
bool OpenBook(CSignalDlg& window) {
  IDispatch* books = nullptr;
  window.excelApp.GetProperty(excel_dispid::kWorkbooks, VT_DISPATCH, &books);
  COleDispatchDriver booksDriver(books);
  VARIANT file = plat::MakeVariantBstr(kBook);
  IDispatch* opened = nullptr;
  try {
    booksDriver.InvokeHelper(excel_dispid::kOpen, DISPATCH_METHOD, VT_DISPATCH, &opened, {file});
  } catch (...) {
    opened = nullptr;
  }
  VariantClear(&file);
  COleDispatchDriver book(opened);
  return opened != nullptr;
}

// The table received, written as the output step writes it.
void OutputTable() {
  for (int row = 0; row < CommandTable.GetRowCount(); ++row) Check(!CommandTable.rows[row].cells.empty());
  MSElement cell;
  mdlCell_create(&cell, u"Cell_Gridora", nullptr, FALSE);
  MSElementDescr* descriptor = nullptr;
  mdlElmdscr_new(&descriptor, nullptr, &cell);
  const DPoint3d origin{0, 0, 0};
  CZQUtiMStation::OutputTableToDgn(CommandTable, MSElementDescrPtr(descriptor), &origin);
}

void Import() {
  plat::cad::NewDesignFile(kDrawing);
  SetOptionsRegistryRoot();
  FuncState = kFuncStateCreate;
  SetCurrentSetup(&CommandTable.setup);
  auto* window = new CSignalDlg;
  Check(window->Create(kReceiverDialogTemplate, nullptr) != FALSE);
  window->ShowWindow(SW_HIDE);
  window->currentTable = &CommandTable;
  Check(window->excelApp.CreateDispatch(kExcelApplicationProgId) != FALSE && window->TakeExcelProcess());
  if (OpenBook(*window) && plat::PressRibbonButton(window->excelApp.m_lpDispatch, "Gridora_RangeImport") == S_OK &&
      CommandTable.GetRowCount() > 0)
    OutputTable();
  window->excelApp.SetProperty(excel_dispid::kDisplayAlerts, plat::MakeVariantBool(false));
  delete window;  // its destruction quits the Excel it holds
  CommandTable.Clear();
  SetCurrentSetup(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const plat::ProcessId cad = CadProcess();
  WriteBook(data, size);
  plat::ProcessScope scope(cad);
  Import();
  return 0;
}
