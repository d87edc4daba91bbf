#pragma once
// The window link from the add-in (sender, in Excel) to the CAD library's
// receiver window (in the CAD host): message numbers, the kinds of WM_COPYDATA
// data and the flags of the end message. Both libraries include this header;
// the add-in owns it.
#include "platform/core/wintypes.h"
#include "platform/win/messages.h"

// Sent by the add-in: start of an area (wParam rows, lParam cells per row).
inline constexpr UINT WM_TABLE_BEGIN = WM_USER + 101;
// Sent by the add-in: end of a transfer (wParam 0, lParam TableEndFlags).
inline constexpr UINT WM_TABLE_END = WM_USER + 102;
// Handled by the add-in's sender window: import the worksheet (lParam 0) or
// the selected range (lParam non-zero).
inline constexpr UINT WM_IMPORT_REQUEST = WM_USER + 104;
// Posted by the receiver to itself at the end of a transfer: write the table.
inline constexpr UINT WM_OUTPUT_TO_DGN = WM_USER + 106;
// Posted by the receiver to itself when the add-in is leaving.
inline constexpr UINT WM_RESTORE_HOST = WM_USER + 108;

// The dwData of the add-in's WM_COPYDATA messages.
enum CopyDataKind : ULONG_PTR {
  kCopyDataRecord = 0,        // a cell or shape record, told apart by its size
  kCopyDataStatusText = 1,    // an 8-bit status text with its terminator
  kCopyDataDocumentPath = 2,  // the workbook's document-store string, 8-bit, terminated
};

// The bits of WM_TABLE_END's lParam. The add-in never sends both at once.
enum TableEndFlags : LPARAM {
  kTableEndFinished = 1,       // the import is finished: the tables may be placed
  kTableEndDisconnecting = 2,  // the add-in is leaving Excel
};

// Caption by which the sender finds the CAD library's receiver window.
inline constexpr const char* kReceiverWindowCaption = "2815DA81-AD05-4739-A2AA-3929B1E3CF56";
// Caption of the add-in's own sender window (nobody searches for it).
inline constexpr const char* kSenderWindowCaption = "EE31D9CE-5075-4dd4-B3B9-431D727FADD0";
