/*
 * CCharFont holds the attributes that split character runs: Compare matches name without case and
 * bold, italic and script by truth, and Reset puts every field back to its default, endIndex
 * included (-1).
 */
#include "addin/char_font.h"

#include "addin/run_list.h"
#include "platform/core/textconv.h"

std::string CCharFont::GetKey() const {
  return FormatRunDescription(
      RunDescription{name, bold != 0, italic != 0, static_cast<RunScript>(script), endIndex});
}

bool CCharFont::Compare(const CCharFont& other) const {
  return plat::EqualsNoCase(name, other.name) && (bold != 0) == (other.bold != 0) &&
         (italic != 0) == (other.italic != 0) && script == other.script;
}

void CCharFont::Assign(const CCharFont& other) {
  name = other.name;
  bold = other.bold;
  italic = other.italic;
  script = other.script;
}

void CCharFont::Reset() { *this = CCharFont(); }
