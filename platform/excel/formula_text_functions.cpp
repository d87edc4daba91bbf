// LEN TRIM LEFT RIGHT MID SEARCH FIND UPPER LOWER EXACT VALUE: positions and
// lengths count UTF-16 units, as the spreadsheet's own do.
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/textconv.h"
#include "platform/excel/formula_function_table.h"
#include "platform/excel/formula_functions.h"

namespace plat::xl {
namespace {

// The text of an argument; the error instead when it is one.
OrError<std::u16string> TextArg(FunctionArgs& args, std::size_t i) {
  const auto text = ToText(args.Scalar(i));
  if (const auto* error = std::get_if<CellError>(&text)) return *error;
  return Utf8ToUtf16(std::get<std::string>(text));
}

// A count or position argument, truncated; `fallback` when left out.
OrError<double> WholeArg(FunctionArgs& args, std::size_t i, double fallback) {
  if (!args.Has(i)) return i < args.Count() ? 0.0 : fallback;
  const auto number = ToNumber(args.Scalar(i));
  if (const auto* error = std::get_if<CellError>(&number)) return *error;
  return std::trunc(std::get<double>(number));
}

FormulaValue Text16(const std::u16string& text) { return Utf16ToUtf8(text); }

char16_t Upper(char16_t c) {
  const bool latin = (c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
  const bool greek = c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2;
  if (latin || greek || (c >= 0x430 && c <= 0x44F)) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return c;
}

FormulaValue Len(FunctionArgs& args) {
  const auto text = TextArg(args, 0);
  if (const auto* error = std::get_if<CellError>(&text)) return *error;
  return static_cast<double>(std::get<std::u16string>(text).size());
}

// Blanks at both ends go; runs of blanks inside become one.
FormulaValue Trim(FunctionArgs& args) {
  const auto text = TextArg(args, 0);
  if (const auto* error = std::get_if<CellError>(&text)) return *error;
  std::u16string out;
  for (char16_t c : std::get<std::u16string>(text)) {
    if (c == u' ' && (out.empty() || out.back() == u' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == u' ') out.pop_back();
  return Text16(out);
}

// LEFT, RIGHT and MID: a slice of [from, from + count) clipped to the text.
FormulaValue Slice(FunctionArgs& args, bool right, bool mid) {
  const auto text = TextArg(args, 0);
  if (const auto* error = std::get_if<CellError>(&text)) return *error;
  const auto first = WholeArg(args, 1, 1.0);
  if (const auto* error = std::get_if<CellError>(&first)) return *error;
  const auto second = mid ? WholeArg(args, 2, 0.0) : first;
  if (const auto* error = std::get_if<CellError>(&second)) return *error;
  const std::u16string& whole = std::get<std::u16string>(text);
  const double count = std::get<double>(second);
  const double start = mid ? std::get<double>(first) : 1.0;
  if (count < 0 || start < 1) return CellError::Value;
  const std::size_t length = static_cast<std::size_t>(std::min<double>(count, static_cast<double>(whole.size())));
  if (right) return Text16(whole.substr(whole.size() - length));
  if (start > static_cast<double>(whole.size())) return std::string();
  return Text16(whole.substr(static_cast<std::size_t>(start) - 1, length));
}

FormulaValue Left(FunctionArgs& args) { return Slice(args, false, false); }
FormulaValue Right(FunctionArgs& args) { return Slice(args, true, false); }
FormulaValue Mid(FunctionArgs& args) { return Slice(args, false, true); }

// One character of a pattern: a character to meet without case, or "?".
struct PatternChar {
  char16_t c;
  bool any;
};
using Segment = std::vector<PatternChar>;

// A pattern's runs between its "*"s ("~" takes the next character as written).
std::vector<Segment> Segments(std::u16string_view pattern) {
  std::vector<Segment> segments(1);
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] == u'*') {
      segments.emplace_back();
    } else if (pattern[p] == u'~' && p + 1 < pattern.size()) {
      segments.back().push_back({FoldCaseChar(pattern[++p]), false});
    } else {
      segments.back().push_back({FoldCaseChar(pattern[p]), pattern[p] == u'?'});
    }
  }
  return segments;
}

bool SegmentAt(const Segment& segment, std::u16string_view text, std::size_t at) {
  if (text.size() - at < segment.size()) return false;
  for (std::size_t i = 0; i < segment.size(); ++i)
    if (!segment[i].any && segment[i].c != FoldCaseChar(text[at + i])) return false;
  return true;
}

std::optional<std::size_t> SegmentFrom(const Segment& segment, std::u16string_view text, std::size_t from) {
  for (std::size_t at = from; at + segment.size() <= text.size(); ++at)
    if (SegmentAt(segment, text, at)) return at;
  return std::nullopt;
}

// Where the pattern first matches a beginning of the text's rest at or
// after `from`. The first run must stand at the start, each later one is
// taken where it is first found: finding a run later never helps the runs
// after it, so one walk per run does, instead of a match tried at every
// start (a 10,000-character text took a minute).
std::optional<std::size_t> WildcardSearch(std::u16string_view pattern, std::u16string_view text, std::size_t from) {
  const std::vector<Segment> segments = Segments(pattern);
  const auto start = SegmentFrom(segments.front(), text, from);
  if (!start) return std::nullopt;
  std::size_t at = *start + segments.front().size();
  for (std::size_t i = 1; i < segments.size(); ++i) {
    const auto found = SegmentFrom(segments[i], text, at);
    if (!found) return std::nullopt;
    at = *found + segments[i].size();
  }
  return start;
}

// SEARCH (wildcards, without case) and FIND (as written): the 1-based
// position of the first match at or after the start; #VALUE! when none.
FormulaValue Locate(FunctionArgs& args, bool search) {
  const auto wanted = TextArg(args, 0);
  if (const auto* error = std::get_if<CellError>(&wanted)) return *error;
  const auto within = TextArg(args, 1);
  if (const auto* error = std::get_if<CellError>(&within)) return *error;
  const auto start = WholeArg(args, 2, 1.0);
  if (const auto* error = std::get_if<CellError>(&start)) return *error;
  const std::u16string& pattern = std::get<std::u16string>(wanted);
  const std::u16string& text = std::get<std::u16string>(within);
  const double from = std::get<double>(start);
  if (from < 1 || from > static_cast<double>(text.size()) + 1) return CellError::Value;
  const std::size_t first = static_cast<std::size_t>(from) - 1;
  const std::optional<std::size_t> found =
      search ? WildcardSearch(pattern, text, first)
             : std::optional<std::size_t>(text.find(pattern, first));
  if (!found || *found == std::u16string::npos) return CellError::Value;
  return static_cast<double>(*found + 1);
}

FormulaValue Search(FunctionArgs& args) { return Locate(args, true); }
FormulaValue Find(FunctionArgs& args) { return Locate(args, false); }

FormulaValue ChangeCase(FunctionArgs& args, bool upper) {
  const auto text = TextArg(args, 0);
  if (const auto* error = std::get_if<CellError>(&text)) return *error;
  std::u16string out = std::get<std::u16string>(text);
  if (!upper) return Text16(FoldCase(std::move(out)));
  for (char16_t& c : out) c = Upper(c);
  return Text16(out);
}

FormulaValue UpperCase(FunctionArgs& args) { return ChangeCase(args, true); }
FormulaValue LowerCase(FunctionArgs& args) { return ChangeCase(args, false); }

FormulaValue Exact(FunctionArgs& args) {
  const auto a = TextArg(args, 0);
  if (const auto* error = std::get_if<CellError>(&a)) return *error;
  const auto b = TextArg(args, 1);
  if (const auto* error = std::get_if<CellError>(&b)) return *error;
  return std::get<std::u16string>(a) == std::get<std::u16string>(b);
}

FormulaValue Value(FunctionArgs& args) {
  const FormulaScalar value = args.Scalar(0);
  if (std::holds_alternative<bool>(value)) return CellError::Value;
  return Widen(ToNumber(value));
}

constexpr std::array<FunctionEntry, 11> kTextFunctions = {{{"LEN", 1, 1, Len},
                                                       {"TRIM", 1, 1, Trim},
                                                       {"LEFT", 1, 2, Left},
                                                       {"RIGHT", 1, 2, Right},
                                                       {"MID", 3, 3, Mid},
                                                       {"SEARCH", 2, 3, Search},
                                                       {"FIND", 2, 3, Find},
                                                       {"UPPER", 1, 1, UpperCase},
                                                       {"LOWER", 1, 1, LowerCase},
                                                       {"EXACT", 2, 2, Exact},
                                                       {"VALUE", 1, 1, Value}}};

}  // namespace

std::span<const FunctionEntry> TextFunctions() { return kTextFunctions; }

// The usual two-pointer match: on a mismatch the last "*" takes one more
// character, so the time stays near the product of the lengths.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view text) {
  std::size_t p = 0, t = 0;
  std::size_t starP = std::u16string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starT = t;
      continue;
    }
    if (p < pattern.size()) {
      const bool escaped = pattern[p] == u'~' && p + 1 < pattern.size();
      const char16_t want = escaped ? pattern[p + 1] : pattern[p];
      if ((!escaped && want == u'?') || FoldCaseChar(want) == FoldCaseChar(text[t])) {
        p += escaped ? 2 : 1;
        ++t;
        continue;
      }
    }
    if (starP == std::u16string_view::npos) return false;
    p = starP + 1;
    t = ++starT;
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace plat::xl
