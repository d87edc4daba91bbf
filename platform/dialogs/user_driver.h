#pragma once
// The user in front of the simulated desktop. Whatever would wait for a person
// (a message box, a modal dialog) asks the current user driver instead. The
// host or a test installs one that answers as its script says; the default
// driver answers as a user who just presses Enter (the default button) in a
// message box and Escape in a dialog, so nothing unattended changes anything.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

class CDialog;  // the dialog base of platform/dialogs

namespace plat::pw {
struct LoginDialog;           // platform/pw/store_dialogs.h
struct DocumentSelectDialog;  // platform/pw/store_dialogs.h
}  // namespace plat::pw

namespace plat {

struct FileDialogRecord;    // platform/dialogs/file_dialog.h
struct FolderDialogRecord;  // platform/win/shell_browse.h
struct TrackedMenu;         // platform/win/menus.h

// One message box as the user saw it, and the answer.
struct PLATFORM_API MessageBoxRecord {
  HWND owner = nullptr;
  std::string caption;
  std::string text;
  UINT type = 0;  // MB_* buttons, icon, default button
  int answer = 0;  // IDOK, IDCANCEL, ...; set once answered
};

class PLATFORM_API UserDriver {
 public:
  virtual ~UserDriver();
  // A message box is shown: the id of the button pressed (one of the box's
  // buttons). The default presses the default button.
  virtual int AnswerMessageBox(const MessageBoxRecord& box);
  // A modal dialog made from `templateName` is shown, `dialog` being its
  // object, initialised: the end code, as EndDialog would give it. The driver
  // may work the dialog's controls and handlers before it answers. The
  // default closes it unchanged (IDCANCEL). A modal property sheet comes
  // here too, its caption as the template name.
  virtual std::intptr_t RunModalDialog(const char* templateName, CDialog& dialog);
  // A file dialog: true for OK with `path` set to the chosen file. The
  // default cancels.
  virtual bool AnswerFileDialog(const FileDialogRecord& dialog, std::string* path);
  // The folder browser: true for OK with `path` set. The default cancels.
  virtual bool AnswerFolderDialog(const FolderDialogRecord& dialog, std::string* path);
  // A tracked popup menu: the command picked, 0 for none (the default).
  virtual UINT AnswerPopupMenu(const TrackedMenu& menu);
  // The document store's login dialog, its fields prefilled: true for OK
  // with the fields as typed. The default cancels.
  virtual bool AnswerLoginDialog(pw::LoginDialog& dialog);
  // The document store's selection dialog: true for OK with the chosen
  // documents set. The default cancels.
  virtual bool AnswerDocumentSelectDialog(pw::DocumentSelectDialog& dialog);
};

// Installs the driver that answers from now on; null restores the default.
// A machine reset restores the default too.
PLATFORM_API void SetUserDriver(std::shared_ptr<UserDriver> driver);
PLATFORM_API UserDriver& CurrentUserDriver();

// The button that Enter presses in a box of this type (MB_DEFBUTTONn of its
// buttons; the first when n is out of range).
PLATFORM_API int DefaultMessageBoxAnswer(UINT type);
// Whether `answer` is one of the buttons of a box of this type.
PLATFORM_API bool IsMessageBoxButton(UINT type, int answer);

}  // namespace plat
