// Late-bound calls: a dispatch object's answers as IDispatch documents them,
// and the dispatch driver's conversions and exceptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/dispatch_driver.h"
#include "platform/com/dispatch_object.h"

namespace {

// DISPIDs of SheetObject's members; the ids 42 and 99 used below have no member.
constexpr DISPID kJoin = 1;
constexpr DISPID kName = 2;
constexpr DISPID kFail = 3;
constexpr DISPID kOpen = 7;
// {B65AD801-ABAF-11D0-BB8B-00A0C90F2744}
constexpr IID kExtensibility = {0xB65AD801, 0xABAF, 0x11D0, {0xBB, 0x8B, 0x00, 0xA0, 0xC9, 0x0F, 0x27, 0x44}};

// An object with a method, a read-write property, a failing member and a
// method with an [out] BSTR.
class SheetObject final : public plat::DispatchObject {
 public:
  std::string name = "Sheet1";
  std::vector<std::string> order;  // argument texts as the handler saw them

  // The interface is added per object, so QueryInterface answers kExtensibility. Each member
  // handler is added per object too, and Name captures this to reach name.
  SheetObject() {
    AddInterface(kExtensibility);
    // Joins each argument's text in the caller's order and writes "-" for a missing argument. For
    // example, 1, missing, 2.5 gives "1-2.5".
    AddMember(kJoin, "Join", DISPATCH_METHOD, [](plat::DispatchCall& call) {
      std::string joined;
      for (std::size_t i = 0; i < call.Count(); ++i) joined += call.Has(i) ? *call.Text(i) : "-";
      call.Return(plat::MakeVariantBstr(joined));
      return S_OK;
    });
    // A put converts any value to BSTR through VariantChangeType. On failure it returns that
    // HRESULT and leaves name as it was; the temporary is cleared in both cases.
    AddMember(kName, "Name", DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, [this](plat::DispatchCall& call) {
      if (!call.IsPut()) {
        call.Return(plat::MakeVariantBstr(name));
        return S_OK;
      }
      VARIANT text;
      VariantInit(&text);
      HRESULT hr = VariantChangeType(&text, call.PutValue(), 0, VT_BSTR);
      if (SUCCEEDED(hr)) name = plat::BstrToUtf8(text.bstrVal);
      VariantClear(&text);
      return hr;
    });
    // The thrown DispatchError reaches the caller as exception information, and the driver turns
    // it into a COleDispatchException carrying this description, source and code.
    AddMember(kFail, "Fail", DISPATCH_METHOD, [](plat::DispatchCall&) -> HRESULT {
      throw plat::DispatchError(E_FAIL, "Unable to get the Range property", "Microsoft Excel");
    });
    // Writes the message through argument 2's reference, which is the third argument in the
    // caller's order. It returns 0 as the result and the HRESULT of that write.
    AddMember(kOpen, "OpenWorkbookFromPWDatasource", DISPATCH_METHOD, [](plat::DispatchCall& call) {
      HRESULT hr = call.SetOutText(2, "Invalid workbook GUID: x.");
      call.Return(plat::MakeVariantI4(0));
      return hr;
    });
  }
};

// Each test gets a new sheet holding one reference, which TearDown releases, so every test must
// leave the count as it found it.
class Dispatch : public ::testing::Test {
 protected:
  void TearDown() override { sheet->Release(); }
  SheetObject* sheet = new SheetObject;
};

// An unknown interface gives E_NOINTERFACE, nulls the out pointer and adds no reference. A known
// interface adds one reference, which is released at once.
TEST_F(Dispatch, UnknownInterfaceGivesNoInterfaceAndANullPointer) {
  // {00000000-0000-0000-0000-000000000001}
  const IID unknown = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  void* object = sheet;
  EXPECT_EQ(sheet->QueryInterface(unknown, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(sheet->RefCount(), 1u);
  ASSERT_EQ(sheet->QueryInterface(kExtensibility, &object), S_OK);
  EXPECT_EQ(sheet->RefCount(), 2u);
  static_cast<IUnknown*>(object)->Release();
}

// "join" finds "Join". An unknown name gives DISP_E_UNKNOWNNAME and writes DISPID_UNKNOWN into the
// id.
TEST_F(Dispatch, NamesResolveWithoutRegardToCase) {
  OLECHAR known[] = u"join";
  OLECHAR unknown[] = u"Nothing";
  LPOLESTR names[] = {known};
  DISPID id = 99;
  EXPECT_EQ(sheet->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  EXPECT_EQ(id, kJoin);
  names[0] = unknown;
  EXPECT_EQ(sheet->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);
}

TEST_F(Dispatch, InvokeRefusesUnknownMembersAndWrongKindsOfCall) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(sheet->Invoke(42, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(sheet->Invoke(kJoin, IID_NULL, 0, DISPATCH_PROPERTYPUT, &none, &result, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  // A put without its named value argument.
  EXPECT_EQ(sheet->Invoke(kName, IID_NULL, 0, DISPATCH_PROPERTYPUT, &none, nullptr, nullptr, nullptr),
            DISP_E_PARAMNOTFOUND);
}

// The array is reversed relative to the caller: rgvarg[2] holds 1, rgvarg[1] the missing marker
// and rgvarg[0] "c", so Join sees 1, missing, "c" and gives "1-c".
TEST_F(Dispatch, ArgumentsArriveLastFirstInDispParams) {
  // Written by hand as a caller does: rgvarg[0] is the last argument.
  VARIANT args[3] = {plat::MakeVariantBstr("c"), plat::MissingArgument(), plat::MakeVariantI4(1)};
  DISPPARAMS params{args, nullptr, 3, 0};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(sheet->Invoke(kJoin, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(plat::BstrToUtf8(result.bstrVal), "1-c");
  VariantClear(&result);
  // Only args[0] holds an allocated BSTR, so it is the only one cleared.
  VariantClear(&args[0]);

  // The driver takes them in the caller's order.
  COleDispatchDriver driver(sheet, FALSE);
  std::string joined;
  driver.InvokeHelper(kJoin, DISPATCH_METHOD, VT_BSTR, &joined,
                      {plat::MakeVariantI4(1), plat::MissingArgument(), plat::MakeVariantR8(2.5)});
  EXPECT_EQ(joined, "1-2.5");
}

// Getting the property as VT_VARIANT returns the raw variant unconverted, so its type is still
// VT_BSTR.
TEST_F(Dispatch, DriverGetsAndPutsProperties) {
  COleDispatchDriver driver(sheet, FALSE);
  VARIANT value = plat::MakeVariantBstr("Summary");
  driver.SetProperty(kName, value);
  VariantClear(&value);
  std::string name;
  driver.GetProperty(kName, VT_BSTR, &name);
  EXPECT_EQ(name, "Summary");
  VARIANT raw;
  VariantInit(&raw);
  driver.GetProperty(kName, VT_VARIANT, &raw);
  EXPECT_EQ(raw.vt, VT_BSTR);
  VariantClear(&raw);
}

// The server's thrown error arrives with its fields intact. An unknown id surfaces as a
// COleException whose code Process returns. A result "x" that cannot become VT_I4 throws. A driver
// with no object throws as well.
TEST_F(Dispatch, DriverThrowsTheDispatchExceptionWithTheServersDescription) {
  COleDispatchDriver driver(sheet, FALSE);
  try {
    driver.InvokeHelper(kFail, DISPATCH_METHOD, VT_EMPTY, nullptr);
    FAIL() << "no exception";
  } catch (const COleDispatchException& e) {
    EXPECT_EQ(e.m_strDescription, "Unable to get the Range property");
    EXPECT_EQ(e.m_strSource, "Microsoft Excel");
    EXPECT_EQ(e.m_scError, E_FAIL);
  }
  try {
    driver.InvokeHelper(99, DISPATCH_METHOD, VT_EMPTY, nullptr);
    FAIL() << "no exception";
  } catch (const COleException& e) {
    EXPECT_EQ(e.m_sc, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(COleException::Process(&e), DISP_E_MEMBERNOTFOUND);
  }
  // A result that does not convert to the type asked for.
  LONG number = 0;
  VARIANT text = plat::MakeVariantBstr("x");
  EXPECT_THROW(driver.InvokeHelper(kJoin, DISPATCH_METHOD, VT_I4, &number, {text}), COleException);
  VariantClear(&text);
  COleDispatchDriver empty;
  EXPECT_THROW(empty.InvokeHelper(kJoin, DISPATCH_METHOD, VT_EMPTY, nullptr), COleException);
}

// out refers to message by VT_BYREF. The handler writes through that reference, so after the call
// message holds the new text, which the test frees.
TEST_F(Dispatch, OutTextArgumentIsWrittenThroughItsReference) {
  COleDispatchDriver driver(sheet, FALSE);
  BSTR message = plat::AllocBstr(std::string_view("old"));
  VARIANT out;
  VariantInit(&out);
  out.vt = VT_BSTR | VT_BYREF;
  out.pbstrVal = &message;
  VARIANT path = plat::MakeVariantBstr("ds*{x}");
  LONG opened = -1;
  driver.InvokeHelper(kOpen, DISPATCH_METHOD, VT_I4, &opened, {path, plat::MakeVariantI4(0), out});
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(plat::BstrToUtf8(message), "Invalid workbook GUID: x.");
  SysFreeString(message);
  VariantClear(&path);
}

// The AddRef brings the count to 2, and first takes that reference. The copy adds one (3).
// Detaching hands over the pointer without a release (still 3). Reattaching and ReleaseDispatch
// give 2. When first leaves scope the count is back to 1 for TearDown.
TEST_F(Dispatch, DriverReferencesFollowAttachDetachAndCopies) {
  sheet->AddRef();
  {
    COleDispatchDriver first(sheet);  // takes that reference
    COleDispatchDriver second = first;
    EXPECT_EQ(sheet->RefCount(), 3u);
    IDispatch* detached = second.DetachDispatch();
    EXPECT_EQ(second.m_lpDispatch, nullptr);
    EXPECT_EQ(sheet->RefCount(), 3u);
    second.AttachDispatch(detached);
    second.ReleaseDispatch();
    EXPECT_EQ(sheet->RefCount(), 2u);
  }
  EXPECT_EQ(sheet->RefCount(), 1u);
}

// A class with one shared table and a tear-off whose DISPID 1 is another
// member than the object's own DISPID 1.
class Addin final : public plat::DispatchObject {
 public:
  Addin() : DispatchObject(Table()) {}
  std::vector<std::string> calls;

 private:
  // One static table serves every Addin. It maps DISPID 1 to Press and sets up a tear-off for
  // kExtensibility, which answers from LifeCycle's table, where DISPID 1 is OnConnection.
  static const plat::DispatchTable& Table() {
    static const plat::DispatchTable table = [] {
      plat::DispatchTable t("Addin");
      t.Add(1, "Press", DISPATCH_METHOD, Record("Press"));
      t.TearOff(kExtensibility, LifeCycle());
      return t;
    }();
    return table;
  }
  static const plat::DispatchTable& LifeCycle() {
    static const plat::DispatchTable table = [] {
      plat::DispatchTable t("_IDTExtensibility2");
      t.Add(1, "OnConnection", DISPATCH_METHOD, Record("OnConnection"));
      return t;
    }();
    return table;
  }
  // The handler appends its name to the object's calls, so tests can see which member ran and in
  // what order.
  static plat::MemberHandler Record(const char* what) {
    return [what](plat::DispatchObject& self, plat::DispatchCall&) {
      static_cast<Addin&>(self).calls.push_back(what);
      return S_OK;
    };
  }
};

// Both objects return the same table, and its class name is the one given when the table was
// built.
TEST(DispatchTables, ObjectsOfAClassShareOneTable) {
  auto* first = new Addin;
  auto* second = new Addin;
  EXPECT_EQ(&first->Members(), &second->Members());
  EXPECT_EQ(first->Members().className(), "Addin");
  first->Release();
  second->Release();
}

// The tear-off is a different pointer from the object, and DISPID 1 runs OnConnection there but
// Press on the object. Names resolve only in the table they belong to. IUnknown is the same
// through either pointer, and IDispatch through the tear-off is the object's own. Once addin's own
// reference is released, the tear-off's hold keeps the count at 1 and the object usable.
TEST(DispatchTables, ATearOffAnswersItsOwnTableAndLeavesIdentityToItsOwner) {
  auto* addin = new Addin;
  IDispatch* lifeCycle = nullptr;
  ASSERT_EQ(addin->QueryInterface(kExtensibility, reinterpret_cast<void**>(&lifeCycle)), S_OK);
  EXPECT_NE(lifeCycle, static_cast<IDispatch*>(addin));
  COleDispatchDriver(lifeCycle, FALSE).InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr);
  COleDispatchDriver(addin, FALSE).InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr);
  EXPECT_EQ(addin->calls, (std::vector<std::string>{"OnConnection", "Press"}));

  OLECHAR name[] = u"onconnection";
  LPOLESTR names[] = {name};
  DISPID id = 0;
  EXPECT_EQ(lifeCycle->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(addin->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);

  IUnknown* viaTearOff = nullptr;
  IUnknown* viaObject = nullptr;
  ASSERT_EQ(lifeCycle->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&viaTearOff)), S_OK);
  ASSERT_EQ(addin->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&viaObject)), S_OK);
  EXPECT_EQ(viaTearOff, viaObject);
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(lifeCycle->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  EXPECT_EQ(dispatch, static_cast<IDispatch*>(addin));  // the object's own IDispatch
  dispatch->Release();
  viaTearOff->Release();
  viaObject->Release();

  addin->Release();  // the tear-off keeps its owner
  EXPECT_EQ(addin->RefCount(), 1u);
  COleDispatchDriver(lifeCycle, FALSE).InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr);
  EXPECT_EQ(addin->calls.size(), 3u);
  lifeCycle->Release();
}

// A known code gets its system message, and an unknown one is formatted as "Unknown error"
// followed by the code in hexadecimal. _com_issue_error throws _com_error. Process maps an
// exception that is not a COM one to E_UNEXPECTED.
TEST(ComErrors, MessagesComeFromTheSystemsTexts) {
  EXPECT_STREQ(_com_error(DISP_E_MEMBERNOTFOUND).ErrorMessage(), "Member not found.");
  EXPECT_STREQ(_com_error(static_cast<HRESULT>(0x80041234u)).ErrorMessage(), "Unknown error 0x80041234");
  EXPECT_THROW(_com_issue_error(E_FAIL), _com_error);
  std::runtime_error other("x");
  EXPECT_EQ(COleException::Process(&other), E_UNEXPECTED);
}

}  // namespace
