#include "platform/dialogs/control_windows.h"

#include <map>

#include "platform/core/textconv.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/progress_ctrl.h"

namespace {

// Control classes are part of the platform, not of the machine: a reset keeps
// them.
std::map<std::string, plat::ControlProcedureFactory>& ControlClasses() {
  static std::map<std::string, plat::ControlProcedureFactory> classes;
  return classes;
}

WindowProcedure ProcedureOf(const std::string& className) {
  auto it = ControlClasses().find(plat::ToLowerAscii(className));
  if (it != ControlClasses().end()) return it->second();
  return [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(hwnd, msg, wParam, lParam); };
}

std::string ClassNameOf(HWND hwnd) {
  char name[256];
  GetClassName(hwnd, name, sizeof name);
  return name;
}

std::string TextOf(HWND hwnd) {
  std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

RECT RectInDialog(HWND hwnd, HWND dialog) {
  RECT control{}, owner{};
  GetWindowRect(hwnd, &control);
  GetWindowRect(dialog, &owner);
  return RECT{control.left - owner.left, control.top - owner.top, control.right - owner.left,
              control.bottom - owner.top};
}

void ReadProgress(HWND hwnd, plat::ControlView& view) {
  PBRANGE range{0, 0};
  SendMessage(hwnd, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  view.rangeLow = range.iLow;
  view.rangeHigh = range.iHigh;
  view.position = static_cast<int>(SendMessage(hwnd, PBM_GETPOS, 0, 0));
  view.step = static_cast<int>(SendMessage(hwnd, PBM_GETSTEP, 0, 0));
}

void ReadCombo(HWND hwnd, plat::ControlView& view) {
  const auto count = static_cast<int>(SendMessage(hwnd, CB_GETCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    const auto at = static_cast<WPARAM>(index);
    std::string item(static_cast<std::size_t>(SendMessage(hwnd, CB_GETLBTEXTLEN, at, 0)) + 1, '\0');
    SendMessage(hwnd, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(item.data()));
    item.resize(item.size() - 1);
    view.items.push_back(item);
  }
  view.selection = static_cast<int>(SendMessage(hwnd, CB_GETCURSEL, 0, 0));
}

}  // namespace

namespace plat {

void RegisterControlClass(const char* className, ControlProcedureFactory factory) {
  ControlClasses()[ToLowerAscii(className ? className : "")] = factory;
}

HWND CreateControlWindow(HWND dialog, const DialogControl& control) {
  return CreateChildWindow(control.className.c_str(), control.text.c_str(), dialog, control.id,
                           ControlRect(control), ProcedureOf(control.className));
}

std::vector<ControlView> DialogControlsView(HWND dialog) {
  std::vector<ControlView> views;
  for (HWND hwnd : ChildWindows(dialog)) {
    ControlView view;
    view.id = GetDlgCtrlID(hwnd);
    view.className = ClassNameOf(hwnd);
    view.text = TextOf(hwnd);
    view.visible = IsWindowVisible(hwnd) != FALSE;
    view.rect = RectInDialog(hwnd, dialog);
    if (EqualsNoCase(view.className, PROGRESS_CLASS)) ReadProgress(hwnd, view);
    if (EqualsNoCase(view.className, WC_COMBOBOX)) ReadCombo(hwnd, view);
    views.push_back(view);
  }
  return views;
}

}  // namespace plat
