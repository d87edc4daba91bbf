/*
 * Matches key-ins by their normalised words and sends them to the CAD host; Define must run first
 * to record which entries the loaded library could not bind.
 */
#include "host/keyins.h"

#include <cctype>
#include <sstream>

#include "host/host_error.h"
#include "platform/cad/cad_host.h"

namespace gridora::host {
// For example, "  Gridora   Update\tALL " becomes "gridora update all", and blank text gives an
// empty string.
std::string NormalisedKeyin(const std::string& text) {
  std::istringstream in(text);
  std::string word, joined;
  while (in >> word) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    joined += (joined.empty() ? "" : " ") + word;
  }
  return joined;
}

void KeyinTable::Define(HMODULE cadLibrary) {
  // Cleared first, so defining for a newly loaded library replaces the earlier record of missing
  // entries.
  missing_.clear();
  for (const KeyinEntry& entry : kKeyins)
    if (!plat::cad::DefineKeyin(entry.words, cadLibrary, entry.exportName)) missing_.push_back(entry);
}

int KeyinTable::Send(const std::string& text) const {
  const std::string words = NormalisedKeyin(text);
  // Missing entries are checked first, so their key-ins throw before anything reaches the CAD
  // host.
  for (const KeyinEntry& entry : missing_)
    if (NormalisedKeyin(entry.words) == words)
      throw HostError("key-in '" + text + "': qnlGridora has no entry point " + entry.exportName);
  for (const KeyinEntry& entry : kKeyins)
    if (NormalisedKeyin(entry.words) == words) return plat::cad::SendKeyin(text);
  // The CAD host shows its own message for a key-in it does not know.
  plat::cad::SendKeyin(text);
  throw HostError("unknown key-in '" + text + "'");
}

}  // namespace gridora::host
