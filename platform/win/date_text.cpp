/*
 * Formats a set of date fields through either a picture string or strftime-style codes, and reads
 * free-form date and time text back into a Parsed result. Formatting walks the pattern once,
 * expanding runs of picture letters or %-codes through PictureField and StrftimeField, which share
 * the Number padding helper and the month and day name tables. Parsing first splits the text into
 * numeral and word tokens, then sorts the numerals into a date group and a time group and resolves
 * month names and AM/PM words. Each group then goes to AssignDate or AssignTime, with the order of
 * numeric date fields taken from the short date picture through FieldOrder.
 */
#include "platform/win/date_text.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/core/textconv.h"

namespace plat::datetext {
namespace {

// Indexed by month - 1; the first three letters of each entry serve as the abbreviation, both when
// formatting and when matching names.
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Indexed by Fields::dayOfWeek, Sunday first.
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::size_t kAbbreviation = 3;
constexpr int kTwoDigitYearPivot = 30;  // 00-29 -> 2000s, 30-99 -> 1900s
constexpr int kNoon = 12;

// Zero-pads value to width digits, but a wider value is kept whole: Number(7, 2) gives "07" and
// Number(2024, 2) gives "2024".
std::string Number(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// Maps 0 and 12 to 12, so hour 0 reads as 12 and hour 13 as 1.
int Hour12(int hour) { return hour % kNoon == 0 ? kNoon : hour % kNoon; }

// Abbreviated names are the first three letters, so "Wednesday" becomes "Wed".
std::string Name(const char* name, bool full) { return full ? name : std::string(name, kAbbreviation); }

// One run of a picture letter ("dd", "MMMM", ...).
std::string PictureField(char letter, int count, const Fields& f) {
  // For d and M, one or two letters give the number padded to the run length, three give the
  // abbreviated name and four or more the full name; a y run of three or more always prints four
  // digits, so "yyy" equals "yyyy".
  switch (letter) {
    case 'd': return count <= 2 ? Number(f.day, count) : Name(kDays[f.dayOfWeek], count >= 4);
    case 'M': return count <= 2 ? Number(f.month, count) : Name(kMonths[f.month - 1], count >= 4);
    case 'y': return count <= 2 ? Number(f.year % 100, count) : Number(f.year, 4);
    case 'h': return Number(Hour12(f.hour), count >= 2 ? 2 : 1);
    case 'H': return Number(f.hour, count >= 2 ? 2 : 1);
    case 'm': return Number(f.minute, count >= 2 ? 2 : 1);
    case 's': return Number(f.second, count >= 2 ? 2 : 1);
    // A single t gives the first letter of the meridian, two or more give "AM" or "PM".
    case 't': return f.hour < kNoon ? (count >= 2 ? "AM" : "A") : (count >= 2 ? "PM" : "P");
    default: return std::string(static_cast<std::size_t>(count), letter);
  }
}

bool IsPictureLetter(char c) { return std::string_view("dMyhHmst").find(c) != std::string_view::npos; }

// noPad comes from a "%#" prefix and drops zero padding, so with day 5 "%#d" gives "5" and "%d"
// gives "05"; an unknown code comes back with its percent sign.
std::string StrftimeField(char code, bool noPad, const Fields& f) {
  const int two = noPad ? 1 : 2;
  switch (code) {
    case 'Y': return Number(f.year, noPad ? 1 : 4);
    case 'y': return Number(f.year % 100, two);
    case 'm': return Number(f.month, two);
    case 'd': return Number(f.day, two);
    case 'H': return Number(f.hour, two);
    case 'I': return Number(Hour12(f.hour), two);
    case 'M': return Number(f.minute, two);
    case 'S': return Number(f.second, two);
    case 'p': return f.hour < kNoon ? "AM" : "PM";
    case 'A': return kDays[f.dayOfWeek];
    case 'a': return Name(kDays[f.dayOfWeek], false);
    case 'B': return kMonths[f.month - 1];
    case 'b': return Name(kMonths[f.month - 1], false);
    // Day of year pads to three digits, so day 32 prints as "032".
    case 'j': return Number(f.dayOfYear, noPad ? 1 : 3);
    case '%': return "%";
    default: return std::string("%") + code;
  }
}

// beforeColon marks a numeral that is the last token before a ':'; ParseDateText uses it to find
// where the time starts.
struct Token {
  enum Kind { Numeral, Word } kind;
  std::string text;
  bool beforeColon = false;
};

// Splits text into maximal runs of digits or letters, with space, '/', '-', '.' and ',' only
// separating them; a ':' must follow a numeral and any other character rejects the whole text.
// "3/14/2024 10:05 PM" gives 3, 14, 2024, 10 (before a colon), 05, PM.
bool Tokenize(std::string_view text, std::vector<Token>& tokens) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t end = i;
    if (std::isdigit(c) || std::isalpha(c)) {
      const bool digits = std::isdigit(c);
      while (end < text.size() && (digits ? std::isdigit(static_cast<unsigned char>(text[end]))
                                          : std::isalpha(static_cast<unsigned char>(text[end]))))
        ++end;
      tokens.push_back(Token{digits ? Token::Numeral : Token::Word, std::string(text.substr(i, end - i))});
      i = end;
    } else if (c == ':') {
      if (tokens.empty() || tokens.back().kind != Token::Numeral) return false;
      tokens.back().beforeColon = true;
      ++i;
    } else if (std::string_view(" /-.,").find(static_cast<char>(c)) != std::string_view::npos) {
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

// Returns 1 to 12 for a full or three-letter month name in any case, 0 for any other word; "sep"
// matches September.
int MonthOfName(const std::string& word) {
  for (int i = 0; i < 12; ++i) {
    const std::string_view full(kMonths[i]);
    if (EqualsNoCase(word, full) || EqualsNoCase(word, full.substr(0, kAbbreviation))) return i + 1;
  }
  return 0;
}

bool IsDayName(const std::string& word) {
  for (const char* day : kDays)
    if (EqualsNoCase(word, day) || EqualsNoCase(word, std::string_view(day).substr(0, kAbbreviation))) return true;
  return false;
}

// The order of the date fields in a picture: a string of 'M', 'd', 'y'.
std::string FieldOrder(std::string_view picture) {
  std::string order;
  for (char c : picture)
    if ((c == 'M' || c == 'd' || c == 'y') && order.find(c) == std::string::npos) order += c;
  // Only the first occurrence of each letter counts, so "dd/MM/yyyy" gives "dMy"; a picture
  // lacking any of the three falls back to month-day-year.
  return order.size() == 3 ? order : "Mdy";
}

// More than two digits are taken as written; two or fewer use the pivot, so "29" gives 2029 and
// "30" gives 1930.
int FullYear(const std::string& digits) {
  const int value = std::stoi(digits);
  if (digits.size() > 2) return value;
  return value < kTwoDigitYearPivot ? 2000 + value : 1900 + value;
}

// The order is cut down to the values actually present: a month name removes 'M', and a first
// numeral longer than two digits with no month name forces year-month-day, so "2024-03-14" reads
// as ISO whatever the picture. With only two date values, counting a named month, the year is
// dropped and stays 0; "March 14" leaves order "d" for the single numeral.
bool AssignDate(const std::vector<std::string>& numbers, int monthFromName, std::string order, Parsed& p) {
  if (monthFromName) {
    order.erase(order.find('M'), 1);
    p.month = monthFromName;
  }
  if (!numbers.empty() && numbers[0].size() > 2 && !monthFromName) order = "yMd";  // ISO order
  if (numbers.size() + (monthFromName ? 1 : 0) == 2) order.erase(order.find('y'), 1);  // no year given
  // The number of numerals must match the remaining order exactly, so "3/14/2024/5" is rejected.
  if (numbers.size() != order.size()) return false;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i].size() > 4) return false;
    if (order[i] == 'y') p.year = FullYear(numbers[i]);
    else if (order[i] == 'M') p.month = std::stoi(numbers[i]);
    else p.day = std::stoi(numbers[i]);
  }
  p.hasDate = true;
  return true;
}

// Accepts hour, hour:minute or hour:minute:second, each at most two digits, with missing parts
// left 0. With a meridian the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 3 PM
// becomes 15.
bool AssignTime(const std::vector<std::string>& numbers, int meridian, Parsed& p) {
  if (numbers.empty() || numbers.size() > 3) return false;
  int values[3] = {0, 0, 0};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i].size() > 2) return false;
    values[i] = std::stoi(numbers[i]);
  }
  if (meridian && (values[0] < 1 || values[0] > kNoon)) return false;
  if (meridian) values[0] = values[0] % kNoon + (meridian > 0 ? kNoon : 0);
  p.hour = values[0];
  p.minute = values[1];
  p.second = values[2];
  p.hasTime = true;
  return true;
}

}  // namespace

// Text between single quotes is copied verbatim, and an unclosed quote runs to the end; each run
// of one picture letter is formatted as a whole, so "MMMM d, yyyy" gives "March 14, 2024".
std::string FormatPicture(std::string_view picture, const Fields& fields) {
  std::string out;
  for (std::size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    if (c == '\'') {
      const std::size_t close = picture.find('\'', i + 1);
      out += picture.substr(i + 1, (close == std::string_view::npos ? picture.size() : close) - i - 1);
      i = close == std::string_view::npos ? picture.size() : close + 1;
    } else if (IsPictureLetter(c)) {
      std::size_t end = i;
      while (end < picture.size() && picture[end] == c) ++end;
      out += PictureField(c, static_cast<int>(end - i), fields);
      i = end;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::string FormatStrftime(std::string_view format, const Fields& fields) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A '%' that ends the format is copied as it stands.
    if (format[i] != '%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    // "#" counts as the no-pad flag only when a code follows it; a trailing "%#" comes back from
    // StrftimeField as "%#".
    const bool noPad = format[i + 1] == '#' && i + 2 < format.size();
    i += noPad ? 2 : 1;
    out += StrftimeField(format[i], noPad, fields);
  }
  return out;
}

bool ParseDateText(std::string_view text, std::string_view shortDatePicture, Parsed& parsed) {
  std::vector<Token> tokens;
  if (!Tokenize(text, tokens) || tokens.empty()) return false;
  std::vector<std::string> dateNumbers, timeNumbers;
  int monthFromName = 0, meridian = 0;  // meridian: -1 AM, 1 PM
  bool inTime = false;
  // From the first numeral marked beforeColon onwards every numeral joins the time group. Only the
  // first month name is used; a second month name, or a word that is neither meridian nor day
  // name, rejects the text, while day names are skipped.
  for (const auto& token : tokens) {
    if (token.kind == Token::Word) {
      if (EqualsNoCase(token.text, "AM") || EqualsNoCase(token.text, "A")) meridian = -1;
      else if (EqualsNoCase(token.text, "PM") || EqualsNoCase(token.text, "P")) meridian = 1;
      else if (int month = MonthOfName(token.text); month && !monthFromName) monthFromName = month;
      else if (!IsDayName(token.text)) return false;
      continue;
    }
    inTime = inTime || token.beforeColon;
    (inTime ? timeNumbers : dateNumbers).push_back(token.text);
  }
  // A meridian with no colon takes the last date numeral as the hour, so "3 PM" reads as 15:00
  // with no date.
  if (meridian && timeNumbers.empty() && !dateNumbers.empty()) {  // "3 PM"
    timeNumbers.push_back(dateNumbers.back());
    dateNumbers.pop_back();
  }
  // Reset so that fields from the caller's earlier use of parsed never mix with this result.
  parsed = Parsed{};
  if ((!dateNumbers.empty() || monthFromName) &&
      !AssignDate(dateNumbers, monthFromName, FieldOrder(shortDatePicture), parsed))
    return false;
  if (!timeNumbers.empty() && !AssignTime(timeNumbers, meridian, parsed)) return false;
  // True only when a date or a time, or both, was read.
  return parsed.hasDate || parsed.hasTime;
}

}  // namespace plat::datetext
