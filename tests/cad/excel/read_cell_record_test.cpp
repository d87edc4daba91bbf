// One cell record into a table cell: where each field goes.
#include <gtest/gtest.h>

#include "cad/model/table/excel_enums.h"
#include "tests/support/receiver_fixture.h"

namespace {

using gridora::testing::CellRecord;
using gridora::testing::ReceiverTest;

// A record with a distinct value in every field the receiver reads.
CellTransferRecord FullRecord() {
  // Starts from the fixture's record for $B$2 and gives each read field a value unlike the others,
  // so a field copied to the wrong place shows up.
  CellTransferRecord r = CellRecord("$B$2");
  r.left = 1.5;
  r.top = 2.5;
  r.width = 48;
  r.height = 15;
  r.mergeWidth = 96;
  r.mergeHeight = 30;
  r.orientation = xlUpward;
  r.indentLevel = 2;
  r.horizontalAlignment = xlCenter;
  r.verticalAlignment = xlTop;
  r.wrapText = 1;
  r.text = u"Größe 1/2";
  r.interiorColorIndex = 6;
  r.interiorColor = 0x00FFFF;
  r.interiorPattern = xlPatternGray50;
  r.patternColor = 0x0000FF;
  r.bold = 1;
  r.italic = 1;
  r.fontColor = 0x123456;
  r.fontName = "Times New Roman";
  r.runList = "Arial|b1|i0|s0|2:Times New Roman|b0|i1|s2|5";
  // Border values are line style, weight, color and priority, in the order the border test
  // compares them.
  r.leftBorder = {xlContinuous, xlThick, 0x0000FF, 1};
  r.topBorder = {xlDash, xlMedium, 0x00FF00, 0};
  r.rightBorder = {xlContinuous, xlThin, 0xFF0000, 1};
  r.bottomBorder = {xlDash, xlThin, 0x00FFFF, 0};
  // Diagonals are given no priority and are expected back with 0.
  r.diagonalDown = {xlContinuous, xlMedium, 0x111111};
  r.diagonalUp = {xlDash, xlThick, 0x222222};
  r.mergeAddress = "$B$2:$C$3";
  r.auxText2 = "aux";
  r.comment = "Anmerkung";
  return r;
}

class ReadCellRecordTest : public ReceiverTest {
 protected:
  CGrdCell Read(const CellTransferRecord& record) {
    CGrdCell cell;
    dlg_->ReadCellRecord(cell, record);
    return cell;
  }
};

TEST_F(ReadCellRecordTest, GeometryTextAndAlignment) {
  const CGrdCell cell = Read(FullRecord());
  EXPECT_EQ(cell.GetLeft(), 1.5);
  EXPECT_EQ(cell.GetTop(), 2.5);
  EXPECT_EQ(cell.GetWidth(), 48);
  EXPECT_EQ(cell.GetHeight(), 15);
  EXPECT_EQ(cell.GetMergeWidth(), 96);
  EXPECT_EQ(cell.GetMergeHeight(), 30);
  EXPECT_EQ(cell.GetOrientation(), xlUpward);
  EXPECT_EQ(cell.GetIndentLevel(), 2);
  EXPECT_EQ(cell.GetHorizontalAlignment(), xlCenter);
  EXPECT_EQ(cell.GetVerticalAlignment(), xlTop);
  EXPECT_EQ(cell.GetWrapText(), 1);
  EXPECT_EQ(cell.GetBareText(), u"Größe 1/2");
  EXPECT_EQ(cell.GetAddress(), "$B$2");
  EXPECT_EQ(cell.GetMergeArea(), "$B$2:$C$3");
  EXPECT_EQ(cell.GetAuxText2(), "aux");
  // The record's comment lands in AuxText, while auxText2 goes to AuxText2.
  EXPECT_EQ(cell.GetAuxText(), "Anmerkung");
}

TEST_F(ReadCellRecordTest, InteriorFontAndRuns) {
  const CGrdCell cell = Read(FullRecord());
  EXPECT_EQ(cell.GetInterior().colorIndex, 6);
  EXPECT_EQ(cell.GetInterior().color, 0x00FFFF);
  // Only checks that the pattern produced some hatch name, not which one.
  EXPECT_FALSE(cell.GetInterior().hatchName.empty());
  EXPECT_EQ(cell.GetInterior().patternColor, 0x0000FF);
  const CGrdFont& font = cell.GetFont();
  EXPECT_EQ(font.bold, 1);
  EXPECT_EQ(font.italic, 1);
  EXPECT_EQ(font.color, 0x123456);
  EXPECT_EQ(font.name, "Times New Roman");
  // runList holds two colon-separated runs, so two runs are expected; their contents are not
  // checked here.
  ASSERT_EQ(cell.GetRuns().GetSize(), 2);
}

TEST_F(ReadCellRecordTest, BordersGoToTheirEntriesWithTheirDgnStyle) {
  const CGrdCell cell = Read(FullRecord());
  const CGrdBorders& b = cell.GetBorders();
  struct Expected {
    int index;
    std::int32_t lineStyle, weight, color;
    BYTE priority;
  };
  const Expected expected[] = {
      {kBorderLeft, xlContinuous, xlThick, 0x0000FF, 1},   {kBorderTop, xlDash, xlMedium, 0x00FF00, 0},
      {kBorderRight, xlContinuous, xlThin, 0xFF0000, 1},   {kBorderBottom, xlDash, xlThin, 0x00FFFF, 0},
      {kBorderDiagonalDown, xlContinuous, xlMedium, 0x111111, 0},
      {kBorderDiagonalUp, xlDash, xlThick, 0x222222, 0},
  };
  for (const Expected& e : expected) {
    CGrdBorder derived;
    derived.lineStyle = e.lineStyle;
    derived.weight = e.weight;
    derived.color = e.color;
    derived.priority = e.priority;
    // The expected entry is built from the same four values, and its dgn style is derived by the
    // same method. The test thus checks placement and derivation without pinning the derived
    // values.
    derived.UpdateDgnStyle();
    EXPECT_EQ(b[e.index], derived) << "border " << e.index;
  }
}

TEST_F(ReadCellRecordTest, UnderlineIsOnForAnyValueButNone) {
  // Pairs of the record's underline value and the expected flag. Only xlUnderlineStyleNone gives
  // 0, while 0, negative and other values all turn underline on.
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {xlUnderlineStyleNone, 0}, {0, 1}, {2, 1}, {-4119, 1}, {5, 1}};
  for (const auto& [value, underline] : cases) {
    CellTransferRecord record = CellRecord("$A$1");
    record.underline = value;
    EXPECT_EQ(Read(record).GetFont().underline, underline) << value;
  }
}

TEST_F(ReadCellRecordTest, FontSizeIsScaledByTheCurrentSetup) {
  GridoraSetup current;
  current.fontScaleOpt = 0;
  current.fontHeightRatio = 0.69;
  SetCurrentSetup(&current);
  // This and the next test agree with the record's font size being 10 multiplied by
  // fontHeightRatio: 10 times 0.69 gives 6.9, and 10 times 0.5 gives 5.0.
  EXPECT_DOUBLE_EQ(Read(CellRecord("$A$1")).GetFont().size, 6.9);
  // current lives on the stack, so the setup is reset before the test ends and no pointer to it is
  // left behind.
  SetCurrentSetup(nullptr);
}

TEST_F(ReadCellRecordTest, WithoutACurrentSetupTheTablesOwnScalesTheFont) {
  // With no current setup, the scaling comes from table_.setup.
  SetCurrentSetup(nullptr);
  table_.setup.fontScaleOpt = 0;
  table_.setup.fontHeightRatio = 0.5;
  EXPECT_DOUBLE_EQ(Read(CellRecord("$A$1")).GetFont().size, 5.0);
}

TEST_F(ReadCellRecordTest, EachFontAndStyleIsAddedToTheTablesFontMap) {
  CellTransferRecord bold = CellRecord("$A$1");
  bold.bold = 1;
  Read(bold);
  // Reading the same bold font twice adds only one entry, so the map ends with two: bold and
  // regular.
  Read(bold);
  Read(CellRecord("$A$2"));
  EXPECT_NE(table_.setup.fontMap.Find("Arial", "Bold"), -1);
  EXPECT_NE(table_.setup.fontMap.Find("Arial", "Regular"), -1);
  EXPECT_EQ(table_.setup.fontMap.GetSize(), 2);
}

// A cell read after its row's previous cell takes that cell's look when
// they look the same, and its own look when they differ in anything.
TEST_F(ReadCellRecordTest, ACellLookingLikeThePreviousOneSharesItsLook) {
  const CGrdCell previous = Read(FullRecord());
  struct Case {
    const char* name;
    void (*change)(CellTransferRecord& record);
    bool same;
  };
  const Case cases[] = {
      {"same look, other place and text",
       [](CellTransferRecord& r) {
         // Place, text and left offset differ, yet the look is still shared, so these fields are
         // not part of the look.
         r.address = "$Z$9";
         r.text = u"other";
         r.left = 99;
       },
       true},
      {"other bottom border", [](CellTransferRecord& r) { r.bottomBorder.color = 0x010101; }, false},
      {"other font size", [](CellTransferRecord& r) { r.fontSize = 13; }, false},
      {"other wrap", [](CellTransferRecord& r) { r.wrapText = 0; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellTransferRecord record = FullRecord();
    c.change(record);
    CGrdCell cell;
    // Only this form of the call, with the previous cell given, can share that cell's look.
    dlg_->ReadCellRecord(cell, record, &previous);
    EXPECT_EQ(cell.SharesLookWith(previous), c.same);
    // Shared or not, the look must equal the one read with no previous cell.
    EXPECT_TRUE(SameLook(cell.GetLook(), Read(record).GetLook()));
  }
}

}  // namespace
