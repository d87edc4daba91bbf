// fuzz-links: qnlGridora_static
// The size lists stored with a table (keys 86 to 88 of its link: listed font
// heights, column widths and row heights) are read back as text and drive the
// layout passes before the table is drawn. Whatever they hold, the passes
// must stay inside the table, and listed widths and heights must leave every
// cell a positive, finite size.
//
// Input: one byte of table shape (rows 1-8 in the low three bits, columns 1-8
// in the next three, bit 6: cells fit their text instead of taking listed
// sizes), then the texts of keys 86, 87, 88 and 89 (split) separated by zero
// bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cad/model/options/gridora_setup.h"
#include "cad/model/table/gridora.h"
#include "cad/output/zq_uti_mstation.h"
#include "fuzz/fuzz_check.h"
#include "platform/cad/design_file.h"
#include "platform/core/machine.h"
#include "tests/support/table_builder.h"

namespace {

constexpr UInt16 kListKeys[] = {86, 87, 88, 89};
constexpr unsigned kShapeBits = 7;
constexpr unsigned kColumnShift = 3;
constexpr unsigned kFitTextBit = 1u << 6;
constexpr double kCellWidth = 40.0;
constexpr double kCellHeight = 15.0;
constexpr double kFontSize = 10.0;
constexpr char kMergedArea[] = "$B$2:$C$3";

using gridora::fuzz::Check;

// A machine on a drive C: of its own, removed when the fuzzer ends.
class FuzzMachine {
 public:
  FuzzMachine() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gridora-fuzz-XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr);
    folder_ = pattern;
    plat::MachineOptions options;
    options.cDriveFolder = folder_.string();
    options.persistentRegistry = false;
    plat::ResetMachine(options);
    std::filesystem::create_directories(folder_ / "Drawings");
    plat::cad::NewDesignFile("C:\\Drawings\\fuzz.dgn");
  }
  ~FuzzMachine() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};

// rows x columns cells, B2:C3 merged when the table reaches it, and a
// centre-across-selection run in the first row.
void FillTable(CGridora& table, int rowCount, int columnCount) {
  const bool hasArea = rowCount > 2 && columnCount > 2;
  for (int r = 0; r < rowCount; ++r) {
    CGridoraRow& row = table.rows.emplace_back();
    for (int c = 0; c < columnCount; ++c) {
      CGrdCell& cell = row.cells.emplace_back(gridora::testing::GridCell(r, c, kCellWidth, kCellHeight));
      if (hasArea && r >= 1 && r <= 2 && c >= 1 && c <= 2) cell.SetMergeArea(kMergedArea);
      cell.EditLook().Font().size = kFontSize + c;
      if (r == 0) cell.SetHorizontalAlignment(xlCenterAcrossSelection);
      if (r != 0 || c == 0) cell.SetText(u"x");
    }
  }
}

// The stored texts, applied to the current options as reading a link does.
void ApplyStoredTexts(std::string_view input, bool fitText) {
  CZQUtiMStation::ApplySetupLinkage(52, fitText ? "0" : "2");  // CellScaleOpt
  CZQUtiMStation::ApplySetupLinkage(56, "2");                  // FontScaleOpt
  for (const UInt16 key : kListKeys) {
    const std::size_t end = input.find('\0');
    CZQUtiMStation::ApplySetupLinkage(key, std::string(input.substr(0, end)));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
}

// The passes in the order the writer runs them.
void RunLayoutPasses(CGridora& table, const GridoraSetup& setup) {
  table.ResolveMergedCells();
  table.ApplyMergeAreas();
  if (setup.cellScaleOpt == 2) {
    table.ChangeColumnWidths(setup.columnWidths);
    table.ChangeRowHeights(setup.rowHeights);
  }
  table.ChangeFontHeights(setup.fontSizes);
  table.SplitTable();
}

void CheckListedSizes(const CGridora& table) {
  for (const CGridoraRow& row : table.rows) {
    for (const CGrdCell& cell : row.cells) {
      Check(std::isfinite(cell.GetWidth()) && cell.GetWidth() > 0.0);
      Check(std::isfinite(cell.GetHeight()) && cell.GetHeight() > 0.0);
      Check(cell.GetHeight() == row.cells.front().GetHeight());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzMachine machine;
  if (size == 0) return 0;
  const unsigned shape = data[0];
  const int rowCount = 1 + static_cast<int>(shape & kShapeBits);
  const int columnCount = 1 + static_cast<int>((shape >> kColumnShift) & kShapeBits);
  const bool fitText = (shape & kFitTextBit) != 0;

  CGridora table;
  SetCurrentSetup(&table.setup);
  ApplyStoredTexts(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), fitText);
  FillTable(table, rowCount, columnCount);
  RunLayoutPasses(table, table.setup);
  if (!fitText) CheckListedSizes(table);
  SetCurrentSetup(nullptr);
  return 0;
}
