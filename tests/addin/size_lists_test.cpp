// The size list texts of the options and the checks of the size dialogs.
#include "addin/size_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/drawing_scales.h"

namespace {

// Each text is ';'-separated entries of points:height*width; an entry with no ':' or with ':'
// first is dropped, and width takes everything after the first '*', so "a*b*c" gives height "a"
// and width "b*c".
TEST(FontSizesTest, ReadAndWrittenBack) {
  const struct {
    const char* text;
    std::vector<FontSizeEntry> entries;
    const char* written;
  } cases[] = {
      {"10:2.5*1.8;12:3", {{"10", "2.5", "1.8"}, {"12", "3", ""}}, "10:2.5*1.8;12:3*"},
      {"abc;:5*1;;14:4*", {{"14", "4", ""}}, "14:4*"},  // no ":" or ":" first: skipped
      {"8:a*b*c", {{"8", "a", "b*c"}}, "8:a*b*c"},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<FontSizeEntry> entries = ParseFontSizes(c.text);
    ASSERT_EQ(entries.size(), c.entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].points, c.entries[i].points);
      EXPECT_EQ(entries[i].height, c.entries[i].height);
      EXPECT_EQ(entries[i].width, c.entries[i].width);
    }
    // Writing always puts '*' after the height, even for an empty width, so "12:3" comes back as
    // "12:3*". Only the empty text writes back unchanged in every case.
    EXPECT_EQ(FormatFontSizes(entries), c.written);
  }
}

TEST(SizeListTest, SplitSkipsEmptyFieldsAndJoinAddsNoTrailingSeparator) {
  // Leading, doubled and trailing ';' give empty fields, and all of them are dropped, so only two
  // sizes come back.
  EXPECT_EQ(SplitSizeList(";12;;7.5;"), (std::vector<std::string>{"12", "7.5"}));
  EXPECT_EQ(JoinSizeList({"12", "7.5"}), "12;7.5");
  EXPECT_EQ(JoinSizeList({}), "");
}

TEST(SizeListTest, FontSizeChoices) {
  // The choices are fixed, ascending whole point sizes, sixteen in all.
  EXPECT_EQ(FontSizeChoices(), (std::vector<int>{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}));
}

// What each check lets into a list: a text that reads back as the same
// field, and nothing else.
TEST(SizeListTest, ChecksOfTypedSizes) {
  // The cases show each check refusing exactly the separators that would split its field on
  // rereading: ';' for every list, and '*' also for heights and widths. Only a width may be empty.
  // The point check is stricter: "11.5" passes but "0.5", "-3" and "1e2" do not.
  const struct {
    const char* text;
    bool point;
    bool listed;
    bool height;
    bool width;
  } cases[] = {
      {"12", true, true, true, true},     {"1", true, true, true, true},
      {"11.5", true, true, true, true},   {"1.5.2", false, true, true, true},
      {"0.5", false, true, true, true},   {".", false, true, true, true},
      {"", false, false, false, true},    {"-3", false, true, true, true},
      {"1e2", false, true, true, true},   {"2;3", false, false, false, false},
      {"2*3", false, true, false, false}, {"abc", false, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsValidPointSize(c.text), c.point);
    EXPECT_EQ(IsValidListedSize(c.text), c.listed);
    EXPECT_EQ(IsValidTextHeight(c.text), c.height);
    EXPECT_EQ(IsValidTextWidth(c.text), c.width);
  }
}

TEST(SizeListTest, FontSizesStayInAscendingOrder) {
  const std::vector<std::string> points = {"10", "12", "12.0000001", "20"};
  // The position is the first entry that is more than 1e-6 above the new size. For 12, neither
  // "12" nor "12.0000001" (1e-7 above) counts, so the answer is 3; for 72, no entry is above it,
  // so the answer is the end.
  EXPECT_EQ(FontSizeInsertPosition(points, 11), 1u);
  EXPECT_EQ(FontSizeInsertPosition(points, 12), 3u);  // within 1e-6 is not "above"
  EXPECT_EQ(FontSizeInsertPosition(points, 8), 0u);
  EXPECT_EQ(FontSizeInsertPosition(points, 72), 4u);
}

TEST(DrawingScaleTableTest, TheScalesExactly) {
  const struct {
    const char* name;
    double factor;
  } expected[] = {
      {"Custom", 0},  {"1:1", 1},     {"1:2", 2},      {"1:4", 4},       {"1:8", 8},     {"1:10", 10},
      {"1:16", 16},   {"1:20", 20},   {"1:30", 30},    {"1:40", 40},     {"1:50", 50},   {"1:100", 100},
      {"2:1", 0.5},   {"4:1", 0.25},  {"8:1", 0.125},  {"10:1", 0.1},    {"100:1", 0.01},
      {"1/128\" = 1'0\"", 1536},     {"1/64\" = 1'0\"", 768}, {"1/32\" = 1'0\"", 384},
      {"1/16\" = 1'0\"", 192},       {"3/32\" = 1'0\"", 128}, {"1/8\" = 1'0\"", 96},
      {"3/16\" = 1'0\"", 64},        {"1/4\" = 1'0\"", 48},   {"3/8\" = 1'0\"", 32},
      {"1/2\" = 1'0\"", 24},         {"3/4\" = 1'0\"", 16},   {"1\" = 1'0\"", 12},
      {"3\" = 1'0\"", 4},            {"6\" = 1'0\"", 2},      {"1'0\" = 1'0\"", 1},
  };
  // The expected list must match the table's declared count, so a scale added on only one side
  // fails to compile.
  static_assert(std::size(expected) == kDrawingScaleCount);
  for (std::size_t i = 0; i < kDrawingScaleCount; ++i) {
    EXPECT_STREQ(DrawingScaleTable[i].name, expected[i].name) << i;
    EXPECT_EQ(DrawingScaleTable[i].factor, expected[i].factor) << i;
  }
  // One more entry past the count has an empty name. It ends the table. The factors above are
  // drawing units per real unit: "1:20" gives 20, "2:1" gives 0.5, and 1/128" per foot gives 12 ×
  // 128 = 1536.
  EXPECT_STREQ(DrawingScaleTable[kDrawingScaleCount].name, "");
}

}  // namespace
