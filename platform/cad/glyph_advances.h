#pragma once
// Advance widths of TrueType texts, read from the machine's own font files:
// FreeType gives each glyph's advance, fontconfig picks the file for a family
// and style (the family itself when installed, else its metric-compatible
// family, else DejaVu of the same kind). Each (family, style, character) is
// measured once and kept for the life of the process; the files a family
// resolves to do not change while it runs.
#include <optional>
#include <string_view>

#include "platform/core/export.h"

namespace plat::cad {

struct FaceStyle {
  bool bold = false;
  bool italic = false;
};

// The text's advance in ems (the sum of its characters' advances divided by
// the face's em size): U+FEFF and control characters take no room; a
// surrogate pair is one character; a character the face lacks takes its
// advance in the kind's DejaVu face, else the face's missing-glyph advance.
// Nothing when no font file can be loaded for the family at all.
PLATFORM_API std::optional<double> TextAdvanceEms(std::string_view family, FaceStyle style,
                                                  std::u16string_view text);

// The text's width on a screen at `pixelsPerEm`, as hinted screen text is
// laid out: each character's advance (as above) rounded to whole pixels, so
// a digit of Calibri 11 (14.67 pixels to the em) is 7 pixels. Nothing when no
// font file can be loaded for the family.
PLATFORM_API std::optional<double> TextAdvancePixels(std::string_view family, FaceStyle style,
                                                     std::u16string_view text, double pixelsPerEm);

}  // namespace plat::cad
