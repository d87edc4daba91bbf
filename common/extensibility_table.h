#pragma once
// The members of Office's _IDTExtensibility2 for an add-in class `T`, as a
// tear-off table: Excel calls OnConnection (Application, ConnectMode,
// AddInInst, custom), OnDisconnection, OnStartupComplete and OnBeginShutdown;
// OnAddInsUpdate is not implemented. Both COM add-ins of the system (the
// spreadsheet add-in and the document-management component) answer with it.
#include "platform/com/dispatch_object.h"
#include "platform/excel/excel_dispid.h"

template <class T>
const plat::DispatchTable& ExtensibilityTable() {
  using plat::DispatchCall;
  using plat::DispatchObject;
  namespace ext = excel_dispid::extensibility;
  static const plat::DispatchTable table = [] {
    const auto self = [](DispatchObject& object) -> T& { return static_cast<T&>(object); };
    plat::DispatchTable t("_IDTExtensibility2");
    t.Add(ext::kOnConnection, "OnConnection", DISPATCH_METHOD, [self](DispatchObject& object, DispatchCall& call) {
      return self(object).OnConnection(call.Object(0), call.Object(2));
    });
    t.Add(ext::kOnDisconnection, "OnDisconnection", DISPATCH_METHOD,
          [self](DispatchObject& object, DispatchCall&) { return self(object).OnDisconnection(); });
    t.Add(ext::kOnAddInsUpdate, "OnAddInsUpdate", DISPATCH_METHOD,
          [](DispatchObject&, DispatchCall&) { return E_NOTIMPL; });
    t.Add(ext::kOnStartupComplete, "OnStartupComplete", DISPATCH_METHOD,
          [self](DispatchObject& object, DispatchCall&) { return self(object).OnStartupComplete(); });
    t.Add(ext::kOnBeginShutdown, "OnBeginShutdown", DISPATCH_METHOD,
          [self](DispatchObject& object, DispatchCall&) { return self(object).OnBeginShutdown(); });
    return t;
  }();
  return table;
}
