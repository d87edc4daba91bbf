/*
 * Maps CSIDL numbers to fixed folders on drive C:, creating each folder and its parents when
 * asked, and hands out item id lists that hold a folder's path. Lists come from one static
 * allocator. Its live blocks and reference count sit in a shared state that a machine reset frees
 * and clears. Tests can make one folder fail until reset, or until cleared with -1.
 */
#include "platform/win/shell_folders.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "platform/core/machine.h"
#include "platform/win/files.h"
#include "platform/win/last_error.h"

// The list is its folder's path, allocated by the shell's allocator.
struct ITEMIDLIST {
  char path[MAX_PATH];
};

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
  // The search starts after the drive root, so for C:\windows\system32 it creates C:\windows and
  // then the whole path; the last pass takes npos, which substr reads as the rest.
  for (std::size_t at = path.find('\\', 3); ; at = path.find('\\', at + 1)) {
    CreateDirectory(path.substr(0, at).c_str(), nullptr);
    if (at == std::string::npos) return;
  }
}

constexpr int kNoFailure = -1;

// failingFolder holds a CSIDL without the create flag, or kNoFailure.
struct ShellState {
  int failingFolder = kNoFailure;
  std::set<void*> blocks;  // allocated by the shell's allocator, not yet freed
  ULONG allocatorReferences = 0;
};

ShellState& Shell() {
  static ShellState state;
  return state;
}

const bool kShellFoldersRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) {
    // Lists their callers never freed are released here, before the state is replaced.
    for (void* block : Shell().blocks) std::free(block);
    Shell() = ShellState{};
  });
  return true;
}();

const char* Find(int csidl) {
  for (const auto& folder : kFolders)
    if (folder.csidl == (csidl & ~CSIDL_FLAG_CREATE)) return folder.path;
  return nullptr;
}

bool MadeToFail(int csidl) {
  return Shell().failingFolder != kNoFailure && Shell().failingFolder == (csidl & ~CSIDL_FLAG_CREATE);
}

// One allocator for the machine; its references are counted for tests, the
// object itself is never deleted.
class ShellAllocator final : public IMalloc {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IMalloc) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++Shell().allocatorReferences; }
  ULONG Release() override {
    ULONG& references = Shell().allocatorReferences;
    // Never goes below zero, and the object is static, so nothing is deleted at zero.
    if (references > 0) --references;
    return references;
  }
  void* Alloc(std::size_t size) override {
    // A zero size is allocated as one byte, so the request still gets a block to track.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block) Shell().blocks.insert(block);
    return block;
  }
  void Free(void* block) override {
    // Only blocks this allocator made and has not yet freed are released; others, and a second
    // free, are ignored.
    if (block && Shell().blocks.erase(block) > 0) std::free(block);
  }
};

ShellAllocator& Allocator() {
  static ShellAllocator allocator;
  return allocator;
}

}  // namespace

HRESULT SHGetFolderPath(HWND, int csidl, HANDLE, DWORD, char* path) {
  const char* folder = Find(csidl);
  if (!path) return E_INVALIDARG;
  // An unknown folder reports E_INVALIDARG even when a failure was set for it.
  if (!folder) {
    path[0] = '\0';
    return E_INVALIDARG;
  }
  if (MadeToFail(csidl)) {
    path[0] = '\0';
    return E_FAIL;
  }
  // Saved and restored so the CreateDirectory calls leave the caller's last error as it was.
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
  // The buffer must hold the path and its terminator. The path is 33 characters, so a 33-byte
  // buffer returns 34, the size needed, and a 34-byte one receives the path and returns 33.
  if (!buffer || bufferLength <= path.size()) return static_cast<DWORD>(path.size() + 1);
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* list) {
  if (!list) return E_INVALIDARG;
  *list = nullptr;
  char path[MAX_PATH];
  const HRESULT result = SHGetFolderPath(owner, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  if (FAILED(result)) return result;
  *list = plat::NewItemIdList(path);
  return *list ? S_OK : E_OUTOFMEMORY;
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST list, char* path) {
  if (!path) return FALSE;
  if (!list) {
    path[0] = '\0';
    return FALSE;
  }
  // Copies all MAX_PATH bytes, so the caller's buffer must hold MAX_PATH; NewItemIdList has
  // already terminated the path inside them.
  std::memcpy(path, list->path, sizeof list->path);
  return TRUE;
}

void CoTaskMemFree(void* block) { Allocator().Free(block); }

void ILFree(LPITEMIDLIST list) { Allocator().Free(list); }

HRESULT SHGetMalloc(IMalloc** allocator) {
  if (!allocator) return E_INVALIDARG;
  // This is the caller's reference, given back through Release.
  Allocator().AddRef();
  *allocator = &Allocator();
  return S_OK;
}

namespace plat {

void SetShellFolderFailure(int csidl) {
  // -1 clears; any other value is stored without the create flag, so it matches lookups either
  // way.
  Shell().failingFolder = csidl == kNoFailure ? kNoFailure : (csidl & ~CSIDL_FLAG_CREATE);
}

std::size_t LiveItemIdLists() { return Shell().blocks.size(); }

LPITEMIDLIST NewItemIdList(const char* path) {
  auto* made = static_cast<LPITEMIDLIST>(Allocator().Alloc(sizeof(ITEMIDLIST)));
  if (!made) return nullptr;
  // Longer paths are cut to MAX_PATH - 1 bytes to leave room for the terminator.
  const std::size_t length = path ? std::min(std::strlen(path), std::size_t{MAX_PATH - 1}) : 0;
  std::memcpy(made->path, path ? path : "", length);
  made->path[length] = '\0';
  return made;
}

ULONG ShellAllocatorReferences() { return Shell().allocatorReferences; }

}  // namespace plat
