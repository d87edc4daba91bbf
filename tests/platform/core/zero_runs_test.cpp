#include "platform/core/zero_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Packed(const Bytes& data) {
  Bytes out;
  plat::zero_runs::Pack(data, out);
  return out;
}

// PackTo into exactly the room it asks for (the address checker sees a
// write past it).
Bytes PackedTo(const Bytes& data) {
  const auto room = std::make_unique<std::uint8_t[]>(plat::zero_runs::PackToRoom(data.size()));
  const std::size_t size = plat::zero_runs::PackTo(data, room.get());
  return Bytes(room.get(), room.get() + size);
}

// UnpackInto a buffer that is empty or holds the bytes of a longer record
// before, as the model reuses one: no stale byte may show.
std::optional<Bytes> UnpackedInto(const Bytes& packed, std::size_t size, bool stale) {
  Bytes buffer(stale ? size + 300 : 0, 0xEE);
  if (!plat::zero_runs::UnpackInto(packed, size, buffer)) return std::nullopt;
  return Bytes(buffer.begin(), buffer.begin() + std::ptrdiff_t(size));
}

// The Unpacker's pieces of `piece` bytes, joined: the bytes when they are
// exactly `size` and the form ends there. The form is given whole when `fed`
// is 0, else cut into pieces of `fed` bytes, fed as the Unpacker asks.
std::optional<Bytes> UnpackedInPieces(const Bytes& packed, std::size_t size, std::size_t piece, std::size_t fed = 0) {
  plat::zero_runs::Unpacker unpacker = fed ? plat::zero_runs::Unpacker() : plat::zero_runs::Unpacker(packed);
  std::size_t given = 0;
  Bytes all;
  for (;;) {
    Bytes part(piece, 0xEE);
    std::size_t taken = unpacker.Take(part.data(), piece);
    while (taken < piece && unpacker.Hungry()) {
      const std::size_t next = std::min(fed, packed.size() - given);
      unpacker.Feed(std::span(packed).subspan(given, next), given + next == packed.size());
      given += next;
      taken += unpacker.Take(part.data() + taken, piece - taken);
    }
    all.insert(all.end(), part.begin(), part.begin() + std::ptrdiff_t(taken));
    if (taken < piece || unpacker.Damaged() || all.size() > size) break;
  }
  if (unpacker.Damaged() || !unpacker.AtEnd() || all.size() != size) return std::nullopt;
  return all;
}

Bytes Zeros(std::size_t count) { return Bytes(count, 0); }

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(ZeroRunsTest, PacksRunsOfZerosAndKeepsOtherBytes) {
  struct Case {
    const char* what;
    Bytes data;
    Bytes packed;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, {}},
      {"no zeros", {1, 2, 3}, {1, 2, 3}},
      {"one zero", {0}, {0, 1}},
      {"zeros between and at both ends", {0, 0, 7, 0, 9, 0, 0, 0}, {0, 2, 7, 0, 1, 9, 0, 3}},
      {"the longest run", Zeros(255), {0, 255}},
      {"a run one longer", Zeros(256), {0, 255, 0, 1}},
      {"a long run then a byte", Join({Zeros(600), {5}}), {0, 255, 0, 255, 0, 90, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Packed(c.data), c.packed) << c.what;
    EXPECT_EQ(plat::zero_runs::Unpack(c.packed, c.data.size()), c.data) << c.what;
    for (const bool stale : {false, true}) EXPECT_EQ(UnpackedInto(c.packed, c.data.size(), stale), c.data) << c.what;
    for (const std::size_t piece : {1, 3, 300})
      for (const std::size_t fed : {0, 1, 2, 5})
        EXPECT_EQ(UnpackedInPieces(c.packed, c.data.size(), piece, fed), c.data) << c.what << ", fed " << fed;
  }
}

// The form byte by byte, as the header defines it.
Bytes PackedByteByByte(const Bytes& data) {
  Bytes out;
  for (std::size_t at = 0; at < data.size();) {
    if (data[at] != 0) {
      out.push_back(data[at++]);
      continue;
    }
    std::size_t run = 0;
    while (at + run < data.size() && data[at + run] == 0 && run < 255) ++run;
    out.insert(out.end(), {0, static_cast<std::uint8_t>(run)});
    at += run;
  }
  return out;
}

// Packing looks at several bytes at a time: zeros and literals of every
// length at every offset from the start and from the end must come out as
// they would byte by byte.
TEST(ZeroRunsTest, RunsAndLiteralsAtEveryOffsetPackAsByteByByte) {
  for (std::size_t lead = 0; lead < 10; ++lead)
    for (std::size_t length = 1; length < 20; ++length)
      for (const bool zeros : {true, false})
        for (std::size_t tail = 0; tail < 10; ++tail) {
          Bytes data(lead, zeros ? 0x41 : 0);
          data.insert(data.end(), length, zeros ? 0 : 0x42);
          data.insert(data.end(), tail, zeros ? 0x43 : 0);
          const std::string what = std::to_string(lead) + "+" + std::to_string(length) + "+" +
                                   std::to_string(tail) + (zeros ? " zeros" : " literal");
          EXPECT_EQ(Packed(data), PackedByteByByte(data)) << what;
          EXPECT_EQ(PackedTo(data), PackedByteByByte(data)) << what;
          EXPECT_EQ(UnpackedInto(PackedByteByByte(data), data.size(), true), data) << what;
        }
  Bytes mixed;
  for (std::size_t i = 0; i < 700; ++i) mixed.push_back(i % 7 == 0 || (i / 40) % 3 == 1 ? 0 : std::uint8_t(i));
  mixed.insert(mixed.end(), 300, 0);
  mixed.push_back(9);
  EXPECT_EQ(Packed(mixed), PackedByteByByte(mixed));
  EXPECT_EQ(PackedTo(mixed), PackedByteByByte(mixed));
  EXPECT_EQ(plat::zero_runs::Unpack(Packed(mixed), mixed.size()), mixed);
  EXPECT_EQ(UnpackedInto(Packed(mixed), mixed.size(), true), mixed);
}

// Long inputs are packed a piece at a time: a run or a literal that crosses
// from one piece into the next must come out as one.
TEST(ZeroRunsTest, TokensAcrossPiecesOfLongInputPackAsByteByByte) {
  for (std::size_t lead = 4080; lead < 4110; ++lead)
    for (const bool zerosFirst : {true, false}) {
      Bytes data(lead, zerosFirst ? 0 : 0x11);
      data.insert(data.end(), 300, zerosFirst ? 0x22 : 0);
      data.insert(data.end(), 4200, zerosFirst ? 0 : 0x33);
      EXPECT_EQ(Packed(data), PackedByteByByte(data)) << lead << (zerosFirst ? " zeros first" : " literal first");
    }
}

TEST(ZeroRunsTest, PiecesPackedOneAfterAnotherUnpackAsTheWhole) {
  const Bytes first = {3, 0, 0}, second = {0, 0, 4, 0};
  Bytes out;
  plat::zero_runs::Pack(first, out);
  plat::zero_runs::Pack(second, out);
  EXPECT_EQ(plat::zero_runs::Unpack(out, 7), Join({first, second}));
}

// A stream given in pieces, some as they are and some already packed, comes
// out as Pack gives each stream whole: zero runs join across pieces (up to
// the longest run a count holds) but not across the end of a stream.
TEST(ZeroRunsTest, AppenderPacksPiecesAsTheWholeStream) {
  enum class Kind { Raw, Packed, End };
  struct Piece {
    Kind kind;
    Bytes data;  // as it is; a Packed piece is handed over packed
  };
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
  };
  const std::vector<Case> cases = {
      {"zeros across raw pieces", {{Kind::Raw, {1, 0, 0}}, {Kind::Raw, {0, 2}}}},
      {"zeros across raw and packed", {{Kind::Raw, {1, 0}}, {Kind::Packed, {0, 0, 3, 0}}, {Kind::Raw, {0, 4}}}},
      {"zeros across packed pieces", {{Kind::Packed, {5, 0, 0}}, {Kind::Packed, {0, 6}}}},
      {"a run longer than a count holds", {{Kind::Raw, Join({{7}, Zeros(200)})}, {Kind::Packed, Join({Zeros(100), {8}})}}},
      {"runs of the longest count", {{Kind::Packed, Zeros(255)}, {Kind::Raw, Zeros(255)}, {Kind::Packed, Zeros(1)}}},
      {"pieces of zeros only", {{Kind::Raw, Zeros(3)}, {Kind::Packed, Zeros(4)}, {Kind::Raw, Zeros(5)}}},
      {"empty pieces", {{Kind::Raw, {}}, {Kind::Raw, {0}}, {Kind::Packed, {}}, {Kind::Raw, {0, 9}}}},
      {"no join across a stream's end", {{Kind::Raw, {1, 0}}, {Kind::End, {}}, {Kind::Raw, {0, 2}},
                                         {Kind::Packed, {0}}, {Kind::End, {}}, {Kind::Packed, {0, 3}}}},
  };
  for (const Case& c : cases) {
    Bytes out = {0xEE, 0}, expected = out;  // what is there before stays as it is
    plat::zero_runs::Appender appender(out);
    Bytes stream;
    for (const Piece& piece : c.pieces) {
      if (piece.kind == Kind::Raw) appender.Raw(piece.data);
      if (piece.kind == Kind::Packed) appender.Packed(Packed(piece.data));
      if (piece.kind != Kind::End) {
        stream.insert(stream.end(), piece.data.begin(), piece.data.end());
        continue;
      }
      appender.EndStream();
      plat::zero_runs::Pack(stream, expected);
      stream.clear();
    }
    plat::zero_runs::Pack(stream, expected);
    EXPECT_EQ(out, expected) << c.what;
  }
}

TEST(ZeroRunsTest, DamagedFormsAreRefused) {
  struct Case {
    const char* what;
    Bytes packed;
    std::size_t size;
  };
  const std::vector<Case> cases = {
      {"a run of no zeros", {1, 0, 0, 2}, 2},
      {"a zero without its count", {1, 0}, 2},
      {"fewer bytes than said", {1, 0, 3}, 5},
      {"more bytes than said", {1, 0, 3}, 3},
      {"anything where nothing is said", {0, 255, 0, 255}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(plat::zero_runs::Unpack(c.packed, c.size).has_value()) << c.what;
    EXPECT_FALSE(UnpackedInto(c.packed, c.size, true).has_value()) << c.what;
    for (const std::size_t piece : {1, 3, 300})
      for (const std::size_t fed : {0, 1, 2, 5})
        EXPECT_FALSE(UnpackedInPieces(c.packed, c.size, piece, fed).has_value()) << c.what << ", fed " << fed;
  }
}

// Records packed one by one and back to back: a walk that takes each one's
// bytes, skipping some, ends where its form ends, also where a run of more
// than 255 zeros (two tokens) closes it or a literal runs up to the next.
TEST(ZeroRunsTest, SkimmerEndsWhereTheBytesTakenEnd) {
  const std::vector<Bytes> records = {
      Join({{7, 1, 2}, Zeros(3), {9}}),
      Join({{5}, Zeros(600)}),
      {3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
      Join({{1}, Zeros(255), {2, 0, 0, 3}, Zeros(1)}),
  };
  Bytes packed;
  std::vector<std::size_t> ends;
  for (const Bytes& record : records) {
    const Bytes form = PackedTo(record);
    packed.insert(packed.end(), form.begin(), form.end());
    ends.push_back(packed.size());
  }
  for (const std::size_t skipped : {std::size_t{0}, std::size_t{1}, std::size_t{4}}) {
    plat::zero_runs::Skimmer skimmer(packed.data(), packed.data() + packed.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      const Bytes& record = records[i];
      const std::size_t skip = std::min(skipped, record.size());
      skimmer.Skip(skip);
      Bytes rest(record.size() - skip, 0xEE);
      skimmer.Take(rest.data(), rest.size());
      EXPECT_TRUE(std::equal(rest.begin(), rest.end(), record.begin() + std::ptrdiff_t(skip))) << i;
      EXPECT_FALSE(skimmer.InRun()) << i;
      EXPECT_EQ(std::size_t(skimmer.At() - packed.data()), ends[i]) << i << ", skipped " << skipped;
    }
  }
}

}  // namespace
