// Logins and sessions of the client library: the login dialogs (answered by
// the user driver), the auto-login preference, and the datasource handles of
// this process's sessions.
#include <algorithm>
#include <optional>

#include "platform/core/textconv.h"
#include "platform/dialogs/user_driver.h"
#include "platform/pw/client_state.h"
#include "platform/pw/pw_errors.h"
#include "platform/pw/store.h"
#include "platform/pw/store_dialogs.h"

namespace plat::pw {
namespace {

// One id and name pair, used for both datasources and users.
struct Account {
  std::int64_t id = 0;
  std::string name;
};

std::optional<Account> FindDatasource(const std::string& name) {
  Statement find(StoreDb(), "SELECT id, name FROM datasources WHERE name = ?1");
  find.Bind(1, name);
  if (!find.Step()) return std::nullopt;
  // The name comes back as stored, and RunLogin writes that spelling back into the dialog.
  return Account{find.Int(0), find.Text(1)};
}

// A hash made with an older, smaller cost is made anew while the password is
// at hand.
void Rehash(std::int64_t user, const std::string& password) {
  Statement put(StoreDb(), "UPDATE users SET hash = ?2 WHERE id = ?1");
  put.Bind(1, user).Bind(2, HashPassword(password)).Run();
}

// The user when the password is right. Broken text is no password: it would
// match any other broken text.
std::optional<Account> CheckUser(const std::string& name, std::u16string_view typed) {
  const auto password = PasswordText(typed);
  // Text that PasswordText rejects fails before the user is even looked up.
  if (!password) return std::nullopt;
  Statement find(StoreDb(), "SELECT id, name, hash FROM users WHERE name = ?1");
  find.Bind(1, name);
  if (!find.Step()) return std::nullopt;
  const Account account{find.Int(0), find.Text(1)};
  const std::string hash = find.Text(2);
  // The read statement is reset before Rehash writes to the same users table.
  find.Reset();
  if (!VerifyPassword(hash, *password)) return std::nullopt;
  // Rehashing happens only after the password has verified, and it uses the plain text just
  // checked.
  if (PasswordNeedsRehash(hash)) Rehash(account.id, *password);
  return account;
}

// A session of this process to the datasource replaces any earlier one to it.
void OpenSession(const Account& datasource, const Account& user) {
  auto& state = Client();
  // At most one session per datasource, which aaApi_GetDatasourceHandlesByName relies on. The
  // replaced session's handle is then unknown to FindSession.
  std::erase_if(state.sessions, [&](const Session& session) { return session.datasource == datasource.id; });
  state.sessions.push_back({NewSessionHandle(), datasource.id, datasource.name, user.id, user.name});
  // A successful login always becomes the active datasource.
  state.active = state.sessions.back().handle;
}

// The dialog, the check of what the user typed, and the session: 1 or 0 with
// the last error set. The dialog's fields become the ones logged in with.
LONG RunLogin(LoginDialog& dialog, const char* call) {
  // The checks run in this order: not initialised, cancelled, unknown datasource, bad login,
  // injected failure. The session opens only after all of them pass, so any failure leaves the
  // sessions as they were.
  if (Client().initializations == 0) return Fail(kErrorNotInitialized);
  if (!CurrentUserDriver().AnswerLoginDialog(dialog)) return Fail(kErrorCancelled);
  const auto datasource = FindDatasource(Utf16ToUtf8(dialog.datasource));
  if (!datasource) return Fail(kErrorUnknownDatasource);
  const auto user = CheckUser(Utf16ToUtf8(dialog.user), dialog.password);
  if (!user) return Fail(kErrorBadLogin);
  if (const auto injected = TakeInjectedFailure(call)) return Fail(*injected);
  OpenSession(*datasource, *user);
  dialog.datasource = Utf8ToUtf16(datasource->name);
  dialog.user = Utf8ToUtf16(user->name);
  return 1;
}

// The text of a caller's buffer up to its zero, never past `length`.
std::u16string ReadBuffer(LPCWSTR buffer, LONG length) {
  if (!buffer || length <= 0) return {};
  // Stops at length even without a zero: an unterminated buffer of length 4 yields 4 characters.
  const LPCWSTR end = std::find(buffer, buffer + length, u'\0');
  return std::u16string(buffer, end);
}

// Fills a buffer with as much of the text as fits with its zero.
void FillBuffer(std::u16string_view text, LPWSTR buffer, LONG length) {
  if (!buffer || length <= 0) return;
  // Limits the text to length - 1 units so the zero fits and CopyToBuffer cannot refuse. For a
  // length of 4, at most 3 units are copied.
  CopyToBuffer(text.substr(0, Utf16PrefixLength(text, static_cast<std::size_t>(length) - 1)), buffer, length);
}

const Session* FindSession(HDSOURCE handle) {
  const auto& sessions = Client().sessions;
  const auto found = std::find_if(sessions.begin(), sessions.end(),
                                  [&](const Session& session) { return session.handle == handle; });
  return found == sessions.end() ? nullptr : &*found;
}

}  // namespace
}  // namespace plat::pw

namespace pw = plat::pw;

// The type and schema are ignored. The datasource buffer is read up to datasourceLength and, on
// success, receives the datasource logged in to; user and password are read up to their zero.
LONG aaApi_LoginDlg(LONG, LPWSTR datasource, LONG datasourceLength, LPCWSTR user, LPCWSTR password, LPCWSTR) {
  pw::LoginDialog dialog;
  dialog.datasource = pw::ReadBuffer(datasource, datasourceLength);
  dialog.user = user ? std::u16string(user) : std::u16string();
  dialog.password = password ? std::u16string(password) : std::u16string();
  const LONG result = pw::RunLogin(dialog, "aaApi_LoginDlg");
  if (result == 1) pw::FillBuffer(dialog.datasource, datasource, datasourceLength);
  return result;
}

LONG aaApi_LoginDlgExt(HWND owner, LONG, ULONG, LPWSTR datasource, LONG length, LPWSTR user, LPWSTR password,
                       LPCWSTR) {
  // All three buffers are read, and on success written, with the same length.
  pw::LoginDialog dialog{owner, true, pw::ReadBuffer(datasource, length), pw::ReadBuffer(user, length),
                         pw::ReadBuffer(password, length)};
  const LONG result = pw::RunLogin(dialog, "aaApi_LoginDlgExt");
  if (result == 1) {
    pw::FillBuffer(dialog.datasource, datasource, length);
    pw::FillBuffer(dialog.user, user, length);
    pw::FillBuffer(dialog.password, password, length);
  }
  return result;
}

BOOL aaApi_AutoLoginGetPreference(LPCWSTR application, LONG kind, AALOGIN_PREFERENCE** record, LONG* value) {
  if (pw::Client().initializations == 0) return pw::Fail(pw::kErrorNotInitialized);
  if (!application || !record) return pw::Fail(pw::kErrorBuffer);
  pw::Statement find(pw::StoreDb(),
                     "SELECT datasource, user, sealed_password FROM preferences WHERE application = ?1 AND kind = ?2");
  find.Bind(1, plat::Utf16ToUtf8(application)).Bind(2, kind);
  // A missing preference and a password that does not unseal both give kErrorNoPreference.
  const auto password = find.Step() ? pw::Unseal(find.Blob(2)) : std::nullopt;
  if (!password) return pw::Fail(pw::kErrorNoPreference);
  const std::u16string texts[] = {plat::Utf8ToUtf16(find.Text(0)), plat::Utf8ToUtf16(find.Text(1)),
                                  plat::Utf8ToUtf16(*password)};
  std::size_t chars = 0;
  for (const auto& text : texts) chars += text.size() + 1;
  // One block holds the record followed by its three texts, so a single aaApi_Free releases
  // everything. For example, "ds", "u" and "pw" need 3 + 2 + 3 = 8 characters after the record.
  auto* block = static_cast<AALOGIN_PREFERENCE*>(pw::AllocateArray(sizeof(AALOGIN_PREFERENCE) + chars * sizeof(WCHAR)));
  LPWSTR at = reinterpret_cast<LPWSTR>(block + 1);
  LPWSTR* fields[] = {&block->datasource, &block->user, &block->password};
  for (std::size_t i = 0; i < 3; ++i) {
    *fields[i] = at;
    at = pw::PlaceText(at, texts[i]);
  }
  *record = block;
  if (value) *value = 1;
  return TRUE;
}

BOOL aaApi_GetDatasourceHandlesByName(LPCWSTR name, HDSOURCE** handles, LONG* count) {
  // Pointer checks come before the initialisation check, so null outputs give kErrorBuffer even
  // when not initialised.
  if (!handles || !count) return pw::Fail(pw::kErrorBuffer);
  auto& state = pw::Client();
  if (state.initializations == 0) return pw::Fail(pw::kErrorNotInitialized);
  *handles = nullptr;
  *count = 0;
  // A null name is matched as an empty name. Names are compared without regard to case.
  const std::string wanted = name ? plat::Utf16ToUtf8(name) : std::string();
  for (const auto& session : state.sessions) {
    if (!plat::EqualsNoCase(session.datasourceName, wanted)) continue;
    *handles = static_cast<HDSOURCE*>(pw::AllocateArray(2 * sizeof(HDSOURCE)));
    (*handles)[0] = session.handle;
    *count = 1;
    break;
  }
  // Succeeds with a count of 0 and a null array when no session matches. A match gets two slots,
  // the second left null by calloc.
  return TRUE;
}

BOOL aaApi_ActivateDatasourceByHandle(HDSOURCE datasource) {
  if (pw::Client().initializations == 0) return pw::Fail(pw::kErrorNotInitialized);
  // Only handles of this process's current sessions can be activated.
  if (!pw::FindSession(datasource)) return pw::Fail(pw::kErrorUnknownDatasource);
  pw::Client().active = datasource;
  return TRUE;
}

// Null when no session is active. No initialisation check is made here.
HDSOURCE aaApi_GetActiveDatasource() { return pw::Client().active; }

BOOL aaApi_GetDatasourceNameByHandle(HDSOURCE datasource, LPWSTR buffer, LONG length) {
  if (pw::Client().initializations == 0) return pw::Fail(pw::kErrorNotInitialized);
  const pw::Session* session = pw::FindSession(datasource);
  if (!session) return pw::Fail(pw::kErrorUnknownDatasource);
  return pw::CopyToBuffer(plat::Utf8ToUtf16(session->datasourceName), buffer, length) ? TRUE : pw::Fail(pw::kErrorBuffer);
}
