// A sheet view: a Worksheet, or a chart sheet (which answers no _Worksheet
// and has no cells), and a worksheet's PageSetup.
#include <algorithm>
#include <cctype>

#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/excel/excel_books.h"
#include "platform/excel/excel_errors.h"
#include "platform/excel/excel_object.h"
#include "platform/excel/excel_range.h"
#include "platform/excel/excel_session.h"
#include "platform/excel/excel_shapes.h"
#include "platform/excel/formula_dispatch.h"

namespace plat {
namespace {

// xlSheetVisibility values as Visible reports them; a put also accepts 1 as visible.
constexpr LONG xlSheetVisible = -1;
constexpr LONG xlSheetHidden = 0;
constexpr LONG xlSheetVeryHidden = 2;

// Drops the sheet names of a reference list: "'A b'!$A$1:$B$2,'A b'!$D$4"
// gives "$A$1:$B$2,$D$4".
std::string WithoutSheetNames(const std::string& formula) {
  std::string out;
  std::size_t start = 0;
  // Using <= lets the last part after the final comma be taken; an empty formula yields one empty
  // part and gives "".
  while (start <= formula.size()) {
    std::size_t end = formula.find(',', start);
    if (end == std::string::npos) end = formula.size();
    const std::string part = formula.substr(start, end - start);
    // rfind takes the last '!', so everything up to it, the quoted sheet name included, is
    // dropped; a part without '!' is kept whole.
    const auto bang = part.rfind('!');
    if (!out.empty()) out += ',';
    out += bang == std::string::npos ? part : part.substr(bang + 1);
    // Past the last part, end + 1 exceeds the size and ends the loop.
    start = end + 1;
  }
  return out;
}

// A sheet name as references write it: quoted (inner quotes doubled) unless
// it is letters, digits and underscores not starting with a digit.
std::string QuotedSheetName(const std::string& name) {
  // "Sheet1" and "Data_2" are written bare, while "1Q", "A b" and the empty name are quoted;
  // "It's" becomes 'It''s'.
  const bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name.front())) &&
                     std::all_of(name.begin(), name.end(), [](char c) {
                       return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
                     });
  if (plain) return name;
  std::string quoted = "'";
  for (const char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

class PageSetupView final : public ExcelObject {
 public:
  PageSetupView(std::shared_ptr<ExcelSession> session, SheetPlace place)
      : ExcelObject(Table(), std::move(session)), place_(std::move(place)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("PageSetup");
      t.Add(excel_dispid::kPrintArea, "PrintArea", kGetPut, Method(&PageSetupView::PrintArea));
      t.Add(excel_dispid::kPrintGridlines, "PrintGridlines", kGetPut, Method(&PageSetupView::PrintGridlines));
      return t;
    }();
    return table;
  }

  HRESULT PrintArea(DispatchCall& call) {
    if (call.IsPut()) return PutPrintArea(call);
    // The print area is the sheet's defined name of that kind; with none set the get returns an
    // empty string.
    const xl::DefinedName* area = place_.book->model->PrintArea(place_.sheet);
    return ReturnText(call, area ? WithoutSheetNames(area->formula) : std::string());
  }

  // A reference text (areas or a name of the sheet) sets the print area as
  // absolute references on this sheet; "" or False removes it.
  HRESULT PutPrintArea(DispatchCall& call) {
    const VARIANT& put = *call.PutValue();
    std::vector<xl::DefinedName>& names = place_.book->model->names;
    // Only False or an empty string removes the area; any other value that is not text leaves
    // areas empty and raises.
    const bool remove = (put.vt == VT_BOOL && put.boolVal == VARIANT_FALSE) ||
                        (put.vt == VT_BSTR && SysStringLen(put.bstrVal) == 0);
    std::string formula;
    if (!remove) {
      // AreasOfText resolves the text against this sheet, as areas or a name of it; text that
      // resolves to nothing raises.
      const auto areas =
          put.vt == VT_BSTR ? AreasOfText(place_, BstrToUtf8(put.bstrVal)) : std::vector<xl::CellRange>{};
      if (areas.empty()) RaiseExcelError(Members().className(), "PrintArea", ExcelCallKind::Put);
      for (const xl::CellRange& area : areas)
        formula += (formula.empty() ? "" : ",") + QuotedSheetName(place_.Sheet().name) + "!" + AbsoluteAddress(area);
    }
    // Any earlier print-area name of this sheet is removed, whether the put sets or removes, so at
    // most one remains per sheet.
    std::erase_if(names, [this](const xl::DefinedName& name) {
      return name.sheet == place_.sheet && name.name == xl::kPrintAreaName;
    });
    if (!remove) names.push_back({xl::kPrintAreaName, formula, place_.sheet, false});
    // The model is marked as having changed print areas and savedPut is cleared, leaving Saved to
    // the book's own state.
    place_.book->model->printAreasChanged = true;
    place_.book->savedPut.reset();
    return S_OK;
  }
  HRESULT PrintGridlines(DispatchCall& call) { return BoolProperty(call, place_.Sheet().print.gridLines); }

  SheetPlace place_;
};

class SheetView final : public ExcelObject {
 public:
  // The sheet's kind picks the table once, at construction: a chart sheet gets only Name, Visible
  // and Activate, and no _Worksheet interface.
  SheetView(std::shared_ptr<ExcelSession> session, SheetPlace place)
      : ExcelObject(place.Sheet().kind == xl::SheetKind::Worksheet ? WorksheetTable() : ChartTable(),
                    std::move(session)),
        place_(std::move(place)) {}

 private:
  static void AddCommon(DispatchTable& t) {
    t.Add(excel_dispid::kName, "Name", DISPATCH_PROPERTYGET, Method(&SheetView::Name));
    t.Add(excel_dispid::kVisible, "Visible", kGetPut, Method(&SheetView::Visible));
    t.Add(excel_dispid::kActivate, "Activate", DISPATCH_METHOD, Method(&SheetView::Activate));
  }
  static const DispatchTable& WorksheetTable() {
    static const DispatchTable table = [] {
      DispatchTable t("Worksheet");
      t.Answer(IID__Worksheet);
      AddCommon(t);
      t.Add(excel_dispid::kRange, "Range", DISPATCH_METHOD | DISPATCH_PROPERTYGET, Method(&SheetView::Range));
      t.Add(excel_dispid::kCells, "Cells", DISPATCH_PROPERTYGET, Method(&SheetView::Cells));
      t.Add(excel_dispid::kUsedRange, "UsedRange", DISPATCH_PROPERTYGET, Method(&SheetView::UsedRange));
      t.Add(excel_dispid::kPageSetup, "PageSetup", DISPATCH_PROPERTYGET, Method(&SheetView::PageSetup));
      t.Add(excel_dispid::kShapes, "Shapes", DISPATCH_PROPERTYGET, Method(&SheetView::Shapes));
      t.Add(excel_dispid::kEvaluate, "Evaluate", DISPATCH_METHOD | DISPATCH_PROPERTYGET, Method(&SheetView::Evaluate));
      return t;
    }();
    return table;
  }
  static const DispatchTable& ChartTable() {
    static const DispatchTable table = [] {
      DispatchTable t("Chart");
      AddCommon(t);
      return t;
    }();
    return table;
  }

  HRESULT Name(DispatchCall& call) { return ReturnText(call, place_.Sheet().name); }

  HRESULT Visible(DispatchCall& call) {
    xl::Sheet& sheet = place_.Sheet();
    if (!call.IsPut()) {
      // SheetState maps to xlSheetVisibility: Visible to -1, Hidden to 0, and every other state to
      // 2.
      const LONG state = sheet.state == xl::SheetState::Visible  ? xlSheetVisible
                         : sheet.state == xl::SheetState::Hidden ? xlSheetHidden
                                                                 : xlSheetVeryHidden;
      call.Return(MakeVariantI4(state));
      return S_OK;
    }
    const auto value = PutDouble(call);
    if (!value) return DISP_E_TYPEMISMATCH;
    // The number is truncated toward zero: 2.7 becomes 2 and hides the sheet deeply, while -1.5
    // becomes -1 and shows it.
    const auto state = static_cast<LONG>(*value);
    if (state == xlSheetHidden) sheet.state = xl::SheetState::Hidden;
    else if (state == xlSheetVeryHidden) sheet.state = xl::SheetState::VeryHidden;
    else if (state == xlSheetVisible || state == 1) sheet.state = xl::SheetState::Visible;
    else RaiseExcelError(Members().className(), "Visible", ExcelCallKind::Put);
    return S_OK;
  }

  HRESULT Activate(DispatchCall&) {
    // Only a visible sheet can be activated; a hidden or very hidden one raises.
    if (place_.Sheet().state != xl::SheetState::Visible)
      RaiseExcelError(Members().className(), "Activate", ExcelCallKind::Method);
    // Both the book's active sheet and the session's active book are set, so activating a sheet of
    // another book also switches books.
    place_.book->model->activeSheet = place_.sheet;
    BooksOf(Session()).active = place_.book;
    return S_OK;
  }

  HRESULT Range(DispatchCall& call) { return SheetRangeMember(call, SharedSession(), place_); }

  HRESULT Cells(DispatchCall& call) {
    // Cells covers the whole sheet, from row 1, column 1 to the model's row and column limits.
    ReturnObject(call, NewRangeView(Session(), place_, {{{1, 1}, {xl::kMaxRows, xl::kMaxColumns}}}));
    return S_OK;
  }

  HRESULT UsedRange(DispatchCall& call) {
    // UsedRange is worked out from the sheet's contents each time it is read.
    ReturnObject(call, NewRangeView(Session(), place_, {UsedArea(place_.Sheet())}));
    return S_OK;
  }

  HRESULT Evaluate(DispatchCall& call) { return EvaluateMember(call, SharedSession(), place_); }

  HRESULT PageSetup(DispatchCall& call) {
    ReturnObject(call, new PageSetupView(SharedSession(), place_));
    return S_OK;
  }

  HRESULT Shapes(DispatchCall& call) {
    ReturnObject(call, NewShapesView(SharedSession(), place_));
    return S_OK;
  }

  SheetPlace place_;
};

}  // namespace

IDispatch* NewSheetView(std::shared_ptr<ExcelSession> session, std::shared_ptr<OpenBook> book, std::uint32_t sheet) {
  return new SheetView(std::move(session), SheetPlace{std::move(book), sheet});
}

}  // namespace plat
