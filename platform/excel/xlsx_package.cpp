/*
 * Opens a zip workbook package held in memory with libzip and rejects it up front when it is too
 * large, has too many entries, or holds two names equal but for case. Parts are then read by name
 * without regard to case. Each read is checked against size and compression-ratio limits, and a
 * running total is kept across every read of the same reader. Relationship helpers find a part's
 * _rels part and parse it through ReadIfPresent. They resolve internal targets against the source
 * part's folder into bare, normalised package names, and look results up by type suffix or by id.
 */
#include "platform/excel/xlsx_package.h"

#include <zip.h>

#include <set>

#include "platform/core/textconv.h"
#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_reader.h"
#include "platform/excel/xlsx_xml.h"
#include "platform/excel/zip_local_headers.h"

namespace plat::xl::detail {
namespace {

constexpr int kHexBase = 16;

[[noreturn]] void TooLarge(const std::string& text) { throw XlsxError(XlsxErrorKind::TooLarge, text); }

// Strips one leading slash: "/xl/workbook.xml" becomes "xl/workbook.xml"; empty stays empty.
std::string Bare(const std::string& part) { return !part.empty() && part[0] == '/' ? part.substr(1) : part; }

// Keeps the trailing slash, so "xl/worksheets/sheet1.xml" gives "xl/worksheets/" and a name
// without a slash gives the empty root.
std::string FolderOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Setting bit 0x20 lowercases ASCII letters, so 'F' and 'f' both give 15; digits were handled
  // before this.
  c = static_cast<char>(c | 0x20);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string DecodePercent(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a '%' followed by two hex digits is decoded; "%2" at the end or "%zz" is copied as is,
    // and decoded bytes are not rescanned, so "%2541" gives "%41".
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * kHexBase + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Applies "." and ".." segments; false when ".." would leave the package.
bool Normalise(const std::string& path, std::string& out) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  // Splits on both '/' and '\\', dropping empty and "." segments, so "/xl//./a.xml" gives
  // "xl/a.xml"; "<=" lets the segment after the last separator be taken.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      // A ".." with nothing left to drop climbs out, so "../x" fails while "xl/a/../b" gives
      // "xl/b".
      if (segments.empty()) return false;
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  out.clear();
  for (const std::string& segment : segments) out += (out.empty() ? "" : "/") + segment;
  // An empty result, as from "." or "/", also fails.
  return !out.empty();
}

bool EndsWithKind(std::string_view type, std::string_view kind) {
  // The kind must follow a '/', so ".../relationships/worksheet" matches "worksheet" but not
  // "sheet".
  return type.size() > kind.size() && type.substr(type.size() - kind.size()) == kind &&
         type[type.size() - kind.size() - 1] == '/';
}

// Parts are found without regard to case, so two entries whose names differ
// only in case would let one shadow the other for the reader and the writer.
bool HasNamesDifferingInCase(zip_t* zip) {
  std::set<std::string> seen;
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
    // insert reports false on the second lowercase copy; entries without a name are skipped.
    if (name && !seen.insert(plat::ToLowerAscii(name)).second) return true;
  }
  return false;
}

}  // namespace

PackageReader::PackageReader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxPackageBytes) TooLarge("the workbook file is larger than the limit of 1 GiB");
  zip_error_t error;
  zip_error_init(&error);
  // With freep 0 the source reads the caller's buffer without freeing it, so the bytes must
  // outlive this reader.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source) zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  // Streamed entries (data descriptors) fail the library's strict comparison
  // of local and central headers; a second look accepts them when the
  // central directory describes the package consistently.
  if (!zip_ && source && zip_error_code_zip(&error) == ZIP_ER_INCONS && LocalHeadersAgree(bytes)) {
    zip_source_free(source);
    zip_error_fini(&error);
    // The error is reset so that a failed second open reports its own reason.
    zip_error_init(&error);
    source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source) zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
  }
  if (!zip_) {
    // The message is copied before zip_error_fini releases it; the source is freed here because
    // libzip takes ownership of it only when opening succeeds.
    const std::string reason = zip_error_strerror(&error);
    if (source) zip_source_free(source);
    zip_error_fini(&error);
    ThrowDamaged("the file is not a valid workbook package (" + reason + ")");
  }
  zip_error_fini(&error);
  if (static_cast<std::uint64_t>(zip_get_num_entries(zip_, 0)) > kMaxEntries) {
    // A throwing constructor does not run the destructor, so each rejection discards the archive
    // by hand.
    zip_discard(zip_);
    TooLarge("the workbook package has more entries than the limit");
  }
  if (HasNamesDifferingInCase(zip_)) {
    zip_discard(zip_);
    ThrowDamaged("the workbook package holds two entries whose names are the same ignoring case");
  }
}

PackageReader::~PackageReader() { zip_discard(zip_); }

std::int64_t PackageReader::Locate(const std::string& part) const {
  // ZIP_FL_NOCASE lets "XL/Workbook.xml" find "xl/workbook.xml"; a miss gives -1.
  return zip_name_locate(zip_, Bare(part).c_str(), ZIP_FL_NOCASE);
}

bool PackageReader::Has(const std::string& part) const { return Locate(part) >= 0; }

std::string PackageReader::Read(const std::string& part) {
  const std::int64_t index = Locate(part);
  if (index < 0) ThrowDamaged("the part " + part + " is missing");
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
      !(stat.valid & ZIP_STAT_COMP_SIZE))
    ThrowDamaged("the part " + part + " cannot be read");
  if (stat.size > kMaxPartBytes) TooLarge("the part " + part + " is larger than the limit of 256 MiB");
  // Small parts are exempt; for larger ones, the uncompressed size divided by the ratio, rounded
  // down, may not exceed the compressed size.
  if (stat.size > kRatioFreeBytes && stat.size / kMaxCompressionRatio > stat.comp_size)
    TooLarge("the part " + part + " inflates beyond the allowed compression ratio");
  // inflated_ grows with every successful read, so reading one part twice counts it twice.
  if (inflated_ + stat.size > kMaxTotalBytes) TooLarge("the workbook's parts are larger than the limit of 1 GiB");
  zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
  if (!file) ThrowDamaged("the part " + part + " cannot be opened");
  std::string data(stat.size, '\0');
  char extra = 0;
  const zip_int64_t read = data.empty() ? 0 : zip_fread(file, data.data(), data.size());
  // Reading one more byte must return 0; extra data or a read error (-1) means the entry disagrees
  // with its declared size.
  const zip_int64_t more = zip_fread(file, &extra, 1);
  zip_fclose(file);
  if (read != static_cast<zip_int64_t>(data.size()) || more != 0)
    ThrowDamaged("the part " + part + " is damaged");
  inflated_ += stat.size;
  return data;
}

std::optional<std::string> PackageReader::ReadIfPresent(const std::string& part) {
  if (!Has(part)) return std::nullopt;
  return Read(part);
}

std::vector<std::string> PackageReader::Names() const {
  std::vector<std::string> names;
  const zip_int64_t count = zip_get_num_entries(zip_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), 0);
    // Names keep their stored case; an unnamed entry becomes an empty string.
    names.emplace_back(name ? name : "");
  }
  return names;
}

// "/xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; an empty source names the package's own
// "_rels/.rels".
std::string RelationshipsPartOf(const std::string& part) {
  const std::string bare = Bare(part);
  const std::size_t slash = bare.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : bare.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? bare : bare.substr(slash + 1);
  return folder + "_rels/" + name + ".rels";
}

std::string ResolveTarget(const std::string& source, std::string_view target) {
  // The fragment or query is cut off before decoding, so an encoded "%23" stays part of the name.
  const std::string decoded = DecodePercent(target.substr(0, target.find_first_of("#?")));
  // A leading slash means package-absolute; otherwise source "/xl/workbook.xml" with
  // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml".
  const std::string joined = !decoded.empty() && decoded[0] == '/' ? decoded : FolderOf(Bare(source)) + decoded;
  std::string part;
  if (!Normalise(joined, part))
    ThrowDamaged("the relationship target \"" + std::string(target) + "\" of " + source +
                 " is outside the package");
  return part;
}

std::vector<Relationship> ReadRelationships(PackageReader& package, const std::string& source) {
  const std::string relsPart = RelationshipsPartOf(source);
  std::vector<Relationship> rels;
  const std::optional<std::string> bytes = package.ReadIfPresent(relsPart);
  // A part without a relationships part simply has none.
  if (!bytes) return rels;
  pugi::xml_document doc;
  ParseXml(doc, *bytes, relsPart);
  for (pugi::xml_node node : Root(doc, "Relationships", relsPart).children()) {
    if (!Is(node, "Relationship")) continue;
    Relationship rel;
    rel.id = Text(node, "Id");
    rel.type = Text(node, "Type");
    // TargetMode is compared without regard to case; external targets keep their text unresolved.
    rel.external = EqualsNoCase(Text(node, "TargetMode"), "External");
    const std::string target = Text(node, "Target");
    rel.target = rel.external ? target : ResolveTarget(source, target);
    rels.push_back(std::move(rel));
  }
  return rels;
}

const Relationship* FindByType(const std::vector<Relationship>& rels, std::string_view kind) {
  // External relationships are skipped; the first internal match in document order wins.
  for (const Relationship& rel : rels)
    if (!rel.external && EndsWithKind(rel.type, kind)) return &rel;
  return nullptr;
}

const Relationship* FindById(const std::vector<Relationship>& rels, std::string_view id) {
  // Ids match exactly, and external relationships are included.
  for (const Relationship& rel : rels)
    if (rel.id == id) return &rel;
  return nullptr;
}

}  // namespace plat::xl::detail
