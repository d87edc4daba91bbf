#include "platform/excel/number_format.h"

#include <cmath>
#include <map>
#include <set>

#include "platform/core/machine.h"
#include "platform/excel/number_format_render.h"
#include "platform/excel/number_format_sections.h"
#include "platform/excel/text_length.h"

namespace plat::xl {
namespace {

using nf::Section;
using nf::SectionKind;

constexpr char kNotANumberText[] = "#NUM!";
// Codes remembered as logged; past this many, further ones are not logged.
constexpr std::size_t kMaxLoggedCodes = 1024;

// Codes read so far; past this many the memory starts over.
constexpr std::size_t kMaxReadCodes = 4096;

std::set<std::string, std::less<>>& LoggedCodes() {
  static std::set<std::string, std::less<>> codes;
  return codes;
}

struct ReadCode {
  std::shared_ptr<const nf::ParsedFormat> parsed;  // null: General or malformed
  bool malformed = false;
};

// A workbook has few codes and its cells' texts are asked for one call at a
// time, so each code is read once and shared.
std::map<std::string, ReadCode, std::less<>>& ReadCodes() {
  static std::map<std::string, ReadCode, std::less<>> codes;
  return codes;
}

const bool kResetHookRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) {
    LoggedCodes().clear();
    ReadCodes().clear();
  });
  return true;
}();

void LogOnce(std::string_view key, const std::string& line) {
  auto& logged = LoggedCodes();
  if (logged.size() >= kMaxLoggedCodes || logged.count(key) != 0) return;
  logged.emplace(key);
  plat::LogNotImplemented(line.c_str());
}

void LogMalformedOnce(std::string_view code) {
  LogOnce(code, "number format code \"" + std::string(code) + "\" (shown as General)");
}

// The spreadsheet stores no code longer than 255 characters: a longer one is
// damaged input and shows as General, unread and unremembered (read, it would
// be rendered token by token for every cell).
constexpr std::size_t kMaxCodeLength = 255;
// What the log names of a code too long to be given whole.
constexpr std::size_t kLoggedCodeStart = 32;

void LogTooLongOnce(std::string_view code) {
  std::size_t end = kLoggedCodeStart;
  while ((static_cast<unsigned char>(code[end]) & 0xC0) == 0x80) --end;  // not within a character
  const std::string shown = "\"" + std::string(code.substr(0, end)) + "...\" of " + std::to_string(code.size()) + " bytes";
  LogOnce(shown, "number format code " + shown + " (longer than 255 characters: shown as General)");
}

struct Choice {
  const Section* section = nullptr;
  bool showSign = true;  // a negative value shows a minus sign
};

// Without conditions: one section for all; two for >= 0 and < 0; three for
// > 0, < 0 and 0, the negative section showing no minus sign of its own.
// With conditions: the first section whose condition holds, a section without
// one taking what is left.
Choice ChooseSection(const nf::ParsedFormat& format, double value) {
  const auto& sections = format.numeric;
  if (!format.anyCondition) {
    if (sections.size() == 1 || value > 0 || (value == 0 && sections.size() == 2)) return {&sections[0], true};
    if (value < 0) return {&sections[1], false};
    return {&sections[2], true};
  }
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const auto& condition = sections[i].condition;
    if (condition && !condition->Holds(value)) continue;
    return {&sections[i], !(i == 1 && condition && condition->AdmitsOnlyNonPositive())};
  }
  return {};
}

// Literals around the section's one placeholder ('@' or General).
void RenderAround(const Section& section, std::string_view filling, std::string& out) {
  for (const nf::Token& token : section.tokens) {
    if (token.kind == nf::Tok::kLiteral) out += token.text;
    else out += filling;
  }
}

// False when a date section has no date for the value.
bool RenderSection(const Section& section, double magnitude, bool date1904, std::string& out) {
  switch (section.kind) {
    case SectionKind::kNumber: nf::RenderNumber(section, magnitude, out); return true;
    case SectionKind::kScientific: nf::RenderScientific(section, magnitude, out); return true;
    case SectionKind::kFraction: nf::RenderFraction(section, magnitude, out); return true;
    case SectionKind::kDate: return nf::RenderDate(section, magnitude, date1904, out);
    case SectionKind::kGeneral: RenderAround(section, nf::GeneralText(magnitude), out); return true;
    case SectionKind::kText: return false;
  }
  return false;
}

}  // namespace

NumberFormat::NumberFormat() = default;

NumberFormat::NumberFormat(std::string_view code) {
  if (code.empty()) return;
  if (LongerThanUnits(code, kMaxCodeLength)) {
    malformed_ = true;
    LogTooLongOnce(code);
    return;
  }
  auto& codes = ReadCodes();
  auto known = codes.find(code);
  if (known == codes.end()) {
    if (codes.size() >= kMaxReadCodes) codes.clear();
    ReadCode read;
    if (std::optional<nf::ParsedFormat> parsed = nf::ParseFormatCode(code))
      read.parsed = std::make_shared<const nf::ParsedFormat>(std::move(*parsed));
    else
      read.malformed = true;
    known = codes.emplace(std::string(code), std::move(read)).first;
  }
  parsed_ = known->second.parsed;
  malformed_ = known->second.malformed;
  if (malformed_) LogMalformedOnce(code);
}

FormattedText NumberFormat::Format(double value, bool date1904) const {
  Shown shown = Shown::kText;
  return Render(value, date1904, shown);
}

FormattedText NumberFormat::Render(double value, bool date1904, Shown& shown) const {
  if (!std::isfinite(value)) return {kNotANumberText, 0};
  shown = Shown::kGeneral;
  if (!parsed_) return {nf::GeneralText(value), 0};
  const Choice choice = ChooseSection(*parsed_, value);
  if (!choice.section) return {nf::GeneralText(value), 0};
  const Section& section = *choice.section;
  FormattedText result{{}, section.colorIndex};
  // General alone (a colour besides) is shortened as General is.
  shown = section.kind == SectionKind::kGeneral && section.tokens.size() == 1 ? Shown::kGeneral : Shown::kText;
  const bool minus = value < 0 && choice.showSign;
  const bool noDate = section.kind == SectionKind::kDate && value < 0 && !date1904;
  if (minus) result.text += '-';
  if (noDate || !RenderSection(section, std::fabs(value), date1904, result.text)) {
    result.text = nf::GeneralText(value);
    if (section.kind == SectionKind::kDate) shown = Shown::kNoDate;
  }
  return result;
}

std::optional<FormattedText> NumberFormat::FormatFitting(double value, bool date1904,
                                                         const std::function<bool(std::string_view)>& fits) const {
  Shown shown = Shown::kText;
  FormattedText result = Render(value, date1904, shown);
  if (shown == Shown::kNoDate) return std::nullopt;
  if (fits(result.text)) return result;
  if (shown != Shown::kGeneral) return std::nullopt;
  std::optional<std::string> text = nf::GeneralTextFitting(value, fits);
  if (!text) return std::nullopt;
  result.text = std::move(*text);
  return result;
}

FormattedText NumberFormat::FormatText(std::string_view text) const {
  if (!parsed_ || !parsed_->text) return {std::string(text), 0};
  FormattedText result{{}, parsed_->text->colorIndex};
  RenderAround(*parsed_->text, text, result.text);
  return result;
}

bool NumberFormat::ShowsDate() const { return parsed_ && parsed_->numeric.front().kind == SectionKind::kDate; }

bool NumberFormat::ShowsCurrency() const {
  if (!parsed_) return false;
  for (const Section& section : parsed_->numeric) {
    if (section.currency) return true;
  }
  return false;
}

FormattedText FormatNumber(double value, std::string_view code, bool date1904) {
  return NumberFormat(code).Format(value, date1904);
}

std::string GeneralNumberText(double value) {
  return std::isfinite(value) ? nf::GeneralText(value) : kNotANumberText;
}

}  // namespace plat::xl
