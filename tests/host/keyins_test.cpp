/*
 * Checks that a key-in table built from a loaded library dispatches typed key-ins by their
 * normalised words. Key-ins whose entry point the library lacks, and key-ins the table does not
 * know, throw a HostError only when they are sent, not when the table is defined.
 */
#include "host/keyins.h"

#include <gtest/gtest.h>

#include "host/host_machine.h"
#include "platform/cad/cad_host.h"
#include "platform/cad/output.h"
#include "platform/cad/transcript.h"
#include "tests/host/host_session_fixture.h"

namespace {

using KeyinTableTest = gridora::testing::HostSessionTest;

// A library with Gridora_Create only: the other key-ins fail when typed.
TEST_F(KeyinTableTest, MissingEntryPointsFailWhenUsedNotAtStart) {
  HMODULE library = plat::cad::LoadApplication(gridora::host::WindowsPath(GRIDORA_BIN_DIR "/keyin_probe.so"));
  ASSERT_NE(library, nullptr);
  gridora::host::KeyinTable keyins;
  // Define must not throw, although the library exports only the create entry point; the failures
  // are checked later, at Send.
  keyins.Define(library);

  // Extra blanks and mixed case still reach the create entry point.
  EXPECT_EQ(keyins.Send("gridora   Create"), 7);
  EXPECT_EQ(plat::cad::FieldText(MSG_MESSAGE), "create started");
  try {
    keyins.Send("GRIDORA UPDATE ALL");
    ADD_FAILURE() << "a missing entry point ran";
  } catch (const gridora::host::HostError& error) {
    EXPECT_STREQ(error.what(), "key-in 'GRIDORA UPDATE ALL': qnlGridora has no entry point Gridora_Update_All");
  }
  try {
    keyins.Send("GRIDORA FROB");
    ADD_FAILURE() << "an unknown key-in ran";
  } catch (const gridora::host::HostError& error) {
    EXPECT_STREQ(error.what(), "unknown key-in 'GRIDORA FROB'");
  }
  // The CAD host shows the user its own message too.
  EXPECT_EQ(plat::cad::TranscriptTexts(plat::cad::OutputKind::Error).back(), "Unknown key-in: GRIDORA FROB");
  plat::cad::UnloadApplication(library);
}

TEST(KeyinWordsTest, CompareAsTheCadHostDoes) {
  // Runs of blanks and tabs shrink to one blank, the ends are trimmed and letters go to lower
  // case.
  EXPECT_EQ(gridora::host::NormalisedKeyin("  GRIDORA\tUpdate   SELECTED "), "gridora update selected");
  EXPECT_EQ(gridora::host::NormalisedKeyin(""), "");
}

}  // namespace
