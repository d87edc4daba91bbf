/*
 * Turns the host's argument list into a HostArgs. ParseArgs first removes every "--machine DIR"
 * pair, wherever it stands, and then dispatches on the first remaining word. "--help", "-h" and
 * "--version" return at once, "store" passes the rest to ParseStoreWords, and any other word is
 * looked up in kCommands and read by ParseCommandWords. That reader checks each option against the
 * command's option list, rejects repeats, stores values through Apply, and requires exactly one
 * positional word, which becomes the target. Every malformed input ends in a UsageError carrying
 * the text to show.
 */
#include "host/host_args.h"

#include <cmath>
#include <map>

#include "host/host_error.h"
#include "host/number_text.h"

namespace gridora::host {
namespace {

// One command the parser accepts: the word that names it, the kind it sets, and the options Takes
// allows after it.
struct CommandSpec {
  const char* name;
  CommandKind kind;
  const char* options;  // the options it takes, blank-separated
};

// "links" and "run" have empty option lists, so any word after them that starts with "-" and has
// at least two characters is rejected.
constexpr CommandSpec kCommands[] = {
    {"import", CommandKind::Import, "--sheet --range --origin -o --svg"},
    {"update", CommandKind::Update, "--changed-only --user"},
    {"links", CommandKind::Links, ""},
    {"run", CommandKind::Run, ""},
};

// Options that take no value; every other option consumes the next word as its value.
constexpr const char* kFlagOptions[] = {"--changed-only"};

bool IsFlag(const std::string& option) {
  for (const char* flag : kFlagOptions)
    if (option == flag) return true;
  return false;
}

// Padding both the list and the option with blanks matches whole options only, so "--s" does not
// match inside "--sheet".
bool Takes(const CommandSpec& command, const std::string& option) {
  const std::string list = std::string(" ") + command.options + " ";
  return list.find(" " + option + " ") != std::string::npos;
}

// The design plane: whole resolution units stay exact in a double up to
// 2^53, which at a new drawing's 10,000 per master unit is about 9.007e11
// master units. A point beyond it cannot be placed (1e308 would become inf).
constexpr double kDesignPlaneMasterUnits = 9007199254740992.0 / 10000.0;

// Both signs are bounded: -9.1e11 fails just as 9.1e11 does, and a NaN fails because every
// comparison with it is false.
bool OnDesignPlane(double value) { return std::fabs(value) <= kDesignPlaneMasterUnits; }

// Splits at the first comma, so "10,20" gives originX 10 and originY 20, and text with no comma
// fails.
void ParseOrigin(const std::string& text, HostArgs& parsed) {
  const auto comma = text.find(',');
  if (comma == std::string::npos || !ParseNumber(std::string_view(text).substr(0, comma), parsed.originX) ||
      !ParseNumber(std::string_view(text).substr(comma + 1), parsed.originY))
    throw UsageError("--origin takes X,Y in master units, not '" + text + "'");
  // Runs after both parses, so originX and originY already hold the rejected values when this
  // throws; the message truncates the limit to whole master units.
  if (!OnDesignPlane(parsed.originX) || !OnDesignPlane(parsed.originY))
    throw UsageError("--origin lies beyond the design plane (" +
                     std::to_string(static_cast<long long>(kDesignPlaneMasterUnits)) +
                     " master units from 0 at most): '" + text + "'");
}

// Option names not listed here leave parsed unchanged; callers pass only names that Takes
// accepted, and "--changed-only" ignores its value.
void Apply(const std::string& option, const std::string& value, HostArgs& parsed) {
  if (option == "--sheet") parsed.sheet = value;
  else if (option == "--range") parsed.range = value;
  else if (option == "--origin") ParseOrigin(value, parsed);
  else if (option == "-o") parsed.drawing = value;
  else if (option == "--svg") parsed.svg = value;
  else if (option == "--changed-only") parsed.changedOnly = true;
  else if (option == "--user") parsed.storeUser = value;
}

const CommandSpec& FindCommand(const std::string& name) {
  for (const CommandSpec& command : kCommands)
    if (name == command.name) return command;
  throw UsageError("unknown command '" + name + "'");
}

// The words of one command after its name.
void ParseCommandWords(const CommandSpec& command, const std::vector<std::string>& words, HostArgs& parsed) {
  std::vector<std::string> positional;
  std::map<std::string, bool> seen;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A word needs a leading dash and at least two characters to be an option, so an empty word or
    // a lone "-" counts as positional.
    if (word.size() < 2 || word[0] != '-') {
      positional.push_back(word);
      continue;
    }
    if (!Takes(command, word)) throw UsageError(std::string(command.name) + " does not take " + word);
    // The map's operator[] inserts false for a first sighting, so only a second use of the same
    // option throws.
    if (seen[word]) throw UsageError(word + " given twice");
    seen[word] = true;
    if (IsFlag(word)) {
      Apply(word, "", parsed);
      continue;
    }
    // The next word is taken as the value whatever it is, so in "--sheet --range" the text
    // "--range" becomes the sheet name.
    if (i + 1 == words.size()) throw UsageError(word + " needs a value");
    Apply(word, words[++i], parsed);
  }
  // For example, "update a.dgn b.dgn" gives "update takes one drawing, not 2", and "run" alone
  // gives "run takes one script".
  if (positional.size() != 1)
    throw UsageError(std::string(command.name) + " takes one " +
                     (command.kind == CommandKind::Import ? "workbook" :
                      command.kind == CommandKind::Run    ? "script" : "drawing") +
                     (positional.empty() ? "" : ", not " + std::to_string(positional.size())));
  parsed.target = positional.front();
  // The -o check comes after the loop, so -o may stand before or after the workbook.
  if (command.kind == CommandKind::Import && parsed.drawing.empty())
    throw UsageError("import needs -o DRAWING");
}

}  // namespace

HostArgs ParseArgs(const std::vector<std::string>& args) {
  HostArgs parsed;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // "--machine" pairs are taken out before the command is found, so one may stand before the
    // command or among its options.
    if (args[i] != "--machine") {
      words.push_back(args[i]);
      continue;
    }
    if (i + 1 == args.size()) throw UsageError("--machine needs a folder");
    if (!parsed.machineDir.empty()) throw UsageError("--machine given twice");
    parsed.machineDir = args[++i];
  }
  if (words.empty()) throw UsageError("no command given");
  // Help keeps the default kind Help, and any words after "--help" or "--version" are ignored.
  if (words.front() == "--help" || words.front() == "-h") return parsed;
  if (words.front() == "--version") {
    parsed.kind = CommandKind::Version;
    return parsed;
  }
  if (words.front() == "store") {
    parsed.kind = CommandKind::Store;
    // The words after "store" reach ParseStoreWords with the --machine pairs already removed.
    parsed.store = ParseStoreWords({words.begin() + 1, words.end()});
    return parsed;
  }
  const CommandSpec& command = FindCommand(words.front());
  parsed.kind = command.kind;
  ParseCommandWords(command, {words.begin() + 1, words.end()}, parsed);
  return parsed;
}

std::string UsageText() {
  return std::string("Usage: gridora-host [--machine DIR] COMMAND ...\n"
         "\n"
         "Plays the desktop for the Gridora libraries: the CAD host, the spreadsheet\n"
         "and the user. Paths are paths of this computer.\n"
         "\n"
         "  import BOOK.xlsx [--sheet S] [--range A1:H40] [--origin X,Y] -o DRAWING [--svg PICTURE.svg]\n"
         "                        place a range of a workbook in a drawing as a linked table;\n"
         "                        without --sheet the workbook's active sheet (the one it\n"
         "                        was saved on), without --range that whole sheet\n"
         "  update DRAWING [--changed-only] [--user NAME]\n"
         "                        update the drawing's linked tables from their workbooks;\n"
         "                        store documents as NAME (default: the store's one user),\n"
         "                        the password from GRIDORA_STORE_PASSWORD or the terminal\n"
         "  links DRAWING         list the drawing's linked tables\n"
         "  run SCRIPT            run a script of user actions (docs/host-script.md)\n") +
         StoreUsageText() +
         "  --machine DIR         the folder that plays drive C: (default below the\n"
         "                        user's data folder)\n"
         "  --help                show this text\n"
         "  --version             show the version\n";
}

}  // namespace gridora::host
