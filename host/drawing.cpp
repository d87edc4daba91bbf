#include "host/drawing.h"

#include <filesystem>

#include "host/ending_signals.h"
#include "host/host_error.h"
#include "host/host_machine.h"
#include "host/picture_file.h"
#include "platform/cad/design_file.h"
#include "platform/cad/levels.h"
#include "platform/cad/model_svg.h"
#include "platform/core/textconv.h"
#include "platform/win/files.h"
#include "platform/win/format_message.h"
#include "platform/win/last_error.h"

namespace gridora::host {
namespace {

void Check(int status, const std::string& path, const char* what) {
  if (status != SUCCESS) throw HostError(path + ": cannot " + what + " the drawing: " + plat::cad::LastDesignFileError());
}

// Output goes where the user names it: its folder is made when missing.
void MakeFolderOf(const std::string& hostPath) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::absolute(hostPath).parent_path(), ignored);
}

// The system's text of an error code, with the code for a search.
std::string ErrorText(DWORD code) {
  std::string text = plat::SystemMessage(code);
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  return (text.empty() ? "unknown error" : text) + " (error " + std::to_string(code) + ")";
}

}  // namespace

void NewDrawing(const std::string& hostPath) {
  Check(plat::cad::NewDesignFile(WindowsPath(hostPath)), hostPath, "make");
}

void OpenDrawing(const std::string& hostPath) {
  const std::string path = WindowsPath(hostPath);
  if (!PathFileExists(path.c_str())) throw HostError(hostPath + ": no such drawing");
  Check(plat::cad::OpenDesignFile(path), hostPath, "open");
}

void OpenOrNewDrawing(const std::string& hostPath) {
  if (PathFileExists(WindowsPath(hostPath).c_str())) OpenDrawing(hostPath);
  else NewDrawing(hostPath);
}

void SaveDrawingAs(const std::string& hostPath) {
  MakeFolderOf(hostPath);
  Check(plat::cad::SaveDesignFileAs(WindowsPath(hostPath)), hostPath, "save");
}

void MakeLevel(const std::string& name) {
  LevelID level = LEVEL_NULL_ID;
  const int status = mdlLevel_create(&level, mdlModelRef_getActive(), plat::Utf8ToUtf16(name).c_str(), LEVEL_NULL_ID);
  if (status == LEVEL_ERROR_DUPLICATE_NAME) throw HostError("the drawing has a level '" + name + "' already");
  if (status != SUCCESS) throw HostError("cannot make a level named '" + name + "'");
}

namespace {

[[noreturn]] void PictureFailed(const std::string& hostPath) {
  throw HostError(hostPath + ": cannot write the picture: " + ErrorText(GetLastError()));
}

// Pictures and charts placed with a table show in the picture, not only their
// frames: the picture is for looking at what the import drew. It is streamed
// to its file, so a large drawing's picture is never held whole.
void DrawPicture(const std::string& hostPath, PictureFile& file) {
  plat::cad::SvgOptions options;
  options.embedRasters = true;
  MakeFolderOf(hostPath);
  if (!file.Open() || !plat::cad::RenderModelSvg(file, options) || !file.Prepare()) PictureFailed(hostPath);
}

}  // namespace

void WriteSvg(const std::string& hostPath) {
  PictureFile file(WindowsPath(hostPath));
  DrawPicture(hostPath, file);
  if (!file.Commit()) PictureFailed(hostPath);
}

void SaveDrawingAndPicture(const std::string& drawingPath, const std::string& picturePath) {
  PictureFile picture(WindowsPath(picturePath));
  DrawPicture(picturePath, picture);
  MakeFolderOf(drawingPath);
  plat::cad::DesignFileSave drawing;
  Check(drawing.Write(WindowsPath(drawingPath)), drawingPath, "save");
  const EndingSignalsHeld held;
  Check(drawing.Commit(), drawingPath, "save");
  if (!picture.Commit()) PictureFailed(picturePath);
}

}  // namespace gridora::host
