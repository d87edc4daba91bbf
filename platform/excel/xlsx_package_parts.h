#pragma once
// A package as a list of named parts, for code that takes a workbook package
// apart or puts one together (the test workbook builder, the fuzz targets).
// Reading applies the reader's limits and throws XlsxError as it does.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/export.h"

namespace plat::xl {

struct PackagePart {
  std::string name;  // "xl/workbook.xml"
  std::string data;
};

enum class PartCompression { Deflate, Store };

// Every entry, inflated, in zip order.
PLATFORM_API std::vector<PackagePart> ReadPackageParts(std::span<const std::uint8_t> package);

// A package of these parts in this order, every entry dated 1980-01-01 as the
// spreadsheet dates them: the same parts give the same bytes.
PLATFORM_API std::vector<std::uint8_t> WritePackageParts(const std::vector<PackagePart>& parts,
                                                         PartCompression compression = PartCompression::Deflate);

}  // namespace plat::xl
