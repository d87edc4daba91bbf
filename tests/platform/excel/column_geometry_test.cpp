/*
 * Checks the pixel and point geometry of sheet columns and rows. It covers the maximum digit width
 * of a font, stored column widths turned into whole pixels and then into points at 0.75 point per
 * pixel, and the default column width taken from the sheet format. It also covers row heights
 * snapped to whole pixels. Hidden columns and rows measure 0.
 */
#include "platform/excel/column_geometry.h"

#include <gtest/gtest.h>

namespace {

using plat::xl::SheetDefaults;

// Font names match regardless of case, so calibri 14 gives 9. An unknown name gives the same 7 as
// Calibri 11, and sizes of 1 or 0 still give 1 pixel.
TEST(ColumnGeometryTest, MaximumDigitWidthOfCommonFonts) {
  struct Case {
    const char* font;
    double size;
    int pixels;
  };
  const Case cases[] = {
      {"Calibri", 11, 7}, {"Arial", 10, 7},          {"calibri", 14, 9}, {"Arial", 12, 9},
      {"Times New Roman", 12, 8}, {"Courier New", 10, 8}, {"Verdana", 10, 8}, {"Unknown Sans", 11, 7},
      {"Calibri", 1, 1},  {"Calibri", 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::xl::MaxDigitWidth(c.font, c.size), c.pixels) << c.font << " " << c.size;
}

TEST(ColumnGeometryTest, StoredWidthsToPixelsAndPoints) {
  struct Case {
    double width;
    int maxDigitWidth;
    int pixels;
  };
  // Each width times the digit width rounds to the nearest pixel: 9.140625 × 7 = 63.98 gives 64,
  // and 9.140625 × 8 = 73.125 gives 73. Zero and negative widths give 0 pixels.
  const Case cases[] = {
      // Stored widths of 8.43, 10, 1 and 255 characters of Calibri 11.
      {9.140625, 7, 64}, {10.7109375, 7, 75}, {1.7109375, 7, 12}, {255.7109375, 7, 1790},
      {9.140625, 8, 73}, {0, 7, 0}, {-3, 7, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::xl::ColumnWidthPixels(c.width, c.maxDigitWidth), c.pixels) << c.width;
    EXPECT_DOUBLE_EQ(plat::xl::ColumnWidthPoints(c.width, false, SheetDefaults{}, c.maxDigitWidth), c.pixels * 0.75);
  }
  EXPECT_EQ(plat::xl::ColumnWidthPoints(20, true, SheetDefaults{}, 7), 0);
}

TEST(ColumnGeometryTest, DefaultColumnFromTheSheetFormat) {
  SheetDefaults calibri;
  // The expected values fit base width × digit width + 5, rounded up to a multiple of 8: 8 × 7 + 5
  // = 61 gives 64 pixels, which is 48 points.
  EXPECT_EQ(plat::xl::DefaultColumnWidthPixels(calibri, 7), 64);
  EXPECT_EQ(plat::xl::ColumnWidthPoints(std::nullopt, false, calibri, 7), 48);
  SheetDefaults base10;
  base10.baseColumnWidth = 10;
  EXPECT_EQ(plat::xl::DefaultColumnWidthPixels(base10, 7), 80);  // 75 rounded up to 8
  EXPECT_EQ(plat::xl::DefaultColumnWidthPixels(calibri, 8), 72);  // 69 rounded up to 8
  SheetDefaults given;
  given.defaultColumnWidth = 10.7109375;
  // A given default width wins over the base width and is converted like a stored width:
  // 10.7109375 × 7 rounds to 75, with no rounding up to 8.
  EXPECT_EQ(plat::xl::DefaultColumnWidthPixels(given, 7), 75);
  EXPECT_EQ(plat::xl::ColumnWidthPoints(std::nullopt, true, given, 7), 0);
}

TEST(ColumnGeometryTest, RowHeightsOnWholePixels) {
  SheetDefaults sheet;
  EXPECT_EQ(plat::xl::RowHeightPoints(std::nullopt, false, sheet), 15);
  EXPECT_EQ(plat::xl::RowHeightPoints(30, false, sheet), 30);
  // 14.3 points is about 19.07 pixels, which snaps to 19 pixels, or 14.25 points.
  EXPECT_EQ(plat::xl::RowHeightPoints(14.3, false, sheet), 14.25);
  EXPECT_EQ(plat::xl::RowHeightPoints(30, true, sheet), 0);
  sheet.defaultRowHeight = 12.75;
  EXPECT_EQ(plat::xl::RowHeightPoints(std::nullopt, false, sheet), 12.75);
}

}  // namespace
