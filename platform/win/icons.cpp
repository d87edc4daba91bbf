/*
 * Turns an icon or cursor load into a handle that is the address of a LoadedImage record, kept in
 * a list so records never move as more are added. Loading the same resource, kind and name again
 * finds the existing record, so handles are stable and nothing is freed. Window icons live in a
 * separate per-window map that only the default procedure touches. A reset clears that map but not
 * the loaded images.
 */
#include "platform/win/icons.h"

#include <array>
#include <list>
#include <map>

#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/win/last_error.h"

namespace {

// One loaded icon or cursor; its address is the handle. Kept for the life of
// the process, as the resources are.
struct LoadedImage {
  const void* resource;  // the HRSRC it came from; null for the desktop's own
  WORD kind;
  std::string name;
};

std::list<LoadedImage>& Images() {
  static std::list<LoadedImage> images;
  return images;
}

std::map<HWND, std::array<HICON, 2>>& WindowIcons() {
  static std::map<HWND, std::array<HICON, 2>> icons;
  return icons;
}

const bool kIconsRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { WindowIcons().clear(); });
  return true;
}();

std::string NameOf(const char* name) {
  // Numbered names are kept as text such as "#32512", which IconResourceName returns.
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
  return name;
}

HICON HandleFor(const void* resource, WORD kind, const char* name) {
  const std::string text = NameOf(name);
  for (LoadedImage& image : Images())
    if (image.resource == resource && image.kind == kind && plat::EqualsNoCase(image.name, text))
      return reinterpret_cast<HICON>(&image);
  Images().push_back({resource, kind, text});
  return reinterpret_cast<HICON>(&Images().back());
}

bool IsDesktopImage(WORD kind, const char* name) {
  if (!name || !IS_INTRESOURCE(name)) return false;
  const auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
  // IDI_APPLICATION and IDC_ARROW share the number 32512, so the kind decides which check applies.
  if (kind == kResourceTypeGroupIcon) return id == kIdApplication;
  return id == kIdArrow || id == kIdHand;
}

HICON Load(HINSTANCE instance, const char* name, WORD kind) {
  if (!instance) {
    if (IsDesktopImage(kind, name)) return HandleFor(nullptr, kind, name);
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND_IN_MODULE);
    return nullptr;
  }
  const HRSRC resource = FindResource(instance, name, MAKEINTRESOURCE(kind));
  if (!resource) return nullptr;
  return HandleFor(resource, kind, name);
}

}  // namespace

HICON LoadIcon(HINSTANCE instance, const char* name) { return Load(instance, name, kResourceTypeGroupIcon); }

HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
  return Load(instance, name, kResourceTypeGroupCursor);
}

namespace plat {

std::string IconResourceName(HICON icon) {
  for (const LoadedImage& image : Images())
    if (reinterpret_cast<HICON>(const_cast<LoadedImage*>(&image)) == icon) return image.name;
  return {};
}

LRESULT DefaultIconMessage(HWND hwnd, UINT msg, WPARAM size, LPARAM icon) {
  // Any size other than ICON_BIG uses the small slot. An unseen window gets two null icons, and
  // every message other than WM_SETICON only reads.
  const std::size_t slot = size == ICON_BIG ? 1 : 0;
  auto& icons = WindowIcons()[hwnd];
  const HICON previous = icons[slot];
  if (msg == WM_SETICON) icons[slot] = reinterpret_cast<HICON>(icon);
  return reinterpret_cast<LRESULT>(previous);
}

}  // namespace plat
