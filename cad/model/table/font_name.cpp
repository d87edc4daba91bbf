#include "cad/model/table/font_name.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

#include "cad/model/table/grd_font.h"

namespace {

struct KeptNames {
  std::mutex mutex;
  // Nodes never move: a kept text's address lasts.
  std::unordered_set<std::string> texts;
  // The text kept last, found without the lock: a table's cells come one
  // after another, mostly in one font.
  std::atomic<const std::string*> last{nullptr};
};

// Freed with the library: a name is never read while statics are torn down.
KeptNames& Kept() {
  static KeptNames kept;
  return kept;
}

}  // namespace

FontName::FontName() {
  static const std::string* const fallback = Keep(kDefaultCellFontName);
  text_ = fallback;
}

const std::string* FontName::Keep(std::string_view text) {
  KeptNames& kept = Kept();
  const std::string* last = kept.last.load(std::memory_order_acquire);
  if (last != nullptr && *last == text) return last;
  const std::lock_guard<std::mutex> lock(kept.mutex);
  const std::string* found = &*kept.texts.emplace(text).first;
  kept.last.store(found, std::memory_order_release);
  return found;
}
