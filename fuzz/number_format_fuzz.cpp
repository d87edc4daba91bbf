// fuzz-links:
// Reads arbitrary number format codes and renders a value and a text under
// them. Input: eight bytes of a double, one flag byte (bit 0: the 1904 date
// system), then the code. The text must stay within a bound of the code's
// length, and a colour must be a palette index.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/excel/cell_value.h"
#include "platform/excel/number_format.h"

namespace {

constexpr std::size_t kHeader = 9;
// No code byte shows more than a few characters ("e" a four-digit year,
// "dddd" a nine-letter day, "@" the text); a number adds its own digits.
constexpr std::size_t kCharactersPerCodeByte = 5;
constexpr std::size_t kNumberDigits = 1024;
constexpr int kPaletteColors = 56;

void Check(const plat::xl::FormattedText& shown, std::size_t codeSize) {
  if (shown.text.size() > kCharactersPerCodeByte * codeSize + kNumberDigits) std::abort();
  if (shown.colorIndex < 0 || shown.colorIndex > kPaletteColors) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return 0;
  double value = 0;
  std::memcpy(&value, data, sizeof(value));
  const bool date1904 = (data[8] & 1) != 0;
  const std::string_view code(reinterpret_cast<const char*>(data + kHeader), size - kHeader);
  const plat::xl::NumberFormat format(code);
  Check(format.Format(value, date1904), code.size());
  Check(format.FormatText("text"), code.size());
  VARIANT cell = plat::xl::NumberCellValue(value, plat::xl::ClassifyNumberFormat(format), date1904);
  VariantClear(&cell);
  return 0;
}
