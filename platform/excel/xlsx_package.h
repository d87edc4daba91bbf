#pragma once
// The zip side of a workbook package (inside the platform only): bounded
// reading of parts, the relationships between parts and the resolution of
// their targets within the package.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace plat::xl::detail {

// Reads parts of a package held in memory (the bytes outlive the reader).
// Part names are package paths without the leading "/" ("xl/workbook.xml"),
// found without regard to case as the packaging rules say.
class PackageReader {
 public:
  // Throws XlsxError: Damaged when the bytes are no zip, TooLarge beyond the limits.
  explicit PackageReader(std::span<const std::uint8_t> bytes);
  ~PackageReader();
  PackageReader(const PackageReader&) = delete;
  PackageReader& operator=(const PackageReader&) = delete;

  bool Has(const std::string& part) const;
  // The whole part, inflated; throws Damaged when missing or broken, TooLarge
  // when its declared size breaks a limit (checked before inflating).
  std::string Read(const std::string& part);
  std::optional<std::string> ReadIfPresent(const std::string& part);
  // Every entry name, in the zip's order.
  std::vector<std::string> Names() const;

 private:
  std::int64_t Locate(const std::string& part) const;

  zip* zip_ = nullptr;
  std::uint64_t inflated_ = 0;  // bytes read so far, for the total limit
};

struct Relationship {
  std::string id;
  std::string type;    // the full type URI
  std::string target;  // resolved part name, or the target as written when external
  bool external = false;
};

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"; "" (the package) -> "_rels/.rels".
std::string RelationshipsPartOf(const std::string& part);

// Resolves a target written in `source`'s relationships to a part name:
// relative to source's folder, or from the package root when it starts with
// "/"; "%XX" escapes decoded; "." and ".." applied. Throws Damaged when it
// climbs out of the package or is empty.
std::string ResolveTarget(const std::string& source, std::string_view target);

// The relationships of a part (none when it has no relationships part).
std::vector<Relationship> ReadRelationships(PackageReader& package, const std::string& source);

// The first internal relationship whose type ends with "/<kind>" ("worksheet",
// "officeDocument"), or by id; null when none.
const Relationship* FindByType(const std::vector<Relationship>& rels, std::string_view kind);
const Relationship* FindById(const std::vector<Relationship>& rels, std::string_view id);

}  // namespace plat::xl::detail
