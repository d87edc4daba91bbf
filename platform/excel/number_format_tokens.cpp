// Reading a number format section into tokens: literals, placeholders, date
// and time letters, and the bracketed colour, condition, currency and elapsed
// time parts.
#include <array>
#include <cctype>
#include <charconv>
#include <string>

#include "platform/core/textconv.h"
#include "platform/excel/number_format_sections.h"

namespace plat::xl::nf {
namespace {

// Highest index a [ColorN] bracket may name; ReadColorIndex turns any number outside 1 to 56 into
// 0, which the section takes as no colour.
constexpr int kPaletteColors = 56;

// Colour names a section may carry, as the palette's colour indexes.
struct NamedColor {
  std::string_view name;
  int index;
};
// Names are matched without regard to case, so "[RED]" and "[red]" both give index 3; the index
// goes into Section::colorIndex as it stands.
constexpr std::array<NamedColor, 8> kNamedColors = {{{"black", 1},
                                                     {"white", 2},
                                                     {"red", 3},
                                                     {"green", 4},
                                                     {"blue", 5},
                                                     {"yellow", 6},
                                                     {"magenta", 7},
                                                     {"cyan", 8}}};

// Symbols that make a section a currency section wherever they stand as text.
constexpr std::array<std::string_view, 15> kCurrencySymbols = {
    "$", "\xE2\x82\xAC", "\xC2\xA3", "\xC2\xA5", "\xE2\x82\xA9", "\xE2\x82\xB9", "\xE2\x82\xBD", "\xC2\xA2",
    "\xE2\x82\xAA", "\xE2\x82\xBA", "\xE2\x82\xAB", "\xE2\x82\xB1", "\xE2\x82\xB4", "\xE2\x82\xA6", "\xC2\xA4"};

// The cast to unsigned char matters: bytes of UTF-8 characters are negative as char, and
// std::tolower is undefined for negative values other than EOF.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// substr clamps its length to what `text` holds, so a text shorter than the prefix is compared as
// it is and never read past its end.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return plat::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// `letter` must be given in lower case, as each character is lowered before the comparison; an
// empty text is false.
bool AllSameLetterNoCase(std::string_view text, char letter) {
  if (text.empty()) return false;
  for (char c : text) {
    if (Lower(c) != letter) return false;
  }
  return true;
}

// A plain substring search, so a symbol anywhere inside a longer literal still marks the section
// as currency.
bool ShowsCurrency(std::string_view text) {
  for (std::string_view symbol : kCurrencySymbols) {
    if (text.find(symbol) != std::string_view::npos) return true;
  }
  return false;
}

// `text` is the inside of a bracket, starting with its operator: "<=-5" gives kLessEqual with
// bound -5, and "<>0" gives kNotEqual with bound 0.
std::optional<Condition> ReadCondition(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, Condition::Op>, 6> kOps = {{
      {"<=", Condition::Op::kLessEqual},
      {">=", Condition::Op::kGreaterEqual},
      {"<>", Condition::Op::kNotEqual},
      {"<", Condition::Op::kLess},
      {">", Condition::Op::kGreater},
      {"=", Condition::Op::kEqual},
  }};
  for (const auto& [symbol, op] : kOps) {
    // Two-character operators come first in the table and the first match wins, so "<=5" is never
    // read as "<" before "=5".
    if (text.substr(0, symbol.size()) != symbol) continue;
    std::string_view number = text.substr(symbol.size());
    // std::from_chars takes no leading '+', so one is dropped here: "=+3" reads as "=3".
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    Condition condition{op, 0};
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), condition.bound);
    // An empty number ("[=]") or anything after it ("[<5x]") gives nothing, and ReadBracket then
    // fails the whole section.
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return condition;
  }
  return std::nullopt;
}

// Returns 0 for text that is no colour, which lets ReadBracket go on to the elapsed-time brackets.
// "Color10" gives 10; "Color57" and a bare "Color" (from_chars finds no digits) give 0.
int ReadColorIndex(std::string_view text) {
  for (const NamedColor& named : kNamedColors) {
    if (plat::EqualsNoCase(text, named.name)) return named.index;
  }
  if (!StartsWithNoCase(text, "color")) return 0;
  const std::string_view number = text.substr(5);
  int index = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
  if (error != std::errc() || end != number.data() + number.size()) return 0;
  return index >= 1 && index <= kPaletteColors ? index : 0;
}

// Reads one section in a single pass: pos_ is the next byte, each ReadToken consumes at least one
// byte, and tokens, colour, condition and the currency flag build up in section_.
class SectionReader {
 public:
  explicit SectionReader(std::string_view text) : text_(text) {}

  std::optional<Section> Read() {
    while (pos_ < text_.size()) {
      if (!ReadToken()) return std::nullopt;
    }
    // section_ is moved out, so a reader serves one Read; ReadSection makes a new reader for each
    // section.
    return std::move(section_);
  }

 private:
  // The role stays kNone here; the reader gives no token a role.
  void Add(Tok kind, char ch = 0, int count = 0) { section_.tokens.push_back(Token{kind, Role::kNone, ch, count, {}}); }

  // Every literal is searched for currency symbols, so one escaped, quoted or standing bare all
  // mark the section.
  void AddLiteral(std::string_view text) {
    section_.tokens.push_back(Token{Tok::kLiteral, Role::kNone, 0, 0, std::string(text)});
    section_.currency = section_.currency || ShowsCurrency(text);
  }

  // The character after an escape, '_' or '*'; nothing at the end.
  std::optional<std::string_view> NextCharacter() {
    // Nothing at the end makes a trailing '\\', '_' or '*' fail the section.
    if (pos_ >= text_.size()) return std::nullopt;
    // Clamped to the bytes that remain, so a UTF-8 character cut short at the end is taken as far
    // as it goes, never past the end.
    const std::size_t length = std::min(Utf8Length(static_cast<unsigned char>(text_[pos_])), text_.size() - pos_);
    const std::string_view character = text_.substr(pos_, length);
    pos_ += length;
    return character;
  }

  // pos_ moves past `c` at once; every handler below expects pos_ just after its leading
  // character.
  bool ReadToken() {
    const char c = text_[pos_++];
    switch (c) {
      case '"': return ReadQuoted();
      case '[': return ReadBracket();
      case '\\': {
        const auto character = NextCharacter();
        if (character) AddLiteral(*character);
        return character.has_value();
      }
      case '_':
        // Room as wide as the next character: one space here.
        if (!NextCharacter()) return false;
        // One space whatever the character was, so "_)" and "_-" both give " ".
        AddLiteral(" ");
        return true;
      case '*':
        // Repeats the next character to fill the column; no column width is
        // known here, so it shows nothing.
        return NextCharacter().has_value();
      case '0': case '#': case '?': Add(Tok::kDigit, c); return true;
      case '.': Add(Tok::kPoint); return true;
      case ',': Add(Tok::kComma); return true;
      case '%': Add(Tok::kPercent); return true;
      case '/': Add(Tok::kSlash); return true;
      case '@': Add(Tok::kText); return true;
      default: break;
    }
    // ReadLetters gets the letter with pos_ already past it.
    if (std::isalpha(static_cast<unsigned char>(c))) return ReadLetters(c);
    // Any other byte (a space, '-', '(' or the lead byte of a UTF-8 character) is stepped back
    // over and read again as a whole character, so a multi-byte symbol stays one literal.
    // NextCharacter cannot be empty here, as pos_ was inside the text.
    --pos_;
    AddLiteral(*NextCharacter());
    return true;
  }

  // pos_ is just past the opening quote; the next quote closes it, with no escapes inside. An
  // empty pair adds no token; a missing closing quote fails the section.
  bool ReadQuoted() {
    const std::size_t end = text_.find('"', pos_);
    if (end == std::string_view::npos) return false;
    if (end > pos_) AddLiteral(text_.substr(pos_, end - pos_));
    pos_ = end + 1;
    return true;
  }

  // The first ']' closes the bracket, and pos_ moves past it before the inside is judged. The
  // tests run as currency, condition, colour, then elapsed time; any other inside fails, as does
  // "[]".
  bool ReadBracket() {
    const std::size_t end = text_.find(']', pos_);
    if (end == std::string_view::npos) return false;
    const std::string_view inside = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (inside.empty()) return false;
    if (inside.front() == '$') {
      // [$symbol-locale]: the symbol is shown; the locale is not followed.
      const std::string_view symbol = inside.substr(1, inside.find('-') - 1);
      if (!symbol.empty()) AddLiteral(symbol);
      section_.currency = section_.currency || !symbol.empty();
      return true;
    }
    if (inside.front() == '<' || inside.front() == '>' || inside.front() == '=') {
      // A second condition in the same section makes it malformed.
      if (section_.condition) return false;
      section_.condition = ReadCondition(inside);
      return section_.condition.has_value();
    }
    if (const int index = ReadColorIndex(inside)) {
      section_.colorIndex = index;
      return true;
    }
    return ReadElapsed(inside);
  }

  // The count is the number of letters: "[hh]" gives kElapsedHours with count 2; mixed letters
  // such as "[hm]" fail.
  bool ReadElapsed(std::string_view inside) {
    const int count = static_cast<int>(inside.size());
    if (AllSameLetterNoCase(inside, 'h')) Add(Tok::kElapsedHours, 0, count);
    else if (AllSameLetterNoCase(inside, 'm')) Add(Tok::kElapsedMinutes, 0, count);
    else if (AllSameLetterNoCase(inside, 's')) Add(Tok::kElapsedSeconds, 0, count);
    else return false;
    return true;
  }

  // Counts the run that includes the letter already consumed at pos_ - 1, ignoring case, and
  // leaves pos_ after it: "yyYy" gives 4.
  int LetterRun(char letter) {
    const std::size_t start = pos_ - 1;
    while (pos_ < text_.size() && Lower(text_[pos_]) == letter) ++pos_;
    return static_cast<int>(pos_ - start);
  }

  // `c` is already consumed and `rest` starts at it. The tests run in order: General, AM/PM or
  // A/P, an exponent, an era 'e', the date letters; any other letter becomes a one-byte literal.
  bool ReadLetters(char c) {
    const std::string_view rest = text_.substr(pos_ - 1);
    const char letter = Lower(c);
    if (letter == 'g' && StartsWithNoCase(rest, "general")) {
      // Only six, as pos_ already stands past the 'g' of "general".
      pos_ += 6;
      Add(Tok::kGeneral);
    } else if (letter == 'a' && (StartsWithNoCase(rest, "am/pm") || StartsWithNoCase(rest, "a/p"))) {
      const bool full = StartsWithNoCase(rest, "am/pm");
      // The letters after the 'A' are skipped (four for "AM/PM", two for "A/P"); `c` keeps the 'A'
      // or 'a' whose case the token carries.
      pos_ += full ? 4 : 2;
      Add(Tok::kAmPm, c, full ? 2 : 1);
    } else if (letter == 'e' && pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      section_.tokens.push_back(Token{Tok::kExponent, Role::kNone, text_[pos_], 0, std::string(1, c)});
      ++pos_;
    } else if (letter == 'e') {
      // The whole run of 'e's is consumed, but the count is always 4.
      LetterRun('e');
      Add(Tok::kYear, 0, 4);  // the era year, shown as the year
    } else if (letter == 'y' || letter == 'm' || letter == 'd' || letter == 'h' || letter == 's') {
      static constexpr std::array<std::pair<char, Tok>, 5> kDateLetters = {
          {{'y', Tok::kYear}, {'m', Tok::kMonth}, {'d', Tok::kDay}, {'h', Tok::kHour}, {'s', Tok::kSecond}}};
      for (const auto& [name, kind] : kDateLetters) {
        // Only one entry matches, so LetterRun runs once and moves pos_ past the run.
        if (name == letter) Add(kind, 0, LetterRun(letter));
      }
    } else {
      AddLiteral(std::string_view(&text_[pos_ - 1], 1));
    }
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  Section section_;
};

}  // namespace

// 0xF0 to 0xF7 start four bytes, 0xE0 to 0xEF three, 0xC0 to 0xDF two; 0xF8 and above,
// continuation bytes and ASCII count as one. The continuation bytes themselves are not checked.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// One pass that tracks quotes; the result always holds at least one view, so "" gives one empty
// section and "0;" gives "0" and "". The views point into `code`, which must outlive them.
std::vector<std::string_view> SplitSections(std::string_view code) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  bool quoted = false;
  for (std::size_t at = 0; at < code.size(); ++at) {
    const char c = code[at];
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == '\\' || c == '_' || c == '*') {
      // Skips one byte, which is enough: ';' is ASCII, so it can never be a continuation byte of a
      // multi-byte character.
      ++at;  // the next character belongs to this one
    } else if (c == '[') {
      const std::size_t close = code.find(']', at);
      // An unclosed '[' takes the rest of the code into this section, where ReadBracket then fails
      // it.
      at = close == std::string_view::npos ? code.size() : close;
    } else if (c == ';') {
      sections.push_back(code.substr(start, at - start));
      start = at + 1;
    }
  }
  sections.push_back(code.substr(start));
  return sections;
}

std::optional<Section> ReadSection(std::string_view text) { return SectionReader(text).Read(); }

}  // namespace plat::xl::nf
