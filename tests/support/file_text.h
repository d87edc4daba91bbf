#pragma once
// A whole file's bytes as a string ("" when it cannot be read), for tests that
// check what was written.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace gridora::testing {

inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace gridora::testing
