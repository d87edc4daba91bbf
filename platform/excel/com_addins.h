#pragma once
// Application.COMAddIns and its items (Office's COMAddIns and COMAddIn,
// DISPIDs in excel_dispid::com_addins and ::com_addin).
// - COMAddIns: Count; Item (the default member) by 1-based index or ProgID
//   (ASCII case ignored), DISP_E_BADINDEX for anything else.
// - COMAddIn (answers IID_COMAddIn): Description (the key's value, the
//   default member), ProgId, Guid (the class's CLSID text), Connect (put true
//   connects with ext_cm_AfterStartup and returns the connection's failure;
//   put false disconnects with ext_dm_UserClosed), Object (what the add-in
//   published; Nothing before).
#include <cstddef>
#include <memory>

#include "platform/com/dispatch.h"

namespace plat {

struct ExcelSession;

// One reference each, the caller's.
IDispatch* NewComAddIns(std::shared_ptr<ExcelSession> session);
IDispatch* NewComAddIn(std::shared_ptr<ExcelSession> session, std::size_t index);

}  // namespace plat
