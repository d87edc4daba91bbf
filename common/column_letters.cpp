#include "common/column_letters.h"

namespace {

constexpr int kLettersInAlphabet = 26;

bool IsUpperLetter(char ch) { return ch >= 'A' && ch <= 'Z'; }

}  // namespace

namespace gridora {

std::string ColumnName(int column) {
  if (column < 1 || column > kMaxSheetColumn) return {};
  std::string letters;
  // Bijective base 26: there is no zero digit, so step down by one each round.
  for (int rest = column; rest > 0; rest = (rest - 1) / kLettersInAlphabet)
    letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % kLettersInAlphabet));
  return letters;
}

int ColumnNumber(std::string_view letters) {
  if (letters.empty() || letters.size() > kMaxColumnLetters) return 0;
  int column = 0;
  for (const char ch : letters) {
    if (!IsUpperLetter(ch)) return 0;
    column = column * kLettersInAlphabet + (ch - 'A' + 1);
  }
  return column <= kMaxSheetColumn ? column : 0;
}

}  // namespace gridora
