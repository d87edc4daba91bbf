// Class lookup through the registry, CoCreateInstance through a library loaded
// by path, the platform's own servers, and the running-object table.
#include <gtest/gtest.h>

#include <string>

#include "platform/com/class_registry.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/dispatch_object.h"
#include "platform/com/running_objects.h"
#include "platform/win/drives.h"
#include "platform/win/modules.h"
#include "platform/win/processes.h"
#include "platform/win/registry.h"
#include "tests/support/machine_fixture.h"

namespace {

// The class of tests/fixtures/com_probe.cpp.
constexpr CLSID kProbeClass = {0x6B1B5E36, 0x0C44, 0x4E6A, {0x9D, 0x0B, 0x2F, 0x3A, 0x61, 0xC0, 0xD7, 0xA1}};
// {0F0E0D0C-0B0A-0908-0706-050403020100}: registered nowhere.
constexpr CLSID kUnregistered = {0x0F0E0D0C, 0x0B0A, 0x0908, {7, 6, 5, 4, 3, 2, 1, 0}};
// {5D1C9A40-2E7B-4C88-B3F1-0A9E6D2C7B15}: registered for the probe's library,
// which does not serve it.
constexpr CLSID kNotServed = {0x5D1C9A40, 0x2E7B, 0x4C88, {0xB3, 0xF1, 0x0A, 0x9E, 0x6D, 0x2C, 0x7B, 0x15}};
// {3C5E2D8A-7B14-4F0E-A1C3-5D6E7F809A1B}: an application server of the platform.
constexpr CLSID kAppClass = {0x3C5E2D8A, 0x7B14, 0x4F0E, {0xA1, 0xC3, 0x5D, 0x6E, 0x7F, 0x80, 0x9A, 0x1B}};
constexpr DISPID kEcho = 1;

// Converts the build directory's path to the probe library into a Windows path, then swaps its
// last three characters (".so") for ".dll". The registered path therefore names the same file as
// the module name that GetModuleHandle("com_probe.dll") looks up later. The cut assumes the
// converted path still ends in ".so".
std::string ProbeWindowsPath() {
  std::string path = plat::WindowsPathFromHost(std::string(GRIDORA_BIN_DIR) + "/com_probe.so");
  return path.substr(0, path.size() - 3) + ".dll";
}

// Builds a fresh registration on each call, so a test can change clsid or inprocServer without
// touching other tests. It gives both a plain and a versioned ProgID. Only inprocServer is set,
// which is why a CLSCTX_LOCAL_SERVER request finds no server.
plat::ComClassRegistration ProbeRegistration() {
  plat::ComClassRegistration r;
  r.clsid = kProbeClass;
  r.progId = "Gridora.Probe";
  r.versionedProgId = "Gridora.Probe.1";
  r.description = "Probe";
  r.inprocServer = ProbeWindowsPath();
  return r;
}

// Its one member is a property get at DISPID 1 that returns "14.0" as a BSTR. The built-in
// server's factory makes these objects, and the running-object-table test also creates one
// directly.
class AppObject final : public plat::DispatchObject {
 public:
  AppObject() {
    AddMember(1, "Version", DISPATCH_PROPERTYGET, [](plat::DispatchCall& call) {
      call.Return(plat::MakeVariantBstr("14.0"));
      return S_OK;
    });
  }
};

// The platform's application server is added once per test program.
void AddAppServer() {
  // The static local is initialised once per process, so the SetUp of every later test reaches
  // this line and registers nothing more.
  static const bool added = [] {
    plat::ComClassRegistration r;
    r.clsid = kAppClass;
    r.progId = "Gridora.TestApplication";
    r.description = "Test application";
    r.localServer = "C:\\Program Files\\Test\\APP.EXE /automation";
    // Each instance request on the class factory makes a new AppObject and returns it through
    // QueryNewObject for the interface asked for.
    plat::RegisterBuiltinComClass(r, [](REFIID iid, void** object) {
      return plat::ProvideClassFactory(
          [](REFIID wanted, void** made) { return plat::QueryNewObject(new AppObject, wanted, made); }, iid, object);
    });
    return true;
  }();
  (void)added;
}

// Runs MachineTest::SetUp before adding the application server, so the server is registered on the
// machine that SetUp has just prepared.
class ComClassesTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    AddAppServer();
  }
  // A non-null sentinel stored in out pointers before a call that should fail. Finding nullptr
  // there afterwards shows that the call cleared the pointer rather than leaving it untouched.
  void* const kMarker = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0xdeadbeef));
};

// An unregistered CLSID fails with REGDB_E_CLASSNOTREG and clears the out pointer. An unknown
// ProgID and the empty string both give CO_E_CLASSSTRING.
TEST_F(ComClassesTest, UnregisteredClassesAndProgIdsFail) {
  void* object = kMarker;
  EXPECT_EQ(CoCreateInstance(kUnregistered, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(u"Gridora.Nothing", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID(u"", &clsid), CO_E_CLASSSTRING);
}

// Reads the InprocServer32 value straight from the registry to check that registration stored the
// path as given. Lookups by ProgID then go through those same keys.
TEST_F(ComClassesTest, RegistrationWritesTheKeysThatLookupsRead) {
  ASSERT_EQ(plat::RegisterComClass(ProbeRegistration()), S_OK);
  char value[MAX_PATH] = {};
  DWORD size = sizeof(value);
  HKEY key;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{6B1B5E36-0C44-4E6A-9D0B-2F3A61C0D7A1}\\InprocServer32", 0,
                         KEY_READ, &key),
            ERROR_SUCCESS);
  // A null value name reads the key's default value, and size is passed in bytes.
  ASSERT_EQ(RegQueryValueEx(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(std::string(value), ProbeWindowsPath());

  CLSID clsid{};
  // Matches the registered "Gridora.Probe" although the case differs.
  EXPECT_EQ(CLSIDFromProgID(u"gridora.probe", &clsid), S_OK);  // names ignore case
  EXPECT_EQ(clsid, kProbeClass);
  EXPECT_EQ(CLSIDFromProgID(u"Gridora.Probe.1", &clsid), S_OK);
  EXPECT_EQ(clsid, kProbeClass);
  EXPECT_EQ(CLSIDFromString(u"Gridora.Probe", &clsid), S_OK);  // a ProgID is accepted too
  EXPECT_EQ(clsid, kProbeClass);

  // After unregistering, the ProgID no longer resolves, and creation by CLSID fails as for a class
  // that was never registered.
  ASSERT_EQ(plat::UnregisterComClass(ProbeRegistration()), S_OK);
  EXPECT_EQ(CLSIDFromProgID(u"Gridora.Probe", &clsid), CO_E_CLASSSTRING);
  void* object = kMarker;
  EXPECT_EQ(CoCreateInstance(kProbeClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
}

// opens is true when the given subkey of the class's CLSID key can be opened; with "" it tests the
// class key itself. A plain registration writes neither Programmable nor TypeLib. Registering the
// same class again with both set adds them, and unregistering removes the whole class key.
TEST_F(ComClassesTest, AutomationClassGetsProgrammableAndTypeLib) {
  const std::string classKey = "CLSID\\{6B1B5E36-0C44-4E6A-9D0B-2F3A61C0D7A1}";
  auto opens = [&](const std::string& sub) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, (classKey + sub).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  };
  ASSERT_EQ(plat::RegisterComClass(ProbeRegistration()), S_OK);
  EXPECT_FALSE(opens("\\Programmable"));
  EXPECT_FALSE(opens("\\TypeLib"));

  plat::ComClassRegistration automation = ProbeRegistration();
  automation.programmable = true;
  automation.typeLib = "{9140918F-9725-498C-8342-E9906217A28D}";
  ASSERT_EQ(plat::RegisterComClass(automation), S_OK);
  EXPECT_TRUE(opens("\\Programmable"));
  char value[MAX_PATH] = {};
  DWORD size = sizeof value;
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, (classKey + "\\TypeLib").c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  ASSERT_EQ(RegQueryValueEx(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_STREQ(value, "{9140918F-9725-498C-8342-E9906217A28D}");
  ASSERT_EQ(plat::UnregisterComClass(automation), S_OK);
  EXPECT_FALSE(opens(""));
}

// With the ProgID's own CLSID subkey deleted, the name must still resolve to the class by way of
// the versioned ProgID registered alongside it.
TEST_F(ComClassesTest, CurVerLeadsToTheVersionedProgId) {
  ASSERT_EQ(plat::RegisterComClass(ProbeRegistration()), S_OK);
  ASSERT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "Gridora.Probe\\CLSID"), ERROR_SUCCESS);
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"Gridora.Probe", &clsid), S_OK);
  EXPECT_EQ(clsid, kProbeClass);
}

// CreateDispatch goes from ProgID to CLSID to the registered library path and loads that library.
// ProbeLiveObjects, exported by the probe, counts its live objects: 1 while the driver holds one,
// 0 after ReleaseDispatch. The driver's release is therefore the object's last reference.
TEST_F(ComClassesTest, CreatesAnObjectOfALibraryLoadedByItsRegisteredPath) {
  ASSERT_EQ(plat::RegisterComClass(ProbeRegistration()), S_OK);
  COleDispatchDriver probe;
  COleException error(S_OK);
  // On failure, error.m_sc is printed in hexadecimal.
  ASSERT_TRUE(probe.CreateDispatch("Gridora.Probe", &error)) << std::hex << error.m_sc;
  std::string echoed;
  probe.InvokeHelper(kEcho, DISPATCH_METHOD, VT_BSTR, &echoed, {plat::MakeVariantI4(42)});
  EXPECT_EQ(echoed, "42");

  auto live = reinterpret_cast<int (*)()>(GetProcAddress(GetModuleHandle("com_probe.dll"), "ProbeLiveObjects"));
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live(), 1);
  probe.ReleaseDispatch();
  EXPECT_EQ(live(), 0);
}

// The first creation only supplies some object to pass as the outer unknown. With any non-null
// outer, the probe's class refuses with CLASS_E_NOAGGREGATION and clears the out pointer.
TEST_F(ComClassesTest, OuterUnknownIsRefused) {
  ASSERT_EQ(plat::RegisterComClass(ProbeRegistration()), S_OK);
  IUnknown* outer = nullptr;
  ASSERT_EQ(CoCreateInstance(kProbeClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&outer)),
            S_OK);
  void* object = kMarker;
  EXPECT_EQ(CoCreateInstance(kProbeClass, outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  outer->Release();
}

// Each case re-registers the class with a different library or asks in a different context.
// Expected results: a missing file gives the Win32 module-not-found code. A library without
// DllGetClassObject gives CO_E_ERRORINDLL. A library that does not serve the CLSID gives
// CLASS_E_CLASSNOTAVAILABLE. A local-server request for a class that has only an in-process server
// gives REGDB_E_CLASSNOTREG.
TEST_F(ComClassesTest, ServerFailuresAreReportedAndLeaveNothingLoaded) {
  struct Case {
    const char* name;
    CLSID clsid;
    std::string library;
    DWORD context;
    HRESULT expected;
  };
  const Case cases[] = {
      {"missing library", kProbeClass, "C:\\Nowhere\\missing.dll", CLSCTX_ALL,
       HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
      {"library without DllGetClassObject", kProbeClass,
       plat::WindowsPathFromHost(std::string(GRIDORA_BIN_DIR) + "/module_probe.so"), CLSCTX_ALL,
       CO_E_ERRORINDLL},
      {"server without that class", kNotServed, ProbeWindowsPath(), CLSCTX_ALL,
       CLASS_E_CLASSNOTAVAILABLE},
      {"context without an in-process server", kProbeClass, ProbeWindowsPath(), CLSCTX_LOCAL_SERVER,
       REGDB_E_CLASSNOTREG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from ProbeRegistration keeps the same ProgID, so each case's registration
    // overwrites the previous one.
    plat::ComClassRegistration r = ProbeRegistration();
    r.clsid = c.clsid;
    r.inprocServer = c.library;
    ASSERT_EQ(plat::RegisterComClass(r), S_OK);
    void* object = kMarker;
    EXPECT_EQ(CoCreateInstance(c.clsid, nullptr, c.context, IID_IUnknown, &object), c.expected);
    EXPECT_EQ(object, nullptr);
    // Whether or not the library was opened along the way, it is no longer loaded once the failure
    // is reported.
    EXPECT_EQ(GetModuleHandle(c.library.c_str()), nullptr);
  }
  // A library that serves nothing does not stay loaded.
  EXPECT_EQ(GetModuleHandle("module_probe.dll"), nullptr);
}

// The built-in application server is reached through its ProgID like any registered class.
// Unregistering it by clsid and progId alone makes the ProgID unresolvable, so CreateDispatch
// fails with CO_E_CLASSSTRING.
TEST_F(ComClassesTest, PlatformApplicationServerIsFoundThroughTheRegistry) {
  COleDispatchDriver app;
  ASSERT_TRUE(app.CreateDispatch("Gridora.TestApplication"));
  std::string version;
  app.GetProperty(1, VT_BSTR, &version);
  EXPECT_EQ(version, "14.0");
  // A machine whose registry lacks the class cannot start it.
  plat::ComClassRegistration registration;
  registration.clsid = kAppClass;
  registration.progId = "Gridora.TestApplication";
  ASSERT_EQ(plat::UnregisterComClass(registration), S_OK);
  COleException error(S_OK);
  EXPECT_FALSE(app.CreateDispatch("Gridora.TestApplication", &error));
  EXPECT_EQ(error.m_sc, CO_E_CLASSSTRING);
}

// Before registration the lookup gives MK_E_UNAVAILABLE and writes null over the sentinel. A
// strong registration adds one reference (1 to 2), and GetActiveObject returns the same pointer
// with another reference, released right away. Revoking drops the table's reference, leaving 1.
// Revoking the same cookie a second time gives E_INVALIDARG.
TEST_F(ComClassesTest, RunningObjectTableHoldsAReference) {
  IUnknown* found = reinterpret_cast<IUnknown*>(kMarker);
  EXPECT_EQ(GetActiveObject(kAppClass, nullptr, &found), MK_E_UNAVAILABLE);
  EXPECT_EQ(found, nullptr);

  auto* app = new AppObject;
  DWORD cookie = 0;
  ASSERT_EQ(RegisterActiveObject(app, kAppClass, ACTIVEOBJECT_STRONG, &cookie), S_OK);
  EXPECT_EQ(app->RefCount(), 2u);
  ASSERT_EQ(GetActiveObject(kAppClass, nullptr, &found), S_OK);
  EXPECT_EQ(found, static_cast<IUnknown*>(app));
  found->Release();
  EXPECT_EQ(RevokeActiveObject(cookie, nullptr), S_OK);
  EXPECT_EQ(RevokeActiveObject(cookie, nullptr), E_INVALIDARG);
  EXPECT_EQ(app->RefCount(), 1u);
  EXPECT_EQ(GetActiveObject(kAppClass, nullptr, &found), MK_E_UNAVAILABLE);
  app->Release();
}

// In one process the first CoInitialize gives S_OK and the second S_FALSE. In another process's
// scope the first call is again S_OK. Two CoUninitialize calls balance this process's two calls,
// so the next CoInitialize counts as the first again.
TEST_F(ComClassesTest, InitialisationIsCountedPerProcess) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  plat::ProcessId excel = plat::CreateProcess("EXCEL.EXE");
  {
    plat::ProcessScope scope(excel);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
  }
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
}

}  // namespace
