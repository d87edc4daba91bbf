#pragma once
// Reading the string linkages of a table cell as 8-bit (UTF-8) text, the one
// conversion used both ways.
#include <string>

#include "platform/cad/elements.h"

// Characters a linkage reader takes, unless it asks for the whole text.
inline constexpr int kLinkageReadChars = 511;

// The index-th string linkage (any key), at most maxChars characters, or the
// whole text when maxChars is 0. False when there is no such linkage.
bool ReadLinkageByIndex(const MSElement* element, int index, UInt16& key, std::string& text,
                        int maxChars);
// The first linkage with the key, whole; false when there is none.
bool ReadWholeNamedLinkage(const MSElement* element, UInt16 key, std::string& text);
// Appends the text as a linkage; 1, or 0 when the element takes none.
int AppendTextLinkage(MSElement* element, UInt16 key, const std::string& text);
// The text cut to at most maxChars UTF-16 units, never inside a character.
std::string CutToUnits(const std::string& text, std::size_t maxChars);
