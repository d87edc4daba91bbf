#pragma once
// FontMapFile: the ".gfm" file of a font map, an archive stream of
//   string  header "Gridora MS Font Map"
//   int32   file version (2 when written; readers accept up to 2)
//   string  width factor text (only when the file version is above 1)
//   the map body: int32 map version (1), int32 entry count, the entries
//           (Excel font, style, MicroStation font as strings; number, kind as int32).
#include <span>
#include <vector>

#include "cad/model/fontmap/excel_font_map.h"
#include "platform/core/wintypes.h"

class CArchive;

inline constexpr char kFontMapFileHeader[] = "Gridora MS Font Map";
inline constexpr LONG kFontMapFileVersion = 2;

enum class FontMapFileStatus {
  ok,
  badHeader,  // another header, or a version above kFontMapFileVersion
  damaged,    // the stream ends early or holds a wrong count or length
};

// Reads a font map file's bytes into `map`, which is changed only when the
// whole file reads (status ok).
FontMapFileStatus ReadFontMapFile(std::span<const BYTE> bytes, ExcelFontMapArray& map);

// The same from a loading archive (a file); a file error (CFileException) is
// passed on.
FontMapFileStatus ReadFontMapFile(CArchive& ar, ExcelFontMapArray& map);

// The bytes of the font map file of `map`.
std::vector<BYTE> WriteFontMapFile(const ExcelFontMapArray& map);
// The same into a storing archive.
void WriteFontMapFile(CArchive& ar, const ExcelFontMapArray& map);
