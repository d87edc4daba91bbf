// gridora-host update: the user updates every linked table of a drawing, or
// only those whose workbook changed (select all, update selected).
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "host/commands.h"
#include "host/drawing.h"
#include "host/drawing_lock.h"
#include "host/host_error.h"
#include "host/host_machine.h"
#include "host/host_session.h"
#include "host/linked_tables.h"
#include "host/shown_failures.h"
#include "host/store_login.h"
#include "platform/cad/selection.h"
#include "platform/cad/transcript.h"

namespace gridora::host {
namespace {

// The text that says a table was skipped as unchanged.
constexpr std::string_view kUpToDate = "This Gridora object is up to date.";

// An update asks nothing: every box it shows is a failure.
bool IsFailure(const plat::cad::OutputRecord& record) {
  using plat::cad::OutputKind;
  return record.kind == OutputKind::MessageBox || record.kind == OutputKind::AdvisoryBox || ReportsFailure(record);
}

bool SamePositions(const std::vector<LinkedTable>& a, const std::vector<LinkedTable>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const LinkedTable& x, const LinkedTable& y) { return x.filePos == y.filePos; });
}

}  // namespace

int RunUpdate(const HostArgs& args) {
  HostSession session(args.machineDir);
  session.User().AnswerDialogsWithEnter();  // no script tells of them
  const DrawingLock lock(args.target);  // from reading the drawing to saving it
  OpenDrawing(args.target);
  session.StartDesktop();
  const std::vector<LinkedTable> before = ReadLinkedTables();
  // Store documents are copied out as the user who logs in would.
  if (const std::optional<StoreLogin> login = StoreLoginFor(before, args.storeUser))
    session.User().AnswerLoginsAs(login->user, login->password);
  const std::size_t mark = plat::cad::Transcript().size();
  if (args.changedOnly) {
    mdlSelect_allElements();
    session.Keyins().Send("GRIDORA UPDATE SELECTED");
  } else {
    session.Keyins().Send("GRIDORA UPDATE ALL");
  }
  Pump();

  int failures = 0;
  const auto& transcript = plat::cad::Transcript();
  for (std::size_t i = mark; i < transcript.size(); ++i) {
    if (IsFailure(transcript[i])) {
      ++failures;
      std::fprintf(stderr, "gridora-host: %s: %s\n", args.target.c_str(), ShownText(transcript[i]).c_str());
    } else if (transcript[i].text.starts_with(kUpToDate)) {
      std::printf("skipped: %s\n", ShownText(transcript[i]).c_str());
    }
  }
  const std::vector<LinkedTable> after = ReadLinkedTables();
  if (!SamePositions(before, after)) SaveDrawingAs(args.target);
  for (const LinkedTable& table : after)
    if (std::none_of(before.begin(), before.end(), [&](const LinkedTable& old) { return old.filePos == table.filePos; }))
      std::printf("updated %s\n", DescribeTable(table).c_str());
  return failures == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace gridora::host
