#pragma once
// Reads an .xlsx package into the workbook model.
//
// Parts are found through the package's relationships, never by a fixed path;
// a relationship target is resolved within the package (one that climbs out of
// it is refused) and external targets are not followed. The reader checks
// every index and reference and refuses a package that breaks a limit below:
// it either returns a whole model or throws XlsxError, never a partial book.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/excel/workbook_model.h"

namespace plat::xl {

// Limits, checked before anything is inflated. Tests may lower the node and
// cell limits (xlsx_read_limits.h).
inline constexpr std::uint64_t kMaxPackageBytes = 1ull << 30;  // the file
inline constexpr std::uint64_t kMaxPartBytes = 256ull << 20;   // one part, inflated
inline constexpr std::uint64_t kMaxTotalBytes = 1ull << 30;    // all parts read, inflated
inline constexpr std::uint64_t kMaxEntries = 65536;            // entries in the zip
// A part may inflate to at most this many times its stored size once it is
// larger than kRatioFreeBytes (well-formed sheets stay far below it).
inline constexpr std::uint64_t kMaxCompressionRatio = 200;
inline constexpr std::uint64_t kRatioFreeBytes = 1ull << 20;
// A part may hold at most this many XML nodes (elements, attributes and
// texts): each costs the parsed tree some 40 to 64 bytes however short its
// markup, so a part of empty elements under the byte limits would still take
// gigabytes. The tree stays under about 1 GiB.
inline constexpr std::uint64_t kMaxXmlNodes = 1ull << 24;
// A worksheet's rows are parsed a piece at a time, the limit above holding
// for each piece; what a sheet costs is then what the book holds of it. A
// book holds at most this many cells, each run of a cell's own rich text
// counted as one more (a cell costs 24 bytes and its text): 200 MiB of
// cells, twice the largest table (4,000,000 cells), so that any sheet a table
// may come from opens, with room for other sheets.
inline constexpr std::uint64_t kMaxCells = 1ull << 23;
// Groups of shapes nest at most this deep.
inline constexpr int kMaxGroupDepth = 32;

// Reads the workbook at a Windows path. Refuses ".xls" files and URLs
// ("http://...") with their own kinds.
PLATFORM_API std::unique_ptr<Workbook> ReadWorkbook(const std::string& path);

// The names of the workbook's sheets, in order, read from its workbook part
// alone (a check before the whole book is opened). Throws XlsxError as
// ReadWorkbook does for what is not a workbook package.
PLATFORM_API std::vector<std::string> ReadSheetNames(const std::string& path);

// A sheet as the workbook part and its relationships give it.
struct SheetSummary {
  std::string name;
  SheetState state = SheetState::Visible;
  SheetKind kind = SheetKind::Worksheet;
  bool active = false;  // the sheet the book opens on
};
// The workbook's sheets, in order, without their cells; throws as
// ReadSheetNames does.
PLATFORM_API std::vector<SheetSummary> ReadSheetSummaries(const std::string& path);

// Reads a package held in memory; `path` becomes the book's path.
PLATFORM_API std::unique_ptr<Workbook> ReadWorkbookFromBytes(std::vector<std::uint8_t> bytes,
                                                             const std::string& path);

// The bytes of one part of the book's package (a chart part, say); throws
// XlsxError when the book has no package or no such part.
PLATFORM_API std::vector<std::uint8_t> ReadPackagePart(const Workbook& book, const std::string& part);

// True for a path the spreadsheet opens as a URL ("http://", "https://", ...).
PLATFORM_API bool IsWebPath(const std::string& path);

}  // namespace plat::xl
