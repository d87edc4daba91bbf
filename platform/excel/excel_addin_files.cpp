/*
 * Lists add-in files from the OPEN values of the registry and exposes them as the AddIns
 * collection and its AddIn items. Both read the session's addinFiles vector. Each successful put
 * of Installed is appended to a log that is shared by every session and emptied by the machine
 * reset hook. An AddIn holds an index rather than a copy, so all AddIn objects for the same file
 * see the same state.
 */
#include "platform/excel/excel_addin_files.h"

#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/excel/excel_object.h"
#include "platform/excel/excel_session.h"
#include "platform/excel/office_registry.h"

namespace plat {
namespace {

// Values are read as OPEN, OPEN1, OPEN2 and so on.
constexpr char kOpenValue[] = "OPEN";

// The log is a function-local static, so it exists before any static initializer that uses it.
std::vector<AddinInstalledPut>& Puts() {
  static std::vector<AddinInstalledPut> puts;
  return puts;
}

// The hook is registered during static initialization. Each reset empties the log.
const bool kExcelAddinFilesRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { Puts().clear(); });
  return true;
}();

std::string OptionsKey(const std::string& version) {
  return "Software\\Microsoft\\Office\\" + version + "\\Excel\\Options";
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

class AddInObject final : public ExcelObject {
 public:
  AddInObject(std::shared_ptr<ExcelSession> session, std::size_t index)
      : ExcelObject(Table(), std::move(session)), index_(index) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("AddIn");
      t.Add(excel_dispid::kName, "Name", DISPATCH_PROPERTYGET, Method(&AddInObject::Name));
      t.Add(excel_dispid::kFullName, "FullName", DISPATCH_PROPERTYGET, Method(&AddInObject::FullName));
      t.Add(excel_dispid::kInstalled, "Installed", kGetPut, Method(&AddInObject::Installed));
      return t;
    }();
    return table;
  }

  // The index must stay within addinFiles. Item only hands out indexes it found there.
  AddinFile& File() const { return Session().addinFiles[index_]; }

  HRESULT Name(DispatchCall& call) { return ReturnText(call, File().name); }
  HRESULT FullName(DispatchCall& call) { return ReturnText(call, File().fullName); }

  HRESULT Installed(DispatchCall& call) {
    const HRESULT hr = BoolProperty(call, File().installed);
    // Only puts that succeed are logged, each with the value after the put. Gets are never logged,
    // and repeated puts of the same value are each logged.
    if (call.IsPut() && SUCCEEDED(hr)) Puts().push_back({File().name, File().installed});
    return hr;
  }

  std::size_t index_;
};

class AddInsObject final : public ExcelObject {
 public:
  explicit AddInsObject(std::shared_ptr<ExcelSession> session) : ExcelObject(Table(), std::move(session)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("AddIns");
      // Both forms are accepted, so AddIns(1) and AddIns.Item(1) reach the same member.
      const WORD kinds = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
      t.Add(excel_dispid::kDefault, "_Default", kinds, Method(&AddInsObject::Item));
      t.Add(excel_dispid::kItem, "Item", kinds, Method(&AddInsObject::Item));
      t.Add(excel_dispid::kCount, "Count", DISPATCH_PROPERTYGET, Method(&AddInsObject::Count));
      return t;
    }();
    return table;
  }

  HRESULT Count(DispatchCall& call) {
    call.Return(MakeVariantI4(static_cast<LONG>(Session().addinFiles.size())));
    return S_OK;
  }

  HRESULT Item(DispatchCall& call) {
    const auto& files = Session().addinFiles;
    // A name is matched without regard to case, and the first match wins. When nothing matches,
    // the call fails with DISP_E_BADINDEX.
    const auto index = ItemIndex(call, files.size(), [&](const std::string& name) -> std::optional<std::size_t> {
      for (std::size_t i = 0; i < files.size(); ++i)
        if (EqualsNoCase(files[i].name, name)) return i;
      return std::nullopt;
    });
    if (!index) return DISP_E_BADINDEX;
    ReturnObject(call, new AddInObject(SharedSession(), *index));
    return S_OK;
  }
};

}  // namespace

// The caller gets a copy, so later puts do not change it.
std::vector<AddinInstalledPut> ExcelAddinInstalledPuts() { return Puts(); }

// "/R \"C:\\Library\\ANALYS32.XLL\"" goes like this: leading blanks are skipped, then "/R" and the
// blanks after it. The opening quote then gives C:\Library\ANALYS32.XLL. Only spaces and tabs
// count as blanks.
std::string AddinFilePath(const std::string& value) {
  std::size_t at = 0;
  while (at < value.size() && IsBlank(value[at])) ++at;
  // Switches ("/R") before the path.
  while (at < value.size() && value[at] == '/') {
    while (at < value.size() && !IsBlank(value[at])) ++at;
    while (at < value.size() && IsBlank(value[at])) ++at;
  }
  // Without a closing quote, the rest of the value is taken.
  if (at < value.size() && value[at] == '"') {
    const auto close = value.find('"', at + 1);
    return value.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
  }
  // An unquoted path keeps its inner spaces and loses only trailing blanks.
  std::size_t end = value.size();
  while (end > at && IsBlank(value[end - 1])) --end;
  return value.substr(at, end - at);
}

std::vector<AddinFile> ReadAddinFiles(const std::string& version) {
  std::vector<AddinFile> files;
  // Reading stops at the first missing number. If OPEN1 is missing, OPEN2 and later values are
  // never read.
  for (int number = 0;; ++number) {
    const std::string name = number == 0 ? kOpenValue : kOpenValue + std::to_string(number);
    const auto value = office::ReadText(HKEY_CURRENT_USER, OptionsKey(version), name.c_str());
    if (!value) break;
    AddinFile file;
    file.fullName = AddinFilePath(*value);
    // Only backslashes separate folders here, so a path with forward slashes keeps them in the
    // name.
    const auto slash = file.fullName.find_last_of('\\');
    file.name = slash == std::string::npos ? file.fullName : file.fullName.substr(slash + 1);
    files.push_back(std::move(file));
  }
  return files;
}

IDispatch* NewAddIns(std::shared_ptr<ExcelSession> session) { return new AddInsObject(std::move(session)); }

}  // namespace plat
