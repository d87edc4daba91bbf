/*
 * Formats the document store's listing as printable lines: each datasource is followed by its
 * indented folders and documents, and one line of users comes last.
 */
#include "host/store_listing_text.h"

#include "platform/pw/store_listing.h"

namespace gridora::host {
namespace {

namespace pw = plat::pw;

std::string DocumentLine(const pw::ListedDocument& document) {
  // A document in folder "a\b" named "x.dgn" and held by "u" at "C:\w" reads "  GUID  a\b\x.dgn
  // held by u at C:\w", followed by one "; copied out by" clause per copy.
  std::string line = "  " + document.guid + "  " + document.folderPath + "\\" + document.fileName;
  line += document.holder.empty() ? "  free" : "  held by " + document.holder + " at " + document.heldPath;
  for (const pw::ListedCopy& copy : document.copies) line += "; copied out by " + copy.user + " to " + copy.path;
  return line;
}

}  // namespace

std::vector<std::string> StoreListingLines() {
  const pw::StoreListing listing = pw::ListStore();
  std::vector<std::string> lines;
  // An empty store still yields two lines: "no datasources" and "users: none".
  if (listing.datasources.empty()) lines.push_back("no datasources");
  for (const pw::ListedDatasource& datasource : listing.datasources) {
    lines.push_back("datasource " + datasource.name);
    for (const std::string& folder : datasource.folders) lines.push_back("  folder " + folder);
    for (const pw::ListedDocument& document : datasource.documents) lines.push_back(DocumentLine(document));
  }
  std::string users;
  // The first user is preceded by a blank and each later one by ", ", giving "users: u1, u2".
  for (const std::string& user : listing.users) users += (users.empty() ? " " : ", ") + user;
  lines.push_back("users:" + (users.empty() ? std::string(" none") : users));
  return lines;
}

}  // namespace gridora::host
