#pragma once
// The CAD host's completion bar: a small progress window with a text and a
// percentage. Each change is recorded in the transcript.
#include <string>

#include "platform/cad/mdl_types.h"

struct MSDialog;  // a dialog of the host; only its address is used
using MSDialogP = MSDialog*;

// Opens a bar at 0 % with the text; never null.
PLATFORM_API MSDialogP mdlDialog_openCompletionBar(const char* text);
// Sets the percentage (clamped to 0..100) and, when the text is not null, the
// text. A null or closed bar is ignored (callers pass 0 for "no bar"), and so
// is an update that changes nothing.
PLATFORM_API void mdlDialog_updateCompletionBar(MSDialogP bar, const char* text, int percent);
// Closes the bar; a null or already closed bar is ignored.
PLATFORM_API void mdlDialog_closeCompletionBar(MSDialogP bar);

namespace plat::cad {
struct CompletionBarState {
  std::string text;
  int percent = 0;
};
// Number of bars open now.
PLATFORM_API int OpenCompletionBarCount();
// The state of an open bar; false for a null or closed one.
PLATFORM_API bool GetCompletionBar(MSDialogP bar, CompletionBarState& state);
}  // namespace plat::cad
