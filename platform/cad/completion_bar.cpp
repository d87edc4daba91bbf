/*
 * Keeps each open completion bar as an MSDialog owned by a map keyed by its own address, so the
 * handle handed out is the map key. Opening, closing and any update that changes something each
 * append an OutputRecord with the bar's text and percentage to the transcript. A machine reset
 * drops all bars without recording a close.
 */
#include "platform/cad/completion_bar.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/cad/transcript.h"
#include "platform/core/machine.h"

// The handle's type; the stand-in keeps the bar's state in it.
struct MSDialog {
  plat::cad::CompletionBarState state;
};

namespace {

std::map<MSDialogP, std::unique_ptr<MSDialog>>& Bars() {
  static std::map<MSDialogP, std::unique_ptr<MSDialog>> bars;
  return bars;
}

const int completionBarRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { Bars().clear(); });
  return 0;
}();

// An unknown handle, null or already closed, gives null, so callers can ignore a stale handle
// instead of dereferencing it.
MSDialog* Find(MSDialogP bar) {
  auto it = Bars().find(bar);
  return it == Bars().end() ? nullptr : it->second.get();
}

void Record(plat::cad::OutputKind kind, const plat::cad::CompletionBarState& state) {
  plat::cad::OutputRecord record;
  record.kind = kind;
  record.text = state.text;
  record.number = state.percent;
  plat::cad::AppendTranscript(std::move(record));
}

}  // namespace

MSDialogP mdlDialog_openCompletionBar(const char* text) {
  auto bar = std::make_unique<MSDialog>();
  bar->state.text = text ? text : "";
  // The address is taken before the move; moving the unique_ptr into the map keeps the object, so
  // the handle stays valid.
  MSDialogP handle = bar.get();
  Record(plat::cad::OutputKind::BarOpen, bar->state);
  Bars().emplace(handle, std::move(bar));
  return handle;
}

// An update that changes neither the text nor the percentage redraws nothing,
// so it is not recorded (writers move their bar once per cell).
void mdlDialog_updateCompletionBar(MSDialogP bar, const char* text, int percent) {
  MSDialog* open = Find(bar);
  if (open == nullptr) return;
  plat::cad::CompletionBarState& state = open->state;
  // Clamping comes before the comparison, so updates of 150 and then 120 both become 100 and the
  // second is skipped.
  const int clamped = std::clamp(percent, 0, 100);
  // A null text counts as unchanged, so only the percentage is compared.
  if (clamped == state.percent && (!text || state.text == text)) return;
  if (text) state.text = text;
  state.percent = clamped;
  Record(plat::cad::OutputKind::BarUpdate, state);
}

void mdlDialog_closeCompletionBar(MSDialogP bar) {
  MSDialog* open = Find(bar);
  if (open == nullptr) return;
  // The close is recorded before erasing, because erasing frees the state that holds the text and
  // percentage.
  Record(plat::cad::OutputKind::BarClose, open->state);
  Bars().erase(bar);
}

namespace plat::cad {

int OpenCompletionBarCount() { return static_cast<int>(Bars().size()); }

bool GetCompletionBar(MSDialogP bar, CompletionBarState& state) {
  const MSDialog* open = Find(bar);
  if (open == nullptr) return false;
  // The state is copied out, so later updates do not change the caller's copy.
  state = open->state;
  return true;
}

}  // namespace plat::cad
