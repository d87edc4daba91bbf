/*
 * Tests the simulated module loader: LoadLibrary maps a Windows path to the built probe shared
 * object, GetProcAddress and GetModuleFileName answer from it, and FreeLibrary drops a reference
 * count until the module is gone. ProbeWindowsPath turns the probe's host path into its Windows
 * form on the Z: drive with a chosen extension. ExpectProbeNotLoaded checks that both a name
 * lookup and a free then fail with ERROR_MOD_NOT_FOUND. Failure tests seed the last error with
 * kMarker so each checked code must come from the call. A machine reset or the end of a simulated
 * process releases that process's references, and one process never sees another's loads.
 */
#include "platform/win/modules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/machine.h"
#include "platform/win/drives.h"
#include "platform/win/last_error.h"
#include "platform/win/processes.h"
#include "tests/platform/win/last_error_marker.h"
#include "tests/support/machine_fixture.h"

namespace {

using gridora::testing::kMarker;
// A handle that names no loaded module; lookups with it must fail, and it also serves as a
// prefilled out value that a failing call must overwrite.
HMODULE const kBogus = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x5a5a0));
const std::string kModuleProbe = std::string(GRIDORA_BIN_DIR) + "/module_probe.so";

using ModulesTest = gridora::testing::MachineTest;

std::string ProbeWindowsPath(const char* extension) {
  std::string path = plat::WindowsPathFromHost(kModuleProbe);
  // Cuts the trailing ".so" (three characters) and appends the given extension, so module_probe.so
  // asked for ".DLL" becomes module_probe.DLL on the same Windows path.
  return path.substr(0, path.size() - 3) + extension;
}

// Neither a lookup by name nor FreeLibrary finds the probe.
void ExpectProbeNotLoaded(HMODULE module) {
  // Seeded so that each expected code is known to come from the call that follows.
  SetLastError(kMarker);
  EXPECT_EQ(GetModuleHandle("module_probe.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  SetLastError(kMarker);
  EXPECT_FALSE(FreeLibrary(module));
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST_F(ModulesTest, LoadsByWindowsPathAndFindsExports) {
  // The .dll name finds the .so; any case of the file name does.
  HMODULE module = LoadLibrary(ProbeWindowsPath(".DLL").c_str());
  // On failure, the loader's own reason is printed to explain it.
  ASSERT_NE(module, nullptr) << plat::LastModuleLoadError();
  using Answer = int (*)();
  auto answer = reinterpret_cast<Answer>(GetProcAddress(module, "ModuleProbeAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);

  SetLastError(kMarker);
  // A name the probe does not export gives null and ERROR_PROC_NOT_FOUND.
  EXPECT_EQ(GetProcAddress(module, "HiddenAnswer"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

  char name[512];
  // The reported name is the .so's Windows path, not the .DLL spelling used to load it, and the
  // returned length matches that text.
  const DWORD length = GetModuleFileName(module, name, sizeof name);
  EXPECT_EQ(std::string(name, length), plat::WindowsPathFromHost(kModuleProbe));
  EXPECT_EQ(std::string(name).substr(0, 3), "Z:\\");
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModulesTest, CountsReferences) {
  HMODULE first = LoadLibrary(ProbeWindowsPath(".so").c_str());
  HMODULE second = LoadLibrary(ProbeWindowsPath(".dll").c_str());
  ASSERT_NE(first, nullptr);
  // Both spellings name the same file, so the second load returns the same handle and adds a
  // reference.
  EXPECT_EQ(first, second);
  // A name lookup ignores case and adds no reference: the three loads need exactly the three frees
  // below.
  EXPECT_EQ(GetModuleHandle("MODULE_PROBE.DLL"), first);
  EXPECT_EQ(LoadLibrary("module_probe.dll"), first);  // a bare name finds the loaded module

  // With three references, the first two frees leave the module loaded.
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(GetModuleHandle("module_probe.dll"), first);  // one reference left
  EXPECT_TRUE(FreeLibrary(first));
  ExpectProbeNotLoaded(first);
}

TEST_F(ModulesTest, AFreshMachineHasLoadedNothing) {
  HMODULE module = LoadLibrary(ProbeWindowsPath(".dll").c_str());
  ASSERT_NE(module, nullptr) << plat::LastModuleLoadError();
  const plat::MachineOptions options = plat::CurrentMachine();
  // Resetting with the current options keeps the machine's settings but forgets every loaded
  // module, so the old handle is no longer known.
  plat::ResetMachine(options);
  ExpectProbeNotLoaded(module);
  // Loading again starts a new count.
  module = LoadLibrary(ProbeWindowsPath(".dll").c_str());
  ASSERT_NE(module, nullptr);
  // After the reset the count starts again at one, so a single free unloads the module.
  EXPECT_TRUE(FreeLibrary(module));
  ExpectProbeNotLoaded(module);
}

TEST_F(ModulesTest, FailuresSetTheDocumentedCodes) {
  {
    // The temporary stream closes at the end of its statement, so the file holds its text before
    // any load reads it.
    std::ofstream(DriveC() / "notalib.dll") << "not a library";
  }
  struct Case { const char* path; DWORD error; };
  const Case cases[] = {
      {"C:\\missing.dll", ERROR_MOD_NOT_FOUND},
      {"Q:\\unmapped.dll", ERROR_MOD_NOT_FOUND},
      {"C:\\notalib.dll", ERROR_BAD_EXE_FORMAT},
  };
  for (const auto& c : cases) {
    SetLastError(kMarker);
    // Whatever the failing load prints to stderr is captured and then thrown away at the next
    // step, keeping the test output clean.
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadLibrary(c.path), nullptr) << c.path;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  SetLastError(kMarker);
  EXPECT_EQ(GetProcAddress(kBogus, "x"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  char name[8];
  // An unknown handle gives a length of zero.
  EXPECT_EQ(GetModuleFileName(kBogus, name, sizeof name), 0u);
}

TEST_F(ModulesTest, ModuleFileNameTruncatesToTheBuffer) {
  char name[6];
  name[5] = 'x';
  SetLastError(kMarker);
  // A null module means the test program itself. With a 5-byte buffer, four characters and a
  // terminator are written, the buffer size is returned and ERROR_INSUFFICIENT_BUFFER is set.
  EXPECT_EQ(GetModuleFileName(nullptr, name, 5), 5u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(name[4], '\0');
  // The preset 'x' shows that nothing was written past the given size.
  EXPECT_EQ(name[5], 'x');
  EXPECT_EQ(std::string(name, 3), "Z:\\");
}

TEST_F(ModulesTest, ModuleHandleFromAnAddressInside) {
  HMODULE module = LoadLibrary(ProbeWindowsPath(".dll").c_str());
  ASSERT_NE(module, nullptr);
  // The probe exports a function that reports its own module's handle, which must equal the handle
  // returned by the load.
  auto self = reinterpret_cast<HMODULE (*)()>(GetProcAddress(module, "ModuleProbeSelf"));
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self(), module);

  // Without UNCHANGED_REFCOUNT the lookup adds a reference: two frees are needed.
  HMODULE found = kBogus;
  // Any address inside the probe finds its module.
  ASSERT_TRUE(GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<const char*>(self), &found));
  EXPECT_EQ(found, module);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandle("module_probe.dll"), module);
  EXPECT_TRUE(FreeLibrary(module));
  ExpectProbeNotLoaded(module);

  // An address of the test program gives the program's handle.
  ASSERT_TRUE(GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                reinterpret_cast<const char*>(&ExpectProbeNotLoaded), &found));
  // An address inside the test program gives the same handle as GetModuleHandle(nullptr).
  EXPECT_EQ(found, GetModuleHandle(nullptr));
}

TEST_F(ModulesTest, ModuleHandleExFailures) {
  HMODULE found = kBogus;
  SetLastError(kMarker);
  EXPECT_FALSE(GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, nullptr, &found));
  // On failure the out value is cleared, not left as kBogus.
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  // A stack address belongs to no module.
  const int onTheStack = 0;
  found = kBogus;
  EXPECT_FALSE(GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<const char*>(&onTheStack),
                                 &found));
  EXPECT_EQ(found, nullptr);
  SetLastError(kMarker);
  // Without an out pointer the call is refused with ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, "x", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Pinning together with an unchanged reference count is refused as an invalid parameter.
  EXPECT_FALSE(GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 nullptr, &found));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace

namespace {

// Each simulated process holds its own references: a library loaded in one is
// not known to another, and an ending process lets go of its own.
TEST_F(ModulesTest, ModulesBelongToTheProcessThatLoadedThem) {
  const plat::ProcessId excel = plat::CreateProcess("EXCEL.EXE");
  const plat::ProcessId cad = plat::CreateProcess("ustation.exe");
  HMODULE inExcel = nullptr;
  {
    // Until the scope ends, loader calls act for the named process.
    plat::ProcessScope scope(excel);
    inExcel = LoadLibrary(ProbeWindowsPath(".dll").c_str());
    ASSERT_NE(inExcel, nullptr) << plat::LastModuleLoadError();
    EXPECT_EQ(LoadLibrary("module_probe.dll"), inExcel);  // two references here
  }
  {
    plat::ProcessScope scope(cad);
    // This process has not loaded the probe, so it cannot find it or free it.
    ExpectProbeNotLoaded(inExcel);
    // A load here returns the handle already mapped by the first process and gives this process
    // its own reference.
    EXPECT_EQ(LoadLibrary(ProbeWindowsPath(".dll").c_str()), inExcel);  // the same mapping
  }
  // Ending the first process drops its two references; the one reference held here keeps the probe
  // loaded.
  ASSERT_TRUE(plat::EndProcess(excel));
  {
    plat::ProcessScope scope(cad);
    EXPECT_EQ(GetModuleHandle("module_probe.dll"), inExcel);
    // That last reference goes with a single free.
    EXPECT_TRUE(FreeLibrary(inExcel));
    ExpectProbeNotLoaded(inExcel);
  }
}

}  // namespace
