#pragma once
// The special folders of the machine's user, all on drive C: and made when
// first asked for, and the temporary folder. A folder can also be had as an
// item id list, which the caller frees through the shell's allocator.
#include <cstddef>

#include "platform/com/unknown.h"
#include "platform/core/errors.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"

inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_MYDOCUMENTS = CSIDL_PERSONAL;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_COMMON_APPDATA = 0x0023;
inline constexpr int CSIDL_WINDOWS = 0x0024;
inline constexpr int CSIDL_SYSTEM = 0x0025;
inline constexpr int CSIDL_PROGRAM_FILES = 0x0026;
inline constexpr int CSIDL_MYPICTURES = 0x0027;
inline constexpr int CSIDL_PROFILE = 0x0028;
inline constexpr int CSIDL_COMMON_DOCUMENTS = 0x002E;
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;
inline constexpr DWORD SHGFP_TYPE_CURRENT = 0;
inline constexpr DWORD SHGFP_TYPE_DEFAULT = 1;

// S_OK and the folder (MAX_PATH buffer, no trailing backslash); E_INVALIDARG
// and an empty path for a folder the machine does not have, E_FAIL and an
// empty path for one made to fail.
PLATFORM_API HRESULT SHGetFolderPath(HWND owner, int csidl, HANDLE token, DWORD flags, char* path);
PLATFORM_API BOOL SHGetSpecialFolderPath(HWND owner, char* path, int csidl, BOOL create);
// The temporary folder with a trailing backslash; the size protocol of
// GetCurrentDirectory.
PLATFORM_API DWORD GetTempPath(DWORD bufferLength, char* buffer);

// An item id list names a folder. Ours holds the folder's path; callers only
// pass it on and free it.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

// The shell's task allocator.
struct PLATFORM_API IMalloc : IUnknown {
  virtual void* Alloc(std::size_t size) = 0;
  virtual void Free(void* block) = 0;

 protected:
  ~IMalloc() = default;
};

inline constexpr IID IID_IMalloc = {0x00000002, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// S_OK and a new list for the folder; E_INVALIDARG (and a null list) for a
// folder the machine does not have, E_FAIL for one made to fail.
PLATFORM_API HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* list);
// The list's path into a MAX_PATH buffer; FALSE with an empty text for a null
// list.
PLATFORM_API BOOL SHGetPathFromIDList(LPCITEMIDLIST list, char* path);
// S_OK and the allocator, with a reference the caller releases.
PLATFORM_API HRESULT SHGetMalloc(IMalloc** allocator);
// Frees a block of the shell's allocator (an item id list); null is ignored.
PLATFORM_API void CoTaskMemFree(void* block);
PLATFORM_API void ILFree(LPITEMIDLIST list);

namespace plat {

// The folder cannot be resolved, for the callers' fallback paths: every
// lookup of it fails with E_FAIL until a machine reset. -1 clears.
PLATFORM_API void SetShellFolderFailure(int csidl);
// Item id lists made and not yet freed.
PLATFORM_API std::size_t LiveItemIdLists();
// A new list for a path (cut to MAX_PATH - 1 bytes) from the shell's allocator.
PLATFORM_API LPITEMIDLIST NewItemIdList(const char* path);
// References held on the shell's allocator.
PLATFORM_API ULONG ShellAllocatorReferences();

}  // namespace plat
