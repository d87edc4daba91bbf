// Cell text output: where a text goes and how it is justified, when a cell is
// too small, how lines break, the parameter block, and runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cad/model/table/excel_enums.h"
#include "cad/model/options/options_registry.h"
#include "cad/model/util/model_helpers.h"
#include "common/registry.h"
#include "cad/output/held_main_section.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/fonts.h"
#include "platform/cad/levels.h"
#include "platform/cad/text.h"
#include "tests/support/writer_fixture.h"

namespace {

using gridora::testing::WriterTest;

// One placement case: the cell's orientation, alignments and indent level, with the text origin
// and justification expected from them.
struct OriginCase {
  const char* name;
  std::int32_t orientation;
  std::int32_t horizontal;
  std::int32_t vertical;
  std::int32_t indent;
  double x, y;
  Int32 just;
};

// Cell at left 100, top 50, 80 x 30; margins 3, indent step 9.
const OriginCase kOriginCases[] = {
    {"right bottom", xlHorizontal, xlRight, xlBottom, 0, 177, -77, TXTJUST_RB},
    {"right bottom indented", xlHorizontal, xlRight, xlBottom, 1, 168, -77, TXTJUST_RB},
    {"right centre", xlHorizontal, xlRight, xlCenter, 0, 177, -65, TXTJUST_RC},
    {"right top", xlHorizontal, xlRight, xlTop, 0, 177, -53, TXTJUST_RT},
    {"centre ignores indent", xlHorizontal, xlCenter, xlCenter, 2, 140, -65, TXTJUST_CC},
    {"centre bottom", xlHorizontal, xlCenter, xlBottom, 0, 140, -77, TXTJUST_CB},
    {"centre top", xlHorizontal, xlCenter, xlTop, 0, 140, -53, TXTJUST_CT},
    {"left indent 2", xlHorizontal, xlLeft, xlTop, 2, 121, -53, TXTJUST_LT},
    {"general centre", xlHorizontal, xlGeneral, xlCenter, 0, 103, -65, TXTJUST_LC},
    {"left bottom", xlHorizontal, xlLeft, xlBottom, 0, 103, -77, TXTJUST_LB},
    {"upward right top", xlUpward, xlRight, xlTop, 1, 177, -53, TXTJUST_RB},
    {"upward right centre", xlUpward, xlRight, xlCenter, 0, 177, -65, TXTJUST_CB},
    {"upward right bottom", xlUpward, xlRight, xlBottom, 0, 177, -77, TXTJUST_LB},
    {"upward centre top", xlUpward, xlCenter, xlTop, 0, 140, -53, TXTJUST_RC},
    {"upward left bottom", xlUpward, xlLeft, xlBottom, 0, 103, -77, TXTJUST_LT},
    {"upward left top", xlUpward, xlLeft, xlTop, 0, 103, -53, TXTJUST_RT},
    {"downward right top", xlDownward, xlRight, xlTop, 0, 177, -53, TXTJUST_LT},
    {"downward right bottom", xlDownward, xlRight, xlBottom, 0, 177, -77, TXTJUST_RT},
    {"downward centre centre", xlDownward, xlCenter, xlCenter, 0, 140, -65, TXTJUST_CC},
    {"downward left top", xlDownward, xlLeft, xlTop, 0, 103, -53, TXTJUST_LB},
    {"downward left bottom", xlDownward, xlLeft, xlBottom, 0, 103, -77, TXTJUST_RB},
};

class TextOriginTest : public WriterTest, public ::testing::WithParamInterface<OriginCase> {};

TEST_P(TextOriginTest, OriginAndJustificationFollowTheAlignment) {
  const OriginCase& c = GetParam();
  CGrdCell cell = TextCell(u"Text");
  cell.SetOrientation(c.orientation);
  cell.SetHorizontalAlignment(c.horizontal);
  cell.SetVerticalAlignment(c.vertical);
  cell.SetIndentLevel(c.indent);
  // In the standard cell: right x = 100 + 80 - 3 = 177, left 103, centre 140; top y = -(50 + 3) =
  // -53, bottom -(50 + 30 - 3) = -77, centre -65. Each indent level moves left- or right-aligned
  // text inward by 9 (177 - 9 = 168, 103 + 18 = 121). Rotated text keeps the same origin and only
  // its justification is remapped, e.g. upward right top becomes TXTJUST_RB.
  ASSERT_EQ(CZQUtiMStation::DrawGrdCellText(cell, cell_.get()), 1);
  ASSERT_EQ(cell_->components.size(), 1u);
  const MSElement& text = cell_->components[0]->el;
  ASSERT_EQ(text.type, TEXT_ELM);
  EXPECT_NEAR(text.origin.x, c.x, 1e-9);
  EXPECT_NEAR(text.origin.y, c.y, 1e-9);
  EXPECT_EQ(text.textParams.just, c.just);
  EXPECT_DOUBLE_EQ(text.textParams.lineSpacing, 7.5);
  // Upward text is turned by +π/2 and downward text by -π/2; the first column of the rotation
  // matrix holds the cosine and sine of that angle.
  const double angle = c.orientation == xlUpward     ? gridora::kHalfPi
                       : c.orientation == xlDownward ? -gridora::kHalfPi
                                                     : 0;
  EXPECT_NEAR(text.rotation.form3d[1][0], std::sin(angle), 1e-12);
  EXPECT_NEAR(text.rotation.form3d[0][0], std::cos(angle), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextOriginTest, ::testing::ValuesIn(kOriginCases),
                         [](const auto& paramInfo) {
                           // Test names may hold only letters, digits and underscores, so blanks
                           // in the case names become underscores.
                           std::string name = paramInfo.param.name;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

struct SkipCase {
  const char* name;
  double mergeWidth;
  double mergeHeight;
  int result;
};

// LeftMargin 3, indent level 1 at step 9: 12 is just wide enough.
const SkipCase kSkipCases[] = {
    {"exactly wide enough", 12, 30, 1},
    {"too narrow", 11.9, 30, 0},
    {"exactly tall enough", 80, 3, 1},
    {"too low", 80, 2.9, 0},
};

class TextSkipTest : public WriterTest, public ::testing::WithParamInterface<SkipCase> {};

// The needed width is the left margin 3 plus one indent step of 9, which is 12, and the needed
// height is 3. A smaller cell writes nothing and returns 0, so the result also equals the number
// of components written.
TEST_P(TextSkipTest, MarginsAndIndentDecide) {
  const SkipCase& c = GetParam();
  CGrdCell cell = TextCell(u"A", 0, 0, c.mergeWidth, c.mergeHeight);
  cell.SetIndentLevel(1);
  EXPECT_EQ(CZQUtiMStation::DrawGrdCellText(cell, cell_.get()), c.result);
  EXPECT_EQ(cell_->components.size(), static_cast<std::size_t>(c.result));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextSkipTest, ::testing::ValuesIn(kSkipCases));

TEST_F(WriterTest, CellWithoutTextWritesNothing) {
  CGrdCell cell = TextCell(u"");
  // Empty text returns 0 and adds no element to the cell.
  EXPECT_EQ(CZQUtiMStation::DrawGrdCellText(cell, cell_.get()), 0);
  EXPECT_TRUE(cell_->components.empty());
}

// ---- line breaking ----

struct BreakCase {
  const char* name;
  std::u16string text;
  double mergeWidth;  // available = mergeWidth - 3
  int wrap;
  std::vector<std::u16string> lines;
};

// The first line of every result starts with the mark U+FEFF. With mergeWidth 38 only 35 is
// available, so the word without blanks is split into three-character pieces. Line feeds split the
// text even when wrapping is off.
const BreakCase kBreakCases[] = {
    // "hello wor" is 75 wide; "hello worl" 80.
    {"word break keeps the trailing blank", u"hello world", 78, 1,
     {u"\uFEFFhello ", u"world"}},
    {"word longer than the cell", u"abcdeghk", 38, 1, {u"\uFEFFabc", u"deg", u"hk"}},
    {"fitting line taken whole", u"hello world", 93, 1, {u"\uFEFFhello world"}},
    {"line feeds without wrap", u"ab\ncd", 10, 0, {u"\uFEFFab", u"cd"}},
    {"line feeds then words", u"ab cd\nef", 33, 1, {u"\uFEFFab ", u"cd", u"ef"}},
};

class BreakCellTextTest : public WriterTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreakCellTextTest, BreaksAtBlanksThenCharacters) {
  const BreakCase& c = GetParam();
  CGrdCell cell = TextCell(c.text, 0, 0, c.mergeWidth, 30);
  cell.SetWrapText(c.wrap);
  TextSizeParam size;
  size.size = {10, 10};
  TextParamWide params{};
  std::vector<std::u16string> lines;
  // The return value is the number of lines produced, and it must match the size of the expected
  // list.
  EXPECT_EQ(CZQUtiMStation::BreakCellText(lines, size, params, cell, false),
            static_cast<int>(c.lines.size()));
  EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, BreakCellTextTest, ::testing::ValuesIn(kBreakCases));

TEST_F(WriterTest, RotatedTextBreaksToTheCellHeight) {
  // With rotated set, the lines are measured against the cell height 38 instead of its width 200,
  // which breaks the eight characters into three lines.
  CGrdCell cell = TextCell(u"abcdefgh", 0, 0, 200, 38);
  cell.SetWrapText(1);
  TextSizeParam size;
  size.size = {10, 10};
  std::vector<std::u16string> lines;
  EXPECT_EQ(CZQUtiMStation::BreakCellText(lines, size, TextParamWide{}, cell, true), 3);
}

TEST_F(WriterTest, MoreLineFeedsThanTheListHoldsKeepTheRestInTheLastLine) {
  std::u16string text;
  // 600 line feeds give more lines than kMaxTextLines. Text past the limit is joined into the last
  // line with its line feeds dropped, so no x is lost.
  for (int i = 0; i < 600; ++i) text += u"x\n";
  text += u"end";
  CGrdCell cell = TextCell(text);
  TextSizeParam size;
  size.size = {10, 10};
  std::vector<std::u16string> lines;
  ASSERT_EQ(CZQUtiMStation::BreakCellText(lines, size, TextParamWide{}, cell, false), kMaxTextLines);
  std::u16string last = lines.back();
  EXPECT_EQ(last.substr(last.size() - 3), u"end");
  EXPECT_EQ(last.find(u'\n'), std::u16string::npos);
  // Every x is kept: 511 lines of one, the rest in the last.
  std::size_t xs = 0;
  for (const auto& line : lines)
    for (char16_t ch : line) xs += ch == u'x';
  EXPECT_EQ(xs, 600u);
}

TEST_F(WriterTest, WrappedLinesStopAtTheLimit) {
  // 3000 characters in a cell with 15 available would need far more lines than kMaxBrokenLines;
  // wrapping stops at that limit.
  CGrdCell cell = TextCell(std::u16string(3000, u'm'), 0, 0, 18, 30);
  cell.SetWrapText(1);
  TextSizeParam size;
  size.size = {10, 10};
  std::vector<std::u16string> lines;
  EXPECT_EQ(CZQUtiMStation::BreakCellText(lines, size, TextParamWide{}, cell, false), kMaxBrokenLines);
}

TEST_F(WriterTest, TwoLinesBecomeANodeEvenWithRuns) {
  CGrdCell cell = TextCell(u"a\nb");
  CCharFont run;
  run.endIndex = 2;
  run.SetText(u"a\nb");
  // The single run covers the whole text, yet the two lines still become a text node with one
  // element per line.
  cell.EditRuns().AddRun(run);
  ASSERT_EQ(CZQUtiMStation::DrawGrdCellText(cell, cell_.get()), 1);
  ASSERT_EQ(cell_->components.size(), 1u);
  const MSElementDescr& node = *cell_->components[0];
  EXPECT_EQ(node.el.type, TEXT_NODE_ELM);
  ASSERT_EQ(node.components.size(), 2u);
  EXPECT_EQ(node.components[1]->el.text, u"b");
}

struct BomCase {
  const char* name;
  const char* fontName;  // "Arial" is TrueType; an unknown name gives the active font
  std::u16string text;
  std::u16string firstLine;
};

const BomCase kBomCases[] = {
    {"non-TrueType node loses the mark", "NoSuchFont", u"a\nb", u"a"},
    {"TrueType node keeps the mark", "Arial", u"a\nb", u"\uFEFFa"},
    {"single line keeps the mark", "NoSuchFont", u"ab", u"\uFEFFab"},
};

class ByteOrderMarkTest : public WriterTest, public ::testing::WithParamInterface<BomCase> {};

// Multi-line text in a non-TrueType font loses the U+FEFF mark on its first line. A TrueType node
// keeps the mark, and so does a single line in any font.
TEST_P(ByteOrderMarkTest, OnlyNonTrueTypeNodesDropIt) {
  const BomCase& c = GetParam();
  plat::cad::SetActiveFontNumber(0);  // STANDARD, a resource font
  CGrdCell cell = TextCell(c.text);
  cell.EditLook().Font().name = c.fontName;
  ASSERT_EQ(CZQUtiMStation::DrawGrdCellText(cell, cell_.get()), 1);
  const MSElementDescr& written = *cell_->components.at(0);
  // A single line is written as one element; a node is written as a parent whose components are
  // its lines.
  const MSElement& first = written.components.empty() ? written.el : written.components[0]->el;
  EXPECT_EQ(first.text, c.firstLine);
}

INSTANTIATE_TEST_SUITE_P(Cases, ByteOrderMarkTest, ::testing::ValuesIn(kBomCases));

// Lines of a node lose the blanks at their ends and nothing else: a tab or
// the carriage return of a CR LF line end is part of the text.
struct LineEndCase {
  const char* name;
  std::u16string text;
  std::vector<std::u16string> lines;
};

const LineEndCase kLineEndCases[] = {
    {"blanks trimmed at both ends", u"  a  \n  b  ", {u"a", u"b"}},
    {"tab at a line end kept", u"a\t\nb", {u"a\t", u"b"}},
    {"carriage returns of CR LF ends kept", u"a\r\nb\r", {u"a\r", u"b\r"}},
    {"tab behind blanks kept", u" \ta\n \tb \t ", {u"\ta", u"\tb \t"}},
    {"line of blanks becomes empty", u"a\n   \nb", {u"a", u"", u"b"}},
};

class LineEndTest : public WriterTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(LineEndTest, OnlyBlanksAreTrimmed) {
  plat::cad::SetActiveFontNumber(0);  // a resource font: the first line loses its mark
  CGrdCell cell = TextCell(GetParam().text);
  cell.EditLook().Font().name = "NoSuchFont";
  ASSERT_EQ(CZQUtiMStation::DrawGrdCellText(cell, cell_.get()), 1);
  const MSElementDescr& node = *cell_->components.at(0);
  ASSERT_EQ(node.el.type, TEXT_NODE_ELM);
  std::vector<std::u16string> lines;
  // The node's lines are collected in order, so the list also checks that empty lines are kept.
  for (const auto& line : node.components) lines.push_back(line->el.text);
  EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineEndTest, ::testing::ValuesIn(kLineEndCases));

// ---- the parameter block ----

template <typename T>
T At(const TextParamWide& params, std::size_t offset) {
  T value;
  // The value of type T is copied out byte by byte at a fixed offset in the parameter block, so it
  // is read without a misaligned or type-punned access. The offsets below are the block layout
  // this test expects.
  std::memcpy(&value, reinterpret_cast<const unsigned char*>(&params) + offset, sizeof value);
  return value;
}

TEST_F(WriterTest, ParameterBlockCarriesFontJustificationAndStyleBits) {
  CGrdCell cell = TextCell(u"Bold");
  cell.SetHorizontalAlignment(xlRight);
  cell.SetVerticalAlignment(xlBottom);
  cell.EditLook().Font().bold = 1;
  cell.EditLook().Font().italic = 1;
  cell.EditLook().Font().underline = 1;
  ASSERT_EQ(CZQUtiMStation::DrawGrdCellText(cell, cell_.get()), 1);
  const TextParamWide& params = cell_->components.at(0)->el.textParams;
  EXPECT_EQ(At<Int32>(params, 0), 100);  // Arial by name
  EXPECT_EQ(At<Int32>(params, 4), TXTJUST_RB);
  // Offsets 48 and 64 hold doubles, 80 a 16-bit field and 84 a 32-bit field. With bold, italic and
  // underline all on, the expected bits appear at 80 and 84, and the plain test expects both
  // fields to be zero.
  EXPECT_DOUBLE_EQ(At<double>(params, 48), 7.5);
  EXPECT_DOUBLE_EQ(At<double>(params, 64), 2.0);
  EXPECT_EQ(At<UInt16>(params, 80), (1u << 3) | (1u << 2));
  EXPECT_EQ(At<UInt32>(params, 84), 1u << 15);
}

TEST_F(WriterTest, PlainFontSetsNoStyleBits) {
  CGrdCell cell = TextCell(u"Plain");
  cell.EditLook().Font().width = -1;
  // With a font width of -1, the text width is taken from the setup factor instead: a height of 10
  // x 0.5 = 5.
  setup_.textWFactor = 0.5;
  ASSERT_EQ(CZQUtiMStation::DrawGrdCellText(cell, cell_.get()), 1);
  const MSElement& text = cell_->components.at(0)->el;
  EXPECT_EQ(At<UInt16>(text.textParams, 80), 0u);
  EXPECT_EQ(At<UInt32>(text.textParams, 84), 0u);
  EXPECT_DOUBLE_EQ(At<double>(text.textParams, 64), 0.0);
  EXPECT_DOUBLE_EQ(text.textWidth, 5.0);  // height x TextWFactor
}

// ---- colour, weight and level ----

struct LookCase {
  const char* name;
  std::int32_t textClrOpt;
  std::int32_t bold;
  std::int32_t boldColorIndex;
  UInt32 color;
  UInt32 weight;
};

// Regular colour 5, weight 2 regular and 4 bold; font colour red (index 3).
const LookCase kLookCases[] = {
    {"nearest to the font colour", 1, 0, 7, 3, 2},
    {"regular index", 2, 0, 7, 5, 2},
    {"bold index", 2, 1, 7, 7, 4},
    {"bold index of 300 is by level", 2, 1, 300, COLOR_BYLEVEL, 4},
    {"other option by level", 0, 0, 7, COLOR_BYLEVEL, 2},
};

class TextLookTest : public WriterTest, public ::testing::WithParamInterface<LookCase> {};

// Option 1 maps the font colour to the nearest table index, 3 for this red. Option 2 uses the
// regular index, or the bold index for bold text, and a bold index of 300 falls back to colour by
// level. Any other option is by level. Weight is 4 for bold text and 2 otherwise.
TEST_P(TextLookTest, ColourAndWeightFollowTheOptions) {
  const LookCase& c = GetParam();
  setup_.textClrOpt = c.textClrOpt;
  setup_.regularColorIndex = 5;
  setup_.boldColorIndex = c.boldColorIndex;
  setup_.defaultTextWeight = 2;
  setup_.boldLineWeight = 4;
  CGrdCell cell = TextCell(u"x");
  // 0x0000FF puts 255 in the low byte, which is red, as in the colour tests.
  cell.EditLook().Font().color = 0x0000FF;
  cell.EditLook().Font().bold = c.bold;
  ASSERT_EQ(CZQUtiMStation::DrawGrdCellText(cell, cell_.get()), 1);
  const MSElement& text = cell_->components.at(0)->el;
  EXPECT_EQ(text.color, c.color);
  EXPECT_EQ(text.weight, c.weight);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextLookTest, ::testing::ValuesIn(kLookCases));

struct LevelCase {
  const char* name;
  std::int32_t oneLevel;
  bool bold, italic;
  bool textLayer, boldLevel, italicLevel;  // which names are set
  const char16_t* expected;                // null: the active level
};

const LevelCase kLevelCases[] = {
    {"bold and italic: bold wins", 0, true, true, true, true, true, u"B"},
    {"italic alone", 0, false, true, true, true, true, u"I"},
    {"plain text layer", 0, false, false, true, true, true, u"T"},
    {"bold without a bold name", 0, true, false, true, false, true, nullptr},
    {"one level", 1, true, true, true, true, true, u"T"},
    {"one level without a name", 1, true, false, false, true, true, nullptr},
};

class TextLevelTest : public WriterTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(TextLevelTest, NamedLevelsByStyle) {
  const LevelCase& c = GetParam();
  LevelID t = 0, b = 0, i = 0;
  // All three named levels exist in every case; the name fields in the setup decide which of them
  // may be used.
  ASSERT_EQ(mdlLevel_create(&t, nullptr, u"T", LEVEL_NULL_ID), SUCCESS);
  ASSERT_EQ(mdlLevel_create(&b, nullptr, u"B", LEVEL_NULL_ID), SUCCESS);
  ASSERT_EQ(mdlLevel_create(&i, nullptr, u"I", LEVEL_NULL_ID), SUCCESS);
  setup_.textOnOneLevel = c.oneLevel;
  setup_.textLayer = c.textLayer ? "T" : "";
  setup_.boldTextLevel = c.boldLevel ? "B" : "";
  setup_.italicTextLevel = c.italicLevel ? "I" : "";
  setup_.textLevelId = t;
  setup_.boldTextLevelId = b;
  setup_.italicTextLevelId = i;
  // When no named level applies, the test expects the default level, taken here as the active one.
  LevelID expected = LEVEL_DEFAULT_LEVEL_ID;
  if (c.expected) {
    ASSERT_EQ(mdlLevel_getIdFromName(&expected, nullptr, LEVEL_NULL_ID, c.expected), SUCCESS);
  }
  // Bold is checked before italic. With text on one level, the text layer serves every style, and
  // without its name the active level is used.
  EXPECT_EQ(CZQUtiMStation::GetTextLevel(c.bold, c.italic), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextLevelTest, ::testing::ValuesIn(kLevelCases));

// ---- fonts ----

TEST(FullBitstreamFontNameTest, MapsShortNamesIgnoringCase) {
  // Short names map to full names regardless of case; the 300-character name has no mapping and is
  // returned unchanged.
  EXPECT_EQ(CZQUtiMStation::FullBitstreamFontName("swis721 bdcnoul bt"),
            "Swiss 721 Bold Condensed Outline BT");
  EXPECT_EQ(CZQUtiMStation::FullBitstreamFontName("Dutch801 Rm BT"), "Dutch 801 Roman BT");
  const std::string longName(300, 'F');
  EXPECT_EQ(CZQUtiMStation::FullBitstreamFontName(longName), longName);
}

TEST_F(WriterTest, CellFontNumberFromTheMapOrByName) {
  CGrdCell cell = TextCell(u"x");
  cell.EditLook().Font().name = "Swis721 BT";
  Int32 number = -5;
  // The call returns 0 when the number is found by the font's name, and 1 when the font map or the
  // active-font fallback decides.
  EXPECT_EQ(CZQUtiMStation::GetCellFontNumber(number, cell), 0);
  EXPECT_EQ(number, 107);  // found under its full name

  setup_.useFontOpt = 0;
  // With useFontOpt 0 the font map is consulted. Its Regular entry for this font names a TrueType
  // font, number 105 in the test table.
  setup_.fontMap.AddFont("Swis721 BT", false, false);
  setup_.fontMap.SetMapping("Swis721 BT", "Regular", "(TrueType) Verdana");
  EXPECT_EQ(CZQUtiMStation::GetCellFontNumber(number, cell), 1);
  EXPECT_EQ(number, 105);

  plat::cad::SetActiveFontNumber(3);
  cell.EditLook().Font().bold = 1;  // no "Bold" entry: the active font
  EXPECT_EQ(CZQUtiMStation::GetCellFontNumber(number, cell), 1);
  EXPECT_EQ(number, 3);
}

// ---- shift ----

TEST_F(WriterTest, ShiftCharacterMovesTheText) {
  // The shift settings are read from the options registry's main section; the shift distance is
  // ShiftPoints times the scale factor.
  SetOptionsRegistryRoot();
  CRegistry::SetInt(kMainSection, "HasShiftChar", 1);
  CRegistry::SetString(kMainSection, "ShiftChar", " #");
  CRegistry::SetString(kMainSection, "ShiftPoints", "2");
  const double shift = 2 * setup_.GetScaleFactor();
  CGrdCell plain = TextCell(u"ab");
  CGrdCell marked = TextCell(u"a#");
  CGrdCell rotated = TextCell(u"a#");
  rotated.SetOrientation(xlUpward);
  CGrdCell rotatedPlain = TextCell(u"ab");
  rotatedPlain.SetOrientation(xlUpward);
  for (const CGrdCell* cell : {&plain, &marked, &rotated, &rotatedPlain})
    ASSERT_EQ(CZQUtiMStation::DrawGrdCellText(*cell, cell_.get()), 1);
  const auto& c = cell_->components;
  // The marked text moves down by the shift, not sideways; the upward marked text moves along +x
  // instead, each compared with the same text without the mark.
  EXPECT_NEAR(c[1]->el.origin.y, c[0]->el.origin.y - shift, 1e-9);
  EXPECT_NEAR(c[1]->el.origin.x, c[0]->el.origin.x, 1e-9);
  EXPECT_NEAR(c[2]->el.origin.x, c[3]->el.origin.x + shift, 1e-9);
}

// While the table writer holds the main section open, each text still reads
// the shift setting afresh: a change between two texts counts.
TEST_F(WriterTest, HeldSectionReadsTheShiftSettingPerText) {
  SetOptionsRegistryRoot();
  CRegistry::SetString(kMainSection, "ShiftChar", "#");
  CRegistry::SetString(kMainSection, "ShiftPoints", "2");
  const double shift = 2 * setup_.GetScaleFactor();
  const CGrdCell marked = TextCell(u"a#");
  {
    HeldMainSection held;
    // HasShiftChar is 0, 1, 0 inside the held scope and 1 after it, so the second and fourth texts
    // are shifted and the first and third are not.
    for (int hasShift : {0, 1, 0}) {
      CRegistry::SetInt(kMainSection, "HasShiftChar", hasShift);
      ASSERT_EQ(CZQUtiMStation::DrawGrdCellText(marked, cell_.get()), 1);
    }
  }
  CRegistry::SetInt(kMainSection, "HasShiftChar", 1);
  ASSERT_EQ(CZQUtiMStation::DrawGrdCellText(marked, cell_.get()), 1);
  const auto& c = cell_->components;
  ASSERT_EQ(c.size(), 4u);
  EXPECT_NEAR(c[1]->el.origin.y, c[0]->el.origin.y - shift, 1e-9);
  EXPECT_NEAR(c[2]->el.origin.y, c[0]->el.origin.y, 1e-9);
  EXPECT_NEAR(c[3]->el.origin.y, c[1]->el.origin.y, 1e-9);
}

// ---- runs ----

TEST_F(WriterTest, FractionRunsAreRaisedAndLoweredAtReducedSize) {
  CGrdCell cell = TextCell(u"2 1/2");  // left top: offset -0.2 x height
  cell.SetVerticalAlignment(xlTop);
  TextParamWide templ{};
  // SplitFractions turns "2 1/2" into three runs: the plain part, a numerator and a denominator.
  ASSERT_EQ(cell.EditRuns().SplitFractions(u"2 1/2", templ), 1);
  ASSERT_EQ(CZQUtiMStation::DrawGrdCellText(cell, cell_.get()), 1);
  const MSElementDescr& node = *cell_->components.at(0);
  ASSERT_EQ(node.el.type, TEXT_NODE_ELM);
  ASSERT_EQ(node.components.size(), 3u);
  const MSElement& plain = node.components[0]->el;
  const MSElement& numerator = node.components[1]->el;
  const MSElement& denominator = node.components[2]->el;
  const double originY = -53;
  EXPECT_NEAR(plain.origin.y, originY, 1e-9);
  // Runs are 0.66 of the height 10, which is 6.6. The numerator rises by half of that, 3.3, and
  // the denominator drops by 0.27 x 10 = 2.7. Both also take the -2 of the left-top offset, while
  // the plain run stays at -53.
  EXPECT_NEAR(numerator.origin.y, originY + 0.5 * 0.66 * 10 - 2, 1e-9);
  EXPECT_NEAR(denominator.origin.y, originY - 0.27 * 10 - 2, 1e-9);
  EXPECT_NEAR(numerator.textHeight, 6.6, 1e-9);
  EXPECT_NEAR(denominator.textWidth, 6.6, 1e-9);
  EXPECT_NEAR(plain.textHeight, 10, 1e-9);
  // Only the bits under the mask 0x4E are compared.
  EXPECT_EQ(numerator.textParams.exFlags & 0x4E, kRunNumerator | 0x8 | 0x40);
  EXPECT_EQ(numerator.textParams.just, TXTJUST_LT);
  // Each run starts after the one before it.
  EXPECT_GT(numerator.origin.x, plain.origin.x);
  EXPECT_GT(denominator.origin.x, numerator.origin.x);
}

TEST_F(WriterTest, RunNodeTooWideFallsBackToPlainText) {
  // Width 8 leaves only 5 for the fraction node; since it does not fit, the cell is written as one
  // plain text element carrying the mark.
  CGrdCell cell = TextCell(u"1/2", 0, 0, 8, 30);
  TextParamWide templ{};
  ASSERT_EQ(cell.EditRuns().SplitFractions(u"1/2", templ), 1);
  ASSERT_EQ(CZQUtiMStation::DrawGrdCellText(cell, cell_.get()), 1);
  EXPECT_EQ(cell_->components.at(0)->el.type, TEXT_ELM);
  EXPECT_EQ(cell_->components.at(0)->el.text, u"\uFEFF1/2");
}

struct RunJustCase {
  const char* name;
  std::int32_t horizontal;
};

const RunJustCase kRunJustCases[] = {{"centre", xlCenter}, {"right", xlRight}};

class RunNodeJustTest : public WriterTest, public ::testing::WithParamInterface<RunJustCase> {};

// Later runs follow the first; a centred or right-justified node starts far
// enough left that they stay inside the cell.
TEST_P(RunNodeJustTest, LaterRunsStayInsideTheCell) {
  CGrdCell cell = TextCell(u"Total 3/4", 0, 0, 200, 30);
  cell.SetHorizontalAlignment(GetParam().horizontal);
  TextParamWide templ{};
  ASSERT_EQ(cell.EditRuns().SplitFractions(u"Total 3/4", templ), 1);
  ASSERT_EQ(CZQUtiMStation::DrawGrdCellText(cell, cell_.get()), 1);
  const MSElementDescr& node = *cell_->components.at(0);
  ASSERT_EQ(node.el.type, TEXT_NODE_ELM);
  DPoint3d shape[5];
  // The node outline must stay inside the cell: the test compares shape[0].x with the left edge 0
  // and shape[1].x with 200 - 3, the right edge less the margin.
  ASSERT_EQ(mdlTextNode_extractShape(shape, nullptr, &node, 0), SUCCESS);
  EXPECT_LE(shape[1].x, 200 - 3 + 1e-9);
  EXPECT_GE(shape[0].x, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunNodeJustTest, ::testing::ValuesIn(kRunJustCases));

}  // namespace
