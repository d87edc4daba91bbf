/*
 * Reads a level option from the registry. A name without '*' is stored in name, while an empty
 * name or one holding '*' clears it; id is never set.
 */
#include <string>

#include "cad/model/options_registry.h"
#include "cad/model/registry.h"
#include "platform/core/machine.h"

namespace {

// A level name holding it stands for the active level.
constexpr char kAnyLevelMark = '*';

}  // namespace

void ReadLevelOption(std::string& name, LevelID& id, const char* section, const char* valueName) {
  const std::string text = CRegistry::GetString(section, valueName, "");
  if (!text.empty() && text.find(kAnyLevelMark) == std::string::npos) {
    name = text;
    plat::LogNotImplemented("level lookup by name");
    return;
  }
  name.clear();
  plat::LogNotImplemented("active level");
  (void)id;
}
