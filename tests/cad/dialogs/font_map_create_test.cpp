// A new table drawn while the font map dialog is shown on creation: the
// mapping the user makes there is the font the text is drawn with.
#include <gtest/gtest.h>

#include <functional>

#include "cad/dialogs/font_map_dialogs.h"
#include "cad/dialogs/font_map_dlg.h"
#include "cad/model/options/func_state.h"
#include "platform/dialogs/scripted_driver.h"
#include "tests/support/writer_fixture.h"

namespace {

class FontMapCreateTest : public gridora::testing::WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    user_ = std::make_shared<plat::ScriptedUserDriver>();
    plat::SetUserDriver(user_);
    FuncState = kFuncStateCreate;
  }
  void TearDown() override {
    plat::SetUserDriver(nullptr);
    WriterTest::TearDown();
  }
  // The font of each text element of the written cell, by its text (without
  // the mark a written text starts with).
  std::map<std::u16string, UInt32> TextFonts() const {
    std::map<std::u16string, UInt32> fonts;
    if (!cell_) return fonts;
    std::function<void(const MSElementDescr&)> walk = [&](const MSElementDescr& descr) {
      if (descr.el.type == TEXT_ELM) fonts[descr.el.text.substr(descr.el.text.find_first_not_of(u'\uFEFF'))] = descr.el.font;
      for (const auto& component : descr.components) walk(*component);
    };
    walk(*cell_);
    return fonts;
  }

  std::shared_ptr<plat::ScriptedUserDriver> user_;
};

TEST_F(FontMapCreateTest, TheMappingChosenInTheDialogDrawsTheText) {
  CGridora table;
  table.setup.useFontOpt = 0;
  CGrdCell regular = TextCell(u"R", 0, 0, 40, 20);
  CGrdCell bold = TextCell(u"B", 40, 0, 40, 20);
  bold.SetAddress(gridora::testing::CellAddress(0, 1));
  bold.SetMergeArea(gridora::testing::CellAddress(0, 1));
  bold.EditLook().Font().bold = 1;
  table.rows.resize(1);
  table.rows[0].cells = {regular, bold};
  table.setup.fontMap.AddFont("Arial", false, false);
  table.setup.fontMap.AddFont("Arial", true, false);
  user_->ExpectModal(plat::DialogExpectation(
      kFontMapDialogTemplate, {plat::SelectRowsAction(fontmap_dialogs::kMapListId, {1}),
                               plat::Pick(kMsFontListId, "(TrueType) Tahoma"), plat::Click(kUpdateMappingId),
                               plat::Click(IDOK)}));
  ASSERT_EQ(WriteTable(table), 1);
  user_->Verify();
  const auto fonts = TextFonts();
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts.at(u"B"), 104u);  // Tahoma
  EXPECT_NE(fonts.at(u"R"), 104u);
}

}  // namespace
