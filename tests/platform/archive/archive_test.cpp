/*
 * Tests the CArchive serialiser: the exact byte encoding of scalars, strings and counts, UTF-16
 * strings read back as UTF-8, the errors raised for truncated, lying or misused streams, and
 * file-backed archives on the emulated machine's drives. Memory tests write through Store and read
 * through ReadString or a load-mode archive over the same vector. The replaced global allocators
 * let the lying-length test measure the largest allocation made during one read. File tests use
 * the MachineTest fixture, whose DriveC() is the host directory behind drive C.
 */
#include "platform/archive/archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/win/files.h"
#include "tests/support/machine_fixture.h"

// The largest single allocation made while armed: shows that a lying length
// or count is refused before the reader allocates for it. Replacing the global
// operators covers the platform library too, which allocates through them.
namespace {
// Only the lying-length test arms this, just around one read; while false, Allocate records
// nothing.
bool g_trackAllocations = false;
std::size_t g_largestAllocation = 0;

void* Allocate(std::size_t size) {
  // malloc(0) may return null, so a zero-size request takes one byte; operator new must still
  // return a usable non-null pointer.
  if (g_trackAllocations && size > g_largestAllocation) g_largestAllocation = size;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Every form of new and delete goes through malloc and free, so memory from any form is freed by
// any other; the sized forms ignore the size.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The nothrow forms turn the bad_alloc from Allocate into a null result.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try { return Allocate(size); } catch (...) { return nullptr; }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using Bytes = std::vector<BYTE>;
// Ceiling for the largest allocation during a refused read: the real input behind each lying
// prefix is 16 bytes, while the claimed lengths run from 17 bytes to about four billion.
constexpr std::size_t kSmallAllocation = 4096;

// Runs the writer against a store-mode archive over a fresh vector and closes it before returning
// the bytes.
Bytes Store(const std::function<void(CArchive&)>& write) {
  Bytes out;
  CArchive ar(out, CArchive::store);
  write(ar);
  ar.Close();
  return out;
}

// A CArchive built from bytes alone is used for loading throughout these tests. The check that
// nothing is left makes each caller also prove that the prefix length matched the data exactly.
std::string ReadString(const Bytes& bytes) {
  CArchive ar(bytes);
  std::string text;
  ar >> text;
  EXPECT_EQ(ar.BytesLeft(), 0u);
  return text;
}

// The head is taken by value so it can be extended and returned without touching the caller's
// vector.
Bytes Concat(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

Bytes Utf16Units(const std::u16string& text) {
  Bytes out;
  for (char16_t unit : text) {
    out.push_back(static_cast<BYTE>(unit & 0xFF));
    out.push_back(static_cast<BYTE>(unit >> 8));
  }
  return out;
}

// Expected bytes follow two's complement and IEEE 754 doubles, stored low byte first: -2 is
// 0xFFFFFFFE, and 1.0 is 0x3FF0000000000000, which ends in F0 3F.
TEST(ArchiveEncoding, ScalarsAreLittleEndian) {
  struct Case { const char* name; std::function<void(CArchive&)> write; Bytes expected; };
  const Case cases[] = {
      {"int32 1", [](CArchive& ar) { ar << 1; }, {0x01, 0x00, 0x00, 0x00}},
      {"int32 -2", [](CArchive& ar) { ar << LONG{-2}; }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"uint32", [](CArchive& ar) { ar << DWORD{0x12345678}; }, {0x78, 0x56, 0x34, 0x12}},
      {"byte", [](CArchive& ar) { ar << BYTE{0xAB}; }, {0xAB}},
      {"word", [](CArchive& ar) { ar << WORD{0x1234}; }, {0x34, 0x12}},
      {"double 1", [](CArchive& ar) { ar << 1.0; }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {"double -2.5", [](CArchive& ar) { ar << -2.5; }, {0, 0, 0, 0, 0, 0, 0x04, 0xC0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Store(c.write), c.expected) << c.name;
}

TEST(ArchiveEncoding, ScalarsReadBack) {
  const Bytes bytes = Store([](CArchive& ar) {
    ar << LONG{-123456} << DWORD{0xFEDCBA98} << BYTE{7} << WORD{0xBEEF} << 3.141592653589793 << -0.0;
  });
  CArchive ar(bytes);
  LONG i = 0;
  DWORD u = 0;
  BYTE b = 0;
  WORD w = 0;
  double d = 0, negativeZero = 0;
  ar >> i >> u >> b >> w >> d >> negativeZero;
  EXPECT_EQ(i, -123456);
  EXPECT_EQ(u, 0xFEDCBA98u);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(w, 0xBEEF);
  EXPECT_EQ(d, 3.141592653589793);
  // -0.0 compares equal to 0.0, so only signbit shows that the sign bit survived the round trip.
  EXPECT_TRUE(std::signbit(negativeZero));
  EXPECT_EQ(ar.BytesLeft(), 0u);
}

// Narrow strings take a one-byte length below 255. Otherwise the byte 0xFF is followed by a WORD
// up to 0xFFFD, and from 0xFFFE the WORD 0xFFFF is followed by a DWORD; 0x12345 gives FF, FF FF,
// then 45 23 01 00.
TEST(ArchiveEncoding, StringPrefixByLength) {
  struct Case { std::size_t length; Bytes prefix; };
  const Case cases[] = {
      {0, {0x00}},
      {1, {0x01}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {0x12345, {0xFF, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    std::string text(c.length, 'x');
    // The last character differs, so a reader that drops or shifts the final byte fails the
    // comparison.
    if (!text.empty()) text.back() = 'y';
    const Bytes bytes = Store([&](CArchive& ar) { ar << text; });
    // Narrow text adds exactly one byte per character after the prefix.
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix) << c.length;
    EXPECT_EQ(ReadString(bytes), text) << c.length;
  }
}

TEST(ArchiveEncoding, StringIsWrittenNarrowWithoutTerminator) {
  // Text is copied byte for byte, with no conversion and no trailing zero: the two UTF-8 bytes of
  // é are written as length 2, and the 19-character header takes a one-byte prefix.
  const Bytes bytes = Store([](CArchive& ar) { ar << "Gridora MS Font Map" << std::string("\xC3\xA9"); });
  const std::string header = "Gridora MS Font Map";
  Bytes expected{static_cast<BYTE>(header.size())};
  expected.insert(expected.end(), header.begin(), header.end());
  expected.insert(expected.end(), {0x02, 0xC3, 0xA9});
  EXPECT_EQ(bytes, expected);
}

// Counts are a WORD up to 0xFFFE, and 0xFFFF escapes to a DWORD, so the value 0xFFFF itself takes
// six bytes: FF FF, then FF FF 00 00.
TEST(ArchiveEncoding, CountPrefixByValue) {
  struct Case { std::size_t count; Bytes prefix; };
  const Case cases[] = {
      {0, {0x00, 0x00}},
      {3, {0x03, 0x00}},
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {0x10000, {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    const Bytes bytes = Store([&](CArchive& ar) { ar.WriteCount(c.count); });
    EXPECT_EQ(bytes, c.prefix) << c.count;
    // Read back with one byte per element behind it, the least a reader accepts.
    const Bytes stream = Concat(bytes, Bytes(c.count, 0));
    CArchive ar(stream);
    EXPECT_EQ(ar.ReadCount(), c.count);
    // ReadCount consumes only the prefix and leaves the elements for the caller.
    EXPECT_EQ(ar.BytesLeft(), c.count);
  }
}

TEST(ArchiveEncoding, ReadsUtf16StringsAsUtf8) {
  // The escape 0xFF followed by the WORD 0xFFFE marks UTF-16 text. The length after it counts code
  // units and uses the narrow prefix scheme: FF 2C 01 is 300 units, and a surrogate pair counts as
  // two. A lone surrogate becomes U+FFFD, whose UTF-8 is EF BF BD.
  const Bytes wideMarker{0xFF, 0xFE, 0xFF};
  const std::u16string longText(300, u'\u00E9');
  std::string longUtf8;
  for (int i = 0; i < 300; ++i) longUtf8 += "\xC3\xA9";
  struct Case { const char* name; Bytes bytes; std::string expected; };
  const Case cases[] = {
      {"empty", Concat(wideMarker, {0x00}), ""},
      {"ascii", Concat(Concat(wideMarker, {0x02}), Utf16Units(u"Hi")), "Hi"},
      {"latin and euro", Concat(Concat(wideMarker, {0x02}), Utf16Units(u"\u00E9\u20AC")),
       "\xC3\xA9\xE2\x82\xAC"},
      {"surrogate pair", Concat(Concat(wideMarker, {0x03}), Utf16Units(u"a\U0001F600")),
       "a\xF0\x9F\x98\x80"},
      {"lone surrogate", Concat(Concat(wideMarker, {0x01}), {0x00, 0xD8}), "\xEF\xBF\xBD"},
      {"word prefix", Concat(Concat(wideMarker, {0xFF, 0x2C, 0x01}), Utf16Units(longText)),
       longUtf8},
      {"dword prefix", Concat(Concat(wideMarker, {0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0}), Utf16Units(u"ok")),
       "ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadString(c.bytes), c.expected) << c.name;
}

// The reader accepts a prefix wider than needed, such as FF 03 00 for length 3.
TEST(ArchiveEncoding, AcceptsLongerNarrowPrefixesThanNeeded) {
  EXPECT_EQ(ReadString({0xFF, 0x03, 0x00, 'a', 'b', 'c'}), "abc");
  EXPECT_EQ(ReadString({0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 'o', 'k'}), "ok");
}

// Every case stops short of the bytes its type or prefix needs. For example, two UTF-16 units need
// four bytes but only three follow. Each must raise CArchiveException with cause endOfFile and a
// non-empty what().
TEST(ArchiveErrors, TruncatedStreamsRaiseEndOfFile) {
  struct Case { const char* name; Bytes bytes; std::function<void(CArchive&)> read; };
  const auto readLong = [](CArchive& ar) { LONG v; ar >> v; };
  const auto readDouble = [](CArchive& ar) { double v; ar >> v; };
  const auto readWord = [](CArchive& ar) { WORD v; ar >> v; };
  const auto readByte = [](CArchive& ar) { BYTE v; ar >> v; };
  const auto readString = [](CArchive& ar) { std::string v; ar >> v; };
  const auto readCount = [](CArchive& ar) { ar.ReadCount(); };
  const Case cases[] = {
      {"int32 of 3 bytes", {1, 2, 3}, readLong},
      {"double of 7 bytes", {1, 2, 3, 4, 5, 6, 7}, readDouble},
      {"word of 1 byte", {1}, readWord},
      {"byte of nothing", {}, readByte},
      {"string without prefix", {}, readString},
      {"string shorter than its prefix", {0x05, 'a', 'b', 'c'}, readString},
      {"string escape without word", {0xFF, 0x10}, readString},
      {"string word escape without dword", {0xFF, 0xFF, 0xFF, 0x01, 0x00}, readString},
      {"utf-16 marker without prefix", {0xFF, 0xFE, 0xFF}, readString},
      {"utf-16 units cut in half", {0xFF, 0xFE, 0xFF, 0x02, 'a', 0x00, 'b'}, readString},
      {"count of 1 byte", {0x01}, readCount},
      {"count escape without dword", {0xFF, 0xFF, 0x01}, readCount},
  };
  // Any other exception type escapes the catch and fails the whole test.
  for (const auto& c : cases) {
    CArchive ar(c.bytes);
    try {
      c.read(ar);
      ADD_FAILURE() << c.name << ": no exception";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << c.name;
      EXPECT_NE(std::string(e.what()), "") << c.name;
    }
  }
}

// Every prefix claims more than the 16 filler bytes: FF FD FF claims 0xFFFD bytes, and 0x11 claims
// 17 elements. Each read must fail with endOfFile while every allocation stays below
// kSmallAllocation.
TEST(ArchiveErrors, LyingLengthsAreRefusedBeforeAllocating) {
  struct Case { const char* name; Bytes bytes; std::function<void(CArchive&)> read; };
  const auto readString = [](CArchive& ar) { std::string v; ar >> v; };
  const auto readCount = [](CArchive& ar) { ar.ReadCount(); };
  const Bytes filler(16, 'z');
  const Case cases[] = {
      {"narrow dword length", Concat({0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF}, filler), readString},
      {"narrow word length", Concat({0xFF, 0xFD, 0xFF}, filler), readString},
      {"utf-16 word length", Concat({0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x80}, filler), readString},
      {"utf-16 dword length", Concat({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, filler),
       readString},
      // As many units as bytes left: the units need twice as many.
      {"utf-16 units past the end", Concat({0xFF, 0xFE, 0xFF, 0x10}, filler), readString},
      {"dword count", Concat({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, filler), readCount},
      {"word count", Concat({0xFE, 0xFF}, filler), readCount},
      {"count one past the end", Concat({0x11, 0x00}, filler), readCount},
  };
  for (const auto& c : cases) {
    CArchive ar(c.bytes);
    // Resetting and arming after the archive is built counts only the read's own allocations,
    // including the thrown exception.
    g_largestAllocation = 0;
    g_trackAllocations = true;
    // Starting at none makes a read that throws nothing fail the check below.
    int cause = CArchiveException::none;
    try {
      c.read(ar);
    } catch (const CArchiveException& e) {
      cause = e.m_cause;
    }
    // Disarmed before the checks, so googletest's own allocations are not counted.
    g_trackAllocations = false;
    EXPECT_EQ(cause, CArchiveException::endOfFile) << c.name;
    EXPECT_LT(g_largestAllocation, kSmallAllocation) << c.name;
  }
}

// Boundary cases: a length equal to the bytes left is accepted, while one more, as in the case
// above, is refused.
TEST(ArchiveErrors, LengthsThatFitExactlyAreRead) {
  EXPECT_EQ(ReadString({0x03, 'a', 'b', 'c'}), "abc");
  const Bytes count = Concat({0x10, 0x00}, Bytes(16, 0));
  CArchive ar(count);
  EXPECT_EQ(ar.ReadCount(), 16u);
}

// Writing to a load-mode archive raises readOnly, and reading a store-mode archive raises
// writeOnly. Any use after Close raises genericException.
TEST(ArchiveErrors, WrongDirectionAndClosedArchiveRaise) {
  Bytes bytes{1, 2, 3, 4};
  struct Case { const char* name; UINT mode; bool close; std::function<void(CArchive&)> op; int cause; };
  const Case cases[] = {
      {"write while loading", CArchive::load, false, [](CArchive& ar) { ar << 1; }, CArchiveException::readOnly},
      {"count while loading", CArchive::load, false, [](CArchive& ar) { ar.WriteCount(1); },
       CArchiveException::readOnly},
      {"read while storing", CArchive::store, false, [](CArchive& ar) { LONG v; ar >> v; },
       CArchiveException::writeOnly},
      {"read after close", CArchive::load, true, [](CArchive& ar) { LONG v; ar >> v; },
       CArchiveException::genericException},
      {"write after close", CArchive::store, true, [](CArchive& ar) { ar << 1; },
       CArchiveException::genericException},
  };
  for (const auto& c : cases) {
    CArchive ar(bytes, c.mode);
    if (c.close) ar.Close();
    try {
      c.op(ar);
      ADD_FAILURE() << c.name << ": no exception";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, c.cause) << c.name;
    }
  }
  // The shared buffer is unchanged, so none of the failed operations wrote to it.
  EXPECT_EQ(bytes, (Bytes{1, 2, 3, 4}));
}

// Store mode appends after existing content, and each write reaches the vector at once, before any
// Close.
TEST(ArchiveMemory, StoringAppendsAndModesAreReported) {
  Bytes bytes{0xAA};
  CArchive ar(bytes, CArchive::store);
  EXPECT_TRUE(ar.IsStoring());
  EXPECT_FALSE(ar.IsLoading());
  ar << BYTE{0xBB};
  EXPECT_EQ(bytes, (Bytes{0xAA, 0xBB}));
  CArchive reader(bytes, CArchive::load);
  EXPECT_TRUE(reader.IsLoading());
  EXPECT_EQ(reader.BytesLeft(), 2u);
}

// A mixed record in the order a serialisable class would write it.
void WriteSample(CArchive& ar) {
  // The 300-character string takes the FF plus WORD prefix, and the empty string is a single zero
  // byte.
  ar << "Arial" << "Bold Italic" << std::string(300, 'm') << LONG{-1} << 2 << 0.9;
  ar.WriteCount(2);
  ar << BYTE{1} << WORD{2} << DWORD{3} << "";
}

void ExpectSample(CArchive& ar) {
  std::string font, style, ms, empty;
  LONG number = 0, kind = 0;
  double factor = 0;
  BYTE b = 0;
  WORD w = 0;
  DWORD d = 0;
  ar >> font >> style >> ms >> number >> kind >> factor;
  const std::size_t count = ar.ReadCount();
  ar >> b >> w >> d >> empty;
  EXPECT_EQ(font, "Arial");
  EXPECT_EQ(style, "Bold Italic");
  EXPECT_EQ(ms, std::string(300, 'm'));
  EXPECT_EQ(number, -1);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(factor, 0.9);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(d, 3u);
  EXPECT_EQ(empty, "");
  // Nothing remains, which shows each read consumed exactly what its writer produced.
  EXPECT_EQ(ar.BytesLeft(), 0u);
}

TEST(ArchiveMemory, MixedRoundTrip) {
  const Bytes bytes = Store(WriteSample);
  CArchive ar(bytes);
  ExpectSample(ar);
}

class ArchiveFile : public gridora::testing::MachineTest {};

TEST_F(ArchiveFile, RoundTripThroughDriveC) {
  {
    CArchive ar("C:\\Sample.gfm", CArchive::store);
    WriteSample(ar);
    ar.Close();
  }
  EXPECT_TRUE(std::filesystem::exists(DriveC() / "Sample.gfm"));
  // File names compare without regard to case, as on Windows.
  CArchive ar("c:/SAMPLE.GFM", CArchive::load);
  ExpectSample(ar);
}

// Only Close (or Flush) writes: a writer that stopped half-way, or forgot to
// close, leaves the old file and creates no new one.
TEST_F(ArchiveFile, WithoutCloseNothingIsWritten) {
  { std::ofstream(DriveC() / "old.bin") << std::string(100, 'x'); }
  { CArchive ar("C:\\old.bin", CArchive::store); ar << 7; }
  EXPECT_EQ(std::filesystem::file_size(DriveC() / "old.bin"), 100u);
  { CArchive ar("C:\\new.bin", CArchive::store); ar << 7; }
  EXPECT_FALSE(std::filesystem::exists(DriveC() / "new.bin"));
}

TEST_F(ArchiveFile, CloseReplacesAnOldFileWithWhatWasStored) {
  { std::ofstream(DriveC() / "old.bin") << std::string(100, 'x'); }
  CArchive ar("C:\\old.bin", CArchive::store);
  ar << BYTE{1};
  // Flush replaces the whole file with what was stored so far, one byte and not 101, and the
  // archive stays open for further writes.
  ar.Flush();
  EXPECT_EQ(std::filesystem::file_size(DriveC() / "old.bin"), 1u);
  ar << BYTE{2};
  ar.Close();
  EXPECT_EQ(std::filesystem::file_size(DriveC() / "old.bin"), 2u);
  ar.Close();  // twice does nothing
  EXPECT_EQ(std::filesystem::file_size(DriveC() / "old.bin"), 2u);
}

// A write that fails (a full disk, a broken device) is raised by Close, once,
// and the file keeps its old content: it used to be cut to nothing when the
// archive was opened and the failure lost in the destructor.
TEST_F(ArchiveFile, AFailedCloseRaisesAndKeepsTheOldFile) {
  // Each case pairs an injected OS error with the CFileException cause that Close must report.
  struct Case { DWORD error; int cause; };
  const Case cases[] = {{ERROR_DISK_FULL, CFileException::diskFull},
                        {ERROR_WRITE_FAULT, CFileException::hardIO}};
  for (const Case& c : cases) {
    { std::ofstream(DriveC() / "old.bin") << std::string(100, 'x'); }
    CArchive ar("C:\\old.bin", CArchive::store);
    ar << DWORD{9};
    // Every file write after this fails with the given code until it is reset with ERROR_SUCCESS
    // below, so later steps and tests write normally.
    plat::SetFileWriteFailure(c.error);
    try {
      ar.Close();
      ADD_FAILURE() << c.error << ": closed";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, c.cause);
      EXPECT_EQ(e.m_lOsError, static_cast<LONG>(c.error));
      // The exception names the file as the caller wrote it, not the resolved host path.
      EXPECT_EQ(e.m_strFileName, "C:\\old.bin");
    }
    EXPECT_NO_THROW(ar.Close());  // reported once
    plat::SetFileWriteFailure(ERROR_SUCCESS);
    EXPECT_EQ(std::filesystem::file_size(DriveC() / "old.bin"), 100u) << c.error;
    // No file in drive C may have a name containing "old.bin.".
    for (const auto& entry : std::filesystem::directory_iterator(DriveC()))
      EXPECT_EQ(entry.path().filename().string().find("old.bin."), std::string::npos) << "temporary file left";
  }
}

// Parent steps at the drive root stay at the root, and x\.. cancels out, so the path resolves to
// C:\maps\map.gfm.
TEST_F(ArchiveFile, DotDotNeverLeavesTheDrive) {
  std::filesystem::create_directory(DriveC() / "maps");
  { CArchive ar("C:\\..\\..\\maps\\.\\x\\..\\map.gfm", CArchive::store); ar << 1; ar.Close(); }
  EXPECT_TRUE(std::filesystem::exists(DriveC() / "maps" / "map.gfm"));
  // Nothing is written into the host directory above drive C.
  EXPECT_FALSE(std::filesystem::exists(DriveC().parent_path() / "maps" / "map.gfm"));
}

// Z: followed by a host absolute path reaches the host file system. Since this path lies inside
// drive C's directory, the same file reads back as C:\host.bin.
TEST_F(ArchiveFile, ZDriveIsTheHostRoot) {
  const std::string hostPath = (DriveC() / "host.bin").string();
  { CArchive ar("Z:" + hostPath, CArchive::store); ar << DWORD{9}; ar.Close(); }
  CArchive ar("C:\\host.bin", CArchive::load);
  DWORD value = 0;
  ar >> value;
  EXPECT_EQ(value, 9u);
}

// Opening happens in the constructor, so each failure is thrown from it, with the cause, the OS
// error and the path as passed. A directory is refused in both modes, an unmapped drive counts as
// a bad path, and a UNC path gives ERROR_BAD_NETPATH.
TEST_F(ArchiveFile, OpenFailuresRaiseFileExceptions) {
  std::filesystem::create_directory(DriveC() / "folder");
  struct Case { const char* path; UINT mode; int cause; LONG osError; };
  const Case cases[] = {
      {"C:\\missing.gfm", CArchive::load, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
      {"C:\\no such folder\\x.gfm", CArchive::store, CFileException::badPath, ERROR_PATH_NOT_FOUND},
      {"C:\\no such folder\\x.gfm", CArchive::load, CFileException::badPath, ERROR_PATH_NOT_FOUND},
      {"C:\\folder", CArchive::load, CFileException::accessDenied, ERROR_ACCESS_DENIED},
      {"C:\\folder", CArchive::store, CFileException::accessDenied, ERROR_ACCESS_DENIED},
      {"Q:\\x.gfm", CArchive::load, CFileException::badPath, ERROR_PATH_NOT_FOUND},
      {"\\\\server\\share\\x.gfm", CArchive::load, CFileException::badPath, ERROR_BAD_NETPATH},
      // A device could be read forever: it is refused before a byte is read.
      {"Z:\\dev\\zero", CArchive::load, CFileException::accessDenied, ERROR_BAD_FILE_TYPE},
  };
  for (const auto& c : cases) {
    try {
      CArchive ar(c.path, c.mode);
      ADD_FAILURE() << c.path << ": opened";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, c.cause) << c.path;
      EXPECT_EQ(e.m_lOsError, c.osError) << c.path;
      EXPECT_EQ(e.m_strFileName, c.path);
      // Only the device case checks the full text, which combines the cause, the path and the
      // reason.
      if (c.osError == ERROR_BAD_FILE_TYPE) {
        EXPECT_STREQ(e.what(), "access denied (Z:\\dev\\zero): not a regular file");
      }
    }
  }
}

}  // namespace
