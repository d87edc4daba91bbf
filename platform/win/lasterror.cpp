/*
 * Holds one error code, shared by every caller, that SetLastError writes and GetLastError reads;
 * each machine reset sets it back to ERROR_SUCCESS.
 */
#include "platform/win/lasterror.h"

#include "platform/core/errors.h"
#include "platform/core/machine.h"

namespace {

DWORD& LastError() {
  static DWORD code = ERROR_SUCCESS;
  return code;
}

const bool kRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { LastError() = ERROR_SUCCESS; });
  return true;
}();

}  // namespace

DWORD GetLastError() { return LastError(); }
void SetLastError(DWORD code) { LastError() = code; }
