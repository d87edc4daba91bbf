#pragma once
// Reads a host script (grammar in docs/host-script.md): one command a line,
// blank lines and "#" comments ignored, words separated by blanks, a word in
// double quotes may hold blanks ("" inside is one quote). The reader only
// reads; the actions are script_actions.h.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/user_input.h"

namespace gridora::host {

enum class ScriptVerb {
  NewDrawing,   // new DRAWING
  OpenDrawing,  // open DRAWING
  SaveDrawing,  // save DRAWING
  Svg,          // svg FILE
  Level,        // level NAME: a new level of the active model
  Keyin,        // keyin TEXT
  Point,        // point X Y [VIEW]
  Cursor,       // cursor X Y [VIEW]
  Reset,        // reset
  Undo,         // undo
  SelectAll,    // select all
  SelectNone,   // select none
  SelectAt,     // select X Y
  ExcelOpen,    // excel open BOOK
  ExcelSheet,   // excel sheet S
  ExcelRange,   // excel range R
  ExcelSet,     // excel set CELL VALUE
  ExcelSave,    // excel save
  ExcelPress,   // excel press BUTTON
  Answer,       // answer BUTTON
  Expect,       // expect TEXT
  CfgVar,       // cfgvar NAME VALUE: defines a configuration variable of the CAD host
  StoreList,    // store list: prints the document store's state
  // What the user will meet, told ahead (at the top or inside a dialog block):
  Dialog,  // dialog KEY ... end: a modal dialog or sheet and what to do in it
  File,    // file PATH | file cancel
  Folder,  // folder PATH | folder cancel
  Menu,    // menu ITEM: the command's number or the item's text
  Login,     // login USER [DATASOURCE] | login cancel: the store's login dialog
  Document,  // document PATH | document cancel: the store's document selection
  // What the user does in a dialog (only inside a dialog block):
  Click,         // click ID
  Type,          // type ID TEXT
  Pick,          // pick ID TEXT
  Rows,          // rows ID ROW...
  DoubleClick,   // dblclick ID ROW COLUMN
  Key,           // key enter|escape
  Page,          // page TAB
  Render,        // render ID ITEM [selected] [focus] [disabled]
  See,           // see ID TEXT
  SeeCheck,      // see-check ID STATE
  SeeCell,       // see-cell ID ROW COLUMN TEXT
  SeeCount,      // see-count ID COUNT
  SeeSelection,  // see-selection ID [ROW...]
};

struct ScriptCommand {
  int line = 0;
  ScriptVerb verb = ScriptVerb::Reset;
  std::string text;   // the path, text, sheet, range, cell or button
  std::string value;  // excel set: the value; login: the datasource
  double x = 0;       // points: master units
  double y = 0;
  int view = kDefaultView;
  std::vector<int> numbers;  // dialog actions: the control id, then rows, cells, counts
  bool cancel = false;       // file, folder, login, document: cancel the dialog
  std::vector<ScriptCommand> body;  // dialog: its lines, in order
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  int errorLine = 0;  // 0: no error
  std::string error;
};

// Whether a verb is one of the actions that only a dialog block may hold.
bool IsDialogAction(ScriptVerb verb);

// Dialog blocks nest at most this deep (a dialog opened from a dialog opened
// from ...): the actions of nested blocks are built and run recursively.
inline constexpr std::size_t kMaxDialogNesting = 32;

// Reads the whole script; stops at the first line it cannot read.
ScriptParse ReadScript(std::string_view text);

// The words that name a command ("excel press").
std::string ScriptVerbWords(ScriptVerb verb);

}  // namespace gridora::host
