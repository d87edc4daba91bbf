/*
 * Tests the emulated structured exceptions. RaiseException builds an exception record and hands
 * it, with a context, to the translator installed with _set_se_translator for the calling thread.
 * The test translator throws a Translated value, which carries the code, a copy of the record and
 * the frame count out to a C++ catch block. SehTest installs the translator in SetUp and puts the
 * previous one back in TearDown, so no test leaves its translator behind. Other tests cover the
 * cap on arguments, translators kept per thread, the process ending when there is no translator,
 * and the current-process pseudo-handle.
 */
#include "platform/win/seh.h"
#include "platform/win/processes.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// What a translator saw, thrown back to the test as the C++ exception.
struct Translated {
  unsigned int code;
  // A copy of the record taken inside the translator, so the catch block reads its own value.
  EXCEPTION_RECORD record;
  DWORD frameCount;
};

void Translate(unsigned int code, EXCEPTION_POINTERS* pointers) {
  // Throwing is how control leaves RaiseException. The FAIL at 735 checks that the call never
  // returns on its own.
  throw Translated{code, *pointers->ExceptionRecord, pointers->ContextRecord->FrameCount};
}

class SehTest : public ::testing::Test {
 protected:
  // The translator in place before this test is kept, so TearDown can restore it.
  void SetUp() override { previous_ = _set_se_translator(&Translate); }
  void TearDown() override { _set_se_translator(previous_); }
  _se_translator_function previous_ = nullptr;
};

TEST_F(SehTest, SetTranslatorReturnsThePreviousOne) {
  EXPECT_EQ(_set_se_translator(nullptr), &Translate);
  // The null set just above is what is returned now, and Translate is in place again for TearDown.
  EXPECT_EQ(_set_se_translator(&Translate), nullptr);
}

TEST_F(SehTest, RaiseExceptionReachesTheTranslatorWithCodeAndArguments) {
  const ULONG_PTR arguments[] = {1, 0xDEAD};  // a write to address 0xDEAD
  try {
    RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 2, arguments);
    FAIL() << "RaiseException returned";
  } catch (const Translated& t) {
    EXPECT_EQ(t.code, EXCEPTION_ACCESS_VIOLATION);
    EXPECT_EQ(t.record.ExceptionCode, EXCEPTION_ACCESS_VIOLATION);
    EXPECT_EQ(t.record.ExceptionFlags, EXCEPTION_NONCONTINUABLE);
    EXPECT_EQ(t.record.NumberParameters, 2u);
    EXPECT_EQ(t.record.ExceptionInformation[0], 1u);
    EXPECT_EQ(t.record.ExceptionInformation[1], 0xDEADu);
    // The slot past the two given arguments reads 0.
    EXPECT_EQ(t.record.ExceptionInformation[2], 0u);
    EXPECT_NE(t.record.ExceptionAddress, nullptr);
    EXPECT_GT(t.frameCount, 0u);
  }
}

TEST_F(SehTest, ArgumentsBeyondTheMaximumAreDropped) {
  ULONG_PTR arguments[20];
  // Twenty arguments exceed EXCEPTION_MAXIMUM_PARAMETERS. Index 14, the last slot kept, holds 14 +
  // 1 = 15.
  for (ULONG_PTR i = 0; i < 20; ++i) arguments[i] = i + 1;
  try {
    RaiseException(EXCEPTION_INT_DIVIDE_BY_ZERO, 0, 20, arguments);
  } catch (const Translated& t) {
    EXPECT_EQ(t.record.NumberParameters, EXCEPTION_MAXIMUM_PARAMETERS);
    EXPECT_EQ(t.record.ExceptionInformation[14], 15u);
  }
  try {
    // A count of 3 with no array gives a record with no parameters.
    RaiseException(EXCEPTION_INT_DIVIDE_BY_ZERO, 0, 3, nullptr);  // no arguments given
  } catch (const Translated& t) {
    EXPECT_EQ(t.record.NumberParameters, 0u);
  }
}

TEST_F(SehTest, TheTranslatorBelongsToItsThread) {
  _se_translator_function seenInOtherThread = &Translate;
  // The new thread starts with no translator of its own, and clearing it there leaves this
  // thread's Translate in place, as 769 shows.
  std::thread([&] { seenInOtherThread = _set_se_translator(nullptr); }).join();
  EXPECT_EQ(seenInOtherThread, nullptr);
  EXPECT_EQ(_set_se_translator(&Translate), &Translate);
}

TEST(SehDeathTest, AnExceptionWithoutATranslatorEndsTheProcess) {
  EXPECT_DEATH(
      {
        _set_se_translator(nullptr);
        RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
      },
      "unhandled exception C0000005");
}

TEST(SehProcessTest, GetCurrentProcessIsThePseudoHandle) {
  // GetCurrentProcess returns the pseudo-handle -1, not a real handle.
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(GetCurrentProcess()), -1);
  EXPECT_NE(GetCurrentThreadId(), 0u);
}

}  // namespace
