#pragma once
// The example workbook of the README: one sheet, "Costs", with a merged and
// filled title, headers, texts with character runs, numbers in a number
// format, solid and hatched fills, and thin, thick and double borders.
#include <cstdint>
#include <vector>

namespace gridora::examples {

inline constexpr const char* kExampleSheet = "Costs";
inline constexpr const char* kExampleRange = "A1:D8";

// The package; the same bytes every time.
std::vector<std::uint8_t> BuildExampleWorkbook();

}  // namespace gridora::examples
