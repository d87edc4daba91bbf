#include "platform/cad/glyph_advances.h"

#include <gtest/gtest.h>

#include "platform/cad/font_substitutes.h"

namespace {

using plat::cad::FaceStyle;
using plat::cad::TextAdvanceEms;

constexpr double kAdvanceEps = 1e-12;

// "Total" in the metric-compatible faces tools/setup.sh installs, from the
// fonts' own advance tables (font units over the em size): Carlito's match
// Calibri's, Caladea's Cambria's, Liberation's Arial's and Courier New's.
TEST(GlyphAdvancesTest, AKnownStringMeasuresByTheFontsOwnAdvances) {
  struct Case {
    const char* family;
    FaceStyle style;
    double ems;
  };
  const Case cases[] = {
      {"Calibri", {}, (998 + 1080 + 686 + 981 + 470) / 2048.0},
      {"calibri", {true, false}, (1014 + 1101 + 710 + 1011 + 503) / 2048.0},
      {"Calibri", {false, true}, (998 + 1051 + 686 + 1053 + 470) / 2048.0},
      {"Cambria", {}, (557 + 480 + 325 + 470 + 271) / 1000.0},
      {"Arial", {}, (1251 + 1139 + 569 + 1139 + 455) / 2048.0},
      {"Courier New", {}, 5 * 1229 / 2048.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    const std::optional<double> ems = TextAdvanceEms(c.family, c.style, u"Total");
    ASSERT_TRUE(ems.has_value());
    EXPECT_NEAR(*ems, c.ems, kAdvanceEps);
  }
}

TEST(GlyphAdvancesTest, MarksControlsPairsAndMissingGlyphs) {
  struct Case {
    std::u16string text;
    double ems;
  };
  const double total = (998 + 1080 + 686 + 981 + 470) / 2048.0;
  const Case cases[] = {
      {u"", 0},
      {u"\uFEFFTotal\t\r", total},            // the mark and controls take no room
      {u"Total Total", 2 * total + 463 / 2048.0},  // the blank is measured too
      {u"\u2603", 1836 / 2048.0},             // not in Carlito: DejaVu Sans's snowman
      {u"\u4E2D", 1038 / 2048.0},             // in neither: Carlito's missing glyph
      {u"\U00010348", 1038 / 2048.0},         // a surrogate pair is one character
  };
  for (const Case& c : cases) {
    const std::optional<double> ems = TextAdvanceEms("Calibri", {}, c.text);
    ASSERT_TRUE(ems.has_value());
    EXPECT_NEAR(*ems, c.ems, kAdvanceEps) << plat::cad::FontFamilyList("Calibri");
  }
}

TEST(FontSubstitutesTest, FamilyListsNameTheMeasuredFamiliesThenTheKind) {
  struct Case {
    const char* family;
    const char* list;
  };
  const Case cases[] = {
      {"Calibri", "Calibri, Carlito, sans-serif"},
      {"CAMBRIA", "CAMBRIA, Caladea, serif"},
      {"Times New Roman", "'Times New Roman', 'Liberation Serif', serif"},
      {"Courier New", "'Courier New', 'Liberation Mono', monospace"},
      {"Tahoma", "Tahoma, sans-serif"},
      {"Bob's Font", "sans-serif"},  // a quote cannot be named simply
  };
  for (const Case& c : cases) EXPECT_EQ(plat::cad::FontFamilyList(c.family), c.list);
}

}  // namespace
