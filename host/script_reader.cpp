/*
 * Turns script text into a list of commands, where each dialog block holds the lines inside it.
 * SplitWords breaks each line into words, honouring quotes and '#' comments. FindVerb looks the
 * first one or two words up in the kVerbs table. ReadArguments reads what follows according to
 * that entry's Shape and limits. BlockReader keeps the open dialog blocks on a stack and places
 * each command at the top level or in the innermost block. The first error stops reading, with its
 * line and message kept in the result.
 */
#include "host/script_reader.h"

#include <initializer_list>
#include <optional>

#include "host/number_text.h"

namespace gridora::host {
namespace {

// What follows a command's words.
enum class Shape {
  None,       // nothing
  Text,       // one text: the words that follow, joined by one blank
  Word,       // exactly one word
  WordText,   // one word, then a text
  PointView,  // X Y [VIEW]
  Point,      // X Y
  Action,     // ID, whole numbers, a text (by the verb's counts and text rule)
  Choice,     // a text, or the word "cancel"
  Login,      // a word and an optional word, or the word "cancel"
};

// None makes any word left after the numbers an error, Optional allows text, and Required needs
// some.
enum class TextRule { None, Optional, Required };

// The upper bound used for "as many whole numbers as the line gives".
constexpr int kAny = 1 << 20;

// One table entry per verb form; the reader acts only on the fields its shape uses.
struct VerbSpec {
  const char* first;
  const char* second;  // null: one word
  ScriptVerb verb;
  Shape shape;
  const char* what;  // what the arguments are, for messages
  int minNumbers = 0;  // Action: whole numbers after the id
  int maxNumbers = 0;
  // For Action shapes: whether text may follow the numbers.
  TextRule text = TextRule::None;
};

// Two-word forms come before the one-word form of the same first word.
constexpr VerbSpec kVerbs[] = {
    {"new", nullptr, ScriptVerb::NewDrawing, Shape::Text, "DRAWING"},
    {"open", nullptr, ScriptVerb::OpenDrawing, Shape::Text, "DRAWING"},
    {"save", nullptr, ScriptVerb::SaveDrawing, Shape::Text, "DRAWING"},
    {"svg", nullptr, ScriptVerb::Svg, Shape::Text, "FILE"},
    {"level", nullptr, ScriptVerb::Level, Shape::Text, "NAME"},
    {"keyin", nullptr, ScriptVerb::Keyin, Shape::Text, "TEXT"},
    {"point", nullptr, ScriptVerb::Point, Shape::PointView, "X Y [VIEW]"},
    {"cursor", nullptr, ScriptVerb::Cursor, Shape::PointView, "X Y [VIEW]"},
    {"reset", nullptr, ScriptVerb::Reset, Shape::None, ""},
    {"undo", nullptr, ScriptVerb::Undo, Shape::None, ""},
    {"select", "all", ScriptVerb::SelectAll, Shape::None, ""},
    {"select", "none", ScriptVerb::SelectNone, Shape::None, ""},
    {"select", nullptr, ScriptVerb::SelectAt, Shape::Point, "all, none or X Y"},
    {"excel", "open", ScriptVerb::ExcelOpen, Shape::Text, "BOOK"},
    {"excel", "sheet", ScriptVerb::ExcelSheet, Shape::Text, "SHEET"},
    {"excel", "range", ScriptVerb::ExcelRange, Shape::Word, "RANGE"},
    {"excel", "set", ScriptVerb::ExcelSet, Shape::WordText, "CELL VALUE"},
    {"excel", "save", ScriptVerb::ExcelSave, Shape::None, ""},
    {"excel", "press", ScriptVerb::ExcelPress, Shape::Text, "BUTTON"},
    {"answer", nullptr, ScriptVerb::Answer, Shape::Word, "BUTTON"},
    {"expect", nullptr, ScriptVerb::Expect, Shape::Text, "TEXT"},
    {"cfgvar", nullptr, ScriptVerb::CfgVar, Shape::WordText, "NAME VALUE"},
    {"store", "list", ScriptVerb::StoreList, Shape::None, ""},
    {"dialog", nullptr, ScriptVerb::Dialog, Shape::Text, "KEY"},
    {"file", nullptr, ScriptVerb::File, Shape::Choice, "PATH or cancel"},
    {"folder", nullptr, ScriptVerb::Folder, Shape::Choice, "PATH or cancel"},
    {"menu", nullptr, ScriptVerb::Menu, Shape::Text, "ITEM"},
    {"login", nullptr, ScriptVerb::Login, Shape::Login, "USER [DATASOURCE] or cancel"},
    {"document", nullptr, ScriptVerb::Document, Shape::Choice, "PATH or cancel"},
    {"click", nullptr, ScriptVerb::Click, Shape::Action, "ID"},
    {"type", nullptr, ScriptVerb::Type, Shape::Action, "ID TEXT", 0, 0, TextRule::Optional},
    {"pick", nullptr, ScriptVerb::Pick, Shape::Action, "ID TEXT", 0, 0, TextRule::Required},
    {"rows", nullptr, ScriptVerb::Rows, Shape::Action, "ID ROW...", 1, kAny},
    {"dblclick", nullptr, ScriptVerb::DoubleClick, Shape::Action, "ID ROW COLUMN", 2, 2},
    {"key", nullptr, ScriptVerb::Key, Shape::Word, "enter, escape, up or down"},
    {"page", nullptr, ScriptVerb::Page, Shape::Text, "TAB"},
    {"render", nullptr, ScriptVerb::Render, Shape::Action, "ID ITEM [selected] [focus] [disabled]", 1, 1,
     TextRule::Optional},
    {"see", nullptr, ScriptVerb::See, Shape::Action, "ID TEXT", 0, 0, TextRule::Optional},
    {"see-check", nullptr, ScriptVerb::SeeCheck, Shape::Action, "ID STATE", 1, 1},
    {"see-cell", nullptr, ScriptVerb::SeeCell, Shape::Action, "ID ROW COLUMN TEXT", 2, 2, TextRule::Optional},
    {"see-count", nullptr, ScriptVerb::SeeCount, Shape::Action, "ID COUNT", 1, 1},
    {"see-selection", nullptr, ScriptVerb::SeeSelection, Shape::Action, "ID [ROW...]", 0, kAny},
};

// The words that `key` accepts, in the order that KeyOf maps them.
constexpr const char* kKeys[] = {"enter", "escape", "up", "down"};
// The only words `render` accepts after its numbers; RenderState looks for the same words.
constexpr const char* kRenderStates[] = {"selected", "focus", "disabled"};
constexpr const char* kCancel = "cancel";

// A quoted word is never taken as a verb, "end" or "cancel": "cancel" in quotes is a path named
// cancel.
struct Word {
  std::string text;
  bool quoted = false;
};

// A carriage return counts as a blank, so lines ending in CR LF split like LF lines.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words of a line up to a comment; nothing and an error for an open quote.
std::optional<std::vector<Word>> SplitWords(std::string_view line, std::string& error) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    // '#' starts a comment only where a word would start; inside an unquoted word it is kept, as
    // in "a#b".
    if (line[i] == '#') break;
    Word word;
    if (line[i] != '"') {
      while (i < line.size() && !IsBlank(line[i])) word.text += line[i++];
      words.push_back(std::move(word));
      continue;
    }
    word.quoted = true;
    for (++i;; ++i) {
      if (i >= line.size()) {
        error = "a quote is not closed";
        return std::nullopt;
      }
      if (line[i] != '"') {
        word.text += line[i];
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        word.text += line[++i];
      } else {
        // The closing quote ends the word even when no blank follows: "ab"cd gives the quoted word
        // ab and then the word cd.
        ++i;
        break;
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

// The first matching entry wins, so "select all" finds SelectAll before the one-word select entry.
// The caller passes only lines that have at least one word.
const VerbSpec* FindVerb(const std::vector<Word>& words) {
  for (const VerbSpec& spec : kVerbs) {
    if (words[0].quoted || words[0].text != spec.first) continue;
    if (!spec.second) return &spec;
    if (words.size() > 1 && !words[1].quoted && words[1].text == spec.second) return &spec;
  }
  return nullptr;
}

// The words are joined with one blank each, whatever spacing the line had; the result is empty
// when no word is left after `from`.
std::string Joined(const std::vector<Word>& words, std::size_t from) {
  std::string text;
  for (std::size_t i = from; i < words.size(); ++i) text += (i == from ? "" : " ") + words[i].text;
  return text;
}

bool ReadPoint(const std::vector<Word>& args, bool withView, ScriptCommand& command, std::string& error) {
  // A wrong count returns false with no error set, so the caller reports the form the verb takes.
  if (args.size() < 2 || args.size() > (withView ? 3u : 2u)) return false;
  if (!ParseNumber(args[0].text, command.x) || !ParseNumber(args[1].text, command.y)) {
    error = "'" + args[0].text + " " + args[1].text + "' is no point";
    return false;
  }
  // The view is optional; when given, it must be a whole number from 1 to kViewCount.
  if (args.size() == 3 && (!ParseInteger(args[2].text, command.view) || command.view < 1 ||
                           command.view > kViewCount)) {
    error = "view '" + args[2].text + "' is not 1 to 8";
    return false;
  }
  return true;
}

bool OneOf(const std::string& word, std::initializer_list<const char*> words) {
  for (const char* known : words)
    if (word == known) return true;
  return false;
}

// ID, then the whole numbers the verb allows, then its text.
bool ReadAction(const VerbSpec& spec, const std::vector<Word>& args, ScriptCommand& command, std::string& error) {
  int number = 0;
  // The id must be an unquoted whole number.
  if (args.empty() || args[0].quoted || !ParseInteger(args[0].text, number)) return false;
  command.numbers.push_back(number);
  std::size_t next = 1;
  // At most maxNumbers further whole numbers are read, and the first quoted word or word that is
  // not a number starts the text. For example, "see-cell 7 2 3 hello" gives numbers {7, 2, 3} and
  // the text "hello".
  while (next < args.size() && static_cast<int>(next) - 1 < spec.maxNumbers && !args[next].quoted &&
         ParseInteger(args[next].text, number)) {
    command.numbers.push_back(number);
    ++next;
  }
  // Too few numbers returns false with no error set, so the caller gives the verb's usage.
  if (static_cast<int>(next) - 1 < spec.minNumbers) return false;
  command.text = Joined(args, next);
  // For a verb that takes no text, the first word left over is named: "rows 3 1 x" fails on 'x'.
  if (spec.text == TextRule::None && next < args.size()) {
    error = "'" + args[next].text + "' is no whole number";
    return false;
  }
  if (spec.text == TextRule::Required && command.text.empty()) return false;
  // Each word after render's numbers must be one of the three states.
  if (spec.verb == ScriptVerb::Render)
    for (std::size_t i = next; i < args.size(); ++i)
      if (!OneOf(args[i].text, {kRenderStates[0], kRenderStates[1], kRenderStates[2]})) {
        error = "'" + args[i].text + "' is not selected, focus or disabled";
        return false;
      }
  return true;
}

// Reads the arguments of a command by its shape; false with `error` set.
bool ReadArguments(const VerbSpec& spec, const std::vector<Word>& args, ScriptCommand& command,
                   std::string& error) {
  switch (spec.shape) {
    // Shape None accepts no arguments at all.
    case Shape::None: return args.empty();
    case Shape::Text:
      command.text = Joined(args, 0);
      return !command.text.empty();
    case Shape::Word:
      if (args.size() != 1 || args[0].text.empty()) return false;
      command.text = args[0].text;
      // Only the key verb checks its word against a list; any other Word verb takes any non-empty
      // word.
      return spec.verb != ScriptVerb::Key || OneOf(command.text, {kKeys[0], kKeys[1], kKeys[2], kKeys[3]});
    case Shape::Choice:
      // Only a single unquoted "cancel" cancels; "file cancel x" is the path "cancel x".
      command.cancel = args.size() == 1 && !args[0].quoted && args[0].text == kCancel;
      command.text = command.cancel ? "" : Joined(args, 0);
      return command.cancel || !command.text.empty();
    case Shape::Login:
      // A login takes a user and an optional data source, and the user must not be empty.
      if (args.empty() || args.size() > 2 || args[0].text.empty()) return false;
      command.cancel = !args[0].quoted && args[0].text == kCancel;
      command.text = command.cancel ? "" : args[0].text;
      command.value = args.size() == 2 ? args[1].text : "";
      // "login cancel" takes no data source after it.
      return !command.cancel || args.size() == 1;
    case Shape::Action: return ReadAction(spec, args, command, error);
    case Shape::WordText:
      // The first word is the name or cell, and all that follows is its value, so the value may
      // hold blanks.
      if (args.size() < 2 || args[0].text.empty()) return false;
      command.text = args[0].text;
      command.value = Joined(args, 1);
      return true;
    case Shape::PointView: return ReadPoint(args, true, command, error);
    case Shape::Point: return ReadPoint(args, false, command, error);
  }
  // Reached only for a shape value that has no case above.
  return false;
}

std::string NameOf(const VerbSpec& spec) {
  return std::string(spec.first) + (spec.second ? std::string(" ") + spec.second : "");
}

// One line that holds a command; false with `error` set.
bool ReadCommand(const std::vector<Word>& words, ScriptCommand& command, std::string& error) {
  const VerbSpec* spec = FindVerb(words);
  if (!spec) {
    // For excel or store followed by another word, the message names that unknown action rather
    // than the whole command.
    error = OneOf(words[0].text, {"excel", "store"}) && words.size() > 1
                ? "unknown " + words[0].text + " action '" + words[1].text + "'"
                : "unknown command '" + words[0].text + "'";
    return false;
  }
  command.verb = spec->verb;
  // The verb's one or two words are dropped, and the rest are its arguments.
  const std::vector<Word> args(words.begin() + (spec->second ? 2 : 1), words.end());
  if (ReadArguments(*spec, args, command, error)) return true;
  // The generic usage message is used only when the shape's reader set no error of its own; an
  // empty `what` means the verb takes nothing.
  if (error.empty())
    error = *spec->what ? "'" + NameOf(*spec) + "' takes " + spec->what
                        : "'" + NameOf(*spec) + "' takes nothing more";
  return false;
}

}  // namespace

std::string ScriptVerbWords(ScriptVerb verb) {
  // The first entry with the verb gives its name; the result is an empty string for a verb that
  // has no entry.
  for (const VerbSpec& spec : kVerbs)
    if (spec.verb == verb) return NameOf(spec);
  return "";
}

// By the enum's order, Click and every verb declared after it are dialog actions.
bool IsDialogAction(ScriptVerb verb) { return verb >= ScriptVerb::Click; }

namespace {

// What a dialog block may hold besides the actions.
bool AllowedInBlock(ScriptVerb verb) {
  // A block may hold its actions, nested modal expectations, answers and expects; nothing else is
  // allowed inside one.
  return IsDialogAction(verb) || verb == ScriptVerb::Dialog || verb == ScriptVerb::File ||
         verb == ScriptVerb::Folder || verb == ScriptVerb::Menu || verb == ScriptVerb::Login ||
         verb == ScriptVerb::Document || verb == ScriptVerb::Answer || verb == ScriptVerb::Expect;
}

// Reads the scripts' lines, keeping the dialog blocks open on a stack.
class BlockReader {
 public:
  // Commands are placed into `parse` as their blocks close, so `parse` must outlive this reader.
  explicit BlockReader(ScriptParse& parse) : parse_(parse) {}

  // One line's words; false with the error set.
  bool Take(const std::vector<Word>& words, int line, std::string& error) {
    // Only an unquoted "end" closes a block; the block it closes goes into its parent block, or to
    // the top level.
    if (!words[0].quoted && words[0].text == "end") {
      // Each error sets its message and returns false in one statement.
      if (words.size() > 1) return error = "'end' takes nothing more", false;
      if (open_.empty()) return error = "'end' without a dialog block", false;
      ScriptCommand closed = std::move(open_.back());
      open_.pop_back();
      Place(std::move(closed));
      return true;
    }
    ScriptCommand command;
    command.line = line;
    if (!ReadCommand(words, command, error)) return false;
    const std::string name = ScriptVerbWords(command.verb);
    // Dialog actions have meaning only while a dialog is shown, so outside a block they are
    // rejected.
    if (open_.empty() && IsDialogAction(command.verb))
      return error = "'" + name + "' is done in a dialog: only inside a dialog block", false;
    if (!open_.empty() && !AllowedInBlock(command.verb))
      return error = "'" + name + "' cannot be inside a dialog block", false;
    // A new dialog block is refused once kMaxDialogNesting blocks are already open.
    if (command.verb == ScriptVerb::Dialog && open_.size() >= kMaxDialogNesting)
      return error = "dialog blocks nest deeper than " + std::to_string(kMaxDialogNesting), false;
    // A dialog stays on the stack until its "end", and only then is it placed.
    if (command.verb == ScriptVerb::Dialog) open_.push_back(std::move(command));
    else Place(std::move(command));
    return true;
  }

  // The line of a block left open at the end; 0 when none.
  int OpenBlockLine() const { return open_.empty() ? 0 : open_.back().line; }

 private:
  // A command goes into the innermost open block, or to the top level when no block is open.
  void Place(ScriptCommand command) {
    (open_.empty() ? parse_.commands : open_.back().body).push_back(std::move(command));
  }

  ScriptParse& parse_;
  std::vector<ScriptCommand> open_;
};

}  // namespace

ScriptParse ReadScript(std::string_view text) {
  // Editors on the desktop save UTF-8 with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  ScriptParse parse;
  BlockReader blocks(parse);
  int lineNumber = 0;
  while (!text.empty()) {
    // The last line counts even without a final newline, and a final newline adds no empty line.
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    std::string error;
    const auto words = SplitWords(line, error);
    // Blank and comment-only lines are skipped but still counted, so error lines match the file.
    if (words && words->empty()) continue;
    // Reading stops at the first error, and the commands read so far stay in the result.
    if (!words || !blocks.Take(*words, lineNumber, error)) {
      parse.errorLine = lineNumber;
      parse.error = error;
      return parse;
    }
  }
  // An unclosed block is reported at the last line, and the message gives the line of the
  // innermost open dialog.
  if (const int open = blocks.OpenBlockLine()) {
    parse.errorLine = lineNumber;
    parse.error = "the dialog block of line " + std::to_string(open) + " has no 'end'";
  }
  return parse;
}

}  // namespace gridora::host
