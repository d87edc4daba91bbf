/*
 * Exercises the registry calls the platform layer provides to Windows programs. The tests cover
 * the size protocol of queries, terminated text, names that ignore case but keep it, enumeration
 * order, the handle lifetime, access rights, the results of create, open and delete, and the hook
 * that makes a chosen operation fail. RegistryTest's helpers wrap the raw calls and record a
 * failure without stopping the test. PersistentRegistryTest adds Restart, which rebuilds the
 * machine with a file-backed registry: a flush followed by Restart is how round trips and damaged
 * files are checked. The last group checks how HKEY_CLASSES_ROOT shows the user's classes over the
 * machine's, and how a per-process override redirects it.
 */
#include "platform/win/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/file_save.h"
#include "platform/win/processes.h"
#include "tests/platform/win/last_error_marker.h"
#include "tests/support/machine_fixture.h"

namespace {

using gridora::testing::kMarker;
// Fills buffers so the tests can check that no byte past those a call may write was touched.
constexpr BYTE kValueCanary = 0xAB;
// A non-null handle value that a failing open or create must overwrite with null (checked at 360,
// 376 and 429). RegOverridePredefKey refuses it as a target (613).
HKEY const kMarkerKey = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0xdeadbeef));

class RegistryTest : public gridora::testing::MachineTest {
 protected:
  // Creates (or opens) a key with full access; fails the test when it cannot.
  HKEY Create(HKEY root, const char* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr), ERROR_SUCCESS) << path;
    return key;
  }
  // Lets a test hold a handle with only the rights it names, which is how AccessRightsAreEnforced
  // gets readers and writers.
  HKEY Open(HKEY root, const char* path, REGSAM sam) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(root, path, 0, sam, &key), ERROR_SUCCESS) << path;
    return key;
  }
  static LSTATUS SetString(HKEY key, const char* name, const std::string& text) {
    // The size includes the terminator, so "hello" is stored as 6 bytes, as
    // QueryFollowsTheSizeProtocol expects.
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1));
  }
  static LSTATUS SetDword(HKEY key, const char* name, DWORD value) {
    return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  static std::string GetString(HKEY key, const char* name) {
    // The buffer is zeroed and has room for 256 bytes. A value that is missing, or too large to
    // fit, yields "<missing>".
    char buffer[256] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
      return "<missing>";
    EXPECT_EQ(type, REG_SZ);
    return buffer;
  }
  static std::vector<std::string> SubkeyNames(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD i = 0;; ++i) {
      // The length is reset every round because each call overwrites it with the length of the
      // name it wrote, without the terminator, which is then checked against strlen.
      DWORD length = sizeof name;
      const LSTATUS status = RegEnumKeyEx(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) break;
      EXPECT_EQ(status, ERROR_SUCCESS);
      EXPECT_EQ(length, std::strlen(name));
      names.push_back(name);
    }
    return names;
  }
};

TEST_F(RegistryTest, QueryFollowsTheSizeProtocol) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Test");
  ASSERT_EQ(SetString(key, "Text", "hello"), ERROR_SUCCESS);

  DWORD type = kMarker, size = kMarker;
  // Null data with a size pointer asks only for the type and the size.
  EXPECT_EQ(RegQueryValueEx(key, "Text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 6u);  // the terminator counts

  BYTE small[5];
  std::memset(small, kValueCanary, sizeof small);
  size = 3;
  type = kMarker;
  // A buffer of 3 bytes for 6: the call returns ERROR_MORE_DATA, reports the needed size and type,
  // and leaves the canary bytes in `small` to be checked.
  EXPECT_EQ(RegQueryValueEx(key, "Text", nullptr, &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(type, REG_SZ);

  BYTE exact[7];
  std::memset(exact, kValueCanary, sizeof exact);
  size = 6;
  EXPECT_EQ(RegQueryValueEx(key, "Text", nullptr, nullptr, exact, &size), ERROR_SUCCESS);
  EXPECT_STREQ(reinterpret_cast<char*>(exact), "hello");
  // The 7th byte keeps the canary, so the call wrote only the 6 bytes of "hello" and its
  // terminator.
  EXPECT_EQ(exact[6], kValueCanary);

  // Data without a size pointer is refused outright.
  EXPECT_EQ(RegQueryValueEx(key, "Text", nullptr, nullptr, exact, nullptr), ERROR_INVALID_PARAMETER);
  size = kMarker;
  EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // A missing value leaves the caller's size untouched.
  EXPECT_EQ(size, kMarker);
  RegCloseKey(key);
}

TEST_F(RegistryTest, TextWithoutTerminatorIsStoredTerminated) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Test");
  ASSERT_EQ(RegSetValueEx(key, "T", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(key, "T", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  // Three bytes with no terminator are stored as 4, with the terminator added.
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(GetString(key, "T"), "abc");
  RegCloseKey(key);
}

TEST_F(RegistryTest, KeysAndValuesIgnoreCaseButKeepIt) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Velmora\\Product");
  ASSERT_EQ(SetString(key, "FuncState", "1"), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key, "FUNCSTATE", "2"), ERROR_SUCCESS);  // same value
  RegCloseKey(key);

  HKEY again = Open(HKEY_CURRENT_USER, "SOFTWARE\\velmora\\PRODUCT", KEY_READ);
  EXPECT_EQ(GetString(again, "funcstate"), "2");
  char name[32];
  DWORD length = sizeof name;
  ASSERT_EQ(RegEnumValue(again, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "FuncState");  // first spelling kept
  // There is still one value only, so index 1 ends the enumeration.
  EXPECT_EQ(RegEnumValue(again, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(again);

  HKEY parent = Open(HKEY_CURRENT_USER, "Software\\Velmora", KEY_READ);
  EXPECT_EQ(SubkeyNames(parent), std::vector<std::string>{"Product"});
  RegCloseKey(parent);
}

TEST_F(RegistryTest, EnumerationOrderAndEnd) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Order");
  for (const char* sub : {"beta", "Alpha", "gamma", "ALPHA2"}) RegCloseKey(Create(key, sub));
  // Subkeys are sorted ignoring case. A plain byte order would put "ALPHA2" first, because
  // uppercase sorts before lowercase.
  EXPECT_EQ(SubkeyNames(key), (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "gamma"}));

  // Values come back in the order they were first set.
  for (const char* name : {"z", "a", "m"}) ASSERT_EQ(SetDword(key, name, 7), ERROR_SUCCESS);
  std::vector<std::string> names;
  char name[8];
  DWORD length = sizeof name;
  // Each successful call shrinks `length` to the name it wrote, so it is reset before the next
  // index.
  for (DWORD i = 0; RegEnumValue(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
       ++i, length = sizeof name)
    names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"z", "a", "m"}));

  // A name buffer that is too short: ERROR_MORE_DATA, nothing claimed as written.
  char tiny[3];
  length = sizeof tiny;
  // Index 1 is "ALPHA2", 6 characters, which does not fit 3 bytes: the length stays 3 instead of
  // reporting what would be needed.
  EXPECT_EQ(RegEnumKeyEx(key, 1, tiny, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  EXPECT_EQ(length, sizeof tiny);

  DWORD subKeys = kMarker, values = kMarker, longestKey = kMarker, longestData = kMarker;
  EXPECT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr, &values, nullptr,
                            &longestData, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 4u);
  // 6 is "ALPHA2" without its terminator. 4 is the size of one DWORD, the largest data among the
  // three values.
  EXPECT_EQ(longestKey, 6u);
  EXPECT_EQ(values, 3u);
  EXPECT_EQ(longestData, 4u);
  RegCloseKey(key);
}

// Handles closed first, last and in between, among others still open: each
// closed one is refused (once more closing it too), each open one still reads
// its own key.
TEST_F(RegistryTest, ClosedHandlesAreRefusedAndOpenOnesKeepTheirKeys) {
  HKEY base = Create(HKEY_CURRENT_USER, "Software\\Handles");
  constexpr int kKeys = 6;
  HKEY keys[kKeys];
  for (int i = 0; i < kKeys; ++i) {
    keys[i] = Create(base, ("K" + std::to_string(i)).c_str());
    ASSERT_EQ(SetDword(keys[i], "n", static_cast<DWORD>(i)), ERROR_SUCCESS);
  }
  bool closed[kKeys] = {};
  // Closing keys 0, 5, 2 and 3 in that order covers the first, the last and the middle handles,
  // and after each close every handle is checked again.
  for (const int close : {0, 5, 2, 3}) {
    ASSERT_EQ(RegCloseKey(keys[close]), ERROR_SUCCESS) << close;
    closed[close] = true;
    for (int i = 0; i < kKeys; ++i) {
      DWORD value = kMarker, size = sizeof value;
      const LSTATUS status = RegQueryValueEx(keys[i], "n", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
      EXPECT_EQ(status, closed[i] ? ERROR_INVALID_HANDLE : ERROR_SUCCESS) << "after " << close << ", key " << i;
      if (!closed[i]) {
        EXPECT_EQ(value, static_cast<DWORD>(i)) << "after " << close << ", key " << i;
      }
    }
    EXPECT_EQ(RegCloseKey(keys[close]), ERROR_INVALID_HANDLE) << close;
  }
  HKEY again = Create(base, "K0");  // a new handle after closed ones
  // The new handle for K0 differs from the closed one, so the old value stays refused instead of
  // reaching the new handle's key.
  EXPECT_NE(again, keys[0]);
  RegCloseKey(again);
  // Keys 1 and 4 were never closed, and only now are they.
  for (const int open : {1, 4}) EXPECT_EQ(RegCloseKey(keys[open]), ERROR_SUCCESS) << open;
  RegCloseKey(base);
}

TEST_F(RegistryTest, AccessRightsAreEnforced) {
  RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Test"));
  HKEY reader = Open(HKEY_CURRENT_USER, "Software\\Test", KEY_READ);
  EXPECT_EQ(SetDword(reader, "x", 1), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValue(reader, "x"), ERROR_ACCESS_DENIED);
  HKEY child = kMarkerKey;
  EXPECT_EQ(RegCreateKeyEx(reader, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
            ERROR_ACCESS_DENIED);
  // A create refused for lack of rights still clears the output handle.
  EXPECT_EQ(child, nullptr);
  RegCloseKey(reader);

  HKEY writer = Open(HKEY_CURRENT_USER, "Software\\Test", KEY_SET_VALUE);
  EXPECT_EQ(SetDword(writer, "x", 1), ERROR_SUCCESS);
  DWORD size = 4;
  // KEY_SET_VALUE allows writing but neither querying nor enumerating.
  EXPECT_EQ(RegQueryValueEx(writer, "x", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  char name[8];
  DWORD length = sizeof name;
  EXPECT_EQ(RegEnumKeyEx(writer, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
  RegCloseKey(writer);
}

TEST_F(RegistryTest, OpenAndCreateResults) {
  HKEY key = kMarkerKey;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nowhere", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);

  DWORD disposition = kMarker;
  // A trailing backslash is accepted, and the missing "A" is created along the way.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\A\\B\\", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  RegCloseKey(key);
  // The same path in other case opens the existing key, as the disposition shows.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "software\\a\\b", 0, nullptr, 0, KEY_READ, nullptr, &key,
                           &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  // Closing a predefined root reports success.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

  // The machine has the keys programs take for granted; classes live below SOFTWARE.
  RegCloseKey(Open(HKEY_LOCAL_MACHINE, "SOFTWARE", KEY_READ));
  RegCloseKey(Create(HKEY_CLASSES_ROOT, "Some.ProgID"));
  // A key made through HKEY_CLASSES_ROOT is found under the machine's Software\\Classes, spelled
  // in another case.
  RegCloseKey(Open(HKEY_LOCAL_MACHINE, "Software\\Classes\\Some.ProgID", KEY_READ));
}

TEST_F(RegistryTest, DeleteKeyRules) {
  RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\P\\Child"));
  HKEY parent = Open(HKEY_CURRENT_USER, "Software\\P", KEY_READ);
  HKEY child = Open(HKEY_CURRENT_USER, "Software\\P\\Child", KEY_ALL_ACCESS);

  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\P"), ERROR_ACCESS_DENIED);  // has a subkey
  EXPECT_EQ(RegDeleteKey(parent, "Missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(parent, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegDeleteKey(parent, "child"), ERROR_SUCCESS);  // the parent's rights do not matter
  // A handle left open on a deleted key refuses further writes with ERROR_KEY_DELETED.
  EXPECT_EQ(SetDword(child, "x", 1), ERROR_KEY_DELETED);
  // Once its only subkey is gone, the parent can be deleted even while the `parent` handle is
  // still open.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\P"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED);  // a hive stays
  RegCloseKey(child);
  RegCloseKey(parent);
}

TEST_F(RegistryTest, DeleteValue) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Test");
  ASSERT_EQ(SetDword(key, "a", 1), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(key, "A"), ERROR_SUCCESS);
  // The value is matched ignoring case, and once deleted it is not found a second time.
  EXPECT_EQ(RegDeleteValue(key, "a"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryTest, FailHookFailsTheChosenOperation) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Test");
  plat::SetRegistryFailure(plat::RegistryOp::SetValue, ERROR_ACCESS_DENIED);
  EXPECT_EQ(SetDword(key, "x", 1), ERROR_ACCESS_DENIED);
  DWORD size = 0;
  // The hooked failure happens before anything is stored.
  EXPECT_EQ(RegQueryValueEx(key, "x", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);  // not written
  plat::SetRegistryFailure(plat::RegistryOp::Open, ERROR_CANTOPEN);
  HKEY other = kMarkerKey;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &other), ERROR_CANTOPEN);
  EXPECT_EQ(other, nullptr);
  // Clearing the hook removes every failure set, so both set and open work again.
  plat::ClearRegistryFailures();
  EXPECT_EQ(SetDword(key, "x", 1), ERROR_SUCCESS);
  RegCloseKey(key);
}

class PersistentRegistryTest : public RegistryTest {
 protected:
  void Restart() {
    plat::MachineOptions options;
    options.cDriveFolder = DriveC().string();
    options.persistentRegistry = true;
    plat::ResetMachine(options);
  }
};

TEST_F(PersistentRegistryTest, RoundTripsEveryValueType) {
  Restart();
  // The key name, the empty (default) value name, text with multi-byte characters and a newline,
  // and an empty binary value all have to survive the file format.
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Velmora\\With Space%@");
  ASSERT_EQ(SetString(key, "", "default"), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key, "Name with spaces", "t\xC3\xA9xt\nline"), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, "Number", 0x01020304), ERROR_SUCCESS);
  const BYTE blob[] = {0, 1, 0xFF};
  ASSERT_EQ(RegSetValueEx(key, "Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, "Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  RegCloseKey(key);
  RegCloseKey(Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora\\Empty Key"));
  // Flushing HKEY_CURRENT_USER also saves the HKEY_LOCAL_MACHINE key made just above, which is
  // checked after restart at 476.
  ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

  Restart();
  key = Open(HKEY_CURRENT_USER, "Software\\Velmora\\With Space%@", KEY_READ);
  // A null name reads the default value that was set under "".
  EXPECT_EQ(GetString(key, nullptr), "default");
  EXPECT_EQ(GetString(key, "Name with spaces"), "t\xC3\xA9xt\nline");
  DWORD number = 0, size = sizeof number, type = 0;
  EXPECT_EQ(RegQueryValueEx(key, "Number", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(number, 0x01020304u);
  BYTE read[8] = {};
  size = sizeof read;
  EXPECT_EQ(RegQueryValueEx(key, "Blob", nullptr, &type, read, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(std::vector<BYTE>(read, read + size), std::vector<BYTE>(blob, blob + sizeof blob));
  size = kMarker;
  EXPECT_EQ(RegQueryValueEx(key, "Empty", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 0u);
  RegCloseKey(key);
  RegCloseKey(Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora\\Empty Key", KEY_READ));
  // No temporary file from the save is left behind in the folder checked.
  for (const auto& entry : std::filesystem::directory_iterator(DriveC() / "windows"))
    EXPECT_FALSE(entry.path().string().ends_with(plat::kSaveTemporarySuffix)) << entry.path();
}

TEST_F(PersistentRegistryTest, DamagedFileGivesAnEmptyRegistryAndEveryCopyIsKept) {
  Restart();
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Kept");
  ASSERT_EQ(SetDword(key, "a", 1), ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  const std::string path = plat::RegistryFilePath();

  // Each case damages the saved text in a different way. Each damaged file is moved aside under
  // the next free name, so the four copies in `asides` keep every earlier one.
  struct Case { const char* what; std::string (*damage)(const std::string&); };
  const Case cases[] = {
      {"cut short", [](const std::string& text) { return text.substr(0, text.size() - 5); }},
      {"bad hex", [](const std::string& text) {
         std::string out = text;
         // Puts a non-hex digit into the bytes of the value a.
         out.replace(out.find(" 01000000"), 9, " 0100000Z");
         return out;
       }},
      {"wrong header", [](const std::string& text) { return "X" + text; }},
      {"value before any key", [](const std::string& text) {
         // Inserts a value line right after the header, before any key line.
         return text.substr(0, text.find('\n') + 1) + "value a 4 01000000\n" + text.substr(text.find('\n') + 1);
       }},
  };
  std::string good;
  {
    std::ifstream in(path, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string asides[] = {path + ".damaged", path + ".damaged.2", path + ".damaged.3", path + ".damaged.4"};
  // Keeps one aside name for each case, so the index i pairs them.
  static_assert(std::size(asides) == std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    { std::ofstream(path, std::ios::binary) << c.damage(good); }
    testing::internal::CaptureStderr();
    Restart();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged"), std::string::npos) << c.what;
    HKEY gone = kMarkerKey;
    // The key from the good file is gone, so nothing of a damaged file is loaded.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Kept", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND)
        << c.what;
    RegCloseKey(Open(HKEY_CURRENT_USER, "Software", KEY_READ));  // the standard keys are back
    std::ifstream kept(asides[i], std::ios::binary);
    // Each copy holds exactly the damaged text that was read.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.damage(good)) << c.what;
  }
}

// A registry file that names a device is not read (it could never end) and
// not moved aside as damaged: the registry starts empty.
TEST_F(PersistentRegistryTest, ARegistryFileThatIsADeviceIsNotRead) {
  Restart();
  const std::string path = plat::RegistryFilePath();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::remove(path);
  std::filesystem::create_symlink("/dev/zero", path);
  Restart();
  // The error gives the reason, and the link is neither read nor followed as a file.
  EXPECT_NE(plat::RegistryFileError().find("not a regular file"), std::string::npos) << plat::RegistryFileError();
  RegCloseKey(Open(HKEY_CURRENT_USER, "Software", KEY_READ));  // the standard keys are there
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
  std::filesystem::remove(path);
}

TEST_F(PersistentRegistryTest, InMemoryMachineWritesNoFile) {
  // This test never calls Restart, so the registry is not file-backed, and the flush succeeds
  // without creating the file.
  RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Test"));
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_FALSE(std::filesystem::exists(plat::RegistryFilePath()));
}

}  // namespace

namespace {

// Reads a text value through HKEY_CLASSES_ROOT; "<missing>" when the key or
// the value is not there.
std::string ClassesText(const char* path) {
  // A key that cannot be opened gives "<no key>", and a default value that cannot be read gives
  // "<missing>".
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  char buffer[64] = {};
  DWORD size = sizeof buffer;
  const LSTATUS status = RegQueryValueEx(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? buffer : "<missing>";
}

TEST_F(RegistryTest, ClassesRootShowsTheUsersClassesOverTheMachines) {
  HKEY machine = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\Both.Class");
  HKEY user = Create(HKEY_CURRENT_USER, "Software\\Classes\\Both.Class");
  HKEY machineOnly = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\Machine.Class");
  HKEY userOnly = Create(HKEY_CURRENT_USER, "Software\\Classes\\User.Class");
  SetString(machine, nullptr, "machine");
  SetString(user, nullptr, "user");
  SetString(machineOnly, nullptr, "machine only");
  SetString(userOnly, nullptr, "user only");
  for (HKEY key : {machine, user, machineOnly, userOnly}) RegCloseKey(key);

  // The lower-case lookup finds the class, and the user's text wins over the machine's.
  EXPECT_EQ(ClassesText("both.class"), "user");
  EXPECT_EQ(ClassesText("Machine.Class"), "machine only");
  EXPECT_EQ(ClassesText("User.Class"), "user only");

  // A new key goes to the machine's classes; deleting a key the user has
  // removes the user's, and the machine's shows again.
  HKEY made = Create(HKEY_CLASSES_ROOT, "New.Class");
  RegCloseKey(made);
  HKEY check = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\New.Class", 0, KEY_READ, &check), ERROR_SUCCESS);
  RegCloseKey(check);
  // Deleting through HKEY_CLASSES_ROOT removes only the user's copy, which uncovers the machine's.
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "Both.Class"), ERROR_SUCCESS);
  EXPECT_EQ(ClassesText("Both.Class"), "machine");
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Classes\\Both.Class", 0, KEY_READ, &check),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, AnOverriddenClassesRootWritesToTheGivenKeyInThisProcessOnly) {
  HKEY userClasses = Create(HKEY_CURRENT_USER, "Software\\Classes");
  // From here on, HKEY_CLASSES_ROOT in this process refers to the user's Software\\Classes.
  ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, userClasses), ERROR_SUCCESS);
  RegCloseKey(userClasses);  // the override keeps the key
  HKEY made = Create(HKEY_CLASSES_ROOT, "PerUser.Class");
  SetString(made, nullptr, "per user");
  RegCloseKey(made);
  const plat::ProcessId other = plat::CreateProcess("other.exe");
  {
    // Calls in this block act as the other process, whose HKEY_CLASSES_ROOT is not overridden, so
    // Other.Class lands in the machine's classes.
    plat::ProcessScope scope(other);
    HKEY elsewhere = Create(HKEY_CLASSES_ROOT, "Other.Class");
    RegCloseKey(elsewhere);
  }
  // A null key ends the override, and the default merged view returns.
  ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr), ERROR_SUCCESS);

  HKEY check = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Classes\\PerUser.Class", 0, KEY_READ, &check), ERROR_SUCCESS);
  RegCloseKey(check);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\PerUser.Class", 0, KEY_READ, &check),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\Other.Class", 0, KEY_READ, &check), ERROR_SUCCESS);
  RegCloseKey(check);
  EXPECT_EQ(ClassesText("PerUser.Class"), "per user");
  // Only a predefined key can be overridden; any other handle is refused.
  EXPECT_EQ(RegOverridePredefKey(kMarkerKey, nullptr), ERROR_INVALID_HANDLE);
}

}  // namespace
