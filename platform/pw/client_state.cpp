// The client library's per-process state and the calls that only read or
// change it: initialisation, last error, current user, freeing arrays.
#include "platform/pw/client_state.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_set>

#include "platform/core/machine.h"
#include "platform/pw/pw_errors.h"
#include "platform/pw/store.h"
#include "platform/pw/store_admin.h"
#include "platform/win/processes.h"

namespace plat::pw {
namespace {

// Keyed by simulated process. As a function-local static it is built on its first call, so the
// hooks registered below can use it during static initialisation.
std::map<ProcessId, ClientState>& States() {
  static std::map<ProcessId, ClientState> states;
  return states;
}

// Every block AllocateArray hands out, whatever process asked for it. aaApi_Free releases only
// pointers found here, so any other non-null pointer gives FALSE.
std::unordered_set<void*>& Outstanding() {
  static std::unordered_set<void*> arrays;
  return arrays;
}

// A single counter shared by all processes, so no two sessions ever get the same handle value.
std::uintptr_t& LastHandle() {
  static std::uintptr_t last = 0;
  return last;
}

void FreeAll() {
  for (void* array : Outstanding()) std::free(array);
  Outstanding().clear();
}

// Runs at static initialisation. A machine reset drops every process's state, frees every
// outstanding block and restarts handles. A process ending drops only its own state; blocks it was
// handed stay counted until freed.
const bool clientStateRegistered = [] {
  RegisterResetHook([](const MachineOptions&) {
    States().clear();
    FreeAll();
    LastHandle() = 0;
  });
  RegisterProcessEndHook([](ProcessId process) { States().erase(process); });
  return true;
}();

}  // namespace

// operator[] makes a default state (nothing initialised, no sessions) on first use.
ClientState& Client() { return States()[CurrentProcess()]; }

BOOL Fail(LONG id) {
  auto& state = Client();
  state.lastErrorId = id;
  state.lastErrorDetail = ErrorTextOf(id);
  return FALSE;
}

// The initialisation check comes first, so an uninitialised client reports kErrorNotInitialized
// and never kErrorNoSession.
const Session* RequireSession() {
  auto& state = Client();
  if (state.initializations == 0) {
    Fail(kErrorNotInitialized);
    return nullptr;
  }
  const auto found = std::find_if(state.sessions.begin(), state.sessions.end(),
                                  [&](const Session& session) { return session.handle == state.active; });
  // A null active handle, or one whose session was dropped, both give kErrorNoSession.
  if (state.active == nullptr || found == state.sessions.end()) {
    Fail(kErrorNoSession);
    return nullptr;
  }
  return &*found;
}

// Only StoreError is turned into a failed call; any other exception, such as bad_alloc from
// AllocateArray, leaves the call.
BOOL Guarded(const std::function<BOOL()>& body) {
  try {
    return body();
  } catch (const StoreError&) {
    return Fail(kErrorFile);
  }
}

// Pre-incremented, so the first handle is 1 and a session handle is never null.
HDSOURCE NewSessionHandle() { return reinterpret_cast<HDSOURCE>(++LastHandle()); }

// The zero needs its own slot: 5 characters need a length of at least 6, and a length of 5 fails
// without writing anything.
bool CopyToBuffer(std::u16string_view text, LPWSTR buffer, LONG length) {
  if (!buffer || length <= 0 || text.size() >= static_cast<std::size_t>(length)) return false;
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = u'\0';
  return true;
}

// calloc zeroes the block, and the arrays' trailing null entries rely on that. A request of 0
// bytes still gets 1 byte, so the pointer is distinct and can be counted.
void* AllocateArray(std::size_t bytes) {
  void* array = std::calloc(1, bytes == 0 ? 1 : bytes);
  if (!array) throw std::bad_alloc();
  Outstanding().insert(array);
  return array;
}

// There is no bounds check. The caller sizes the block as the sum of each text's size plus one.
WCHAR* PlaceText(WCHAR* at, std::u16string_view text) {
  std::copy(text.begin(), text.end(), at);
  at[text.size()] = u'\0';
  return at + text.size() + 1;
}

std::size_t OutstandingArrays() { return Outstanding().size(); }

}  // namespace plat::pw

namespace pw = plat::pw;

BOOL aaApi_Initialize(ULONG) {
  // A client that cannot start (its libraries or configuration missing).
  if (const auto injected = plat::pw::TakeInjectedFailure("aaApi_Initialize")) return plat::pw::Fail(*injected);
  ++pw::Client().initializations;
  return TRUE;
}

// Only the call that brings the count back to zero drops the sessions and the active handle;
// earlier calls just decrement.
BOOL aaApi_Uninitialize() {
  auto& state = pw::Client();
  if (state.initializations == 0) return pw::Fail(pw::kErrorNotInitialized);
  if (--state.initializations == 0) {
    state.sessions.clear();
    state.active = nullptr;
  }
  return TRUE;
}

LONG aaApi_GetLastErrorId() { return pw::Client().lastErrorId; }

LPCWSTR aaApi_GetLastErrorDetail() { return pw::Client().lastErrorDetail.c_str(); }

BOOL aaApi_Free(void* array) {
  if (!array) return TRUE;
  if (pw::Outstanding().erase(array) == 0) return FALSE;
  std::free(array);
  return TRUE;
}

// Gives 0 both without a session and without initialisation, and it sets no error.
LONG aaApi_GetCurrentUserId() {
  const auto& state = pw::Client();
  for (const auto& session : state.sessions) {
    if (session.handle == state.active) return static_cast<LONG>(session.user);
  }
  return 0;
}
