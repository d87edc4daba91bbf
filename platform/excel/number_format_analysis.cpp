// What a section's tokens mean together: the kind of section, which 'm' are
// minutes, where the integer, decimal, exponent and fraction digits are, and
// which commas group thousands or scale the number.
#include <algorithm>
#include <cctype>

#include "platform/excel/number_format_sections.h"

namespace plat::xl::nf {
namespace {

// A run of more '0' placeholders than this after a point in a date section makes AnalyseDate
// reject the section.
constexpr int kMaxSubSecondDigits = 3;
// Nine digits at most keep a fixed denominator within std::stol's range, even for a 32-bit long
// (999999999 < 2^31).
constexpr std::size_t kMaxFixedDenominatorDigits = 9;

// Any one of these tokens makes AnalyseSection treat a section without '@' as a date. That
// includes an 'm' not yet resolved to minutes and a lone AM/PM.
bool IsDateToken(Tok kind) {
  switch (kind) {
    case Tok::kYear: case Tok::kMonth: case Tok::kDay: case Tok::kHour: case Tok::kMinute:
    case Tok::kSecond: case Tok::kAmPm: case Tok::kElapsedHours: case Tok::kElapsedMinutes:
    case Tok::kElapsedSeconds:
      return true;
    default:
      return false;
  }
}

bool Has(const Section& section, Tok kind) {
  return std::any_of(section.tokens.begin(), section.tokens.end(), [kind](const Token& t) { return t.kind == kind; });
}

// A one-character digit literal. After a fraction's slash it marks the denominator as fixed, as
// the 8 in "?/8".
bool IsLiteralDigit(const Token& token) {
  return token.kind == Tok::kLiteral && token.text.size() == 1 && std::isdigit(static_cast<unsigned char>(token.text[0]));
}

void MakeLiteral(Token& token, std::string_view text) {
  token.kind = Tok::kLiteral;
  token.text = text;
}

// Punctuation that means nothing special where it stands shows as itself.
void PunctuationToLiterals(Section& section) {
  // Roles are set before this runs, so only the point marked Role::kDecimal keeps its kind. A '%'
  // still shows as itself after the number and fraction analyses have counted it into scalePower.
  for (Token& token : section.tokens) {
    if (token.kind == Tok::kComma) MakeLiteral(token, ",");
    else if (token.kind == Tok::kPercent) MakeLiteral(token, "%");
    else if (token.kind == Tok::kSlash) MakeLiteral(token, "/");
    else if (token.kind == Tok::kPoint && token.role != Role::kDecimal) MakeLiteral(token, ".");
  }
}

// Joins runs of adjacent literals into one token. Empty literals left by emptied commas vanish
// when they sit next to another literal.
void MergeLiterals(Section& section) {
  std::vector<Token> merged;
  merged.reserve(section.tokens.size());
  for (Token& token : section.tokens) {
    if (token.kind == Tok::kLiteral && !merged.empty() && merged.back().kind == Tok::kLiteral) {
      merged.back().text += token.text;
    } else {
      merged.push_back(std::move(token));
    }
  }
  section.tokens = std::move(merged);
}

// The previous or next date token from `from` (exclusive), or nullptr.
const Token* NeighbourDateToken(const std::vector<Token>& tokens, std::size_t from, int step) {
  // The index is signed so that stepping back from 0 ends at -1 instead of wrapping. Literals and
  // other non-date tokens are skipped.
  for (auto at = static_cast<std::ptrdiff_t>(from) + step; at >= 0 && at < static_cast<std::ptrdiff_t>(tokens.size());
       at += step) {
    if (IsDateToken(tokens[static_cast<std::size_t>(at)].kind)) return &tokens[static_cast<std::size_t>(at)];
  }
  return nullptr;
}

// 'm' or 'mm' right after hours or right before seconds are minutes.
void ResolveMinutes(Section& section) {
  // Only the nearest date token on each side counts, and literals in between are ignored. The m
  // are minutes in "h:mm" and "mm:ss" but months in "yy-mm-dd", and 'mmm' or longer always stays a
  // month name.
  for (std::size_t at = 0; at < section.tokens.size(); ++at) {
    Token& token = section.tokens[at];
    if (token.kind != Tok::kMonth || token.count > 2) continue;
    const Token* before = NeighbourDateToken(section.tokens, at, -1);
    const Token* after = NeighbourDateToken(section.tokens, at, 1);
    const bool afterHours = before && (before->kind == Tok::kHour || before->kind == Tok::kElapsedHours);
    const bool beforeSeconds = after && (after->kind == Tok::kSecond || after->kind == Tok::kElapsedSeconds);
    if (afterHours || beforeSeconds) token.kind = Tok::kMinute;
  }
}

// A point followed by '0' placeholders becomes one kSubSecond token: "ss.00" gives a token of
// count 2 and subSecondDigits 2. Any other digit placeholder, an exponent or General rejects the
// section.
bool AnalyseDate(Section& section) {
  ResolveMinutes(section);
  std::vector<Token> kept;
  auto& tokens = section.tokens;
  for (std::size_t at = 0; at < tokens.size(); ++at) {
    // A point not followed by '0' is kept, and PunctuationToLiterals later shows it as '.'.
    if (tokens[at].kind == Tok::kPoint && at + 1 < tokens.size() && tokens[at + 1].kind == Tok::kDigit &&
        tokens[at + 1].ch == '0') {
      int digits = 0;
      while (at + 1 < tokens.size() && tokens[at + 1].kind == Tok::kDigit && tokens[at + 1].ch == '0') ++at, ++digits;
      if (digits > kMaxSubSecondDigits) return false;
      kept.push_back(Token{Tok::kSubSecond, Role::kNone, 0, digits, {}});
      // The largest count wins because RenderDate rounds once for the whole section. A shorter
      // sub-second token then shows only the leading digits.
      section.subSecondDigits = std::max(section.subSecondDigits, digits);
      continue;
    }
    const Tok kind = tokens[at].kind;
    if (kind == Tok::kDigit || kind == Tok::kExponent || kind == Tok::kGeneral) return false;
    // One AM/PM token anywhere switches every hour token of the section to the 12-hour clock.
    section.twelveHour = section.twelveHour || kind == Tok::kAmPm;
    kept.push_back(std::move(tokens[at]));
  }
  tokens = std::move(kept);
  section.kind = SectionKind::kDate;
  PunctuationToLiterals(section);
  return true;
}

bool IsPunctuation(Tok kind) {
  return kind == Tok::kComma || kind == Tok::kPercent || kind == Tok::kSlash || kind == Tok::kPoint;
}

// Text and General sections: literals around their own token. Placeholders in
// a text section show as themselves.
bool AnalyseLiteralsAround(Section& section, SectionKind kind) {
  // Only literals, punctuation and the section's own token may remain. A digit placeholder or
  // exponent in a General section, or a date letter or exponent in a text section, rejects it.
  const Tok own = kind == SectionKind::kText ? Tok::kText : Tok::kGeneral;
  for (Token& token : section.tokens) {
    if (token.kind == Tok::kDigit && kind == SectionKind::kText) MakeLiteral(token, std::string(1, token.ch));
    if (token.kind != Tok::kLiteral && token.kind != own && !IsPunctuation(token.kind)) return false;
  }
  section.kind = kind;
  PunctuationToLiterals(section);
  return true;
}

// Commas between integer placeholders group thousands; commas after the last
// placeholder of the integer or decimal digits divide by 1000 each.
void ResolveCommas(Section& section, std::size_t mantissaEnd, std::size_t point) {
  // Traced on "#,##0.00,": the first comma has integer digits after it before the point, so it
  // sets grouping. The last comma follows every decimal digit, so scalePower drops by 3. "0,,"
  // drops it by 6, and a comma before the first placeholder stays a kComma and shows as ','.
  auto& tokens = section.tokens;
  std::vector<std::size_t> digitsAt;
  for (std::size_t at = 0; at < mantissaEnd; ++at) {
    if (tokens[at].kind == Tok::kDigit) digitsAt.push_back(at);
  }
  for (std::size_t at = 0; at < mantissaEnd; ++at) {
    if (tokens[at].kind != Tok::kComma) continue;
    if (digitsAt.empty() || at < digitsAt.front()) continue;  // shown as a literal comma
    const std::size_t partEnd = at < point ? std::min(point, mantissaEnd) : mantissaEnd;
    const bool digitFollows = std::any_of(digitsAt.begin(), digitsAt.end(), [&](std::size_t d) { return d > at && d < partEnd; });
    // A comma between decimal digits neither groups nor scales; it is only emptied.
    if (!digitFollows) section.scalePower -= 3;
    else if (at < point) section.grouping = true;
    tokens[at].kind = Tok::kLiteral;  // emptied: shows nothing
    tokens[at].text.clear();
  }
}

// The slash of a fraction: digit placeholders before it, digits after it.
std::optional<std::size_t> FractionSlash(const std::vector<Token>& tokens) {
  // The scan starts at 1 because a placeholder must stand before the slash. The first slash that
  // qualifies is the fraction's, and any later one shows as a literal '/'.
  for (std::size_t at = 1; at + 1 < tokens.size(); ++at) {
    if (tokens[at].kind != Tok::kSlash || tokens[at - 1].kind != Tok::kDigit) continue;
    if (tokens[at + 1].kind == Tok::kDigit || IsLiteralDigit(tokens[at + 1])) return at;
  }
  return std::nullopt;
}

// Placeholders alone give denominatorPlaces. Any literal digit makes the whole run a fixed
// denominator, so "?/1?" fails on the '?' and "?/0" fails on zero.
bool ReadDenominator(Section& section, std::size_t slash) {
  auto& tokens = section.tokens;
  std::size_t end = slash + 1;
  bool fixed = false;
  std::string digits;
  while (end < tokens.size() && (tokens[end].kind == Tok::kDigit || IsLiteralDigit(tokens[end]))) {
    fixed = fixed || tokens[end].kind == Tok::kLiteral;
    digits.push_back(tokens[end].kind == Tok::kDigit ? tokens[end].ch : tokens[end].text[0]);
    tokens[end].role = Role::kDenominator;
    ++end;
  }
  // fractionEnd is one past the denominator. AnalyseFraction rejects placeholders from here on,
  // and the renderer blanks tokens up to it.
  section.fractionEnd = end;
  if (!fixed) {
    section.denominatorPlaces = digits;
    return true;
  }
  if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > kMaxFixedDenominatorDigits) return false;
  section.fixedDenominator = std::stol(digits);
  return section.fixedDenominator > 0;
}

// Numerator places are the run of placeholders directly before the slash, prepended so their order
// is kept; every placeholder before them is an integer place. "# ?/?" gives one integer, one
// numerator and one denominator place.
bool AnalyseFraction(Section& section, std::size_t slash) {
  auto& tokens = section.tokens;
  std::size_t begin = slash;
  while (begin > 0 && tokens[begin - 1].kind == Tok::kDigit) {
    tokens[--begin].role = Role::kNumerator;
    section.numeratorPlaces.insert(section.numeratorPlaces.begin(), tokens[begin].ch);
  }
  section.fractionBegin = begin;
  if (!ReadDenominator(section, slash)) return false;
  // Commas are resolved against the integer part only, with the numerator's start standing in for
  // the point.
  ResolveCommas(section, begin, begin);
  for (std::size_t at = 0; at < tokens.size(); ++at) {
    Token& token = tokens[at];
    // An exponent anywhere makes the section unreadable as a fraction, and each '%' multiplies the
    // value by 100.
    if (token.kind == Tok::kExponent) return false;
    if (token.kind == Tok::kPercent) section.scalePower += 2;
    if (token.kind != Tok::kDigit || token.role != Role::kNone) continue;
    if (at >= section.fractionEnd) return false;  // digits after the denominator
    token.role = Role::kInteger;
    section.integerPlaces.push_back(token.ch);
    section.integerEnd = at + 1;
  }
  tokens[slash].kind = Tok::kLiteral;
  tokens[slash].text = "/";
  section.kind = SectionKind::kFraction;
  PunctuationToLiterals(section);
  return true;
}

// At least one placeholder must follow the E token, and no placeholder or second E may come later.
// "0.0E+00" gives exponentPlaces "00".
bool ReadExponent(Section& section, std::size_t exponent) {
  auto& tokens = section.tokens;
  std::size_t at = exponent + 1;
  for (; at < tokens.size() && tokens[at].kind == Tok::kDigit; ++at) {
    tokens[at].role = Role::kExponent;
    section.exponentPlaces.push_back(tokens[at].ch);
  }
  if (at == exponent + 1) return false;
  for (; at < tokens.size(); ++at) {
    if (tokens[at].kind == Tok::kDigit || tokens[at].kind == Tok::kExponent) return false;
  }
  section.kind = SectionKind::kScientific;
  return true;
}

// Digits past the point are decimals; with no point, point equals mantissaEnd, so all digits are
// integers. Engineering needs more than one integer place, one of them not '0': "##0.0E+0"
// qualifies, "00.0E+0" does not.
void CountMantissaDigits(Section& section, std::size_t mantissaEnd, std::size_t point) {
  for (std::size_t at = 0; at < mantissaEnd; ++at) {
    Token& token = section.tokens[at];
    if (token.kind == Tok::kPercent) section.scalePower += 2;
    if (token.kind != Tok::kDigit) continue;
    token.role = at > point ? Role::kDecimal : Role::kInteger;
    (at > point ? section.decimalPlaces : section.integerPlaces).push_back(token.ch);
  }
  section.engineering = section.integerPlaces.size() > 1 && section.integerPlaces.find_first_not_of('0') != std::string::npos;
}

// A qualifying slash makes the section a fraction before any exponent is sought. The point is
// searched for only before the exponent, where the mantissa and its commas end.
bool AnalyseNumber(Section& section) {
  if (const auto slash = FractionSlash(section.tokens)) return AnalyseFraction(section, *slash);
  auto& tokens = section.tokens;
  const auto exponent = std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Tok::kExponent; });
  const auto mantissaEnd = static_cast<std::size_t>(exponent - tokens.begin());
  if (exponent != tokens.end() && !ReadExponent(section, mantissaEnd)) return false;
  const auto pointIt = std::find_if(tokens.begin(), exponent, [](const Token& t) { return t.kind == Tok::kPoint; });
  const auto point = static_cast<std::size_t>(pointIt - tokens.begin());
  section.hasPoint = pointIt != exponent;
  CountMantissaDigits(section, mantissaEnd, point);
  // This must run before PunctuationToLiterals, which would otherwise show every comma as ','.
  ResolveCommas(section, mantissaEnd, point);
  if (section.hasPoint) pointIt->role = Role::kDecimal;  // the first point; later ones are literal
  PunctuationToLiterals(section);
  return true;
}

}  // namespace

bool AnalyseSection(Section& section) {
  bool ok = false;
  // '@' wins over date letters, date letters win over General, and anything else is read as digit
  // placeholders.
  if (Has(section, Tok::kText)) {
    ok = AnalyseLiteralsAround(section, SectionKind::kText);
  } else if (std::any_of(section.tokens.begin(), section.tokens.end(), [](const Token& t) { return IsDateToken(t.kind); })) {
    ok = AnalyseDate(section);
  } else if (Has(section, Tok::kGeneral)) {
    ok = AnalyseLiteralsAround(section, SectionKind::kGeneral);
  } else {
    ok = AnalyseNumber(section);
  }
  // Fractions skip merging because integerEnd, fractionBegin and fractionEnd are token indices
  // that merging would shift. The renderer also blanks those literal tokens one by one.
  if (ok && section.kind != SectionKind::kFraction) MergeLiterals(section);
  return ok;
}

}  // namespace plat::xl::nf
