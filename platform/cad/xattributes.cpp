/*
 * Reads and edits the XAttributes stored in the xattributes list of an element's root, each
 * matched by handler and id. XAttributeHandle::Init copies one entry's bytes into the handle.
 * EditElemHandle queues writes and deletes in call order, and ReplaceInModel applies them to a
 * copy of the target's root, then rewrites that copy at the target's file position. Null or
 * deleted elements are refused throughout.
 */
#include "platform/cad/xattributes.h"

#include <algorithm>

#include "platform/cad/design_model.h"

namespace {

// Returns the first entry whose handler and id both match, or list.end() when none does.
StoredXAttribute* Find(plat::cad::RareList<StoredXAttribute>& list, XAttributeHandlerId handler,
                       UInt32 id) {
  return std::find_if(list.begin(), list.end(), [&](const StoredXAttribute& x) {
    return x.handler == handler && x.id == id;
  });
}

bool Live(ElementRef ref) { return ref && !ref->deleted; }

}  // namespace

StatusInt XAttributeHandle::Init(ElementRef element, XAttributeHandlerId handler, UInt32 xattrId) {
  // Reset first, so a failed Init leaves even a reused handle invalid and empty.
  valid_ = false;
  data_.clear();
  if (!Live(element)) return ERROR;
  auto& list = element->Root().xattributes;
  auto it = Find(list, handler, xattrId);
  if (it == list.end()) return ERROR;
  data_ = it->data;
  valid_ = true;
  return SUCCESS;
}

// A dead element is stored as null, so the handle is invalid and every schedule or replace returns
// ERROR.
EditElemHandle::EditElemHandle(ElementRef element, DgnModelRefP)
    : element_(Live(element) ? element : nullptr) {}

StatusInt EditElemHandle::ScheduleWriteXAttribute(XAttributeHandlerId handler, UInt32 xattrId,
                                                  UInt32 size, const void* data) {
  // A size of zero with null data is accepted and schedules an empty block.
  if (!element_ || (size && !data)) return ERROR;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  changes_.push_back({handler, xattrId, false, std::vector<std::uint8_t>(bytes, bytes + size)});
  return SUCCESS;
}

StatusInt EditElemHandle::ScheduleDeleteXAttribute(XAttributeHandlerId handler, UInt32 xattrId) {
  if (!element_) return ERROR;
  changes_.push_back({handler, xattrId, true, {}});
  return SUCCESS;
}

StatusInt EditElemHandle::ReplaceInModel(ElementRef target) {
  if (!element_ || !Live(target)) return ERROR;
  MSElement changed = target->Root();
  // Changes apply in scheduled order, so the last one for a handler and id wins: write then delete
  // removes it, delete then write adds it.
  for (const Change& change : changes_) {
    auto it = Find(changed.xattributes, change.handler, change.id);
    if (change.erase) {
      if (it != changed.xattributes.end()) changed.xattributes.erase(it);
    } else if (it != changed.xattributes.end()) {
      it->data = change.data;
    } else {
      changed.xattributes.push_back({change.handler, change.id, change.data});
    }
  }
  // Cleared before the rewrite, so the scheduled changes are used up even when the rewrite fails.
  changes_.clear();
  return mdlElement_rewrite(&changed, nullptr, target->filePos) ? SUCCESS : ERROR;
}
