#pragma once
// The CAD host's modal message boxes. Each is put to the user driver
// (platform/dialogs/user_driver.h) as a box with an OK button and is recorded
// in the transcript with the button that closed it.
#include "platform/cad/mdl_types.h"

// Icons of the boxes.
inline constexpr int MSGBOX_ICON_NONE = 0;
inline constexpr int MSGBOX_ICON_INFORMATION = 1;
inline constexpr int MSGBOX_ICON_QUESTION = 2;
inline constexpr int MSGBOX_ICON_CRITICAL = 3;

// Buttons that close a box.
inline constexpr int ACTIONBUTTON_OK = 1;
inline constexpr int ACTIONBUTTON_CANCEL = 2;

// The host's generic message box dialog, which the system's boxes use.
inline constexpr int DIALOGID_MsgBoxGeneric = -97;

// Shows the message with an icon; returns the button pressed.
PLATFORM_API int mdlDialog_openMessageBox(int dialogId, const char* message, int icon);
// Shows an advisory box with two texts (a first line and the detail) and an
// icon; returns the button pressed.
PLATFORM_API int mdlDialog_openAdvisoryBox(int dialogId, const char* firstText,
                                           const char* secondText, int icon);
