#pragma once
// The options sheet as the ribbon opens it, driven by the scripted user: a
// machine with the add-in's registry root, the CAD library's level and
// colour block, and helpers to run the sheet with a list of actions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/option_keys.h"
#include "addin/options_sheet.h"
#include "common/dgn_context_mapping.h"
#include "common/registry.h"
#include "platform/dialogs/scripted_driver.h"
#include "platform/win/file_mapping.h"
#include "platform/win/handles.h"
#include "platform/win/msgbox.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/registry_dump.h"

namespace gridora::testing {

class OptionsSheetTest : public MachineTest {
 protected:
  using Texts = std::vector<std::string>;

  void SetUp() override {
    MachineTest::SetUp();
    CRegistry::SetRoot(HKEY_CURRENT_USER, "Velmora\\VelmoraQNV8i");
    driver_ = std::make_shared<plat::ScriptedUserDriver>();
    plat::SetUserDriver(driver_);
  }
  void TearDown() override {
    if (mapping_) CloseHandle(mapping_);
    plat::SetUserDriver(nullptr);
    MachineTest::TearDown();
  }

  // The CAD library's block: the levels (the active one with "*") and
  // colour n = n unless given.
  void WriteContext(const std::string& levels, const std::vector<std::string>& colours = {}) {
    std::string colourLine;
    for (std::size_t n = 0; n < 256; ++n) colourLine += (n < colours.size() ? colours[n] : std::to_string(n)) + "|";
    const std::string text =
        std::string(kLevelListKey) + "|" + levels + "\n" + std::string(kColorTableKey) + "|" + colourLine + "\n";
    mapping_ = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                 static_cast<DWORD>(text.size() + 1), kContextMappingName);
    void* view = MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    std::copy(text.begin(), text.end(), static_cast<char*>(view));
    UnmapViewOfFile(view);
  }

  // Runs a sheet of `mode` with the actions (which end it); the sheet's
  // result. `sheet` is made here so a test can look at it in a Call.
  // `shownAs` is the caption the user sees when it differs from the one given
  // (an automatic template names itself in the title).
  std::intptr_t RunSheet(int mode, std::vector<plat::UserAction> actions, const char* caption = "Options",
                         const char* shownAs = nullptr) {
    sheet_ = std::make_unique<COptionsSheet>(caption, nullptr);
    sheet_->mode = mode;
    driver_->ExpectModal(plat::DialogExpectation(shownAs ? shownAs : caption, std::move(actions)));
    const std::intptr_t result = sheet_->DoModal();
    driver_->Verify();
    return result;
  }
  COptionsSheet& Sheet() { return *sheet_; }

  static std::string Dump() { return RegistryDump(HKEY_CURRENT_USER, "Software\\Velmora"); }
  static Texts Boxes() {
    Texts texts;
    for (const auto& box : plat::MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  static Texts Items(CWnd& page, int id) {
    Texts items;
    CWnd* combo = page.GetDlgItem(id);
    const int count = static_cast<int>(combo->SendMessage(CB_GETCOUNT));
    for (int item = 0; item < count; ++item) {
      const auto length = static_cast<std::size_t>(combo->SendMessage(CB_GETLBTEXTLEN, item));
      std::string text(length + 1, '\0');
      combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data()));
      text.resize(length);
      items.push_back(text);
    }
    return items;
  }
  static std::string Text(CWnd& page, int id) {
    std::string text;
    page.GetDlgItemText(id, text);
    return text;
  }

  std::shared_ptr<plat::ScriptedUserDriver> driver_;
  std::unique_ptr<COptionsSheet> sheet_;
  HANDLE mapping_ = nullptr;
};

}  // namespace gridora::testing
