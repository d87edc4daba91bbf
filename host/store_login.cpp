/*
 * Chooses the document store login for an `update` run. StoreLoginFor first checks whether any
 * table's workbook contains '*', and only then lists the store's users, picks one and reads that
 * user's password. ChosenUser compares a named user with the store's users ignoring ASCII case and
 * returns the store's own spelling. With no user named, it takes the only user or throws
 * HostError.
 */
#include "host/store_login.h"

#include <algorithm>

#include "host/host_error.h"
#include "host/password_prompt.h"
#include "platform/core/textconv.h"
#include "platform/pw/store_admin.h"
#include "platform/pw/store_listing.h"

namespace gridora::host {
namespace {

std::vector<std::string> StoreUsers() {
  try {
    return plat::pw::ListStore().users;
  } catch (const plat::pw::StoreError&) {
    // A failed listing counts as an empty store, so ChosenUser reports a missing user or an empty
    // store instead of the store error.
    return {};  // no store on this machine
  }
}

std::string ChosenUser(const std::string& namedUser) {
  const std::vector<std::string> users = StoreUsers();
  if (!namedUser.empty()) {
    const auto found = std::find_if(users.begin(), users.end(), [&](const std::string& user) {
      return plat::ToLowerAscii(user) == plat::ToLowerAscii(namedUser);
    });
    if (found == users.end()) throw HostError("no user " + namedUser + " in the store");
    return *found;
  }
  if (users.size() == 1) return users.front();
  if (users.empty())
    throw HostError("a table names a store document, but the store has no users (store user add NAME)");
  std::string list;
  for (const std::string& user : users) list += (list.empty() ? "" : ", ") + user;
  throw HostError("a table names a store document and the store has several users (" + list +
                  "): name one with --user");
}

}  // namespace

bool NamesStoreDocument(const LinkedTable& table) { return table.workbook.find('*') != std::string::npos; }

std::optional<StoreLogin> StoreLoginFor(const std::vector<LinkedTable>& tables, const std::string& namedUser) {
  // Returning here means no user is chosen and no password is asked for when no table needs the
  // store.
  if (std::none_of(tables.begin(), tables.end(), NamesStoreDocument)) return std::nullopt;
  StoreLogin login;
  login.user = ChosenUser(namedUser);
  login.password = ReadPasswordOf(login.user, "Password for " + login.user + ": ");
  return login;
}

}  // namespace gridora::host
