#pragma once
// The update check: asks the maker's update server for the update list and
// says whether a newer version than this build's exists, with a link to the
// download page when one does.
#include <string>

#include "cad/dialogs/hyperlink.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/static_ctrl.h"

inline constexpr char kLiveUpdateDialogTemplate[] = "50FC3BF2-28F7-46F4-A3C8-B7739A3F67CE";

// Controls of the dialog.
inline constexpr int kUpdateStatusId = 211;
inline constexpr int kUpdateLinkId = 212;
inline constexpr int kUpdateLinkNoteId = 213;
inline constexpr int kUpdateCheckUpId = 214;
inline constexpr int kUpdateCloseId = 1;

class CLiveUpdateDlg : public CDialog {
 public:
  explicit CLiveUpdateDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Button 214: the check with both buttons disabled while it runs.
  void OnCheckUp();
  // Reads the update list: 1 when it gave a version, 0 on a network failure
  // or a list without one. The status line and the link show the outcome.
  int CheckForUpdate();
  // 1 when this build's version is not older than `listed`.
  static int IsCurrentVersion(const std::string& listed);

  const CHyperlink& Hyperlink() const { return m_hyperlink; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()

 private:
  void SetStatus(const std::string& text) { m_status.SetWindowText(text.c_str()); }

  CStatic m_status;
  CStatic m_linkNote;
  CHyperlink m_hyperlink;
};
