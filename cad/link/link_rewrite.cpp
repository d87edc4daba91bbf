// Rewriting a table's stored link in place: its link XAttribute or its
// string linkages.
#include "cad/link/link_rewrite.h"

#include <cstdio>

#include "cad/link/linkage_text.h"
#include "platform/cad/design_file.h"
#include "platform/cad/linkages.h"
#include "platform/cad/message_box.h"
#include "platform/cad/xattributes.h"
#include "platform/core/textconv.h"
#include "platform/win/ole_date_time.h"

namespace {

// Both formats take one long, which ShowNumbered supplies from its number argument.
constexpr char kScheduleFailedFormat[] = "Failed to ScheduleWriteXAttribute: %ld.";
constexpr char kReplaceFailedFormat[] = "Can't modify the path of the Excel file: %ld.";
// The message buffer size in chars: snprintf cuts any longer message to 127 characters plus the
// terminator.
constexpr std::size_t kMessageChars = 128;

// The handler of the table XAttributes; HasLinkRecord and RewriteLinkRecord both open the link
// attribute through it.
const XAttributeHandlerId kLinkXAttributeHandler(kTableXAttributeMajor, kTableXAttributeMinor);

// Formats the number into a fixed buffer and shows it in a critical message box; the number is
// narrowed to long to match the %ld of every format passed here.
void ShowNumbered(const char* format, long long number) {
  char text[kMessageChars];
  std::snprintf(text, sizeof text, format, static_cast<long>(number));
  mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, text, MSGBOX_ICON_CRITICAL);
}

// The element reference of the table at the position, found by its ID as
// the stored-link readers find it; null when there is none.
ElementRef TableRefAt(UInt32 filePos, ElementID* id = nullptr) {
  // Reads the element at the position in the active model, then looks up its cached reference by
  // its ID; the ID is set as soon as the read succeeds, even if the lookup then fails.
  MSElement element;
  if (mdlElement_read(&element, mdlModelRef_getActive(), filePos) != SUCCESS) return nullptr;
  const ElementID found = mdlElement_getID(&element);
  if (id) *id = found;
  return dgnCache_findElemByID(mdlModelRef_getCache(mdlModelRef_getActive()), found);
}

// An empty attribute carries no link (the readers take the linkages then).
bool HasLinkRecord(ElementRef element) {
  const XAttributeHandle handle(element, kLinkXAttributeHandler, kTableLinkXAttributeId);
  // Only a valid, non-empty attribute counts as a record; otherwise the table is treated as
  // carrying linkages.
  return handle.IsValid() && handle.GetSize() > 0;
}

// Reads the element at the position, lets `edit` change the in-memory copy, and writes it back at
// the same position; `edit` runs only after a successful read.
template <class Edit>
bool RewriteLinkages(UInt32 filePos, Edit&& edit) {
  MSElement element;
  if (mdlElement_read(&element, mdlModelRef_getActive(), filePos) != SUCCESS) return false;
  edit(element);
  return mdlElement_rewrite(&element, nullptr, filePos) != 0;
}

}  // namespace

void ShowLinkCorrupted(ElementID id) { ShowNumbered(kLinkCorruptedFormat, static_cast<long long>(id)); }

// None only when no element or cached reference is found; a readable table with no link attribute
// is reported as Linkages even if it has no linkages either.
StoredLinkForm StoredLinkFormAt(UInt32 filePos) {
  const ElementRef element = TableRefAt(filePos);
  if (!element) return StoredLinkForm::None;
  return HasLinkRecord(element) ? StoredLinkForm::Record : StoredLinkForm::Linkages;
}

bool LinkTextsFit(StoredLinkForm form, std::initializer_list<const std::string*> texts) {
  // Lengths are compared in UTF-16 units: a 260-unit path fits Record but not Linkages.
  const std::size_t limit = form == StoredLinkForm::Record ? kLinkRecordTextChars : kLinkLinkageTextChars;
  for (const std::string* text : texts)
    if (plat::Utf8ToUtf16(*text).size() > limit) return false;
  return true;
}

LinkWrite RewriteLinkRecord(UInt32 filePos, const std::function<void(TableLinkRecord&)>& change) {
  // Stays 0 when the element cannot be read, so the corrupted message then shows ID 0.
  ElementID id = 0;
  const ElementRef element = TableRefAt(filePos, &id);
  const XAttributeHandle handle(element, kLinkXAttributeHandler, kTableLinkXAttributeId);
  const auto* bytes = static_cast<const std::uint8_t*>(handle.PeekData());
  // Decoding rejects any size other than the record size.
  auto record = DecodeTableLinkRecord({bytes, handle.GetSize()});
  if (!record) {
    ShowLinkCorrupted(id);
    return LinkWrite::Corrupted;
  }
  // The whole record is encoded again, so fields `change` leaves alone are written back as
  // decoded.
  change(*record);
  const std::vector<std::uint8_t> encoded = EncodeTableLinkRecord(*record);
  // The write is only scheduled on the handle; ReplaceInModel must follow to put it into the
  // model.
  EditElemHandle edit(element, mdlModelRef_getActive());
  StatusInt status =
      edit.ScheduleWriteXAttribute(kLinkXAttributeHandler, kTableLinkXAttributeId, static_cast<UInt32>(encoded.size()), encoded.data());
  if (status != SUCCESS) {
    ShowNumbered(kScheduleFailedFormat, status);
    return LinkWrite::Failed;
  }
  status = edit.ReplaceInModel(element);
  if (status != SUCCESS) {
    ShowNumbered(kReplaceFailedFormat, status);
    return LinkWrite::Failed;
  }
  return LinkWrite::Done;
}

bool RewriteLinkLinkages(UInt32 filePos, std::initializer_list<std::pair<UInt16, std::string>> texts) {
  return RewriteLinkages(filePos, [&](MSElement& element) {
    for (const auto& [key, text] : texts) mdlLinkage_setStringLinkage(&element, key, plat::Utf8ToUtf16(text).c_str());
  });
}

bool DeleteLinkLinkages(UInt32 filePos, std::initializer_list<UInt16> keys) {
  return RewriteLinkages(filePos, [&](MSElement& element) {
    // Deleting repeats until the call fails, so every linkage of the key goes, not just the first.
    for (const UInt16 key : keys)
      while (mdlLinkage_deleteStringLinkage(&element, key, 0) == SUCCESS) {
      }
  });
}

std::string CurrentLinkDateText() { return COleDateTime::GetCurrentTime().Format(); }

bool ReplaceLeadingFolder(const std::string& workbook, const std::string& oldFolder, const std::string& newFolder,
                          std::string& replaced) {
  // A shorter workbook cannot begin with the folder. Example: "C:\Data\Book.xlsx", old "c:\data",
  // new "D:\Share" gives "D:\Share\Book.xlsx".
  if (workbook.size() < oldFolder.size()) return false;
  if (!plat::EqualsNoCase(std::string_view(workbook).substr(0, oldFolder.size()), oldFolder)) return false;
  // `replaced` is written only when the folder matched.
  replaced = newFolder + workbook.substr(oldFolder.size());
  return true;
}
