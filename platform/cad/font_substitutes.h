#pragma once
// The families a machine without a workbook's font draws it with: the
// metric-compatible family (same advance widths) where one exists, then a
// generic family of the same kind. The text measure and the picture's
// font-family list both follow this table, so a browser draws what was measured.
#include <string>
#include <string_view>

#include "platform/core/export.h"

namespace plat::cad {

enum class GenericFamily { kSans, kSerif, kMono };

struct FontSubstitute {
  std::string_view metricFamily;  // empty when no metric-compatible family is known
  GenericFamily generic = GenericFamily::kSans;
};

// The substitute of a family named as in a workbook (case ignored); an
// unknown name has no metric family and the sans-serif kind.
PLATFORM_API FontSubstitute SubstituteFor(std::string_view family);
// The CSS generic name: "sans-serif", "serif" or "monospace".
PLATFORM_API std::string_view GenericName(GenericFamily generic);
// The family every machine has for the kind (DejaVu): the last resort of the measure.
PLATFORM_API std::string_view FallbackFamily(GenericFamily generic);
// The picture's font-family list: the family, its metric-compatible family,
// the generic family; names with blanks quoted ('Times New Roman').
PLATFORM_API std::string FontFamilyList(std::string_view family);

}  // namespace plat::cad
