// Registration: the exact keys of the three scripts, per-user registration,
// removal, the locale and the class object.
#include "pw/pw_module.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/textconv.h"
#include "platform/win/locale.h"
#include "platform/win/modules.h"
#include "platform/win/processes.h"
#include "platform/win/registry.h"
#include "pw/connect.h"
#include "pw/pw_identity.h"
#include "tests/support/machine_fixture.h"

namespace {

using PWModuleTest = gridora::testing::MachineTest;

// The class key under HKEY_CLASSES_ROOT and the add-in listing key, used relative to several
// roots.
constexpr char kClassKey[] = "CLSID\\{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}";
constexpr char kListing[] = "Software\\Microsoft\\Office\\Excel\\Addins\\GridoraPW.Connect";

// A value as text ("<none>" when the key or value is missing); DWORDs in decimal.
std::string ValueOf(HKEY root, const std::string& key, const char* name = nullptr) {
  HKEY opened = nullptr;
  if (RegOpenKeyEx(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return "<none>";
  // Zeroed so that a string shorter than the buffer ends in a NUL for the char* return.
  BYTE data[512] = {};
  DWORD size = sizeof data;
  DWORD type = 0;
  const LSTATUS status = RegQueryValueEx(opened, name, nullptr, &type, data, &size);
  RegCloseKey(opened);
  if (status != ERROR_SUCCESS) return "<key only>";
  // DWORDs come back in decimal, so a LoadBehavior of 3 reads as "3".
  if (type == REG_DWORD) return std::to_string(*reinterpret_cast<DWORD*>(data));
  return reinterpret_cast<char*>(data);
}

std::string ThisProgram() {
  char path[1024] = {};
  // GetModuleFileName returns the count of characters copied, and the string takes exactly that
  // length.
  return std::string(path, GetModuleFileName(nullptr, path, sizeof path));
}

TEST_F(PWModuleTest, RegistrationWritesTheScriptsKeysAndRemovesThem) {
  struct Expected {
    HKEY root;
    std::string key;
    const char* name;
    std::string value;
  };
  const std::string program = ThisProgram();
  const Expected expected[] = {
      {HKEY_LOCAL_MACHINE, kListing, "FriendlyName", "GridoraPW"},
      {HKEY_LOCAL_MACHINE, kListing, "Description", "GridoraPW"},
      {HKEY_LOCAL_MACHINE, kListing, "LoadBehavior", "3"},
      {HKEY_LOCAL_MACHINE, kListing, "CommandLineSafe", "1"},
      {HKEY_CURRENT_USER, kListing, "FriendlyName", "GridoraPW"},
      {HKEY_CURRENT_USER, kListing, "LoadBehavior", "3"},
      {HKEY_CLASSES_ROOT, "GridoraPW.Connect.1", nullptr, "GridoraPW.Connect Class"},
      {HKEY_CLASSES_ROOT, "GridoraPW.Connect.1\\CLSID", nullptr, "{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}"},
      {HKEY_CLASSES_ROOT, "GridoraPW.Connect", nullptr, "GridoraPW.Connect Class"},
      {HKEY_CLASSES_ROOT, "GridoraPW.Connect\\CLSID", nullptr, "{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}"},
      {HKEY_CLASSES_ROOT, "GridoraPW.Connect\\CurVer", nullptr, "GridoraPW.Connect.1"},
      {HKEY_CLASSES_ROOT, kClassKey, nullptr, "GridoraPW.Connect Class"},
      {HKEY_CLASSES_ROOT, std::string(kClassKey) + "\\VersionIndependentProgID", nullptr, "GridoraPW.Connect"},
      {HKEY_CLASSES_ROOT, std::string(kClassKey) + "\\Programmable", nullptr, "<key only>"},
      {HKEY_CLASSES_ROOT, std::string(kClassKey) + "\\InprocServer32", nullptr, program},
      {HKEY_CLASSES_ROOT, std::string(kClassKey) + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {HKEY_CLASSES_ROOT, std::string(kClassKey) + "\\TypeLib", nullptr, "{5B8B6E46-DEB0-4AA3-8DA4-2ADDECA900A9}"},
      {HKEY_CLASSES_ROOT, std::string(kClassKey) + "\\Version", nullptr, "1.1"},
      {HKEY_CLASSES_ROOT, "TypeLib\\{5B8B6E46-DEB0-4AA3-8DA4-2ADDECA900A9}\\1.1", nullptr, "GridoraPWLib"},
      {HKEY_CLASSES_ROOT, "Interface\\{4F0485EF-CBC0-4A33-8DE9-253CF76D5F64}", nullptr, "IConnect"},
  };
  // A stale value in the class key goes: the key is replaced whole.
  HKEY stale = nullptr;
  // An empty LocalServer32 subkey is made first; registration must remove it, because the class
  // key is replaced whole.
  RegCreateKeyEx(HKEY_CLASSES_ROOT, (std::string(kClassKey) + "\\LocalServer32").c_str(), 0, nullptr, 0, KEY_WRITE,
                 nullptr, &stale, nullptr);
  RegCloseKey(stale);
  ASSERT_EQ(DllRegisterServer(), S_OK);
  // The key and value name are printed with a failure to show which row broke.
  for (const Expected& e : expected) EXPECT_EQ(ValueOf(e.root, e.key, e.name), e.value) << e.key << " " << (e.name ? e.name : "");
  EXPECT_EQ(ValueOf(HKEY_CLASSES_ROOT, std::string(kClassKey) + "\\LocalServer32"), "<none>");
  // The same class key read under the machine's SOFTWARE\Classes shows that plain registration
  // goes to the machine-wide classes.
  EXPECT_EQ(ValueOf(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\Classes\\") + kClassKey), "GridoraPW.Connect Class");

  // Unregistration removes every row, including the current-user listing and the type library and
  // interface keys.
  ASSERT_EQ(DllUnregisterServer(), S_OK);
  for (const Expected& e : expected) EXPECT_EQ(ValueOf(e.root, e.key, e.name), "<none>") << e.key;
}

TEST_F(PWModuleTest, DllInstallForTheUserRegistersInTheUsersClasses) {
  struct Case {
    const WCHAR* commandLine;
    bool perUser;  // where the class key lands from then on
  };
  // The per-user choice stays for the process: the cases run in order.
  const Case cases[] = {{nullptr, false}, {u"machine", false}, {u"USER", true}, {u"other", true}};
  // A fresh process, so the per-user choice starts from its initial state here.
  const plat::ProcessId installer = plat::CreateProcess("regsvr32.exe");
  plat::ProcessScope scope(installer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine ? plat::Utf16ToUtf8(c.commandLine) : "(none)");
    ASSERT_EQ(DllInstall(TRUE, c.commandLine), S_OK);
    const std::string user = ValueOf(HKEY_CURRENT_USER, std::string("Software\\Classes\\") + kClassKey);
    const std::string machine = ValueOf(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\Classes\\") + kClassKey);
    // Exactly one of the two class roots holds the key, and HKEY_CLASSES_ROOT shows it either way.
    EXPECT_EQ(user != "<none>", c.perUser);
    EXPECT_EQ(machine != "<none>", !c.perUser);
    EXPECT_EQ(ValueOf(HKEY_CLASSES_ROOT, kClassKey), "GridoraPW.Connect Class");
    // Uninstalling with no command line removes the key from whichever root it went to.
    ASSERT_EQ(DllInstall(FALSE, nullptr), S_OK);
    EXPECT_EQ(ValueOf(HKEY_CLASSES_ROOT, kClassKey), "<none>");
  }
}

TEST_F(PWModuleTest, AFailedInstallIsUndoneAndTheLocaleRestored) {
  constexpr LCID kGerman = 0x0407;
  SetThreadLocale(kGerman);
  // Every registry value write fails with access denied. DllInstall returns that as an HRESULT,
  // leaves no listing behind, and the thread locale set before the call is still in effect after
  // it.
  plat::SetRegistryFailure(plat::RegistryOp::SetValue, ERROR_ACCESS_DENIED);
  EXPECT_EQ(DllInstall(TRUE, nullptr), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
  // Cleared before the checks so that nothing after this line meets the injected failure.
  plat::ClearRegistryFailures();
  EXPECT_EQ(ValueOf(HKEY_LOCAL_MACHINE, kListing), "<none>");
  EXPECT_EQ(GetThreadLocale(), kGerman);
}

TEST_F(PWModuleTest, TheClassObjectMakesConnectObjectsThatHoldTheLibrary) {
  IClassFactory* factory = nullptr;
  // An interface id used as the class id is refused; only CLSID_Connect is served.
  EXPECT_EQ(DllGetClassObject(IID_IConnect, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
            CLASS_E_CLASSNOTAVAILABLE);
  ASSERT_EQ(DllGetClassObject(CLSID_Connect, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  IDispatch* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IConnect, reinterpret_cast<void**>(&object)), S_OK);
  factory->Release();
  // After the factory is released, the live object alone keeps DllCanUnloadNow at S_FALSE;
  // releasing it turns the answer to S_OK.
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  object->Release();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

}  // namespace
