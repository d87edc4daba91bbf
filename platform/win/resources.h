#pragma once
// Resources of a library, as the resource compiler would have linked them
// in: a library registers each resource (type, id, bytes) at load time with an
// address inside itself, and FindResource finds it through the module that
// holds that address. LoadResource and LockResource give the bytes in place;
// nothing needs freeing. Resources belong to the library, not the machine: a
// reset keeps them.
#include <cstdint>
#include <vector>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/global_memory.h"

struct HRSRC__;
using HRSRC = HRSRC__*;

inline constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND_IN_MODULE = 1814;

// A numbered resource name or type, as the real macro makes one.
inline const char* MAKEINTRESOURCE(WORD id) { return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id)); }
inline bool IS_INTRESOURCE(const char* name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

// The resource of `module` (null: the program) named `name` of type `type`
// (each a text, compared without regard to case, or MAKEINTRESOURCE). Null
// with ERROR_RESOURCE_TYPE_NOT_FOUND when the module has no resource of the
// type, ERROR_RESOURCE_NAME_NOT_FOUND_IN_MODULE (1814) when it has the type
// but not the name, ERROR_MOD_NOT_FOUND for a handle nothing loaded.
PLATFORM_API HRSRC FindResource(HMODULE module, const char* name, const char* type);
// The resource's data handle; null with ERROR_RESOURCE_DATA_NOT_FOUND for a
// null resource.
PLATFORM_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The size in bytes; 0 for a null resource.
PLATFORM_API DWORD SizeofResource(HMODULE module, HRSRC resource);
// The first byte of the data; null for a null handle.
PLATFORM_API void* LockResource(HGLOBAL data);

namespace plat {

// Adds (or replaces) a resource of the library holding `anchor`, any address
// inside it (a function or a static object of the library).
PLATFORM_API void RegisterResource(const void* anchor, const char* type, WORD id, std::vector<BYTE> bytes);
// The same for a resource named by a text (compared without regard to case).
PLATFORM_API void RegisterResource(const void* anchor, const char* type, const char* name,
                                   std::vector<BYTE> bytes);

}  // namespace plat
