/*
 * Builds one text run of a cell from a run description. ParseRunDescription splits the description
 * into name, bold, italic, script and end tokens. It then picks the font through SetRunFont from
 * the current setup (or the Reset values), adds the style flags to params and copies the slice of
 * the cell text from start to the end index. SetText and SetFractionBits also serve runs made from
 * stacked fractions, which carry no description.
 */
#include "cad/model/runs/char_font.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "cad/model/fontmap/excel_font_map.h"
#include "cad/model/runs/run_text.h"
#include "cad/model/options/setup_fallback.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/levels.h"
#include "platform/core/textconv.h"

namespace {

// Positions of the counted tokens of a run description.
constexpr std::size_t kNameToken = 0;
constexpr std::size_t kBoldToken = 1;
constexpr std::size_t kItalicToken = 2;
constexpr std::size_t kScriptToken = 3;
constexpr std::size_t kEndToken = 4;

// The parsed form of one description; hasEnd tells a missing end token apart from an end of 0.
struct RunDescription {
  std::string name;
  bool bold = false;
  bool italic = false;
  int script = kScriptNone;
  bool hasEnd = false;
  std::int32_t end = 0;
};

// "s%d": the lower-case s and a number; anything else is no script.
int ParseScript(std::string_view token) {
  // Example: "s1" is subscript and "s2" superscript; "S1", "s3" and "x1" are none.
  if (token.empty() || token.front() != 's') return kScriptNone;
  const std::int32_t value = gridora::runs::ParseLeadingInt(token.substr(1));
  return value == kScriptSubscript || value == kScriptSuperscript ? value : kScriptNone;
}

RunDescription ParseTokens(std::string_view description) {
  // Empty tokens are skipped, so "Arial||b1" puts b1 in the bold slot, one place earlier than an
  // empty field would suggest.
  const std::vector<std::string_view> tokens =
      gridora::runs::SplitSkippingEmpty(description, '|');
  RunDescription run;
  auto has = [&](std::size_t index) { return tokens.size() > index; };
  if (has(kNameToken)) run.name = std::string(tokens[kNameToken]);
  // Only "b1" in any case is bold; a missing or different token leaves it off, and "i1" works the
  // same way for italic.
  if (has(kBoldToken)) run.bold = plat::EqualsNoCase(tokens[kBoldToken], "b1");
  if (has(kItalicToken)) run.italic = plat::EqualsNoCase(tokens[kItalicToken], "i1");
  if (has(kScriptToken)) run.script = ParseScript(tokens[kScriptToken]);
  if (has(kEndToken)) {
    run.hasEnd = true;
    run.end = gridora::runs::ParseLeadingInt(tokens[kEndToken]);
  }
  return run;
}

// Flags are only added, never cleared, so the block keeps whatever the caller already set. A
// script run also sets the justification field.
void ApplyStyle(TextParamWide& block, const RunDescription& run) {
  if (run.bold) block.exFlags |= TEXT_EXFLAG_BOLD;
  if (run.italic) block.flags |= TEXT_FLAG_ITALIC;
  if (run.script == kScriptSubscript) block.flags |= TEXT_FLAG_SUBSCRIPT;
  if (run.script == kScriptSuperscript) block.flags |= TEXT_FLAG_SUPERSCRIPT;
  if (run.script != kScriptNone) block.just = kRunScriptJust;
}

// The slice start..end (inclusive) of the text, never outside it. The indexes
// come from another process, so the length is worked out in 64 bits.
std::u16string_view RunSlice(std::u16string_view text, std::int32_t start, std::int32_t end) {
  // Example: a text of 10 units with start 3 and end 5 gives units 3 to 5; end 20 gives 3 to 9, as
  // substr stops at the text's end; end 2 gives an empty slice.
  const std::int64_t first = std::max<std::int64_t>(start, 0);
  if (first >= static_cast<std::int64_t>(text.size())) return {};
  const std::int64_t length = std::int64_t{end} - first + 1;
  if (length <= 0) return {};
  return text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(length));
}

}  // namespace

int CCharFont::ParseRunDescription(std::string_view description, int start,
                                   std::u16string_view cellText) {
  const RunDescription run = ParseTokens(description);
  // Without an end token, endIndex keeps its present value, which is 0 for a new run.
  if (run.hasEnd) endIndex = run.end;
  // Invalid cases are no font name, a negative end, or an end before start, such as start 5 with
  // end 4.
  if (run.name.empty() || endIndex < 0 || endIndex < start) {
    endIndex = 0;
    return 0;
  }
  SetRunFont(params, run.name, run.bold, run.italic);
  ApplyStyle(params, run);
  // A longer run is cut; the next run still starts after its end index.
  SetText(RunSlice(gridora::runs::UpToTerminator(cellText), start, endIndex), kMaxRunListUnits);
  return 1;
}

void CCharFont::SetRunFont(TextParamWide& block, const std::string& name, bool bold,
                           bool italic) {
  const GridoraSetup& setup = CurrentSetupOrReset();
  const int number = setup.useFontOpt == kMappedFonts
                         ? setup.fontMap.FindFontNumberForFlags(name, bold, italic)
                         : CUtiFunc::GetFontNumber(name, kFontKindTrueType);
  // A negative number means neither lookup knew the font. The active font is used instead, and if
  // even that cannot be read, block.font is left as it was.
  if (number >= 0) {
    block.font = number;
    return;
  }
  UInt32 active = 0;
  if (mdlParams_getActive(&active, ACTIVEPARAM_FONT) == SUCCESS) block.font = static_cast<Int32>(active);
}

void CCharFont::SetText(std::u16string_view source, std::size_t maxUnits) {
  source = gridora::runs::UpToTerminator(source);
  // Example: 600 units with maxUnits 518 keep 518; the 519-unit cap only binds when maxUnits is
  // larger.
  const std::size_t count = std::min({source.size(), maxUnits, kMaxRunTextUnits});
  text.assign(source.substr(0, count));
}

std::u16string_view CCharFont::GetText() const { return text; }

void CCharFont::SetFractionBits(UInt32 bits) {
  // Only the fraction bits are replaced; other extended flags, such as bold, are kept.
  params.exFlags = (params.exFlags & ~TEXT_EXFLAG_FRACTION_MASK) | (bits & TEXT_EXFLAG_FRACTION_MASK);
}
