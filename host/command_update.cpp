// gridora-host update: the user updates every linked table of a drawing, or
// only those whose workbook changed (select all, update selected).
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "host/commands.h"
#include "host/drawing.h"
#include "host/host_error.h"
#include "host/host_machine.h"
#include "host/host_session.h"
#include "host/linked_tables.h"
#include "platform/cad/selection.h"
#include "platform/cad/transcript.h"

namespace gridora::host {
namespace {

// Message-field texts of the update commands that say a table failed.
constexpr std::string_view kFailurePrefixes[] = {"Unable to update", "Cannot ", "Failed"};
// The text that says a table was skipped as unchanged.
constexpr std::string_view kUpToDate = "This Gridora object is up to date.";

bool IsFailure(const plat::cad::OutputRecord& record) {
  using plat::cad::OutputKind;
  if (record.kind == OutputKind::Error || record.kind == OutputKind::MessageBox ||
      record.kind == OutputKind::AdvisoryBox)
    return true;
  if (record.kind != OutputKind::Message) return false;
  return std::any_of(std::begin(kFailurePrefixes), std::end(kFailurePrefixes),
                     [&](std::string_view prefix) { return record.text.starts_with(prefix); });
}

std::string Shown(const plat::cad::OutputRecord& record) {
  std::string text = record.detail.empty() ? record.text : record.text + ": " + record.detail;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool SamePositions(const std::vector<LinkedTable>& a, const std::vector<LinkedTable>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const LinkedTable& x, const LinkedTable& y) { return x.filePos == y.filePos; });
}

}  // namespace

int RunUpdate(const HostArgs& args) {
  HostSession session(args.machineDir);
  session.User().AnswerDialogsWithEnter();  // no script tells of them
  OpenDrawing(args.target);
  session.StartDesktop();
  const std::vector<LinkedTable> before = ReadLinkedTables();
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
      std::fprintf(stderr, "gridora-host: %s: %s\n", args.target.c_str(), Shown(transcript[i]).c_str());
    } else if (transcript[i].text.starts_with(kUpToDate)) {
      std::printf("skipped: %s\n", Shown(transcript[i]).c_str());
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
