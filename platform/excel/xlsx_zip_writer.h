#pragma once
// Writes a package in memory with libzip (inside the platform only): either
// a copy of an existing package in which some parts are replaced, added or
// removed (every other entry is copied as stored, compressed bytes and all),
// or a new package. Throws XlsxError(WriteFailed) when libzip refuses.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/excel/xlsx_package_parts.h"

struct zip;
struct zip_source;

namespace plat::xl::detail {

class ZipWriter {
 public:
  // A copy of `original` (which outlives the writer); empty: a new package.
  explicit ZipWriter(std::span<const std::uint8_t> original);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  bool Has(const std::string& part) const;
  // The stored part (inflated); throws Damaged when missing.
  std::string Read(const std::string& part) const;
  // Replaces the part, or adds it when missing (dated 1980-01-01, as the
  // spreadsheet dates its entries; a replaced one keeps its date).
  void Put(const std::string& part, const std::string& data,
           PartCompression compression = PartCompression::Deflate);
  void Remove(const std::string& part);
  // The package as written; the writer is finished afterwards.
  std::vector<std::uint8_t> Finish();

 private:
  zip* zip_ = nullptr;
  zip_source* source_ = nullptr;
};

}  // namespace plat::xl::detail
