#pragma once
// Switches the C library to a German locale (decimal comma) for the life of
// the object, so a test can show that stored numbers do not follow the user's
// locale. tools/setup.sh makes de_DE.UTF-8; where it is missing one is
// compiled into a temporary folder, and a test skips when neither works:
//
//   DecimalCommaLocale locale;
//   if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma";
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace gridora::testing {

class DecimalCommaLocale {
 public:
  DecimalCommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)) { active_ = Switch() && ShowsAComma(); }
  ~DecimalCommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  bool Active() const { return active_; }

 private:
  static constexpr const char* kLocaleName = "de_DE.UTF-8";

  static bool Switch() {
    if (std::setlocale(LC_ALL, kLocaleName)) return true;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "gridora-test-locales";
    std::filesystem::create_directories(folder);
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (folder / kLocaleName).string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(folder / kLocaleName)) return false;
    setenv("LOCPATH", folder.c_str(), 1);
    return std::setlocale(LC_ALL, kLocaleName) != nullptr;
  }

  // The locale really is in effect for the C library's own conversions.
  static bool ShowsAComma() {
    char text[16];
    std::snprintf(text, sizeof text, "%g", 2.5);
    return std::string(text) == "2,5";
  }

  std::string previous_;
  bool active_ = false;
};

}  // namespace gridora::testing
