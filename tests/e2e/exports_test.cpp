// Each deliverable exports its entry points and nothing else: the desktop finds
// them by name, and anything more would leak the library's internals (weak
// template instantiations of the standard headers ignore -fvisibility=hidden).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Names = std::set<std::string>;

struct Deliverable {
  const char* library;  // in the installation folder
  const char* exportsMap;
  Names entryPoints;    // what the desktop calls by name
};

const Deliverable kDeliverables[] = {
    {"qnlGridora.so", "cad/exports.map",
     {"InitApplicationDll", "UnloadApplicationDll", "IsAttachAppMenu", "Gridora_Create", "Gridora_Edit",
      "Gridora_Update", "Gridora_Update_Selected", "Gridora_Update_All", "Gridora_TurnAutoUpdate",
      "IsAutoUpdate", "Gridora_ManageLink", "Gridora_ManageFontMap", "Product_About", "Product_Help",
      "Product_Support", "Product_CheckUpdate", "Gridora_ImportMultiTables"}},
    {"qnGridoraV8i.so", "addin/exports.map",
     {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"}},
    {"GridoraPW.so", "pw/exports.map",
     {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer", "DllInstall", "InitializePW",
      "OpenWorkbookFromPWDatasource2", "GetActiveWorkbookGuidFromPWServer2", "OperateDocument2",
      "OpenDocumentFromProjectWiseServer", "SelectDocumentFromProjectWiseServer", "OnShutdown"}},
};

// Defined by the linker in some toolchains, never by our code.
const Names kLinkerDefined = {"_init", "_fini", "__bss_start", "_edata", "_end", "__bss_start__",
                              "_bss_end__", "__end__", "__end"};

// The defined dynamic symbols of a shared library, without version suffixes.
Names DefinedDynamicSymbols(const std::string& path) {
  const std::string command = "nm -D --defined-only --format=posix '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run nm";
    return {};
  }
  std::string output;
  std::array<char, 4096> chunk{};
  while (std::fgets(chunk.data(), chunk.size(), pipe)) output += chunk.data();
  EXPECT_EQ(pclose(pipe), 0) << output;
  Names names;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::string name = line.substr(0, line.find(' '));
    name = name.substr(0, name.find('@'));
    if (!name.empty()) names.insert(name);
  }
  return names;
}

// The names of the global: section of a linker version script.
Names MapExports(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  std::string script = text.str();
  const auto global = script.find("global:");
  const auto local = script.find("local:");
  EXPECT_NE(global, std::string::npos) << path;
  EXPECT_NE(local, std::string::npos) << path;
  if (global == std::string::npos || local == std::string::npos) return {};
  std::istringstream section(script.substr(global + 7, local - global - 7));
  Names names;
  std::string item;
  while (std::getline(section >> std::ws, item, ';')) {
    item.erase(item.find_last_not_of(" \t\r\n") + 1);
    if (!item.empty()) names.insert(item);
  }
  return names;
}

std::string Join(const Names& names) {
  std::string out;
  for (const auto& n : names) out += n + " ";
  return out;
}

TEST(Exports, MapsListExactlyTheEntryPoints) {
  for (const auto& d : kDeliverables)
    EXPECT_EQ(MapExports(std::string(GRIDORA_SOURCE_DIR) + "/" + d.exportsMap), d.entryPoints) << d.exportsMap;
}

TEST(Exports, DeliverablesExportNothingButTheirEntryPoints) {
  for (const auto& d : kDeliverables) {
    const std::string path = std::string(GRIDORA_BIN_DIR) + "/" + d.library;
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    Names unexpected;
    for (const auto& name : DefinedDynamicSymbols(path))
      if (!d.entryPoints.count(name) && !kLinkerDefined.count(name)) unexpected.insert(name);
    EXPECT_TRUE(unexpected.empty()) << d.library << " also exports: " << Join(unexpected);
  }
}

// The probe itself must see exports where there are some: the platform library
// exports its PLATFORM_API items.
TEST(Exports, SymbolListingSeesThePlatformsExports) {
  const Names names = DefinedDynamicSymbols(std::string(GRIDORA_BIN_DIR) + "/libgridora_platform.so");
  bool found = false;
  for (const auto& name : names) found = found || name.find("ResetMachine") != std::string::npos;
  EXPECT_TRUE(found) << Join(names);
}

}  // namespace
