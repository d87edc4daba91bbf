#pragma once
// Typed wrappers of the Excel members the add-in calls, over the class
// library's dispatch driver: each call goes by Excel's DISPID and throws the
// driver's COleDispatchException or COleException when it fails. Objects come
// back as wrappers holding one reference.
#include <optional>
#include <string>

#include "platform/com/dispatch_driver.h"
#include "platform/com/variant.h"
#include "platform/excel/excel_dispid.h"

// Excel's enumeration values the add-in uses.
inline constexpr long xlA1 = 1;
inline constexpr long xlByRows = 1;
inline constexpr long xlByColumns = 2;
inline constexpr long xlPrevious = 2;
inline constexpr long xlGeneral = 1;
inline constexpr long xlRight = -4152;
inline constexpr long xlLeft = -4131;
inline constexpr long xlUpward = -4171;
inline constexpr long xlDownward = -4170;

// A VARIANT that clears itself.
struct CVariantHolder {
  VARIANT value;
  CVariantHolder() { VariantInit(&value); }
  explicit CVariantHolder(VARIANT taken) : value(taken) {}
  CVariantHolder(const CVariantHolder&) = delete;
  CVariantHolder& operator=(const CVariantHolder&) = delete;
  ~CVariantHolder() { VariantClear(&value); }
};

class CExcelObject : public COleDispatchDriver {
 public:
  using COleDispatchDriver::COleDispatchDriver;
  bool IsNull() const { return m_lpDispatch == nullptr; }

 protected:
  IDispatch* GetObject(DISPID id, std::initializer_list<VARIANT> args = {});
  std::string GetText(DISPID id);
  long GetLong(DISPID id);
  double GetDouble(DISPID id);
  bool GetBool(DISPID id);
};

class CRange : public CExcelObject {
 public:
  using CExcelObject::CExcelObject;
  CRange GetRows() { return CRange(GetObject(excel_dispid::kRows)); }
  CRange GetColumns() { return CRange(GetObject(excel_dispid::kColumns)); }
  long GetCount() { return GetLong(excel_dispid::kCount); }
  long GetRow() { return GetLong(excel_dispid::kRow); }
  long GetColumn() { return GetLong(excel_dispid::kColumn); }
  // Address(RowAbsolute, ColumnAbsolute, ReferenceStyle); only the style is given
  // when `absolute` is false, so Excel's own defaults (absolute) apply.
  std::string GetAddress(bool absolute);
  CRange GetItem(long row, long column);
  double GetLeft() { return GetDouble(excel_dispid::kLeft); }
  double GetTop() { return GetDouble(excel_dispid::kTop); }
  double GetWidth() { return GetDouble(excel_dispid::kWidth); }
  double GetHeight() { return GetDouble(excel_dispid::kHeight); }
  CRange GetMergeArea() { return CRange(GetObject(excel_dispid::kMergeArea)); }
  std::u16string GetText16();
  // The VARIANT type of Value (read with its argument omitted).
  VARTYPE GetValueType();
  long GetOrientation() { return GetLong(excel_dispid::kOrientation); }
  long GetIndentLevel() { return GetLong(excel_dispid::kIndentLevel); }
  bool GetWrapText() { return GetBool(excel_dispid::kWrapText); }
  long GetHorizontalAlignment() { return GetLong(excel_dispid::kHorizontalAlignment); }
  long GetVerticalAlignment() { return GetLong(excel_dispid::kVerticalAlignment); }
  CExcelObject GetInterior() { return CExcelObject(GetObject(excel_dispid::kInterior)); }
  CExcelObject GetFont() { return CExcelObject(GetObject(excel_dispid::kFont)); }
  CExcelObject GetBorders() { return CExcelObject(GetObject(excel_dispid::kBorders)); }
  // The cell's comment text; empty without a comment.
  std::string GetCommentText();
  // The Name of the range's defined name (throws when it has none).
  std::string GetDefinedName();
  // Cells.Find(What "*", After omitted, ..., SearchOrder, SearchDirection).
  CRange FindLast(long searchOrder);
};

class CPageSetup : public CExcelObject {
 public:
  using CExcelObject::CExcelObject;
  std::string GetPrintArea() { return GetText(excel_dispid::kPrintArea); }
  bool GetPrintGridlines() { return GetBool(excel_dispid::kPrintGridlines); }
};

class CWorksheet : public CExcelObject {
 public:
  using CExcelObject::CExcelObject;
  std::string GetName() { return GetText(excel_dispid::kName); }
  CPageSetup GetPageSetup() { return CPageSetup(GetObject(excel_dispid::kPageSetup)); }
  CRange GetUsedRange() { return CRange(GetObject(excel_dispid::kUsedRange)); }
  CRange GetCells() { return CRange(GetObject(excel_dispid::kCells)); }
  CRange GetRange(const std::string& address);
  CRange GetRange(CRange& first, CRange& last);
};

class CWorkbook : public CExcelObject {
 public:
  using CExcelObject::CExcelObject;
  std::string GetName() { return GetText(excel_dispid::kName); }
  std::string GetPath() { return GetText(excel_dispid::kPath); }
  void Save() { InvokeHelper(excel_dispid::kSave, DISPATCH_METHOD, VT_EMPTY, nullptr); }
};

class CApplication : public CExcelObject {
 public:
  using CExcelObject::CExcelObject;
  std::string GetVersion() { return GetText(excel_dispid::kVersion); }
  CWorkbook GetActiveWorkbook() { return CWorkbook(GetObject(excel_dispid::kActiveWorkbook)); }
  CExcelObject GetActiveSheet() { return CExcelObject(GetObject(excel_dispid::kActiveSheet)); }
  CExcelObject GetSelection() { return CExcelObject(GetObject(excel_dispid::kSelection)); }
  // Dialogs(number).Show() with every argument omitted: whether the user confirmed.
  bool ShowBuiltinDialog(long number);
};

// An automation error the driver threw: its HRESULT and the message an
// error box shows.
struct AutomationFailure {
  HRESULT code;
  std::string message;
};
// Inside a catch block: the automation error being handled, or nothing for
// any other exception.
std::optional<AutomationFailure> AutomationFailureInFlight();
