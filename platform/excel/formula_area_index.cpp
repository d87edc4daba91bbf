/*
 * Gathers the stored values of a sheet area into counts, sorted lists and a running sum, and
 * caches them for each workbook. Of returns gathered values only when an area is asked for a
 * second time at the same sheet version; the first request is only recorded. CellChanged keeps
 * both lists current.
 */
#include "platform/excel/formula_area_index.h"

#include <algorithm>
#include <cmath>

#include "platform/core/textconv.h"
#include "platform/excel/formula_evaluator.h"

namespace plat::xl {
namespace {

// Areas kept at once: the areas of real books' criteria are few (a column
// or two); more would only hold memory.
constexpr std::size_t kMaxAreas = 8;

void Take(AreaValues& values, const FormulaScalar& cell) {
  ++values.stored;
  if (const auto* number = std::get_if<double>(&cell)) {
    ++values.equalNumbers[*number];
    values.numbers.push_back(*number);
    values.unordered = values.unordered || std::isnan(*number);
    values.total += *number;
    ++values.numberCount;
  } else if (const auto* text = std::get_if<std::string>(&cell)) {
    if (text->empty()) ++values.emptyTexts;
    // A text that reads as a number also counts under that number, so a criterion of 5 finds a
    // cell holding "5".
    if (const auto read = ToNumber(cell); std::holds_alternative<double>(read))
      ++values.equalNumbers[std::get<double>(read)];
    std::u16string folded = FoldCase(Utf8ToUtf16(*text));
    ++values.texts[folded];
    values.sortedTexts.push_back(std::move(folded));
  } else if (const auto* flag = std::get_if<bool>(&cell)) {
    ++(*flag ? values.trues : values.falses);
  } else if (const auto* error = std::get_if<CellError>(&cell)) {
    ++values.errors[*error];
    if (!values.firstError) values.firstError = *error;
  }
}

}  // namespace

AreaValues GatherArea(const Workbook& book, const SheetArea& area) {
  AreaValues values;
  FormulaEvaluator({&book, area.sheet, area.range.first}).ForEachCell(area, [&](const FormulaScalar& cell) {
    Take(values, cell);
  });
  // total was already summed in walk order. NaN has no order, so a NaN leaves numbers unsorted.
  if (!values.unordered) std::sort(values.numbers.begin(), values.numbers.end());
  std::sort(values.sortedTexts.begin(), values.sortedTexts.end());
  return values;
}

std::shared_ptr<const AreaValues> AreaIndexes::Of(const Workbook& book, const SheetArea& area) {
  const std::uint64_t version = book.sheets[area.sheet].cells.Version();
  for (const Entry& entry : entries_)
    if (entry.area == area && entry.version == version) return entry.values;
  // Reached on a miss: an entry for this area at another version is stale.
  std::erase_if(entries_, [&](const Entry& entry) { return entry.area == area; });
  const auto asked = std::find_if(asked_.begin(), asked_.end(), [&](const Entry& entry) {
    return entry.area == area && entry.version == version;
  });
  // On the first request at this version, the area is only remembered and null is returned. Each
  // list keeps at most kMaxAreas entries and drops its oldest.
  if (asked == asked_.end()) {
    if (asked_.size() >= kMaxAreas) asked_.pop_front();
    asked_.push_back({area, version, nullptr});
    return nullptr;
  }
  asked_.erase(asked);
  if (entries_.size() >= kMaxAreas) entries_.pop_front();
  entries_.push_back({area, version, std::make_shared<const AreaValues>(GatherArea(book, area))});
  return entries_.back().values;
}

void AreaIndexes::CellChanged(std::uint32_t sheet, CellRef cell, std::uint64_t before, std::uint64_t after) {
  for (std::deque<Entry>* list : {&entries_, &asked_}) {
    // An entry still at `before` was valid up to this change, so it moves to `after`. An entry at
    // an older version stays stale.
    std::erase_if(*list, [&](const Entry& entry) { return entry.area.sheet == sheet && entry.area.range.Contains(cell); });
    for (Entry& entry : *list)
      if (entry.area.sheet == sheet && entry.version == before) entry.version = after;
  }
}

AreaIndexes& AreaIndexesOf(const Workbook& book) {
  if (!book.areaIndexes) book.areaIndexes = std::make_shared<AreaIndexes>();
  return *book.areaIndexes;
}

}  // namespace plat::xl
