#pragma once
// The pieces the update commands share: the Excel session of an update, the
// forms of a stored workbook path, and the replacement of an old table.
#include <string>

#include "platform/cad/mdl_types.h"

inline constexpr char kUpdateDone[] = "Done!";

// How a stored workbook path is opened.
enum class WorkbookPathForm { kDocumentStore, kWeb, kLocal };
WorkbookPathForm FormOfWorkbookPath(const std::string& stored);

// Opens the session of an update (no table): the environment, then the
// receiver's Excel, made visible. False after the failure's box, with the
// session released.
bool OpenUpdateSession();
// Application.Interactive of the receiver's Excel.
void SetExcelInteractive(bool interactive);
// The old table, now replaced, deleted undoably; "Done!" in the message field.
void DeleteReplacedTable(UInt32 filePos);
// False, after the "Cannot find" box, when the located table's link names a
// local workbook that does not exist; true otherwise.
bool LocatedWorkbookExists(UInt32 filePos);
