#pragma once
// Property sheets and pages of the class library.
//
// A page is a child dialog made from its template the first time it is
// activated (its OnInitDialog runs then); afterwards it is hidden and shown.
// Its tab shows the template's caption, "&&" shown as "&". Leaving the
// active page asks its OnKillActive (the base: UpdateData(TRUE)); FALSE keeps
// it active. The sheet itself is a dialog with a tab row and the buttons OK
// (IDOK, 1), Cancel (IDCANCEL, 2) and Help (IDHELP, 9), whose commands go to
// the sheet's map first.
//
// OK: the active page's OnKillActive, then OnApply of every created page in
// page order (the base OnApply calls OnOK and answers TRUE); a FALSE
// activates that page and keeps the sheet open. Cancel: OnCancel of every
// created page, then the sheet ends with IDCANCEL.
//
// Layout (pixels, the sheet's client coordinates), the contract for code
// that places controls by the buttons:
//   the pages' area: at (kSheetMargin, kSheetMargin + kSheetTabHeight), as
//   large as the largest page template;
//   the buttons: kSheetButtonWidth x kSheetButtonHeight, in a row
//   kSheetMargin below the pages' area, right-aligned kSheetMargin from the
//   right edge, kSheetButtonGap apart, left to right OK, Cancel, Help;
//   the sheet: kSheetMargin below the buttons and right of the pages' area.
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/dialogs/dialog.h"


inline constexpr DWORD PSP_DEFAULT = 0x0000;
inline constexpr DWORD PSP_USETITLE = 0x0008;
inline constexpr DWORD PSP_HASHELP = 0x0020;

inline constexpr int PSBTN_OK = 1;
inline constexpr int PSBTN_CANCEL = 5;
inline constexpr int PSBTN_HELP = 6;

namespace plat {
inline constexpr int kSheetMargin = 7;
inline constexpr int kSheetTabHeight = 21;
inline constexpr int kSheetButtonWidth = 75;
inline constexpr int kSheetButtonHeight = 23;
inline constexpr int kSheetButtonGap = 6;
}  // namespace plat

struct PROPSHEETPAGE {
  DWORD dwSize = 0;
  DWORD dwFlags = PSP_DEFAULT;
  const char* pszTitle = nullptr;  // the tab's text with PSP_USETITLE
};

class CPropertySheet;

class PLATFORM_API CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);
  explicit CPropertyPage(const char* templateName, UINT captionId = 0);

  // Called when the page becomes active (after its creation the first time);
  // the base answers TRUE.
  virtual BOOL OnSetActive();
  // Called before the page stops being active; the base runs UpdateData(TRUE).
  virtual BOOL OnKillActive();
  // OK on the sheet; the base calls OnOK and answers TRUE.
  virtual BOOL OnApply();
  // Cancel on the sheet; the base calls OnCancel... nothing more.
  virtual void OnReset();
  void OnOK() override;
  void OnCancel() override;

  void SetModified(BOOL changed = TRUE);
  BOOL IsModified() const { return modified_; }
  // The tab text: the title given, else the template's caption, "&&" as "&".
  std::string TabText() const;
  const std::string& TemplateName() const { return pageTemplate_; }

  PROPSHEETPAGE m_psp;

 private:
  friend class CPropertySheet;
  std::string pageTemplate_;
  BOOL modified_ = FALSE;
};

class PLATFORM_API CPropertySheet : public CDialog {
 public:
  CPropertySheet();
  explicit CPropertySheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);

  void AddPage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const;
  CPropertyPage* GetPage(int index) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  int GetPageIndex(const CPropertyPage* page) const;
  // Activates the page (creating it the first time); FALSE and nothing
  // changes for an index out of range or when the active page refuses to be
  // left.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);
  // Sets the sheet's caption (kept for a sheet not yet shown).
  void SetTitle(const char* title, UINT style = 0);
  // Presses OK, Cancel or Help as the user would.
  BOOL PressButton(int button);

  // Shows the sheet modally through the user driver (RunModalDialog, the
  // caption as the template name).
  std::intptr_t DoModal() override;
  // Modeless: creates the sheet window, its buttons and the start page.
  BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);
  BOOL OnInitDialog() override;

  const std::string& Title() const { return title_; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // OK as described above: TRUE when the sheet may close.
  virtual BOOL ApplyPages();
  void OnOK() override;
  void OnCancel() override;

 private:
  BOOL CreateSheetWindow(CWnd* parent);
  void CreateButtons();
  RECT PageArea() const;
  BOOL ActivatePage(int index);

  std::vector<CPropertyPage*> pages_;
  std::string title_;
  CWnd* sheetParent_ = nullptr;
  int startPage_ = 0;
  int active_ = -1;
};
