#pragma once
// Byte offsets and widths of the two transfer records. A text field's width is
// in bytes for 8-bit text and in 16-bit units for UTF-16 text; every text ends
// with a zero inside its field. The codec's field tables check at compile time
// that the fields follow one another without gaps and fill each record.
#include <cstddef>

namespace cell_record {
inline constexpr std::size_t kSize = 13032;

inline constexpr std::size_t kSizeField = 0;  // int32, always kSize
inline constexpr std::size_t kReserved = 4;   // int32, 0
inline constexpr std::size_t kLeft = 8;       // doubles from here
inline constexpr std::size_t kTop = 16;
inline constexpr std::size_t kWidth = 24;
inline constexpr std::size_t kHeight = 32;
inline constexpr std::size_t kMergeWidth = 40;
inline constexpr std::size_t kMergeHeight = 48;
inline constexpr std::size_t kFontSize = 56;
inline constexpr std::size_t kOrientation = 64;  // int32s from here
inline constexpr std::size_t kIndentLevel = 68;
inline constexpr std::size_t kHorizontalAlignment = 72;
inline constexpr std::size_t kVerticalAlignment = 76;
inline constexpr std::size_t kInteriorColor = 80;
inline constexpr std::size_t kInteriorColorIndex = 84;
inline constexpr std::size_t kInteriorPattern = 88;
inline constexpr std::size_t kPatternColor = 92;
inline constexpr std::size_t kUnderline = 96;
inline constexpr std::size_t kFontColor = 100;
inline constexpr std::size_t kWrapText = 104;  // bytes from here
inline constexpr std::size_t kBold = 105;
inline constexpr std::size_t kItalic = 106;
inline constexpr std::size_t kStrikethrough = 107;
inline constexpr std::size_t kLeftBorder = 108;
inline constexpr std::size_t kTopBorder = 124;
inline constexpr std::size_t kRightBorder = 140;
inline constexpr std::size_t kBottomBorder = 156;
inline constexpr std::size_t kDiagonalDown = 172;
inline constexpr std::size_t kDiagonalUp = 184;
inline constexpr std::size_t kAddress = 196;
inline constexpr std::size_t kAddressWidth = 32;
inline constexpr std::size_t kMergeAddress = 228;
inline constexpr std::size_t kMergeAddressWidth = 64;
inline constexpr std::size_t kText = 292;  // UTF-16
inline constexpr std::size_t kTextUnits = 4096;
inline constexpr std::size_t kAuxText2 = 8484;
inline constexpr std::size_t kAuxText2Width = 1024;
inline constexpr std::size_t kComment = 9508;
inline constexpr std::size_t kCommentWidth = 2048;
inline constexpr std::size_t kRunList = 11556;
inline constexpr std::size_t kRunListWidth = 1024;
inline constexpr std::size_t kFontName = 12580;
inline constexpr std::size_t kFontNameWidth = 256;
inline constexpr std::size_t kAreaAddress = 12836;
inline constexpr std::size_t kAreaAddressWidth = 64;
inline constexpr std::size_t kSheetName = 12900;
inline constexpr std::size_t kSheetNameWidth = 64;
inline constexpr std::size_t kTail = 12964;  // reserved, zero
inline constexpr std::size_t kTailWidth = 68;

// Longest cell text that is sent (a longer one is sent empty).
inline constexpr std::size_t kMaxTextUnits = kTextUnits - 1;
// Longest comment that is sent (a longer one is sent empty).
inline constexpr std::size_t kMaxCommentBytes = kCommentWidth - 1;
}  // namespace cell_record

// A border entry of the cell record.
namespace border_entry {
inline constexpr std::size_t kLineStyle = 0;
inline constexpr std::size_t kWeight = 4;
inline constexpr std::size_t kColor = 8;
inline constexpr std::size_t kPriority = 12;  // byte
inline constexpr std::size_t kReservedTail = 13;
inline constexpr std::size_t kReservedTailWidth = 3;
inline constexpr std::size_t kSize = 16;
}  // namespace border_entry

// A diagonal entry of the cell record (a border without priority).
namespace diagonal_entry {
inline constexpr std::size_t kLineStyle = 0;
inline constexpr std::size_t kWeight = 4;
inline constexpr std::size_t kColor = 8;
inline constexpr std::size_t kSize = 12;
}  // namespace diagonal_entry

namespace shape_record {
inline constexpr std::size_t kSize = 4672;

inline constexpr std::size_t kSizeField = 0;
inline constexpr std::size_t kReserved = 4;
inline constexpr std::size_t kLeft = 8;  // doubles from here
inline constexpr std::size_t kTop = 16;
inline constexpr std::size_t kWidth = 24;
inline constexpr std::size_t kHeight = 32;
inline constexpr std::size_t kNegatedRotation = 40;
inline constexpr std::size_t kFontSize = 48;
inline constexpr std::size_t kLineWeight = 56;
inline constexpr std::size_t kLineTransparency = 64;
inline constexpr std::size_t kFillTransparency = 72;
inline constexpr std::size_t kAdjustment1 = 80;
inline constexpr std::size_t kAdjustment2 = 88;
inline constexpr std::size_t kLineVisible = 96;  // int32s from here
inline constexpr std::size_t kLineColor = 100;
inline constexpr std::size_t kLineDashStyle = 104;
inline constexpr std::size_t kBeginArrowheadStyle = 108;
inline constexpr std::size_t kBeginArrowheadLength = 112;
inline constexpr std::size_t kBeginArrowheadWidth = 116;
inline constexpr std::size_t kEndArrowheadStyle = 120;
inline constexpr std::size_t kEndArrowheadLength = 124;
inline constexpr std::size_t kEndArrowheadWidth = 128;
inline constexpr std::size_t kFillColor = 132;
inline constexpr std::size_t kFillVisible = 136;
inline constexpr std::size_t kVerticalFlip = 140;
inline constexpr std::size_t kHorizontalFlip = 144;
inline constexpr std::size_t kType = 148;
inline constexpr std::size_t kAutoShapeType = 152;
inline constexpr std::size_t kTextHorizontalAlignment = 156;
inline constexpr std::size_t kTextVerticalAlignment = 160;
inline constexpr std::size_t kFontUnderline = 164;
inline constexpr std::size_t kFontColor = 168;
inline constexpr std::size_t kConnector = 172;
inline constexpr std::size_t kConnectorType = 176;
inline constexpr std::size_t kBold = 180;  // bytes
inline constexpr std::size_t kItalic = 181;
inline constexpr std::size_t kImagePath = 182;
inline constexpr std::size_t kImagePathWidth = 260;
inline constexpr std::size_t kFontName = 442;
inline constexpr std::size_t kFontNameWidth = 128;
inline constexpr std::size_t kText = 570;  // UTF-16
inline constexpr std::size_t kTextUnits = 2048;
inline constexpr std::size_t kTail = 4666;  // reserved, zero
inline constexpr std::size_t kTailWidth = 6;

// Longest shape text that is sent: a longer one is cut.
inline constexpr std::size_t kMaxTextUnits = kTextUnits - 1;
}  // namespace shape_record
