#pragma once
// Writer of tables into the active DGN model: the contents (fills, hatches,
// diagonals, texts), borders and shapes of a table appended to its
// "Cell_Gridora" cell, and the placement of that cell; and the stored forms of
// the table's link, options and font map on that cell. No data: every
// operation is a class function. All geometry is in master units under an
// identity current transformation; the options' scale applies at placement.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/element_descr.h"
#include "platform/cad/elements.h"

class CGridora;
namespace gridora::borders {
class BorderGrid;
}
class CGrdCell;
class CGrdLine;
class CDialog;
class GridoraSetup;
struct xlslinkinfo;
struct TablePropertiesRecord;

// Name of a table's cell element.
inline constexpr char kTableCellName[] = "Cell_Gridora";

// Keys of the table's string linkages (TableLinkLinkages).
namespace table_link_key {
inline constexpr UInt16 kRange = 2;
inline constexpr UInt16 kLastSaveTime = 3;
inline constexpr UInt16 kWorkbookPath = 4;
inline constexpr UInt16 kSheet = 5;
inline constexpr UInt16 kPictureKey = 10;
inline constexpr UInt16 kFontMapText = 20;
inline constexpr UInt16 kFontMapLength = 21;
inline constexpr UInt16 kFormatVersion = 50;
inline constexpr UInt16 kFirstOption = 50;
inline constexpr UInt16 kFontSizes = 86;
inline constexpr UInt16 kColumnWidths = 87;
inline constexpr UInt16 kRowHeights = 88;
inline constexpr UInt16 kSplit = 89;
}  // namespace table_link_key

// LinkPathType (main options section): how key 4 holds the workbook.
inline constexpr int kLinkPathFull = 0;
inline constexpr int kLinkPathRelative = 1;
inline constexpr int kLinkPathNameOnly = 2;

// Limits of the line lists of the text writer.
inline constexpr int kMaxTextLines = 512;      // lines a text splits into at line feeds
inline constexpr int kMaxBrokenLines = 1024;   // lines handed to the platform

// Number of outline points of a cell's rectangle (closed: the last is the first).
inline constexpr int kCellOutlinePoints = 5;

// The prompt shown when the table waits for a data point.
inline constexpr char kEnterTableOrigin[] = "Enter table origin";

// Kinds of a raster's extended information used by the picture tags.
inline constexpr Int32 kRasterKindTablePicture = 3;
inline constexpr Int32 kRasterKindReleased = 1;

class CZQUtiMStation {
 public:
  CZQUtiMStation() = default;
  virtual ~CZQUtiMStation() = default;

  // ---- the table ----
  // Lays the table out with its own options and appends all its elements to
  // the cell; with an origin places the cell there, adds it to the model and
  // frees it. 1 when written (even when the add to the model failed and was
  // reported), 0 when the table has no cells and no shapes. A cell not added
  // (no origin, or nothing to write) waits in PlacementDescriptor, replacing
  // any cell there; on an exception the half-written cell is freed. The
  // create command passes std::move(PlacementDescriptor).
  static int OutputTableToDgn(CGridora& table, MSElementDescrPtr cell, const DPoint3d* origin);
  static void LoadFontMap(CGridora& table);
  static int OutputTableTextAndBK(CGridora& table, MSElementDescr* cell);
  static int OutputBorders(CGridora& table, MSElementDescr* cell);
  // With a grid: the text pass moves what the borders need of each row into
  // it and frees the row's cells once its texts are drawn, and the borders
  // are drawn from it.
  static int OutputTableTextAndBK(CGridora& table, MSElementDescr* cell,
                                  gridora::borders::BorderGrid* borders);
  static int OutputBorders(CGridora& table, MSElementDescr* cell,
                           gridora::borders::BorderGrid* borders);
  static void OutputShapes(CGridora& table, MSElementDescr* cell);

  // ---- fills, hatches, diagonals ----
  // The outline of a cell's fill or hatch (five points); false when the cell
  // draws nothing (an inner cell of a merged area, a cell of no area).
  static bool GetCellRectangle(const CGrdCell& cell, DPoint3d points[kCellOutlinePoints]);
  static int DrawCellFill(const CGrdCell& cell, MSElementDescr* descr);
  static void DrawCellPattern(const CGrdCell& cell, MSElementDescr* descr);
  static void HatchLine(const CGrdCell& cell, const DPoint3d* points, int count, double spacing,
                        double angle, UInt32 color, LevelID level, MSElementDescr* descr);
  static void HatchHeavy(const CGrdCell& cell, const DPoint3d* points, int count, double spacing,
                         double angle, UInt32 color, LevelID level, MSElementDescr* descr);
  static void HatchCrossDotted(const CGrdCell& cell, const DPoint3d* points, int count,
                               double spacing, double angle, UInt32 color, LevelID level,
                               MSElementDescr* descr);
  static void HatchCross(const CGrdCell& cell, const DPoint3d* points, int count, double spacing,
                         double angle, UInt32 color, LevelID level, MSElementDescr* descr);
  // A new descriptor holding an unfilled shape through the points; null when
  // the shape cannot be made.
  static MSElementDescrPtr NewCellShapeDescriptor(const DPoint3d* points, int count);
  static void DrawDiagonalDown(const CGrdCell& cell, MSElementDescr* descr);
  static void DrawDiagonalUp(const CGrdCell& cell, MSElementDescr* descr);

  // ---- symbology ----
  static void SetLineSymbology(MSElement* element, const CGrdLine& segment);
  static LevelID GetBorderLevel(std::int32_t excelWeight);

  // ---- cell text ----
  // 1 when something was written; 0 when the cell has no text, is too small
  // for its margins and indent, or the text cannot be made.
  static int DrawGrdCellText(const CGrdCell& cell, MSElementDescr* descr);
  // The lines of the cell text: split at line feeds (at most kMaxTextLines;
  // the last keeps the rest), then, for a wrapped cell, broken to the width
  // available (at most kMaxBrokenLines). Returns the number of lines.
  static int BreakCellText(std::vector<std::u16string>& lines, const TextSizeParam& size,
                           const TextParamWide& params, const CGrdCell& cell, bool vertical);
  // The width of a text in the given size and parameters; 0 for an empty text.
  static double GetTextRange(std::u16string_view text, const TextSizeParam& size,
                             const TextParamWide& params);
  static void GetHorizontalTextOrigin(const TextSizeParam& size, TextParamWide& params,
                                      DPoint3d& origin, const CGrdCell& cell);
  static void GetVerticalTextOrigin(const TextSizeParam& size, TextParamWide& params,
                                    DPoint3d& origin, const CGrdCell& cell);
  // 1 when the table's font map gave the font, 0 when it was looked up by name.
  static int GetCellFontNumber(Int32& fontNumber, const CGrdCell& cell);
  static std::string FullBitstreamFontName(std::string_view shortName);
  static LevelID GetTextLevel(bool bold, bool italic);

  // ---- placement and pictures ----
  static void InitTemplateElement();
  // The active design file's folder with a trailing backslash.
  static std::string GetDgnFileFolder();
  // Releases and closes the rasters tagged with the key (or, for an empty
  // key, with the element ID in hexadecimal). 1.
  static int RemoveTablePictures(const std::string& key, ElementID elementId);
  // Transforms `element` by the options' rotation, a scale of (S, S, 1) and
  // the origin as translation.
  static void TransformBySetup(MSElement& element, const DPoint3d& origin);
  // The picture tag "%I64X_%X" of a table element and a running number.
  static std::string FormatPictureTag(ElementID elementId, std::uint32_t number);

  // ---- the stored link (table_link*.cpp, table_font_map.cpp, workbook_path.cpp) ----
  // Appends keys 2, 5, 3 and 4, then the options (with `saveOptions`) and
  // the font map (SaveFontMapToCell). 1 when stored; 0 without a link or
  // when the workbook path ends with a backslash.
  static int SaveXlsInfoToLinkage(MSElement* cell, const xlslinkinfo* link, bool saveOptions);
  // Appends keys 50 to 89 from the current options; 0 without either.
  static int SaveSetupToLinkage(MSElement* cell);
  // Appends keys 21 and 20 (the Base64 font map); 0 without an element or
  // options, or when UseFontOpt is not 0.
  static int WriteFontMapLinkage(MSElement* cell);
  // Reads the link from the linkages, applying the options with the flag.
  // 1 when the workbook path read is not empty.
  static int ReadXlsInfoFromLinkage(const MSElement* cell, xlslinkinfo* link, bool applyOptions);
  // Applies one option key's text to the current options.
  static void ApplySetupLinkage(UInt16 key, const std::string& text);
  // Keys 21 and 20 into the current options' font map (UseFontOpt 0 only).
  // 1, also when there is none; 0 after the "corrupted" box.
  static int ReadFontMapLinkage(const MSElement* cell);
  // The XAttributes when the cell has them, else the linkages.
  static int ReadTableLinkData(const MSElement* cell, xlslinkinfo* link, bool applyOptions);
  static void CopyStoredProperties(const TablePropertiesRecord& record, GridoraSetup& options);
  // XAttribute id 2 into the current options' font map.
  static int ReadTableFontMap(ElementRef element);
  static bool HasXAttribute(ElementRef element, XAttributeHandlerId handler, UInt32 xattrId);
  // The file a stored workbook path names: a drive path as it is; a name
  // beside the drawing or in a folder of MS_RFDIR; ".\", "..\" and "\" paths
  // from the drawing's folder or drive.
  static std::string ResolveWorkbookPath(const std::string& stored);
};
