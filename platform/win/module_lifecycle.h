#pragma once
// What the class library needs from the loader (inside the platform only): the
// application objects of a library are made by its static constructors, which
// run inside LoadLibrary; they start after the load and end before the last
// FreeLibrary, as a library's entry point does on the real desktop.
#include "platform/core/wintypes.h"

namespace plat {

struct ModuleLifecycle {
  // After a new library is loaded: FALSE fails the load.
  BOOL (*attached)(HMODULE module) = nullptr;
  // Before the last reference is freed (and after a failed attach).
  void (*detaching)(HMODULE module) = nullptr;
};

void SetModuleLifecycle(ModuleLifecycle lifecycle);

// True while LoadLibrary runs a new library's static constructors.
bool ModuleLoading();

// The loaded module that holds an address; the program's handle for an
// address outside every library loaded by LoadLibrary.
HMODULE ModuleOfAddress(const void* address);

}  // namespace plat
