/*
 * Keeps a process-wide registry of dialog templates, keyed by lower-case name, with one entry per
 * owning library under each name. Dialogs are built from these entries. CreateFromTemplate looks
 * up the template for the library that holds the dialog's class. It then creates the window and
 * its controls, sends WM_INITDIALOG, and shows and focuses the dialog. DoModal creates the dialog
 * and passes it through RunModal to the user driver, then destroys the window. EndDialog records a
 * result and the ended_ flag, which both creation and RunModal check.
 */
#include "platform/dialogs/dialog.h"

#include <map>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/control_windows.h"
#include "platform/dialogs/edit_ctrl.h"
#include "platform/dialogs/user_driver.h"
#include "platform/win/last_error.h"
#include "platform/win/modules.h"

namespace {

// owner is the host path of the registering library; an empty string matches only entries
// registered under an empty path.
struct OwnedTemplate {
  std::string owner;  // host path of the library that carries it
  DialogTemplate made;
};

// Template names compare without regard to case, as resource names do.
std::map<std::string, std::vector<OwnedTemplate>>& DialogTemplates() {
  // A function-local static is built on first use, so registrations made during other files'
  // static initialisation find the map ready.
  static std::map<std::string, std::vector<OwnedTemplate>> templates;
  return templates;
}

// The library that defines the dialog's class: the one holding its virtual table.
std::string OwnerOf(const CDialog& dialog) {
  // Reads the object's first pointer-sized word, which is the virtual table pointer in the common
  // ABI. It then asks which loaded image contains that address.
  return plat::HostPathOfAddress(*reinterpret_cast<void* const*>(&dialog));
}

// Prefers the entry registered by owner. Otherwise it falls back to the entry registered last
// under that name; FindDialogTemplate passes an empty owner and so usually gets that fallback.
const DialogTemplate* FindTemplate(const std::string& name, const std::string& owner) {
  auto it = DialogTemplates().find(plat::ToLowerAscii(name));
  if (it == DialogTemplates().end() || it->second.empty()) return nullptr;
  for (const OwnedTemplate& entry : it->second)
    if (entry.owner == owner) return &entry.made;
  return &it->second.back().made;
}

}  // namespace

namespace plat {

void RegisterDialogTemplate(const DialogTemplate& dialogTemplate, const void* ownerAddress) {
  const std::string owner = HostPathOfAddress(ownerAddress);
  auto& named = DialogTemplates()[ToLowerAscii(dialogTemplate.name)];
  // Re-registering from the same library replaces only its own entry, and the new entry moves to
  // the back, where it becomes the fallback for other owners.
  std::erase_if(named, [&](const OwnedTemplate& entry) { return entry.owner == owner; });
  named.push_back({owner, dialogTemplate});
}

// noinline keeps the return address inside the caller's library, so that library becomes the
// owner. If inlined, the address would belong to the caller's caller.
__attribute__((noinline)) void RegisterDialogTemplate(const DialogTemplate& dialogTemplate) {
  RegisterDialogTemplate(dialogTemplate, __builtin_return_address(0));
}

std::string NumberedTemplateName(UINT id) { return "#" + std::to_string(id); }

const DialogTemplate* FindDialogTemplate(const std::string& name) { return FindTemplate(name, std::string()); }

}  // namespace plat

const char* CUserException::what() const noexcept { return "data exchange rejected a value"; }

// An unknown id throws without a message and without updating m_idLastControl.
HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id);
  if (!control) throw CUserException();
  m_idLastControl = id;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) { return PrepareCtrl(id); }

void CDataExchange::Fail() {
  // The user is taken to the control that failed.
  if (CWnd* control = m_idLastControl ? m_pDlgWnd->GetDlgItem(m_idLastControl) : nullptr)
    m_pDlgWnd->GotoDlgCtrl(control);
  throw CUserException();
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // An already bound object is skipped, so repeated exchanges don't bind it again.
  if (control.GetSafeHwnd()) return;
  if (!control.SubclassDlgItem(id, dx->m_pDlgWnd)) dx->Fail();
}

CDialog::CDialog() = default;

CDialog::CDialog(const char* templateName, CWnd* parent)
    : templateName_(templateName ? templateName : ""), parent_(parent) {}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : templateName_(plat::NumberedTemplateName(templateId)), parent_(parent) {}

BOOL CDialog::Create(const char* templateName, CWnd* parent) { return CreateFromTemplate(templateName, parent, false); }

BOOL CDialog::CreateFromTemplate(const char* templateName, CWnd* parent, bool child) {
  // Cleared so that an EndDialog from an earlier run neither blocks focusing nor reports as ended.
  ended_ = false;
  const DialogTemplate* found = FindTemplate(templateName ? templateName : "", OwnerOf(*this));
  if (!found) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return FALSE;
  }
  // The registered spelling of the name replaces the caller's letter case.
  templateName_ = found->name;
  parent_ = parent;
  // A copy: OnInitDialog may register templates.
  const DialogTemplate made = *found;
  defaultId_ = static_cast<UINT>(made.defaultId);
  // Example: 100 by 50 dialog units give (600+2)/4 = 150 by (650+4)/8 = 81 pixels.
  const RECT area{0, 0, plat::DialogUnitsToPixelsX(made.width), plat::DialogUnitsToPixelsY(made.height)};
  if (!CreateAttached(kDialogClassName, made.caption.c_str(), parent ? parent->GetSafeHwnd() : nullptr, child, area))
    return FALSE;
  // The handle is kept locally so IsWindow can check it after WM_INITDIALOG, even if
  // initialisation destroyed the window.
  HWND hwnd = m_hWnd;
  ::MoveWindow(hwnd, 0, 0, area.right, area.bottom, FALSE);
  // A template that names a font gives it to the dialog and its controls.
  const bool withFont = !made.fontName.empty() || made.fontSize > 0;
  if (withFont) ::SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(plat::DialogFont()), FALSE);
  for (const DialogControl& control : made.controls) {
    HWND created = plat::CreateControlWindow(hwnd, control);
    if (created && withFont) ::SendMessage(created, WM_SETFONT, reinterpret_cast<WPARAM>(plat::DialogFont()), FALSE);
  }
  // Goes through OnBuiltInMessage to OnInitDialog. A nonzero answer asks for the default focus.
  const LRESULT focusDefault = SendMessage(WM_INITDIALOG, 0, 0);
  // OnInitDialog may have destroyed the dialog.
  if (!IsWindow(hwnd)) return FALSE;
  if (made.visible) ::ShowWindow(hwnd, SW_SHOW);
  // Child pages, and dialogs ended during initialisation, take no focus.
  if (focusDefault && !child && !ended_) FocusFirstControl();
  return TRUE;
}

void CDialog::FocusFirstControl() {
  HWND fallback = nullptr;
  // The first visible, enabled control with WS_TABSTOP, in child order, wins at once.
  for (HWND control : plat::ChildWindows(m_hWnd)) {
    if (!::IsWindowVisible(control) || !::IsWindowEnabled(control)) continue;
    if (::GetWindowLong(control, GWL_STYLE) & WS_TABSTOP) {
      ::SetFocus(control);
      return;
    }
    if (!fallback && !plat::IsWindowClass(control, "Static")) fallback = control;
  }
  if (fallback) ::SetFocus(fallback);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (!control) return;
  control->SetFocus();
  // EM_SETSEL with 0 and -1 selects the whole text.
  if (plat::IsWindowClass(control->GetSafeHwnd(), WC_EDIT)) control->SendMessage(EM_SETSEL, 0, -1);
}

// The id goes in the low word and the mark in the high word; id 1 gives 0x534B0001.
DWORD CDialog::GetDefID() const { return MAKEWPARAM(static_cast<WORD>(defaultId_), DC_HASDEFID); }
void CDialog::SetDefID(UINT id) { defaultId_ = id; }

void CDialog::MapDialogRect(RECT* rect) const {
  // Each edge is converted on its own, so the width can differ by a rounding step from a converted
  // width.
  if (!rect) return;
  *rect = RECT{plat::DialogUnitsToPixelsX(rect->left), plat::DialogUnitsToPixelsY(rect->top),
               plat::DialogUnitsToPixelsX(rect->right), plat::DialogUnitsToPixelsY(rect->bottom)};
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  return Create(plat::NumberedTemplateName(templateId).c_str(), parent);
}

BOOL CDialog::OnInitDialog() {
  // A refused load is ignored here. TRUE asks CreateFromTemplate for the default focus.
  UpdateData(FALSE);
  return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx{saveAndValidate, this};
  try {
    // Only CUserException becomes FALSE; any other exception passes to the caller.
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

std::intptr_t CDialog::DoModal() {
  ended_ = false;
  // Create sets templateName_ to the registered spelling before RunModal uses it.
  if (!Create(templateName_.c_str(), parent_)) return -1;
  return RunModal(templateName_);
}

std::intptr_t CDialog::RunModal(const std::string& name) {
  // Starts from result_, so an EndDialog during initialisation (ended_ already set) returns its
  // code without running the driver.
  std::intptr_t result = result_;
  try {
    if (!ended_) {
      ::ShowWindow(m_hWnd, SW_SHOW);
      result = plat::CurrentUserDriver().RunModalDialog(name.c_str(), *this);
    }
  } catch (...) {
    if (m_hWnd) DestroyWindow();  // a failing driver leaves no dialog behind
    throw;
  }
  if (m_hWnd) DestroyWindow();
  return result;
}

void CDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  // The window is only hidden here; RunModal or the owner destroys it.
  if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
  // A refused value leaves the dialog open, with the focus on the failing control.
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::OnBuiltInMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  switch (msg) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_COMMAND:
      // Every WM_COMMAND is reported handled and answers 0; only IDOK and IDCANCEL act.
      if (LOWORD(wParam) == IDOK) OnOK();
      else if (LOWORD(wParam) == IDCANCEL) OnCancel();
      return 0;
    default:
      return CWnd::OnBuiltInMessage(msg, wParam, lParam, handled);
  }
}

LRESULT CDialog::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // A dialog's default procedure turns closing into Cancel instead of
  // destroying the window.
  if (msg == WM_CLOSE) {
    OnCancel();
    return 0;
  }
  // WM_CREATE answers 0 so creation goes on; WM_INITDIALOG and WM_COPYDATA that reach this point
  // answer 0 rather than going to the system default.
  if (msg == WM_CREATE || msg == WM_INITDIALOG || msg == WM_COPYDATA) return 0;
  return ::DefWindowProc(m_hWnd, msg, wParam, lParam);
}
