/*
 * Tests configuration variables: values defined with mdlSystem_defineCfgVar are read back with
 * every $(NAME) reference replaced by that variable's expanded value, names matched without regard
 * to case. Results come either as an allocated string or written into a caller's buffer by
 * mdlSystem_expandCfgVar. The tests cover undefined and unterminated references, buffers that are
 * too small, reference cycles, and expansions past kMaxCfgVarExpansion.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/cad/cfgvar.h"
#include "tests/support/machine_fixture.h"

namespace {

class CadCfgVarTest : public gridora::testing::MachineTest {
 protected:
  // The expanded value, or "<null>" for an undefined variable.
  std::string Get(const char* name) {
    // The text is copied into the std::string before the buffer is freed, so the result outlives
    // it.
    char* value = mdlSystem_getExpandedCfgVar(name);
    std::string result = value ? value : "<null>";
    mdlSystem_freeCfgVarBuffer(value);
    return result;
  }
};

TEST_F(CadCfgVarTest, ExpandsReferencesAsTheHostDoes) {
  // The value ends in a backslash, so text written straight after the reference joins it: the next
  // definition expands to C:\Workspace\maps\std.gfm.
  ASSERT_EQ(mdlSystem_defineCfgVar("_USTN_WORKSPACEROOT", "C:\\Workspace\\"), SUCCESS);
  ASSERT_EQ(mdlSystem_defineCfgVar("VELMORA_ZQ_GFM", "$(_USTN_WORKSPACEROOT)maps\\std.gfm"),
            SUCCESS);
  // The lower-case reference finds the upper-case definition, and $(NOT_DEFINED) expands to
  // nothing, leaving ";x\".
  ASSERT_EQ(mdlSystem_defineCfgVar("MS_RFDIR", "$(_ustn_workspaceroot)ref\\;$(NOT_DEFINED)x\\"),
            SUCCESS);
  // An empty value is still a definition: Get returns "" here, not "<null>".
  ASSERT_EQ(mdlSystem_defineCfgVar("EMPTY", ""), SUCCESS);
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"VELMORA_ZQ_GFM", "C:\\Workspace\\maps\\std.gfm"},
      {"velmora_zq_gfm", "C:\\Workspace\\maps\\std.gfm"},  // names ignore case
      {"MS_RFDIR", "C:\\Workspace\\ref\\;x\\"},          // undefined reference: nothing
      {"EMPTY", ""},
      {"NOT_DEFINED", "<null>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Get(c.name), c.expected) << c.name;
}

TEST_F(CadCfgVarTest, ExpandCfgVarFillsTheBufferOrFails) {
  mdlSystem_defineCfgVar("MS_RFDIR", "D:\\a\\;D:\\b\\");
  char buffer[32];
  ASSERT_EQ(mdlSystem_expandCfgVar(buffer, sizeof buffer, "$(MS_RFDIR)"), SUCCESS);
  EXPECT_STREQ(buffer, "D:\\a\\;D:\\b\\");
  // A "$(" with no closing parenthesis is copied as written, and the call still succeeds.
  ASSERT_EQ(mdlSystem_expandCfgVar(buffer, sizeof buffer, "no $(reference"), SUCCESS);
  EXPECT_STREQ(buffer, "no $(reference");
  // Filling the buffer with 'q' shows afterwards which bytes the failing call wrote.
  std::memset(buffer, 'q', sizeof buffer);
  // A size of 11 cannot hold the 11 characters of the value plus its terminator; the failure
  // leaves only an empty string in the first byte.
  EXPECT_EQ(mdlSystem_expandCfgVar(buffer, 11, "$(MS_RFDIR)"), MDLERR_BUFFERTOOSMALL);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(buffer[1], 'q');  // nothing written past the terminator
  EXPECT_EQ(mdlSystem_expandCfgVar(nullptr, 10, "x"), ERROR);
  EXPECT_EQ(mdlSystem_expandCfgVar(buffer, 10, nullptr), ERROR);
}

TEST_F(CadCfgVarTest, SelfReferenceFailsInsteadOfLooping) {
  // A and B refer to each other, so expansion would never end; both the allocating read and
  // expandCfgVar report the cycle instead.
  mdlSystem_defineCfgVar("A", "$(B)x");
  mdlSystem_defineCfgVar("B", "$(A)");
  EXPECT_EQ(Get("A"), "<null>");
  char buffer[64];
  EXPECT_EQ(mdlSystem_expandCfgVar(buffer, sizeof buffer, "$(B)"), MDLERR_CFGVARRECURSIVE);
}

// Each variable refers twice to the one before: the text doubles each step,
// and with empty values the references still double.
TEST_F(CadCfgVarTest, AnExpansionTooLargeFailsInsteadOfGrowing) {
  struct Case {
    const char* first;
    int steps;
  };
  // With 16 characters in D0, D12 expands to 16 × 2^12 = 65,536 characters and D13 to twice that.
  // With D0 empty, D16's text is empty but reaches D0 through 2^16 references, and it is still
  // expected to be refused.
  const Case cases[] = {{"0123456789abcdef", 13}, {"", 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    mdlSystem_defineCfgVar("D0", c.first);
    for (int i = 1; i <= c.steps; ++i) {
      const std::string before = "$(D" + std::to_string(i - 1) + ")";
      mdlSystem_defineCfgVar(("D" + std::to_string(i)).c_str(), (before + before).c_str());
    }
    const std::string last = "$(D" + std::to_string(c.steps) + ")";
    const std::string fits = "$(D" + std::to_string(c.steps - 1) + ")";
    // The buffer is one larger than kMaxCfgVarExpansion, so it is never what fails: the refusal of
    // last must be MDLERR_CFGVARTOOLARGE, not MDLERR_BUFFERTOOSMALL.
    std::vector<char> buffer(kMaxCfgVarExpansion + 1);
    EXPECT_EQ(mdlSystem_expandCfgVar(buffer.data(), static_cast<int>(buffer.size()), fits.c_str()), SUCCESS);
    EXPECT_EQ(mdlSystem_expandCfgVar(buffer.data(), static_cast<int>(buffer.size()), last.c_str()),
              MDLERR_CFGVARTOOLARGE);
    // A variable too large to expand reads as "<null>", the same as an undefined one.
    EXPECT_EQ(Get(("D" + std::to_string(c.steps)).c_str()), "<null>");
  }
}

TEST_F(CadCfgVarTest, DefineReplacesAndUndefineRemoves) {
  EXPECT_EQ(mdlSystem_defineCfgVar("", "x"), ERROR);
  EXPECT_EQ(mdlSystem_defineCfgVar("X", nullptr), ERROR);
  mdlSystem_defineCfgVar("_USTN_USERNAME", "old");
  // Defining the same name in another case replaces the earlier value rather than adding a second
  // variable.
  mdlSystem_defineCfgVar("_ustn_username", "new");
  EXPECT_EQ(Get("_USTN_USERNAME"), "new");
  EXPECT_EQ(mdlSystem_undefineCfgVar("_USTN_USERNAME"), SUCCESS);
  EXPECT_EQ(Get("_USTN_USERNAME"), "<null>");
  // Undefining an already removed name reports MDLERR_CFGVARNOTFOUND rather than SUCCESS.
  EXPECT_EQ(mdlSystem_undefineCfgVar("_USTN_USERNAME"), MDLERR_CFGVARNOTFOUND);
}

}  // namespace
