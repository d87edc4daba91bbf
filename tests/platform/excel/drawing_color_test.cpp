// Drawing colours of shapes against the colours Office shows for its theme
// shades (accent 1 of the 2007 theme, 4F81BD, in the colour picker's rows).
#include <gtest/gtest.h>

#include "platform/excel/drawing_color.h"

namespace {

using namespace plat::xl;

// The 2007 theme's twelve colours in scheme order replace the default theme's. The cases below
// find dk1 at index 0, lt2 at 3, accent1 at 4 and accent2 at 5.
Theme Office2007Theme() {
  Theme theme = DefaultTheme();
  theme.colors = {0x000000, 0xFFFFFF, 0x1F497D, 0xEEECE1, 0x4F81BD, 0xC0504D,
                  0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};
  return theme;
}

// A scheme colour picked by name. Its RGB field stays 0 because the theme supplies the colour.
DrawingColor Scheme(const char* name, std::vector<ColorModifier> modifiers = {}) {
  return DrawingColor{DrawingColor::Kind::Scheme, 0, name, std::move(modifiers)};
}

TEST(DrawingColorTest, ThemeShadesAsTheColourPickerShowsThem) {
  struct Case {
    const char* label;
    std::vector<ColorModifier> modifiers;
    std::uint32_t rgb;
  };
  // Modifier values are in thousandths of a percent. So lumMod 20000 with lumOff 80000 keeps a
  // fifth of the luminance and adds 0.8, which is the picker's lighter 80% row.
  const Case cases[] = {
      {"plain", {}, 0x4F81BD},
      {"lumMod 100%", {{"lumMod", 100000}}, 0x4F81BD},
      {"white stays white", {{"lumMod", 100000}, {"lumOff", 100000}}, 0xFFFFFF},
      {"lighter 80%", {{"lumMod", 20000}, {"lumOff", 80000}}, 0xDBE5F1},
      {"lighter 60%", {{"lumMod", 40000}, {"lumOff", 60000}}, 0xB8CCE4},
      {"lighter 40%", {{"lumMod", 60000}, {"lumOff", 40000}}, 0x95B3D7},
      {"darker 25%", {{"lumMod", 75000}}, 0x366092},
      {"shade 50%", {{"shade", 50000}}, 0x28415F},
      {"tint 50%", {{"tint", 50000}}, 0xA7C0DE},
  };
  const Theme theme = Office2007Theme();
  for (const Case& c : cases) {
    // None of these modifiers touches alpha, so each result must stay fully opaque.
    const auto color = ResolveDrawingColor(Scheme("accent1", c.modifiers), theme);
    ASSERT_TRUE(color) << c.label;
    EXPECT_EQ(color->rgb, c.rgb) << c.label << std::hex << " got " << color->rgb;
    EXPECT_EQ(color->alpha, 1.0) << c.label;
  }
}

TEST(DrawingColorTest, NamesPlaceholderSystemPresetAndAlpha) {
  const Theme theme = Office2007Theme();
  const DrawingColor accent2 = Scheme("accent2");
  struct Case {
    const char* label;
    DrawingColor color;
    const DrawingColor* placeholder;
    std::optional<ResolvedColor> expected;
  };
  // phClr resolves only through the placeholder reference, here accent2, and still applies its own
  // alpha modifier: 40000 becomes 0.4. The system case labelled lastClr expects its stored
  // 0x123456, and a default DrawingColor resolves to nothing.
  const Case cases[] = {
      {"tx1 is dk1", Scheme("tx1"), nullptr, ResolvedColor{0x000000}},
      {"bg2 is lt2", Scheme("bg2"), nullptr, ResolvedColor{0xEEECE1}},
      {"phClr takes the reference", Scheme("phClr", {{"alpha", 40000}}), &accent2, ResolvedColor{0xC0504D, 0.4}},
      {"phClr without a reference", Scheme("phClr"), nullptr, std::nullopt},
      {"unknown scheme name", Scheme("accent9"), nullptr, std::nullopt},
      {"window", DrawingColor{DrawingColor::Kind::System, 0, "window", {}}, nullptr, ResolvedColor{0xFFFFFF}},
      {"lastClr", DrawingColor{DrawingColor::Kind::System, 0x123456, "windowText", {}}, nullptr,
       ResolvedColor{0x123456}},
      {"preset", DrawingColor{DrawingColor::Kind::Preset, 0, "red", {}}, nullptr, ResolvedColor{0xFF0000}},
      {"not given", DrawingColor{}, nullptr, std::nullopt},
  };
  // The placeholder pointer is null except in the one phClr case that supplies accent2.
  for (const Case& c : cases) EXPECT_EQ(ResolveDrawingColor(c.color, theme, c.placeholder), c.expected) << c.label;
}

}  // namespace
