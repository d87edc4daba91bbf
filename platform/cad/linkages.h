#pragma once
// String linkages: UTF-16 texts under numeric keys, kept on an element in the
// order they were appended.
#include "platform/cad/elements.h"

// Appends a linkage. ERROR for a null element or text.
PLATFORM_API int mdlLinkage_appendStringLinkage(MSElement* element, UInt16 key,
                                                const MSWChar* text);
// The index-th string linkage of the element (any key): its key and its text,
// at most maxChars characters (the buffer holds maxChars + 1 units with the
// terminator; a longer text is cut, never inside a surrogate pair). ERROR when
// there is no such linkage (outputs untouched).
PLATFORM_API int mdlLinkage_extractStringLinkageByIndex(UInt16* key, MSWChar* text, int maxChars,
                                                        const MSElement* element, int index);
// The index-th string linkage with the given key; same cutting rule.
PLATFORM_API int mdlLinkage_extractNamedStringLinkageByIndex(MSWChar* text, int maxChars,
                                                             const MSElement* element,
                                                             UInt16 key, int index);
// Deletes the index-th linkage with the given key. ERROR when there is none.
PLATFORM_API int mdlLinkage_deleteStringLinkage(MSElement* element, UInt16 key, int index);
// Replaces the text of the first linkage with the key, in place; appends one
// when the element has none.
PLATFORM_API int mdlLinkage_setStringLinkage(MSElement* element, UInt16 key, const MSWChar* text);
// Number of string linkages of the element.
PLATFORM_API int mdlLinkage_numStringLinkages(const MSElement* element);
