#pragma once
// Pieces of the output step (CSignalDlg::OnOutputToDgn) that the create
// command shares: a new "Cell_Gridora" cell carrying a link, and a link's last
// save time taken from its workbook file.
#include <string>

#include "platform/cad/element_descr.h"

class CGridora;
struct xlslinkinfo;

// A descriptor of a new table cell with the link (and, with `saveOptions`,
// the current options) stored on it; null when the cell cannot be made.
MSElementDescrPtr NewLinkedTableCell(const xlslinkinfo& link, bool saveOptions);
// The link's last save time := its workbook file's modification time (local,
// whole seconds) when the file exists; false, and the time kept, otherwise.
bool TakeWorkbookFileTime(xlslinkinfo& link);
// Lets go of a table's cells once they are drawn into the cell that follows
// the cursor: placing it needs only its shapes and options, and a large table
// is not held twice (cells and drawing) while the user places it.
void ReleaseDrawnCells(CGridora& table);
// The workbook a new link names: the document-store string when it is one
// (it holds "*"), without the trailing "?" marks the add-in appends once the
// document was checked in or freed (then `deleteLocalCopy`); else Excel's
// `FullName`.
std::string LinkedWorkbookPath(std::string stored, const std::string& fullName, bool& deleteLocalCopy);
