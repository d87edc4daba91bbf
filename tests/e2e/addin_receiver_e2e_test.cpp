// A real workbook into the drawing: the CAD library's receiver starts its
// Excel, which connects the registered add-in; the user's Range Import and
// Finish send the selection and the sheet; the receiver fixture writes the
// table as a linked cell (as the output step will), saves, reopens and reads
// it back. The picture of the drawing is kept in docs/addin-import.svg.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/cad/elements.h"
#include "platform/cad/model_svg.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/running_objects.h"
#include "platform/com/variant.h"
#include "platform/excel/addin_host.h"
#include "platform/excel/excel_application.h"
#include "platform/excel/ribbon.h"
#include "platform/win/drives.h"
#include "platform/win/modules.h"
#include "platform/win/processes.h"
#include "platform/win/registry.h"
#include "tests/support/built_addin.h"
#include "tests/support/file_text.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/stored_table_summary.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::FileText;

using namespace gridora::testing;
namespace id = excel_dispid;

constexpr char kSheet[] = "Donn\xC3\xA9" "es 2025";
constexpr char kBook[] = "C:\\Data\\Fruits 2025.xlsx";


// Numbers, a date, a percentage, rich text with a subscript, a merge, double
// and diagonal borders, solid and patterned fills, a hidden column, a
// comment, wrapped, indented and turned text, printed gridlines; A1:D5 selected.
void WriteWorkbook(const std::filesystem::path& file) {
  XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet(kSheet);
  auto format = [&](auto set) {
    lxw_format* made = book.AddFormat();
    set(made);
    return made;
  };
  lxw_format* bold = format([](lxw_format* f) { format_set_bold(f); });
  lxw_format* italic = format([](lxw_format* f) { format_set_italic(f); });
  lxw_format* subscript = format([](lxw_format* f) { format_set_font_script(f, LXW_FONT_SUBSCRIPT); });
  lxw_format* plain = format([](lxw_format*) {});
  for (const auto& [column, title] : {std::pair{0, "Article"}, {1, "Prix"}, {2, "Date"}, {3, "Part"}})
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column), title, bold);
  lxw_rich_string_tuple apples = {bold, const_cast<char*>("Pommes")};
  lxw_rich_string_tuple red = {italic, const_cast<char*>(" rouges")};
  lxw_rich_string_tuple* appleRuns[] = {&apples, &red, nullptr};
  worksheet_write_rich_string(sheet, 1, 0, appleRuns, nullptr);
  worksheet_write_number(sheet, 1, 1, 1.5, format([](lxw_format* f) { format_set_num_format(f, "0.00"); }));
  worksheet_write_number(sheet, 1, 2, 45992, format([](lxw_format* f) { format_set_num_format(f, "dd/mm/yyyy"); }));
  worksheet_write_number(sheet, 1, 3, 0.25, format([](lxw_format* f) { format_set_num_format(f, "0%"); }));
  lxw_rich_string_tuple h = {plain, const_cast<char*>("H")};
  lxw_rich_string_tuple two = {subscript, const_cast<char*>("2")};
  lxw_rich_string_tuple o = {plain, const_cast<char*>("O")};
  lxw_rich_string_tuple* waterRuns[] = {&h, &two, &o, nullptr};
  worksheet_write_rich_string(sheet, 2, 0, waterRuns, nullptr);
  worksheet_write_number(sheet, 2, 1, 2.25, nullptr);
  worksheet_merge_range(sheet, 2, 2, 2, 3, "Fusion",
                        format([](lxw_format* f) { format_set_align(f, LXW_ALIGN_CENTER); }));
  worksheet_write_string(sheet, 3, 0, "Un texte long qui passe \xC3\xA0 la ligne",
                         format([](lxw_format* f) { format_set_text_wrap(f); }));
  worksheet_write_string(sheet, 3, 1, "Retrait", format([](lxw_format* f) { format_set_indent(f, 2); }));
  worksheet_write_string(sheet, 3, 2, "Tourn\xC3\xA9", format([](lxw_format* f) { format_set_rotation(f, 45); }));
  worksheet_write_string(sheet, 3, 3, "Cadre", format([](lxw_format* f) {
                           format_set_bottom(f, LXW_BORDER_DOUBLE);
                           format_set_diag_type(f, LXW_DIAGONAL_BORDER_UP_DOWN);
                           format_set_diag_border(f, LXW_BORDER_THIN);
                         }));
  worksheet_write_string(sheet, 4, 0, "Jaune", format([](lxw_format* f) {
                           format_set_pattern(f, LXW_PATTERN_SOLID);
                           format_set_bg_color(f, 0xFFFF00);
                         }));
  worksheet_write_comment(sheet, 4, 0, "Une note");
  worksheet_write_string(sheet, 4, 1, "Hachures", format([](lxw_format* f) {
                           format_set_pattern(f, LXW_PATTERN_DARK_GRAY);
                           format_set_fg_color(f, 0x0000FF);
                           format_set_bg_color(f, 0xFFFFFF);
                         }));
  worksheet_write_string(sheet, 0, 4, "Cach\xC3\xA9", nullptr);
  lxw_row_col_options hidden = {1, 0, 0};
  worksheet_set_column_opt(sheet, 4, 4, 10, nullptr, &hidden);
  worksheet_gridlines(sheet, LXW_SHOW_PRINT_GRIDLINES);
  worksheet_set_selection(sheet, 0, 0, 4, 3);
  std::filesystem::create_directories(file.parent_path());
  book.SaveTo(file.string());
}

class AddinReceiverEndToEndTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    std::filesystem::create_directories(DriveC() / "Drawings");
    WriteWorkbook(DriveC() / "Data" / "Fruits 2025.xlsx");
    ASSERT_TRUE(RegisterBuiltAddin());
    cad_ = plat::CreateProcess("ustation.exe");
    plat::ProcessScope scope(cad_);
    receiver_ = LoadLibrary(BuiltFilePath("table_receiver_fixture.so").c_str());
    ASSERT_NE(receiver_, nullptr) << plat::LastModuleLoadError();
  }
  void TearDown() override {
    if (receiver_) {
      plat::ProcessScope scope(cad_);
      reinterpret_cast<void (*)()>(GetProcAddress(receiver_, "TableReceiver_Stop"))();
      FreeLibrary(receiver_);
    }
    MachineTest::TearDown();
  }

  // The receiver's Excel, as the user sees it, with the workbook open.
  COleDispatchDriver StartAndOpen(const char* book = kBook) {
    plat::ProcessScope scope(cad_);
    if (reinterpret_cast<DWORD (*)()>(GetProcAddress(receiver_, "TableReceiver_Start"))() == 0) return {};
    return OpenInRunningExcel(book);
  }

  const StoredTableSummary& Output(const char* book = kBook) {
    plat::ProcessScope scope(cad_);
    using OutputFn = const StoredTableSummary* (*)(const char*);
    return *reinterpret_cast<OutputFn>(GetProcAddress(receiver_, "TableReceiver_Output"))(book);
  }

  plat::ProcessId cad_ = 0;
  HMODULE receiver_ = nullptr;
};

// Compares a picture of the drawing with the one kept in docs/, or rewrites
// it with GRIDORA_UPDATE_GOLDEN=1.
void ExpectKeptPicture(const std::string& svg, const char* name, const char* filter) {
  const std::string path = std::string(GRIDORA_SOURCE_DIR) + "/docs/" + name;
  const char* update = std::getenv("GRIDORA_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << svg;
  } else {
    EXPECT_EQ(svg, FileText(path)) << "If the change is meant, regenerate docs/" << name
                                   << " with GRIDORA_UPDATE_GOLDEN=1 build/debug/bin/e2e_tests --gtest_filter='"
                                   << filter << "' and commit it.";
  }
}

TEST_F(AddinReceiverEndToEndTest, SelectionBecomesALinkedTable) {
  COleDispatchDriver app = StartAndOpen();
  ASSERT_NE(app.m_lpDispatch, nullptr);
  EXPECT_TRUE(plat::ExcelAddinFailures().empty());

  ASSERT_EQ(plat::PressRibbonButton(app.m_lpDispatch, "Gridora_RangeImport"), S_OK);
  const StoredTableSummary selection = Output();
  EXPECT_TRUE(selection.outputPosted);
  EXPECT_EQ(selection.rows, 5);
  EXPECT_EQ(selection.cellsInFirstRow, 4);
  EXPECT_EQ(selection.firstText, u"Article");
  EXPECT_EQ(selection.tableCells, 1);
  EXPECT_EQ(selection.sheet, kSheet);
  EXPECT_EQ(selection.range, "$A$1:$D$5");
  EXPECT_EQ(selection.resolvedWorkbook, kBook);
  EXPECT_EQ(selection.read, selection.saved);

  plat::cad::SvgOptions options;
  options.pixelsPerUnit = 3;
  ExpectKeptPicture(plat::cad::RenderModelSvg(options), "addin-import.svg",
                    "AddinReceiverEndToEnd*SelectionBecomesALinkedTable");
}

// Finish sends the whole sheet: its used range A1:E5, the hidden column included.
TEST_F(AddinReceiverEndToEndTest, FinishSendsTheWholeSheet) {
  COleDispatchDriver app = StartAndOpen();
  ASSERT_NE(app.m_lpDispatch, nullptr);
  ASSERT_EQ(plat::PressRibbonButton(app.m_lpDispatch, "Gridora_Finish"), S_OK);
  const StoredTableSummary sheet = Output();
  EXPECT_EQ(sheet.rows, 5);
  EXPECT_EQ(sheet.cellsInFirstRow, 5);
  EXPECT_EQ(sheet.firstText, u"Article");
  EXPECT_EQ(sheet.range, "");
  EXPECT_EQ(sheet.sheet, kSheet);
  EXPECT_EQ(sheet.tableCells, 1);
}

constexpr char kPlanBook[] = "C:\\Data\\Plan 2026.xlsx";

// A short list with a rule that fills quantities over 5, a column chart of
// them at D2, and below the list a line with a head, a rectangle with text,
// an oval, an arc, a right arrow and a PNG picture; A1:L40 selected.
void WritePlanWorkbook(const std::filesystem::path& file) {
  XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Plan");
  worksheet_write_string(sheet, 0, 0, "Item", nullptr);
  worksheet_write_string(sheet, 0, 1, "Qty", nullptr);
  const std::pair<const char*, double> items[] = {{"Bolts", 12}, {"Nuts", 3}, {"Washers", 8}};
  for (lxw_row_t row = 1; const auto& [item, quantity] : items) {
    worksheet_write_string(sheet, row, 0, item, nullptr);
    worksheet_write_number(sheet, row++, 1, quantity, nullptr);
  }
  lxw_format* yellow = book.AddFormat();
  format_set_bg_color(yellow, 0xFFFF00);
  lxw_conditional_format rule{};
  rule.type = LXW_CONDITIONAL_TYPE_CELL;
  rule.criteria = LXW_CONDITIONAL_CRITERIA_GREATER_THAN;
  rule.value = 5;
  rule.format = yellow;
  worksheet_conditional_format_range(sheet, 1, 1, 3, 1, &rule);
  lxw_chart* chart = workbook_add_chart(book.Book(), LXW_CHART_COLUMN);
  chart_add_series(chart, "=Plan!$A$2:$A$4", "=Plan!$B$2:$B$4");
  worksheet_insert_chart(sheet, 1, 3, chart);
  auto spec = [](std::uint32_t id, const char* name, const char* preset, double left, double width) {
    ShapeSpec shape;
    shape.id = id;
    shape.name = name;
    shape.preset = preset;
    shape.left = left;
    shape.top = 260;
    shape.width = width;
    shape.height = 36;
    shape.line = "1F4E79";
    return shape;
  };
  ShapeSpec line = spec(20, "Line 20", "line", 10, 60);
  line.tailEnd = "triangle";
  ShapeSpec note = spec(21, "Rectangle 21", "rect", 90, 72);
  note.fill = "DDEBF7";
  note.text = "Note";
  ShapeSpec oval = spec(22, "Oval 22", "ellipse", 180, 60);
  ShapeSpec arc = spec(23, "Arc 23", "arc", 260, 40);
  ShapeSpec arrow = spec(24, "Right Arrow 24", "rightArrow", 320, 70);
  arrow.fill = "F4B183";
  book.AddAnchors(1, ShapeAnchor(line) + ShapeAnchor(note) + ShapeAnchor(oval) + ShapeAnchor(arc) +
                         ShapeAnchor(arrow));
  book.AddPicture(1, "Picture 25", SolidPng(8, 4, 0x2E75B6), "png", 410, 260, 60, 30);
  worksheet_set_selection(sheet, 0, 0, 39, 11);
  std::filesystem::create_directories(file.parent_path());
  book.SaveTo(file.string());
}

// The sheet's shapes go with the selection: each is drawn in the table's cell
// and the picture and the chart are attached beside it as tagged rasters.
TEST_F(AddinReceiverEndToEndTest, ShapesAndPicturesGoWithTheTable) {
  WritePlanWorkbook(DriveC() / "Data" / "Plan 2026.xlsx");
  COleDispatchDriver app = StartAndOpen(kPlanBook);
  ASSERT_NE(app.m_lpDispatch, nullptr);
  ASSERT_EQ(plat::PressRibbonButton(app.m_lpDispatch, "Gridora_RangeImport"), S_OK);
  const StoredTableSummary plan = Output(kPlanBook);
  EXPECT_EQ(plan.rows, 40);
  EXPECT_EQ(plan.shapes, 7);
  EXPECT_EQ(plan.tableCells, 1);
  // The fills of the two quantities the rule holds for (12 and 8, over 5),
  // the cell texts, then each shape's elements (the line's head, the line;
  // the rectangle's fill and outline; the oval; the arc; the arrow's fill and
  // outline), then the rectangle's text. Pictures and charts are rasters.
  std::vector<int> expected{SHAPE_ELM, SHAPE_ELM};
  expected.insert(expected.end(), 8, TEXT_ELM);
  for (int type : {SHAPE_ELM, LINE_ELM, SHAPE_ELM, SHAPE_ELM, ELLIPSE_ELM, ARC_ELM, SHAPE_ELM, SHAPE_ELM, TEXT_ELM})
    expected.push_back(type);
  EXPECT_EQ(plan.componentTypes, expected);
  ASSERT_EQ(plan.rasters.size(), 2u);
  for (const StoredRaster& raster : plan.rasters) {
    EXPECT_TRUE(raster.fileExists) << raster.fileName;
    EXPECT_NE(raster.tag.find('_'), std::string::npos) << raster.fileName;
  }
  EXPECT_NE(plan.rasters[0].fileName.find("Plan 2026_Chart 1.png"), std::string::npos);
  EXPECT_NE(plan.rasters[1].fileName.find("Plan 2026_pic 25.png"), std::string::npos);

  plat::cad::SvgOptions options;
  options.pixelsPerUnit = 2;
  options.embedRasters = true;
  ExpectKeptPicture(plat::cad::RenderModelSvg(options), "sample-import.svg",
                    "AddinReceiverEndToEnd*ShapesAndPicturesGoWithTheTable");
}

}  // namespace
