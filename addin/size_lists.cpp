/*
 * Converts the stored size lists between text and fields, and checks values before they enter a
 * list. ParseFontSizes and FormatFontSizes rest on SplitSizeList and JoinSizeList, so every list
 * shares the ';' field separator. The validity checks reject the separators that would change how
 * a value reads back. FontSizeChoices and FontSizeInsertPosition serve the font size dialog's
 * offered sizes and its ascending order.
 */
#include "addin/size_lists.h"

#include <algorithm>
#include <cctype>

#include "common/registry_reals.h"
#include "common/tokenizer.h"

namespace {

constexpr char kEntrySeparator[] = ";";
constexpr char kPointsSeparator = ':';
constexpr char kWidthSeparator = '*';
constexpr char kDecimalPoint = '.';
constexpr double kSmallestPointSize = 1.0;
// Two point sizes closer than this count as equal when FontSizeInsertPosition looks for an insert
// position.
constexpr double kPointTolerance = 1e-6;

// The choices grow by a step that widens after these sizes.
struct StepChange {
  int after;
  int step;
};
constexpr int kFirstChoice = 8;
constexpr int kLastChoice = 72;
constexpr StepChange kStepChanges[] = {{12, 2}, {28, 8}, {36, 12}, {48, 24}};

bool Holds(const std::string& text, char ch) { return text.find(ch) != std::string::npos; }

}  // namespace

std::vector<FontSizeEntry> ParseFontSizes(const std::string& text) {
  std::vector<FontSizeEntry> entries;
  for (const std::string& field : SplitSizeList(text)) {
    const std::size_t colon = field.find(kPointsSeparator);
    if (colon == std::string::npos || colon == 0) continue;
    const std::string rest = field.substr(colon + 1);
    const std::size_t star = rest.find(kWidthSeparator);
    // Without '*' star is npos, so substr(0, npos) takes the whole rest as the height and the
    // width stays empty: "10:12" gives {"10","12",""}, while "10:12*5" gives {"10","12","5"}.
    FontSizeEntry entry{field.substr(0, colon), rest.substr(0, star), {}};
    if (star != std::string::npos) entry.width = rest.substr(star + 1);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string FormatFontSizes(const std::vector<FontSizeEntry>& entries) {
  std::vector<std::string> fields;
  // The '*' is written even for an empty width, and "10:12*" parses back to the same three fields.
  for (const FontSizeEntry& entry : entries)
    fields.push_back(entry.points + kPointsSeparator + entry.height + kWidthSeparator + entry.width);
  return JoinSizeList(fields);
}

std::vector<std::string> SplitSizeList(const std::string& text) {
  std::vector<std::string> fields;
  CTokenizer tokens(text, kEntrySeparator);
  std::string field;
  while (tokens.Next(field)) fields.push_back(field);
  return fields;
}

std::string JoinSizeList(const std::vector<std::string>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += kEntrySeparator;
    text += values[i];
  }
  return text;
}

std::vector<int> FontSizeChoices() {
  std::vector<int> sizes;
  int step = 1;
  for (int size = kFirstChoice; size <= kLastChoice; size += step) {
    sizes.push_back(size);
    // The step changes after the size is pushed, so only the next size uses it. This gives 8 to 12
    // by 1, then 14 to 28 by 2, then 36, 48 and 72; the next size, 96, exceeds the limit.
    for (const StepChange& change : kStepChanges)
      if (size == change.after) step = change.step;
  }
  return sizes;
}

bool IsValidPointSize(const std::string& text) {
  if (text.empty()) return false;
  const auto digitOrPoint = [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) || ch == kDecimalPoint; };
  if (!std::all_of(text.begin(), text.end(), digitOrPoint)) return false;
  if (std::count(text.begin(), text.end(), kDecimalPoint) > 1) return false;
  return ParseRegistryReal(text) >= kSmallestPointSize;
}

bool IsValidListedSize(const std::string& text) { return !text.empty() && !Holds(text, kEntrySeparator[0]); }

bool IsValidTextHeight(const std::string& text) { return IsValidListedSize(text) && !Holds(text, kWidthSeparator); }

bool IsValidTextWidth(const std::string& text) {
  return !Holds(text, kEntrySeparator[0]) && !Holds(text, kWidthSeparator);
}

std::size_t FontSizeInsertPosition(const std::vector<std::string>& points, double value) {
  for (std::size_t i = 0; i < points.size(); ++i)
    if (ParseRegistryReal(points[i]) - value > kPointTolerance) return i;
  return points.size();
}
