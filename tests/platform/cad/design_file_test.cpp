/*
 * Tests the design-file layer: elements are built through the mdl calls, saved to a host file or
 * an in-memory image, and opened or loaded back, with checks that positions, IDs, components and
 * registered chunks come back as they were. Each test starts on the fixture's machine with an
 * empty untitled file. BuildModel adds a line, a two-component cell and a deleted shape, and the
 * tests compare against the positions and IDs it records. The failure cases are damaged bytes, bad
 * paths, refused writes and a chunk loader that refuses; each expects an error code and a
 * LastDesignFileError text, with the active path, its elements and chunk state left untouched.
 * Other tests cover the undo log, the display log, scans in batches and lookups by ID.
 */
#include "platform/cad/design_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <fstream>

#include "platform/cad/cells.h"
#include "platform/cad/design_file_input.h"
#include "platform/cad/geometry.h"
#include "platform/cad/levels.h"
#include "platform/cad/linkages.h"
#include "tests/support/design_chunk.h"
#include "tests/support/line_cell.h"
#include "tests/support/machine_fixture.h"

namespace {

// The drive-letter path most tests save to and open; HostFile gives the same file's place on the
// host under DriveC.
constexpr const char* kTableDrawing = "C:\\Drawings\\table.dgn";

// Adds a shared model and host-file helpers to the machine fixture; each test gets its own fresh
// machine state.
class DesignFileTest : public gridora::testing::MachineTest {
 protected:
  // A line, a cell with two components, and a deleted shape.
  void BuildModel() {
    const DPoint3d ends[2] = {{0, 0, 0}, {10, 5, 0}};
    // The same end points are used later for the cell's first component.
    ASSERT_EQ(mdlLine_create(&line_, nullptr, ends), SUCCESS);
    // mdlElement_add writes the new ID back into line_, so line_ later equals what mdlElement_read
    // returns at linePos_.
    linePos_ = mdlElement_add(&line_);
    MSElement cell, part;
    ASSERT_EQ(mdlCell_create(&cell, u"Cell_Gridora", nullptr, FALSE), SUCCESS);
    // The linkage goes on the header before the descriptor is built from it;
    // RewriteKeepsPositionIdAndComponents reads it back at stringLinkages[0].
    ASSERT_EQ(mdlLinkage_appendStringLinkage(&cell, 4, u"C:\\book.xlsx"), SUCCESS);
    MSElementDescr* descr = nullptr;
    ASSERT_EQ(mdlElmdscr_new(&descr, nullptr, &cell), SUCCESS);
    ASSERT_EQ(mdlLine_create(&part, nullptr, ends), SUCCESS);
    mdlElmdscr_appendElement(descr, &part);
    const DPoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    ASSERT_EQ(mdlShape_create(&part, nullptr, square, 4, FILL_SOLID), SUCCESS);
    mdlElmdscr_appendElement(descr, &part);
    // The returned position is the cell header's, and the header's ID is read from the descriptor
    // only after the add, once it has been assigned.
    cellPos_ = mdlElmdscr_add(descr);
    cellId_ = descr->el.elementId;
    // Only the descriptor is freed; the model keeps the cell, which later tests read back by
    // cellPos_.
    mdlElmdscr_freeAll(&descr);
    MSElement shape;
    ASSERT_EQ(mdlShape_create(&shape, nullptr, square, 4, FILL_NONE), SUCCESS);
    deletedPos_ = mdlElement_add(&shape);
    deletedId_ = shape.elementId;
    // Deleting with display TRUE gives the single draw counted in
    // UndoableDeleteIsLoggedAndCanBeUndone and the first ERASE record in the display-log test. The
    // shape's position stays used, so later additions go past it.
    ASSERT_EQ(mdlElement_undoableDelete(&shape, deletedPos_, TRUE), SUCCESS);
  }

  std::filesystem::path HostFile() const { return DriveC() / "Drawings" / "table.dgn"; }

  // Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
  static std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Writes past `bytes` of a file fail (EFBIG) while it lives.
  class FileSizeLimit {
   public:
    // Only the soft limit is lowered, and the hard limit is copied from old_. SIGXFSZ is ignored
    // so that a write past the limit fails with EFBIG instead of the signal ending the test
    // process.
    explicit FileSizeLimit(std::size_t bytes) {
      getrlimit(RLIMIT_FSIZE, &old_);
      oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit = old_;
      limit.rlim_cur = bytes;
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the handler, so no write past the old limit can raise SIGXFSZ with
    // its default action back in place.
    ~FileSizeLimit() {
      setrlimit(RLIMIT_FSIZE, &old_);
      std::signal(SIGXFSZ, oldSignal_);
    }
    // Copies are refused because two destructors would each restore the saved state.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

   private:
    // The limit in force before construction, put back by the destructor.
    rlimit old_{};
    // The handler SIGXFSZ had before construction.
    void (*oldSignal_)(int) = SIG_DFL;
  };

  // The top-level line as added, ID included, kept to compare with what is read back after a
  // reopen.
  MSElement line_;
  // Positions of BuildModel's line, cell header and deleted shape; 0 until BuildModel runs.
  UInt32 linePos_ = 0, cellPos_ = 0, deletedPos_ = 0;
  // IDs of the cell header and the deleted shape, used for lookups and display records.
  ElementID cellId_ = 0, deletedId_ = 0;
};

TEST_F(DesignFileTest, FreshMachineHasAnEmptyUntitledFile) {
  EXPECT_EQ(plat::cad::ActiveDesignFilePath(), "C:\\Drawings\\untitled.dgn");
  EXPECT_TRUE(plat::cad::ElementPositions().empty());
  MSWChar name[64];
  // The buffer is 64 wide characters, which is enough for the untitled path.
  ASSERT_EQ(mdlModelRef_getFileName(mdlModelRef_getActive(), name, 64), SUCCESS);
  EXPECT_EQ(std::u16string(name), u"C:\\Drawings\\untitled.dgn");
}

TEST_F(DesignFileTest, PositionsAndIdsSurviveSaveAndOpen) {
  BuildModel();
  // The file is saved while the deleted shape still holds its position, so reopening shows whether
  // deleted slots stay unused.
  ASSERT_EQ(plat::cad::SaveDesignFileAs(kTableDrawing), SUCCESS);
  MSElementDescr* before = nullptr;
  // The cell is read before the switch as the reference for its header and components; a read
  // returns nonzero on success.
  ASSERT_NE(mdlElmdscr_read(&before, cellPos_, nullptr, FALSE, nullptr), 0u);

  // NewDesignFile empties the model, so everything found after the open must come from the file.
  ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\other.dgn"), SUCCESS);
  ASSERT_TRUE(plat::cad::ElementPositions().empty());
  ASSERT_EQ(plat::cad::OpenDesignFile(kTableDrawing), SUCCESS);

  // Only the line and the cell header are listed: the deleted shape is left out.
  EXPECT_EQ(plat::cad::ElementPositions(), (std::vector<UInt32>{linePos_, cellPos_}));
  MSElement read;
  ASSERT_EQ(mdlElement_read(&read, nullptr, linePos_), SUCCESS);
  EXPECT_EQ(read, line_);
  MSElementDescr* after = nullptr;
  ASSERT_NE(mdlElmdscr_read(&after, cellPos_, nullptr, FALSE, nullptr), 0u);
  ASSERT_EQ(after->components.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_EQ(after->components[i]->el, before->components[i]->el);
  EXPECT_EQ(after->el, before->el);
  // The ID index is rebuilt on open: the cell's ID maps to its saved position.
  EXPECT_EQ(elementRef_getFilePos(dgnCache_findElemByID(mdlModelRef_getCache(nullptr), cellId_)),
            cellPos_);
  // A deleted element's position still reads as ERROR after the reopen.
  EXPECT_EQ(mdlElement_read(&read, nullptr, deletedPos_), ERROR);
  mdlElmdscr_freeAll(&before);
  mdlElmdscr_freeAll(&after);

  // New elements continue after the old ones, with new IDs.
  MSElement again = line_;
  // The next position comes after the deleted shape's, and the ID after the cell's, so neither a
  // deleted slot nor an old ID is reused.
  const UInt32 next = mdlElement_add(&again);
  EXPECT_GT(next, deletedPos_);
  EXPECT_GT(again.elementId, cellId_);
}

TEST_F(DesignFileTest, DamagedFilesAreRefusedAndNothingIsLoaded) {
  BuildModel();
  ASSERT_EQ(plat::cad::SaveDesignFileAs(kTableDrawing), SUCCESS);
  // The bytes of a good save, from which every damaged case below is made.
  std::ifstream saved(HostFile(), std::ios::binary);
  const std::vector<char> good((std::istreambuf_iterator<char>(saved)),
                               std::istreambuf_iterator<char>());
  struct Case {
    const char* what;
    std::vector<char> bytes;
  };
  // The last three cases start as copies of the good bytes and are altered just below; "truncated"
  // keeps the first half.
  std::vector<Case> cases = {{"empty", {}},
                             {"truncated", {good.begin(), good.begin() + long(good.size() / 2)}},
                             {"one byte short", {good.begin(), good.end() - 1}},
                             {"trailing byte", good},
                             {"flipped payload bit", good},
                             {"bad magic", good}};
  // One zero byte past a well-formed end.
  cases[3].bytes.push_back(0);
  // Flips bit 4 of the middle byte; in a 200-byte file that is byte 100.
  cases[4].bytes[good.size() / 2] ^= 0x10;
  // Overwrites the file's first byte.
  cases[5].bytes[0] = 'X';
  for (const Case& c : cases) {
    // Each case starts from a fresh file holding one known element, so a refused open must leave
    // exactly that element.
    ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\kept.dgn"), SUCCESS);
    MSElement kept = line_;
    const UInt32 keptPos = mdlElement_add(&kept);
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the open reads them.
    std::ofstream(HostFile(), std::ios::binary | std::ios::trunc)
        .write(c.bytes.data(), std::streamsize(c.bytes.size()));
    // Every case, empty file included, counts as damaged rather than as not found.
    EXPECT_EQ(plat::cad::OpenDesignFile(kTableDrawing), DGNFILE_ERROR_DAMAGED) << c.what;
    EXPECT_NE(plat::cad::LastDesignFileError().find("damaged"), std::string::npos) << c.what;
    // A refused open neither renames the active file nor replaces its elements.
    EXPECT_EQ(plat::cad::ActiveDesignFilePath(), "C:\\Drawings\\kept.dgn") << c.what;
    EXPECT_EQ(plat::cad::ElementPositions(), std::vector<UInt32>{keptPos}) << c.what;
  }
}

// The model chunk holds the count of its fields' bytes and their zero runs;
// files of the first format, fields as they are, still open.
TEST_F(DesignFileTest, ModelFieldsAreCheckedAsTheirFormatVersionSays) {
  using gridora::testing::chunk_frame::kFileHeader;
  BuildModel();
  // The model chunk is the packed form: a field byte count followed by the fields with their zero
  // runs.
  const std::vector<std::uint8_t> image = plat::cad::SaveDesignFileImage();
  const std::vector<UInt32> positions = plat::cad::ElementPositions();
  const auto fields = gridora::testing::ModelFields(image);
  const auto payload = gridora::testing::ChunkPayload(image, "model");
  ASSERT_TRUE(fields && payload);
  ASSERT_LT(payload->size(), fields->size());
  // Swaps in a model payload and writes the format version into the 32-bit word just before the
  // header's last word, which holds the chunk count.
  const auto withModel = [&](std::vector<std::uint8_t> model, std::uint32_t version) {
    auto changed = gridora::testing::WithChunkPayload(image, "model", model.data(), model.size());
    plat::le::PutUInt(*changed, kFileHeader - 2 * sizeof(std::uint32_t), version, sizeof(std::uint32_t));
    return *changed;
  };
  // Overwrites the leading 8-byte field count of the saved payload and appends tail bytes after
  // the packed fields.
  const auto counted = [&](std::size_t count, std::vector<std::uint8_t> tail) {
    std::vector<std::uint8_t> model = *payload;
    plat::le::PutUInt(model, 0, count, sizeof(std::uint64_t));
    model.insert(model.end(), tail.begin(), tail.end());
    return model;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int result;
  };
  // Version 1 accepts only unpacked fields and version 3 is refused. Under version 2 the field
  // count must match exactly, and bytes appended after the packed fields are rejected: a lone zero
  // (with the count raised by one) or a zero followed by a zero.
  const std::vector<Case> cases = {
      {"as saved", image, SUCCESS},
      {"first format, fields as they are", withModel(*fields, 1), SUCCESS},
      {"first format, zero runs", withModel(*payload, 1), DGNFILE_ERROR_DAMAGED},
      {"a format not known yet", withModel(*payload, 3), DGNFILE_ERROR_DAMAGED},
      {"count one more", withModel(counted(fields->size() + 1, {}), 2), DGNFILE_ERROR_DAMAGED},
      {"count one less", withModel(counted(fields->size() - 1, {}), 2), DGNFILE_ERROR_DAMAGED},
      {"a zero without its count", withModel(counted(fields->size() + 1, {0}), 2), DGNFILE_ERROR_DAMAGED},
      {"a run of no zeros", withModel(counted(fields->size(), {0, 0}), 2), DGNFILE_ERROR_DAMAGED},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\other.dgn"), SUCCESS);
    // Loads from memory as though the bytes had been opened from kTableDrawing.
    EXPECT_EQ(plat::cad::LoadDesignFileImage(c.bytes, kTableDrawing), c.result) << c.what;
    // A refused load leaves the freshly made file empty.
    EXPECT_EQ(plat::cad::ElementPositions(), c.result == SUCCESS ? positions : std::vector<UInt32>{})
        << c.what;
  }
}

// A table is one cell of thousands of parts; its fields are packed a block at
// a time, and parts on both sides of a block's end come back as they were.
TEST_F(DesignFileTest, ACellOfManyPartsSavesAndOpensWhole) {
  MSElement cell, part;
  ASSERT_EQ(mdlCell_create(&cell, u"Cell_Gridora", nullptr, FALSE), SUCCESS);
  MSElementDescr* descr = nullptr;
  ASSERT_EQ(mdlElmdscr_new(&descr, nullptr, &cell), SUCCESS);
  // owned holds descr from here on.
  MSElementDescrPtr owned(descr);
  // Enough parts for their fields to span more than one packing block.
  constexpr int kParts = 1000;
  for (int i = 0; i < kParts; ++i) {
    // Every part differs: part 3 runs from (3,0) to (3,4.5), so a part read back into another's
    // slot fails the comparison; part 0 has zero length.
    const DPoint3d ends[2] = {{double(i), 0, 0}, {double(i), 1.5 * i, 0}};
    ASSERT_EQ(mdlLine_create(&part, nullptr, ends), SUCCESS);
    mdlElmdscr_appendElement(descr, &part);
  }
  // A position of 0 means the add failed.
  const UInt32 position = mdlElmdscr_add(descr);
  ASSERT_NE(position, 0u);
  // The image is taken before the reference read, so it holds exactly the model that was built.
  const std::vector<std::uint8_t> image = plat::cad::SaveDesignFileImage();
  MSElementDescr* before = nullptr;
  ASSERT_NE(mdlElmdscr_read(&before, position, nullptr, FALSE, nullptr), 0u);
  MSElementDescrPtr saved(before);

  ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\other.dgn"), SUCCESS);
  ASSERT_EQ(plat::cad::LoadDesignFileImage(image, kTableDrawing), SUCCESS);
  MSElementDescr* after = nullptr;
  ASSERT_NE(mdlElmdscr_read(&after, position, nullptr, FALSE, nullptr), 0u);
  MSElementDescrPtr opened(after);
  EXPECT_EQ(after->el, before->el);
  ASSERT_EQ(after->components.size(), std::size_t(kParts));
  // The index is streamed so a failure names the part that differs.
  for (int i = 0; i < kParts; ++i) EXPECT_EQ(after->components[i]->el, before->components[i]->el) << i;
}

TEST_F(DesignFileTest, OpenAndSaveReportPathErrors) {
  // A missing file and a path that cannot be mapped get different codes.
  EXPECT_EQ(plat::cad::OpenDesignFile("C:\\Drawings\\missing.dgn"), DGNFILE_ERROR_NOT_FOUND);
  EXPECT_EQ(plat::cad::OpenDesignFile("Q:\\x.dgn"), DGNFILE_ERROR_BAD_PATH);
  // A device has no size to check and no end: it is refused unread.
  EXPECT_EQ(plat::cad::OpenDesignFile("Z:\\dev\\zero"), DGNFILE_ERROR_NOT_FOUND);
  EXPECT_EQ(plat::cad::LastDesignFileError(), "The design file Z:\\dev\\zero is not a regular file.");
  // A save into a folder that does not exist fails without creating it and leaves the active path
  // as it was.
  EXPECT_EQ(plat::cad::SaveDesignFileAs("C:\\NoSuchFolder\\x.dgn"), DGNFILE_ERROR_WRITE);
  EXPECT_EQ(plat::cad::ActiveDesignFilePath(), "C:\\Drawings\\untitled.dgn");
  EXPECT_FALSE(std::filesystem::exists(DriveC() / "NoSuchFolder"));
}

TEST_F(DesignFileTest, PathsAreFoundWithoutRegardToCase) {
  BuildModel();
  ASSERT_EQ(plat::cad::SaveDesignFileAs(kTableDrawing), SUCCESS);
  ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\other.dgn"), SUCCESS);
  // Drive, folder and file name all differ in case from the saved path.
  ASSERT_EQ(plat::cad::OpenDesignFile("c:\\DRAWINGS\\Table.DGN"), SUCCESS);
  EXPECT_EQ(plat::cad::ElementPositions().size(), 2u);
}

TEST_F(DesignFileTest, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
  BuildModel();
  ASSERT_EQ(plat::cad::SaveDesignFileAs(kTableDrawing), SUCCESS);
  MSElement extra = line_;
  // A third element, so the resave differs from the first save.
  mdlElement_add(&extra);
  ASSERT_EQ(plat::cad::SaveDesignFile(), SUCCESS);
  // One entry in the folder: the replacement left no temporary file beside the drawing.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DriveC() / "Drawings"),
                          std::filesystem::directory_iterator()),
            1);
  ASSERT_EQ(plat::cad::OpenDesignFile(kTableDrawing), SUCCESS);
  // Line, cell and extra; the deleted shape is not counted.
  EXPECT_EQ(plat::cad::ElementPositions().size(), 3u);
}

// A drawing of a few megabytes goes to its file a piece at a time, the model
// chunk's length and checksum put in at the end: the file holds exactly the
// image. A write that fails part way replaces nothing and leaves nothing.
TEST_F(DesignFileTest, ALargeDrawingIsSavedInPiecesAsItsImageOrNotAtAll) {
  namespace fs = std::filesystem;
  BuildModel();
  ASSERT_EQ(plat::cad::SaveDesignFileAs(kTableDrawing), SUCCESS);
  // The bytes of the first save, which a failed save must leave in place.
  const std::string old = FileBytes(HostFile());
  // A line cell of 60000 parts makes the image larger than 3 MiB (3,145,728 bytes).
  ASSERT_NE(gridora::testing::AddLineCell(60000), 0u);
  const std::vector<std::uint8_t> image = plat::cad::SaveDesignFileImage();
  ASSERT_GT(image.size(), std::size_t{3} << 20);
  {
    // The limit is 1,572,864 bytes, so writing fails after some pieces have been written. The
    // block scope lifts the limit before the next save.
    const FileSizeLimit limit(std::size_t{3} << 19);  // past the first piece, short of the end
    EXPECT_EQ(plat::cad::SaveDesignFile(), DGNFILE_ERROR_WRITE);
  }
  // The error text carries the system's message for EFBIG.
  EXPECT_NE(plat::cad::LastDesignFileError().find("File too large"), std::string::npos)
      << plat::cad::LastDesignFileError();
  // The failed save left the old file byte for byte and no partial file beside it.
  EXPECT_EQ(FileBytes(HostFile()), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(DriveC() / "Drawings"), fs::directory_iterator()), 1);

  // The same save, with the limit gone, writes the exact in-memory image, with the length and
  // checksum filled in later agreeing with it.
  ASSERT_EQ(plat::cad::SaveDesignFile(), SUCCESS);
  EXPECT_EQ(FileBytes(HostFile()), std::string(image.begin(), image.end()));
  ASSERT_EQ(plat::cad::OpenDesignFile(kTableDrawing), SUCCESS);
  // Line, cell and the large line cell.
  EXPECT_EQ(plat::cad::ElementPositions().size(), 3u);
}

// The open reads its file a piece at a time, the model as its chunk is read:
// a drawing of several pieces opens to the bytes it was saved from, and damage
// anywhere in it (in a piece after those the model was read from, in the
// chunk after the model) refuses it before anything is replaced.
TEST_F(DesignFileTest, ADrawingOfSeveralPiecesOpensFromItsFileOrNotAtAll) {
  // Static, because the registered lambdas capture nothing; the static bool makes the registration
  // happen only once per process, however often this test runs.
  static std::vector<std::uint8_t> after;
  static const bool registered = [] {
    plat::cad::RegisterFileChunk(
        "test.after", [] { return after; },
        [](std::span<const std::uint8_t> b) { after.assign(b.begin(), b.end()); return true; },
        [] { after.clear(); });
    return true;
  }();
  ASSERT_TRUE(registered);
  ASSERT_NE(gridora::testing::AddLineCell(12000), 0u);
  // Saved into the test.after chunk, which follows the model in the image.
  after = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<std::uint8_t> image = plat::cad::SaveDesignFileImage();
  const std::vector<UInt32> positions = plat::cad::ElementPositions();
  // Each found chunk gives where its payload starts and how long it is.
  const auto model = gridora::testing::FindChunk(image, "model");
  const auto next = gridora::testing::FindChunk(image, "test.after");
  ASSERT_TRUE(model && next);
  ASSERT_GT(model->length, 2 * plat::cad::detail::kFilePieceBytes);
  // Copies the image with bit 4 flipped at the given offset.
  const auto flipped = [&](std::size_t at) {
    std::vector<std::uint8_t> bytes = image;
    bytes[at] ^= 0x10;
    return bytes;
  };
  // Copies the first size bytes of the image.
  const auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(image.begin(), image.begin() + long(size)); };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Damage lands 7 bytes before the model's end, 3 bytes into test.after's payload, 100 bytes into
  // the model's second piece, or exactly at the model's end, which drops test.after and everything
  // after it.
  const std::vector<Case> cases = {
      {"as saved", image},
      {"a bit flipped in the model's last piece", flipped(model->payloadAt + model->length - 7)},
      {"a bit flipped in a chunk after the model", flipped(next->payloadAt + 3)},
      {"cut in the model's second piece", cut(model->payloadAt + plat::cad::detail::kFilePieceBytes + 100)},
      {"cut where the model ends", cut(model->payloadAt + model->length)},
  };
  for (const Case& c : cases) {
    // Only the first case, the unaltered image, should open.
    const bool sound = &c == &cases.front();
    ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\kept.dgn"), SUCCESS);
    MSElement kept;
    const DPoint3d ends[2] = {{0, 0, 0}, {1, 1, 0}};
    ASSERT_EQ(mdlLine_create(&kept, nullptr, ends), SUCCESS);
    const UInt32 keptPos = mdlElement_add(&kept);
    // A refused open must leave {9}: test.after's state is not replaced by anything from the file.
    after = {9};
    std::ofstream(HostFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    // Only the as-saved bytes open; every other case must be refused as damaged.
    EXPECT_EQ(plat::cad::OpenDesignFile(kDrawing), sound ? SUCCESS : DGNFILE_ERROR_DAMAGED) << c.what;
    if (sound) {
      EXPECT_EQ(plat::cad::ElementPositions(), positions);
      // Resaving what was opened reproduces the image byte for byte.
      EXPECT_EQ(plat::cad::SaveDesignFileImage(), image);
      continue;
    }
    // The message names the file that was opened, not the active one.
    EXPECT_EQ(plat::cad::LastDesignFileError(), "The design file C:\\Drawings\\table.dgn is damaged.") << c.what;
    EXPECT_EQ(plat::cad::ActiveDesignFilePath(), "C:\\Drawings\\kept.dgn") << c.what;
    EXPECT_EQ(plat::cad::ElementPositions(), std::vector<UInt32>{keptPos}) << c.what;
    EXPECT_EQ(after, std::vector<std::uint8_t>{9}) << c.what;
  }
}

// The save replaces the file behind the path: through a link to its target,
// keeping its mode, and not at all when the target is read-only or no file.
TEST_F(DesignFileTest, SaveGoesThroughALinkAndRefusesWhatItMayNotReplace) {
  namespace fs = std::filesystem;
  BuildModel();
  ASSERT_EQ(plat::cad::SaveDesignFileAs(kTableDrawing), SUCCESS);
  // A mode other than the default, so keeping it through the save can be checked.
  ASSERT_EQ(chmod(HostFile().c_str(), 0600), 0);
  // The link target is relative, resolved in the link's own folder.
  fs::create_symlink("table.dgn", DriveC() / "Drawings" / "link.dgn");
  MSElement extra = line_;
  mdlElement_add(&extra);
  // Saving through the link leaves it a link, replaces the target's contents and keeps the
  // target's 0600 mode.
  ASSERT_EQ(plat::cad::SaveDesignFileAs("C:\\Drawings\\link.dgn"), SUCCESS);
  EXPECT_TRUE(fs::is_symlink(DriveC() / "Drawings" / "link.dgn"));
  EXPECT_EQ(fs::status(HostFile()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(plat::cad::OpenDesignFile(kTableDrawing), SUCCESS);
  // The target now holds three elements.
  EXPECT_EQ(plat::cad::ElementPositions().size(), 3u);

  ASSERT_EQ(chmod(HostFile().c_str(), 0444), 0);
  // A folder with a drawing's name, which a save must not replace.
  fs::create_directory(DriveC() / "Drawings" / "folder.dgn");
  const std::pair<const char*, const char*> refused[] = {
      {"C:\\Drawings\\table.dgn", "Cannot save C:\\Drawings\\table.dgn: it is read-only."},
      {"C:\\Drawings\\folder.dgn", "Cannot save C:\\Drawings\\folder.dgn: it is not a regular file."},
  };
  const auto before = fs::file_size(HostFile());
  // Another element, so a save that went through would change the file's size.
  mdlElement_add(&extra);
  for (const auto& [path, message] : refused) {
    // Each refusal has its own message, and the read-only one is reported without writing
    // anything.
    EXPECT_EQ(plat::cad::SaveDesignFileAs(path), DGNFILE_ERROR_WRITE) << path;
    EXPECT_EQ(plat::cad::LastDesignFileError(), message);
  }
  EXPECT_EQ(fs::file_size(HostFile()), before);
  EXPECT_TRUE(fs::is_directory(DriveC() / "Drawings" / "folder.dgn"));
}

TEST_F(DesignFileTest, UndoableDeleteIsLoggedAndCanBeUndone) {
  BuildModel();
  const auto log = plat::cad::UndoLog();
  // BuildModel's changes leave four entries; the last is the shape's deletion at deletedPos_.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log.back().action, plat::cad::UndoAction::Delete);
  EXPECT_EQ(log.back().filePos, deletedPos_);
  EXPECT_EQ(log.back().type, SHAPE_ELM);
  // Only the shape's delete, made with display TRUE, drew anything.
  EXPECT_EQ(plat::cad::DisplayCount(), 1);  // deleted with display

  MSElementDescr* cell = nullptr;
  ASSERT_NE(mdlElmdscr_read(&cell, cellPos_, nullptr, FALSE, nullptr), 0u);
  // Deleting with display FALSE removes the whole cell, header and components, from the ID lookup.
  ASSERT_EQ(mdlElmdscr_undoableDelete(cell, cellPos_, FALSE), SUCCESS);
  mdlElmdscr_freeAll(&cell);
  EXPECT_EQ(dgnCache_findElemByID(mdlModelRef_getCache(nullptr), cellId_), nullptr);
  // A second delete at the same position fails.
  EXPECT_EQ(mdlElement_undoableDelete(nullptr, cellPos_, FALSE), ERROR);  // already gone

  // Undo reverses the cell's delete, bringing back the same position and ID.
  ASSERT_EQ(plat::cad::UndoLastChange(), SUCCESS);
  MSElement back;
  EXPECT_EQ(mdlElement_read(&back, nullptr, cellPos_), SUCCESS);
  EXPECT_EQ(back.elementId, cellId_);
}

TEST_F(DesignFileTest, RewriteKeepsPositionIdAndComponents) {
  BuildModel();
  MSElement cell;
  ASSERT_EQ(mdlElement_read(&cell, nullptr, cellPos_), SUCCESS);
  // Changes the header's linkage text while keeping its components.
  ASSERT_EQ(mdlLinkage_setStringLinkage(&cell, 4, u"D:\\moved.xlsx"), SUCCESS);
  cell.elementId = 0;
  // A successful rewrite returns the position it wrote to, and the position is unchanged.
  EXPECT_EQ(mdlElement_rewrite(&cell, nullptr, cellPos_), cellPos_);
  MSElementDescr* read = nullptr;
  ASSERT_NE(mdlElmdscr_read(&read, cellPos_, nullptr, FALSE, nullptr), 0u);
  EXPECT_EQ(read->el.elementId, cellId_);
  EXPECT_EQ(read->el.stringLinkages[0].text, u"D:\\moved.xlsx");
  EXPECT_EQ(read->components.size(), 2u);
  mdlElmdscr_freeAll(&read);
  // A deleted position cannot be rewritten; 0 signals the refusal.
  EXPECT_EQ(mdlElement_rewrite(&cell, nullptr, deletedPos_), 0u);
  EXPECT_EQ(mdlElement_rewrite(&line_, nullptr, cellPos_), 0u);  // would orphan the components
  // The successful rewrite is logged as a Modify.
  EXPECT_EQ(plat::cad::UndoLog().back().action, plat::cad::UndoAction::Modify);
}

TEST_F(DesignFileTest, ScanReturnsCellsInBatches) {
  MSElement cell;
  // A cell with no components, added five times between BuildModel's cells, which gives ten
  // headers in position order among the lines and shapes.
  mdlCell_create(&cell, u"c", nullptr, FALSE);
  std::vector<UInt32> cells;
  for (int i = 0; i < 5; ++i) {
    cells.push_back(mdlElement_add(&cell));
    BuildModel();
    cells.push_back(cellPos_);
  }
  // The scan keeps only elements whose type bit is CELL_HEADER_ELM.
  ScanList list{ScanTypeBit(CELL_HEADER_ELM)};
  ASSERT_EQ(mdlScan_initialize(mdlModelRef_getActive(), &list), SUCCESS);
  std::vector<UInt32> found;
  // position carries where the next call resumes; each call fills at most 3 entries of buffer.
  UInt32 position = 0, buffer[3];
  int status, count;
  // With ten cells, for example, three calls return 3 entries with BUFF_FULL and a fourth returns
  // 1 with END_OF_DGN.
  do {
    status = mdlScan_file(buffer, &count, 3, &position);
    found.insert(found.end(), buffer, buffer + count);
  } while (status == BUFF_FULL);
  EXPECT_EQ(status, END_OF_DGN);
  EXPECT_EQ(found, cells);
}

TEST_F(DesignFileTest, RegisteredChunksTravelWithTheFileAllOrNothing) {
  // Static, because the lambdas capture nothing.
  static std::vector<std::uint8_t> first, second;
  static bool refuseSecond = false;
  plat::cad::RegisterFileChunk(
      "test.first", [] { return first; },
      [](std::span<const std::uint8_t> b) { first.assign(b.begin(), b.end()); return true; },
      [] { first.clear(); });
  plat::cad::RegisterFileChunk(
      "test.second", [] { return second; },
      [](std::span<const std::uint8_t> b) {
        if (refuseSecond) return false;
        second.assign(b.begin(), b.end());
        return true;
      },
      [] { second.clear(); });
  first = {1, 2, 3};
  second = {4};
  ASSERT_EQ(plat::cad::SaveDesignFileAs(kTableDrawing), SUCCESS);
  ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\new.dgn"), SUCCESS);
  // NewDesignFile ran the clear callback.
  EXPECT_TRUE(first.empty());
  ASSERT_EQ(plat::cad::OpenDesignFile(kTableDrawing), SUCCESS);
  EXPECT_EQ(first, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(second, std::vector<std::uint8_t>{4});

  first = {9};
  refuseSecond = true;
  // The second loader's refusal fails the whole open as damaged.
  EXPECT_EQ(plat::cad::OpenDesignFile(kTableDrawing), DGNFILE_ERROR_DAMAGED);
  EXPECT_EQ(first, std::vector<std::uint8_t>{9});  // put back after the refusal
  // The flag is static, so it is reset to leave later runs of this test unaffected.
  refuseSecond = false;
}

// The image is framed as the format says: the chunks follow one another to
// the end, as many as the header counts, and each one's checksum is the plain
// bitwise CRC-32 of its payload (payloads of lengths not a multiple of four
// included). Other tests may have registered chunks of their own.
TEST_F(DesignFileTest, SavedChunksCarryTheirLengthAndChecksum) {
  static std::vector<std::uint8_t> odd;
  // Registered once per process, as with test.after above.
  static const bool registered = [] {
    plat::cad::RegisterFileChunk(
        "test.odd", [] { return odd; }, [](std::span<const std::uint8_t>) { return true; }, [] { odd.clear(); });
    return true;
  }();
  ASSERT_TRUE(registered);
  BuildModel();
  using namespace gridora::testing::chunk_frame;
  // Sizes that are mostly not multiples of four, plus the empty payload.
  for (std::size_t size : {0u, 1u, 5u, 11u}) {
    odd.assign(size, 0);
    // A varying pattern: i = 5 gives 272, stored as 16.
    for (std::size_t i = 0; i < size; ++i) odd[i] = static_cast<std::uint8_t>(0x35 * i + 7);
    const std::vector<std::uint8_t> image = plat::cad::SaveDesignFileImage();
    // Chunks start right after the file header; each chunk is a name length, the name, a length, a
    // CRC and then the payload.
    std::size_t at = kFileHeader, chunks = 0;
    while (at < image.size()) {
      // Skips the name-length field and the name to reach the length field.
      const std::size_t lengthAt = at + kNameLengthBytes + plat::le::GetUInt(image, at, kNameLengthBytes);
      // The length and CRC fields must lie inside the image.
      ASSERT_LE(lengthAt + kLengthBytes + kCrcBytes, image.size());
      const std::size_t length = plat::le::GetUInt(image, lengthAt, kLengthBytes);
      const std::size_t payloadAt = lengthAt + kLengthBytes + kCrcBytes;
      // The payload must not run past the image's end.
      ASSERT_LE(length, image.size() - payloadAt);
      EXPECT_EQ(plat::le::GetUInt(image, lengthAt + kLengthBytes, kCrcBytes),
                gridora::testing::Crc32(image.data() + payloadAt, length))
          << "chunk " << chunks << ", odd payload of " << size;
      at = payloadAt + length;
      ++chunks;
    }
    // The last chunk ends exactly at the image's end.
    EXPECT_EQ(at, image.size());
    // The header's last 32-bit word holds the chunk count.
    EXPECT_EQ(chunks, plat::le::GetUInt(image, kFileHeader - sizeof(std::uint32_t), sizeof(std::uint32_t)));
    EXPECT_EQ(gridora::testing::ChunkPayload(image, "test.odd"), odd);
  }
}

TEST_F(DesignFileTest, EveryDrawIsLoggedWithTheElementAndItsMode) {
  BuildModel();  // the shape's delete with display erases it
  MSElementDescr* cell = nullptr;
  ASSERT_NE(mdlElmdscr_read(&cell, cellPos_, nullptr, FALSE, nullptr), 0u);
  MSElementDescrPtr owned(cell);
  MSElement unadded;
  const DPoint3d ends[2] = {{0, 0, 0}, {1, 1, 0}};
  ASSERT_EQ(mdlLine_create(&unadded, nullptr, ends), SUCCESS);

  // A descriptor's draw logs one record, carrying its header's ID.
  EXPECT_EQ(mdlElmdscr_display(cell, nullptr, HILITE), SUCCESS);
  EXPECT_EQ(mdlElement_display(&line_, nullptr, NORMALDRAW), SUCCESS);
  // An element never added is logged with ID 0.
  EXPECT_EQ(mdlElement_display(&unadded, nullptr, ERASE), SUCCESS);
  // A null element fails and adds no record.
  EXPECT_EQ(mdlElement_display(nullptr, nullptr, NORMALDRAW), ERROR);
  ASSERT_EQ(mdlElement_undoableDelete(nullptr, linePos_, FALSE), SUCCESS);  // no draw

  const std::vector<plat::cad::DisplayRecord> expected = {
      {deletedId_, ERASE},
      {cellId_, HILITE},
      {line_.elementId, NORMALDRAW},
      {0, ERASE},
  };
  // A nonzero ID keeps the first expected record from matching the unadded element's record.
  EXPECT_NE(deletedId_, 0u);
  EXPECT_EQ(plat::cad::DisplayLog(), expected);
  // Four draws, counting the shape's erase from BuildModel.
  EXPECT_EQ(plat::cad::DisplayCount(), 4);
}

// Lookups by ID between additions, deletions and undo, in the model whose
// cache is asked.
TEST_F(DesignFileTest, LookupByIdFollowsEveryChangeOfItsModel) {
  BuildModel();
  // nullptr asks for the active model's cache.
  DgnCacheP cache = mdlModelRef_getCache(nullptr);
  MSElement first = line_, second = line_;
  const UInt32 firstPos = mdlElement_add(&first);
  ASSERT_EQ(elementRef_getFilePos(dgnCache_findElemByID(cache, first.elementId)), firstPos);
  const UInt32 secondPos = mdlElement_add(&second);  // added after a lookup
  EXPECT_EQ(elementRef_getFilePos(dgnCache_findElemByID(cache, second.elementId)), secondPos);
  // A delete removes the element from the lookup, and undo restores it at the same position.
  ASSERT_EQ(mdlElement_undoableDelete(nullptr, firstPos, FALSE), SUCCESS);
  EXPECT_EQ(dgnCache_findElemByID(cache, first.elementId), nullptr);
  ASSERT_EQ(plat::cad::UndoLastChange(), SUCCESS);
  EXPECT_EQ(elementRef_getFilePos(dgnCache_findElemByID(cache, first.elementId)), firstPos);
  // An ID never handed out finds nothing.
  EXPECT_EQ(dgnCache_findElemByID(cache, second.elementId + 100), nullptr);

  // An element of the level library: its position counts there only.
  DgnModelRefP library = mdlLevelLibrary_getModelRefEx(nullptr);
  MSElement other = line_;
  // Positions are counted per model: the library's first element is at 1.
  const UInt32 otherPos = plat::cad::AddElementToModel(library, &other);
  EXPECT_EQ(otherPos, 1u);
  const ElementRef ref = dgnCache_findElemByID(mdlModelRef_getCache(library), other.elementId);
  // The reference found carries the library's model ref as well as the position.
  EXPECT_EQ(elementRef_getModelRef(ref), library);
  EXPECT_EQ(elementRef_getFilePos(ref), otherPos);
  MSElement read;
  ASSERT_EQ(mdlElement_read(&read, library, otherPos), SUCCESS);
  EXPECT_EQ(read.elementId, other.elementId);
  // The active model's positions are unchanged by the library element; the restored first element
  // is back and the deleted shape is still missing.
  EXPECT_EQ(plat::cad::ElementPositions(), (std::vector<UInt32>{linePos_, cellPos_, firstPos, secondPos}));
}

}  // namespace
