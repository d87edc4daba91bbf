/*
 * Checks the Excel colour helpers against fixed values. It covers ARGB values turned into
 * blue-green-red integers, indexed colours from the default palette or a workbook's palette, and
 * the reverse lookup from a colour to its ColorIndex. It also covers tints applied to luminance
 * and theme colours read by index. Expected colours are written 0xBBGGRR, so an RRGGBB value in a
 * comment reads byte-reversed. ColorIndexOf keeps its answers for the default palette, so some
 * lookups are repeated, or follow a lookup in another palette, to show the kept answers stay
 * right.
 */
#include "platform/excel/excel_colors.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::xl::ApplyTint;
using plat::xl::ColorIndexOf;
using plat::xl::ColorOfIndexed;
using plat::xl::DefaultIndexedPalette;

TEST(ExcelColorsTest, ArgbBecomesBlueGreenRed) {
  // The alpha byte is dropped and the other three are reversed: FF4472C4 keeps 44 72 C4, which
  // gives C47244.
  EXPECT_EQ(plat::xl::ColorFromArgb(0xFF4472C4), 0xC47244u);
  EXPECT_EQ(plat::xl::ColorFromArgb(0x00FF0000), 0x0000FFu);
}

TEST(ExcelColorsTest, IndexedColoursFromTheDefaultPalette) {
  const auto& palette = DefaultIndexedPalette();
  EXPECT_EQ(ColorOfIndexed(2, palette), 0x0000FFu);   // red
  // ColorIndex n sits at indexed n + 7, so indexed 10 is ColorIndex 3 and shows the same red as
  // indexed 2.
  EXPECT_EQ(ColorOfIndexed(10, palette), 0x0000FFu);  // ColorIndex 3, red
  EXPECT_EQ(ColorOfIndexed(12, palette), 0xFF0000u);  // blue
  EXPECT_EQ(ColorOfIndexed(22, palette), 0xC0C0C0u);
  EXPECT_EQ(ColorOfIndexed(63, palette), 0x333333u);
  EXPECT_EQ(ColorOfIndexed(64, palette), 0x000000u);  // system foreground
  EXPECT_EQ(ColorOfIndexed(65, palette), 0xFFFFFFu);  // system background
  // Only indexed 0 to 65 give a colour; 66 and any negative index give nullopt.
  EXPECT_EQ(ColorOfIndexed(66, palette), std::nullopt);
  EXPECT_EQ(ColorOfIndexed(-1, palette), std::nullopt);
  // PaletteColors holds ColorIndex 1 to 56 at positions 0 to 55, which are indexed 8 to 63:
  // colors[55] and indexed 63 are both 333333.
  const auto colors = plat::xl::PaletteColors(palette);
  EXPECT_EQ(colors[0], 0x000000u);   // Colors(1)
  EXPECT_EQ(colors[2], 0x0000FFu);   // Colors(3)
  EXPECT_EQ(colors[55], 0x333333u);  // Colors(56)
}

TEST(ExcelColorsTest, AWorkbookPaletteOverridesTheEntriesItLists) {
  // Entry i of the file's list replaces indexed colour i. Entry 10, which is ColorIndex 3, becomes
  // 123456, read back as 563412; indexed 11 lies past the list and keeps its default.
  std::vector<std::uint32_t> file(11, 0xFF000000);
  file[10] = 0xFF123456;
  const auto palette = plat::xl::WorkbookPalette(file);
  EXPECT_EQ(ColorOfIndexed(10, palette), 0x563412u);
  EXPECT_EQ(plat::xl::PaletteColors(palette)[2], 0x563412u);
  EXPECT_EQ(ColorOfIndexed(11, palette), ColorOfIndexed(11, DefaultIndexedPalette()));  // past the list
  EXPECT_EQ(ColorIndexOf(0x0000FF, DefaultIndexedPalette()), 3);  // kept for the default palette only
  EXPECT_EQ(ColorIndexOf(0x563412, palette), 3);
  EXPECT_EQ(ColorIndexOf(0x0000FF, palette), 46);  // red is gone: the nearest is FF6600
  // After a lookup in the workbook palette, the answer kept for the default palette must still be
  // 3.
  EXPECT_EQ(ColorIndexOf(0x0000FF, DefaultIndexedPalette()), 3);
}

TEST(ExcelColorsTest, ColorIndexIsTheFirstEqualEntryElseTheNearest) {
  const auto& palette = DefaultIndexedPalette();
  struct Case {
    plat::xl::ExcelColor color;
    int index;
  };
  // An equal entry is taken before any nearer match, and the lowest ColorIndex wins, so blue gives
  // 5 and not 32; colours with no equal entry take the nearest.
  const Case cases[] = {
      {0x0000FF, 3},   // red
      {0xFF0000, 5},   // blue, also ColorIndex 32
      {0x0000FE, 3},   // nearly red
      {0x7F7F7F, 16},  // nearly 808080
      {0xC47244, 47},  // 4472C4: nearest 666699
  };
  for (int asked = 0; asked < 2; ++asked)  // the second time from the kept answers
    for (const Case& c : cases) EXPECT_EQ(ColorIndexOf(c.color, palette), c.index) << std::hex << c.color;
}

TEST(ExcelColorsTest, TintsLightenAndDarkenTheLuminance) {
  struct Case {
    std::uint32_t rgb;
    double tint;
    std::uint32_t result;
  };
  // Tints as workbooks store the palette's "5% ... 50%" steps.
  const Case cases[] = {
      {0xFFFFFF, -0.0499893185216834, 0xF2F2F2}, {0xFFFFFF, -0.1499984740745262, 0xD9D9D9},
      {0xFFFFFF, -0.249977111117893, 0xBFBFBF},  {0xFFFFFF, -0.3499862666707358, 0xA6A6A6},
      {0xFFFFFF, -0.499984740745262, 0x808080},  {0x000000, 0.0499893185216834, 0x0D0D0D},
      {0x000000, 0.1499984740745262, 0x262626},  {0x000000, 0.249977111117893, 0x404040},
      {0x000000, 0.3499862666707358, 0x595959},  {0x000000, 0.5, 0x808080},
      {0x4472C4, 0.3999755851924192, 0x8EAADC},  {0x4472C4, -0.249977111117893, 0x2F5497},
      {0x4472C4, 0, 0x4472C4},                   {0x4472C4, 1, 0xFFFFFF},
      {0x4472C4, -1, 0x000000},
  };
  // Negative tints darken and positive ones lighten: white at -0.5 and black at 0.5 both reach
  // 808080. A tint of 0 keeps the colour, 1 gives pure white and -1 gives pure black.
  for (const Case& c : cases) EXPECT_EQ(ApplyTint(c.rgb, c.tint), c.result) << std::hex << c.rgb << " " << c.tint;
}

TEST(ExcelColorsTest, ThemeIndexesSwapTheFirstTwoPairs) {
  const auto& theme = plat::xl::OfficeThemeColors();
  // Indexes 0 and 1 read lt1 then dk1, and 2 and 3 read lt2 then dk2, so each of the first two
  // pairs comes swapped; results are 0xBBGGRR.
  EXPECT_EQ(plat::xl::ColorOfTheme(0, 0, theme), 0xFFFFFFu);  // lt1
  EXPECT_EQ(plat::xl::ColorOfTheme(1, 0, theme), 0x000000u);  // dk1
  EXPECT_EQ(plat::xl::ColorOfTheme(2, 0, theme), 0xE6E6E7u);  // lt2 E7E6E6
  EXPECT_EQ(plat::xl::ColorOfTheme(3, 0, theme), 0x6A5444u);  // dk2 44546A
  EXPECT_EQ(plat::xl::ColorOfTheme(4, 0, theme), 0xC47244u);  // accent1 4472C4
  EXPECT_EQ(plat::xl::ColorOfTheme(11, 0, theme), 0x724F95u);  // folHlink 954F72
  // accent1 lightened by the 40% step gives 8EAADC, the same as the ApplyTint case, here
  // byte-reversed.
  EXPECT_EQ(plat::xl::ColorOfTheme(4, 0.3999755851924192, theme), 0xDCAA8Eu);
  // Only indexes 0 to 11 name theme colours.
  EXPECT_EQ(plat::xl::ColorOfTheme(12, 0, theme), std::nullopt);
  EXPECT_EQ(plat::xl::ColorOfTheme(-1, 0, theme), std::nullopt);
}

}  // namespace
