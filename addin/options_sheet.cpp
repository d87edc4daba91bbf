/*
 * Builds the options sheet. Its five pages are added in a fixed order, and the CAD library's level
 * and colour lists are read once, when the sheet is made. When the dialog starts, every page
 * window is made, a Template button is placed beside OK, and the automatic template is loaded.
 * Help opens a file in the add-in library's folder. The Template button drops a menu whose load
 * and save commands are routed by the message map. OK goes through ApplyPages, which has every
 * page pass its checks before any page saves, and only then writes the held size lists.
 */
#include "addin/options_sheet.h"

#include "addin/addin_module.h"
#include "addin/dgn_context.h"
#include "addin/option_dialog_templates.h"
#include "addin/option_keys.h"
#include "common/registry.h"
#include "platform/dialogs/menu.h"
#include "platform/win/modules.h"
#include "platform/win/shell_execute.h"

namespace {

constexpr char kActivePageValue[] = "ActivePageIndex";
constexpr char kTemplateCaption[] = "Template";
constexpr int kTemplateButtonExtraLeft = 40;

}  // namespace

BEGIN_MESSAGE_MAP(COptionsSheet, CPropertySheet)
  ON_COMMAND(IDHELP, &COptionsSheet::OnHelp)
  ON_COMMAND(kTemplateButtonId, &COptionsSheet::OnTemplateButton)
  ON_COMMAND(kLoadFromFileCommand, &COptionsSheet::OnLoadFromFile)
  ON_COMMAND(kSaveToFileCommand, &COptionsSheet::OnSaveToFile)
END_MESSAGE_MAP()

COptionsSheet::COptionsSheet(const char* caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage),
      border_(this),
      text_(this),
      scale_(this),
      object_(this),
      other_(this) {
  RegisterOptionDialogTemplates();
  for (CPropertyPage* page : {static_cast<CPropertyPage*>(&border_), static_cast<CPropertyPage*>(&text_),
                              static_cast<CPropertyPage*>(&scale_), static_cast<CPropertyPage*>(&object_),
                              static_cast<CPropertyPage*>(&other_)})
    AddPage(page);
  ReadDgnContext();
}

// The sheet's window goes before the pages it holds.
COptionsSheet::~COptionsSheet() { DestroyWindow(); }

void COptionsSheet::ReadDgnContext() {
  const DgnContext context = ReadDgnContextMapping();
  levelList_ = context.levels;
  colourList_ = context.colours;
}

COptionPage* COptionsSheet::OptionPage(int index) const { return dynamic_cast<COptionPage*>(GetPage(index)); }

BOOL COptionsSheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  // Showing each page in turn makes every page window, so later reloads, checks and template
  // exchanges reach all five pages. Then the stored page is shown, and a negative index falls back
  // to the first page.
  const int stored = CRegistry::GetInt(kMainSection, kActivePageValue, 0);
  for (int page = 0; page < GetPageCount(); ++page) SetActivePage(page);
  SetActivePage(stored < 0 ? 0 : stored);
  CreateTemplateButton();
  AutoLoadTemplate();
  return TRUE;
}

// Left of OK by OK's distance from Cancel, and 40 pixels wider to the left.
void COptionsSheet::CreateTemplateButton() {
  RECT ok{};
  RECT cancel{};
  GetDlgItem(IDOK)->GetWindowRect(&ok);
  GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
  ScreenToClient(&ok);
  ScreenToClient(&cancel);
  // Example: OK's left edge at 300 and Cancel's at 380 give a shift of 80, so the button starts at
  // 300 - 80 - 40 = 180 and ends 80 pixels left of OK's right edge.
  const LONG shift = cancel.left - ok.left;
  RECT button{ok.left - shift - kTemplateButtonExtraLeft, ok.top, ok.right - shift, ok.bottom};
  templateButton_.Create(kTemplateCaption, BS_PUSHBUTTON | WS_CHILD | WS_VISIBLE, button, this, kTemplateButtonId);
  // The sheet's font is set by hand: a button made in code starts with the system font.
  templateButton_.SetFont(GetFont());
}

void COptionsSheet::ActivatePages() {
  const int active = GetActiveIndex();
  // Each page's controls must exist before a template exchange runs its data exchange on them.
  for (int page = 0; page < GetPageCount(); ++page) SetActivePage(page);
  SetActivePage(active);
}

void COptionsSheet::ReloadPages() {
  // A page without a window has no controls to fill and is skipped.
  for (int page = 0; page < GetPageCount(); ++page)
    if (COptionPage* optionPage = OptionPage(page); optionPage && optionPage->GetSafeHwnd()) optionPage->LoadOptions();
}

BOOL COptionsSheet::ApplyPages() {
  for (int page = 0; page < GetPageCount(); ++page) {
    COptionPage* optionPage = OptionPage(page);
    // The first page whose CheckOptions returns 0 is brought to the front and OK is refused before
    // any page saves anything.
    if (!optionPage || !optionPage->GetSafeHwnd() || optionPage->CheckOptions()) continue;
    SetActivePage(page);
    return FALSE;
  }
  // The held size lists are written for the sheet's mode only after the base apply succeeds.
  if (!CPropertySheet::ApplyPages()) return FALSE;
  WriteHeldSizeLists(heldLists_, mode);
  return TRUE;
}

void COptionsSheet::OnHelp() {
  // The help file is opened with the shell's default program for it.
  ShellExecute(nullptr, "open", (AddinLibraryFolder() + kHelpFileName).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void COptionsSheet::OnTemplateButton() {
  CMenu menu;
  // Without the menu resource the button does nothing.
  if (!menu.LoadMenu(kTemplateMenuId)) return;
  RECT button{};
  templateButton_.GetWindowRect(&button);
  // The popup opens at the button's lower left corner, and the chosen command is sent to this
  // sheet's message map.
  menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, button.left, button.bottom, this);
}
