// Named shared memory across processes and its lifetime.
#include "platform/win/file_mapping.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/last_error.h"
#include "platform/win/processes.h"
#include "tests/support/machine_fixture.h"

namespace {

// Every create and open uses this name, so a second Create finds the first one's mapping.
constexpr const char* kMappingName = "GridoraTestMapping";
// Create passes INVALID_HANDLE_VALUE, so these are read-write committed sections backed by no
// file.
constexpr DWORD kProtect = PAGE_READWRITE | SEC_COMMIT;

using FileMappingTest = gridora::testing::MachineTest;

// The size goes in the low DWORD only; the high DWORD is always 0.
HANDLE Create(DWORD size, const char* name = kMappingName) {
  return CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, kProtect, 0, size, name);
}

// Returns the size of the region holding the address, or 0 when VirtualQuery refuses it, as it
// does for a non-view address in the last test.
std::size_t ViewSize(const void* view) {
  MEMORY_BASIC_INFORMATION info;
  return VirtualQuery(view, &info, sizeof info) ? info.RegionSize : 0;
}

TEST_F(FileMappingTest, AnotherProcessSeesTheBytesAndAnExistingNameKeepsItsSize) {
  plat::ProcessId cad = plat::CreateProcess("ustation.exe");
  plat::ProcessId excel = plat::CreateProcess("EXCEL.EXE");
  HANDLE written;
  {
    // Calls inside this scope act as the first process; leaving the block ends that.
    plat::ProcessScope inCad(cad);
    written = Create(16);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    char* view = static_cast<char*>(MapViewOfFile(written, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // An address three bytes into the view still reports the whole 16-byte region.
    EXPECT_EQ(ViewSize(view + 3), 16u);
    // The 14 bytes include the terminator, so the other process can read it back with
    // EXPECT_STREQ.
    std::memcpy(view, "16777215|255|", 14);
    EXPECT_TRUE(UnmapViewOfFile(view));
  }
  plat::ProcessScope inExcel(excel);
  // Creating an existing name with a larger size returns that mapping and sets
  // ERROR_ALREADY_EXISTS. The size stays 16.
  HANDLE again = Create(64);  // the old mapping, with its old size
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  const char* view = static_cast<const char*>(MapViewOfFile(again, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ViewSize(view), 16u);
  EXPECT_STREQ(view, "16777215|255|");
  // A handle from the first process is not valid in the second, so closing it here fails.
  EXPECT_FALSE(CloseHandle(written));  // another process's handle
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_TRUE(CloseHandle(again));
}

TEST_F(FileMappingTest, GoneWithTheLastHandleOrViewOrProcess) {
  HANDLE first = Create(8);
  void* view = MapViewOfFile(first, FILE_MAP_WRITE, 0, 0, 0);
  ASSERT_TRUE(CloseHandle(first));
  // The mapping outlives its only handle because the view still refers to it, so it can be opened
  // by name.
  HANDLE opened = OpenFileMapping(FILE_MAP_READ, FALSE, kMappingName);  // the view keeps it
  ASSERT_NE(opened, nullptr);
  ASSERT_TRUE(CloseHandle(opened));
  ASSERT_TRUE(UnmapViewOfFile(view));
  // Only when both handles and the view are gone does the mapping disappear.
  EXPECT_EQ(plat::LiveFileMappingCount(), 0);
  EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, kMappingName), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  plat::ProcessId excel = plat::CreateProcess("EXCEL.EXE");
  {
    plat::ProcessScope inExcel(excel);
    // Neither the handle nor the view is released, so only ending the process frees the mapping.
    ASSERT_NE(MapViewOfFile(Create(8), FILE_MAP_WRITE, 0, 0, 0), nullptr);
  }
  EXPECT_EQ(plat::LiveFileMappingCount(), 1);
  ASSERT_TRUE(plat::EndProcess(excel));
  EXPECT_EQ(plat::LiveFileMappingCount(), 0);
  EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, kMappingName), nullptr);
}

TEST_F(FileMappingTest, RefusalsAndSeams) {
  struct Case {
    const char* name;
    HANDLE file;
    DWORD protect;
    DWORD size;
    DWORD error;
  };
  // Refused: a file handle instead of INVALID_HANDLE_VALUE, the protection the case calls read
  // only, and a size of 0. Each gives ERROR_INVALID_PARAMETER.
  const Case cases[] = {
      {"a file", reinterpret_cast<HANDLE>(std::intptr_t{0x104}), kProtect, 8,
       ERROR_INVALID_PARAMETER},
      {"read only", INVALID_HANDLE_VALUE, 0x02, 8, ERROR_INVALID_PARAMETER},
      {"empty", INVALID_HANDLE_VALUE, kProtect, 0, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreateFileMapping(c.file, nullptr, c.protect, 0, c.size, kMappingName), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  HANDLE mapping = Create(8);
  // Offset 4 with 8 bytes would run past the 8-byte mapping, which is refused with
  // ERROR_ACCESS_DENIED.
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 4, 8), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(MapViewOfFile(nullptr, FILE_MAP_READ, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // The seams are never switched back, so every later map or create in this test fails with
  // ERROR_NOT_ENOUGH_MEMORY.
  plat::SetMapViewFails(true);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  plat::SetFileMappingCreateFails(true);
  EXPECT_EQ(Create(8, "Other"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  int local = 0;
  MEMORY_BASIC_INFORMATION info;
  // A stack address is no view. VirtualQuery gives 0 for it, and unmapping it gives
  // ERROR_INVALID_ADDRESS.
  EXPECT_EQ(VirtualQuery(&local, &info, sizeof info), 0u);
  EXPECT_FALSE(UnmapViewOfFile(&local));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
}

}  // namespace
