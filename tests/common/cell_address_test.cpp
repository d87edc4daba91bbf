// Reading the row number of an address: as strtol reads it, held within int.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "common/cell_address.h"

namespace {

TEST(LeadingInteger, ReadsAsStrtolAndHoldsIntsEnds) {
  struct Case {
    std::string text;
    std::size_t from;
    int expected;
  };
  const Case cases[] = {
      {"$A$12", 3, 12},
      {"$A$12:$B$3", 3, 12},           // stops at the first non-digit
      {"12", 2, 0},                    // from at the end
      {"12", 9, 0},                    // from past the end
      {"", 0, 0},
      {" \t\n\v\f\r42", 0, 42},        // the C locale's blanks
      {"+7", 0, 7},
      {"-7", 0, -7},
      {"+-7", 0, 0},                   // one sign only
      {"- 7", 0, 0},                   // no blank after the sign
      {"x7", 0, 0},
      {std::string("\0" "7", 2), 0, 0},  // the text ends at a zero
      {std::string("7\0" "7", 3), 0, 7},
      {"007", 0, 7},
      {"2147483647", 0, INT_MAX},
      {"2147483648", 0, INT_MAX},
      {"-2147483648", 0, INT_MIN},
      {"-2147483649", 0, INT_MIN},
      {"99999999999999999999999", 0, INT_MAX},
      {"-99999999999999999999999", 0, INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(gridora::LeadingInteger(c.text, c.from), c.expected) << c.text;
}

}  // namespace
