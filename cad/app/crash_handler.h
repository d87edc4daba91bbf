#pragma once
// Crash handling of the command operations. A structured exception raised in a
// guarded operation is turned by the translator into a win_seh_exception (after
// a crash dump is written), which the operation's catch-all reports with the
// call stack and the last trace point.
//
// The catch-all of every command operation:
//   try { ... }
//   catch (win_seh_exception& e) { ShowCrashReport(e, "CAcadFunc::CreateGridora_Start"); }
//   catch (const _com_error& e)  { ShowOperationError(e.ErrorMessage()); }
//   catch (const std::exception& e) { ShowOperationFailure("Error raise in CreateGridora_Start", e.what()); }
//   catch (...)                  { ShowOperationError("Error raise in CreateGridora_Start"); }
// GuardOperation wraps this form; operations with texts of their own use the
// two Show functions in their own handlers.
#include <exception>
#include <string>

#include "platform/com/com_exceptions.h"
#include "platform/core/wintypes.h"
#include "platform/win/seh.h"

// The crash dump's file name, in the installation folder.
inline constexpr char kCrashDumpFileName[] = "MdlGridora.dmp";

class win_seh_exception : public std::exception {
 public:
  explicit win_seh_exception(const EXCEPTION_POINTERS& pointers);
  ~win_seh_exception() override = default;

  virtual DWORD GetExceptionCode() const { return record_.ExceptionCode; }
  virtual const EXCEPTION_RECORD& GetExceptionRecord() const { return record_; }
  virtual const CONTEXT& GetContext() const { return context_; }
  // "Catched the Exception in <function>: <code>." with the crash trace point
  // and the call stack of the saved context; also kept in the exception.
  virtual std::string BuildReport(const char* function);

 private:
  EXCEPTION_RECORD record_;
  CONTEXT context_;
  std::string report_;
};

// Installs TranslateSeException as the calling thread's translator.
void InstallSeTranslator();
// Writes the crash dump, then throws a win_seh_exception.
[[noreturn]] void TranslateSeException(unsigned int code, EXCEPTION_POINTERS* pointers);
// Writes "MdlGridora.dmp" into the installation folder (the current folder when
// none is known); a dump that cannot be written is silently skipped.
void WriteCrashDump(EXCEPTION_POINTERS* pointers);

// The maker's support address shown in crash reports.
std::string GetSupportAddress();
// The advisory box of a crash: "Please send this error to <address>." and the
// report built for the operation's qualified name.
void ShowCrashReport(win_seh_exception& exception, const char* operation);
// A message box with the text (icon 1).
void ShowOperationError(const std::string& text);
// An exception that says what went wrong (no memory, a file that cannot be
// read): the box shows "<errorText>: <reason>", and an error entry in the
// message centre keeps the reason with the last crash trace point once the box
// is dismissed.
void ShowOperationFailure(const std::string& errorText, const char* reason);

// Runs body() under the catch-all: a crash gives the crash report for
// `operation`; an automation error its own message text; another standard
// exception `errorText` with its reason; anything else `errorText` alone.
// Returns true when body returned normally.
template <typename Body>
bool GuardOperation(const char* operation, const std::string& errorText, Body&& body) {
  try {
    body();
    return true;
  } catch (win_seh_exception& e) {
    ShowCrashReport(e, operation);
  } catch (const _com_error& e) {
    ShowOperationError(e.ErrorMessage());
  } catch (const std::exception& e) {
    ShowOperationFailure(errorText, e.what());
  } catch (...) {
    ShowOperationError(errorText);
  }
  return false;
}
