/*
 * Tests CGridora's lifetime, shape counts and archive format. Lifecycle tests use ProbeShape's
 * shared counter to show that both Clear and destruction delete the table's shapes. They also show
 * how these affect the process-wide current setup pointer. Archive tests fill a table with
 * SampleCell, store it through Store and load it into a fresh table. The loaded cells are compared
 * with what Reloaded predicts survives. Byte-level tests build the expected stream with
 * RecordBytes in each class's field order.
 */
#include "cad/model/table/gridora.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/archive/archive.h"

namespace {

// Counts the shapes alive, to see that a table deletes its shapes once.
class ProbeShape : public CGrdShape {
 public:
  // Adds one to the caller's counter on creation and takes one away on destruction, so a final
  // count of zero means each shape was deleted exactly once.
  explicit ProbeShape(int& alive) : alive_(alive) { ++alive_; }
  ~ProbeShape() override { --alive_; }

 private:
  // Refers to a counter owned by the test, which must outlive every ProbeShape made with it.
  int& alive_;
};

// Any test that sets the current setup to a table's setup leaves a pointer into an object that
// dies with the test, so TearDown resets it before the next test runs.
class CurrentSetupGuard : public ::testing::Test {
 protected:
  void TearDown() override { SetCurrentSetup(nullptr); }
};

using GridoraLifecycleTest = CurrentSetupGuard;

// The temporary `other` never became current, yet destroying it still clears the pointer that
// refers to `kept`.
TEST_F(GridoraLifecycleTest, DestroyingAnyTableClearsTheCurrentSetup) {
  CGridora kept;
  SetCurrentSetup(&kept.setup);
  { CGridora other; }
  EXPECT_EQ(GetCurrentSetup(), nullptr);

  // The same holds for a heap-owned table destroyed through reset.
  auto owned = std::make_unique<CGridora>();
  SetCurrentSetup(&owned->setup);
  owned.reset();
  EXPECT_EQ(GetCurrentSetup(), nullptr);
}

TEST_F(GridoraLifecycleTest, ClearEmptiesTheTableAndResetsItsSetup) {
  int alive = 0;
  CGridora table;
  table.rows.resize(2);
  table.rows[0].cells.resize(3);
  table.AddShape(std::make_unique<ProbeShape>(alive));
  table.AddShape(std::make_unique<ProbeShape>(alive));
  table.shapeTexts.resize(1);
  table.setup.borderThinWeight = 7;
  // Together with the weight set above, this gives Clear a non-default setup to reset.
  table.setup.fontMap.AddFont("Arial", false, false);
  table.rangeAddress = "$A$1:$C$2";
  table.sheetName = "Sheet1";
  table.workbookPath = "C:\\book.xlsx";
  SetCurrentSetup(&table.setup);

  table.Clear();
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(table.shapes.empty());
  EXPECT_EQ(table.GetRowCount(), 0);
  EXPECT_TRUE(table.shapeTexts.empty());
  EXPECT_EQ(table.setup.borderThinWeight, 0);
  EXPECT_EQ(table.setup.fontMap.GetSize(), 0);
  EXPECT_EQ(table.rangeAddress, "");
  EXPECT_EQ(table.sheetName, "");
  EXPECT_EQ(table.workbookPath, "");
  // Clearing is not destroying: the setup stays current.
  EXPECT_EQ(GetCurrentSetup(), &table.setup);
}

TEST_F(GridoraLifecycleTest, DestroyingATableDeletesItsShapes) {
  int alive = 0;
  {
    CGridora table;
    table.AddShape(std::make_unique<ProbeShape>(alive));
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
}

// Only row 0 is consulted, so the five cells of row 1 do not raise the count.
TEST(GridoraShapeTest, ColumnCountIsTheFirstRowsCellCount) {
  CGridora table;
  EXPECT_EQ(table.GetColumnCount(), 0);
  table.rows.resize(2);
  table.rows[0].cells.resize(2);
  table.rows[1].cells.resize(5);
  EXPECT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(table.GetColumnCount(), 2);
}

// ---- Archive form ----

// The merge area in each of the forms a cell holds it in: a range of its
// own, the address itself, none; and an address too long to lie in place.
CGrdCell SampleCell(int seed) {
  CGrdCell cell;
  // Seeds with remainder 3 take a quoted sheet name, for example seed 11 gives "'Quarterly
  // figures'!$B$11".
  const std::string address = (seed % 4 == 3 ? "'Quarterly figures'!$B$" : "$B$") + std::to_string(seed);
  cell.SetAddress(address);
  // The seed's remainder picks the form, so the seeds 0, 1, 10 and 11 used by FillTable cover all
  // four forms: 0 a range, 1 the address itself, 10 none, and 11 the long range.
  const std::string mergeAreas[] = {address + ":$C$9", address, "", address + ":$AB$100000"};
  cell.SetMergeArea(mergeAreas[seed % 4]);
  cell.SetOrientation(seed % 2 ? xlUpward : xlDownward);
  cell.SetAuxText("comment " + std::to_string(seed));
  cell.SetAuxText2("aux2");
  // The text and the runs built below are set only so that loading can be shown to drop them.
  cell.SetText(u"not archived");
  cell.SetWrapText(1);
  cell.SetHeight(12.5 + seed);
  cell.SetWidth(48.25);
  cell.SetMergeWidth(96.5);
  cell.SetMergeHeight(25);
  cell.SetLeft(seed * 48.25);
  cell.SetTop(3.75);
  cell.SetHorizontalAlignment(xlRight);
  cell.SetIndentLevel(seed);
  cell.SetVerticalAlignment(xlTop);
  cell.EditRuns().BuildRuns("Arial|b1|i0|s0|2", u"not archived");
  {
    CGrdCell::LookEdit look = cell.EditLook();
    CGrdBorders& borders = look.Borders();
    // The loop reads styles[i], so it relies on kBorderCount being no more than these six entries.
    const std::int32_t styles[] = {xlDash, xlDot, xlDouble, xlContinuous, xlDashDot, xlLineStyleNone};
    for (int i = 0; i < kBorderCount; ++i) {
      // Gives each border its own colour (i = 1 gives 0x020406), so a swap of borders in the
      // stream would show up.
      borders[i].color = 0x010203 * (i + 1);
      borders[i].lineStyle = styles[i];
      borders[i].weight = i % 2 ? xlMedium : xlThick;
      borders[i].priority = 1;
      borders[i].UpdateDgnStyle();
    }
    borders.drawBottomEdge = 1;
    CGrdFont& font = look.Font();
    font.name = "Times New Roman";
    font.bold = 1;
    font.italic = 1;
    font.underline = 1;
    font.size = 6.9;
    font.width = 6.21;
    font.color = 0x0000FF;
    CGrdInterior& interior = look.Interior();
    interior.SetColor(5, 0x00FFFF);
    interior.SetHatchPattern(xlPatternGrid, 0x00FF00);
  }
  return cell;
}

// What loading gives back: the archived fields; no text, runs, draw-bottom
// flag, priorities, hatch or pattern colour, and the DGN style derived anew.
CGrdCell Reloaded(const CGrdCell& stored) {
  // Starts from a full copy and strips only what loading does not restore.
  CGrdCell cell = stored;
  cell.ReleaseText();
  {
    CGrdCell::LookEdit look = cell.EditLook();
    look.Borders().drawBottomEdge = 0;
    // Each border is rebuilt from colour, line style and weight alone, so priority returns to its
    // default and the DGN style is recomputed.
    for (CGrdBorder& border : look.Borders().borders) {
      CGrdBorder fresh;
      fresh.color = border.color;
      fresh.lineStyle = border.lineStyle;
      fresh.weight = border.weight;
      fresh.UpdateDgnStyle();
      border = fresh;
    }
    CGrdInterior interior;
    // Mirrors the loader: an interior whose colour index is None comes back with colour 0, as
    // InteriorWithoutAColourIndexLoadsColourZero checks.
    interior.color = stored.GetInterior().colorIndex == xlColorIndexNone ? 0 : stored.GetInterior().color;
    interior.colorIndex = stored.GetInterior().colorIndex;
    look.Interior() = interior;
  }
  return cell;
}

// Builds rows of two and three cells (seeds 0, 1, 10, 11, 12), one shape text (seed 77), one shape
// counted in alive[0] and the three strings.
void FillTable(CGridora& table, int alive[1]) {
  table.rows.resize(2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2 + r; ++c) table.rows[r].cells.push_back(SampleCell(r * 10 + c));
  table.shapeTexts.push_back(SampleCell(77));
  table.AddShape(std::make_unique<ProbeShape>(alive[0]));
  table.rangeAddress = "$A$1:$B$2";
  table.sheetName = "Sheet1";
  table.workbookPath = "C:\\book.xlsx";
}

std::vector<BYTE> Store(CGridora& table) {
  std::vector<BYTE> bytes;
  CArchive ar(bytes, CArchive::store);
  table.Serialize(ar);
  ar.Close();
  return bytes;
}

using GridoraArchiveTest = CurrentSetupGuard;

TEST_F(GridoraArchiveTest, RoundTripKeepsWhatIsArchivedAndNothingElse) {
  int alive[1] = {0};
  CGridora table;
  FillTable(table, alive);
  std::vector<BYTE> bytes = Store(table);

  CGridora loaded;
  CArchive in(bytes, CArchive::load);
  loaded.Serialize(in);
  // Loading must consume exactly the bytes storing wrote.
  EXPECT_EQ(in.BytesLeft(), 0u);

  ASSERT_EQ(loaded.GetRowCount(), 2);
  for (int r = 0; r < 2; ++r) {
    ASSERT_EQ(loaded.rows[r].GetCellCount(), table.rows[r].GetCellCount());
    for (int c = 0; c < table.rows[r].GetCellCount(); ++c)
      EXPECT_EQ(loaded.rows[r].cells[c], Reloaded(table.rows[r].cells[c])) << r << "," << c;
  }
  ASSERT_EQ(loaded.shapeTexts.size(), 1u);
  EXPECT_EQ(loaded.shapeTexts[0], Reloaded(table.shapeTexts[0]));
  // Neither shapes nor the three strings are archived.
  EXPECT_TRUE(loaded.shapes.empty());
  EXPECT_EQ(loaded.rangeAddress, "");
  EXPECT_EQ(loaded.sheetName, "");
  EXPECT_EQ(loaded.workbookPath, "");
  // Cell text is not archived, so a loaded cell has none.
  EXPECT_EQ(loaded.rows[0].cells[0].GetText(), nullptr);
}

TEST_F(GridoraArchiveTest, LoadedBordersTakeTheCurrentSetupsWeights) {
  CGridora table;
  table.rows.resize(1);
  table.rows[0].cells.resize(1);
  // Only the weight is set, so the line style stays at its default.
  table.rows[0].cells[0].EditLook().Borders()[kBorderTop].weight = xlMedium;
  std::vector<BYTE> bytes = Store(table);
  GridoraSetup setup;
  // The setup is made current after storing and before loading, so the DGN weight is looked up
  // when loading.
  setup.borderMediumWeight = 6;
  SetCurrentSetup(&setup);
  CGridora loaded;
  CArchive in(bytes, CArchive::load);
  loaded.Serialize(in);
  EXPECT_EQ(loaded.rows[0].cells[0].GetBorders()[kBorderTop].dgnWeight, 6);
  // The name comes from the default continuous line style, which the loader derives afresh.
  EXPECT_EQ(loaded.rows[0].cells[0].GetBorders()[kBorderTop].dgnStyleName, "CONTINUOUS");
}

TEST_F(GridoraArchiveTest, ShortStreamRaisesAndLeavesTheTableAsItWas) {
  int alive[1] = {0};
  CGridora table;
  FillTable(table, alive);
  std::vector<BYTE> bytes = Store(table);
  // Cutting five bytes leaves the last record incomplete, so the read fails partway through the
  // stream.
  bytes.resize(bytes.size() - 5);

  CGridora target;
  target.rows.resize(1);
  target.rows[0].cells.push_back(SampleCell(3));
  const CGrdCell before = target.rows[0].cells[0];
  CArchive in(bytes, CArchive::load);
  // After the throw, the old row and cell must still be in place, so loading may not replace the
  // table's contents until the whole stream has been read.
  EXPECT_THROW(target.Serialize(in), CArchiveException);
  ASSERT_EQ(target.GetRowCount(), 1);
  ASSERT_EQ(target.rows[0].GetCellCount(), 1);
  EXPECT_EQ(target.rows[0].cells[0], before);
}

TEST_F(GridoraArchiveTest, LyingRowCountIsRefused) {
  // 0xFFFF then a 4-byte count of a billion rows, and nothing behind it.
  std::vector<BYTE> bytes = {0xFF, 0xFF, 0x00, 0xCA, 0x9A, 0x3B};
  CGridora table;
  CArchive in(bytes, CArchive::load);
  EXPECT_THROW(table.Serialize(in), CArchiveException);
  // The count is refused before any row is added.
  EXPECT_EQ(table.GetRowCount(), 0);
}

// Byte for byte, in the field order of each class.
class RecordBytes {
 public:
  // The three fixed-size writers copy the value's bytes in host order.
  RecordBytes& I32(std::int32_t v) { return Raw(&v, 4); }
  RecordBytes& F64(double v) { return Raw(&v, 8); }
  RecordBytes& U16(std::uint16_t v) { return Raw(&v, 2); }
  // Writes one length byte and then the characters, which matches the archive for the short
  // strings used here.
  RecordBytes& Str(const std::string& s) {
    bytes.push_back(static_cast<BYTE>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  std::vector<BYTE> bytes;

 private:
  RecordBytes& Raw(const void* p, std::size_t n) {
    const BYTE* b = static_cast<const BYTE*>(p);
    bytes.insert(bytes.end(), b, b + n);  // the build machine is little-endian
    return *this;
  }
};

TEST_F(GridoraArchiveTest, CellIsWrittenInItsFieldOrder) {
  CGridora table;
  table.rows.resize(1);
  // Every field that is archived gets a distinct value, so a change in field order changes the
  // bytes.
  CGrdCell& cell = table.rows[0].cells.emplace_back();
  cell.SetAddress("$A$1");
  cell.SetMergeArea("$A$1:$B$1");
  cell.SetOrientation(xlUpward);
  cell.SetAuxText("c");
  cell.SetAuxText2("d");
  cell.SetWrapText(1);
  cell.SetHeight(1);
  cell.SetWidth(2);
  cell.SetMergeWidth(3);
  cell.SetMergeHeight(4);
  cell.SetLeft(5);
  cell.SetTop(6);
  cell.SetHorizontalAlignment(xlCenter);
  cell.SetIndentLevel(2);
  cell.SetVerticalAlignment(xlTop);
  // Gives each border a different colour, so the stream shows the order in which the borders are
  // written.
  for (int i = 0; i < kBorderCount; ++i) cell.EditLook().Borders()[i].color = i;
  cell.EditLook().Font().color = 0x11;
  cell.EditLook().Interior().SetColor(4, 0x22);

  RecordBytes want;
  // The stream opens with a 16-bit row count, then each row's 16-bit cell count.
  want.U16(1).U16(1);  // one row of one cell
  // Each border is written as colour, line style and weight; style and weight keep their defaults
  // (continuous, thin), and priority is not written.
  for (int i = 0; i < kBorderCount; ++i) want.I32(i).I32(xlContinuous).I32(xlThin);
  // Next comes the default font: three zero integers, two doubles, the colour set above and the
  // name "Arial".
  want.I32(0).I32(0).I32(0).F64(10000.0).F64(-1.0).I32(0x11).Str("Arial");
  // The interior is written as colour then index, the reverse of SetColor's argument order.
  want.I32(0x22).I32(4);
  want.Str("$A$1").Str("$A$1:$B$1").I32(xlUpward).Str("c").Str("d").I32(1);
  want.F64(1).F64(2).F64(3).F64(4).F64(5).F64(6);
  want.I32(xlCenter).I32(2).I32(xlTop);
  // A 16-bit count of zero shape texts follows the rows; shapes and the three strings add no
  // bytes.
  want.U16(0);  // no shape texts
  EXPECT_EQ(Store(table), want.bytes);
}

TEST_F(GridoraArchiveTest, InteriorWithoutAColourIndexLoadsColourZero) {
  RecordBytes stored;
  // Records are given as colour then colour index, the order the interior is written in.
  stored.I32(0x123456).I32(xlColorIndexNone);
  CGrdInterior interior;
  CArchive in(stored.bytes, CArchive::load);
  interior.Serialize(in);
  EXPECT_EQ(interior.color, 0);
  EXPECT_EQ(interior.colorIndex, xlColorIndexNone);

  RecordBytes automatic;
  // Only a colour index of None zeroes the colour; Automatic keeps it.
  automatic.I32(0x123456).I32(xlColorIndexAutomatic);
  CArchive in2(automatic.bytes, CArchive::load);
  interior.Serialize(in2);
  EXPECT_EQ(interior.color, 0x123456);
}

}  // namespace
