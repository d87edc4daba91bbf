#pragma once
// ISupportErrorInfo: an object tells callers for which of its interfaces a
// failed call leaves rich error information (InterfaceSupportsErrorInfo: S_OK
// for those, S_FALSE for the others). Objects answer it through their own
// QueryInterface.
#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/core/export.h"

// {DF0B3D60-548F-101B-8E65-08002B2BD119}
inline constexpr IID IID_ISupportErrorInfo = {0xDF0B3D60, 0x548F, 0x101B,
                                              {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

struct PLATFORM_API ISupportErrorInfo : IUnknown {
  virtual HRESULT InterfaceSupportsErrorInfo(REFIID iid) = 0;

 protected:
  ~ISupportErrorInfo() = default;
};
