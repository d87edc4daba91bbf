/*
 * Builds the messages of the exception types. A fixed table maps the known HRESULTs to their
 * system texts, MessageFor falls back to a hexadecimal "Unknown error" text, and ReportText shows
 * a text in a message box, using a stock line when the text is empty. The exceptions compute their
 * messages when constructed and keep them.
 */
#include "platform/com/com_exceptions.h"

#include <cstdio>
#include <new>

#include "platform/core/errors.h"
#include "platform/win/msgbox.h"

namespace {

struct KnownText {
  HRESULT hr;
  const char* text;
};

// The texts the system gives for the codes automation callers meet.
constexpr KnownText kHresultTexts[] = {
    {E_NOTIMPL, "Not implemented"},
    {E_NOINTERFACE, "No such interface supported"},
    {E_POINTER, "Invalid pointer"},
    {E_ABORT, "Operation aborted"},
    {E_FAIL, "Unspecified error"},
    {E_UNEXPECTED, "Catastrophic failure"},
    {E_ACCESSDENIED, "General access denied error"},
    {E_OUTOFMEMORY, "Not enough storage is available to complete this operation."},
    {E_INVALIDARG, "The parameter is incorrect."},
    {DISP_E_UNKNOWNINTERFACE, "Unknown interface."},
    {DISP_E_MEMBERNOTFOUND, "Member not found."},
    {DISP_E_PARAMNOTFOUND, "Parameter not found."},
    {DISP_E_TYPEMISMATCH, "Type mismatch."},
    {DISP_E_UNKNOWNNAME, "Unknown name."},
    {DISP_E_BADVARTYPE, "Bad variable type."},
    {DISP_E_EXCEPTION, "Exception occurred."},
    {DISP_E_OVERFLOW, "Out of present range."},
    {DISP_E_BADINDEX, "Invalid index."},
    {DISP_E_BADPARAMCOUNT, "Invalid number of parameters."},
    {CLASS_E_NOAGGREGATION, "Class does not support aggregation (or class object is remote)"},
    {CLASS_E_CLASSNOTAVAILABLE, "ClassFactory cannot supply requested class"},
    {REGDB_E_CLASSNOTREG, "Class not registered"},
    {MK_E_UNAVAILABLE, "Operation unavailable"},
    {CO_E_CLASSSTRING, "Invalid class string"},
    {CO_E_NOTINITIALIZED, "CoInitialize has not been called."},
};

constexpr const char* kNoErrorText = "No error message is available.";

int ReportText(const std::string& text, UINT type) {
  return AfxMessageBox(text.empty() ? kNoErrorText : text.c_str(), type);
}

// Any code missing from the table gets its hex form, e.g. 0x1234 gives "Unknown error 0x00001234";
// the buffer holds the longest such text.
std::string MessageFor(HRESULT hr) {
  std::string text = plat::HresultText(hr);
  if (!text.empty()) return text;
  char buffer[40];
  std::snprintf(buffer, sizeof(buffer), "Unknown error 0x%08X", static_cast<unsigned>(hr));
  return buffer;
}

}  // namespace

namespace plat {

// Linear search of the table; empty for every code not listed, S_OK included.
std::string HresultText(HRESULT hr) {
  for (const KnownText& known : kHresultTexts)
    if (known.hr == hr) return known.text;
  return {};
}

}  // namespace plat

_com_error::_com_error(HRESULT hr, std::string description)
    : hr_(hr), message_(MessageFor(hr)), description_(std::move(description)) {}

void _com_issue_error(HRESULT hr) { throw _com_error(hr); }

COleException::COleException(SCODE sc) : m_sc(sc), message_(MessageFor(sc)) {}

// COleDispatchException derives only from std::exception, so it falls through to E_UNEXPECTED. A
// null pointer does too, because dynamic_cast of null yields null.
SCODE COleException::Process(const std::exception* exception) {
  if (auto* ole = dynamic_cast<const COleException*>(exception)) return ole->m_sc;
  if (dynamic_cast<const std::bad_alloc*>(exception)) return E_OUTOFMEMORY;
  return E_UNEXPECTED;
}

// m_scError stays 0, and the source and help file stay empty.
COleDispatchException::COleDispatchException(std::string description, UINT helpId, WORD code)
    : m_wCode(code), m_strDescription(std::move(description)), m_dwHelpContext(helpId) {}

// Uses HresultText rather than the stored message, so a code missing from the table shows the
// stock line, not the hex text.
int COleException::ReportError(UINT type) const { return ReportText(plat::HresultText(m_sc), type); }

int COleDispatchException::ReportError(UINT type) const { return ReportText(m_strDescription, type); }
