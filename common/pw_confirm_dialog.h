#pragma once
// The question after a stored workbook was used: check the document in, update
// the server copy, free it, or leave it (Cancel). Compiled into the add-in and
// the document-management component, each with its own copy of the template.
#include <string>

#include "platform/dialogs/dialog.h"

inline constexpr UINT IDD_PW_CONFIRM = 215;
inline constexpr int IDC_PW_CONFIRM_TEXT = 219;
inline constexpr int IDC_PW_UPDATE_SERVER_COPY = 238;
inline constexpr int IDC_PW_FREE = 239;

// The codes the dialog ends with (the operation codes of the component).
inline constexpr int kConfirmCheckIn = 1009;
inline constexpr int kConfirmUpdateServerCopy = 1010;
inline constexpr int kConfirmFree = 1012;
inline constexpr int kConfirmCancel = 1013;

class CGridoraPWConfirmDialog : public CDialog {
 public:
  explicit CGridoraPWConfirmDialog(CWnd* parent = nullptr);

  std::string m_strText;       // shown in the static text
  int m_nResult = kConfirmCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  std::span<const MessageMapEntry> GetMessageMap() const override;

 private:
  LRESULT OnButtonCommand(WPARAM wParam, LPARAM lParam);
};
