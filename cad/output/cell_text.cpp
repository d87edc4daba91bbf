// The text of one cell (or shape text) written into the table's cell element:
// font, size, colour, weight and level from the cell font and the options,
// placed by alignment and orientation, as a text, a text node of lines, or a
// text node of character runs.
#include <string>
#include <vector>

#include "cad/app/trace.h"
#include "cad/model/table/excel_enums.h"
#include "cad/model/table/grd_cell.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/options/options_registry.h"
#include "common/registry.h"
#include "common/registry_reals.h"
#include "cad/model/options/setup_fallback.h"
#include "cad/model/util/model_helpers.h"
#include "cad/model/util/uti_func.h"
#include "cad/output/element_color.h"
#include "cad/output/held_main_section.h"
#include "cad/output/text_run_node.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/fonts.h"
#include "platform/cad/levels.h"
#include "platform/cad/rotmatrix.h"
#include "platform/cad/text.h"
#include "platform/core/textconv.h"

namespace {

constexpr char kCellTextTraceName[] = "CZQUtiMStation::DrawGrdCellText";
constexpr double kUnderlineSpacingRatio = 0.2;
// Multi-line texts lose only blanks at their line ends; tabs and carriage
// returns stay.
constexpr char16_t kTrimmedBlank = u' ';

struct TextLook {
  UInt32 color = COLOR_BYLEVEL;
  UInt32 weight = WEIGHT_BYLEVEL;
  LevelID level = LEVEL_DEFAULT_LEVEL_ID;
};

UInt32 TextColor(const CGrdFont& font, const GridoraSetup& setup) {
  const Int32 index = font.bold ? setup.boldColorIndex : setup.regularColorIndex;
  return gridora::output::ElementColor(setup.textClrOpt, font.color, index);
}

UInt32 TextWeight(const CGrdFont& font, const GridoraSetup& setup) {
  const Int32 weight = font.bold ? setup.boldLineWeight : setup.defaultTextWeight;
  return weight == kWeightByLevel ? WEIGHT_BYLEVEL : static_cast<UInt32>(weight);
}

double RotationOf(std::int32_t orientation) {
  if (orientation == xlUpward) return gridora::kHalfPi;
  if (orientation == xlDownward) return -gridora::kHalfPi;
  return 0;
}

TextSizeParam TextSizeOf(const CGrdFont& font, const GridoraSetup& setup) {
  TextSizeParam size;
  size.mode = TXT_BY_TILE_SIZE;
  size.size.y = font.size;
  size.size.x = CUtiFunc::IsGreater(font.width, 0) ? font.width : font.size * setup.textWFactor;
  return size;
}

TextParamWide TextParamsOf(const CGrdCell& cell, double height) {
  TextParamWide params{};
  CZQUtiMStation::GetCellFontNumber(params.font, cell);
  params.lineSpacing = kLineSpacingRatio * height;
  const CGrdFont& font = cell.GetFont();
  if (font.bold) params.exFlags |= TEXT_EXFLAG_BOLD;
  if (font.italic) params.flags |= TEXT_FLAG_ITALIC;
  if (font.underline) {
    params.flags |= TEXT_FLAG_UNDERLINE;
    params.underlineSpacing = kUnderlineSpacingRatio * height;
  }
  return params;
}

// The first character of ShiftChar (blanks skipped) found in the text moves
// it by ShiftPoints; read from the registry on every call.
double TextShift(const CGrdCell& cell, double scaleFactor) {
  if (MainSectionInt("HasShiftChar", 0) == 0) return 0;
  SetOptionsRegistryRoot();
  const std::u16string shiftChars = plat::Utf8ToUtf16(CRegistry::GetString(kMainSection, "ShiftChar", ""));
  const std::string text = plat::Utf16ToUtf8(cell.GetBareText());
  for (char16_t unit : shiftChars) {
    if (unit == u' ') continue;
    if (text.find(plat::Utf16ToUtf8(std::u16string(1, unit))) != std::string::npos)
      return scaleFactor * ParseRegistryReal(CRegistry::GetString(kMainSection, "ShiftPoints", "0"));
  }
  return 0;
}

// Sets colour, weight and level on a written text or node and appends it;
// the cell owns it (or a copy of a lone text) then, else it is freed.
int AppendText(MSElementDescrPtr text, MSElementDescr* cell, const TextLook& look) {
  mdlElmdscr_setSymbology(text.get(), &look.color, &look.weight, nullptr);
  mdlElmdscr_setProperties(text.get(), &look.level);
  // A lone text goes in as its element, which the cell may keep compactly
  // (no one holds a pointer to it); a node keeps its descriptor and runs.
  if (text->components.empty()) return mdlElmdscr_appendElement(cell, &text->el) == SUCCESS ? 1 : 0;
  if (mdlElmdscr_appendDscr(cell, text.get()) != SUCCESS) return 0;
  text.release();
  return 1;
}

std::u16string TrimBlanks(std::u16string_view line) {
  const std::size_t first = line.find_first_not_of(kTrimmedBlank);
  if (first == std::u16string_view::npos) return {};
  return std::u16string(line.substr(first, line.find_last_not_of(kTrimmedBlank) - first + 1));
}

struct PlainText {
  const CGrdCell& cell;
  const TextSizeParam& size;
  const TextParamWide& params;
  const DPoint3d& origin;
  const RotMatrix& rotation;
  const TextLook& look;
};

// A lone text is given its look and appended as its element: no descriptor
// is made for it, and the cell may keep it compactly.
int WriteOneLine(const PlainText& text, MSElementDescr* cell) {
  MSElement element;
  if (mdlText_createWide(&element, nullptr, text.cell.GetText(), &text.origin, &text.rotation,
                         &text.size, &text.params, nullptr) != SUCCESS)
    return 0;
  mdlElement_setSymbology(&element, &text.look.color, &text.look.weight, nullptr);
  mdlElement_setProperties(&element, &text.look.level);
  return mdlElmdscr_appendElement(cell, &element) == SUCCESS ? 1 : 0;
}

int WriteLines(const PlainText& text, std::vector<std::u16string>& lines, MSElementDescr* cell) {
  // Only TrueType fonts show the byte order mark as nothing.
  if (!mdlFontMgr_isTrueTypeFont(static_cast<UInt32>(text.params.font)) && !lines[0].empty() &&
      lines[0][0] == kByteOrderMark)
    lines[0].erase(0, 1);
  std::vector<std::u16string> trimmed;
  for (const std::u16string& line : lines) trimmed.push_back(TrimBlanks(line));
  std::vector<const MSWChar*> pointers;
  for (const std::u16string& line : trimmed) pointers.push_back(line.c_str());
  MSElementDescr* node = nullptr;
  if (mdlTextNode_createWithStringsWide(&node, nullptr, pointers.data(),
                                        static_cast<int>(pointers.size()), &text.origin,
                                        &text.rotation, &text.size, &text.params,
                                        nullptr) != SUCCESS)
    return 0;
  return AppendText(MSElementDescrPtr(node), cell, text.look);
}

// Runs are written as one node when the text has no line feed and the node
// fits the cell; 1 when written.
int WriteRunNode(const PlainText& text, MSElementDescr* cell, double leftMargin) {
  double width = 0;
  MSElementDescrPtr node = gridora::output::BuildRunNode(text.cell, text.size, text.params,
                                                         text.origin, text.rotation, width);
  if (!node || !CUtiFunc::IsGreater(text.cell.GetMergeWidth() - leftMargin, width)) return 0;
  return AppendText(std::move(node), cell, text.look);
}

bool TooSmall(const CGrdCell& cell, const GridoraSetup& setup) {
  const double indent = cell.GetIndentLevel() * setup.indentStep;
  return CUtiFunc::IsGreater(setup.leftMargin + indent, cell.GetMergeWidth()) ||
         CUtiFunc::IsLess(cell.GetMergeHeight(), setup.topMargin);
}

}  // namespace

int CZQUtiMStation::DrawGrdCellText(const CGrdCell& cell, MSElementDescr* descr) {
  SetTracePoint(kCellTextTraceName, __LINE__);
  const GridoraSetup& setup = CurrentSetupOrReset();
  const CGrdFont& font = cell.GetFont();
  TextLook look;
  look.color = TextColor(font, setup);
  if (!cell.HasText()) return 0;
  RotMatrix rotation;
  mdlRMatrix_fromAngle(&rotation, RotationOf(cell.GetOrientation()));
  DPoint3d origin{cell.GetLeft(), -cell.GetTop(), 0};
  if (TooSmall(cell, setup)) return 0;

  SetTracePoint(kCellTextTraceName, __LINE__);
  const TextSizeParam size = TextSizeOf(font, setup);
  TextParamWide params = TextParamsOf(cell, size.size.y);
  const double shift = TextShift(cell, setup.GetScaleFactor());
  const bool vertical = cell.GetOrientation() != xlHorizontal;
  if (vertical) {
    origin.x += shift;
    GetVerticalTextOrigin(size, params, origin, cell);
  } else {
    origin.y -= shift;
    GetHorizontalTextOrigin(size, params, origin, cell);
  }
  look.weight = TextWeight(font, setup);
  look.level = GetTextLevel(font.bold != 0, font.italic != 0);

  SetTracePoint(kCellTextTraceName, __LINE__);
  const PlainText text{cell, size, params, origin, rotation, look};
  const bool hasLineFeed = cell.GetBareText().find(u'\n') != std::u16string_view::npos;
  if (!cell.GetRuns().IsEmpty() && !hasLineFeed && WriteRunNode(text, descr, setup.leftMargin)) return 1;

  SetTracePoint(kCellTextTraceName, __LINE__);
  std::vector<std::u16string> lines;
  const int count = BreakCellText(lines, size, params, cell, vertical);
  if (count == 0) return 0;
  return count == 1 ? WriteOneLine(text, descr) : WriteLines(text, lines, descr);
}

LevelID CZQUtiMStation::GetTextLevel(bool bold, bool italic) {
  const GridoraSetup& setup = CurrentSetupOrReset();
  LevelID level = LEVEL_DEFAULT_LEVEL_ID;
  mdlParams_getActive(&level, ACTIVEPARAM_LEVEL);
  if (setup.textOnOneLevel) {
    if (!setup.textLayer.empty()) level = setup.textLevelId;
    return level;
  }
  if (italic && !setup.italicTextLevel.empty()) level = setup.italicTextLevelId;
  if (bold && !setup.boldTextLevel.empty()) level = setup.boldTextLevelId;
  if (!bold && !italic && !setup.textLayer.empty()) level = setup.textLevelId;
  return level;
}
