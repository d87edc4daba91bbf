#pragma once
// A picture written to its file as it is drawn: the pieces go to a temporary
// file beside the target, which replaces the target only once the picture is
// complete, so a failed write never leaves half a picture or loses the old one.
#include <string>
#include <string_view>

#include "platform/cad/model_svg.h"
#include "platform/win/handles.h"

namespace gridora::host {

class PictureFile final : public plat::cad::SvgSink {
 public:
  // `path` is a Windows path; Open failing leaves the last error set.
  explicit PictureFile(std::string path);
  ~PictureFile() override;
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  bool Open();
  bool Write(std::string_view text) override;
  // Closes the file and puts it in the target's place; false with the last
  // error set (the temporary file is then removed).
  bool Commit();

 private:
  void Discard();

  std::string path_;
  std::string temporary_;
  HANDLE file_;
};

}  // namespace gridora::host
