/*
 * Converts GUIDs to and from their 38-character braced registry form and makes random version 4
 * GUIDs. All parsing goes through ParseBraced. It checks the length, the braces and the dash
 * positions, then reads each hex group at a fixed offset into a local GUID, so a failure never
 * writes the output. The COM-style entry points add null handling on top of it. CLSIDFromString
 * sends text without an opening brace to the ProgID lookup, while IIDFromString does not.
 */
#include "platform/com/guid.h"

#include <cstdio>
#include <random>

#include "platform/com/class_registry.h"
#include "platform/core/errors.h"
#include "platform/core/textconv.h"

namespace {

// Offsets of the groups in "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
constexpr std::size_t kData1At = 1;
constexpr std::size_t kData2At = 10;
constexpr std::size_t kData3At = 15;
constexpr std::size_t kData4HighAt = 20;  // first two bytes of Data4
constexpr std::size_t kData4LowAt = 25;   // last six bytes of Data4
// Each dash falls just after its group: Data1 spans 1-8 so its dash is at 9, Data2 spans 10-13
// with its dash at 14, and so on.
constexpr std::size_t kDashes[] = {9, 14, 19, 24};

// The value of one hex digit in either case, or -1 for anything else.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `digits` hex digits from `at`, most significant first; for example "1A" gives 0x1A. The
// digits must lie within text, which ParseBraced ensures by checking the length first.
bool ReadHex(std::string_view text, std::size_t at, std::size_t digits, std::uint64_t* value) {
  *value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    int digit = HexValue(text[at + i]);
    if (digit < 0) return false;
    *value = (*value << 4) | static_cast<std::uint64_t>(digit);
  }
  return true;
}

// Each byte is written as two digits, and the bytes are stored in text order.
bool ReadBytes(std::string_view text, std::size_t at, BYTE* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint64_t value;
    if (!ReadHex(text, at + 2 * i, 2, &value)) return false;
    out[i] = static_cast<BYTE>(value);
  }
  return true;
}

bool ParseBraced(std::string_view text, GUID* guid) {
  if (text.size() != static_cast<std::size_t>(kGuidStringLength) || text.front() != '{' || text.back() != '}')
    return false;
  for (std::size_t dash : kDashes)
    if (text[dash] != '-') return false;
  // The GUID is parsed into a local, so a text that fails midway leaves *guid untouched.
  GUID parsed{};
  std::uint64_t value;
  if (!ReadHex(text, kData1At, 8, &value)) return false;
  parsed.Data1 = static_cast<DWORD>(value);
  if (!ReadHex(text, kData2At, 4, &value)) return false;
  parsed.Data2 = static_cast<WORD>(value);
  if (!ReadHex(text, kData3At, 4, &value)) return false;
  parsed.Data3 = static_cast<WORD>(value);
  // Data4 is split by the last dash: two bytes at 20-23 and six bytes at 25-36.
  if (!ReadBytes(text, kData4HighAt, parsed.Data4, 2) || !ReadBytes(text, kData4LowAt, parsed.Data4 + 2, 6))
    return false;
  *guid = parsed;
  return true;
}

std::string Narrow(LPCOLESTR text) { return plat::Utf16ToUtf8(std::u16string_view(text)); }

}  // namespace

namespace plat {

std::string GuidToString(const GUID& guid) {
  char buffer[kGuidStringLength + 1];
  // Upper-case hex with widths 8, 4, 4 and then 2 per byte gives exactly 38 characters, which
  // fills the buffer up to its terminator.
  std::snprintf(buffer, sizeof(buffer), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return buffer;
}

bool ParseGuid(std::string_view text, GUID* guid) { return ParseBraced(text, guid); }

}  // namespace plat

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
  if (!clsid) return E_INVALIDARG;
  if (!text) {
    *clsid = CLSID_NULL;
    return S_OK;
  }
  std::string narrow = Narrow(text);
  // Any non-empty text that does not start with a brace is taken as a ProgID. An empty text goes
  // on to ParseBraced and fails its length check.
  if (!narrow.empty() && narrow.front() != '{') return CLSIDFromProgID(text, clsid);
  if (ParseBraced(narrow, clsid)) return S_OK;
  *clsid = CLSID_NULL;
  return CO_E_CLASSSTRING;
}

HRESULT IIDFromString(LPCOLESTR text, IID* iid) {
  if (!iid) return E_INVALIDARG;
  if (!text) {
    *iid = IID_NULL;
    return S_OK;
  }
  return ParseBraced(Narrow(text), iid) ? S_OK : E_INVALIDARG;
}

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int maxChars) {
  // The buffer needs room for the 38 characters and the zero, so at least 39.
  if (!buffer || maxChars < kGuidStringLength + 1) return 0;
  std::string text = plat::GuidToString(guid);
  // The registry form is ASCII, so widening each char gives its UTF-16 form.
  for (int i = 0; i < kGuidStringLength; ++i) buffer[i] = static_cast<OLECHAR>(text[i]);
  buffer[kGuidStringLength] = u'\0';
  return kGuidStringLength + 1;
}

HRESULT CoCreateGuid(GUID* guid) {
  if (!guid) return E_POINTER;
  // One generator serves the whole process and is seeded once from random_device on the first
  // call.
  static std::mt19937_64 generator{std::random_device{}()};
  const std::uint64_t high = generator();
  const std::uint64_t low = generator();
  guid->Data1 = static_cast<DWORD>(high >> 32);
  guid->Data2 = static_cast<WORD>(high >> 16);
  // Version 4 in the top bits of Data3, the variant in the top bits of Data4[0].
  guid->Data3 = static_cast<WORD>((high & 0x0FFF) | 0x4000);
  // Data4 takes the bytes of `low` from the most significant one down.
  for (int i = 0; i < 8; ++i) guid->Data4[i] = static_cast<BYTE>(low >> (56 - 8 * i));
  // The top two bits of Data4[0] become 10 to mark the variant; for example, a byte of 0xFF
  // becomes 0xBF.
  guid->Data4[0] = static_cast<BYTE>((guid->Data4[0] & 0x3F) | 0x80);
  return S_OK;
}
