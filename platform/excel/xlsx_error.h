#pragma once
// The one error the workbook reader and writer raise. Its text is what the
// spreadsheet shows; the automation layer raises it as error 1004.
#include <stdexcept>
#include <string>

#include "platform/core/export.h"

namespace plat::xl {

enum class XlsxErrorKind {
  FileNotFound,  // the file cannot be read (missing, a folder, no access)
  NotXlsx,       // a binary .xls or another format that is no Open XML workbook
  WebPath,       // a URL instead of a file
  Damaged,       // not a valid package, a missing or broken part, a bad index
  TooLarge,      // a part or the package beyond the documented limits
  WriteFailed,   // saving could not write or replace the file
};

class PLATFORM_API XlsxError : public std::runtime_error {
 public:
  XlsxError(XlsxErrorKind kind, const std::string& text);
  ~XlsxError() override;
  XlsxErrorKind kind() const { return kind_; }

 private:
  XlsxErrorKind kind_;
};

}  // namespace plat::xl
