#pragma once
// The built libraries the end-to-end tests load: the CAD application's by
// path, and any library's exports by name.
#include <string>

#include "platform/win/modules.h"

namespace gridora::testing {

inline const std::string kCadLibrary = std::string(GRIDORA_BIN_DIR) + "/qnlGridora.so";

template <typename Fn>
Fn Entry(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(GetProcAddress(module, name));
}

}  // namespace gridora::testing
