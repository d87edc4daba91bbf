// The edit command: the located table's workbook opened in Excel on its
// sheet and range; the output step replaces the table with what comes back.
#include <cstdio>
#include <string>

#include "cad/app/acad_func.h"
#include "cad/app/crash_handler.h"
#include "cad/app/update_session.h"
#include "cad/excel/excel_environment.h"
#include "cad/excel/excel_session_open.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/options/options_registry.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/model/util/product_texts.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cells.h"
#include "platform/cad/commands.h"
#include "platform/cad/currtrans.h"
#include "platform/cad/design_file.h"
#include "platform/cad/message_box.h"
#include "platform/dialogs/win_app.h"
#include "platform/win/files.h"

namespace {

constexpr char kAcceptName[] = "CAcadFunc::EditGridora_Accept";
constexpr char kAcceptError[] = "Error raise in Gridora_Edit_Accept";
constexpr char kEditCallBackName[] = "CAcadFunc::EditGridora_CallBack";
constexpr char kEditCallBackError[] = "Unknown error raise in Gridora_Edit_CallBack";
using gridora::kProductTitle;
using gridora::kInitFailed;
using gridora::kCannotUpdateFormat;
constexpr std::int32_t kEditCommand = 1;

// Used only where the edit cannot go on. It shows a critical box, releases the Excel session and
// restarts the default command, so a failed edit leaves no command running.
void Advise(const std::string& text) {
  mdlDialog_openAdvisoryBox(DIALOGID_MsgBoxGeneric, kProductTitle, text.c_str(), MSGBOX_ICON_CRITICAL);
  ReleaseEnvironment();
  mdlState_startDefaultCommand();
}

// Store documents and web workbooks are not looked for on disk.
bool WorkbookMissing(const std::string& stored) {
  // Any form other than kLocal returns false here, so such workbooks are never reported as
  // missing.
  if (FormOfWorkbookPath(stored) != WorkbookPathForm::kLocal) return false;
  // The existence check is made on the resolved path, not on the text stored in the table.
  const std::string resolved = CZQUtiMStation::ResolveWorkbookPath(stored);
  return !PathFileExists(resolved.c_str());
}

void TakeCellPlacement(const MSElement& cell, GridoraSetup& setup) {
  // Rotation and scale are read under a master-units identity transform. The begin/end pair keeps
  // the caller's current transform unchanged.
  mdlCurrTrans_begin();
  mdlCurrTrans_masterUnitsIdentity(0);
  mdlCell_extract(nullptr, nullptr, &setup.rotation, &setup.scale, nullptr, 0, &cell);
  mdlCurrTrans_end();
}

void EditLocatedTable() {
  GridoraSetup& setup = CommandTable.setup;
  SetCurrentSetup(&setup);
  DgnModelRefP model = nullptr;
  // This is the position of the element the locate accepted. The model it returns is not used,
  // because the read below always uses the active model.
  const UInt32 filePos = mdlElement_getFilePos(FILEPOS_CURRENT, &model);
  MSElement cell;
  // If the read fails, the command returns with no message and no session.
  if (mdlElement_read(&cell, mdlModelRef_getActive(), filePos) != SUCCESS) return;
  TakeCellPlacement(cell, setup);
  xlslinkinfo link;
  CZQUtiMStation::ReadTableLinkData(&cell, &link, true);
  if (WorkbookMissing(link.workbookPath)) {
    char text[2048];
    // snprintf truncates the message at 2048 bytes, including the path.
    std::snprintf(text, sizeof text, kCannotUpdateFormat, link.workbookPath.c_str());
    Advise(text);
    return;
  }
  // This is set before InitEnvironment. If the environment fails, it stays at the edit value.
  FuncState = kEditCommand;
  // The environment must return exactly 1 and also leave a receiver window; either failure ends
  // the edit.
  if (InitEnvironment(&CommandTable) != 1 || !ReceiverWindow) {
    Advise(kInitFailed);
    return;
  }
  // The x and y scale are divided by the setup's factor; for example, a cell scale of 2.0 with a
  // factor of 4 gives 0.5. The z scale is not changed.
  const double s = setup.GetScaleFactor();
  setup.scale.x /= s;
  setup.scale.y /= s;
  // The table's position is kept in the setup so the output step can replace that element.
  setup.editedTablePosition = static_cast<std::int32_t>(filePos);
  SaveOptionsToRegistry(&link.range);
  OpenExcelForSession(&link);  // a failure has released the session itself
}

}  // namespace

// The data point itself is ignored. Only its view is recorded, and that happens inside the guard
// before the callback runs.
void CAcadFunc::EditGridora_Accept(const DPoint3d*, int view) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  GuardOperation(kAcceptName, kAcceptError, [view] {
    DataPointView = view;
    EditGridora_CallBack();
  });
}

// Errors in the edit are reported under the callback's own name and message.
void CAcadFunc::EditGridora_CallBack() { GuardOperation(kEditCallBackName, kEditCallBackError, EditLocatedTable); }
