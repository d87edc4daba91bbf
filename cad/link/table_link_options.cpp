// The import options of a table on its cell: keys 50 to 89.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "cad/model/options/gridora_setup.h"
#include "common/registry_reals.h"
#include "common/tokenizer.h"
#include "cad/model/util/uti_func.h"
#include "cad/link/linkage_text.h"
#include "cad/output/zq_uti_mstation.h"

namespace {

// Written under key 50 ahead of the options; ApplySetupLinkage does not act on it, as key 50 is
// neither the split key nor in kOptionKeys.
constexpr char kFormatVersionText[] = "5.69";
// Option texts other than the lists are stored at most this long.
constexpr std::size_t kMaxOptionChars = 260;
// The split text has five items: the flag, then first corner x and y, then second corner x and y.
constexpr char kSplitSeparator[] = ";";
constexpr int kSplitItems = 5;

// The form decides which member pointer of an OptionKey is set and used.
enum class Form { kInt, kReal, kName, kList };

// One option key: its form and the setup field (and, for a name, its level id).
struct OptionKey {
  UInt16 key;
  Form form;
  // Only the pointer of the key's form is set (a name also sets level); the rest stay null.
  std::int32_t GridoraSetup::*integer = nullptr;
  double GridoraSetup::*real = nullptr;
  std::string GridoraSetup::*text = nullptr;
  LevelID GridoraSetup::*level = nullptr;
};

constexpr OptionKey Int(UInt16 key, std::int32_t GridoraSetup::*m) { return {key, Form::kInt, m}; }
constexpr OptionKey Real(UInt16 key, double GridoraSetup::*m) { return {key, Form::kReal, nullptr, m}; }
// A name carries both the text field and the level id that ApplyOption updates from it.
constexpr OptionKey Name(UInt16 key, std::string GridoraSetup::*m, LevelID GridoraSetup::*id) {
  return {key, Form::kName, nullptr, nullptr, m, id};
}
constexpr OptionKey List(UInt16 key, std::string GridoraSetup::*m) {
  return {key, Form::kList, nullptr, nullptr, m};
}

using Setup = GridoraSetup;
// Keys 51 to 88 in the order they are written.
constexpr OptionKey kOptionKeys[] = {
    Real(51, &Setup::textWFactor),       Int(52, &Setup::cellScaleOpt),
    Int(53, &Setup::cellScaleIndex),     Real(54, &Setup::cellDrawingUnits),
    Real(55, &Setup::cellExcelPoints),   Int(56, &Setup::fontScaleOpt),
    Int(57, &Setup::fontScaleIndex),     Real(58, &Setup::fontDrawingUnits),
    Real(59, &Setup::fontExcelPoints),   Int(60, &Setup::lineClrOpt),
    Int(61, &Setup::textClrOpt),         Int(62, &Setup::thinColorIndex),
    Int(63, &Setup::thickColorIndex),    Int(64, &Setup::regularColorIndex),
    Int(65, &Setup::boldColorIndex),     Int(66, &Setup::useFontOpt),
    Int(67, &Setup::importObj),          Name(68, &Setup::borderLayer, &Setup::borderLevelId),
    Name(69, &Setup::textLayer, &Setup::textLevelId),
    Name(70, &Setup::autoShapeLayer, &Setup::autoShapeLevelId),
    Name(71, &Setup::patternLevel, &Setup::patternLevelId),
    Int(72, &Setup::borderThinWeight),   Int(73, &Setup::borderMediumWeight),
    Int(74, &Setup::borderThickWeight),  Int(75, &Setup::onlyPrintArea),
    Int(76, &Setup::borderOnOneLevel),   Name(77, &Setup::borderLayer, &Setup::borderLevelId),
    Name(78, &Setup::mediumBorderLevel, &Setup::mediumBorderLevelId),
    Name(79, &Setup::thickBorderLevel, &Setup::thickBorderLevelId),
    Int(80, &Setup::textOnOneLevel),     Name(81, &Setup::boldTextLevel, &Setup::boldTextLevelId),
    Name(82, &Setup::italicTextLevel, &Setup::italicTextLevelId),
    Int(83, &Setup::defaultTextWeight),  Int(84, &Setup::boldLineWeight),
    Int(85, &Setup::mediumColorIndex),   List(86, &Setup::fontSizes),
    List(87, &Setup::columnWidths),      List(88, &Setup::rowHeights),
};

// Reals in the C locale, as every stored number (registry_reals.h): a reader
// with a decimal comma must read the same table.
std::string OptionText(const OptionKey& option, const GridoraSetup& setup) {
  // Ints as plain decimal; reals and names are cut to kMaxOptionChars units. Lists are kept whole,
  // matching the whole read the link reader makes for the list keys.
  switch (option.form) {
    case Form::kInt: return std::to_string(setup.*option.integer);
    case Form::kReal: return CutToUnits(FormatRegistryReal(setup.*option.real), kMaxOptionChars);
    case Form::kName: return CutToUnits(setup.*option.text, kMaxOptionChars);
    case Form::kList: return setup.*option.text;
  }
  // Reached only for a value outside the enum; it yields an empty text.
  return {};
}

// "%d;%f;%f;%f;%f": the split flag and the two split corners.
std::string SplitText(const GridoraSetup& setup) {
  // For flag 1 the text is "1;" then the four formatted corners joined by ";".
  std::string text = std::to_string(setup.splitRowsToColumns);
  for (const double value : {setup.firstSplitCorner.x, setup.firstSplitCorner.y,
                             setup.secondSplitCorner.x, setup.secondSplitCorner.y}) {
    text += kSplitSeparator;
    text += FormatFixedReal(value);
  }
  return text;
}

// The decimal integer parse of the class library: leading digits, else 0.
std::int32_t ParseInt(const std::string& text) {
  // strtol takes the leading digits: "12px" gives 12, "px" gives 0. Values outside the int32 range
  // are clamped where long is wider.
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<std::int32_t>(value);
}

void ApplySplit(const std::string& text, GridoraSetup& setup) {
  CTokenizer tokens(text, kSplitSeparator);
  double* corners[] = {&setup.firstSplitCorner.x, &setup.firstSplitCorner.y,
                       &setup.secondSplitCorner.x, &setup.secondSplitCorner.y};
  std::string item;
  // At most five items are read; items that are missing leave their fields unchanged, and items
  // past the fifth are ignored.
  for (int i = 0; i < kSplitItems && tokens.Next(item); ++i) {
    if (i == 0) {
      setup.splitRowsToColumns = ParseInt(item);
    } else {
      *corners[i - 1] = ParseRegistryReal(item);
    }
  }
}

void ApplyOption(const OptionKey& option, const std::string& text, GridoraSetup& setup) {
  switch (option.form) {
    case Form::kInt: setup.*option.integer = ParseInt(text); break;
    case Form::kReal: setup.*option.real = ParseRegistryReal(text); break;
    case Form::kList: setup.*option.text = text; break;
    case Form::kName:
      // The text is stored even when empty, but the level id changes only for a non-empty name.
      setup.*option.text = text;
      // An empty name keeps the level the options had.
      if (!text.empty()) CUtiFunc::GetOrCreateLevel(setup.*option.level, text);
      break;
  }
}

}  // namespace

// Returns 0 without a cell or setup. Otherwise it returns 1 whatever each append reports. Key 50
// is written first, then kOptionKeys in order, and the split last.
int CZQUtiMStation::SaveSetupToLinkage(MSElement* cell) {
  const GridoraSetup* setup = GetCurrentSetup();
  if (!cell || !setup) return 0;
  AppendTextLinkage(cell, table_link_key::kFormatVersion, kFormatVersionText);
  for (const OptionKey& option : kOptionKeys) AppendTextLinkage(cell, option.key, OptionText(option, *setup));
  AppendTextLinkage(cell, table_link_key::kSplit, SplitText(*setup));
  return 1;
}

void CZQUtiMStation::ApplySetupLinkage(UInt16 key, const std::string& text) {
  GridoraSetup* setup = GetCurrentSetup();
  if (!setup) return;
  // The split key is handled apart because its text holds five values, not one.
  if (key == table_link_key::kSplit) {
    ApplySplit(text, *setup);
    return;
  }
  // Keys 68 and 77 name the same setup fields: on reading, whichever comes later in the cell
  // decides them. Keys not in the table are ignored.
  for (const OptionKey& option : kOptionKeys) {
    if (option.key == key) {
      ApplyOption(option, text, *setup);
      return;
    }
  }
}
