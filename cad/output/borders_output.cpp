// Border lines of a table, their symbology and levels, and the table's shapes.
#include <memory>

#include "cad/model/table/excel_enums.h"
#include "cad/model/table/gridora.h"
#include "cad/model/table/grd_line.h"
#include "cad/model/options/setup_fallback.h"
#include "cad/output/element_color.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/geometry.h"
#include "platform/cad/levels.h"

namespace {

// The colour index of a border of this Excel weight under LineClrOpt 2.
std::int32_t ColorIndexByWeight(std::int32_t excelWeight, const GridoraSetup& setup) {
  // Medium and thick each have their own index; any other weight takes the thin index.
  if (excelWeight == xlMedium) return setup.mediumColorIndex;
  if (excelWeight == xlThick) return setup.thickColorIndex;
  return setup.thinColorIndex;
}

}  // namespace

void CZQUtiMStation::SetLineSymbology(MSElement* element, const CGrdLine& segment) {
  const GridoraSetup& setup = CurrentSetupOrReset();
  // The weight-based index is passed along with the segment's own colour, and the setup's line
  // colour option decides between them.
  const UInt32 color = gridora::output::ElementColor(setup.lineClrOpt, segment.color,
                                                     ColorIndexByWeight(segment.weight, setup));
  const UInt32 weight = static_cast<UInt32>(segment.dgnWeight);
  const Int32 style = segment.dgnStyleNumber;
  // Colour, weight and style are set in one call; the weight and style come straight from the
  // segment's DGN values.
  mdlElement_setSymbology(element, &color, &weight, &style);
}

LevelID CZQUtiMStation::GetBorderLevel(std::int32_t excelWeight) {
  const GridoraSetup& setup = CurrentSetupOrReset();
  LevelID level = LEVEL_DEFAULT_LEVEL_ID;
  // The active level is the fallback whenever the chosen level name is empty.
  mdlParams_getActive(&level, ACTIVEPARAM_LEVEL);
  const std::string* name = &setup.borderLayer;
  LevelID id = setup.borderLevelId;
  // When borderOnOneLevel is set, every weight uses the border layer. Otherwise medium and thick
  // switch to their own name and id. For example, a thick border with thickBorderLevel empty goes
  // to the active level, not to the border layer.
  if (!setup.borderOnOneLevel && excelWeight == xlMedium) {
    name = &setup.mediumBorderLevel;
    id = setup.mediumBorderLevelId;
  } else if (!setup.borderOnOneLevel && excelWeight == xlThick) {
    name = &setup.thickBorderLevel;
    id = setup.thickBorderLevelId;
  }
  // Only the name decides between the two; the id itself is not checked.
  return name->empty() ? level : id;
}

void CZQUtiMStation::OutputShapes(CGridora& table, MSElementDescr* cell) {
  // Picture shapes are skipped here. All other shapes go into the cell first, and the shape texts
  // are drawn after them.
  for (const std::unique_ptr<CGrdShape>& shape : table.shapes)
    if (!shape->IsPictureShape()) shape->OutputToDgn(cell);
  for (const CGrdCell& text : table.shapeTexts) DrawGrdCellText(text, cell);
}
