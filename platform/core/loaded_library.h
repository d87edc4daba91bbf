#pragma once
// Calls of a library loaded by name on first use rather than linked, so that a
// run which never needs it does not pay for loading it (private to the
// platform).
#include <dlfcn.h>

namespace plat {

// Points `function` at `name` in `library`; false when the library has none.
template <class Function>
bool BindSymbol(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace plat
