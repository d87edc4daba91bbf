#pragma once
// Helpers shared by the layout passes of CGridora.
#include <string>
#include <vector>

#include "platform/cad/completion_bar.h"

class CGridora;
class CGrdCell;
class GridoraSetup;

namespace gridora::layout {

// The options a pass reads: the current setup (the table's own one during
// output), else the table's own one.
GridoraSetup& PassSetup(CGridora& table);

// Not merged as the width and height passes see it: the merge address equals
// the own address, or holds no ":" after its first character.
bool IsUnmergedForSizes(const CGrdCell& cell);

// Records the crash and the error trace point of a pass.
void RecordTracePoint(const char* function, int line);

// The items of a ";" list; empty items between separators are skipped.
std::vector<std::string> SplitListText(const std::string& text);

// Progress of a long pass on a completion bar (none when null). The bar is
// called only when the percentage changes: a pass over a large table would
// otherwise send it hundreds of thousands of equal updates.
class BarProgress {
 public:
  BarProgress(MSDialogP bar, const char* text) : bar_(bar), text_(text) {}
  void Show(long long percent);

 private:
  MSDialogP bar_;
  const char* text_;
  long long shown_ = -1;
};

}  // namespace gridora::layout
