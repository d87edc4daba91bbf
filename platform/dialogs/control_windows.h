#pragma once
// The windows of a dialog's controls. Each control class ("msctls_progress32",
// "ComboBox") gives its window a procedure that keeps the control's state and
// answers its messages; classes without one ("Static", "Button", "Edit") keep
// only their text. The test view reads every control of a dialog through the
// same messages a program would send.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/win/windows.h"

namespace plat {

// Makes a new procedure for one window of a control class.
using ControlProcedureFactory = WindowProcedure (*)();

// Gives a control class its procedure (names compare without regard to case).
PLATFORM_API void RegisterControlClass(const char* className, ControlProcedureFactory factory);

// A factory for a control class whose windows each keep a `State` and answer
// their messages with `Handle`.
template <class State, LRESULT (*Handle)(State&, HWND, UINT, WPARAM, LPARAM)>
WindowProcedure StatefulControlProcedure() {
  return [state = std::make_shared<State>()](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Handle(*state, hwnd, msg, wParam, lParam);
  };
}

// Creates the window of a template control in `dialog` (shown, enabled and
// grouped as the template says).
PLATFORM_API HWND CreateControlWindow(HWND dialog, const DialogControl& control);
// Creates a control at run time: `rect` in pixels of the parent's client
// area; WS_VISIBLE, WS_DISABLED and WS_GROUP in `style` as for any window.
PLATFORM_API HWND CreateControl(HWND parent, const char* className, const char* text, DWORD style, const RECT& rect,
                                int id);

// One control as a test sees it.
struct PLATFORM_API ControlView {
  int id = 0;
  std::string className;
  std::string text;
  bool visible = false;
  bool enabled = false;
  bool focused = false;
  DWORD style = 0;
  RECT rect{};  // pixels, relative to the dialog
  // Buttons: BST_ state.
  UINT check = 0;
  // Progress bars.
  int rangeLow = 0;
  int rangeHigh = 0;
  int position = 0;
  int step = 0;
  // Combo boxes.
  std::vector<std::string> items;
  int selection = -1;
  // List views: the column headings, the rows' cells and the selected rows.
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<int> selectedRows;
};

// The dialog's controls in creation order.
PLATFORM_API std::vector<ControlView> DialogControlsView(HWND dialog);

}  // namespace plat
