#pragma once
// The size lists of the options as texts: the font size map "FontSizes"
// (entries "points:height*width" joined by ";") and the fixed column widths
// and row heights (values joined by ";"), with the checks the size dialogs
// make before a value enters a list.
#include <string>
#include <vector>

struct FontSizeEntry {
  std::string points;
  std::string height;
  std::string width;
};

// Entries in stored order; a field without ":", or starting with it, is
// skipped. Without "*" the rest of the field is the height.
std::vector<FontSizeEntry> ParseFontSizes(const std::string& text);
// "points:height*width" joined by ";" (an empty width leaves the "*").
std::string FormatFontSizes(const std::vector<FontSizeEntry>& entries);

// The non-empty ";" fields of a column width or row height list.
std::vector<std::string> SplitSizeList(const std::string& text);
std::string JoinSizeList(const std::vector<std::string>& values);

// The point sizes the font size dialog offers: 8 to 12, then 14 to 28 by 2,
// 36, 48, 72.
std::vector<int> FontSizeChoices();

// A point size typed to add: digits with at most one ".", at least 1.
bool IsValidPointSize(const std::string& text);
// Texts that would not survive the stored list: a field separator anywhere,
// the height and width separator in a font size cell, and an empty text where
// reading the list back would drop the field and shift every later one.
bool IsValidListedSize(const std::string& text);
bool IsValidTextHeight(const std::string& text);
bool IsValidTextWidth(const std::string& text);

// The position of a point size among entries kept in ascending order: before
// the first whose points exceed it by more than 1e-6, else at the end.
std::size_t FontSizeInsertPosition(const std::vector<std::string>& points, double value);
