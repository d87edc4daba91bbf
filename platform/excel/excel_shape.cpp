// A Shape: one drawing object (or a note's box) of a worksheet, with its
// kind, box, angle, flips, visibility and the objects of its formats.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/variant.h"
#include "platform/core/machine.h"
#include "platform/excel/excel_dispid.h"
#include "platform/excel/excel_errors.h"
#include "platform/excel/excel_object.h"
#include "platform/excel/excel_session.h"
#include "platform/excel/excel_shapes.h"
#include "platform/excel/shape_kinds.h"
#include "platform/excel/shape_picture.h"

namespace plat {
namespace {

// The class name this file gives its dispatch table and every error it raises, so a failing member
// reads as one of Shape's.
constexpr char kClass[] = "Shape";
// The %s is filled with the picture's name, the two %u markers with its pixel width and height,
// and the %d with the side limit.
constexpr char kRefusedPictureFormat[] =
    "The picture \"%s\" (%u x %u pixels) is too large to copy: the limit is %d pixels a side.";

// The buffer holds the whole format (sizeof counts its terminator), the name, and 32 spare bytes
// for the three numbers; a 10-character name gives sizeof kRefusedPictureFormat + 42 bytes, and
// snprintf truncates rather than writing past that.
std::string RefusedPictureText(const std::string& name, const xl::PngDimensions& size) {
  std::vector<char> text(sizeof kRefusedPictureFormat + name.size() + 32);
  std::snprintf(text.data(), text.size(), kRefusedPictureFormat, name.c_str(), size.width, size.height,
                xl::kMaxRasterSide);
  // snprintf always writes a terminator inside a non-empty buffer, so the string is built up to
  // that terminator.
  return text.data();
}

// The kinds whose TextFrame member answers; for any other kind, Group, Connector and Chart among
// them, TextFrame raises the Get error.
bool HasTextFrame(xl::ShapeKind kind) {
  return kind == xl::ShapeKind::AutoShape || kind == xl::ShapeKind::TextBox || kind == xl::ShapeKind::Freeform ||
         kind == xl::ShapeKind::Comment;
}

// A Shape over one entry of a sheet's or group's list: position members read the entry's box,
// while name, kind, flips and formats read the stored shape the entry points at.
class ShapeView final : public ExcelObject {
 public:
  ShapeView(std::shared_ptr<ExcelSession> session, SheetPlace place, ShapeEntry entry)
      : ExcelObject(Table(), std::move(session)), place_(std::move(place)), entry_(std::move(entry)) {}

 private:
  // Built once, on first use, and shared by every ShapeView; only Copy and Select are methods,
  // every other member is a property read.
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      constexpr WORD get = DISPATCH_PROPERTYGET;
      DispatchTable t(kClass);
      t.Add(excel_dispid::kName, "Name", get, Method(&ShapeView::Name));
      t.Add(excel_dispid::kId, "ID", get, Method(&ShapeView::Id));
      t.Add(excel_dispid::kType, "Type", get, Method(&ShapeView::Type));
      t.Add(excel_dispid::kAutoShapeType, "AutoShapeType", get, Method(&ShapeView::AutoShapeType));
      t.Add(excel_dispid::kConnector, "Connector", get, Method(&ShapeView::Connector));
      t.Add(excel_dispid::kLeft, "Left", get, Method(&ShapeView::Left));
      t.Add(excel_dispid::kTop, "Top", get, Method(&ShapeView::Top));
      t.Add(excel_dispid::kWidth, "Width", get, Method(&ShapeView::Width));
      t.Add(excel_dispid::kHeight, "Height", get, Method(&ShapeView::Height));
      t.Add(excel_dispid::kRotation, "Rotation", get, Method(&ShapeView::Rotation));
      t.Add(excel_dispid::kHorizontalFlip, "HorizontalFlip", get, Method(&ShapeView::HorizontalFlip));
      t.Add(excel_dispid::kVerticalFlip, "VerticalFlip", get, Method(&ShapeView::VerticalFlip));
      t.Add(excel_dispid::kVisible, "Visible", get, Method(&ShapeView::Visible));
      t.Add(excel_dispid::kGroupItems, "GroupItems", get, Method(&ShapeView::GroupItems));
      t.Add(excel_dispid::kAdjustments, "Adjustments", get, Method(&ShapeView::Adjustments));
      t.Add(excel_dispid::kLine, "Line", get, Method(&ShapeView::Line));
      t.Add(excel_dispid::kFill, "Fill", get, Method(&ShapeView::Fill));
      t.Add(excel_dispid::kTextFrame, "TextFrame", get, Method(&ShapeView::TextFrame));
      t.Add(excel_dispid::kConnectorFormat, "ConnectorFormat", get, Method(&ShapeView::ConnectorFormat));
      t.Add(excel_dispid::kChart, "Chart", get, Method(&ShapeView::Chart));
      t.Add(excel_dispid::kCopy, "Copy", DISPATCH_METHOD, Method(&ShapeView::Copy));
      t.Add(excel_dispid::kSelect, "Select", DISPATCH_METHOD, Method(&ShapeView::Select));
      return t;
    }();
    return table;
  }

  // For a drawing object the stored shape lives in the book that place_ reaches; for a note (or a
  // member of one) the entry's own owning pointer keeps it.
  const xl::Shape& Stored() const { return *entry_.shape; }
  const xl::Workbook& Book() const { return *place_.book->model; }
  // Long, Single and Object each put the answer into the call and report success, so a member body
  // is one expression.
  static HRESULT Long(DispatchCall& call, LONG value) {
    call.Return(MakeVariantI4(value));
    return S_OK;
  }
  // The value is narrowed to float, so callers get VT_R4: 72.125 stays exact, while 0.1 becomes
  // the nearest float.
  static HRESULT Single(DispatchCall& call, double value) {
    call.Return(MakeVariantR4(static_cast<float>(value)));
    return S_OK;
  }
  static HRESULT Object(DispatchCall& call, IDispatch* object) {
    ReturnObject(call, object);
    return S_OK;
  }
  // A member only some kinds of shape have.
  void Require(bool present, const char* member) const {
    // The error is the one for reading `member` of Shape, so a kind without the member fails the
    // read instead of answering an empty object.
    if (!present) RaiseExcelError(kClass, member, ExcelCallKind::Get);
  }

  HRESULT Name(DispatchCall& call) { return ReturnText(call, Stored().name); }
  HRESULT Id(DispatchCall& call) { return Long(call, static_cast<LONG>(Stored().id)); }
  // Type, AutoShapeType and Connector each work out OfficeKindOf for the stored shape on every
  // read and return one of its fields.
  HRESULT Type(DispatchCall& call) { return Long(call, xl::OfficeKindOf(Stored()).type); }
  HRESULT AutoShapeType(DispatchCall& call) { return Long(call, xl::OfficeKindOf(Stored()).autoShapeType); }
  HRESULT Connector(DispatchCall& call) { return Long(call, xl::OfficeKindOf(Stored()).connector); }
  // The box is the entry's, not the stored shape's: SheetShapes takes it from the anchor turned
  // back by the rotation, and GroupItems derives members' boxes from the group's.
  HRESULT Left(DispatchCall& call) { return Single(call, entry_.box.left); }
  HRESULT Top(DispatchCall& call) { return Single(call, entry_.box.top); }
  HRESULT Width(DispatchCall& call) { return Single(call, entry_.box.width); }
  HRESULT Height(DispatchCall& call) { return Single(call, entry_.box.height); }
  // The stored rotation is converted to degrees by RotationDegrees on each read.
  HRESULT Rotation(DispatchCall& call) { return Single(call, xl::RotationDegrees(Stored().transform.rotation)); }
  HRESULT HorizontalFlip(DispatchCall& call) { return Long(call, TriState(Stored().transform.flipH)); }
  HRESULT VerticalFlip(DispatchCall& call) { return Long(call, TriState(Stored().transform.flipV)); }
  // Visible is the inverse of the stored hidden flag, so a note not shown permanently answers not
  // visible.
  HRESULT Visible(DispatchCall& call) { return Long(call, TriState(!Stored().hidden)); }

  // Members' boxes are derived from this entry's box, so a group nested in another lines up with
  // the outer group's placement.
  HRESULT GroupItems(DispatchCall& call) {
    Require(Stored().kind == xl::ShapeKind::Group, "GroupItems");
    return Object(call, NewGroupItems(SharedSession(), place_, entry_));
  }
  // Any kind answers; the object holds the adjustment values as they are at the time of this read.
  HRESULT Adjustments(DispatchCall& call) {
    return Object(call, NewAdjustments(SharedSession(), xl::AdjustmentsOf(Stored())));
  }
  // Every kind answers Line and Fill; each read builds a new format object whose values are fixed
  // when it is made.
  HRESULT Line(DispatchCall& call) { return Object(call, NewLineFormat(SharedSession(), Book(), Stored())); }
  HRESULT Fill(DispatchCall& call) { return Object(call, NewFillFormat(SharedSession(), Book(), Stored())); }
  // The text view gets place_ and entry_ themselves, so it keeps the book and a note's shape alive
  // on its own.
  HRESULT TextFrame(DispatchCall& call) {
    Require(HasTextFrame(Stored().kind), "TextFrame");
    return Object(call, NewTextFrame(SharedSession(), place_, entry_));
  }
  HRESULT ConnectorFormat(DispatchCall& call) {
    Require(Stored().kind == xl::ShapeKind::Connector, "ConnectorFormat");
    return Object(call, NewConnectorFormat(SharedSession(), Stored()));
  }
  // Only a Chart shape answers; the chart view gets the same place and entry as this shape.
  HRESULT Chart(DispatchCall& call) {
    Require(Stored().kind == xl::ShapeKind::Chart, "Chart");
    return Object(call, NewChartView(SharedSession(), place_, entry_));
  }
  // The picture goes to the clipboard at the window's zoom; the window owns it.
  // A picture too large to draw here leaves no image there, and says so.
  HRESULT Copy(DispatchCall&) {
    // The alert comes first and only when the picture is refused and DisplayAlerts is on; with
    // alerts off the refusal says nothing, and the copy is still attempted.
    if (const auto refused = RefusedPictureSize(Book(), Stored()); refused && Session().displayAlerts)
      ShowExcelAlert(Session(), RefusedPictureText(Stored().name, *refused));
    // The copy uses the entry's box, the session's single zoom (kDefaultZoom until changed) and
    // its main window; only a false result from the copy raises the Method error.
    if (!CopyShapeToClipboard(Book(), Stored(), entry_.box, Session().zoom, Session().mainWindow))
      RaiseExcelError(kClass, "Copy", ExcelCallKind::Method);
    return S_OK;
  }
  // Shapes are not part of the cell selection this stand-in keeps: selecting
  // one only checks that it can be selected.
  HRESULT Select(DispatchCall&) {
    // Only a hidden shape, such as a note not shown permanently, fails; a visible one succeeds
    // with no other effect.
    if (Stored().hidden) RaiseExcelError(kClass, "Select", ExcelCallKind::Method);
    return S_OK;
  }

  // Copies held for the object's whole life, so the shape reads the same place and box however the
  // list that made it changes.
  SheetPlace place_;
  ShapeEntry entry_;
};

}  // namespace

// ShapeListView::Item hands the new view straight to ReturnObject.
IDispatch* NewShapeView(std::shared_ptr<ExcelSession> session, SheetPlace place, ShapeEntry entry) {
  return new ShapeView(std::move(session), std::move(place), std::move(entry));
}

}  // namespace plat
