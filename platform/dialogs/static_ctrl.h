#pragma once
// The static text control's class-library object: its text is the window
// text; the control answers nothing else.
#include "platform/core/export.h"
#include "platform/dialogs/wnd.h"

inline constexpr const char* WC_STATIC = "Static";
inline constexpr DWORD SS_LEFT = 0x0000;

class PLATFORM_API CStatic : public CWnd {};
