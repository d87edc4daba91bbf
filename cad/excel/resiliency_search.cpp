/*
 * Looks for an ASCII add-in name in a raw byte buffer by trying every byte offset, first as 8-bit
 * text and then as UTF-16LE text whose high bytes are zero. Only A to Z are folded to lower case,
 * so all other bytes must match exactly.
 */
#include "cad/excel/resiliency_search.h"

namespace {

constexpr std::size_t kUtf16UnitBytes = 2;

char FoldAscii(unsigned char ch) { return static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch); }

bool SameLetter(std::byte stored, char wanted) {
  return FoldAscii(static_cast<unsigned char>(stored)) == FoldAscii(static_cast<unsigned char>(wanted));
}

// The name as 8-bit text at `offset`.
bool NarrowAt(std::span<const std::byte> data, std::size_t offset, std::string_view name) {
  // The caller passes only offsets below the size, so the subtraction cannot wrap. For example, 5
  // bytes left and a 6-letter name give false before any byte is read.
  if (data.size() - offset < name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (!SameLetter(data[offset + i], name[i])) return false;
  return true;
}

// The name as UTF-16LE text at `offset` (its characters are ASCII: each
// unit's high byte is zero).
bool WideAt(std::span<const std::byte> data, std::size_t offset, std::string_view name) {
  // Only whole units count. For example, 7 bytes left make 3 units, so a 4-letter name fails here,
  // and an odd trailing byte is never read.
  if ((data.size() - offset) / kUtf16UnitBytes < name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const std::size_t at = offset + i * kUtf16UnitBytes;
    if (!SameLetter(data[at], name[i]) || data[at + 1] != std::byte{0}) return false;
  }
  return true;
}

}  // namespace

bool ResiliencyDataNames(std::span<const std::byte> data, std::string_view name) {
  // An empty name is refused; otherwise it would match at offset 0 of any buffer.
  if (name.empty()) return false;
  for (std::size_t offset = 0; offset < data.size(); ++offset)
    if (NarrowAt(data, offset, name) || WideAt(data, offset, name)) return true;
  return false;
}
