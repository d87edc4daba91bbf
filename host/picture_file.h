#pragma once
// A picture written to its file as it is drawn, by the one save every file
// takes (platform/core/file_save.h): the pieces go to a temporary file beside
// the target, which replaces the target only once the picture is complete, so
// a failed write never leaves half a picture or loses the old one.
#include <string>
#include <string_view>

#include "platform/cad/model_svg.h"
#include "platform/core/file_save.h"

namespace gridora::host {

class PictureFile final : public plat::cad::SvgSink {
 public:
  // `path` is a Windows path. Each step is false with the last error set.
  explicit PictureFile(std::string path);

  bool Open();
  bool Write(std::string_view text) override;
  // The whole picture on the disk beside the target; only Commit's rename
  // is left.
  bool Prepare();
  bool Commit();

 private:
  std::string path_;
  std::string hostPath_;
  plat::FileSave save_;
};

}  // namespace gridora::host
