#pragma once
// The document-management component as the CAD library's dialogs load it:
// its file from HKLM SOFTWARE\Velmora\VelmoraQNV8i\Gridora GridoraPWPath.
#include <string>

#include "platform/win/modules.h"

// The component's file: the value names it (a value naming a folder gets
// "GridoraPW.dll"); empty when the key or the value is missing.
std::string ComponentLibraryPath();
// Loads the component (it stays loaded). Null after "Cannot find %s." or
// "Failed to Load %s: %d." (caption "Gridora") over `owner`.
HMODULE LoadComponentLibrary(HWND owner, const std::string& path);
