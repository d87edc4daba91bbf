#pragma once
// The exceptions that automation callers catch: the compiler support's
// `_com_error` (thrown by typed wrappers on a failed HRESULT) and the class
// library's `COleException` (an SCODE) and `COleDispatchException` (a failed
// dispatch call with the server's description). Thrown by value.
#include <exception>
#include <string>

#include "platform/com/bstr.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/msgbox.h"

class PLATFORM_API _com_error : public std::exception {
 public:
  explicit _com_error(HRESULT hr, std::string description = {});
  HRESULT Error() const { return hr_; }
  // The system's text for the HRESULT, or "Unknown error 0x%08X" without one.
  const char* ErrorMessage() const { return message_.c_str(); }
  // The server's description, when it gave one.
  _bstr_t Description() const { return _bstr_t(description_.c_str()); }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  HRESULT hr_;
  std::string message_;
  std::string description_;
};

// Throws _com_error for `hr` (what typed wrappers do on failure).
[[noreturn]] PLATFORM_API void _com_issue_error(HRESULT hr);

class PLATFORM_API COleException : public std::exception {
 public:
  explicit COleException(SCODE sc);
  const char* what() const noexcept override { return message_.c_str(); }

  // The SCODE that an exception of the class library stands for: a
  // COleException's own, E_OUTOFMEMORY for std::bad_alloc, otherwise (a
  // dispatch exception too) E_UNEXPECTED.
  static SCODE Process(const std::exception* exception);

  // Shows the system's text for the SCODE with AfxMessageBox, or "No error
  // message is available." when it has none; returns the box's answer.
  int ReportError(UINT type = MB_OK) const;

  SCODE m_sc;

 private:
  std::string message_;
};

class PLATFORM_API COleDispatchException : public std::exception {
 public:
  COleDispatchException(std::string description, UINT helpId, WORD code);
  const char* what() const noexcept override { return m_strDescription.c_str(); }

  // Shows the server's description with AfxMessageBox, or "No error message
  // is available." without one; returns the box's answer.
  int ReportError(UINT type = MB_OK) const;

  WORD m_wCode;
  SCODE m_scError = 0;
  std::string m_strSource;
  std::string m_strDescription;
  std::string m_strHelpFile;
  DWORD m_dwHelpContext;
};

namespace plat {

// The system's message text for an HRESULT ("Member not found.", ...), empty
// when it has none.
PLATFORM_API std::string HresultText(HRESULT hr);

}  // namespace plat
