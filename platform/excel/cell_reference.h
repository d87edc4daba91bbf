#pragma once
// A1 references of the workbook's files and of callers: "B12", "$B$12",
// "A1:C3", and sqref lists "A1:B2 D4". Columns are letters A..XFD and rows
// 1..1048576; a reference past XFD1048576 is told apart from a malformed one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/export.h"
#include "platform/excel/workbook_model.h"

namespace plat::xl {
namespace detail {

// No reference has more column letters or row digits than these.
inline constexpr std::size_t kMaxColumnLetters = 3;
inline constexpr std::size_t kMaxRowDigits = 7;
inline constexpr std::uint32_t kLetters = 26;  // columns count in base 26

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace detail

enum class RefStatus { Ok, Malformed, OutOfRange };

// "B12" or "$B$12" (the text whole).
PLATFORM_API RefStatus ParseCellRef(std::string_view text, CellRef& cell);
// "A1:C3" (corners in any order, normalised) or a single cell "B2".
PLATFORM_API RefStatus ParseRangeRef(std::string_view text, CellRange& range);
// Ranges separated by spaces; the worst status of its ranges.
PLATFORM_API RefStatus ParseRangeList(std::string_view text, std::vector<CellRange>& ranges);

// "A", "Z", "AA", ... "XFD"; column 1-based.
PLATFORM_API std::string ColumnName(std::uint32_t column);
// "B12".
PLATFORM_API std::string FormatCellRef(CellRef cell);
// "A1:C3", or "B2" for one cell.
PLATFORM_API std::string FormatRangeRef(const CellRange& range);

}  // namespace plat::xl
