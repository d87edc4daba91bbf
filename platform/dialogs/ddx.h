#pragma once
// Dialog data exchange: moves values between a dialog's members and its
// controls in the direction of CDataExchange::m_bSaveAndValidate.
//   texts      the control's window text; loading sets it only when it
//              differs (no EN_CHANGE for an equal text)
//   doubles    written with "%.15g" in the C locale; read with the C locale,
//              blanks around allowed; anything else shows "Please enter a
//              number." and fails the exchange
//   integers   likewise, "Please enter an integer."
//   check      BM_GETCHECK / BM_SETCHECK of a check box
//   radio      `id` is the group's first radio button; the index of the
//              checked one among the group's radio buttons, -1 for none
//   combo      the selected index, or the edit text (loading selects the
//              first entry starting with it, else sets the text)
// There is no validation beyond what the conversion needs.
#include <string>

#include "platform/core/export.h"
#include "platform/dialogs/dialog.h"

PLATFORM_API void DDX_Text(CDataExchange* dx, int id, std::string& value);
PLATFORM_API void DDX_Text(CDataExchange* dx, int id, double& value);
PLATFORM_API void DDX_Text(CDataExchange* dx, int id, int& value);
PLATFORM_API void DDX_Check(CDataExchange* dx, int id, int& value);
PLATFORM_API void DDX_Radio(CDataExchange* dx, int id, int& value);
PLATFORM_API void DDX_CBIndex(CDataExchange* dx, int id, int& index);
PLATFORM_API void DDX_CBString(CDataExchange* dx, int id, std::string& value);

namespace plat {

// The texts of the refusals above.
inline constexpr const char* kDdxNotANumber = "Please enter a number.";
inline constexpr const char* kDdxNotAnInteger = "Please enter an integer.";

// "%.15g" in the C locale.
PLATFORM_API std::string DoubleToDialogText(double value);
// The C-locale reading used by DDX_Text; false for anything but one number
// with optional blanks around it.
PLATFORM_API bool DialogTextToDouble(const std::string& text, double* value);

}  // namespace plat
