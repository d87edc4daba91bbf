/*
 * Reads and sets a model's master and sub units and its UORs per master unit, converts distances
 * between units, and parses decimal text. Size reduces every unit to its length in its base,
 * numerator / denominator. Conversions multiply by one size and divide by another, and ValidUnit
 * guards those divisions. Model state comes from ModelOf, and the standard units come from a fixed
 * table.
 */
#include "platform/cad/units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/cad/design_model.h"

namespace {

constexpr const char* kNumberBlanks = " \t";
// Whitelist for mdlString_toValue: any other character, such as x, n or a comma, rejects the text
// before parsing.
constexpr const char* kNumberCharacters = "0123456789+-.eE \t";

struct StandardUnitEntry {
  int number;
  Int32 system;
  double numerator;
  double denominator;
  const char16_t* label;
};

// Each entry gives the unit's length in meters as a fraction: the inch is 254/10000 = 0.0254 m and
// the mile is 1609344/1000 = 1609.344 m.
constexpr StandardUnitEntry kStandardUnits[] = {
    {STANDARDUNIT_METERS, UNIT_SYSTEM_METRIC, 1, 1, u"m"},
    {STANDARDUNIT_MILLIMETERS, UNIT_SYSTEM_METRIC, 1, 1000, u"mm"},
    {STANDARDUNIT_CENTIMETERS, UNIT_SYSTEM_METRIC, 1, 100, u"cm"},
    {STANDARDUNIT_KILOMETERS, UNIT_SYSTEM_METRIC, 1000, 1, u"km"},
    {STANDARDUNIT_INCHES, UNIT_SYSTEM_ENGLISH, 254, 10000, u"\""},
    {STANDARDUNIT_FEET, UNIT_SYSTEM_ENGLISH, 3048, 10000, u"'"},
    {STANDARDUNIT_YARDS, UNIT_SYSTEM_ENGLISH, 9144, 10000, u"yd"},
    {STANDARDUNIT_MILES, UNIT_SYSTEM_ENGLISH, 1609344, 1000, u"mi"},
};

// Besides null and non-positive parts, this rejects a ratio that overflows, such as 1e300 /
// 1e-300, which would make every conversion infinite.
bool ValidUnit(const UnitDefinition* unit) {
  return unit && unit->numerator > 0 && unit->denominator > 0 &&
         std::isfinite(unit->numerator / unit->denominator);
}

double Size(const UnitDefinition& unit) { return unit.numerator / unit.denominator; }

}  // namespace

int mdlModelRef_getMasterUnit(DgnModelRefP model, UnitDefinition* unit) {
  if (!unit) return ERROR;
  *unit = plat::cad::detail::ModelOf(model).master;
  return SUCCESS;
}

int mdlModelRef_getSubUnit(DgnModelRefP model, UnitDefinition* unit) {
  if (!unit) return ERROR;
  *unit = plat::cad::detail::ModelOf(model).sub;
  return SUCCESS;
}

double mdlModelRef_getSubPerMaster(DgnModelRefP model) {
  const DgnModelRefStruct& m = plat::cad::detail::ModelOf(model);
  return Size(m.master) / Size(m.sub);
}

double mdlModelRef_getUorPerMaster(DgnModelRefP model) {
  return plat::cad::detail::ModelOf(model).uorPerMaster;
}

int mdlModelRef_setWorkingUnits(DgnModelRefP model, const UnitDefinition* master,
                                const UnitDefinition* sub, double uorPerMaster) {
  // The !(x > 0) form also rejects NaN, which a plain x <= 0 test would let through.
  if (!ValidUnit(master) || !ValidUnit(sub) || master->base != sub->base ||
      !(uorPerMaster > 0) || !std::isfinite(uorPerMaster))
    return ERROR;
  DgnModelRefStruct& m = plat::cad::detail::ModelOf(model);
  m.master = *master;
  m.sub = *sub;
  m.uorPerMaster = uorPerMaster;
  return SUCCESS;
}

int mdlUnits_getStandard(UnitDefinition* unit, int standardUnit) {
  if (!unit) return ERROR;
  for (const StandardUnitEntry& e : kStandardUnits) {
    if (e.number != standardUnit) continue;
    *unit = UnitDefinition{UNIT_BASE_METER, e.system, e.numerator, e.denominator, {}};
    std::u16string_view label(e.label);
    std::copy(label.begin(), label.end(), unit->label);
    return SUCCESS;
  }
  return ERROR;
}

int mdlUnits_convertDistance(double* out, double in, const UnitDefinition* from,
                             const UnitDefinition* to) {
  if (!out || !ValidUnit(from) || !ValidUnit(to) || from->base != to->base) return ERROR;
  *out = in * Size(*from) / Size(*to);
  return SUCCESS;
}

int mdlCnv_masterUnitsToUors(double* uors, double masterUnits, DgnModelRefP model) {
  if (!uors) return ERROR;
  *uors = masterUnits * plat::cad::detail::ModelOf(model).uorPerMaster;
  return SUCCESS;
}

int mdlCnv_uorsToMasterUnits(double* masterUnits, double uors, DgnModelRefP model) {
  if (!masterUnits) return ERROR;
  *masterUnits = uors / plat::cad::detail::ModelOf(model).uorPerMaster;
  return SUCCESS;
}

int mdlString_toValue(double* value, const char* text, DgnModelRefP) {
  if (!value || !text) return ERROR;
  std::string_view rest(text);
  // Skips leading blanks. For all-blank text, find_first_not_of gives npos, min caps it at the
  // size, and rest becomes empty, which from_chars then rejects.
  rest.remove_prefix(std::min(rest.find_first_not_of(kNumberBlanks), rest.size()));
  // Only decimal forms: no hexadecimal, infinity or NaN.
  if (rest.find_first_not_of(kNumberCharacters) != std::string_view::npos) return ERROR;
  // from_chars takes the minus only; one plus in front is the number's own.
  if (rest.size() > 1 && rest[0] == '+' && rest[1] != '-' && rest[1] != '+') rest.remove_prefix(1);
  // Always a decimal point: the user's locale does not change the design's numbers.
  double parsed = 0.0;
  // For "  +1.5e3 ", the plus is dropped, from_chars reads 1.5e3 = 1500, and end stops at the
  // trailing blank. A value too large, such as 1e400, comes back as result_out_of_range and is
  // rejected.
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), parsed);
  if (error != std::errc() || !std::isfinite(parsed)) return ERROR;
  const std::string_view after(end, static_cast<std::size_t>(rest.data() + rest.size() - end));
  // Only blanks may follow the number, so "1 2" fails even though every character passes the
  // whitelist.
  if (after.find_first_not_of(kNumberBlanks) != std::string_view::npos) return ERROR;
  *value = parsed;
  return SUCCESS;
}
