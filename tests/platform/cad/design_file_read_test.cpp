// What the save writes opens again: the save refuses a drawing past the
// limits the open keeps to, before it replaces anything; the open keeps the
// elements' components as the file holds them, and refuses a damaged file
// without taking memory for what its zero runs say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cad/design_file.h"
#include "platform/cad/design_file_limits.h"
#include "tests/support/design_chunk.h"
#include "tests/support/line_cell.h"
#include "tests/support/machine_fixture.h"

namespace {

constexpr const char* kDrawing = "C:\\Drawings\\table.dgn";
using Bytes = std::vector<std::uint8_t>;

class DesignFileReadTest : public gridora::testing::MachineTest {
 protected:
  static std::vector<MSElement> Components(UInt32 position) {
    MSElementDescr* read = nullptr;
    EXPECT_NE(mdlElmdscr_read(&read, position, nullptr, FALSE, nullptr), 0u);
    MSElementDescrPtr owned(read);
    std::vector<MSElement> parts;
    if (!read) return parts;
    for (const auto& component : read->components) parts.push_back(component->el);
    return parts;
  }

  std::filesystem::path HostFile() const { return DriveC() / "Drawings" / "table.dgn"; }
  std::string FileBytes() const {
    std::ifstream in(HostFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// With the limits made small, a drawing on either side of each one: what is
// saved opens again, and what would not is refused by the save with why,
// the file it would have replaced left as it was.
TEST_F(DesignFileReadTest, TheSaveRefusesWhatTheOpenWouldNot) {
  gridora::testing::AddLineCell(40);
  const std::uint64_t fields = gridora::testing::ModelFields(plat::cad::SaveDesignFileImage())->size();
  const std::uint64_t file = plat::cad::SaveDesignFileImage().size();
  const std::uint64_t record = 1000;  // a line's record with a linkage of 300 units is some 1,100 bytes
  const auto big = plat::cad::kDesignFileLimits;
  struct Case {
    const char* what;
    plat::cad::DesignFileLimits limits;
    std::u16string linkage;
    std::string refusal;  // empty: saved and opened
  };
  const std::vector<Case> cases = {
      {"fields at their limit", {big.fileBytes, fields, big.recordBytes}, u"", ""},
      {"fields one byte past", {big.fileBytes, fields - 1, big.recordBytes}, u"",
       "its elements take " + std::to_string(fields) + " bytes, more than the " + std::to_string(fields - 1) +
           " bytes a design file holds"},
      {"the file at its limit", {file, big.fieldBytes, big.recordBytes}, u"", ""},
      {"the file one byte past", {file - 1, big.fieldBytes, big.recordBytes}, u"",
       "it takes more than the " + std::to_string(file - 1) + " bytes a design file may have"},
      {"a record past its limit", {big.fileBytes, big.fieldBytes, record}, std::u16string(300, u'x'),
       "an element of it takes 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(plat::cad::NewDesignFile(kDrawing), SUCCESS);
    ASSERT_EQ(plat::cad::SaveDesignFileAs(kDrawing), SUCCESS);
    const std::string before = FileBytes();
    const UInt32 position = gridora::testing::AddLineCell(40, c.linkage);
    const std::vector<MSElement> parts = Components(position);
    plat::cad::SetDesignFileLimits(c.limits);
    if (!c.refusal.empty()) {
      EXPECT_EQ(plat::cad::SaveDesignFile(), DGNFILE_ERROR_WRITE);
      EXPECT_EQ(plat::cad::LastDesignFileError().rfind("Cannot save " + std::string(kDrawing) + ": " + c.refusal, 0),
                0u)
          << plat::cad::LastDesignFileError();
      EXPECT_EQ(FileBytes(), before);
      EXPECT_TRUE(plat::cad::SaveDesignFileImage().empty());
      continue;
    }
    ASSERT_EQ(plat::cad::SaveDesignFile(), SUCCESS) << plat::cad::LastDesignFileError();
    ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\other.dgn"), SUCCESS);
    ASSERT_EQ(plat::cad::OpenDesignFile(kDrawing), SUCCESS) << plat::cad::LastDesignFileError();
    EXPECT_EQ(Components(position), parts);
  }
}

// An opened element keeps its components as the file holds them until they
// are read; saved again, the file is what it was. A component too large to
// be kept so is read as a descriptor, and saves as it was as well.
TEST_F(DesignFileReadTest, OpenedElementsStayPackedUntilRead) {
  const UInt32 small = gridora::testing::AddLineCell(500);
  const UInt32 large = gridora::testing::AddLineCell(2, std::u16string(40'000, u'y'));  // a record of some 80 KB
  const std::vector<MSElement> parts = Components(small);
  const Bytes image = plat::cad::SaveDesignFileImage();
  ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\other.dgn"), SUCCESS);
  ASSERT_EQ(plat::cad::LoadDesignFileImage(image, kDrawing), SUCCESS);
  EXPECT_TRUE(plat::cad::ComponentsKeptPacked(small));
  EXPECT_FALSE(plat::cad::ComponentsKeptPacked(large));
  EXPECT_EQ(plat::cad::SaveDesignFileImage(), image);
  EXPECT_EQ(Components(small), parts);
  EXPECT_EQ(Components(large).size(), 2u);
  EXPECT_EQ(plat::cad::SaveDesignFileImage(), image);
}

// The kept drawings of the import's byte test (tests/host/golden), opened
// and saved again: the same model, byte for byte, its tables kept packed
// meanwhile.
TEST_F(DesignFileReadTest, KeptDrawingsOpenAndSaveToTheirBytes) {
  for (const char* name : {"formatted-10000.dgn", "bordered-10000.dgn"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(GRIDORA_SOURCE_DIR "/tests/host/golden/") + name, std::ios::binary);
    const Bytes kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(kept.empty());
    ASSERT_EQ(plat::cad::LoadDesignFileImage(kept, kDrawing), SUCCESS) << plat::cad::LastDesignFileError();
    bool packed = false;
    for (const UInt32 position : plat::cad::ElementPositions()) packed = packed || plat::cad::ComponentsKeptPacked(position);
    EXPECT_TRUE(packed);
    // The model's chunk: other tests may have registered chunks of their own.
    const auto model = gridora::testing::ChunkPayload(kept, "model");
    ASSERT_TRUE(model);
    EXPECT_TRUE(gridora::testing::ChunkPayload(plat::cad::SaveDesignFileImage(), "model") == model);
  }
}

long PeakKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return 0;
}

// A model chunk of sound fields followed by 8.4 MB of zero runs, which stand
// for a gigabyte: the open refuses it holding no more than a window of it.
TEST_F(DesignFileReadTest, ZeroRunsAreRefusedWithoutTheMemoryTheySay) {
  gridora::testing::AddLineCell(10);
  const Bytes image = plat::cad::SaveDesignFileImage();
  const auto fields = gridora::testing::ModelFields(image);
  auto payload = gridora::testing::ChunkPayload(image, "model");
  ASSERT_TRUE(fields && payload);
  constexpr std::size_t kRuns = 4'200'000;
  plat::le::PutUInt(*payload, 0, fields->size() + kRuns * 255, sizeof(std::uint64_t));
  std::vector<std::uint8_t> runs(2 * kRuns, 0);  // each a zero and its count
  for (std::size_t at = 1; at < runs.size(); at += 2) runs[at] = 255;
  payload->insert(payload->end(), runs.begin(), runs.end());
  const auto damaged = gridora::testing::WithChunkPayload(image, "model", payload->data(), payload->size());
  ASSERT_TRUE(damaged);
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = PeakKib();
  EXPECT_EQ(plat::cad::LoadDesignFileImage(*damaged, kDrawing), DGNFILE_ERROR_DAMAGED);
  EXPECT_LT(PeakKib() - before, 64 << 10);
}

// The open reads its file a piece at a time: a chunk nobody loads, of 32 MiB
// with a wrong checksum, is summed and refused without being held.
TEST_F(DesignFileReadTest, AFileIsReadAPieceAtATime) {
  using namespace gridora::testing::chunk_frame;
  gridora::testing::AddLineCell(10);
  {
    Bytes image = plat::cad::SaveDesignFileImage();
    const std::uint64_t chunks = plat::le::GetUInt(image, kFileHeader - sizeof(std::uint32_t), sizeof(std::uint32_t));
    plat::le::PutUInt(image, kFileHeader - sizeof(std::uint32_t), chunks + 1, sizeof(std::uint32_t));
    const std::string name = "test.unknown";
    plat::le::Writer chunk;
    chunk.U16(std::uint16_t(name.size()));
    chunk.Raw({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
    const Bytes payload(std::size_t{32} << 20, 0x5A);
    chunk.U64(payload.size());
    chunk.U32(0);
    std::ofstream out(HostFile(), std::ios::binary | std::ios::trunc);
    for (const auto part : {std::span<const std::uint8_t>(image), chunk.View(), std::span<const std::uint8_t>(payload)})
      out.write(reinterpret_cast<const char*>(part.data()), std::streamsize(part.size()));
  }
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = PeakKib();
  EXPECT_EQ(plat::cad::OpenDesignFile(kDrawing), DGNFILE_ERROR_DAMAGED);
  EXPECT_LT(PeakKib() - before, 4 << 10);
}

}  // namespace
