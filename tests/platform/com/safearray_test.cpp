// Safe arrays: bounds, element ownership, locking, two dimensions.
#include <gtest/gtest.h>

#include "platform/com/dispatch_object.h"
#include "platform/com/safearray.h"

namespace {

class Item final : public plat::DispatchObject {};

TEST(SafeArray, IndicesOutsideTheBoundsAreRefused) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 1, 3);
  ASSERT_NE(array, nullptr);
  LONG lower = -7, upper = -7;
  EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 3);
  EXPECT_EQ(SafeArrayGetLBound(array, 2, &lower), DISP_E_BADINDEX);
  EXPECT_EQ(lower, 1);  // untouched
  VARIANT value = plat::MakeVariantI4(5);
  for (LONG index : {0L, 4L}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(SafeArrayPutElement(array, &index, &value), DISP_E_BADINDEX);
    VARIANT out = plat::MakeVariantI4(-1);
    EXPECT_EQ(SafeArrayGetElement(array, &index, &out), DISP_E_BADINDEX);
    EXPECT_EQ(out.lVal, -1);
  }
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, ElementsAreCopiedInAndOut) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  auto* item = new Item;
  VARIANT text = plat::MakeVariantBstr("A1");
  VARIANT object = plat::MakeVariantDispatch(item);
  LONG first = 0, second = 1;
  ASSERT_EQ(SafeArrayPutElement(array, &first, &text), S_OK);
  ASSERT_EQ(SafeArrayPutElement(array, &second, &object), S_OK);
  EXPECT_EQ(item->RefCount(), 3u);
  VariantClear(&text);
  VariantClear(&object);

  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(SafeArrayGetElement(array, &first, &out), S_OK);
  EXPECT_EQ(plat::BstrToUtf8(out.bstrVal), "A1");
  VariantClear(&out);
  // Overwriting an element frees the old value.
  VARIANT number = plat::MakeVariantI4(3);
  ASSERT_EQ(SafeArrayPutElement(array, &second, &number), S_OK);
  EXPECT_EQ(item->RefCount(), 1u);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  item->Release();
}

TEST(SafeArray, BstrArraysTakeAndGiveCopies) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 1);
  BSTR text = plat::AllocBstr(std::string_view("sheet"));
  LONG index = 0;
  ASSERT_EQ(SafeArrayPutElement(array, &index, text), S_OK);
  SysFreeString(text);
  BSTR out = nullptr;
  ASSERT_EQ(SafeArrayGetElement(array, &index, &out), S_OK);
  EXPECT_EQ(plat::BstrToUtf8(out), "sheet");
  SysFreeString(out);
  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  ASSERT_EQ(SafeArrayGetElement(copy, &index, &out), S_OK);
  EXPECT_EQ(plat::BstrToUtf8(out), "sheet");
  SysFreeString(out);
  VARTYPE vt = VT_EMPTY;
  EXPECT_EQ(SafeArrayGetVartype(copy, &vt), S_OK);
  EXPECT_EQ(vt, VT_BSTR);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
}

TEST(SafeArray, LockedArrayCannotBeDestroyed) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 4);
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
  static_cast<LONG*>(data)[2] = 9;
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);
  EXPECT_EQ(SafeArrayUnaccessData(array), E_UNEXPECTED);
  LONG index = 2, value = 0;
  ASSERT_EQ(SafeArrayGetElement(array, &index, &value), S_OK);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, ClearingAVariantDestroysItsArray) {
  auto* item = new Item;
  VARIANT list;
  VariantInit(&list);
  list.vt = VT_ARRAY | VT_VARIANT;
  list.parray = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  VARIANT object = plat::MakeVariantDispatch(item);
  LONG index = 0;
  SafeArrayPutElement(list.parray, &index, &object);
  VariantClear(&object);
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &list), S_OK);
  EXPECT_NE(copy.parray, list.parray);
  EXPECT_EQ(item->RefCount(), 3u);
  VariantClear(&copy);
  VariantClear(&list);
  EXPECT_EQ(item->RefCount(), 1u);
  item->Release();
}

// A table of 3 rows and 2 columns from (1, 1), as a spreadsheet range gives
// one: indices rightmost first, rows varying fastest in memory.
TEST(SafeArray, TwoDimensionsKeepWindowsOrder) {
  SAFEARRAYBOUND bounds[] = {{3, 1}, {2, 0}};  // rows 1..3, columns 0..1
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayGetDim(array), 2u);
  LONG bound = -7;
  const std::pair<UINT, LONG> lower[] = {{1, 1}, {2, 0}};
  const std::pair<UINT, LONG> upper[] = {{1, 3}, {2, 1}};
  for (const auto& [dim, expected] : lower) {
    ASSERT_EQ(SafeArrayGetLBound(array, dim, &bound), S_OK);
    EXPECT_EQ(bound, expected) << dim;
  }
  for (const auto& [dim, expected] : upper) {
    ASSERT_EQ(SafeArrayGetUBound(array, dim, &bound), S_OK);
    EXPECT_EQ(bound, expected) << dim;
  }
  EXPECT_EQ(SafeArrayGetUBound(array, 3, &bound), DISP_E_BADINDEX);
  for (LONG row = 1; row <= 3; ++row)
    for (LONG column = 0; column <= 1; ++column) {
      LONG indices[] = {column, row};
      VARIANT text = plat::MakeVariantBstr("r" + std::to_string(row) + "c" + std::to_string(column));
      ASSERT_EQ(SafeArrayPutElement(array, indices, &text), S_OK);
      VariantClear(&text);
    }
  LONG outside[] = {2, 1};
  VARIANT none = plat::MakeVariantI4(0);
  EXPECT_EQ(SafeArrayPutElement(array, outside, &none), DISP_E_BADINDEX);

  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  VARIANT* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(copy, reinterpret_cast<void**>(&data)), S_OK);
  const char* expected[] = {"r1c0", "r2c0", "r3c0", "r1c1", "r2c1", "r3c1"};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(plat::BstrToUtf8(data[i].bstrVal), expected[i]);
  SafeArrayUnaccessData(copy);
  ASSERT_EQ(SafeArrayGetLBound(copy, 2, &bound), S_OK);
  EXPECT_EQ(bound, 0);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
}

}  // namespace
