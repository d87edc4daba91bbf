// Safe arrays: bounds, element ownership, locking, several dimensions.
#include <gtest/gtest.h>

#include "platform/com/dispatch_object.h"
#include "platform/com/safearray.h"

namespace {

// No members; it serves only as a reference-counted object to watch how arrays hold their
// elements.
class Item final : public plat::DispatchObject {};

TEST(SafeArray, IndicesOutsideTheBoundsAreRefused) {
  // Lower bound 1 with three elements, so the valid indices are 1 to 3.
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 1, 3);
  ASSERT_NE(array, nullptr);
  LONG lower = -7, upper = -7;
  EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 3);
  // The array has one dimension; asking for dimension 2 fails and leaves `lower` as it was.
  EXPECT_EQ(SafeArrayGetLBound(array, 2, &lower), DISP_E_BADINDEX);
  EXPECT_EQ(lower, 1);  // untouched
  VARIANT value = plat::MakeVariantI4(5);
  // 0 and 4 lie just outside 1..3; a refused get also leaves `out` untouched.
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
  // One reference from new, one from `object`, and one from the array's own copy of the variant.
  EXPECT_EQ(item->RefCount(), 3u);
  // Clearing the originals frees the string and drops one reference, while the array keeps its
  // copies.
  VariantClear(&text);
  VariantClear(&object);

  VARIANT out;
  VariantInit(&out);
  // Get hands out a copy of the string, which the caller clears.
  ASSERT_EQ(SafeArrayGetElement(array, &first, &out), S_OK);
  EXPECT_EQ(plat::BstrToUtf8(out.bstrVal), "A1");
  VariantClear(&out);
  // Overwriting an element frees the old value.
  VARIANT number = plat::MakeVariantI4(3);
  ASSERT_EQ(SafeArrayPutElement(array, &second, &number), S_OK);
  // Replacing the element released the array's reference, leaving only the one from new.
  EXPECT_EQ(item->RefCount(), 1u);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  item->Release();
}

TEST(SafeArray, BstrArraysTakeAndGiveCopies) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 1);
  BSTR text = plat::AllocBstr(std::string_view("sheet"));
  LONG index = 0;
  // For a VT_BSTR array the BSTR itself is passed, not its address, and the array stores its own
  // copy, so `text` can be freed next.
  ASSERT_EQ(SafeArrayPutElement(array, &index, text), S_OK);
  SysFreeString(text);
  BSTR out = nullptr;
  // Get hands out a new string the caller frees.
  ASSERT_EQ(SafeArrayGetElement(array, &index, &out), S_OK);
  EXPECT_EQ(plat::BstrToUtf8(out), "sheet");
  SysFreeString(out);
  SAFEARRAY* copy = nullptr;
  // The copy has its own strings, so it still reads after the original is destroyed, and it keeps
  // the element type VT_BSTR.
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
  // AccessData locks the array and gives its raw elements; writing index 2 here is what GetElement
  // reads later.
  ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
  static_cast<LONG*>(data)[2] = 9;
  // A locked array refuses to be destroyed; after one unlock a second one has no lock to undo and
  // gives E_UNEXPECTED.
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
  // The array keeps its own reference to item, so after clearing `object` two remain.
  SafeArrayPutElement(list.parray, &index, &object);
  VariantClear(&object);
  VARIANT copy;
  VariantInit(&copy);
  // VariantCopy copies the array and its elements, so item gains a third reference; clearing each
  // variant destroys its array and drops one.
  ASSERT_EQ(VariantCopy(&copy, &list), S_OK);
  EXPECT_NE(copy.parray, list.parray);
  EXPECT_EQ(item->RefCount(), 3u);
  VariantClear(&copy);
  VariantClear(&list);
  EXPECT_EQ(item->RefCount(), 1u);
  item->Release();
}

// A table of 2 rows by 3 columns from (1, 1), as the spreadsheet hands out
// ranges and array constants: indices leftmost first, the leftmost dimension
// varying fastest in memory; the header keeps the bounds last dimension first.
TEST(SafeArray, TwoDimensionsKeepTheirBoundsAndOrder) {
  // Each bound is {count, lower bound}: 2 rows from 1 and 3 columns from 1, so dimension 1's upper
  // bound is 1 + 2 - 1 = 2.
  SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, 1}};
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayGetDim(array), 2u);
  EXPECT_EQ(array->rgsabound[0].cElements, 3u);  // the columns, stored first
  LONG upper = 0;
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(upper, 2);
  EXPECT_EQ(SafeArrayGetUBound(array, 2, &upper), S_OK);
  EXPECT_EQ(upper, 3);
  EXPECT_EQ(SafeArrayGetUBound(array, 3, &upper), DISP_E_BADINDEX);
  for (LONG row = 1; row <= 2; ++row)
    for (LONG column = 1; column <= 3; ++column) {
      LONG at[2] = {row, column};
      // Each cell holds row * 10 + column, so (2, 3) holds 23.
      VARIANT value = plat::MakeVariantI4(row * 10 + column);
      ASSERT_EQ(SafeArrayPutElement(array, at, &value), S_OK);
    }
  // Column 4 is past the 3 columns.
  LONG outside[2] = {2, 4};
  VARIANT out = plat::MakeVariantI4(-1);
  EXPECT_EQ(SafeArrayGetElement(array, outside, &out), DISP_E_BADINDEX);
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
  EXPECT_EQ(static_cast<VARIANT*>(data)[1].lVal, 21);  // (2, 1) follows (1, 1)
  // Element (r, c) sits at (r - 1) + (c - 1) * 2 in memory, so offset 2 is (1, 2), holding 12.
  EXPECT_EQ(static_cast<VARIANT*>(data)[2].lVal, 12);
  SafeArrayUnaccessData(array);
  SAFEARRAY* copy = nullptr;
  // The copy keeps both dimensions and their bounds, so (2, 3) still finds 23.
  ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
  LONG last[2] = {2, 3};
  ASSERT_EQ(SafeArrayGetElement(copy, last, &out), S_OK);
  EXPECT_EQ(out.lVal, 23);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

}  // namespace
