/*
 * Reads the text block the CAD library shares through a named file mapping and turns it into the
 * level list and the colour list, then splits those lists into level names and a 256-entry colour
 * table. ReadDgnContextMapping copies the mapped bytes up to the first zero and hands them to
 * ParseDgnContext, which keeps the two keyed lines. LevelNamesOfList and ColoursOfList each take
 * one of the resulting strings.
 */
#include "addin/dgn_context.h"

#include <cstdlib>
#include <cstring>

#include "common/dgn_context_mapping.h"
#include "common/tokenizer.h"
#include "platform/core/textconv.h"
#include "platform/win/file_mapping.h"

namespace {

constexpr char kLineEnd[] = "\n";
constexpr char kFieldSeparator[] = "|";
constexpr COLORREF kColourMask = 0x00FFFFFF;

// The text after "<key>" and the one separator character when the line
// begins with the key, any case.
bool TakeKeyedLine(std::string_view line, std::string_view key, std::string& text) {
  // The size test rules out a line that is only the key, so substr(key.size() + 1) never starts
  // past the end; for a 6-character key and a 10-character line, the text is the last 3
  // characters.
  if (line.size() <= key.size() || !plat::EqualsNoCase(line.substr(0, key.size()), key)) return false;
  text = std::string(line.substr(key.size() + 1));
  return true;
}

// The C library's atoi without its undefined overflow: the long cut to int.
int AtoI(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

}  // namespace

DgnContext ParseDgnContext(std::string_view text) {
  DgnContext context;
  CTokenizer lines(text, kLineEnd);
  std::string line;
  while (lines.Next(line)) {
    // A line taken as the level line is not tried as a colour line; each matching line overwrites
    // its field, so the last one wins.
    if (!TakeKeyedLine(line, kLevelListKey, context.levels)) TakeKeyedLine(line, kColorTableKey, context.colours);
  }
  return context;
}

DgnContext ReadDgnContextMapping() {
  HANDLE mapping = OpenFileMapping(FILE_MAP_READ, FALSE, kContextMappingName);
  // With no mapping, nothing was published and both lists come back empty.
  if (!mapping) return {};
  std::string text;
  if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) {
    // A block without its zero ends with the view, never past it.
    MEMORY_BASIC_INFORMATION region;
    // VirtualQuery gives the size of the region from the view's start, which bounds the search for
    // the zero; when it fails the size is 0 and the text stays empty.
    const std::size_t size = VirtualQuery(view, &region, sizeof region) != 0 ? region.RegionSize : 0;
    const char* bytes = static_cast<const char*>(view);
    const void* zero = std::memchr(bytes, 0, size);
    text.assign(bytes, zero ? static_cast<const char*>(zero) : bytes + size);
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return ParseDgnContext(text);
}

std::vector<std::string> LevelNamesOfList(const std::string& levelList) {
  std::vector<std::string> names;
  CTokenizer fields(levelList, kFieldSeparator);
  std::string field;
  while (fields.Next(field)) names.push_back(field.front() == kActiveLevelMark ? field.substr(1) : field);
  return names;
}

std::array<ColourItem, kDgnColourCount> ColoursOfList(const std::string& colourList) {
  std::array<ColourItem, kDgnColourCount> colours;
  CTokenizer fields(colourList, kFieldSeparator);
  std::string field;
  // Stops at 256 entries or when the fields run out; later entries keep their default value. The
  // mask keeps the low 24 bits, so a field of 16777471 gives the colour 255.
  for (std::size_t n = 0; n < kDgnColourCount && fields.Next(field); ++n)
    colours[n] = ColourItem(static_cast<COLORREF>(AtoI(field)) & kColourMask, std::to_string(n));
  return colours;
}
