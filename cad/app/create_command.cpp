// The create command: an Excel session with a new workbook, then the
// received tables placed one after another by data points, or one table split
// into columns by two corners.
#include <cmath>
#include <memory>

#include "cad/app/acad_func.h"
#include "cad/app/crash_handler.h"
#include "cad/app/trace.h"
#include "cad/excel/excel_environment.h"
#include "cad/excel/excel_session_open.h"
#include "cad/excel/output_to_dgn.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/model/util/product_texts.h"
#include "cad/output/table_placement.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/commands.h"
#include "platform/cad/design_file.h"
#include "platform/cad/message_box.h"
#include "platform/cad/output.h"
#include "platform/cad/transform.h"
#include "platform/cad/units.h"
#include "platform/dialogs/win_app.h"

namespace {

constexpr char kStartName[] = "CAcadFunc::CreateGridora_Start";
constexpr char kStartError[] = "Error raise in CreateGridora_Start";
constexpr char kCallBackName[] = "CAcadFunc::CreateGridora_CallBack";
constexpr char kCallBackError[] = "Error raised in CreateGridora_CallBack";
constexpr char kAcceptTrace[] = "CAcadFunc::CreateGridora_Accept";
constexpr int kBeforeSplitOutput = 1681;
constexpr int kAfterSplitOutput = 1683;
using gridora::kProductTitle;
using gridora::kInitFailed;
constexpr char kSecondCornerPrompt[] = "Identify the bottom left corner of the second column:";
constexpr std::int32_t kCreateCommand = 0;

DPoint3d ToMasterUnits(const DPoint3d& uors) {
  DPoint3d master{};
  mdlCnv_uorsToMasterUnits(&master.x, uors.x, nullptr);
  mdlCnv_uorsToMasterUnits(&master.y, uors.y, nullptr);
  mdlCnv_uorsToMasterUnits(&master.z, uors.z, nullptr);
  return master;
}

void EndCreate() {
  ReleaseEnvironment();
  mdlState_startDefaultCommand();
}

// The first corner waits for the second; the second writes the table there.
// Further areas are not placed in split mode: the release drops them.
void PlaceSplit(GridoraSetup& setup, const DPoint3d& point) {
  const DPoint3d corner = ToMasterUnits(point);
  if (static_cast<std::uint32_t>(setup.splitCornerCount) == 0) {
    setup.firstSplitCorner = corner;
    ++setup.splitCornerCount;
    mdlOutput_prompt(kSecondCornerPrompt);
    return;
  }
  setup.secondSplitCorner = corner;
  CZQUtiMStation::SaveSetupToLinkage(&PlacementDescriptor->el);
  SetTracePoint(kAcceptTrace, kBeforeSplitOutput);
  const DPoint3d origin = setup.firstSplitCorner;
  CZQUtiMStation::OutputTableToDgn(CommandTable, std::move(PlacementDescriptor), &origin);
  SetTracePoint(kAcceptTrace, kAfterSplitOutput);
  EndCreate();
}

CGridora& TableBeingPlaced() {
  if (ReceiverWindow && !ReceiverWindow->placedTables.empty()) return *ReceiverWindow->placedTables.back();
  return CommandTable;
}

// The first queued area follows the cursor next; false when none is queued.
bool TakeNextQueuedTable() {
  if (!ReceiverWindow || ReceiverWindow->receivedTables.empty()) return false;
  CSignalDlg& window = *ReceiverWindow;
  std::unique_ptr<CGridora> table = std::move(window.receivedTables.front());
  window.receivedTables.erase(window.receivedTables.begin());
  xlslinkinfo link;
  link.workbookPath = MultiImportMode == 1 ? table->workbookPath : window.pendingLink.workbookPath;
  link.sheet = table->sheetName;
  link.range = table->rangeAddress;
  TakeWorkbookFileTime(link);
  MSElementDescrPtr cell = NewLinkedTableCell(link, true);
  CGridora& placed = *window.placedTables.emplace_back(std::move(table));
  CZQUtiMStation::OutputTableToDgn(placed, std::move(cell), nullptr);
  ReleaseDrawnCells(placed);
  return true;
}

}  // namespace

int CAcadFunc::CreateGridora_Start() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  try {
    CreateGridora_CallBack();
    return 1;
  } catch (win_seh_exception& e) {
    ShowCrashReport(e, kStartName);
    return 1;
  } catch (...) {
    ShowOperationError(kStartError);
    return 0;
  }
}

void CAcadFunc::CreateGridora_CallBack() {
  GuardOperation(kCallBackName, kCallBackError, [] {
    FuncState = kCreateCommand;
    mdlState_setFunction(STATE_DYNAMICS, &CAcadFunc::CreateGridora_Dynamic);
    mdlAccuSnap_enableSnap(1);
    SetCurrentSetup(&CommandTable.setup);
    if (InitEnvironment(&CommandTable) == 1 && ReceiverWindow) {
      CommandTable.setup.scale = DPoint3d{1.0, 1.0, 1.0};
      OpenExcelForSession(nullptr);  // a failure has released the session itself
      return;
    }
    mdlDialog_openAdvisoryBox(DIALOGID_MsgBoxGeneric, kProductTitle, kInitFailed, MSGBOX_ICON_CRITICAL);
    ReleaseEnvironment();
  });
}

void CAcadFunc::CreateGridora_Dynamic(const DPoint3d* point, int, int drawMode) {
  const GridoraSetup* setup = GetCurrentSetup();
  if (!PlacementDescriptor || !setup) return;
  MSElementDescr* copy = nullptr;
  if (mdlElmdscr_duplicate(&copy, PlacementDescriptor.get()) != SUCCESS) return;
  const Transform transform = gridora::output::CursorTransform(*setup, ToMasterUnits(*point));
  mdlElmdscr_transform(copy, &transform);
  mdlElmdscr_display(copy, mdlModelRef_getActive(), drawMode);
  mdlElmdscr_freeAll(&copy);
}

// A data point before the output step has made the table cell does nothing,
// in split mode too.
int CAcadFunc::CreateGridora_Accept(const DPoint3d* point, int) {
  if (!PlacementDescriptor) return 1;
  GridoraSetup* setup = GetCurrentSetup();
  if (setup && setup->splitRowsToColumns != 0) {
    PlaceSplit(*setup, *point);
    return 1;
  }
  // A refused add has been reported by the writer; the next table follows.
  gridora::output::PlaceTable(TableBeingPlaced(), std::move(PlacementDescriptor), ToMasterUnits(*point));
  if (!TakeNextQueuedTable()) EndCreate();
  return 1;
}
