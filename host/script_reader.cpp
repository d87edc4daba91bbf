#include "host/script_reader.h"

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
};

struct VerbSpec {
  const char* first;
  const char* second;  // null: one word
  ScriptVerb verb;
  Shape shape;
  const char* what;  // what the arguments are, for messages
};

// Two-word forms come before the one-word form of the same first word.
constexpr VerbSpec kVerbs[] = {
    {"new", nullptr, ScriptVerb::NewDrawing, Shape::Text, "DRAWING"},
    {"open", nullptr, ScriptVerb::OpenDrawing, Shape::Text, "DRAWING"},
    {"save", nullptr, ScriptVerb::SaveDrawing, Shape::Text, "DRAWING"},
    {"svg", nullptr, ScriptVerb::Svg, Shape::Text, "FILE"},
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
};

struct Word {
  std::string text;
  bool quoted = false;
};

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
        ++i;
        break;
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

const VerbSpec* FindVerb(const std::vector<Word>& words) {
  for (const VerbSpec& spec : kVerbs) {
    if (words[0].quoted || words[0].text != spec.first) continue;
    if (!spec.second) return &spec;
    if (words.size() > 1 && !words[1].quoted && words[1].text == spec.second) return &spec;
  }
  return nullptr;
}

std::string Joined(const std::vector<Word>& words, std::size_t from) {
  std::string text;
  for (std::size_t i = from; i < words.size(); ++i) text += (i == from ? "" : " ") + words[i].text;
  return text;
}

bool ReadPoint(const std::vector<Word>& args, bool withView, ScriptCommand& command, std::string& error) {
  if (args.size() < 2 || args.size() > (withView ? 3u : 2u)) return false;
  if (!ParseNumber(args[0].text, command.x) || !ParseNumber(args[1].text, command.y)) {
    error = "'" + args[0].text + " " + args[1].text + "' is no point";
    return false;
  }
  if (args.size() == 3 && (!ParseInteger(args[2].text, command.view) || command.view < 1 ||
                           command.view > kViewCount)) {
    error = "view '" + args[2].text + "' is not 1 to 8";
    return false;
  }
  return true;
}

// Reads the arguments of a command by its shape; false with `error` set.
bool ReadArguments(const VerbSpec& spec, const std::vector<Word>& args, ScriptCommand& command,
                   std::string& error) {
  switch (spec.shape) {
    case Shape::None: return args.empty();
    case Shape::Text:
      command.text = Joined(args, 0);
      return !command.text.empty();
    case Shape::Word:
      if (args.size() != 1 || args[0].text.empty()) return false;
      command.text = args[0].text;
      return true;
    case Shape::WordText:
      if (args.size() < 2 || args[0].text.empty()) return false;
      command.text = args[0].text;
      command.value = Joined(args, 1);
      return true;
    case Shape::PointView: return ReadPoint(args, true, command, error);
    case Shape::Point: return ReadPoint(args, false, command, error);
  }
  return false;
}

std::string NameOf(const VerbSpec& spec) {
  return std::string(spec.first) + (spec.second ? std::string(" ") + spec.second : "");
}

// One line that holds a command; false with `error` set.
bool ReadCommand(const std::vector<Word>& words, ScriptCommand& command, std::string& error) {
  const VerbSpec* spec = FindVerb(words);
  if (!spec) {
    error = words[0].text == "excel" && words.size() > 1 ? "unknown excel action '" + words[1].text + "'"
                                                         : "unknown command '" + words[0].text + "'";
    return false;
  }
  command.verb = spec->verb;
  const std::vector<Word> args(words.begin() + (spec->second ? 2 : 1), words.end());
  if (ReadArguments(*spec, args, command, error)) return true;
  if (error.empty())
    error = *spec->what ? "'" + NameOf(*spec) + "' takes " + spec->what
                        : "'" + NameOf(*spec) + "' takes nothing more";
  return false;
}

}  // namespace

std::string ScriptVerbWords(ScriptVerb verb) {
  for (const VerbSpec& spec : kVerbs)
    if (spec.verb == verb) return NameOf(spec);
  return "";
}

ScriptParse ReadScript(std::string_view text) {
  ScriptParse parse;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    std::string error;
    const auto words = SplitWords(line, error);
    ScriptCommand command;
    command.line = lineNumber;
    if (words && words->empty()) continue;
    if (!words || !ReadCommand(*words, command, error)) {
      parse.errorLine = lineNumber;
      parse.error = error;
      return parse;
    }
    parse.commands.push_back(std::move(command));
  }
  return parse;
}

}  // namespace gridora::host
