/*
 * Converts the table link record and the table properties record between fixed-size little-endian
 * byte layouts and their structs, using offsets and unit counts from the table_link_record and
 * table_properties_record namespaces. Decoders reject any byte count other than the layout's size
 * and read each text up to its first zero unit. Encoders start from a zero-filled buffer of that
 * size and cut each text one unit short of its field, so a terminator always remains. The property
 * scalars are driven by offset/member tables, and encode and decode walk the same tables.
 */
#include "cad/link/table_link_records.h"

#include "platform/core/byte_order.h"
#include "platform/core/textconv.h"

namespace {

using namespace plat::le;
using PropertiesRecord = TablePropertiesRecord;

// Up to the first zero unit, never past the field's last unit but one.
std::string GetText(ConstBytes in, std::size_t offset, std::size_t units) {
  return plat::Utf16ToUtf8(GetText16(in, offset, units));
}

void PutText(Bytes out, std::size_t offset, std::size_t units, const std::string& text) {
  const std::u16string wide = plat::Utf8ToUtf16(text);
  // Utf16PrefixLength keeps the cut from splitting a surrogate pair; a field of 261 units takes at
  // most 260.
  PutText16(out, offset, units, std::u16string_view(wide).substr(0, plat::Utf16PrefixLength(wide, units - 1)));
}

// The int32 and double fields of the properties record, as one table.
struct IntField {
  // Offsets are byte offsets into the record; the member pointer names the struct field stored
  // there.
  std::size_t offset;
  std::int32_t PropertiesRecord::*member;
};
struct RealField {
  std::size_t offset;
  double PropertiesRecord::*member;
};
struct FlagField {
  std::size_t offset;
  std::uint8_t PropertiesRecord::*member;
};

namespace p = table_properties_record;

// Each entry is read by GetInt32 and written by PutInt32 at its offset, so adding a field here
// covers both directions.
constexpr IntField kIntFields[] = {
    {p::kVersion, &PropertiesRecord::version},
    {p::kCellScaleIndex, &PropertiesRecord::cellScaleIndex},
    {p::kFontScaleIndex, &PropertiesRecord::fontScaleIndex},
    {p::kCellScaleOpt, &PropertiesRecord::cellScaleOpt},
    {p::kFontScaleOpt, &PropertiesRecord::fontScaleOpt},
    {p::kBorderThinWeight, &PropertiesRecord::borderThinWeight},
    {p::kBorderMediumWeight, &PropertiesRecord::borderMediumWeight},
    {p::kBorderThickWeight, &PropertiesRecord::borderThickWeight},
    {p::kDefaultTextWeight, &PropertiesRecord::defaultTextWeight},
    {p::kBoldLineWeight, &PropertiesRecord::boldLineWeight},
    {p::kThinColorIndex, &PropertiesRecord::thinColorIndex},
    {p::kMediumColorIndex, &PropertiesRecord::mediumColorIndex},
    {p::kThickColorIndex, &PropertiesRecord::thickColorIndex},
    {p::kRegularColorIndex, &PropertiesRecord::regularColorIndex},
    {p::kBoldColorIndex, &PropertiesRecord::boldColorIndex},
    {p::kLineClrOpt, &PropertiesRecord::lineClrOpt},
    {p::kTextClrOpt, &PropertiesRecord::textClrOpt},
    {p::kImportObj, &PropertiesRecord::importObj},
};

constexpr RealField kRealFields[] = {
    {p::kCellExcelPoints, &PropertiesRecord::cellExcelPoints},
    {p::kCellDrawingUnits, &PropertiesRecord::cellDrawingUnits},
    {p::kFontExcelPoints, &PropertiesRecord::fontExcelPoints},
    {p::kFontDrawingUnits, &PropertiesRecord::fontDrawingUnits},
    {p::kTextWFactor, &PropertiesRecord::textWFactor},
};

// Flags are single raw bytes, stored and read without being normalised to 0 or 1.
constexpr FlagField kFlagFields[] = {
    {p::kUseFontOpt, &PropertiesRecord::useFontOpt},
    {p::kOnlyPrintArea, &PropertiesRecord::onlyPrintArea},
    {p::kBorderOnOneLevel, &PropertiesRecord::borderOnOneLevel},
    {p::kTextOnOneLevel, &PropertiesRecord::textOnOneLevel},
};

struct ListField {
  std::size_t offset;
  std::size_t units;
  std::string PropertiesRecord::*member;
};

// The font size list has its own unit count; columns and rows share kListUnits.
constexpr ListField kListFields[] = {
    {p::kFontSizes, p::kFontSizesUnits, &PropertiesRecord::fontSizes},
    {p::kColumnWidths, p::kListUnits, &PropertiesRecord::columnWidths},
    {p::kRowHeights, p::kListUnits, &PropertiesRecord::rowHeights},
};

// Level ids lie as a contiguous int32 array; the names follow as a contiguous array of
// kLevelNameUnits-unit UTF-16 fields.
std::size_t LevelIdOffset(std::size_t index) { return p::kLevelIds + index * sizeof(std::int32_t); }
std::size_t LevelNameOffset(std::size_t index) { return p::kLevelNames + index * p::kLevelNameUnits * kUtf16UnitBytes; }

}  // namespace

std::optional<TableLinkRecord> DecodeTableLinkRecord(ConstBytes bytes) {
  namespace l = table_link_record;
  // A wrong size yields nullopt, which RewriteLinkRecord reports as corrupted.
  if (bytes.size() != l::kSize) return std::nullopt;
  TableLinkRecord record;
  record.workbookPath = GetText(bytes, l::kWorkbookPath, l::kTextUnits);
  record.sheetName = GetText(bytes, l::kSheetName, l::kTextUnits);
  record.range = GetText(bytes, l::kRange, l::kTextUnits);
  record.lastSaveTime = GetText(bytes, l::kLastSaveTime, l::kTextUnits);
  return record;
}

std::vector<std::uint8_t> EncodeTableLinkRecord(const TableLinkRecord& record) {
  namespace l = table_link_record;
  // The zero fill leaves every unused unit and gap zero, which also terminates short texts.
  std::vector<std::uint8_t> bytes(l::kSize, 0);
  PutText(bytes, l::kWorkbookPath, l::kTextUnits, record.workbookPath);
  PutText(bytes, l::kSheetName, l::kTextUnits, record.sheetName);
  PutText(bytes, l::kRange, l::kTextUnits, record.range);
  PutText(bytes, l::kLastSaveTime, l::kTextUnits, record.lastSaveTime);
  return bytes;
}

std::optional<TablePropertiesRecord> DecodeTablePropertiesRecord(ConstBytes bytes) {
  // As for the link record, only the exact layout size is accepted.
  if (bytes.size() != p::kSize) return std::nullopt;
  TablePropertiesRecord record;
  for (const auto& field : kIntFields) record.*field.member = GetInt32(bytes, field.offset);
  for (const auto& field : kRealFields) record.*field.member = GetDouble(bytes, field.offset);
  for (const auto& field : kFlagFields) record.*field.member = bytes[field.offset];
  // Each level index pairs an id with a name in matching slots of both arrays.
  for (std::size_t i = 0; i < p::kLevelCount; ++i) {
    record.levelIds[i] = GetInt32(bytes, LevelIdOffset(i));
    record.levelNames[i] = GetText(bytes, LevelNameOffset(i), p::kLevelNameUnits);
  }
  for (const auto& field : kListFields) record.*field.member = GetText(bytes, field.offset, field.units);
  return record;
}

std::vector<std::uint8_t> EncodeTablePropertiesRecord(const TablePropertiesRecord& record) {
  // Fields absent from the tables below stay zero in the output.
  std::vector<std::uint8_t> bytes(p::kSize, 0);
  for (const auto& field : kIntFields) PutInt32(bytes, field.offset, record.*field.member);
  for (const auto& field : kRealFields) PutDouble(bytes, field.offset, record.*field.member);
  for (const auto& field : kFlagFields) bytes[field.offset] = record.*field.member;
  for (std::size_t i = 0; i < p::kLevelCount; ++i) {
    PutInt32(bytes, LevelIdOffset(i), record.levelIds[i]);
    PutText(bytes, LevelNameOffset(i), p::kLevelNameUnits, record.levelNames[i]);
  }
  for (const auto& field : kListFields) PutText(bytes, field.offset, field.units, record.*field.member);
  return bytes;
}
