// gridora-host import: the user keys in the create command, picks the range in
// Excel, presses the add-in's button and places the table with a data point.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/commands.h"
#include "host/drawing.h"
#include "host/drawing_lock.h"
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

const char* KindName(plat::xl::SheetKind kind) {
  switch (kind) {
    case plat::xl::SheetKind::Chartsheet: return "a chart sheet";
    case plat::xl::SheetKind::Dialogsheet: return "a dialog sheet";
    case plat::xl::SheetKind::Macrosheet: return "a macro sheet";
    case plat::xl::SheetKind::Worksheet: break;
  }
  return "a worksheet";
}

// The visible worksheets, for a message that asks for one.
std::string WorksheetList(const std::vector<plat::xl::SheetSummary>& sheets) {
  std::string list;
  for (const plat::xl::SheetSummary& sheet : sheets)
    if (sheet.kind == plat::xl::SheetKind::Worksheet && sheet.state == plat::xl::SheetState::Visible)
      list += (list.empty() ? "'" : ", '") + sheet.name + "'";
  return list.empty() ? "none" : list;
}

std::vector<plat::xl::SheetSummary> ReadSheets(const HostArgs& args, const std::string& book) {
  try {
    return plat::xl::ReadSheetSummaries(book);
  } catch (const plat::xl::XlsxError& error) {
    throw HostError(args.target + ": " + error.what());
  }
}

// A folder or a file the user may not read is said to be so, not to be missing.
void RequireReadableFile(const std::string& path, const char* what) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) throw HostError(path + ": is a folder, not a " + what);
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw HostError(path + ": cannot read the " + what + ": " + std::strerror(errno));
  close(fd);
}

// Fails before anything starts when the workbook, its sheet or the range
// cannot be what the user asked for. Without --sheet the sheet the book
// opens on is imported, which must then be a worksheet.
void CheckSource(const HostArgs& args, const std::string& book) {
  plat::xl::CellRange range;
  if (!args.range.empty() && plat::xl::ParseRangeRef(args.range, range) != plat::xl::RefStatus::Ok)
    throw HostError(args.target + ": bad range '" + args.range + "'");
  if (!PathFileExists(book.c_str())) throw HostError(args.target + ": no such workbook");
  RequireReadableFile(args.target, "workbook");
  // The sheets only: Excel reads the whole book once it opens it.
  const std::vector<plat::xl::SheetSummary> sheets = ReadSheets(args, book);
  const auto chosen = std::find_if(sheets.begin(), sheets.end(), [&](const plat::xl::SheetSummary& sheet) {
    return args.sheet.empty() ? sheet.active : plat::EqualsNoCase(sheet.name, args.sheet);
  });
  const std::string worksheets = "; its worksheets: " + WorksheetList(sheets);
  if (chosen == sheets.end()) {
    if (args.sheet.empty()) return;
    throw HostError(args.target + ": no sheet '" + args.sheet + "'" + worksheets);
  }
  if (chosen->kind != plat::xl::SheetKind::Worksheet) {
    const std::string which = args.sheet.empty() ? "the active sheet '" : "sheet '";
    throw HostError(args.target + ": " + which + chosen->name + "' is " + KindName(chosen->kind) +
                    ", not a worksheet; name one with --sheet" + worksheets);
  }
  if (chosen->state != plat::xl::SheetState::Visible)
    throw HostError(args.target + ": sheet '" + chosen->name + "' is hidden; unhide it in Excel to import it");
}

// Says so when the imported sheet holds nothing while others hold cells:
// the sheet the book was saved on may not be the one the user meant.
void WarnOfEmptySheet(ExcelUser& excel) {
  const std::vector<SheetContent> sheets = excel.WorksheetContents();
  const auto active = std::find_if(sheets.begin(), sheets.end(), [](const SheetContent& s) { return s.active; });
  if (active == sheets.end() || active->hasCells) return;
  std::string others;
  for (const SheetContent& sheet : sheets)
    if (sheet.hasCells) others += (others.empty() ? "'" : ", '") + sheet.name + "'";
  if (!others.empty())
    std::fprintf(stderr, "warning: sheet '%s' is empty; these sheets hold cells: %s (choose one with --sheet)\n",
                 active->name.c_str(), others.c_str());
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
  std::error_code error;
  if (std::filesystem::is_directory(args.drawing, error))
    throw HostError(args.drawing + ": is a folder; -o names the drawing file");
  HostSession session(args.machineDir);
  session.User().AnswerDialogsWithEnter();  // no script tells of them
  const std::string book = WindowsPath(args.target);
  CheckSource(args, book);
  session.StartDesktop();
  const DrawingLock lock(args.drawing);  // from reading the drawing to saving it
  OpenOrNewDrawing(args.drawing);
  const std::vector<LinkedTable> before = ReadLinkedTables();

  session.Keyins().Send("GRIDORA CREATE");
  Pump();
  ExcelUser excel;
  excel.Open(book);
  if (!args.sheet.empty()) excel.ActivateSheet(args.sheet);
  if (!args.range.empty()) excel.SelectRange(args.range);
  WarnOfEmptySheet(excel);
  excel.Press(args.range.empty() ? kFinishButton : kRangeImportButton);
  Pump();
  DataPoint(args.originX, args.originY, kDefaultView);
  Pump();

  const std::vector<LinkedTable> placed = PlacedSince(before);
  if (placed.empty()) throw HostError(args.target + ": no table was placed");
  if (args.svg.empty()) SaveDrawingAs(args.drawing);
  else SaveDrawingAndPicture(args.drawing, args.svg);
  for (const LinkedTable& table : placed) std::printf("placed %s\n", DescribeTable(table).c_str());
  return kExitSuccess;
}

}  // namespace gridora::host
