/*
 * Builds the README's example workbook in memory through the XLSX test fixture, writing to the
 * sheet it hands out with libxlsxwriter calls. BuildExampleWorkbook adds the "Costs" sheet and
 * creates every format up front with MakeFormats. It then sets column widths and the title row
 * height, and writes the title, the headers, the four item rows through WriteItems, and a closing
 * note. Rows and columns are zero-based, so the content fills A1:D8, matching kExampleRange.
 */
#include "examples/example_workbook.h"

#include "tests/support/xlsx_fixture.h"

namespace gridora::examples {
namespace {

constexpr lxw_color_t kTitleFill = 0x1F4E78;
constexpr lxw_color_t kHeaderFill = 0xD9E1F2;
constexpr lxw_color_t kHatchColor = 0xC00000;
constexpr lxw_color_t kWhite = 0xFFFFFF;
constexpr lxw_color_t kRed = 0xC00000;
constexpr const char* kMoney = "#,##0.00";

struct Formats {
  lxw_format* title;
  lxw_format* header;
  lxw_format* text;
  lxw_format* money;
  lxw_format* hatched;
  lxw_format* sumLabel;
  lxw_format* sum;
  lxw_format* bold;
  lxw_format* redBold;
  lxw_format* italic;
};

// Thin border on all four edges; a later format_set_bottom replaces only the bottom edge, as with
// the thick line under the headers and the double line under the sum row.
lxw_format* Bordered(testing::XlsxFixture& book) {
  lxw_format* format = book.AddFormat();
  format_set_border(format, LXW_BORDER_THIN);
  return format;
}

Formats MakeFormats(testing::XlsxFixture& book) {
  Formats f{};
  f.title = book.AddFormat();
  format_set_bold(f.title);
  format_set_font_size(f.title, 14);
  format_set_font_color(f.title, kWhite);
  format_set_bg_color(f.title, kTitleFill);
  format_set_align(f.title, LXW_ALIGN_CENTER);
  format_set_border(f.title, LXW_BORDER_MEDIUM);
  f.header = Bordered(book);
  format_set_bold(f.header);
  format_set_bg_color(f.header, kHeaderFill);
  format_set_align(f.header, LXW_ALIGN_CENTER);
  format_set_bottom(f.header, LXW_BORDER_THICK);
  f.text = Bordered(book);
  f.money = Bordered(book);
  format_set_num_format(f.money, kMoney);
  // Only the Steel total uses this: a light-up hatch whose lines take the fg colour, drawn over
  // the white bg colour.
  f.hatched = Bordered(book);
  format_set_num_format(f.hatched, kMoney);
  format_set_pattern(f.hatched, LXW_PATTERN_LIGHT_UP);
  format_set_fg_color(f.hatched, kHatchColor);
  format_set_bg_color(f.hatched, kWhite);
  f.sumLabel = Bordered(book);
  format_set_bold(f.sumLabel);
  format_set_align(f.sumLabel, LXW_ALIGN_RIGHT);
  format_set_bottom(f.sumLabel, LXW_BORDER_DOUBLE);
  f.sum = Bordered(book);
  format_set_bold(f.sum);
  format_set_num_format(f.sum, kMoney);
  format_set_pattern(f.sum, LXW_PATTERN_GRAY_125);
  format_set_bottom(f.sum, LXW_BORDER_DOUBLE);
  f.bold = book.AddFormat();
  format_set_bold(f.bold);
  f.redBold = book.AddFormat();
  format_set_bold(f.redBold);
  format_set_font_color(f.redBold, kRed);
  f.italic = book.AddFormat();
  format_set_italic(f.italic);
  return f;
}

// A text of two runs: plain, then formatted.
void WriteRuns(lxw_worksheet* sheet, int row, const char* plain, lxw_format* runFormat, const char* run,
               lxw_format* cellFormat) {
  // libxlsxwriter takes each run's text as char*, hence the const_cast; a null format leaves the
  // first run in the cell's default font.
  lxw_rich_string_tuple first{nullptr, const_cast<char*>(plain)}, second{runFormat, const_cast<char*>(run)};
  // The list must end with nullptr, which tells the writer where the fragments stop.
  lxw_rich_string_tuple* fragments[] = {&first, &second, nullptr};
  worksheet_write_rich_string(sheet, row, 0, fragments, cellFormat);
}

struct Item {
  double quantity;
  double price;
};

// In the same order as the item names written to rows 2 to 5 (sheet rows 3 to 6).
constexpr Item kItems[] = {{24, 118.5}, {3.5, 1240}, {120, 4.75}, {16, 62.2}};

void WriteItems(lxw_worksheet* sheet, const Formats& f) {
  WriteRuns(sheet, 2, "Concrete ", f.redBold, "C30/37", f.text);
  WriteRuns(sheet, 3, "Steel ", f.italic, "(S355)", f.text);
  WriteRuns(sheet, 4, "Anchors ", f.bold, "M16", f.text);
  worksheet_write_string(sheet, 5, 0, "Formwork", f.text);
  double sum = 0;
  for (int i = 0; i < 4; ++i) {
    const int row = 2 + i;
    // The totals are 2,844, 4,340, 570 and 995.2, so the sum written to D7 is 8,749.2.
    const double total = kItems[i].quantity * kItems[i].price;
    sum += total;
    worksheet_write_number(sheet, row, 1, kItems[i].quantity, f.text);
    worksheet_write_number(sheet, row, 2, kItems[i].price, f.money);
    // Formulas are not evaluated by the spreadsheet stand-in: totals are values.
    worksheet_write_number(sheet, row, 3, total, i == 1 ? f.hatched : f.money);
  }
  // Row 6 is sheet row 7: the label spans A7:C7 and the sum sits beside it in D7.
  worksheet_merge_range(sheet, 6, 0, 6, 2, "Sum", f.sumLabel);
  worksheet_write_number(sheet, 6, 3, sum, f.sum);
}

}  // namespace

std::vector<std::uint8_t> BuildExampleWorkbook() {
  testing::XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet(kExampleSheet);
  const Formats f = MakeFormats(book);
  worksheet_set_column(sheet, 0, 0, 22, nullptr);
  worksheet_set_column(sheet, 1, 3, 12, nullptr);
  worksheet_set_row(sheet, 0, 24, nullptr);
  worksheet_merge_range(sheet, 0, 0, 0, 3, "Site costs 2026", f.title);
  const char* headers[] = {"Item", "Qty", "Unit price", "Total"};
  for (int column = 0; column < 4; ++column) worksheet_write_string(sheet, 1, column, headers[column], f.header);
  WriteItems(sheet, f);
  // Row 7 (A8) is the last written row, the bottom edge of kExampleRange.
  worksheet_write_string(sheet, 7, 0, "Prices without tax.", f.italic);
  return book.Build();
}

}  // namespace gridora::examples
