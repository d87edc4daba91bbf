// Range.Find: wildcards, search order and direction, as the add-in's trimming
// of a large used range asks for the last value by rows and by columns.
#include <gtest/gtest.h>

#include "platform/excel/excel_errors.h"
#include "tests/platform/excel/workbook_views_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

namespace id = excel_dispid;
using gridora::testing::TextArg;

class RangeFindTest : public gridora::testing::WorkbookViewsTest {
 protected:
  void SetUp() override {
    WorkbookViewsTest::SetUp();
    gridora::testing::XlsxFixture book;
    lxw_worksheet* sheet = book.AddSheet("Find");
    lxw_format* bold = book.AddFormat();
    format_set_bold(bold);
    worksheet_write_string(sheet, 0, 0, "top", nullptr);     // A1
    worksheet_write_string(sheet, 2, 4, "a*b", nullptr);     // E3
    worksheet_write_number(sheet, 6, 1, 42, nullptr);        // B7
    worksheet_write_string(sheet, 3, 6, "cat", nullptr);     // G4
    worksheet_write_blank(sheet, 20, 20, bold);              // U21: formatted, empty
    WriteFile("find.xlsx", book.Build());
    COleDispatchDriver opened = Open("C:\\find.xlsx");
    COleDispatchDriver sheets = Child(opened, id::kWorksheets);
    COleDispatchDriver found = Item(sheets, TextArg("Find"));
    cells_ = Child(found, id::kCells);
  }

  // The address Find gives; "" for Nothing.
  std::string Find(const std::string& what, LONG order, LONG direction, LONG lookAt = 2) {
    IDispatch* found = nullptr;
    const VARIANT missing = plat::MissingArgument();
    cells_.InvokeHelper(id::kFind, DISPATCH_METHOD, VT_DISPATCH, &found,
                        {TextArg(what), missing, missing, plat::MakeVariantI4(lookAt), plat::MakeVariantI4(order),
                         plat::MakeVariantI4(direction)});
    if (!found) return "";
    COleDispatchDriver hit(found);
    return Text(hit, id::kAddress);
  }

  COleDispatchDriver cells_;
};

TEST_F(RangeFindTest, WildcardsOrderAndDirection) {
  constexpr LONG byRows = 1, byColumns = 2, next = 1, previous = 2, whole = 1;
  struct Case {
    const char* what;
    LONG order, direction, lookAt;
    const char* address;
  };
  const Case cases[] = {
      {"*", byRows, previous, 2, "$B$7"},      // the last value by rows; the empty U21 never matches
      {"*", byColumns, previous, 2, "$G$4"},   // the last value by columns
      {"*", byRows, next, 2, "$E$3"},          // the first after A1
      {"*", byColumns, next, 2, "$B$7"},
      {"c?t", byRows, next, whole, "$G$4"},
      {"c?t", byRows, next, 2, "$G$4"},
      {"a~*b", byRows, next, whole, "$E$3"},   // '~' takes the star as it is
      {"top", byRows, previous, whole, "$A$1"},  // the top left cell when nothing else matches
      {"dog", byRows, next, 2, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Find(c.what, c.order, c.direction, c.lookAt), c.address) << c.what << " " << c.order << c.direction;
}

}  // namespace
