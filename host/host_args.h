#pragma once
// The host's command line:
//   gridora-host [--machine DIR] COMMAND ...
//   import BOOK.xlsx [--sheet S] [--range A1:H40] [--origin X,Y] -o DRAWING [--svg PICTURE.svg]
//   update DRAWING [--changed-only] [--user NAME]
//   links DRAWING
//   run SCRIPT
//   store ... (store_args.h)
// Paths are host paths. --machine may stand anywhere; each option once.
#include <string>
#include <vector>

#include "host/store_args.h"

namespace gridora::host {

enum class CommandKind { Help, Version, Import, Update, Links, Run, Store };

struct HostArgs {
  CommandKind kind = CommandKind::Help;
  std::string machineDir;  // empty: the default machine
  std::string target;      // the workbook of import, the drawing, or the script
  std::string sheet;
  std::string range;
  std::string drawing;     // import's -o
  std::string svg;
  double originX = 0;
  double originY = 0;
  bool changedOnly = false;
  std::string storeUser;   // update's --user: who logs in to the document store
  StoreCommand store;
};

// Throws UsageError naming what is wrong.
HostArgs ParseArgs(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace gridora::host
