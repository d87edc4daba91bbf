/*
 * Provides an IStream over a global memory block, working on the byte vector plat::GlobalBlock
 * keeps for the handle. Reads, writes, size queries and seeks from the end look the vector up
 * again through Bytes(), so growth or changes made through the handle show at once. A block freed
 * under the stream falls back to an internal vector that starts empty. The position belongs to
 * each stream object. The block is freed on the last release only when the stream was made to own
 * it.
 */
#include "platform/com/stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

class MemoryStream final : public plat::RefCounted<IStream> {
 public:
  MemoryStream(HGLOBAL block, bool owns) : block_(block), owns_(owns) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IStream) return E_NOINTERFACE;
    *object = static_cast<IStream*>(this);
    AddRef();
    return S_OK;
  }

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    if (!buffer) return STG_E_INVALIDPOINTER;
    const std::vector<BYTE>& bytes = Bytes();
    const std::size_t left = position_ < bytes.size() ? bytes.size() - position_ : 0;
    // Copies what remains past the position. With 10 bytes, position 8 and size 4, it copies 2 and
    // returns S_FALSE.
    const auto count = static_cast<ULONG>(std::min<std::size_t>(left, size));
    if (count > 0) std::memcpy(buffer, bytes.data() + position_, count);
    position_ += count;
    if (read) *read = count;
    return count == size ? S_OK : S_FALSE;
  }

  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (!buffer) return STG_E_INVALIDPOINTER;
    std::vector<BYTE>& bytes = Bytes();
    // Writing past the end grows the vector, zero-filling any gap left by seeking beyond it.
    if (position_ + size > bytes.size()) bytes.resize(position_ + size);
    if (size > 0) std::memcpy(bytes.data() + position_, buffer, size);
    position_ += size;
    if (written) *written = size;
    return S_OK;
  }

  HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* position) override {
    LONGLONG base = 0;
    if (origin == STREAM_SEEK_CUR) base = static_cast<LONGLONG>(position_);
    else if (origin == STREAM_SEEK_END) base = static_cast<LONGLONG>(Bytes().size());
    else if (origin != STREAM_SEEK_SET) return STG_E_INVALIDFUNCTION;
    // A negative target is refused, but a target beyond the end is allowed.
    if (base + move < 0) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<std::size_t>(base + move);
    if (position) *position = position_;
    return S_OK;
  }

  HRESULT Size(ULONGLONG* size) override {
    if (!size) return STG_E_INVALIDPOINTER;
    *size = Bytes().size();
    return S_OK;
  }

 private:
  ~MemoryStream() override {
    if (owns_) GlobalFree(block_);
  }

  std::vector<BYTE>& Bytes() {
    std::vector<BYTE>* bytes = plat::GlobalBlock(block_);
    return bytes ? *bytes : detached_;  // the block was freed under the stream
  }

  HGLOBAL block_;
  bool owns_;
  std::size_t position_ = 0;
  std::vector<BYTE> detached_;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  // A null block gets a new zero-length moveable block, owned by the stream only when
  // deleteOnRelease asks for it.
  if (!block) block = GlobalAlloc(GMEM_MOVEABLE, 0);
  else if (!plat::GlobalBlock(block)) return E_INVALIDARG;
  *stream = new MemoryStream(block, deleteOnRelease != FALSE);
  return S_OK;
}
