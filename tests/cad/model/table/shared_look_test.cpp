#include "cad/model/table/shared_look.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cad/model/table/grd_cell.h"

namespace {

// One change to a cell's look, through each way a writer changes one.
struct LookChange {
  const char* name;
  void (*apply)(CGrdCell& cell);
};

CGrdBorder DoubleBorder() {
  CGrdBorder border;
  border.lineStyle = xlDouble;
  border.UpdateDgnStyle();
  return border;
}

const LookChange kChanges[] = {
    {"top border", [](CGrdCell& c) { c.EditLook().Borders()[kBorderTop] = DoubleBorder(); }},
    {"border priority", [](CGrdCell& c) { c.EditLook().Borders()[kBorderLeft].priority = 1; }},
    {"bottom edge drawn", [](CGrdCell& c) { c.EditLook().Borders().drawBottomEdge = 1; }},
    {"font name", [](CGrdCell& c) { c.EditLook().Font().name = "Courier New"; }},
    {"font size", [](CGrdCell& c) { c.EditLook().Font().size = 12000; }},
    {"bold", [](CGrdCell& c) { c.EditLook().Font().bold = 1; }},
    {"fill", [](CGrdCell& c) { c.EditLook().Interior().SetColor(6, 0xCCFFFF); }},
    {"hatch", [](CGrdCell& c) { c.EditLook().Interior().SetHatchPattern(xlPatternGrid, 0xFF); }},
    {"orientation", [](CGrdCell& c) { c.SetOrientation(xlUpward); }},
    {"wrap", [](CGrdCell& c) { c.SetWrapText(1); }},
    {"horizontal alignment", [](CGrdCell& c) { c.SetHorizontalAlignment(xlCenter); }},
    {"indent", [](CGrdCell& c) { c.SetIndentLevel(3); }},
    {"vertical alignment", [](CGrdCell& c) { c.SetVerticalAlignment(xlTop); }},
};

// A look other than the default, so that changes start from a shared one.
CGrdCell StyledCell() {
  CGrdCell cell;
  cell.SetAddress("$B$2");
  cell.SetText(u"12.5");
  CGrdCell::LookEdit look = cell.EditLook();
  for (int i = 0; i < kBorderCount; ++i) look.Borders()[i].UpdateDgnStyle();
  look.Font().size = 9000;
  return cell;
}

TEST(SharedLookTest, AChangeThroughOneCellNeverShowsInAnother) {
  for (const LookChange& change : kChanges) {
    SCOPED_TRACE(change.name);
    const CGrdCell original = StyledCell();
    CGrdCell changed = original;
    CGrdCell untouched = original;
    ASSERT_TRUE(changed.SharesLookWith(original));
    change.apply(changed);
    EXPECT_FALSE(changed.SharesLookWith(original));
    EXPECT_FALSE(SameLook(changed.GetLook(), original.GetLook()));
    // The cells that shared the old look still read it, whole.
    EXPECT_TRUE(untouched.SharesLookWith(original));
    EXPECT_EQ(untouched, StyledCell());
    EXPECT_EQ(changed.GetBareText(), u"12.5");
  }
}

TEST(SharedLookTest, CellsThatLookTheSameShareOneCopy) {
  for (const LookChange& change : kChanges) {
    SCOPED_TRACE(change.name);
    CGrdCell first = StyledCell();
    CGrdCell second = StyledCell();
    EXPECT_TRUE(first.SharesLookWith(second));
    change.apply(first);
    change.apply(second);
    EXPECT_TRUE(first.SharesLookWith(second));
    // Reading a look through a cell that may be changed leaves it shared.
    const CGrdBorders& borders = first.GetBorders();
    EXPECT_EQ(&borders, &second.GetBorders());
  }
}

TEST(SharedLookTest, ALookChangedBackIsSharedAgain) {
  const CGrdCell original = StyledCell();
  CGrdCell cell = original;
  cell.SetWrapText(1);
  ASSERT_FALSE(cell.SharesLookWith(original));
  cell.SetWrapText(0);
  EXPECT_TRUE(cell.SharesLookWith(original));
}

// Looks equal as values but written differently (a size of minus zero) are
// kept apart: every cell must write its own bytes.
TEST(SharedLookTest, LooksDifferingOnlyInTheSignOfZeroAreKeptApart) {
  CGrdCell positive, negative;
  positive.EditLook().Font().width = 0.0;
  negative.EditLook().Font().width = -0.0;
  EXPECT_EQ(positive, negative);
  EXPECT_FALSE(positive.SharesLookWith(negative));
  EXPECT_TRUE(std::signbit(negative.GetFont().width));
  EXPECT_FALSE(std::signbit(positive.GetFont().width));
}

// A kept look goes with the last cell holding it, however the cells were
// copied, moved and assigned; the default look stays.
TEST(SharedLookTest, ALookGoesWithItsLastCell) {
  const std::size_t before = SharedLook::KeptCount();
  {
    std::vector<CGrdCell> cells(3);
    for (int i = 0; i < 3; ++i) cells[static_cast<std::size_t>(i)].SetIndentLevel(100 + i);
    EXPECT_EQ(SharedLook::KeptCount(), before + 3);
    std::vector<CGrdCell> copies = cells;
    CGrdCell moved = std::move(cells[0]);
    cells[1] = copies[2];
    cells[2] = CGrdCell();
    EXPECT_EQ(SharedLook::KeptCount(), before + 3);
    copies.clear();
    cells.clear();
    EXPECT_EQ(SharedLook::KeptCount(), before + 1);
    EXPECT_EQ(moved.GetIndentLevel(), 100);
  }
  EXPECT_EQ(SharedLook::KeptCount(), before);
  EXPECT_EQ(CGrdCell().GetLook(), CellLook());
}

}  // namespace
