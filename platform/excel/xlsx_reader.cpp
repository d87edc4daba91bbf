// Reading a workbook: finds the workbook part through the package's
// relationships, reads the styles, shared strings and theme it relates to,
// then each sheet in order, then the document properties. The book is built
// apart and handed over only when everything was read.
#include "platform/excel/xlsx_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/core/textconv.h"
#include "platform/excel/cell_reference.h"
#include "platform/excel/formula_calculation.h"
#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_package_parts.h"
#include "platform/excel/xlsx_read_parts.h"
#include "platform/excel/xlsx_xml.h"
#include "platform/win/drives.h"
#include "platform/win/files.h"
#include "platform/win/handles.h"

namespace plat::xl {
namespace detail {

namespace {

// OutOfRange gets its own message; every other status that is not Ok gets the generic one.
void RequireReference(RefStatus status, const std::string& where) {
  if (status == RefStatus::OutOfRange) ThrowDamaged("the reference of " + where + " is past XFD1048576");
  if (status != RefStatus::Ok) ThrowDamaged("the reference of " + where + " is not valid");
}

}  // namespace

// Returns the parsed cell only when parsing gave Ok, and throws otherwise; RequireRange and
// RequireRangeList follow the same pattern.
CellRef RequireCellRef(std::string_view text, const std::string& where) {
  CellRef cell;
  RequireReference(ParseCellRef(text, cell), where);
  return cell;
}

CellRange RequireRange(std::string_view text, const std::string& where) {
  CellRange range;
  RequireReference(ParseRangeRef(text, range), where);
  return range;
}

std::vector<CellRange> RequireRangeList(std::string_view text, const std::string& where) {
  std::vector<CellRange> ranges;
  RequireReference(ParseRangeList(text, ranges), where);
  return ranges;
}

// Accepts indexes 0 to count-1: with a count of 3, index 3 throws. With a count of 0, every index
// is refused.
void RequireIndex(std::uint64_t index, std::size_t count, const std::string& what) {
  if (index >= count) ThrowDamaged("the " + what + " index " + std::to_string(index) + " is out of range");
}

}  // namespace detail

namespace {

using detail::PackageReader;
using detail::ReadContext;
using detail::Relationship;
using detail::ThrowDamaged;

// Compared with the first bytes of the file only; any other start is left to the zip reader.
constexpr std::uint8_t kCompoundFileSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// The size check keeps the substr in range when the text is shorter than the suffix.
bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsNoCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

// A password-protected workbook is a compound file holding the encrypted
// package in a stream of this name (UTF-16 in its directory).
bool HoldsEncryptedPackage(std::span<const std::uint8_t> bytes) {
  static const std::u16string kStream = u"EncryptedPackage";
  std::vector<std::uint8_t> name;
  // Each character becomes its low byte followed by a zero byte, which is its little-endian UTF-16
  // form because every character of the name is ASCII.
  for (char16_t c : kStream) name.insert(name.end(), {static_cast<std::uint8_t>(c), 0});
  // Searches the whole file, so the name found anywhere, not only in the directory, counts as a
  // match.
  return std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) != bytes.end();
}

void RefuseBinary(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < sizeof kCompoundFileSignature ||
      std::memcmp(bytes.data(), kCompoundFileSignature, sizeof kCompoundFileSignature) != 0)
    return;
  // The encrypted case is tested first so it gets its own message; every other file with the
  // signature is reported as .xls.
  if (HoldsEncryptedPackage(bytes))
    throw XlsxError(XlsxErrorKind::NotXlsx,
                    "the file is an encrypted (password-protected) workbook, which cannot be opened");
  throw XlsxError(XlsxErrorKind::NotXlsx, "the file is a binary .xls workbook, which cannot be opened");
}

// An OpenDocument package names its kind in its first entry, "mimetype".
void RefuseOpenDocument(PackageReader& reader) {
  constexpr std::string_view kOpenDocument = "application/vnd.oasis.opendocument.";
  const auto type = reader.ReadIfPresent("mimetype");
  // A package without a mimetype entry, or with another type, is not refused here. The kind is the
  // rest of the text, e.g. "spreadsheet" from "application/vnd.oasis.opendocument.spreadsheet".
  if (!type || !type->starts_with(kOpenDocument)) return;
  const std::string kind = type->substr(kOpenDocument.size());
  throw XlsxError(XlsxErrorKind::NotXlsx, "the file is an OpenDocument " + kind +
                                              " (as LibreOffice saves one), not an .xlsx workbook; save it as .xlsx");
}

// The workbook part's relations read first: styles, shared strings, theme.
void ReadWorkbookRelations(ReadContext& context, const std::vector<Relationship>& rels) {
  Workbook& book = context.book;
  // A book without a styles part still gets the default styles, so style indexes read later have a
  // table to refer to.
  if (const Relationship* styles = detail::FindByType(rels, "styles"))
    detail::ReadStylesPart(context.package.Read(styles->target), styles->target, book.styles);
  else
    detail::AddDefaultStyles(book.styles);
  if (const Relationship* strings = detail::FindByType(rels, "sharedStrings"))
    detail::ReadSharedStringsPart(context.package.Read(strings->target), strings->target, book);
  // Records how many strings the shared strings part held, before any sheet is read.
  context.sharedStringCount = book.strings.size();
  // The theme is reset to the default first, so a book without a theme part keeps the default.
  book.theme = DefaultTheme();
  if (const Relationship* theme = detail::FindByType(rels, "theme"))
    detail::ReadThemePart(context.package.Read(theme->target), theme->target, book.theme);
}

// Tests the end of the relationship type; any type not listed is refused as damage.
SheetKind KindOf(const Relationship& rel) {
  if (rel.type.ends_with("/chartsheet")) return SheetKind::Chartsheet;
  if (rel.type.ends_with("/dialogsheet")) return SheetKind::Dialogsheet;
  if (rel.type.ends_with("/xlMacrosheet")) return SheetKind::Macrosheet;
  if (rel.type.ends_with("/worksheet")) return SheetKind::Worksheet;
  ThrowDamaged("the sheet relationship " + rel.id + " is of an unknown type");
}

void ReadSheets(ReadContext& context, const std::vector<detail::SheetEntry>& entries,
                const std::vector<Relationship>& rels) {
  // Sheets are added in workbook-part order, so book.sheets indexes match activeSheet and
  // localSheetId. A missing or external relationship is refused.
  for (const detail::SheetEntry& entry : entries) {
    const Relationship* rel = detail::FindById(rels, entry.relationship);
    if (!rel || rel->external) ThrowDamaged("the sheet \"" + entry.name + "\" has no part");
    // The sheet is added before its part is read so the part readers fill it in place; a throw
    // discards the whole book with it.
    Sheet& sheet = context.book.sheets.emplace_back();
    sheet.name = entry.name;
    sheet.state = entry.state;
    sheet.sheetId = entry.sheetId;
    sheet.kind = KindOf(*rel);
    sheet.part = rel->target;
    // Only chartsheets have their own reader; dialog sheets and macro sheets go through the
    // worksheet reader with the worksheets.
    if (sheet.kind == SheetKind::Chartsheet) detail::ReadChartsheetPart(context, sheet.part, sheet);
    else detail::ReadWorksheetPart(context, sheet.part, sheet);
  }
}

void ReadProperties(ReadContext& context, const std::vector<Relationship>& packageRels) {
  DocumentProperties& properties = context.book.properties;
  // Property parts are optional: a relationship whose target is not in the package is skipped,
  // unlike the workbook part, which must exist.
  if (const Relationship* core = detail::FindByType(packageRels, "core-properties"))
    if (context.package.Has(core->target))
      detail::ReadCorePropertiesPart(context.package.Read(core->target), core->target, properties);
  if (const Relationship* app = detail::FindByType(packageRels, "extended-properties"))
    if (context.package.Has(app->target))
      detail::ReadAppPropertiesPart(context.package.Read(app->target), app->target, properties);
}

// The package's workbook part.
const Relationship& OfficeDocument(PackageReader& reader, const std::vector<Relationship>& packageRels) {
  const Relationship* office = detail::FindByType(packageRels, "officeDocument");
  // The OpenDocument check runs only when no workbook part is found, turning what would be generic
  // damage into a clearer refusal.
  if (!office || !reader.Has(office->target)) {
    RefuseOpenDocument(reader);
    ThrowDamaged("the package has no workbook part");
  }
  // A workbook part ending in ".bin" is refused as binary, with a case-insensitive test.
  if (EndsWithNoCase(office->target, ".bin"))
    throw XlsxError(XlsxErrorKind::NotXlsx, "the file is a binary workbook, which cannot be opened");
  return *office;
}

// Order matters: styles, shared strings and theme are read before the workbook part and the sheets
// whose cells refer to them. Properties and missing results follow. The package is attached last,
// so a throw at any step frees the unique_ptr and returns no partial book.
std::unique_ptr<Workbook> ReadPackage(std::shared_ptr<Package> package, const std::string& path) {
  auto book = std::make_unique<Workbook>();
  book->path = path;
  PackageReader reader(package->bytes);
  ReadContext context{reader, *book};
  const std::vector<Relationship> packageRels = detail::ReadRelationships(reader, "");
  const Relationship* office = &OfficeDocument(reader, packageRels);
  package->workbookPart = office->target;
  const std::vector<Relationship> rels = detail::ReadRelationships(reader, office->target);
  ReadWorkbookRelations(context, rels);
  const std::vector<detail::SheetEntry> entries = detail::ReadWorkbookPart(reader.Read(office->target), office->target, *book);
  ReadSheets(context, entries, rels);
  ReadProperties(context, packageRels);
  CalculateMissingResults(*book);
  book->package = std::move(package);
  return book;
}

}  // namespace

bool IsWebPath(const std::string& path) {
  const std::size_t colon = path.find("://");
  if (colon == std::string::npos || colon < 2) return false;  // "C:" is a drive
  return std::all_of(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(colon),
                     [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
}

std::unique_ptr<Workbook> ReadWorkbookFromBytes(std::vector<std::uint8_t> bytes, const std::string& path) {
  // The compound-file check runs before any zip parsing, on the same bytes that are then moved
  // into the shared package.
  RefuseBinary(bytes);
  auto package = std::make_shared<Package>();
  package->bytes = std::move(bytes);
  return ReadPackage(std::move(package), path);
}

namespace {

// The bytes of the workbook file at a Windows path, refused as ReadWorkbook
// documents.
std::vector<BYTE> ReadPackageFile(const std::string& path) {
  // The URL and extension checks come before the disk is touched; a path HostPathFromWindows
  // cannot map is reported as not found.
  if (IsWebPath(path)) throw XlsxError(XlsxErrorKind::WebPath, "a workbook cannot be opened from the web: " + path);
  if (EndsWithNoCase(path, ".xls"))
    throw XlsxError(XlsxErrorKind::NotXlsx, "the file " + path + " is a binary .xls workbook, which cannot be opened");
  std::string host;
  if (!HostPathFromWindows(path, host))
    throw XlsxError(XlsxErrorKind::FileNotFound, "the file " + path + " cannot be found");
  std::vector<BYTE> bytes;
  // Reads at most kMaxPackageBytes, and each status becomes its own XlsxError kind; several of
  // them share FileNotFound with different messages.
  switch (const WholeFileStatus status = ReadRegularFile(host, bytes, kMaxPackageBytes)) {
    case WholeFileStatus::Ok: break;
    case WholeFileStatus::CannotOpen:
      throw XlsxError(XlsxErrorKind::FileNotFound, "the file " + path + " cannot be found");
    case WholeFileStatus::NotRegular:
      throw XlsxError(XlsxErrorKind::FileNotFound, "the file " + path + " is " + RefusalText(status));
    case WholeFileStatus::TooLarge:
      throw XlsxError(XlsxErrorKind::TooLarge, "the file " + path + " is larger than the limit of 1 GiB");
    case WholeFileStatus::ReadFailed:
      throw XlsxError(XlsxErrorKind::FileNotFound, "the file " + path + " cannot be read");
  }
  return bytes;
}

}  // namespace

std::unique_ptr<Workbook> ReadWorkbook(const std::string& path) {
  // The book's path is the full Windows path, not the text the caller gave.
  return ReadWorkbookFromBytes(ReadPackageFile(path), FullWindowsPath(path));
}

std::vector<std::string> ReadSheetNames(const std::string& path) {
  const std::vector<BYTE> bytes = ReadPackageFile(path);
  // ReadPackageFile checks only the extension, so the compound-file signature is tested here as
  // well.
  RefuseBinary(bytes);
  PackageReader reader(bytes);
  const std::vector<Relationship> packageRels = detail::ReadRelationships(reader, "");
  const Relationship& office = OfficeDocument(reader, packageRels);
  // Only takes the attributes ReadWorkbookPart sets and is then discarded; no styles, strings or
  // sheets are read.
  Workbook scratch;
  std::vector<std::string> names;
  for (const detail::SheetEntry& entry : detail::ReadWorkbookPart(reader.Read(office.target), office.target, scratch))
    names.push_back(entry.name);
  return names;
}

// Reads the workbook relationships as well as the workbook part, because each sheet's kind comes
// from the type of its relationship.
std::vector<SheetSummary> ReadSheetSummaries(const std::string& path) {
  const std::vector<BYTE> bytes = ReadPackageFile(path);
  RefuseBinary(bytes);
  PackageReader reader(bytes);
  const std::vector<Relationship> packageRels = detail::ReadRelationships(reader, "");
  const Relationship& office = OfficeDocument(reader, packageRels);
  const std::vector<Relationship> rels = detail::ReadRelationships(reader, office.target);
  Workbook scratch;
  std::vector<SheetSummary> sheets;
  for (const detail::SheetEntry& entry : detail::ReadWorkbookPart(reader.Read(office.target), office.target, scratch)) {
    const Relationship* rel = detail::FindById(rels, entry.relationship);
    if (!rel || rel->external) ThrowDamaged("the sheet \"" + entry.name + "\" has no part");
    // sheets.size() before the push is this entry's index: the third entry sees 2 and is marked
    // active when activeTab is 2.
    sheets.push_back({entry.name, entry.state, KindOf(*rel), sheets.size() == scratch.activeSheet});
  }
  return sheets;
}

std::vector<PackagePart> ReadPackageParts(std::span<const std::uint8_t> package) {
  PackageReader reader(package);
  std::vector<PackagePart> parts;
  // Lists every entry the reader names, in its order, without consulting relationships.
  for (const std::string& name : reader.Names()) parts.push_back({name, reader.Read(name)});
  return parts;
}

std::vector<std::uint8_t> ReadPackagePart(const Workbook& book, const std::string& part) {
  if (!book.package) throw XlsxError(XlsxErrorKind::Damaged, "the workbook has no package yet");
  PackageReader reader(book.package->bytes);
  const std::string bytes = reader.Read(part);
  return {bytes.begin(), bytes.end()};
}

}  // namespace plat::xl
