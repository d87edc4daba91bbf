#pragma once
// Icons and cursors the CAD library carries among its resources. Each is
// registered by the file of the dialog that loads it (a static library keeps
// only the objects something uses). The images are placeholders: nothing
// draws them.
#include <vector>

#include "platform/win/icons.h"

// The about box's icon (small and big).
inline constexpr char kAboutIconResource[] = "80FC60A5-3AEE-4f5e-8501-7463BDBE22FB";
// The cursor over the update check's download link.
inline constexpr char kLinkCursorResource[] = "6FEDA74C-74A1-423A-ABC8-4A7CDA89E154";

// Registers an image group of the library holding `anchor`: a header of
// reserved 0, the type (1 icon, 2 cursor) and no entries.
inline void RegisterImageGroup(const void* anchor, WORD resourceType, const char* name) {
  const BYTE type = resourceType == kResourceTypeGroupIcon ? 1 : 2;
  plat::RegisterResource(anchor, MAKEINTRESOURCE(resourceType), name, std::vector<BYTE>{0, 0, type, 0, 0, 0});
}
