#pragma once
// The component's small progress window: a line of text over a moving bar,
// shown while a stored workbook is logged in to and fetched. One per process
// at most; its timer repaints it while Excel is busy.
#include <string>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/progress_ctrl.h"
#include "platform/dialogs/static_ctrl.h"
#include "platform/win/timers.h"

// The add-in's progress template has this name too, with other controls.
inline constexpr const char* kPWProgressTemplate = "IDD_877DD189_4E3A_4AAB_AFAA_6A3F3478573F";
inline constexpr int IDC_PW_PROGRESS_BAR = 218;
inline constexpr int IDC_PW_PROGRESS_TEXT = 219;
inline constexpr const char* kPWProgressWaitingText = "Waiting for read the excel data...";
inline constexpr UINT_PTR kRepaintTimer = 1;
inline constexpr UINT kRepaintInterval = 300;  // ms
inline constexpr UINT kMarqueeInterval = 30;   // ms

class CProgressDialog : public CDialog {
 public:
  explicit CProgressDialog(CWnd* parent = nullptr);

  CStatic m_text;            // control 219
  CProgressCtrl m_progress;  // control 218

  // Binds the controls, starts the bar's marquee and the repaint timer.
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  std::span<const MessageMapEntry> GetMessageMap() const override;

 private:
  LRESULT OnTimer(WPARAM id, LPARAM);
};

// Shows this process's progress window, made (centred, painted, topmost) when
// there is none.
void ShowProgressDialog(CWnd* parent);
// Destroys it, if there is one.
void CloseProgressDialog();
// This process's progress window; null when none is shown.
CProgressDialog* CurrentProgressDialog();
// Sets its text, if there is one.
void SetProgressText(const std::string& text);
