#pragma once
// The key-ins the host defines for the CAD library's entry points, from one
// table. An entry point the library does not export is remembered and fails
// when its key-in is used, so a library that lacks one command still serves
// the others.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace gridora::host {

struct KeyinEntry {
  const char* words;
  const char* exportName;
};

inline constexpr KeyinEntry kKeyins[] = {
    {"GRIDORA CREATE", "Gridora_Create"},
    {"GRIDORA EDIT", "Gridora_Edit"},
    {"GRIDORA UPDATE", "Gridora_Update"},
    {"GRIDORA UPDATE SELECTED", "Gridora_Update_Selected"},
    {"GRIDORA UPDATE ALL", "Gridora_Update_All"},
    {"GRIDORA AUTOUPDATE", "Gridora_TurnAutoUpdate"},
    {"GRIDORA LINKS", "Gridora_ManageLink"},
    {"GRIDORA FONTMAP", "Gridora_ManageFontMap"},
    {"GRIDORA ABOUT", "Product_About"},
    {"GRIDORA HELP", "Product_Help"},
    {"GRIDORA CHECKUPDATE", "Product_CheckUpdate"},
    {"GRIDORA SUPPORT", "Product_Support"},
    {"GRIDORA IMPORT MULTIPLE", "Gridora_ImportMultiTables"},
};

// Lower-case words joined by one blank, as the CAD host compares key-ins.
std::string NormalisedKeyin(const std::string& text);

class KeyinTable {
 public:
  // Defines every key-in of the table for the loaded library.
  void Define(HMODULE cadLibrary);
  // The user types a key-in. Throws HostError for a key-in whose entry point
  // is missing and for a key-in the CAD host does not know; else the entry
  // point's result.
  int Send(const std::string& text) const;

 private:
  std::vector<KeyinEntry> missing_;
};

}  // namespace gridora::host
