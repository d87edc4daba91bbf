// Writing a whole table into its cell element: font map, layout passes, the
// contents in three passes, borders, shapes, and the placement of the cell.
#include <cstdint>
#include <utility>
#include <vector>

#include "cad/app/trace.h"
#include "cad/model/table/gridora.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/table/grd_line.h"
#include "cad/model/options/setup_fallback.h"
#include "cad/model/util/nearest_color.h"
#include "cad/output/held_main_section.h"
#include "cad/output/table_placement.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/completion_bar.h"
#include "platform/cad/currtrans.h"
#include "platform/cad/geometry.h"
#include "platform/cad/output.h"

namespace {

// Name passed with __LINE__ to every trace point of OutputTableToDgn.
constexpr char kTraceName[] = "CZQUtiMStation::OutputTableToDgn";
constexpr char kContentsBarText[] = "Drawing the contents:";
constexpr char kParsingBarText[] = "Parsing the borders:";
constexpr char kDrawingBarText[] = "Drawing the borders:";
// The percentage is (pass * total + done) * 100 / (3 * total). For example, total 10, pass 1, done
// 5 gives 15 * 100 / 30 = 50.
constexpr int kContentPasses = 3;

// Only the first row is checked, so a table whose first row has no cells counts as having none.
bool HasCells(const CGridora& table) { return !table.rows.empty() && !table.rows[0].cells.empty(); }

// Every cell of every row, each row with its own length.
int CountCells(const CGridora& table) {
  int count = 0;
  for (const CGridoraRow& row : table.rows) count += row.GetCellCount();
  return count;
}

// Merged cells are resolved before the merge areas are applied. SplitTable runs last, after every
// listed size has been set.
void RunLayoutPasses(CGridora& table) {
  const GridoraSetup& setup = table.setup;
  table.ResolveMergedCells();
  table.ApplyMergeAreas();
  // Listed column widths and row heights apply only together; listed font heights are chosen
  // separately by fontScaleOpt.
  if (setup.cellScaleOpt == kListedSizes) {
    table.ChangeColumnWidths(setup.columnWidths);
    table.ChangeRowHeights(setup.rowHeights);
  }
  if (setup.fontScaleOpt == kListedSizes) table.ChangeFontHeights(setup.fontSizes);
  table.SplitTable();
}

// One pass of the contents over every cell, with the bar moved after each
// and `rowDone` called after each row.
template <typename DrawCell, typename RowDone>
void ContentsPass(CGridora& table, int pass, int total, MSDialogP bar, DrawCell draw, RowDone rowDone) {
  // Counts across all rows of this pass, so the bar covers the whole pass.
  int done = 0;
  for (CGridoraRow& row : table.rows) {
    for (CGrdCell& cell : row.cells) {
      draw(cell);
      ++done;
      // The product is computed in 64 bits so that pass * total * 100 cannot overflow int.
      const std::int64_t work = static_cast<std::int64_t>(pass) * total + done;
      mdlDialog_updateCompletionBar(bar, nullptr,
                                    static_cast<int>(work * 100 / (kContentPasses * std::int64_t{total})));
    }
    // Runs after every cell of the row has been drawn.
    rowDone(row);
  }
}

// The same pass with no per-row step.
template <typename DrawCell>
void ContentsPass(CGridora& table, int pass, int total, MSDialogP bar, DrawCell draw) {
  ContentsPass(table, pass, total, bar, draw, [](CGridoraRow&) {});
}

}  // namespace

int CZQUtiMStation::OutputTableToDgn(CGridora& table, MSElementDescrPtr cell,
                                     const DPoint3d* origin) {
  SetTracePoint(kTraceName, __LINE__);
  // With nothing to draw, the cell is parked unchanged for the create command, replacing any cell
  // already there.
  if (!HasCells(table) && table.shapes.empty()) {
    PlacementDescriptor = std::move(cell);
    return 0;
  }
  // The layout and the writers read the options of the table being drawn,
  // whichever table's options were current before.
  const CurrentSetupScope tableOptions(table.setup);
  NearestColorCache colors;
  SetTracePoint(kTraceName, __LINE__);
  // The font map is loaded before the layout passes and the writers run.
  LoadFontMap(table);
  SetTracePoint(kTraceName, __LINE__);
  RunLayoutPasses(table);

  SetTracePoint(kTraceName, __LINE__);
  // Holds the master-units setting until the function returns, so every writer below works under
  // an identity transformation.
  const CurrTransScope masterUnits;
  mdlCurrTrans_masterUnitsIdentity(TRUE);
  // Without borders the cells stay in the table, as they did.
  gridora::borders::BorderGrid borderGrid;
  // The flag is read from the options scoped above, which are this table's options.
  gridora::borders::BorderGrid* borders =
      (CurrentSetupOrReset().importObj & kImportBorders) ? &borderGrid : nullptr;
  // The text pass must come before OutputBorders, because it fills the grid that OutputBorders
  // consumes.
  OutputTableTextAndBK(table, cell.get(), borders);
  SetTracePoint(kTraceName, __LINE__);
  OutputBorders(table, cell.get(), borders);
  SetTracePoint(kTraceName, __LINE__);
  OutputShapes(table, cell.get());

  SetTracePoint(kTraceName, __LINE__);
  // Returns PlaceTable's result: 0 when the model refused the cell.
  if (origin) return gridora::output::PlaceTable(table, std::move(cell), *origin);
  // With no origin, the cell waits for a data point, and 1 is returned.
  mdlOutput_prompt(kEnterTableOrigin);
  PlacementDescriptor = std::move(cell);
  return 1;
}

// Without a grid, the rows keep their cells after the text pass.
int CZQUtiMStation::OutputTableTextAndBK(CGridora& table, MSElementDescr* cell) {
  return OutputTableTextAndBK(table, cell, nullptr);
}

int CZQUtiMStation::OutputTableTextAndBK(CGridora& table, MSElementDescr* cell,
                                         gridora::borders::BorderGrid* borders) {
  SetTracePoint("CZQUtiMStation::OutputTableTextAndBK", __LINE__);
  // Read once, so all three passes use the same flags.
  const std::int32_t importObj = CurrentSetupOrReset().importObj;
  const int total = CountCells(table);
  // The bar is opened even for a table with no cells, and it is always closed below.
  MSDialogP bar = mdlDialog_openCompletionBar(kContentsBarText);
  if (total > 0) {
    // Fills are appended before every pattern, diagonal and text.
    ContentsPass(table, 0, total, bar, [&](CGrdCell& c) {
      if (importObj & kImportShading) DrawCellFill(c, cell);
    });
    ContentsPass(table, 1, total, bar, [&](CGrdCell& c) {
      if (importObj & kImportPatterns) DrawCellPattern(c, cell);
      if (importObj & kImportBorders) {
        DrawDiagonalUp(c, cell);
        DrawDiagonalDown(c, cell);
      }
    });
    HeldMainSection shiftSetting;
    // Reserves one entry beyond the number of rows.
    if (borders) borders->Reserve(table.rows.size() + 1);
    ContentsPass(
        table, 2, total, bar,
        [&](CGrdCell& c) {
          if (importObj & kImportText) DrawGrdCellText(c, cell);
          // Each cell's text is released once the pass reaches it, even when texts are not
          // imported.
          c.ReleaseText();
        },
        [&](CGridoraRow& row) {
          if (!borders) return;
          borders->AddRow(row.cells);
          // Swapping with an empty vector frees the row's storage, which clear would keep.
          std::vector<CGrdCell>().swap(row.cells);
        });
  }
  mdlDialog_closeCompletionBar(bar);
  return 1;
}

// The lines are drawn as the joins hand them on: neither a list of them nor
// the cells stay beside their elements.
int CZQUtiMStation::OutputBorders(CGridora& table, MSElementDescr* cell) {
  // Without a grid, the borders are parsed from the table's rows.
  return OutputBorders(table, cell, nullptr);
}

int CZQUtiMStation::OutputBorders(CGridora& table, MSElementDescr* cell,
                                  gridora::borders::BorderGrid* borders) {
  // Without the border flag nothing is drawn, no bar is opened, and 0 is returned.
  if (!(CurrentSetupOrReset().importObj & kImportBorders)) return 0;
  MSDialogP bar = mdlDialog_openCompletionBar(kParsingBarText);
  std::size_t count = 0, drawn = 0;
  // Called with the line count before any line is drawn; after this call table.rows is empty.
  const auto start = [&](std::size_t lines) {
    count = lines;
    // The lines need none of the cells: their memory goes to the lines' elements.
    std::vector<CGridoraRow>().swap(table.rows);
    mdlDialog_updateCompletionBar(bar, kDrawingBarText, 0);
  };
  const auto draw = [&](const CGrdLine& segment) {
    const DPoint3d points[2] = {segment.start, segment.end};
    MSElement line;
    // A line that cannot be made is skipped, but the bar still advances.
    if (mdlLine_create(&line, nullptr, points) == SUCCESS) {
      const LevelID level = GetBorderLevel(segment.weight);
      mdlElement_setProperties(&line, &level);
      SetLineSymbology(&line, segment);
      mdlElmdscr_appendElement(cell, &line);
    }
    mdlDialog_updateCompletionBar(bar, nullptr, static_cast<int>(drawn++ * 100 / count));
  };
  // The grid is moved into ParseBorders and is not usable afterwards.
  const int parsed = borders ? table.ParseBorders(std::move(*borders), bar, start, draw)
                             : table.ParseBorders(bar, start, draw);
  // When nothing was parsed, the bar is still switched to the drawing label before it closes.
  if (parsed == 0) mdlDialog_updateCompletionBar(bar, kDrawingBarText, 0);
  mdlDialog_closeCompletionBar(bar);
  return 1;
}
