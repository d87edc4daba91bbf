#pragma once
// The text parameters as an element holds them. A design model of a large
// table holds one text element per cell, so the 208-byte block the creators
// take is not held as it is: its known fields are held here by name, and the
// reserved bytes (nearly always zero) in a block of their own only when one
// of them is not zero. Converts to and from TextParamWide without loss.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>

#include "platform/cad/text_param_wide.h"

class ElementTextParams {
 public:
  Int32 font = 0;
  Int32 just = 0;
  Int32 style = 0;
  Int32 viewIndependent = 0;
  double slant = 0;
  double characterSpacing = 0;
  double lineSpacing = 0;
  double underlineSpacing = 0;
  UInt16 flags = 0;
  UInt32 exFlags = 0;

  ElementTextParams() = default;
  ElementTextParams(const TextParamWide& params) { *this = params; }  // NOLINT: converts as the block
  ElementTextParams(const ElementTextParams& other) { *this = other; }
  ElementTextParams(ElementTextParams&&) noexcept = default;
  ElementTextParams& operator=(ElementTextParams&&) noexcept = default;
  ElementTextParams& operator=(const ElementTextParams& other) {
    if (this != &other) {
      CopyKnown(other, *this);
      reserved_ = other.reserved_ ? std::make_unique<TextParamWide>(*other.reserved_) : nullptr;
    }
    return *this;
  }
  ElementTextParams& operator=(const TextParamWide& params) {
    CopyKnown(params, *this);
    TextParamWide reserved = params;
    ClearKnown(reserved);
    if (AllZeroBytes(reserved)) reserved_.reset();
    else if (reserved_) *reserved_ = reserved;
    else reserved_ = std::make_unique<TextParamWide>(reserved);
    return *this;
  }

  // The whole block, reserved bytes included.
  operator TextParamWide() const {  // NOLINT: reads as the block
    TextParamWide params = Reserved();
    CopyKnown(*this, params);
    return params;
  }

  // As the blocks compare (by value: a reserved -0.0 equals 0.0).
  bool operator==(const ElementTextParams& other) const {
    return font == other.font && just == other.just && style == other.style &&
           viewIndependent == other.viewIndependent && slant == other.slant &&
           characterSpacing == other.characterSpacing && lineSpacing == other.lineSpacing &&
           underlineSpacing == other.underlineSpacing && flags == other.flags &&
           exFlags == other.exFlags && Reserved() == other.Reserved();
  }

 private:
  // The known fields, either way between the block and the element's form.
  template <class From, class To>
  static void CopyKnown(const From& from, To& to) {
    to.font = from.font;
    to.just = from.just;
    to.style = from.style;
    to.viewIndependent = from.viewIndependent;
    to.slant = from.slant;
    to.characterSpacing = from.characterSpacing;
    to.lineSpacing = from.lineSpacing;
    to.underlineSpacing = from.underlineSpacing;
    to.flags = from.flags;
    to.exFlags = from.exFlags;
  }
  const TextParamWide& Reserved() const {
    static const TextParamWide kNone{};
    return reserved_ ? *reserved_ : kNone;
  }
  static void ClearKnown(TextParamWide& params) { CopyKnown(ElementTextParams(), params); }
  // By the bytes, so that a reserved -0.0 is kept as it was given; a word
  // at a time (a text is made per table cell).
  static bool AllZeroBytes(const TextParamWide& params) {
    using Words = std::array<std::uint64_t, sizeof(TextParamWide) / sizeof(std::uint64_t)>;
    static_assert(sizeof(Words) == sizeof(TextParamWide));
    std::uint64_t any = 0;
    for (const std::uint64_t word : std::bit_cast<Words>(params)) any |= word;
    return any == 0;
  }

  // The block with its known fields zero; null when all of it is zero.
  std::unique_ptr<TextParamWide> reserved_;
};
