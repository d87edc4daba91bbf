#pragma once
// Text helpers of the run parsers: splitting at a separator and reading a
// leading number the way the C library's atoi does, without its overflow.
#include <cstdint>
#include <string_view>
#include <vector>

namespace gridora::runs {

// The non-empty pieces between separators.
std::vector<std::string_view> SplitSkippingEmpty(std::string_view text, char separator);
std::vector<std::u16string_view> SplitSkippingEmpty(std::u16string_view text, char16_t separator);

// Leading white space, an optional sign, then decimal digits; 0 without
// digits. Values beyond the 32-bit range are held at its ends.
std::int32_t ParseLeadingInt(std::string_view text);

// The text up to its first zero unit.
std::u16string_view UpToTerminator(std::u16string_view text);

}  // namespace gridora::runs
