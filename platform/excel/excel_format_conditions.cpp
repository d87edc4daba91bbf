// A condition shows its formulas as stored from Excel 12 on; Excel 11 moved
// them to the active cell and knew neither AppliesTo, StopIfTrue nor rule
// types beside cell values and expressions. What the rule's differential
// format leaves unset is VT_NULL in its Interior, Borders and Font.
#include "platform/excel/excel_format_conditions.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/com/variant.h"
#include "platform/excel/builtin_number_formats.h"
#include "platform/excel/cell_reference.h"
#include "platform/excel/condition_index.h"
#include "platform/excel/condition_rules.h"
#include "platform/excel/excel_dispid.h"
#include "platform/excel/excel_errors.h"
#include "platform/excel/excel_range_format.h"
#include "platform/excel/excel_range_view.h"
#include "platform/excel/excel_session.h"
#include "platform/excel/formula_parser.h"

namespace plat {
namespace {

// Sessions whose version has a major number of 12 or more are modern. They get the full tables
// with AppliesTo and StopIfTrue, see every rule type, and show formulas as stored.
constexpr int kFirstVersionWithRuleTypes = 12;
constexpr LONG xlCellValue = 1;
constexpr LONG xlExpression = 2;
// In ConditionBordersView::Item, each of these selects the same edge as its xlEdge counterpart
// below.
constexpr LONG xlLeft = -4131, xlTop = -4160, xlBottom = -4107, xlRight = -4152;
constexpr LONG xlEdgeLeft = 7, xlEdgeTop = 8, xlEdgeBottom = 9, xlEdgeRight = 10;

// XlFormatConditionType in ConditionType's order.
constexpr LONG kTypes[] = {xlExpression, xlCellValue, 3, 4, 6, 5, 8, 8, 9, 9, 9, 9, 10, 13, 16, 17, 11, 12};
// XlFormatConditionOperator in ConditionOperator's order; 0 where a rule
// has none.
constexpr LONG kOperators[] = {0, 6, 8, 3, 4, 7, 5, 1, 2, 0, 0, 0, 0};

// The classes of the rule types that answer only Type, AppliesTo and StopIfTrue.
struct LimitedClass {
  LONG type;
  const char* name;
};
// A rule whose type appears here gets a table named after its class that holds only the shared
// members. Every other type gets the full table.
constexpr std::array<LimitedClass, 6> kLimited = {{{3, "ColorScale"},
                                                   {4, "Databar"},
                                                   {5, "Top10"},
                                                   {6, "IconSetCondition"},
                                                   {8, "UniqueValues"},
                                                   {12, "AboveAverage"}}};

// The rule's ConditionType value is the index into kTypes. Where kTypes repeats a number, several
// rule kinds report the same Type.
LONG TypeOf(const xl::ConditionalRule& rule) { return kTypes[static_cast<std::size_t>(rule.type)]; }

int MajorVersion(const ExcelSession& session) {
  int major = 0;
  // from_chars reads only the leading digits, so "12.0" gives 12. An empty or non-numeric version
  // leaves 0, and the session counts as old.
  std::from_chars(session.version.data(), session.version.data() + session.version.size(), major);
  return major;
}

// Embedded quotes are doubled, as in formula text: a"b becomes "a""b".
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Excel's own formula of a text or blanks rule saved without one, for the
// rule's first cell.
std::optional<std::string> BuiltFormula(const xl::ConditionalRule& rule, xl::CellRef origin) {
  // For example, a ContainsText rule with text x yields NOT(ISERROR(SEARCH("x",<cell>))), where
  // <cell> is the origin cell as FormatCellRef writes it.
  const std::string cell = xl::FormatCellRef(origin);
  const std::string text = Quoted(rule.text);
  switch (rule.type) {
    case xl::ConditionType::ContainsText: return "NOT(ISERROR(SEARCH(" + text + "," + cell + ")))";
    case xl::ConditionType::NotContainsText: return "ISERROR(SEARCH(" + text + "," + cell + "))";
    case xl::ConditionType::BeginsWith: return "LEFT(" + cell + ",LEN(" + text + "))=" + text;
    case xl::ConditionType::EndsWith: return "RIGHT(" + cell + ",LEN(" + text + "))=" + text;
    case xl::ConditionType::ContainsBlanks: return "LEN(TRIM(" + cell + "))=0";
    case xl::ConditionType::NotContainsBlanks: return "LEN(TRIM(" + cell + "))>0";
    // Any other rule type has no built formula, and Formula1 then raises error 1004.
    default: return std::nullopt;
  }
}

// The Borders collection of a rule's differential format. It holds the format's border, if any,
// and the book whose model EdgeValues reads colours from.
class ConditionBordersView final : public ExcelObject {
 public:
  ConditionBordersView(ExcelSession& session, std::shared_ptr<OpenBook> book,
                       std::optional<xl::Border> border)
      : ExcelObject(Table(), session), book_(std::move(book)), border_(std::move(border)) {}

  // A condition's borders have no diagonals.
  HRESULT Item(DispatchCall& call) {
    const auto index = call.Long(0);
    const xl::BorderEdge* edge = nullptr;
    // A missing or non-numeric index is rejected before any edge is chosen.
    if (!index) return DISP_E_BADINDEX;
    if (*index == xlLeft || *index == xlEdgeLeft) edge = border_ ? &border_->left : nullptr;
    else if (*index == xlTop || *index == xlEdgeTop) edge = border_ ? &border_->top : nullptr;
    else if (*index == xlBottom || *index == xlEdgeBottom) edge = border_ ? &border_->bottom : nullptr;
    else if (*index == xlRight || *index == xlEdgeRight) edge = border_ ? &border_->right : nullptr;
    else return DISP_E_BADINDEX;
    // An absent border, or an edge the format leaves unset, leaves the list empty. The returned
    // Border then shows its values as unset.
    std::vector<FormatValues> cells;
    if (edge && edge->given) cells.push_back(EdgeValues(*book_->model, *edge));
    ReturnObject(call, NewBorderView(Session(), cells));
    return S_OK;
  }

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Borders");
      constexpr WORD getOrCall = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
      t.Add(excel_dispid::kItem, "Item", getOrCall, Method(&ConditionBordersView::Item));
      t.Add(excel_dispid::kDefault, "_Default", getOrCall, Method(&ConditionBordersView::Item));
      return t;
    }();
    return table;
  }

  // Shares ownership of the book, so the model that Item reads stays valid for as long as this
  // view exists.
  std::shared_ptr<OpenBook> book_;
  // This is nullopt when the rule has no differential format, or when that format sets no border.
  std::optional<xl::Border> border_;
};

// Identifies a rule by its format's position in the sheet's conditionalFormats and its position
// within that format's rules. Views look the rule up anew through these two indexes on every call.
struct RuleAt {
  std::uint32_t format = 0;
  std::uint32_t rule = 0;
};

class FormatConditionView final : public ExcelObject {
 public:
  // The table is chosen once, at construction, from the rule's type and the version flag. A later
  // change to the rule's type does not change the members offered.
  FormatConditionView(ExcelSession& session, SheetPlace place, RuleAt at, bool modern)
      : ExcelObject(TableFor(TypeOf(RuleOf(place, at)), modern), session),
        place_(std::move(place)),
        at_(at),
        modern_(modern) {}

 private:
  // Static, because the constructor needs the rule in the base initialiser before place_ and at_
  // exist.
  static const xl::ConditionalRule& RuleOf(const SheetPlace& place, RuleAt at) {
    return place.Sheet().conditionalFormats[at.format].rules[at.rule];
  }

  static void AddShared(DispatchTable& t) {
    t.Add(excel_dispid::kType, "Type", DISPATCH_PROPERTYGET, Method(&FormatConditionView::Type));
    t.Add(excel_dispid::kAppliesTo, "AppliesTo", DISPATCH_PROPERTYGET, Method(&FormatConditionView::AppliesTo));
    t.Add(excel_dispid::kStopIfTrue, "StopIfTrue", DISPATCH_PROPERTYGET, Method(&FormatConditionView::StopIfTrue));
  }

  static DispatchTable FullTable(bool modern) {
    DispatchTable t("FormatCondition");
    constexpr WORD get = DISPATCH_PROPERTYGET;
    // Modern tables get Type, AppliesTo and StopIfTrue. Old ones get only Type. Both then get the
    // remaining members.
    if (modern) AddShared(t);
    else t.Add(excel_dispid::kType, "Type", get, Method(&FormatConditionView::Type));
    t.Add(excel_dispid::kOperator, "Operator", get, Method(&FormatConditionView::Operator));
    t.Add(excel_dispid::kFormula1, "Formula1", get, Method(&FormatConditionView::Formula1));
    t.Add(excel_dispid::kFormula2, "Formula2", get, Method(&FormatConditionView::Formula2));
    t.Add(excel_dispid::kInterior, "Interior", get, Method(&FormatConditionView::Interior));
    t.Add(excel_dispid::kBorders, "Borders", DISPATCH_METHOD | get, Method(&FormatConditionView::Borders));
    t.Add(excel_dispid::kFont, "Font", get, Method(&FormatConditionView::Font));
    return t;
  }

  // All tables are built once and reused. The limited tables are built in kLimited's order, so
  // limited[i] matches kLimited[i]. A limited type takes its limited table whatever the version
  // flag. In old sessions, RulesOf already drops those types.
  static const DispatchTable& TableFor(LONG type, bool modern) {
    static const DispatchTable full = FullTable(true);
    static const DispatchTable old = FullTable(false);
    static const std::vector<DispatchTable> limited = [] {
      std::vector<DispatchTable> tables;
      for (const LimitedClass& each : kLimited) {
        tables.emplace_back(each.name);
        AddShared(tables.back());
      }
      return tables;
    }();
    for (std::size_t i = 0; i < kLimited.size(); ++i)
      if (kLimited[i].type == type) return limited[i];
    return modern ? full : old;
  }

  const xl::ConditionalFormat& Format() const { return place_.Sheet().conditionalFormats[at_.format]; }
  const xl::ConditionalRule& Rule() const { return RuleOf(place_, at_); }
  const xl::DifferentialFormat* Dxf() const {
    const std::uint32_t index = Rule().differentialFormat;
    // kNoIndex means the rule has no differential format. Interior, Borders and Font then return
    // views with nothing set.
    return index == xl::kNoIndex ? nullptr : &place_.book->model->styles.differentialFormats[index];
  }

  HRESULT Type(DispatchCall& call) {
    call.Return(MakeVariantI4(TypeOf(Rule())));
    return S_OK;
  }

  HRESULT Operator(DispatchCall& call) {
    // Only CellIs rules carry an operator, and kOperators holds 0 where a CellIs operator has no
    // number. Both cases end in error 1004.
    const LONG op = Rule().type == xl::ConditionType::CellIs ? kOperators[static_cast<std::size_t>(Rule().op)] : 0;
    if (op == 0) RaiseExcelError("FormatCondition", "Operator", ExcelCallKind::Get);
    call.Return(MakeVariantI4(op));
    return S_OK;
  }

  // With "="; before Excel 12 moved from the rule's first cell to the active cell.
  std::string Shown(const std::string& formula) const {
    if (modern_) return "=" + formula;
    // For example, with the origin at row 2, column 2 and the active cell at row 5, column 4,
    // MoveFormula receives offsets of 3 rows and 2 columns. With no selection, row 1, column 1
    // stands for the active cell.
    const xl::CellRef origin = Format().ranges.front().first;
    const xl::Sheet& sheet = place_.Sheet();
    const xl::CellRef active = sheet.view.selections.empty() ? xl::CellRef{1, 1} : sheet.view.selections.front().activeCell;
    return xl::MoveFormula("=" + formula, std::int64_t{active.row} - origin.row,
                           std::int64_t{active.column} - origin.column);
  }

  HRESULT Formula1(DispatchCall& call) {
    const xl::ConditionalRule& rule = Rule();
    std::optional<std::string> formula;
    // A stored formula wins. Only text and blanks rules saved without one get a formula built for
    // the format's first cell.
    if (!rule.formulas.empty()) formula = rule.formulas.front();
    else formula = BuiltFormula(rule, Format().ranges.front().first);
    if (!formula) RaiseExcelError("FormatCondition", "Formula1", ExcelCallKind::Get);
    return ReturnText(call, Shown(*formula));
  }

  HRESULT Formula2(DispatchCall& call) {
    // A rule with fewer than two stored formulas raises error 1004. No formula is built for
    // Formula2.
    if (Rule().formulas.size() < 2) RaiseExcelError("FormatCondition", "Formula2", ExcelCallKind::Get);
    return ReturnText(call, Shown(Rule().formulas[1]));
  }

  HRESULT AppliesTo(DispatchCall& call) {
    // Returns every area of the format, not only those that meet the range the collection was
    // taken from.
    ReturnObject(call, NewRangeView(Session(), place_, Format().ranges));
    return S_OK;
  }

  HRESULT StopIfTrue(DispatchCall& call) { return ReturnBool(call, Rule().stopIfTrue); }

  HRESULT Interior(DispatchCall& call) {
    std::vector<InteriorValues> values;
    // Without a fill in the differential format, the list stays empty and the Interior reports all
    // values as unset.
    if (const xl::DifferentialFormat* dxf = Dxf(); dxf && dxf->fill)
      values.push_back(InteriorOf(*place_.book->model, *dxf->fill, true));
    ReturnObject(call, NewInteriorView(Session(), values));
    return S_OK;
  }

  HRESULT Borders(DispatchCall& call) {
    const xl::DifferentialFormat* dxf = Dxf();
    auto* borders = new ConditionBordersView(Session(), place_.book, dxf ? dxf->border : std::nullopt);
    // Without an argument, the collection itself is returned. With one, Borders(xlEdgeTop) answers
    // as Borders.Item would, and the temporary view is then released.
    if (!call.Has(0)) {
      ReturnObject(call, borders);
      return S_OK;
    }
    const HRESULT hr = borders->Item(call);
    borders->Release();
    return hr;
  }

  HRESULT Font(DispatchCall& call) {
    std::vector<FontValues> values;
    if (const xl::DifferentialFormat* dxf = Dxf(); dxf && dxf->font) {
      values.push_back(FontValuesOf(*place_.book->model, *dxf->font));
      // Marks only the fields that the differential format sets, so the others show as unset.
      values.back().given = dxf->font->fields;
    }
    ReturnObject(call, NewFontView(Session(), std::move(values)));
    return S_OK;
  }

  SheetPlace place_;
  RuleAt at_;
  // Chosen per collection from the session version and passed to each condition, so all conditions
  // of one collection agree.
  bool modern_;
};

// Its rule list is fixed when the collection is made. Count and Item answer from that snapshot.
class FormatConditionsView final : public ExcelObject {
 public:
  FormatConditionsView(ExcelSession& session, SheetPlace place, std::vector<RuleAt> rules,
                       bool modern)
      : ExcelObject(Table(), session), place_(std::move(place)), rules_(std::move(rules)), modern_(modern) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("FormatConditions");
      constexpr WORD getOrCall = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
      t.Add(excel_dispid::kCount, "Count", DISPATCH_PROPERTYGET, Method(&FormatConditionsView::Count));
      t.Add(excel_dispid::kItem, "Item", getOrCall, Method(&FormatConditionsView::Item));
      t.Add(excel_dispid::kDefault, "_Default", getOrCall, Method(&FormatConditionsView::Item));
      return t;
    }();
    return table;
  }

  HRESULT Count(DispatchCall& call) {
    call.Return(MakeVariantI4(static_cast<LONG>(rules_.size())));
    return S_OK;
  }

  HRESULT Item(DispatchCall& call) {
    const auto index = call.Long(0);
    // Items are numbered from 1. With three rules, Item(3) is rules_[2], while 0, negative
    // numbers, 4 or a missing index give DISP_E_BADINDEX.
    if (!index || *index < 1 || static_cast<std::size_t>(*index) > rules_.size()) return DISP_E_BADINDEX;
    ReturnObject(call, new FormatConditionView(Session(), place_, rules_[static_cast<std::size_t>(*index - 1)],
                                               modern_));
    return S_OK;
  }

  SheetPlace place_;
  std::vector<RuleAt> rules_;
  bool modern_;
};

const xl::ConditionIndex& IndexOf(const SheetPlace& place) {
  auto& indexes = place.book->conditionIndexes;
  // The vector is grown to the book's sheet count on first use, so any sheet index within the
  // model has a slot.
  if (indexes.size() <= place.sheet) indexes.resize(place.book->model->sheets.size());
  auto& index = indexes[place.sheet];
  // Built on first use from the sheet's formats and then reused for later calls on the same sheet.
  if (!index) index = std::make_shared<const xl::ConditionIndex>(place.Sheet().conditionalFormats);
  return *index;
}

// The rules whose areas meet the range, by priority (ties in file order).
std::vector<RuleAt> RulesOf(const RangeView& range, bool modern) {
  const auto& formats = range.Sheet().conditionalFormats;
  std::vector<std::uint32_t> meeting;
  for (const xl::CellRange& area : range.Areas()) {
    const auto found = IndexOf(range.Place()).Meeting(formats, area);
    // Several areas can meet the same format, so one format number may be collected more than
    // once.
    meeting.insert(meeting.end(), found.begin(), found.end());
  }
  std::sort(meeting.begin(), meeting.end());
  // Sorting and unique leave each format once. For example, areas A1:A2 and A5 that both meet
  // format 0 give a single 0.
  meeting.erase(std::unique(meeting.begin(), meeting.end()), meeting.end());
  std::vector<RuleAt> rules;
  for (std::uint32_t f : meeting)
    for (std::uint32_t r = 0; r < formats[f].rules.size(); ++r) {
      const LONG type = TypeOf(formats[f].rules[r]);
      // Old sessions keep only cell-value and expression rules. Modern ones keep every rule.
      if (modern || type == xlCellValue || type == xlExpression) rules.push_back({f, r});
    }
  // A stable sort, so rules of equal priority stay in format order and then rule order.
  std::stable_sort(rules.begin(), rules.end(), [&](RuleAt a, RuleAt b) {
    return formats[a.format].rules[a.rule].priority < formats[b.format].rules[b.rule].priority;
  });
  return rules;
}

HRESULT FormatConditions(DispatchObject& self, DispatchCall& call) {
  auto& range = static_cast<RangeView&>(self);
  // The version decides both which rules are listed and how their formulas are shown.
  const bool modern = MajorVersion(range.Session()) >= kFirstVersionWithRuleTypes;
  ReturnObject(call, new FormatConditionsView(range.Session(), range.Place(), RulesOf(range, modern), modern));
  return S_OK;
}

// Whether any rule of the book could give a cell a number format: most
// books have none, and their cells need no rule evaluated.
bool AnyNumberFormatRule(const xl::Workbook& book) {
  // Every differential format of the book is scanned, whether or not a rule refers to it.
  return std::any_of(book.styles.differentialFormats.begin(), book.styles.differentialFormats.end(),
                     [](const xl::DifferentialFormat& dxf) { return dxf.numberFormat.has_value(); });
}

std::string CodeOf(const xl::StoredNumberFormat& format) {
  // A stored code wins. Otherwise the built-in format of the id is used, and an unknown id falls
  // back to "General".
  if (!format.code.empty()) return format.code;
  return xl::BuiltInNumberFormat(static_cast<int>(format.id)).value_or("General");
}

}  // namespace

void AddRangeConditionMembers(DispatchTable& table) {
  // FormatConditions is offered on ranges as a property get only.
  table.Add(excel_dispid::kFormatConditions, "FormatConditions", DISPATCH_PROPERTYGET, FormatConditions);
}

std::optional<std::string> ConditionalNumberFormat(const SheetPlace& place, xl::CellRef cell) {
  const xl::Workbook& book = *place.book->model;
  const auto& formats = place.Sheet().conditionalFormats;
  // Returns at once when the sheet has no rules or the book has no number-format rules, so no rule
  // is evaluated.
  if (formats.empty() || !AnyNumberFormatRule(book)) return std::nullopt;
  std::vector<RuleAt> rules;
  for (std::uint32_t f : IndexOf(place).Meeting(formats, {cell, cell})) {
    // The index narrows the candidates, and this containment test keeps only formats with an area
    // that really holds the cell.
    const bool inside = std::any_of(formats[f].ranges.begin(), formats[f].ranges.end(),
                                    [&](const xl::CellRange& area) { return area.Contains(cell); });
    for (std::uint32_t r = 0; inside && r < formats[f].rules.size(); ++r) rules.push_back({f, r});
  }
  std::stable_sort(rules.begin(), rules.end(), [&](RuleAt a, RuleAt b) {
    return formats[a.format].rules[a.rule].priority < formats[b.format].rules[b.rule].priority;
  });
  for (RuleAt at : rules) {
    const xl::ConditionalRule& rule = formats[at.format].rules[at.rule];
    // A rule whose index falls outside the book's differential formats counts as having none.
    const xl::DifferentialFormat* dxf =
        rule.differentialFormat < book.styles.differentialFormats.size()
            ? &book.styles.differentialFormats[rule.differentialFormat] : nullptr;
    // A rule is evaluated only if it could give a format or stop the search. Others are skipped
    // untested.
    if (!(dxf && dxf->numberFormat) && !rule.stopIfTrue) continue;
    if (!xl::RuleHolds(book, place.sheet, formats[at.format], rule, cell)) continue;
    // The first rule by priority that holds and has a number format decides. If a stopIfTrue rule
    // with no format holds first, the result is nullopt, even when a later rule has a format.
    if (dxf && dxf->numberFormat) return CodeOf(*dxf->numberFormat);
    return std::nullopt;  // it stops the rules below
  }
  return std::nullopt;
}

}  // namespace plat
