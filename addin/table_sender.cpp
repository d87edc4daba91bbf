/*
 * Implements the sender window: a dialog template registered at static initialisation, a one-entry
 * message map that routes WM_IMPORT_REQUEST to the add-in, and send methods built on the receiver
 * handle found at initialisation. Every send is a synchronous SendMessage, so the data a
 * WM_COPYDATA points at only has to live for the call.
 */
#include "addin/table_sender.h"

#include <cstring>

#include "common/transfer_protocol.h"
#include "platform/win/messages.h"
#include "platform/win/windows.h"

namespace {

// The window's template, carried by the library as a resource would be.
const bool kSenderTemplateRegistered = [] {
  // Runs once during the module's static initialisation, so the add-in object does not have to
  // call anything to register the template.
  plat::RegisterDialogTemplate({kSignalDialogTemplate, kSenderWindowCaption, false});
  return true;
}();

const MessageMapEntry kMessageMap[] = {
    OnMessage(WM_IMPORT_REQUEST, &CSignalDialog::OnImportRequest),
};

}  // namespace

CSignalDialog::CSignalDialog(CRangeImporter* addin, CWnd* parent)
    : CDialog(kSignalDialogTemplate, parent), addin_(addin) {}

BOOL CSignalDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The receiver is looked up by caption alone, and a receiver created later is never seen by this
  // window.
  receiver_ = FindWindow(nullptr, kReceiverWindowCaption);
  return TRUE;
}

bool CSignalDialog::SendCellRecord(const void* data, std::size_t size) {
  if (!receiver_) return false;
  COPYDATASTRUCT copy{kCopyDataRecord, static_cast<DWORD>(size), const_cast<void*>(data)};
  ::SendMessage(receiver_, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&copy));
  return true;
}

int CSignalDialog::SendText(ULONG_PTR kind, const char* text) {
  if (!text || !receiver_) return 0;
  COPYDATASTRUCT copy{kind, static_cast<DWORD>(std::strlen(text) + 1), const_cast<char*>(text)};
  ::SendMessage(receiver_, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&copy));
  return 1;
}

void CSignalDialog::SendAreaStart(int rows, int cellsPerRow) {
  if (receiver_) ::SendMessage(receiver_, WM_TABLE_BEGIN, static_cast<WPARAM>(rows), cellsPerRow);
}

void CSignalDialog::SendAreaEnd(LPARAM flags) {
  if (receiver_) ::SendMessage(receiver_, WM_TABLE_END, 0, flags);
}

LRESULT CSignalDialog::OnImportRequest(WPARAM, LPARAM lParam) {
  return addin_ ? addin_->ImportRange(lParam != 0 ? 1 : 0) : 0;
}

std::span<const MessageMapEntry> CSignalDialog::GetMessageMap() const { return kMessageMap; }
