// gridora-host import: the user keys in the create command, picks the range in
// Excel, presses the add-in's button and places the table with a data point.
#include <algorithm>
#include <cstdio>

#include "host/commands.h"
#include "host/drawing.h"
#include "host/excel_user.h"
#include "host/host_error.h"
#include "host/host_machine.h"
#include "host/host_session.h"
#include "host/linked_tables.h"
#include "host/user_input.h"
#include "platform/core/textconv.h"
#include "platform/excel/cell_reference.h"
#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_reader.h"
#include "platform/win/files.h"

namespace gridora::host {
namespace {

// The add-in's buttons: import the selected range, or the whole sheet.
constexpr const char* kRangeImportButton = "Range Import";
constexpr const char* kFinishButton = "Finish";

// Fails before anything starts when the workbook, its sheet or the range
// cannot be what the user asked for.
void CheckSource(const HostArgs& args, const std::string& book) {
  plat::xl::CellRange range;
  if (!args.range.empty() && plat::xl::ParseRangeRef(args.range, range) != plat::xl::RefStatus::Ok)
    throw HostError(args.target + ": bad range '" + args.range + "'");
  if (!PathFileExists(book.c_str())) throw HostError(args.target + ": no such workbook");
  // The sheet names only: Excel reads the whole book once it opens it.
  std::vector<std::string> sheets;
  try {
    sheets = plat::xl::ReadSheetNames(book);
  } catch (const plat::xl::XlsxError& error) {
    throw HostError(args.target + ": " + error.what());
  }
  if (args.sheet.empty()) return;
  if (std::none_of(sheets.begin(), sheets.end(),
                   [&](const std::string& sheet) { return plat::EqualsNoCase(sheet, args.sheet); }))
    throw HostError(args.target + ": no sheet '" + args.sheet + "'");
}

std::vector<LinkedTable> PlacedSince(const std::vector<LinkedTable>& before) {
  std::vector<LinkedTable> placed;
  for (const LinkedTable& table : ReadLinkedTables())
    if (std::none_of(before.begin(), before.end(),
                     [&](const LinkedTable& old) { return old.filePos == table.filePos; }))
      placed.push_back(table);
  return placed;
}

}  // namespace

int RunImport(const HostArgs& args) {
  HostSession session(args.machineDir);
  const std::string book = WindowsPath(args.target);
  CheckSource(args, book);
  session.StartDesktop();
  OpenOrNewDrawing(args.drawing);
  const std::vector<LinkedTable> before = ReadLinkedTables();

  session.Keyins().Send("GRIDORA CREATE");
  Pump();
  ExcelUser excel;
  excel.Open(book);
  if (!args.sheet.empty()) excel.ActivateSheet(args.sheet);
  if (!args.range.empty()) excel.SelectRange(args.range);
  excel.Press(args.range.empty() ? kFinishButton : kRangeImportButton);
  Pump();
  DataPoint(args.originX, args.originY, kDefaultView);
  Pump();

  const std::vector<LinkedTable> placed = PlacedSince(before);
  if (placed.empty()) throw HostError(args.target + ": no table was placed");
  SaveDrawingAs(args.drawing);
  if (!args.svg.empty()) WriteSvg(args.svg);
  for (const LinkedTable& table : placed) std::printf("placed %s\n", DescribeTable(table).c_str());
  return kExitSuccess;
}

}  // namespace gridora::host
