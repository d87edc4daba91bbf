#include "cad/dialogs/hyperlink.h"

#include "platform/win/shell_execute.h"
#include "platform/win/windows.h"

// Owner of the click: the static's own processing never sees it.
BEGIN_MESSAGE_MAP(CHyperlink, CStatic)
  ON_MESSAGE(WM_LBUTTONUP, &CHyperlink::OnClick)
END_MESSAGE_MAP()

LRESULT CHyperlink::OnClick(WPARAM, LPARAM) {
  const auto result =
      reinterpret_cast<std::intptr_t>(ShellExecute(nullptr, "open", url_.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > kShellExecuteSuccessLimit) visited_ = true;
  return 0;
}
