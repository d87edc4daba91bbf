// A number format code as a whole: its sections, and which of them serves
// text values.
#include <algorithm>

#include "platform/excel/number_format_sections.h"

namespace plat::xl::nf {
namespace {

constexpr std::size_t kMaxSections = 4;

bool AllLiterals(const Section& section) {
  return std::all_of(section.tokens.begin(), section.tokens.end(), [](const Token& t) { return t.kind == Tok::kLiteral; });
}

void MakeGeneral(Section& section) {
  section.kind = SectionKind::kGeneral;
  section.tokens.assign(1, Token{Tok::kGeneral, Role::kNone, 0, 0, {}});
}

}  // namespace

bool Condition::Holds(double value) const {
  switch (op) {
    case Op::kLess: return value < bound;
    case Op::kLessEqual: return value <= bound;
    case Op::kGreater: return value > bound;
    case Op::kGreaterEqual: return value >= bound;
    case Op::kEqual: return value == bound;
    case Op::kNotEqual: return value != bound;
  }
  return false;
}

bool Condition::AdmitsOnlyNonPositive() const {
  switch (op) {
    case Op::kLess: case Op::kLessEqual: return bound <= 0;
    case Op::kEqual: return bound <= 0;
    default: return false;
  }
}

std::optional<ParsedFormat> ParseFormatCode(std::string_view code) {
  const std::vector<std::string_view> texts = SplitSections(code);
  if (texts.size() > kMaxSections) return std::nullopt;
  ParsedFormat parsed;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::optional<Section> section = ReadSection(texts[i]);
    if (!section || !AnalyseSection(*section)) return std::nullopt;
    // The text section is the fourth, or a last one holding '@'.
    const bool forText = section->kind == SectionKind::kText || i + 1 == kMaxSections;
    if (!forText) {
      // A section of a colour or condition alone shows the number as General.
      if (section->tokens.empty() && (section->colorIndex != 0 || section->condition)) MakeGeneral(*section);
      parsed.anyCondition = parsed.anyCondition || section->condition.has_value();
      parsed.numeric.push_back(std::move(*section));
      continue;
    }
    if (i + 1 != texts.size() || (section->kind != SectionKind::kText && !AllLiterals(*section))) return std::nullopt;
    section->kind = SectionKind::kText;
    parsed.text = std::move(*section);
  }
  // "@" alone: numbers show as General.
  if (parsed.numeric.empty()) MakeGeneral(parsed.numeric.emplace_back());
  return parsed;
}

}  // namespace plat::xl::nf
