#pragma once
// The component's registry scripts as data: each line a key (below a root),
// optionally a value of it. Registering writes the lines in order; removing
// deletes each script's own keys.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

struct ScriptLine {
  HKEY root;
  std::string key;
  const char* valueName;  // null: the key's default value
  DWORD type;             // REG_SZ or REG_DWORD; REG_NONE: the key only
  std::string text;
  DWORD number = 0;
};

// The listing of the add-in for Excel, below both HKLM and HKCU.
std::vector<ScriptLine> ModuleScript();
std::vector<std::string> ModuleScriptKeys();
// The ProgIDs and the class key (InprocServer32 = `libraryPath`).
std::vector<ScriptLine> ClassScript(const std::string& libraryPath);
std::vector<std::string> ClassScriptKeys();
// The type library and its interface (HKCR).
std::vector<ScriptLine> TypeLibScript(const std::string& libraryPath);
std::vector<std::string> TypeLibKeys();

// Writes the lines: the first failing status, or ERROR_SUCCESS.
LSTATUS RunScript(const std::vector<ScriptLine>& lines);
// Deletes these keys (with everything below) under `root`; missing ones are no error.
void RemoveKeys(HKEY root, const std::vector<std::string>& keys);
