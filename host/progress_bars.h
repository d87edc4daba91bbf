#pragma once
// What the host prints of what the CAD host shows: completion bars and boxes.
// On a terminal a bar is one line redrawn with its text and percentage; else
// a bar is a line when it opens and one when it closes (how far it came), so
// a log reads in order without a line for every percent.
#include <cstdio>
#include <string>

#include "platform/cad/transcript.h"

namespace gridora::host {

class ProgressBars {
 public:
  ProgressBars(std::FILE* out, bool terminal) : out_(out), terminal_(terminal) {}
  // Called with each transcript record as it is appended.
  void OnRecord(const plat::cad::OutputRecord& record);
  // Prints a line of its own (a box), ending a bar's line first.
  void Line(const std::string& text);

 private:
  void Show(int percent);

  std::FILE* out_;
  bool terminal_;
  std::string text_;     // the open bar's text (an update may leave it out)
  int percent_ = 0;      // the open bar's last state
  bool open_ = false;    // a bar is open
  bool drawn_ = false;   // a terminal line is open
};

// A box the user saw, as one printed line: "[box] text" or, for a box with a
// title, "[box] title: text"; the answer when it was not OK.
std::string BoxLine(const std::string& title, const std::string& text, const char* answer);

}  // namespace gridora::host
