// fuzz-links: gridora_host_core
// The host's command line and the store's words, as anyone may type them:
// the input's NUL-separated words go to the host's parser, and (without the
// word "store" in front) to the store's. Each either refuses with a usage
// error or gives a whole command: an origin on the design plane, a store
// command with its verb and, for a folder or a document, a datasource and at
// least one folder, no name empty.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "host/host_args.h"
#include "host/host_error.h"

namespace {

using gridora::host::StoreVerb;

using gridora::fuzz::Check;

std::vector<std::string> Words(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) words.emplace_back();
    else words.back() += static_cast<char>(data[i]);
  }
  return words;
}

void CheckStore(const gridora::host::StoreCommand& store) {
  Check(store.verb != StoreVerb::None);
  if (store.verb == StoreVerb::AddFolder || store.verb == StoreVerb::AddDocument) {
    Check(!store.datasource.empty() && !store.folders.empty());
    for (const std::string& folder : store.folders) Check(!folder.empty());
  }
}

void CheckHost(const gridora::host::HostArgs& args) {
  // An empty word is taken as a path like any other: opening it fails later.
  Check(std::isfinite(args.originX) && std::isfinite(args.originY));
  Check(std::fabs(args.originX) < 1e12 && std::fabs(args.originY) < 1e12);
  if (args.kind == gridora::host::CommandKind::Store) CheckStore(args.store);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  const std::vector<std::string> words = Words(data, size);
  try {
    CheckHost(gridora::host::ParseArgs(words));
  } catch (const gridora::host::UsageError&) {
  }
  try {
    CheckStore(gridora::host::ParseStoreWords(words));
  } catch (const gridora::host::UsageError&) {
  }
  return 0;
}
