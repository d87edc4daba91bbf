// The colour picker: what it holds when bound and refilled, and the calls it
// makes to draw an item in each state.
#include "addin/colour_picker.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/dialogs/dc.h"
#include "platform/dialogs/scripted_driver.h"
#include "platform/dialogs/user_actions.h"
#include "platform/win/gdi.h"
#include "tests/support/machine_fixture.h"

namespace {

// The picker's control id in the registered template.
constexpr int kPicker = 260;
constexpr char kTemplate[] = "IDD_COLOUR_PICKER_TEST";

class PickerTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // One owner-drawn drop-down list with strings, so the picker both stores item text and draws
    // each item itself.
    DialogTemplate dialog{kTemplate, "Picker", true, 120, 60};
    dialog.controls = {{kPicker, "ComboBox", "",
                        CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_TABSTOP, 5, 5, 80, 100}};
    plat::RegisterDialogTemplate(dialog);
    ASSERT_TRUE(dialog_.Create(kTemplate));
    // Subclassing binds the picker, which then holds the indexed colours the first test counts.
    ASSERT_TRUE(picker_.SubclassDlgItem(kPicker, &dialog_));
  }
  std::string Text(int item) const {
    std::string text;
    picker_.GetLBText(item, text);
    return text;
  }
  CDialog dialog_;
  CColourPickerCB picker_;
};

TEST_F(PickerTest, ABoundPickerHoldsTheIndexedColours) {
  // 255 indexed colours: the first named Red, the last named by its number 255 with RGB(252, 252,
  // 252), and the first selected.
  ASSERT_EQ(picker_.GetCount(), 255);
  EXPECT_EQ(Text(0), "Red");
  EXPECT_EQ(picker_.GetItemData(0), RGB(255, 0, 0));
  EXPECT_EQ(Text(254), "255");
  EXPECT_EQ(picker_.GetItemData(254), RGB(252, 252, 252));
  EXPECT_EQ(picker_.GetCurSel(), 0);
  EXPECT_EQ(picker_.GetSelectedColour(), RGB(255, 0, 0));

  std::array<ColourItem, 256> colours;
  for (std::size_t n = 0; n < colours.size(); ++n) colours[n] = ColourItem(static_cast<COLORREF>(n), std::to_string(n));
  picker_.SetCurSel(7);
  // Refilling replaces every item and resets the selection to 0, even though item 7 was selected
  // before.
  picker_.FillFromColours(colours.data(), colours.size());
  EXPECT_EQ(picker_.GetCount(), 256);
  EXPECT_EQ(Text(0), "0");
  EXPECT_EQ(picker_.GetCurSel(), 0);
  picker_.SetCurSel(200);
  // Item data is the COLORREF given, so item 200 of the refill gives 200.
  EXPECT_EQ(picker_.GetSelectedColour(), 200u);

  CDataExchange saving{TRUE, &dialog_};
  COLORREF colour = 0;
  // Saving copies the selected item's colour into the variable.
  DDX_ColourPicker(&saving, kPicker, colour);
  EXPECT_EQ(colour, 200u);
  CDataExchange loading{FALSE, &dialog_};
  colour = 7;
  // Loading leaves the variable at its value, 7.
  DDX_ColourPicker(&loading, kPicker, colour);
  EXPECT_EQ(colour, 7u);
}

// Item 1 of the indexed colours is yellow; an unnamed black entry draws its
// swatch all the same.
TEST_F(PickerTest, DrawingAnItemInEachState) {
  using plat::DcCall;
  using plat::DcCallKind;
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF inactive = GetSysColor(COLOR_INACTIVECAPTIONTEXT);
  RECT item{};
  picker_.GetClientRect(&item);
  const LONG height = plat::kComboItemHeight;
  // Item 1 spans the second item height of the client area.
  const RECT row{0, height, item.right, 2 * height};  // item 1
  // The swatch is the row's left square, inset by 2 on every side: x from 2 to height - 2.
  const RECT swatch{2, height + 2, height - 2, 2 * height - 2};
  const COLORREF yellow = RGB(255, 255, 0);
  // Builders for the expected calls; a TextOut's rect is left empty because it is not compared.
  const auto fill = [](RECT r, COLORREF c) { return DcCall{DcCallKind::FillSolidRect, r, 0, 0, "", c}; };
  const auto textOut = [&](COLORREF c) {
    // The text is drawn right of the swatch at x = height, 2 below the row top, on a transparent
    // background.
    return DcCall{DcCallKind::TextOut, {}, height, height + 2, "Yellow", c, 0, TRANSPARENT};
  };
  const auto frame = DcCall{DcCallKind::FrameRect, swatch, 0, 0, "", RGB(0, 0, 0)};
  // Selected text is the inverse of window text, ~text & 0xFFFFFF, so black 0 becomes 0xFFFFFF;
  // focus adds a focus rectangle straight after the background; disabled draws text and swatch in
  // the inactive caption text colour; the frame is black in every state.
  const struct {
    const char* name;
    UINT state;
    std::vector<DcCall> calls;
  } cases[] = {
      {"plain", 0, {fill(row, window), textOut(text), fill(swatch, yellow), frame}},
      {"selected", ODS_SELECTED, {fill(row, highlight), textOut(~text & 0xFFFFFF), fill(swatch, yellow), frame}},
      {"focused",
       ODS_FOCUS,
       {fill(row, window), DcCall{DcCallKind::DrawFocusRect, row}, textOut(text), fill(swatch, yellow), frame}},
      {"disabled", ODS_DISABLED, {fill(row, window), textOut(inactive), fill(swatch, inactive), frame}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<DcCall> calls = plat::RenderComboItem(dialog_.GetSafeHwnd(), kPicker, 1, c.state);
    ASSERT_EQ(calls.size(), c.calls.size()) << plat::DescribeCalls(calls);
    for (std::size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].kind, c.calls[i].kind) << i;
      // TextOut is checked by position instead of rect; every other call by its rect.
      if (calls[i].kind != DcCallKind::TextOut) {
        EXPECT_EQ(calls[i].rect, c.calls[i].rect) << i;
      }
      EXPECT_EQ(calls[i].colour, c.calls[i].colour) << i;
      EXPECT_EQ(calls[i].text, c.calls[i].text) << i;
      if (calls[i].kind == DcCallKind::TextOut) {
        EXPECT_EQ(calls[i].x, c.calls[i].x);
        EXPECT_EQ(calls[i].y, c.calls[i].y);
        EXPECT_EQ(calls[i].backgroundMode, TRANSPARENT);
      }
    }
  }

  // Two default items: black with an empty name.
  std::array<ColourItem, 2> unnamed{};
  picker_.FillFromColours(unnamed.data(), unnamed.size());
  const std::vector<DcCall> calls = plat::RenderComboItem(dialog_.GetSafeHwnd(), kPicker, 1, 0);
  ASSERT_EQ(calls.size(), 4u) << plat::DescribeCalls(calls);
  EXPECT_EQ(calls[2].kind, DcCallKind::FillSolidRect);
  EXPECT_EQ(calls[2].colour, 0u);
  // The text call still happens, with empty text.
  EXPECT_EQ(calls[1].text, "");
}

// Without an item (an empty list's edit field) only the background is drawn.
TEST_F(PickerTest, NoItemDrawsTheBackgroundOnly) {
  HDC handle = plat::CreateRecordingDC();
  // An item id of -1 means no item; with ODS_FOCUS the focus rectangle follows the background.
  DRAWITEMSTRUCT draw{ODT_COMBOBOX, kPicker, static_cast<UINT>(-1), ODA_DRAWENTIRE, ODS_FOCUS,
                      picker_.GetSafeHwnd(), handle, RECT{0, 0, 80, 16}, 0};
  picker_.DrawItem(&draw);
  const std::vector<plat::DcCall> calls = plat::RecordedCalls(handle);
  // The recording DC is released only after its calls are copied out.
  plat::ReleaseRecordingDC(handle);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, plat::DcCallKind::FillSolidRect);
  EXPECT_EQ(calls[1].kind, plat::DcCallKind::DrawFocusRect);
}

}  // namespace
