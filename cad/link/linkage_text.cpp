#include "cad/link/linkage_text.h"

#include <limits>
#include <vector>

#include "platform/cad/linkages.h"
#include "platform/core/textconv.h"

namespace {

// The first read of a whole text; doubled while a read fills the buffer, so
// the buffer follows the linkage's real length.
constexpr int kFirstWholeChars = 1024;

// Reads with a buffer of `capacity` characters; sets `full` when the text
// may go on beyond it.
template <class Extract>
bool ReadInto(Extract&& extract, int capacity, std::u16string& text, bool& full) {
  std::u16string buffer(static_cast<std::size_t>(capacity) + 1, u'\0');
  if (!extract(buffer.data(), capacity)) return false;
  buffer.resize(buffer.find(u'\0'));
  // A cut never splits a surrogate pair, so a full read may stop one short.
  full = buffer.size() + 1 >= static_cast<std::size_t>(capacity);
  text = std::move(buffer);
  return true;
}

template <class Extract>
bool ReadWhole(Extract&& extract, std::u16string& text) {
  bool full = false;
  for (int capacity = kFirstWholeChars;; capacity *= 2) {
    if (!ReadInto(extract, capacity, text, full)) return false;
    if (!full || capacity > std::numeric_limits<int>::max() / 2) return true;
  }
}

}  // namespace

bool ReadLinkageByIndex(const MSElement* element, int index, UInt16& key, std::string& text,
                        int maxChars) {
  UInt16 found = 0;
  auto extract = [&](MSWChar* buffer, int capacity) {
    return mdlLinkage_extractStringLinkageByIndex(&found, buffer, capacity, element, index) == SUCCESS;
  };
  std::u16string wide;
  bool full = false;
  const bool read = maxChars > 0 ? ReadInto(extract, maxChars, wide, full) : ReadWhole(extract, wide);
  if (!read) return false;
  key = found;
  text = plat::Utf16ToUtf8(wide);
  return true;
}

bool ReadWholeNamedLinkage(const MSElement* element, UInt16 key, std::string& text) {
  auto extract = [&](MSWChar* buffer, int capacity) {
    return mdlLinkage_extractNamedStringLinkageByIndex(buffer, capacity, element, key, 0) == SUCCESS;
  };
  std::u16string wide;
  if (!ReadWhole(extract, wide)) return false;
  text = plat::Utf16ToUtf8(wide);
  return true;
}

int AppendTextLinkage(MSElement* element, UInt16 key, const std::string& text) {
  const std::u16string wide = plat::Utf8ToUtf16(text);
  return mdlLinkage_appendStringLinkage(element, key, wide.c_str()) == SUCCESS ? 1 : 0;
}

std::string CutToUnits(const std::string& text, std::size_t maxChars) {
  const std::u16string wide = plat::Utf8ToUtf16(text);
  return plat::Utf16ToUtf8(std::u16string_view(wide).substr(0, plat::Utf16PrefixLength(wide, maxChars)));
}
