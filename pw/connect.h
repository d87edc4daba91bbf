#pragma once
// CConnect: the component's add-in object, which Excel connects to at its
// start. It keeps Excel's application object and its own document state,
// starts and ends the client calls with Excel, offers IConnect to the add-in
// and the CAD library (through Application.COMAddIns("GridoraPW.Connect").Object),
// and offers the check-in of its checked-out document at Excel's shutdown.
//
// IConnect's results are part of the interface: S_FALSE means done (opened,
// found, checked in or freed), S_OK means not done, with the reason in the out
// parameters or a message box; failures are E_POINTER without Excel, Excel's
// own HRESULT when an Excel call fails, E_OUTOFMEMORY.
#include <string>

#include "platform/com/dispatch_object.h"
#include "pw/document_state.h"

class CConnect final : public plat::DispatchObject {
 public:
  CConnect();

  // IConnect.
  HRESULT OpenWorkbookFromPWDatasource(const std::string& workbook, long fetchFlags, std::string* errorMessage,
                                       long* opened);
  HRESULT GetActiveWorkbookGuidFromPWServer(std::string* workbookGuid, long* number);
  HRESULT OperateDocument(const std::string& workbook, long operation);
  HRESULT get_bstrActiveWorkbookPath(std::string* value) const;
  HRESULT put_bstrActiveWorkbookPath(const std::string& value);

  // _IDTExtensibility2.
  HRESULT OnConnection(IDispatch* application, IDispatch* addInInst);
  HRESULT OnDisconnection();
  HRESULT OnStartupComplete();
  HRESULT OnBeginShutdown();

  const DocumentState& State() const { return state_; }

 private:
  ~CConnect() override;

  DocumentState state_;
  std::string activeWorkbookPath_;
};
