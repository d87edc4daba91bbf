// Whether an Excel Resiliency value names the add-in.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "cad/excel/resiliency_search.h"

namespace {

std::vector<std::byte> DataBytes(const std::string& text) {
  std::vector<std::byte> bytes;
  // Each char becomes one byte unchanged, so the zero bytes embedded in the test strings reach the
  // search.
  for (char ch : text) bytes.push_back(static_cast<std::byte>(ch));
  return bytes;
}

// UTF-16LE of ASCII text.
std::string Wide(const std::string& text) {
  std::string wide;
  for (char ch : text) {
    // The low byte comes first and a zero high byte follows, as UTF-16LE stores ASCII.
    wide += ch;
    wide += '\0';
  }
  return wide;
}

// A record as Excel writes it: kind, name length, description length, then
// the UTF-16LE path and description.
std::string ExcelRecord(const std::string& path) {
  // The path in UTF-16LE followed by a two-byte terminator.
  const std::string name = Wide(path) + std::string(2, '\0');
  std::string record("\x01\0\0\0", 4);
  // The name length is written as one byte followed by three zero bytes, so only names under 256
  // bytes fit.
  record += static_cast<char>(name.size());
  record += std::string(3, '\0');
  record += std::string("\x02\0\0\0", 4);
  return record + name + std::string(2, '\0');
}

struct SearchCase {
  const char* name;
  std::string data;
  bool found;
  friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }
};

class ResiliencySearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(ResiliencySearchTest, FindsTheNameInEitherFormAndAnyCase) {
  const SearchCase& c = GetParam();
  // The name is searched without its extension and in mixed case; the cases hold it in capitals,
  // in narrow and wide form.
  EXPECT_EQ(ResiliencyDataNames(DataBytes(c.data), "qnGridoraV8i"), c.found);
}

// Matches may start at an odd offset. A wide form needs zero high bytes including its final zero
// byte, so cutting one byte from the end already misses, and a cut narrow name never matches.
INSTANTIATE_TEST_SUITE_P(
    Values, ResiliencySearchTest,
    ::testing::Values(
        SearchCase{"narrow", "C:\\ProgramData\\Microsoft\\AddIns\\qnGridoraV8i.dll", true},
        SearchCase{"narrow_capitals_after_zero_bytes", std::string("\x01\0\0\0\0", 5) + "QNGRIDORAV8I.DLL", true},
        SearchCase{"excel_record", ExcelRecord("C:\\ProgramData\\Microsoft\\AddIns\\qnGridoraV8i.dll"), true},
        SearchCase{"wide_capitals_at_odd_offset", "x" + Wide("QNGRIDORAV8I"), true},
        SearchCase{"another_addin", ExcelRecord("C:\\Library\\Analysis\\ANALYS32.XLL"), false},
        SearchCase{"cut_at_the_end", "qnGridoraV8", false},
        SearchCase{"wide_cut_at_the_end", Wide("qnGridoraV8i").substr(0, 23), false},
        SearchCase{"wide_with_high_bytes", "q\x01n\x01G\x01r\x01i\x01" "d\x01o\x01r\x01" "a\x01V\x01" "8\x01i\x01",
                   false},
        SearchCase{"empty", "", false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ResiliencySearch, AnEmptyNameMatchesNothing) {
  // An empty name is a miss, not a match anywhere.
  EXPECT_FALSE(ResiliencyDataNames(DataBytes("anything"), ""));
}

}  // namespace
