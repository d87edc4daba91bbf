/*
 * Maps a font family named in a workbook to a substitute and a generic kind, and builds a CSS
 * font-family list from them. The lookup walks a fixed table, ignoring ASCII case. Each list is
 * built as the given family, then the metric-compatible family when the table knows one, then the
 * generic name. Names containing a blank or comma are quoted.
 */
#include "platform/cad/font_substitutes.h"

#include <algorithm>
#include <array>

namespace plat::cad {
namespace {

// An entry with an empty metric family only contributes its generic kind.
struct SubstituteEntry {
  std::string_view family;
  FontSubstitute substitute;
};

// The families workbooks name most, with Debian's metric-compatible fonts.
constexpr std::array kEntries = {
    SubstituteEntry{"Calibri", {"Carlito", GenericFamily::kSans}},
    SubstituteEntry{"Cambria", {"Caladea", GenericFamily::kSerif}},
    SubstituteEntry{"Arial", {"Liberation Sans", GenericFamily::kSans}},
    SubstituteEntry{"Helvetica", {"Liberation Sans", GenericFamily::kSans}},
    SubstituteEntry{"Times New Roman", {"Liberation Serif", GenericFamily::kSerif}},
    SubstituteEntry{"Times", {"Liberation Serif", GenericFamily::kSerif}},
    SubstituteEntry{"Courier New", {"Liberation Mono", GenericFamily::kMono}},
    SubstituteEntry{"Courier", {"Liberation Mono", GenericFamily::kMono}},
    SubstituteEntry{"Consolas", {"", GenericFamily::kMono}},
    SubstituteEntry{"Georgia", {"", GenericFamily::kSerif}},
    SubstituteEntry{"Garamond", {"", GenericFamily::kSerif}},
    SubstituteEntry{"Book Antiqua", {"", GenericFamily::kSerif}},
    SubstituteEntry{"Dutch 801 Roman BT", {"", GenericFamily::kSerif}},
};

// Only ASCII A-Z are lowered, so other letters must match exactly.
char Folded(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Folded(x) == Folded(y); });
}

void AppendName(std::string& list, std::string_view name) {
  if (!list.empty()) list += ", ";
  // A name containing a space or comma is wrapped in single quotes, e.g. 'Times New Roman'. The
  // generic names never need quotes.
  const bool quoted = name.find_first_of(" ,") != std::string_view::npos;
  if (quoted) list += '\'';
  list += name;
  if (quoted) list += '\'';
}

}  // namespace

FontSubstitute SubstituteFor(std::string_view family) {
  // The first entry matching without regard to case wins, e.g. "arial" gives Liberation Sans with
  // the sans kind.
  for (const SubstituteEntry& e : kEntries)
    if (SameName(e.family, family)) return e.substitute;
  // An unknown family gets an empty metric family and the kSans default.
  return {};
}

std::string_view GenericName(GenericFamily generic) {
  switch (generic) {
    case GenericFamily::kSerif: return "serif";
    case GenericFamily::kMono: return "monospace";
    default: return "sans-serif";
  }
}

std::string_view FallbackFamily(GenericFamily generic) {
  switch (generic) {
    case GenericFamily::kSerif: return "DejaVu Serif";
    case GenericFamily::kMono: return "DejaVu Sans Mono";
    default: return "DejaVu Sans";
  }
}

// Example: "Times New Roman" gives 'Times New Roman', 'Liberation Serif', serif. An unknown "Foo"
// gives Foo, sans-serif, and an empty name gives just sans-serif.
std::string FontFamilyList(std::string_view family) {
  const FontSubstitute substitute = SubstituteFor(family);
  std::string list;
  // A name with a quote or a backslash cannot be written as a CSS string
  // simply; the generic family alone then decides.
  if (!family.empty() && family.find_first_of("'\\") == std::string_view::npos) AppendName(list, family);
  if (!substitute.metricFamily.empty()) AppendName(list, substitute.metricFamily);
  AppendName(list, GenericName(substitute.generic));
  return list;
}

}  // namespace plat::cad
