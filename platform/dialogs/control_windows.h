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

// Creates the window of a template control in `dialog`.
PLATFORM_API HWND CreateControlWindow(HWND dialog, const DialogControl& control);

// One control as a test sees it.
struct PLATFORM_API ControlView {
  int id = 0;
  std::string className;
  std::string text;
  bool visible = false;
  RECT rect{};  // pixels, relative to the dialog
  // Progress bars.
  int rangeLow = 0;
  int rangeHigh = 0;
  int position = 0;
  int step = 0;
  // Combo boxes.
  std::vector<std::string> items;
  int selection = -1;
};

// The dialog's controls in creation order.
PLATFORM_API std::vector<ControlView> DialogControlsView(HWND dialog);

}  // namespace plat
