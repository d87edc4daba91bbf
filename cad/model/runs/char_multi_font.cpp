/*
 * Builds the list of runs for one cell. BuildRuns turns a ':'-separated run list into runs laid
 * one after another along the cell text, each starting just after the previous run's end index.
 * With no run list it tries SplitFractions, which cuts plain text into plain, numerator and
 * denominator runs for each digit fraction. Runs are held in runs_, which is created on first
 * need. ShiftRunEnds moves the end indexes of runs lying past a position by a delta.
 */
#include "cad/model/runs/char_multi_font.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "cad/model/runs/run_text.h"

namespace {

constexpr char kRunSeparator = ':';
constexpr char16_t kBlank = u' ';
constexpr char16_t kSlash = u'/';
constexpr char16_t kDoubleQuote = u'"';
// The shortest fraction: a digit, the slash and a digit.
constexpr std::size_t kMinFractionUnits = 3;

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

bool AllDigits(std::u16string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

// Digits, one slash that is not the first unit, and digits; the last unit may
// be a double quote after a digit (inches).
bool IsFractionToken(std::u16string_view token) {
  // Example: 3/4 and 3/4" pass; /4, 3/4/5, 3a/4 and 3/4"x fail.
  if (token.size() < kMinFractionUnits) return false;
  const std::size_t slash = token.find(kSlash);
  if (slash == 0 || slash == std::u16string_view::npos) return false;
  if (token.find(kSlash, slash + 1) != std::u16string_view::npos) return false;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (i == slash || IsDigit(token[i])) continue;
    const bool closingQuote = i + 1 == token.size() && token[i] == kDoubleQuote && IsDigit(token[i - 1]);
    if (!closingQuote) return false;
  }
  return true;
}

std::u16string_view TrimQuotes(std::u16string_view text) {
  while (!text.empty() && text.front() == kDoubleQuote) text.remove_prefix(1);
  while (!text.empty() && text.back() == kDoubleQuote) text.remove_suffix(1);
  return text;
}

CCharFont MakeRun(const TextParamWide& templ, UInt32 fractionBits, std::u16string_view text) {
  CCharFont run;
  run.params = templ;
  // Fraction runs take endIndex -1, so ShiftRunEnds leaves them alone for any position of -1 or
  // more.
  run.endIndex = -1;
  run.SetFractionBits(fractionBits);
  run.SetText(text);
  return run;
}

}  // namespace

int CCharMultiFont::BuildRuns(std::string_view runList, std::u16string_view text) {
  text = gridora::runs::UpToTerminator(text);
  if (text.empty()) return 0;
  // With no run list, the whole text is tried for fractions with an empty template; the result is
  // 0 when it holds none.
  if (runList.empty()) return SplitFractions(text, TextParamWide{});
  // 64 bits: a run may end at the largest index, after which nothing starts.
  std::int64_t start = 0;
  const auto descriptions = gridora::runs::SplitSkippingEmpty(runList, kRunSeparator);
  // Room for every run at once: a cell's runs are held until it is drawn.
  if (!runs_ && !descriptions.empty()) {
    runs_ = std::make_unique<std::vector<CCharFont>>();
    runs_->reserve(descriptions.size());
  }
  for (std::string_view description : descriptions) {
    // A start beyond the 32-bit range cannot be handed on, so the remaining descriptions are
    // dropped.
    if (start > std::numeric_limits<std::int32_t>::max()) break;
    CCharFont run;
    // An invalid description adds nothing and leaves start where it was, so the next description
    // starts at the same place.
    if (run.ParseRunDescription(description, static_cast<int>(start), text) == 0) continue;
    AddRun(run);
    start = std::int64_t{run.endIndex} + 1;
  }
  // The result is 1 even when no description was valid.
  return 1;
}

int CCharMultiFont::SplitFractions(std::u16string_view text, const TextParamWide& templ) {
  text = gridora::runs::UpToTerminator(text);
  // Text without a slash holds no fraction; 0 is returned and no run is added.
  if (text.empty() || text.find(kSlash) == std::u16string_view::npos) return 0;
  // Only the first 519 units are split; anything after them is dropped.
  const std::u16string_view work = text.substr(0, kMaxRunTextUnits);
  const std::vector<std::u16string_view> tokens = gridora::runs::SplitSkippingEmpty(work, kBlank);
  std::u16string pending;
  bool madeFraction = false;
  // Example: "1 1/2 in" gives tokens 1, 1/2 and in, and the runs "1 ", "1", "2" and " in".
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::u16string_view token = tokens[i];
    const std::size_t slash = token.find(kSlash);
    const bool quoted = token.find(kDoubleQuote) != std::u16string_view::npos;
    // With no slash, the numerator is the whole token and the denominator is empty, so the token
    // cannot be a fraction.
    const std::u16string_view numerator = token.substr(0, std::min(slash, token.size()));
    std::u16string_view denominator =
        slash == std::u16string_view::npos ? std::u16string_view() : token.substr(slash + 1);
    // Example: the token 3/4" gives numerator 3 and denominator 4, and the quote is carried into
    // the next plain run.
    if (quoted) denominator = TrimQuotes(denominator);
    const bool fraction = IsFractionToken(token) && !numerator.empty() && !denominator.empty() &&
                          AllDigits(numerator) && AllDigits(denominator);
    if (fraction) {
      // The plain text gathered so far goes out before the fraction, which keeps the runs in text
      // order.
      if (!pending.empty()) AddRun(MakeRun(templ, kRunPlain, pending));
      pending.clear();
      AddRun(MakeRun(templ, kRunNumerator, numerator));
      AddRun(MakeRun(templ, kRunDenominator, denominator));
      madeFraction = true;
      if (quoted) pending.push_back(kDoubleQuote);
    } else {
      pending.append(token);
    }
    // Single blanks between tokens are kept. Runs of blanks collapse to one, and leading or
    // trailing blanks are lost, because empty tokens were skipped.
    if (i + 1 < tokens.size()) pending.push_back(kBlank);
  }
  // With no fraction, no run was added, since plain text is only emitted alongside a fraction.
  if (!madeFraction) return 0;
  if (!pending.empty()) AddRun(MakeRun(templ, kRunPlain, pending));
  return 1;
}

int CCharMultiFont::AddRun(const CCharFont& run) {
  if (!runs_) runs_ = std::make_unique<std::vector<CCharFont>>();
  runs_->push_back(run);
  // The new run's index in the list.
  return static_cast<int>(runs_->size()) - 1;
}

int CCharMultiFont::ShiftRunEnds(std::int32_t position, std::int32_t delta) {
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
  if (!runs_) return 0;
  for (CCharFont& run : *runs_) {
    // Runs ending at or before position are untouched. Example: position 4 and delta 3 move a run
    // ending at 6 to 9 and leave one ending at 4 as it is.
    if (run.endIndex <= position) continue;
    // Held at the ends of the range instead of wrapping.
    run.endIndex = static_cast<std::int32_t>(
        std::clamp(std::int64_t{run.endIndex} + delta, kLowest, kHighest));
  }
  return GetSize();
}
