/*
 * Exercises CRegistry, whose static methods read and write named values in sections below a
 * product key fixed by SetRoot as a root hive plus a company path under Software. The fixture sets
 * that root before each test and clears it to an empty path afterwards. The tests cover round
 * trips with names in any case, defaults for missing or wrongly sized values, deletion through
 * null arguments, enumeration of values or subkeys, and false returns when the path is empty or
 * the registry refuses a write.
 */
#include "common/registry.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/registry.h"
#include "tests/support/machine_fixture.h"

namespace {

constexpr const char* kCompany = "Velmora\\VelmoraQNV8i";
constexpr const char* kSection = "Gridora";

class CRegistryTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    CRegistry::SetRoot(HKEY_CURRENT_USER, kCompany);
  }
  // The root is static state shared by every CRegistry call, so it is cleared to keep it from
  // carrying into other tests.
  void TearDown() override {
    CRegistry::SetRoot(HKEY_CURRENT_USER, "");
    MachineTest::TearDown();
  }
  static bool KeyExists(HKEY root, const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  // Writes through the registry API directly, bypassing CRegistry, so a test can plant values of
  // any type and size.
  static void SetRaw(const char* path, const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
  }
};

TEST_F(CRegistryTest, ValuesRoundTripBelowTheProductKey) {
  EXPECT_TRUE(CRegistry::SetInt(kSection, "FuncState", 2));
  EXPECT_TRUE(CRegistry::SetString(kSection, "CurDrawingFolder", "C:\\Drawings\\"));
  // Names match regardless of case: "funcstate" finds the "FuncState" written above.
  EXPECT_EQ(CRegistry::GetInt(kSection, "funcstate", 7), 2);
  EXPECT_EQ(CRegistry::GetString(kSection, "CURDRAWINGFOLDER", "x"), "C:\\Drawings\\");
  EXPECT_EQ(CRegistry::GetInt(kSection, "Missing", -1), -1);
  EXPECT_EQ(CRegistry::GetString(kSection, "Missing", "fallback"), "fallback");
  // The section is created as Software, then the company path, then the section name, under the
  // root hive.
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Velmora\\VelmoraQNV8i\\Gridora"));

  const BYTE blob[] = {1, 2, 3};
  EXPECT_TRUE(CRegistry::SetBinary(kSection, "Blob", blob, sizeof blob));
  std::unique_ptr<BYTE[]> data;
  // size starts at 99, so the later check for 3 shows that GetBinary overwrote it.
  UINT size = 99;
  ASSERT_TRUE(CRegistry::GetBinary(kSection, "Blob", data, size));
  ASSERT_EQ(size, 3u);
  EXPECT_EQ(std::memcmp(data.get(), blob, size), 0);
  // A missing value resets both outputs, data to null and size to 0, even though they still held
  // the blob's results.
  EXPECT_FALSE(CRegistry::GetBinary(kSection, "Missing", data, size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
}

// A read that falls back to its default still leaves the section key created.
TEST_F(CRegistryTest, ReadingASectionCreatesIt) {
  EXPECT_EQ(CRegistry::GetInt("CurrentOptions", "BorderLayer", 5), 5);
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Velmora\\VelmoraQNV8i\\CurrentOptions"));
}

// A null text deletes just that value, so B survives; a null name deletes the whole section but
// leaves the product key.
TEST_F(CRegistryTest, NullNameDeletesTheSectionNullTextTheValue) {
  ASSERT_TRUE(CRegistry::SetString(kSection, "A", "1"));
  ASSERT_TRUE(CRegistry::SetString(kSection, "B", "2"));
  EXPECT_TRUE(CRegistry::SetString(kSection, "A", nullptr));
  EXPECT_EQ(CRegistry::GetString(kSection, "A", "gone"), "gone");
  EXPECT_EQ(CRegistry::GetString(kSection, "B", ""), "2");

  EXPECT_TRUE(CRegistry::SetString(kSection, nullptr, "ignored"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Velmora\\VelmoraQNV8i\\Gridora"));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Velmora\\VelmoraQNV8i"));
}

// GetInt accepts only a 4-byte value: an 8-byte or 1-byte binary gives the default, while four
// 0xff bytes stored as REG_DWORD read back as the signed int -1.
TEST_F(CRegistryTest, IntOfTheWrongSizeGivesTheDefault) {
  const char* path = "Software\\Velmora\\VelmoraQNV8i\\Gridora";
  const unsigned long long wide = 5;
  SetRaw(path, "Long", REG_BINARY, &wide, sizeof wide);
  SetRaw(path, "Short", REG_BINARY, "\x05", 1);
  EXPECT_EQ(CRegistry::GetInt(kSection, "Long", -3), -3);
  EXPECT_EQ(CRegistry::GetInt(kSection, "Short", -3), -3);
  SetRaw(path, "Number", REG_DWORD, "\xff\xff\xff\xff", 4);
  EXPECT_EQ(CRegistry::GetInt(kSection, "Number", 0), -1);
}

// With an empty company path no product key opens, so each read returns its default, each write or
// delete returns false, and no key appears directly under Software.
TEST_F(CRegistryTest, EmptyPathFailsEverything) {
  CRegistry::SetRoot(HKEY_CURRENT_USER, "");
  EXPECT_EQ(CRegistry::OpenProductKey(), nullptr);
  EXPECT_EQ(CRegistry::OpenSectionKey(kSection), nullptr);
  EXPECT_EQ(CRegistry::GetInt(kSection, "X", 11), 11);
  EXPECT_EQ(CRegistry::GetString(kSection, "X", "d"), "d");
  EXPECT_FALSE(CRegistry::SetInt(kSection, "X", 1));
  EXPECT_FALSE(CRegistry::SetString(kSection, "X", "t"));
  EXPECT_FALSE(CRegistry::SetString(kSection, nullptr, nullptr));
  EXPECT_FALSE(CRegistry::SetBinary(kSection, "X", reinterpret_cast<const BYTE*>("b"), 1));
  EXPECT_FALSE(CRegistry::DeleteValue(kSection, "X"));
  EXPECT_FALSE(CRegistry::DeleteKey(kSection));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Gridora"));
}

// A refused set-value makes the setters return false, and a refused key creation makes GetInt
// return its default; nothing more reaches the caller.
TEST_F(CRegistryTest, WriteFailuresAreSilent) {
  plat::SetRegistryFailure(plat::RegistryOp::SetValue, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(CRegistry::SetInt(kSection, "X", 1));
  EXPECT_FALSE(CRegistry::SetString(kSection, "X", "t"));
  plat::SetRegistryFailure(plat::RegistryOp::Create, ERROR_ACCESS_DENIED);
  EXPECT_EQ(CRegistry::GetInt(kSection, "X", 4), 4);
}

// With FALSE, EnumValues appends only text values after the entries already present: the DWORD and
// the 300-character string are skipped and the empty string is kept. With TRUE it lists subkey
// names, and a key that does not exist gives false.
TEST_F(CRegistryTest, EnumValuesTakesTextValuesOrSubkeys) {
  const char* path = "Software\\Velmora\\VelmoraQNV8i\\List";
  SetRaw(path, "first", REG_SZ, "one", 4);
  SetRaw(path, "number", REG_DWORD, "\x01\0\0\0", 4);
  const std::string tooLong(300, 'x');
  SetRaw(path, "long", REG_SZ, tooLong.c_str(), static_cast<DWORD>(tooLong.size() + 1));
  SetRaw(path, "second", REG_SZ, "", 1);
  SetRaw("Software\\Velmora\\VelmoraQNV8i\\List\\Sub", "x", REG_SZ, "y", 2);

  std::vector<std::string> names{"kept"}, data{"kept"};
  EXPECT_TRUE(CRegistry::EnumValues(HKEY_CURRENT_USER, path, FALSE, names, data));
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "first", "second"}));
  EXPECT_EQ(data, (std::vector<std::string>{"kept", "one", ""}));

  names.clear();
  EXPECT_TRUE(CRegistry::EnumValues(HKEY_CURRENT_USER, path, TRUE, names, data));
  EXPECT_EQ(names, std::vector<std::string>{"Sub"});
  EXPECT_FALSE(CRegistry::EnumValues(HKEY_CURRENT_USER, "Software\\Nowhere", TRUE, names, data));
}

// Value and key names match regardless of case, deleting a value that is already gone returns
// false, and an empty section name is refused, so the product key survives.
TEST_F(CRegistryTest, DeleteKeyAndValue) {
  ASSERT_TRUE(CRegistry::SetInt("Saved", "item", 1));
  EXPECT_TRUE(CRegistry::DeleteValue("Saved", "ITEM"));
  EXPECT_FALSE(CRegistry::DeleteValue("Saved", "item"));
  EXPECT_TRUE(CRegistry::DeleteKey("saved"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Velmora\\VelmoraQNV8i\\Saved"));
  EXPECT_FALSE(CRegistry::DeleteKey(""));  // never the product key itself
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Velmora\\VelmoraQNV8i"));
}

// False while the company key is absent under HKEY_LOCAL_MACHINE\SOFTWARE, and true once it has
// been created there.
TEST_F(CRegistryTest, MachineKeyWritable) {
  EXPECT_FALSE(CRegistry::IsMachineKeyWritable("Velmora\\VelmoraQNV8i"));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora\\VelmoraQNV8i", 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(CRegistry::IsMachineKeyWritable("Velmora\\VelmoraQNV8i"));
}

}  // namespace
