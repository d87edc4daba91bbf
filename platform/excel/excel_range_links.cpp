// What a Range leads to besides its cells: its comment, the name referring
// to it, and the selection of its sheet.
#include <algorithm>

#include "platform/com/variant.h"
#include "platform/excel/excel_errors.h"
#include "platform/excel/excel_range_view.h"
#include "platform/excel/excel_session.h"

namespace plat {
namespace {

// Holds the comment's text; Text answers both as a method and as a property get.
class CommentView final : public ExcelObject {
 public:
  CommentView(std::shared_ptr<ExcelSession> session, std::string text)
      : ExcelObject(Table(), std::move(session)), text_(std::move(text)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Comment");
      t.Add(excel_dispid::kCommentText, "Text", DISPATCH_METHOD | DISPATCH_PROPERTYGET, Method(&CommentView::Text));
      return t;
    }();
    return table;
  }
  HRESULT Text(DispatchCall& call) { return ReturnText(call, text_); }

  std::string text_;
};

// Name is also the default member, so the object itself reads as its name.
class NameView final : public ExcelObject {
 public:
  NameView(std::shared_ptr<ExcelSession> session, std::string name, std::string refersTo)
      : ExcelObject(Table(), std::move(session)), name_(std::move(name)), refersTo_(std::move(refersTo)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Name");
      t.Add(excel_dispid::kName, "Name", DISPATCH_PROPERTYGET, Method(&NameView::Name));
      t.Add(excel_dispid::kDefault, "_Default", DISPATCH_PROPERTYGET, Method(&NameView::Name));
      t.Add(excel_dispid::kRefersTo, "RefersTo", DISPATCH_PROPERTYGET, Method(&NameView::RefersTo));
      return t;
    }();
    return table;
  }
  HRESULT Name(DispatchCall& call) { return ReturnText(call, name_); }
  // The stored formula has no leading "=", so "Sheet1!$A$1" is returned as "=Sheet1!$A$1".
  HRESULT RefersTo(DispatchCall& call) { return ReturnText(call, "=" + refersTo_); }

  std::string name_;
  std::string refersTo_;
};

// Makes the range's sheet and book the active ones.
void ActivateSheetOf(const RangeView& range) {
  const SheetPlace& place = range.Place();
  // A sheet that is not visible raises Range.Select's error before anything is changed.
  if (place.Sheet().state != xl::SheetState::Visible) RaiseExcelError("Range", "Select", ExcelCallKind::Method);
  place.book->model->activeSheet = place.sheet;
  BooksOf(range.Session()).active = place.book;
}

xl::Selection& SelectionOf(xl::Sheet& sheet) {
  // A sheet with no selection gets an empty one, so callers can always write into the front one.
  if (sheet.view.selections.empty()) sheet.view.selections.emplace_back();
  return sheet.view.selections.front();
}

}  // namespace

HRESULT RangeView::Comment(DispatchCall& call) {
  // Only the first area's top-left cell is looked up; without a comment a null object is returned.
  const xl::Comment* comment = Sheet().FindComment(First().first);
  ReturnObject(call, comment ? new CommentView(SharedSession(), comment->text.text) : nullptr);
  return S_OK;
}

// The defined name whose reference is exactly this range (the sheet's own
// names first); raises when there is none.
HRESULT RangeView::Name(DispatchCall& call) {
  const xl::DefinedName* found = nullptr;
  for (const xl::DefinedName& defined : Model().names) {
    // Names starting with "_xlnm." and names scoped to another sheet are skipped.
    if (defined.name.rfind("_xlnm.", 0) == 0 || (defined.sheet && *defined.sheet != Place().sheet)) continue;
    // Areas are compared in order, so the same cells listed in another order do not match.
    if (!std::ranges::equal(AreasOfText(Place(), defined.formula), Areas())) continue;
    // A sheet-scoped match replaces anything found, so the last such match wins; a book-level name
    // is kept only if it was the first match.
    if (!found || defined.sheet) found = &defined;
  }
  if (!found) RaiseExcelError("Range", "Name", ExcelCallKind::Get);
  ReturnObject(call, new NameView(SharedSession(), found->name, found->formula));
  return S_OK;
}

HRESULT RangeView::Select(DispatchCall&) {
  ActivateSheetOf(*this);
  xl::Selection& selection = SelectionOf(Sheet());
  // Every area becomes part of the selection, and the active cell is the first area's top-left.
  selection.ranges.assign(Areas().begin(), Areas().end());
  selection.activeCell = First().first;
  return S_OK;
}

// Within the selection only the active cell moves; elsewhere the range
// becomes the selection.
HRESULT RangeView::Activate(DispatchCall& call) {
  xl::Selection& selection = SelectionOf(Sheet());
  // The first area must lie wholly within a single selected area; spanning two does not count.
  for (const xl::CellRange& area : selection.ranges)
    if (area.Contains(First().first) && area.Contains(First().last)) {
      ActivateSheetOf(*this);
      selection.activeCell = First().first;
      return S_OK;
    }
  return Select(call);
}

// Null when no book is active or the active sheet is not a worksheet; activeCellOnly gives a
// one-cell range of the active cell.
IDispatch* NewSelectionView(const std::shared_ptr<ExcelSession>& session, bool activeCellOnly) {
  ExcelBookList& list = BooksOf(*session);
  if (!list.active) return nullptr;
  SheetPlace place{list.active, list.active->model->activeSheet};
  if (place.Sheet().kind != xl::SheetKind::Worksheet) return nullptr;
  xl::Selection& selection = SelectionOf(place.Sheet());
  if (activeCellOnly) return NewRangeView(*session, place, {{selection.activeCell, selection.activeCell}});
  return NewRangeView(*session, place, selection.ranges);
}

}  // namespace plat
