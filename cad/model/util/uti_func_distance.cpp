/*
 * Turns a distance text into master units of the active model. DistanceTextToMasterUnits trims the
 * text and picks a form by the marks it holds: a ':' means master and sub units, a foot or inch
 * mark means feet and inches, and anything else is one value. Every number is read by the host's
 * value parser, and a part that cannot be read counts as 0.
 */
#include <string>

#include "cad/model/util/trimmed_text.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/design_file.h"
#include "platform/cad/units.h"

namespace {

constexpr const char* kBlanks = " \t";
constexpr char kSubUnitSeparator = ':';
constexpr char kFeetMark = '\'';
constexpr char kInchMark = '"';
constexpr double kInchesPerFoot = 12.0;

// 0.0 for an empty or unreadable text.
double ValueOf(const std::string& text) {
  if (text.empty()) return 0.0;
  double value = 0.0;
  if (mdlString_toValue(&value, text.c_str(), mdlModelRef_getActive()) != SUCCESS) return 0.0;
  return value;
}

double MasterAndSubUnits(const std::string& text, std::size_t colon) {
  const double master = ValueOf(text.substr(0, colon));
  const double sub = ValueOf(text.substr(colon + 1));
  const double subPerMaster = mdlModelRef_getSubPerMaster(mdlModelRef_getActive());
  // For example, "2:500" with 1000 sub units per master gives 2 + 500/1000 = 2.5. With a ratio
  // that is not positive, the sub part is dropped.
  return subPerMaster > 0.0 ? master + sub / subPerMaster : master;
}

double FeetToMasterUnits(double feet) {
  UnitDefinition footUnit, masterUnit;
  // Any failed unit lookup or conversion gives 0, not the unconverted feet.
  if (mdlUnits_getStandard(&footUnit, STANDARDUNIT_FEET) != SUCCESS ||
      mdlModelRef_getMasterUnit(mdlModelRef_getActive(), &masterUnit) != SUCCESS) {
    return 0.0;
  }
  double result = 0.0;
  if (mdlUnits_convertDistance(&result, feet, &footUnit, &masterUnit) != SUCCESS) return 0.0;
  return result;
}

double FeetAndInches(const std::string& text, std::size_t feetMark) {
  std::string feetText, inchText;
  if (feetMark != std::string::npos) {
    // For example, "1' 6\"" splits at the foot mark into "1" and " 6\"". Trimming blanks and the
    // marks leaves "1" and "6", so the total is 1 + 6/12 = 1.5 feet.
    feetText = TrimmedText(text.substr(0, feetMark), std::string(kBlanks) + kFeetMark);
    inchText = TrimmedText(text.substr(feetMark + 1), std::string(kBlanks) + kInchMark);
  } else {
    // With only an inch mark the whole text is inches, so "6\"" gives 0.5 feet.
    inchText = TrimmedText(text, std::string(kBlanks) + kInchMark);
  }
  return FeetToMasterUnits(ValueOf(feetText) + ValueOf(inchText) / kInchesPerFoot);
}

}  // namespace

double CUtiFunc::DistanceTextToMasterUnits(const std::string& text) {
  const std::string trimmed = TrimmedText(text);
  if (trimmed.empty()) return 0.0;
  const std::size_t colon = trimmed.find(kSubUnitSeparator);
  const std::size_t feetMark = trimmed.find(kFeetMark);
  const std::size_t inchMark = trimmed.find(kInchMark);
  // The colon is tested before the marks, so "1:2'" is read as master and sub units.
  if (colon != std::string::npos) return MasterAndSubUnits(trimmed, colon);
  if (feetMark == std::string::npos && inchMark == std::string::npos) return ValueOf(trimmed);
  return FeetAndInches(trimmed, feetMark);
}
