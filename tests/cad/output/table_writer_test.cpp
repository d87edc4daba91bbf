// The table writer: what it appends to the table cell and in which order,
// merged areas, double borders, hatches, border symbology and levels, and
// the font map before drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cad/dialogs/font_map_dlg.h"
#include "cad/model/options/func_state.h"
#include "cad/model/options/options_registry.h"
#include "common/registry.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/currtrans.h"
#include "platform/cad/design_file.h"
#include "platform/cad/fonts.h"
#include "platform/cad/levels.h"
#include "platform/cad/transcript.h"
#include "platform/dialogs/user_driver.h"
#include "tests/support/table_builder.h"
#include "tests/support/writer_fixture.h"

namespace {

using gridora::testing::CellAddress;
using gridora::testing::GridCell;
using gridora::testing::NewTableCell;
using gridora::testing::RecordingShape;
using gridora::testing::SetBorder;
using gridora::testing::SetFill;
using gridora::testing::WriterTest;

// What a component of the table cell is, for order checks.
std::string KindOf(const MSElementDescr& component) {
  // KindOf gives the labels used in order checks. A filled shape is a fill and an unfilled one an
  // outline. A nested cell header is a hatch, and both text element types count as text.
  switch (component.el.type) {
    case SHAPE_ELM: return component.el.filled ? "fill" : "outline";
    case CELL_HEADER_ELM: return "hatch";
    case LINE_ELM: return "line";
    case TEXT_ELM:
    case TEXT_NODE_ELM: return "text";
    case ELLIPSE_ELM: return "shape";
    default: return "other";
  }
}

// The kinds in order, runs of one kind written once.
std::string KindSequence(const MSElementDescr& cell) {
  // Runs of the same kind collapse: fill, fill, hatch, line, text, text gives "fill hatch line
  // text".
  std::string out, last;
  for (const auto& component : cell.components) {
    const std::string kind = KindOf(*component);
    if (kind == last) continue;
    out += (out.empty() ? "" : " ") + kind;
    last = kind;
  }
  return out;
}

class TableWriterTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    table_ = std::make_unique<CGridora>();
    SetCurrentSetup(&table_->setup);
    // Every pass is enabled, so a test sees all element kinds unless it narrows importObj.
    table_->setup.importObj = kImportAllObjects;
  }
  void TearDown() override {
    table_.reset();
    WriterTest::TearDown();
  }

  // One row of two cells: A with fill, hatch, down diagonal, text and a top
  // border; B with fill and text.
  void FillSampleRow() {
    CGrdCell a = GridCell(0, 0);
    SetFill(a, 0x0000FF);
    // The hatch pattern is set first and hatchName then overrides the hatch used, with spacing 5.
    a.EditLook().Interior().SetHatchPattern(xlPatternHorizontal, 0);
    a.EditLook().Interior().hatchName = kHatchLine;
    a.EditLook().Interior().hatchSpacing = 5;
    SetBorder(a, kBorderDiagonalDown, xlContinuous);
    SetBorder(a, kBorderTop, xlContinuous);
    a.SetText(u"A");
    CGrdCell b = GridCell(0, 1);
    SetFill(b, 0x00FF00);
    b.SetText(u"B");
    table_->rows.resize(1);
    table_->rows[0].cells = {a, b};
  }

  std::unique_ptr<CGridora> table_;
};

struct ImportCase {
  const char* name;
  std::int32_t importObj;
  const char* sequence;
};

// In the full sequence, the first "line" is A's diagonal, drawn with the cell contents before the
// texts. The second is the border pass after the texts, and the table's shapes always come last.
// The shape appears in every case, even when importObj is 0.
const ImportCase kImportCases[] = {
    {"everything", kImportAllObjects, "fill hatch line text line shape"},
    {"fills only", kImportShading, "fill shape"},
    {"patterns only", kImportPatterns, "hatch shape"},
    {"borders and diagonals", kImportBorders, "line shape"},
    {"texts only", kImportText, "text shape"},
    {"fills and texts", kImportShading | kImportText, "fill text shape"},
    {"nothing of the cells", 0, "shape"},
};

class ElementOrderTest : public TableWriterTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ElementOrderTest, PassesFollowImportObjInOrder) {
  FillSampleRow();
  auto shape = std::make_unique<RecordingShape>();
  RecordingShape* recorder = shape.get();
  table_->AddShape(std::move(shape));
  table_->setup.importObj = GetParam().importObj;
  ASSERT_EQ(WriteTable(*table_), 1);
  EXPECT_EQ(KindSequence(*cell_), GetParam().sequence);
  // The shape is asked to draw exactly once, whatever importObj says.
  EXPECT_EQ(recorder->calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ElementOrderTest, ::testing::ValuesIn(kImportCases));

TEST_F(TableWriterTest, ContentsOfOneCellComeInTheirOrder) {
  FillSampleRow();
  ASSERT_EQ(WriteTable(*table_), 1);
  // fill, fill, then A's hatch and diagonal, then both texts.
  const auto& c = cell_->components;
  ASSERT_GE(c.size(), 6u);
  // Both fills come before any hatch, so contents are drawn by kind across the row rather than
  // cell by cell.
  EXPECT_EQ(KindOf(*c[0]), "fill");
  EXPECT_EQ(KindOf(*c[1]), "fill");
  EXPECT_EQ(KindOf(*c[2]), "hatch");
  EXPECT_EQ(KindOf(*c[3]), "line");
  // Each written text starts with U+FEFF before the cell's own text.
  EXPECT_EQ(c[4]->el.text, u"\uFEFFA");
  EXPECT_EQ(c[5]->el.text, u"\uFEFFB");
}

TEST_F(TableWriterTest, EmptyTableWritesNothing) {
  // A table with no rows returns 0, and so does a row without cells; neither appends anything.
  EXPECT_EQ(WriteTable(*table_), 0);
  table_->rows.resize(1);  // a row without cells
  EXPECT_EQ(WriteTable(*table_), 0);
  EXPECT_TRUE(cell_->components.empty());
}

// ---- the options and the transformation a table is drawn under ----

// Two tables alive at once, as the receiver queues them: each is drawn with
// its own ImportObj whatever setup is current, which is current again after.
TEST_F(TableWriterTest, LiveTablesAreDrawnWithTheirOwnOptions) {
  FillSampleRow();
  CGridora fillsOnly, textsOnly;
  fillsOnly.setup.importObj = kImportShading;
  textsOnly.setup.importObj = kImportText;
  const struct {
    CGridora* table;
    const char* sequence;
  } kDraws[] = {{&fillsOnly, "fill"}, {&textsOnly, "text"}, {&fillsOnly, "fill"}};
  for (const auto& draw : kDraws) {
    draw.table->rows = table_->rows;  // a table is laid out once; draw a fresh copy
    // Each draw gets a fresh cell and no origin, so its result stays in PlacementDescriptor for
    // inspection.
    ASSERT_EQ(CZQUtiMStation::OutputTableToDgn(*draw.table, NewTableCell(), nullptr), 1);
    EXPECT_EQ(KindSequence(*PlacementDescriptor), draw.sequence);
    // After each draw, the setup that was current before (table_'s) is current again.
    EXPECT_EQ(GetCurrentSetup(), &table_->setup);
  }
}

// A shape that fails while the table is written.
class ThrowingShape : public CGrdShape {
 public:
  // OutputToDgn throws while the shapes are written, after the cell contents are already in the
  // cell.
  int OutputToDgn(MSElementDescr*) override { throw std::runtime_error("shape failed"); }
};

TEST_F(TableWriterTest, FailureMidWriteLeavesNothingOpen) {
  FillSampleRow();
  table_->AddShape(std::make_unique<ThrowingShape>());
  // A setup other than the table's is made current, so the check afterwards shows the writer
  // restored it after the throw.
  SetCurrentSetup(&setup_);
  const DPoint3d origin{0, 0, 0};
  EXPECT_THROW(CZQUtiMStation::OutputTableToDgn(*table_, std::move(cell_), &origin),
               std::runtime_error);
  EXPECT_EQ(plat::cad::CurrTransDepth(), 0);
  EXPECT_EQ(GetCurrentSetup(), &setup_);
  // The half-written cell is freed, not left to be placed.
  EXPECT_EQ(PlacementDescriptor, nullptr);
  EXPECT_TRUE(plat::cad::ElementPositions().empty());
}

TEST_F(TableWriterTest, ShapesWithoutCellsAreWritten) {
  auto shape = std::make_unique<RecordingShape>();
  RecordingShape* recorder = shape.get();
  table_->AddShape(std::move(shape));
  // shapeTexts are drawn even with no rows, after the shapes, giving "shape text".
  table_->shapeTexts.push_back(gridora::testing::GridCell(0, 0));
  table_->shapeTexts.back().SetText(u"label");
  EXPECT_EQ(WriteTable(*table_), 1);
  EXPECT_EQ(recorder->calls, 1);
  EXPECT_EQ(KindSequence(*cell_), "shape text");
}

// Rows of different lengths: every cell of every row is drawn, none read
// past its row.
TEST_F(TableWriterTest, EachRowIsWalkedWithItsOwnCells) {
  // The rows hold 2, 1 and 4 cells, so with shading only there are 2 + 1 + 4 = 7 fills.
  const int lengths[] = {2, 1, 4};
  table_->rows.resize(3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < lengths[r]; ++c) {
      CGrdCell cell = GridCell(r, c);
      SetFill(cell, 0x808080);
      table_->rows[static_cast<std::size_t>(r)].cells.push_back(cell);
    }
  table_->setup.importObj = kImportShading;
  ASSERT_EQ(CZQUtiMStation::OutputTableTextAndBK(*table_, cell_.get()), 1);
  EXPECT_EQ(cell_->components.size(), 7u);
  // The completion bar opened for the pass must be closed again.
  EXPECT_EQ(plat::cad::OpenCompletionBarCount(), 0);
}

TEST_F(TableWriterTest, MergedAreaIsFilledOnceAtMergedSize) {
  table_->rows.resize(2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      CGrdCell cell = GridCell(r, c);
      // All four cells name the same merge area with merged size 80 by 40, and all carry the same
      // fill and net hatch.
      cell.SetMergeArea("$A$1:$B$2");
      cell.SetMergeWidth(80);
      cell.SetMergeHeight(40);
      SetFill(cell, 0x0000FF);
      cell.EditLook().Interior().hatchName = kHatchNet;
      cell.EditLook().Interior().hatchSpacing = 4;
      table_->rows[static_cast<std::size_t>(r)].cells.push_back(cell);
    }
  table_->setup.importObj = kImportShading | kImportPatterns;
  ASSERT_EQ(WriteTable(*table_), 1);
  ASSERT_EQ(KindSequence(*cell_), "fill hatch");
  // The area is drawn once: one fill, plus the two crossing hatches the net hatch gives.
  ASSERT_EQ(cell_->components.size(), 3u);  // one fill, the two crossing hatches
  const std::vector<DPoint3d>& p = cell_->components[0]->el.points;
  ASSERT_EQ(p.size(), 5u);
  // The fill outline has five points: p[0] is the top left, p[2] the bottom right, and the last
  // point closes the shape.
  EXPECT_DOUBLE_EQ(p[2].x - p[0].x, 80);
  EXPECT_DOUBLE_EQ(p[0].y - p[2].y, 40);
}

struct DoubleCase {
  const char* name;
  std::vector<int> doubleSides;
  std::int32_t gap;
  double left, top, right, bottom;  // outline of a 40 x 20 cell at (0, 0)
};

// Each double side moves its edge outward by half the gap. With gap 3 on the left and bottom, left
// becomes -1.5 and bottom -20 - 1.5 = -21.5, while top and right stay at 0 and 40.
const DoubleCase kDoubleCases[] = {
    {"none", {}, 1, 0, 0, 40, -20},
    {"top moves up by half the gap", {kBorderTop}, 1, 0, 0.5, 40, -20},
    {"all sides make it a gap larger", {kBorderTop, kBorderBottom, kBorderLeft, kBorderRight}, 1,
     -0.5, 0.5, 40.5, -20.5},
    {"gap of 3", {kBorderLeft, kBorderBottom}, 3, -1.5, 0, 40, -21.5},
};

class DoubleBorderFillTest : public WriterTest, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(DoubleBorderFillTest, DoubleSidesPushTheFillOut) {
  const DoubleCase& c = GetParam();
  setup_.doubleLineGap = c.gap;
  CGrdCell cell = GridCell(0, 0);
  SetFill(cell, 0xFF0000);
  for (int side : c.doubleSides) SetBorder(cell, side, xlDouble);
  ASSERT_EQ(CZQUtiMStation::DrawCellFill(cell, cell_.get()), 1);
  const std::vector<DPoint3d>& p = cell_->components.at(0)->el.points;
  EXPECT_DOUBLE_EQ(p[0].x, c.left);
  EXPECT_DOUBLE_EQ(p[0].y, c.top);
  EXPECT_DOUBLE_EQ(p[2].x, c.right);
  EXPECT_DOUBLE_EQ(p[2].y, c.bottom);
  // The outline is closed: its last point repeats its first.
  EXPECT_EQ(p[4], p[0]);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleBorderFillTest, ::testing::ValuesIn(kDoubleCases));

TEST_F(WriterTest, NoFillForNoneOrAutomatic) {
  CGrdCell cell = GridCell(0, 0);
  // The same cell is reused for both colour indexes; each returns 0 and appends nothing.
  for (std::int32_t index : {xlColorIndexNone, xlColorIndexAutomatic}) {
    cell.EditLook().Interior().colorIndex = index;
    EXPECT_EQ(CZQUtiMStation::DrawCellFill(cell, cell_.get()), 0);
  }
  EXPECT_TRUE(cell_->components.empty());
}

// A cell of a hidden row or column arrives with no width or no height and
// colour index 0: neither its fill nor its hatch may draw a line.
TEST_F(WriterTest, ACellOfNoAreaDrawsNoFillNorHatch) {
  struct Case {
    const char* name;
    double width, height;
  };
  const Case cases[] = {{"hidden column", 0, 20}, {"hidden row", 40, 0}, {"both", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGrdCell cell = GridCell(0, 0, c.width, c.height);
    cell.EditLook().Interior().SetColor(0, 0);
    cell.EditLook().Interior().hatchName = kHatchNet;
    cell.EditLook().Interior().hatchSpacing = 5;
    for (int side : {kBorderTop, kBorderLeft}) SetBorder(cell, side, xlDouble);  // pushes the outline out
    EXPECT_EQ(CZQUtiMStation::DrawCellFill(cell, cell_.get()), 0);
    // DrawCellPattern's result is not checked; only the absence of appended elements is.
    CZQUtiMStation::DrawCellPattern(cell, cell_.get());
    EXPECT_TRUE(cell_->components.empty());
  }
}

struct WrittenHatchCase {
  const char* name;
  const char* hatchName;
  std::size_t hatches;
  UInt32 weight;
  Int32 style;
};

// The hatch names come in mixed case and each spelling is accepted. DOTS and Net give two hatches,
// line and PLAST one each; PLAST uses weight 2 and DOTS style 1, and an unknown name gives no
// hatch.
const WrittenHatchCase kWrittenHatchCases[] = {
    {"dots", "DOTS", 2, 0, 1},  {"line", "line", 1, 0, 0}, {"plast", "PLAST", 1, 2, 0},
    {"net", "Net", 2, 0, 0},    {"other", "GRID", 0, 0, 0},
};

class HatchTest : public WriterTest, public ::testing::WithParamInterface<WrittenHatchCase> {};

TEST_P(HatchTest, HatchNameChoosesTheHatch) {
  const WrittenHatchCase& c = GetParam();
  LevelID level = 0;
  // A level named Pattern is created and both its name and its ID are put in the setup. Every
  // hatch line is expected on that level.
  ASSERT_EQ(mdlLevel_create(&level, nullptr, u"Pattern", LEVEL_NULL_ID), SUCCESS);
  setup_.patternLevel = "Pattern";
  setup_.patternLevelId = level;
  CGrdCell cell = GridCell(0, 0);
  cell.EditLook().Interior().hatchName = c.hatchName;
  cell.EditLook().Interior().hatchSpacing = 5;
  cell.EditLook().Interior().hatchAngle = 0;
  cell.EditLook().Interior().patternColor = 0;  // colour index 0
  CZQUtiMStation::DrawCellPattern(cell, cell_.get());
  ASSERT_EQ(cell_->components.size(), c.hatches);
  for (const auto& hatch : cell_->components) {
    ASSERT_FALSE(hatch->components.empty());
    // Only the first line of each hatch is checked for colour, weight, style and level.
    const MSElement& line = hatch->components[0]->el;
    EXPECT_EQ(line.color, 0u);
    EXPECT_EQ(line.weight, c.weight);
    EXPECT_EQ(line.style, c.style);
    EXPECT_EQ(line.level, level);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HatchTest, ::testing::ValuesIn(kWrittenHatchCases));

TEST_F(WriterTest, CrossedHatchesRunAtRightAngles) {
  CGrdCell cell = GridCell(0, 0);
  cell.EditLook().Interior().hatchName = kHatchNet;
  cell.EditLook().Interior().hatchSpacing = 5;
  cell.EditLook().Interior().hatchAngle = 0;
  CZQUtiMStation::DrawCellPattern(cell, cell_.get());
  ASSERT_EQ(cell_->components.size(), 2u);
  const MSElement& first = cell_->components[0]->components.at(0)->el;
  const MSElement& second = cell_->components[1]->components.at(0)->el;
  // With net at angle 0, the first hatch runs along x (its end points share y) and the second
  // along y.
  EXPECT_NEAR(first.points[0].y, first.points[1].y, 1e-9);    // along x
  EXPECT_NEAR(second.points[0].x, second.points[1].x, 1e-9);  // along y
}

// ---- border symbology and levels ----

struct SymbologyCase {
  const char* name;
  // A value of 1 takes the colour from the segment's Excel colour and 2 picks the thin, medium or
  // thick index by weight. A value of 0, and any unlisted value such as 7, leaves the colour by
  // level.
  std::int32_t lineClrOpt;
  std::int32_t excelWeight;
  // A thick index of 300 gives by level rather than colour 300.
  std::int32_t thickIndex;
  UInt32 color;
};

// Thin index 11, medium 12; the segment's colour is pure green (index 2).
const SymbologyCase kSymbologyCases[] = {
    {"from Excel colour", 1, xlThick, 13, 2},
    {"thin by weight", 2, xlThin, 13, 11},
    {"medium by weight", 2, xlMedium, 13, 12},
    {"thick by weight", 2, xlThick, 13, 13},
    {"thick index 300 is by level", 2, xlThick, 300, COLOR_BYLEVEL},
    {"by level", 0, xlThin, 13, COLOR_BYLEVEL},
    {"unknown option by level", 7, xlThin, 13, COLOR_BYLEVEL},
};

class LineSymbologyTest : public WriterTest, public ::testing::WithParamInterface<SymbologyCase> {};

TEST_P(LineSymbologyTest, ColourByLineClrOpt) {
  const SymbologyCase& c = GetParam();
  setup_.lineClrOpt = c.lineClrOpt;
  setup_.thinColorIndex = 11;
  setup_.mediumColorIndex = 12;
  setup_.thickColorIndex = c.thickIndex;
  CGrdLine segment;
  segment.color = 0x00FF00;
  segment.weight = c.excelWeight;
  // The DGN weight and style are fixed here because every case expects them unchanged, whatever
  // the colour option.
  segment.dgnWeight = 3;
  segment.dgnStyleNumber = 2;
  MSElement line;
  const DPoint3d points[2] = {{0, 0, 0}, {1, 0, 0}};
  ASSERT_EQ(mdlLine_create(&line, nullptr, points), SUCCESS);
  CZQUtiMStation::SetLineSymbology(&line, segment);
  EXPECT_EQ(line.color, c.color);
  EXPECT_EQ(line.weight, 3u);
  EXPECT_EQ(line.style, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineSymbologyTest, ::testing::ValuesIn(kSymbologyCases));

struct BorderLevelCase {
  const char* name;
  std::int32_t oneLevel;
  std::int32_t weight;
  const char* borderLayer;
  const char16_t* expected;  // null: the active level
};

// With borderOnOneLevel 0, thin borders go on the border layer and medium and thick on their own
// levels. With 1, every weight goes on the border layer. An empty border layer name falls back to
// the active level.
const BorderLevelCase kBorderLevelCases[] = {
    {"thin on the border layer", 0, xlThin, "Thin", u"Thin"},
    {"medium on its level", 0, xlMedium, "Thin", u"Medium"},
    {"thick on its level", 0, xlThick, "Thin", u"Thick"},
    {"one level: medium on the border layer", 1, xlMedium, "Thin", u"Thin"},
    {"one level: thick on the border layer", 1, xlThick, "Thin", u"Thin"},
    {"one level without a name: active", 1, xlThick, "", nullptr},
    {"thin without a name: active", 0, xlThin, "", nullptr},
};

class BorderLevelTest : public WriterTest, public ::testing::WithParamInterface<BorderLevelCase> {};

TEST_P(BorderLevelTest, LevelByWeightOrOneLevel) {
  const BorderLevelCase& c = GetParam();
  LevelID thin = 0, medium = 0, thick = 0, active = 0;
  ASSERT_EQ(mdlLevel_create(&thin, nullptr, u"Thin", LEVEL_NULL_ID), SUCCESS);
  ASSERT_EQ(mdlLevel_create(&medium, nullptr, u"Medium", LEVEL_NULL_ID), SUCCESS);
  ASSERT_EQ(mdlLevel_create(&thick, nullptr, u"Thick", LEVEL_NULL_ID), SUCCESS);
  ASSERT_EQ(mdlLevel_create(&active, nullptr, u"Active", LEVEL_NULL_ID), SUCCESS);
  // The active level is made current so the cases without a name have a level to be compared
  // against.
  ASSERT_EQ(mdlParams_setActive(&active, ACTIVEPARAM_LEVEL), SUCCESS);
  setup_.borderOnOneLevel = c.oneLevel;
  setup_.borderLayer = c.borderLayer;
  setup_.mediumBorderLevel = "Medium";
  setup_.thickBorderLevel = "Thick";
  setup_.borderLevelId = thin;
  setup_.mediumBorderLevelId = medium;
  setup_.thickBorderLevelId = thick;
  // expected stays the active level unless the case names a level.
  LevelID expected = active;
  if (c.expected) {
    ASSERT_EQ(mdlLevel_getIdFromName(&expected, nullptr, LEVEL_NULL_ID, c.expected), SUCCESS);
  }
  EXPECT_EQ(CZQUtiMStation::GetBorderLevel(c.weight), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BorderLevelTest, ::testing::ValuesIn(kBorderLevelCases));

TEST_F(TableWriterTest, BordersAreLinesWithTheirLookAndABar) {
  FillSampleRow();
  table_->setup.lineClrOpt = 0;
  // Every element appended by the border pass is a line, and the pass reports its progress under
  // the bar opened as "Parsing the borders:".
  ASSERT_EQ(CZQUtiMStation::OutputBorders(*table_, cell_.get()), 1);
  ASSERT_FALSE(cell_->components.empty());
  for (const auto& line : cell_->components) EXPECT_EQ(line->el.type, LINE_ELM);
  const auto bars = plat::cad::TranscriptTexts(plat::cad::OutputKind::BarOpen);
  ASSERT_FALSE(bars.empty());
  EXPECT_EQ(bars.back(), "Parsing the borders:");
  EXPECT_EQ(plat::cad::OpenCompletionBarCount(), 0);
  // The lines are drawn as the joins hand them on, yet the bar shows every
  // step of the joins before the first line; the cells are gone by then.
  const auto updates = plat::cad::TranscriptTexts(plat::cad::OutputKind::BarUpdate);
  // Every "Processing the borders:" step is expected before the first "Drawing the borders:"
  // update, and from that update on every update is "Drawing the borders:".
  const auto drawing = std::find(updates.begin(), updates.end(), "Drawing the borders:");
  ASSERT_NE(drawing, updates.end());
  EXPECT_NE(std::find(updates.begin(), drawing, "Processing the borders:"), drawing);
  EXPECT_EQ(std::count(drawing, updates.end(), "Drawing the borders:"), updates.end() - drawing);
  // The border pass uses up the rows, so the table is empty afterwards.
  EXPECT_TRUE(table_->rows.empty());
  table_->setup.importObj = kImportText;
  // A second call, with borders not in importObj and the rows already gone, writes nothing.
  EXPECT_EQ(CZQUtiMStation::OutputBorders(*table_, cell_.get()), 0);
}

// Drawing the borders from the grid the text pass keeps, with each row's
// cells freed once its texts are drawn, gives the elements of drawing them
// from the rows.
TEST_F(TableWriterTest, BordersFromTheTextPassGridMatchTheRows) {
  // The same 3 by 3 table is built twice, once for each way of drawing the borders.
  const auto fill = [](CGridora& table) {
    const int styles[] = {xlContinuous, xlDouble, xlDash, xlLineStyleNone};
    table.rows.resize(3);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        // A wider middle column, a taller last row, a gap before the last column.
        const double left = c * 40.0 + (c == 2 ? 15 : 0);
        CGrdCell cell = GridCell(r, c, c == 1 ? 55 : 40, r == 2 ? 30 : 20, left, r * 20.0);
        for (int b : {kBorderTop, kBorderBottom, kBorderLeft, kBorderRight})
          SetBorder(cell, b, styles[(r + c + b) % 4], (r + b) % 2 ? xlThick : xlThin, c * 0x40);
        cell.SetText(u"t");
        table.rows[static_cast<std::size_t>(r)].cells.push_back(cell);
      }
  };
  fill(*table_);
  // First way: the text pass without a grid, then the borders drawn from the rows.
  ASSERT_EQ(CZQUtiMStation::OutputTableTextAndBK(*table_, cell_.get()), 1);
  ASSERT_EQ(CZQUtiMStation::OutputBorders(*table_, cell_.get()), 1);

  CGridora table;
  SetCurrentSetup(&table.setup);
  table.setup.importObj = kImportAllObjects;
  fill(table);
  MSElementDescrPtr other = NewTableCell();
  gridora::borders::BorderGrid grid;
  // Second way: the text pass fills the grid and empties each row's cells as it goes. The borders
  // are then drawn from the grid alone.
  ASSERT_EQ(CZQUtiMStation::OutputTableTextAndBK(table, other.get(), &grid), 1);
  for (const CGridoraRow& row : table.rows) EXPECT_TRUE(row.cells.empty());
  ASSERT_EQ(CZQUtiMStation::OutputBorders(table, other.get(), &grid), 1);
  EXPECT_TRUE(table.rows.empty());
  // The fixture's table setup is made current again once the local table is done.
  SetCurrentSetup(&table_->setup);

  ASSERT_EQ(other->components.size(), cell_->components.size());
  for (std::size_t i = 0; i < cell_->components.size(); ++i)
    EXPECT_TRUE(other->components[i]->el == cell_->components[i]->el) << "element " << i;
}

TEST_F(WriterTest, DiagonalsMoveInsideDoubleBorders) {
  setup_.doubleLineGap = 2;
  setup_.lineClrOpt = 2;
  setup_.thinColorIndex = 9;
  CGrdCell cell = GridCell(0, 0);
  SetBorder(cell, kBorderDiagonalDown, xlContinuous);
  SetBorder(cell, kBorderDiagonalUp, xlContinuous);
  SetBorder(cell, kBorderLeft, xlDouble);
  SetBorder(cell, kBorderTop, xlDouble);
  CZQUtiMStation::DrawDiagonalDown(cell, cell_.get());
  CZQUtiMStation::DrawDiagonalUp(cell, cell_.get());
  ASSERT_EQ(cell_->components.size(), 2u);
  const MSElement& down = cell_->components[0]->el;
  const MSElement& up = cell_->components[1]->el;
  // With gap 2, the double left and top borders move the diagonals in by 1 on those sides. The
  // single right and bottom sides leave the other ends at (40, -20) and (40, -1).
  EXPECT_EQ(down.points[0], (DPoint3d{1, -1, 0}));
  EXPECT_EQ(down.points[1], (DPoint3d{40, -20, 0}));
  EXPECT_EQ(up.points[0], (DPoint3d{1, -20, 0}));
  EXPECT_EQ(up.points[1], (DPoint3d{40, -1, 0}));
  // Colour 9 is the thin index, chosen because lineClrOpt is 2.
  EXPECT_EQ(down.color, 9u);
}

// ---- the font map before drawing ----

class FontMapDriver : public plat::UserDriver {
 public:
  // The driver records the template shown and sets every map entry to Tahoma. It then cancels,
  // which lets the test show the edits are kept whatever button closed the dialog.
  std::intptr_t RunModalDialog(const char* templateName, CDialog& dialog) override {
    shown.push_back(templateName);
    auto& fontMap = static_cast<CFontMapDlg&>(dialog);
    for (ExcelFontMap& entry : fontMap.tableMap.entries) entry.ParseFontDisplayName("(TrueType) Tahoma");
    return IDCANCEL;
  }
  std::vector<std::string> shown;
};

class LoadFontMapTest : public TableWriterTest {
 protected:
  void SetUp() override {
    TableWriterTest::SetUp();
    driver_ = std::make_shared<FontMapDriver>();
    plat::SetUserDriver(driver_);
    SetOptionsRegistryRoot();
    // useFontOpt 0 with one regular and one bold Arial entry, in the create state where the dialog
    // is shown.
    table_->setup.useFontOpt = 0;
    table_->setup.fontMap.AddFont("Arial", false, false);
    table_->setup.fontMap.AddFont("Arial", true, false);
    FuncState = kFuncStateCreate;
  }
  void TearDown() override {
    // FuncState is shared state, so it is put back to create for the tests that follow.
    FuncState = kFuncStateCreate;
    TableWriterTest::TearDown();
  }
  Int32 Number(int index) const { return table_->setup.fontMap[index].fontNumber; }

  std::shared_ptr<FontMapDriver> driver_;
};

TEST_F(LoadFontMapTest, DialogEditsTheMapWhateverButtonClosedIt) {
  CZQUtiMStation::LoadFontMap(*table_);
  ASSERT_EQ(driver_->shown.size(), 1u);
  EXPECT_EQ(driver_->shown[0], kFontMapDialogTemplate);
  // Both entries get the number expected for the Tahoma the dialog chose.
  EXPECT_EQ(Number(0), 104);
  EXPECT_EQ(Number(1), 104);
}

TEST_F(LoadFontMapTest, UpdateDoesNotShowTheDialog) {
  FuncState = kFuncStateUpdate;
  // In the update state the dialog is skipped and the registry mapping for "Arial*Regular" sets
  // entry 0.
  CRegistry::SetString(kFontMapSection, "Arial*Regular", "(TrueType) Verdana");
  CZQUtiMStation::LoadFontMap(*table_);
  EXPECT_TRUE(driver_->shown.empty());
  EXPECT_EQ(Number(0), 105);
}

TEST_F(LoadFontMapTest, ExcelFontsByNameLeaveTheMapAlone) {
  table_->setup.useFontOpt = 1;
  // With useFontOpt 1 the map is compared whole before and after: no dialog and no change.
  const ExcelFontMapArray before = table_->setup.fontMap;
  CZQUtiMStation::LoadFontMap(*table_);
  EXPECT_TRUE(driver_->shown.empty());
  EXPECT_EQ(table_->setup.fontMap, before);
}

struct SameStyleCase {
  const char* name;
  const char* sameTextStyle;
  Int32 number;
};

// Active font 3 (ENGINEERING).
const SameStyleCase kSameStyleCases[] = {
    {"named font", "(TrueType) Courier New", 102},
    {"empty means the active font", "", 3},
};

class SameTextStyleTest : public LoadFontMapTest,
                          public ::testing::WithParamInterface<SameStyleCase> {};

TEST_P(SameTextStyleTest, EveryEntryGetsTheOneFont) {
  plat::cad::SetActiveFontNumber(3);
  // With the dialog off and the same text style on, every entry gets one font. A named style gives
  // that font's number, and an empty name gives the active font 3.
  CRegistry::SetInt(kMainSection, "ShowFontMap", 0);
  CRegistry::SetInt(kMainSection, "UseSameTextStyle", 1);
  CRegistry::SetString(kMainSection, "SameTextStyle", GetParam().sameTextStyle);
  CZQUtiMStation::LoadFontMap(*table_);
  EXPECT_EQ(Number(0), GetParam().number);
  EXPECT_EQ(Number(1), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameTextStyleTest, ::testing::ValuesIn(kSameStyleCases));

TEST_F(LoadFontMapTest, AutoLoadedFileGivesFontsAndWidthFactor) {
  ExcelFontMapArray file;
  file.AddFont("Arial", false, false);
  file.SetMapping("Arial", "Regular", "(TrueType) Calibri");
  file.widthFactorText = "0.75";
  // Saving fails with 0 while the folder is missing and succeeds with 1 once it exists.
  ASSERT_EQ(file.SaveToFile("C:\\maps\\fonts.gfm"), 0);  // no folder yet
  std::filesystem::create_directories(DriveC() / "maps");
  ASSERT_EQ(file.SaveToFile("C:\\maps\\fonts.gfm"), 1);
  CRegistry::SetInt(kMainSection, "ShowFontMap", 0);
  CRegistry::SetInt(kMainSection, "AutoLoadFontMap", 1);
  CRegistry::SetString(kMainSection, "GridoraGfmFile", "C:\\maps\\fonts.gfm");
  CZQUtiMStation::LoadFontMap(*table_);
  // The file maps only regular Arial, so the bold entry gets the active font. The width factor
  // text "0.75" becomes textWFactor.
  EXPECT_EQ(Number(0), 103);
  EXPECT_EQ(Number(1), static_cast<Int32>(plat::cad::ActiveFontNumber()));  // no entry: active font
  EXPECT_DOUBLE_EQ(table_->setup.textWFactor, 0.75);
}

TEST_F(LoadFontMapTest, MissingFileIsReportedAndTheRegistryMapUsed) {
  CRegistry::SetInt(kMainSection, "ShowFontMap", 0);
  CRegistry::SetInt(kMainSection, "AutoLoadFontMap", 1);
  CRegistry::SetString(kMainSection, "GridoraGfmFile", "C:\\none.gfm");
  CRegistry::SetString(kFontMapSection, "Arial*Bold", "(TrueType) Verdana");
  CZQUtiMStation::LoadFontMap(*table_);
  const auto messages = plat::cad::TranscriptTexts(plat::cad::OutputKind::Message);
  ASSERT_FALSE(messages.empty());
  // When the file is missing, the message names the path, and the registry mapping for
  // "Arial*Bold" still sets entry 1.
  EXPECT_EQ(messages.back(), "Cannot find the font map file: C:\\none.gfm.");
  EXPECT_EQ(Number(1), 105);
}

}  // namespace
