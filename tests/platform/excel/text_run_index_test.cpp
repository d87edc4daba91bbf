// The character index of a rich text: runs found by UTF-16 unit, across
// characters of one to four bytes, empty runs and units past the text.
#include "platform/excel/text_run_index.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::xl::RichText;
using plat::xl::TextRun;
using plat::xl::TextRunIndex;

// A rich text whose runs are the given pieces, in order.
RichText Runs(const std::vector<const char*>& pieces) {
  RichText rich;
  for (const char* piece : pieces) {
    rich.runs.push_back(TextRun{static_cast<std::uint32_t>(rich.text.size()), {}});
    rich.text += piece;
  }
  return rich;
}

std::vector<std::size_t> RunsOver(const TextRunIndex& index, std::size_t from, std::size_t to) {
  std::vector<std::size_t> found;
  index.ForRunsOver(from, to, [&](std::size_t run) { found.push_back(run); });
  return found;
}

TEST(TextRunIndexTest, FindsTheRunsHoldingUtf16Units) {
  struct Case {
    std::vector<const char*> pieces;
    std::size_t from, to;
    std::vector<std::size_t> runs;
  };
  const Case cases[] = {
      {{"H", "2", "O"}, 1, 2, {1}},
      {{"H", "2", "O"}, 0, 3, {0, 1, 2}},
      // 7, 2 and 2 units from 8, 4 and 6 bytes.
      {{"Zürich ", "€ ", "東京"}, 6, 7, {0}},
      {{"Zürich ", "€ ", "東京"}, 7, 8, {1}},
      {{"Zürich ", "€ ", "東京"}, 8, 10, {1, 2}},
      {{"Zürich ", "€ ", "東京"}, 10, SIZE_MAX, {2}},
      {{"Zürich ", "€ ", "東京"}, 11, 12, {}},
      // A character beyond the first plane is two units.
      {{"a", "😀", "b"}, 2, 3, {1}},
      {{"a", "😀", "b"}, 3, 4, {2}},
      // An empty run holds no unit, inside or at the end.
      {{"ab", "", "cd"}, 1, 3, {0, 2}},
      {{"ab", "", "cd"}, 2, 3, {2}},
      {{"ab", "cd", ""}, 3, 4, {1}},
      {{"ab", "cd"}, 2, 2, {}},
  };
  for (const Case& c : cases) {
    const TextRunIndex index(Runs(c.pieces));
    EXPECT_EQ(RunsOver(index, c.from, c.to), c.runs) << c.pieces.front() << " [" << c.from << ", " << c.to << ")";
  }
}

TEST(TextRunIndexTest, HoldsTheTextInUtf16Units) {
  EXPECT_EQ(TextRunIndex(Runs({"Zürich ", "€ ", "😀"})).Text(), u"Zürich € 😀");
  const TextRunIndex plain(RichText{"plain", {}});
  EXPECT_EQ(plain.Text(), u"plain");
  EXPECT_TRUE(RunsOver(plain, 0, 5).empty());
}

// A run followed by one beginning before it holds nothing; the text is still
// whole and read once.
TEST(TextRunIndexTest, ARunEndingBeforeItBeginsIsEmpty) {
  RichText rich{"abcdef", {TextRun{0, {}}, TextRun{4, {}}, TextRun{2, {}}}};
  const TextRunIndex index(rich);
  EXPECT_EQ(index.Text(), u"abcdef");
  EXPECT_EQ(RunsOver(index, 0, 6), (std::vector<std::size_t>{0, 2}));
}

}  // namespace
