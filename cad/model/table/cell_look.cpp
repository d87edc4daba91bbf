/*
 * Compares and hashes cell looks so that cells can share one look; SameLook decides equality, and
 * HashLook is built over the same fields. Doubles are compared and hashed by their bits, so 0.0
 * and -0.0 differ. Style and hatch names are compared by stored identity. The hash packs pairs of
 * 32-bit fields into single 64-bit steps of a mixer.
 */
#include "cad/model/table/cell_look.h"

#include <bit>

namespace {

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

bool SameBorder(const CGrdBorder& a, const CGrdBorder& b) {
  return a.color == b.color && a.dgnWeight == b.dgnWeight && a.lineStyle == b.lineStyle &&
         a.weight == b.weight && a.dgnStyleName.SameStorage(b.dgnStyleName) &&
         a.dgnStyleNumber == b.dgnStyleNumber && a.priority == b.priority;
}

bool SameFont(const CGrdFont& a, const CGrdFont& b) {
  return a.name == b.name && Bits(a.size) == Bits(b.size) && Bits(a.width) == Bits(b.width) &&
         a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.color == b.color;
}

bool SameInterior(const CGrdInterior& a, const CGrdInterior& b) {
  return Bits(a.hatchSpacing) == Bits(b.hatchSpacing) && Bits(a.hatchAngle) == Bits(b.hatchAngle) &&
         a.color == b.color && a.patternColor == b.patternColor && a.colorIndex == b.colorIndex &&
         a.hatchName.SameStorage(b.hatchName);
}

// Folds values into one hash, in the order given.
class Mixer {
 public:
  void Add(std::uint64_t value) {
    // Each step folds in the previous hash shifted both ways, so the same values added in a
    // different order give a different hash.
    hash_ ^= value + 0x9E3779B97F4A7C15ULL + (hash_ << 6) + (hash_ >> 2);
  }
  void Add(double value) { Add(Bits(value)); }
  std::size_t Get() const { return static_cast<std::size_t>(hash_); }

 private:
  std::uint64_t hash_ = 0;
};

// Whole 32-bit values as one 64-bit step: the hash runs once a cell.
std::uint64_t Pair(std::int32_t high, std::int32_t low) {
  // The low half is cast to uint32 first so that a negative value cannot sign-extend over the high
  // half; high 1 with low -1 gives 0x00000001FFFFFFFF.
  return (std::uint64_t{static_cast<std::uint32_t>(high)} << 32) | static_cast<std::uint32_t>(low);
}

void AddBorder(Mixer& mix, const CGrdBorder& border) {
  mix.Add(Pair(border.color, border.lineStyle));
  mix.Add(Pair(border.weight, border.dgnWeight));
  // The style name's id goes in bit 16 and up, the style number's low byte in bits 8 to 15, and
  // the priority in the bits below.
  mix.Add((std::uint64_t{border.dgnStyleName.Id()} << 16) |
          (std::uint64_t{static_cast<std::uint8_t>(border.dgnStyleNumber)} << 8) | border.priority);
}

}  // namespace

void CellLook::SetOrientation(std::int32_t value) {
  // xlUpward (-4171) and xlDownward (-4170) are adjacent, so this range holds exactly those two.
  const bool vertical = value >= xlUpward && value <= xlDownward;
  orientation = vertical ? value : xlHorizontal;
}

bool SameLook(const CellLook& a, const CellLook& b) {
  for (int i = 0; i < kBorderCount; ++i)
    if (!SameBorder(a.borders[i], b.borders[i])) return false;
  return a.borders.drawBottomEdge == b.borders.drawBottomEdge && SameFont(a.font, b.font) &&
         SameInterior(a.interior, b.interior) && a.orientation == b.orientation &&
         a.wrapText == b.wrapText && a.horizontalAlignment == b.horizontalAlignment &&
         a.indentLevel == b.indentLevel && a.verticalAlignment == b.verticalAlignment;
}

std::size_t HashLook(const CellLook& look) {
  Mixer mix;
  for (const CGrdBorder& border : look.borders.borders) AddBorder(mix, border);
  const CGrdFont& font = look.font;
  // The name is hashed by the address of its string, so two looks hash alike here only when their
  // names share one stored text.
  mix.Add(reinterpret_cast<std::uintptr_t>(&font.name.str()));
  mix.Add(font.size);
  mix.Add(font.width);
  // << binds tighter than ^, so only the second pair is shifted.
  mix.Add(Pair(font.bold, font.italic) ^ Pair(font.underline, font.color) << 1);
  const CGrdInterior& interior = look.interior;
  mix.Add(interior.hatchSpacing);
  mix.Add(interior.hatchAngle);
  mix.Add(Pair(interior.color, interior.patternColor));
  mix.Add(Pair(interior.colorIndex, look.borders.drawBottomEdge));
  mix.Add(std::uint64_t{interior.hatchName.Id()});
  mix.Add(Pair(look.orientation, look.wrapText));
  mix.Add(Pair(look.horizontalAlignment, look.indentLevel));
  mix.Add(std::uint64_t{static_cast<std::uint32_t>(look.verticalAlignment)});
  return mix.Get();
}
