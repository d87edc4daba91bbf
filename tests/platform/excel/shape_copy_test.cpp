// Shape.Copy: what each kind of picture puts on the clipboard, in which
// order, at the window's zoom; a busy clipboard fails the call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/excel/excel_errors.h"
#include "platform/excel/raster_image.h"
#include "platform/win/clipboard.h"
#include "platform/win/msgbox.h"
#include "platform/win/global_memory.h"
#include "tests/platform/excel/workbook_views_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::TextArg;
namespace id = excel_dispid;

// One fill for every solid image, so the stretched-picture checks compare corner pixels against
// the same value that was drawn.
constexpr std::uint32_t kRedFill = 0xFF0000;

// A PNG whose header declares 23,000 pixels a side, far more than a picture
// made here may have; nothing after the header needs to be read.
std::vector<std::uint8_t> HugePng() {
  // Starts from a real one-pixel PNG so the signature and chunk layout stay valid; only the
  // declared size is changed afterwards.
  std::vector<std::uint8_t> png = gridora::testing::SolidPng(1, 1, kRedFill);
  // The 8-byte PNG signature, the IHDR length and the IHDR type come first, so the width starts at
  // byte 16 and the height right after it, at 20.
  constexpr std::size_t kWidthAt = 16;
  constexpr std::uint8_t kSide[] = {0, 0, 0x59, 0xD8};  // 23,000 big-endian
  std::copy(std::begin(kSide), std::end(kSide), png.begin() + kWidthAt);
  // The height gets the same bytes, so the picture is 23,000 on both sides and passes the 4096
  // limit on either axis.
  std::copy(std::begin(kSide), std::end(kSide), png.begin() + kWidthAt + 4);
  return png;
}

// One sheet holding a chart, pictures in four formats, the oversized PNG and a plain rectangle;
// the names given here are the ones the tests pass to Shapes.Item.
std::vector<std::uint8_t> PicturesWorkbook() {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Pictures");
  // The zoom test's case with zoom 0 relies on this: a 40 x 20 box comes back as a 20 x 10 PNG.
  worksheet_set_zoom(sheet, 50);  // the window opens at it
  // Two numbers so the chart's series over A1:A2 has data to draw.
  worksheet_write_number(sheet, 0, 0, 4, nullptr);
  worksheet_write_number(sheet, 1, 0, 2, nullptr);
  lxw_chart* chart = workbook_add_chart(fixture.Book(), LXW_CHART_COLUMN);
  chart_add_series(chart, nullptr, "=Pictures!$A$1:$A$2");
  // These are the sizes the zoom test expects for "Chart 1" at 100, halved at 50.
  worksheet_insert_chart(sheet, 4, 4, chart);  // 480 x 288 pixels: 360 x 216 points
  // A 4 x 2 image in a 40 x 20 box, so copying must stretch it, and every corner pixel of the
  // result is still red.
  fixture.AddPicture(1, "Picture 1", gridora::testing::SolidPng(4, 2, kRedFill), "png", 10, 10, 40, 20);
  // The JPEG and GIF bytes are later compared, unchanged, with what the clipboard holds under
  // "JFIF" and "GIF".
  fixture.AddPicture(1, "Picture 2", gridora::testing::TinyJpeg(), "jpeg", 10, 40, 40, 20);
  fixture.AddPicture(1, "Picture 3", gridora::testing::TinyGif(), "gif", 10, 70, 40, 20);
  // A BMP gets no picture format of its own on the clipboard, only the descriptor and the
  // metafile.
  fixture.AddPicture(1, "Picture 4", gridora::testing::SolidBmp(2, 2, kRedFill), "bmp", 10, 100, 40, 20);
  // The oversized picture, copied only by the too-large test.
  fixture.AddPicture(1, "Picture 6", HugePng(), "png", 10, 130, 40, 20);
  gridora::testing::ShapeSpec rectangle;
  rectangle.id = 50;
  rectangle.name = "Rectangle 5";
  // A shape with no image, which offers only the descriptor and the metafile.
  fixture.AddAnchors(1, gridora::testing::ShapeAnchor(rectangle));
  return fixture.Build();
}

// The clipboard's formats by name ("#14" for a predefined one) and the bytes
// of one of them.
std::vector<std::string> ClipboardFormats() {
  // Names come in the order the clipboard enumerates them, which is the order the tests compare. A
  // predefined format has no registered name, so GetClipboardFormatName returns 0 and the id is
  // used, e.g. CF_ENHMETAFILE gives "#14".
  std::vector<std::string> names;
  // EXPECT rather than ASSERT: gtest's fatal assertions can only be used in functions that return
  // void.
  EXPECT_TRUE(OpenClipboard(nullptr));
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    char name[64] = "";
    names.push_back(GetClipboardFormatName(format, name, sizeof name) > 0 ? name : "#" + std::to_string(format));
  }
  CloseClipboard();
  return names;
}

// Looks the format up by name (registering a name already registered gives back its id) and copies
// the whole global block; an absent format gives an empty vector, which DecodePng in the callers
// then rejects.
std::vector<std::uint8_t> ClipboardBytes(const char* formatName) {
  EXPECT_TRUE(OpenClipboard(nullptr));
  const auto block = reinterpret_cast<HGLOBAL>(GetClipboardData(RegisterClipboardFormat(formatName)));
  std::vector<std::uint8_t> bytes;
  if (block) {
    const auto* data = static_cast<const std::uint8_t*>(GlobalLock(block));
    bytes.assign(data, data + GlobalSize(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return bytes;
}

class ShapeCopyTest : public gridora::testing::WorkbookViewsTest {
 protected:
  // The pictures book is written and opened on the first call only and its Shapes collection is
  // cached, so every later lookup in a test, and SetZoom, work on that same open book.
  COleDispatchDriver Shape(const char* name) {
    if (!shapes_) {
      WriteFile("pictures.xlsx", PicturesWorkbook());
      COleDispatchDriver book = Open("C:\\pictures.xlsx");
      COleDispatchDriver sheets = Child(book, id::kWorksheets);
      // Index 1 is the "Pictures" sheet, the one sheet the fixture adds.
      COleDispatchDriver sheet = Item(sheets, plat::MakeVariantI4(1));
      shapes_ = Child(sheet, id::kShapes);
    }
    return Item(*shapes_, TextArg(name));
  }
  void Copy(const char* name) { Shape(name).InvokeHelper(id::kCopy, DISPATCH_METHOD, VT_EMPTY, nullptr); }
  void SetZoom(double zoom) {
    // The active window is the one of the book opened last, here the pictures book once Shape has
    // run.
    COleDispatchDriver window = Child(app_, id::kActiveWindow);
    window.SetProperty(id::kZoom, plat::MakeVariantR8(zoom));
  }

  // Empty until the first Shape call opens the book.
  std::optional<COleDispatchDriver> shapes_;
};

TEST_F(ShapeCopyTest, EachKindOfPictureOffersItsImageBetweenTheDescriptorAndADelayedMetafile) {
  struct Case {
    const char* shape;
    std::vector<std::string> formats;
  };
  const Case cases[] = {
      {"Picture 1", {"Object Descriptor", "PNG", "#14"}},
      {"Picture 2", {"Object Descriptor", "JFIF", "#14"}},
      {"Picture 3", {"Object Descriptor", "GIF", "#14"}},
      {"Picture 4", {"Object Descriptor", "#14"}},  // BMP: no picture format
      {"Rectangle 5", {"Object Descriptor", "#14"}},
      {"Chart 1", {"Object Descriptor", "PNG", "#14"}},
  };
  // Each Copy replaces what the previous one left, so the listing is compared whole and in order.
  for (const Case& c : cases) {
    Copy(c.shape);
    EXPECT_EQ(ClipboardFormats(), c.formats) << c.shape;
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Format 14 is listed but its data stays null: the metafile is only announced for delayed
    // rendering, never produced.
    EXPECT_EQ(GetClipboardData(CF_ENHMETAFILE), nullptr) << c.shape;  // never rendered
    CloseClipboard();
  }
  Copy("Picture 2");
  EXPECT_EQ(ClipboardBytes("JFIF"), gridora::testing::TinyJpeg());
  Copy("Picture 3");
  EXPECT_EQ(ClipboardBytes("GIF"), gridora::testing::TinyGif());
}

TEST_F(ShapeCopyTest, APngCoversTheBoxAtTheWindowsZoom) {
  struct Case {
    const char* shape;
    double zoom;
    int width, height;
  };
  // A zoom of 0 means SetZoom is not called. The expected pixels are the box in points times zoom
  // / 100, e.g. 40 x 20 at 75 gives 30 x 15.
  const Case cases[] = {{"Picture 1", 0, 20, 10},  // 0: as the book opened, at 50
                        {"Picture 1", 100, 40, 20},
                        {"Picture 1", 75, 30, 15},
                        {"Chart 1", 100, 360, 216},
                        {"Chart 1", 50, 180, 108}};
  for (const Case& c : cases) {
    // The window keeps its zoom from one case to the next, so each case sets its own unless it
    // relies on the opening zoom.
    if (c.zoom != 0) SetZoom(c.zoom);
    Copy(c.shape);
    const auto png = plat::xl::DecodePng(ClipboardBytes("PNG"));
    ASSERT_TRUE(png) << c.shape << " at " << c.zoom;
    EXPECT_EQ(png->width, c.width) << c.shape << " at " << c.zoom;
    EXPECT_EQ(png->height, c.height) << c.shape << " at " << c.zoom;
    if (c.shape == std::string("Picture 1")) {  // stretched, every pixel covered
      EXPECT_EQ(png->RgbAt(0, 0), kRedFill);
      EXPECT_EQ(png->RgbAt(c.width - 1, c.height - 1), kRedFill);
    }
  }
}

// Refused on its header, before decoding; the user is told unless alerts are off.
TEST_F(ShapeCopyTest, APictureTooLargeOffersNoImageAndSaysSo) {
  Copy("Picture 6");
  // No PNG is listed, because the size is refused from the header before any image is made.
  EXPECT_EQ(ClipboardFormats(), (std::vector<std::string>{"Object Descriptor", "#14"}));
  ASSERT_EQ(plat::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::MessageBoxes()[0].caption, "Microsoft Excel");
  EXPECT_EQ(plat::MessageBoxes()[0].text,
            "The picture \"Picture 6\" (23000 x 23000 pixels) is too large to copy: the limit is 4096 pixels a side.");
  // MessageBoxes keeps what was shown before, so the count staying at 1 after a second copy shows
  // that no box appeared with alerts off.
  app_.SetProperty(id::kDisplayAlerts, plat::MakeVariantBool(false));
  Copy("Picture 6");
  EXPECT_EQ(plat::MessageBoxes().size(), 1u);
  // PngSize reads only the header and so still reports the size; DecodePng refuses the same bytes.
  EXPECT_EQ(plat::xl::PngSize(HugePng())->width, 23000u);
  EXPECT_FALSE(plat::xl::DecodePng(HugePng()));
}

TEST_F(ShapeCopyTest, CopyEmptiesTheClipboardAndFailsWhileItIsBusy) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Puts a text format on the clipboard first, so the check below can see that Copy empties it.
  SetClipboardData(CF_TEXT, reinterpret_cast<HANDLE>(GlobalAlloc(GMEM_MOVEABLE, 1)));
  CloseClipboard();
  Copy("Picture 3");
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));

  // While the clipboard is locked, Copy raises the Shape-class failure instead of writing
  // anything.
  plat::SetClipboardLocked(true);
  const auto [code, text] = Failure([&] { Copy("Picture 1"); });
  EXPECT_EQ(code, XL_E_METHOD_FAILED);
  EXPECT_EQ(text, "Copy method of Shape class failed");
  plat::SetClipboardLocked(false);
  // The GIF from the earlier copy of "Picture 3" shows that the failed copy did not empty the
  // clipboard.
  EXPECT_EQ(ClipboardBytes("GIF"), gridora::testing::TinyGif());  // what was there stays
}

}  // namespace
