/*
 * Hands out unique handle values and routes CloseHandle to the closers each kind of handle
 * registers, trying them in registration order until one claims the handle.
 */
#include "platform/win/handles.h"

#include <vector>

#include "platform/win/last_error.h"

namespace {

constexpr std::uintptr_t kFirstHandle = 0x100;
constexpr std::uintptr_t kHandleStep = 4;  // handle values are multiples of 4, as on the real platform

std::vector<std::function<bool(HANDLE)>>& Closers() {
  static std::vector<std::function<bool(HANDLE)>> closers;
  return closers;
}

}  // namespace

BOOL CloseHandle(HANDLE handle) {
  if (handle && handle != INVALID_HANDLE_VALUE)
    for (const auto& closer : Closers())
      if (closer(handle)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

namespace plat {

HANDLE NewHandleValue() {
  // Values run 0x100, 0x104, 0x108 and so on, and nothing here restarts them.
  static std::uintptr_t next = kFirstHandle;
  const std::uintptr_t value = next;
  next += kHandleStep;
  return reinterpret_cast<HANDLE>(value);
}

void RegisterHandleCloser(std::function<bool(HANDLE)> closer) { Closers().push_back(std::move(closer)); }

}  // namespace plat
