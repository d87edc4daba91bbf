/*
 * Builds the two benchmark workbooks from position arithmetic alone, so equal row counts produce
 * equal content. Formats creates all 455 cell formats (7 kinds x 5 fonts x 13 borders) plus a bold
 * and an italic run format before any cell is written. WriteCell derives kind, font and border
 * indices from the row and column, writes a value fitting the kind, and turns one cell in ten into
 * a two-run rich string. SaveFormattedBook places a merged title on every twentieth row, fills the
 * remaining cells through WriteCell, then sets cycling column widths and saves.
 */
#include "tests/support/formatted_book.h"

#include <array>
#include <vector>

#include "tests/support/xlsx_fixture.h"

namespace gridora::testing {
namespace {

struct FontSpec {
  const char* name;
  double size;
  bool bold, italic;
  lxw_color_t color;
};

// Order matters: formats are addressed by index, and the header format takes index 1, Cambria 12
// bold.
constexpr std::array<FontSpec, 5> kFonts = {{
    {"Calibri", 11, false, false, LXW_COLOR_BLACK},
    {"Cambria", 12, true, false, 0x1F4E79},
    {"Arial", 9, false, true, 0x375623},
    {"Times New Roman", 14, false, false, 0xC00000},
    {"Courier New", 10, true, true, 0x7030A0},
}};

constexpr std::array<lxw_format_borders, 13> kBorders = {
    LXW_BORDER_THIN,         LXW_BORDER_MEDIUM,       LXW_BORDER_DASHED,
    LXW_BORDER_DOTTED,       LXW_BORDER_THICK,        LXW_BORDER_DOUBLE,
    LXW_BORDER_HAIR,         LXW_BORDER_MEDIUM_DASHED, LXW_BORDER_DASH_DOT,
    LXW_BORDER_MEDIUM_DASH_DOT, LXW_BORDER_DASH_DOT_DOT, LXW_BORDER_MEDIUM_DASH_DOT_DOT,
    LXW_BORDER_SLANT_DASH_DOT};

// Chosen only for formats whose seed is a multiple of 3.
constexpr std::array<lxw_color_t, 4> kFills = {0xDDEBF7, 0xFFF2CC, 0xE2EFDA, 0xFCE4D6};

// What a cell holds; its number format goes with it.
enum class Kind { kText, kWrapped, kRotated, kDate, kPercent, kCurrency, kNumber };
// Indices into this array, not enum values, select a kind, so kind index 0 is text and 1 is date.
constexpr std::array<Kind, 7> kKinds = {Kind::kText, Kind::kDate,    Kind::kPercent, Kind::kWrapped,
                                        Kind::kCurrency, Kind::kRotated, Kind::kNumber};

// One format per (kind, font, border) of a cycle; 7 x 5 x 13 formats.
class Formats {
 public:
  // The loop nesting order must match At's index formula; each format's seed is the sum of its
  // three indices.
  explicit Formats(XlsxFixture& book) {
    for (std::size_t kind = 0; kind < kKinds.size(); ++kind)
      for (std::size_t font = 0; font < kFonts.size(); ++font)
        for (std::size_t border = 0; border < kBorders.size(); ++border)
          formats_.push_back(Make(book, kKinds[kind], kFonts[font], kBorders[border], kind + font + border));
    bold_ = book.AddFormat();
    format_set_bold(bold_);
    italic_ = book.AddFormat();
    format_set_italic(italic_);
    format_set_font_color(italic_, 0x2F5597);
  }
  lxw_format* At(std::size_t kind, std::size_t font, std::size_t border) const {
    // For (1, 2, 3) the index is (1 * 5 + 2) * 13 + 3 = 94.
    return formats_[(kind * kFonts.size() + font) * kBorders.size() + border];
  }
  lxw_format* Bold() const { return bold_; }
  lxw_format* Italic() const { return italic_; }

 private:
  static lxw_format* Make(XlsxFixture& book, Kind kind, const FontSpec& font, lxw_format_borders border,
                          std::size_t seed) {
    lxw_format* format = book.AddFormat();
    format_set_font_name(format, font.name);
    format_set_font_size(format, font.size);
    if (font.bold) format_set_bold(format);
    if (font.italic) format_set_italic(format);
    format_set_font_color(format, font.color);
    format_set_border(format, border);
    // Seed 6, for example, gets a fill from kFills[6 % 4], the third colour.
    if (seed % 3 == 0) format_set_bg_color(format, kFills[seed % kFills.size()]);
    if (kind == Kind::kWrapped) format_set_text_wrap(format);
    // Odd seeds rotate by 90 degrees and even seeds by 45.
    if (kind == Kind::kRotated) format_set_rotation(format, seed % 2 ? 90 : 45);
    if (kind == Kind::kDate) format_set_num_format(format, "d mmmm yyyy");
    if (kind == Kind::kPercent) format_set_num_format(format, "0.00%");
    if (kind == Kind::kCurrency) format_set_num_format(format, "[$\xE2\x82\xAC-2] #,##0.00;-[$\xE2\x82\xAC-2] #,##0.00");
    if (kind == Kind::kNumber) format_set_num_format(format, "#,##0");
    // Rotated text gets no explicit alignment; only plain and wrapped text is left-aligned.
    if (kind == Kind::kText || kind == Kind::kWrapped) format_set_align(format, LXW_ALIGN_LEFT);
    return format;
  }

  std::vector<lxw_format*> formats_;
  lxw_format* bold_ = nullptr;
  lxw_format* italic_ = nullptr;
};

constexpr std::array<const char*, 4> kTexts = {"Concrete C30/37", "Steel (S355)", "Anchors M16 with washers and nuts",
                                               "Timber GL24h"};

void WriteRuns(lxw_worksheet* sheet, int row, int column, const Formats& formats, lxw_format* cell) {
  // The run struct takes a non-const char pointer, hence the casts; the run array is
  // null-terminated.
  lxw_rich_string_tuple first{formats.Bold(), const_cast<char*>("Beam ")};
  lxw_rich_string_tuple second{formats.Italic(), const_cast<char*>(kTexts[(row + column) % kTexts.size()])};
  lxw_rich_string_tuple* runs[] = {&first, &second, nullptr};
  worksheet_write_rich_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), runs, cell);
}

void WriteCell(lxw_worksheet* sheet, int row, int column, const Formats& formats) {
  // For row 2, column 1: kind (2 + 3) % 7 = 5, rotated text; font (1 + 1) % 5 = 2, Arial; border
  // (2 + 0) % 13 = 2, dashed.
  const std::size_t kind = static_cast<std::size_t>(row + 3 * column) % kKinds.size();
  const std::size_t font = static_cast<std::size_t>(row / 2 + column) % kFonts.size();
  const std::size_t border = static_cast<std::size_t>(row + column / 2) % kBorders.size();
  lxw_format* format = formats.At(kind, font, border);
  const auto r = static_cast<lxw_row_t>(row);
  const auto c = static_cast<lxw_col_t>(column);
  // Within a row, exactly ten of the 100 columns match; for row 1 these are columns 3, 13, 23 and
  // so on.
  if ((row * 7 + column) % 10 == 0) return WriteRuns(sheet, row, column, formats, format);
  // Row 2, column 1 gives 201, so every cell's value differs.
  const double serial = row * kFormattedBookColumns + column;
  switch (kKinds[kind]) {
    case Kind::kText:
    case Kind::kWrapped:
    case Kind::kRotated:
      worksheet_write_string(sheet, r, c, kTexts[(row + column) % kTexts.size()], format);
      break;
    // Date serials stay in 40000 to 42999.
    case Kind::kDate: worksheet_write_number(sheet, r, c, 40000 + static_cast<int>(serial) % 3000, format); break;
    // Fractions run from 0 up to 999 / 997, just over 100%.
    case Kind::kPercent: worksheet_write_number(sheet, r, c, (static_cast<int>(serial) % 1000) / 997.0, format); break;
    case Kind::kCurrency: worksheet_write_number(sheet, r, c, serial * 13.7 + 0.25, format); break;
    case Kind::kNumber: worksheet_write_number(sheet, r, c, serial * 3 + 1, format); break;
  }
}

}  // namespace

void SaveFormattedBook(const std::string& hostPath, int rows) {
  XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Data");
  const Formats formats(book);
  lxw_format* header = formats.At(0, 1, 1);
  for (int row = 0; row < rows; ++row) {
    // Every twentieth row starts with a merged title over four columns.
    const bool merged = row % 20 == 0;
    if (merged)
      worksheet_merge_range(sheet, static_cast<lxw_row_t>(row), 0, static_cast<lxw_row_t>(row), 3, "Section title",
                            header);
    // Merged rows begin at column 4 so that no cell is written inside the merged range.
    for (int column = merged ? 4 : 0; column < kFormattedBookColumns; ++column) WriteCell(sheet, row, column, formats);
  }
  for (lxw_col_t column = 0; column < kFormattedBookColumns; ++column)
    worksheet_set_column(sheet, column, column, 10 + column % 4 * 3, nullptr);
  book.SaveTo(hostPath);
}

void SaveBorderedBook(const std::string& hostPath, int rows) {
  XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Data");
  // One format is shared by every cell; row 2, column 1 holds 201.5.
  lxw_format* boxed = book.AddFormat();
  format_set_border(boxed, LXW_BORDER_THIN);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < kFormattedBookColumns; ++column)
      worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                             row * kFormattedBookColumns + column + 0.5, boxed);
  book.SaveTo(hostPath);
}

}  // namespace gridora::testing
