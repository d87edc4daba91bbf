/*
 * Carries objects between simulated processes as IDispatch proxies and runs each call on a proxy
 * inside the owner's ProcessScope. MarshalToProcess is the entry point. A proxy passed to it is
 * unwrapped. Owner equal to client gives the object's own IDispatch. Otherwise it reuses the
 * primary proxy keyed by the object's IUnknown and the client, or makes a new one. Invoke
 * re-marshals objects in arguments, results and replaced by-reference slots through
 * MarshalVariant, which calls MarshalToProcess again. Every proxy counts itself in its owner's
 * live tally, and the owner's handler runs when that tally reaches zero.
 */
#include "platform/com/process_proxy.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/core/machine.h"

namespace plat {
namespace {

// {4B3A0C6E-2D71-4F38-9E15-7A6C0D92B8E4}: asked only here, to know a proxy.
constexpr IID kIidProxy = {0x4B3A0C6E, 0x2D71, 0x4F38, {0x9E, 0x15, 0x7A, 0x6C, 0x0D, 0x92, 0xB8, 0xE4}};

class Proxy;

// Shared by every proxy and the exported functions. primaries holds no reference, so a primary
// proxy must remove its own entry as it dies.
struct ProxyState {
  std::map<std::pair<IUnknown*, ProcessId>, Proxy*> primaries;  // by object identity and client
  std::map<ProcessId, std::size_t> live;                         // proxies by owner
  std::map<ProcessId, std::function<void()>> handlers;
  unsigned generation = 0;  // proxies of an earlier machine leave the tables alone
};

ProxyState& Proxies() {
  static ProxyState state;
  return state;
}

// The reset hook installs fresh tables but carries the generation forward. A proxy made before the
// reset then sees a mismatch in its destructor and leaves the new tables alone.
const bool kProcessProxyRegistered = [] {
  RegisterResetHook([](const MachineOptions&) {
    const unsigned next = Proxies().generation + 1;
    Proxies() = ProxyState{};
    Proxies().generation = next;
  });
  return true;
}();

Proxy* AsProxy(IUnknown* object);
void MarshalVariant(VARIANT* value, ProcessId from, ProcessId to);

class Proxy final : public RefCounted<IDispatch> {
 public:
  // A secondary proxy holds a reference on its primary for its whole life, so the primary and its
  // table entry outlive it. Each proxy, primary or not, adds one to live[owner_].
  Proxy(IDispatch* target, IUnknown* identity, ProcessId owner, ProcessId client, Proxy* primary)
      : target_(target), identity_(identity), owner_(owner), client_(client), primary_(primary),
        generation_(Proxies().generation) {
    if (primary_) primary_->AddRef();
    else Proxies().primaries[{identity_, client_}] = this;
    ++Proxies().live[owner_];
  }
  Proxy(const Proxy&) = delete;
  Proxy& operator=(const Proxy&) = delete;

  IDispatch* target() const { return target_; }
  ProcessId owner() const { return owner_; }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // IUnknown and IDispatch always answer with the primary, so two fetches of one object compare
    // equal. kIidProxy answers with this very proxy, which AsProxy relies on.
    Proxy* primary = primary_ ? primary_ : this;
    if (iid == kIidProxy) return Give(this, object);
    if (iid == IID_IUnknown || iid == IID_IDispatch) return Give(primary, object);
    if (!ProcessExists(owner_)) return RPC_E_DISCONNECTED;
    void* answer = nullptr;
    HRESULT hr;
    {
      ProcessScope scope(owner_);
      hr = target_->QueryInterface(iid, &answer);
    }
    if (FAILED(hr)) return hr;
    auto* other = static_cast<IDispatch*>(answer);
    // When the target answers with the pointer the primary already wraps, the target's added
    // reference is dropped and the primary is handed out instead of a second proxy.
    if (other == primary->target_) {
      other->Release();
      return Give(primary, object);
    }
    // Another interface of the object: dispatch-based, as everything that crosses.
    *object = static_cast<IDispatch*>(new Proxy(other, identity_, owner_, client_, primary));
    return S_OK;
  }
  // No type information crosses, so callers reach members by name through GetIDsOfNames.
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_INVALIDARG;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    if (!ProcessExists(owner_)) return RPC_E_DISCONNECTED;
    ProcessScope scope(owner_);
    return target_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;

 private:
  // Only a primary of the current generation touches the table, and only when the entry still
  // points at it.
  ~Proxy() override {
    const bool current = generation_ == Proxies().generation;
    if (current && !primary_) {
      auto it = Proxies().primaries.find({identity_, client_});
      if (it != Proxies().primaries.end() && it->second == this) Proxies().primaries.erase(it);
    }
    {
      ProcessScope scope(owner_);  // the object's own code runs as its last reference goes
      target_->Release();
    }
    // The primary is released after the target. Dropping the last reference here can destroy the
    // primary in turn, which then releases its own target and counts down live.
    if (primary_) primary_->Release();
    // With two live proxies of one owner, the first destruction takes the tally to 1 and the
    // second to 0, which runs the handler.
    if (current && --Proxies().live[owner_] == 0) {
      auto handler = Proxies().handlers.find(owner_);
      if (handler != Proxies().handlers.end() && handler->second) {
        std::function<void()> run = handler->second;  // the handler may replace itself
        run();
      }
    }
  }

  static HRESULT Give(Proxy* proxy, void** object) {
    proxy->AddRef();
    *object = static_cast<IDispatch*>(proxy);
    return S_OK;
  }

  IDispatch* target_;
  IUnknown* identity_;  // the object's IUnknown: a key only, kept alive by target_
  ProcessId owner_;
  ProcessId client_;
  Proxy* primary_;  // null for the primary proxy itself
  unsigned generation_;
};

// Objects in by-reference arguments that the callee changed go back to the caller.
struct ByRefObject {
  // The caller's own VARIANT that the by-reference argument points to.
  VARIANT* slot;
  // The object held before the call, or null for a non-object value.
  IUnknown* before;
};

// Only VT_VARIANT|VT_BYREF arguments are recorded. The pointers name the caller's VARIANTs, so the
// callee writes straight into them.
std::vector<ByRefObject> ByRefObjects(DISPPARAMS* params) {
  std::vector<ByRefObject> slots;
  for (UINT i = 0; i < params->cArgs; ++i) {
    VARIANT& arg = params->rgvarg[i];
    if (arg.vt == (VT_VARIANT | VT_BYREF) && arg.pvarVal)
      slots.push_back({arg.pvarVal, arg.pvarVal->vt == VT_DISPATCH || arg.pvarVal->vt == VT_UNKNOWN
                                        ? arg.pvarVal->punkVal
                                        : nullptr});
  }
  return slots;
}

// rgvarg is copied shallowly. Only object arguments get their own reference, which MarshalVariant
// swaps for the callee-side object and VariantClear drops after the call, so the caller's rgvarg
// stays as it was.
HRESULT Proxy::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argError) {
  if (!ProcessExists(owner_)) return RPC_E_DISCONNECTED;
  const ProcessId caller = CurrentProcess();
  // Lets a call without parameters read cArgs as 0.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (!params) params = &none;
  // Objects passed in reach the callee as the caller's, through proxies.
  std::vector<VARIANT> args(params->rgvarg, params->rgvarg + params->cArgs);
  for (VARIANT& arg : args) {
    if (arg.vt != VT_DISPATCH && arg.vt != VT_UNKNOWN) continue;
    if (arg.punkVal) arg.punkVal->AddRef();
    MarshalVariant(&arg, caller, owner_);
  }
  // Named-argument DISPIDs pass through unchanged.
  DISPPARAMS inner{args.data(), params->rgdispidNamedArgs, params->cArgs, params->cNamedArgs};
  const std::vector<ByRefObject> byRef = ByRefObjects(params);
  HRESULT hr;
  {
    ProcessScope scope(owner_);
    hr = target_->Invoke(id, iid, locale, flags, &inner, result, exception, argError);
  }
  for (VARIANT& arg : args)
    if (arg.vt == VT_DISPATCH || arg.vt == VT_UNKNOWN) VariantClear(&arg);
  if (FAILED(hr)) return hr;
  // Nothing is marshaled back when the call failed.
  if (result) MarshalVariant(result, owner_, caller);
  // A slot still holding the same pointer as before the call is skipped, so an unchanged object is
  // not wrapped again.
  for (const ByRefObject& slot : byRef)
    if ((slot.slot->vt == VT_DISPATCH || slot.slot->vt == VT_UNKNOWN) && slot.slot->punkVal != slot.before)
      MarshalVariant(slot.slot, owner_, caller);
  return hr;
}

// Returns a borrowed pointer. The reference QueryInterface added is given back at once.
Proxy* AsProxy(IUnknown* object) {
  void* proxy = nullptr;
  if (!object || FAILED(object->QueryInterface(kIidProxy, &proxy))) return nullptr;
  auto* found = static_cast<Proxy*>(static_cast<IDispatch*>(proxy));
  found->Release();  // the object's holder keeps it alive
  return found;
}

// Replaces an object held by `value` (a reference it owns) by the object as
// `to` may hold it. Objects without IDispatch stay as they are.
void MarshalVariant(VARIANT* value, ProcessId from, ProcessId to) {
  if ((value->vt != VT_DISPATCH && value->vt != VT_UNKNOWN) || !value->punkVal) return;
  IDispatch* marshaled = nullptr;
  // On failure, for example an object without IDispatch, the VARIANT keeps its object and
  // reference unchanged.
  if (FAILED(MarshalToProcess(value->punkVal, from, to, &marshaled))) return;
  // The owned reference is traded for the one MarshalToProcess returned. vt is kept, so a
  // VT_UNKNOWN slot ends up holding an IDispatch pointer.
  value->punkVal->Release();
  if (value->vt == VT_DISPATCH) value->pdispVal = marshaled;
  else value->punkVal = marshaled;
}

}  // namespace

// A proxy is unwrapped to its target and owner first. A proxy coming home yields the raw
// IDispatch, and one sent to a third process wraps the real object rather than the proxy.
HRESULT MarshalToProcess(IUnknown* object, ProcessId owner, ProcessId client, IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (!object) return E_POINTER;
  if (Proxy* proxy = AsProxy(object)) return MarshalToProcess(proxy->target(), proxy->owner(), client, result);
  IDispatch* dispatch = nullptr;
  IUnknown* identity = nullptr;
  {
    ProcessScope scope(owner);
    // Any failure of QueryInterface is reported as E_NOINTERFACE.
    if (FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) return E_NOINTERFACE;
    if (owner == client) {
      *result = dispatch;
      return S_OK;
    }
    // The IUnknown serves only as a key. Its reference is given back while target_ keeps the
    // object alive.
    if (SUCCEEDED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) identity->Release();
  }
  auto known = Proxies().primaries.find({identity, client});
  if (known != Proxies().primaries.end()) {
    known->second->AddRef();
    *result = known->second;
    // The extra dispatch reference is released in the owner's scope, where the object's code may
    // run.
    ProcessScope scope(owner);
    dispatch->Release();
    return S_OK;
  }
  *result = new Proxy(dispatch, identity, owner, client, nullptr);
  return S_OK;
}

IUnknown* ProxiedObject(IUnknown* object) {
  Proxy* proxy = AsProxy(object);
  return proxy ? proxy->target() : nullptr;
}

// Counts live proxies of the current generation whose owner is `owner`.
std::size_t ExternalReferences(ProcessId owner) {
  auto it = Proxies().live.find(owner);
  return it == Proxies().live.end() ? 0 : it->second;
}

void SetLastExternalReleaseHandler(ProcessId owner, std::function<void()> handler) {
  if (handler) Proxies().handlers[owner] = std::move(handler);
  else Proxies().handlers.erase(owner);
}

}  // namespace plat
