// bench-links: qnGridoraV8i_static gridora_platform gridora_xlsx_fixture
// The add-in's conditional formats, cell by cell, against the stand-in Excel
// in this process: ApplyConditionalFormats over every cell of a sheet, at
// 10,000 and 100,000 cells under three rules that cover the sheet (a cell
// value rule, an expression with relative references and a text rule), and
// at 10,000 cells under 10,000 fragmented rules of two far-apart cells each,
// where a cell meets two rules and none of the others may be looked at; and
// duplicate highlighting, COUNTIF($A:$A,A1)>1 over one column of 10,000 and
// 40,000 rows, whose criterion reads the whole column for every cell.
#include <string>
#include <vector>

#include "addin/xzq_addin.h"
#include "bench/xlsx_bench_support.h"
#include "platform/com/variant.h"
#include "platform/excel/excel_application.h"
#include "platform/excel/excel_errors.h"
#include "tests/support/fake_com_addin.h"

namespace {

using namespace gridora::bench;
namespace id = excel_dispid;

enum class Rules { Covering, Fragmented, Duplicates };

lxw_conditional_format Expression(const char* formula, lxw_format* format) {
  lxw_conditional_format rule{};
  rule.type = LXW_CONDITIONAL_TYPE_FORMULA;
  rule.value_string = const_cast<char*>(formula);
  rule.format = format;
  return rule;
}

void AddCoveringRules(lxw_worksheet* sheet, int rows, lxw_format* red, lxw_format* bold) {
  const auto lastRow = static_cast<lxw_row_t>(rows - 1);
  const auto lastColumn = static_cast<lxw_col_t>(kColumns - 1);
  lxw_conditional_format between{};
  between.type = LXW_CONDITIONAL_TYPE_CELL;
  between.criteria = LXW_CONDITIONAL_CRITERIA_BETWEEN;
  between.min_value = 10;
  between.max_value = 500;
  between.format = red;
  worksheet_conditional_format_range(sheet, 0, 0, lastRow, lastColumn, &between);
  lxw_conditional_format expression = Expression("=AND($A1>3,MOD(ROW(),2)=0,B1<>\"x\")", bold);
  worksheet_conditional_format_range(sheet, 0, 0, lastRow, lastColumn, &expression);
  lxw_conditional_format text{};
  text.type = LXW_CONDITIONAL_TYPE_TEXT;
  text.criteria = LXW_CONDITIONAL_CRITERIA_TEXT_CONTAINING;
  text.value_string = const_cast<char*>("7");
  text.format = red;
  worksheet_conditional_format_range(sheet, 0, 0, lastRow, lastColumn, &text);
}

// As many rules as cells: rule i covers cell i and the cell half the sheet
// further on, so every cell meets two rules.
void AddFragmentedRules(lxw_worksheet* sheet, int rows, lxw_format* red) {
  const int total = rows * kColumns;
  for (int i = 0; i < total; ++i) {
    const int other = (i + total / 2) % total;
    char first[16], second[16];
    lxw_rowcol_to_cell(first, static_cast<lxw_row_t>(i / kColumns), static_cast<lxw_col_t>(i % kColumns));
    lxw_rowcol_to_cell(second, static_cast<lxw_row_t>(other / kColumns), static_cast<lxw_col_t>(other % kColumns));
    std::string areas = std::string(first) + " " + second;
    lxw_conditional_format rule = Expression(i % 2 ? "=A1>100" : "=A1<50", red);
    rule.multi_range = areas.data();
    const auto row = static_cast<lxw_row_t>(i / kColumns);
    const auto column = static_cast<lxw_col_t>(i % kColumns);
    worksheet_conditional_format_range(sheet, row, column, row, column, &rule);
  }
}

// One column, every value twice, the duplicates highlighted.
std::vector<std::uint8_t> BuildDuplicatesSheet(int rows) {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Data");
  lxw_format* red = fixture.AddFormat();
  format_set_bg_color(red, 0xFF0000);
  for (int r = 0; r < rows; ++r) worksheet_write_number(sheet, static_cast<lxw_row_t>(r), 0, r % (rows / 2), nullptr);
  lxw_conditional_format rule = Expression("=COUNTIF($A:$A,A1)>1", red);
  worksheet_conditional_format_range(sheet, 0, 0, static_cast<lxw_row_t>(rows - 1), 0, &rule);
  return fixture.Build();
}

std::vector<std::uint8_t> BuildSheet(int rows, Rules rules) {
  if (rules == Rules::Duplicates) return BuildDuplicatesSheet(rows);
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Data");
  lxw_format* red = fixture.AddFormat();
  format_set_bg_color(red, 0xFF0000);
  lxw_format* bold = fixture.AddFormat();
  format_set_bold(bold);
  format_set_bottom(bold, LXW_BORDER_THIN);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kColumns; ++c) worksheet_write_number(sheet, r, c, r * 1.5 + c, nullptr);
  if (rules == Rules::Covering) AddCoveringRules(sheet, rows, red, bold);
  else AddFragmentedRules(sheet, rows, red);
  return fixture.Build();
}

// Excel with the book open and the add-in object connected to it, and every
// cell of the sheet with its address.
struct Session {
  COleDispatchDriver app;
  CXZQAddin* addin = nullptr;
  gridora::testing::FakeComAddIn* comAddIn = nullptr;
  CWorkbook book;
  CWorksheet sheet;
  std::vector<CRange> cells;
  std::vector<std::string> addresses;

  bool Start(int rows, int columns) {
    plat::SetExcelVersion("16.0");
    if (!app.CreateDispatch(kExcelApplicationProgId)) return false;
    addin = new CXZQAddin;
    comAddIn = new gridora::testing::FakeComAddIn;
    if (addin->OnConnection(app.m_lpDispatch, comAddIn) != S_OK) return false;
    IDispatch* books = nullptr;
    app.GetProperty(id::kWorkbooks, VT_DISPATCH, &books);
    COleDispatchDriver booksDriver(books);
    CVariantHolder path(plat::MakeVariantBstr(kBookPath));
    IDispatch* opened = nullptr;
    booksDriver.InvokeHelper(id::kOpen, DISPATCH_METHOD, VT_DISPATCH, &opened, {path.value});
    book.AttachDispatch(opened);
    IDispatch* active = nullptr;
    app.GetProperty(id::kActiveSheet, VT_DISPATCH, &active);
    sheet.AttachDispatch(active);
    CRange all = sheet.GetCells();
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= columns; ++c) {
        cells.push_back(all.GetItem(r, c));
        addresses.push_back(cells.back().GetAddress(true));
      }
    return true;
  }
  ~Session() {
    if (addin) addin->Release();
    if (comAddIn) comAddIn->Release();
    cells.clear();
    sheet.ReleaseDispatch();
    book.ReleaseDispatch();
    if (app.m_lpDispatch) {
      app.SetProperty(id::kDisplayAlerts, plat::MakeVariantBool(false));
      app.InvokeHelper(id::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
    }
  }
};

void BM_ApplyConditionalFormats(benchmark::State& state, Rules rules) {
  const int columns = rules == Rules::Duplicates ? 1 : kColumns;
  const int rows = static_cast<int>(state.range(0)) / columns;
  Drive drive;
  if (!drive.Ready()) return state.SkipWithError("no temporary folder");
  drive.Put(BuildSheet(rows, rules));
  Session session;
  if (!session.Start(rows, columns)) return state.SkipWithError("Excel or the add-in did not start");
  const long peakBefore = PeakKib();
  const std::uint64_t callsBefore = plat::ExcelInvokeCount();
  std::size_t changed = 0;
  for (auto _ : state) {
    changed = 0;
    for (std::size_t i = 0; i < session.cells.size(); ++i) {
      CellTransferRecord record;
      record.address = session.addresses[i];
      session.addin->ApplyConditionalFormats(record, session.cells[i], session.book, session.sheet);
      changed += record.interiorColor != 0 || record.bold != 0;
    }
  }
  if (changed == 0) return state.SkipWithError("no condition held");
  const double cells = double(rows) * columns;
  state.counters["calls_per_cell"] =
      double(plat::ExcelInvokeCount() - callsBefore) / (cells * double(state.iterations()));
  Report(state, rows * columns / kColumns, peakBefore);
}

BENCHMARK_CAPTURE(BM_ApplyConditionalFormats, covering_rules, Rules::Covering)
    ->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ApplyConditionalFormats, fragmented_rules, Rules::Fragmented)
    ->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ApplyConditionalFormats, duplicate_highlighting, Rules::Duplicates)
    ->Arg(10000)->Arg(40000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
