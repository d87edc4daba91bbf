#include "platform/win/shell_folders.h"

#include <cstring>
#include <string>

#include "platform/win/files.h"
#include "platform/win/last_error.h"

namespace {

constexpr const char* kProfile = "C:\\users\\user";
constexpr const char* kTemp = "C:\\users\\user\\AppData\\Local\\Temp";

struct Folder {
  int csidl;
  const char* path;
};

constexpr Folder kFolders[] = {
    {CSIDL_DESKTOP, "C:\\users\\user\\Desktop"},
    {CSIDL_DESKTOPDIRECTORY, "C:\\users\\user\\Desktop"},
    {CSIDL_PERSONAL, "C:\\users\\user\\Documents"},
    {CSIDL_APPDATA, "C:\\users\\user\\AppData\\Roaming"},
    {CSIDL_LOCAL_APPDATA, "C:\\users\\user\\AppData\\Local"},
    {CSIDL_COMMON_APPDATA, "C:\\ProgramData"},
    {CSIDL_WINDOWS, "C:\\windows"},
    {CSIDL_SYSTEM, "C:\\windows\\system32"},
    {CSIDL_PROGRAM_FILES, "C:\\Program Files"},
    {CSIDL_MYPICTURES, "C:\\users\\user\\Pictures"},
    {CSIDL_PROFILE, kProfile},
    {CSIDL_COMMON_DOCUMENTS, "C:\\users\\Public\\Documents"},
};

// Makes the folder and any missing parents.
void MakeFolders(const std::string& path) {
  for (std::size_t at = path.find('\\', 3); ; at = path.find('\\', at + 1)) {
    CreateDirectory(path.substr(0, at).c_str(), nullptr);
    if (at == std::string::npos) return;
  }
}

const char* Find(int csidl) {
  for (const auto& folder : kFolders)
    if (folder.csidl == (csidl & ~CSIDL_FLAG_CREATE)) return folder.path;
  return nullptr;
}

}  // namespace

HRESULT SHGetFolderPath(HWND, int csidl, HANDLE, DWORD, char* path) {
  const char* folder = Find(csidl);
  if (!path) return E_INVALIDARG;
  if (!folder) {
    path[0] = '\0';
    return E_INVALIDARG;
  }
  const DWORD error = GetLastError();
  MakeFolders(folder);
  SetLastError(error);
  std::strcpy(path, folder);
  return S_OK;
}

BOOL SHGetSpecialFolderPath(HWND owner, char* path, int csidl, BOOL) {
  return SUCCEEDED(SHGetFolderPath(owner, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) ? TRUE : FALSE;
}

DWORD GetTempPath(DWORD bufferLength, char* buffer) {
  MakeFolders(kTemp);
  const std::string path = std::string(kTemp) + "\\";
  if (!buffer || bufferLength <= path.size()) return static_cast<DWORD>(path.size() + 1);
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}
