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

// The error code for a template name that no library registered.
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

namespace plat {

// Registers (or replaces) a template. Templates are part of the libraries, not
// of the machine: a machine reset keeps them. Each library has its own
// templates, as its own resources: two libraries may use one name for
// different dialogs. A dialog object finds the template of the library that
// defines its class, else the one other library's of that name. The owner is
// the library holding `ownerAddress` (by default, the caller's code).
PLATFORM_API void RegisterDialogTemplate(const DialogTemplate& dialogTemplate);
PLATFORM_API void RegisterDialogTemplate(const DialogTemplate& dialogTemplate, const void* ownerAddress);

// The name under which a numbered template is found ("#217").
PLATFORM_API std::string NumberedTemplateName(UINT id);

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
  std::intptr_t DoModal();

  virtual BOOL OnInitDialog();
  // Runs the data exchange in the given direction; FALSE when it was rejected.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  // Ends the dialog with a result; a modeless dialog is hidden, not destroyed.
  void EndDialog(int result);
  int Result() const { return result_; }

 protected:
  virtual void DoDataExchange(CDataExchange* dx);
  virtual void OnOK();
  virtual void OnCancel();
  LRESULT OnBuiltInMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) override;
  LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  std::string templateName_;
  CWnd* parent_ = nullptr;
  int result_ = 0;
  bool ended_ = false;
};
