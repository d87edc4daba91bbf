/*
 * Keeps one ComponentProcessState per process, records whether the client calls were started in
 * that process, and turns the exception being handled into an HRESULT or a message text.
 * StartClient sets the flag only when aaApi_Initialize succeeds, and EndClient clears it, so
 * EnsureClientStarted calls aaApi_Initialize again only while the flag is false.
 */
#include "pw/component_state.h"

#include <new>

#include "platform/com/com_exceptions.h"
#include "platform/pw/client_api.h"
#include "platform/win/process_local.h"

ComponentProcessState& ThisProcess() {
  static plat::ProcessLocal<ComponentProcessState> state;
  return state.Get();
}

BOOL StartClient() {
  const BOOL started = aaApi_Initialize(1);
  if (started) ThisProcess().clientStarted = true;
  return started;
}

BOOL EnsureClientStarted() { return ThisProcess().clientStarted ? TRUE : StartClient(); }

void EndClient() {
  aaApi_Uninitialize();
  ThisProcess().clientStarted = false;
}

HRESULT HresultOfCurrentException() {
  try {
    // The bare rethrow lets each catch clause test the active exception's type, so this may only
    // be called from inside a catch handler.
    throw;
  } catch (const COleDispatchException& e) {
    return e.m_scError ? e.m_scError : DISP_E_EXCEPTION;
  } catch (const COleException& e) {
    return e.m_sc;
  } catch (const ExcelUnavailable&) {
    return E_POINTER;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

std::string TextOfCurrentException() {
  try {
    throw;
  } catch (const COleDispatchException& e) {
    return e.m_strDescription.empty() ? plat::HresultText(e.m_scError) : e.m_strDescription;
  } catch (const COleException& e) {
    const std::string text = plat::HresultText(e.m_sc);
    return text.empty() ? e.what() : text;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error.";
  }
}
