#pragma once
// The design file's element trees and checksum, shared by the file's format
// and its element codec. Fields go through the one little-endian writer and
// reader (platform/core/byte_order.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/core/byte_order.h"

struct MSElementDescr;

namespace plat::cad::detail {

std::uint32_t Crc32(std::span<const std::uint8_t> data);

// One element with its components, as stored in the design file. `written`
// is called after each element's own fields with what `out` holds so far: it
// may take the bytes and empty it, so that a table of many thousand parts is
// never held whole.
void WriteTree(le::Writer& out, const MSElementDescr& tree, const std::function<void(le::Writer&)>& written);
// The bytes WriteTree appends for `tree`.
std::size_t TreeSize(const MSElementDescr& tree);
// Null when the bytes are not a valid tree (also for nesting deeper than the
// file format allows).
std::unique_ptr<MSElementDescr> ReadTree(le::Reader& in);

}  // namespace plat::cad::detail
