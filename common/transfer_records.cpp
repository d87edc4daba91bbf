#include "common/transfer_records.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "platform/core/byte_order.h"
#include "platform/core/textconv.h"

namespace {

using namespace plat::le;

// --- texts ------------------------------------------------------------------

// Writes 8-bit text into a field of `width` bytes; the rest stays zero. The
// caller has made sure that the text leaves room for the terminator.
void PutText8(Bytes out, std::size_t offset, std::size_t width, std::string_view text) {
  const std::size_t count = std::min(text.size(), width - 1);
  for (std::size_t i = 0; i < count; ++i) out[offset + i] = static_cast<std::uint8_t>(text[i]);
}

// The longest start of the text that fits the field without splitting a character.
std::string_view CutText8(std::string_view text, std::size_t width) {
  return text.substr(0, plat::Utf8PrefixLength(text, width - 1));
}

std::u16string_view CutText16(std::u16string_view text, std::size_t units) {
  return text.substr(0, plat::Utf16PrefixLength(text, units - 1));
}

// The whole text when it fits the field, else nothing.
std::string_view WholeText8(std::string_view text, std::size_t width) {
  return text.size() < width ? text : std::string_view{};
}

std::u16string_view WholeText16(std::u16string_view text, std::size_t units) {
  return text.size() < units ? text : std::u16string_view{};
}

// Reads up to the first zero, never past the field's last position but one:
// that position always holds the terminator, whether the sender wrote it or not.
std::string GetText8(ConstBytes in, std::size_t offset, std::size_t width) {
  std::string text;
  for (std::size_t i = 0; i + 1 < width && in[offset + i] != 0; ++i) text += static_cast<char>(in[offset + i]);
  return text;
}

// --- borders ----------------------------------------------------------------

void PutBorder(Bytes out, std::size_t offset, const TransferBorder& border) {
  PutInt32(out, offset + border_entry::kLineStyle, border.lineStyle);
  PutInt32(out, offset + border_entry::kWeight, border.weight);
  PutInt32(out, offset + border_entry::kColor, border.color);
  out[offset + border_entry::kPriority] = border.priority;
}

TransferBorder GetBorder(ConstBytes in, std::size_t offset) {
  TransferBorder border;
  border.lineStyle = GetInt32(in, offset + border_entry::kLineStyle);
  border.weight = GetInt32(in, offset + border_entry::kWeight);
  border.color = GetInt32(in, offset + border_entry::kColor);
  border.priority = in[offset + border_entry::kPriority];
  return border;
}

void PutDiagonal(Bytes out, std::size_t offset, const TransferDiagonal& diagonal) {
  PutInt32(out, offset + diagonal_entry::kLineStyle, diagonal.lineStyle);
  PutInt32(out, offset + diagonal_entry::kWeight, diagonal.weight);
  PutInt32(out, offset + diagonal_entry::kColor, diagonal.color);
}

TransferDiagonal GetDiagonal(ConstBytes in, std::size_t offset) {
  TransferDiagonal diagonal;
  diagonal.lineStyle = GetInt32(in, offset + diagonal_entry::kLineStyle);
  diagonal.weight = GetInt32(in, offset + diagonal_entry::kWeight);
  diagonal.color = GetInt32(in, offset + diagonal_entry::kColor);
  return diagonal;
}

// --- cell record ------------------------------------------------------------

void PutCellNumbers(Bytes out, const CellTransferRecord& cell) {
  using namespace cell_record;
  PutDouble(out, kLeft, cell.left);
  PutDouble(out, kTop, cell.top);
  PutDouble(out, kWidth, cell.width);
  PutDouble(out, kHeight, cell.height);
  PutDouble(out, kMergeWidth, cell.mergeWidth);
  PutDouble(out, kMergeHeight, cell.mergeHeight);
  PutDouble(out, kFontSize, cell.fontSize);
  PutInt32(out, kOrientation, cell.orientation);
  PutInt32(out, kIndentLevel, cell.indentLevel);
  PutInt32(out, kHorizontalAlignment, cell.horizontalAlignment);
  PutInt32(out, kVerticalAlignment, cell.verticalAlignment);
  PutInt32(out, kInteriorColor, cell.interiorColor);
  PutInt32(out, kInteriorColorIndex, cell.interiorColorIndex);
  PutInt32(out, kInteriorPattern, cell.interiorPattern);
  PutInt32(out, kPatternColor, cell.patternColor);
  PutInt32(out, kUnderline, cell.underline);
  PutInt32(out, kFontColor, cell.fontColor);
  out[kWrapText] = cell.wrapText;
  out[kBold] = cell.bold;
  out[kItalic] = cell.italic;
  out[kStrikethrough] = cell.strikethrough;
}

void PutCellBorders(Bytes out, const CellTransferRecord& cell) {
  using namespace cell_record;
  PutBorder(out, kLeftBorder, cell.leftBorder);
  PutBorder(out, kTopBorder, cell.topBorder);
  PutBorder(out, kRightBorder, cell.rightBorder);
  PutBorder(out, kBottomBorder, cell.bottomBorder);
  PutDiagonal(out, kDiagonalDown, cell.diagonalDown);
  PutDiagonal(out, kDiagonalUp, cell.diagonalUp);
}

void PutCellTexts(Bytes out, const CellTransferRecord& cell) {
  using namespace cell_record;
  PutText8(out, kAddress, kAddressWidth, CutText8(cell.address, kAddressWidth));
  PutText8(out, kMergeAddress, kMergeAddressWidth, CutText8(cell.mergeAddress, kMergeAddressWidth));
  PutText16(out, kText, kTextUnits, WholeText16(cell.text, kTextUnits));
  PutText8(out, kAuxText2, kAuxText2Width, CutText8(cell.auxText2, kAuxText2Width));
  PutText8(out, kComment, kCommentWidth, WholeText8(cell.comment, kCommentWidth));
  // The runs must cover the whole text: a list that does not fit goes whole.
  PutText8(out, kRunList, kRunListWidth, WholeText8(cell.runList, kRunListWidth));
  PutText8(out, kFontName, kFontNameWidth, CutText8(cell.fontName, kFontNameWidth));
  PutText8(out, kAreaAddress, kAreaAddressWidth, CutText8(cell.areaAddress, kAreaAddressWidth));
  PutText8(out, kSheetName, kSheetNameWidth, CutText8(cell.sheetName, kSheetNameWidth));
}

void GetCellNumbers(ConstBytes in, CellTransferRecord& cell) {
  using namespace cell_record;
  cell.left = GetDouble(in, kLeft);
  cell.top = GetDouble(in, kTop);
  cell.width = GetDouble(in, kWidth);
  cell.height = GetDouble(in, kHeight);
  cell.mergeWidth = GetDouble(in, kMergeWidth);
  cell.mergeHeight = GetDouble(in, kMergeHeight);
  cell.fontSize = GetDouble(in, kFontSize);
  cell.orientation = GetInt32(in, kOrientation);
  cell.indentLevel = GetInt32(in, kIndentLevel);
  cell.horizontalAlignment = GetInt32(in, kHorizontalAlignment);
  cell.verticalAlignment = GetInt32(in, kVerticalAlignment);
  cell.interiorColor = GetInt32(in, kInteriorColor);
  cell.interiorColorIndex = GetInt32(in, kInteriorColorIndex);
  cell.interiorPattern = GetInt32(in, kInteriorPattern);
  cell.patternColor = GetInt32(in, kPatternColor);
  cell.underline = GetInt32(in, kUnderline);
  cell.fontColor = GetInt32(in, kFontColor);
  cell.wrapText = in[kWrapText];
  cell.bold = in[kBold];
  cell.italic = in[kItalic];
  cell.strikethrough = in[kStrikethrough];
}

void GetCellBorders(ConstBytes in, CellTransferRecord& cell) {
  using namespace cell_record;
  cell.leftBorder = GetBorder(in, kLeftBorder);
  cell.topBorder = GetBorder(in, kTopBorder);
  cell.rightBorder = GetBorder(in, kRightBorder);
  cell.bottomBorder = GetBorder(in, kBottomBorder);
  cell.diagonalDown = GetDiagonal(in, kDiagonalDown);
  cell.diagonalUp = GetDiagonal(in, kDiagonalUp);
}

void GetCellTexts(ConstBytes in, CellTransferRecord& cell) {
  using namespace cell_record;
  cell.address = GetText8(in, kAddress, kAddressWidth);
  cell.mergeAddress = GetText8(in, kMergeAddress, kMergeAddressWidth);
  cell.text = GetText16(in, kText, kTextUnits);
  cell.auxText2 = GetText8(in, kAuxText2, kAuxText2Width);
  cell.comment = GetText8(in, kComment, kCommentWidth);
  cell.runList = GetText8(in, kRunList, kRunListWidth);
  cell.fontName = GetText8(in, kFontName, kFontNameWidth);
  cell.areaAddress = GetText8(in, kAreaAddress, kAreaAddressWidth);
  cell.sheetName = GetText8(in, kSheetName, kSheetNameWidth);
}

// --- shape record -----------------------------------------------------------

void PutShapeNumbers(Bytes out, const ShapeTransferRecord& shape) {
  using namespace shape_record;
  const std::pair<std::size_t, double> doubles[] = {
      {kLeft, shape.left}, {kTop, shape.top}, {kWidth, shape.width}, {kHeight, shape.height},
      {kNegatedRotation, shape.negatedRotation}, {kFontSize, shape.fontSize},
      {kLineWeight, shape.lineWeight}, {kLineTransparency, shape.lineTransparency},
      {kFillTransparency, shape.fillTransparency}, {kAdjustment1, shape.adjustment1},
      {kAdjustment2, shape.adjustment2}};
  for (const auto& [offset, value] : doubles) PutDouble(out, offset, value);
  const std::pair<std::size_t, std::int32_t> ints[] = {
      {kLineVisible, shape.lineVisible}, {kLineColor, shape.lineColor},
      {kLineDashStyle, shape.lineDashStyle}, {kBeginArrowheadStyle, shape.beginArrowheadStyle},
      {kBeginArrowheadLength, shape.beginArrowheadLength}, {kBeginArrowheadWidth, shape.beginArrowheadWidth},
      {kEndArrowheadStyle, shape.endArrowheadStyle}, {kEndArrowheadLength, shape.endArrowheadLength},
      {kEndArrowheadWidth, shape.endArrowheadWidth}, {kFillColor, shape.fillColor},
      {kFillVisible, shape.fillVisible}, {kVerticalFlip, shape.verticalFlip},
      {kHorizontalFlip, shape.horizontalFlip}, {kType, shape.type}, {kAutoShapeType, shape.autoShapeType},
      {kTextHorizontalAlignment, shape.textHorizontalAlignment},
      {kTextVerticalAlignment, shape.textVerticalAlignment}, {kFontUnderline, shape.fontUnderline},
      {kFontColor, shape.fontColor}, {kConnector, shape.connector}, {kConnectorType, shape.connectorType}};
  for (const auto& [offset, value] : ints) PutInt32(out, offset, value);
  out[kBold] = shape.bold;
  out[kItalic] = shape.italic;
}

void GetShapeNumbers(ConstBytes in, ShapeTransferRecord& shape) {
  using namespace shape_record;
  const std::pair<std::size_t, double*> doubles[] = {
      {kLeft, &shape.left}, {kTop, &shape.top}, {kWidth, &shape.width}, {kHeight, &shape.height},
      {kNegatedRotation, &shape.negatedRotation}, {kFontSize, &shape.fontSize},
      {kLineWeight, &shape.lineWeight}, {kLineTransparency, &shape.lineTransparency},
      {kFillTransparency, &shape.fillTransparency}, {kAdjustment1, &shape.adjustment1},
      {kAdjustment2, &shape.adjustment2}};
  for (const auto& [offset, value] : doubles) *value = GetDouble(in, offset);
  const std::pair<std::size_t, std::int32_t*> ints[] = {
      {kLineVisible, &shape.lineVisible}, {kLineColor, &shape.lineColor},
      {kLineDashStyle, &shape.lineDashStyle}, {kBeginArrowheadStyle, &shape.beginArrowheadStyle},
      {kBeginArrowheadLength, &shape.beginArrowheadLength}, {kBeginArrowheadWidth, &shape.beginArrowheadWidth},
      {kEndArrowheadStyle, &shape.endArrowheadStyle}, {kEndArrowheadLength, &shape.endArrowheadLength},
      {kEndArrowheadWidth, &shape.endArrowheadWidth}, {kFillColor, &shape.fillColor},
      {kFillVisible, &shape.fillVisible}, {kVerticalFlip, &shape.verticalFlip},
      {kHorizontalFlip, &shape.horizontalFlip}, {kType, &shape.type}, {kAutoShapeType, &shape.autoShapeType},
      {kTextHorizontalAlignment, &shape.textHorizontalAlignment},
      {kTextVerticalAlignment, &shape.textVerticalAlignment}, {kFontUnderline, &shape.fontUnderline},
      {kFontColor, &shape.fontColor}, {kConnector, &shape.connector}, {kConnectorType, &shape.connectorType}};
  for (const auto& [offset, value] : ints) *value = GetInt32(in, offset);
  shape.bold = in[kBold];
  shape.italic = in[kItalic];
}

}  // namespace

TransferRecordKind RecordKindOfSize(std::size_t size) {
  if (size == cell_record::kSize) return TransferRecordKind::kCell;
  if (size == shape_record::kSize) return TransferRecordKind::kShape;
  return TransferRecordKind::kNone;
}

CellRecordBytes EncodeCellRecord(const CellTransferRecord& cell) {
  CellRecordBytes bytes{};
  const Bytes out(bytes);
  PutInt32(out, cell_record::kSizeField, static_cast<std::int32_t>(cell_record::kSize));
  PutCellNumbers(out, cell);
  PutCellBorders(out, cell);
  PutCellTexts(out, cell);
  return bytes;
}

ShapeRecordBytes EncodeShapeRecord(const ShapeTransferRecord& shape) {
  using namespace shape_record;
  ShapeRecordBytes bytes{};
  const Bytes out(bytes);
  PutInt32(out, kSizeField, static_cast<std::int32_t>(kSize));
  PutShapeNumbers(out, shape);
  PutText8(out, kImagePath, kImagePathWidth, CutText8(shape.imagePath, kImagePathWidth));
  PutText8(out, kFontName, kFontNameWidth, CutText8(shape.fontName, kFontNameWidth));
  PutText16(out, kText, kTextUnits, CutText16(shape.text, kTextUnits));
  return bytes;
}

std::optional<CellTransferRecord> DecodeCellRecord(const void* data, std::size_t size) {
  if (data == nullptr || RecordKindOfSize(size) != TransferRecordKind::kCell) return std::nullopt;
  const ConstBytes in(static_cast<const std::uint8_t*>(data), size);
  CellTransferRecord cell;
  GetCellNumbers(in, cell);
  GetCellBorders(in, cell);
  GetCellTexts(in, cell);
  return cell;
}

std::optional<ShapeTransferRecord> DecodeShapeRecord(const void* data, std::size_t size) {
  using namespace shape_record;
  if (data == nullptr || RecordKindOfSize(size) != TransferRecordKind::kShape) return std::nullopt;
  const ConstBytes in(static_cast<const std::uint8_t*>(data), size);
  ShapeTransferRecord shape;
  GetShapeNumbers(in, shape);
  shape.imagePath = GetText8(in, kImagePath, kImagePathWidth);
  shape.fontName = GetText8(in, kFontName, kFontNameWidth);
  shape.text = GetText16(in, kText, kTextUnits);
  return shape;
}
