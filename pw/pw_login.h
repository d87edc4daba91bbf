#pragma once
// Logging in to a datasource: an open session of this process is reused,
// otherwise the client's login dialog, prefilled from Office's auto-login
// preference when it names the same datasource.
#include <string>

#include "platform/pw/client_api.h"

// One login through the client's dialog.
class CPWLogin {
 public:
  // 1 logged in, 0 not. A repeat with the same three texts (case ignored)
  // after a login answers 1 at once.
  int Login(const std::string& datasource, const std::string& user, const std::string& password);

  const std::string& Datasource() const { return datasource_; }
  HDSOURCE Handle() const { return handle_; }

 private:
  std::string user_;
  std::string password_;
  std::string datasource_;
  int loggedIn_ = 0;
  HDSOURCE handle_ = nullptr;
};

// Office's auto-login preference; the three texts stay empty without one.
void GetAutoLoginPreference(std::string& datasource, std::string& user, std::string& password);

// 1 when `name` is (now) the active datasource of this process, 0 after the
// box "Failed to login the data source: %s.".
int LoginToDatasource(const std::string& name);
