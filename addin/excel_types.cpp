/*
 * Implements the wrappers' calls that do more than read one property: typed getters, Address,
 * Item, Find, Range, built-in dialogs, and the conversion of a caught driver exception into a code
 * and a message. Each getter starts from a zero or empty value and fills it through the driver, so
 * a failed call throws rather than returning that value. Returned objects are wrapped at once, so
 * each wrapper holds the reference the call handed back.
 */
#include "addin/excel_types.h"

#include "platform/core/textconv.h"
#include "platform/excel/excel_dispid.h"

IDispatch* CExcelObject::GetObject(DISPID id, std::initializer_list<VARIANT> args) {
  IDispatch* object = nullptr;
  // Both flags let Excel take the member as a property or as a method with arguments, as Item and
  // Areas with an index need.
  InvokeHelper(id, DISPATCH_PROPERTYGET | DISPATCH_METHOD, VT_DISPATCH, &object, args);
  return object;
}

std::string CExcelObject::GetText(DISPID id) {
  std::string text;
  GetProperty(id, VT_BSTR, &text);
  return text;
}

long CExcelObject::GetLong(DISPID id) {
  LONG value = 0;
  GetProperty(id, VT_I4, &value);
  return value;
}

double CExcelObject::GetDouble(DISPID id) {
  double value = 0;
  GetProperty(id, VT_R8, &value);
  return value;
}

bool CExcelObject::GetBool(DISPID id) {
  BOOL value = FALSE;
  GetProperty(id, VT_BOOL, &value);
  // Any nonzero value counts as true.
  return value != FALSE;
}

std::string CRange::GetAddress(bool absolute) {
  std::string text;
  const VARIANT style = plat::MakeVariantI4(xlA1);
  if (absolute) {
    const VARIANT yes = plat::MakeVariantBool(true);
    InvokeHelper(excel_dispid::kAddress, DISPATCH_PROPERTYGET, VT_BSTR, &text, {yes, yes, style});
  } else {
    const VARIANT missing = plat::MissingArgument();
    InvokeHelper(excel_dispid::kAddress, DISPATCH_PROPERTYGET, VT_BSTR, &text, {missing, missing, style});
  }
  return text;
}

CRange CRange::GetItem(long row, long column) {
  return CRange(GetObject(excel_dispid::kItem, {plat::MakeVariantI4(row), plat::MakeVariantI4(column)}));
}

std::u16string CRange::GetText16() {
  CVariantHolder text;
  InvokeHelper(excel_dispid::kText, DISPATCH_PROPERTYGET, VT_VARIANT, &text.value);
  // Any result other than a non-null BSTR gives an empty string.
  if (text.value.vt != VT_BSTR || !text.value.bstrVal) return {};
  return std::u16string(text.value.bstrVal);
}

VARTYPE CRange::GetValueType() {
  CVariantHolder value;
  InvokeHelper(excel_dispid::kValue, DISPATCH_PROPERTYGET, VT_VARIANT, &value.value);
  // Only the type is kept; the holder clears the value on return.
  return value.value.vt;
}

std::string CRange::GetCommentText() {
  IDispatch* comment = nullptr;
  GetProperty(excel_dispid::kComment, VT_DISPATCH, &comment);
  // A cell without a comment gives a null object, so the text is empty and no call is made on
  // null.
  if (!comment) return {};
  CExcelObject holder(comment);
  std::string text;
  holder.InvokeHelper(excel_dispid::kCommentText, DISPATCH_METHOD, VT_BSTR, &text);
  return text;
}

std::string CRange::GetDefinedName() {
  IDispatch* name = nullptr;
  GetProperty(excel_dispid::kName, VT_DISPATCH, &name);
  // A missing name throws COleException, the same type the driver throws, so one handler covers
  // both.
  if (!name) throw COleException(E_FAIL);
  CExcelObject holder(name);
  std::string text;
  holder.GetProperty(excel_dispid::kName, VT_BSTR, &text);
  return text;
}

CRange CRange::FindLast(long searchOrder) {
  CVariantHolder what(plat::MakeVariantBstr("*"));
  const VARIANT missing = plat::MissingArgument();
  IDispatch* found = nullptr;
  // Searching "*" backwards from the omitted After, by rows or by columns, finds the last nonempty
  // cell in that order; no match gives a null range.
  InvokeHelper(excel_dispid::kFind, DISPATCH_METHOD, VT_DISPATCH, &found,
               {what.value, missing, missing, missing, plat::MakeVariantI4(searchOrder),
                plat::MakeVariantI4(xlPrevious)});
  return CRange(found);
}

CRange CWorksheet::GetRange(const std::string& address) {
  CVariantHolder text(plat::MakeVariantBstr(address));
  return CRange(GetObject(excel_dispid::kRange, {text.value}));
}

CRange CWorksheet::GetRange(CRange& first, CRange& last) {
  CVariantHolder from(plat::MakeVariantDispatch(first.m_lpDispatch));
  CVariantHolder to(plat::MakeVariantDispatch(last.m_lpDispatch));
  return CRange(GetObject(excel_dispid::kRange, {from.value, to.value}));
}

bool CApplication::ShowBuiltinDialog(long number) {
  CExcelObject dialogs(GetObject(excel_dispid::kDialogs));
  IDispatch* dialog = nullptr;
  // Dialogs.Item(number), then Show with no arguments; Show is false when the user cancels.
  dialogs.InvokeHelper(excel_dispid::kItem, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, &dialog,
                       {plat::MakeVariantI4(number)});
  CExcelObject holder(dialog);
  BOOL confirmed = FALSE;
  holder.InvokeHelper(excel_dispid::kShow, DISPATCH_METHOD, VT_BOOL, &confirmed);
  return confirmed != FALSE;
}

std::optional<AutomationFailure> AutomationFailureInFlight() {
  try {
    // Rethrows the exception being handled, so this must run inside a catch block; outside one,
    // throw; calls std::terminate.
    throw;
  } catch (const COleDispatchException& error) {
    // A dispatch exception with a zero scode is reported as DISP_E_EXCEPTION, so its code is never
    // 0.
    return AutomationFailure{error.m_scError != 0 ? error.m_scError : DISP_E_EXCEPTION, error.m_strDescription};
  } catch (const COleException& error) {
    return AutomationFailure{error.m_sc, error.what()};
  } catch (...) {
    return std::nullopt;
  }
}
