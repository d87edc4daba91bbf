/*
 * Builds a property sheet as one dialog window that holds its pages' child dialogs and OK, Cancel
 * and Help buttons along the bottom. DoModal or Create makes the sheet window, sized to fit the
 * largest page template. Each page's window is made from its template the first time ActivatePage
 * shows it, and is hidden while another page is active. active_ indexes the shown page while the
 * sheet window exists, and startPage_ names the page to show first before then. OK makes the
 * active page give up and then applies the created pages; Cancel resets them.
 */
#include "platform/dialogs/property_sheet.h"

#include <algorithm>

#include "platform/dialogs/button.h"
#include "platform/dialogs/control_windows.h"

namespace {

struct SheetButton {
  int id;
  const char* text;
  DWORD style;
};

// Left to right.
constexpr SheetButton kButtons[] = {
    {IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP},
    {IDHELP, "Help", BS_PUSHBUTTON | WS_TABSTOP},
};

// A tab shows "&&" as "&"; a single "&" only marks the access key.
std::string ShownText(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') shown += text[i];
    else if (i + 1 < text.size() && text[i + 1] == '&') shown += text[++i];
  }
  return shown;
}

SIZE TemplateSize(const std::string& name) {
  const DialogTemplate* found = plat::FindDialogTemplate(name);
  // A page whose template is not found counts as 0 by 0 and so does not widen the page area.
  if (!found) return SIZE{};
  return SIZE{plat::DialogUnitsToPixelsX(found->width), plat::DialogUnitsToPixelsY(found->height)};
}

}  // namespace

// A numbered template is turned into a name, so each page is found by a template name string.
CPropertyPage::CPropertyPage(UINT templateId, UINT) : CPropertyPage(plat::NumberedTemplateName(templateId).c_str()) {}

CPropertyPage::CPropertyPage(const char* templateName, UINT) : CDialog(templateName), pageTemplate_(templateName ? templateName : "") {
  m_psp.dwSize = sizeof m_psp;
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }
// Leaving a page runs UpdateData(TRUE); a FALSE answer keeps the page active (see ActivatePage).
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// By default, applying a page runs its OnOK and resetting it runs its OnCancel, and both of these
// do nothing here.
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
void CPropertyPage::SetModified(BOOL changed) { modified_ = changed; }

std::string CPropertyPage::TabText() const {
  // A PSP_USETITLE title that has a text comes before the template's caption; with neither, the
  // tab text is empty.
  if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle) return ShownText(m_psp.pszTitle);
  const DialogTemplate* found = plat::FindDialogTemplate(pageTemplate_);
  return found ? ShownText(found->caption) : std::string();
}

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT selectPage)
    : title_(caption ? caption : ""), sheetParent_(parent), startPage_(static_cast<int>(selectPage)) {}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : title_("#" + std::to_string(captionId)), sheetParent_(parent), startPage_(static_cast<int>(selectPage)) {}

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (page) pages_.push_back(page);
}

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  CPropertyPage* page = pages_[static_cast<std::size_t>(index)];
  if (page->GetSafeHwnd()) page->DestroyWindow();
  pages_.erase(pages_.begin() + index);
  // Keeps active_ on the same page after the erase. Removing the active page leaves no page
  // active, and removing an earlier page shifts the index down: with page 3 active, removing page
  // 1 makes it 2.
  if (active_ == index) active_ = -1;
  else if (active_ > index) --active_;
}

int CPropertySheet::GetPageCount() const { return static_cast<int>(pages_.size()); }

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }
// Before the sheet window exists, the answer is the page chosen to be shown first.
int CPropertySheet::GetActiveIndex() const { return m_hWnd ? active_ : startPage_; }

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return FALSE;
  // Without a sheet window, the page is only recorded as the one to show first.
  if (!m_hWnd) {
    startPage_ = index;
    return TRUE;
  }
  return ActivatePage(index);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

void CPropertySheet::SetTitle(const char* title, UINT) {
  title_ = title ? title : "";
  if (m_hWnd) SetWindowText(title_.c_str());
}

BOOL CPropertySheet::PressButton(int button) {
  // Maps the PSBTN_ codes to button ids. Any other code, or a sheet with no window, does nothing
  // and answers FALSE. The press is sent as that button's BN_CLICKED command, so it takes the same
  // path as a click by the user.
  const int id = button == PSBTN_OK ? IDOK : button == PSBTN_CANCEL ? IDCANCEL : button == PSBTN_HELP ? IDHELP : 0;
  if (!id || !m_hWnd) return FALSE;
  SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
              reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, id)));
  return TRUE;
}

std::intptr_t CPropertySheet::DoModal() {
  if (!CreateSheetWindow(sheetParent_)) return -1;
  return RunModal(title_);
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD, DWORD) {
  if (!CreateSheetWindow(parent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

// The pages go below the margin and the tab strip, as wide and as high in pixels as the largest
// page template; each page is moved to this area when it is created.
RECT CPropertySheet::PageArea() const {
  SIZE largest{};
  for (const CPropertyPage* page : pages_) {
    const SIZE size = TemplateSize(page->TemplateName());
    largest.cx = std::max(largest.cx, size.cx);
    largest.cy = std::max(largest.cy, size.cy);
  }
  const LONG top = plat::kSheetMargin + plat::kSheetTabHeight;
  return RECT{plat::kSheetMargin, top, plat::kSheetMargin + largest.cx, top + largest.cy};
}

BOOL CPropertySheet::CreateSheetWindow(CWnd* parent) {
  MarkOpen();
  // Set to -1 so that the first ActivatePage finds no current page to ask or hide.
  active_ = -1;
  if (!CreateAttached(kDialogClassName, title_.c_str(), parent ? parent->GetSafeHwnd() : nullptr)) return FALSE;
  HWND hwnd = m_hWnd;
  const RECT area = PageArea();
  // The window keeps the margin at the right. Below the pages come a margin, the row of buttons
  // and another margin.
  const LONG width = area.right + plat::kSheetMargin;
  const LONG height = area.bottom + 2 * plat::kSheetMargin + plat::kSheetButtonHeight;
  ::MoveWindow(hwnd, 0, 0, width, height, FALSE);
  ::SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(plat::DialogFont()), FALSE);
  CreateButtons();
  // A start page out of range falls back to the first page; with no pages, ActivatePage fails and
  // no page is shown.
  ActivatePage(startPage_ >= 0 && startPage_ < GetPageCount() ? startPage_ : 0);
  // WM_INITDIALOG is sent after the buttons and the first page exist; the answer is FALSE if the
  // window no longer exists after it.
  SendMessage(WM_INITDIALOG, 0, 0);
  return IsWindow(hwnd) ? TRUE : FALSE;
}

void CPropertySheet::CreateButtons() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const LONG top = client.bottom - plat::kSheetMargin - plat::kSheetButtonHeight;
  LONG right = client.right - plat::kSheetMargin;
  // Walks the buttons from the last one, placing each from the client's right edge leftward, so
  // they end up in kButtons' left-to-right order.
  for (auto it = std::rbegin(kButtons); it != std::rend(kButtons); ++it) {
    const RECT rect{right - plat::kSheetButtonWidth, top, right, top + plat::kSheetButtonHeight};
    HWND button = plat::CreateControl(m_hWnd, WC_BUTTON, it->text, it->style | WS_VISIBLE, rect, it->id);
    ::SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(plat::DialogFont()), FALSE);
    right -= plat::kSheetButtonWidth + plat::kSheetButtonGap;
  }
}

BOOL CPropertySheet::ActivatePage(int index) {
  CPropertyPage* next = GetPage(index);
  if (!next) return FALSE;
  // Asking for the page already shown does nothing and calls neither OnKillActive nor OnSetActive.
  if (index == active_) return TRUE;
  if (CPropertyPage* current = GetPage(active_)) {
    // A page that refuses to give up stays shown and active.
    if (!current->OnKillActive()) return FALSE;
    current->ShowWindow(SW_HIDE);
  }
  if (!next->GetSafeHwnd()) {
    // Made the first time it is shown.
    if (!next->CreateFromTemplate(next->TemplateName().c_str(), this, true)) return FALSE;
    const RECT area = PageArea();
    next->MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
  }
  active_ = index;
  // The answer of OnSetActive is not used, and the page is shown whatever it answers.
  next->OnSetActive();
  next->ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The dialog's own handling comes first. Help reaches the active page only when
  // CDialog::OnCommand does not take it, and it is then reported as handled even when there is no
  // page window.
  if (CDialog::OnCommand(wParam, lParam)) return TRUE;
  // Help that the sheet does not handle is the active page's.
  if (LOWORD(wParam) == IDHELP) {
    if (CPropertyPage* page = GetActivePage(); page && page->GetSafeHwnd()) page->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

BOOL CPropertySheet::ApplyPages() {
  CPropertyPage* active = GetActivePage();
  // The active page must give up first; if it refuses, no page is applied.
  if (active && active->GetSafeHwnd() && !active->OnKillActive()) return FALSE;
  for (int index = 0; index < GetPageCount(); ++index) {
    CPropertyPage* page = pages_[static_cast<std::size_t>(index)];
    if (!page->GetSafeHwnd()) continue;  // never shown: nothing to apply
    // Pages are applied in order, and the first that refuses stops the walk: later pages are not
    // applied, and earlier ones stay applied.
    if (page->OnApply()) continue;
    // The refusing page is shown; the one shown before is left without asking.
    if (CPropertyPage* shown = GetPage(active_); shown && shown != page) shown->ShowWindow(SW_HIDE);
    active_ = index;
    page->ShowWindow(SW_SHOW);
    return FALSE;
  }
  return TRUE;
}

void CPropertySheet::OnOK() {
  // The dialog ends with IDOK only when every created page has applied.
  if (ApplyPages()) EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
  // As in ApplyPages, only pages that have windows are reset, and Cancel always ends the dialog
  // with IDCANCEL.
  for (CPropertyPage* page : pages_)
    if (page->GetSafeHwnd()) page->OnReset();
  EndDialog(IDCANCEL);
}
