/*
 * Logs this process in to a named datasource through the client API. LoginToDatasource first tries
 * to activate a session the process already holds. Failing that, it reads Office's auto-login
 * preference and keeps its user and password only when the preference names the same datasource.
 * It then runs CPWLogin::Login, which shows the client's login dialog and remembers the texts for
 * a repeat call. Handle arrays and preference records from the API are handed back with
 * aaApi_Free.
 */
#include "pw/pw_login.h"

#include "platform/core/textconv.h"
#include "platform/win/msgbox.h"
#include "pw/wide_text.h"

namespace {

// This leaves room for the terminator after the at most 256 characters the dialog may write.
constexpr LONG kDatasourceBuffer = 257;  // characters, with the terminator
constexpr LONG kDatasourceLength = 256;
constexpr char16_t kOfficeApplication[] = u"MicrosoftOffice";
constexpr LONG kOfficePreferenceKind = 3;

std::u16string Wide(const std::string& text) { return plat::Utf8ToUtf16(text); }

// Activates this process's open session to the datasource, if it has one.
bool ActivateOpenSession(const std::string& name) {
  HDSOURCE* handles = nullptr;
  LONG count = 0;
  const BOOL found = aaApi_GetDatasourceHandlesByName(Wide(name).c_str(), &handles, &count);
  // When several sessions match the name, only the first handle is activated.
  const bool open = found && handles && count > 0;
  if (open) aaApi_ActivateDatasourceByHandle(handles[0]);
  aaApi_Free(handles);
  return open;
}

}  // namespace

int CPWLogin::Login(const std::string& datasource, const std::string& user, const std::string& password) {
  // The shortcut needs an earlier successful login and compares all three texts ignoring case.
  if (loggedIn_ && plat::EqualsNoCase(datasource, datasource_) && plat::EqualsNoCase(user, user_) &&
      plat::EqualsNoCase(password, password_))
    return 1;
  datasource_ = datasource;
  user_ = user;
  password_ = password;
  WCHAR buffer[kDatasourceBuffer] = {};
  // The name is cut to 256 characters, so the copy into the zero-filled 257-character buffer keeps
  // its terminator.
  const std::u16string wide = Wide(datasource).substr(0, kDatasourceLength);
  std::copy(wide.begin(), wide.end(), buffer);
  const LONG result = aaApi_LoginDlg(0, buffer, kDatasourceLength, Wide(user).c_str(), Wide(password).c_str(), nullptr);
  // The dialog may change the name in the buffer, so the name kept is the one it handed back, even
  // when the login fails.
  datasource_ = Narrow(buffer);
  // Only a result of 1 counts; a failure leaves loggedIn_ as it was, so an earlier success still
  // answers 1.
  if (result == 1) {
    loggedIn_ = 1;
    handle_ = aaApi_GetActiveDatasource();
  }
  return loggedIn_;
}

void GetAutoLoginPreference(std::string& datasource, std::string& user, std::string& password) {
  // The texts are cleared first so they stay empty when there is no preference.
  datasource.clear();
  user.clear();
  password.clear();
  AALOGIN_PREFERENCE* record = nullptr;
  LONG value = 0;
  if (aaApi_AutoLoginGetPreference(kOfficeApplication, kOfficePreferenceKind, &record, &value) && record) {
    datasource = Narrow(record->datasource);
    user = Narrow(record->user);
    password = Narrow(record->password);
  }
  aaApi_Free(record);
}

int LoginToDatasource(const std::string& name) {
  if (ActivateOpenSession(name)) return 1;
  std::string preferred, user, password;
  GetAutoLoginPreference(preferred, user, password);
  // Credentials saved for another datasource are dropped, so the dialog opens with only the name
  // filled in.
  if (preferred.empty() || !plat::EqualsNoCase(preferred, name)) {
    user.clear();
    password.clear();
  }
  CPWLogin login;
  if (login.Login(name, user, password)) return 1;
  AfxMessageBox(("Failed to login the data source: " + name + ".").c_str());
  return 0;
}
