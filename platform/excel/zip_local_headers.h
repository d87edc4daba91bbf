#pragma once
// A second look at a package the zip library finds inconsistent: entries
// written with data descriptors (streamed, the sizes and checksum after the
// data) may leave their local headers' sizes and checksum zero and their
// version and extra fields unlike the central directory's. Private to the
// platform.
#include <cstdint>
#include <span>

namespace plat::xl::detail {

// Whether every local header agrees with its central directory entry, a
// data-descriptor entry's zero (or unknown) sizes, checksum, version and
// extra fields allowed for its descriptor, which must agree with the
// directory itself; the entries' data lie inside the file, before the
// directory, and do not overlap. A package of more than 65,535 entries or
// 4 GiB (zip64) is not accepted here.
bool LocalHeadersAgree(std::span<const std::uint8_t> bytes);

}  // namespace plat::xl::detail
