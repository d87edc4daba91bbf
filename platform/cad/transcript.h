#pragma once
// What the CAD host showed the user, in order: texts of its message fields,
// message centre entries, completion bars, message and advisory boxes, view
// redraws. Tests and the host read it to see what a person would have seen.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/export.h"

namespace plat::cad {

enum class OutputKind {
  Message,        // message field (field 0)
  Error,          // error field
  Prompt,         // prompt field
  Status,         // status field
  Command,        // command field
  Keyin,          // key-in field
  MessageCenter,  // message centre: text = brief, detail = detailed, number = priority
  BarOpen,        // completion bar opened: text, number = percent (0)
  BarUpdate,      // completion bar updated: text (may be empty), number = percent
  BarClose,       // completion bar closed
  MessageBox,     // text = message, number = icon, answer = button pressed
  AdvisoryBox,    // text = first text, detail = second text, number = icon, answer
  ViewUpdate,     // number = view redrawn
};

struct OutputRecord {
  OutputKind kind = OutputKind::Message;
  std::string text;
  std::string detail;
  int number = 0;
  int answer = 0;
  bool alert = false;  // message centre: an alert box was opened too
  int dialogId = 0;    // boxes: the dialog identifier the caller gave
};

PLATFORM_API const std::vector<OutputRecord>& Transcript();
PLATFORM_API void ClearTranscript();
// The texts of the given kind, in order (convenience for tests).
PLATFORM_API std::vector<std::string> TranscriptTexts(OutputKind kind);

// Called with each record once it is appended, so a driver can show it live
// (the host draws completion bars as they move). One listener at a time; an
// empty function removes it, and so does a machine reset.
using TranscriptListener = std::function<void(const OutputRecord&)>;
PLATFORM_API void SetTranscriptListener(TranscriptListener listener);

// Appends a record (the CAD stand-in's own parts).
void AppendTranscript(OutputRecord record);

}  // namespace plat::cad
