// gridora-host links: the linked tables of a drawing as their cells store them.
#include <cstdio>

#include "host/commands.h"
#include "host/drawing.h"
#include "host/host_error.h"
#include "host/host_machine.h"
#include "host/host_session.h"
#include "host/linked_tables.h"

namespace gridora::host {

int RunLinks(const HostArgs& args) {
  // Reading the stored links needs the drawing only, not the libraries.
  HostSession session(args.machineDir);
  OpenDrawing(args.target);
  const std::vector<LinkedTable> tables = ReadLinkedTables();
  if (tables.empty()) std::printf("no linked tables\n");
  for (const LinkedTable& table : tables) std::printf("%s\n", DescribeTable(table).c_str());
  return kExitSuccess;
}

}  // namespace gridora::host
