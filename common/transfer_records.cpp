#include "common/transfer_records.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/core/byte_order.h"
#include "platform/core/textconv.h"

namespace {

using namespace plat::le;

// --- texts ------------------------------------------------------------------

// Writes 8-bit text into a field of `width` bytes; the rest stays zero. The
// caller has made sure that the text leaves room for the terminator.
void PutText8(Bytes out, std::size_t offset, std::size_t width, std::string_view text) {
  const std::size_t count = std::min(text.size(), width - 1);
  if (count > 0) std::memcpy(out.data() + offset, text.data(), count);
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
// Written into the record's own text, not a new one moved there.
void GetText8(ConstBytes in, std::size_t offset, std::size_t width, std::string& text) {
  const ConstBytes field = in.subspan(offset, width - 1);
  // memchr looks at many bytes a step; most fields are empty or short, but
  // a record has nine.
  const void* end = std::memchr(field.data(), 0, field.size());
  const std::size_t length =
      end ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - field.data()) : field.size();
  text.assign(reinterpret_cast<const char*>(field.data()), length);
}

// UTF-16 text read as GetText16 reads it, into the record's own text.
void GetText16Into(ConstBytes in, std::size_t offset, std::size_t units, std::u16string& text) {
  std::size_t length = 0;
  while (length + 1 < units && GetUInt(in, offset + length * kUtf16UnitBytes, kUtf16UnitBytes) != 0) ++length;
  text.resize(length);
  for (std::size_t i = 0; i < length; ++i)
    text[i] = static_cast<char16_t>(GetUInt(in, offset + i * kUtf16UnitBytes, kUtf16UnitBytes));
}

// --- one table of named fields per record -----------------------------------
//
// Each record (and each border entry inside the cell record) is one table of
// fields: name, offset, and the member of the decoded structure that holds it.
// The writer and the reader both walk that table, so a field is described once
// and the two cannot drift apart; a compile-time check makes sure every table
// fills its record exactly, field after field.

// How a text that does not fit its field is written.
enum class Fit {
  kCut,    // cut to the width minus the terminator, on a character boundary
  kWhole,  // written whole, or left empty when it does not fit
};

// Bytes the writer leaves zero and the reader skips.
struct Reserved {};
// The record's own size: written as the record's size, never read.
struct SizeField {};

template <typename Record>
struct Field {
  using Member = std::variant<Reserved, SizeField, double Record::*, std::int32_t Record::*,
                              std::uint8_t Record::*, std::string Record::*, std::u16string Record::*,
                              TransferBorder Record::*, TransferDiagonal Record::*>;
  const char* name;
  std::size_t offset;
  Member member;
  // Texts: bytes (8-bit) or units (UTF-16); reserved bytes: their count.
  // Numbers and entries take their width from their type.
  std::size_t width = 0;
  Fit fit = Fit::kCut;
};

template <typename... Lambdas>
struct Overloaded : Lambdas... {
  using Lambdas::operator()...;
};
template <typename... Lambdas>
Overloaded(Lambdas...) -> Overloaded<Lambdas...>;

constexpr Field<TransferBorder> kBorderFields[] = {
    {"line style", border_entry::kLineStyle, &TransferBorder::lineStyle},
    {"weight", border_entry::kWeight, &TransferBorder::weight},
    {"colour", border_entry::kColor, &TransferBorder::color},
    {"priority", border_entry::kPriority, &TransferBorder::priority},
    {"reserved", border_entry::kReservedTail, Reserved{}, border_entry::kReservedTailWidth},
};

constexpr Field<TransferDiagonal> kDiagonalFields[] = {
    {"line style", diagonal_entry::kLineStyle, &TransferDiagonal::lineStyle},
    {"weight", diagonal_entry::kWeight, &TransferDiagonal::weight},
    {"colour", diagonal_entry::kColor, &TransferDiagonal::color},
};

constexpr std::span<const Field<TransferBorder>> EntryFields(const TransferBorder*) { return kBorderFields; }
constexpr std::span<const Field<TransferDiagonal>> EntryFields(const TransferDiagonal*) { return kDiagonalFields; }

template <typename Record>
constexpr std::size_t RecordBytes(std::span<const Field<Record>> fields);

// The bytes a field takes.
template <typename Record>
constexpr std::size_t FieldBytes(const Field<Record>& field) {
  return std::visit(Overloaded{
                        [&](Reserved) { return field.width; },
                        [](SizeField) { return sizeof(std::int32_t); },
                        [&](std::string Record::*) { return field.width; },
                        [&](std::u16string Record::*) { return kUtf16UnitBytes * field.width; },
                        [](auto member) {
                          using Value = std::remove_cvref_t<decltype(std::declval<Record&>().*member)>;
                          if constexpr (std::is_arithmetic_v<Value>) return sizeof(Value);
                          else return RecordBytes(EntryFields(static_cast<const Value*>(nullptr)));
                        },
                    },
                    field.member);
}

// The end of the last field, when every field starts where the one before it
// ends; 0 when a table has a gap or an overlap.
template <typename Record>
constexpr std::size_t RecordBytes(std::span<const Field<Record>> fields) {
  std::size_t end = 0;
  for (const Field<Record>& field : fields) {
    if (field.offset != end) return 0;
    end += FieldBytes(field);
  }
  return end;
}

// With `written` (one count per field), a text's bytes left over from the
// previous record in the same buffer are cleared and its new count kept.
void ClearLeftover(Bytes out, std::size_t at, std::size_t count, std::span<std::size_t> written, std::size_t field) {
  if (written.empty()) return;
  if (written[field] > count) std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at + count), written[field] - count, 0);
  written[field] = count;
}

// The writer and the reader are unrolled from the tables at compile time:
// each field's kind, offset and member are constants, so a number is one
// load and one store, with no walk over the table (some sixty fields a cell
// record, both ways).
enum FieldKind : std::size_t {
  kReservedField, kSizeField, kDoubleField, kInt32Field, kByteField, kText8Field, kText16Field, kBorderField,
  kDiagonalField
};
static_assert(std::variant_size_v<Field<TransferBorder>::Member> == kDiagonalField + 1);
static_assert(std::is_same_v<std::variant_alternative_t<kText16Field, Field<TransferBorder>::Member>,
                             std::u16string TransferBorder::*>);

template <typename Record>
void PutText8Field(Bytes out, std::size_t at, const Field<Record>& field, std::string_view text,
                   std::span<std::size_t> written, std::size_t index) {
  const std::string_view fitted =
      field.fit == Fit::kWhole ? WholeText8(text, field.width) : CutText8(text, field.width);
  PutText8(out, at, field.width, fitted);
  ClearLeftover(out, at, fitted.size(), written, index);
}

template <typename Record>
void PutText16Field(Bytes out, std::size_t at, const Field<Record>& field, std::u16string_view text,
                    std::span<std::size_t> written, std::size_t index) {
  const std::u16string_view fitted =
      field.fit == Fit::kWhole ? WholeText16(text, field.width) : CutText16(text, field.width);
  PutText16(out, at, field.width, fitted);
  ClearLeftover(out, at, kUtf16UnitBytes * fitted.size(), written, index);
}

template <auto& Fields, typename Record>
void PutFields(Bytes out, std::size_t base, const Record& record, std::span<std::size_t> written = {});
template <auto& Fields, typename Record>
void GetFields(ConstBytes in, std::size_t base, Record& record);

template <auto& Fields, std::size_t Index, typename Record>
void PutField(Bytes out, std::size_t base, const Record& record, std::span<std::size_t> written) {
  constexpr const auto& field = Fields[Index];
  constexpr std::size_t kind = field.member.index();
  const std::size_t at = base + field.offset;
  if constexpr (kind == kSizeField) {
    PutInt32(out, at, static_cast<std::int32_t>(out.size()));
  } else if constexpr (kind == kDoubleField || kind == kInt32Field || kind == kByteField) {
    const auto value = record.*std::get<kind>(field.member);
    if constexpr (kind == kDoubleField) PutDouble(out, at, value);
    else if constexpr (kind == kInt32Field) PutInt32(out, at, value);
    else out[at] = value;
  } else if constexpr (kind == kText8Field) {
    PutText8Field(out, at, field, record.*std::get<kind>(field.member), written, Index);
  } else if constexpr (kind == kText16Field) {
    PutText16Field(out, at, field, record.*std::get<kind>(field.member), written, Index);
  } else if constexpr (kind == kBorderField) {
    PutFields<kBorderFields>(out, at, record.*std::get<kind>(field.member));
  } else if constexpr (kind == kDiagonalField) {
    PutFields<kDiagonalFields>(out, at, record.*std::get<kind>(field.member));
  }
}

template <auto& Fields, std::size_t Index, typename Record>
void GetField(ConstBytes in, std::size_t base, Record& record) {
  constexpr const auto& field = Fields[Index];
  constexpr std::size_t kind = field.member.index();
  const std::size_t at = base + field.offset;
  // Reserved bytes are skipped; the size field too: the message's byte count decides.
  if constexpr (kind == kDoubleField) record.*std::get<kind>(field.member) = GetDouble(in, at);
  else if constexpr (kind == kInt32Field) record.*std::get<kind>(field.member) = GetInt32(in, at);
  else if constexpr (kind == kByteField) record.*std::get<kind>(field.member) = in[at];
  else if constexpr (kind == kText8Field) GetText8(in, at, field.width, record.*std::get<kind>(field.member));
  else if constexpr (kind == kText16Field) GetText16Into(in, at, field.width, record.*std::get<kind>(field.member));
  else if constexpr (kind == kBorderField) GetFields<kBorderFields>(in, at, record.*std::get<kind>(field.member));
  else if constexpr (kind == kDiagonalField) GetFields<kDiagonalFields>(in, at, record.*std::get<kind>(field.member));
}

template <auto& Fields, typename Record>
void PutFields(Bytes out, std::size_t base, const Record& record, std::span<std::size_t> written) {
  [&]<std::size_t... Index>(std::index_sequence<Index...>) {
    (PutField<Fields, Index>(out, base, record, written), ...);
  }(std::make_index_sequence<std::size(Fields)>{});
}

template <auto& Fields, typename Record>
void GetFields(ConstBytes in, std::size_t base, Record& record) {
  [&]<std::size_t... Index>(std::index_sequence<Index...>) {
    (GetField<Fields, Index>(in, base, record), ...);
  }(std::make_index_sequence<std::size(Fields)>{});
}

// --- the cell record ---------------------------------------------------------

using C = CellTransferRecord;

constexpr Field<C> kCellFields[] = {
    {"size", cell_record::kSizeField, SizeField{}},
    {"reserved", cell_record::kReserved, Reserved{}, sizeof(std::int32_t)},
    {"left", cell_record::kLeft, &C::left},
    {"top", cell_record::kTop, &C::top},
    {"width", cell_record::kWidth, &C::width},
    {"height", cell_record::kHeight, &C::height},
    {"merge width", cell_record::kMergeWidth, &C::mergeWidth},
    {"merge height", cell_record::kMergeHeight, &C::mergeHeight},
    {"font size", cell_record::kFontSize, &C::fontSize},
    {"orientation", cell_record::kOrientation, &C::orientation},
    {"indent level", cell_record::kIndentLevel, &C::indentLevel},
    {"horizontal alignment", cell_record::kHorizontalAlignment, &C::horizontalAlignment},
    {"vertical alignment", cell_record::kVerticalAlignment, &C::verticalAlignment},
    {"interior colour", cell_record::kInteriorColor, &C::interiorColor},
    {"interior colour index", cell_record::kInteriorColorIndex, &C::interiorColorIndex},
    {"interior pattern", cell_record::kInteriorPattern, &C::interiorPattern},
    {"pattern colour", cell_record::kPatternColor, &C::patternColor},
    {"underline", cell_record::kUnderline, &C::underline},
    {"font colour", cell_record::kFontColor, &C::fontColor},
    {"wrap text", cell_record::kWrapText, &C::wrapText},
    {"bold", cell_record::kBold, &C::bold},
    {"italic", cell_record::kItalic, &C::italic},
    {"strikethrough", cell_record::kStrikethrough, &C::strikethrough},
    {"left border", cell_record::kLeftBorder, &C::leftBorder},
    {"top border", cell_record::kTopBorder, &C::topBorder},
    {"right border", cell_record::kRightBorder, &C::rightBorder},
    {"bottom border", cell_record::kBottomBorder, &C::bottomBorder},
    {"diagonal down", cell_record::kDiagonalDown, &C::diagonalDown},
    {"diagonal up", cell_record::kDiagonalUp, &C::diagonalUp},
    {"address", cell_record::kAddress, &C::address, cell_record::kAddressWidth},
    {"merge address", cell_record::kMergeAddress, &C::mergeAddress, cell_record::kMergeAddressWidth},
    {"text", cell_record::kText, &C::text, cell_record::kTextUnits, Fit::kWhole},
    {"aux text 2", cell_record::kAuxText2, &C::auxText2, cell_record::kAuxText2Width},
    {"comment", cell_record::kComment, &C::comment, cell_record::kCommentWidth, Fit::kWhole},
    // The runs must cover the whole text: a list that does not fit goes whole.
    {"run list", cell_record::kRunList, &C::runList, cell_record::kRunListWidth, Fit::kWhole},
    {"font name", cell_record::kFontName, &C::fontName, cell_record::kFontNameWidth},
    {"area address", cell_record::kAreaAddress, &C::areaAddress, cell_record::kAreaAddressWidth},
    {"sheet name", cell_record::kSheetName, &C::sheetName, cell_record::kSheetNameWidth},
    {"reserved tail", cell_record::kTail, Reserved{}, cell_record::kTailWidth},
};

// --- the shape record --------------------------------------------------------

using S = ShapeTransferRecord;

constexpr Field<S> kShapeFields[] = {
    {"size", shape_record::kSizeField, SizeField{}},
    {"reserved", shape_record::kReserved, Reserved{}, sizeof(std::int32_t)},
    {"left", shape_record::kLeft, &S::left},
    {"top", shape_record::kTop, &S::top},
    {"width", shape_record::kWidth, &S::width},
    {"height", shape_record::kHeight, &S::height},
    {"negated rotation", shape_record::kNegatedRotation, &S::negatedRotation},
    {"font size", shape_record::kFontSize, &S::fontSize},
    {"line weight", shape_record::kLineWeight, &S::lineWeight},
    {"line transparency", shape_record::kLineTransparency, &S::lineTransparency},
    {"fill transparency", shape_record::kFillTransparency, &S::fillTransparency},
    {"adjustment 1", shape_record::kAdjustment1, &S::adjustment1},
    {"adjustment 2", shape_record::kAdjustment2, &S::adjustment2},
    {"line visible", shape_record::kLineVisible, &S::lineVisible},
    {"line colour", shape_record::kLineColor, &S::lineColor},
    {"line dash style", shape_record::kLineDashStyle, &S::lineDashStyle},
    {"begin arrow style", shape_record::kBeginArrowheadStyle, &S::beginArrowheadStyle},
    {"begin arrow length", shape_record::kBeginArrowheadLength, &S::beginArrowheadLength},
    {"begin arrow width", shape_record::kBeginArrowheadWidth, &S::beginArrowheadWidth},
    {"end arrow style", shape_record::kEndArrowheadStyle, &S::endArrowheadStyle},
    {"end arrow length", shape_record::kEndArrowheadLength, &S::endArrowheadLength},
    {"end arrow width", shape_record::kEndArrowheadWidth, &S::endArrowheadWidth},
    {"fill colour", shape_record::kFillColor, &S::fillColor},
    {"fill visible", shape_record::kFillVisible, &S::fillVisible},
    {"vertical flip", shape_record::kVerticalFlip, &S::verticalFlip},
    {"horizontal flip", shape_record::kHorizontalFlip, &S::horizontalFlip},
    {"type", shape_record::kType, &S::type},
    {"autoshape type", shape_record::kAutoShapeType, &S::autoShapeType},
    {"text horizontal alignment", shape_record::kTextHorizontalAlignment, &S::textHorizontalAlignment},
    {"text vertical alignment", shape_record::kTextVerticalAlignment, &S::textVerticalAlignment},
    {"font underline", shape_record::kFontUnderline, &S::fontUnderline},
    {"font colour", shape_record::kFontColor, &S::fontColor},
    {"connector", shape_record::kConnector, &S::connector},
    {"connector type", shape_record::kConnectorType, &S::connectorType},
    {"bold", shape_record::kBold, &S::bold},
    {"italic", shape_record::kItalic, &S::italic},
    {"image path", shape_record::kImagePath, &S::imagePath, shape_record::kImagePathWidth},
    {"font name", shape_record::kFontName, &S::fontName, shape_record::kFontNameWidth},
    {"text", shape_record::kText, &S::text, shape_record::kTextUnits},
    {"reserved tail", shape_record::kTail, Reserved{}, shape_record::kTailWidth},
};

static_assert(RecordBytes<TransferBorder>(kBorderFields) == border_entry::kSize);
static_assert(RecordBytes<TransferDiagonal>(kDiagonalFields) == diagonal_entry::kSize);
static_assert(RecordBytes<C>(kCellFields) == cell_record::kSize);
static_assert(std::size(kCellFields) == CellRecordEncoder::kFieldCount);
static_assert(RecordBytes<S>(kShapeFields) == shape_record::kSize);

}  // namespace

TransferRecordKind RecordKindOfSize(std::size_t size) {
  if (size == cell_record::kSize) return TransferRecordKind::kCell;
  if (size == shape_record::kSize) return TransferRecordKind::kShape;
  return TransferRecordKind::kNone;
}

CellRecordBytes EncodeCellRecord(const CellTransferRecord& cell) {
  CellRecordBytes bytes{};
  PutFields<kCellFields>(bytes, 0, cell);
  return bytes;
}

const CellRecordBytes& CellRecordEncoder::Encode(const CellTransferRecord& cell) {
  PutFields<kCellFields>(bytes_, 0, cell, written_);
  return bytes_;
}

ShapeRecordBytes EncodeShapeRecord(const ShapeTransferRecord& shape) {
  ShapeRecordBytes bytes{};
  PutFields<kShapeFields>(bytes, 0, shape);
  return bytes;
}

std::optional<CellTransferRecord> DecodeCellRecord(const void* data, std::size_t size) {
  if (data == nullptr || RecordKindOfSize(size) != TransferRecordKind::kCell) return std::nullopt;
  std::optional<CellTransferRecord> cell(std::in_place);  // read in place, not moved into the result
  GetFields<kCellFields>(ConstBytes(static_cast<const std::uint8_t*>(data), size), 0, *cell);
  return cell;
}

bool DecodeCellRecord(const void* data, std::size_t size, CellTransferRecord& cell) {
  if (data == nullptr || RecordKindOfSize(size) != TransferRecordKind::kCell) return false;
  GetFields<kCellFields>(ConstBytes(static_cast<const std::uint8_t*>(data), size), 0, cell);
  return true;
}

std::optional<ShapeTransferRecord> DecodeShapeRecord(const void* data, std::size_t size) {
  if (data == nullptr || RecordKindOfSize(size) != TransferRecordKind::kShape) return std::nullopt;
  std::optional<ShapeTransferRecord> shape(std::in_place);
  GetFields<kShapeFields>(ConstBytes(static_cast<const std::uint8_t*>(data), size), 0, *shape);
  return shape;
}
