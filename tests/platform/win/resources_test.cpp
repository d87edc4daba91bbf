/*
 * Checks finding and reading resources through FindResource, SizeofResource, LoadResource and
 * LockResource. Two sources are used: a probe library loaded by its Windows path, and a resource
 * the test program registers for itself during static initialization. The first test follows the
 * success path and shows that each module sees only its own resources. The second checks the
 * last-error code each failure leaves behind.
 */
#include "platform/win/resources.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win/drives.h"
#include "platform/win/last_error.h"
#include "platform/win/modules.h"
#include "tests/platform/win/last_error_marker.h"
#include "tests/support/machine_fixture.h"

namespace {

using gridora::testing::kMarker;
// The number under which the probe library holds its "IMAGE" resource, as the tests find it.
constexpr WORD kImageId = 210;

void ResourceAnchor() {}

// The test program's own resource, registered as a library's static would.
const bool kProgramResource = [] {
  // The anchor's address ties the resource to the module holding that code, the test program
  // itself: lookups with a null module find it at 663.
  plat::RegisterResource(reinterpret_cast<const void*>(&ResourceAnchor), "Text", 7, {'h', 'i'});
  return true;
}();

using ResourcesTest = gridora::testing::MachineTest;

HMODULE LoadProbe() {
  std::string path = plat::WindowsPathFromHost(std::string(GRIDORA_BIN_DIR) + "/module_probe.so");
  // Turns the host path of the built library into a Windows path and swaps the 3-character ".so"
  // for ".dll", so ".../module_probe.so" is loaded as ".../module_probe.dll".
  return LoadLibrary((path.substr(0, path.size() - 3) + ".dll").c_str());
}

TEST_F(ResourcesTest, FindsALibrarysResourceByNumberAndTypeName) {
  HMODULE probe = LoadProbe();
  ASSERT_NE(probe, nullptr);
  HRSRC found = FindResource(probe, MAKEINTRESOURCE(kImageId), "image");  // type names ignore case
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(SizeofResource(probe, found), 3u);
  // LoadResource gives a handle, and LockResource turns it into a pointer to the 3 bytes: "BM"
  // followed by 7.
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(probe, found)));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 2), "BM");
  EXPECT_EQ(bytes[2], 7);
  // The program does not carry the library's resource, nor the library the program's.
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(kImageId), "IMAGE"), nullptr);
  // A lookup in the probe library does not reach resources the program registered.
  EXPECT_EQ(FindResource(probe, MAKEINTRESOURCE(7), "TEXT"), nullptr);
  EXPECT_NE(FindResource(nullptr, MAKEINTRESOURCE(7), "TEXT"), nullptr);
  FreeLibrary(probe);
}

TEST_F(ResourcesTest, FailuresSetTheDocumentedCodes) {
  HMODULE probe = LoadProbe();
  ASSERT_NE(probe, nullptr);
  struct Case {
    HMODULE module;
    const char* name;
    const char* type;
    DWORD error;
  };
  const Case cases[] = {
      {probe, MAKEINTRESOURCE(211), "IMAGE", ERROR_RESOURCE_NAME_NOT_FOUND_IN_MODULE},
      {probe, MAKEINTRESOURCE(kImageId), "ICON", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {probe, "210", "IMAGE", ERROR_RESOURCE_NAME_NOT_FOUND_IN_MODULE},  // a text name is not the number
      {reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x5a5a0)), MAKEINTRESOURCE(kImageId), "IMAGE",
       ERROR_MOD_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // Setting the marker first shows that the failing call itself wrote the code.
    SetLastError(kMarker);
    EXPECT_EQ(FindResource(c.module, c.name, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  SetLastError(kMarker);
  // With a null resource, LoadResource sets ERROR_RESOURCE_DATA_NOT_FOUND, SizeofResource gives 0
  // and LockResource gives null.
  EXPECT_EQ(LoadResource(probe, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
  EXPECT_EQ(SizeofResource(probe, nullptr), 0u);
  EXPECT_EQ(LockResource(nullptr), nullptr);
  FreeLibrary(probe);
}

}  // namespace
