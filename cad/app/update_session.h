#pragma once
// The pieces the update commands share: the Excel session of an update, the
// forms of a stored workbook path, and the replacement of an old table.
#include <cstdint>
#include <string>

#include "platform/cad/mdl_types.h"

class CGridora;

inline constexpr char kUpdateDone[] = "Done!";

// How a stored workbook path is opened.
enum class WorkbookPathForm { kDocumentStore, kWeb, kLocal };
WorkbookPathForm FormOfWorkbookPath(const std::string& stored);

// Opens a session of the update or the multi-table import: the environment
// for `table` (null for an update), MultiImportMode := `multiImportMode`,
// "Preparing for table update...", then the receiver's Excel. False after the
// failure's box, with the session released.
bool OpenReceiverSession(CGridora* table, std::int32_t multiImportMode);
// The session of an update (no table), its Excel made visible.
bool OpenUpdateSession();
// Application.Interactive of the receiver's Excel.
void SetExcelInteractive(bool interactive);
// The old table, now replaced, deleted undoably; "Done!" in the message field.
void DeleteReplacedTable(UInt32 filePos);
// False, after the "Cannot find" box, when the located table's link names a
// local workbook that does not exist; true otherwise.
bool LocatedWorkbookExists(UInt32 filePos);
