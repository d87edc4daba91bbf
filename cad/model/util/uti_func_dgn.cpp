/*
 * Implements the level lookup of CUtiFunc and the byte-block linkages on elements.
 * AppendDataLinkage writes two named string linkages, first the Base64 character count and then
 * the Base64 text. ReadDataLinkage reads them back in the same order, uses the count to bound the
 * text read, and decodes the text. Text crosses to the host as UTF-16, and level names are cut to
 * 259 units.
 */
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "cad/model/util/base64.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/design_file.h"
#include "platform/cad/levels.h"
#include "platform/cad/linkages.h"
#include "platform/core/textconv.h"

namespace {

constexpr std::size_t kMaxNameUnits = 259;  // MAX_PATH - 1
constexpr int kLengthTextChars = 260;
// First read of the Base64 text; grown while the linkage fills the buffer, so
// the buffer follows the linkage's real length, not the stored count.
constexpr int kFirstTextChars = 4096;

// atoi of a stored decimal text, held at the ends of int.
int StoredCount(const std::u16string& text) {
  const std::string narrow = plat::Utf16ToUtf8(text);
  errno = 0;
  // strtol stops at the first non-digit and gives 0 when there are no digits.
  const long value = std::strtol(narrow.c_str(), nullptr, 10);
  // The clamp keeps a value beyond int at the ends of int instead of letting it wrap; for example,
  // 5000000000 read into a 64-bit long becomes INT_MAX.
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

bool ReadLengthLinkage(const MSElement* element, UInt16 key, int& count) {
  // The one spare unit beyond the capacity passed to the host leaves room for the terminator that
  // the find below looks for.
  std::u16string text(kLengthTextChars + 1, u'\0');
  if (mdlLinkage_extractNamedStringLinkageByIndex(text.data(), kLengthTextChars, element, key, 0) != SUCCESS) {
    return false;
  }
  text.resize(text.find(u'\0'));
  count = StoredCount(text);
  // A count of zero or less, which includes text that cannot be read, makes the whole read fail.
  return count > 0;
}

// The first `count` characters of the linkage, or all of it when shorter.
bool ReadTextLinkage(const MSElement* element, UInt16 key, int count, std::u16string& text) {
  // The read starts at no more than 4096 units and doubles until it reaches count. For example, a
  // count of 10000 reads 4096, then 8192, then 10000.
  int capacity = std::min(count, kFirstTextChars);
  for (;;) {
    text.assign(static_cast<std::size_t>(capacity) + 1, u'\0');
    if (mdlLinkage_extractNamedStringLinkageByIndex(text.data(), capacity, element, key, 0) != SUCCESS) {
      return false;
    }
    const std::size_t length = text.find(u'\0');
    text.resize(length);
    // A read shorter than the buffer is the whole linkage. A full read at capacity == count stops
    // there, cut to count.
    if (length < static_cast<std::size_t>(capacity) || capacity == count) return true;
    capacity = capacity > count / 2 ? count : capacity * 2;
  }
}

}  // namespace

int CUtiFunc::GetOrCreateLevel(LevelID& levelId, const std::string& name) {
  std::u16string wide = plat::Utf8ToUtf16(name);
  wide.resize(plat::Utf16PrefixLength(wide, kMaxNameUnits));
  const DgnModelRefP model = mdlModelRef_getActive();
  // The active model is searched first and then its level library, so a name found in both takes
  // the model's level.
  if (mdlLevel_getIdFromName(&levelId, model, LEVEL_NULL_ID, wide.c_str()) == SUCCESS) return 1;
  const DgnModelRefP library = mdlLevelLibrary_getModelRefEx(model);
  if (library != nullptr &&
      mdlLevel_getIdFromName(&levelId, library, LEVEL_NULL_ID, wide.c_str()) == SUCCESS) {
    return 1;
  }
  // A failed create falls back to the active level, so the call returns 1 in every case.
  if (mdlLevel_create(&levelId, model, wide.c_str(), LEVEL_NULL_ID) != SUCCESS) {
    UInt32 active = 0;
    mdlParams_getActive(&active, ACTIVEPARAM_LEVEL);
    levelId = active;
  }
  return 1;
}

int CUtiFunc::AppendDataLinkage(MSElement* element, const std::uint8_t* data, std::size_t length,
                                UInt16 lengthKey, UInt16 textKey) {
  const std::u16string text = CBase64::encodeWide(data, length);
  // The stored count is the Base64 text's length in UTF-16 units, not the byte length.
  const std::u16string count = plat::Utf8ToUtf16(std::to_string(text.size()));
  if (mdlLinkage_appendStringLinkage(element, lengthKey, count.c_str()) != SUCCESS) return 0;
  if (mdlLinkage_appendStringLinkage(element, textKey, text.c_str()) != SUCCESS) return 0;
  return 1;
}

int CUtiFunc::ReadDataLinkage(const MSElement* element, std::vector<std::uint8_t>& data,
                              UInt16 lengthKey, UInt16 textKey) {
  // data is cleared first, so the early returns leave it empty.
  data.clear();
  int count = 0;
  if (!ReadLengthLinkage(element, lengthKey, count)) return 0;
  std::u16string text;
  if (!ReadTextLinkage(element, textKey, count, text)) return 0;
  return CBase64::decode(std::u16string_view(text), data);
}
