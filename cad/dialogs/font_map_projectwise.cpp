// The font map manager's load through the document-management component:
// the user picks a font map document, the component fetches a local copy,
// the copy is loaded and deleted.
#include <cstdio>
#include <vector>

#include "cad/dialogs/font_map_dialogs.h"
#include "cad/dialogs/font_map_option_dlg.h"
#include "platform/core/textconv.h"
#include "platform/win/files.h"
#include "platform/win/last_error.h"
#include "platform/win/modules.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"

namespace {

constexpr char kMachineKeyFormat[] = "SOFTWARE\\%s\\%s";
constexpr char kCompanyPath[] = "Velmora\\VelmoraQNV8i";
constexpr char kProductKey[] = "Gridora";
constexpr char kComponentPathValue[] = "GridoraPWPath";
constexpr char kComponentFileName[] = "GridoraPW.dll";
constexpr char kComponentExport[] = "OpenDocumentFromProjectWiseServer";
constexpr char kMessageCaption[] = "Gridora";
constexpr char kFailedLoadFormat[] = "Failed to Load %s: %d.";
constexpr int kFilePickerMode = 2;
constexpr int kNameBufferChars = 261;

using OpenDocumentFunction = int (*)(HWND owner, int mode, char16_t* buffer, int size);

// GridoraPWPath: the component's full path (up to 260 bytes); empty when the
// key or the value is missing.
std::string ComponentPathValue() {
  char keyPath[MAX_PATH];
  std::snprintf(keyPath, sizeof keyPath, kMachineKeyFormat, kCompanyPath, kProductKey);
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
  char value[MAX_PATH] = {};
  DWORD size = sizeof value;
  DWORD type = 0;
  const LSTATUS status = RegQueryValueEx(key, kComponentPathValue, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return {};
  value[sizeof value - 1] = '\0';
  return value;
}

// The value names the component's file, as the other readers of the value
// take it; a value naming a folder still finds the file in it.
std::string ComponentPath(std::string value) {
  if (!value.empty() && value.back() != '\\' && !PathIsDirectory(value.c_str())) return value;
  if (value.empty() || value.back() != '\\') value += '\\';
  return value + kComponentFileName;
}

}  // namespace

int CFontMapOptionDlg::LoadFontMapFromProjectWise() {
  const std::string value = ComponentPathValue();
  if (value.empty()) return 0;
  const std::string path = ComponentPath(value);
  if (!PathFileExists(path.c_str())) {
    fontmap_dialogs::ShowCannotFind(m_hWnd, path, kMessageCaption, MB_ICONINFORMATION);
    return 0;
  }
  const HMODULE component = LoadLibrary(path.c_str());
  if (!component) {
    std::vector<char> text(sizeof kFailedLoadFormat + path.size() + 16);
    std::snprintf(text.data(), text.size(), kFailedLoadFormat, path.c_str(), static_cast<int>(GetLastError()));
    MessageBox(m_hWnd, text.data(), kMessageCaption, MB_ICONINFORMATION);
    return 0;
  }
  // The library stays loaded.
  const auto open = reinterpret_cast<OpenDocumentFunction>(GetProcAddress(component, kComponentExport));
  if (!open) return 0;
  std::vector<char16_t> buffer(kNameBufferChars, u'\0');
  if (open(m_hWnd, kFilePickerMode, buffer.data(), kNameBufferChars - 1) == 0) return 0;
  const std::string fileName = plat::Utf16ToUtf8(buffer.data());
  if (fileName.empty() || !PathFileExists(fileName.c_str())) {
    fontmap_dialogs::ShowCannotFind(m_hWnd, fileName, kMessageCaption, MB_OK);
    return 0;
  }
  ExcelFontMapArray loaded;
  const bool done = ShowMapFile(fileName, loaded, true);
  DeleteFile(fileName.c_str());
  return done ? 1 : 0;
}
