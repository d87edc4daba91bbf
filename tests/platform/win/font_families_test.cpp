// Enumerating the installed font families by face and character set.
#include "platform/win/font_families.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/last_error.h"
#include "tests/support/machine_fixture.h"

namespace {

// Shared with Collect through the LPARAM. calls gets one entry per callback. A stopAfter of -1
// never equals a count, so enumeration runs to its end; a positive N makes the Nth callback answer
// 0.
struct Seen {
  std::vector<std::string> calls;  // "face/charset/script"
  int stopAfter = -1;
};

// Reads elfScript by treating the LOGFONT as the ENUMLOGFONTEX the enumeration passes. It answers
// 7, a nonzero value other than 1, so a test can tell the last callback's answer from the result
// of an enumeration that made no call at all.
int Collect(const LOGFONT* font, const TEXTMETRIC*, DWORD, LPARAM lParam) {
  auto* seen = reinterpret_cast<Seen*>(lParam);
  const auto* full = reinterpret_cast<const ENUMLOGFONTEX*>(font);
  seen->calls.push_back(std::string(font->lfFaceName) + "/" + std::to_string(font->lfCharSet) + "/" +
                        full->elfScript);
  return static_cast<int>(seen->calls.size()) == seen->stopAfter ? 0 : 7;
}

class FontFamiliesTest : public gridora::testing::MachineTest {
 protected:
  std::vector<std::string> Enumerate(const char* face, BYTE charset, int stopAfter = -1, int* result = nullptr) {
    LOGFONT font{};
    font.lfCharSet = charset;
    // Copies at most LF_FACESIZE - 1 characters into the zeroed array, so the face name always
    // stays terminated.
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    Seen seen;
    seen.stopAfter = stopAfter;
    const int value = EnumFontFamiliesEx(nullptr, &font, &Collect, reinterpret_cast<LPARAM>(&seen), 0);
    if (result) *result = value;
    return seen.calls;
  }
};

TEST_F(FontFamiliesTest, FamiliesAreEnumeratedPerCharacterSet) {
  plat::SetInstalledFonts({{"Arial", {ANSI_CHARSET, GREEK_CHARSET}}, {"Symbol", {SYMBOL_CHARSET}}});
  struct Case {
    const char* face;
    BYTE charset;
    std::vector<std::string> expected;
  };
  // An empty face with DEFAULT_CHARSET gives each family once per character set it has. Faces
  // match ignoring case. A character set the family lacks, or an unknown face, gives no call.
  const Case cases[] = {
      {"", DEFAULT_CHARSET, {"Arial/0/Western", "Arial/161/Greek", "Symbol/2/Symbol"}},
      {"", GREEK_CHARSET, {"Arial/161/Greek"}},
      {"arial", DEFAULT_CHARSET, {"Arial/0/Western", "Arial/161/Greek"}},
      {"Arial", SYMBOL_CHARSET, {}},
      {"Wingdings", DEFAULT_CHARSET, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + "/" + std::to_string(c.charset));
    int result = 0;
    EXPECT_EQ(Enumerate(c.face, c.charset, -1, &result), c.expected);
    EXPECT_EQ(result, c.expected.empty() ? 1 : 7);  // the last callback's value
  }
}

TEST_F(FontFamiliesTest, ACallbackAnsweringZeroStops) {
  int result = -1;
  // The second callback answers 0, so exactly two entries are collected and the enumeration
  // returns that 0.
  EXPECT_EQ(Enumerate("", DEFAULT_CHARSET, 2, &result).size(), 2u);
  EXPECT_EQ(result, 0);
}

TEST_F(FontFamiliesTest, TheDesktopListRepeatsFamiliesAndAResetRestoresIt) {
  // The default installed set lists Arial under more than one character set. An empty set
  // enumerates nothing, and ResetMachine restores the same list in the same order.
  const std::vector<std::string> all = Enumerate("", DEFAULT_CHARSET);
  const auto arial = std::count_if(all.begin(), all.end(), [](const std::string& call) {
    return call.rfind("Arial/", 0) == 0;
  });
  EXPECT_GT(arial, 1);
  plat::SetInstalledFonts({});
  EXPECT_TRUE(Enumerate("", DEFAULT_CHARSET).empty());
  plat::ResetMachine({.cDriveFolder = DriveC().string(), .persistentRegistry = false});
  EXPECT_EQ(Enumerate("", DEFAULT_CHARSET), all);
}

TEST_F(FontFamiliesTest, BadArgumentsFail) {
  LOGFONT font{};
  font.lfCharSet = DEFAULT_CHARSET;
  SetLastError(0);
  // A null callback fails with ERROR_INVALID_PARAMETER. Nonzero flags also give 0, even with a
  // valid callback.
  EXPECT_EQ(EnumFontFamiliesEx(nullptr, &font, nullptr, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(EnumFontFamiliesEx(nullptr, &font, &Collect, 0, 1), 0);
}

}  // namespace
