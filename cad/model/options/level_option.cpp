/*
 * Turns one registry level value into a level name and id. A plain name is looked up or created as
 * a level; an empty value, or one holding the mark, gives the active level instead.
 */
#include <string>

#include "cad/model/options/options_registry.h"
#include "common/registry.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/levels.h"
#include "platform/core/textconv.h"

namespace {

// A level name holding it stands for the active level.
constexpr char kAnyLevelMark = '*';

}  // namespace

void ReadLevelOption(std::string& name, LevelID& id, const char* section, const char* valueName) {
  const std::string text = CRegistry::GetString(section, valueName, "");
  if (!text.empty() && text.find(kAnyLevelMark) == std::string::npos) {
    name = text;
    CUtiFunc::GetOrCreateLevel(id, text);
    return;
  }
  name.clear();
  UInt32 active = 0;
  mdlParams_getActive(&active, ACTIVEPARAM_LEVEL);
  id = active;
  MSWChar levelName[MAX_LEVEL_NAME_LENGTH + 1] = {};
  // If the active level's name cannot be read, name stays empty while id still holds the active
  // level.
  if (mdlLevel_getName(levelName, MAX_LEVEL_NAME_LENGTH + 1, nullptr, id) == SUCCESS)
    name = plat::Utf16ToUtf8(levelName);
}
