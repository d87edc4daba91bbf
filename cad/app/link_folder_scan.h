#pragma once
// The drawing-wide folder replacement's walk: every linked table of the
// active model whose workbook begins with a folder.
#include <functional>
#include <string>

#include "platform/cad/mdl_types.h"

// Calls `visit` with the position, the workbook read (ReadTableLinkData) and
// the workbook with `newFolder` in place of `oldFolder` (letter case ignored),
// for each cell element in file order that is a linked table; stops when
// `visit` answers false. Tables whose link cannot be read are passed over.
void ForEachTableUnderFolder(
    const std::string& oldFolder, const std::string& newFolder,
    const std::function<bool(UInt32 filePos, const std::string& workbook, const std::string& newWorkbook)>& visit);
