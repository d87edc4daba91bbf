// A Workbook view, its Sheets and Worksheets collections and its built-in
// document properties.
#include <cstdio>

#include "platform/com/variant.h"
#include "platform/core/textconv.h"
#include "platform/excel/excel_books.h"
#include "platform/excel/excel_colors.h"
#include "platform/excel/excel_errors.h"
#include "platform/excel/excel_object.h"
#include "platform/excel/excel_session.h"
#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_writer.h"
#include "platform/win/msgbox.h"
#include "platform/win/ole_date_time.h"

namespace plat {
namespace {

// A view of a closed book answers as Excel's do: the object is gone.
constexpr HRESULT kObjectGone = static_cast<HRESULT>(0x800A01A8u);
// Argument positions of Close: SaveChanges is argument 0 and FileName is argument 1, the same slot
// SaveAs reads its path from.
constexpr std::size_t kCloseSaveChanges = 0;
constexpr std::size_t kCloseFileName = 1;
// sscanf must fill all six fields; a text with only a date part fills three and is rejected. Text
// after the seconds, such as a trailing zone letter, does not change the count and is ignored.
constexpr int kW3cFields = 6;

// Base of every object tied to one open book. It shares ownership of the OpenBook, so the book's
// data outlives Close for as long as any view still holds it.
class BookObject : public ExcelObject {
 protected:
  BookObject(const DispatchTable& table, std::shared_ptr<ExcelSession> session, std::shared_ptr<OpenBook> book)
      : ExcelObject(table, std::move(session)), book_(std::move(book)) {}

  HRESULT InvokeMember(const DispatchMember& member, DispatchCall& call) override {
    // The check runs on each call rather than at construction, so a view taken before Close stays
    // usable as an object but answers every member with kObjectGone afterwards.
    if (book_->closed) return kObjectGone;
    return ExcelObject::InvokeMember(member, call);
  }
  // Invoke runs every call through InvokeMember, which refuses the calls on
  // a closed book.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                 UINT*) override {
    return InvokeIn(Members(), id, flags, params, result, exception);
  }

  OpenBook& Book() { return *book_; }
  const std::shared_ptr<OpenBook>& SharedBook() const { return book_; }

 private:
  std::shared_ptr<OpenBook> book_;
};

// A W3CDTF time ("2024-01-31T12:00:00Z") as an automation date; nothing when malformed.
std::optional<DATE> W3cDate(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute, &second) != kW3cFields)
    return std::nullopt;
  // The parsed fields are checked by COleDateTime, so a month of 13 or a day of 32 gives an
  // invalid status and no date.
  COleDateTime time(year, month, day, hour, minute, second);
  if (time.GetStatus() != COleDateTime::valid) return std::nullopt;
  return static_cast<DATE>(time);
}

// Links a built-in property name to the string member of the model's DocumentProperties that holds
// it; `date` marks the members stored as W3CDTF text and returned as VT_DATE.
struct PropertyEntry {
  const char* name;
  std::string xl::DocumentProperties::*field;
  bool date;
};

// Names are matched without regard to case in ReturnProperty; a name not in this table gives
// DISP_E_BADINDEX.
constexpr PropertyEntry kProperties[] = {
    {"Title", &xl::DocumentProperties::title, false},
    {"Subject", &xl::DocumentProperties::subject, false},
    {"Author", &xl::DocumentProperties::creator, false},
    {"Keywords", &xl::DocumentProperties::keywords, false},
    {"Comments", &xl::DocumentProperties::description, false},
    {"Last Author", &xl::DocumentProperties::lastModifiedBy, false},
    {"Revision Number", &xl::DocumentProperties::revision, false},
    {"Application Name", &xl::DocumentProperties::application, false},
    {"Last Print Date", &xl::DocumentProperties::lastPrinted, true},
    {"Creation Date", &xl::DocumentProperties::created, true},
    {"Last Save Time", &xl::DocumentProperties::modified, true},
    {"Category", &xl::DocumentProperties::category, false},
    {"Manager", &xl::DocumentProperties::manager, false},
    {"Company", &xl::DocumentProperties::company, false},
    {"Content status", &xl::DocumentProperties::contentStatus, false},
};

// One built-in document property; reading an unset one raises.
class DocumentProperty final : public BookObject {
 public:
  // The entry is kept by reference; the only construction, in ReturnProperty, passes an element of
  // kProperties, which lives for the whole program.
  DocumentProperty(std::shared_ptr<ExcelSession> session, std::shared_ptr<OpenBook> book, const PropertyEntry& entry)
      : BookObject(Table(), std::move(session), std::move(book)), entry_(entry) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("DocumentProperty");
      t.Add(excel_dispid::document_property::kValue, "Value", DISPATCH_PROPERTYGET,
            Method(&DocumentProperty::Value));
      return t;
    }();
    return table;
  }

  HRESULT Value(DispatchCall& call) {
    // The text is read through the member pointer on each call, so a change to the model after
    // this view was made is seen.
    const std::string& text = Book().model->properties.*entry_.field;
    // An empty string counts as unset and raises for text and date properties alike.
    if (text.empty()) RaiseExcelError("DocumentProperty", "Value", ExcelCallKind::Get);
    if (!entry_.date) return ReturnText(call, text);
    const auto date = W3cDate(text);
    // A date property whose text does not parse raises the same error as an unset one.
    if (!date) RaiseExcelError("DocumentProperty", "Value", ExcelCallKind::Get);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DATE;
    value.date = *date;
    call.Return(value);
    return S_OK;
  }

  const PropertyEntry& entry_;
};

// The property argument 0 names; DISP_E_BADINDEX for another name.
HRESULT ReturnProperty(DispatchCall& call, const std::shared_ptr<ExcelSession>& session,
                       const std::shared_ptr<OpenBook>& book) {
  // ItemName yields the name given in argument 0; an argument that gives no name is a bad index,
  // like an unknown name.
  const auto name = ItemName(call);
  if (!name) return DISP_E_BADINDEX;
  for (const PropertyEntry& entry : kProperties)
    if (EqualsNoCase(entry.name, *name)) {
      ReturnObject(call, new DocumentProperty(session, book, entry));
      return S_OK;
    }
  return DISP_E_BADINDEX;
}

// BuiltinDocumentProperties: Item(name) gives one property.
class DocumentProperties final : public BookObject {
 public:
  DocumentProperties(std::shared_ptr<ExcelSession> session, std::shared_ptr<OpenBook> book)
      : BookObject(Table(), std::move(session), std::move(book)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("DocumentProperties");
      t.Add(excel_dispid::kDefault, "Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
            Method(&DocumentProperties::Item));
      return t;
    }();
    return table;
  }

  HRESULT Item(DispatchCall& call) { return ReturnProperty(call, SharedSession(), SharedBook()); }
};

// Sheets (all sheets) or Worksheets (only worksheets) of a book.
class SheetsView final : public BookObject {
 public:
  // The table is chosen by the flag, so the class name the object reports is Sheets or Worksheets
  // while both share one set of members.
  SheetsView(std::shared_ptr<ExcelSession> session, std::shared_ptr<OpenBook> book, bool worksheetsOnly)
      : BookObject(worksheetsOnly ? WorksheetsTable() : SheetsTable(), std::move(session), std::move(book)),
        worksheetsOnly_(worksheetsOnly) {}

 private:
  // Item and _Default run the same method, so both coll(i) and coll.Item(i) work.
  static DispatchTable MakeTable(const char* name) {
    DispatchTable t(name);
    t.Add(excel_dispid::kCount, "Count", DISPATCH_PROPERTYGET, Method(&SheetsView::Count));
    t.Add(excel_dispid::kItem, "Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, Method(&SheetsView::Item));
    t.Add(excel_dispid::kDefault, "_Default", DISPATCH_METHOD | DISPATCH_PROPERTYGET, Method(&SheetsView::Item));
    return t;
  }
  static const DispatchTable& SheetsTable() {
    static const DispatchTable table = MakeTable("Sheets");
    return table;
  }
  static const DispatchTable& WorksheetsTable() {
    static const DispatchTable table = MakeTable("Worksheets");
    return table;
  }

  // Indexes into the book's sheets of the sheets this collection holds.
  std::vector<std::uint32_t> Members() {
    std::vector<std::uint32_t> members;
    const auto& sheets = Book().model->sheets;
    // Recomputed on every call, so Count and Item follow the book's current sheets. With
    // worksheetsOnly a chart sheet is skipped: sheets Data, Chart1 and Sums give members 0 and 2.
    for (std::uint32_t i = 0; i < sheets.size(); ++i)
      if (!worksheetsOnly_ || sheets[i].kind == xl::SheetKind::Worksheet) members.push_back(i);
    return members;
  }

  HRESULT Count(DispatchCall& call) {
    call.Return(MakeVariantI4(static_cast<LONG>(Members().size())));
    return S_OK;
  }

  HRESULT Item(DispatchCall& call) {
    const auto members = Members();
    const auto& sheets = Book().model->sheets;
    // ItemIndex takes a position or a name; the name lookup returns a position within members, not
    // within the book. With the members above, Worksheets("sums") finds position 1, which members
    // maps to book sheet 2.
    const auto index = ItemIndex(call, members.size(), [&](const std::string& name) -> std::optional<std::size_t> {
      for (std::size_t i = 0; i < members.size(); ++i)
        if (EqualsNoCase(sheets[members[i]].name, name)) return i;
      return std::nullopt;
    });
    if (!index) return DISP_E_BADINDEX;
    // The view is made with the book index, so a SheetView never depends on which collection it
    // came from.
    ReturnObject(call, NewSheetView(SharedSession(), SharedBook(), members[*index]));
    return S_OK;
  }

  bool worksheetsOnly_;
};

class WorkbookView final : public BookObject {
 public:
  WorkbookView(std::shared_ptr<ExcelSession> session, std::shared_ptr<OpenBook> book)
      : BookObject(Table(), std::move(session), std::move(book)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Workbook");
      t.Answer(IID__Workbook);
      t.Add(excel_dispid::kName, "Name", DISPATCH_PROPERTYGET, Method(&WorkbookView::Name));
      t.Add(excel_dispid::kPath, "Path", DISPATCH_PROPERTYGET, Method(&WorkbookView::Path));
      t.Add(excel_dispid::kFullName, "FullName", DISPATCH_PROPERTYGET, Method(&WorkbookView::FullName));
      t.Add(excel_dispid::kSaved, "Saved", kGetPut, Method(&WorkbookView::Saved));
      t.Add(excel_dispid::kReadOnly, "ReadOnly", DISPATCH_PROPERTYGET, Method(&WorkbookView::ReadOnly));
      t.Add(excel_dispid::kSave, "Save", DISPATCH_METHOD, Method(&WorkbookView::Save));
      t.Add(excel_dispid::kSaveAs, "SaveAs", DISPATCH_METHOD, Method(&WorkbookView::SaveAs));
      t.Add(excel_dispid::kClose, "Close", DISPATCH_METHOD, Method(&WorkbookView::Close));
      t.Add(excel_dispid::kActivate, "Activate", DISPATCH_METHOD, Method(&WorkbookView::Activate));
      t.Add(excel_dispid::kSheets, "Sheets", DISPATCH_PROPERTYGET, Method(&WorkbookView::Sheets));
      t.Add(excel_dispid::kWorksheets, "Worksheets", DISPATCH_PROPERTYGET, Method(&WorkbookView::Worksheets));
      t.Add(excel_dispid::kColors, "Colors", DISPATCH_PROPERTYGET, Method(&WorkbookView::Colors));
      t.Add(excel_dispid::kBuiltinDocumentProperties, "BuiltinDocumentProperties", DISPATCH_PROPERTYGET,
            Method(&WorkbookView::Properties));
      return t;
    }();
    return table;
  }

  HRESULT Name(DispatchCall& call) { return ReturnText(call, Book().name); }
  HRESULT Path(DispatchCall& call) { return ReturnText(call, Book().Path()); }
  HRESULT FullName(DispatchCall& call) { return ReturnText(call, Book().FullName()); }
  HRESULT ReadOnly(DispatchCall& call) { return ReturnBool(call, Book().readOnly); }

  HRESULT Saved(DispatchCall& call) {
    // A put is kept in savedPut; the get goes through the book's Saved(), and any save done
    // through Write clears savedPut again.
    if (!call.IsPut()) return ReturnBool(call, Book().Saved());
    const auto saved = PutBool(call);
    // Only a value that converts to a truth value is accepted; anything else is a type mismatch
    // and leaves the state as it was.
    if (!saved) return DISP_E_TYPEMISMATCH;
    Book().savedPut = *saved;
    return S_OK;
  }

  HRESULT Save(DispatchCall&) {
    // A read-only book, or a new one that has never been written, cannot be saved in place; such a
    // book needs SaveAs with a path.
    if (Book().readOnly || Book().model->IsNew()) RaiseExcelError("Workbook", "Save", ExcelCallKind::Method);
    Write([&] { xl::SaveWorkbook(*Book().model); });
    return S_OK;
  }

  HRESULT SaveAs(DispatchCall& call) {
    const auto path = call.Text(0);
    if (!path) return DISP_E_TYPEMISMATCH;
    // A non-text path is refused before anything is written.
    Write([&] { SaveOpenBookAs(Book(), *path); });
    return S_OK;
  }

  template <class Action>
  void Write(Action action) {
    try {
      action();
    } catch (const xl::XlsxError& error) {
      RaiseExcelText(error.what());
    }
    Book().savedPut.reset();
  }

  // Without SaveChanges a changed book is asked about, when alerts are on;
  // Cancel (or a Yes whose save cannot be done) leaves it open.
  bool UserLetsClose() {
    // With alerts off, or a book with nothing to save, Close goes ahead without asking.
    if (!Session().displayAlerts || Book().Saved()) return true;
    const int answer = AskToSaveChanges(Session(), Book().name);
    if (answer == IDNO) return true;
    // Even after Yes, a read-only or new book is not saved here, and the book is kept open.
    if (answer != IDYES || Book().readOnly || Book().model->IsNew()) return false;
    Write([&] { xl::SaveWorkbook(*Book().model); });
    return true;
  }

  HRESULT Close(DispatchCall& call) {
    // Bool gives no value when SaveChanges is left out. An explicit False closes without saving or
    // asking; True saves first; leaving it out asks the user.
    const auto saveChanges = call.Bool(kCloseSaveChanges);
    if (saveChanges.value_or(false)) {
      if (call.Has(kCloseFileName)) {
        // SaveAs reads argument 1 as the path; a FileName that is not text makes Close give a type
        // mismatch and leaves the book open.
        if (SaveAs(call) != S_OK) return DISP_E_TYPEMISMATCH;
      } else {
        // Without a FileName the book is saved in place, under the same read-only and new-book
        // rules as Save.
        Save(call);
      }
    } else if (!saveChanges && !UserLetsClose()) {
      // A refused close still succeeds as a call; the book stays open and in the session's books.
      return S_OK;
    }
    // The flag is set before removal so every other view still holding this OpenBook answers
    // kObjectGone from then on.
    Book().closed = true;
    BooksOf(Session()).Remove(Book());
    return S_OK;
  }

  HRESULT Activate(DispatchCall&) {
    // Only the session's active book changes; the book's own active sheet is left as it is.
    BooksOf(Session()).active = SharedBook();
    return S_OK;
  }

  HRESULT Sheets(DispatchCall& call) {
    ReturnObject(call, NewSheetsView(SharedSession(), SharedBook(), false));
    return S_OK;
  }
  HRESULT Worksheets(DispatchCall& call) {
    ReturnObject(call, NewSheetsView(SharedSession(), SharedBook(), true));
    return S_OK;
  }

  HRESULT Colors(DispatchCall& call) {
    // Colors is 1-based over the palette built from the workbook's styles: Colors(1) returns
    // colors[0], while 0, a negative index or one past the end raises.
    const auto colors = xl::PaletteColors(xl::WorkbookPalette(Book().model->styles.palette));
    const auto index = call.Long(0);
    if (!index || *index < 1 || static_cast<std::size_t>(*index) > colors.size())
      RaiseExcelError("Workbook", "Colors", ExcelCallKind::Get);
    call.Return(MakeVariantI4(static_cast<LONG>(colors[static_cast<std::size_t>(*index - 1)])));
    return S_OK;
  }

  // With a name, the property itself (Item being the collection's default).
  HRESULT Properties(DispatchCall& call) {
    // With no argument the collection is returned; with a name, BuiltinDocumentProperties("Title")
    // answers the same as BuiltinDocumentProperties.Item("Title").
    if (!call.Has(0)) {
      ReturnObject(call, new DocumentProperties(SharedSession(), SharedBook()));
      return S_OK;
    }
    return ReturnProperty(call, SharedSession(), SharedBook());
  }
};

}  // namespace

IDispatch* NewWorkbookView(std::shared_ptr<ExcelSession> session, std::shared_ptr<OpenBook> book) {
  return new WorkbookView(std::move(session), std::move(book));
}

IDispatch* NewSheetsView(std::shared_ptr<ExcelSession> session, std::shared_ptr<OpenBook> book, bool worksheetsOnly) {
  return new SheetsView(std::move(session), std::move(book), worksheetsOnly);
}

}  // namespace plat
