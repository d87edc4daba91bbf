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

constexpr char kFormatVersionText[] = "5.69";
// Option texts other than the lists are stored at most this long.
constexpr std::size_t kMaxOptionChars = 260;
constexpr char kSplitSeparator[] = ";";
constexpr int kSplitItems = 5;

enum class Form { kInt, kReal, kName, kList };

// One option key: its form and the setup field (and, for a name, its level id).
struct OptionKey {
  UInt16 key;
  Form form;
  std::int32_t GridoraSetup::*integer = nullptr;
  double GridoraSetup::*real = nullptr;
  std::string GridoraSetup::*text = nullptr;
  LevelID GridoraSetup::*level = nullptr;
};

constexpr OptionKey Int(UInt16 key, std::int32_t GridoraSetup::*m) { return {key, Form::kInt, m}; }
constexpr OptionKey Real(UInt16 key, double GridoraSetup::*m) { return {key, Form::kReal, nullptr, m}; }
constexpr OptionKey Name(UInt16 key, std::string GridoraSetup::*m, LevelID GridoraSetup::*id) {
  return {key, Form::kName, nullptr, nullptr, m, id};
}
constexpr OptionKey List(UInt16 key, std::string GridoraSetup::*m) {
  return {key, Form::kList, nullptr, nullptr, m};
}

using S = GridoraSetup;
// Keys 51 to 88 in the order they are written.
constexpr OptionKey kOptionKeys[] = {
    Real(51, &S::textWFactor),       Int(52, &S::cellScaleOpt),
    Int(53, &S::cellScaleIndex),     Real(54, &S::cellDrawingUnits),
    Real(55, &S::cellExcelPoints),   Int(56, &S::fontScaleOpt),
    Int(57, &S::fontScaleIndex),     Real(58, &S::fontDrawingUnits),
    Real(59, &S::fontExcelPoints),   Int(60, &S::lineClrOpt),
    Int(61, &S::textClrOpt),         Int(62, &S::thinColorIndex),
    Int(63, &S::thickColorIndex),    Int(64, &S::regularColorIndex),
    Int(65, &S::boldColorIndex),     Int(66, &S::useFontOpt),
    Int(67, &S::importObj),          Name(68, &S::borderLayer, &S::borderLevelId),
    Name(69, &S::textLayer, &S::textLevelId),
    Name(70, &S::autoShapeLayer, &S::autoShapeLevelId),
    Name(71, &S::patternLevel, &S::patternLevelId),
    Int(72, &S::borderThinWeight),   Int(73, &S::borderMediumWeight),
    Int(74, &S::borderThickWeight),  Int(75, &S::onlyPrintArea),
    Int(76, &S::borderOnOneLevel),   Name(77, &S::borderLayer, &S::borderLevelId),
    Name(78, &S::mediumBorderLevel, &S::mediumBorderLevelId),
    Name(79, &S::thickBorderLevel, &S::thickBorderLevelId),
    Int(80, &S::textOnOneLevel),     Name(81, &S::boldTextLevel, &S::boldTextLevelId),
    Name(82, &S::italicTextLevel, &S::italicTextLevelId),
    Int(83, &S::defaultTextWeight),  Int(84, &S::boldLineWeight),
    Int(85, &S::mediumColorIndex),   List(86, &S::fontSizes),
    List(87, &S::columnWidths),      List(88, &S::rowHeights),
};

// Reals in the C locale, as every stored number (registry_reals.h): a reader
// with a decimal comma must read the same table.
std::string OptionText(const OptionKey& option, const GridoraSetup& setup) {
  switch (option.form) {
    case Form::kInt: return std::to_string(setup.*option.integer);
    case Form::kReal: return CutToUnits(FormatRegistryReal(setup.*option.real), kMaxOptionChars);
    case Form::kName: return CutToUnits(setup.*option.text, kMaxOptionChars);
    case Form::kList: return setup.*option.text;
  }
  return {};
}

// "%d;%f;%f;%f;%f": the split flag and the two split corners.
std::string SplitText(const GridoraSetup& setup) {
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
      setup.*option.text = text;
      // An empty name keeps the level the options had.
      if (!text.empty()) CUtiFunc::GetOrCreateLevel(setup.*option.level, text);
      break;
  }
}

}  // namespace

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
  if (key == table_link_key::kSplit) {
    ApplySplit(text, *setup);
    return;
  }
  for (const OptionKey& option : kOptionKeys) {
    if (option.key == key) {
      ApplyOption(option, text, *setup);
      return;
    }
  }
}
