#include "platform/win/paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr char kCanary = '#';

// A MAX_PATH buffer with a canary byte after it.
struct Buffer {
  // Filling the whole buffer also sets the canary byte at index MAX_PATH.
  Buffer() { std::memset(text, kCanary, sizeof text); }
  char text[MAX_PATH + 1];
  bool CanaryIntact() const { return text[MAX_PATH] == kCanary; }
};

TEST(PathCombine, FollowsWindowsRules) {
  struct Case { const char* folder; const char* file; const char* expected; };
  const Case cases[] = {
      {"C:\\a", "b", "C:\\a\\b"},
      {"C:\\a\\", "b.txt", "C:\\a\\b.txt"},
      {"C:\\a\\b", "..\\c", "C:\\a\\c"},
      {"C:\\a\\b", "..\\..\\..\\c", "C:\\c"},
      {"C:\\a", ".\\b", "C:\\a\\b"},
      {"C:\\a", "D:\\x", "D:\\x"},                    // another drive wins
      {"C:\\a\\b", "\\x", "C:\\x"},                    // root of the folder's drive
      {"\\\\server\\share", "x", "\\\\server\\share\\x"},
      {"C:\\a", "\\\\srv\\sh\\f", "\\\\srv\\sh\\f"},  // UNC wins
      {"C:\\", "..", "C:\\"},
      {"C:\\a\\", nullptr, "C:\\a\\"},
      {"C:\\a\\\\\\", "b\\\\", "C:\\a\\b\\"},          // repeated and trailing backslashes
  };
  for (const auto& c : cases) {
    Buffer out;
    // On success the call returns the output buffer itself.
    EXPECT_EQ(PathCombine(out.text, c.folder, c.file), out.text) << c.folder << " + " << (c.file ? c.file : "null");
    EXPECT_STREQ(out.text, c.expected) << c.folder << " + " << (c.file ? c.file : "null");
    EXPECT_TRUE(out.CanaryIntact());
  }
}

TEST(PathCombine, TooLongGivesNullAndEmpty) {
  // "C:\a" plus a separator plus MAX_PATH characters cannot fit in a MAX_PATH buffer, so the
  // result is null and the output is empty.
  const std::string longName(MAX_PATH, 'x');
  Buffer out;
  EXPECT_EQ(PathCombine(out.text, "C:\\a", longName.c_str()), nullptr);
  EXPECT_STREQ(out.text, "");
  EXPECT_TRUE(out.CanaryIntact());
  // With both inputs null, the call returns null.
  EXPECT_EQ(PathCombine(out.text, nullptr, nullptr), nullptr);
}

TEST(PathCanonicalize, RemovesDotsNeverAboveTheRoot) {
  struct Case { const char* in; const char* expected; };
  // A bare drive gains its root backslash, and an empty path becomes a single backslash.
  const Case cases[] = {
      {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
      {"C:\\a\\b\\", "C:\\a\\b\\"},
      {"C:\\..\\..", "C:\\"},
      {"C:", "C:\\"},
      {"\\\\srv\\share\\x\\..\\y", "\\\\srv\\share\\y"},
      {"", "\\"},
  };
  for (const auto& c : cases) {
    Buffer out;
    EXPECT_TRUE(PathCanonicalize(out.text, c.in)) << c.in;
    EXPECT_STREQ(out.text, c.expected) << c.in;
  }
}

TEST(PathAppend, DropsLeadingBackslashes) {
  char path[MAX_PATH] = "C:\\a";
  // The leading backslash is dropped, so "\b" is appended rather than rooted. The next call folds
  // "..": C:\a\b plus ..\c.txt gives C:\a\c.txt.
  EXPECT_TRUE(PathAppend(path, "\\b"));
  EXPECT_STREQ(path, "C:\\a\\b");
  EXPECT_TRUE(PathAppend(path, "..\\c.txt"));
  EXPECT_STREQ(path, "C:\\a\\c.txt");
}

TEST(PathRemoveFileSpec, CutsTheLastComponent) {
  struct Case { const char* in; const char* expected; BOOL result; };
  // FALSE means nothing could be removed, as when the path is a root.
  const Case cases[] = {
      {"C:\\a\\b.txt", "C:\\a", TRUE},
      {"C:\\a", "C:\\", TRUE},
      {"C:\\", "C:\\", FALSE},
      {"b.txt", "", TRUE},
      {"C:\\a\\b\\", "C:\\a\\b", TRUE},  // a trailing backslash is what goes
      {"\\a", "\\", TRUE},
  };
  for (const auto& c : cases) {
    char path[MAX_PATH];
    std::strcpy(path, c.in);
    EXPECT_EQ(PathRemoveFileSpec(path), c.result) << c.in;
    EXPECT_STREQ(path, c.expected) << c.in;
  }
}

TEST(PathAddBackslash, AddsOnlyWhenMissing) {
  struct Case { const char* in; const char* expected; };
  const Case cases[] = {{"C:\\a", "C:\\a\\"}, {"C:\\a\\", "C:\\a\\"}, {"", ""}};
  for (const auto& c : cases) {
    char path[MAX_PATH];
    std::strcpy(path, c.in);
    // The returned pointer is at the terminator, including when no backslash was added or the path
    // is empty.
    char* end = PathAddBackslash(path);
    EXPECT_STREQ(path, c.expected);
    EXPECT_EQ(end, path + std::strlen(path));
  }
  std::string full(MAX_PATH - 1, 'x');
  // MAX_PATH-1 characters plus a backslash would leave no room for the terminator, so the call
  // returns null.
  EXPECT_EQ(PathAddBackslash(full.data()), nullptr);
}

TEST(PathFindFileNameAndExtension, PointIntoTheGivenText) {
  struct Case { const char* in; const char* name; const char* extension; };
  const Case cases[] = {
      {"C:\\a\\b.txt", "b.txt", ".txt"},
      {"C:\\a\\b\\", "b\\", ""},
      {"C:b.xls", "b.xls", ".xls"},
      {"C:\\a.b\\c", "c", ""},            // a dot in a folder name is no extension
      {"C:\\a\\c.tar.gz", "c.tar.gz", ".gz"},
      {"C:\\a\\x. y", "x. y", ""},        // a space ends an extension
      {"name", "name", ""},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(PathFindFileName(c.in), c.name) << c.in;
    const char* extension = PathFindExtension(c.in);
    EXPECT_STREQ(extension, c.extension) << c.in;
    // The extension points into the input and points at its terminator when there is none.
    EXPECT_TRUE(extension >= c.in && extension <= c.in + std::strlen(c.in));
  }
  char path[MAX_PATH] = "C:\\a\\b.opt";
  EXPECT_TRUE(PathRenameExtension(path, ".gfm"));
  EXPECT_STREQ(path, "C:\\a\\b.gfm");
  PathRemoveExtension(path);
  EXPECT_STREQ(path, "C:\\a\\b");
}

TEST(PathRelativePathTo, BuildsDotAndDotDotForms) {
  struct Case { const char* from; DWORD fromAttributes; const char* to; const char* expected; BOOL result; };
  // The from attributes say whether "from" is a folder or a file; for a file, its folder is used.
  // Matching ignores case, and the result keeps the case of "to". Paths on different drives or
  // shares give FALSE and empty output.
  const Case cases[] = {
      {"C:\\a\\b", FILE_ATTRIBUTE_DIRECTORY, "C:\\a\\b\\c.xls", ".\\c.xls", TRUE},
      {"C:\\a\\b\\f.dgn", FILE_ATTRIBUTE_NORMAL, "C:\\a\\c\\x.xls", "..\\c\\x.xls", TRUE},
      {"C:\\a\\b", FILE_ATTRIBUTE_DIRECTORY, "C:\\x\\y.xls", "..\\..\\x\\y.xls", TRUE},
      {"c:\\A\\B\\", FILE_ATTRIBUTE_DIRECTORY, "C:\\a\\b\\C.xls", ".\\C.xls", TRUE},
      {"C:\\d.dgn", FILE_ATTRIBUTE_NORMAL, "C:\\d.xls", ".\\d.xls", TRUE},
      {"\\\\srv\\sh\\a", FILE_ATTRIBUTE_DIRECTORY, "\\\\srv\\sh\\b\\f", "..\\b\\f", TRUE},
      {"C:\\a", FILE_ATTRIBUTE_DIRECTORY, "D:\\a\\f", "", FALSE},  // another drive
      {"\\\\srv\\one\\a", FILE_ATTRIBUTE_DIRECTORY, "\\\\srv\\two\\a", "", FALSE},
  };
  for (const auto& c : cases) {
    Buffer out;
    EXPECT_EQ(PathRelativePathTo(out.text, c.from, c.fromAttributes, c.to, FILE_ATTRIBUTE_NORMAL), c.result)
        << c.from << " -> " << c.to;
    EXPECT_STREQ(out.text, c.expected) << c.from << " -> " << c.to;
  }
}

TEST(SplitPath, GivesTheFourParts) {
  struct Case { const char* in; const char* drive; const char* dir; const char* name; const char* extension; };
  const Case cases[] = {
      {"C:\\dir\\sub\\name.ext", "C:", "\\dir\\sub\\", "name", ".ext"},
      {"name", "", "", "name", ""},
      {"dir/x.tar.gz", "", "dir/", "x.tar", ".gz"},
      {"C:\\dir\\", "C:", "\\dir\\", "", ""},
  };
  for (const auto& c : cases) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], extension[_MAX_EXT];
    // A forward slash also separates folders, and only the last dot starts the extension.
    _splitpath(c.in, drive, dir, name, extension);
    EXPECT_STREQ(drive, c.drive) << c.in;
    EXPECT_STREQ(dir, c.dir) << c.in;
    EXPECT_STREQ(name, c.name) << c.in;
    EXPECT_STREQ(extension, c.extension) << c.in;
  }
  char name[_MAX_FNAME];
  // Null outputs are skipped, so only the wanted part is filled.
  _splitpath("C:\\a\\b.c", nullptr, nullptr, name, nullptr);
  EXPECT_STREQ(name, "b");
}

TEST(PathIsRelative, DriveOrBackslashMakesAbsolute) {
  // Only a leading drive or backslash makes a path absolute; dot forms stay relative.
  EXPECT_TRUE(PathIsRelative("a\\b"));
  EXPECT_TRUE(PathIsRelative("..\\b"));
  EXPECT_FALSE(PathIsRelative("C:\\a"));
  EXPECT_FALSE(PathIsRelative("\\a"));
  EXPECT_FALSE(PathIsRelative("\\\\srv\\sh"));
}

}  // namespace
