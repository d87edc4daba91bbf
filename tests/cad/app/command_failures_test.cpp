// The create and edit operations' catch-alls: a crash is reported under the
// name of the operation it reached, any other exception shows that
// operation's text, and a failure inside an operation's own handler reaches
// the operation that called it, whose result then says how it ended.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cad/app/acad_func.h"
#include "cad/app/crash_handler.h"
#include "cad/model/options/func_state.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/transcript.h"
#include "platform/win/seh.h"
#include "tests/support/session_fixture.h"

namespace {

using plat::cad::OutputKind;

// An exception that is neither a crash nor a standard one.
struct NotStandard {};

enum class Failure { kCrash, kOther };

class CommandFailureTest : public gridora::testing::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    RegisterAddinClass();
    previous_ = _set_se_translator(nullptr);
    InstallSeTranslator();
  }
  void TearDown() override {
    plat::cad::SetTranscriptListener({});
    _set_se_translator(previous_);
    SessionTest::TearDown();
  }
  // The next `count` things the host shows fail as `how`: the first inside the
  // operation's body, the next inside the handler that reports it.
  void FailShowing(int count, Failure how) {
    failuresLeft_ = count;
    plat::cad::SetTranscriptListener([this, how](const plat::cad::OutputRecord&) {
      if (failuresLeft_ == 0) return;
      --failuresLeft_;
      if (how == Failure::kOther) throw NotStandard{};
      const ULONG_PTR arguments[] = {0, 0};  // a read of address 0
      RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 2, arguments);
    });
  }
  // A linked table whose workbook is missing, made the current element as a
  // locate makes it: the edit shows a box about it.
  static void LocateTableWithMissingWorkbook() {
    MSElement header;
    ASSERT_EQ(mdlCell_create(&header, u"Cell_Gridora", nullptr, FALSE), SUCCESS);
    xlslinkinfo link;
    link.workbookPath = "C:\\books\\none.xlsx";
    link.sheet = "Sheet1";
    ASSERT_EQ(CZQUtiMStation::SaveXlsInfoToLinkage(&header, &link, false), 1);
    ASSERT_NE(mdlElement_add(&header), 0u);
  }

 private:
  _se_translator_function previous_ = nullptr;
  int failuresLeft_ = 0;
};

constexpr int kNoResult = -1;

int RunCreateStart() { return CAcadFunc::CreateGridora_Start(); }
int RunCreateCallBack() {
  CAcadFunc::CreateGridora_CallBack();
  return kNoResult;
}
int RunEditAccept() {
  const DPoint3d point{};
  CAcadFunc::EditGridora_Accept(&point, 1);
  return kNoResult;
}
int RunEditCallBack() {
  CAcadFunc::EditGridora_CallBack();
  return kNoResult;
}

TEST_F(CommandFailureTest, EachOperationReportsUnderItsOwnNameAndText) {
  struct Case {
    const char* operation;
    std::function<int()> run;
    bool edit;       // needs a located table
    int failures;    // 2: the called operation's own handler fails as well
    Failure how;
    std::string shown;  // the crash report's operation, or the other box's text
    int result;
  };
  const Case cases[] = {
      {"CAcadFunc::CreateGridora_CallBack", RunCreateCallBack, false, 1, Failure::kCrash,
       "CAcadFunc::CreateGridora_CallBack", kNoResult},
      {"CAcadFunc::CreateGridora_CallBack", RunCreateCallBack, false, 1, Failure::kOther,
       "Error raised in CreateGridora_CallBack", kNoResult},
      {"CAcadFunc::CreateGridora_Start", RunCreateStart, false, 2, Failure::kCrash, "CAcadFunc::CreateGridora_Start",
       1},
      {"CAcadFunc::CreateGridora_Start", RunCreateStart, false, 2, Failure::kOther,
       "Error raise in CreateGridora_Start", 0},
      {"CAcadFunc::EditGridora_CallBack", RunEditCallBack, true, 1, Failure::kCrash,
       "CAcadFunc::EditGridora_CallBack", kNoResult},
      {"CAcadFunc::EditGridora_CallBack", RunEditCallBack, true, 1, Failure::kOther,
       "Unknown error raise in Gridora_Edit_CallBack", kNoResult},
      {"CAcadFunc::EditGridora_Accept", RunEditAccept, true, 2, Failure::kCrash, "CAcadFunc::EditGridora_Accept",
       kNoResult},
      {"CAcadFunc::EditGridora_Accept", RunEditAccept, true, 2, Failure::kOther, "Error raise in Gridora_Edit_Accept",
       kNoResult},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + (c.how == Failure::kCrash ? ", crash" : ", other"));
    FuncState = kFuncStateCreate;
    if (c.edit) LocateTableWithMissingWorkbook();
    plat::cad::ClearTranscript();
    FailShowing(c.failures, c.how);

    EXPECT_EQ(c.run(), c.result);

    plat::cad::SetTranscriptListener({});
    const auto& transcript = plat::cad::Transcript();
    ASSERT_EQ(transcript.size(), static_cast<std::size_t>(c.failures) + 1);
    const plat::cad::OutputRecord& box = transcript.back();
    if (c.how == Failure::kCrash) {
      EXPECT_EQ(box.kind, OutputKind::AdvisoryBox);
      EXPECT_EQ(box.text, "Please send this error to support@gridora.example.");
      const std::string first = "Catched the Exception in " + c.shown + ": C0000005.\n";
      EXPECT_EQ(box.detail.substr(0, first.size()), first);
    } else {
      EXPECT_EQ(box.kind, OutputKind::MessageBox);
      EXPECT_EQ(box.text, c.shown);
    }
    EXPECT_EQ(box.number, 1);  // the icon
    ReleaseEnvironment();
  }
}

}  // namespace
