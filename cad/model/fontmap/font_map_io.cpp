// Font map files on disk, with the messages the user sees.
#include <string>

#include "cad/model/fontmap/excel_font_map.h"
#include "cad/model/fontmap/font_map_file.h"
#include "cad/model/util/product_texts.h"
#include "platform/archive/archive.h"
#include "platform/cad/message_box.h"
#include "platform/cad/output.h"
#include "platform/win/msgbox.h"

namespace {

using gridora::kProductTitle;
constexpr char kInvalidFontMapText[] = "Invalid font map file: ";

// The platform's file error box.
void ReportFileError(const CFileException& error) { AfxMessageBox(error.what(), MB_ICONEXCLAMATION); }

void ReportInvalidFile(const std::string& path, HWND owner, bool damaged) {
  const std::string text = kInvalidFontMapText + path;
  if (owner)
    MessageBox(owner, text.c_str(), kProductTitle, MB_OK);
  else if (damaged)
    mdlOutput_printf(MSG_MESSAGE, "%s", text.c_str());
  else
    mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, text.c_str(), MSGBOX_ICON_CRITICAL);
}

}  // namespace

int ExcelFontMapArray::LoadFromFile(const std::string& path, HWND owner) {
  FontMapFileStatus status;
  try {
    CArchive ar(path, CArchive::load);
    status = ReadFontMapFile(ar, *this);
  } catch (const CFileException& error) {
    ReportFileError(error);
    return 0;
  }
  if (status != FontMapFileStatus::ok) {
    ReportInvalidFile(path, owner, status == FontMapFileStatus::damaged);
    return 0;
  }
  mdlOutput_printf(MSG_MESSAGE, "%s is loaded.", path.c_str());
  return 1;
}

// The archive replaces the file only when Close writes all of it, so a failed
// save leaves the old file as it was.
int ExcelFontMapArray::SaveToFile(const std::string& path) const {
  if (path.empty()) return 0;
  try {
    CArchive ar(path, CArchive::store);
    WriteFontMapFile(ar, *this);
    ar.Close();
  } catch (const CFileException& error) {
    ReportFileError(error);
    return 0;
  }
  return 1;
}
