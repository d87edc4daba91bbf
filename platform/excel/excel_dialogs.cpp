/*
 * Serves Application.Dialogs as automation objects: ExcelDialogs answers Item, or its default
 * member, with a new ExcelDialog that carries the requested number, and that dialog's Show acts
 * only for xlDialogSaveWorkbook. Show reads the active book's full name through the session's book
 * hooks and splits it into folder and file name to seed a save file dialog. It then passes a
 * non-empty chosen path to the saveActiveAs hook and returns whether the user confirmed and the
 * save went through. Each class builds its dispatch table once, on first use, and every instance
 * of that class uses the same table.
 */
#include "platform/excel/excel_dialogs.h"

#include "platform/core/machine.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/excel/excel_object.h"
#include "platform/excel/excel_session.h"

namespace plat {
namespace {

// The filter follows the file dialog's format: description and pattern pairs separated by '|',
// with "||" ending the list.
constexpr char kSaveAsFilter[] =
    "Excel Workbook (*.xlsx)|*.xlsx|Excel Macro-Enabled Workbook (*.xlsm)|*.xlsm|All Files (*.*)|*.*||";
// This default extension is added when the user types a name without one.
constexpr char kWorkbookExtension[] = "xlsx";

// Excel's Save As for the book of this full name: the chosen path, or empty
// when the user cancelled.
std::string AskSaveAsPath(HWND owner, const std::string& fullName) {
  // For example, "C:\Books\a.xlsx" gives folder "C:\Books" and name "a.xlsx". A full name with no
  // backslash, such as "Book1", gives an empty folder and the whole text as the name.
  const std::size_t slash = fullName.find_last_of('\\');
  const std::string folder = slash == std::string::npos ? std::string() : fullName.substr(0, slash);
  const std::string name = fullName.substr(slash == std::string::npos ? 0 : slash + 1);
  CFileDialog dialog(FALSE, kWorkbookExtension, name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSaveAsFilter);
  dialog.m_ofn.hwndOwner = owner;
  // An empty folder becomes null, so the dialog picks its own start folder. The pointer refers
  // into the local folder, which lives until after DoModal returns.
  dialog.m_ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  // Cancel yields the empty string, which Show reads as not confirmed.
  return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::string();
}

class ExcelDialog final : public ExcelObject {
 public:
  ExcelDialog(std::shared_ptr<ExcelSession> session, LONG id) : ExcelObject(Table(), std::move(session)), id_(id) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Dialog");
      t.Add(excel_dispid::kShow, "Show", DISPATCH_METHOD, Method(&ExcelDialog::Show));
      return t;
    }();
    return table;
  }

  HRESULT Show(DispatchCall& call) {
    if (id_ != xlDialogSaveWorkbook) {
      LogNotImplemented("Excel Dialog.Show of a dialog other than xlDialogSaveWorkbook");
      return E_NOTIMPL;
    }
    const ExcelBookHooks& books = Session().books;
    // Without an activeFullName hook, the dialog opens with no suggested name and no start folder.
    const std::string path = AskSaveAsPath(Session().mainWindow, books.activeFullName ? books.activeFullName() : "");
    // A cancel short-circuits, so the save hook is never called. With no hook, the user's answer
    // alone decides. A hook that returns false makes Show return False.
    const bool confirmed = !path.empty() && (!books.saveActiveAs || books.saveActiveAs(path));
    return ReturnBool(call, confirmed);
  }

  // The dialog number as Item received it. Only Show checks it.
  LONG id_;
};

class ExcelDialogs final : public ExcelObject {
 public:
  explicit ExcelDialogs(std::shared_ptr<ExcelSession> session) : ExcelObject(Table(), std::move(session)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Dialogs");
      // Both kinds are accepted, so Dialogs(145) and Dialogs.Item(145) work as a call or as a
      // property get.
      const WORD kinds = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
      t.Add(excel_dispid::kDefault, "_Default", kinds, Method(&ExcelDialogs::Item));
      t.Add(excel_dispid::kItem, "Item", kinds, Method(&ExcelDialogs::Item));
      return t;
    }();
    return table;
  }

  HRESULT Item(DispatchCall& call) {
    const auto id = call.Long(0);
    // A missing or non-numeric argument, or one below 1, gives DISP_E_BADINDEX. Any positive
    // number yields a Dialog, even an unmodelled one, so the failure only surfaces when Show is
    // called.
    if (!id || *id < 1) return DISP_E_BADINDEX;
    ReturnObject(call, new ExcelDialog(SharedSession(), *id));
    return S_OK;
  }
};

}  // namespace

IDispatch* NewDialogs(std::shared_ptr<ExcelSession> session) { return new ExcelDialogs(std::move(session)); }

}  // namespace plat
