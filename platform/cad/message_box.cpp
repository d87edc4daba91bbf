#include "platform/cad/message_box.h"

#include "platform/cad/transcript.h"

namespace {

// Both boxes have only an OK button, so OK is the one answer a user can give.
int Show(plat::cad::OutputKind kind, int dialogId, const char* text, const char* detail,
         int icon) {
  plat::cad::OutputRecord record;
  record.kind = kind;
  record.dialogId = dialogId;
  record.text = text ? text : "";
  record.detail = detail ? detail : "";
  record.number = icon;
  record.answer = ACTIONBUTTON_OK;
  plat::cad::AppendTranscript(std::move(record));
  return ACTIONBUTTON_OK;
}

}  // namespace

int mdlDialog_openMessageBox(int dialogId, const char* message, int icon) {
  return Show(plat::cad::OutputKind::MessageBox, dialogId, message, nullptr, icon);
}

int mdlDialog_openAdvisoryBox(int dialogId, const char* firstText, const char* secondText,
                              int icon) {
  return Show(plat::cad::OutputKind::AdvisoryBox, dialogId, firstText, secondText, icon);
}
