/*
 * Hands out format enumerators and frees storage media. FormatEnumerator owns its copy of the
 * description list plus a cursor index `next_`. Next, Skip and Reset move the cursor, and Clone
 * copies both list and cursor into an enumerator that moves on its own. ReleaseStgMedium chooses
 * one release path: pUnkForRelease first, then the medium's kind.
 */
#include "platform/com/data_object.h"

#include <algorithm>

namespace {

class FormatEnumerator final : public plat::RefCounted<IEnumFORMATETC> {
 public:
  FormatEnumerator(std::vector<FORMATETC> formats, std::size_t next)
      : formats_(std::move(formats)), next_(next) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IEnumFORMATETC) return E_NOINTERFACE;
    *object = static_cast<IEnumFORMATETC*>(this);
    AddRef();
    return S_OK;
  }

  HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) override {
    // `fetched` may be null only when asking for at most one description.
    if (!formats || (count > 1 && !fetched)) return E_POINTER;
    // `next_` never passes the list size, so `left` cannot go negative. E.g. 5 formats, `next_` 3
    // and `count` 4 copy 2, set `*fetched` to 2 and answer S_FALSE.
    const std::size_t left = formats_.size() - next_;
    const auto copied = static_cast<ULONG>(std::min<std::size_t>(left, count));
    std::copy_n(formats_.begin() + static_cast<std::ptrdiff_t>(next_), copied, formats);
    next_ += copied;
    if (fetched) *fetched = copied;
    return copied == count ? S_OK : S_FALSE;
  }

  HRESULT Skip(ULONG count) override {
    const std::size_t left = formats_.size() - next_;
    next_ += std::min<std::size_t>(left, count);
    return count <= left ? S_OK : S_FALSE;
  }

  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }

  HRESULT Clone(IEnumFORMATETC** copy) override {
    if (!copy) return E_POINTER;
    *copy = new FormatEnumerator(formats_, next_);
    return S_OK;
  }

 private:
  std::vector<FORMATETC> formats_;
  std::size_t next_;
};

}  // namespace

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  if (medium->pUnkForRelease) {
    medium->pUnkForRelease->Release();
  } else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) {
    GlobalFree(medium->hGlobal);
  } else if (medium->tymed == TYMED_ISTREAM && medium->pstm) {
    medium->pstm->Release();
  }
  // With the kind reset and pUnkForRelease null, a second call on the same medium does nothing.
  medium->tymed = TYMED_NULL;
  // Clears the union slot shared by hGlobal, hHandle and pstm.
  medium->hGlobal = nullptr;
  medium->pUnkForRelease = nullptr;
}

namespace plat {

IEnumFORMATETC* NewFormatEnumerator(std::vector<FORMATETC> formats) {
  return new FormatEnumerator(std::move(formats), 0);
}

}  // namespace plat
