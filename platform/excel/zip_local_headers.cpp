/*
 * Checks that a zip package's local headers agree with its central directory. EndRecord finds the
 * end record, and CentralEntries walks the directory into Entry values. LocalAgrees compares each
 * entry's local header, and its data descriptor when flagged, with the directory record and notes
 * where the entry's data ends. LocalHeadersAgree then sorts the entries by offset and requires
 * that none overlaps another or reaches the directory. Any mismatch, bound overrun or Zip64 marker
 * gives false; nothing throws.
 */
#include "platform/excel/zip_local_headers.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/byte_order.h"

namespace plat::xl::detail {
namespace {

// Record signatures and fixed sizes of the zip format.
constexpr std::uint64_t kEndSignature = 0x06054b50;
constexpr std::uint64_t kCentralSignature = 0x02014b50;
constexpr std::uint64_t kLocalSignature = 0x04034b50;
constexpr std::uint64_t kDescriptorSignature = 0x08074b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kMaxCommentSize = 0xFFFF;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
// Bit 3 of the general-purpose flags: the checksum and sizes follow the data.
constexpr std::uint64_t kDataDescriptorFlag = 0x0008;
constexpr std::uint64_t kUnknown32 = 0xFFFFFFFF;

// Offsets of the fields used, in the end record, central and local headers.
constexpr std::size_t kEndCount = 10, kEndDirectorySize = 12, kEndDirectoryOffset = 16;
constexpr std::size_t kCentralVersion = 6, kCentralMethod = 10, kCentralTime = 12, kCentralCrc = 16,
                      kCentralCompressed = 20, kCentralSize32 = 24, kCentralNameLength = 28,
                      kCentralExtraLength = 30, kCentralCommentLength = 32, kCentralLocalOffset = 42;
constexpr std::size_t kLocalVersion = 4, kLocalFlags = 6, kLocalMethod = 8, kLocalTime = 10, kLocalCrc = 14,
                      kLocalCompressed = 18, kLocalSize32 = 22, kLocalNameLength = 26, kLocalExtraLength = 28;

// The directory fields that the local header must repeat; name is a view into the input bytes.
struct Entry {
  std::uint64_t version = 0, method = 0, time = 0, crc = 0, compressed = 0, size = 0;
  std::span<const std::uint8_t> name;
  std::uint64_t localOffset = 0;
  std::uint64_t dataEnd = 0;  // past the data and its descriptor
};

class Bounded {
 public:
  explicit Bounded(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // Length is compared with the room left after offset, so offset + length cannot overflow.
  bool Has(std::uint64_t offset, std::uint64_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  std::uint64_t U16(std::uint64_t at) const { return le::GetUInt(bytes_, at, 2); }
  std::uint64_t U32(std::uint64_t at) const { return le::GetUInt(bytes_, at, 4); }
  std::span<const std::uint8_t> Span(std::uint64_t at, std::uint64_t length) const {
    return bytes_.subspan(at, length);
  }
  std::size_t Size() const { return bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
};

// The end record's offset: the last one whose comment reaches the file's end.
std::optional<std::uint64_t> EndRecord(const Bounded& in) {
  if (in.Size() < kEndSize) return std::nullopt;
  const std::uint64_t last = in.Size() - kEndSize;
  const std::uint64_t first = last > kMaxCommentSize ? last - kMaxCommentSize : 0;
  // Scans backwards from the last place a 22-byte record fits, at most one full comment length
  // back, so the record nearest the end wins. Its comment length must reach exactly the file's
  // end: in a 100-byte file with no comment, the record sits at 78.
  for (std::uint64_t at = last + 1; at-- > first;)
    if (in.U32(at) == kEndSignature && at + kEndSize + in.U16(at + 20) == in.Size()) return at;
  return std::nullopt;
}

std::optional<std::vector<Entry>> CentralEntries(const Bounded& in, std::uint64_t end) {
  const std::uint64_t count = in.U16(end + kEndCount);
  std::uint64_t at = in.U32(end + kEndDirectoryOffset);
  // Zip64 markers mean the real size, offset or count are stored elsewhere; such packages count as
  // not agreeing.
  if (in.U32(end + kEndDirectorySize) == kUnknown32 || at == kUnknown32 || count == 0xFFFF) return std::nullopt;
  // The directory must end exactly where the end record begins.
  if (at + in.U32(end + kEndDirectorySize) != end) return std::nullopt;
  std::vector<Entry> entries;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (!in.Has(at, kCentralSize) || in.U32(at) != kCentralSignature) return std::nullopt;
    // Time reads four bytes, the modification time and the date together, so the local header must
    // match both.
    Entry entry{in.U16(at + kCentralVersion), in.U16(at + kCentralMethod), in.U32(at + kCentralTime),
                in.U32(at + kCentralCrc),   in.U32(at + kCentralCompressed), in.U32(at + kCentralSize32),
                {},                         in.U32(at + kCentralLocalOffset), 0};
    const std::uint64_t nameLength = in.U16(at + kCentralNameLength);
    const std::uint64_t rest = nameLength + in.U16(at + kCentralExtraLength) + in.U16(at + kCentralCommentLength);
    // The name, extra field and comment must all lie within the input before the name is viewed.
    if (!in.Has(at + kCentralSize, rest)) return std::nullopt;
    entry.name = in.Span(at + kCentralSize, nameLength);
    entries.push_back(entry);
    at += kCentralSize + rest;
  }
  // The records must fill the directory exactly; any bytes left after the counted records fail.
  if (at != end) return std::nullopt;
  return entries;
}

// A local field agrees with the directory's, or is left zero (or unknown)
// by a data-descriptor entry.
bool Agrees(std::uint64_t local, std::uint64_t central, bool descriptor) {
  // For example, a descriptor entry whose local checksum is 0 agrees with any checksum in the
  // directory.
  return local == central || (descriptor && (local == 0 || local == kUnknown32));
}

// The descriptor after the data, with or without its signature, gives the
// directory's checksum and sizes.
bool DescriptorAgrees(const Bounded& in, std::uint64_t at, Entry& entry) {
  // The descriptor's signature is optional. It is skipped, unless the checksum itself equals the
  // signature value; then the first word is read as the checksum.
  if (in.Has(at, 4) && in.U32(at) == kDescriptorSignature && entry.crc != kDescriptorSignature) at += 4;
  if (!in.Has(at, 12) || in.U32(at) != entry.crc || in.U32(at + 4) != entry.compressed ||
      in.U32(at + 8) != entry.size)
    return false;
  // dataEnd moves past the 12-byte descriptor, so the overlap checks cover it.
  entry.dataEnd = at + 12;
  return true;
}

bool LocalAgrees(const Bounded& in, Entry& entry, std::uint64_t directory) {
  const std::uint64_t at = entry.localOffset;
  if (!in.Has(at, kLocalSize) || in.U32(at) != kLocalSignature) return false;
  const bool descriptor = (in.U16(at + kLocalFlags) & kDataDescriptorFlag) != 0;
  // Only an entry without a descriptor has its local version checked; that version must not exceed
  // the directory's.
  if (in.U16(at + kLocalMethod) != entry.method || in.U32(at + kLocalTime) != entry.time ||
      (!descriptor && in.U16(at + kLocalVersion) > entry.version))
    return false;
  if (!Agrees(in.U32(at + kLocalCrc), entry.crc, descriptor) ||
      !Agrees(in.U32(at + kLocalCompressed), entry.compressed, descriptor) ||
      !Agrees(in.U32(at + kLocalSize32), entry.size, descriptor))
    return false;
  const std::uint64_t nameLength = in.U16(at + kLocalNameLength);
  // The local extra field may differ in length from the directory's, so the data's start is taken
  // from the local header.
  const std::uint64_t data = at + kLocalSize + nameLength + in.U16(at + kLocalExtraLength);
  if (!in.Has(at + kLocalSize, nameLength) || !std::ranges::equal(in.Span(at + kLocalSize, nameLength), entry.name))
    return false;
  // The data must end by the directory; the test is written so that data + compressed cannot
  // overflow.
  if (data > directory || entry.compressed > directory - data) return false;
  entry.dataEnd = data + entry.compressed;
  return !descriptor || DescriptorAgrees(in, entry.dataEnd, entry);
}

}  // namespace

bool LocalHeadersAgree(std::span<const std::uint8_t> bytes) {
  const Bounded in(bytes);
  const auto end = EndRecord(in);
  if (!end) return false;
  auto entries = CentralEntries(in, *end);
  if (!entries) return false;
  // CentralEntries has already checked that this offset plus the directory's size reaches the end
  // record.
  const std::uint64_t directory = in.U32(*end + kEndDirectoryOffset);
  for (Entry& entry : *entries)
    if (!LocalAgrees(in, entry, directory)) return false;
  // Sorted by offset, each entry must start at or after the previous dataEnd, so two entries
  // naming the same header also fail.
  std::sort(entries->begin(), entries->end(), [](const Entry& a, const Entry& b) { return a.localOffset < b.localOffset; });
  for (std::size_t i = 1; i < entries->size(); ++i)
    if ((*entries)[i].localOffset < (*entries)[i - 1].dataEnd) return false;
  // This also bounds a descriptor, which LocalAgrees checks only against the end of the input; an
  // empty directory agrees.
  return entries->empty() || entries->back().dataEnd <= directory;
}

}  // namespace plat::xl::detail
