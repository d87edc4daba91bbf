// The import command: which part of the active worksheet becomes a table,
// the automatic option template, the progress window, and one transfer per
// area.
#include <algorithm>
#include <functional>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "addin/addin_steps.h"
#include "addin/option_keys.h"
#include "addin/auto_template.h"
#include "addin/import_progress.h"
#include "addin/xzq_addin.h"
#include "common/table_size_limit.h"
#include "common/tokenizer.h"
#include "common/registry.h"
#include "common/transfer_protocol.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/msgbox.h"

namespace {

// All bits are set, so autoshapes, pictures and charts are all imported when ImportObj is absent.
constexpr int kDefaultImportObj = 255;
constexpr int kImportAutoShapes = 0x10;
constexpr int kImportPictures = 0x20;
constexpr int kImportCharts = 0x40;
// The sheet name that is sent is cut to this many bytes.
constexpr std::size_t kMaxSheetName = 127;
constexpr std::size_t kImportMessageSize = 1024;

// Limits of a whole-worksheet import and the margin kept after the last value.
constexpr long kRowLimit = 300;
constexpr long kColumnLimit = 100;
// The trimmed range reaches 20% past the last cell found, capped at the used extent.
constexpr double kTrimMargin = 1.2;

// The numbers that name the checks in their boxes and results.
constexpr int kCheckNoApplication = 1;
constexpr int kCheckActiveWorksheet = 2;
constexpr int kCheckSelection = 3;
constexpr int kCheckSelectedRange = 4;
constexpr int kCheckUsedRange = 5;
constexpr int kCheckTrimmedRange = 6;
constexpr int kCheckTableSize = 7;

// The format receives the HRESULT as unsigned, followed by the check's number.
void ShowCheck(const char* format, HRESULT hr, int check) {
  char message[kImportMessageSize];
  std::snprintf(message, sizeof message, format, static_cast<unsigned>(hr), check);
  AfxMessageBox(message);
}

// The interface `iid` of an object a member gave; the HRESULT of the member's
// failure, of a missing object or of the query.
HRESULT QueryOf(const std::function<CExcelObject()>& get, const IID& iid, IDispatch** object) {
  *object = nullptr;
  try {
    CExcelObject found = get();
    // A null object counts as a failure, reported as E_POINTER.
    if (found.IsNull()) return E_POINTER;
    return found.m_lpDispatch->QueryInterface(iid, reinterpret_cast<void**>(object));
  } catch (...) {
    // A failure of an automation member becomes its HRESULT; any other exception propagates out of
    // this function.
    const auto failure = AutomationFailureInFlight();
    if (!failure) throw;
    return failure->code;
  }
}

const char* OptionSection(int funcState) {
  // Updating always reads the current table's options, editing does so unless UseGlobalOption is
  // set, and creating reads the main section.
  const bool tableOptions =
      funcState == kFuncStateUpdate ||
      (funcState == kFuncStateEdit && CRegistry::GetInt(kMainSection, "UseGlobalOption", 0) == 0);
  return tableOptions ? kCurrentOptionsSection : kMainSection;
}

// The CAD library reads a create's options from AutoOptions while a loaded
// template is named; ImportObj comes from there too, where the template put it.
const char* ImportObjSection(int funcState, const char* optionSection) {
  // This needs both the AutoLoadOptTemplate switch and a GridoraOptFile name.
  if (funcState == kFuncStateCreate && CRegistry::GetInt(kMainSection, "AutoLoadOptTemplate", 0) != 0 &&
      !CRegistry::GetString(kMainSection, "GridoraOptFile", "").empty())
    return kAutoOptionsSection;
  return optionSection;
}

// Whether `area` may become a table; when not, says why in a box (also when
// updating: the CAD library's message names only the workbook).
bool AreaFitsATable(CRange& area) {
  const std::int64_t rows = area.GetRows().GetCount();
  const std::int64_t columns = area.GetColumns().GetCount();
  // TableAreaAllowed decides; the refusal text carries the area's address and both counts.
  if (gridora::TableAreaAllowed(rows, columns)) return true;
  AfxMessageBox(gridora::TableAreaRefusal(area.GetAddress(false), rows, columns).c_str());
  return false;
}

long Trimmed(long count, long foundAt) {
  // Row 400 found in a used range 1000 rows tall gives min(1000, 480) = 480.
  return std::min(count, static_cast<long>(static_cast<double>(foundAt) * kTrimMargin));
}

}  // namespace

int CXZQAddin::ImportRange(int selectedRange) {
  // Returns 0 on success, a check number from 1 to 7 when a check fails, or the current step_
  // after an exception.
  if (application_.IsNull()) return kCheckNoApplication;
  const int funcState = CRegistry::GetInt(kMainSection, "FuncState", 0);
  // Updates leave the automatic template unloaded.
  if (funcState != kFuncStateUpdate) LoadAutomaticTemplate(sender_.get());
  ImportProgressHolder progress;
  try {
    return ImportChosenRange(selectedRange, funcState, progress);
  } catch (...) {
    // The progress window is closed before the error box appears.
    progress.reset();
    const auto failure = AutomationFailureInFlight();
    std::string text = "Unknown error";
    if (failure) {
      text = failure->message;
    } else {
      // The exception is rethrown only to read the text of a std::exception; any other type keeps
      // "Unknown error".
      try {
        throw;
      } catch (const std::exception& error) {
        text = error.what();
      } catch (...) {
      }
    }
    char message[kImportMessageSize];
    // step_ names the stage reached when the exception was thrown, and it is also the return
    // value.
    std::snprintf(message, sizeof message, "Velmora Gridora Error: %s, %d, %d, %d, %d", text.c_str(), step_, -1, 0, 0);
    AfxMessageBox(message);
    return step_;
  }
}

int CXZQAddin::ImportChosenRange(int selectedRange, int funcState, ImportProgressHolder& progress) {
  // step_ is advanced before each stage so that ImportRange's message can place an exception.
  step_ = addin_step::kImportBase + 4;
  const char* section = OptionSection(funcState);
  const int importObj = CRegistry::GetInt(ImportObjSection(funcState, section), "ImportObj", kDefaultImportObj);
  AreaInputs inputs;
  inputs.autoShapes = (importObj & kImportAutoShapes) != 0;
  inputs.pictures = (importObj & kImportPictures) != 0;
  inputs.charts = (importObj & kImportCharts) != 0;

  step_ = addin_step::kImportBase + 5;
  IDispatch* sheet = nullptr;
  // This also fails when the active sheet is not a worksheet, since the query asks for _Worksheet.
  HRESULT hr = QueryOf([&] { return application_.GetActiveSheet(); }, IID__Worksheet, &sheet);
  if (FAILED(hr)) {
    // During an update no box is shown; only the nonzero result reaches the caller.
    if (funcState != kFuncStateUpdate) ShowCheck("Invalid active worksheet: 0x%x, %d", hr, kCheckActiveWorksheet);
    return kCheckActiveWorksheet;
  }
  CWorksheet worksheet(sheet);

  CRange range;
  inputs.clip = selectedRange;
  if (selectedRange) {
    step_ = addin_step::kImportBase + 6;
    // A failing check returns its number and nothing else is done.
    if (const int check = SelectedRange(section, range, inputs.areaAddress); check != 0) return check;
  } else {
    step_ = addin_step::kImportBase + 7;
    int check = 0;
    range = WholeWorksheetRange(worksheet, section, funcState, inputs.clip, check);
    if (check != 0) return check;
  }

  // A selection of several areas is sent area by area only when creating.
  const bool severalAreas = selectedRange && funcState == kFuncStateCreate && inputs.areaAddress.size() > 1 &&
                            inputs.areaAddress.find(',', 1) != std::string::npos;
  // Each entry pairs an area with the address it is sent under.
  std::vector<std::pair<CRange, std::string>> areas;
  if (!severalAreas) {
    areas.emplace_back(range, inputs.areaAddress);
  } else {
    // An address such as "$A$1:$B$4,$D$2:$E$3" becomes two areas, each looked up on the worksheet
    // by its piece.
    CTokenizer pieces(inputs.areaAddress, ",");
    for (std::string piece; pieces.Next(piece);) areas.emplace_back(worksheet.GetRange(piece), piece);
  }
  // Every area is measured before the first is sent: none of a refused
  // selection arrives.
  for (auto& area : areas)
    if (!AreaFitsATable(area.first)) return kCheckTableSize;

  step_ = addin_step::kImportBase + 8;
  // The progress window appears only after every check has passed.
  progress = std::make_unique<ImportProgress>();
  step_ = addin_step::kImportBase + 9;
  CWorkbook workbook = application_.GetActiveWorkbook();
  inputs.bookName = workbook.GetName();
  inputs.bookPath = workbook.GetPath();
  inputs.sheetName = worksheet.GetName().substr(0, kMaxSheetName);

  step_ = addin_step::kImportBase + 10;
  for (auto& [area, address] : areas) {
    // Each area gets its own copy, so one area's address never carries into the next; a single
    // area keeps the range's address or defined name.
    AreaInputs one = inputs;
    if (severalAreas) one.areaAddress = address;
    TransferArea(workbook, worksheet, area, progress.get(), one);
  }

  step_ = addin_step::kImportBase + 11;
  // One end marker follows all the areas; no end is sent when an exception was thrown earlier.
  if (sender_) sender_->SendAreaEnd(kTableEndFinished);
  progress.reset();
  return 0;
}

int CXZQAddin::SelectedRange(const char* optionSection, CRange& range, std::string& areaAddress) {
  IDispatch* selection = nullptr;
  // The selection may be shapes or a chart rather than cells; such a selection fails the second
  // query, not this one.
  HRESULT hr = QueryOf([&] { return application_.GetSelection(); }, IID_IDispatch, &selection);
  if (FAILED(hr)) {
    ShowCheck("Invalid selection: 0x%x, %d", hr, kCheckSelection);
    return kCheckSelection;
  }
  CExcelObject selected(selection);
  IDispatch* asRange = nullptr;
  hr = QueryOf([&] { return selected; }, IID_Range, &asRange);
  if (FAILED(hr)) {
    ShowCheck("Invalid selected range: 0x%x, %d", hr, kCheckSelectedRange);
    return kCheckSelectedRange;
  }
  range.AttachDispatch(asRange);
  areaAddress = range.GetAddress(false);
  // With UseRangeName set, the defined name replaces the address when the range has one.
  if (CRegistry::GetInt(optionSection, "UseRangeName", 0) != 0) {
    try {
      areaAddress = range.GetDefinedName();
    } catch (...) {
      // A range without a defined name keeps its address.
    }
  }
  return 0;
}

CRange CXZQAddin::WholeWorksheetRange(CWorksheet& worksheet, const char* optionSection, int funcState, int& clip,
                                      int& check) {
  if (CRegistry::GetInt(optionSection, "OnlyPrintArea", 0) != 0) {
    const std::string printArea = worksheet.GetPageSetup().GetPrintArea();
    if (!printArea.empty()) {
      // A print area is clipped in the same way as a selection.
      clip = 1;
      return worksheet.GetRange(printArea);
    }
  }
  IDispatch* used = nullptr;
  // The used range's dispatch is detached into a CExcelObject, which QueryOf then queries for
  // Range.
  const HRESULT hr = QueryOf([&] { return CExcelObject(worksheet.GetUsedRange().DetachDispatch()); }, IID_Range, &used);
  if (FAILED(hr)) {
    if (funcState != kFuncStateUpdate) ShowCheck("Invalid used range: 0x%x, %d", hr, kCheckUsedRange);
    check = kCheckUsedRange;
    return CRange();
  }
  CRange usedRange(used);
  const long usedRows = usedRange.GetRows().GetCount();
  const long usedColumns = usedRange.GetColumns().GetCount();
  // Below 300 rows and 100 columns, the used range is taken as it is.
  if (usedRows < kRowLimit && usedColumns < kColumnLimit) return usedRange;
  // Counted from A1, where the trimmed range starts, to the used range's end.
  long rows = usedRange.GetRow() + usedRows - 1;
  long columns = usedRange.GetColumn() + usedColumns - 1;
  CRange cells = worksheet.GetCells();
  // Only a dimension over its limit is trimmed, using the position of the last cell FindLast
  // returns; if none is found, the full count is kept.
  if (usedRows >= kRowLimit)
    if (CRange last = cells.FindLast(xlByRows); !last.IsNull()) rows = Trimmed(rows, last.GetRow());
  if (usedColumns >= kColumnLimit)
    if (CRange last = cells.FindLast(xlByColumns); !last.IsNull()) columns = Trimmed(columns, last.GetColumn());
  // Any failure to build the range from A1 to the counted corner is reported with both counts and
  // check 6.
  try {
    CRange first = cells.GetItem(1, 1);
    CRange last = cells.GetItem(rows, columns);
    return worksheet.GetRange(first, last);
  } catch (...) {
    char message[kImportMessageSize];
    std::snprintf(message, sizeof message, "Invalid range: %ld, %ld", rows, columns);
    AfxMessageBox(message);
    check = kCheckTrimmedRange;
    return CRange();
  }
}
