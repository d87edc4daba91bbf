#include "platform/win/messages.h"

#include <cstring>
#include <deque>
#include <vector>

#include "platform/cad/undo_groups.h"
#include "platform/core/errors.h"
#include "platform/core/machine.h"
#include "platform/win/last_error.h"
#include "platform/win/time.h"
#include "platform/win/timers.h"
#include "platform/win/window_table.h"

namespace plat {
namespace {

struct PostedMessage {
  MSG msg;
  ProcessId sender;
};

struct MessageState {
  std::deque<PostedMessage> queue;
  // Sending process of each dispatch in progress, innermost last, and whether
  // the message was posted rather than sent.
  struct Frame {
    ProcessId sender;
    bool posted;
  };
  std::vector<Frame> senders;
  bool delivering = false;  // the next dispatch delivers a posted message
  ProcessId dispatchSender = 0;
  std::uint64_t pumpRound = 0;  // counts PumpMessages calls, for the timers
};

MessageState& Messaging() {
  static MessageState state;
  return state;
}

const bool kMessagesRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { Messaging() = MessageState{}; });
  return true;
}();

// Keeps the window's record alive and the current and sending processes
// switched for the length of one dispatch, also when the handler throws.
class DispatchFrame {
 public:
  DispatchFrame(WindowRecord& window, ProcessId sender)
      : window_(window), scope_(window.process) {
    ++window_.dispatchDepth;
    Messaging().senders.push_back({sender, Messaging().delivering});
    Messaging().delivering = false;
  }
  ~DispatchFrame() {
    Messaging().senders.pop_back();
    EndDispatch(window_);
  }
  DispatchFrame(const DispatchFrame&) = delete;
  DispatchFrame& operator=(const DispatchFrame&) = delete;

 private:
  WindowRecord& window_;
  ProcessScope scope_;
};

// Where the receiver of a WM_COPYDATA finds its copy: one buffer per nesting
// level (a handler may send WM_COPYDATA on), kept for the next message, so
// the add-in's record per cell costs a copy but no allocation. Under the
// address checker each copy is a fresh block again, so a receiver that keeps
// the pointer past the call is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepCopyBuffers = false;
#else
constexpr bool kKeepCopyBuffers = true;
#endif

class CopyBuffer {
 public:
  CopyBuffer() {
    if (Levels().size() <= depth_) Levels().emplace_back();
    ++depth_;
  }
  ~CopyBuffer() {
    --depth_;
    if (!kKeepCopyBuffers) std::vector<unsigned char>().swap(Levels()[depth_]);
  }
  CopyBuffer(const CopyBuffer&) = delete;
  CopyBuffer& operator=(const CopyBuffer&) = delete;

  // The sender's bytes (zeros when it gave none); null for no bytes.
  void* Fill(const void* from, DWORD size) {
    if (size == 0) return nullptr;
    std::vector<unsigned char>& bytes = Levels()[depth_ - 1];
    if (bytes.size() < size) bytes.resize(size);
    if (from)
      std::memcpy(bytes.data(), from, size);
    else
      std::memset(bytes.data(), 0, size);
    return bytes.data();
  }

 private:
  // Not reset with the machine: a copy may be in use while a handler resets it.
  static std::vector<std::vector<unsigned char>>& Levels() {
    static std::vector<std::vector<unsigned char>> levels;
    return levels;
  }
  static inline std::size_t depth_ = 0;
};

// The receiver of a WM_COPYDATA gets its own copy, as it would in another
// address space, valid until the call returns.
LRESULT SendCopyData(WindowRecord& window, WPARAM wParam, const COPYDATASTRUCT* data,
                     ProcessId sender) {
  if (!data) return DispatchToWindow(window, WM_COPYDATA, wParam, 0, sender);
  CopyBuffer buffer;
  COPYDATASTRUCT copy{data->dwData, data->cbData, buffer.Fill(data->lpData, data->cbData)};
  return DispatchToWindow(window, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&copy), sender);
}

bool InFilter(const MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (hwnd && msg.hwnd != hwnd) return false;
  if (filterMin == 0 && filterMax == 0) return true;
  return msg.message >= filterMin && msg.message <= filterMax;
}

LRESULT Deliver(const PostedMessage& posted) {
  WindowRecord* window = LiveWindow(posted.msg.hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  Messaging().delivering = true;
  // What the CAD host does for a posted message is undone as one step.
  cad::OpenUndoGroup();
  return DispatchToWindow(*window, posted.msg.message, posted.msg.wParam, posted.msg.lParam,
                          posted.sender);
}

bool TakePosted(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  auto& queue = Messaging().queue;
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!InFilter(it->msg, hwnd, filterMin, filterMax)) continue;
    if (msg) *msg = it->msg;
    Messaging().dispatchSender = it->sender;
    if (removeFlags & PM_REMOVE) queue.erase(it);
    return true;
  }
  return false;
}

}  // namespace

LRESULT DispatchToWindow(WindowRecord& window, UINT msg, WPARAM wParam, LPARAM lParam,
                         ProcessId sender) {
  DispatchFrame frame(window, sender);
  // The frame keeps the record alive, this copy the procedure.
  const std::shared_ptr<WindowProcedure> proc = window.proc;
  return proc && *proc ? (*proc)(window.hwnd, msg, wParam, lParam) : DefWindowProc(window.hwnd, msg, wParam, lParam);
}

void DiscardPostedMessages(HWND hwnd) {
  auto& queue = Messaging().queue;
  std::erase_if(queue, [hwnd](const PostedMessage& posted) { return posted.msg.hwnd == hwnd; });
}

// Posted messages first; a due timer only when none waits, as on the desktop.
int PumpMessages() {
  int delivered = 0;
  MSG msg;
  const std::uint64_t round = ++Messaging().pumpRound;
  for (;;) {
    if (!TakePosted(&msg, nullptr, 0, 0, PM_REMOVE) && !TakeDueTimer(nullptr, &msg, true, round)) break;
    DispatchMessage(&msg);
    ++delivered;
  }
  return delivered;
}

int PendingMessageCount() { return static_cast<int>(Messaging().queue.size()); }

ProcessId MessageSenderProcess() {
  const auto& senders = Messaging().senders;
  return senders.empty() ? 0 : senders.back().sender;
}

}  // namespace plat

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  plat::WindowRecord* window = plat::LiveWindow(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  plat::ProcessId sender = plat::CurrentProcess();
  if (msg == WM_COPYDATA)
    return plat::SendCopyData(*window, wParam, reinterpret_cast<const COPYDATASTRUCT*>(lParam), sender);
  return plat::DispatchToWindow(*window, msg, wParam, lParam, sender);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  if (!plat::LiveWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  plat::Messaging().queue.push_back({MSG{hwnd, msg, wParam, lParam}, plat::CurrentProcess()});
  return TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (plat::TakePosted(msg, hwnd, filterMin, filterMax, removeFlags)) return TRUE;
  const MSG timer{hwnd, WM_TIMER, 0, 0};
  if (!plat::InFilter(timer, hwnd, filterMin, filterMax)) return FALSE;
  if (!plat::TakeDueTimer(hwnd, msg, (removeFlags & PM_REMOVE) != 0, 0)) return FALSE;
  plat::Messaging().dispatchSender = 0;
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // A timer with a callback calls it instead of the window's procedure.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam,
                                             static_cast<DWORD>(GetTickCount64()));
    return 0;
  }
  // The sender of a posted message is the process that posted it, remembered
  // when the message was taken from the queue.
  plat::ProcessId sender = plat::Messaging().dispatchSender;
  if (sender == 0) sender = plat::CurrentProcess();
  plat::Messaging().dispatchSender = 0;
  return plat::Deliver({*msg, sender});
}

BOOL InSendMessage() {
  const auto& senders = plat::Messaging().senders;
  if (senders.empty() || senders.back().posted) return FALSE;
  return senders.back().sender != plat::CurrentProcess() ? TRUE : FALSE;
}
