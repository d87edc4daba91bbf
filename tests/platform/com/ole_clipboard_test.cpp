// The clipboard as a data object and the class library's wrapper of it:
// formats in the clipboard's order with their media, data copied out for the
// caller, a locked clipboard, and the media's release.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/com/data_object.h"
#include "platform/com/ole_data_object.h"
#include "platform/core/errors.h"
#include "platform/win/clipboard.h"
#include "platform/win/global_memory.h"
#include "platform/win/last_error.h"
#include "platform/win/windows.h"
#include "tests/support/machine_fixture.h"

namespace {

// Copies the bytes into a new movable block and leaves it unlocked, so it can be handed to the
// clipboard, which then owns it; a caller that keeps the block must free it.
HGLOBAL BlockOf(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Reads back every byte GlobalSize reports, with no terminator assumed, so the comparison covers
// the block's whole size.
std::string BytesOf(HGLOBAL block) {
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  std::string text(bytes, GlobalSize(block));
  GlobalUnlock(block);
  return text;
}

// One format to announce: with null bytes the clipboard gets a null handle, so the format is
// listed but never rendered.
struct Offer {
  UINT format;
  const char* bytes;  // null: delayed
};

void PutOnClipboard(const std::vector<Offer>& offers) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Emptying first drops what earlier tests left; the formats are then set in the order of
  // `offers`, which is the order the enumeration test expects back.
  ASSERT_TRUE(EmptyClipboard());
  for (const Offer& offer : offers)
    SetClipboardData(offer.format, offer.bytes ? reinterpret_cast<HANDLE>(BlockOf(offer.bytes)) : nullptr);
  ASSERT_TRUE(CloseClipboard());
}

class OleClipboardTest : public gridora::testing::MachineTest {
 protected:
  // Format numbers are looked up again in each test, so the expectations compare with whatever
  // numbers the machine hands out for these names.
  void SetUp() override {
    MachineTest::SetUp();
    descriptor_ = RegisterClipboardFormat("Object Descriptor");
    png_ = RegisterClipboardFormat("PNG");
    gif_ = RegisterClipboardFormat("GIF");
  }
  UINT descriptor_ = 0;
  UINT png_ = 0;
  UINT gif_ = 0;
};

TEST_F(OleClipboardTest, FormatsComeInTheClipboardsOrderWithTheirMedia) {
  // The two registered formats carry global blocks and the enhanced metafile is delayed, yet all
  // three are listed; the metafile comes with its own medium type rather than TYMED_HGLOBAL.
  PutOnClipboard({{descriptor_, "od"}, {png_, "png"}, {CF_ENHMETAFILE, nullptr}});
  COleDataObject data;
  ASSERT_TRUE(data.AttachClipboard());
  data.BeginEnumFormats();
  std::vector<std::pair<CLIPFORMAT, DWORD>> seen;
  FORMATETC format;
  while (data.GetNextFormat(&format)) {
    EXPECT_EQ(format.dwAspect, DVASPECT_CONTENT);
    EXPECT_EQ(format.lindex, -1);
    EXPECT_EQ(format.ptd, nullptr);
    seen.emplace_back(format.cfFormat, format.tymed);
  }
  const std::vector<std::pair<CLIPFORMAT, DWORD>> expected = {
      {descriptor_, TYMED_HGLOBAL}, {png_, TYMED_HGLOBAL}, {CF_ENHMETAFILE, TYMED_ENHMF}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(data.GetNextFormat(&format));  // stays at the end

  data.BeginEnumFormats();  // starts again
  ASSERT_TRUE(data.GetNextFormat(&format));
  EXPECT_EQ(format.cfFormat, descriptor_);
}

TEST_F(OleClipboardTest, GlobalDataIsTheCallersOwnCopyAndUnrenderedFormatsGiveNone) {
  PutOnClipboard({{png_, nullptr}, {gif_, "GIF89a"}, {CF_ENHMETAFILE, nullptr}});
  COleDataObject data;
  ASSERT_TRUE(data.AttachClipboard());
  // A delayed format has nothing to copy, a format whose medium is no global block gives none, and
  // an absent format gives none; all three come back as null.
  EXPECT_EQ(data.GetGlobalData(static_cast<CLIPFORMAT>(png_)), nullptr);
  EXPECT_EQ(data.GetGlobalData(CF_ENHMETAFILE), nullptr);
  EXPECT_EQ(data.GetGlobalData(CF_TEXT), nullptr);
  EXPECT_TRUE(data.IsDataAvailable(static_cast<CLIPFORMAT>(gif_)));
  EXPECT_FALSE(data.IsDataAvailable(CF_TEXT));

  // The handle returned is a fresh block the caller frees; GlobalFree returns null when it
  // succeeds, and a second request gives another block with the same bytes, so the clipboard's own
  // block is never handed out.
  HGLOBAL copy = data.GetGlobalData(static_cast<CLIPFORMAT>(gif_));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(BytesOf(copy), "GIF89a");
  EXPECT_EQ(GlobalFree(copy), nullptr);
  HGLOBAL again = data.GetGlobalData(static_cast<CLIPFORMAT>(gif_));  // the clipboard's stays
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, copy);
  EXPECT_EQ(BytesOf(again), "GIF89a");
  GlobalFree(again);
}

TEST_F(OleClipboardTest, TheDataObjectReadsTheClipboardAsItIsNow) {
  IDataObject* object = nullptr;
  // The object is taken before this test puts anything, and the reads below still see what was put
  // later.
  ASSERT_EQ(OleGetClipboard(&object), S_OK);
  PutOnClipboard({{png_, "first"}});
  FORMATETC asked{static_cast<CLIPFORMAT>(png_), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium;
  ASSERT_EQ(object->GetData(&asked, &medium), S_OK);
  EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
  EXPECT_EQ(BytesOf(medium.hGlobal), "first");
  // ReleaseStgMedium frees the block and marks the medium as holding nothing.
  ReleaseStgMedium(&medium);
  EXPECT_EQ(medium.tymed, TYMED_NULL);

  PutOnClipboard({{gif_, "second"}});
  // PNG is gone after the second put, so the format itself is refused; GIF is present but only as
  // a global block, so asking for it as a stream is refused on the medium instead.
  EXPECT_EQ(object->QueryGetData(&asked), DV_E_FORMATETC);
  asked.tymed = TYMED_ISTREAM;
  asked.cfFormat = static_cast<CLIPFORMAT>(gif_);
  EXPECT_EQ(object->QueryGetData(&asked), DV_E_TYMED);
  object->Release();
}

TEST_F(OleClipboardTest, ALockedOrBusyClipboardCannotBeOpened) {
  PutOnClipboard({{png_, "png"}});
  IDataObject* earlier = nullptr;
  ASSERT_EQ(OleGetClipboard(&earlier), S_OK);

  plat::SetClipboardLocked(true);
  // Starts non-null so the check after it shows the failing call wrote null into it.
  auto* object = reinterpret_cast<IDataObject*>(0xdeadbeef);
  EXPECT_EQ(OleGetClipboard(&object), CLIPBRD_E_CANT_OPEN);
  EXPECT_EQ(object, nullptr);
  COleDataObject data;
  // The wrapper fails to attach and then acts as empty: no formats to enumerate and no data.
  EXPECT_FALSE(data.AttachClipboard());
  data.BeginEnumFormats();
  FORMATETC format;
  EXPECT_FALSE(data.GetNextFormat(&format));
  EXPECT_EQ(data.GetGlobalData(static_cast<CLIPFORMAT>(png_)), nullptr);

  FORMATETC asked{static_cast<CLIPFORMAT>(png_), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium;
  IEnumFORMATETC* formats = nullptr;
  // The object got before the lock fails as well, so it does not keep what it saw but reaches the
  // clipboard on each call.
  EXPECT_EQ(earlier->GetData(&asked, &medium), CLIPBRD_E_CANT_OPEN);
  EXPECT_EQ(earlier->EnumFormatEtc(DATADIR_GET, &formats), CLIPBRD_E_CANT_OPEN);
  EXPECT_EQ(formats, nullptr);
  plat::SetClipboardLocked(false);

  const HWND busy = plat::CreateProcWindow("Clip", "busy", nullptr, DefWindowProc);
  // While another window holds the clipboard open the call fails the same way; once that window
  // closes it, the same request succeeds.
  ASSERT_TRUE(OpenClipboard(busy));  // another window in the middle of a copy
  EXPECT_EQ(earlier->GetData(&asked, &medium), CLIPBRD_E_CANT_OPEN);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(earlier->GetData(&asked, &medium), S_OK);
  ReleaseStgMedium(&medium);
  earlier->Release();
}

TEST_F(OleClipboardTest, TheEnumeratorCountsWhatItGaveAndClonesItsPlace) {
  // Three formats told apart only by their numbers 1, 2 and 3.
  const FORMATETC a{1, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  const FORMATETC b{2, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  const FORMATETC c{3, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  IEnumFORMATETC* formats = plat::NewFormatEnumerator({a, b, c});
  FORMATETC got[4];
  // Starts at 99 so the checks show Next writes the count it really fetched.
  ULONG fetched = 99;
  EXPECT_EQ(formats->Skip(1), S_OK);
  IEnumFORMATETC* copy = nullptr;
  // The clone is made after Skip, so it starts at b and keeps that place while the original moves
  // on.
  ASSERT_EQ(formats->Clone(&copy), S_OK);
  // Asking for four with two left gives b and c with S_FALSE and a count of 2; at the end another
  // Next gives a count of 0 and Skip fails with S_FALSE.
  EXPECT_EQ(formats->Next(4, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(got[0].cfFormat, 2);
  EXPECT_EQ(got[1].cfFormat, 3);
  EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(formats->Skip(1), S_FALSE);

  // With a count of one the fetched pointer may be null.
  EXPECT_EQ(copy->Next(1, got, nullptr), S_OK);  // the clone stayed at b
  EXPECT_EQ(got[0].cfFormat, 2);
  EXPECT_EQ(formats->Reset(), S_OK);
  EXPECT_EQ(formats->Next(1, got, nullptr), S_OK);
  EXPECT_EQ(got[0].cfFormat, 1);
  copy->Release();
  formats->Release();
}

TEST_F(OleClipboardTest, ReleasingAMediumFreesItsBlockOrReleasesItsKeeper) {
  STGMEDIUM owned;
  owned.tymed = TYMED_HGLOBAL;
  owned.hGlobal = BlockOf("x");
  const HGLOBAL block = owned.hGlobal;
  // A medium that owns its block: releasing frees the block and resets the medium to nothing.
  ReleaseStgMedium(&owned);
  EXPECT_EQ(owned.tymed, TYMED_NULL);
  EXPECT_EQ(owned.hGlobal, nullptr);
  // The last error is cleared first so ERROR_INVALID_HANDLE can only come from GlobalSize on the
  // freed handle, which reports size 0.
  SetLastError(0);
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  IEnumFORMATETC* keeper = plat::NewFormatEnumerator({});
  // The extra reference makes the release visible: ReleaseStgMedium drops one, so the Release
  // below returns 0 and the block is left for the test to free.
  keeper->AddRef();
  STGMEDIUM kept;
  kept.tymed = TYMED_HGLOBAL;
  kept.hGlobal = BlockOf("y");
  kept.pUnkForRelease = keeper;
  const HGLOBAL keptBlock = kept.hGlobal;
  ReleaseStgMedium(&kept);
  EXPECT_EQ(BytesOf(keptBlock), "y");  // the keeper's to free
  EXPECT_EQ(keeper->Release(), 0u);
  GlobalFree(keptBlock);
}

}  // namespace
