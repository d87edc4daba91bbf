#pragma once
// The import options of one table on the CAD side, and the process-wide
// pointer to the setup in use. The routines that lay out and draw a table read
// their options through GetCurrentSetup().
#include <cstdint>
#include <optional>
#include <string>

#include "cad/model/fontmap/excel_font_map.h"
#include "platform/cad/mdl_types.h"

class CArchive;

// Reset values shared with the registry defaults.
inline constexpr std::int32_t kGridoraSetupVersion = 4;
inline constexpr double kDefaultFontHeightRatio = 0.69;
inline constexpr double kDefaultTextWFactor = 0.9;
inline constexpr double kDefaultTextMargin = 3.0;
inline constexpr double kDefaultIndentStep = 9.0;
inline constexpr std::int32_t kImportAllObjects = 255;

// ImportObj bits.
inline constexpr std::int32_t kImportBorders = 0x01;
inline constexpr std::int32_t kImportText = 0x02;
inline constexpr std::int32_t kImportPatterns = 0x04;
inline constexpr std::int32_t kImportShading = 0x08;
inline constexpr std::int32_t kImportAutoShapes = 0x10;
inline constexpr std::int32_t kImportPictures = 0x20;
inline constexpr std::int32_t kImportCharts = 0x40;

// LineClrOpt and TextClrOpt: colour by level, the DGN colour nearest to the
// Excel colour, or the options' colour indexes (ThinColorIndex and the others
// by border weight for lines, RegularColorIndex or BoldColorIndex by font
// style for texts).
inline constexpr std::int32_t kColorByLevel = 0;
inline constexpr std::int32_t kColorFromExcel = 1;
inline constexpr std::int32_t kColorFromIndexes = 2;

// CellScaleOpt and FontScaleOpt: autofit (cells to the font height, text to
// the cell), scale by the drawing units, or the listed sizes.
inline constexpr std::int32_t kAutofitSizes = 0;
inline constexpr std::int32_t kScaledSizes = 1;
inline constexpr std::int32_t kListedSizes = 2;

// UseFontOpt: DGN fonts through the table's font map, or the Excel font by name.
inline constexpr std::int32_t kMappedFonts = 0;
inline constexpr std::int32_t kExcelFontsByName = 1;

// DefaultTextWeight and BoldLineWeight (and the border weights): by level.
inline constexpr std::int32_t kWeightByLevel = -1;

// The lines of a cell text are this share of the text height apart.
inline constexpr double kLineSpacingRatio = 0.75;

class GridoraSetup {
 public:
  GridoraSetup();

  // Sets every field to its Reset value and empties the font map.
  void Reset();

  // Drawing units per Excel point for geometry; never zero, infinite or NaN.
  double GetScaleFactor() const;
  // Factor applied to Excel point sizes when a cell record is read.
  double GetFontScaleFactor() const;
  // Scales indent step and the two text margins by factor / GetScaleFactor().
  void ScaleTextMargins(double factor);

  // Storing writes nothing; loading would read the body of an options file of
  // the older CAD-side layout, which is not supported (logged, nothing read).
  void Serialize(CArchive& ar);
  // Checks an options file's header ("Gridora MS Options", version at most 4).
  // 0 when the file cannot be opened (file error box), is not an options file
  // ("Invalid options file.") or, as always now, its body cannot be read.
  int LoadOptionsFile(const std::string& path);

  std::int32_t version;
  std::int32_t editedTablePosition;  // file position of the edited table; -1 none
  DPoint3d scale;
  std::int32_t splitCornerCount;
  DPoint3d firstSplitCorner;
  DPoint3d secondSplitCorner;
  RotMatrix rotation;
  // The RotationDegree value LoadOptions turned into `rotation` (before the
  // view's angle was taken off) and the angle it gave, so that saving the
  // options writes back what was read instead of drifting by the view angle.
  std::optional<double> loadedRotationDegree;
  double loadedRotationAngle;
  double cellExcelPoints;
  double cellDrawingUnits;
  std::int32_t cellScaleIndex;
  double textWFactor;
  double fontExcelPoints;
  double fontDrawingUnits;
  std::int32_t fontScaleIndex;
  std::int32_t cellScaleOpt;
  std::int32_t fontScaleOpt;
  std::int32_t borderThinWeight, borderMediumWeight, borderThickWeight;
  std::int32_t defaultTextWeight, boldLineWeight;
  std::int32_t doubleLineGap;
  double fontHeightRatio;
  double leftMargin;
  double indentStep;
  double topMargin;
  std::int32_t thinColorIndex, mediumColorIndex, thickColorIndex;
  std::int32_t regularColorIndex, boldColorIndex;
  std::int32_t lineClrOpt, textClrOpt, useFontOpt;
  std::int32_t onlyPrintArea;
  std::int32_t borderOnOneLevel, textOnOneLevel;
  std::int32_t splitRowsToColumns;
  std::int32_t importObj;
  std::string borderLayer, mediumBorderLevel, thickBorderLevel, textLayer, boldTextLevel,
      italicTextLevel, autoShapeLayer, patternLevel;
  // Level ids resolved from the names, in this order (not the order of the names).
  LevelID autoShapeLevelId, patternLevelId, borderLevelId, mediumBorderLevelId,
      thickBorderLevelId, textLevelId, boldTextLevelId, italicTextLevelId;
  std::string pictureKey;
  std::string fontSizes, columnWidths, rowHeights;
  ExcelFontMapArray fontMap;
};

void SetCurrentSetup(GridoraSetup* setup);
GridoraSetup* GetCurrentSetup();

// Makes a setup current for the life of the scope and the one current before
// it current again on every way out, exceptions too: a table is laid out and
// drawn with its own options while other tables are alive.
class CurrentSetupScope {
 public:
  explicit CurrentSetupScope(GridoraSetup& setup) : previous_(GetCurrentSetup()) {
    SetCurrentSetup(&setup);
  }
  ~CurrentSetupScope() { SetCurrentSetup(previous_); }
  CurrentSetupScope(const CurrentSetupScope&) = delete;
  CurrentSetupScope& operator=(const CurrentSetupScope&) = delete;

 private:
  GridoraSetup* previous_;
};
