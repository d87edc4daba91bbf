#pragma once
// OptionsRegistryKey: the import options below the user's product key
// (HKEY_CURRENT_USER, "software", "Velmora\VelmoraQNV8i"), one key per section:
//   "Gridora"                 the global options and the main-key-only values
//   "Gridora\CurrentOptions"  the options of the table being edited or updated
//   "Gridora\AutoOptions"     the options of the automatically loaded template
// Integers and switches are REG_DWORD; level names and texts REG_SZ; reals
// REG_SZ written with "%g" (registry_reals.h).
#include <string>

#include "platform/cad/mdl_types.h"

inline constexpr char kCompanyProductPath[] = "Velmora\\VelmoraQNV8i";
inline constexpr char kMainSection[] = "Gridora";
inline constexpr char kCurrentOptionsSection[] = "Gridora\\CurrentOptions";
inline constexpr char kAutoOptionsSection[] = "Gridora\\AutoOptions";

// Sets the registry class's root to the user's product key.
void SetOptionsRegistryRoot();

// Fills the current setup from the section that FuncState selects; an update
// keeps the options stored with its table.
void LoadOptions();

// Reads a level option: an empty name or one with "*" is the active level.
void ReadLevelOption(std::string& name, LevelID& id, const char* section, const char* valueName);

// Writes the current setup into CurrentOptions for the add-in. `linkRange` is
// the range text of the table's link record; null when there is no record.
void SaveOptionsToRegistry(const std::string* linkRange);
