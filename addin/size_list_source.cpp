/*
 * Reads and writes the column width, row height and font size list texts. It uses the sheet's held
 * copy while one is held, and the mode's registry section otherwise.
 */
#include "addin/size_list_source.h"

#include <cstring>

#include "addin/option_sections.h"
#include "common/registry.h"

std::string* SizeListSource::Held(const char* name) const {
  if (!held_ || !held_->held) return nullptr;
  if (std::strcmp(name, kColumnWidthsName) == 0) return &held_->columnWidths;
  if (std::strcmp(name, kRowHeightsName) == 0) return &held_->rowHeights;
  // Any other name maps to the font sizes.
  return &held_->fontSizes;
}

std::string SizeListSource::Read(const char* name) const {
  if (const std::string* held = Held(name)) return *held;
  return CRegistry::GetString(option_sections::EditOrMain(mode_), name, "");
}

void SizeListSource::Write(const char* name, const std::string& text) const {
  if (std::string* held = Held(name)) *held = text;
  // Write always reaches the registry, even when it also updated the held copy.
  CRegistry::SetString(option_sections::EditOrMain(mode_), name, text.c_str());
}

void WriteHeldSizeLists(const HeldSizeLists& held, int mode) {
  // Nothing is written unless lists are held.
  if (!held.held) return;
  const char* section = option_sections::EditOrMain(mode);
  CRegistry::SetString(section, kColumnWidthsName, held.columnWidths.c_str());
  CRegistry::SetString(section, kRowHeightsName, held.rowHeights.c_str());
  CRegistry::SetString(section, kFontSizesName, held.fontSizes.c_str());
}
