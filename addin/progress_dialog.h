#pragma once
// The small window that shows an import's progress: a line of text over a
// progress bar. The import creates it modeless, shows it and drives the two
// controls directly, then destroys the window and deletes the object.
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/progress_ctrl.h"
#include "platform/dialogs/static_ctrl.h"

inline constexpr const char* kProgressDialogTemplate = "IDD_877DD189_4E3A_4AAB_AFAA_6A3F3478573F";
inline constexpr int IDC_IMPORT_PROGRESS = 201;
inline constexpr int IDC_IMPORT_STATUS = 219;
// The status line before the range's size is known.
inline constexpr const char* kProgressWaitingText = "Waiting for read the excel data...";

class CProgressDialog : public CDialog {
 public:
  explicit CProgressDialog(CWnd* parent = nullptr);

  CProgressCtrl m_progress;  // bound to IDC_IMPORT_PROGRESS
  CStatic m_text;            // bound to IDC_IMPORT_STATUS

  // The default initialisation (binding the controls), then centred.
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
