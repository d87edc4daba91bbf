#pragma once
// XAttributes: blocks of bytes stored with an element in the model, each under
// a handler id and an XAttribute id.
#include <cstdint>
#include <vector>

#include "platform/cad/elements.h"

// Read access to one XAttribute of an element in a model.
class PLATFORM_API XAttributeHandle {
 public:
  XAttributeHandle() = default;
  XAttributeHandle(ElementRef element, XAttributeHandlerId handler, UInt32 xattrId) {
    Init(element, handler, xattrId);
  }
  // Looks the XAttribute up; SUCCESS when it exists (then IsValid).
  StatusInt Init(ElementRef element, XAttributeHandlerId handler, UInt32 xattrId);
  bool IsValid() const { return valid_; }
  // The bytes (a copy taken by Init); null when not valid.
  const void* PeekData() const { return valid_ ? data_.data() : nullptr; }
  UInt32 GetSize() const { return valid_ ? static_cast<UInt32>(data_.size()) : 0; }

 private:
  bool valid_ = false;
  std::vector<std::uint8_t> data_;
};

// An element opened for editing: XAttribute writes and deletes are scheduled
// and take effect when the element is replaced in the model.
class PLATFORM_API EditElemHandle {
 public:
  EditElemHandle(ElementRef element, DgnModelRefP model);
  bool IsValid() const { return element_ != nullptr; }
  ElementRef GetElementRef() const { return element_; }
  // SUCCESS, or ERROR for an invalid handle or null data with a size.
  StatusInt ScheduleWriteXAttribute(XAttributeHandlerId handler, UInt32 xattrId, UInt32 size,
                                    const void* data);
  StatusInt ScheduleDeleteXAttribute(XAttributeHandlerId handler, UInt32 xattrId);
  // Applies the scheduled changes to the element `target` (normally the one
  // opened), recorded in the undo log. SUCCESS, or ERROR when it is gone.
  StatusInt ReplaceInModel(ElementRef target);

 private:
  struct Change {
    XAttributeHandlerId handler;
    UInt32 id;
    bool erase;
    std::vector<std::uint8_t> data;
  };
  ElementRef element_ = nullptr;
  std::vector<Change> changes_;
};
