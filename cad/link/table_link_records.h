#pragma once
// The XAttribute forms of a table's link and options on its "Cell_Gridora"
// cell (handler 3900, 0): TableLinkRecord (id 0, 2,088 bytes) and
// TablePropertiesRecord (id 1, 24,752 bytes). Little-endian; texts are UTF-16,
// NUL-terminated within their fields, and held here as 8-bit (UTF-8) text.
// A decoder reads only a record of exactly its size, and every field within
// its bounds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/cad/elements.h"

inline constexpr UInt16 kTableXAttributeMajor = 3900;
inline constexpr UInt16 kTableXAttributeMinor = 0;
inline constexpr UInt32 kTableLinkXAttributeId = 0;
inline constexpr UInt32 kTablePropertiesXAttributeId = 1;
inline constexpr UInt32 kTableFontMapXAttributeId = 2;

namespace table_link_record {
inline constexpr std::size_t kSize = 2088;
inline constexpr std::size_t kTextUnits = 261;
inline constexpr std::size_t kWorkbookPath = 0;
inline constexpr std::size_t kSheetName = 522;
inline constexpr std::size_t kRange = 1044;
inline constexpr std::size_t kLastSaveTime = 1566;
}  // namespace table_link_record

namespace table_properties_record {
inline constexpr std::size_t kSize = 24752;
inline constexpr std::size_t kVersion = 0;
inline constexpr std::size_t kUseFontOpt = 4;
inline constexpr std::size_t kOnlyPrintArea = 5;
inline constexpr std::size_t kBorderOnOneLevel = 6;
inline constexpr std::size_t kTextOnOneLevel = 7;
inline constexpr std::size_t kCellExcelPoints = 8;
inline constexpr std::size_t kCellDrawingUnits = 16;
inline constexpr std::size_t kFontExcelPoints = 24;
inline constexpr std::size_t kFontDrawingUnits = 32;
inline constexpr std::size_t kTextWFactor = 40;
inline constexpr std::size_t kCellScaleIndex = 48;
inline constexpr std::size_t kFontScaleIndex = 52;
inline constexpr std::size_t kCellScaleOpt = 56;
inline constexpr std::size_t kFontScaleOpt = 60;
inline constexpr std::size_t kBorderThinWeight = 64;
inline constexpr std::size_t kBorderMediumWeight = 68;
inline constexpr std::size_t kBorderThickWeight = 72;
inline constexpr std::size_t kDefaultTextWeight = 76;
inline constexpr std::size_t kBoldLineWeight = 80;
inline constexpr std::size_t kThinColorIndex = 84;
inline constexpr std::size_t kMediumColorIndex = 88;
inline constexpr std::size_t kThickColorIndex = 92;
inline constexpr std::size_t kRegularColorIndex = 96;
inline constexpr std::size_t kBoldColorIndex = 100;
inline constexpr std::size_t kLineClrOpt = 104;
inline constexpr std::size_t kTextClrOpt = 108;
inline constexpr std::size_t kImportObj = 112;
// Eight int32 level ids: AutoShapeLayer, PatternLevel, BorderLayer,
// MediumBorderLevel, ThickBorderLevel, TextLayer, BoldTextLevel, ItalicTextLevel.
inline constexpr std::size_t kLevelIds = 116;
// Eight names of kLevelNameUnits each: BorderLayer, MediumBorderLevel,
// ThickBorderLevel, TextLayer, BoldTextLevel, ItalicTextLevel, AutoShapeLayer,
// PatternLevel (another order than the ids).
inline constexpr std::size_t kLevelNames = 148;
inline constexpr std::size_t kLevelNameUnits = 513;
inline constexpr std::size_t kLevelCount = 8;
inline constexpr std::size_t kFontSizes = 8356;
inline constexpr std::size_t kFontSizesUnits = 4097;
inline constexpr std::size_t kColumnWidths = 16550;
inline constexpr std::size_t kRowHeights = 20648;
inline constexpr std::size_t kListUnits = 2049;
inline constexpr std::size_t kReserved = 24746;
}  // namespace table_properties_record

struct TableLinkRecord {
  std::string workbookPath;
  std::string sheetName;
  std::string range;
  std::string lastSaveTime;  // formatted for the user's locale
  bool operator==(const TableLinkRecord&) const = default;
};

struct TablePropertiesRecord {
  std::int32_t version = 0;
  std::uint8_t useFontOpt = 0;
  std::uint8_t onlyPrintArea = 0;
  std::uint8_t borderOnOneLevel = 0;
  std::uint8_t textOnOneLevel = 0;
  double cellExcelPoints = 0, cellDrawingUnits = 0, fontExcelPoints = 0, fontDrawingUnits = 0;
  double textWFactor = 0;
  std::int32_t cellScaleIndex = 0, fontScaleIndex = 0, cellScaleOpt = 0, fontScaleOpt = 0;
  std::int32_t borderThinWeight = 0, borderMediumWeight = 0, borderThickWeight = 0;
  std::int32_t defaultTextWeight = 0, boldLineWeight = 0;
  std::int32_t thinColorIndex = 0, mediumColorIndex = 0, thickColorIndex = 0;
  std::int32_t regularColorIndex = 0, boldColorIndex = 0;
  std::int32_t lineClrOpt = 0, textClrOpt = 0, importObj = 0;
  std::array<std::int32_t, table_properties_record::kLevelCount> levelIds{};  // order of kLevelIds
  std::array<std::string, table_properties_record::kLevelCount> levelNames{};  // order of kLevelNames
  std::string fontSizes, columnWidths, rowHeights;
  bool operator==(const TablePropertiesRecord&) const = default;
};

// nullopt unless the bytes are exactly the record's size.
std::optional<TableLinkRecord> DecodeTableLinkRecord(std::span<const std::uint8_t> bytes);
std::optional<TablePropertiesRecord> DecodeTablePropertiesRecord(std::span<const std::uint8_t> bytes);

// Zero-filled records; texts longer than a field are cut to its width minus
// the terminator on a character boundary.
std::vector<std::uint8_t> EncodeTableLinkRecord(const TableLinkRecord& record);
std::vector<std::uint8_t> EncodeTablePropertiesRecord(const TablePropertiesRecord& record);
