/*
 * Keeps one clipboard for the whole process in SharedClipboard, reached by every call here; a
 * machine reset frees its global blocks and starts it afresh. Entries keep the order in which
 * formats were first set, and that is the order EnumClipboardFormats walks. A delayed entry has no
 * handle until GetClipboardData asks the owner window to render it; the rendering field lets the
 * owner's SetClipboardData through even while the clipboard is closed. Registered format numbers
 * are handed out in order from kFirstRegisteredClipboardFormat, keyed by lower-case name.
 */
#include "platform/win/clipboard.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/win/global_memory.h"
#include "platform/win/last_error.h"
#include "platform/win/messages.h"
#include "platform/win/windows.h"

namespace {

struct Entry {
  UINT format = 0;
  HANDLE data = nullptr;  // null: delayed
};

struct Clipboard {
  bool open = false;
  HWND openedBy = nullptr;
  HWND owner = nullptr;
  bool locked = false;
  // Set only for the span of the WM_RENDERFORMAT call in RenderDelayed.
  UINT rendering = 0;  // the format the owner is asked to render, else 0
  std::vector<Entry> entries;
  std::map<std::string, UINT> registered;  // lower-case name -> format
  // Indexed by format minus kFirstRegisteredClipboardFormat, in the spelling of the first
  // registration.
  std::vector<std::string> names;          // by format - first registered
};

Clipboard& SharedClipboard() {
  static Clipboard clipboard;
  return clipboard;
}

void FreeData(HANDLE data) {
  // Global blocks are the clipboard's to free; other handles (bitmaps,
  // metafiles) are not kept by this stand-in.
  const auto block = reinterpret_cast<HGLOBAL>(data);
  // Only handles that GlobalBlock recognises are freed; other handles are left alone.
  if (data != nullptr && plat::GlobalBlock(block) != nullptr) GlobalFree(block);
}

void FreeEntries() {
  for (const Entry& entry : SharedClipboard().entries) FreeData(entry.data);
  SharedClipboard().entries.clear();
}

// Runs at static initialisation so the hook is in place before any reset; the entries' blocks are
// freed before the state is replaced, since they can no longer be reached after the assignment.
const bool kRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) {
    FreeEntries();
    SharedClipboard() = Clipboard{};
  });
  return true;
}();

// SetClipboardData replaces in place, so each format appears at most once and the first match is
// the only one.
Entry* FindEntry(UINT format) {
  auto& entries = SharedClipboard().entries;
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [format](const Entry& entry) { return entry.format == format; });
  return found == entries.end() ? nullptr : &*found;
}

bool RequireOpen() {
  if (SharedClipboard().open) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

void RenderDelayed(UINT format) {
  Clipboard& clipboard = SharedClipboard();
  // With no owner, or an owner window already destroyed, the format stays unrendered and
  // GetClipboardData gives null.
  if (clipboard.owner == nullptr || !IsWindow(clipboard.owner)) return;
  clipboard.rendering = format;
  SendMessage(clipboard.owner, WM_RENDERFORMAT, format, 0);
  SharedClipboard().rendering = 0;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  Clipboard& clipboard = SharedClipboard();
  // An open clipboard is refused to any other window; the same window, including null, may open it
  // again.
  if (clipboard.locked || (clipboard.open && clipboard.openedBy != owner)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  clipboard.open = true;
  clipboard.openedBy = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  if (!RequireOpen()) return FALSE;
  // The owner and the entries stay as they are; only the open state ends.
  SharedClipboard().open = false;
  SharedClipboard().openedBy = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!RequireOpen()) return FALSE;
  Clipboard& clipboard = SharedClipboard();
  const HWND previous = clipboard.owner;
  // The old owner is told only when it is a live window other than the one emptying the clipboard,
  // and before its data is freed.
  if (previous != nullptr && previous != clipboard.openedBy && IsWindow(previous))
    SendMessage(previous, WM_DESTROYCLIPBOARD, 0, 0);
  FreeEntries();
  // The opener becomes owner even when null, leaving the clipboard with no owner to render delayed
  // formats.
  SharedClipboard().owner = SharedClipboard().openedBy;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& clipboard = SharedClipboard();
  if (format == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Only the format the owner is being asked to render bypasses the open check; any other format
  // set during rendering still needs the clipboard open.
  if (clipboard.rendering != format && !RequireOpen()) return nullptr;
  if (Entry* entry = FindEntry(format)) {
    // Setting the same handle again does not free it; setting null makes the format delayed again.
    if (entry->data != data) FreeData(entry->data);
    entry->data = data;
  } else {
    clipboard.entries.push_back({format, data});
  }
  // Cleared so that a caller can tell a null returned for a delayed format from a failure.
  SetLastError(ERROR_SUCCESS);
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (!RequireOpen()) return nullptr;
  const Entry* entry = FindEntry(format);
  if (entry != nullptr && entry->data == nullptr) {
    RenderDelayed(format);
    // Looked up again because the owner may have added other formats while rendering, moving the
    // vector and invalidating the old pointer.
    entry = FindEntry(format);
  }
  return entry != nullptr ? entry->data : nullptr;
}

// Needs no open clipboard; a delayed format counts as available.
BOOL IsClipboardFormatAvailable(UINT format) { return FindEntry(format) != nullptr ? TRUE : FALSE; }

// With entries 1, 13, 0xC000: 0 gives 1, 1 gives 13, 0xC000 gives 0; a format not on the clipboard
// also gives 0.
UINT EnumClipboardFormats(UINT format) {
  if (!RequireOpen()) return 0;
  const auto& entries = SharedClipboard().entries;
  auto next = entries.begin();
  if (format != 0) {
    next = std::find_if(entries.begin(), entries.end(),
                        [format](const Entry& entry) { return entry.format == format; });
    if (next != entries.end()) ++next;
  }
  SetLastError(ERROR_SUCCESS);
  return next == entries.end() ? 0 : next->format;
}

// Counts delayed formats as well, and needs no open clipboard.
int CountClipboardFormats() { return static_cast<int>(SharedClipboard().entries.size()); }

HWND GetClipboardOwner() { return SharedClipboard().owner; }

UINT RegisterClipboardFormat(const char* name) {
  if (name == nullptr || *name == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Clipboard& clipboard = SharedClipboard();
  // emplace leaves an existing name alone, so "MyFmt" and "myfmt" get one number; a new name gets
  // the next, 0xC000 first, then 0xC001.
  const auto [found, added] = clipboard.registered.emplace(
      plat::ToLowerAscii(name), kFirstRegisteredClipboardFormat + static_cast<UINT>(clipboard.names.size()));
  if (added) clipboard.names.emplace_back(name);
  return found->second;
}

int GetClipboardFormatName(UINT format, char* name, int maxCount) {
  const auto& names = SharedClipboard().names;
  // The first test comes first so that the unsigned subtraction in the second cannot wrap.
  if (format < kFirstRegisteredClipboardFormat || format - kFirstRegisteredClipboardFormat >= names.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (name == nullptr || maxCount <= 0) return 0;
  const std::string& text = names[format - kFirstRegisteredClipboardFormat];
  // With the name "Rich" and maxCount 3, "Ri" is copied and 2 returned; maxCount 1 writes only the
  // terminator and returns 0.
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(maxCount - 1));
  std::memcpy(name, text.data(), length);
  name[length] = '\0';
  return static_cast<int>(length);
}

namespace plat {

// Checked only by OpenClipboard, so a clipboard already open here stays usable.
void SetClipboardLocked(bool locked) { SharedClipboard().locked = locked; }
bool ClipboardLocked() { return SharedClipboard().locked; }

}  // namespace plat
