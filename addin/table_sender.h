#pragma once
// The add-in's hidden sender window: the spreadsheet end of the table transfer.
// It finds the CAD library's receiver window once, when it is created, and
// sends it areas, records and texts with SendMessage. Without a receiver every
// send is a silent no-op, so an import in an Excel that no table command
// started runs through as usual.
#include <cstddef>
#include <span>

#include "platform/core/wintypes.h"
#include "platform/dialogs/dialog.h"

// Template of the sender window (hidden, caption kSenderWindowCaption); the
// add-in object creates the window with Create(kSignalDialogTemplate, nullptr).
inline constexpr const char* kSignalDialogTemplate = "IDD_1BB651A6_7851_4B35_88D0_5E157812D3A4";

// What WM_IMPORT_REQUEST asks of the add-in object: import the worksheet
// (selectedRange 0) or the selected range; 0 after a completed import, else the
// number of the check that stopped it. The add-in object implements it.
class CRangeImporter {
 public:
  virtual int ImportRange(int selectedRange) = 0;

 protected:
  ~CRangeImporter() = default;
};

class CSignalDialog : public CDialog {
 public:
  // `addin` is not owned and may be null (WM_IMPORT_REQUEST then does nothing).
  CSignalDialog(CRangeImporter* addin, CWnd* parent);

  // Looks up the receiver window; the only lookup in the window's life.
  BOOL OnInitDialog() override;

  // Sends one cell or shape record (WM_COPYDATA, kind 0); false without a receiver.
  bool SendCellRecord(const void* data, std::size_t size);
  // Sends an 8-bit text with its terminator (WM_COPYDATA of the given kind);
  // 0 without a receiver or text, else 1.
  int SendText(ULONG_PTR kind, const char* text);
  // WM_TABLE_BEGIN (rows, cells per row), when there is a receiver.
  void SendAreaStart(int rows, int cellsPerRow);
  // WM_TABLE_END (0, flags), when there is a receiver.
  void SendAreaEnd(LPARAM flags);

  // Handler of WM_IMPORT_REQUEST: the add-in's ImportRange (lParam), else 0.
  LRESULT OnImportRequest(WPARAM wParam, LPARAM lParam);

  HWND ReceiverWindow() const { return receiver_; }

 protected:
  std::span<const MessageMapEntry> GetMessageMap() const override;

 private:
  HWND receiver_ = nullptr;
  CRangeImporter* addin_ = nullptr;
};
