#pragma once
// The special folders of the machine's user, all on drive C: and made when
// first asked for, and the temporary folder.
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
// and an empty path for a folder the machine does not have.
PLATFORM_API HRESULT SHGetFolderPath(HWND owner, int csidl, HANDLE token, DWORD flags, char* path);
PLATFORM_API BOOL SHGetSpecialFolderPath(HWND owner, char* path, int csidl, BOOL create);
// The temporary folder with a trailing backslash; the size protocol of
// GetCurrentDirectory.
PLATFORM_API DWORD GetTempPath(DWORD bufferLength, char* buffer);
