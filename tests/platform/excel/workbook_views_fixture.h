#pragma once
// An Excel with the sample workbook written to C:\ and helpers that walk its
// object model by DISPID.
#include <fstream>
#include <string>
#include <vector>

#include "platform/com/variant.h"
#include "tests/platform/excel/sample_workbook.h"
#include "tests/support/excel_fixture.h"

namespace gridora::testing {

// A text argument, freed at the end of the full expression that made it.
class TextArg {
 public:
  explicit TextArg(const std::string& text) : value_(plat::MakeVariantBstr(text)) {}
  ~TextArg() { VariantClear(&value_); }
  TextArg(const TextArg&) = delete;
  TextArg& operator=(const TextArg&) = delete;
  operator const VARIANT&() const { return value_; }  // NOLINT: passed where a VARIANT is

 private:
  VARIANT value_;
};

class WorkbookViewsTest : public ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    WriteFile("sample.xlsx", SampleWorkbook());
    ASSERT_TRUE(app_.CreateDispatch(kExcelApplicationProgId));
  }

  void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(DriveC() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  COleDispatchDriver Books() { return Child(app_, excel_dispid::kWorkbooks); }

  COleDispatchDriver Open(const std::string& path, bool readOnly = false) {
    COleDispatchDriver books = Books();
    IDispatch* book = nullptr;
    books.InvokeHelper(excel_dispid::kOpen, DISPATCH_METHOD, VT_DISPATCH, &book,
                       {TextArg(path), plat::MissingArgument(), plat::MakeVariantBool(readOnly)});
    return COleDispatchDriver(book);
  }

  COleDispatchDriver SampleSheet() {
    COleDispatchDriver book = Open("C:\\sample.xlsx");
    COleDispatchDriver sheets = Child(book, excel_dispid::kWorksheets);
    return Item(sheets, TextArg(kSampleSheet));
  }

  static COleDispatchDriver RangeOf(COleDispatchDriver& sheet, const std::string& text) {
    IDispatch* range = nullptr;
    sheet.InvokeHelper(excel_dispid::kRange, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, &range,
                       {TextArg(text)});
    return COleDispatchDriver(range);
  }

  static std::string Text(COleDispatchDriver& object, DISPID id) {
    std::string text;
    object.GetProperty(id, VT_BSTR, &text);
    return text;
  }
  static LONG Long(COleDispatchDriver& object, DISPID id) {
    LONG value = 0;
    object.GetProperty(id, VT_I4, &value);
    return value;
  }
  static double Double(COleDispatchDriver& object, DISPID id) {
    double value = 0;
    object.GetProperty(id, VT_R8, &value);
    return value;
  }
  static bool Bool(COleDispatchDriver& object, DISPID id) {
    BOOL value = FALSE;
    object.GetProperty(id, VT_BOOL, &value);
    return value != FALSE;
  }
  // The raw result of a property get (the caller clears it).
  static VARIANT Raw(COleDispatchDriver& object, DISPID id) {
    VARIANT value;
    VariantInit(&value);
    object.GetProperty(id, VT_VARIANT, &value);
    return value;
  }
  // The code and text a failing call raises; S_OK when it did not fail.
  template <class Call>
  static std::pair<SCODE, std::string> Failure(Call call) {
    try {
      call();
    } catch (const COleDispatchException& e) {
      return {e.m_scError, e.m_strDescription};
    } catch (const COleException& e) {
      return {e.m_sc, ""};
    }
    return {S_OK, ""};
  }

  COleDispatchDriver app_;
};

}  // namespace gridora::testing
