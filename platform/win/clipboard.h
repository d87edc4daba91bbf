#pragma once
// The clipboard: one per machine, an ordered list of formats, each with a
// handle or, for delayed rendering, none yet. A delayed format is rendered on
// demand: GetClipboardData sends WM_RENDERFORMAT to the clipboard's owner,
// which answers with SetClipboardData; with no owner window it stays
// unrendered. Data handed to SetClipboardData belongs to the clipboard from
// then on (global blocks are freed when the clipboard is emptied). Formats are
// not synthesised from one another here.
#include <string>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

// Predefined formats.
inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_METAFILEPICT = 3;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_PALETTE = 9;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT CF_ENHMETAFILE = 14;
inline constexpr UINT CF_DIBV5 = 17;

// Registered formats are numbered from here up to 0xFFFF.
inline constexpr UINT kFirstRegisteredClipboardFormat = 0xC000;

// Messages the clipboard sends to its owner.
inline constexpr UINT WM_RENDERFORMAT = 0x0305;
inline constexpr UINT WM_DESTROYCLIPBOARD = 0x0307;

inline constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

// Opens the clipboard for `owner` (null: no window). FALSE with
// ERROR_ACCESS_DENIED while another window holds it open or another program
// keeps it locked (plat::SetClipboardLocked). Opening again with the same
// window succeeds.
PLATFORM_API BOOL OpenClipboard(HWND owner);
// FALSE with ERROR_CLIPBOARD_NOT_OPEN when it is not open.
PLATFORM_API BOOL CloseClipboard();
// Frees every format's data and makes the window that opened the clipboard its
// owner (the old owner, when another window, gets WM_DESTROYCLIPBOARD). FALSE
// with ERROR_CLIPBOARD_NOT_OPEN when it is not open.
PLATFORM_API BOOL EmptyClipboard();
// Puts `data` (null: delayed rendering) under `format`, replacing that
// format's data in its place, or adding it last. Only while the clipboard is
// open, or by the owner answering WM_RENDERFORMAT; else null with
// ERROR_CLIPBOARD_NOT_OPEN. Returns `data` (null for a delayed format, with
// ERROR_SUCCESS). Format 0: null with ERROR_INVALID_PARAMETER.
PLATFORM_API HANDLE SetClipboardData(UINT format, HANDLE data);
// The format's data, rendering a delayed format first; null when absent or
// not rendered. The handle stays the clipboard's. Only while it is open
// (ERROR_CLIPBOARD_NOT_OPEN).
PLATFORM_API HANDLE GetClipboardData(UINT format);
// Whether the format is offered (rendered or delayed); no need to open.
PLATFORM_API BOOL IsClipboardFormatAvailable(UINT format);
// The format after `format` in the clipboard's order (0: the first); 0 with
// ERROR_SUCCESS after the last. Only while open (ERROR_CLIPBOARD_NOT_OPEN).
PLATFORM_API UINT EnumClipboardFormats(UINT format);
PLATFORM_API int CountClipboardFormats();
// The window that last emptied the clipboard; null for none.
PLATFORM_API HWND GetClipboardOwner();

// The number of the format named `name` (without regard to case), registering
// it on first use; 0 with ERROR_INVALID_PARAMETER for a null or empty name.
PLATFORM_API UINT RegisterClipboardFormat(const char* name);
// Copies a registered format's name, cut to `maxCount` - 1 characters and
// terminated, and returns its length. 0 for a predefined or unknown format
// (ERROR_INVALID_PARAMETER) and for a buffer of no room.
PLATFORM_API int GetClipboardFormatName(UINT format, char* name, int maxCount);

namespace plat {

// Another program holding the clipboard open: while locked, OpenClipboard
// fails for everyone here (and OleGetClipboard with CLIPBRD_E_CANT_OPEN).
PLATFORM_API void SetClipboardLocked(bool locked);
PLATFORM_API bool ClipboardLocked();

}  // namespace plat
