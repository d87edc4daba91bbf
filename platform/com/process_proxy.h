#pragma once
// Objects handed from one simulated process to another. On the real desktop an
// interface that leaves its process reaches the other side as a proxy, and
// every call through it runs in the object's own process. Here a proxy is an
// IDispatch that runs each call in a ProcessScope of the object's process and
// hands on what crosses with the call the same way: objects in the result and
// in by-reference arguments reach the caller as proxies; objects the caller
// passes in reach the callee as proxies of the caller's process; a proxy that
// comes back to its own process is unwrapped to its object.
//
// Identity as in COM: one primary proxy per object and client process while it
// lives, so two fetches of one object are the same IUnknown; another interface
// of the object gets a proxy of its own whose QueryInterface goes back to the
// primary one. Only dispatch-based interfaces (dual and dispatch interfaces)
// cross processes on this desktop: an object without IDispatch is passed as it
// is, and so are arrays of objects.
//
// Calls on a proxy whose object's process has ended fail with
// RPC_E_DISCONNECTED. A process may learn when the last proxy of any of its
// objects goes (the server process of an automation client ends then).
#include <cstddef>
#include <functional>

#include "platform/com/dispatch.h"
#include "platform/core/export.h"
#include "platform/win/processes.h"

// A call on an object whose process has ended.
inline constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108u);

namespace plat {

// `object`, which lives in `owner`, as code in `client` may hold it (one
// reference, the caller's): the object's IDispatch when both are one process
// or when it is a proxy that comes home, a proxy otherwise. E_NOINTERFACE when
// it answers no IDispatch; *result is then null.
PLATFORM_API HRESULT MarshalToProcess(IUnknown* object, ProcessId owner, ProcessId client, IDispatch** result);

// The object a proxy stands for (no reference added); null when `object` is
// no proxy. For platform code that must reach its own objects behind one.
PLATFORM_API IUnknown* ProxiedObject(IUnknown* object);

// Live proxies of objects of `owner` held in other processes.
PLATFORM_API std::size_t ExternalReferences(ProcessId owner);

// Called when the last proxy of an object of `owner` goes away (replacing an
// earlier handler; an empty one removes it). Forgotten at machine reset.
PLATFORM_API void SetLastExternalReleaseHandler(ProcessId owner, std::function<void()> handler);

}  // namespace plat
