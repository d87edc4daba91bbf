// Owner-drawn combos and the recording device context: a rendered item's
// calls, colours and the text metric.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/dc.h"
#include "platform/dialogs/scripted_driver.h"
#include "platform/dialogs/user_actions.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/one_control_dialog.h"

namespace {

// Paints a swatch and the text, as a colour picker would.
class SwatchCombo : public CComboBox {
 public:
  // Draws in a fixed order that the first test checks call by call: the background fill in
  // highlight or window colour by ODS_SELECTED, a focus rectangle only with ODS_FOCUS, the item's
  // text 20 pixels in and 2 down on a transparent background, then the swatch box filled with the
  // item's data and framed in black.
  void DrawItem(LPDRAWITEMSTRUCT draw) override {
    CDC* dc = CDC::FromHandle(draw->hDC);
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(&draw->rcItem, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (draw->itemState & ODS_FOCUS) dc->DrawFocusRect(&draw->rcItem);
    std::string text;
    GetLBText(static_cast<int>(draw->itemID), text);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
    dc->TextOut(draw->rcItem.left + 20, draw->rcItem.top + 2, text.c_str());
    // The item data is taken as the colour itself, so an item never given data draws a black
    // swatch, as the second test expects.
    CBrush swatch(static_cast<COLORREF>(draw->itemData));
    // The box is inset 2 pixels on the left, top and bottom and ends 16 pixels in; for the item
    // rectangle 0,16,150,32 it is 2,18,16,30.
    const RECT box{draw->rcItem.left + 2, draw->rcItem.top + 2, draw->rcItem.left + 16, draw->rcItem.bottom - 2};
    dc->FillRect(&box, &swatch);
    dc->FrameRect(&box, CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  }
};

class OwnerDrawTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    gridora::testing::MakeOneControlDialog(dialog_, combo_, WC_COMBOBOX,
                                           CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    dialog_.ShowWindow(SW_SHOW);
    combo_.AddString("Red");
    // AddString answers the new item's index, so only Blue gets data, RGB(0, 0, 255); Red keeps
    // none.
    combo_.SetItemData(combo_.AddString("Blue"), RGB(0, 0, 255));
  }
  CDialog dialog_;
  SwatchCombo combo_;
};

TEST_F(OwnerDrawTest, ARenderedItemIsTheRecordedCallsInOrder) {
  const auto calls = plat::RenderComboItem(dialog_.GetSafeHwnd(), gridora::testing::kOneControlId, 1,
                                           ODS_SELECTED | ODS_FOCUS);
  // The combo is 100 dialog units (150 pixels) wide; item 1 lies below item 0.
  EXPECT_EQ(plat::DescribeCalls(calls),
            "FillSolidRect 0,16,150,32 #000080\n"
            "DrawFocusRect 0,16,150,32\n"
            "TextOut 20,18 \"Blue\" #ffffff transparent\n"
            "FillRect 2,18,16,30 #0000ff\n"
            "FrameRect 2,18,16,30 #000000\n");
}

// Item 0 with no state flags gets no focus rectangle, so there are four calls: the fill in the
// window colour and the text in the window-text colour.
TEST_F(OwnerDrawTest, AnItemWithoutDataStillDrawsItsSwatch) {
  const auto calls = plat::RenderComboItem(dialog_.GetSafeHwnd(), gridora::testing::kOneControlId, 0, 0);
  ASSERT_EQ(calls.size(), 4U);
  EXPECT_EQ(calls[0].colour, RGB(255, 255, 255));
  EXPECT_EQ(calls[1].text, "Red");
  EXPECT_EQ(calls[1].colour, RGB(0, 0, 0));
  EXPECT_EQ(calls[2].kind, plat::DcCallKind::FillRect);
  EXPECT_EQ(calls[2].colour, RGB(0, 0, 0));  // black for colour 0
}

// The recording context reports one fixed font: "Walls" gives 5 x 6 = 30, the empty string gives
// 0, and the height is 13 whatever the text.
TEST_F(OwnerDrawTest, TheOneTextMetric) {
  HDC handle = plat::CreateRecordingDC();
  CDC* dc = CDC::FromHandle(handle);
  TEXTMETRIC metrics{};
  ASSERT_TRUE(dc->GetTextMetrics(&metrics));
  EXPECT_EQ(metrics.tmHeight, 13);
  EXPECT_EQ(metrics.tmAveCharWidth, 6);
  struct Case {
    const char* text;
    LONG width;
  };
  for (const Case& c : {Case{"", 0}, Case{"Walls", 30}, Case{"Gr\xC3\xBC\xC3\x9F", 24}}) {
    const SIZE extent = dc->GetTextExtent(c.text);
    EXPECT_EQ(extent.cx, c.width) << c.text;
    EXPECT_EQ(extent.cy, 13);
  }
  plat::ReleaseRecordingDC(handle);
}

// The dropped width starts at the combo's 150 pixels; SetDroppedWidth answers the width in effect,
// so a request below the combo's width comes back as 150.
TEST_F(OwnerDrawTest, DroppedWidthIsNeverBelowTheCombo) {
  EXPECT_EQ(combo_.GetDroppedWidth(), 150);
  EXPECT_EQ(combo_.SetDroppedWidth(400), 400);
  EXPECT_EQ(combo_.GetDroppedWidth(), 400);
  EXPECT_EQ(combo_.SetDroppedWidth(10), 150);
}

}  // namespace
