#pragma once
// A fresh temporary folder of the test's own ("<prefix>-XXXXXX").
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace gridora::testing {

inline std::filesystem::path MakeTemporaryFolder(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  EXPECT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
  return pattern;
}

}  // namespace gridora::testing
