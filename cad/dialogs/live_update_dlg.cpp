/*
 * Checks for a newer version over HTTP. The dialog template is registered at startup with the
 * download link and its note hidden, and OnInitDialog gives the link its address, colours and
 * cursor. Check up disables both buttons, fetches the update list from the configured server and
 * hands the status code and a line reader to EvaluateUpdateAnswer. It then shows the returned
 * status text and shows the link only when the outcome asks for it. A failed connection or an
 * internet exception shows the failure text instead.
 */
#include "cad/dialogs/live_update_dlg.h"

#include <cstdlib>
#include <memory>

#include "cad/app/product_settings.h"
#include "cad/dialogs/product_resources.h"
#include "cad/dialogs/update_list.h"
#include "platform/dialogs/button.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/win_app.h"
#include "platform/win/internet.h"

namespace {

constexpr char kUpdateListObject[] = "updatelist/checkforupdate.txt";
constexpr char kConnectingStatus[] = "Connecting...";
constexpr char kFailedStatus[] = "Network connection failed.";
constexpr char kEmptyHeader[] = "\n";
// COLORREF is 0x00BBGGRR, so the link is drawn red and a visited link blue.
constexpr COLORREF kLinkColour = 0x0000FF;
constexpr COLORREF kVisitedColour = 0xFF0000;
constexpr DWORD_PTR kRequestContext = 1;

DialogTemplate LiveUpdateTemplate() {
  DialogTemplate dialog{kLiveUpdateDialogTemplate, "Check for Update", false, 188, 95, "MS Sans Serif", 8};
  dialog.controls = {
      {kUpdateStatusId, "Static", "Click Check up to see if a new version is available.", 0, 7, 7, 174, 28},
      {kUpdateLinkId, "Static", "Download", 0, 7, 38, 60, 10},
      {kUpdateLinkNoteId, "Static", "to download the new version.", 0, 70, 38, 111, 10},
      {kUpdateCheckUpId, "Button", "&Check up", BS_PUSHBUTTON | WS_TABSTOP, 77, 74, 50, 14},
      {kUpdateCloseId, "Button", "Close", BS_DEFPUSHBUTTON | WS_TABSTOP, 131, 74, 50, 14},
  };
  // Entries 1 and 2 are the link and its note, hidden until a check shows them.
  dialog.controls[1].visible = false;
  dialog.controls[2].visible = false;
  return dialog;
}



struct ServerAddress {
  std::string host;
  INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER;
};

// "host[:port]"; a port that is no number in range leaves the default.
ServerAddress UpdateServer() {
  const std::string setting = ProductSetting(kUpdateServerCfgVar, kDefaultUpdateServer);
  const std::size_t colon = setting.rfind(':');
  if (colon == std::string::npos) return {setting};
  const long port = std::strtol(setting.c_str() + colon + 1, nullptr, 10);
  const bool valid = port > 0 && port <= 0xFFFF;
  return {setting.substr(0, colon), valid ? static_cast<INTERNET_PORT>(port) : INTERNET_INVALID_PORT_NUMBER};
}

const bool kLiveUpdateRegistered = [] {
  plat::RegisterDialogTemplate(LiveUpdateTemplate());
  RegisterImageGroup(reinterpret_cast<const void*>(&UpdateServer), kResourceTypeGroupCursor, kLinkCursorResource);
  return true;
}();

}  // namespace

BEGIN_MESSAGE_MAP(CLiveUpdateDlg, CDialog)
  ON_BN_CLICKED(kUpdateCheckUpId, &CLiveUpdateDlg::OnCheckUp)
END_MESSAGE_MAP()

CLiveUpdateDlg::CLiveUpdateDlg(CWnd* parent) : CDialog(kLiveUpdateDialogTemplate, parent) {}

void CLiveUpdateDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kUpdateStatusId, m_status);
  DDX_Control(dx, kUpdateLinkId, m_hyperlink);
  DDX_Control(dx, kUpdateLinkNoteId, m_linkNote);
}

BOOL CLiveUpdateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_hyperlink.SetURL(ProductSetting(kDownloadPageCfgVar, kDefaultDownloadPage).c_str());
  m_hyperlink.SetColours(kLinkColour, kVisitedColour);
  m_hyperlink.SetBackgroundColour(GetSysColor(COLOR_BTNFACE));
  m_hyperlink.SetLinkCursor(LoadCursor(AfxGetInstanceHandle(), kLinkCursorResource));
  m_hyperlink.ShowWindow(SW_HIDE);
  m_linkNote.ShowWindow(SW_HIDE);
  return TRUE;
}

// Both buttons stay disabled through the blocking check so it cannot be restarted or the dialog
// closed, and they are re-enabled whatever the result.
void CLiveUpdateDlg::OnCheckUp() {
  GetDlgItem(kUpdateCheckUpId)->EnableWindow(FALSE);
  GetDlgItem(kUpdateCloseId)->EnableWindow(FALSE);
  m_hyperlink.ShowWindow(SW_HIDE);
  m_linkNote.ShowWindow(SW_HIDE);
  CheckForUpdate();
  GetDlgItem(kUpdateCheckUpId)->EnableWindow(TRUE);
  GetDlgItem(kUpdateCloseId)->EnableWindow(TRUE);
}

// Returns 0 when the connection or request fails; otherwise it returns the result that
// EvaluateUpdateAnswer chose.
int CLiveUpdateDlg::CheckForUpdate() {
  CInternetSession session(nullptr, kRequestContext, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  SetStatus(kConnectingStatus);
  const ServerAddress server = UpdateServer();
  std::unique_ptr<CHttpConnection> connection;
  std::unique_ptr<CHttpFile> request;
  gridora::UpdateCheckOutcome outcome;
  try {
    connection = session.GetHttpConnection(server.host.c_str(), server.port);
    if (!connection) {
      SetStatus(kFailedStatus);
      return 0;
    }
    request = connection->OpenRequest("GET", kUpdateListObject, nullptr, kRequestContext, nullptr, nullptr,
                                      INTERNET_FLAG_EXISTING_CONNECT);
    request->AddRequestHeaders(kEmptyHeader, HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    request->SendRequest(nullptr, 0, nullptr, 0);
    DWORD status = 0;
    request->QueryInfoStatusCode(status);
    // The reader returns one response line per call and false when ReadString finds no more.
    outcome = gridora::EvaluateUpdateAnswer(status, [&](std::string& line) { return request->ReadString(line) != FALSE; });
    request->Close();
    connection->Close();
  } catch (CInternetException& e) {
    if (request) request->Close();
    if (connection) connection->Close();
    session.Close();
    SetStatus(kFailedStatus);
    e.Delete();
    return 0;
  }
  SetStatus(outcome.status);
  m_hyperlink.ShowWindow(outcome.showLink ? SW_SHOW : SW_HIDE);
  return outcome.result;
}

int CLiveUpdateDlg::IsCurrentVersion(const std::string& listed) { return gridora::IsVersionCurrent(listed); }
