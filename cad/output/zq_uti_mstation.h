#pragma once
// The DGN side of a table: writing it into the active model, and the stored
// forms of its link, options and font map on its "Cell_Gridora" cell. No
// data: every operation is a class function.
#include <string>

#include "platform/cad/elements.h"

struct xlslinkinfo;
struct TablePropertiesRecord;
class GridoraSetup;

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

class CZQUtiMStation {
 public:
  // ---- the stored link (table_link*.cpp, workbook_path.cpp) ----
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
