#pragma once
// The largest table the system places, in cells. The add-in sends one record
// per cell of an area, empty or not, and the CAD library holds the received
// table whole before it places it, so an area is refused by its size before
// any cell of it is read (docs/architecture.md, "Limits on what is read").
#include <cstdint>
#include <string>

namespace gridora {

inline constexpr std::int64_t kMaxTableCells = 4'000'000;

// Whether an area of `rows` x `columns` cells may become a table (a whole
// sheet's 2^20 x 2^14 cells do not overflow the product).
constexpr bool TableAreaAllowed(std::int64_t rows, std::int64_t columns) {
  return rows >= 0 && columns >= 0 && rows * columns <= kMaxTableCells;
}

// What the user is told when the area `address` of `rows` x `columns` cells
// is refused.
inline std::string TableAreaRefusal(const std::string& address, std::int64_t rows, std::int64_t columns) {
  return "The range " + address + " has " + std::to_string(rows * columns) + " cells (" + std::to_string(rows) +
         " rows x " + std::to_string(columns) + " columns); a table can hold at most " +
         std::to_string(kMaxTableCells) + " cells. Choose a smaller range.";
}

}  // namespace gridora
