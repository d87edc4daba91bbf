// bench-links: gridora_platform gridora_xlsx_fixture
// A client walking a workbook through Excel's object model, as the import
// does: open, read Text, Value and Font.Name of every cell through IDispatch,
// save. At 10,000 and 100,000 cells: time per cell, peak memory and the
// automation calls each cell costs.
#include "bench/xlsx_bench_support.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/variant.h"
#include "platform/excel/excel_application.h"
#include "platform/excel/excel_errors.h"

namespace {

using namespace gridora::bench;
namespace id = excel_dispid;

// Reads a property that returns an interface and wraps it; when the get fails, `child` stays
// nullptr and the wrapper is built from nullptr.
COleDispatchDriver Property(COleDispatchDriver& parent, DISPID member) {
  IDispatch* child = nullptr;
  parent.GetProperty(member, VT_DISPATCH, &child);
  return COleDispatchDriver(child);
}

// Reads every cell of the sheet's rows x kColumns.
void ReadCells(COleDispatchDriver& sheet, int rows) {
  // Cells is fetched once per sheet, so each cell costs its own Item call plus the Text, Value,
  // Font and Font.Name reads.
  COleDispatchDriver cells = Property(sheet, id::kCells);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= kColumns; ++c) {
      IDispatch* found = nullptr;
      // Row and column are 1-based, matching both loops starting at 1.
      cells.InvokeHelper(id::kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &found,
                         {plat::MakeVariantI4(r), plat::MakeVariantI4(c)});
      COleDispatchDriver cell(found);
      std::string text;
      // `text` is reused for Font.Name below, so only that last string reaches DoNotOptimize.
      cell.GetProperty(id::kText, VT_BSTR, &text);
      VARIANT value;
      // Initialising before the get and clearing after releases whatever the Value held, such as a
      // string, on every cell.
      VariantInit(&value);
      cell.GetProperty(id::kValue, VT_VARIANT, &value);
      VariantClear(&value);
      COleDispatchDriver font = Property(cell, id::kFont);
      font.GetProperty(id::kName, VT_BSTR, &text);
      benchmark::DoNotOptimize(text);
    }
}

void BM_ReadEveryCellThroughTheObjectModel(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Drive drive;
  if (!drive.Ready()) return state.SkipWithError("no temporary folder");
  drive.Put(BuildBook(rows));
  COleDispatchDriver app;
  if (!app.CreateDispatch(kExcelApplicationProgId)) return state.SkipWithError("no Excel");
  // Taken after the book is written and Excel created, so neither counter includes that setup.
  const long peakBefore = PeakKib();
  const std::uint64_t callsBefore = plat::ExcelInvokeCount();
  for (auto _ : state) {
    COleDispatchDriver books = Property(app, id::kWorkbooks);
    IDispatch* opened = nullptr;
    VARIANT path = plat::MakeVariantBstr(kBookPath);
    books.InvokeHelper(id::kOpen, DISPATCH_METHOD, VT_DISPATCH, &opened, {path});
    VariantClear(&path);
    COleDispatchDriver book(opened);
    COleDispatchDriver sheet = Property(book, id::kSheets);
    COleDispatchDriver first = [&] {
      IDispatch* item = nullptr;
      sheet.InvokeHelper(id::kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &item, {plat::MakeVariantI4(1)});
      return COleDispatchDriver(item);
    }();
    ReadCells(first, rows);
    book.InvokeHelper(id::kSave, DISPATCH_METHOD, VT_EMPTY, nullptr);
    book.InvokeHelper(id::kClose, DISPATCH_METHOD, VT_EMPTY, nullptr);
  }
  // The call count also includes each iteration's Workbooks, Open, Sheets, Item, Save and Close;
  // with 100 rows and 2 iterations the total is divided by 200 × kColumns.
  const double cells = double(rows) * kColumns;
  state.counters["calls_per_cell"] =
      double(plat::ExcelInvokeCount() - callsBefore) / (cells * double(state.iterations()));
  Report(state, rows, peakBefore);
  // Alerts are turned off before Quit, after the counters are reported.
  app.SetProperty(id::kDisplayAlerts, plat::MakeVariantBool(false));
  app.InvokeHelper(id::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
}

BENCHMARK(BM_ReadEveryCellThroughTheObjectModel)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
