#pragma once
// The two fixed-size records of the table transfer: one per cell
// (CellTransferRecord, 13,032 bytes) and one per drawing shape
// (ShapeTransferRecord, 4,672 bytes). Little-endian; the receiver tells them
// apart by the byte count that WM_COPYDATA delivers.
//
// The add-in writes the records with this codec and the CAD library reads them
// with the same code, so both ends always agree on the layout. Records are
// decoded into plain structures and encoded from them field by field.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/transfer_layout.h"

// One edge border of a cell (16 bytes in the record).
struct TransferBorder {
  std::int32_t lineStyle = 0;
  std::int32_t weight = 0;
  std::int32_t color = 0;    // RGB, 0x00BBGGRR
  std::uint8_t priority = 0; // 0 the cell's own format, 1 a conditional format
  bool operator==(const TransferBorder&) const = default;
};

// One diagonal of a cell (12 bytes in the record; no priority).
struct TransferDiagonal {
  std::int32_t lineStyle = 0;
  std::int32_t weight = 0;
  std::int32_t color = 0;
  bool operator==(const TransferDiagonal&) const = default;
};

// The content of one CellTransferRecord. Sizes in points; Excel enumeration
// values unchanged. Flags are bytes (0 or 1 from the add-in; carried as read).
struct CellTransferRecord {
  double left = 0;  // relative to the area
  double top = 0;
  double width = 0;
  double height = 0;
  double mergeWidth = 0;
  double mergeHeight = 0;
  double fontSize = 0;
  std::int32_t orientation = 0;
  std::int32_t indentLevel = 0;
  std::int32_t horizontalAlignment = 0;
  std::int32_t verticalAlignment = 0;
  std::int32_t interiorColor = 0;  // RGB
  std::int32_t interiorColorIndex = 0;
  std::int32_t interiorPattern = 0;
  std::int32_t patternColor = 0;  // RGB, 0 when none or automatic
  std::int32_t underline = 0;
  std::int32_t fontColor = 0;
  std::uint8_t wrapText = 0;
  std::uint8_t bold = 0;
  std::uint8_t italic = 0;
  std::uint8_t strikethrough = 0;
  TransferBorder leftBorder{}, topBorder{}, rightBorder{}, bottomBorder{};
  TransferDiagonal diagonalDown{}, diagonalUp{};
  std::string address{};  // absolute A1 form; empty: the receiver drops the cell
  std::string mergeAddress{};
  std::u16string text{};  // sent only when 1 to 4,095 units long
  std::string auxText2{};  // reserved text, empty from the add-in
  std::string comment{};  // sent only when 1 to 2,047 bytes long
  std::string runList{};  // dropped whole when it does not fit
  std::string fontName{};
  std::string areaAddress{};
  std::string sheetName{};
  bool operator==(const CellTransferRecord&) const = default;
};

// The content of one ShapeTransferRecord (Shape values are single precision,
// widened).
struct ShapeTransferRecord {
  double left = 0;  // relative to the area
  double top = 0;
  double width = 0;
  double height = 0;
  double negatedRotation = 0;  // the shape's Rotation with its sign turned
  double fontSize = 0;
  double lineWeight = 0;
  double lineTransparency = 0;
  double fillTransparency = 0;
  double adjustment1 = 0;
  double adjustment2 = 0;
  std::int32_t lineVisible = 0;
  std::int32_t lineColor = 0;
  std::int32_t lineDashStyle = 0;
  std::int32_t beginArrowheadStyle = 0;
  std::int32_t beginArrowheadLength = 0;
  std::int32_t beginArrowheadWidth = 0;
  std::int32_t endArrowheadStyle = 0;
  std::int32_t endArrowheadLength = 0;
  std::int32_t endArrowheadWidth = 0;
  std::int32_t fillColor = 0;
  std::int32_t fillVisible = 0;
  std::int32_t verticalFlip = 0;
  std::int32_t horizontalFlip = 0;
  std::int32_t type = 0;
  std::int32_t autoShapeType = 0;
  std::int32_t textHorizontalAlignment = 0;
  std::int32_t textVerticalAlignment = 0;
  std::int32_t fontUnderline = 0;
  std::int32_t fontColor = 0;
  std::int32_t connector = 0;
  std::int32_t connectorType = 0;
  std::uint8_t bold = 0;
  std::uint8_t italic = 0;
  std::string imagePath{};
  std::string fontName{};
  std::u16string text{};  // cut to 2,047 units
  bool operator==(const ShapeTransferRecord&) const = default;
};

using CellRecordBytes = std::array<std::uint8_t, cell_record::kSize>;
using ShapeRecordBytes = std::array<std::uint8_t, shape_record::kSize>;

// What a WM_COPYDATA record of `size` bytes is: decided by the size alone.
enum class TransferRecordKind { kNone, kCell, kShape };
TransferRecordKind RecordKindOfSize(std::size_t size);

// Writes a record: cleared to zeros, then every field within its width. Texts
// that do not fit follow the record's rules: the cell text, the comment and the
// run list are left empty; the other texts are cut to their width minus the
// terminator on a character boundary. Non-finite numbers are written as they are.
CellRecordBytes EncodeCellRecord(const CellTransferRecord& cell);
ShapeRecordBytes EncodeShapeRecord(const ShapeTransferRecord& shape);

// Writes cell record after cell record into one buffer, each giving the bytes
// EncodeCellRecord gives. Instead of clearing the whole record every time, a
// text field is cleared only as far as the record before wrote into it.
class CellRecordEncoder {
 public:
  // The fields of the cell record, the entries of the borders counting one each.
  static constexpr std::size_t kFieldCount = 39;

  // The record's bytes; valid until the next call.
  const CellRecordBytes& Encode(const CellTransferRecord& cell);

 private:
  CellRecordBytes bytes_{};
  // Per field, how many of its bytes the last record wrote.
  std::array<std::size_t, kFieldCount> written_{};
};

// Reads a record of exactly its size (anything else gives nullopt). Each text
// is read up to its first zero and never past its width minus the terminator,
// whether or not the terminator is there; the size field is not consulted.
std::optional<CellTransferRecord> DecodeCellRecord(const void* data, std::size_t size);
// The same into `cell`, every field of it, reusing the storage of its texts
// (a receiver decodes record after record into one). False, `cell`
// unchanged, for anything but a cell record.
bool DecodeCellRecord(const void* data, std::size_t size, CellTransferRecord& cell);
std::optional<ShapeTransferRecord> DecodeShapeRecord(const void* data, std::size_t size);
