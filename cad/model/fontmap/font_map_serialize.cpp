// The archived form of the font map: the entry and the map body that font map
// files and stored tables share.
#include <limits>

#include "cad/model/fontmap/excel_font_map.h"
#include "platform/archive/archive.h"

namespace {

// The map version written before the count; ignored when read.
constexpr LONG kMapBodyVersion = 1;
// The fewest bytes one archived entry takes: three empty strings (one prefix
// byte each) and two int32.
constexpr std::size_t kMinEntryBytes = 3 * 1 + 2 * 4;

}  // namespace

void ExcelFontMap::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << excelFont << style << msFont << static_cast<LONG>(fontNumber) << static_cast<LONG>(kind);
    return;
  }
  LONG number = 0, fontKind = 0;
  ar >> excelFont >> style >> msFont >> number >> fontKind;
  fontNumber = number;
  kind = fontKind;
}

// A count that is negative or cannot fit in the bytes left is refused before
// anything is allocated.
void ExcelFontMapArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    if (entries.size() > static_cast<std::size_t>(std::numeric_limits<LONG>::max()))
      throw CArchiveException(CArchiveException::badIndex, "", "font map too large");
    ar << kMapBodyVersion << static_cast<LONG>(entries.size());
    for (ExcelFontMap& entry : entries) entry.Serialize(ar);
    return;
  }
  LONG ignoredVersion = 0, count = 0;
  ar >> ignoredVersion >> count;
  if (count < 0 || static_cast<std::size_t>(count) > ar.BytesLeft() / kMinEntryBytes)
    throw CArchiveException(CArchiveException::badIndex, "", "invalid font map entry count");
  entries.assign(static_cast<std::size_t>(count), ExcelFontMap{});
  for (ExcelFontMap& entry : entries) entry.Serialize(ar);
}
