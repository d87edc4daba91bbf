#pragma once
// The class library's file status: CFile::GetStatus by path, as the update
// commands use it to compare a workbook's modification time with the one a
// stored link keeps. Only the static form by path is offered.
#include <string>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/time_value.h"

struct PLATFORM_API CFileStatus {
  CTime m_ctime;             // creation (the host's status change time)
  CTime m_mtime;             // last modification, whole seconds
  CTime m_atime;             // last access
  ULONGLONG m_size = 0;      // bytes
  BYTE m_attribute = 0;      // FILE_ATTRIBUTE_* low byte
  std::string m_szFullName;  // the full Windows path
};

class PLATFORM_API CFile {
 public:
  // Open flags of the class library's files.
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareDenyWrite = 0x0020,
    shareDenyNone = 0x0040,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };

  // FALSE when nothing exists at the path (the status untouched); a folder
  // has a status too.
  static BOOL GetStatus(const char* fileName, CFileStatus& status);
};
