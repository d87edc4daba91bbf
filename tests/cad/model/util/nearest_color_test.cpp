#include "cad/model/util/nearest_color.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD Rgb(int red, int green, int blue) {
  return static_cast<DWORD>(red | (green << 8) | (blue << 16));
}

// A table far from every test colour except where entries are set.
gridora::ColorTable FarTable() {
  gridora::ColorTable table;
  table.fill(Rgb(255, 0, 255));
  return table;
}

TEST(NearestColor, BlackAndWhiteAreFixed) {
  gridora::ColorTable table = FarTable();
  table[0] = Rgb(10, 10, 10);
  table[255] = Rgb(1, 2, 3);
  EXPECT_EQ(gridora::NearestColorIndex(Rgb(0, 0, 0), table), 0);
  EXPECT_EQ(gridora::NearestColorIndex(Rgb(255, 255, 255), table), 255);
  EXPECT_EQ(gridora::NearestColorIndex(0xFF000000u, table), 0);  // the high byte plays no part
}

TEST(NearestColor, GreysAndColoursStayApart) {
  gridora::ColorTable table = FarTable();
  table[3] = Rgb(100, 100, 101);  // nearly grey but coloured
  table[200] = Rgb(40, 40, 40);   // grey, farther
  EXPECT_EQ(gridora::NearestColorIndex(Rgb(100, 100, 100), table), 200);
  table[7] = Rgb(90, 90, 90);
  EXPECT_EQ(gridora::NearestColorIndex(Rgb(99, 99, 99), table), 7);
  EXPECT_EQ(gridora::NearestColorIndex(Rgb(90, 90, 91), table), 3);
}

TEST(NearestColor, TiesKeepTheLowerIndex) {
  gridora::ColorTable table = FarTable();
  table[40] = Rgb(12, 0, 0);
  table[20] = Rgb(8, 0, 0);  // same distance from (10, 0, 0), lower index
  table[60] = Rgb(10, 2, 0);
  EXPECT_EQ(gridora::NearestColorIndex(Rgb(10, 0, 0), table), 20);
}

TEST(NearestColor, NoQualifyingEntryGivesZero) {
  gridora::ColorTable table = FarTable();  // no greys at all
  EXPECT_EQ(gridora::NearestColorIndex(Rgb(128, 128, 128), table), 0);
}

}  // namespace
