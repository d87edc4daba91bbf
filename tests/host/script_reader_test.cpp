/*
 * Checks ReadScript, which turns script text into ScriptCommand values or stops at the first line
 * it cannot read, setting errorLine and error. Each command carries its verb, text, optional
 * value, numbers, point coordinates with a view, a cancel flag and its source line. A dialog block
 * also carries a nested body of commands. Case tables cover each verb's arguments, quoting and
 * comments, the errors for wrong argument counts, and where dialog-only actions may appear.
 */
#include "host/script_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gridora::host::ReadScript;
using gridora::host::ScriptCommand;
using gridora::host::ScriptVerb;

ScriptCommand One(const std::string& line) {
  const auto parse = ReadScript(line);
  EXPECT_EQ(parse.error, "") << line;
  EXPECT_EQ(parse.commands.size(), 1u) << line;
  // On failure a default command is still returned, so the caller's checks report the problem
  // instead of reading past the end.
  return parse.commands.empty() ? ScriptCommand{} : parse.commands.front();
}

TEST(ScriptReaderTest, ReadsEveryCommand) {
  struct Case {
    const char* line;
    ScriptVerb verb;
    const char* text;
    const char* value;
  };
  // Free text after the verb is joined with single blanks, and value holds a second argument.
  // Quotes keep blanks, a doubled quote inside quotes is one quote, and # outside quotes starts a
  // comment.
  const Case cases[] = {
      {"new out/a.dgn", ScriptVerb::NewDrawing, "out/a.dgn", ""},
      {"open \"my drawings/a.dgn\"", ScriptVerb::OpenDrawing, "my drawings/a.dgn", ""},
      {"save a.dgn", ScriptVerb::SaveDrawing, "a.dgn", ""},
      {"svg a.svg", ScriptVerb::Svg, "a.svg", ""},
      {"level Walls 2", ScriptVerb::Level, "Walls 2", ""},
      {"keyin  GRIDORA   UPDATE SELECTED", ScriptVerb::Keyin, "GRIDORA UPDATE SELECTED", ""},
      {"reset", ScriptVerb::Reset, "", ""},
      {"undo", ScriptVerb::Undo, "", ""},
      {"select all", ScriptVerb::SelectAll, "", ""},
      {"select none", ScriptVerb::SelectNone, "", ""},
      {"excel open book.xlsx", ScriptVerb::ExcelOpen, "book.xlsx", ""},
      {"excel sheet Costs 2026", ScriptVerb::ExcelSheet, "Costs 2026", ""},
      {"excel range A1:H40", ScriptVerb::ExcelRange, "A1:H40", ""},
      {"excel set B2 12.5", ScriptVerb::ExcelSet, "B2", "12.5"},
      {"excel set C3 \"two  blanks\"", ScriptVerb::ExcelSet, "C3", "two  blanks"},
      {"excel save", ScriptVerb::ExcelSave, "", ""},
      {"excel press Range Import", ScriptVerb::ExcelPress, "Range Import", ""},
      {"answer yes", ScriptVerb::Answer, "yes", ""},
      {"expect Done!", ScriptVerb::Expect, "Done!", ""},
      {"cfgvar VELMORA_ZQ_OPT \"Z:\\opt files\\a.opt\"", ScriptVerb::CfgVar, "VELMORA_ZQ_OPT", "Z:\\opt files\\a.opt"},
      {"cfgvar EMPTY \"\"", ScriptVerb::CfgVar, "EMPTY", ""},
      {"expect \"say \"\"hi\"\" # not a comment\"", ScriptVerb::Expect, "say \"hi\" # not a comment", ""},
      {"keyin GRIDORA CREATE # starts the command", ScriptVerb::Keyin, "GRIDORA CREATE", ""},
      {"login alice", ScriptVerb::Login, "alice", ""},
      {"login alice \"Bridge Works\"", ScriptVerb::Login, "alice", "Bridge Works"},
      {"login \"cancel\"", ScriptVerb::Login, "cancel", ""},  // a user named so
      {"document Costs\\2026\\Book.xlsx", ScriptVerb::Document, "Costs\\2026\\Book.xlsx", ""},
      {"store list", ScriptVerb::StoreList, "", ""},
  };
  for (const Case& c : cases) {
    const ScriptCommand command = One(c.line);
    EXPECT_EQ(command.verb, c.verb) << c.line;
    EXPECT_EQ(command.text, c.text) << c.line;
    EXPECT_EQ(command.value, c.value) << c.line;
  }
}

TEST(ScriptReaderTest, ReadsPointsInMasterUnitsWithTheirView) {
  struct Case {
    const char* line;
    ScriptVerb verb;
    double x, y;
    int view;
  };
  // A missing view defaults to 1, and numbers may carry a sign, an exponent or a leading point:
  // 1e3 is 1000 and .5 is 0.5.
  const Case cases[] = {
      {"point 10 -2.5", ScriptVerb::Point, 10, -2.5, 1},
      {"point 1e3 +4 8", ScriptVerb::Point, 1000, 4, 8},
      {"cursor 0.25 .5 3", ScriptVerb::Cursor, 0.25, 0.5, 3},
      {"select 7 8", ScriptVerb::SelectAt, 7, 8, 1},
  };
  for (const Case& c : cases) {
    const ScriptCommand command = One(c.line);
    EXPECT_EQ(command.verb, c.verb) << c.line;
    EXPECT_EQ(command.x, c.x) << c.line;
    EXPECT_EQ(command.y, c.y) << c.line;
    EXPECT_EQ(command.view, c.view) << c.line;
  }
}

TEST(ScriptReaderTest, SkipsBlankAndCommentLinesAndNumbersTheRest) {
  const auto parse = ReadScript("# make a drawing\n\n   \t\r\nnew a.dgn\r\n  # indented comment\npoint 1 2\n");
  ASSERT_EQ(parse.error, "");
  ASSERT_EQ(parse.commands.size(), 2u);
  EXPECT_EQ(parse.commands[0].line, 4);
  EXPECT_EQ(parse.commands[0].text, "a.dgn");  // the carriage return is a blank
  EXPECT_EQ(parse.commands[1].line, 6);
  // Empty input gives no commands.
  EXPECT_TRUE(ReadScript("").commands.empty());
}

// A script saved as UTF-8 with a byte-order mark reads as without it; a mark
// anywhere else is text.
TEST(ScriptReaderTest, ABomBeforeTheFirstLineIsNoText) {
  const auto parse = ReadScript("\xEF\xBB\xBFnew a.dgn\r\npoint 1 2\r\n");
  ASSERT_EQ(parse.error, "");
  ASSERT_EQ(parse.commands.size(), 2u);
  EXPECT_EQ(parse.commands[0].verb, ScriptVerb::NewDrawing);
  EXPECT_EQ(parse.commands[0].line, 1);
  EXPECT_EQ(ReadScript("new a.dgn\n\xEF\xBB\xBFnew b.dgn\n").errorLine, 2);
}

TEST(ScriptReaderTest, StopsAtTheFirstLineItCannotReadAndSaysWhy) {
  struct Case {
    const char* script;
    int line;
    const char* error;
  };
  // Verbs are case-sensitive and a quoted word is never a verb. A comma is no decimal point, views
  // run 1 to 8, and a comment leaves keyin with no text.
  const Case cases[] = {
      {"new a.dgn\nfrob x\nfrob y", 2, "unknown command 'frob'"},
      {"excel fly", 1, "unknown excel action 'fly'"},
      {"NEW a.dgn", 1, "unknown command 'NEW'"},
      {"\"new\" a.dgn", 1, "unknown command 'new'"},
      {"new", 1, "'new' takes DRAWING"},
      {"keyin # nothing", 1, "'keyin' takes TEXT"},
      {"reset now", 1, "'reset' takes nothing more"},
      {"excel save book", 1, "'excel save' takes nothing more"},
      {"select some", 1, "'select' takes all, none or X Y"},
      {"select 1 2 3", 1, "'select' takes all, none or X Y"},
      {"point 1", 1, "'point' takes X Y [VIEW]"},
      {"point 1 2 3 4", 1, "'point' takes X Y [VIEW]"},
      {"point 1,5 2", 1, "'1,5 2' is no point"},
      {"cursor 1 2 9", 1, "view '9' is not 1 to 8"},
      {"cursor 1 2 0", 1, "view '0' is not 1 to 8"},
      {"excel range A1 B2", 1, "'excel range' takes RANGE"},
      {"excel set B2", 1, "'excel set' takes CELL VALUE"},
      {"answer yes no", 1, "'answer' takes BUTTON"},
      {"cfgvar VELMORA_ZQ_OPT", 1, "'cfgvar' takes NAME VALUE"},
      {"expect \"open", 1, "a quote is not closed"},
      {"login", 1, "'login' takes USER [DATASOURCE] or cancel"},
      {"login alice Projects extra", 1, "'login' takes USER [DATASOURCE] or cancel"},
      {"login cancel Projects", 1, "'login' takes USER [DATASOURCE] or cancel"},
      {"document", 1, "'document' takes PATH or cancel"},
      {"store list all", 1, "'store list' takes nothing more"},
      {"store add a.xlsx", 1, "unknown store action 'add'"},
  };
  for (const Case& c : cases) {
    const auto parse = ReadScript(c.script);
    EXPECT_EQ(parse.errorLine, c.line) << c.script;
    EXPECT_EQ(parse.error, c.error) << c.script;
  }
}

TEST(ScriptReaderTest, ReadsDialogBlocksWithTheirActionsAndNestedBlocks) {
  // file cancel sets the cancel flag instead of a path, and the nested dialog "#217" gets its own
  // body and end.
  const auto parse = ReadScript(
      "file cancel\n"
      "dialog Options\n"
      "  page \"Object & Font\"\n"
      "  type 253 \"\"\n"
      "  dialog \"#217\"\n"
      "    rows 256 0 2\n"
      "    key escape\n"
      "  end\n"
      "  see-cell 256 1 2 2.5\n"
      "  render 272 4 selected focus\n"
      "  menu Save to file\n"
      "end\n"
      "keyin GRIDORA CREATE\n");
  ASSERT_EQ(parse.error, "");
  ASSERT_EQ(parse.commands.size(), 3u);
  EXPECT_EQ(parse.commands[0].verb, ScriptVerb::File);
  EXPECT_TRUE(parse.commands[0].cancel);
  const ScriptCommand& options = parse.commands[1];
  EXPECT_EQ(options.verb, ScriptVerb::Dialog);
  EXPECT_EQ(options.text, "Options");
  EXPECT_EQ(options.line, 2);
  // Six actions, with the nested block counting as one.
  ASSERT_EQ(options.body.size(), 6u);
  EXPECT_EQ(options.body[0].text, "Object & Font");
  EXPECT_EQ(options.body[1].numbers, std::vector<int>{253});
  EXPECT_EQ(options.body[1].text, "");
  const ScriptCommand& sizes = options.body[2];
  EXPECT_EQ(sizes.text, "#217");
  ASSERT_EQ(sizes.body.size(), 2u);
  EXPECT_EQ(sizes.body[0].numbers, (std::vector<int>{256, 0, 2}));
  EXPECT_EQ(sizes.body[1].text, "escape");
  // see-cell takes an id, a row and a column, then the cell's text.
  EXPECT_EQ(options.body[3].numbers, (std::vector<int>{256, 1, 2}));
  EXPECT_EQ(options.body[3].text, "2.5");  // the cell's text, though a number
  EXPECT_EQ(options.body[4].numbers, (std::vector<int>{272, 4}));
  // Words after the numbers join into the text, here render's state names.
  EXPECT_EQ(options.body[4].text, "selected focus");
  EXPECT_EQ(options.body[5].text, "Save to file");
  EXPECT_EQ(parse.commands[2].line, 13);
}

TEST(ScriptReaderTest, DialogLinesBelongInBlocksAndBlocksClose) {
  struct Case {
    const char* script;
    int line;
    const char* error;
  };
  const Case cases[] = {
      {"click 1", 1, "'click' is done in a dialog: only inside a dialog block"},
      {"dialog X\nkeyin GRIDORA CREATE\nend", 2, "'keyin' cannot be inside a dialog block"},
      {"end", 1, "'end' without a dialog block"},
      {"dialog X\nend now", 2, "'end' takes nothing more"},
      {"dialog X\n  click 1\n\n", 3, "the dialog block of line 1 has no 'end'"},
      {"dialog X\nclick one\nend", 2, "'click' takes ID"},
      {"dialog X\nclick 1 2\nend", 2, "'2' is no whole number"},
      {"dialog X\nrows 5\nend", 2, "'rows' takes ID ROW..."},
      {"dialog X\ndblclick 5 1\nend", 2, "'dblclick' takes ID ROW COLUMN"},
      {"dialog X\npick 5\nend", 2, "'pick' takes ID TEXT"},
      {"dialog X\nkey space\nend", 2, "'key' takes enter, escape, up or down"},
      {"dialog X\nrender 5 1 pressed\nend", 2, "'pressed' is not selected, focus or disabled"},
      {"file", 1, "'file' takes PATH or cancel"},
      {"dialog", 1, "'dialog' takes KEY"},
  };
  for (const Case& c : cases) {
    const auto parse = ReadScript(c.script);
    EXPECT_EQ(parse.errorLine, c.line) << c.script;
    EXPECT_EQ(parse.error, c.error) << c.script;
  }
  // Quoting makes cancel a file name, while unquoted cancel sets the flag for login and document.
  EXPECT_EQ(ReadScript("file \"cancel\"").commands.at(0).cancel, false);  // a file named so
  EXPECT_TRUE(ReadScript("login cancel").commands.at(0).cancel);
  EXPECT_TRUE(ReadScript("document cancel").commands.at(0).cancel);
  // The store's dialogs are told ahead inside a block too; its listing is not.
  const auto block = ReadScript("dialog X\n  login alice\n  document a\\b.xlsx\n  click 1\nend\n");
  ASSERT_EQ(block.error, "");
  ASSERT_EQ(block.commands.at(0).body.size(), 3u);
  EXPECT_EQ(block.commands[0].body[0].verb, ScriptVerb::Login);
  EXPECT_EQ(block.commands[0].body[1].verb, ScriptVerb::Document);
  EXPECT_EQ(ReadScript("dialog X\nstore list\nend").error, "'store list' cannot be inside a dialog block");
}

// Nested blocks are built and run recursively: their depth is bounded.
TEST(ScriptReaderTest, DialogBlocksNestOnlySoDeep) {
  // Builds depth dialog lines followed by as many end lines.
  const auto nested = [](std::size_t depth) {
    std::string script;
    for (std::size_t i = 0; i < depth; ++i) script += "dialog X\n";
    for (std::size_t i = 0; i < depth; ++i) script += "end\n";
    return script;
  };
  // errorLine 0 means the script was read without error.
  EXPECT_EQ(ReadScript(nested(gridora::host::kMaxDialogNesting)).errorLine, 0);
  const auto parse = ReadScript(nested(gridora::host::kMaxDialogNesting + 1));
  // Reading stops at the first dialog line past the limit, line kMaxDialogNesting + 1.
  EXPECT_EQ(parse.errorLine, static_cast<int>(gridora::host::kMaxDialogNesting) + 1);
  EXPECT_EQ(parse.error, "dialog blocks nest deeper than 32");
}

}  // namespace
