// The font reader: the cell's font properties and, for a cell whose
// characters differ in name, bold, italic or script, the run list.
#include <optional>

#include "addin/cell_format_readers.h"
#include "addin/char_font.h"
#include "platform/excel/excel_dispid.h"

namespace {

namespace id = excel_dispid;
using automation::Value;

constexpr std::int32_t kSubscript = 1;
constexpr std::int32_t kSuperscript = 2;
constexpr char kRunSeparator = ':';

// Characters(start, length).Font of the cell, or Characters(start).Font
// (from `start` to the end) without a length.
COleDispatchDriver CharactersOf(COleDispatchDriver& cell, LONG start, std::optional<LONG> length) {
  if (length) return automation::ObjectOf(cell, id::kCharacters, {plat::MakeVariantI4(start), plat::MakeVariantI4(*length)});
  return automation::ObjectOf(cell, id::kCharacters, {plat::MakeVariantI4(start)});
}

COleDispatchDriver CharacterFont(COleDispatchDriver& cell, LONG position) {
  COleDispatchDriver characters = CharactersOf(cell, position, 1);
  return automation::ObjectOf(characters, id::kFont);
}

// The font of the cell and, made when first needed, of its first character.
struct FontSources {
  COleDispatchDriver& font;
  COleDispatchDriver& cell;
  std::optional<COleDispatchDriver> first{};

  COleDispatchDriver& FirstCharacter() {
    if (!first) first = CharacterFont(cell, 1);
    return *first;
  }
};

// A property that a mixed cell takes from its first character (with the
// full flag), else from `fallback`; without the flag a mixed value is not
// written. `convert` turns a usable value into the field's type.
template <class T, class Convert>
void ReadOrFirstCharacter(FontSources& sources, DISPID member, bool full, T fallback, Convert convert, T& field) {
  Value value;
  automation::Get(sources.font, member, value);
  if (value.Usable()) {
    field = convert(*value);
    return;
  }
  if (!full) return;
  Value first;
  automation::Get(sources.FirstCharacter(), member, first);
  field = first.Usable() ? convert(*first) : fallback;
}

// A flag written when usable; an unusable one marks the cell as mixed.
void ReadFlag(COleDispatchDriver& font, DISPID member, BYTE& field, bool& mixed) {
  Value value;
  automation::Get(font, member, value);
  if (value.Usable()) field = automation::ToFlag(*value);
  else mixed = true;
}

bool IsMixed(COleDispatchDriver& font, DISPID member) {
  Value value;
  automation::Get(font, member, value);
  return !value.Usable();
}

CCharFont CharFontOf(COleDispatchDriver& font) {
  CCharFont made;
  Value value;
  automation::Get(font, id::kName, value);
  made.name = automation::ToText(*value);
  automation::Get(font, id::kItalic, value);
  made.italic = automation::ToFlag(*value);
  automation::Get(font, id::kBold, value);
  made.bold = automation::ToFlag(*value);
  automation::Get(font, id::kSubscript, value);
  if (automation::ToBool(*value)) made.script = kSubscript;
  automation::Get(font, id::kSuperscript, value);
  if (automation::ToBool(*value)) made.script = kSuperscript;
  return made;
}

// One run per stretch of characters with the same name, bold, italic and
// script; each run's number is the index of its last character.
void BuildRunList(CellTransferRecord& record, COleDispatchDriver& cell) {
  COleDispatchDriver all = CharactersOf(cell, 1, std::nullopt);
  Value count;
  automation::Get(all, id::kCount, count);
  const std::int32_t characters = automation::ToInt32(*count);
  CCharFont current;
  for (std::int32_t k = 1; k <= characters; ++k) {
    COleDispatchDriver font = CharacterFont(cell, k);
    if (k == 1) {
      current = CharFontOf(font);
      record.fontName = current.name;
      record.bold = current.bold;
      record.italic = current.italic;
    } else if (const CCharFont next = CharFontOf(font); !current.Compare(next)) {
      record.runList += current.GetKey() + kRunSeparator;
      current.Assign(next);
    }
    ++current.endIndex;
    if (k == characters) record.runList += current.GetKey();
  }
}

void ReadFont(CellTransferRecord& record, FontSources& sources, bool full) {
  bool mixed = false;
  ReadFlag(sources.font, id::kBold, record.bold, mixed);
  ReadFlag(sources.font, id::kItalic, record.italic, mixed);
  ReadOrFirstCharacter(sources, id::kUnderline, full, kRecordUnderlineNone, automation::ToInt32, record.underline);
  ReadOrFirstCharacter(sources, id::kStrikethrough, full, BYTE{0}, automation::ToFlag, record.strikethrough);
  ReadOrFirstCharacter(sources, id::kColor, full, std::int32_t{0}, automation::ToInt32, record.fontColor);
  if (!full) return;  // a condition changes only what is above
  ReadOrFirstCharacter(sources, id::kSize, full, 0.0, automation::ToDouble, record.fontSize);
  if (IsMixed(sources.font, id::kSuperscript)) mixed = true;
  if (IsMixed(sources.font, id::kSubscript)) mixed = true;
  Value name;
  automation::Get(sources.font, id::kName, name);
  if (name.Usable()) record.fontName = automation::ToText(*name);
  else mixed = true;
  if (mixed) BuildRunList(record, sources.cell);
}

}  // namespace

namespace cell_format {

void ReadCharacterRuns(CellTransferRecord& record, COleDispatchDriver& font, COleDispatchDriver& cell, bool full) {
  // Before anything can fail: 0 would be drawn underlined.
  if (full) record.underline = kRecordUnderlineNone;
  FontSources sources{font, cell};
  try {
    ReadFont(record, sources, full);
  } catch (...) {
    // The record keeps what was read; the transfer goes on.
  }
}

}  // namespace cell_format
