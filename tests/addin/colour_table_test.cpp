// The indexed colour table, checked against a hue circle and a shade table
// built here, and its named rows.
#include "addin/colour_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

struct Rgb {
  int red;
  int green;
  int blue;
};

// Red goes in the low byte, green in bits 8 to 15 and blue in bits 16 to 23, so {255, 1, 1} packs
// to 0x0101FF.
COLORREF Colour(const Rgb& c) {
  return static_cast<COLORREF>(c.red) | static_cast<COLORREF>(c.green) << 8 | static_cast<COLORREF>(c.blue) << 16;
}

// Hue h (0..23, 15 degrees a step) around the circle: a component is full
// within 60 degrees of its own primary, off beyond 120, and ramps between.
int HueComponent(int hue, int primary) {
  const int apart = std::abs(hue - primary);
  // Distance is taken the short way round the 24 steps: hue 22 against primary 0 is 22 apart,
  // which becomes 2.
  const int distance = apart > 12 ? 24 - apart : apart;
  constexpr int kRamp[] = {255, 191, 127, 63, 0};
  // Only distances 5, 6 and 7 reach kRamp, at positions 1 to 3, giving 191, 127 and 63; distance 6
  // gives kRamp[2] = 127.
  return distance <= 4 ? 255 : distance >= 8 ? 0 : kRamp[distance - 4];
}

// The shade table by base component value (255, 191, 127, 63, 0).
int Shade(int base, int shade) {
  static const std::array<std::array<int, 10>, 5> kShades = {{
      {255, 255, 165, 165, 127, 127, 76, 76, 38, 38},
      {191, 223, 124, 145, 95, 111, 57, 66, 28, 33},
      {127, 191, 82, 124, 63, 95, 38, 57, 19, 28},
      {63, 159, 41, 103, 31, 79, 19, 47, 9, 23},
      {0, 127, 0, 82, 0, 63, 0, 38, 0, 19},
  }};
  // HueComponent returns only these five values, so the fall-through row 4 is reached only for
  // base 0.
  const int row = base == 255 ? 0 : base == 191 ? 1 : base == 127 ? 2 : base == 63 ? 3 : 4;
  return kShades[row][shade];
}

// Worked case, index 33: hue 2 and shade 3. Red is 2 from its primary, so 255 and then 165. Green
// is 6 away, so 127 and then 124. Blue is 10 away, so 0 and then 82. The result is {165, 124, 82},
// as TellingRows spells out.
Rgb Expected(int index) {
  static const Rgb kFirst[9] = {{255, 0, 0},     {255, 255, 0},   {0, 255, 0},     {0, 255, 255},  {0, 0, 255},
                                {255, 0, 255},   {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
  static const int kGreys[6] = {84, 118, 152, 186, 220, 252};
  // Index 0 never reaches this; the loop starts at 1.
  if (index <= 9) return kFirst[index - 1];
  // The six greys run from 84 at index 250 to 252 at index 255.
  if (index >= 250) return {kGreys[index - 250], kGreys[index - 250], kGreys[index - 250]};
  const int hue = (index - 10) / 10;
  // Indexes 10 to 249 cover hues 0 to 23 with shades 0 to 9: 10 is hue 0 shade 0, and 249 is hue
  // 23 shade 9.
  const int shade = (index - 10) % 10;
  Rgb c{Shade(HueComponent(hue, 0), shade), Shade(HueComponent(hue, 8), shade), Shade(HueComponent(hue, 16), shade)};
  // Hues 0, 4, 8, 12, 16 and 20 at shade 0 have zeros raised to 1: index 10 gives {255, 1, 1}, 50
  // gives {255, 255, 1} and 210 gives {255, 1, 255}.
  if (shade == 0 && hue % 4 == 0) {
    for (int* component : {&c.red, &c.green, &c.blue})
      if (*component == 0) *component = 1;
  }
  return c;
}

TEST(ColourIndexTableTest, EveryEntryFollowsTheHueCircleAndShadeTable) {
  static const char* const kNames[] = {"Red", "Yellow", "Green", "Cyan", "Blue", "Magenta", "White"};
  for (int index = 1; index <= 255; ++index) {
    SCOPED_TRACE(index);
    // The table is zero-based while colour indexes start at 1.
    const ColourItem& item = ColourIndexTable[static_cast<std::size_t>(index - 1)];
    EXPECT_EQ(item.colour, Colour(Expected(index)));
    // Only the first seven entries carry words; 8 and 9, though taken from kFirst, are named "8"
    // and "9".
    EXPECT_EQ(item.name, index <= 7 ? std::string(kNames[index - 1]) : std::to_string(index));
  }
}

// These rows are written out by hand, so an error shared by Expected and the table still shows.
// Index 249: red is 1 step away, 255 to 38; green is 9 away, 0 to 19; blue is 7 away, 63 to 23.
TEST(ColourIndexTableTest, TellingRows) {
  const struct {
    int index;
    Rgb colour;
  } rows[] = {{10, {255, 1, 1}},     {11, {255, 127, 127}}, {12, {165, 0, 0}},   {19, {38, 19, 19}},
              {20, {255, 63, 0}},    {33, {165, 124, 82}},  {50, {255, 255, 1}}, {210, {255, 1, 255}},
              {249, {38, 19, 23}},   {250, {84, 84, 84}},   {255, {252, 252, 252}}};
  for (const auto& row : rows)
    EXPECT_EQ(ColourIndexTable[static_cast<std::size_t>(row.index - 1)].colour, Colour(row.colour)) << row.index;
  // Position 254, the last entry, is index 255.
  EXPECT_EQ(ColourIndexTable[254].name, "255");
}

}  // namespace
