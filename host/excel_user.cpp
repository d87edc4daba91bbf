/*
 * Drives the running Excel through automation as a user would. Each public action goes through
 * AsUser, which finds Excel by its class id, passes its dispatch driver to a lambda, and turns any
 * failure into a HostError prefixed with what was acted on. The lambdas walk Excel's object tree:
 * Child reads object properties, and Call reaches indexed items such as a sheet or a range. Text
 * arguments are wrapped in a Bstr that clears its VARIANT when it leaves scope. Open starts Excel
 * when none is found; every other action fails with "no Excel is running" unless one is.
 */
#include "host/excel_user.h"

#include <cstdio>

#include "host/host_error.h"
#include "host/number_text.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/running_objects.h"
#include "platform/com/variant.h"
#include "platform/excel/excel_application.h"
#include "platform/excel/ribbon.h"

namespace gridora::host {
namespace {

// Throws when no Excel is registered as running; otherwise the returned pointer is wrapped as the
// application's dispatch driver.
COleDispatchDriver RunningExcel() {
  IUnknown* running = nullptr;
  if (GetActiveObject(CLSID_ExcelApplication, nullptr, &running) != S_OK || !running)
    throw HostError("no Excel is running");
  return COleDispatchDriver(static_cast<IDispatch*>(running));
}

// A null dispatch result means Excel lacks that object, for example with no book open, and is
// reported as "Excel has no <what>".
COleDispatchDriver Child(COleDispatchDriver& parent, DISPID id, const char* what) {
  IDispatch* child = nullptr;
  parent.GetProperty(id, VT_DISPATCH, &child);
  if (!child) throw HostError(std::string("Excel has no ") + what);
  return COleDispatchDriver(child);
}

// Asked as both method and property get, since Excel reaches Item and Range either way, with the
// one argument given.
COleDispatchDriver Call(COleDispatchDriver& parent, DISPID id, const VARIANT& argument) {
  IDispatch* result = nullptr;
  parent.InvokeHelper(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, &result, {argument});
  return COleDispatchDriver(result);
}

// Runs an action on the running Excel; an automation failure becomes a
// HostError that starts with `what`.
template <typename Action>
void AsUser(const std::string& what, Action action) {
  // HostError is caught first so its own text is kept; other std::exception failures from the
  // dispatch layer get the same prefix. For example, SelectRange("B2") with no active sheet yields
  // "range 'B2': Excel has no active sheet".
  try {
    COleDispatchDriver app = RunningExcel();
    action(app);
  } catch (const HostError& error) {
    throw HostError(what + ": " + error.what());
  } catch (const std::exception& error) {
    throw HostError(what + ": " + error.what());
  }
}

// Owns a VARIANT string made from UTF-8 text. Copying is deleted so the string is cleared exactly
// once.
class Bstr {
 public:
  explicit Bstr(const std::string& text) : value_(plat::MakeVariantBstr(text)) {}
  ~Bstr() { VariantClear(&value_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  const VARIANT& get() const { return value_; }

 private:
  VARIANT value_;
};

std::string TextOf(COleDispatchDriver& object, DISPID id) {
  VARIANT value;
  VariantInit(&value);
  object.GetProperty(id, VT_VARIANT, &value);
  // A property that is not a string reads as empty text rather than failing.
  std::string text = value.vt == VT_BSTR ? plat::BstrToUtf8(value.bstrVal) : std::string();
  VariantClear(&value);
  return text;
}

// Searches the ribbons of all add-ins, tab by tab, group by group. The first button whose label or
// id matches wins, and its id is returned, because pressing takes an id.
std::string FindRibbonButtonId(IDispatch* app, const std::string& button) {
  for (const plat::AddinRibbon& ribbon : plat::RibbonOf(app))
    for (const plat::RibbonTab& tab : ribbon.ui.tabs)
      for (const plat::RibbonGroup& group : tab.groups)
        for (const plat::RibbonButton& candidate : group.buttons)
          if (candidate.label == button || candidate.id == button) return candidate.id;
  throw HostError("no add-in has this button");
}

}  // namespace

void ExcelUser::Open(const std::string& windowsPath) {
  // With no Excel running, opening a book starts one, as a double click would.
  IUnknown* running = nullptr;
  // Only Excel's presence matters here, so a found reference is released at once. If LaunchExcel
  // returns null, AsUser then fails with "no Excel is running" prefixed with the path.
  if (GetActiveObject(CLSID_ExcelApplication, nullptr, &running) == S_OK && running) running->Release();
  else if (IDispatch* launched = plat::LaunchExcel()) launched->Release();
  AsUser(windowsPath, [&](COleDispatchDriver& app) {
    COleDispatchDriver books = Child(app, excel_dispid::kWorkbooks, "workbooks");
    const Bstr path(windowsPath);
    books.InvokeHelper(excel_dispid::kOpen, DISPATCH_METHOD, VT_EMPTY, nullptr, {path.get()});
  });
}

void ExcelUser::ActivateSheet(const std::string& name) {
  AsUser("sheet '" + name + "'", [&](COleDispatchDriver& app) {
    COleDispatchDriver book = Child(app, excel_dispid::kActiveWorkbook, "open workbook");
    COleDispatchDriver sheets = Child(book, excel_dispid::kWorksheets, "worksheets");
    const Bstr key(name);
    // Item with a text key picks the worksheet by its name.
    COleDispatchDriver sheet = Call(sheets, excel_dispid::kItem, key.get());
    sheet.InvokeHelper(excel_dispid::kActivate, DISPATCH_METHOD, VT_EMPTY, nullptr);
  });
}

void ExcelUser::SelectRange(const std::string& reference) {
  AsUser("range '" + reference + "'", [&](COleDispatchDriver& app) {
    COleDispatchDriver sheet = Child(app, excel_dispid::kActiveSheet, "active sheet");
    const Bstr address(reference);
    COleDispatchDriver range = Call(sheet, excel_dispid::kRange, address.get());
    range.InvokeHelper(excel_dispid::kSelect, DISPATCH_METHOD, VT_EMPTY, nullptr);
  });
}

void ExcelUser::SetCell(const std::string& cell, const std::string& value) {
  AsUser("cell '" + cell + "'", [&](COleDispatchDriver& app) {
    COleDispatchDriver sheet = Child(app, excel_dispid::kActiveSheet, "active sheet");
    const Bstr address(cell);
    COleDispatchDriver range = Call(sheet, excel_dispid::kRange, address.get());
    double number = 0;
    // Text that reads as a number, such as "3.5", is stored as a double so Excel holds a number.
    // Text like "3.5 m" is stored as a string.
    if (ParseNumber(value, number)) {
      range.SetProperty(excel_dispid::kValue, plat::MakeVariantR8(number));
      return;
    }
    const Bstr text(value);
    range.SetProperty(excel_dispid::kValue, text.get());
  });
}

void ExcelUser::Save() {
  AsUser("save", [&](COleDispatchDriver& app) {
    COleDispatchDriver book = Child(app, excel_dispid::kActiveWorkbook, "open workbook");
    std::string folder;
    book.GetProperty(excel_dispid::kPath, VT_BSTR, &folder);
    // A book never saved has an empty Path, so a plain Save applies only when Path is set.
    if (!folder.empty()) {
      book.InvokeHelper(excel_dispid::kSave, DISPATCH_METHOD, VT_EMPTY, nullptr);
      return;
    }
    // A book never saved: Excel asks where, in its Save As dialog.
    COleDispatchDriver dialogs = Child(app, excel_dispid::kDialogs, "dialogs");
    // Shows Excel's own Save As dialog, so the user picks the file or cancels.
    COleDispatchDriver saveAs = Call(dialogs, excel_dispid::kItem, plat::MakeVariantI4(xlDialogSaveWorkbook));
    BOOL saved = FALSE;
    saveAs.InvokeHelper(excel_dispid::kShow, DISPATCH_METHOD, VT_BOOL, &saved);
  });
}

void ExcelUser::Press(const std::string& button) {
  AsUser("button '" + button + "'", [&](COleDispatchDriver& app) {
    const std::string id = FindRibbonButtonId(app.m_lpDispatch, button);
    const HRESULT result = plat::PressRibbonButton(app.m_lpDispatch, id);
    if (FAILED(result)) {
      char code[16];
      // A failed HRESULT is shown as eight hex digits, for example 0x80004005.
      std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
      throw HostError(std::string("pressing it failed (") + code + ")");
    }
  });
}

std::vector<SheetContent> ExcelUser::WorksheetContents() {
  std::vector<SheetContent> contents;
  AsUser("worksheets", [&](COleDispatchDriver& app) {
    // The active sheet's name is read first; each sheet is then marked active by comparing names.
    COleDispatchDriver active = Child(app, excel_dispid::kActiveSheet, "active sheet");
    const std::string activeName = TextOf(active, excel_dispid::kName);
    COleDispatchDriver book = Child(app, excel_dispid::kActiveWorkbook, "open workbook");
    COleDispatchDriver sheets = Child(book, excel_dispid::kWorksheets, "worksheets");
    LONG count = 0;
    sheets.GetProperty(excel_dispid::kCount, VT_I4, &count);
    // Excel's collections count from 1, so items run from 1 to Count inclusive.
    for (LONG i = 1; i <= count; ++i) {
      COleDispatchDriver sheet = Call(sheets, excel_dispid::kItem, plat::MakeVariantI4(i));
      COleDispatchDriver used = Child(sheet, excel_dispid::kUsedRange, "used range");
      SheetContent content{TextOf(sheet, excel_dispid::kName), false, false};
      content.active = content.name == activeName;
      // An empty sheet's used range is A1 alone, holding nothing.
      content.hasCells = TextOf(used, excel_dispid::kAddress) != "$A$1" || !TextOf(used, excel_dispid::kText).empty();
      contents.push_back(std::move(content));
    }
  });
  return contents;
}

}  // namespace gridora::host
