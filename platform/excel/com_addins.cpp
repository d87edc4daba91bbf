/*
 * Exposes the session's add-in list to automation as two objects: a collection whose Item turns a
 * 1-based index or a ProgID into a position and hands out a fresh per-add-in object, and that
 * per-add-in object, which keeps only the shared session and that position. Every property reads
 * or changes the entry in the session's add-in list, so objects made for the same position see
 * each other's changes. Each class builds its dispatch table once, on first use, in a
 * function-local static that all its instances share.
 */
#include "platform/excel/com_addins.h"

#include "platform/excel/excel_object.h"
#include "platform/excel/excel_session.h"

namespace plat {
namespace {

namespace ids = excel_dispid::com_addin;

class ComAddInObject final : public ExcelObject {
 public:
  ComAddInObject(std::shared_ptr<ExcelSession> session, std::size_t index)
      : ExcelObject(Table(), std::move(session)), index_(index) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("COMAddIn");
      t.Answer(IID_COMAddIn);
      t.Add(ids::kDescription, "Description", DISPATCH_PROPERTYGET, Method(&ComAddInObject::Description));
      t.Add(ids::kProgId, "ProgId", DISPATCH_PROPERTYGET, Method(&ComAddInObject::ProgId));
      t.Add(ids::kGuid, "Guid", DISPATCH_PROPERTYGET, Method(&ComAddInObject::Guid));
      t.Add(ids::kConnect, "Connect", kGetPut, Method(&ComAddInObject::Connect));
      t.Add(ids::kObject, "Object", kGetPut, Method(&ComAddInObject::Object));
      return t;
    }();
    return table;
  }

  // The entry is looked up again on every call through the position fixed at construction; the
  // object holds no copy of it.
  ComAddin& Entry() const { return Session().addins.entries()[index_]; }

  HRESULT Description(DispatchCall& call) { return ReturnText(call, Entry().description); }
  HRESULT ProgId(DispatchCall& call) { return ReturnText(call, Entry().progId); }
  HRESULT Guid(DispatchCall& call) { return ReturnText(call, Entry().guid); }

  // A get reports the entry's connected state. A put that is not a boolean gives
  // DISP_E_TYPEMISMATCH. A put of true returns whatever the host's Connect returns. A put of false
  // always returns S_OK.
  HRESULT Connect(DispatchCall& call) {
    if (!call.IsPut()) return ReturnBool(call, Entry().connected());
    const auto connect = PutBool(call);
    if (!connect) return DISP_E_TYPEMISMATCH;
    if (*connect) return Session().addins.Connect(Session(), index_, ext_cm_AfterStartup);
    Session().addins.Disconnect(index_, ext_dm_UserClosed);
    return S_OK;
  }

  // A get adds a reference before handing out the published object, so the caller owns one
  // reference. A put takes a dispatch pointer, passed directly or by reference. Empty or Null
  // clears the entry, and any other type is refused.
  HRESULT Object(DispatchCall& call) {
    ComAddin& entry = Entry();
    if (!call.IsPut()) {
      if (entry.published) entry.published->AddRef();
      ReturnObject(call, entry.published);
      return S_OK;
    }
    const VARIANT* value = call.PutValue();
    IDispatch* published = nullptr;
    if (value->vt == VT_DISPATCH) published = value->pdispVal;
    else if (value->vt == (VT_DISPATCH | VT_BYREF) && value->ppdispVal) published = *value->ppdispVal;
    else if (value->vt != VT_EMPTY && value->vt != VT_NULL) return DISP_E_TYPEMISMATCH;
    // The new pointer gets its reference before the old one is released, so putting back the
    // object already stored never lets its count fall to zero in between.
    if (published) published->AddRef();
    if (entry.published) entry.published->Release();
    entry.published = published;
    return S_OK;
  }

  std::size_t index_;
};

class ComAddInsObject final : public ExcelObject {
 public:
  explicit ComAddInsObject(std::shared_ptr<ExcelSession> session) : ExcelObject(Table(), std::move(session)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("COMAddIns");
      t.Add(excel_dispid::com_addins::kItem, "Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
            Method(&ComAddInsObject::Item));
      t.Add(excel_dispid::com_addins::kCount, "Count", DISPATCH_PROPERTYGET, Method(&ComAddInsObject::Count));
      return t;
    }();
    return table;
  }

  HRESULT Count(DispatchCall& call) {
    call.Return(MakeVariantI4(static_cast<LONG>(Session().addins.entries().size())));
    return S_OK;
  }

  HRESULT Item(DispatchCall& call) {
    AddinHost& host = Session().addins;
    // IndexOf signals "not found" with npos, and ItemIndex expects an empty optional instead, so
    // the lambda converts one to the other.
    const auto index = ItemIndex(call, host.entries().size(), [&](const std::string& progId) {
      const std::size_t found = host.IndexOf(progId);
      return found == std::string::npos ? std::nullopt : std::optional<std::size_t>(found);
    });
    if (!index) return DISP_E_BADINDEX;
    // Each Item call builds a new object, so two lookups of the same add-in give different
    // pointers that share one entry.
    ReturnObject(call, NewComAddIn(SharedSession(), *index));
    return S_OK;
  }
};

}  // namespace

IDispatch* NewComAddIns(std::shared_ptr<ExcelSession> session) { return new ComAddInsObject(std::move(session)); }

IDispatch* NewComAddIn(std::shared_ptr<ExcelSession> session, std::size_t index) {
  return new ComAddInObject(std::move(session), index);
}

}  // namespace plat
