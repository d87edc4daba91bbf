/*
 * Shows a folder browser as a window whose procedure answers what a callback may send. It hands
 * the choice to the current user driver and returns the chosen folder as a new item id list. The
 * record shared by the window and the driver carries the owner, title, flags and any start folder
 * the callback proposed.
 */
#include "platform/win/shell_browse.h"

#include <cstring>
#include <memory>

#include "platform/core/machine.h"
#include "platform/dialogs/user_driver.h"

namespace {

constexpr const char* kBrowserClass = "#32770";

// The browser window answers what a callback may send it.
LRESULT Browser(plat::FolderDialogRecord& record, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == BFFM_SETSELECTION) {
    // wParam TRUE: lParam is a path (an item list otherwise).
    char listed[MAX_PATH] = {};
    // An item list is turned into its path first; a null list leaves the text empty.
    if (!wParam) SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), listed);
    const char* path = wParam ? reinterpret_cast<const char*>(lParam) : listed;
    record.startFolder = path ? path : "";
    return 0;
  }
  if (msg == BFFM_SETSTATUSTEXT || msg == BFFM_ENABLEOK) return 0;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

std::string FolderName(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 3 && (trimmed.back() == '\\' || trimmed.back() == '/')) trimmed.pop_back();
  const std::size_t slash = trimmed.find_last_of("\\/");
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

}  // namespace

PIDLIST_ABSOLUTE SHBrowseForFolder(BROWSEINFO* info) {
  if (!info) return nullptr;
  auto record = std::make_shared<plat::FolderDialogRecord>();
  record->owner = info->hwndOwner;
  record->title = info->lpszTitle ? info->lpszTitle : "";
  record->flags = info->ulFlags;
  HWND window = plat::CreateProcWindow(kBrowserClass, "Browse For Folder", info->hwndOwner,
                                       [record](HWND h, UINT m, WPARAM w, LPARAM l) { return Browser(*record, h, m, w, l); });
  if (info->lpfn) info->lpfn(window, BFFM_INITIALIZED, 0, info->lParam);
  std::string chosen;
  bool confirmed = false;
  try {
    confirmed = plat::CurrentUserDriver().AnswerFolderDialog(*record, &chosen);
  } catch (...) {
    DestroyWindow(window);
    throw;
  }
  DestroyWindow(window);
  if (!confirmed) return nullptr;
  if (info->pszDisplayName) {
    // Cut to MAX_PATH - 1 bytes so the name and its terminator fit the caller's MAX_PATH buffer.
    const std::string name = FolderName(chosen).substr(0, MAX_PATH - 1);
    std::memcpy(info->pszDisplayName, name.c_str(), name.size() + 1);
  }
  return plat::NewItemIdList(chosen.c_str());
}
