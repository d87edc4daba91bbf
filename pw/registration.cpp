/*
 * Describes the component's registry entries as lists of ScriptLine, then writes or deletes them.
 * Each script builder returns its lines in write order. The matching Keys function names the top
 * keys whose trees hold everything that script writes, so removal is one RegDeleteTree per key.
 * RunScript creates each line's key and sets its value, stopping at the first error, so keys from
 * earlier lines stay behind when a later line fails.
 */
#include "pw/registration.h"

#include "platform/com/guid.h"
#include "platform/excel/addin_host.h"
#include "platform/win/registry.h"
#include "pw/pw_identity.h"

namespace {

// The proxy of automation-compatible interfaces.
constexpr char kOleAutomationProxy[] = "{00020424-0000-0000-C000-000000000046}";
// The type library's locale subkey; "0" is the neutral locale.
constexpr char kTypeLibLocale[] = "0";

// The listing sits under Excel's add-in key, named by the version-independent ProgID.
std::string ListingKey() { return std::string(plat::kExcelAddinsKey) + "\\" + kConnectProgId; }
std::string ClassKey() { return "CLSID\\" + plat::GuidToString(CLSID_Connect); }
std::string TypeLibKey() { return "TypeLib\\" + plat::GuidToString(LIBID_GridoraPWLib); }
std::string InterfaceKey() { return "Interface\\" + plat::GuidToString(IID_IConnect); }

ScriptLine Text(HKEY root, std::string key, const char* name, std::string text) {
  return ScriptLine{root, std::move(key), name, REG_SZ, std::move(text)};
}

ScriptLine Number(HKEY root, std::string key, const char* name, DWORD number) {
  return ScriptLine{root, std::move(key), name, REG_DWORD, {}, number};
}

// A REG_NONE line only creates its key; WriteLine sets no value for it.
ScriptLine KeyOnly(HKEY root, std::string key) { return ScriptLine{root, std::move(key), nullptr, REG_NONE, {}}; }

LSTATUS WriteLine(const ScriptLine& line) {
  HKEY key = nullptr;
  // The key is created when missing and opened otherwise, with write access only.
  LSTATUS status = RegCreateKeyEx(line.root, line.key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                  nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return status;
  // The size counts the terminating null, e.g. "1.1" is written as 4 bytes.
  if (line.type == REG_SZ)
    status = RegSetValueEx(key, line.valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(line.text.c_str()),
                           static_cast<DWORD>(line.text.size() + 1));
  else if (line.type == REG_DWORD)
    status = RegSetValueEx(key, line.valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&line.number),
                           sizeof line.number);
  // The key is closed on both paths, and the status of the value write is what returns.
  RegCloseKey(key);
  return status;
}

}  // namespace

std::vector<ScriptLine> ModuleScript() {
  std::vector<ScriptLine> lines;
  // Both roots get the same four values.
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    lines.push_back(Text(root, ListingKey(), "FriendlyName", kListingName));
    lines.push_back(Text(root, ListingKey(), "Description", kListingName));
    lines.push_back(Number(root, ListingKey(), "LoadBehavior", kListingLoadBehavior));
    lines.push_back(Number(root, ListingKey(), "CommandLineSafe", kListingCommandLineSafe));
  }
  return lines;
}

std::vector<std::string> ModuleScriptKeys() { return {ListingKey()}; }

std::vector<ScriptLine> ClassScript(const std::string& libraryPath) {
  const std::string clsid = plat::GuidToString(CLSID_Connect);
  const std::string versioned = kConnectVersionedProgId;
  const std::string independent = kConnectProgId;
  const std::string key = ClassKey();
  // The ProgIDs come first, each pointing at the class id, then the class key with its server
  // path, threading model, type library and version.
  return {
      Text(HKEY_CLASSES_ROOT, versioned, nullptr, kConnectDescription),
      Text(HKEY_CLASSES_ROOT, versioned + "\\CLSID", nullptr, clsid),
      Text(HKEY_CLASSES_ROOT, independent, nullptr, kConnectDescription),
      Text(HKEY_CLASSES_ROOT, independent + "\\CLSID", nullptr, clsid),
      Text(HKEY_CLASSES_ROOT, independent + "\\CurVer", nullptr, versioned),
      Text(HKEY_CLASSES_ROOT, key, nullptr, kConnectDescription),
      Text(HKEY_CLASSES_ROOT, key + "\\VersionIndependentProgID", nullptr, independent),
      KeyOnly(HKEY_CLASSES_ROOT, key + "\\Programmable"),
      Text(HKEY_CLASSES_ROOT, key + "\\InprocServer32", nullptr, libraryPath),
      Text(HKEY_CLASSES_ROOT, key + "\\InprocServer32", "ThreadingModel", "Apartment"),
      Text(HKEY_CLASSES_ROOT, key + "\\TypeLib", nullptr, plat::GuidToString(LIBID_GridoraPWLib)),
      Text(HKEY_CLASSES_ROOT, key + "\\Version", nullptr, kConnectVersion),
  };
}

// These three trees hold every key ClassScript writes.
std::vector<std::string> ClassScriptKeys() { return {ClassKey(), kConnectVersionedProgId, kConnectProgId}; }

std::vector<ScriptLine> TypeLibScript(const std::string& libraryPath) {
  const std::string version = TypeLibKey() + "\\" + kConnectVersion;
  // The folder keeps its trailing backslash, e.g. "C:\\x\\pw.dll" gives "C:\\x\\"; with no
  // backslash, npos + 1 is 0 and the folder is empty.
  const std::string folder = libraryPath.substr(0, libraryPath.find_last_of('\\') + 1);
  const std::string libid = plat::GuidToString(LIBID_GridoraPWLib);
  // The version subkey is "1.1" below the library's key, and the file path sits below locale "0"
  // and win64.
  return {
      Text(HKEY_CLASSES_ROOT, version, nullptr, kTypeLibName),
      Text(HKEY_CLASSES_ROOT, version + "\\" + kTypeLibLocale + "\\win64", nullptr, libraryPath),
      Text(HKEY_CLASSES_ROOT, version + "\\FLAGS", nullptr, "0"),
      Text(HKEY_CLASSES_ROOT, version + "\\HELPDIR", nullptr, folder),
      Text(HKEY_CLASSES_ROOT, InterfaceKey(), nullptr, kInterfaceName),
      Text(HKEY_CLASSES_ROOT, InterfaceKey() + "\\ProxyStubClsid32", nullptr, kOleAutomationProxy),
      Text(HKEY_CLASSES_ROOT, InterfaceKey() + "\\TypeLib", nullptr, libid),
      Text(HKEY_CLASSES_ROOT, InterfaceKey() + "\\TypeLib", "Version", kConnectVersion),
  };
}

// Deleting the library key removes every version below it.
std::vector<std::string> TypeLibKeys() { return {TypeLibKey(), InterfaceKey()}; }

LSTATUS RunScript(const std::vector<ScriptLine>& lines) {
  for (const ScriptLine& line : lines)
    if (LSTATUS status = WriteLine(line)) return status;
  return ERROR_SUCCESS;
}

void RemoveKeys(HKEY root, const std::vector<std::string>& keys) {
  // Failures of RegDeleteTree are ignored, so absent keys pass quietly.
  for (const std::string& key : keys) RegDeleteTree(root, key.c_str());
}
