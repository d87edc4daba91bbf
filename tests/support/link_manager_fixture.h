#pragma once
// A drawing with linked tables for the link manager's tests: tables whose
// link is kept in string linkages or in the link XAttribute (with a key 4
// linkage too, as a linked table needs one), readers of both forms, and a
// scripted user.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cad/link/table_link_records.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/linkages.h"
#include "platform/cad/transcript.h"
#include "platform/cad/xattributes.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/scripted_driver.h"
#include "platform/win/msgbox.h"
#include "tests/support/machine_fixture.h"

namespace gridora::testing {

inline xlslinkinfo MakeLink(const std::string& path, const std::string& sheet, const std::string& range) {
  xlslinkinfo link;
  link.workbookPath = path;
  link.sheet = sheet;
  link.range = range;
  return link;
}

class LinkManagerTest : public MachineTest {
 protected:
  static constexpr char kSavedDate[] = "saved on the first day";

  void SetUp() override {
    MachineTest::SetUp();
    std::filesystem::create_directories(DriveC() / "Drawings");
    ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\plan.dgn"), SUCCESS);
    user_ = std::make_shared<plat::ScriptedUserDriver>();
    plat::SetUserDriver(user_);
  }
  void TearDown() override {
    plat::SetUserDriver(nullptr);
    MachineTest::TearDown();
  }

  // A table cell whose link is in its linkages (keys 2, 5, 3, 4).
  static UInt32 AddLinkageTable(const xlslinkinfo& link, DgnModelRefP model = nullptr) {
    MSElement cell;
    EXPECT_EQ(mdlCell_create(&cell, u"Cell_Gridora", nullptr, FALSE), SUCCESS);
    EXPECT_EQ(CZQUtiMStation::SaveXlsInfoToLinkage(&cell, &link, false), 1);
    return plat::cad::AddElementToModel(model, &cell);
  }
  // A table cell whose link is in the link XAttribute (bytes as given), with
  // key 4 holding `linkageWorkbook`.
  static UInt32 AddRecordTable(const std::vector<std::uint8_t>& bytes,
                               const std::string& linkageWorkbook = "C:\\Stale\\stale.xlsx") {
    MSElement cell;
    EXPECT_EQ(mdlCell_create(&cell, u"Cell_Gridora", nullptr, FALSE), SUCCESS);
    mdlLinkage_appendStringLinkage(&cell, 4, plat::Utf8ToUtf16(linkageWorkbook).c_str());
    const UInt32 filePos = mdlElement_add(&cell);
    EditElemHandle edit(RefAt(filePos), mdlModelRef_getActive());
    EXPECT_EQ(edit.ScheduleWriteXAttribute(Handler(), kTableLinkXAttributeId, static_cast<UInt32>(bytes.size()),
                                           bytes.data()),
              SUCCESS);
    EXPECT_EQ(edit.ReplaceInModel(RefAt(filePos)), SUCCESS);
    return filePos;
  }
  static UInt32 AddRecordTable(const xlslinkinfo& link) {
    return AddRecordTable(EncodeTableLinkRecord({link.workbookPath, link.sheet, link.range, kSavedDate}));
  }

  static XAttributeHandlerId Handler() { return XAttributeHandlerId(kTableXAttributeMajor, kTableXAttributeMinor); }
  static ElementRef RefAt(UInt32 filePos) {
    MSElement element;
    if (mdlElement_read(&element, mdlModelRef_getActive(), filePos) != SUCCESS) return nullptr;
    return dgnCache_findElemByID(mdlModelRef_getCache(mdlModelRef_getActive()), mdlElement_getID(&element));
  }
  // The link XAttribute of the table; nothing when it has none or a damaged one.
  static std::optional<TableLinkRecord> RecordAt(UInt32 filePos) {
    const XAttributeHandle handle(RefAt(filePos), Handler(), kTableLinkXAttributeId);
    return DecodeTableLinkRecord({static_cast<const std::uint8_t*>(handle.PeekData()), handle.GetSize()});
  }
  // The text of the first linkage with the key; "<none>" when there is none.
  static std::string LinkageAt(UInt32 filePos, UInt16 key) {
    MSElement element;
    if (mdlElement_read(&element, mdlModelRef_getActive(), filePos) != SUCCESS) return "<gone>";
    for (const auto& linkage : element.stringLinkages)
      if (linkage.key == key) return plat::Utf16ToUtf8(linkage.text);
    return "<none>";
  }
  // The link as the update command reads it.
  static xlslinkinfo LinkAt(UInt32 filePos) {
    MSElement element;
    xlslinkinfo link;
    if (mdlElement_read(&element, mdlModelRef_getActive(), filePos) == SUCCESS)
      CZQUtiMStation::ReadTableLinkData(&element, &link, false);
    return link;
  }
  static std::string Describe(const xlslinkinfo& link) {
    return link.workbookPath + "|" + link.sheet + "|" + link.range;
  }
  // The texts of the CAD host's message boxes and of the programs' boxes.
  static std::vector<std::string> HostBoxes() {
    return plat::cad::TranscriptTexts(plat::cad::OutputKind::MessageBox);
  }
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const plat::MessageBoxRecord& box : plat::MessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  std::shared_ptr<plat::ScriptedUserDriver> user_;
};

}  // namespace gridora::testing
