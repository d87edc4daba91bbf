#pragma once
// Classes and their servers, found through the registry as on the real
// desktop: HKEY_CLASSES_ROOT\<ProgID>\CLSID names the class;
// HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 names the library (a Windows
// path) whose export "DllGetClassObject" gives the class object. The
// platform's own out-of-process servers (the spreadsheet application) are
// registered with LocalServer32 and served by a factory inside the platform.
#include <functional>
#include <string>

#include "platform/com/unknown.h"
#include "platform/core/export.h"

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER;

inline constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9u);
inline constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = static_cast<HRESULT>(0x80080005u);
inline constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106u);

// The class named by a ProgID (following CurVer when the ProgID has no CLSID
// key of its own). CO_E_CLASSSTRING for an unknown ProgID.
PLATFORM_API HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);

// The class object of a registered class. REGDB_E_CLASSNOTREG when the class
// has no registration for the contexts asked; the library's load error
// (as an HRESULT) when it cannot be loaded; CO_E_ERRORINDLL when it has no
// "DllGetClassObject".
PLATFORM_API HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID iid, void** object);

// A new object of a registered class. *object is null on failure;
// CLASS_E_NOAGGREGATION for an outer unknown (no class here aggregates).
PLATFORM_API HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                                      void** object);

// Counted per process: S_OK for the first call, S_FALSE after. The
// processes of the desktop (the CAD host, the spreadsheet) always run with
// COM initialised, so the other calls do not insist on it.
PLATFORM_API HRESULT CoInitialize(void* reserved);
PLATFORM_API HRESULT CoInitializeEx(void* reserved, DWORD model);
PLATFORM_API void CoUninitialize();

namespace plat {

struct ComClassRegistration {
  CLSID clsid{};
  std::string progId;           // version-independent ("Gridora.qnGridoraV8i")
  std::string versionedProgId;  // ("Gridora.qnGridoraV8i.1"); may be empty
  std::string description;      // default value of the keys
  std::string inprocServer;     // Windows path of the library, or empty
  std::string localServer;      // command line of an application server, or empty
  std::string threadingModel = "Apartment";
  bool programmable = false;    // an automation class: the empty key Programmable
  std::string typeLib;          // LIBID text of its type library, or empty
};

// Writes a class's keys under HKEY_CLASSES_ROOT: the ProgID (CLSID, CurVer),
// the versioned ProgID, and CLSID\{clsid} with InprocServer32 or
// LocalServer32, ProgID and VersionIndependentProgID, and for an automation
// class Programmable and TypeLib. Returns the first
// failing registry status as an HRESULT, or S_OK.
PLATFORM_API HRESULT RegisterComClass(const ComClassRegistration& registration);
// Removes those keys (missing ones are no error).
PLATFORM_API HRESULT UnregisterComClass(const ComClassRegistration& registration);

// Gives the class object of one of the platform's own application servers.
using ClassObjectProvider = std::function<HRESULT(REFIID iid, void** object)>;

// Adds a class served by the platform itself. Its registration is written to
// each new machine's registry (InstallBuiltinComClasses, or the first class
// lookup after a reset); the provider serves it once the registry names
// LocalServer32 or InprocServer32 for it.
PLATFORM_API void RegisterBuiltinComClass(const ComClassRegistration& registration, ClassObjectProvider provider);
// Writes the registrations of the platform's own classes now.
PLATFORM_API void InstallBuiltinComClasses();

// A class factory whose CreateInstance calls `create` (with no outer unknown).
// Returned with one reference.
PLATFORM_API IClassFactory* MakeClassFactory(std::function<HRESULT(REFIID iid, void** object)> create);
// Interface `iid` of such a factory: what DllGetClassObject or a platform
// server's provider answers.
PLATFORM_API HRESULT ProvideClassFactory(std::function<HRESULT(REFIID iid, void** object)> create, REFIID iid,
                                         void** object);
// Interface `iid` of a new object; takes the object's creation reference
// (so a failure deletes it).
PLATFORM_API HRESULT QueryNewObject(IUnknown* object, REFIID iid, void** result);

}  // namespace plat
