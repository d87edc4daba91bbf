/*
 * Implements the base for late-bound objects and the view each handler gets of its call.
 * DispatchCall reads positional arguments through ArgSlot, converting with VariantChangeType when
 * the type differs, and writes results and by-reference outputs. DispatchObject answers
 * GetIDsOfNames and Invoke from its table, either its own or a shared one: InvokeWith does the
 * checks and InvokeMember runs the member. Tear-offs answer further interfaces with another table
 * while forwarding identity and calls to their owner. Object storage comes from recycled blocks
 * kept by size.
 */
#include "platform/com/dispatch_object.h"

#include <stdexcept>

#include "platform/core/recycled_blocks.h"
#include "platform/core/textconv.h"

namespace plat {
namespace {

// A single missing-argument value, built on first use, that Arg returns for slots not passed.
const VARIANT& Missing() {
  static const VARIANT missing = MissingArgument();
  return missing;
}

void FillException(EXCEPINFO* info, const DispatchError& error) {
  if (!info) return;
  *info = EXCEPINFO{};
  info->scode = error.code();
  info->bstrDescription = AllocBstr(std::string_view(error.what()));
  if (!error.source().empty()) info->bstrSource = AllocBstr(std::string_view(error.source()));
}

}  // namespace

DispatchError::DispatchError(SCODE code, std::string description, std::string source)
    : code_(code), description_(std::move(description)), source_(std::move(source)) {}

bool DispatchCall::Has(std::size_t i) const {
  const VARIANT* slot = ArgSlot(i);
  // An argument passed as the missing-argument value counts as absent, the same as an index at or
  // beyond Count.
  return slot && !IsMissingArgument(*slot);
}

const VARIANT& DispatchCall::Arg(std::size_t i) const {
  const VARIANT* slot = ArgSlot(i);
  return slot ? *slot : Missing();
}

HRESULT DispatchCall::Get(std::size_t i, VARTYPE vt, VARIANT* out) const {
  // An absent argument gives DISP_E_PARAMNOTFOUND and leaves `out` untouched.
  if (!Has(i)) return DISP_E_PARAMNOTFOUND;
  VariantInit(out);
  return VariantChangeType(out, &Arg(i), 0, vt);
}

std::optional<LONG> DispatchCall::ConvertedLong(std::size_t i) const {
  VARIANT v;
  // A VT_I4 holds nothing to free, so `v` is not cleared; the same holds for VT_R8 and VT_BOOL
  // below.
  if (FAILED(Get(i, VT_I4, &v))) return std::nullopt;
  return v.lVal;
}

std::optional<double> DispatchCall::Double(std::size_t i) const {
  VARIANT v;
  if (FAILED(Get(i, VT_R8, &v))) return std::nullopt;
  return v.dblVal;
}

std::optional<bool> DispatchCall::ConvertedBool(std::size_t i) const {
  VARIANT v;
  if (FAILED(Get(i, VT_BOOL, &v))) return std::nullopt;
  return v.boolVal != VARIANT_FALSE;
}

std::optional<std::string> DispatchCall::Text(std::size_t i) const {
  VARIANT v;
  if (FAILED(Get(i, VT_BSTR, &v))) return std::nullopt;
  // Unlike the numbers, the converted text is a new BSTR, so it is freed once copied.
  std::string text = BstrToUtf8(v.bstrVal);
  VariantClear(&v);
  return text;
}

IDispatch* DispatchCall::Object(std::size_t i) const {
  if (!Has(i)) return nullptr;
  const VARIANT& arg = Arg(i);
  if (arg.vt == VT_DISPATCH) return arg.pdispVal;
  // A dispatch passed by reference is read through its pointer; neither form adds a reference.
  if (arg.vt == (VT_DISPATCH | VT_BYREF) && arg.ppdispVal) return *arg.ppdispVal;
  return nullptr;
}

HRESULT DispatchCall::SetOutText(std::size_t i, std::string_view utf8) const {
  const VARIANT* slot = ArgSlot(i);
  if (!slot) return E_INVALIDARG;
  BSTR* target = nullptr;
  // Two shapes are accepted: a BSTR reference, or a variant reference that is emptied and made to
  // hold a BSTR.
  if (slot->vt == (VT_BSTR | VT_BYREF)) {
    target = slot->pbstrVal;
  } else if (slot->vt == (VT_VARIANT | VT_BYREF) && slot->pvarVal) {
    VariantClear(slot->pvarVal);
    slot->pvarVal->vt = VT_BSTR;
    target = &slot->pvarVal->bstrVal;
  }
  if (!target) return E_INVALIDARG;
  SysFreeString(*target);
  *target = AllocBstr(utf8);
  return S_OK;
}

const VARIANT* DispatchCall::PutValue() const {
  if (!IsPut() || !params_) return nullptr;
  // Named arguments come first in rgvarg, so position `n` among the named identifiers is position
  // `n` among the values.
  for (UINT n = 0; n < params_->cNamedArgs; ++n)
    if (params_->rgdispidNamedArgs[n] == DISPID_PROPERTYPUT) return &params_->rgvarg[n];
  return nullptr;
}

void DispatchCall::Replace(VARIANT value) {
  // With no result slot the value is freed, since Return took ownership of it.
  if (!result_) {
    VariantClear(&value);
    return;
  }
  // The slot already holds a value, so it is freed before being overwritten.
  VariantClear(result_);
  *result_ = value;
}

namespace {

HRESULT NamesToIds(const DispatchTable& table, LPOLESTR* names, UINT count, DISPID* ids) {
  if (!names || !ids) return E_INVALIDARG;
  HRESULT hr = S_OK;
  for (UINT i = 0; i < count; ++i) {
    // Only the member's own name is looked up; argument names are not known.
    ids[i] = i == 0 && names[i] ? table.IdOfName(Utf16ToUtf8(std::u16string_view(names[i]))) : DISPID_UNKNOWN;
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

// Another interface of an object, with a member table of its own. It keeps
// its owner alive and leaves identity to it: every interface but its own is
// the owner's.
class TearOff final : public RefCounted<IDispatch> {
 public:
  TearOff(DispatchObject* owner, const IID& iid, const DispatchTable& members)
      : owner_(owner), iid_(iid), members_(members) {
    // The owner stays held for the tear-off's whole life and is released in its destructor.
    owner_->AddRef();
  }
  TearOff(const TearOff&) = delete;
  TearOff& operator=(const TearOff&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    // Every other interface, IUnknown included, comes from the owner, so identity comparisons see
    // one object.
    if (!(iid == iid_)) return owner_->QueryInterface(iid, object);
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT GetTypeInfoCount(UINT* count) override { return owner_->GetTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return owner_->GetTypeInfo(index, locale, info);
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return NamesToIds(members_, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                 UINT*) override {
    return owner_->InvokeIn(members_, id, flags, params, result, exception);
  }

 private:
  ~TearOff() override { owner_->Release(); }

  DispatchObject* owner_;
  IID iid_;
  // Refers to the table rather than copying it, so the table must outlive the tear-off.
  const DispatchTable& members_;
};

}  // namespace

// Blocks are taken and given back by size through `recycled`; the sized delete receives the size
// the object was allocated with.
void* DispatchObject::operator new(std::size_t size) { return recycled::Take(size); }
void DispatchObject::operator delete(void* block, std::size_t size) noexcept { recycled::Give(block, size); }

DispatchObject::DispatchObject() : own_(std::make_unique<DispatchTable>()) { table_ = own_.get(); }
// `own_` stays null, so AddMember and AddInterface on such an object throw.
DispatchObject::DispatchObject(const DispatchTable& table) : table_(&table) {}
DispatchObject::~DispatchObject() = default;

HRESULT DispatchObject::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Interfaces the table answers come back as this object itself; they are checked before
  // tear-offs.
  if (iid == IID_IUnknown || iid == IID_IDispatch || table_->Answers(iid)) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  if (const DispatchTable* members = table_->TearOffFor(iid)) {
    *object = static_cast<IDispatch*>(new TearOff(this, iid, *members));
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
  if (!count) return E_INVALIDARG;
  *count = 0;  // no type library: names are found by GetIDsOfNames
  return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  // There is no type information, matching a count of zero.
  return DISP_E_BADINDEX;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return NamesToIds(*table_, names, count, ids);
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* exception, UINT*) {
  return InvokeIn(*table_, id, flags, params, result, exception);
}

HRESULT DispatchObject::InvokeIn(const DispatchTable& table, DISPID id, WORD flags, DISPPARAMS* params,
                                 VARIANT* result, EXCEPINFO* exception) {
  // The run lambda goes through the virtual InvokeMember, so a subclass override wraps calls
  // arriving from Invoke and from tear-offs alike.
  return InvokeWith(table, id, flags, params, result, exception,
                    [this](const DispatchMember& member, DispatchCall& call) { return InvokeMember(member, call); });
}

void DispatchObject::ReportError(EXCEPINFO* exception, const DispatchError& error) { FillException(exception, error); }

HRESULT DispatchObject::InvokeMember(const DispatchMember& member, DispatchCall& call) {
  return member.Run(*this, call);
}

DispatchTable& DispatchObject::OwnTable() {
  // Members of a shared table belong to the class, not to one object.
  if (!own_) throw std::logic_error("DispatchObject: members added to an object of a shared table");
  return *own_;
}

void DispatchObject::AddMember(DISPID id, std::string name, WORD kinds, DispatchHandler handler) {
  // The handler sees only the call; the object argument the table passes is dropped.
  OwnTable().Add(id, std::move(name), kinds,
                 [handler = std::move(handler)](DispatchObject&, DispatchCall& call) { return handler(call); });
}

void DispatchObject::AddInterface(const IID& iid) { OwnTable().Answer(iid); }

}  // namespace plat
