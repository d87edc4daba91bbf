// fuzz-links:
// Configuration variables as a script or a configuration defines them: each
// input line "NAME=VALUE" defines one (VALUE may refer to others as $(NAME)),
// then every name is expanded. An expansion either succeeds within the size
// bound or fails as recursive or too large, however the variables refer to
// each other; a name that expands through mdlSystem_expandCfgVar gives the
// same text through mdlSystem_getExpandedCfgVar.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "platform/cad/cfgvar.h"

namespace {

using gridora::fuzz::Check;

std::vector<std::string> Define(const std::string& text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    const std::string name = line.substr(0, equals);
    if (mdlSystem_defineCfgVar(name.c_str(), line.c_str() + equals + 1) == SUCCESS) names.push_back(name);
  }
  return names;
}

void CheckName(const std::string& name, std::vector<char>& buffer) {
  const std::string reference = "$(" + name + ")";
  const int result = mdlSystem_expandCfgVar(buffer.data(), static_cast<int>(buffer.size()), reference.c_str());
  Check(result == SUCCESS || result == MDLERR_CFGVARRECURSIVE || result == MDLERR_CFGVARTOOLARGE);
  char* value = mdlSystem_getExpandedCfgVar(name.c_str());
  if (result != SUCCESS) {
    // The reference itself counts against the bound: the value alone may fit.
    mdlSystem_freeCfgVarBuffer(value);
    return;
  }
  Check(std::strlen(buffer.data()) <= kMaxCfgVarExpansion);
  // A name with ")" in it reads differently inside a reference.
  if (name.find(')') == std::string::npos && name.find('\0') == std::string::npos)
    Check(value != nullptr && std::strcmp(value, buffer.data()) == 0);
  mdlSystem_freeCfgVarBuffer(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  const std::vector<std::string> names = Define(std::string(reinterpret_cast<const char*>(data), size));
  static std::vector<char> buffer(kMaxCfgVarExpansion + 1);
  for (const std::string& name : names) CheckName(name, buffer);
  for (const std::string& name : names) mdlSystem_undefineCfgVar(name.c_str());
  return 0;
}
