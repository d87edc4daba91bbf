// A class's member table: each member is found by its DISPID however its
// handler was given (a plain function called straight, a member function, a
// handler holding state), answers only the kinds of call it takes, and an
// unknown DISPID is no member.
#include <gtest/gtest.h>

#include <string>

#include "platform/com/dispatch_driver.h"
#include "platform/com/dispatch_object.h"

namespace {

// kMethod is 0x7FF, one below the 0x800 that the table test expects to miss. kDenseGet and
// kDensePut are small positive ids with unused ids such as 4 between them.
constexpr DISPID kDenseGet = 3;
constexpr DISPID kDensePut = 40;
constexpr DISPID kMethod = 0x7FF;
constexpr DISPID kNegative = -4;        // as DISPID_NEWENUM
constexpr DISPID kSparse = 0x60020000;  // past the dense ids: found by search
constexpr DISPID kStateful = 9;
constexpr DISPID kFreeFunction = 11;

// All Counters share one static table. value starts at 5. last holds the name of the handler that
// ran and stays empty when none ran.
class Counter final : public plat::DispatchObject {
 public:
  Counter() : DispatchObject(Table()) {}
  LONG value = 5;
  std::string last;  // which handler ran last

 private:
  // Built once by the lambda and shared by every Counter. Handlers come in four forms: member
  // functions through Member<>, a member function through Method, a lambda holding its own state,
  // and a static function. "_NewEnum" reuses Value and answers both a method call and a get.
  static const plat::DispatchTable& Table() {
    static const plat::DispatchTable table = [] {
      plat::DispatchTable t("Counter");
      t.Add(kDenseGet, "Value", DISPATCH_PROPERTYGET, plat::Member<&Counter::Value>);
      t.Add(kDensePut, "Stored", DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, plat::Member<&Counter::Stored>);
      t.Add(kMethod, "Bump", DISPATCH_METHOD, plat::Method(&Counter::Bump));
      t.Add(kNegative, "_NewEnum", DISPATCH_METHOD | DISPATCH_PROPERTYGET, plat::Member<&Counter::Value>);
      t.Add(kSparse, "Far", DISPATCH_PROPERTYGET, plat::Member<&Counter::Value>);
      // step lives in the table's handler, not in the object, so every Counter shares it; with
      // value 5 the get returns 105.
      t.Add(kStateful, "Stepped", DISPATCH_PROPERTYGET,
            [step = LONG{100}](plat::DispatchObject& self, plat::DispatchCall& call) {
        auto& counter = static_cast<Counter&>(self);
        counter.last = "Stepped";
        call.Return(plat::MakeVariantI4(counter.value + step));
        return S_OK;
      });
      t.Add(kFreeFunction, "Twice", DISPATCH_PROPERTYGET, Twice);
      return t;
    }();
    return table;
  }
  // The handler receives the object as DispatchObject& and casts down to Counter; with value 5 it
  // returns 10.
  static HRESULT Twice(plat::DispatchObject& self, plat::DispatchCall& call) {
    auto& counter = static_cast<Counter&>(self);
    counter.last = "Twice";
    call.Return(plat::MakeVariantI4(counter.value * 2));
    return S_OK;
  }
  HRESULT Value(plat::DispatchCall& call) {
    last = "Value";
    call.Return(plat::MakeVariantI4(value));
    return S_OK;
  }
  // A get returns value. A put accepts only a VT_I4; a missing put value or any other type gives
  // DISP_E_TYPEMISMATCH and leaves value unchanged.
  HRESULT Stored(plat::DispatchCall& call) {
    last = "Stored";
    if (!call.IsPut()) {
      call.Return(plat::MakeVariantI4(value));
      return S_OK;
    }
    const auto put = call.PutValue();
    if (!put || put->vt != VT_I4) return DISP_E_TYPEMISMATCH;
    value = put->lVal;
    return S_OK;
  }
  // Adds argument 0 read as a long, or 1 when it is absent; putting 42 and bumping by 8 gives 50.
  HRESULT Bump(plat::DispatchCall& call) {
    last = "Bump";
    value += call.Long(0).value_or(1);
    return S_OK;
  }
};

// Builds DISPPARAMS by hand. A put passes its one value as the argument named DISPID_PROPERTYPUT;
// otherwise no arguments are passed. named stays alive on the stack until Invoke returns.
HRESULT Call(IDispatch* object, DISPID id, WORD flags, VARIANT* result, VARIANT* put = nullptr) {
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{put, put ? &named : nullptr, put ? 1u : 0u, put ? 1u : 0u};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr);
}

TEST(DispatchTableMembers, EveryKindOfMemberIsFoundByItsIdAndRunsItsHandler) {
  struct Case {
    DISPID id;
    WORD flags;
    HRESULT expected;
    LONG result;       // VT_I4 result when the call succeeds and gives one
    const char* ran;   // the handler that ran; "" when none
  };
  const Case cases[] = {
      {kDenseGet, DISPATCH_PROPERTYGET, S_OK, 5, "Value"},
      {kDenseGet, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND, 0, ""},
      {kDenseGet, DISPATCH_PROPERTYPUT, DISP_E_MEMBERNOTFOUND, 0, ""},
      {kDensePut, DISPATCH_PROPERTYGET, S_OK, 5, "Stored"},
      {kMethod, DISPATCH_METHOD, S_OK, 0, "Bump"},
      {kMethod, DISPATCH_PROPERTYGET, DISP_E_MEMBERNOTFOUND, 0, ""},
      {kNegative, DISPATCH_PROPERTYGET, S_OK, 5, "Value"},
      {kNegative, DISPATCH_METHOD, S_OK, 5, "Value"},
      {kSparse, DISPATCH_PROPERTYGET, S_OK, 5, "Value"},
      {kStateful, DISPATCH_PROPERTYGET, S_OK, 105, "Stepped"},
      {kFreeFunction, DISPATCH_PROPERTYGET, S_OK, 10, "Twice"},
      // No member at these ids: unused dense slots, below and past them.
      {0, DISPATCH_PROPERTYGET, DISP_E_MEMBERNOTFOUND, 0, ""},
      {4, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND, 0, ""},
      {0x800, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND, 0, ""},
      {0xFFF, DISPATCH_PROPERTYGET, DISP_E_MEMBERNOTFOUND, 0, ""},
      {0x1000, DISPATCH_PROPERTYGET, DISP_E_MEMBERNOTFOUND, 0, ""},
      {kSparse + 1, DISPATCH_PROPERTYGET, DISP_E_MEMBERNOTFOUND, 0, ""},
      {-1, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND, 0, ""},
  };
  // Each case gets a fresh Counter, so value is 5 and last is empty. The VT_I4 result is checked
  // only for successful plain gets.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " flags " << c.flags);
    auto* counter = new Counter;
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(Call(counter, c.id, c.flags, &result), c.expected);
    EXPECT_EQ(counter->last, c.ran);
    if (c.expected == S_OK && c.flags == DISPATCH_PROPERTYGET) {
      EXPECT_EQ(result.vt, VT_I4);
      EXPECT_EQ(result.lVal, c.result);
    }
    VariantClear(&result);
    // After the call the count is back to 1, the reference that new gave.
    EXPECT_EQ(counter->RefCount(), 1u);  // the call's hold on the object is gone
    counter->Release();
  }
}

// The put of 42 is stored, and the text put is refused, leaving 42. The driver reads 42 back,
// bumps by 8, and reads 50 through Value. DISPID 4 has no member, so the driver throws.
TEST(DispatchTableMembers, APutReachesItsHandlerAndTheNextGetSeesIt) {
  auto* counter = new Counter;
  VARIANT put = plat::MakeVariantI4(42);
  EXPECT_EQ(Call(counter, kDensePut, DISPATCH_PROPERTYPUT, nullptr, &put), S_OK);
  VARIANT text = plat::MakeVariantBstr("x");
  EXPECT_EQ(Call(counter, kDensePut, DISPATCH_PROPERTYPUT, nullptr, &text), DISP_E_TYPEMISMATCH);
  VariantClear(&text);
  // FALSE keeps the driver from releasing counter, which the test releases itself at the end.
  COleDispatchDriver driver(counter, FALSE);
  LONG value = 0;
  driver.GetProperty(kDensePut, VT_I4, &value);
  EXPECT_EQ(value, 42);
  driver.InvokeHelper(kMethod, DISPATCH_METHOD, VT_EMPTY, nullptr, {plat::MakeVariantI4(8)});
  driver.GetProperty(kDenseGet, VT_I4, &value);
  EXPECT_EQ(value, 50);
  EXPECT_THROW(driver.GetProperty(kDenseGet + 1, VT_I4, &value), COleException);
  counter->Release();
}

}  // namespace
