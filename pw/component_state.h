#pragma once
// The component's state in each process that loads it: the exported
// functions' document state and whether the client calls were started here.
#include "pw/document_state.h"

struct ComponentProcessState {
  DocumentState exports;      // the exported functions' own document state
  bool clientStarted = false;  // aaApi_Initialize succeeded in this process
  bool perUserRegistration = false;  // DllInstall(TRUE, "user") asked for it
};

ComponentProcessState& ThisProcess();

// Starts the client calls in this process unless they were started: TRUE when
// they are usable.
BOOL EnsureClientStarted();
// aaApi_Initialize(1), remembered on success: its result.
BOOL StartClient();
// aaApi_Uninitialize, remembered.
void EndClient();

// The HRESULT of the exception being handled: an Excel call's code,
// E_POINTER for a missing Excel, E_OUTOFMEMORY, else E_UNEXPECTED.
HRESULT HresultOfCurrentException();
// The text of the exception being handled, for the callers that get a message.
std::string TextOfCurrentException();
