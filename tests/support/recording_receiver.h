#pragma once
// A stand-in receiver window in the CAD host's process, found by its caption:
// it records every message the add-in's sender window sends it, in order.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/transfer_protocol.h"
#include "common/transfer_records.h"
#include "platform/win/messages.h"
#include "platform/win/processes.h"
#include "platform/win/windows.h"

namespace gridora::testing {

// One message as the receiver saw it. For WM_COPYDATA, wParam is the sending
// window, `kind` the dwData and `bytes` the data; lParam is not kept.
struct Seen {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  ULONG_PTR kind = 0;
  std::size_t size = 0;
  bool operator==(const Seen&) const = default;
};

inline Seen Begin(WPARAM rows, LPARAM columns) { return {WM_TABLE_BEGIN, rows, columns}; }
inline Seen End(LPARAM flags) { return {WM_TABLE_END, 0, flags}; }
inline Seen Record(HWND sender, std::size_t size) {
  return {WM_COPYDATA, reinterpret_cast<WPARAM>(sender), 0, kCopyDataRecord, size};
}
inline Seen Text(HWND sender, ULONG_PTR kind, std::size_t size) {
  return {WM_COPYDATA, reinterpret_cast<WPARAM>(sender), 0, kind, size};
}

// A stand-in receiver window in the CAD host's process, found by its caption.
class RecordingReceiver {
 public:
  explicit RecordingReceiver(plat::ProcessId process) : process_(process) {
    plat::ProcessScope scope(process);
    hwnd_ = plat::CreateProcWindow("#32770", kReceiverWindowCaption, nullptr,
                                   [this](HWND h, UINT m, WPARAM w, LPARAM l) { return Record(h, m, w, l); });
  }
  ~RecordingReceiver() {
    plat::ProcessScope scope(process_);
    DestroyWindow(hwnd_);
  }
  const std::vector<Seen>& Messages() const { return seen_; }
  const std::vector<std::vector<std::uint8_t>>& Data() const { return data_; }
  // The cell records received, decoded, in order.
  std::vector<CellTransferRecord> Cells() const {
    std::vector<CellTransferRecord> cells;
    for (const auto& bytes : data_)
      if (auto cell = DecodeCellRecord(bytes.data(), bytes.size())) cells.push_back(*cell);
    return cells;
  }
  // The shape records received, decoded, in order.
  std::vector<ShapeTransferRecord> Shapes() const {
    std::vector<ShapeTransferRecord> shapes;
    for (const auto& bytes : data_)
      if (auto shape = DecodeShapeRecord(bytes.data(), bytes.size())) shapes.push_back(*shape);
    return shapes;
  }
  // The texts received (WM_COPYDATA of kind 1 or 2), in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (std::size_t i = 0, d = 0; i < seen_.size(); ++i) {
      if (seen_[i].msg != WM_COPYDATA) continue;
      const auto& bytes = data_[d++];
      if (seen_[i].kind != kCopyDataRecord) texts.emplace_back(reinterpret_cast<const char*>(bytes.data()));
    }
    return texts;
  }
  // Called first for each message the receiver records.
  std::function<void(UINT)> onMessage;

  void Clear() {
    seen_.clear();
    data_.clear();
  }

 private:
  LRESULT Record(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (onMessage && (msg == WM_COPYDATA || msg >= WM_USER)) onMessage(msg);
    if (msg == WM_COPYDATA) {
      const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      const auto* bytes = static_cast<const std::uint8_t*>(copy->lpData);
      seen_.push_back({msg, wParam, 0, copy->dwData, copy->cbData});
      data_.emplace_back(bytes, bytes + copy->cbData);
      return TRUE;
    }
    if (msg >= WM_USER) seen_.push_back({msg, wParam, lParam});
    return DefWindowProc(h, msg, wParam, lParam);
  }

  plat::ProcessId process_;
  HWND hwnd_ = nullptr;
  std::vector<Seen> seen_;
  std::vector<std::vector<std::uint8_t>> data_;
};

}  // namespace gridora::testing
