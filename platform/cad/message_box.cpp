/*
 * Shows the host's two box kinds by asking the current user driver with a box that has only an OK
 * button, and records each one in the transcript. Show fills the record and asks the driver, then
 * appends the record with its answer. Whatever the driver answers, the caller gets
 * ACTIONBUTTON_OK.
 */
#include "platform/cad/message_box.h"

#include <cstdio>

#include "platform/cad/transcript.h"
#include "platform/dialogs/user_driver.h"
#include "platform/win/msgbox.h"

namespace {

// Maps icons to Windows message box styles; MSGBOX_ICON_NONE and any unknown icon add no icon
// style.
UINT IconStyle(int icon) {
  switch (icon) {
    case MSGBOX_ICON_INFORMATION: return MB_ICONINFORMATION;
    case MSGBOX_ICON_QUESTION: return MB_ICONQUESTION;
    case MSGBOX_ICON_CRITICAL: return MB_ICONERROR;
    default: return 0;
  }
}

// Both boxes have one button, OK; the user (driver) can only press it.
int Ask(const std::string& caption, const std::string& text, int icon) {
  plat::MessageBoxRecord box;
  box.caption = caption;
  box.text = text;
  box.type = MB_OK | IconStyle(icon);
  const int answer = plat::CurrentUserDriver().AnswerMessageBox(box);
  // Any answer other than IDOK is logged to stderr and treated as OK, because OK is the box's only
  // button.
  if (answer != IDOK)
    std::fprintf(stderr, "gridora platform: answer %d is not a button of the box \"%s\"; pressing OK\n",
                 answer, text.c_str());
  return ACTIONBUTTON_OK;
}

int Show(plat::cad::OutputKind kind, int dialogId, const char* text, const char* detail,
         int icon) {
  plat::cad::OutputRecord record;
  record.kind = kind;
  record.dialogId = dialogId;
  record.text = text ? text : "";
  record.detail = detail ? detail : "";
  record.number = icon;
  // A message box shows its one text; an advisory box its first text as the
  // title over the second.
  record.answer = kind == plat::cad::OutputKind::MessageBox ? Ask("", record.text, icon)
                                                            : Ask(record.text, record.detail, icon);
  // The answer is read before the record is moved into the transcript.
  const int answer = record.answer;
  plat::cad::AppendTranscript(std::move(record));
  return answer;
}

}  // namespace

int mdlDialog_openMessageBox(int dialogId, const char* message, int icon) {
  return Show(plat::cad::OutputKind::MessageBox, dialogId, message, nullptr, icon);
}

int mdlDialog_openAdvisoryBox(int dialogId, const char* firstText, const char* secondText,
                              int icon) {
  return Show(plat::cad::OutputKind::AdvisoryBox, dialogId, firstText, secondText, icon);
}
