#pragma once
// The machine's registry: the hives HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER,
// and HKEY_CLASSES_ROOT as a view of HKEY_CURRENT_USER\Software\Classes over
// HKEY_LOCAL_MACHINE\SOFTWARE\Classes: a key path the user's classes have is
// theirs (opened, written, deleted there), any other is the machine's, where
// new keys go. The root itself (its values and subkeys) is the machine's.
// RegOverridePredefKey maps a predefined key to another key for the calling
// process (per-user registration maps HKEY_CLASSES_ROOT to the user's classes).
//
// Behaviour callers rely on, as on the real platform:
// - key paths and value names compare without regard to case; the stored case
//   is kept and reported by enumeration;
// - subkeys enumerate in name order (case-insensitive), values in the order in
//   which they were first set;
// - RegQueryValueEx's size protocol: null data gives the size; too small a
//   buffer gives ERROR_MORE_DATA and the size needed; REG_SZ sizes count the
//   terminator (a REG_SZ written without one gets one when stored);
// - a handle keeps the access it was opened with; writes through a handle
//   opened for reading fail with ERROR_ACCESS_DENIED;
// - RegDeleteKey refuses a key that has subkeys (ERROR_ACCESS_DENIED);
// - handles of a deleted key fail with ERROR_KEY_DELETED.
//
// Persistence (plat::MachineOptions::persistentRegistry): the whole registry is
// one text file on drive C:, plat::RegistryFilePath(). It is read once when the
// machine starts; changes stay in memory until RegFlushKey writes the whole
// file (plat::SaveWholeFile: a crash leaves the old file or the new one, never
// half of it). Whoever runs the machine flushes at the end of its work and
// wherever a change must survive a crash. Format, one record a line:
//   Gridora Registry 1                   header
//   key <hive> [<path>]                  a key (hive HKLM or HKCU), parents first
//   value <name> <type> <hex data>       a value of the key above
//   end                                  last line
// Names and path components are written with '%XX' for bytes up to space, '%',
// '@' and 0x7F; the default value's empty name is written "@". A file that does
// not follow this format, or holds a key deeper or a name longer than the
// desktop allows, is reported on stderr, kept aside as "<file>.damaged" (or
// ".damaged.2", ... when that exists) and replaced by an empty registry; it is
// never half loaded. A file that cannot be read at all leaves the machine on an
// empty registry that is never written (plat::RegistryFileError says why).
//
// Limits, as on the desktop: a key name has at most 255 characters and keys
// nest at most 512 levels below a hive; RegCreateKeyEx refuses a key beyond
// either with ERROR_INVALID_PARAMETER.
#include <string>

#include "platform/core/errors.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/filetime.h"

// Predefined keys (the real platform's handle values).
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))

// Access rights.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
inline constexpr REGSAM KEY_DELETE = 0x00010000;  // DELETE
inline constexpr REGSAM KEY_READ_CONTROL = 0x00020000;  // READ_CONTROL
inline constexpr REGSAM KEY_READ = 0x00020019;
inline constexpr REGSAM KEY_WRITE = 0x00020006;
inline constexpr REGSAM KEY_EXECUTE = KEY_READ;
inline constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

// Options and dispositions of RegCreateKeyEx.
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_OPTION_VOLATILE = 1;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

PLATFORM_API LSTATUS RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, REGSAM sam, HKEY* result);
PLATFORM_API LSTATUS RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, char* cls, DWORD options,
                                    REGSAM sam, void* security, HKEY* result, DWORD* disposition);
PLATFORM_API LSTATUS RegCloseKey(HKEY key);
PLATFORM_API LSTATUS RegQueryValueEx(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data,
                                     DWORD* size);
PLATFORM_API LSTATUS RegSetValueEx(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data,
                                   DWORD size);
PLATFORM_API LSTATUS RegDeleteValue(HKEY key, const char* name);
PLATFORM_API LSTATUS RegDeleteKey(HKEY key, const char* subKey);
// Deletes the subkey with all its subkeys and values (a null or empty subKey:
// everything below `key`, which stays). ERROR_FILE_NOT_FOUND when it is missing.
PLATFORM_API LSTATUS RegDeleteTree(HKEY key, const char* subKey);
// nameLength: in, the buffer's size in characters; out, the name's length
// without terminator. Class and last-write time may be null.
PLATFORM_API LSTATUS RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved,
                                  char* cls, DWORD* classLength, FILETIME* lastWriteTime);
PLATFORM_API LSTATUS RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved,
                                  DWORD* type, BYTE* data, DWORD* dataSize);
PLATFORM_API LSTATUS RegQueryInfoKey(HKEY key, char* cls, DWORD* classLength, DWORD* reserved, DWORD* subKeys,
                                     DWORD* maxSubKeyLength, DWORD* maxClassLength, DWORD* values,
                                     DWORD* maxValueNameLength, DWORD* maxValueLength,
                                     DWORD* securityDescriptorSize, FILETIME* lastWriteTime);

// Writes the registry file of a persistent machine when anything changed since
// it was read or last written. ERROR_CANTWRITE (and a line on stderr) when it
// cannot be written; the changes stay to be written by a later flush.
PLATFORM_API LSTATUS RegFlushKey(HKEY key);

// From now on, in this process, `key` (a predefined key) stands for the open
// key `newKey`; a null newKey ends that. The caller may close newKey.
PLATFORM_API LSTATUS RegOverridePredefKey(HKEY key, HKEY newKey);

namespace plat {

// Operations that a test can make fail (for the silent failure paths of callers).
enum class RegistryOp { Open, Create, Close, QueryValue, SetValue, DeleteValue, DeleteKey, EnumKey, EnumValue,
                        QueryInfo };

// From now on `op` fails with `code` (before touching anything) until cleared
// or the machine is reset.
PLATFORM_API void SetRegistryFailure(RegistryOp op, LSTATUS code);
PLATFORM_API void ClearRegistryFailures();

// Host path of the registry file of a persistent machine.
PLATFORM_API std::string RegistryFilePath();
// Why the registry file of the running machine could not be read at its
// start; empty when it was read, or there was none, or the machine keeps its
// registry in memory.
PLATFORM_API const std::string& RegistryFileError();

}  // namespace plat
