// The open books of an Excel and its Workbooks collection.
#include "platform/excel/excel_books.h"

#include <algorithm>

#include "platform/com/variant.h"
#include "platform/core/textconv.h"
#include "platform/excel/excel_errors.h"
#include "platform/excel/excel_object.h"
#include "platform/excel/excel_session.h"
#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_reader.h"
#include "platform/excel/xlsx_writer.h"

namespace plat {
namespace {

// Add appends the list's nextNewBook counter to this prefix and then increments it, so a first Add
// makes "Book1" and the next "Book2".
constexpr char kNewBookPrefix[] = "Book";
constexpr std::uint32_t kNewBookSheets = 3;
// Open raises this message when a book with the same file name but a different full name is open;
// its single %s becomes that book's name.
constexpr char kSameNameOpen[] =
    "A document with the name '%s' is already open. You cannot open two documents with the same name, even if "
    "the documents are in different folders. To open the second document, either close the document that's "
    "currently open, or rename one of the documents.";
// Argument positions in Open's call: the file name is first and ReadOnly is third; the argument
// between them is not read here.
constexpr std::size_t kOpenFileName = 0;
constexpr std::size_t kOpenReadOnly = 2;

// Compares without case and returns the first match in opening order, or null.
std::shared_ptr<OpenBook> FindByName(const ExcelBookList& list, const std::string& name) {
  for (const auto& book : list.books)
    if (EqualsNoCase(book->name, name)) return book;
  return nullptr;
}

// A reader failure becomes error 1004 carrying the reader's message, so nothing is added to the
// list. The name is the last part of the model's path.
std::shared_ptr<OpenBook> ReadBook(const std::string& path) {
  auto book = std::make_shared<OpenBook>();
  try {
    book->model = xl::ReadWorkbook(path);
  } catch (const xl::XlsxError& error) {
    RaiseExcelText(error.what());
  }
  book->name = FileNameOf(book->model->path);
  return book;
}

// Holds only the session and reaches the list through BooksOf on every call, so it sees books
// opened or closed after it was made.
class ExcelWorkbooks final : public ExcelObject {
 public:
  explicit ExcelWorkbooks(std::shared_ptr<ExcelSession> session) : ExcelObject(Table(), std::move(session)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Workbooks");
      t.Add(excel_dispid::kCount, "Count", DISPATCH_PROPERTYGET, Method(&ExcelWorkbooks::Count));
      // Item is also registered as _Default, so calling the collection itself with an index or
      // name reaches the same lookup.
      t.Add(excel_dispid::kItem, "Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, Method(&ExcelWorkbooks::Item));
      t.Add(excel_dispid::kDefault, "_Default", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
            Method(&ExcelWorkbooks::Item));
      t.Add(excel_dispid::kAdd, "Add", DISPATCH_METHOD, Method(&ExcelWorkbooks::Add));
      t.Add(excel_dispid::kOpen, "Open", DISPATCH_METHOD, Method(&ExcelWorkbooks::Open));
      return t;
    }();
    return table;
  }

  ExcelBookList& List() { return BooksOf(Session()); }

  HRESULT Count(DispatchCall& call) {
    call.Return(MakeVariantI4(static_cast<LONG>(List().books.size())));
    return S_OK;
  }

  HRESULT Item(DispatchCall& call) {
    auto& books = List().books;
    // Names are compared without case; when nothing matches, the call answers DISP_E_BADINDEX.
    const auto index = ItemIndex(call, books.size(), [&](const std::string& name) -> std::optional<std::size_t> {
      for (std::size_t i = 0; i < books.size(); ++i)
        if (EqualsNoCase(books[i]->name, name)) return i;
      return std::nullopt;
    });
    if (!index) return DISP_E_BADINDEX;
    ReturnObject(call, NewWorkbookView(SharedSession(), books[*index]));
    return S_OK;
  }

  HRESULT Add(DispatchCall& call) {
    ExcelBookList& list = List();
    auto book = std::make_shared<OpenBook>();
    book->model = xl::NewWorkbook(kNewBookSheets);
    book->name = kNewBookPrefix + std::to_string(list.nextNewBook++);
    return Opened(call, list, std::move(book));
  }

  // Checks run in order. A book with the same full name is activated and returned without reading
  // the file again, and its read-only flag is left as it was. A clash of file names then raises.
  // Only after that is the file read.
  HRESULT Open(DispatchCall& call) {
    const auto path = call.Text(kOpenFileName);
    if (!path) return DISP_E_TYPEMISMATCH;
    ExcelBookList& list = List();
    for (const auto& open : list.books)
      if (EqualsNoCase(open->FullName(), *path)) {
        list.active = open;
        ReturnObject(call, NewWorkbookView(SharedSession(), open));
        return S_OK;
      }
    // With "C:\a\b.xlsx" open, opening "D:\b.xlsx" fails here: the full names differ, but the file
    // names match.
    if (auto same = FindByName(list, FileNameOf(*path))) {
      std::string text = kSameNameOpen;
      text.replace(text.find("%s"), 2, same->name);
      RaiseExcelText(text);
    }
    auto book = ReadBook(*path);
    // A missing or non-boolean ReadOnly counts as false.
    book->readOnly = call.Bool(kOpenReadOnly).value_or(false);
    return Opened(call, list, std::move(book));
  }

  // The window that shows the book opens at its active sheet's saved zoom.
  HRESULT Opened(DispatchCall& call, ExcelBookList& list, std::shared_ptr<OpenBook> book) {
    const auto& sheets = book->model->sheets;
    // The session's zoom changes only when the saved active sheet index is valid; otherwise it
    // stays as it was.
    if (book->model->activeSheet < sheets.size()) Session().zoom = sheets[book->model->activeSheet].view.zoomScale;
    list.books.push_back(book);
    list.active = book;
    ReturnObject(call, NewWorkbookView(SharedSession(), std::move(book)));
    return S_OK;
  }
};

// This is Quit's "Yes" answer. It fails for a read-only book, a book never saved, or a write
// error. Clearing savedPut makes Saved follow the model's change state again.
bool SaveBook(OpenBook& book) {
  if (book.readOnly) return false;
  try {
    if (book.model->IsNew()) return false;  // a new book is saved through Save As
    xl::SaveWorkbook(*book.model);
  } catch (const xl::XlsxError&) {
    return false;
  }
  book.savedPut.reset();
  return true;
}

// The hooks hold the session only weakly, so they don't keep it alive; once it is gone, they act
// as if no books were open.
ExcelBookHooks MakeHooks(ExcelSession& session) {
  ExcelBookHooks hooks;
  std::weak_ptr<ExcelSession> weak = session.weak_from_this();
  hooks.changedBooks = [weak] {
    std::vector<ExcelChangedBook> changed;
    auto held = weak.lock();
    if (!held) return changed;
    for (const auto& book : BooksOf(*held).books)
      if (!book->Saved()) changed.push_back({book->name, [book] { return SaveBook(*book); }});
    return changed;
  };
  hooks.closeAll = [weak] {
    if (auto held = weak.lock()) {
      // Views that still hold a book see it marked closed once the list drops it.
      for (const auto& book : BooksOf(*held).books) book->closed = true;
      BooksOf(*held).books.clear();
      BooksOf(*held).active = nullptr;
    }
  };
  hooks.activeFullName = [weak] {
    auto held = weak.lock();
    return held && BooksOf(*held).active ? BooksOf(*held).active->FullName() : std::string();
  };
  hooks.saveActiveAs = [weak](const std::string& path) {
    auto held = weak.lock();
    if (!held || !BooksOf(*held).active) return false;
    try {
      SaveOpenBookAs(*BooksOf(*held).active, path);
    } catch (const xl::XlsxError&) {
      return false;
    }
    return true;
  };
  return hooks;
}

// Hands MakeHooks to the session layer while this file's statics are initialised; the flag exists
// only for that initialiser.
const bool kExcelBooksRegistered = [] {
  SetExcelBookLayer(MakeHooks);
  return true;
}();

}  // namespace

// The part before the last backslash: "C:\a\b.xlsx" gives "C:\a". It is empty for a new book or a
// path with no backslash.
std::string OpenBook::Path() const {
  const auto slash = model->path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : model->path.substr(0, slash);
}

std::string OpenBook::FullName() const { return model->path.empty() ? name : model->path; }

// Removes by identity, not by name. If the removed book was active, the last-opened remaining book
// becomes active, or null when none is left.
void ExcelBookList::Remove(const OpenBook& book) {
  books.erase(std::remove_if(books.begin(), books.end(), [&](const auto& b) { return b.get() == &book; }),
              books.end());
  if (active.get() == &book) active = books.empty() ? nullptr : books.back();
}

ExcelBookList& BooksOf(ExcelSession& session) {
  if (!session.workbookList) session.workbookList = std::make_shared<ExcelBookList>();
  return *session.workbookList;
}

IDispatch* NewWorkbooks(std::shared_ptr<ExcelSession> session) { return new ExcelWorkbooks(std::move(session)); }

// The write comes first, so when it throws the name, read-only flag and saved state are left
// unchanged.
void SaveOpenBookAs(OpenBook& book, const std::string& path) {
  xl::SaveWorkbookAs(*book.model, path);
  book.name = FileNameOf(path);
  book.readOnly = false;
  book.savedPut.reset();
}

// Splits at either slash, while Path splits only at backslashes.
std::string FileNameOf(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void RaiseExcelText(const std::string& text) { throw DispatchError(XL_E_METHOD_FAILED, text); }

}  // namespace plat
