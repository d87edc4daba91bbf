/*
 * Turns the sheet's mode into a registry section name; both settings are read from the registry on
 * every call, so a change made while the sheet is open counts at once.
 */
#include "addin/option_sections.h"

#include "addin/option_keys.h"
#include "common/registry.h"

namespace option_sections {

bool IsEditMode(int mode) {
  return mode == kFuncStateEdit && CRegistry::GetInt(kMainSection, kUseGlobalOption, 0) == 0;
}

bool IsAutoTemplate(int mode) {
  return mode == kFuncStateCreate && CRegistry::GetInt(kMainSection, kAutoLoadOptTemplate, 0) != 0 &&
         !CRegistry::GetString(kMainSection, kGridoraOptFile, "").empty();
}

const char* EditOrMain(int mode) { return IsEditMode(mode) ? kCurrentOptionsSection : kMainSection; }

const char* EditAutoOrMain(int mode) {
  if (IsEditMode(mode)) return kCurrentOptionsSection;
  return IsAutoTemplate(mode) ? kAutoOptionsSection : kMainSection;
}

}  // namespace option_sections
