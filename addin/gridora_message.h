#pragma once
// The add-in's own message boxes: the caption "Gridora", the information
// icon unless the type says otherwise.
#include <string>

#include "platform/dialogs/wnd.h"
#include "platform/win/msgbox.h"

inline constexpr char kGridoraCaption[] = "Gridora";

inline int GridoraMessage(CWnd* owner, const std::string& text, UINT type = MB_OK | MB_ICONINFORMATION) {
  return MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text.c_str(), kGridoraCaption, type);
}
