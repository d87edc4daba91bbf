#pragma once
// The client library's state in each simulated process: initialisations,
// sessions, the active datasource and the last error; and the arrays handed
// out to callers. Internal to the platform.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pw/client_api.h"

namespace plat::pw {

struct Session {
  HDSOURCE handle = nullptr;
  std::int64_t datasource = 0;
  std::string datasourceName;
  std::int64_t user = 0;
  std::string userName;
};

struct ClientState {
  int initializations = 0;
  std::vector<Session> sessions;
  HDSOURCE active = nullptr;
  LONG lastErrorId = 0;
  std::u16string lastErrorDetail;
};

// The current process's state (made on first use, dropped when it ends).
ClientState& Client();
// Sets the last error and gives FALSE.
BOOL Fail(LONG id);
// The active session, or null with the last error set (not initialised, no session).
const Session* RequireSession();
// Runs a call's body; a failure of the store's database fails the call
// (kErrorFile) instead of leaving it as an exception.
BOOL Guarded(const std::function<BOOL()>& body);
// A new handle value for a session.
HDSOURCE NewSessionHandle();

// Copies text and its zero into a buffer of `length` characters; false when
// it does not fit (the buffer is left as it was).
bool CopyToBuffer(std::u16string_view text, LPWSTR buffer, LONG length);

// Memory handed to a caller, counted until aaApi_Free.
void* AllocateArray(std::size_t bytes);
// A null-terminated copy of text inside an array block at `at`; gives the
// position after it.
WCHAR* PlaceText(WCHAR* at, std::u16string_view text);

}  // namespace plat::pw
