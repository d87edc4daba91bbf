#pragma once
// Dialogs of the class library, for the system's modeless (mostly hidden)
// windows. A dialog is made from a template, named by a string or by a number;
// the template gives the window its caption, size, controls and whether it
// starts visible. The libraries register their templates as they would carry
// them as resources.
#include <cstdint>
#include <exception>
#include <string>

#include "platform/core/export.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/wnd.h"
#include "platform/win/msgbox.h"

// Window class name of dialogs.
inline constexpr const char* kDialogClassName = "#32770";

// DM_GETDEFID's mark in the high word.
inline constexpr WORD DC_HASDEFID = 0x534B;

// The error code for a template name that no library registered.
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

namespace plat {

// Registers (or replaces) a template. Templates are part of the libraries, not
// of the machine: a machine reset keeps them.
PLATFORM_API void RegisterDialogTemplate(const DialogTemplate& dialogTemplate);

// The name under which a numbered template is found ("#217").
PLATFORM_API std::string NumberedTemplateName(UINT id);

// The registered template of that name (letter case ignored); null when none.
PLATFORM_API const DialogTemplate* FindDialogTemplate(const std::string& name);

}  // namespace plat

// Thrown by a data exchange that rejects a control's value; UpdateData answers
// FALSE for it.
class PLATFORM_API CUserException : public std::exception {
 public:
  const char* what() const noexcept override;
};

class CDialog;

struct PLATFORM_API CDataExchange {
  BOOL m_bSaveAndValidate;
  CDialog* m_pDlgWnd;
  int m_idLastControl = 0;
  // The control `id` for an exchange (remembered as the one to focus when
  // the exchange fails); a missing control fails the exchange.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Ends the exchange: the focus goes to the last prepared control (its text
  // selected for an edit), and CUserException is thrown.
  [[noreturn]] void Fail();
};

// Binds a control object to the dialog's control `id` the first time; a bound
// object is left as it is. A missing control fails the exchange.
PLATFORM_API void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class PLATFORM_API CDialog : public CWnd {
 public:
  CDialog();
  // Keeps the template and owner for a later Create.
  explicit CDialog(const char* templateName, CWnd* parent = nullptr);
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);

  // Creates the modeless dialog: the window (owned by `parent`, when given,
  // at the screen's top left, of the template's size), its controls, then
  // WM_INITDIALOG (OnInitDialog), then shows it when the template says so.
  // FALSE with ERROR_RESOURCE_NAME_NOT_FOUND for an unknown template.
  BOOL Create(const char* templateName, CWnd* parent = nullptr);
  BOOL Create(UINT templateId, CWnd* parent = nullptr);

  // Runs the dialog modally: creates it from the template given to the
  // constructor, shows it and lets the user driver work it; then destroys it.
  // Returns the driver's end code, the code of an EndDialog called during
  // initialisation, or -1 when the dialog cannot be created.
  virtual std::intptr_t DoModal();

  virtual BOOL OnInitDialog();
  // Runs the data exchange in the given direction; FALSE when it was rejected.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  // Ends the dialog with a result; a modeless dialog is hidden, not destroyed.
  void EndDialog(int result);
  int Result() const { return result_; }
  // Whether EndDialog was called since the dialog was last made.
  bool Ended() const { return ended_; }
  // The template the dialog was (or will be) made from.
  const std::string& TemplateName() const { return templateName_; }

  // Gives the focus to a control (selecting an edit's text).
  void GotoDlgCtrl(CWnd* control);
  // The button Enter presses; SetDefID changes it.
  DWORD GetDefID() const;
  void SetDefID(UINT id);
  // Dialog units to pixels of this dialog's font.
  void MapDialogRect(RECT* rect) const;

 protected:
  virtual void DoDataExchange(CDataExchange* dx);
  virtual void OnOK();
  virtual void OnCancel();
  LRESULT OnBuiltInMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) override;
  LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Makes the window and its controls from the template, as a child of
  // `parent` when `child` (pages), else owned by it.
  BOOL CreateFromTemplate(const char* templateName, CWnd* parent, bool child);
  // Focuses the first enabled, visible tab stop (else the first enabled,
  // visible control that is no static text).
  void FocusFirstControl();
  void MarkOpen() { ended_ = false; }
  // Shows the made dialog, hands it to the user driver under `name` and
  // destroys it: the end code.
  std::intptr_t RunModal(const std::string& name);

 private:
  std::string templateName_;
  CWnd* parent_ = nullptr;
  int result_ = 0;
  bool ended_ = false;
  UINT defaultId_ = 1;
};
