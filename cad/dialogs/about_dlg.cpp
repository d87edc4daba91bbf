/*
 * Builds the about box's in-memory dialog template and registers it with the icon group when this
 * file's statics are initialized, so CAboutDlg can be created from kAboutDialogTemplate.
 * OnInitDialog sets the icon and caption, writes the version and maker lines into m_versionText
 * and the legal notice into m_noticeText, and DoDataExchange carries both strings into the static
 * controls 222 and 224.
 */
#include "cad/dialogs/about_dlg.h"

#include <cstdio>

#include "cad/dialogs/product_resources.h"
#include "cad/model/util/product_texts.h"
#include "platform/dialogs/button.h"
#include "platform/dialogs/ddx.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/win_app.h"
#include "platform/win/time_value.h"

namespace {

constexpr char kCaptionFormat[] = "About %s %s %s";
constexpr char kVersionFormat[] = "%s version %s\n";
constexpr char kMakerLineFormat[] = "Copyright (C) %d Velmora. All rights reserved.";
constexpr char kLegalNotice[] =
    "This program is protected by copyright law and international treaties. Copying or distributing it, or any "
    "part of it, without the maker's written permission is not allowed.";
// Id shared by controls that are never addressed, here the one-unit-high line drawn as a
// separator.
constexpr int kSeparatorId = -1;

DialogTemplate AboutTemplate() {
  DialogTemplate dialog{kAboutDialogTemplate, "About", false, 249, 169, "Microsoft Sans Serif", 8};
  dialog.controls = {
      {kAboutVersionId, "Static", "", 0, 7, 7, 183, 18},
      {kSeparatorId, "Static", "", 0, 7, 90, 235, 1},
      {kAboutNoticeId, "Static", "", 0, 7, 98, 234, 44},
      {IDOK, "Button", "&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 192, 148, 50, 14},
  };
  return dialog;
}

// Anchor does nothing; its only use is its address, which is handed to RegisterImageGroup.
void Anchor() {}

const bool kRegistered = [] {
  plat::RegisterDialogTemplate(AboutTemplate());
  RegisterImageGroup(reinterpret_cast<const void*>(&Anchor), kResourceTypeGroupIcon, kAboutIconResource);
  return true;
}();

}  // namespace

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(kAboutDialogTemplate, parent) {}

void CAboutDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kAboutVersionId, m_versionText);
  DDX_Text(dx, kAboutNoticeId, m_noticeText);
}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const HICON icon = LoadIcon(AfxGetInstanceHandle(), kAboutIconResource);
  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);
  // One 256-byte buffer serves all three formats; snprintf cuts longer text short and always ends
  // it with a terminator.
  char text[256];
  std::snprintf(text, sizeof text, kCaptionFormat, gridora::kProductName, gridora::kProductVersion,
                gridora::kProductEdition);
  SetWindowText(text);
  std::snprintf(text, sizeof text, kVersionFormat, gridora::kProductName, gridora::kProductVersion);
  m_versionText = text;
  // The year in the maker line is the current clock year, taken each time the box opens.
  std::snprintf(text, sizeof text, kMakerLineFormat, CTime::GetCurrentTime().GetYear());
  m_versionText += text;
  m_noticeText = kLegalNotice;
  // Pushes both strings into the controls through DoDataExchange.
  UpdateData(FALSE);
  return TRUE;
}
