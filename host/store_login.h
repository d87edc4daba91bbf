#pragma once
// The store login of a command without a script (`update`): the user logs in
// to the document store as they would at the desktop, as the user named on
// the command line or, when the store has one user, as that one, with the
// password from GRIDORA_STORE_PASSWORD or the terminal (password_prompt.h).
#include <optional>
#include <string>
#include <vector>

#include "host/linked_tables.h"

namespace gridora::host {

struct StoreLogin {
  std::string user;
  std::string password;  // never printed or logged
};

// Whether a table's stored workbook names a store document
// ("DATASOURCE*{GUID}").
bool NamesStoreDocument(const LinkedTable& table);

// The login for the store documents the tables name; none when they name
// none. Throws HostError when no user can be chosen (none named and the store
// has none or several) or no password is given.
std::optional<StoreLogin> StoreLoginFor(const std::vector<LinkedTable>& tables, const std::string& namedUser);

}  // namespace gridora::host
