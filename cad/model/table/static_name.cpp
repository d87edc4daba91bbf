#include "cad/model/table/static_name.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// Texts are kept in blocks that never move, so a text is read without a lock
// while another is added; a number reaches a reader only after its text is
// stored.
constexpr std::size_t kBlockSize = 256;
constexpr std::size_t kBlockCount = 256;
constexpr std::size_t kMostNames = kBlockSize * kBlockCount;

const char* gFirstBlock[kBlockSize] = {"", ""};
const char** gBlocks[kBlockCount] = {gFirstBlock};
std::size_t gCount = 2;  // none and the empty text
std::mutex gMutex;

const char*& Slot(std::size_t number) { return gBlocks[number / kBlockSize][number % kBlockSize]; }

}  // namespace

std::uint16_t StaticName::Number(const char* text) {
  if (text == nullptr) return kNoneNumber;
  if (*text == '\0') return kEmptyNumber;
  const std::lock_guard<std::mutex> lock(gMutex);
  for (std::size_t number = kEmptyNumber + 1; number < gCount; ++number)
    if (Slot(number) == text) return static_cast<std::uint16_t>(number);
  for (std::size_t number = kEmptyNumber + 1; number < gCount; ++number)
    if (std::strcmp(Slot(number), text) == 0) return static_cast<std::uint16_t>(number);
  // Static texts are few: a program that makes this many names makes them
  // from storage that does not last, against the contract.
  if (gCount == kMostNames) std::abort();
  const std::size_t block = gCount / kBlockSize;
  if (gBlocks[block] == nullptr) gBlocks[block] = new const char*[kBlockSize]();
  Slot(gCount) = text;
  return static_cast<std::uint16_t>(gCount++);
}

const char* StaticName::Text(std::uint16_t number) { return Slot(number); }
