/*
 * Tests CGrdCell, a spreadsheet cell as the table keeps it. It covers orientation filtering, and
 * text stored behind a byte order mark with a terminator. Addresses, merge areas, auxiliary texts,
 * font names and runs must read back as set and survive copies, moves and assignment. Merge sizes
 * must read back to the bit through copies and an archive round trip. The defaults of a fresh cell
 * and the mapping of spreadsheet border edges to the fixed border order are checked too.
 */
#include "cad/model/table/grd_cell.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive/archive.h"

namespace {

struct OrientationCase {
  std::int32_t given;
  std::int32_t stored;
};

// Only xlUpward and xlDownward are kept. Every other value, including 90, -90 and 0, is stored as
// xlHorizontal.
const OrientationCase kOrientationCases[] = {
    {90, xlHorizontal},       {xlUpward, xlUpward},         {xlDownward, xlDownward},
    {-4169, xlHorizontal},    {-4172, xlHorizontal},        {xlHorizontal, xlHorizontal},
    {0, xlHorizontal},        {-90, xlHorizontal},
};

TEST(CellOrientationTest, KeepsOnlyUpwardAndDownward) {
  for (const OrientationCase& c : kOrientationCases) {
    CGrdCell cell;
    // The cell is set upward first, so each case shows the value being replaced rather than kept.
    cell.SetOrientation(xlUpward);
    cell.SetOrientation(c.given);
    EXPECT_EQ(cell.GetOrientation(), c.stored) << c.given;
  }
}

// With "abc", the stored text is U+FEFF followed by the three characters, which puts the
// terminator at index 4. GetBareText drops the mark.
TEST(CellTextTest, StoresByteOrderMarkTextAndTerminator) {
  CGrdCell cell;
  cell.SetText(u"abc");
  const char16_t* stored = cell.GetText();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::u16string(stored), u"\uFEFFabc");
  EXPECT_EQ(stored[4], u'\0');
  EXPECT_EQ(cell.GetBareText(), u"abc");
}

// A null text and an empty one both clear what was stored before.
TEST(CellTextTest, NullOrEmptyTextLeavesNoText) {
  const char16_t* nullText = nullptr;
  for (const char16_t* text : {nullText, u""}) {
    CGrdCell cell;
    cell.SetText(u"old");
    cell.SetText(text);
    EXPECT_EQ(cell.GetText(), nullptr);
    EXPECT_FALSE(cell.HasText());
    EXPECT_TRUE(cell.GetBareText().empty());
  }
}

// The text stops at its first zero, so "ab\0cd" keeps "ab", and a text starting with a zero leaves
// no text at all.
TEST(CellTextTest, BoundedTextEndsAtItsFirstZero) {
  CGrdCell cell;
  cell.SetText(std::u16string_view(u"ab\0cd", 5));
  EXPECT_EQ(std::u16string(cell.GetText()), u"\uFEFFab");
  EXPECT_EQ(cell.GetBareText(), u"ab");
  cell.SetText(std::u16string_view(u"\0cd", 3));
  EXPECT_EQ(cell.GetText(), nullptr);
}

TEST(CellTextTest, ReplacingTheTextFreesTheOld) {
  CGrdCell cell;
  cell.SetText(u"a much longer first text");
  cell.SetText(u"xy");
  EXPECT_EQ(std::u16string(cell.GetText()), u"\uFEFFxy");
}

// Texts on both sides of what a cell holds in place (the mark and ten
// units): each reads back terminated, after copies, moves, replacing a
// longer or shorter one, and being set from its own stored text.
TEST(CellTextTest, ShortAndLongTextsReadBackThroughCopiesAndMoves) {
  // Lengths of 1, 9, 10, 11 and 12 units fall on both sides of the in-place room. Pairing each
  // text with each "before" text covers both growing and shrinking replacements.
  const std::u16string texts[] = {u"1",           u"123456789",   u"123456.75",
                                  u"1234567890",  u"12345678901", u"123456789012",
                                  u"a text much longer than the room"};
  for (const std::u16string& text : texts) {
    for (const std::u16string& before : texts) {
      CGrdCell cell;
      cell.SetText(before);
      cell.SetText(text);
      const std::u16string marked = u"\uFEFF" + text;
      ASSERT_NE(cell.GetText(), nullptr);
      EXPECT_EQ(std::u16string(cell.GetText()), marked);
      EXPECT_EQ(cell.GetText()[marked.size()], u'\0');
      EXPECT_EQ(cell.GetBareText(), text);

      CGrdCell copy(cell);
      // The copy has its own buffer but compares equal.
      EXPECT_NE(copy.GetText(), cell.GetText());
      EXPECT_EQ(copy, cell);
      CGrdCell moved(std::move(copy));
      EXPECT_EQ(moved.GetBareText(), text);
      CGrdCell assigned;
      assigned.SetText(before);
      assigned = std::move(moved);
      EXPECT_EQ(assigned.GetBareText(), text);

      cell.SetText(cell.GetBareText());
      EXPECT_EQ(cell.GetBareText(), text);
      // Setting from the cell's own text shortened by one character.
      cell.SetText(cell.GetBareText().substr(1));
      EXPECT_EQ(cell.GetBareText(), text.substr(1));
    }
  }
}

TEST(CellCopyTest, CopyKeepsExactlyOneByteOrderMark) {
  CGrdCell source;
  source.SetText(u"abc");
  CGrdCell target;
  target.SetText(u"other");
  // Assignment replaces the old text and adds no second mark.
  target = source;
  EXPECT_EQ(std::u16string(target.GetText()), u"\uFEFFabc");
  const CGrdCell constructed(source);
  EXPECT_EQ(std::u16string(constructed.GetText()), u"\uFEFFabc");
  // The copy has a buffer of its own.
  EXPECT_NE(constructed.GetText(), source.GetText());
}

TEST(CellCopyTest, CopyOfACellWithoutTextHasNoText) {
  CGrdCell target;
  target.SetText(u"old");
  // Assigning a cell with no text clears the text.
  target = CGrdCell();
  EXPECT_EQ(target.GetText(), nullptr);
}

TEST(CellCopyTest, CopyCarriesEveryField) {
  CGrdCell source;
  source.SetAddress("$B$2");
  source.SetMergeArea("$B$2:$C$3");
  source.SetOrientation(xlDownward);
  source.SetAuxText("comment");
  source.SetAuxText2("second");
  source.SetText(u"text");
  source.SetWrapText(1);
  source.SetHeight(12.75);
  source.SetWidth(48);
  source.SetMergeWidth(96);
  source.SetMergeHeight(25.5);
  source.SetLeft(48);
  source.SetTop(12.75);
  source.SetHorizontalAlignment(xlCenter);
  source.SetIndentLevel(2);
  source.SetVerticalAlignment(xlTop);
  {
    // The look is edited through a LookEdit object whose lifetime the braces end before the runs
    // are edited.
    CGrdCell::LookEdit look = source.EditLook();
    look.Borders()[kBorderLeft].lineStyle = xlDouble;
    look.Borders()[kBorderLeft].UpdateDgnStyle();
    look.Borders().drawBottomEdge = 1;
    look.Font().name = "Calibri";
  }
  // A text of "1/2" gives two runs, as the check on the copy expects.
  source.EditRuns().BuildRuns("", u"1/2");
  source.EditLook().Interior().SetHatchPattern(xlPatternGrid, 0x00FF00);

  const CGrdCell copy = source;
  EXPECT_EQ(copy, source);
  EXPECT_EQ(copy.GetRuns().GetSize(), 2);
  EXPECT_EQ(copy.GetBorders().drawBottomEdge, 1);
}

// Addresses and merge areas on both sides of what a cell holds in place (14
// bytes), the merge area empty, the address itself or a range, set before or
// after the address.
struct CellAddressCase {
  const char* name;
  std::string address;
  std::string mergeArea;
  bool mergeAreaFirst;
};

// 14 bytes fit in place, while 15, 16 and the sheet-qualified address do not. Other cases set the
// merge area before the address, leave it empty, or give no address at all.
const CellAddressCase kCellAddressCases[] = {
    {"short, merged", "$B$2", "$B$2:$C$3", false},
    {"short, no merged area", "$B$2", "$B$2", false},
    {"no merge area", "$B$2", "", false},
    {"14 bytes", "$ABC$123456789", "$ABC$123456789", false},
    {"14 bytes, merged", "$ABC$123456789", "$ABC$123456789:$ABD$1", false},
    {"15 bytes", "$ABC$1234567890", "$ABC$1234567890", false},
    {"16 bytes", "$ABC$12345678901", "$ABC$12345678901:$ABD$1", false},
    {"long with a sheet", "'Quarterly figures'!$CV$100000", "'Quarterly figures'!$CV$100000", false},
    {"merge area first, the address", "$B$2", "$B$2", true},
    {"merge area first, a range", "'Quarterly figures'!$B$2", "$B$2:$C$3", true},
    {"no address", "", "$B$2:$C$3", false},
};

TEST(CellAddressTest, AddressAndMergeAreaReadBackAsSetAndCopy) {
  for (const CellAddressCase& c : kCellAddressCases) {
    CGrdCell cell;
    if (c.mergeAreaFirst) cell.SetMergeArea(c.mergeArea);
    cell.SetAddress(c.address);
    if (!c.mergeAreaFirst) cell.SetMergeArea(c.mergeArea);
    EXPECT_EQ(cell.GetAddress(), c.address) << c.name;
    EXPECT_EQ(cell.GetMergeArea(), c.mergeArea) << c.name;

    CGrdCell copy(cell);
    CGrdCell assigned;
    // The target is prefilled with a long address and a different merge area, so the assignment
    // must replace both.
    assigned.SetAddress("$Z$99999999999999");
    assigned.SetMergeArea("other");
    assigned = copy;
    const CGrdCell moved(std::move(copy));
    // The cast makes the initializer list deduce const CGrdCell* for both entries.
    for (const CGrdCell* other : {static_cast<const CGrdCell*>(&assigned), &moved}) {
      EXPECT_EQ(other->GetAddress(), c.address) << c.name;
      EXPECT_EQ(other->GetMergeArea(), c.mergeArea) << c.name;
      EXPECT_EQ(*other, cell) << c.name;
    }
  }
}

// The merge area keeps its text when the address changes under it, and cells
// that read the same compare equal however they were set.
TEST(CellAddressTest, MergeAreaOutlivesAChangeOfAddress) {
  CGrdCell cell;
  cell.SetAddress("$B$2");
  cell.SetMergeArea("$B$2");
  cell.SetAddress("'Quarterly figures'!$D$4");
  EXPECT_EQ(cell.GetMergeArea(), "$B$2");
  cell.SetAddress("$B$2");
  EXPECT_EQ(cell.GetMergeArea(), "$B$2");

  // Setting the merge area before the address gives a cell equal to one set the other way round.
  CGrdCell setFirst;
  setFirst.SetMergeArea("$B$2");
  setFirst.SetAddress("$B$2");
  EXPECT_EQ(setFirst, cell);

  CGrdCell other = cell;
  other.SetMergeArea("$B$2:$B$3");
  EXPECT_FALSE(other == cell);
  // An empty merge area differs from one equal to the address, and it stays empty through a later
  // change of address.
  other.SetMergeArea("");
  EXPECT_EQ(other.GetMergeArea(), "");
  EXPECT_FALSE(other == cell);
  other.SetAddress("$C$3");
  EXPECT_EQ(other.GetMergeArea(), "");
}

TEST(CellAddressTest, CommentAndReservedTextAreIndependentAndEmptyByDefault) {
  CGrdCell cell;
  EXPECT_EQ(cell.GetAuxText(), "");
  EXPECT_EQ(cell.GetAuxText2(), "");
  cell.SetMergeArea("$A$1:$B$2");
  cell.SetAuxText("comment");
  cell.SetAuxText2("reserved");
  // Clearing the merge area leaves both auxiliary texts.
  cell.SetMergeArea("");
  EXPECT_EQ(cell.GetAuxText(), "comment");
  EXPECT_EQ(cell.GetAuxText2(), "reserved");
  cell.SetAuxText("");
  EXPECT_EQ(cell.GetAuxText2(), "reserved");
  CGrdCell copy = cell;
  EXPECT_EQ(copy.GetAuxText2(), "reserved");
  EXPECT_EQ(copy, cell);
  copy.SetAuxText2("");
  EXPECT_FALSE(copy == cell);
  // Once both auxiliary texts are cleared, the cell equals a fresh one.
  EXPECT_EQ(copy, CGrdCell());
}

// Font names are kept once per process: cells naming the same font compare
// equal however the name reached them, and a name reads back as set.
TEST(CellFontTest, NamesReadBackAndCompareByText) {
  // The names include an empty one and one far longer than a short text's room.
  const std::string names[] = {"Arial", "", "Calibri", "A font name well past any short text's room"};
  for (const std::string& name : names) {
    CGrdCell a, b;
    a.EditLook().Font().name = name;
    // The name is built in separate storage, so equality must come from its text.
    b.EditLook().Font().name = std::string(name.begin(), name.end());  // other storage
    EXPECT_EQ(a.GetFont().name, name);
    EXPECT_EQ(a.GetFont().name.str(), name);
    EXPECT_EQ(a, b) << name;
    b.EditLook().Font().name = name + "x";
    EXPECT_FALSE(a == b) << name;
    const CGrdCell copy = a;
    EXPECT_EQ(copy.GetFont().name, name);
  }
  // A fresh cell's font name is "Arial".
  EXPECT_EQ(CGrdCell().GetFont().name, "Arial");
}

// Runs are held only while a font has some: a font whose runs were removed
// equals one that never had any, and a copy has runs of its own.
TEST(CellFontTest, RunsCopyOnTheirOwnAndEmptyRunsCompareEqual) {
  CGrdCell cell;
  cell.EditRuns().BuildRuns("", u"1/2");
  ASSERT_EQ(cell.GetRuns().GetSize(), 2);
  CGrdCell copy = cell;
  // Changing a run in the copy leaves the original's runs as they were.
  copy.EditRuns()[0].endIndex = 7;
  EXPECT_NE(cell.GetRuns()[0].endIndex, 7);
  EXPECT_FALSE(copy == cell);
  // ShiftRunEnds returns 2 with two runs here, and 0 once the runs are removed.
  EXPECT_EQ(copy.EditRuns().ShiftRunEnds(0, 1), 2);
  cell.EditRuns().RemoveAll();
  EXPECT_TRUE(cell.GetRuns().IsEmpty());
  EXPECT_EQ(cell.EditRuns().ShiftRunEnds(0, 1), 0);
  EXPECT_EQ(cell, CGrdCell());
  copy = cell;
  EXPECT_EQ(copy.GetRuns().GetSize(), 0);
}

// A merged area's size is held apart only where it differs from the cell's
// own: whatever order the sizes are set in, each reads back as last set, and
// the archive writes and reads back the same numbers to the bit.
struct MergeSizeCase {
  const char* name;
  void (*set)(CGrdCell& cell);
  double width, height, mergeWidth, mergeHeight;
};

// Tracing "own size grown to the merge size": the geometry sets own 48 by 15 and merge 96 by 30.
// The width is then set to 96, and then to 10, and the merge width still reads 96.
const MergeSizeCase kMergeSizeCases[] = {
    {"nothing set", [](CGrdCell&) {}, 0, 0, 0, 0},
    {"one cell", [](CGrdCell& c) { c.SetGeometry(1, 2, 48, 15, 48, 15); }, 48, 15, 48, 15},
    {"merged area", [](CGrdCell& c) { c.SetGeometry(1, 2, 48, 15, 96, 30); }, 48, 15, 96, 30},
    {"merge size before own size",
     [](CGrdCell& c) {
       c.SetMergeWidth(96);
       c.SetMergeHeight(30);
       c.SetWidth(48);
       c.SetHeight(15);
     },
     48, 15, 96, 30},
    {"own size changed under a merge size that followed it",
     [](CGrdCell& c) {
       c.SetGeometry(0, 0, 48, 15, 48, 15);
       c.SetWidth(60);
       c.SetHeight(20);
     },
     60, 20, 48, 15},
    {"own size grown to the merge size, then changed",
     [](CGrdCell& c) {
       c.SetGeometry(0, 0, 48, 15, 96, 30);
       c.SetWidth(96);
       c.SetWidth(10);
       c.SetHeight(30);
     },
     10, 30, 96, 30},
    {"own size without a merge size", [](CGrdCell& c) { c.SetHeight(15); }, 0, 15, 0, 0},
    {"merge size of minus zero", [](CGrdCell& c) { c.SetGeometry(0, 0, 0, 0, -0.0, 0); }, 0, 0, -0.0, 0},
};

// bit_cast compares the exact bits, so -0.0 and 0.0 count as different.
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

void ExpectSizes(const CGrdCell& cell, const MergeSizeCase& c) {
  EXPECT_EQ(Bits(cell.GetWidth()), Bits(c.width));
  EXPECT_EQ(Bits(cell.GetHeight()), Bits(c.height));
  EXPECT_EQ(Bits(cell.GetMergeWidth()), Bits(c.mergeWidth));
  EXPECT_EQ(Bits(cell.GetMergeHeight()), Bits(c.mergeHeight));
}

// The archive is closed before the bytes are returned, so everything stored is in the vector.
std::vector<BYTE> Stored(CGrdCell& cell) {
  std::vector<BYTE> bytes;
  CArchive ar(bytes, CArchive::store);
  cell.Serialize(ar);
  ar.Close();
  return bytes;
}

TEST(CellGeometryTest, MergeSizesReadBackAsSetThroughCopiesAndTheArchive) {
  for (const MergeSizeCase& c : kMergeSizeCases) {
    SCOPED_TRACE(c.name);
    CGrdCell cell;
    c.set(cell);
    ExpectSizes(cell, c);
    CGrdCell copy = cell;
    ExpectSizes(copy, c);
    EXPECT_EQ(copy, cell);
    std::vector<BYTE> bytes = Stored(cell);
    CGrdCell loaded;
    CArchive in(bytes, CArchive::load);
    loaded.Serialize(in);
    ExpectSizes(loaded, c);
    // Storing the loaded cell again must give the same bytes.
    EXPECT_EQ(Stored(loaded), bytes);
  }
}

TEST(CellDefaultsTest, FreshCellHasTheExcelDefaults) {
  const CGrdCell cell;
  EXPECT_EQ(cell.GetOrientation(), xlHorizontal);
  EXPECT_EQ(cell.GetHorizontalAlignment(), xlLeft);
  EXPECT_EQ(cell.GetVerticalAlignment(), xlBottom);
  EXPECT_EQ(cell.GetText(), nullptr);
  EXPECT_EQ(cell.GetFont().name, "Arial");
  EXPECT_EQ(cell.GetFont().size, 10000.0);
  EXPECT_EQ(cell.GetFont().width, -1.0);
  EXPECT_EQ(cell.GetInterior().colorIndex, xlColorIndexNone);
  EXPECT_EQ(cell.GetBorders()[kBorderTop].color, 0xFFFFFF);
  EXPECT_EQ(cell.GetBorders()[kBorderTop].lineStyle, xlContinuous);
  EXPECT_EQ(cell.GetBorders()[kBorderTop].weight, xlThin);
  EXPECT_TRUE(cell.GetBorders()[kBorderTop].dgnStyleName.empty());
}

TEST(BordersTest, ExcelEdgesMapToTheFixedOrder) {
  const std::pair<int, int> kEdges[] = {
      {xlDiagonalDown, kBorderDiagonalDown}, {xlDiagonalUp, kBorderDiagonalUp},
      {xlEdgeTop, kBorderTop},               {xlEdgeBottom, kBorderBottom},
      {xlEdgeLeft, kBorderLeft},             {xlEdgeRight, kBorderRight},
      {4, -1},                               {11, -1},
  };
  // Edges 4 and 11 are not borders and give -1.
  for (const auto& [edge, index] : kEdges) EXPECT_EQ(CGrdBorders::IndexOfEdge(edge), index) << edge;
}

}  // namespace
