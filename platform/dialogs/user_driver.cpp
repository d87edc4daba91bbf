/*
 * Holds the process-wide user driver and the base driver's answers. The base driver declines or
 * cancels everything except message boxes, which it answers with their default button.
 * SetUserDriver replaces the shared pointer, and CurrentUserDriver reads it, falling back to one
 * static base-class driver. A machine reset empties the pointer again through a hook registered at
 * static initialisation.
 */
#include "platform/dialogs/user_driver.h"

#include <algorithm>
#include <vector>

#include "platform/core/machine.h"
#include "platform/win/msgbox.h"

namespace plat {
namespace {

// MB_DEFBUTTONn sits in bits 8 and up, so MB_DEFBUTTON2 (0x100) shifted right by 8 gives index 1.
constexpr UINT kDefaultButtonShift = 8;

std::shared_ptr<UserDriver>& Installed() {
  static std::shared_ptr<UserDriver> driver;
  return driver;
}

const bool userDriverRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { Installed().reset(); });
  return true;
}();

// The buttons of a box, left to right.
std::vector<int> Buttons(UINT type) {
  std::vector<int> buttons;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: buttons = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: buttons = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: buttons = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: buttons = {IDRETRY, IDCANCEL}; break;
    case MB_CANCELTRYCONTINUE: buttons = {IDCANCEL, IDTRYAGAIN, IDCONTINUE}; break;
    default: buttons = {IDOK}; break;
  }
  // Help is appended after the other buttons, so it can itself be chosen as the default.
  if (type & MB_HELP) buttons.push_back(IDHELP);
  return buttons;
}

}  // namespace

UserDriver::~UserDriver() = default;

int UserDriver::AnswerMessageBox(const MessageBoxRecord& box) { return DefaultMessageBoxAnswer(box.type); }

std::intptr_t UserDriver::RunModalDialog(const char*, CDialog&) { return IDCANCEL; }

bool UserDriver::AnswerFileDialog(const FileDialogRecord&, std::string*) { return false; }

bool UserDriver::AnswerFolderDialog(const FolderDialogRecord&, std::string*) { return false; }

UINT UserDriver::AnswerPopupMenu(const TrackedMenu&) { return 0; }

bool UserDriver::AnswerLoginDialog(pw::LoginDialog&) { return false; }

bool UserDriver::AnswerDocumentSelectDialog(pw::DocumentSelectDialog&) { return false; }

void SetUserDriver(std::shared_ptr<UserDriver> driver) { Installed() = std::move(driver); }

UserDriver& CurrentUserDriver() {
  static UserDriver defaultDriver;
  return Installed() ? *Installed() : defaultDriver;
}

int DefaultMessageBoxAnswer(UINT type) {
  const auto buttons = Buttons(type);
  const std::size_t index = (type & MB_DEFMASK) >> kDefaultButtonShift;
  // MB_YESNOCANCEL | MB_DEFBUTTON2 gives IDNO. MB_OK | MB_DEFBUTTON3 is out of range and gives
  // IDOK, the first button.
  return index < buttons.size() ? buttons[index] : buttons.front();
}

bool IsMessageBoxButton(UINT type, int answer) {
  const auto buttons = Buttons(type);
  return std::find(buttons.begin(), buttons.end(), answer) != buttons.end();
}

}  // namespace plat
