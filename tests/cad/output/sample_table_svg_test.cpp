// A sample table written and placed, drawn as SVG and compared with the
// picture kept in docs/, so that a reader sees what the writer draws.
//
// After a deliberate change of the drawing, regenerate the picture with
//   GRIDORA_UPDATE_GOLDEN=1 build/debug/bin/cad_tests --gtest_filter='SampleTableSvg*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/model_svg.h"
#include "tests/support/file_text.h"
#include "tests/support/table_builder.h"
#include "tests/support/writer_fixture.h"

namespace {

using gridora::testing::FileText;

using gridora::testing::CellAddress;
using gridora::testing::GridCell;
using gridora::testing::SetBorder;
using gridora::testing::SetFill;

// The table is kRows by kColumns: row 0 holds the merged title, row 1 the four hatches, and rows 2
// to 4 the texts, which are taken from texts[r - 2].
constexpr int kRows = 5;
constexpr int kColumns = 4;
constexpr double kWidth = 60;
constexpr double kHeight = 30;
// There is one hatch name per column, indexed by column in AddBodyRows, so the array must keep
// kColumns entries.
const char* const kHatches[kColumns] = {kHatchDots, kHatchLine, kHatchPlast, kHatchNet};

// SampleCell gives every sample cell thin grey borders on all four sides and a 9 point font.
// Callers then override single sides, fills or the font on the copy it returns.
CGrdCell SampleCell(int row, int column) {
  CGrdCell cell = GridCell(row, column, kWidth, kHeight);
  for (int side : {kBorderTop, kBorderBottom, kBorderLeft, kBorderRight})
    SetBorder(cell, side, xlContinuous, xlThin, 0xC0C0C0);
  cell.EditLook().Font().size = 9;
  cell.EditLook().Font().width = 7;
  cell.EditLook().Font().color = 0;  // Excel black: colour 0, light on the dark view
  return cell;
}

// Row 1: a merged title over all columns with a double bottom border.
void AddTitleRow(CGridora& table) {
  for (int c = 0; c < kColumns; ++c) {
    CGrdCell cell = SampleCell(0, c);
    // Each of the four title cells carries the same merge area, from column 0 to kColumns - 1 of
    // row 0, and the merged width 60 * 4 = 240.
    cell.SetMergeArea(CellAddress(0, 0) + ":" + CellAddress(0, kColumns - 1));
    cell.SetMergeWidth(kWidth * kColumns);
    SetFill(cell, 0x804000);
    SetBorder(cell, kBorderBottom, xlDouble, xlThick, 0x00FFFF);
    // Only the first cell of the merge gets the text, alignment and larger bold font.
    if (c == 0) {
      cell.SetText(u"Quarterly figures");
      cell.SetHorizontalAlignment(xlCenter);
      cell.SetVerticalAlignment(xlCenter);
      cell.EditLook().Font().bold = 1;
      cell.EditLook().Font().size = 12;
      cell.EditLook().Font().width = 9;
    }
    table.rows[0].cells.push_back(cell);
  }
}

// Row 2: the four hatches; rows 3 to 5: texts of several kinds.
void AddBodyRows(CGridora& table) {
  for (int c = 0; c < kColumns; ++c) {
    CGrdCell cell = SampleCell(1, c);
    // Column c takes kHatches[c], so the row shows each hatch once, all with the same spacing,
    // angle and pattern colour.
    cell.EditLook().Interior().hatchName = kHatches[c];
    cell.EditLook().Interior().hatchSpacing = 4;
    cell.EditLook().Interior().hatchAngle = 0.785398;
    cell.EditLook().Interior().patternColor = 0x00FF00;
    table.rows[1].cells.push_back(cell);
  }
  // Rows 2 to 4 of the table read texts[0] to texts[2]. Row 4, column 1 is an empty text that
  // still gets the fill and diagonal below.
  const char16_t* texts[3][kColumns] = {
      {u"Left", u"Centre", u"Right", u"Up"},
      {u"wrapped text", u"1 1/2 in", u"12.5", u"Down"},
      {u"x", u"", u"Total", u"99"},
  };
  for (int r = 2; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      CGrdCell cell = SampleCell(r, c);
      cell.SetText(texts[r - 2][c]);
      // Alignment goes by column: column 0 keeps its default, 1 is centred and 2 is right aligned.
      // Orientation is set only in column 3, upward in row 2 and downward in row 3.
      if (c == 1) cell.SetHorizontalAlignment(xlCenter);
      if (c == 2) cell.SetHorizontalAlignment(xlRight);
      if (c == 3 && r == 2) cell.SetOrientation(xlUpward);
      if (c == 3 && r == 3) cell.SetOrientation(xlDownward);
      if (r == 3 && c == 0) cell.SetWrapText(1);
      // The runs for the fraction text are split from the same string the cell was given.
      if (r == 3 && c == 1) cell.EditRuns().SplitFractions(u"1 1/2 in", TextParamWide{});
      if (r == 4 && c == 1) SetBorder(cell, kBorderDiagonalUp, xlContinuous, xlThin, 0x0000FF);
      if (r == 4) SetFill(cell, 0x303030);
      table.rows[static_cast<std::size_t>(r)].cells.push_back(cell);
    }
}

class SampleTableSvgTest : public gridora::testing::WriterTest {};

TEST_F(SampleTableSvgTest, MatchesTheDocumentedPicture) {
  CGridora table;
  // The writer reads the current setup, so it must point at this table's setup before the setup
  // fields below take effect.
  SetCurrentSetup(&table.setup);
  table.setup.cellExcelPoints = table.setup.cellDrawingUnits = 1;  // one unit per point
  table.setup.doubleLineGap = 2;
  table.rows.resize(kRows);
  AddTitleRow(table);
  AddBodyRows(table);
  const DPoint3d origin{0, 0, 0};
  // The fixture's cell_ is moved into the writer, which places it at the origin. A result of 1
  // means the cell was written and added.
  ASSERT_EQ(CZQUtiMStation::OutputTableToDgn(table, std::move(cell_), &origin), 1);

  plat::cad::SvgOptions options;
  options.pixelsPerUnit = 3;
  // The SVG is rendered from the design model the placement just added to, at 3 pixels per drawing
  // unit.
  const std::string svg = plat::cad::RenderModelSvg(options);
  const std::string path = std::string(GRIDORA_SOURCE_DIR) + "/docs/sample-table.svg";
  const char* update = std::getenv("GRIDORA_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the picture; any other value, or none, compares against it.
  if (update && std::string(update) == "1") {
    // The file is written in binary so the bytes on disk are exactly the string that is later
    // compared.
    std::ofstream(path, std::ios::binary) << svg;
    // A rewrite run skips rather than passes, so it is never counted as a match.
    GTEST_SKIP() << "rewrote " << path;
  }
  EXPECT_EQ(svg, FileText(path))
      << "The drawing of the sample table changed. If the change is meant, regenerate "
         "docs/sample-table.svg with GRIDORA_UPDATE_GOLDEN=1 build/debug/bin/cad_tests "
         "--gtest_filter='SampleTableSvg*' and commit it.";
}

}  // namespace
