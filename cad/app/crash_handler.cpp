/*
 * Turns structured exceptions into win_seh_exception after writing a crash dump, and shows the
 * reports of failed operations. Once installed on a thread, the translator copies the exception
 * and context records into the thrown exception. BuildReport later formats the code, the last
 * crash trace point and the stack walked from that saved context. ShowOperationFailure sends its
 * text both to the message centre, with the trace point as detail, and to a message box.
 */
#include "cad/app/crash_handler.h"

#include <cstdio>

#include "cad/app/product_settings.h"
#include "cad/app/trace.h"
#include "platform/cad/message_box.h"
#include "platform/cad/output.h"

namespace {

// Icon of the crash and error boxes.
constexpr int kErrorBoxIcon = MSGBOX_ICON_INFORMATION;

// The first snprintf only counts characters. The string is sized to that count, and the second
// call gets size + 1 so the terminator lands on the string's own trailing null. A negative count
// gives an empty string.
std::string Format(const char* format, const char* text, unsigned long number) {
  const int size = std::snprintf(nullptr, 0, format, text, number);
  std::string result(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  std::snprintf(result.data(), result.size() + 1, format, text, number);
  return result;
}

}  // namespace

// Each record is copied only when its pointer is set, so the thrown exception holds its own
// copies.
win_seh_exception::win_seh_exception(const EXCEPTION_POINTERS& pointers) {
  if (pointers.ExceptionRecord) record_ = *pointers.ExceptionRecord;
  record_.ExceptionRecord = nullptr;  // the chain does not outlive the raise
  if (pointers.ContextRecord) context_ = *pointers.ContextRecord;
}

std::string win_seh_exception::BuildReport(const char* function) {
  // A null function prints as an empty name, and the code prints as hex: 0xC0000005 gives
  // "C0000005".
  report_ = Format("Catched the Exception in %s: %lX.\n", function ? function : "",
                   GetExceptionCode());
  if (const std::string tracePoint = CrashTracePointText(); !tracePoint.empty())
    report_ += tracePoint + "\n";
  for (const std::string& line : plat::DescribeStack(context_)) report_ += line + "\n";
  return report_;
}

void InstallSeTranslator() { _set_se_translator(&TranslateSeException); }

void TranslateSeException(unsigned int /*code*/, EXCEPTION_POINTERS* pointers) {
  WriteCrashDump(pointers);
  // The dump is written before the throw starts unwinding. Null pointers build the exception from
  // an empty EXCEPTION_POINTERS, so nothing is copied.
  throw win_seh_exception(pointers ? *pointers : EXCEPTION_POINTERS{});
}

std::string GetSupportAddress() { return ProductSetting(kSupportAddressCfgVar, kDefaultSupportAddress); }

void ShowCrashReport(win_seh_exception& exception, const char* operation) {
  const std::string firstText = "Please send this error to " + GetSupportAddress() + ".";
  const std::string report = exception.BuildReport(operation);
  mdlDialog_openAdvisoryBox(DIALOGID_MsgBoxGeneric, firstText.c_str(), report.c_str(),
                            kErrorBoxIcon);
}

void ShowOperationError(const std::string& text) {
  mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, text.c_str(), kErrorBoxIcon);
}

void ShowOperationFailure(const std::string& errorText, const char* reason) {
  // A null or empty reason becomes "unknown reason", and an empty errorText leaves the reason
  // alone. For example, ("Error raise in X", "bad_alloc") shows "Error raise in X: bad_alloc".
  const std::string why = reason && *reason ? reason : "unknown reason";
  const std::string text = errorText.empty() ? why : errorText + ": " + why;
  std::string detail = why;
  if (const std::string tracePoint = CrashTracePointText(); !tracePoint.empty())
    detail += "\n" + tracePoint;
  mdlOutput_messageCenter(OutputMessagePriority_Error, text.c_str(), detail.c_str(), false);
  ShowOperationError(text);
}
