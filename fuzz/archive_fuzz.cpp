// fuzz-links:
// Reads arbitrary bytes as an archive: each step reads one selector byte from
// the stream and then the item it names, until the stream ends. The only
// failure allowed is the archive's end-of-file exception; every item read must
// come back unchanged from a store and load.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_machine.h"
#include "platform/archive/archive.h"

namespace {

enum Item : BYTE { kLong, kDword, kByte, kWord, kDouble, kString, kCount, kItemKinds };

template <typename T>
void CheckRoundTrip(const T& value) {
  std::vector<BYTE> bytes;
  CArchive out(bytes, CArchive::store);
  out << value;
  CArchive in(bytes, CArchive::load);
  T back{};
  in >> back;
  if (std::memcmp(&back, &value, sizeof value) != 0 || in.BytesLeft() != 0) std::abort();
}

void CheckStringRoundTrip(const std::string& text) {
  std::vector<BYTE> bytes;
  CArchive out(bytes, CArchive::store);
  out << text;
  CArchive in(bytes, CArchive::load);
  std::string back;
  in >> back;
  if (back != text || in.BytesLeft() != 0) std::abort();
}

void CheckCountRoundTrip(std::size_t count) {
  std::vector<BYTE> bytes;
  CArchive out(bytes, CArchive::store);
  out.WriteCount(count);
  bytes.resize(bytes.size() + count);  // the elements the reader insists on
  CArchive in(bytes, CArchive::load);
  if (in.ReadCount() != count) std::abort();
}

template <typename T>
void ReadScalar(CArchive& ar) {
  T value{};
  ar >> value;
  CheckRoundTrip(value);
}

void ReadItem(CArchive& ar, BYTE selector) {
  switch (selector % kItemKinds) {
    case kLong: return ReadScalar<LONG>(ar);
    case kDword: return ReadScalar<DWORD>(ar);
    case kByte: return ReadScalar<BYTE>(ar);
    case kWord: return ReadScalar<WORD>(ar);
    case kDouble: return ReadScalar<double>(ar);
    case kString: {
      std::string text;
      ar >> text;
      return CheckStringRoundTrip(text);
    }
    default: {
      const std::size_t left = ar.BytesLeft();
      const std::size_t count = ar.ReadCount();
      if (count > left) std::abort();
      return CheckCountRoundTrip(count);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  CArchive ar(std::span<const BYTE>(data, size));
  try {
    while (ar.BytesLeft() > 0) {
      BYTE selector = 0;
      ar >> selector;
      ReadItem(ar, selector);
    }
  } catch (const CArchiveException& e) {
    if (e.m_cause != CArchiveException::endOfFile) std::abort();
  }
  return 0;
}
