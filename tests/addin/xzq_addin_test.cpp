// The add-in object on its own: registration, interfaces, ribbon, image, and
// the commands that need no workbook.
#include "addin/xzq_addin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/addin_identity.h"
#include "addin/addin_module.h"
#include "addin/options_sheet.h"
#include "platform/com/class_registry.h"
#include "platform/com/picture.h"
#include "platform/dialogs/user_driver.h"
#include "platform/excel/custom_ui.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"
#include "platform/win/shell_execute.h"
#include "platform/win/windows.h"
#include "common/registry.h"
#include "tests/support/machine_fixture.h"

namespace {

using AddinObjectTest = gridora::testing::MachineTest;

// The add-in object with one reference, released at the end.
struct Addin {
  // The constructor gives the object its one reference, and the destructor releases it, so each
  // test ends with the object freed.
  Addin() : object(new CXZQAddin) {}
  ~Addin() { object->Release(); }
  CXZQAddin* operator->() const { return object; }
  CXZQAddin* object;
};

// Reads one value as text for comparison. '<no key>' and '<no value>' show which step failed, a
// DWORD is prefixed 'dword:', any other type is taken as a string, and a null name reads the key's
// default value.
std::string ReadText(HKEY root, const std::string& path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  // Zero-filled so a returned string shorter than the buffer ends in a NUL.
  char value[1024] = {};
  DWORD size = sizeof value;
  DWORD type = 0;
  const LSTATUS status = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return "<no value>";
  if (type == REG_DWORD) return "dword:" + std::to_string(*reinterpret_cast<DWORD*>(value));
  return value;
}

// Full path of the running module. Its InprocServer32 and type library entries must name it, and
// the help test takes its folder from it.
std::string ProgramPath() {
  char path[1024];
  const DWORD length = GetModuleFileName(nullptr, path, sizeof path);
  return std::string(path, length);
}

// Registration is checked entry by entry against the table below. Unregistering must then remove
// each listed key, not just its values, and the ProgID must stop resolving.
TEST_F(AddinObjectTest, RegistrationWritesTheScriptAndRemovesIt) {
  ASSERT_EQ(DllRegisterServer(), S_OK);
  const std::string clsid = "CLSID\\{E6857144-E272-44DC-A20B-6CEAA62B903E}";
  const std::string libid = "{9140918F-9725-498C-8342-E9906217A28D}";
  const std::string iface = "Interface\\{5F27368B-BE94-414C-88B2-A95D89EADB22}";
  const std::string listing = "Software\\Microsoft\\Office\\Excel\\Addins\\Gridora.qnGridoraV8i";
  struct Expected {
    HKEY root;
    std::string key;
    const char* name;
    std::string value;
  };
  // A null name means the key's default value. Programmable exists as a key with no default, so it
  // reads '<no value>'. The add-in listing under HKEY_CURRENT_USER carries LoadBehavior 0 and
  // CommandLineSafe 1.
  const Expected expected[] = {
      {HKEY_CLASSES_ROOT, "Gridora.qnGridoraV8i", nullptr, "qnGridoraV8i Class"},
      {HKEY_CLASSES_ROOT, "Gridora.qnGridoraV8i\\CLSID", nullptr, "{E6857144-E272-44DC-A20B-6CEAA62B903E}"},
      {HKEY_CLASSES_ROOT, "Gridora.qnGridoraV8i\\CurVer", nullptr, "Gridora.qnGridoraV8i.1"},
      {HKEY_CLASSES_ROOT, "Gridora.qnGridoraV8i.1", nullptr, "qnGridoraV8i Class"},
      {HKEY_CLASSES_ROOT, "Gridora.qnGridoraV8i.1\\CLSID", nullptr, "{E6857144-E272-44DC-A20B-6CEAA62B903E}"},
      {HKEY_CLASSES_ROOT, clsid, nullptr, "qnGridoraV8i Class"},
      {HKEY_CLASSES_ROOT, clsid + "\\ProgID", nullptr, "Gridora.qnGridoraV8i.1"},
      {HKEY_CLASSES_ROOT, clsid + "\\VersionIndependentProgID", nullptr, "Gridora.qnGridoraV8i"},
      {HKEY_CLASSES_ROOT, clsid + "\\InprocServer32", nullptr, ProgramPath()},
      {HKEY_CLASSES_ROOT, clsid + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {HKEY_CLASSES_ROOT, clsid + "\\Programmable", nullptr, "<no value>"},
      {HKEY_CLASSES_ROOT, clsid + "\\TypeLib", nullptr, libid},
      {HKEY_CLASSES_ROOT, "TypeLib\\" + libid + "\\1.0", nullptr, "qnGridoraV8i 2.0 Type Library"},
      {HKEY_CLASSES_ROOT, "TypeLib\\" + libid + "\\1.0\\409\\win32", nullptr, ProgramPath()},
      {HKEY_CLASSES_ROOT, iface, nullptr, "IXZQAddin"},
      {HKEY_CLASSES_ROOT, iface + "\\TypeLib", nullptr, libid},
      {HKEY_CURRENT_USER, listing, "FriendlyName", "qnGridoraV8i"},
      {HKEY_CURRENT_USER, listing, "Description", "qnGridoraV8i for Power Products V8i"},
      {HKEY_CURRENT_USER, listing, "LoadBehavior", "dword:0"},
      {HKEY_CURRENT_USER, listing, "CommandLineSafe", "dword:1"},
  };
  for (const Expected& e : expected)
    EXPECT_EQ(ReadText(e.root, e.key, e.name), e.value) << e.key << " " << (e.name ? e.name : "(default)");

  ASSERT_EQ(DllUnregisterServer(), S_OK);
  // Even the listing, which held only named values, must be gone as a whole key.
  for (const Expected& e : expected) EXPECT_EQ(ReadText(e.root, e.key, e.name), "<no key>") << e.key;
  CLSID found{};
  // With the ProgID key removed, the name no longer maps to a class.
  EXPECT_EQ(CLSIDFromProgID(u"Gridora.qnGridoraV8i", &found), CO_E_CLASSSTRING);
}

TEST_F(AddinObjectTest, ClassObjectMakesTheAddinAndLiveObjectsKeepTheLibrary) {
  // DllCanUnloadNow answers S_OK only while no object or factory is alive.
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  // Preset to a non-null value so the test sees that an unknown CLSID writes nullptr into the out
  // pointer.
  void* factory = reinterpret_cast<void*>(1);
  const CLSID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(DllGetClassObject(other, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(factory, nullptr);
  ASSERT_EQ(DllGetClassObject(CLSID_XZQAddin, IID_IClassFactory, &factory), S_OK);
  IDispatch* addin = nullptr;
  ASSERT_EQ(static_cast<IClassFactory*>(factory)->CreateInstance(nullptr, IID_IXZQAddin,
                                                                  reinterpret_cast<void**>(&addin)),
            S_OK);
  // The factory is released before the check, so the created add-in alone keeps the library loaded
  // (S_FALSE) until its own Release.
  static_cast<IClassFactory*>(factory)->Release();
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  addin->Release();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(AddinObjectTest, QueryInterfaceTable) {
  Addin addin;
  IUnknown* self = nullptr;
  ASSERT_EQ(addin->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self)), S_OK);
  struct Case {
    const IID* iid;
    bool answered;
    bool sameAsDispatch;  // IDispatch and IXZQAddin are one interface
  };
  // IXZQAddin and IDispatch return the object's IDispatch pointer itself. The error-info,
  // extensibility and ribbon interfaces are answered as well, and IClassFactory and Range get
  // E_NOINTERFACE.
  const Case cases[] = {
      {&IID_IXZQAddin, true, true},          {&IID_ISupportErrorInfo, true, false},
      {&IID_IDispatch, true, true},          {&IID__IDTExtensibility2, true, false},
      {&IID_IRibbonExtensibility, true, false}, {&IID_IClassFactory, false, false},
      {&IID_Range, false, false},
  };
  for (const Case& c : cases) {
    // Preset to a non-null value so a refusal is seen to clear the out pointer.
    void* found = reinterpret_cast<void*>(1);
    const HRESULT hr = addin->QueryInterface(*c.iid, &found);
    EXPECT_EQ(hr, c.answered ? S_OK : E_NOINTERFACE) << plat::GuidToString(*c.iid);
    if (!c.answered) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    auto* unknown = static_cast<IUnknown*>(found);
    if (c.sameAsDispatch) {
      EXPECT_EQ(found, static_cast<IDispatch*>(addin.object));
    }
    // Every interface leads back to the one identity.
    IUnknown* identity = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, self);
    identity->Release();
    // Each successful query added a reference. Releasing both here leaves the Addin wrapper's
    // single Release to free the object.
    unknown->Release();
  }
  self->Release();
  // Of the three asked, only IXZQAddin reports rich error information.
  EXPECT_EQ(addin->InterfaceSupportsErrorInfo(IID_IXZQAddin), S_OK);
  EXPECT_EQ(addin->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
  EXPECT_EQ(addin->InterfaceSupportsErrorInfo(IID__IDTExtensibility2), S_FALSE);
}

TEST_F(AddinObjectTest, RibbonDescriptionAttributeByAttribute) {
  Addin addin;
  // A null out pointer is refused with E_POINTER before any XML is produced.
  EXPECT_EQ(addin->GetCustomUI(nullptr, nullptr), E_POINTER);
  BSTR xml = nullptr;
  ASSERT_EQ(addin->GetCustomUI(nullptr, &xml), S_OK);  // whatever the ribbon id
  // The XML is parsed rather than compared as text, so attribute order and white space do not
  // matter.
  const plat::CustomUiParse parsed = plat::ParseCustomUi(plat::BstrToUtf8(xml));
  SysFreeString(xml);
  ASSERT_TRUE(parsed.ui) << parsed.error;
  ASSERT_EQ(parsed.ui->tabs.size(), 1u);
  const plat::RibbonTab& tab = parsed.ui->tabs[0];
  EXPECT_EQ(tab.id, "GridoraTab");
  EXPECT_EQ(tab.label, "Gridora");
  ASSERT_EQ(tab.groups.size(), 1u);
  EXPECT_EQ(tab.groups[0].id, "SimpleControls");
  EXPECT_EQ(tab.groups[0].label, "Gridora");
  using B = plat::RibbonButton;
  // One row per button in ribbon order: id, label, built-in image name, size, callback name,
  // screentip and supertip. An empty supertip is expected to be empty.
  const B expected[] = {
      {"Gridora_Finish", "Finish", "AcceptInvitation", "large", "OnRibbonFinish", "Finish",
       "Imports the entire worksheet"},
      {"Gridora_RangeImport", "Range Import", "TableInsert", "large", "OnRibbonRangeImport", "Range Import",
       "Imports the selected range"},
      {"Gridora_Options", "Options", "PropertySheet", "large", "OnRibbonOptions", "Gridora Options", ""},
      {"Gridora_Help", "Help", "TentativeAcceptInvitation", "large", "OnRibbonHelp", "Gridora Help", ""},
  };
  const auto& buttons = tab.groups[0].buttons;
  // Checked first so the indexed loop cannot run past either array.
  ASSERT_EQ(buttons.size(), std::size(expected));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(buttons[i].id, expected[i].id);
    EXPECT_EQ(buttons[i].label, expected[i].label);
    EXPECT_EQ(buttons[i].imageMso, expected[i].imageMso);
    EXPECT_EQ(buttons[i].size, expected[i].size);
    EXPECT_EQ(buttons[i].onAction, expected[i].onAction);
    EXPECT_EQ(buttons[i].screentip, expected[i].screentip);
    EXPECT_EQ(buttons[i].supertip, expected[i].supertip);
    // Office finds the action by name on the object's IDispatch.
    EXPECT_NE(addin->Members().IdOfName(buttons[i].onAction), DISPID_UNKNOWN);
  }
}

TEST_F(AddinObjectTest, ButtonImageIsA32PixelBitmapPicture) {
  Addin addin;
  IDispatch* picture = nullptr;
  ASSERT_EQ(addin->GetAutoCADImage(nullptr, &picture), S_OK);
  ASSERT_NE(picture, nullptr);
  // Picture properties are read by DISPID through a dispatch driver on the returned interface.
  COleDispatchDriver driver(picture);
  LONG width = 0, height = 0, type = 0;
  driver.GetProperty(DISPID_PICT_WIDTH, VT_I4, &width);
  driver.GetProperty(DISPID_PICT_HEIGHT, VT_I4, &height);
  driver.GetProperty(DISPID_PICT_TYPE, VT_I4, &type);
  EXPECT_EQ(width, 847);  // 32 pixels in HIMETRIC
  EXPECT_EQ(height, 847);
  EXPECT_EQ(type, PICTYPE_BITMAP);
}

TEST_F(AddinObjectTest, TemporaryNamesIgnoreCase) {
  // The .tmp test ignores case and needs the dot, so empty text, bare 'tmp' and '.tmpx' are all
  // refused.
  const std::pair<const char*, bool> cases[] = {
      {"Costs.tmp", true}, {"Costs.TMP", true}, {"x.Tmp", true}, {".tmp", true},
      {"Costs.xlsx", false}, {"tmp", false}, {"Costs.tmpx", false}, {"", false},
  };
  for (const auto& [name, temporary] : cases) EXPECT_EQ(IsTempFileName(name), temporary) << name;
}

// The help file lies in the install folder: the machine's Path value taken as
// a folder whatever its last character, else this library's folder.
TEST_F(AddinObjectTest, HelpOpensTheFileInTheInstallFolder) {
  // Folder of the running module, keeping its trailing backslash through the +1 on find_last_of.
  const std::string programFolder = ProgramPath().substr(0, ProgramPath().find_last_of('\\') + 1);
  struct Case {
    const char* path;  // null: no value
    std::string folder;
  };
  // No value and an empty value both fall back to the program folder. A path with or without its
  // final backslash yields the same folder.
  const Case cases[] = {
      {nullptr, programFolder},
      {"", programFolder},
      {"C:\\Program Files\\Gridora\\", "C:\\Program Files\\Gridora\\"},
      {"C:\\Program Files\\Gridora", "C:\\Program Files\\Gridora\\"},
  };
  for (const Case& c : cases) {
    HKEY key = nullptr;
    // The key is opened on each pass and Path is set or deleted, so each case starts from its own
    // value whatever the previous case left.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora\\VelmoraQNV8i\\Gridora", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (c.path)
      RegSetValueEx(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.path),
                    static_cast<DWORD>(std::string(c.path).size() + 1));
    else
      RegDeleteValue(key, "Path");
    RegCloseKey(key);
    EXPECT_EQ(GetInstallFolder(), c.folder);
    // A fresh add-in per case. The help command must send an 'open' request for Gridora.chm in
    // that folder, shown normally.
    Addin addin;
    EXPECT_EQ(addin->OnRibbonHelp(nullptr), S_OK);
    ASSERT_FALSE(plat::ShellRequests().empty());
    EXPECT_EQ(plat::ShellRequests().back().verb, "open");
    EXPECT_EQ(plat::ShellRequests().back().file, c.folder + "Gridora.chm");
    EXPECT_EQ(plat::ShellRequests().back().show, SW_SHOWNORMAL);
  }
}

// A user who notes the options sheet's caption and mode, then closes it.
class SheetWatcher : public plat::UserDriver {
 public:
  std::intptr_t RunModalDialog(const char* templateName, CDialog& dialog) override {
    // Only COptionsSheet dialogs are recorded. Every dialog still goes on to the base driver,
    // which closes it so the command returns.
    if (auto* sheet = dynamic_cast<COptionsSheet*>(&dialog)) {
      char caption[256] = {};
      GetWindowText(dialog.m_hWnd, caption, sizeof caption);
      seen.push_back({caption, sheet->mode});
    }
    return UserDriver::RunModalDialog(templateName, dialog);
  }
  std::vector<std::pair<std::string, int>> seen;
};

TEST_F(AddinObjectTest, OptionsSheetTitleFollowsTheCommandState) {
  CRegistry::SetRoot(HKEY_CURRENT_USER, "Velmora\\VelmoraQNV8i");
  struct Case {
    int funcState;
    int useGlobal;
    const char* title;
  };
  // Only FuncState 1 with UseGlobalOption 0 gives 'Current Gridora Options'. In each case the
  // sheet's mode equals FuncState.
  const Case cases[] = {
      {0, 0, "Options"}, {1, 0, "Current Gridora Options"}, {1, 1, "Options"}, {2, 0, "Options"},
  };
  for (const Case& c : cases) {
    CRegistry::SetInt("Gridora", "FuncState", c.funcState);
    CRegistry::SetInt("Gridora", "UseGlobalOption", c.useGlobal);
    // A new watcher per case, so seen holds only this command's sheet.
    auto watcher = std::make_shared<SheetWatcher>();
    plat::SetUserDriver(watcher);
    Addin addin;
    EXPECT_EQ(addin->OnRibbonOptions(nullptr), S_OK);
    ASSERT_EQ(watcher->seen.size(), 1u);
    EXPECT_EQ(watcher->seen[0].first, c.title);
    EXPECT_EQ(watcher->seen[0].second, c.funcState);
  }
}

TEST_F(AddinObjectTest, WithoutTheComponentNothingBindsAndOpeningAWorkbookIsRefused) {
  Addin addin;
  EXPECT_EQ(addin->OnStartupComplete(), S_OK);
  // Startup completes without error even though no component is bound.
  EXPECT_EQ(addin->ComponentModule(), nullptr);
  std::string message = "untouched";
  // With no component, opening a workbook returns S_FALSE and leaves the message text as it was.
  EXPECT_EQ(addin->OpenWorkbookFromPWDatasource("pw:\\\\Store\\Documents\\a.xlsx", 0, &message), S_FALSE);
  EXPECT_EQ(message, "untouched");
  EXPECT_EQ(addin->OnBeginShutdown(), S_OK);
  EXPECT_EQ(addin->ImportRange(0), 1);  // never connected: no Excel to import from
}

}  // namespace
