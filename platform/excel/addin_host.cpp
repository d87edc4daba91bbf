/*
 * Keeps the list of registered add-ins and drives each through its life cycle. List reads the
 * registry into entries_; StartUp connects those whose LoadBehavior has the load-at-start bit,
 * then sends OnStartupComplete; ShutDown and Disconnect end the connections. Connect creates the
 * in-process object, takes its extensibility interface and calls OnConnection. A failure at any of
 * these steps is added to one process-wide failure list and rewrites LoadBehavior. Release nulls
 * an entry's interface pointers, which makes connected() false.
 */
#include "platform/excel/addin_host.h"

#include "platform/com/class_registry.h"
#include "platform/com/invoke.h"
#include "platform/com/safearray.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/excel/com_addins.h"
#include "platform/excel/excel_session.h"
#include "platform/excel/office_registry.h"
#include "platform/excel/resiliency.h"
#include "platform/excel/ribbon.h"

namespace plat {
namespace {

namespace ext = excel_dispid::extensibility;

// These two are the values written to LoadBehavior. The load-at-start bit is tested rather than
// compared, so 2 and 3 both load at start (3 & 2 = 2), while 1 does not (1 & 2 = 0).
constexpr DWORD kLoadConnected = 3;
constexpr DWORD kLoadAtStartUnconnected = 2;
constexpr DWORD kLoadAtStartBit = 2;

// A function-local static exists on first use, so the reset hook below can clear it whatever the
// order of static initialization.
std::vector<ExcelAddinFailure>& Failures() {
  static std::vector<ExcelAddinFailure> failures;
  return failures;
}

// During static initialization, registers a hook that empties the failure list on every machine
// reset.
const bool kAddinHostRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { Failures().clear(); });
  return true;
}();

std::string AddinKey(const std::string& progId) { return std::string(kExcelAddinsKey) + "\\" + progId; }

std::string ClassKey(const std::string& guid) { return "CLSID\\" + guid + "\\InprocServer32"; }

// The library's file name ("qnGridoraV8i.dll"), for the disabled items.
std::string LibraryName(const std::string& guid) {
  // Reads the default value (null value name) of the class's InprocServer32 key, and keeps the
  // part after the last slash or backslash. For example, a path ending in "\\bin\\a.dll" gives
  // "a.dll". A missing value gives an empty name.
  const auto path = office::ReadText(HKEY_CLASSES_ROOT, ClassKey(guid), nullptr);
  if (!path) return {};
  const auto slash = path->find_last_of("\\/");
  return slash == std::string::npos ? *path : path->substr(slash + 1);
}

ComAddin ReadEntry(HKEY hive, const std::string& progId) {
  ComAddin entry;
  entry.progId = progId;
  entry.hive = hive;
  entry.description = office::ReadText(hive, AddinKey(progId), "Description").value_or("");
  entry.friendlyName = office::ReadText(hive, AddinKey(progId), "FriendlyName").value_or("");
  CLSID clsid;
  // When the ProgID maps to no class, guid stays empty, but the entry is still listed.
  if (SUCCEEDED(CLSIDFromProgID(Utf8ToUtf16(progId).c_str(), &clsid))) entry.guid = GuidToString(clsid);
  return entry;
}

DWORD LoadBehavior(const ComAddin& entry) {
  // A missing value reads as 0, which lacks the load-at-start bit.
  return office::ReadDword(entry.hive, AddinKey(entry.progId), "LoadBehavior").value_or(0);
}

// Returns `code`, so each caller can return the failure directly. The key gets 2 whatever
// LoadBehavior held before.
HRESULT Fail(const ComAddin& entry, const char* step, HRESULT code) {
  Failures().push_back({entry.progId, step, code});
  office::WriteDword(entry.hive, AddinKey(entry.progId), "LoadBehavior", kLoadAtStartUnconnected);
  return code;
}

// The `custom` argument of the life-cycle calls: an empty array of VARIANT,
// passed by reference.
class CustomArray {
 public:
  // Creates a vector of zero elements. arg_ points at the member array_, which is why copying is
  // deleted: a copy would still point into the original.
  CustomArray() : array_(SafeArrayCreateVector(VT_VARIANT, 0, 0)) {
    VariantInit(&arg_);
    arg_.vt = VT_ARRAY | VT_VARIANT | VT_BYREF;
    arg_.pparray = &array_;
  }
  // Runs when the CustomArray goes out of scope in CallLifeCycle, after CallMember has returned.
  ~CustomArray() { SafeArrayDestroy(array_); }
  CustomArray(const CustomArray&) = delete;
  CustomArray& operator=(const CustomArray&) = delete;
  const VARIANT& arg() const { return arg_; }

 private:
  SAFEARRAY* array_;
  VARIANT arg_;
};

// The empty custom array is always the last argument, after every `leading` one, and it lives
// until CallMember returns.
HRESULT CallLifeCycle(IDispatch* extensibility, DISPID id, std::initializer_list<VARIANT> leading) {
  CustomArray custom;
  std::vector<VARIANT> args(leading);
  args.push_back(custom.arg());
  return CallMember(extensibility, id, DISPATCH_METHOD, args, nullptr);
}

HRESULT CallOnConnection(ExcelSession& session, std::size_t index, IDispatch* extensibility, LONG mode) {
  VARIANT application = MakeVariantDispatch(session.application);
  VARIANT addin;
  VariantInit(&addin);
  addin.vt = VT_DISPATCH;
  addin.pdispVal = NewComAddIn(session.shared_from_this(), index);
  // Both variants are cleared after the call whatever its result, letting go of the references
  // they hold.
  const HRESULT hr = CallLifeCycle(extensibility, ext::kOnConnection, {application, MakeVariantI4(mode), addin});
  VariantClear(&application);
  VariantClear(&addin);
  return hr;
}

}  // namespace

std::vector<ExcelAddinFailure> ExcelAddinFailures() { return Failures(); }

void AddinHost::List() {
  // Starts from an empty list. HKEY_CURRENT_USER is read first, so a ProgID already listed from it
  // (ASCII case ignored) is skipped in HKEY_LOCAL_MACHINE.
  entries_.clear();
  for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    for (const std::string& progId : office::SubkeyNames(hive, kExcelAddinsKey))
      if (IndexOf(progId) == std::string::npos) entries_.push_back(ReadEntry(hive, progId));
}

void AddinHost::StartUp(ExcelSession& session) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const ComAddin& entry = entries_[i];
    // Skipped when the load-at-start bit is absent, or when a disabled item names the ProgID or
    // its library file.
    if (!(LoadBehavior(entry) & kLoadAtStartBit)) continue;
    if (IsExcelAddinDisabled(session.version, {entry.progId, LibraryName(entry.guid)})) continue;
    // Connect's failures are only recorded, and the loop goes on to the next entry.
    Connect(session, i, ext_cm_Startup);
  }
  // Runs only after every start-up connect was tried. It also reaches add-ins connected before
  // StartUp, and it ignores the results.
  for (const ComAddin& entry : entries_)
    if (entry.connected()) CallLifeCycle(entry.extensibility, ext::kOnStartupComplete, {});
}

HRESULT AddinHost::Connect(ExcelSession& session, std::size_t index, LONG mode) {
  ComAddin& entry = entries_[index];
  // A second connect neither creates another object nor calls OnConnection again.
  if (entry.connected()) return S_OK;
  ProcessScope scope(session.process);
  CLSID clsid;
  HRESULT hr = CLSIDFromProgID(Utf8ToUtf16(entry.progId).c_str(), &clsid);
  if (FAILED(hr)) return Fail(entry, "CLSIDFromProgID", hr);
  IUnknown* object = nullptr;
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object));
  if (FAILED(hr)) return Fail(entry, "CoCreateInstance", hr);
  IDispatch* extensibility = nullptr;
  hr = object->QueryInterface(IID__IDTExtensibility2, reinterpret_cast<void**>(&extensibility));
  if (FAILED(hr)) {
    object->Release();
    return Fail(entry, "_IDTExtensibility2", hr);
  }
  hr = CallOnConnection(session, index, extensibility, mode);
  if (FAILED(hr)) {
    extensibility->Release();
    object->Release();
    // Indexed again rather than through `entry`: OnConnection runs the add-in's code, and a
    // reference into entries_ stays valid only while the vector is not reallocated.
    return Fail(entries_[index], "OnConnection", hr);
  }
  ComAddin& connected = entries_[index];
  // object is set only now, so connected() stays false throughout OnConnection.
  connected.object = object;
  connected.extensibility = extensibility;
  office::WriteDword(connected.hive, AddinKey(connected.progId), "LoadBehavior", kLoadConnected);
  if (session.MajorVersion() >= kFirstRibbonVersion) LoadRibbon(connected);
  return S_OK;
}

void AddinHost::Disconnect(std::size_t index, LONG mode) {
  ComAddin& entry = entries_[index];
  if (!entry.connected()) return;
  // Disconnected from here on, so a call back from the add-in cannot repeat it.
  IDispatch* extensibility = entry.extensibility;
  // The extra reference keeps the interface alive after Release(entry) drops the entry's own,
  // until OnDisconnection returns.
  extensibility->AddRef();
  Release(entry);
  CallLifeCycle(extensibility, ext::kOnDisconnection, {MakeVariantI4(mode)});
  extensibility->Release();
}

void AddinHost::ShutDown() {
  for (const ComAddin& entry : entries_)
    if (entry.connected()) CallLifeCycle(entry.extensibility, ext::kOnBeginShutdown, {});
  // Disconnect returns at once for entries that are not connected, so every index can be passed.
  for (std::size_t i = 0; i < entries_.size(); ++i) Disconnect(i, ext_dm_HostShutdown);
}

void AddinHost::Abandon() {
  // Makes no life-cycle call and leaves LoadBehavior untouched.
  for (ComAddin& entry : entries_) Release(entry);
}

void AddinHost::Release(ComAddin& entry) {
  IDispatch* published = entry.published;
  IDispatch* extensibility = entry.extensibility;
  IUnknown* object = entry.object;
  // The fields are nulled before any Release call. Code run by one of those Releases therefore
  // sees the entry already disconnected and cannot release the same pointers again.
  entry.published = nullptr;
  entry.extensibility = nullptr;
  entry.object = nullptr;
  entry.ribbon.reset();
  if (published) published->Release();
  if (extensibility) extensibility->Release();
  if (object) object->Release();
}

std::size_t AddinHost::IndexOf(std::string_view progId) const {
  // A linear scan; the first match wins.
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (EqualsNoCase(entries_[i].progId, progId)) return i;
  return std::string::npos;
}

}  // namespace plat
