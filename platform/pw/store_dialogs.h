#pragma once
// The two dialogs of the document store's client as the user driver sees them,
// and a driver that answers them from a script.
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/guid.h"
#include "platform/core/export.h"
#include "platform/dialogs/user_driver.h"
#include "platform/pw/document_select.h"

namespace plat::pw {

// The login dialog: the fields as prefilled; the driver changes them to what
// the user typed.
struct PLATFORM_API LoginDialog {
  HWND owner = nullptr;
  bool extended = false;  // aaApi_LoginDlgExt
  std::u16string datasource;
  std::u16string user;
  std::u16string password;
};

// One document the selection dialog offers.
struct PLATFORM_API SelectableDocument {
  std::u16string folderPath;  // "Projects\Bridge", relative to the datasource
  std::u16string fileName;
  GUID guid{};
};

// The selection dialog: the block as the caller filled it, the active
// datasource's documents, and the driver's choice.
struct PLATFORM_API DocumentSelectDialog {
  HWND owner = nullptr;
  std::u16string datasource;
  std::array<BYTE, sizeof(AADOCSELECT_PARAM)> request{};  // the block's bytes before the call
  std::vector<SelectableDocument> documents;
  std::vector<GUID> chosen;  // set by the driver
};

// Answers message boxes and other dialogs as the default driver does, and
// the store's dialogs from its queues; an empty queue cancels.
class PLATFORM_API ScriptedStoreUser : public UserDriver {
 public:
  struct Login {
    std::optional<std::u16string> datasource;  // unset: keep the prefilled text
    std::optional<std::u16string> user;
    std::optional<std::u16string> password;
  };
  // The next login dialog is answered with OK and these fields.
  void QueueLogin(Login answer);
  // The next selection picks these documents, each "folder\sub\file" below
  // the datasource; an empty list presses OK with nothing chosen.
  void QueueSelection(std::vector<std::u16string> documentPaths);
  // The next dialog of either kind is cancelled.
  void QueueLoginCancel();
  void QueueSelectionCancel();

  bool AnswerLoginDialog(LoginDialog& dialog) override;
  bool AnswerDocumentSelectDialog(DocumentSelectDialog& dialog) override;

  // Every dialog seen, as it was shown (before the answer).
  const std::vector<LoginDialog>& LoginsSeen() const { return logins_; }
  const std::vector<DocumentSelectDialog>& SelectionsSeen() const { return selections_; }

 private:
  std::deque<std::optional<Login>> loginAnswers_;
  std::deque<std::optional<std::vector<std::u16string>>> selectionAnswers_;
  std::vector<LoginDialog> logins_;
  std::vector<DocumentSelectDialog> selections_;
};

}  // namespace plat::pw
