/*
 * Tests that FormatMiniDump renders a text dump from a process id, optional exception information
 * and optional user streams, and that MiniDumpWriteDump writes that same text into an open file.
 * The format tests check the header lines in order: process, thread, exception code and address in
 * hex, each stream, then the start of the frame lines. The write tests use the machine fixture,
 * whose C: drive maps to a host folder that DumpText reads back. Each failing call must return
 * false, set a specific last error and leave the file empty.
 */
#include "platform/win/minidump.h"
#include "platform/win/processes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win/files.h"
#include "platform/win/last_error.h"
#include "tests/support/machine_fixture.h"

namespace {

TEST(MiniDumpFormatTest, ListsCodeThreadStreamsAndFrames) {
  EXCEPTION_RECORD record;
  record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
  record.ExceptionAddress = reinterpret_cast<void*>(0x1234);
  CONTEXT context;
  // A real context from the calling thread gives the formatter a stack to list, which is why only
  // a prefix of the output can be fixed.
  plat::CaptureContext(context);
  EXCEPTION_POINTERS pointers{&record, &context};
  // The ThreadId line must print 77; FALSE says the exception pointers live in the caller's own
  // memory.
  MINIDUMP_EXCEPTION_INFORMATION info{77, &pointers, FALSE};
  MINIDUMP_USER_STREAM_INFORMATION streams;
  // The stream text must appear unchanged after "Stream: ".
  streams.Streams.push_back({"CAcadFunc::CreateGridora_Accept, 1681"});
  const std::string dump = FormatMiniDump(42, &info, &streams);
  const std::string expectedStart =
      "GRIDORA MINIDUMP 1\nProcessId: 42\nThreadId: 77\nExceptionCode: C0000005\n"
      "ExceptionAddress: 1234\nStream: CAcadFunc::CreateGridora_Accept, 1681\nFrame: ";
  // The frame lines depend on the run-time call stack, so only the prefix is compared; the last
  // character shows that the final frame line also ends in a newline.
  EXPECT_EQ(dump.substr(0, expectedStart.size()), expectedStart);
  EXPECT_EQ(dump.back(), '\n');
}

TEST(MiniDumpFormatTest, WithoutExceptionInformationOnlyTheProcess) {
  // With no exception information and no streams, only the two header lines are written, each
  // ending in a newline.
  EXPECT_EQ(FormatMiniDump(42, nullptr, nullptr), "GRIDORA MINIDUMP 1\nProcessId: 42\n");
}

class MiniDumpWriteTest : public gridora::testing::MachineTest {
 protected:
  // The path goes through the simulated file API, so C:\crash.dmp lands in the fixture's drive C
  // folder that DumpText reads; CREATE_ALWAYS truncates any earlier dump.
  HANDLE CreateDump() {
    return CreateFile("C:\\crash.dmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  std::string DumpText() {
    // Read in binary so the newline bytes are compared exactly as written.
    std::ifstream in(DriveC() / "crash.dmp", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(MiniDumpWriteTest, WritesTheDumpOfTheCurrentProcess) {
  HANDLE file = CreateDump();
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                                nullptr, nullptr, nullptr));
  // Closed before DumpText so the file is read only after the writer has finished with it.
  CloseHandle(file);
  // A dump written with no exception, streams or callback must equal the formatted text for the
  // same process id.
  EXPECT_EQ(DumpText(), FormatMiniDump(GetCurrentProcessId(), nullptr, nullptr));
}

TEST_F(MiniDumpWriteTest, FailsWithTheDocumentedCodes) {
  HANDLE file = CreateDump();
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  struct Case {
    const char* name;
    HANDLE process;
    DWORD processId;
    HANDLE file;
    const void* callback;
    DWORD error;
  };
  // Only the address matters: any non-null callback is expected to be refused as not implemented.
  const int callbackMarker = 0;
  const Case cases[] = {
      {"bad file", GetCurrentProcess(), GetCurrentProcessId(), nullptr, nullptr,
       ERROR_INVALID_HANDLE},
      {"other process", GetCurrentProcess(), GetCurrentProcessId() + 1, file, nullptr,
       ERROR_INVALID_PARAMETER},
      {"callback", GetCurrentProcess(), GetCurrentProcessId(), file, &callbackMarker,
       ERROR_CALL_NOT_IMPLEMENTED},
  };
  for (const Case& c : cases) {
    // Seeding another value first proves that each failure sets its own error code.
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(MiniDumpWriteDump(c.process, c.processId, c.file, MiniDumpNormal, nullptr,
                                   nullptr, c.callback))
        << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  CloseHandle(file);
  // None of the failing calls may write anything, even the two that were given a valid file.
  EXPECT_EQ(DumpText(), "");
}

}  // namespace
