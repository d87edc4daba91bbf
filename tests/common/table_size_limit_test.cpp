// The table size limit: areas up to the limit pass, one cell more does not,
// and a whole sheet's product is counted without overflow.
#include "common/table_size_limit.h"

#include <gtest/gtest.h>

namespace {

TEST(TableSizeLimitTest, AreasUpToTheLimitAreAllowed) {
  struct Case {
    std::int64_t rows, columns;
    bool allowed;
  };
  for (const Case& c : {Case{4'000'000, 1, true}, Case{2'000, 2'000, true}, Case{1, 4'000'001, false},
                        Case{2'000, 2'001, false}, Case{1'048'576, 16'384, false}, Case{-1, 5, false},
                        Case{0, 0, true}})
    EXPECT_EQ(gridora::TableAreaAllowed(c.rows, c.columns), c.allowed) << c.rows << " x " << c.columns;
}

TEST(TableSizeLimitTest, TheRefusalNamesTheAreaAndTheLimit) {
  EXPECT_EQ(gridora::TableAreaRefusal("$A$1:$XFD$1048576", 1'048'576, 16'384),
            "The range $A$1:$XFD$1048576 has 17179869184 cells (1048576 rows x 16384 columns); a table can hold "
            "at most 4000000 cells. Choose a smaller range.");
}

}  // namespace
