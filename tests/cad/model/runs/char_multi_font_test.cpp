/*
 * Tests how CCharMultiFont turns a cell's text into formatted runs. With a run list, the
 * colon-separated entries hold pipe-separated font, bold, italic, script and end tokens. Without
 * one, the text is split into plain, numerator and denominator runs around stacked fractions. The
 * parameterised tables drive BuildRuns and SplitFractions and check each run's end, text slice,
 * style flags, justification and fraction bits. Further tests cover copies, shifting run ends
 * without overflow, and how SetRunFont picks a font from the current setup's font map, from the
 * name, or from the active font.
 */
#include "cad/model/runs/char_multi_font.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "cad/model/options/gridora_setup.h"
#include "platform/cad/levels.h"
#include "tests/support/machine_fixture.h"

namespace {

// Makes a case name usable as a gtest parameter name, which allows only letters, digits and
// underscores; for example, one-char becomes one_char. The unsigned char cast keeps isalnum
// defined for bytes above 127.
std::string Name(std::string text) {
  for (char& ch : text)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return text;
}

// One expected run: its end index, the slice of text it covers and its style bits. The defaults
// describe a plain run.
struct ExpectedRun {
  std::int32_t end;
  std::u16string text;
  bool bold = false;
  bool italic = false;
  UInt16 scriptFlag = 0;  // TEXT_FLAG_SUBSCRIPT / TEXT_FLAG_SUPERSCRIPT
};

struct RunListCase {
  const char* name;
  std::string runList;
  std::u16string text;
  std::vector<ExpectedRun> runs;
};

// Text longer than one run can hold, used by the case that checks truncation to 518 units.
const std::u16string k600(600, u'x');

const RunListCase kRunListCases[] = {
    {"two runs of three letters", "Arial|b0|i0|s0|2:Arial|b0|i0|s0|5", u"abcdef",
     {{2, u"abc"}, {5, u"def"}}},
    {"sender example with superscript", "Arial|b1|i0|s0|2:Arial|b1|i0|s2|4", u"abcde",
     {{2, u"abc", true}, {4, u"de", true, false, TEXT_FLAG_SUPERSCRIPT}}},
    {"upper-case bold and italic count", "Arial|B1|I1|s1|1", u"ab",
     {{1, u"ab", true, true, TEXT_FLAG_SUBSCRIPT}}},
    {"upper-case script does not count", "Arial|b0|i0|S2|1", u"ab", {{1, u"ab"}}},
    {"other bold tokens are not bold", "Arial|bold|x|s3|1", u"ab", {{1, u"ab"}}},
    {"end before the start adds no run", "Arial|b0|i0|s0|3:Arial|b0|i0|s0|1:Arial|b0|i0|s0|5",
     u"abcdef", {{3, u"abcd"}, {5, u"ef"}}},
    {"missing end covers one character at the start", "Arial|b1", u"abc", {{0, u"a", true}}},
    {"missing end later adds nothing", "Arial|b0|i0|s0|1:Arial|b1", u"abc", {{1, u"ab"}}},
    {"empty tokens are skipped", "::Arial||b1|i0|s0|1::", u"ab", {{1, u"ab", true}}},
    {"no tokens at all is invalid", "|||", u"ab", {}},
    // Empty tokens do not count: the first counted token is the font name.
    {"empty first token shifts the meanings", "|b1|i1|s0|1", u"ab", {{0, u"a"}}},
    {"negative end is invalid", "Arial|b0|i0|s0|-2", u"ab", {}},
    {"end past the text reads only the text", "Arial|b0|i0|s0|40", u"abc", {{40, u"abc"}}},
    {"run starting past the text is empty", "Arial|b0|i0|s0|9:Arial|b0|i0|s0|12", u"abc",
     {{9, u"abc"}, {12, u""}}},
    {"600-unit run keeps 518 and the next starts after it",
     "Arial|b0|i0|s0|599:Arial|b0|i1|s0|601", k600 + u"yz",
     {{599, std::u16string(518, u'x')}, {601, u"yz", false, true}}},
    {"end with trailing letters reads its digits", "Arial|b0|i0|s0|2px", u"abc", {{2, u"abc"}}},
    {"end beyond 32 bits is held, and nothing follows it",
     "Arial|b0|i0|s0|99999999999999999999:Arial|b0|i0|s0|2147483647", u"abc",
     {{2147483647, u"abc"}}},
    {"end far below zero is invalid", "Arial|b0|i0|s0|-99999999999999999999", u"abc", {}},
    {"text stops at its terminator", "Arial|b0|i0|s0|5", std::u16string(u"ab\0cd", 5),
     {{5, u"ab"}}},
};

// Run-list parsing sets each run's font, which reads the machine's fonts and active parameters, so
// these cases use the machine fixture.
class RunListTest : public gridora::testing::MachineTest,
                    public ::testing::WithParamInterface<RunListCase> {};

TEST_P(RunListTest, BuildsTheRunsOfTheList) {
  const RunListCase& c = GetParam();
  CCharMultiFont font;
  // BuildRuns returns 1 for any non-empty text with a list, even when the list yields no runs, so
  // only the run count shows that a list was rejected.
  EXPECT_EQ(font.BuildRuns(c.runList, c.text), 1);
  ASSERT_EQ(font.GetSize(), static_cast<int>(c.runs.size()));
  for (int i = 0; i < font.GetSize(); ++i) {
    const CCharFont& run = font[i];
    const ExpectedRun& want = c.runs[static_cast<std::size_t>(i)];
    SCOPED_TRACE(i);
    EXPECT_EQ(run.endIndex, want.end);
    EXPECT_EQ(std::u16string(run.GetText()), want.text);
    EXPECT_EQ((run.params.exFlags & TEXT_EXFLAG_BOLD) != 0, want.bold);
    EXPECT_EQ((run.params.flags & TEXT_FLAG_ITALIC) != 0, want.italic);
    EXPECT_EQ(run.params.flags & (TEXT_FLAG_SUBSCRIPT | TEXT_FLAG_SUPERSCRIPT), want.scriptFlag);
    EXPECT_EQ(run.params.just, want.scriptFlag != 0 ? kRunScriptJust : 0);
    EXPECT_EQ(run.GetFractionBits(), kRunPlain);
    // A run never holds more than the writer's buffer takes.
    EXPECT_LE(run.GetText().size(), kMaxRunTextUnits);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RunListTest, ::testing::ValuesIn(kRunListCases),
                         [](const auto& paramInfo) { return Name(paramInfo.param.name); });

struct FractionCase {
  const char* name;
  std::u16string text;
  int result;
  // Pairs of fraction bits and text.
  std::vector<std::pair<UInt32, std::u16string>> runs;
};

// A fraction is digits, a slash and digits with nothing attached. Blanks at the text's ends are
// trimmed away, and a double quote after the denominator stays as plain text. Any other shape
// fails the whole text, giving 0 and no runs.
const FractionCase kFractionCases[] = {
    {"mixed number with unit", u"1 1/2 in", 1,
     {{kRunPlain, u"1 "}, {kRunNumerator, u"1"}, {kRunDenominator, u"2"}, {kRunPlain, u" in"}}},
    {"inches keep their double quote", u"3/4\"", 1,
     {{kRunNumerator, u"3"}, {kRunDenominator, u"4"}, {kRunPlain, u"\""}}},
    {"surrounding blanks do not matter", u"  1/2  ", 1,
     {{kRunNumerator, u"1"}, {kRunDenominator, u"2"}}},
    {"two fractions", u"1/2 and 3/8", 1,
     {{kRunNumerator, u"1"},
      {kRunDenominator, u"2"},
      {kRunPlain, u" and "},
      {kRunNumerator, u"3"},
      {kRunDenominator, u"8"}}},
    {"letters around the slash", u"a/b", 0, {}},
    {"two slashes", u"1//2", 0, {}},
    {"nothing after the slash", u"1/", 0, {}},
    {"digits then a bare slash", u"12/", 0, {}},
    {"slash first", u"/12", 0, {}},
    {"quote after the slash", u"1/\"", 0, {}},
    {"no slash", u"1 2 3", 0, {}},
    {"empty text", u"", 0, {}},
    // Only the first 519 units are looked at.
    {"fraction past the first 519 units", std::u16string(519, u'a') + u" 1/2", 0, {}},
};

class FractionTest : public ::testing::TestWithParam<FractionCase> {};

TEST_P(FractionTest, SplitsStackedFractions) {
  const FractionCase& c = GetParam();
  TextParamWide templ{};
  templ.font = 7;
  // Every run should copy the template's font and its other bits, such as bold, while its fraction
  // bits are replaced by the run's own.
  templ.exFlags = TEXT_EXFLAG_BOLD | kRunDenominator;  // the template's own fraction bits go
  CCharMultiFont font;
  EXPECT_EQ(font.SplitFractions(c.text, templ), c.result);
  ASSERT_EQ(font.GetSize(), static_cast<int>(c.runs.size()));
  for (int i = 0; i < font.GetSize(); ++i) {
    SCOPED_TRACE(i);
    // Split runs carry no end position; -1 marks that.
    EXPECT_EQ(font[i].endIndex, -1);
    EXPECT_EQ(font[i].GetFractionBits(), c.runs[static_cast<std::size_t>(i)].first);
    EXPECT_EQ(std::u16string(font[i].GetText()), c.runs[static_cast<std::size_t>(i)].second);
    EXPECT_EQ(font[i].params.font, 7);
    EXPECT_NE(font[i].params.exFlags & TEXT_EXFLAG_BOLD, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FractionTest, ::testing::ValuesIn(kFractionCases),
                         [](const auto& paramInfo) { return Name(paramInfo.param.name); });

// With an empty list, BuildRuns falls back to fraction splitting with default parameters, so the
// four runs of 1 1/2 in compare equal to a default TextParamWide. Text without a fraction returns
// 0 and leaves the font empty.
TEST(BuildRunsTest, WithoutARunListSplitsFractions) {
  CCharMultiFont font;
  EXPECT_EQ(font.BuildRuns("", u"1 1/2 in"), 1);
  ASSERT_EQ(font.GetSize(), 4);
  EXPECT_EQ(font[0].params, (TextParamWide{}));
  CCharMultiFont plain;
  EXPECT_EQ(plain.BuildRuns("", u"no fraction"), 0);
  EXPECT_TRUE(plain.IsEmpty());
}

// Text that is empty, or whose first unit is the terminator, yields 0 and no runs even with a
// valid list.
TEST(BuildRunsTest, EmptyTextMakesNoRuns) {
  CCharMultiFont font;
  EXPECT_EQ(font.BuildRuns("Arial|b0|i0|s0|0", u""), 0);
  EXPECT_EQ(font.BuildRuns("Arial|b0|i0|s0|0", std::u16string_view(u"\0x", 2)), 0);
  EXPECT_TRUE(font.IsEmpty());
}

// The copy compares equal and holds its own second run, the slice cd from index 2 to 3.
TEST(BuildRunsTest, CopiesCarryEveryRun) {
  CCharMultiFont font;
  font.BuildRuns("Arial|b1|i0|s0|1:Arial|b0|i1|s2|3", u"abcd");
  const CCharMultiFont copy = font;
  EXPECT_EQ(copy, font);
  ASSERT_EQ(copy.GetSize(), 2);
  EXPECT_EQ(std::u16string(copy[1].GetText()), u"cd");
}

// Runs ending after position 2 move by 100: 5 becomes 105, while 2 is not after 2 and stays.
// 2147483600 + 100 would pass the 32-bit limit, so it stops at 2147483647.
TEST(ShiftRunEndsTest, ShiftsRunsEndingAfterThePositionWithoutWrapping) {
  CCharMultiFont font;
  for (std::int32_t end : {2, 5, 2147483600}) {
    CCharFont run;
    run.endIndex = end;
    font.AddRun(run);
  }
  EXPECT_EQ(font.ShiftRunEnds(2, 100), 3);
  EXPECT_EQ(font[0].endIndex, 2);
  EXPECT_EQ(font[1].endIndex, 105);
  EXPECT_EQ(font[2].endIndex, 2147483647);
}

// Run fonts read the current setup: through its font map (UseFontOpt 0), by
// name in the design file (otherwise), and the active font as the fallback.
class RunFontTest : public gridora::testing::MachineTest {
 protected:
  // Makes font 3 active so that a fallback to the active font shows up in the results.
  void SetUp() override {
    MachineTest::SetUp();
    const UInt32 active = 3;
    ASSERT_EQ(mdlParams_setActive(&active, ACTIVEPARAM_FONT), SUCCESS);
  }
  void TearDown() override {
    SetCurrentSetup(nullptr);
    MachineTest::TearDown();
  }
  // Starts the block at -99 so that a call which set no font would show, then returns whatever
  // SetRunFont chose.
  static Int32 FontOf(const std::string& name, bool bold, bool italic) {
    TextParamWide block{};
    block.font = -99;
    CCharFont::SetRunFont(block, name, bold, italic);
    return block.font;
  }
};

// With no setup, the name is looked up directly, and arial resolves to 100. An unknown name falls
// back to the active font 3.
TEST_F(RunFontTest, WithoutACurrentSetupFindsTheFontByName) {
  ASSERT_EQ(GetCurrentSetup(), nullptr);
  EXPECT_EQ(FontOf("arial", false, false), 100);
  EXPECT_EQ(FontOf("No Such Font", true, false), 3);
}

// Under UseFontOpt 0 only the map decides: bold Arial maps to font 2. Regular Arial is not in the
// map, so it gets the active font 3 instead of the 100 that a lookup by name gives.
TEST_F(RunFontTest, FontMapDecidesUnderUseFontOptZero) {
  GridoraSetup setup;
  setup.useFontOpt = 0;
  setup.fontMap.AddFont("Arial", true, false);
  setup.fontMap[setup.fontMap.Find("Arial", kStyleBold)].SetMsFont("FANCY", 2, kFontKindDgn);
  SetCurrentSetup(&setup);
  EXPECT_EQ(FontOf("Arial", true, false), 2);
  // Regular Arial is not in the map: the active font.
  EXPECT_EQ(FontOf("Arial", false, false), 3);
}

// Parsing a run description sets the run's font from its first token, here Times New Roman as 101.
TEST_F(RunFontTest, ParsedRunTakesItsFont) {
  CCharFont run;
  ASSERT_EQ(run.ParseRunDescription("Times New Roman|b1|i0|s0|1", 0, u"ab"), 1);
  EXPECT_EQ(run.params.font, 101);
}

}  // namespace
