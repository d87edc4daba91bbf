/*
 * Keeps the host's six message fields and feeds every shown text into the transcript. Each
 * field-writing entry point goes through Show, which stores the text as the field's current text
 * and appends a record of that field's kind; FieldText reads a field back. Message centre entries
 * go only to the transcript, after an optional modal alert answered by the current user driver. A
 * machine reset empties all fields.
 */
#include "platform/cad/output.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/cad/transcript.h"
#include "platform/dialogs/user_driver.h"
#include "platform/win/msgbox.h"
#include "platform/core/machine.h"

namespace {

constexpr int kFieldCount = 6;

std::array<std::string, kFieldCount>& OutputFields() {
  // Built on first use, so the reset hook and any early caller find it constructed.
  static std::array<std::string, kFieldCount> fields;
  return fields;
}

// Runs during static initialisation to register the reset hook; the int only carries that
// registration.
const int outputRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { OutputFields().fill({}); });
  return 0;
}();

plat::cad::OutputKind KindOf(int field) {
  using plat::cad::OutputKind;
  // Indexed by field number, so this order must match MSG_MESSAGE through MSG_KEYIN (0 to 5);
  // callers check ValidField first.
  static constexpr OutputKind kinds[kFieldCount] = {OutputKind::Message, OutputKind::Error,
                                                    OutputKind::Prompt,  OutputKind::Status,
                                                    OutputKind::Command, OutputKind::Keyin};
  return kinds[field];
}

bool ValidField(int field) { return field >= 0 && field < kFieldCount; }

void Show(int field, const char* text) {
  // A null text shows as empty.
  std::string shown = text ? text : "";
  OutputFields()[field] = shown;
  plat::cad::OutputRecord record;
  record.kind = KindOf(field);
  record.text = std::move(shown);
  plat::cad::AppendTranscript(std::move(record));
}

std::string Format(const char* format, va_list args) {
  va_list copy;
  // The first vsnprintf consumes its va_list, so measuring uses a copy. For example, "%d items"
  // with 12 measures 8, and the buffer gets 9 bytes for the terminator.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A failed format (negative length) and an empty result both show an empty text.
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

UINT AlertIcon(int priority) {
  switch (priority) {
    case OutputMessagePriority_Error: return MB_ICONERROR;
    case OutputMessagePriority_Warning: return MB_ICONWARNING;
    default: return MB_ICONINFORMATION;
  }
}

// The alert is modal: the user dismisses it with its one button.
void ShowAlert(const std::string& brief, const std::string& detailed, int priority) {
  plat::MessageBoxRecord box;
  // The detail follows the brief after a blank line; with no detail only the brief shows.
  box.text = detailed.empty() ? brief : brief + "\n\n" + detailed;
  box.type = MB_OK | AlertIcon(priority);
  plat::CurrentUserDriver().AnswerMessageBox(box);
}

}  // namespace

int mdlOutput_printf(int field, const char* format, ...) {
  // An unknown field or a null format shows nothing and records nothing.
  if (!ValidField(field) || format == nullptr) return ERROR;
  va_list args;
  va_start(args, format);
  const std::string text = Format(format, args);
  va_end(args);
  Show(field, text.c_str());
  return SUCCESS;
}

void mdlOutput_prompt(const char* text) { Show(MSG_PROMPT, text); }
void mdlOutput_message(const char* text) { Show(MSG_MESSAGE, text); }
void mdlOutput_error(const char* text) { Show(MSG_ERROR, text); }
void mdlOutput_status(const char* text) { Show(MSG_STATUS, text); }
void mdlOutput_command(const char* text) { Show(MSG_COMMAND, text); }

void mdlOutput_messageCenter(int priority, const char* brief, const char* detailed,
                             bool openAlertBox) {
  plat::cad::OutputRecord record;
  record.kind = plat::cad::OutputKind::MessageCenter;
  record.text = brief ? brief : "";
  record.detail = detailed ? detailed : "";
  record.number = priority;
  record.alert = openAlertBox;
  // The alert is answered before the entry reaches the transcript.
  if (openAlertBox) ShowAlert(record.text, record.detail, priority);
  plat::cad::AppendTranscript(std::move(record));
}

namespace plat::cad {

std::string FieldText(int field) { return ValidField(field) ? OutputFields()[field] : std::string(); }

}  // namespace plat::cad
