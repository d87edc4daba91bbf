#pragma once
// One text run of a cell: a slice of the cell text with its own font, bold,
// italic, script and fraction settings, for the text writer to place one run
// after the other.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cad/elements.h"

// The run text buffer: 519 units and a terminator.
inline constexpr std::size_t kRunTextBufferUnits = 520;
// A run from a run list keeps at most this many units of its slice.
inline constexpr std::size_t kMaxRunListUnits = 518;
// Runs made from stacked fractions hold up to the buffer's 519 units.
inline constexpr std::size_t kMaxRunTextUnits = kRunTextBufferUnits - 1;

// Values of the fraction bits (TEXT_EXFLAG_FRACTION_MASK) of a run.
inline constexpr UInt32 kRunPlain = 0;
inline constexpr UInt32 kRunNumerator = 2;
inline constexpr UInt32 kRunDenominator = 4;
// The justification field that goes with a subscript or superscript run.
inline constexpr Int32 kRunScriptJust = 2;

// Script values of a run description.
inline constexpr int kScriptNone = 0;
inline constexpr int kScriptSubscript = 1;
inline constexpr int kScriptSuperscript = 2;

class CCharFont {
 public:
  CCharFont() = default;

  // Fills this run from one run description "font|b1|i0|s0|end" whose first
  // character is at `start` of the cell text. 1 when the run is valid; else 0
  // with the end index 0.
  int ParseRunDescription(std::string_view description, int start, std::u16string_view text);

  // The block's font number for an Excel font: through the current setup's
  // font map or by name, as its UseFontOpt says; the active font when neither
  // knows the font.
  static void SetRunFont(TextParamWide& block, const std::string& name, bool bold, bool italic);

  // Copies at most `maxUnits` (and never more than the buffer of the text
  // writer holds), stopping at a zero unit.
  void SetText(std::u16string_view source, std::size_t maxUnits = kMaxRunTextUnits);
  // The run's characters up to the terminator.
  std::u16string_view GetText() const;

  UInt32 GetFractionBits() const { return params.exFlags & TEXT_EXFLAG_FRACTION_MASK; }
  void SetFractionBits(UInt32 bits);

  bool operator==(const CCharFont&) const = default;

  // Index of the run's last character in the cell text (inclusive); -1 for a
  // run made from a stacked fraction.
  std::int32_t endIndex = 0;
  // Only the font, bold, italic, script and fraction parts are set here; the
  // text writer fills the rest.
  TextParamWide params{};
  // At most kMaxRunTextUnits units, none of them zero. Its own length, not
  // the writer's buffer: a cell of two runs is held from its record until
  // its text is drawn, with every other cell of the table.
  std::u16string text;
};
