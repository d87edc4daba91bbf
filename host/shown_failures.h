#pragma once
// What the CAD host showed that says a command failed, and how a record
// reads as one line: `update` and `run` judge their outcome by it.
#include <string>

#include "platform/cad/transcript.h"

namespace gridora::host {

// Whether a text the user was shown says that something could not be done.
bool SaysFailure(const std::string& text);

// Whether the record reports a failure that ended a command: the error field,
// or a message, box or message-centre entry that says it could not do its
// work ("Unable to update. Cannot find ...", "Failed to login the data
// source: ...", "Cannot open ...", "Unknown error raise ...").
bool ReportsFailure(const plat::cad::OutputRecord& record);

// The record's text as shown (with its second text), without trailing
// line ends.
std::string ShownText(const plat::cad::OutputRecord& record);

}  // namespace gridora::host
