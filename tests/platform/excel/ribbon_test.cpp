// The ribbon: an add-in's customUI as Excel reads it, refused descriptions,
// and presses reaching the add-in's callback in Excel's process.
#include "platform/excel/ribbon.h"

#include <gtest/gtest.h>

#include "platform/excel/custom_ui.h"
#include "tests/support/addin_probe_fixture.h"

namespace {

using gridora::testing::AddinProbeTest;
using gridora::testing::kProbeA;
using gridora::testing::kProbeB;
using gridora::testing::kWhichA;
using gridora::testing::kWhichB;

// One tab with one group of three buttons: Probe_Press sets every attribute the parser reads,
// Probe_Missing names a callback the probe add-in does not define, and Probe_Idle has no onAction.
// The CustomUi tests parse this text directly; the RibbonTest cases hand it to probe A through
// Configure.
constexpr char kProbeRibbon[] = R"(<?xml version="1.0" encoding="utf-8"?>
<customUI xmlns="http://schemas.microsoft.com/office/2006/01/customui" onLoad="Loaded">
  <ribbon>
    <tabs>
      <tab id="ProbeTab" label="Probe">
        <group id="ProbeGroup" label="Probing">
          <button id="Probe_Press" label="Press" imageMso="AcceptInvitation" size="large"
                  onAction="OnPress" screentip="Press it" supertip="Tells the probe"/>
          <button id="Probe_Missing" label="Missing" onAction="NoSuchCallback"/>
          <button id="Probe_Idle" label="Idle"/>
        </group>
      </tab>
    </tabs>
  </ribbon>
</customUI>)";

TEST(CustomUi, ReadsTabsGroupsAndButtonsWithTheirAttributes) {
  const plat::CustomUiParse parse = plat::ParseCustomUi(kProbeRibbon);
  ASSERT_TRUE(parse.ui) << parse.error;
  ASSERT_EQ(parse.ui->tabs.size(), 1u);
  const plat::RibbonTab& tab = parse.ui->tabs[0];
  EXPECT_EQ(tab.id, "ProbeTab");
  EXPECT_EQ(tab.label, "Probe");
  ASSERT_EQ(tab.groups.size(), 1u);
  EXPECT_EQ(tab.groups[0].label, "Probing");
  ASSERT_EQ(tab.groups[0].buttons.size(), 3u);
  const plat::RibbonButton& press = tab.groups[0].buttons[0];
  EXPECT_EQ(press.id, "Probe_Press");
  EXPECT_EQ(press.label, "Press");
  EXPECT_EQ(press.imageMso, "AcceptInvitation");
  EXPECT_EQ(press.size, "large");
  EXPECT_EQ(press.onAction, "OnPress");
  EXPECT_EQ(press.screentip, "Press it");
  EXPECT_EQ(press.supertip, "Tells the probe");
  // A button without a size attribute gets "normal".
  EXPECT_EQ(tab.groups[0].buttons[2].size, "normal");  // the default
  // FindRibbonButton returns a pointer into the parsed tree, so it can be compared with the
  // address of the button itself.
  EXPECT_EQ(plat::FindRibbonButton(*parse.ui, "Probe_Idle"), &tab.groups[0].buttons[2]);
  EXPECT_EQ(plat::FindRibbonButton(*parse.ui, "probe_idle"), nullptr);  // ids are exact
}

// The root uses the prefix mso in place of a default namespace. The tab has only idMso, which is
// stored as its id. Of the three children of the group, only the button in the customUI namespace
// is kept: the separator and the button in urn:other are skipped.
TEST(CustomUi, AnyPrefixOfTheNamespaceServesAndOtherElementsArePassedOver) {
  const char* xml = R"(<mso:customUI xmlns:mso="http://schemas.microsoft.com/office/2006/01/customui">
    <mso:ribbon><mso:tabs><mso:tab idMso="TabHome"><mso:group id="G">
      <mso:separator id="S"/><mso:button id="B" label="Mine"/><x:button id="Other" xmlns:x="urn:other"/>
    </mso:group></mso:tab></mso:tabs></mso:ribbon></mso:customUI>)";
  const plat::CustomUiParse parse = plat::ParseCustomUi(xml);
  ASSERT_TRUE(parse.ui) << parse.error;
  ASSERT_EQ(parse.ui->tabs.size(), 1u);
  EXPECT_EQ(parse.ui->tabs[0].id, "TabHome");
  ASSERT_EQ(parse.ui->tabs[0].groups[0].buttons.size(), 1u);
  EXPECT_EQ(parse.ui->tabs[0].groups[0].buttons[0].label, "Mine");
}

TEST(CustomUi, RefusesWhatBreaksTheSchema) {
  const std::string ns = R"( xmlns="http://schemas.microsoft.com/office/2006/01/customui")";
  // Wraps a body in a well-formed tree whose tab is "T" and whose group is "G". A button with the
  // id "G" therefore collides with the group.
  auto in = [&](const std::string& body) {
    return "<customUI" + ns + "><ribbon><tabs><tab id=\"T\"><group id=\"G\">" + body +
           "</group></tab></tabs></ribbon></customUI>";
  };
  struct Case {
    const char* what;
    std::string xml;
    const char* error;
  };
  // Each error is matched as a substring of parse.error, so the real messages may carry more text
  // around these phrases.
  const Case cases[] = {
      {"not XML", "<customUI" + ns + "><ribbon>", "not well-formed XML"},
      {"empty", "", "not well-formed XML"},
      {"another namespace", R"(<customUI xmlns="http://schemas.microsoft.com/office/2009/07/customui"/>)",
       "the root element is not customUI"},
      {"another root", "<ribbon" + ns + "/>", "the root element is not customUI"},
      {"no id", in("<button label=\"x\"/>"), "a button needs exactly one of id, idMso and idQ"},
      {"two ids", in("<button id=\"a\" idMso=\"Copy\"/>"), "a button needs exactly one of id, idMso and idQ"},
      {"an id twice", in("<button id=\"G\"/>"), "the id \"G\" is used twice"},
      {"a bad size", in("<button id=\"b\" size=\"huge\"/>"), "the size \"huge\" of button \"b\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const plat::CustomUiParse parse = plat::ParseCustomUi(c.xml);
    EXPECT_FALSE(parse.ui);
    EXPECT_NE(parse.error.find(c.error), std::string::npos) << parse.error;
  }
}

// Each RibbonTest starts with probe A listed under HKEY_CURRENT_USER; the ribbon tests of the
// probe fixture then start Excel with it.
class RibbonTest : public AddinProbeTest {
 protected:
  void SetUp() override {
    AddinProbeTest::SetUp();
    List(HKEY_CURRENT_USER, kProbeA, 3);
  }
};

// Each event reads as probe, callback, control id and the process it ran in. Probe_Press reports
// EXCEL.EXE, so its callback ran inside Excel's process.
TEST_F(RibbonTest, AConnectedAddinsRibbonIsReadAndAPressRunsItsCallbackInExcel) {
  Configure(kWhichA, kProbeRibbon);
  COleDispatchDriver app = StartExcel();
  const auto ribbons = plat::RibbonOf(app.m_lpDispatch);
  ASSERT_EQ(ribbons.size(), 1u);
  EXPECT_EQ(ribbons[0].progId, kProbeA);
  EXPECT_NE(plat::FindRibbonButton(ribbons[0].ui, "Probe_Press"), nullptr);
  EXPECT_TRUE(plat::RibbonErrors().empty());
  ClearEvents();
  EXPECT_EQ(plat::PressRibbonButton(app.m_lpDispatch, "Probe_Press"), S_OK);
  EXPECT_EQ(Events(), std::vector<std::string>{"A OnPress Probe_Press EXCEL.EXE"});
  // The press results differ by case: S_OK when the callback ran, S_FALSE for a button without
  // onAction, E_INVALIDARG for an id found in no ribbon, and DISP_E_UNKNOWNNAME when onAction
  // names a callback the add-in lacks. Only that last case is recorded in RibbonErrors.
  EXPECT_EQ(plat::PressRibbonButton(app.m_lpDispatch, "Probe_Idle"), S_FALSE);  // no onAction: nothing runs
  EXPECT_EQ(plat::PressRibbonButton(app.m_lpDispatch, "Probe_None"), E_INVALIDARG);
  EXPECT_EQ(plat::PressRibbonButton(app.m_lpDispatch, "Probe_Missing"), DISP_E_UNKNOWNNAME);
  ASSERT_EQ(plat::RibbonErrors().size(), 1u);
  EXPECT_NE(plat::RibbonErrors()[0].message.find("NoSuchCallback"), std::string::npos);
  // Only the Probe_Press press produced an event; the three failed or empty presses added none.
  EXPECT_EQ(Events().size(), 1u);
}

// While Interactive is false, PressRibbonButton answers E_ACCESSDENIED and the callback does not
// run. Setting Interactive back to true lets the same press succeed.
TEST_F(RibbonTest, APressIsRefusedWhileExcelIsNotInteractive) {
  Configure(kWhichA, kProbeRibbon);
  COleDispatchDriver app = StartExcel();
  app.SetProperty(excel_dispid::kInteractive, plat::MakeVariantBool(false));
  ClearEvents();
  EXPECT_EQ(plat::PressRibbonButton(app.m_lpDispatch, "Probe_Press"), E_ACCESSDENIED);
  EXPECT_TRUE(Events().empty());
  app.SetProperty(excel_dispid::kInteractive, plat::MakeVariantBool(true));
  EXPECT_EQ(plat::PressRibbonButton(app.m_lpDispatch, "Probe_Press"), S_OK);
}

// Probe B is listed as well, but its empty description counts as having no ribbon and records no
// error. Only probe A's malformed text is reported. The failure leaves RibbonOf empty and the
// add-in still connected.
TEST_F(RibbonTest, ABadDescriptionIsRecordedAndAddsNoRibbon) {
  List(HKEY_CURRENT_USER, kProbeB, 3);
  Configure(kWhichA, "<customUI>");
  Configure(kWhichB, "");  // an add-in without a ribbon of its own
  COleDispatchDriver app = StartExcel();
  EXPECT_TRUE(plat::RibbonOf(app.m_lpDispatch).empty());
  const auto errors = plat::RibbonErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].progId, kProbeA);
  EXPECT_NE(errors[0].message.find("not well-formed XML"), std::string::npos);
  COleDispatchDriver addin = ComAddIn(app, kProbeA);
  EXPECT_TRUE(Connected(addin));  // the add-in itself stays connected
}

// With the version set to 11.0, the probe sees only its connection events and no ribbon is read.
TEST_F(RibbonTest, ExcelBeforeVersionTwelveHasNoRibbon) {
  plat::SetExcelVersion("11.0");
  Configure(kWhichA, kProbeRibbon);
  COleDispatchDriver app = StartExcel();
  EXPECT_EQ(Events(), (std::vector<std::string>{"A OnConnection 1 EXCEL.EXE", "A OnStartupComplete"}));
  EXPECT_TRUE(plat::RibbonOf(app.m_lpDispatch).empty());
}

// Turning Connect off removes the add-in's ribbon, so its button then counts as unknown and the
// press returns E_INVALIDARG.
TEST_F(RibbonTest, ADisconnectedAddinTakesItsRibbonAlong) {
  Configure(kWhichA, kProbeRibbon);
  COleDispatchDriver app = StartExcel();
  COleDispatchDriver addin = ComAddIn(app, kProbeA);
  addin.SetProperty(excel_dispid::com_addin::kConnect, plat::MakeVariantBool(false));
  EXPECT_TRUE(plat::RibbonOf(app.m_lpDispatch).empty());
  EXPECT_EQ(plat::PressRibbonButton(app.m_lpDispatch, "Probe_Press"), E_INVALIDARG);
}

}  // namespace
