#pragma once
// The wide text-parameter block of the text creators.
#include <cstdint>

#include "platform/cad/mdl_types.h"

// The wide text-parameter block that the text creators take: 208 bytes, its
// known fields at fixed byte positions (checked below). Callers zero it and set
// what they need; everything else is reserved and kept as given.
struct TextParamWide {
  Int32 font = 0;                     // byte 0: font number
  Int32 just = 0;                     // byte 4: justification (TXTJUST_*)
  Int32 style = 0;                    // byte 8: text style id
  Int32 viewIndependent = 0;          // byte 12
  double slant = 0;                   // byte 16
  double characterSpacing = 0;        // byte 24
  double reserved32[2] = {0, 0};      // bytes 32-47
  double lineSpacing = 0;             // byte 48: distance between the lines of a node
  double reserved56 = 0;              // byte 56
  double underlineSpacing = 0;        // byte 64: distance of the underline below the text
  double reserved72 = 0;              // byte 72
  UInt16 flags = 0;                   // byte 80: TEXT_FLAG_*
  UInt16 reserved82 = 0;              // byte 82
  UInt32 exFlags = 0;                 // byte 84: TEXT_EXFLAG_*
  std::uint8_t reserved88[120] = {};  // bytes 88-207
  bool operator==(const TextParamWide&) const = default;
};
static_assert(sizeof(TextParamWide) == 208);
