#include "platform/com/bstr.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/core/recycled_blocks.h"
#include "platform/core/textconv.h"

namespace {

// The byte length sits in the four bytes before the text.
using LengthPrefix = std::uint32_t;

LengthPrefix* PrefixOf(BSTR text) {
  return reinterpret_cast<LengthPrefix*>(reinterpret_cast<char*>(text) - sizeof(LengthPrefix));
}

constexpr unsigned char kFirstNonAscii = 0x80;

// A text of `bytes` bytes with its prefix and terminator. The blocks are kept
// by size for the next string: the add-ins take and free a few texts per
// cell (addresses, shown texts, font names).
std::size_t BlockSize(std::size_t bytes) { return sizeof(LengthPrefix) + bytes + sizeof(OLECHAR); }

std::size_t Length16(LPCOLESTR text) {
  std::size_t length = 0;
  while (text[length]) ++length;
  return length;
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  std::size_t bytes = static_cast<std::size_t>(length) * sizeof(OLECHAR);
  void* block = nullptr;
  try {
    block = plat::recycled::Take(BlockSize(bytes));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  *static_cast<LengthPrefix*>(block) = static_cast<LengthPrefix>(bytes);
  BSTR result = reinterpret_cast<BSTR>(static_cast<char*>(block) + sizeof(LengthPrefix));
  if (text)
    std::memcpy(result, text, bytes);
  else
    std::memset(result, 0, bytes);
  result[length] = u'\0';
  return result;
}

BSTR SysAllocString(LPCOLESTR text) {
  if (!text) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(Length16(text)));
}

void SysFreeString(BSTR text) {
  if (text) plat::recycled::Give(PrefixOf(text), BlockSize(*PrefixOf(text)));
}

UINT SysStringLen(BSTR text) { return text ? *PrefixOf(text) / sizeof(OLECHAR) : 0; }

UINT SysStringByteLen(BSTR text) { return text ? *PrefixOf(text) : 0; }

namespace plat {

BSTR AllocBstr(std::u16string_view text) {
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

BSTR AllocBstr(std::string_view utf8) {
  // Most texts handed out (addresses, numbers as shown) are ASCII: widened
  // straight into the string, without a UTF-16 copy first.
  for (const char c : utf8)
    if (static_cast<unsigned char>(c) >= kFirstNonAscii) return AllocBstr(std::u16string_view(Utf8ToUtf16(utf8)));
  BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(utf8.size()));
  if (!text) return nullptr;
  for (std::size_t i = 0; i < utf8.size(); ++i) text[i] = static_cast<OLECHAR>(utf8[i]);
  return text;
}

std::u16string BstrToU16(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

std::string BstrToUtf8(BSTR text) {
  const std::u16string_view wide(text ? text : u"", SysStringLen(text));
  // Most texts read back (addresses, numbers as shown, font names) are
  // ASCII: narrowed straight into the string.
  for (const char16_t unit : wide)
    if (unit >= kFirstNonAscii) return Utf16ToUtf8(wide);
  return std::string(wide.begin(), wide.end());
}

}  // namespace plat

_bstr_t::_bstr_t(const char* text) : text_(text ? plat::AllocBstr(std::string_view(text)) : nullptr) {}
_bstr_t::_bstr_t(const OLECHAR* text) : text_(SysAllocString(text)) {}
_bstr_t::_bstr_t(BSTR text, bool copy)
    : text_(copy && text ? SysAllocStringLen(text, SysStringLen(text)) : copy ? nullptr : text) {}
_bstr_t::_bstr_t(const _bstr_t& other) : text_(other.copy()) {}
_bstr_t::_bstr_t(_bstr_t&& other) noexcept : text_(other.Detach()) {}

_bstr_t& _bstr_t::operator=(const _bstr_t& other) {
  if (this != &other) Attach(other.copy());
  return *this;
}

_bstr_t& _bstr_t::operator=(_bstr_t&& other) noexcept {
  if (this != &other) Attach(other.Detach());
  return *this;
}

_bstr_t::~_bstr_t() { SysFreeString(text_); }

_bstr_t::operator const char*() const {
  narrow_ = plat::BstrToUtf8(text_);
  return narrow_.c_str();
}

BSTR _bstr_t::copy() const { return text_ ? SysAllocStringLen(text_, SysStringLen(text_)) : nullptr; }

BSTR _bstr_t::Detach() {
  BSTR text = text_;
  text_ = nullptr;
  return text;
}

void _bstr_t::Attach(BSTR text) {
  SysFreeString(text_);
  text_ = text;
}
