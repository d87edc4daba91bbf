#pragma once
// Excel's COM add-ins. At start Excel lists the keys
// Software\Microsoft\Office\Excel\Addins\<ProgID> of HKEY_CURRENT_USER, then
// of HKEY_LOCAL_MACHINE (a ProgID listed in both counts once, as the user's),
// each with its values FriendlyName, Description and LoadBehavior (DWORD).
// Every listed add-in is an item of Application.COMAddIns; those with
// LoadBehavior 2 or 3 are connected at start unless a disabled item names
// them (resiliency.h).
//
// Connecting, in Excel's process: CoCreateInstance of the ProgID's class (in
// process), then its _IDTExtensibility2 (a tear-off or the object itself) gets
// OnConnection(Application, ConnectMode, the add-in's COMAddIn, an empty
// array of VARIANT by reference); ConnectMode is ext_cm_Startup at start and
// ext_cm_AfterStartup later. Success writes LoadBehavior 3 into the key, a
// failure 2, and the failure is recorded (ExcelAddinFailures). With Excel 12
// or later a connected add-in is asked for its ribbon (ribbon.h). Once every
// start-up add-in is connected, each gets OnStartupComplete.
//
// Disconnecting: COMAddIn.Connect := false gives OnDisconnection(ext_dm_UserClosed);
// Quit gives every connected add-in OnBeginShutdown, then OnDisconnection
// (ext_dm_HostShutdown). Then Excel lets go of the add-in, of what it
// published as COMAddIn.Object and of its ribbon. Disconnecting leaves
// LoadBehavior as it is.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/core/export.h"
#include "platform/excel/custom_ui.h"
#include "platform/win/registry.h"

namespace plat {

struct ExcelSession;

// An add-in that could not be connected.
struct ExcelAddinFailure {
  std::string progId;
  std::string step;  // "CLSIDFromProgID", "CoCreateInstance", "_IDTExtensibility2", "OnConnection"
  HRESULT code;
};

// Failures since the machine started, oldest first.
PLATFORM_API std::vector<ExcelAddinFailure> ExcelAddinFailures();

inline constexpr char kExcelAddinsKey[] = "Software\\Microsoft\\Office\\Excel\\Addins";

// One listed add-in.
struct ComAddin {
  std::string progId;
  std::string description;
  std::string friendlyName;
  std::string guid;  // the class's CLSID text; empty when the ProgID names no class
  HKEY hive = nullptr;  // where it is listed
  IUnknown* object = nullptr;  // while connected
  IDispatch* extensibility = nullptr;  // its _IDTExtensibility2, while connected
  IDispatch* published = nullptr;  // COMAddIn.Object
  std::optional<CustomUi> ribbon;

  bool connected() const { return object != nullptr; }
};

class PLATFORM_API AddinHost {
 public:
  AddinHost() = default;
  AddinHost(const AddinHost&) = delete;
  AddinHost& operator=(const AddinHost&) = delete;
  ~AddinHost() { Abandon(); }

  // Lists the registered add-ins.
  void List();
  // Connects those that load at start, then tells them start-up is complete.
  void StartUp(ExcelSession& session);
  HRESULT Connect(ExcelSession& session, std::size_t index, LONG mode);
  void Disconnect(std::size_t index, LONG mode);
  // Quit: OnBeginShutdown to each connected add-in, then OnDisconnection.
  void ShutDown();
  // Lets go of every add-in without telling it (the machine was reset).
  void Abandon();

  std::vector<ComAddin>& entries() { return entries_; }
  // The index of a ProgID (ASCII case ignored); npos when not listed.
  std::size_t IndexOf(std::string_view progId) const;

 private:
  void Release(ComAddin& entry);

  std::vector<ComAddin> entries_;
};

}  // namespace plat
