// A call that fails on its way, injected or from a full disk, leaves the
// database, the vault and the local files byte for byte as they were.
#include <gtest/gtest.h>

#include <functional>

#include "platform/pw/pw_errors.h"
#include "tests/support/store_fixture.h"

namespace {

using gridora::testing::BytesOf;
using gridora::testing::FilesBelow;

class StoreFailureTest : public gridora::testing::StoreTest {
 protected:
  void HoldDeckWithEdit() {
    WCHAR path[260] = {};
    ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&deck_, nullptr, path, 260));
    ASSERT_TRUE(plat::WriteWholeFile(DeckPathOf("alice").c_str(), "edit", 4));
  }
};

TEST_F(StoreFailureTest, AFailedCallChangesNothingOnDisk) {
  enum class Cause { Injected, DiskFull };
  struct Case {
    const char* call;
    bool holdFirst;
    Cause cause;
  };
  const Case cases[] = {
      {"aaApi_GUIDCheckOutDocument", false, Cause::Injected},
      {"aaApi_GUIDCheckOutDocument", false, Cause::DiskFull},
      {"aaApi_GUIDCopyOutDocument", false, Cause::Injected},
      {"aaApi_GUIDCopyOutDocument", false, Cause::DiskFull},
      {"aaApi_GUIDCheckInDocument", true, Cause::Injected},
      {"aaApi_GUIDCheckInDocument", true, Cause::DiskFull},
      {"aaApi_GUIDCheckInDocumentLeaveCopy", true, Cause::Injected},
      {"aaApi_GUIDFreeDocument", true, Cause::Injected},
      {"aaApi_GUIDFreeDocumentLeaveCopy", true, Cause::Injected},
      {"aaApi_GUIDGetDocumentCheckedOutFileName", true, Cause::Injected},
      {"aaApi_GetDocGuidsFromFileName", true, Cause::Injected},
      {"aaApi_DocumentSelectDlg", false, Cause::Injected},
      {"aaApi_DocumentSelectDlg", false, Cause::DiskFull},
  };
  WCHAR path[260] = {};
  const std::u16string deckPath = plat::Utf8ToUtf16(DeckPathOf("alice"));
  const std::map<std::string, std::function<BOOL()>> calls = {
      {"aaApi_GUIDCheckOutDocument", [&] { return aaApi_GUIDCheckOutDocument(&deck_, nullptr, path, 260); }},
      {"aaApi_GUIDCopyOutDocument", [&] { return aaApi_GUIDCopyOutDocument(&deck_, nullptr, path, 260); }},
      {"aaApi_GUIDCheckInDocument", [&] { return aaApi_GUIDCheckInDocument(&deck_); }},
      {"aaApi_GUIDCheckInDocumentLeaveCopy", [&] { return aaApi_GUIDCheckInDocumentLeaveCopy(&deck_); }},
      {"aaApi_GUIDFreeDocument", [&] { return aaApi_GUIDFreeDocument(&deck_, alice_); }},
      {"aaApi_GUIDFreeDocumentLeaveCopy", [&] { return aaApi_GUIDFreeDocumentLeaveCopy(&deck_, alice_); }},
      {"aaApi_GUIDGetDocumentCheckedOutFileName",
       [&] { return aaApi_GUIDGetDocumentCheckedOutFileName(&deck_, path, 260); }},
      {"aaApi_GetDocGuidsFromFileName",
       [&] {
         GUID* guids = nullptr;
         LONG count = 0;
         const LONG result = aaApi_GetDocGuidsFromFileName(&guids, &count, deckPath.c_str());
         aaApi_Free(guids);
         return result == 0 ? TRUE : FALSE;
       }},
      // Local files of the chosen documents: copy-outs, which write.
      {"aaApi_DocumentSelectDlg",
       [&] {
         user_->QueueSelection({u"Projects\\Deck\\deck.xlsx"});
         AADOCSELECT_PARAM block{};
         block.flags = AADOCSEL_LOCAL_FILES;
         const LONG result = aaApi_DocumentSelectDlg(nullptr, &block);
         aaApi_Free(block.fileNames);
         return result == 1 ? TRUE : FALSE;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.call << (c.cause == Cause::DiskFull ? " disk full" : " injected"));
    TearDown();
    SetUp();
    LoginAs(u"alice", kAlicePassword);
    if (c.holdFirst) HoldDeckWithEdit();
    const auto before = FilesBelow(DriveC());
    if (c.cause == Cause::Injected) plat::pw::FailNext(c.call, plat::pw::kErrorFile);
    else plat::SetFileWriteFailure(ERROR_DISK_FULL);
    EXPECT_FALSE(calls.at(c.call)());
    EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorFile);
    plat::SetFileWriteFailure(ERROR_SUCCESS);
    EXPECT_EQ(FilesBelow(DriveC()), before);
    // Only the one call failed: the same call now does its work.
    EXPECT_TRUE(calls.at(c.call)());
  }
}

TEST_F(StoreFailureTest, AnInjectedLoginFailureOpensNoSession) {
  ASSERT_TRUE(aaApi_Initialize(1));
  plat::pw::FailNext("aaApi_LoginDlg", plat::pw::kErrorBadLogin);
  user_->QueueLogin({u"Bridges", u"alice", kAlicePassword});
  WCHAR buffer[257] = {};
  EXPECT_EQ(aaApi_LoginDlg(0, buffer, 256, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorBadLogin);
  EXPECT_EQ(aaApi_GetActiveDatasource(), nullptr);
  EXPECT_EQ(std::u16string(buffer), u"");
}

}  // namespace
