#pragma once
// Colours as a workbook stores them (ARGB values, palette indexes, theme
// colours with a tint) and as the object model reports them: `Color` is
// 0x00BBGGRR, `ColorIndex` an index 1-56 into the workbook's palette.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/core/export.h"

namespace plat::xl {

// A colour as `Color` gives it: 0x00BBGGRR.
using ExcelColor = std::uint32_t;

inline constexpr int kPaletteColors = 56;   // ColorIndex 1-56
inline constexpr int kIndexedColors = 64;   // indexed 0-63 of a workbook
inline constexpr int kSystemForegroundIndexed = 64;  // window text
inline constexpr int kSystemBackgroundIndexed = 65;  // window background
inline constexpr int kThemeColors = 12;

// Indexed colours 0-63: 0-7 repeat black, white, red, green, blue, yellow,
// magenta and cyan; 8-63 are ColorIndex 1-56.
using IndexedPalette = std::array<ExcelColor, kIndexedColors>;

// From 0xAARRGGBB (or 0xRRGGBB); the alpha is dropped.
PLATFORM_API ExcelColor ColorFromArgb(std::uint32_t argb);

// The spreadsheet's default palette.
PLATFORM_API const IndexedPalette& DefaultIndexedPalette();
// A workbook's palette: its <indexedColors> (ARGB, from index 0) over the
// default; entries past the file's list keep the default.
PLATFORM_API IndexedPalette WorkbookPalette(std::span<const std::uint32_t> fileIndexedArgb);

// indexed 0-63 from the palette, 64 the system foreground (black) and 65 the
// system background (white); nothing for other values.
PLATFORM_API std::optional<ExcelColor> ColorOfIndexed(int indexed, const IndexedPalette& palette);
// `Workbook.Colors`: ColorIndex 1-56 of the palette.
PLATFORM_API std::array<ExcelColor, kPaletteColors> PaletteColors(const IndexedPalette& palette);
// `ColorIndex` of a colour: the first palette entry equal to it, else the
// nearest by squared distance of red, green and blue (the lower index on a tie).
PLATFORM_API int ColorIndexOf(ExcelColor color, const IndexedPalette& palette);

// A theme's colours as 0xRRGGBB, in the scheme's order: dk1, lt1, dk2, lt2,
// accent1-6, hlink, folHlink.
using ThemeColors = std::array<std::uint32_t, kThemeColors>;
// The default Office theme (dk1 black, lt1 white, dk2 44546A, lt2 E7E6E6,
// accents 4472C4 ED7D31 A5A5A5 FFC000 5B9BD5 70AD47, links 0563C1 954F72).
PLATFORM_API const ThemeColors& OfficeThemeColors();

// A lighter (tint > 0) or darker (tint < 0) 0xRRGGBB, tint -1 to 1: in hue,
// luminance and saturation on a scale of 255, the luminance becomes
// L (1 + tint) when darker and L (1 - tint) + 255 tint when lighter, rounded.
PLATFORM_API std::uint32_t ApplyTint(std::uint32_t rgb, double tint);

// A drawing colour's lumMod and lumOff (fractions): in hue, saturation and
// luminance from 0 to 1, the luminance becomes L mod + off (clamped); the
// channels are cut to whole steps of 255 (as Office shows its theme shades).
PLATFORM_API std::uint32_t ModulateLuminance(std::uint32_t rgb, double mod, double off);

// A cell format's theme colour (theme="n" tint="t"): n counts lt1, dk1, lt2,
// dk2 (each pair swapped against the scheme's order), then accent1-6, hlink,
// folHlink. Nothing for n outside 0-11.
PLATFORM_API std::optional<ExcelColor> ColorOfTheme(int themeIndex, double tint, const ThemeColors& theme);

}  // namespace plat::xl
