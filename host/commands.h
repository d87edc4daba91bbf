#pragma once
// The host's commands, one file each. Each returns the exit code or throws
// HostError.
#include "host/host_args.h"

namespace gridora::host {

int RunImport(const HostArgs& args);
int RunUpdate(const HostArgs& args);
int RunLinks(const HostArgs& args);
int RunScript(const HostArgs& args);
int RunStore(const HostArgs& args);

}  // namespace gridora::host
