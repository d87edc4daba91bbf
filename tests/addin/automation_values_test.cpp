// The format readers' conversions of values read from Excel: a value of the
// asked type is taken as it is, others go through VariantChangeType, and a
// value that does not convert throws.
#include "addin/automation_values.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/com/com_exceptions.h"

namespace {

// Owns the VARIANT a case converts.
struct Held {
  explicit Held(VARIANT taken) : value(taken) {}
  ~Held() { VariantClear(&value); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  VARIANT value;
};

TEST(AutomationValuesTest, NumbersOfTheirOwnTypeAndOfOthers) {
  struct Case {
    const char* name;
    VARIANT value;
    std::int32_t asInt;
    double asDouble;
  };
  const Case cases[] = {
      {"long", plat::MakeVariantI4(-4142), -4142, -4142.0},
      {"lowest long", plat::MakeVariantI4(INT_MIN), INT_MIN, static_cast<double>(INT_MIN)},
      {"double rounds half to even", plat::MakeVariantR8(2.5), 2, 2.5},
      {"double rounds up", plat::MakeVariantR8(3.5), 4, 3.5},
      {"colour as a double", plat::MakeVariantR8(16777215.0), 16777215, 16777215.0},
      {"text", plat::MakeVariantBstr("12"), 12, 12.0},
      {"boolean", plat::MakeVariantBool(true), -1, -1.0},
  };
  for (const Case& c : cases) {
    Held held(c.value);
    EXPECT_EQ(automation::ToInt32(held.value), c.asInt) << c.name;
    EXPECT_EQ(automation::ToDouble(held.value), c.asDouble) << c.name;
  }
}

TEST(AutomationValuesTest, FlagsAndTexts) {
  struct Case {
    const char* name;
    VARIANT value;
    BYTE flag;
    const char* text;
  };
  const Case cases[] = {
      {"true", plat::MakeVariantBool(true), 1, "-1"},
      {"false", plat::MakeVariantBool(false), 0, "0"},
      {"non-zero long", plat::MakeVariantI4(7), 1, "7"},
      {"zero long", plat::MakeVariantI4(0), 0, "0"},
  };
  for (const Case& c : cases) {
    Held held(c.value);
    EXPECT_EQ(automation::ToFlag(held.value), c.flag) << c.name;
    EXPECT_EQ(automation::ToBool(held.value), c.flag == 1) << c.name;
    EXPECT_EQ(automation::ToText(held.value), c.text) << c.name;
  }
  Held name(plat::MakeVariantBstr("Ärial Ünicode"));
  EXPECT_EQ(automation::ToText(name.value), "Ärial Ünicode");
  VARIANT none{};
  none.vt = VT_BSTR;  // a null BSTR is the empty text
  EXPECT_EQ(automation::ToText(none), "");
}

TEST(AutomationValuesTest, ValuesThatDoNotConvertThrow) {
  Held word(plat::MakeVariantBstr("Calibri"));
  EXPECT_THROW(automation::ToInt32(word.value), _com_error);
  EXPECT_THROW(automation::ToDouble(word.value), _com_error);
  EXPECT_THROW(automation::ToBool(word.value), _com_error);
  VARIANT mixed{};
  mixed.vt = VT_NULL;  // a property that differs between characters
  EXPECT_THROW(automation::ToInt32(mixed), _com_error);
  EXPECT_THROW(automation::ToText(mixed), _com_error);
}

}  // namespace
