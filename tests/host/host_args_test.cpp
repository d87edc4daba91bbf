/*
 * Checks ParseArgs, which turns a host command line into a HostArgs for one command, and the
 * UsageError it throws when it cannot. The first test reads each command with options placed
 * before or after the target and --machine placed anywhere. The second feeds a table of refused
 * inputs; each one must throw, and its message must contain the expected text.
 */
#include "host/host_args.h"

#include <gtest/gtest.h>

#include "host/host_error.h"

namespace {

using gridora::host::CommandKind;
using gridora::host::HostArgs;
using gridora::host::ParseArgs;
using gridora::host::UsageError;

TEST(HostArgsTest, ReadsEachCommandWithItsOptions) {
  const HostArgs import = ParseArgs({"import", "book.xlsx", "--sheet", "Costs 2026", "--range", "B2:H40",
                                     "--origin", "-12.5,3e2", "-o", "out.dgn", "--svg", "out.svg"});
  EXPECT_EQ(import.kind, CommandKind::Import);
  EXPECT_EQ(import.target, "book.xlsx");
  EXPECT_EQ(import.sheet, "Costs 2026");
  EXPECT_EQ(import.range, "B2:H40");
  EXPECT_EQ(import.originX, -12.5);
  // "3e2" is read as a floating-point number, so originY equals 300, and a negative origin such as
  // -12.5 is accepted.
  EXPECT_EQ(import.originY, 300);
  EXPECT_EQ(import.drawing, "out.dgn");
  EXPECT_EQ(import.svg, "out.svg");

  // Options before the book, --machine anywhere.
  const HostArgs before = ParseArgs({"import", "-o", "d.dgn", "b.xlsx", "--machine", "m"});
  EXPECT_EQ(before.target, "b.xlsx");
  EXPECT_EQ(before.machineDir, "m");
  // Without --origin the origin stays at 0,0.
  EXPECT_EQ(before.originX, 0);
  EXPECT_EQ(before.originY, 0);

  const HostArgs update = ParseArgs({"--machine", "m", "update", "d.dgn", "--changed-only"});
  EXPECT_EQ(update.kind, CommandKind::Update);
  EXPECT_TRUE(update.changedOnly);
  // --changed-only is false unless given.
  EXPECT_FALSE(ParseArgs({"update", "d.dgn"}).changedOnly);
  EXPECT_EQ(ParseArgs({"update", "--user", "alice", "d.dgn"}).storeUser, "alice");
  EXPECT_EQ(ParseArgs({"links", "d.dgn"}).kind, CommandKind::Links);
  EXPECT_EQ(ParseArgs({"run", "s.txt"}).target, "s.txt");
  EXPECT_EQ(ParseArgs({"--help"}).kind, CommandKind::Help);
  EXPECT_EQ(ParseArgs({"--version"}).kind, CommandKind::Version);
}

TEST(HostArgsTest, RefusesWhatItCannotRead) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Several expected messages are only part of the text, as "not '1,nan'", since the check below
  // looks for a substring; nan, infinities and points past the design plane are refused as well as
  // malformed pairs.
  const Case cases[] = {
      {{}, "no command given"},
      {{"--machine", "m"}, "no command given"},
      {{"frob"}, "unknown command 'frob'"},
      {{"import", "b.xlsx"}, "import needs -o DRAWING"},
      {{"import", "-o", "d.dgn"}, "import takes one workbook"},
      {{"import", "a.xlsx", "b.xlsx", "-o", "d.dgn"}, "import takes one workbook, not 2"},
      {{"import", "b.xlsx", "-o"}, "-o needs a value"},
      {{"import", "b.xlsx", "-o", "d", "--sheet", "A", "--sheet", "B"}, "--sheet given twice"},
      {{"import", "b.xlsx", "-o", "d", "--origin", "1;2"}, "--origin takes X,Y in master units, not '1;2'"},
      {{"import", "b.xlsx", "-o", "d", "--origin", "1,"}, "not '1,'"},
      {{"import", "b.xlsx", "-o", "d", "--origin", "1,nan"}, "not '1,nan'"},
      {{"import", "b.xlsx", "-o", "d", "--origin", "1,-inf"}, "not '1,-inf'"},
      {{"import", "b.xlsx", "-o", "d", "--origin", "1e308,1e308"}, "--origin lies beyond the design plane"},
      {{"import", "b.xlsx", "-o", "d", "--origin", "0,-1e12"}, "beyond the design plane"},
      {{"import", "b.xlsx", "-o", "d", "--changed-only"}, "import does not take --changed-only"},
      {{"update", "d.dgn", "--sheet", "S"}, "update does not take --sheet"},
      {{"update"}, "update takes one drawing"},
      {{"links", "a.dgn", "b.dgn"}, "links takes one drawing, not 2"},
      {{"run"}, "run takes one script"},
      {{"links", "d.dgn", "--machine"}, "--machine needs a folder"},
      {{"--machine", "a", "--machine", "b", "links", "d"}, "--machine given twice"},
  };
  for (const Case& c : cases) {
    try {
      ParseArgs(c.args);
      // Reaching this means the arguments were accepted; ADD_FAILURE records it and the loop goes
      // on to the next case.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const UsageError& error) {
      // Only UsageError is caught, so any other exception ends the whole test rather than failing
      // one case.
      EXPECT_EQ(std::string(error.what()).find(c.message) != std::string::npos, true)
          << error.what() << " / expected " << c.message;
    }
  }
}

}  // namespace
