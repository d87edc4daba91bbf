// VARIANT ownership (copy, clear) and the conversions of VariantChangeType.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/com/dispatch_object.h"
#include "platform/com/safearray.h"
#include "platform/com/variant.h"
#include "platform/com/variant_convert.h"

namespace {

// Its default member returns 2.5, which conversion reads when it meets the object.
class Counted final : public plat::DispatchObject {
 public:
  Counted() {
    AddMember(DISPID_VALUE, "Value", DISPATCH_PROPERTYGET, [](plat::DispatchCall& call) {
      call.Return(plat::MakeVariantR8(2.5));
      return S_OK;
    });
  }
};

// The caller owns the returned variant and clears it.
VARIANT Bstr(const char* utf8) { return plat::MakeVariantBstr(utf8); }

TEST(Variant, CopyDuplicatesStringsAndAddsReferences) {
  VARIANT text = Bstr("cell");
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &text), S_OK);
  // The copy has its own string, not the same pointer.
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(plat::BstrToUtf8(copy.bstrVal), "cell");

  auto* object = new Counted;
  VARIANT dispatch = plat::MakeVariantDispatch(object);
  // One reference from new and one from the variant.
  EXPECT_EQ(object->RefCount(), 2u);
  ASSERT_EQ(VariantCopy(&copy, &dispatch), S_OK);  // frees the old string first
  EXPECT_EQ(copy.vt, VT_DISPATCH);
  // The copy adds one reference; clearing it drops that one and sets the type to VT_EMPTY.
  EXPECT_EQ(object->RefCount(), 3u);
  EXPECT_EQ(VariantClear(&copy), S_OK);
  EXPECT_EQ(copy.vt, VT_EMPTY);
  EXPECT_EQ(object->RefCount(), 2u);
  VariantClear(&dispatch);
  EXPECT_EQ(object->RefCount(), 1u);
  object->Release();
  VariantClear(&text);
}

TEST(Variant, ByReferenceValuesAreNotOwned) {
  BSTR held = plat::AllocBstr(std::string_view("kept"));
  VARIANT ref;
  VariantInit(&ref);
  // A by-reference variant points at `held` without owning it.
  ref.vt = VT_BSTR | VT_BYREF;
  ref.pbstrVal = &held;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &ref), S_OK);
  EXPECT_EQ(copy.pbstrVal, &held);
  // VariantCopy kept the reference as it was; VariantCopyInd follows it and gives an owned VT_BSTR
  // with its own string.
  ASSERT_EQ(VariantCopyInd(&copy, &ref), S_OK);
  EXPECT_EQ(copy.vt, VT_BSTR);
  EXPECT_NE(copy.bstrVal, held);
  VariantClear(&copy);
  VariantClear(&ref);  // leaves `held` alone
  EXPECT_EQ(plat::BstrToUtf8(held), "kept");
  SysFreeString(held);
}

TEST(Variant, UnknownTypesAreRefused) {
  VARIANT odd;
  VariantInit(&odd);
  // A type value the converter does not know: clearing fails and leaves the type as it was, and
  // copying fails too.
  odd.vt = 0x0FFF;
  EXPECT_EQ(VariantClear(&odd), DISP_E_BADVARTYPE);
  EXPECT_EQ(odd.vt, 0x0FFF);
  VARIANT copy;
  VariantInit(&copy);
  EXPECT_EQ(VariantCopy(&copy, &odd), DISP_E_BADVARTYPE);
}

// One row of the table: converting `source` to `target` must give `expected`, and on success must
// read back as `text`.
struct Conversion {
  const char* name;
  VARIANT source;
  VARTYPE target;
  HRESULT expected;
  std::string text;  // the result as VT_BSTR, when it converted
};

TEST(Variant, ChangeTypeConvertsAsTheRealConverterDoes) {
  VARIANT cy;
  VariantInit(&cy);
  cy.vt = VT_CY;
  // Currency keeps four decimal places in a 64-bit integer, so 12345000 / 10000 gives the value.
  cy.cyVal.int64 = 12345000;  // 1234.5
  VARIANT empty;
  VariantInit(&empty);
  VARIANT null = empty;
  null.vt = VT_NULL;
  VARIANT date = plat::MakeVariantR8(46005.75);
  date.vt = VT_DATE;
  VARIANT oddTrue = plat::VariantOf(VT_BOOL, 1);  // true, though not VARIANT_TRUE
  // Sets a type and raw value bits directly: VT_I2 with 0xFFFD reads as -3 and VT_I1 with 0x80 as
  // -128, the bits taken as two's complement.
  const auto typed = [](VARTYPE vt, std::uint64_t bits) { return plat::VariantOf(vt, bits); };
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Values past the
  // target's range overflow, such as 40000 for a 16-bit short or 3000000000 for a 32-bit long,
  // which a double holds. True becomes -1 as number and text; empty becomes 0, an empty string or
  // false, while null and a missing argument are refused.
  const Conversion cases[] = {
      {"half rounds to even, down", plat::MakeVariantR8(2.5), VT_I4, S_OK, "2"},
      {"half rounds to even, up", plat::MakeVariantR8(3.5), VT_I4, S_OK, "4"},
      {"negative half", plat::MakeVariantR8(-2.5), VT_I2, S_OK, "-2"},
      {"beyond a short", plat::MakeVariantI4(40000), VT_I2, DISP_E_OVERFLOW, ""},
      {"beyond a byte", plat::MakeVariantI4(-1), VT_UI1, DISP_E_OVERFLOW, ""},
      {"text to number", Bstr(" 12.5 "), VT_R8, S_OK, "12.5"},
      {"text that is no number", Bstr("12a"), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {"empty text", Bstr(""), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {"true to text", plat::MakeVariantBool(true), VT_BSTR, S_OK, "-1"},
      {"true to number", plat::MakeVariantBool(true), VT_I4, S_OK, "-1"},
      {"text to bool", Bstr("True"), VT_BOOL, S_OK, "-1"},
      {"number to bool", plat::MakeVariantR8(0.5), VT_BOOL, S_OK, "-1"},
      {"double to text", plat::MakeVariantR8(0.1), VT_BSTR, S_OK, "0.1"},
      {"large double to text", plat::MakeVariantR8(1e20), VT_BSTR, S_OK, "1E+20"},
      {"currency to text", cy, VT_BSTR, S_OK, "1234.5"},
      {"empty to number", empty, VT_I4, S_OK, "0"},
      {"empty to text", empty, VT_BSTR, S_OK, ""},
      {"null to number", null, VT_I4, DISP_E_TYPEMISMATCH, ""},
      {"null to text", null, VT_BSTR, DISP_E_TYPEMISMATCH, ""},
      {"missing argument to number", plat::MissingArgument(), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {"date to text", date, VT_BSTR, S_OK, "12/14/2025 6:00:00 PM"},
      {"text to date", Bstr("12/14/2025 6:00 PM"), VT_DATE, S_OK, "12/14/2025 6:00:00 PM"},
      {"invalid date text", Bstr("2/30/2025"), VT_DATE, DISP_E_TYPEMISMATCH, ""},
      {"number to a date out of range", plat::MakeVariantR8(1e9), VT_DATE, DISP_E_OVERFLOW, ""},
      {"odd true to bool", oddTrue, VT_BOOL, S_OK, "-1"},
      {"odd true to number", oddTrue, VT_I4, S_OK, "-1"},
      {"odd true to double", oddTrue, VT_R8, S_OK, "-1"},
      {"zero byte to bool", typed(VT_UI1, 0), VT_BOOL, S_OK, "0"},
      {"short to double", typed(VT_I2, 0xFFFD), VT_R8, S_OK, "-3"},
      {"signed char to long", typed(VT_I1, 0x80), VT_I4, S_OK, "-128"},
      {"float half to long", plat::MakeVariantR4(2.5f), VT_I4, S_OK, "2"},
      {"float to double", plat::MakeVariantR4(0.1f), VT_R8, S_OK, "0.100000001490116"},
      {"large unsigned to long", typed(VT_UI4, 3000000000u), VT_I4, DISP_E_OVERFLOW, ""},
      {"large unsigned to double", typed(VT_UI4, 3000000000u), VT_R8, S_OK, "3000000000"},
      {"empty to bool", empty, VT_BOOL, S_OK, "0"},
      {"text to text", Bstr("cell"), VT_BSTR, S_OK, "cell"},
      {"null text to text", typed(VT_BSTR, 0), VT_BSTR, S_OK, ""},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.name);
    // A shallow copy of the case's variant; clearing it below frees the case's string, so each
    // case is used once.
    VARIANT source = c.source;
    VARIANT result = plat::MakeVariantI4(7);  // a failure leaves it unchanged
    ASSERT_EQ(VariantChangeType(&result, &source, 0, c.target), c.expected);
    // On success the result is turned into text so every target type is compared the same way.
    if (SUCCEEDED(c.expected)) {
      EXPECT_EQ(result.vt, c.target);
      VARIANT text;
      VariantInit(&text);
      ASSERT_EQ(VariantChangeType(&text, &result, 0, VT_BSTR), S_OK);
      EXPECT_EQ(plat::BstrToUtf8(text.bstrVal), c.text);
      VariantClear(&text);
    } else {
      EXPECT_EQ(result.vt, VT_I4);
      EXPECT_EQ(result.lVal, 7);
    }
    VariantClear(&result);
    VariantClear(&source);
  }
}

TEST(Variant, ChangeTypeInPlaceFreesTheOldValue) {
  VARIANT value = Bstr("42");
  // Source and result are the same variant: the string is read first and freed after, leaving 42.
  ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_I4), S_OK);
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, 42);
  VARIANT text = Bstr("kept");
  ASSERT_EQ(VariantChangeType(&text, &text, 0, VT_BSTR), S_OK);  // a copy, then the old one freed
  EXPECT_EQ(plat::BstrToUtf8(text.bstrVal), "kept");
  VariantClear(&text);
  VARIANT flag = plat::MakeVariantBool(false);
  // VARIANT_ALPHABOOL writes a boolean as a word rather than as 0 or -1.
  ASSERT_EQ(VariantChangeType(&flag, &flag, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
  EXPECT_EQ(plat::BstrToUtf8(flag.bstrVal), "False");
  VariantClear(&flag);
}

TEST(Variant, ObjectConvertsThroughItsDefaultMember) {
  auto* object = new Counted;
  VARIANT value = plat::MakeVariantDispatch(object);
  VARIANT number;
  VariantInit(&number);
  // Converting an object calls its default member, which gives 2.5.
  ASSERT_EQ(VariantChangeType(&number, &value, 0, VT_R8), S_OK);
  EXPECT_EQ(number.dblVal, 2.5);
  // VARIANT_NOVALUEPROP forbids that call, so the object cannot be converted.
  EXPECT_EQ(VariantChangeType(&number, &value, VARIANT_NOVALUEPROP, VT_R8), DISP_E_TYPEMISMATCH);
  VariantClear(&value);
  // Conversion kept no reference: after the clear only the one from new remains.
  EXPECT_EQ(object->RefCount(), 1u);
  object->Release();
}

TEST(Variant, DateTextRoundTripsOverTheCalendar) {
  const double days[] = {0.0, 1.0, 2.25, 36526.5, -1.25, 2958465.0, 45000.999988426};
  for (double day : days) {
    SCOPED_TRACE(day);
    std::string text = plat::FormatVariantDate(day);
    auto parsed = plat::ParseVariantDate(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    // Text keeps whole seconds, so a round trip must land within one second, 1/86400 of a day.
    EXPECT_NEAR(*parsed, day, 1.0 / 86400);
  }
  // Day zero shows only its time, and day 2.0, at midnight, only its date.
  EXPECT_EQ(plat::FormatVariantDate(0.0), "12:00:00 AM");
  EXPECT_EQ(plat::FormatVariantDate(2.0), "1/1/1900");
  // Year-first text with a 24-hour time is read as well.
  EXPECT_EQ(plat::ParseVariantDate("2025-12-14 18:00"), 46005.75);
}

}  // namespace
