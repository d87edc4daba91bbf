#pragma once
// Where a worksheet part's cells lie, found without parsing it (inside the
// platform only). A whole parsed tree costs 40 to 64 bytes a node, some ten
// times the part's own bytes, so the reader parses the part without its
// cells and then its rows a piece at a time: each piece is whole rows (the
// children of sheetData), cut where the markup returns to sheetData's level.
// The scan only finds elements and their ends (quotes, comments, CDATA and
// processing instructions skipped); the parser still checks every piece.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/export.h"

namespace plat::xl::detail {

struct SheetRows {
  std::size_t begin = 0;            // the first byte inside the first <sheetData>
  std::size_t end = 0;              // its end tag
  std::vector<std::size_t> pieces;  // where each piece ends; the last is `end`
};

// The first sheetData element below the root, its content cut into pieces of
// at least `pieceBytes` (the last may be shorter). Nothing when the part is
// not plain UTF-8 markup this scan knows (a document type, another encoding),
// has no such element or an empty one, holds a NUL before its end, or its markup
// does not end where a well-formed part's would: the caller then parses the
// whole part, which reports the damage.
PLATFORM_API std::optional<SheetRows> FindSheetRows(std::string_view xml, std::size_t pieceBytes);

}  // namespace plat::xl::detail
