#pragma once
// The about box: the product, its version and the maker's notices.
#include <string>

#include "platform/dialogs/dialog.h"

inline constexpr char kAboutDialogTemplate[] = "DEAF365F-720F-4D79-A59D-64D3B5577F27";

// Controls of the about box.
inline constexpr int kAboutVersionId = 222;
inline constexpr int kAboutNoticeId = 224;

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  std::string m_versionText;  // control 222
  std::string m_noticeText;   // control 224

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
