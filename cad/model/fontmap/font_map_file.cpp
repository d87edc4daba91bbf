/*
 * Reads and writes the font map file format, reading into a local map so the caller's map changes
 * only after a full read. Writing puts the header, version and width factor text, then the map
 * body.
 */
#include "cad/model/fontmap/font_map_file.h"

#include <utility>

#include "platform/archive/archive.h"

namespace {

// Files of version 1 carry no width factor text.
constexpr LONG kFirstVersionWithWidthFactor = 2;

}  // namespace

FontMapFileStatus ReadFontMapFile(std::span<const BYTE> bytes, ExcelFontMapArray& map) {
  CArchive ar(bytes);
  return ReadFontMapFile(ar, map);
}

FontMapFileStatus ReadFontMapFile(CArchive& ar, ExcelFontMapArray& map) {
  ExcelFontMapArray loaded;
  try {
    std::string header;
    LONG version = 0;
    ar >> header >> version;
    // A version above the one written is refused; lower versions are read.
    if (header != kFontMapFileHeader || version > kFontMapFileVersion)
      return FontMapFileStatus::badHeader;
    // Older files leave loaded with its default width factor text.
    if (version >= kFirstVersionWithWidthFactor) ar >> loaded.widthFactorText;
    loaded.Serialize(ar);
  } catch (const CArchiveException&) {
    return FontMapFileStatus::damaged;
  }
  map = std::move(loaded);
  return FontMapFileStatus::ok;
}

std::vector<BYTE> WriteFontMapFile(const ExcelFontMapArray& map) {
  std::vector<BYTE> bytes;
  CArchive ar(bytes, CArchive::store);
  WriteFontMapFile(ar, map);
  ar.Close();
  return bytes;
}

void WriteFontMapFile(CArchive& ar, const ExcelFontMapArray& map) {
  ar << std::string_view(kFontMapFileHeader) << kFontMapFileVersion
     << std::string_view(map.widthFactorText);
  ExcelFontMapArray copy = map;  // Serialize is shared with loading
  copy.Serialize(ar);
}
