/*
 * Pairs each enumerator with its SpreadsheetML text in constexpr arrays and looks them up by a
 * linear scan in either direction. ValueOfName returns the value of the first entry whose name
 * matches exactly, case included, and ends in ThrowDamaged otherwise. Its four-argument overload
 * first maps an empty name to the caller's fallback. NameOfValue returns the first entry's name
 * for a value, or an empty view when no entry has it. Each table's size argument must equal its
 * count of entries, because aggregate initialisation would fill any missing rows with an empty
 * name and the zero enumerator.
 */
#pragma once
// The names SpreadsheetML gives the model's enumerations: one table per
// enumeration, walked by the reader (name to value) and the writer (value to
// name), so the two cannot drift apart. Inside the platform only.
#include <array>
#include <string>
#include <string_view>

#include "platform/excel/workbook_model.h"
#include "platform/excel/xlsx_xml.h"

namespace plat::xl::detail {

// One row of a table; the name views a string literal, so a table needs no storage of its own.
template <typename E>
struct NamedValue {
  std::string_view name;
  E value;
};

// The value of a name; an unknown name makes the part damaged.
template <typename E, std::size_t N>
E ValueOfName(const std::array<NamedValue<E>, N>& table, std::string_view name, const char* what) {
  // The match is exact, so "Single" does not match "single".
  for (const NamedValue<E>& entry : table)
    if (entry.name == name) return entry.value;
  // With what "underline" and name "wavy" the message reads: unknown underline "wavy".
  ThrowDamaged(std::string("unknown ") + what + " \"" + std::string(name) + "\"");
}

// As ValueOfName, with a fallback for an empty name (an absent attribute).
template <typename E, std::size_t N>
E ValueOfName(const std::array<NamedValue<E>, N>& table, std::string_view name, E fallback, const char* what) {
  // Only an empty name falls back; a present but unknown name such as "wavy" is still reported,
  // not replaced by the fallback.
  return name.empty() ? fallback : ValueOfName(table, name, what);
}

// An unknown value yields an empty view rather than an error, so the result needs a check before
// it is written out.
template <typename E, std::size_t N>
std::string_view NameOfValue(const std::array<NamedValue<E>, N>& table, E value) {
  for (const NamedValue<E>& entry : table)
    if (entry.value == value) return entry.name;
  return {};
}

// Five names; "none" is an explicit value here, separate from any fallback given for a missing
// attribute.
inline constexpr std::array<NamedValue<Underline>, 5> kUnderlineNames{{
    {"single", Underline::Single}, {"double", Underline::Double},
    {"singleAccounting", Underline::SingleAccounting}, {"doubleAccounting", Underline::DoubleAccounting},
    {"none", Underline::None}}};

// The three vertical positions of a text run, matched exactly as written.
inline constexpr std::array<NamedValue<VerticalRun>, 3> kVerticalRunNames{{
    {"baseline", VerticalRun::Baseline}, {"superscript", VerticalRun::Superscript},
    {"subscript", VerticalRun::Subscript}}};

// All 19 fill patterns; "gray125" and "gray0625" differ only in their digits, and the exact match
// keeps them apart.
inline constexpr std::array<NamedValue<PatternType>, 19> kPatternNames{{
    {"none", PatternType::None}, {"solid", PatternType::Solid}, {"mediumGray", PatternType::MediumGray},
    {"darkGray", PatternType::DarkGray}, {"lightGray", PatternType::LightGray},
    {"darkHorizontal", PatternType::DarkHorizontal}, {"darkVertical", PatternType::DarkVertical},
    {"darkDown", PatternType::DarkDown}, {"darkUp", PatternType::DarkUp}, {"darkGrid", PatternType::DarkGrid},
    {"darkTrellis", PatternType::DarkTrellis}, {"lightHorizontal", PatternType::LightHorizontal},
    {"lightVertical", PatternType::LightVertical}, {"lightDown", PatternType::LightDown},
    {"lightUp", PatternType::LightUp}, {"lightGrid", PatternType::LightGrid},
    {"lightTrellis", PatternType::LightTrellis}, {"gray125", PatternType::Gray125},
    {"gray0625", PatternType::Gray0625}}};

// Fourteen border styles, "none" among them, so a side with no line still has a name to write.
inline constexpr std::array<NamedValue<BorderStyle>, 14> kBorderStyleNames{{
    {"none", BorderStyle::None}, {"thin", BorderStyle::Thin}, {"medium", BorderStyle::Medium},
    {"dashed", BorderStyle::Dashed}, {"dotted", BorderStyle::Dotted}, {"thick", BorderStyle::Thick},
    {"double", BorderStyle::Double}, {"hair", BorderStyle::Hair}, {"mediumDashed", BorderStyle::MediumDashed},
    {"dashDot", BorderStyle::DashDot}, {"mediumDashDot", BorderStyle::MediumDashDot},
    {"dashDotDot", BorderStyle::DashDotDot}, {"mediumDashDotDot", BorderStyle::MediumDashDotDot},
    {"slantDashDot", BorderStyle::SlantDashDot}}};

// Eight horizontal alignments, beginning with "general".
inline constexpr std::array<NamedValue<Horizontal>, 8> kHorizontalNames{{
    {"general", Horizontal::General}, {"left", Horizontal::Left}, {"center", Horizontal::Center},
    {"right", Horizontal::Right}, {"fill", Horizontal::Fill}, {"justify", Horizontal::Justify},
    {"centerContinuous", Horizontal::CenterContinuous}, {"distributed", Horizontal::Distributed}}};

// "center", "justify" and "distributed" also appear among the horizontal names, so the table
// chosen decides which enumeration a name maps to.
inline constexpr std::array<NamedValue<Vertical>, 5> kVerticalNames{{
    {"top", Vertical::Top}, {"center", Vertical::Center}, {"bottom", Vertical::Bottom},
    {"justify", Vertical::Justify}, {"distributed", Vertical::Distributed}}};

// Error names keep their punctuation and are matched with the leading "#"; "#N/A" and
// "#GETTING_DATA" are the two without a trailing "!" or "?".
inline constexpr std::array<NamedValue<CellError>, 8> kErrorNames{{
    {"#NULL!", CellError::Null}, {"#DIV/0!", CellError::Div0}, {"#VALUE!", CellError::Value},
    {"#REF!", CellError::Ref}, {"#NAME?", CellError::Name}, {"#NUM!", CellError::Num},
    {"#N/A", CellError::NA}, {"#GETTING_DATA", CellError::GettingData}}};

inline constexpr std::array<NamedValue<SheetState>, 3> kSheetStateNames{{
    {"visible", SheetState::Visible}, {"hidden", SheetState::Hidden}, {"veryHidden", SheetState::VeryHidden}}};

// "containsText", "beginsWith" and "endsWith" also name operators in kOperatorNames; each table
// keeps its own entries.
inline constexpr std::array<NamedValue<ConditionType>, 18> kConditionTypeNames{{
    {"expression", ConditionType::Expression}, {"cellIs", ConditionType::CellIs},
    {"colorScale", ConditionType::ColorScale}, {"dataBar", ConditionType::DataBar},
    {"iconSet", ConditionType::IconSet}, {"top10", ConditionType::Top10},
    {"uniqueValues", ConditionType::UniqueValues}, {"duplicateValues", ConditionType::DuplicateValues},
    {"containsText", ConditionType::ContainsText}, {"notContainsText", ConditionType::NotContainsText},
    {"beginsWith", ConditionType::BeginsWith}, {"endsWith", ConditionType::EndsWith},
    {"containsBlanks", ConditionType::ContainsBlanks}, {"notContainsBlanks", ConditionType::NotContainsBlanks},
    {"containsErrors", ConditionType::ContainsErrors}, {"notContainsErrors", ConditionType::NotContainsErrors},
    {"timePeriod", ConditionType::TimePeriod}, {"aboveAverage", ConditionType::AboveAverage}}};

// Twelve operators; "notContains" here differs from the rule type "notContainsText".
inline constexpr std::array<NamedValue<ConditionOperator>, 12> kOperatorNames{{
    {"lessThan", ConditionOperator::LessThan}, {"lessThanOrEqual", ConditionOperator::LessThanOrEqual},
    {"equal", ConditionOperator::Equal}, {"notEqual", ConditionOperator::NotEqual},
    {"greaterThanOrEqual", ConditionOperator::GreaterThanOrEqual},
    {"greaterThan", ConditionOperator::GreaterThan}, {"between", ConditionOperator::Between},
    {"notBetween", ConditionOperator::NotBetween}, {"containsText", ConditionOperator::ContainsText},
    {"notContains", ConditionOperator::NotContains}, {"beginsWith", ConditionOperator::BeginsWith},
    {"endsWith", ConditionOperator::EndsWith}}};

}  // namespace plat::xl::detail
