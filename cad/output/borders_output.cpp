// Border lines of a table, their symbology and levels, and the table's shapes.
#include <memory>

#include "cad/model/table/excel_enums.h"
#include "cad/model/table/gridora.h"
#include "cad/model/table/grd_line.h"
#include "cad/model/util/nearest_color.h"
#include "cad/model/options/setup_fallback.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/geometry.h"
#include "platform/cad/levels.h"

namespace {

constexpr int kColorCount = 256;
// LineClrOpt values.
constexpr std::int32_t kColorFromExcel = 1;
constexpr std::int32_t kColorByWeight = 2;

UInt32 ColorByWeight(std::int32_t excelWeight, const GridoraSetup& setup) {
  std::int32_t index = setup.thinColorIndex;
  if (excelWeight == xlMedium) index = setup.mediumColorIndex;
  if (excelWeight == xlThick) index = setup.thickColorIndex;
  return index >= 0 && index < kColorCount ? static_cast<UInt32>(index) : COLOR_BYLEVEL;
}

}  // namespace

void CZQUtiMStation::SetLineSymbology(MSElement* element, const CGrdLine& segment) {
  const GridoraSetup& setup = CurrentSetupOrReset();
  UInt32 color = COLOR_BYLEVEL;
  if (setup.lineClrOpt == kColorFromExcel)
    color = static_cast<UInt32>(NearestColorIndex(static_cast<DWORD>(segment.color)));
  if (setup.lineClrOpt == kColorByWeight) color = ColorByWeight(segment.weight, setup);
  const UInt32 weight = static_cast<UInt32>(segment.dgnWeight);
  const Int32 style = segment.dgnStyleNumber;
  mdlElement_setSymbology(element, &color, &weight, &style);
}

LevelID CZQUtiMStation::GetBorderLevel(std::int32_t excelWeight) {
  const GridoraSetup& setup = CurrentSetupOrReset();
  LevelID level = LEVEL_DEFAULT_LEVEL_ID;
  mdlParams_getActive(&level, ACTIVEPARAM_LEVEL);
  const std::string* name = &setup.borderLayer;
  LevelID id = setup.borderLevelId;
  if (!setup.borderOnOneLevel && excelWeight == xlMedium) {
    name = &setup.mediumBorderLevel;
    id = setup.mediumBorderLevelId;
  } else if (!setup.borderOnOneLevel && excelWeight == xlThick) {
    name = &setup.thickBorderLevel;
    id = setup.thickBorderLevelId;
  }
  return name->empty() ? level : id;
}

void CZQUtiMStation::OutputShapes(CGridora& table, MSElementDescr* cell) {
  for (const std::unique_ptr<CGrdShape>& shape : table.shapes)
    if (!shape->IsPictureShape()) shape->OutputToDgn(cell);
  for (const CGrdCell& text : table.shapeTexts) DrawGrdCellText(text, cell);
}
