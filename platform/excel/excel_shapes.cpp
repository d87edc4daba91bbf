// Worksheet.Shapes, each Shape, and a group's GroupItems: the sheet's drawing
// objects in stored order, then its notes' boxes, with Office's kinds and the
// boxes Excel reports (sizes, angles and adjustments as VT_R4).
#include "platform/excel/excel_shapes.h"

#include <utility>

#include "platform/com/variant.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/excel/excel_dispid.h"
#include "platform/excel/excel_errors.h"
#include "platform/excel/excel_object.h"
#include "platform/excel/excel_session.h"
#include "platform/excel/shape_kinds.h"

namespace plat {
namespace {

// Note i gets id 1025 + i, so the third note is 1027.
constexpr std::uint32_t kFirstNoteId = 1025;  // notes' shapes are numbered after the drawing's
constexpr char kNotePrefix[] = "Comment ";

// The functions capture the book and sheet by reference, so they hold only while the book lives;
// each gives the offset after the first n columns or rows, 0 for n = 0.
xl::SheetPositions PositionsOf(const SheetPlace& place) {
  const xl::Workbook& book = *place.book->model;
  const xl::Sheet& sheet = place.Sheet();
  return {[&book, &sheet](std::uint32_t column) { return column ? ColumnsWidth(book, sheet, 1, column) : 0.0; },
          [&sheet](std::uint32_t row) { return row ? RowsHeight(sheet, 1, row) : 0.0; }};
}

// A note as a shape: its text one paragraph a line, shown only when the note
// is shown permanently.
ShapeEntry NoteEntry(const xl::Comment& note, std::size_t index, const xl::SheetPositions& positions) {
  // The entry owns this shape, and its stored pointer is the same shape.
  auto shape = std::make_shared<xl::Shape>();
  shape->kind = xl::ShapeKind::Comment;
  shape->id = kFirstNoteId + static_cast<std::uint32_t>(index);
  shape->name = kNotePrefix + std::to_string(index + 1);
  shape->hidden = !note.visible;
  shape->text.given = true;
  std::size_t start = 0;
  // The <= keeps one paragraph for text with no newline and an empty one for empty text: "a\nb"
  // gives "a" and "b", and "a\n" gives "a" and "".
  while (start <= note.text.text.size()) {
    std::size_t end = note.text.text.find('\n', start);
    if (end == std::string::npos) end = note.text.text.size();
    xl::Paragraph paragraph;
    paragraph.runs.push_back({note.text.text.substr(start, end - start), {}, false});
    shape->text.paragraphs.push_back(std::move(paragraph));
    start = end + 1;
  }
  xl::ShapeBox box;
  // An anchored note takes NoteBox's box; any other is placed at its cell's column and row offsets
  // with zero size.
  if (note.anchor) box = xl::NoteBox(*note.anchor, positions);
  else box = {positions.columnLeft(note.cell.column), positions.rowTop(note.cell.row - 1), 0, 0};
  const xl::Shape* stored = shape.get();
  return ShapeEntry{std::move(shape), stored, box};
}

// The direct members of a group entry.
std::vector<ShapeEntry> MembersOf(const ShapeEntry& group) {
  // Only direct children; each shares the group's owning pointer, and its box comes from MemberBox
  // with the group's transform and box.
  std::vector<ShapeEntry> members;
  for (const xl::Shape& member : group.shape->children)
    members.push_back({group.owned, &member, xl::MemberBox(group.shape->transform, group.box, member.transform)});
  return members;
}

// The index `Item` names among `entries`: 1-based, or a name without case.
std::optional<std::size_t> EntryIndex(const DispatchCall& call, const std::vector<ShapeEntry>& entries) {
  // A number is taken by ItemIndex; a name matches without ASCII case, "rectangle 1" finding
  // "Rectangle 1", and the first match wins among duplicates.
  return ItemIndex(call, entries.size(), [&entries](const std::string& name) -> std::optional<std::size_t> {
    const std::string wanted = ToLowerAscii(name);
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (ToLowerAscii(entries[i].shape->name) == wanted) return i;
    return std::nullopt;
  });
}

// Shapes, and a group's GroupItems (Office's GroupShapes numbers its own).
class ShapeListView final : public ExcelObject {
 public:
  // `group` picks the GroupShapes table, otherwise the sheet's Shapes table.
  ShapeListView(std::shared_ptr<ExcelSession> session, SheetPlace place, std::vector<ShapeEntry> entries, bool group)
      : ExcelObject(group ? GroupTable() : SheetTable(), std::move(session)),
        place_(std::move(place)),
        entries_(std::move(entries)) {}

 private:
  // _Default answers as Item, so Shapes("Name") works; the group table does not add it.
  static const DispatchTable& SheetTable() {
    static const DispatchTable table = [] {
      DispatchTable t("Shapes");
      t.Add(excel_dispid::kCount, "Count", DISPATCH_PROPERTYGET, Method(&ShapeListView::Count));
      t.Add(excel_dispid::kItem, "Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, Method(&ShapeListView::Item));
      t.Add(excel_dispid::kDefault, "_Default", DISPATCH_METHOD | DISPATCH_PROPERTYGET, Method(&ShapeListView::Item));
      return t;
    }();
    return table;
  }
  static const DispatchTable& GroupTable() {
    static const DispatchTable table = [] {
      DispatchTable t("GroupShapes");
      t.Add(excel_dispid::group_shapes::kCount, "Count", DISPATCH_PROPERTYGET, Method(&ShapeListView::Count));
      t.Add(excel_dispid::group_shapes::kItem, "Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
            Method(&ShapeListView::Item));
      return t;
    }();
    return table;
  }

  HRESULT Count(DispatchCall& call) {
    call.Return(MakeVariantI4(static_cast<LONG>(entries_.size())));
    return S_OK;
  }
  HRESULT Item(DispatchCall& call) {
    const auto index = EntryIndex(call, entries_);
    if (!index) return DISP_E_BADINDEX;
    // The new Shape gets copies of the place and the entry, sharing the entry's owning pointer.
    ReturnObject(call, NewShapeView(SharedSession(), place_, entries_[*index]));
    return S_OK;
  }

  SheetPlace place_;
  std::vector<ShapeEntry> entries_;
};

}  // namespace

// Drawing objects come first in stored order, each boxed by its anchor turned back by its
// rotation, then the notes, so note i is Item(drawing count + i + 1).
std::vector<ShapeEntry> SheetShapes(const SheetPlace& place) {
  const xl::SheetPositions positions = PositionsOf(place);
  std::vector<ShapeEntry> entries;
  for (const xl::DrawingObject& object : place.Sheet().drawing)
    entries.push_back(
        {nullptr, &object.shape, xl::TurnedBack(xl::AnchorBox(object.anchor, positions), object.shape.transform.rotation)});
  const std::vector<xl::Comment>& notes = place.Sheet().comments;
  for (std::size_t i = 0; i < notes.size(); ++i) entries.push_back(NoteEntry(notes[i], i, positions));
  return entries;
}

// The entries are worked out once here, so an existing Shapes object keeps its list as it was when
// made.
IDispatch* NewShapesView(std::shared_ptr<ExcelSession> session, SheetPlace place) {
  std::vector<ShapeEntry> entries = SheetShapes(place);
  return new ShapeListView(std::move(session), std::move(place), std::move(entries), false);
}

// Members are listed when GroupItems is read, so a nested group's members get their boxes only
// when its own GroupItems is read.
IDispatch* NewGroupItems(std::shared_ptr<ExcelSession> session, SheetPlace place, const ShapeEntry& group) {
  return new ShapeListView(std::move(session), std::move(place), MembersOf(group), true);
}

}  // namespace plat
