/*
 * Keeps string linkages as a vector of key and text pairs on each element, and implements the
 * append, extract, set, delete and count calls over it. The keyed calls go through FindKeyed,
 * which counts only the linkages with the given key, while extractStringLinkageByIndex indexes all
 * linkages. Extracted text goes through CopyLinkageText, which always writes a terminator.
 */
#include "platform/cad/linkages.h"

#include <algorithm>

#include "platform/core/textconv.h"

namespace {

void CopyLinkageText(const std::u16string& text, MSWChar* out, int maxChars) {
  // The prefix is at most maxChars units long, so out must hold maxChars + 1 units; with maxChars
  // 0, only the terminator is written.
  const std::size_t n = plat::Utf16PrefixLength(text, std::size_t(maxChars));
  std::copy_n(text.data(), n, out);
  out[n] = 0;
}

// The index-th linkage with the key; null when there is none.
StringLinkage* FindKeyed(MSElement& element, UInt16 key, int index) {
  for (StringLinkage& l : element.stringLinkages)
    if (l.key == key && index-- == 0) return &l;
  return nullptr;
}

}  // namespace

int mdlLinkage_appendStringLinkage(MSElement* element, UInt16 key, const MSWChar* text) {
  // An element of type 0 takes no linkage.
  if (!element || !text || element->type == 0) return ERROR;
  element->stringLinkages.push_back({key, text});
  return SUCCESS;
}

int mdlLinkage_extractStringLinkageByIndex(UInt16* key, MSWChar* text, int maxChars,
                                           const MSElement* element, int index) {
  if (!element || !text || maxChars < 0 || index < 0 ||
      std::size_t(index) >= element->stringLinkages.size())
    return ERROR;
  const StringLinkage& l = element->stringLinkages[std::size_t(index)];
  if (key) *key = l.key;
  CopyLinkageText(l.text, text, maxChars);
  return SUCCESS;
}

int mdlLinkage_extractNamedStringLinkageByIndex(MSWChar* text, int maxChars,
                                                const MSElement* element, UInt16 key,
                                                int index) {
  if (!element || !text || maxChars < 0 || index < 0) return ERROR;
  const StringLinkage* l = FindKeyed(const_cast<MSElement&>(*element), key, index);
  if (!l) return ERROR;
  CopyLinkageText(l->text, text, maxChars);
  return SUCCESS;
}

int mdlLinkage_deleteStringLinkage(MSElement* element, UInt16 key, int index) {
  if (!element || index < 0) return ERROR;
  StringLinkage* l = FindKeyed(*element, key, index);
  if (!l) return ERROR;
  // The pointer difference turns the found linkage back into a position for erase.
  element->stringLinkages.erase(element->stringLinkages.begin() +
                                (l - element->stringLinkages.data()));
  return SUCCESS;
}

int mdlLinkage_setStringLinkage(MSElement* element, UInt16 key, const MSWChar* text) {
  if (!element || !text) return ERROR;
  if (StringLinkage* l = FindKeyed(*element, key, 0)) {
    l->text = text;
    return SUCCESS;
  }
  return mdlLinkage_appendStringLinkage(element, key, text);
}

int mdlLinkage_numStringLinkages(const MSElement* element) {
  return element ? int(element->stringLinkages.size()) : 0;
}
