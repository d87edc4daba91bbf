#pragma once
// Column letters of a worksheet: A = 1 ... Z = 26, AA = 27 ... ZZ = 702,
// AAA = 703 ... XFD = 16,384, the last column a sheet has. Every address of
// both deliverables is built and read through this one codec.
#include <cstddef>
#include <string>
#include <string_view>

namespace gridora {

// The last column of a worksheet: "XFD".
inline constexpr int kMaxSheetColumn = 16384;
// Letters of the last column.
inline constexpr std::size_t kMaxColumnLetters = 3;

// The upper-case letters of a column; an empty text outside 1 to 16,384.
std::string ColumnName(int column);

// The column of upper-case letters ("A" to "XFD"); 0 for an empty text, any
// character other than 'A' to 'Z', more than three letters or a column past
// XFD. Lower case is not folded: callers that accept it upper-case first.
int ColumnNumber(std::string_view letters);

}  // namespace gridora
