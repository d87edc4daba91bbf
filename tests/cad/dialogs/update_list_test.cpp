// The update list's answer turned into the outcome the update check shows.
#include "cad/dialogs/update_list.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using gridora::EvaluateUpdateAnswer;
using gridora::IsVersionCurrent;

// Reads `body` as the request's ReadString would: lines without their LF.
gridora::LineReader Lines(const std::string& body) {
  // The stream is held by a shared pointer so the returned reader keeps it alive after `Lines`
  // returns. `getline` drops the LF but keeps a CR, so the CR LF case also tests the trimming.
  auto stream = std::make_shared<std::istringstream>(body);
  return [stream](std::string& line) { return static_cast<bool>(std::getline(*stream, line)); };
}

TEST(UpdateListTest, TheVersionIsTheTrimmedTextAfterTheKey) {
  struct Case {
    const char* body;
    int result;
    const char* status;
    bool link;
  };
  const char* kNew = "The new version 5.70 is available.\nPlease download the new version by visiting";
  const char* kCurrent = "Gridora version is current and up-to-date.";
  const char* kNoVersion = "The update list has no version information.";
  // The key is found anywhere in a line and in any letter case, the first matching line wins, and
  // an empty body gives no version.
  const Case cases[] = {
      {"QN*GRIDORA:   5.70  \n", 1, kNew, true},
      {"other: 9\nqn*Gridora:\t5.70\r\nqn*gridora: 1.0\n", 1, kNew, true},  // first match, CR LF
      {"Current release qn*gridora: 5.70", 1, kNew, true},                   // text before the key
      {"qn*gridora: 5.69\n", 1, kCurrent, false},
      {"qn*gridora: 5.7\n", 1, kCurrent, false},
      {"gridora: 6.0\nqn-gridora: 6.0\n", 0, kNoVersion, false},
      {"qn*gridora:   \r\n", 0, kNoVersion, false},
      {"", 0, kNoVersion, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const gridora::UpdateCheckOutcome outcome = EvaluateUpdateAnswer(200, Lines(c.body));
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.showLink, c.link);
  }
}

// Any status other than 200 is a failed connection carrying its code, even when the body names a
// newer version.
TEST(UpdateListTest, AnotherStatusIsAFailedConnectionWhateverTheBody) {
  const gridora::UpdateCheckOutcome outcome = EvaluateUpdateAnswer(404, Lines("qn*gridora: 9.0\n"));
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.status, "Network connection failed: 404.");
  EXPECT_FALSE(outcome.showLink);
}

TEST(UpdateListTest, EveryPartIsComparedAMissingOneAsZero) {
  struct Case {
    const char* listed;
    int current;
  };
  // The listed version is compared part by part with 5.69, the version the about box shows. 70 >
  // 69 makes "5.70" newer, while 7 < 69 makes "5.7" current. "05.069" and "x.y" count as current.
  // A twenty-digit value counts as newer.
  const Case cases[] = {
      {"5.70", 0}, {"5.7", 1},    {"6", 0},      {"5.69.1", 0}, {"5.69.0", 1}, {"5.69", 1},
      {"5", 1},    {"4.99", 1},   {"5.68.9", 1}, {"x.y", 1},    {"05.069", 1}, {"99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed);
    EXPECT_EQ(IsVersionCurrent(c.listed), c.current);
  }
}

TEST(UpdateListTest, ALongVersionIsCutForTheStatusLine) {
  const std::string thirtyOne(31, '1');
  struct Case {
    std::string listed;
    std::string shown;
  };
  // Up to 32 bytes are shown whole; a longer version keeps its first 32 bytes plus "...". Cutting
  // backs off one byte if the cut would split a UTF-8 sequence: 31 ones plus a two-byte "é" is 33
  // bytes, so only the 31 ones are kept.
  const Case cases[] = {
      {"5.70", "5.70"},
      {thirtyOne + "2", thirtyOne + "2"},
      {thirtyOne + "23", thirtyOne + "2..."},
      {thirtyOne + "\xC3\xA9", thirtyOne + "..."},  // never half of a UTF-8 sequence
      {"9." + std::string(100000, '1'), "9." + std::string(30, '1') + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(gridora::ShownVersion(c.listed), c.shown);
  }
  // The 100002-character version still reads as newer, and the status shows its cut form.
  const gridora::UpdateCheckOutcome outcome = EvaluateUpdateAnswer(200, Lines("qn*gridora: " + cases[4].listed));
  EXPECT_EQ(outcome.status, "The new version " + cases[4].shown +
                                " is available.\nPlease download the new version by visiting");
}

}  // namespace
