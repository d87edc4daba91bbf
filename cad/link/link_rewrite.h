#pragma once
// Rewriting the stored link of a table in the active model, in the form the
// table carries it: the link XAttribute (TableLinkRecord) when present, else
// the string linkages. Callers check first that a text fits its field: a
// text is never stored cut (a cut path is a broken link).
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "cad/link/table_link_records.h"
#include "platform/cad/elements.h"

// Characters a link text may have: a record field holds 261 units with its
// terminator, a linkage written by the link manager 259.
inline constexpr std::size_t kLinkRecordTextChars = 260;
inline constexpr std::size_t kLinkLinkageTextChars = 259;

// "The link information corrupted. Element Id: %ld." in a message box.
inline constexpr char kLinkCorruptedFormat[] = "The link information corrupted. Element Id: %ld.";
void ShowLinkCorrupted(ElementID id);

enum class StoredLinkForm { None, Record, Linkages };

// The form of the table at the file position of the active model: None when
// no element can be read there.
StoredLinkForm StoredLinkFormAt(UInt32 filePos);
// Whether every text fits the form's field (UTF-16 units).
bool LinkTextsFit(StoredLinkForm form, std::initializer_list<const std::string*> texts);

enum class LinkWrite { Done, Corrupted, Failed };

// Replaces the link record of the table at the position by the old one as
// `change` leaves it. Corrupted after "The link information corrupted.
// Element Id: %ld." for a record that is not 2,088 bytes; Failed after
// "Failed to ScheduleWriteXAttribute: %ld." or "Can't modify the path of the
// Excel file: %ld.".
LinkWrite RewriteLinkRecord(UInt32 filePos, const std::function<void(TableLinkRecord&)>& change);
// Sets each (key, text) linkage of the table at the position and rewrites
// it; false when it cannot be read or rewritten.
bool RewriteLinkLinkages(UInt32 filePos, std::initializer_list<std::pair<UInt16, std::string>> texts);
// Deletes every linkage of the keys and rewrites the table; false when it
// cannot be read or rewritten.
bool DeleteLinkLinkages(UInt32 filePos, std::initializer_list<UInt16> keys);
// The current local date and time as the linkages keep it (user's locale).
std::string CurrentLinkDateText();
// The workbook with `oldFolder` replaced by `newFolder` when it begins with
// it (letter case ignored); false when it does not.
bool ReplaceLeadingFolder(const std::string& workbook, const std::string& oldFolder, const std::string& newFolder,
                          std::string& replaced);
