#pragma once
// The link of a table to its workbook.
#include <string>

#include "cad/model/table/dword_array_ex.h"
#include "platform/win/ole_date_time.h"

struct xlslinkinfo {
  std::string workbookPath;
  std::string sheet;
  // An absolute address or a defined name.
  std::string range;
  // File positions of the table elements in the model that share this link.
  CDWordArrayEx elementPositions;
  // Zero and valid until known.
  COleDateTime lastSaveTime;
};
