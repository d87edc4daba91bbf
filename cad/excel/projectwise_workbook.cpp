#include "cad/excel/projectwise_workbook.h"

#include <cstdio>

#include "platform/cad/message_box.h"
#include "platform/core/machine.h"
#include "platform/win/registry.h"

namespace {

constexpr char kComponentClsidKey[] = "CLSID\\{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}";
constexpr char kNotInstalledFormat[] =
    "You need to install the component \"Gridora for ProjectWise\" to open %s.";
constexpr char kInvalidPath[] = "Invalid ProjectWise workbook path.";
constexpr char kDocumentMark = '*';

}  // namespace

bool ProjectWiseComponentInstalled() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, kComponentClsidKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

int OpenWorkbookOnProjectWise(COleDispatchDriver&, const std::string& path, int) {
  if (!ProjectWiseComponentInstalled()) {
    std::string text(sizeof kNotInstalledFormat + path.size(), '\0');
    text.resize(static_cast<std::size_t>(
        std::snprintf(text.data(), text.size(), kNotInstalledFormat, path.c_str())));
    mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, text.c_str(), MSGBOX_ICON_INFORMATION);
    return 0;
  }
  if (path.find(kDocumentMark) == std::string::npos) {
    mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, kInvalidPath, MSGBOX_ICON_INFORMATION);
    return 0;
  }
  plat::LogNotImplemented("OpenWorkbookOnProjectWise");
  return 0;
}
