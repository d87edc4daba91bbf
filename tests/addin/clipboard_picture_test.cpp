// Writing the clipboard's picture to a file: which format is taken, the wait
// for a format not rendered yet, and the failures with their boxes.
#include "addin/clipboard_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/win/clipboard.h"
#include "platform/win/files.h"
#include "platform/win/global_memory.h"
#include "platform/win/msgbox.h"
#include "platform/win/sleep.h"
#include "tests/support/machine_fixture.h"

namespace {

// The base path without extension; the writer appends .png, .jpg or .gif.
constexpr char kBase[] = "C:\\Pictures\\Costs_pic 1";
constexpr DWORD ERROR_DISK_FULL = 112;

// One format offered on the clipboard: by its registered name or a
// predefined number; without data it is delayed (never rendered here).
struct Offer {
  // Ignored when predefined is non-zero.
  const char* name;
  UINT predefined = 0;
  // Null data puts the format on the clipboard with a null handle, the Win32 way of offering it
  // for delayed rendering.
  const char* data = nullptr;
};

std::vector<BYTE> Bytes(const std::string& text) { return std::vector<BYTE>(text.begin(), text.end()); }

class ClipboardPictureTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    ASSERT_TRUE(CreateDirectory("C:\\Pictures", nullptr));
  }
  // Replaces the whole clipboard with the given offers in the order listed, which is the order the
  // cases rely on.
  static void PutOnClipboard(const std::vector<Offer>& offers) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    for (const Offer& offer : offers) {
      const UINT format = offer.predefined ? offer.predefined : RegisterClipboardFormat(offer.name);
      HGLOBAL block = nullptr;
      if (offer.data) {
        // The block holds exactly the text's bytes with no terminator; an empty string gives a
        // zero-size block and skips the copy.
        block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(offer.data));
        if (*offer.data) std::memcpy(GlobalLock(block), offer.data, std::strlen(offer.data));
        GlobalUnlock(block);
      }
      SetClipboardData(format, reinterpret_cast<HANDLE>(block));
    }
    ASSERT_TRUE(CloseClipboard());
  }
  static std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& box : plat::MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
};

TEST_F(ClipboardPictureTest, FirstPictureFormatThatCanBeFetchedIsWritten) {
  struct Case {
    const char* what;
    std::vector<Offer> offers;
    const char* extension;  // null: nothing written
    const char* content;
    std::vector<DWORD> waits;
  };
  // The first listed format that the writer takes wins (JFIF before PNG gives .jpg); descriptor,
  // DIB and metafile are never written, and each delayed PNG met costs one wait of 1000 before the
  // writer moves on.
  const Case cases[] = {
      {"png after the descriptor", {{"Object Descriptor", 0, "od"}, {"PNG", 0, "png bytes"}}, ".png", "png bytes", {}},
      {"jpeg", {{"JFIF", 0, "jpeg bytes"}, {"PNG", 0, "png bytes"}}, ".jpg", "jpeg bytes", {}},
      {"names without case", {{"gif", 0, "gif bytes"}}, ".gif", "gif bytes", {}},
      {"delayed png, then gif", {{"PNG"}, {"GIF", 0, "gif bytes"}}, ".gif", "gif bytes", {1000}},
      {"delayed png only", {{"Object Descriptor", 0, "od"}, {"PNG"}}, nullptr, nullptr, {1000}},
      {"bitmap and metafile only", {{"", CF_DIB, "dib"}, {"", CF_ENHMETAFILE}}, nullptr, nullptr, {}},
      {"an empty png ends the search", {{"PNG", 0, ""}, {"GIF", 0, "gif bytes"}}, nullptr, nullptr, {}},
      {"nothing", {}, nullptr, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Files from earlier cases are removed so a leftover file cannot satisfy this case's checks.
    for (const char* extension : {".png", ".jpg", ".gif"}) DeleteFile((std::string(kBase) + extension).c_str());
    // Sleep requests are recorded per case and compared with waits.
    plat::ClearSleepRequests();
    PutOnClipboard(c.offers);
    const std::string written = SaveClipboardPicture(kBase);
    EXPECT_EQ(written, c.extension ? std::string(kBase) + c.extension : "");
    if (c.extension) {
      EXPECT_EQ(plat::LoadFile(written.c_str()), Bytes(c.content));
    }
    EXPECT_EQ(plat::SleepRequests(), c.waits);
  }
  // None of these outcomes, finding no picture included, shows a box.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ClipboardPictureTest, AnOldFileIsReplaced) {
  const std::string path = std::string(kBase) + ".png";
  // The old content is 27 bytes, longer than "new", so the content check shows the file was
  // truncated, not just written over at its start.
  ASSERT_TRUE(plat::WriteWholeFile(path.c_str(), "an older and longer picture", 27));
  PutOnClipboard({{"PNG", 0, "new"}});
  EXPECT_EQ(SaveClipboardPicture(kBase), path);
  EXPECT_EQ(plat::LoadFile(path.c_str()), Bytes("new"));
}

TEST_F(ClipboardPictureTest, FailuresShowTheirBoxAndLeaveNoFile) {
  PutOnClipboard({{"PNG", 0, "png bytes"}});
  // A locked clipboard gives the read failure box, the first of the three expected below.
  plat::SetClipboardLocked(true);
  EXPECT_EQ(SaveClipboardPicture(kBase), "");
  plat::SetClipboardLocked(false);

  // A missing folder fails the file creation with code 3, and the box names the full path with
  // .png.
  EXPECT_EQ(SaveClipboardPicture("C:\\Missing\\Costs_pic 1"), "");

  const std::string path = std::string(kBase) + ".png";
  ASSERT_TRUE(plat::WriteWholeFile(path.c_str(), "old", 3));
  // A write failing with 112 gives the third box, and the file that existed beforehand is gone
  // afterwards.
  plat::SetFileWriteFailure(ERROR_DISK_FULL);
  EXPECT_EQ(SaveClipboardPicture(kBase), "");
  plat::SetFileWriteFailure(ERROR_SUCCESS);
  EXPECT_FALSE(PathFileExists(path.c_str()));

  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "Failed to read the picture data.",
                         "Failed to save the picture file: C:\\Missing\\Costs_pic 1.png. Error Code: 3.",
                         "Failed to save the picture file: C:\\Pictures\\Costs_pic 1.png. Error Code: 112.",
                     }));
}

}  // namespace
