#pragma once
// The running-object table: an application registers its main object as the
// active object of its class, and others attach to it with GetActiveObject.
// An entry belongs to the process that registered it; another process gets
// the object through a proxy (process_proxy.h).
#include "platform/com/unknown.h"
#include "platform/core/export.h"

inline constexpr DWORD ACTIVEOBJECT_STRONG = 0x0;
inline constexpr DWORD ACTIVEOBJECT_WEAK = 0x1;

// Registers `object` (one more reference) as the active object of `clsid`;
// *registration receives the cookie for RevokeActiveObject.
PLATFORM_API HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD flags, DWORD* registration);
// E_INVALIDARG for an unknown cookie.
PLATFORM_API HRESULT RevokeActiveObject(DWORD registration, void* reserved);
// The most recently registered active object of `clsid`, with one more
// reference; MK_E_UNAVAILABLE and a null *object when there is none.
PLATFORM_API HRESULT GetActiveObject(REFCLSID clsid, void* reserved, IUnknown** object);
