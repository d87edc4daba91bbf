#include "cad/model/table/static_name.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

std::size_t gCount = 2;  // none and the empty text
std::mutex gMutex;
// The blocks after the first, freed with the library.
std::unique_ptr<const char*[]> gMoreBlocks[StaticName::kBlockCount];

}  // namespace

const char*& StaticName::Slot(std::size_t number) { return blocks_[number / kBlockSize][number % kBlockSize]; }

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
  if (gCount == kBlockSize * kBlockCount) std::abort();
  const std::size_t block = gCount / kBlockSize;
  if (blocks_[block] == nullptr) {
    gMoreBlocks[block] = std::make_unique<const char*[]>(kBlockSize);
    blocks_[block] = gMoreBlocks[block].get();
  }
  Slot(gCount) = text;
  return static_cast<std::uint16_t>(gCount++);
}
