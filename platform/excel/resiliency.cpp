/*
 * Reads and writes Excel's DisabledItems values under HKEY_CURRENT_USER. IsExcelAddinDisabled
 * scans every value's bytes for any of the given names, once as 8-bit text and once as UTF-16LE.
 * DisableExcelAddin takes the key of the machine's Excel version, picks the first unused
 * three-digit hex value name with FreeItemName and writes the binary record that ItemData builds.
 */
#include "platform/excel/resiliency.h"

#include <cstdint>
#include <cstdio>
#include <span>

#include "platform/core/byte_order.h"
#include "platform/core/textconv.h"
#include "platform/excel/excel_application.h"
#include "platform/excel/office_registry.h"

namespace plat {
namespace {

constexpr DWORD kAddinItemKind = 1;
constexpr std::size_t kKindOffset = 0;
constexpr std::size_t kNameBytesOffset = 4;
constexpr std::size_t kDescriptionBytesOffset = 8;
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kFieldBytes = 4;
constexpr unsigned kMaxItemNumber = 0xFFF;

// Whether `needle` (units of `width` bytes, little-endian) starts at any byte of `data`.
bool Contains(std::span<const BYTE> data, std::u16string_view needle, std::size_t width) {
  // The needle's length in bytes: a two-unit needle at width 2 needs 4 bytes, so the loop tries
  // offsets 0 through size - 4.
  const std::size_t span = needle.size() * width;
  if (needle.empty() || data.size() < span) return false;
  // Every byte offset is tried, not only multiples of `width`, so UTF-16 text that starts at an
  // odd offset is still found.
  for (std::size_t offset = 0; offset + span <= data.size(); ++offset) {
    std::size_t i = 0;
    while (i < needle.size() &&
           FoldAscii(static_cast<char16_t>(le::GetUInt(data, offset + i * width, width))) == FoldAscii(needle[i]))
      ++i;
    if (i == needle.size()) return true;
  }
  return false;
}

// The 8-bit form: each byte of the UTF-8 text as one unit.
std::u16string Bytes8(const std::string& text) {
  // Each UTF-8 byte becomes its own unit, so non-ASCII text is matched byte by byte when Contains
  // runs at width 1.
  std::u16string units;
  for (unsigned char byte : text) units += static_cast<char16_t>(byte);
  return units;
}

std::vector<BYTE> ItemData(const std::string& name) {
  const std::u16string wide = Utf8ToUtf16(name);
  // The terminator is counted: "a.dll" is 5 units, so (5 + 1) * 2 = 12 bytes.
  const std::size_t nameBytes = (wide.size() + 1) * le::kUtf16UnitBytes;
  const std::size_t descriptionBytes = le::kUtf16UnitBytes;
  // Zero-filled, so the name's terminator and the description's lone terminator need no writes: 12
  // + 12 + 2 = 26 bytes for "a.dll".
  std::vector<BYTE> data(kHeaderBytes + nameBytes + descriptionBytes, 0);
  le::PutUInt(data, kKindOffset, kAddinItemKind, kFieldBytes);
  le::PutUInt(data, kNameBytesOffset, nameBytes, kFieldBytes);
  le::PutUInt(data, kDescriptionBytesOffset, descriptionBytes, kFieldBytes);
  for (std::size_t i = 0; i < wide.size(); ++i)
    le::PutUInt(data, kHeaderBytes + i * le::kUtf16UnitBytes, wide[i], le::kUtf16UnitBytes);
  return data;
}

std::string FreeItemName(const std::vector<office::RegistryValue>& existing) {
  for (unsigned number = 1; number <= kMaxItemNumber; ++number) {
    char name[8];
    // Gives "001" up to "fff", three lower-case digits.
    std::snprintf(name, sizeof name, "%03x", number);
    bool used = false;
    // Compared without case, so an existing "00A" also takes "00a".
    for (const auto& value : existing) used = used || EqualsNoCase(value.name, name);
    if (!used) return name;
  }
  // Empty when all 4095 names are taken; DisableExcelAddin then writes nothing and returns false.
  return {};
}

}  // namespace

std::string DisabledItemsKey(const std::string& version) {
  return "Software\\Microsoft\\Office\\" + version + "\\Excel\\Resiliency\\DisabledItems";
}

bool IsExcelAddinDisabled(const std::string& version, const std::vector<std::string>& names) {
  for (const office::RegistryValue& value : office::Values(HKEY_CURRENT_USER, DisabledItemsKey(version))) {
    for (const std::string& name : names) {
      // Each name is tried in both encodings, and the first hit in any value ends the search.
      if (Contains(value.data, Bytes8(name), 1) || Contains(value.data, Utf8ToUtf16(name), le::kUtf16UnitBytes))
        return true;
    }
  }
  return false;
}

bool DisableExcelAddin(const std::string& progIdOrPath) {
  const std::string key = DisabledItemsKey(ExcelVersion());
  const std::string name = FreeItemName(office::Values(HKEY_CURRENT_USER, key));
  // The `&&` keeps an empty name from ever being written.
  return !name.empty() && office::WriteValue(HKEY_CURRENT_USER, key, name.c_str(), REG_BINARY, ItemData(progIdOrPath));
}

}  // namespace plat
