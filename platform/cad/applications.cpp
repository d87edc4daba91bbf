/*
 * Loads application libraries into the CAD host and keeps the loaded modules, and the key-ins they
 * define, in one process-wide table. It dispatches typed key-ins to their exported entry points.
 * DefineKeyin accepts only a module that LoadApplication has recorded, and UnloadApplication drops
 * that module's key-ins with it. Key-ins are looked up by normalised text, so case and extra
 * blanks do not matter. A machine reset empties the table while the libraries stay loaded.
 */
#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <vector>

#include "platform/cad/cad_host.h"
#include "platform/cad/commands.h"
#include "platform/cad/output.h"
#include "platform/cad/undo_groups.h"
#include "platform/core/machine.h"
#include "platform/win/modules.h"

namespace plat::cad {
namespace {

using EntryPoint = int (*)();

constexpr const char* kInitEntry = "InitApplicationDll";
constexpr const char* kUnloadEntry = "UnloadApplicationDll";

struct Keyin {
  HMODULE module;
  EntryPoint entry;
};

struct ApplicationState {
  std::vector<HMODULE> loaded;
  std::map<std::string, Keyin> keyins;  // by normalised words
};

ApplicationState& AppTable() {
  static ApplicationState state;
  return state;
}

// Libraries stay loaded across a reset (the loader's reference counts are not
// the machine's state); only the bookkeeping starts afresh.
const int applicationsRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { AppTable() = ApplicationState{}; });
  return 0;
}();

EntryPoint Entry(HMODULE module, const char* name) {
  return reinterpret_cast<EntryPoint>(GetProcAddress(module, name));
}

// Lower-case words joined by one blank.
std::string Normalised(const std::string& text) {
  // For example, "  Place  LINE " becomes "place line". Text that is all blanks gives an empty
  // key, which DefineKeyin refuses.
  std::istringstream in(text);
  std::string word, joined;
  while (in >> word) {
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    joined += (joined.empty() ? "" : " ") + word;
  }
  return joined;
}

bool IsLoaded(HMODULE module) {
  const auto& loaded = AppTable().loaded;
  return module && std::find(loaded.begin(), loaded.end(), module) != loaded.end();
}

}  // namespace

HMODULE LoadApplication(const std::string& windowsPath) {
  ProcessScope inHost(StartCadHost());
  HMODULE module = LoadLibrary(windowsPath.c_str());
  if (!module) return nullptr;
  EntryPoint init = Entry(module, kInitEntry);
  if (!init) {
    FreeLibrary(module);
    return nullptr;
  }
  // The module is recorded before init runs, so a DefineKeyin made from inside init finds it
  // loaded.
  AppTable().loaded.push_back(module);
  init();
  return module;
}

bool UnloadApplication(HMODULE module) {
  if (!IsLoaded(module)) return false;
  ProcessScope inHost(StartCadHost());
  mdlState_startDefaultCommand();
  if (EntryPoint unload = Entry(module, kUnloadEntry)) unload();
  // The module's key-ins are dropped before FreeLibrary, so the table holds no entry points into
  // the freed library.
  std::erase_if(AppTable().keyins, [&](const auto& keyin) { return keyin.second.module == module; });
  std::erase(AppTable().loaded, module);
  FreeLibrary(module);
  return true;
}

bool DefineKeyin(const std::string& words, HMODULE module, const std::string& exportName) {
  EntryPoint entry = IsLoaded(module) ? Entry(module, exportName.c_str()) : nullptr;
  std::string key = Normalised(words);
  if (!entry || key.empty()) return false;
  // Defining the same words again replaces the earlier entry, even one from another module.
  AppTable().keyins[key] = {module, entry};
  return true;
}

int SendKeyin(const std::string& text) {
  OpenUndoGroup();
  auto found = AppTable().keyins.find(Normalised(text));
  // The undo group is already open when an unknown key-in returns -1.
  if (found == AppTable().keyins.end()) {
    mdlOutput_error(("Unknown key-in: " + text).c_str());
    return -1;
  }
  ProcessScope inHost(StartCadHost());
  return found->second.entry();
}

}  // namespace plat::cad
