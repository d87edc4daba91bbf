// The run font: its key, what splits runs and what a new run takes over.
#include "addin/char_font.h"

#include <gtest/gtest.h>

namespace {

// Builds a run font; the end index defaults to -1, the value a new run has.
CCharFont Font(const char* name, BYTE bold, BYTE italic, std::int32_t script, std::int32_t end = -1) {
  CCharFont font;
  font.name = name;
  font.bold = bold;
  font.italic = italic;
  font.script = script;
  font.endIndex = end;
  return font;
}

// The key joins name, the b, i and s values and the end index with '|'.
TEST(CharFontTest, KeyDescribesTheRun) {
  EXPECT_EQ(Font("Arial", 1, 0, 2, 4).GetKey(), "Arial|b1|i0|s2|4");
  EXPECT_EQ(CCharFont().GetKey(), "|b0|i0|s0|-1");  // a new run: nothing read yet
}

// Names compare without case and the end index is ignored when deciding whether two fonts make one
// run.
TEST(CharFontTest, RunsSplitOnNameBoldItalicOrScriptOnly) {
  const CCharFont base = Font("Arial", 1, 0, 0, 3);
  struct Case {
    const char* name;
    CCharFont other;
    bool same;
  };
  const Case cases[] = {
      {"name in another case, another end", Font("ARIAL", 1, 0, 0, 9), true},
      {"another name", Font("Arial Black", 1, 0, 0, 3), false},
      {"not bold", Font("Arial", 0, 0, 0, 3), false},
      {"italic", Font("Arial", 1, 1, 0, 3), false},
      {"subscript", Font("Arial", 1, 0, 1, 3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(base.Compare(c.other), c.same) << c.name;
}

TEST(CharFontTest, AssignKeepsTheEndAndResetStartsOver) {
  CCharFont run = Font("Arial", 0, 0, 0, 5);
  // Assign takes name, bold, italic and script from the other font but keeps this run's end, 5
  // rather than 0.
  run.Assign(Font("Times", 1, 1, 2, 0));
  EXPECT_EQ(run.GetKey(), "Times|b1|i1|s2|5");
  run.Reset();
  EXPECT_EQ(run.GetKey(), CCharFont().GetKey());
}

}  // namespace
