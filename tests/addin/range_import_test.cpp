// The import: which range becomes a table, the checks and their boxes, the
// progress window, what each cell record carries, the automatic template and
// automation errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "addin/option_keys.h"
#include "addin/table_options.h"
#include "platform/dialogs/control_windows.h"
#include "platform/excel/excel_errors.h"
#include "platform/win/format_message.h"
#include "tests/addin/addin_excel_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::AddinExcelTest;
using gridora::testing::Begin;
using gridora::testing::End;
using gridora::testing::Seen;
using gridora::testing::XlsxFixture;

using BookWriter = std::function<void(XlsxFixture&, lxw_worksheet*)>;

// Builds the bytes of a workbook whose one sheet is filled by `write`, ready for OpenBook.
std::vector<std::uint8_t> Book(const BookWriter& write, const char* sheetName = "Sheet1") {
  XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet(sheetName);
  write(book, sheet);
  return book.Build();
}

// A used range of `rows` x `columns` starting at (firstRow, firstColumn),
// 1-based, whose last value is in row `lastValueRow`; the rest is formatted
// but empty.
BookWriter UsedRange(int firstRow, int firstColumn, int rows, int columns, int lastValueRow) {
  // The bold blank in the bottom-right corner stretches the used range to rows x columns without
  // adding a value.
  return [=](XlsxFixture& book, lxw_worksheet* sheet) {
    lxw_format* bold = book.AddFormat();
    format_set_bold(bold);
    // The first value is in the range's first cell, and the last value is in the same column at
    // row lastValueRow.
    worksheet_write_number(sheet, firstRow - 1, firstColumn - 1, 1, nullptr);
    worksheet_write_number(sheet, lastValueRow - 1, firstColumn - 1, 2, nullptr);
    worksheet_write_blank(sheet, firstRow + rows - 2, firstColumn + columns - 2, bold);
  };
}

class RangeImportTest : public AddinExcelTest {
 protected:
  // Each test runs against a started Excel with the receiver listening and the add-in connected; a
  // failed Connect stops the test before any import.
  void SetUp() override {
    AddinExcelTest::SetUp();
    StartExcel();
    StartReceiver();
    ASSERT_EQ(Connect(), S_OK);
  }
  // Every test opens its book under the same name, so the sheet names in the cell records depend
  // only on the book's contents.
  void Open(const std::vector<std::uint8_t>& bytes) { OpenBook("Prices.xlsx", bytes); }
  // The WM_TABLE_BEGIN and WM_TABLE_END messages the receiver saw.
  std::vector<Seen> AreaMessages() const {
    std::vector<Seen> areas;
    for (const Seen& seen : receiver_->Messages())
      if (seen.msg == WM_TABLE_BEGIN || seen.msg == WM_TABLE_END) areas.push_back(seen);
    return areas;
  }
  void CloseActiveBook() {
    COleDispatchDriver book = Child(app_, excel_dispid::kActiveWorkbook);
    // Closing without saving leaves the next case's book as the active one.
    book.InvokeHelper(excel_dispid::kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, {plat::MakeVariantBool(false)});
  }
  // Stops every import at its first cell, after the area's size was sent.
  static void StopAtFirstCell() { plat::SetExcelMemberFailure("Range.MergeArea", XL_E_METHOD_FAILED); }
};

// The area's size is counted from A1 to the trimmed end, so a used range starting at C5 reports 4
// columns; with every import stopped at its first cell, only the area start is checked.
TEST_F(RangeImportTest, WholeWorksheetRangeIsTrimmedFromA1) {
  struct Case {
    const char* name;
    BookWriter book;
    WPARAM rows;
    LPARAM columns;
  };
  const Case cases[] = {
      {"299 x 99 taken whole", UsedRange(1, 1, 299, 99, 299), 299, 99},
      {"300 rows, last value in row 10", UsedRange(1, 1, 300, 2, 10), 12, 2},
      {"400 rows, last value in row 390", UsedRange(1, 1, 400, 2, 390), 400, 2},
      {"starting at C5, keeping its tail", UsedRange(5, 3, 396, 2, 390), 400, 4},
      {"100 columns, last value in column 1", UsedRange(1, 1, 3, 100, 3), 3, 1},
  };
  // Set once before the loop, the failure holds for every case.
  StopAtFirstCell();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(Book(c.book));
    receiver_->Clear();
    // The receiver and the pending boxes are cleared so that only this case's messages and boxes
    // are counted.
    TakeBoxes();
    addin_->ImportRange(0);
    EXPECT_EQ(AreaMessages(), std::vector{Begin(c.rows, c.columns)});
    CloseActiveBook();
  }
}

TEST_F(RangeImportTest, PrintAreaNamesTheRangeAndLeavesTheAddressEmpty) {
  Open(Book([](XlsxFixture&, lxw_worksheet* sheet) {
    worksheet_write_number(sheet, 5, 5, 1, nullptr);  // used range A?..F6
    // The print area, B2:C3, is smaller than the used range, which reaches F6, so the sizes below
    // show which one was taken.
    worksheet_print_area(sheet, 1, 1, 2, 2);          // B2:C3
  }));
  // With OnlyPrintArea set, the print area is imported instead of the used range.
  CRegistry::SetInt("Gridora", "OnlyPrintArea", 1);
  EXPECT_EQ(addin_->ImportRange(0), 0);
  EXPECT_EQ(AreaMessages(), (std::vector{Begin(2, 2), End(kTableEndFinished)}));
  const auto cells = receiver_->Cells();
  ASSERT_EQ(cells.size(), 4u);
  // Cell records run row by row with absolute addresses, so the fourth of four is C3.
  EXPECT_EQ(cells[0].address, "$B$2");
  EXPECT_EQ(cells[3].address, "$C$3");
  EXPECT_EQ(cells[0].areaAddress, "");
  EXPECT_EQ(cells[0].sheetName, "Sheet1");
}

// A selection of two areas: create sends each with its own start and one end;
// edit sends it as one area the size of the first.
TEST_F(RangeImportTest, SelectionsOfSeveralAreas) {
  XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Sheet1");
  worksheet_write_string(sheet, 0, 0, "a", nullptr);
  worksheet_write_string(sheet, 4, 4, "e", nullptr);
  // The sheet's selection element is replaced, because the writer stores a single selection and a
  // two-area sqref has to be written into the XML.
  book.EditPart(XlsxFixture::SheetPart(1), [](pugi::xml_document& xml) {
    pugi::xml_node view = xml.child("worksheet").child("sheetViews").child("sheetView");
    view.remove_child("selection");
    pugi::xml_node selection = view.append_child("selection");
    selection.append_attribute("activeCell") = "A1";
    selection.append_attribute("sqref") = "A1:B2 D4:E5";
  });
  Open(book.Build());
  // Argument 1 imports the selection; argument 0, used elsewhere, imports the sheet's used range.
  EXPECT_EQ(addin_->ImportRange(1), 0);
  EXPECT_EQ(AreaMessages(), (std::vector{Begin(2, 2), Begin(2, 2), End(kTableEndFinished)}));
  const auto created = receiver_->Cells();
  ASSERT_EQ(created.size(), 8u);
  EXPECT_EQ(created[0].areaAddress, "$A$1:$B$2");
  EXPECT_EQ(created[4].areaAddress, "$D$4:$E$5");
  EXPECT_EQ(created[4].address, "$D$4");

  receiver_->Clear();
  // FuncState 1 is the edit.
  CRegistry::SetInt("Gridora", "FuncState", 1);
  EXPECT_EQ(addin_->ImportRange(1), 0);
  EXPECT_EQ(AreaMessages(), (std::vector{Begin(2, 2), End(kTableEndFinished)}));
  const auto edited = receiver_->Cells();
  ASSERT_EQ(edited.size(), 4u);
  // An edit sends every area's address joined by commas, but only the cells of the first area.
  EXPECT_EQ(edited[0].areaAddress, "$A$1:$B$2,$D$4:$E$5");
}

// An area larger than a table may hold is refused by its size before any of
// it is read: no area start, no cell record, a box naming the area and the
// limit. The book holds values only in its first and last cells.
TEST_F(RangeImportTest, AreasBeyondTheTableLimitAreRefusedBeforeAnyCellIsSent) {
  struct Case {
    const char* name;
    int funcState;
    const char* selection;  // none: the whole sheet
    const char* refused;
  };
  const Case cases[] = {
      {"the whole sheet", kFuncStateCreate, nullptr, "$A$1:$XFD$1048576"},
      {"an update's stored range", kFuncStateUpdate, "A1:XFD1048576", "$A$1:$XFD$1048576"},
      {"one of several areas", kFuncStateCreate, "A1:B2 C1:XFD1048576", "$C$1:$XFD$1048576"},
      {"just past the limit", kFuncStateCreate, "A1:D1000001", "$A$1:$D$1000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XlsxFixture book;
    lxw_worksheet* sheet = book.AddSheet("Sheet1");
    // Values in the first and the very last cell of the sheet make the used range the whole sheet.
    worksheet_write_number(sheet, 0, 0, 1, nullptr);
    // The row and column are the largest indices a worksheet has, 0-based.
    worksheet_write_number(sheet, 1048575, 16383, 2, nullptr);
    if (c.selection)
      book.EditPart(XlsxFixture::SheetPart(1), [&](pugi::xml_document& xml) {
        pugi::xml_node view = xml.child("worksheet").child("sheetViews").child("sheetView");
        view.remove_child("selection");
        view.append_child("selection").append_attribute("sqref") = c.selection;
      });
    Open(book.Build());
    receiver_->Clear();
    TakeBoxes();
    CRegistry::SetInt("Gridora", "FuncState", c.funcState);
    // The refusal returns 7 before any message is sent.
    EXPECT_EQ(addin_->ImportRange(c.selection ? 1 : 0), 7);
    EXPECT_TRUE(receiver_->Messages().empty());
    const auto boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(std::string("The range ") + c.refused + " has "), std::string::npos) << boxes[0];
    // "Just past the limit" is 4 columns x 1000001 rows = 4000004 cells, four over the limit.
    EXPECT_NE(boxes[0].find("a table can hold at most 4000000 cells"), std::string::npos) << boxes[0];
    CloseActiveBook();
  }
}

// The name is sent when the section the import reads its options from asks
// for it: the main one for a create, the table's own for an update.
TEST_F(RangeImportTest, NamedSelectionSendsItsName) {
  XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Sheet1");
  worksheet_write_number(sheet, 1, 1, 5, nullptr);
  workbook_define_name(book.Book(), "Prices", "=Sheet1!$B$2:$C$3");
  worksheet_set_selection(sheet, 1, 1, 2, 2);
  // A value far from the selection makes the used range differ from the named range.
  worksheet_write_number(sheet, 9, 9, 5, nullptr);
  Open(book.Build());
  const struct {
    int funcState;
    int mainName;
    int tableName;
    const char* sent;
  } cases[] = {{0, 1, 0, "Prices"}, {0, 0, 1, "$B$2:$C$3"}, {2, 0, 1, "Prices"}, {2, 1, 0, "$B$2:$C$3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.funcState << ", main " << c.mainName);
    CRegistry::SetInt("Gridora", "FuncState", c.funcState);
    CRegistry::SetInt("Gridora", "UseRangeName", c.mainName);
    CRegistry::SetInt("Gridora\\CurrentOptions", "UseRangeName", c.tableName);
    receiver_->Clear();
    EXPECT_EQ(addin_->ImportRange(1), 0);
    const auto cells = receiver_->Cells();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].areaAddress, c.sent);
  }
}

TEST_F(RangeImportTest, ChecksShowTheirBoxesUnlessUpdating) {
  XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Data");
  worksheet_write_number(sheet, 0, 0, 1, nullptr);
  lxw_chartsheet* chartSheet = book.AddChartsheet("Chart1");
  lxw_chart* chart = workbook_add_chart(book.Book(), LXW_CHART_COLUMN);
  chart_add_series(chart, nullptr, "=Data!$A$1:$A$1");
  chartsheet_set_chart(chartSheet, chart);
  // The active sheet is a chart sheet, so the import has no worksheet to read.
  chartsheet_activate(chartSheet);
  Open(book.Build());
  struct Case {
    int funcState;
    bool shown;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
    CRegistry::SetInt("Gridora", "FuncState", c.funcState);
    // Every state returns 2; the box shows E_NOINTERFACE and that step, except for FuncState 2.
    EXPECT_EQ(addin_->ImportRange(0), 2);
    EXPECT_EQ(TakeBoxes(), c.shown ? std::vector<std::string>{"Invalid active worksheet: 0x80004002, 2"}
                                   : std::vector<std::string>{});
  }
  EXPECT_TRUE(receiver_->Messages().empty());
}

TEST_F(RangeImportTest, UsedRangeFailureIsSilentWhenUpdating) {
  Open(Book(UsedRange(1, 1, 2, 2, 2)));
  // Every read of the worksheet's used range fails with E_FAIL from here to the end of the test.
  plat::SetExcelMemberFailure("Worksheet.UsedRange", E_FAIL);
  for (const auto& [funcState, shown] : {std::pair{0, true}, std::pair{2, false}}) {
    CRegistry::SetInt("Gridora", "FuncState", funcState);
    // The step is 5 in both states; only the box depends on the state.
    EXPECT_EQ(addin_->ImportRange(0), 5);
    EXPECT_EQ(TakeBoxes(), shown ? std::vector<std::string>{"Invalid used range: 0x80004005, 5"}
                                 : std::vector<std::string>{});
  }
  EXPECT_TRUE(receiver_->Messages().empty());
}

TEST_F(RangeImportTest, ProgressWindowShowsTheTableSizeAndEndsFull) {
  Open(Book(UsedRange(1, 1, 3, 2, 3)));
  std::vector<plat::ControlView> atBegin, atEnd;
  // Runs when the receiver gets each message; the progress window is an untitled dialog of the
  // standard dialog class, so its controls can be captured while the area starts and ends.
  receiver_->onMessage = [&](UINT msg) {
    const HWND progress = FindWindow("#32770", "");
    if (!progress) return;
    if (msg == WM_TABLE_BEGIN) atBegin = plat::DialogControlsView(progress);
    if (msg == WM_TABLE_END) atEnd = plat::DialogControlsView(progress);
  };
  EXPECT_EQ(addin_->ImportRange(0), 0);
  ASSERT_EQ(atBegin.size(), 2u);
  ASSERT_EQ(atEnd.size(), 2u);
  // Set before the area starts: the size, the bar from 0 to 6 at 0 by steps of 1.
  EXPECT_EQ(atBegin[1].text, "Table Size: 3 rows X 2 columns");
  EXPECT_EQ(atBegin[0].rangeLow, 0);
  EXPECT_EQ(atBegin[0].rangeHigh, 6);
  EXPECT_EQ(atBegin[0].position, 0);
  EXPECT_EQ(atBegin[0].step, 1);
  EXPECT_TRUE(atBegin[0].visible);
  EXPECT_EQ(atEnd[0].position, 6);
  // Once the import returns, no such dialog is left.
  EXPECT_EQ(FindWindow("#32770", ""), nullptr);  // destroyed at the end
}

// General alignment is sent as right for numbers and dates and for text
// turned upward, left for text turned downward; texts, booleans and
// currency stay general.
TEST_F(RangeImportTest, GeneralAlignmentFollowsTheValue) {
  Open(Book([](XlsxFixture& book, lxw_worksheet* sheet) {
    lxw_format* date = book.AddFormat();
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format* currency = book.AddFormat();
    format_set_num_format(currency, "\"$\"#,##0.00");
    lxw_format* up = book.AddFormat();
    format_set_rotation(up, 90);
    lxw_format* down = book.AddFormat();
    format_set_rotation(down, -90);
    lxw_format* centred = book.AddFormat();
    format_set_align(centred, LXW_ALIGN_CENTER);
    worksheet_write_number(sheet, 0, 0, 12, nullptr);
    worksheet_write_string(sheet, 1, 0, "word", nullptr);
    worksheet_write_boolean(sheet, 2, 0, 1, nullptr);
    worksheet_write_number(sheet, 3, 0, 45000, date);
    worksheet_write_number(sheet, 4, 0, 3.5, currency);
    worksheet_write_string(sheet, 5, 0, "up", up);
    worksheet_write_string(sheet, 6, 0, "down", down);
    worksheet_write_number(sheet, 7, 0, 12, centred);
  }));
  EXPECT_EQ(addin_->ImportRange(0), 0);
  // One value per cell, in the order written, from A1 down to A8; the centred cell keeps its own
  // alignment.
  const std::int32_t expected[] = {-4152, 1, 1, -4152, 1, -4152, -4131, -4108};
  const auto cells = receiver_->Cells();
  ASSERT_EQ(cells.size(), std::size(expected));
  for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i].horizontalAlignment, expected[i]) << i;
}

TEST_F(RangeImportTest, HiddenCellsCarryOnlyTheirPlaceAndSize) {
  Open(Book([](XlsxFixture&, lxw_worksheet* sheet) {
    worksheet_write_string(sheet, 0, 0, "seen", nullptr);
    worksheet_write_string(sheet, 0, 1, "hidden", nullptr);
    worksheet_write_comment(sheet, 0, 1, "note");
    // The first field hides the column, so B1 is hidden along with its text and its comment.
    lxw_row_col_options hidden = {1, 0, 0};
    worksheet_set_column_opt(sheet, 1, 1, 10, nullptr, &hidden);
  }));
  EXPECT_EQ(addin_->ImportRange(0), 0);
  const auto cells = receiver_->Cells();
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].text, u"seen");
  CellTransferRecord hidden;
  hidden.address = "$B$1";
  hidden.mergeAddress = "$B$1";
  // A hidden cell still takes its row's height, which is read here from the visible cell in the
  // same row.
  hidden.height = cells[0].height;
  hidden.sheetName = "Sheet1";
  // All other fields keep their defaults, so text, comment and formatting are left out of the
  // record.
  EXPECT_EQ(cells[1], hidden);
}

// An automation error at a chosen cell (the only one with a comment) ends the
// import with its box: no end message, no progress window.
TEST_F(RangeImportTest, AutomationErrorStopsWithItsBoxAndStep) {
  Open(Book([](XlsxFixture&, lxw_worksheet* sheet) {
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 2; ++column) worksheet_write_number(sheet, row, column, row + column, nullptr);
    // Only A2 has a comment, so reading its text is the first call that fails.
    worksheet_write_comment(sheet, 1, 0, "note");
  }));
  plat::SetExcelMemberFailure("Comment.Text", XL_E_METHOD_FAILED);
  const int result = addin_->ImportRange(0);
  // The step is not fixed, only above 6, and the box has to repeat it.
  EXPECT_GT(result, 6);
  const auto boxes = TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Velmora Gridora Error: " + plat::ExcelFailureText("Comment", "Text", plat::ExcelCallKind::Method) +
                          ", " + std::to_string(result) + ", -1, 0, 0");
  EXPECT_EQ(AreaMessages(), std::vector{Begin(2, 2)});
  // Cells are read row by row, so A1 and B1 are sent before A2 fails.
  EXPECT_EQ(receiver_->Cells().size(), 2u);  // A1 and B1
  EXPECT_EQ(FindWindow("#32770", ""), nullptr);
}

// The automatic template: every failure is shown and the import goes on; a
// valid one fills AutoOptions and is reported to the CAD library.
TEST_F(RangeImportTest, AutomaticTemplates) {
  Open(Book(UsedRange(1, 1, 1, 1, 1)));
  CTableOptions options;
  options.TextLayer = "Texts";
  // Writes a file the way the options are saved: signature, version, then the options; `cut`
  // removes bytes from the end to make the file truncated.
  auto stored = [&](const char* signature, LONG version, std::size_t cut = 0) {
    std::vector<BYTE> bytes;
    CArchive archive(bytes, CArchive::store);
    archive << signature << version;
    options.Serialize(archive);
    archive.Close();
    bytes.resize(bytes.size() - cut);
    return bytes;
  };
  // A folder named like a template, so opening it as a file fails.
  std::filesystem::create_directory(DriveC() / "folder.opt");
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;  // empty: the file is not written
    std::string box;          // "" for none
    bool loaded;
  };
  const std::string invalid = "Invalid options file C:\\t.opt.";
  const Case cases[] = {
      {"missing", {}, "Cannot find C:\\t.opt. " + plat::SystemMessage(ERROR_FILE_NOT_FOUND), false},
      {"wrong header", stored("Other options", 4), invalid, false},
      {"version 5", stored(kOptionsFileSignature, 5), invalid, false},
      {"truncated", stored(kOptionsFileSignature, 4, 1), invalid, false},
      {"valid", stored("GRIDORA MS OPTIONS", 4), "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(DriveC() / "t.opt");
    if (!c.bytes.empty()) {
      std::ofstream out(DriveC() / "t.opt", std::ios::binary);
      out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    }
    // AutoOptions is cleared so that a value loaded in an earlier case cannot be taken for this
    // case's.
    CRegistry::DeleteKey("Gridora\\AutoOptions");
    CRegistry::SetInt("Gridora", "AutoLoadOptTemplate", 1);
    CRegistry::SetString("Gridora", "GridoraOptFile", "C:\\t.opt");
    receiver_->Clear();
    TakeBoxes();
    EXPECT_EQ(addin_->ImportRange(0), 0);
    EXPECT_EQ(TakeBoxes(), c.box.empty() ? std::vector<std::string>{} : std::vector{c.box});
    // Only a valid template fills AutoOptions; every failure leaves the key absent, and the
    // default comes back.
    EXPECT_EQ(CRegistry::GetString("Gridora\\AutoOptions", "TextLayer", "none"), c.loaded ? "Texts" : "none");
    // A failed template clears the file setting, so it is not tried again on the next import; a
    // valid one keeps it.
    EXPECT_EQ(CRegistry::GetString("Gridora", "GridoraOptFile", "?"), c.loaded ? "C:\\t.opt" : "");
    EXPECT_EQ(receiver_->Texts(),
              c.loaded ? std::vector<std::string>{"C:\\t.opt is loaded."} : std::vector<std::string>{});
    // Whatever the template did, the import still ends as finished.
    EXPECT_EQ(receiver_->Messages().back(), End(kTableEndFinished));
  }
  // A template that cannot be opened shows the file error; an update loads none.
  CRegistry::SetString("Gridora", "GridoraOptFile", "C:\\folder.opt");
  EXPECT_EQ(addin_->ImportRange(0), 0);
  const auto boxes = TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("folder.opt"), std::string::npos) << boxes[0];
  // FuncState 2 is the update, which reads no template: the setting stays as it is and no box is
  // shown.
  CRegistry::SetInt("Gridora", "FuncState", 2);
  CRegistry::SetString("Gridora", "GridoraOptFile", "C:\\t.opt");
  EXPECT_EQ(addin_->ImportRange(0), 0);
  EXPECT_EQ(CRegistry::GetString("Gridora", "GridoraOptFile", ""), "C:\\t.opt");
  EXPECT_TRUE(TakeBoxes().empty());
}

// Excel with a chart selected: Selection is an object that is no Range.
class ChartSelectedExcel final : public plat::RefCounted<IDispatch> {
 public:
  // Holds its own reference to the real application for as long as the wrapper lives.
  explicit ChartSelectedExcel(IDispatch* excel) : excel_(excel) { excel_->AddRef(); }
  // Answers the application's interface ID with itself, so the add-in uses the wrapper as Excel.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID__Application) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT GetTypeInfoCount(UINT* count) override { return excel_->GetTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return excel_->GetTypeInfo(index, locale, info);
  }
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    return excel_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override {
    // Every member but Selection goes to the real application unchanged.
    if (member != excel_dispid::kSelection)
      return excel_->Invoke(member, iid, locale, flags, params, result, exception, argError);
    // A plain dispatch object that is no Range; its one reference goes to the caller through the
    // result, or is released when there is no result.
    auto* chart = new plat::DispatchObject();
    if (result) {
      VariantInit(result);
      result->vt = VT_DISPATCH;
      result->pdispVal = chart;
    } else {
      chart->Release();
    }
    return S_OK;
  }

 private:
  // Private, so the wrapper is freed only by its last Release, which also drops the real
  // application.
  ~ChartSelectedExcel() override { excel_->Release(); }
  IDispatch* excel_;
};

TEST_F(RangeImportTest, AChartSelectedIsNoRange) {
  Open(Book(UsedRange(1, 1, 2, 2, 2)));
  // The fixture's add-in is replaced by one connected through the wrapper, so all its calls to the
  // application pass through Invoke above.
  auto* excel = new ChartSelectedExcel(app_.m_lpDispatch);
  Release();
  addin_ = new CXZQAddin;
  comAddIn_ = new gridora::testing::FakeComAddIn;
  ASSERT_EQ(addin_->OnConnection(excel, comAddIn_), S_OK);
  // The new add-in holds its own reference, so the test drops the one from `new`.
  excel->Release();
  receiver_->Clear();
  TakeBoxes();
  // Shown whatever the command state.
  CRegistry::SetInt("Gridora", "FuncState", 2);
  // Returns step 4 with E_NOINTERFACE in the box; no message is sent.
  EXPECT_EQ(addin_->ImportRange(1), 4);
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Invalid selected range: 0x80004002, 4"});
  EXPECT_TRUE(receiver_->Messages().empty());
}

}  // namespace
