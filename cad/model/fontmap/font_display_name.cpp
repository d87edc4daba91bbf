/*
 * Turns a display name back into kind, MicroStation font and number, the reverse of
 * FormatFontDisplayName.
 */
#include <string_view>

#include "cad/model/fontmap/excel_font_map.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/levels.h"
#include "platform/core/textconv.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && plat::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::int32_t ActiveFontNumber() {
  UInt32 number = static_cast<UInt32>(-1);
  mdlParams_getActive(&number, ACTIVEPARAM_FONT);
  return static_cast<std::int32_t>(number);
}

}  // namespace

// Each prefix is tested on the same display, independently.
void ExcelFontMap::ParseFontDisplayName(const std::string& display) {
  if (display.empty()) return;
  struct Prefix {
    std::string_view text;
    std::int32_t kind;
  };
  static constexpr Prefix kPrefixes[] = {{kDgnFontPrefix, kFontKindDgn},
                                         {kShxFontPrefix, kFontKindShx},
                                         {kTrueTypeFontPrefix, kFontKindTrueType}};
  for (const Prefix& prefix : kPrefixes) {
    // No prefix begins another, so at most one matches; the match ignores case and the text after
    // it becomes the font name.
    if (!StartsWithNoCase(display, prefix.text)) continue;
    msFont = display.substr(prefix.text.size());
    kind = prefix.kind;
    fontNumber = CUtiFunc::GetFontNumber(msFont, kind);
  }
  // The active font name has no prefix, so only the number changes, to the active font's, and name
  // and kind stay as they were.
  if (plat::EqualsNoCase(display, kActiveFontDisplayName)) fontNumber = ActiveFontNumber();
}
