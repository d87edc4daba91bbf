// The drawing `gridora-host import` saves is part of what users keep: work on
// how the import holds memory or spends time must not move one byte of it.
// Kept drawings of two 10,000-cell workbooks (GRIDORA_UPDATE_GOLDEN=1
// rewrites them when the drawing changes on purpose). The drawing holds the
// workbook's path and the time it was last saved: the workbook lies below the
// machine's drive C: and its time is set.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/host_child.h"
#include "tests/support/formatted_book.h"

namespace {

using gridora::testing::FileText;
using gridora::testing::HostRun;

constexpr time_t kBookSaved = 1772600767;  // 2026-03-04 05:06:07 UTC

class DesignFileBytesTest : public gridora::testing::HostChildTest {
 protected:
  DesignFileBytesTest() : HostChildTest("gridora-design-bytes-") {}
  void SetUp() override {
    HostChildTest::SetUp();
    std::filesystem::create_directories(Path("machine/books"));
  }
  std::string BookPath(const std::string& name) const { return Path("machine/books/" + name); }

  // Imports A1:CV100 of the book and compares the drawing with the kept one.
  void ExpectKeptDrawing(const std::string& bookName, const std::string& keptName) {
    const timespec times[2] = {{kBookSaved, 0}, {kBookSaved, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, BookPath(bookName).c_str(), times, 0), 0);
    const std::string drawing = BookPath("out.dgn");
    const HostRun run =
        Host({"import", BookPath(bookName), "--sheet", "Data", "--range", "A1:CV100", "-o", drawing});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string kept = GRIDORA_SOURCE_DIR "/tests/host/golden/" + keptName;
    const std::string saved = FileText(drawing);
    if (std::getenv("GRIDORA_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(kept, std::ios::binary) << saved;
      GTEST_SKIP() << "rewrote " << kept;
    }
    const std::string expected = FileText(kept);
    ASSERT_EQ(saved.size(), expected.size()) << "the drawing of " << bookName << " changed size";
    const auto differ = std::mismatch(saved.begin(), saved.end(), expected.begin());
    EXPECT_TRUE(differ.first == saved.end())
        << "the drawing of " << bookName << " differs from " << kept << " at byte " << (differ.first - saved.begin());
  }
};

TEST_F(DesignFileBytesTest, AFormattedBooksDrawingKeepsItsBytes) {
  gridora::testing::SaveFormattedBook(BookPath("formatted.xlsx"), 100);
  ExpectKeptDrawing("formatted.xlsx", "formatted-10000.dgn");
}

TEST_F(DesignFileBytesTest, ABorderedBooksDrawingKeepsItsBytes) {
  gridora::testing::SaveBorderedBook(BookPath("bordered.xlsx"), 100);
  ExpectKeptDrawing("bordered.xlsx", "bordered-10000.dgn");
}

}  // namespace
