// Message dispatch: by target window, re-entrant sends, posted messages and the
// pump, WM_COPYDATA lifetime, destruction inside a handler, sender identity.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/win/last_error.h"
#include "platform/win/messages.h"
#include "platform/win/processes.h"
#include "platform/win/windows.h"
#include "tests/platform/win/last_error_marker.h"
#include "tests/support/machine_fixture.h"

namespace {

// Above WM_USER, so the default filter in Messages keeps them and drops system messages such as
// WM_CREATE.
constexpr UINT WM_PING = WM_USER + 101;
constexpr UINT WM_PONG = WM_USER + 102;
using gridora::testing::kMarker;

// Only the message number and wParam are kept. The defaulted == lets whole vectors be compared.
struct SeenMessage {
  UINT msg;
  WPARAM wParam;
  bool operator==(const SeenMessage&) const = default;
};

// A window that records every message it is given and answers by a callback.
class RecordingWindow {
 public:
  using Answer = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
  // The handler captures this, so the object must stay at its address while its window can get
  // messages. Messages sent during creation, such as WM_CREATE, are recorded too. answer_ is read
  // on every message, so SetAnswer takes effect from the next one. With no answer, DefWindowProc
  // replies.
  explicit RecordingWindow(const char* caption, Answer answer = nullptr)
      : answer_(std::move(answer)) {
    hwnd_ = plat::CreateProcWindow("Recorder", caption, nullptr,
                                   [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                                     seen_.push_back({m, w});
                                     return answer_ ? answer_(h, m, w, l) : DefWindowProc(h, m, w, l);
                                   });
  }
  HWND hwnd() const { return hwnd_; }
  // Keeps messages numbered from `from` up, in arrival order; All returns them unfiltered.
  std::vector<SeenMessage> Messages(UINT from = WM_USER) const {
    std::vector<SeenMessage> filtered;
    for (const SeenMessage& s : seen_)
      if (s.msg >= from) filtered.push_back(s);
    return filtered;
  }
  const std::vector<SeenMessage>& All() const { return seen_; }
  void SetAnswer(Answer answer) { answer_ = std::move(answer); }

 private:
  Answer answer_;
  std::vector<SeenMessage> seen_;
  HWND hwnd_ = nullptr;
};

class MessagesTest : public gridora::testing::MachineTest {};

TEST_F(MessagesTest, SameMessageNumberReachesOnlyTheTargetWindow) {
  // Each window adds its own offset to wParam: 100 + 1 = 101 and 200 + 2 = 202. The results, and
  // each window's single record, show the message reached only its target.
  RecordingWindow a("A", [](HWND, UINT, WPARAM w, LPARAM) -> LRESULT { return 100 + w; });
  RecordingWindow b("B", [](HWND, UINT, WPARAM w, LPARAM) -> LRESULT { return 200 + w; });
  EXPECT_EQ(SendMessage(a.hwnd(), WM_PING, 1, 0), 101);
  EXPECT_EQ(SendMessage(b.hwnd(), WM_PING, 2, 0), 202);
  EXPECT_EQ(a.Messages(), (std::vector<SeenMessage>{{WM_PING, 1}}));
  EXPECT_EQ(b.Messages(), (std::vector<SeenMessage>{{WM_PING, 2}}));
}

TEST_F(MessagesTest, HandlerMaySendReentrantlyWhileItsCallerWaits) {
  // The CAD side waits in a call while the other side sends it messages.
  RecordingWindow cad("cad");
  // While cad is still handling its PING, excel's handler sends two PONGs back into cad. cad
  // records them after the PING, and excel's 7 returns through cad's handler to the outer
  // SendMessage.
  RecordingWindow excel("excel", [&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
    if (msg != WM_PING) return 0;
    SendMessage(cad.hwnd(), WM_PONG, 1, 0);
    SendMessage(cad.hwnd(), WM_PONG, 2, 0);
    return 7;
  });
  cad.SetAnswer([&](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
    if (msg == WM_PING) return SendMessage(excel.hwnd(), WM_PING, w, 0);
    return 0;
  });
  EXPECT_EQ(SendMessage(cad.hwnd(), WM_PING, 0, 0), 7);
  const std::vector<SeenMessage> expected = {{WM_PING, 0}, {WM_PONG, 1}, {WM_PONG, 2}};
  EXPECT_EQ(cad.Messages(), expected);
}

TEST_F(MessagesTest, PostedMessagesArriveInOrderAfterTheCurrentDispatch) {
  RecordingWindow window("receiver");
  window.SetAnswer([&](HWND h, UINT msg, WPARAM w, LPARAM) -> LRESULT {
    if (msg == WM_PING) {
      EXPECT_TRUE(PostMessage(h, WM_PONG, w, 0));
      EXPECT_TRUE(PostMessage(h, WM_PONG, w + 1, 0));
    }
    return 0;
  });
  // Posts made inside a handler are queued, not dispatched. After two sends only the PINGs are
  // seen, and four messages are pending.
  SendMessage(window.hwnd(), WM_PING, 10, 0);
  SendMessage(window.hwnd(), WM_PING, 20, 0);
  EXPECT_EQ(window.Messages(), (std::vector<SeenMessage>{{WM_PING, 10}, {WM_PING, 20}}));
  EXPECT_EQ(plat::PendingMessageCount(), 4);

  // The pump delivers in post order (10, 11, 20, 21) and returns how many it delivered.
  EXPECT_EQ(plat::PumpMessages(), 4);
  const std::vector<SeenMessage> expected = {
      {WM_PING, 10}, {WM_PING, 20}, {WM_PONG, 10}, {WM_PONG, 11}, {WM_PONG, 20}, {WM_PONG, 21}};
  EXPECT_EQ(window.Messages(), expected);
  EXPECT_EQ(plat::PendingMessageCount(), 0);
}

TEST_F(MessagesTest, PumpDeliversMessagesPostedWhileItRuns) {
  int chain = 0;
  RecordingWindow window("chain", [&](HWND h, UINT msg, WPARAM, LPARAM) -> LRESULT {
    // Each delivered PING posts the next until chain reaches 3. The pump also delivers messages
    // posted during its run, so one initial post yields three deliveries.
    if (msg == WM_PING && ++chain < 3) PostMessage(h, WM_PING, chain, 0);
    return 0;
  });
  PostMessage(window.hwnd(), WM_PING, 0, 0);
  EXPECT_EQ(plat::PumpMessages(), 3);
  EXPECT_EQ(window.Messages(), (std::vector<SeenMessage>{{WM_PING, 0}, {WM_PING, 1}, {WM_PING, 2}}));
}

TEST_F(MessagesTest, PeekMessageFiltersByWindowAndRange) {
  RecordingWindow a("A");
  RecordingWindow b("B");
  PostMessage(a.hwnd(), WM_PING, 1, 0);
  PostMessage(b.hwnd(), WM_PONG, 2, 0);
  PostMessage(a.hwnd(), WM_PONG, 3, 0);
  MSG msg{};
  // PM_NOREMOVE returns b's PONG with wParam 2 and leaves it queued. The next call takes only a's
  // PONG with wParam 3. The third finds none, since a's other message is a PING. a's PING and b's
  // PONG remain.
  ASSERT_TRUE(PeekMessage(&msg, b.hwnd(), 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  ASSERT_TRUE(PeekMessage(&msg, a.hwnd(), WM_PONG, WM_PONG, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessage(&msg, a.hwnd(), WM_PONG, WM_PONG, PM_REMOVE));
  EXPECT_EQ(plat::PendingMessageCount(), 2);
}

TEST_F(MessagesTest, CopyDataIsACopyValidOnlyDuringTheCall) {
  std::string received;
  const void* receivedPointer = nullptr;
  ULONG_PTR kind = 0;
  RecordingWindow receiver("receiver", [&](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
    if (msg != WM_COPYDATA) return 0;
    auto* data = reinterpret_cast<const COPYDATASTRUCT*>(l);
    kind = data->dwData;
    receivedPointer = data->lpData;
    received.assign(static_cast<const char*>(data->lpData), data->cbData);
    return TRUE;
  });
  char text[] = "A1 is loaded.";
  // sizeof(text) counts the terminating NUL: 13 characters plus 1 gives 14 bytes, all compared
  // below. A receiver pointer other than text shows the handler read a copy.
  COPYDATASTRUCT data{1, sizeof(text), text};
  EXPECT_EQ(SendMessage(receiver.hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), TRUE);
  EXPECT_EQ(kind, 1u);
  EXPECT_EQ(received, std::string(text, sizeof(text)));
  EXPECT_NE(receivedPointer, static_cast<const void*>(text));
}

// The copies are kept for the next message: a copy sent from inside a
// handler must not overwrite the one the handler is reading, and a shorter
// message after a longer one shows only its own bytes.
TEST_F(MessagesTest, CopyDataOfANestedSendLeavesTheOuterCopyAlone) {
  std::vector<std::string> inner;
  RecordingWindow innerReceiver("inner", [&](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
    if (msg != WM_COPYDATA) return 0;
    auto* data = reinterpret_cast<const COPYDATASTRUCT*>(l);
    inner.emplace_back(static_cast<const char*>(data->lpData), data->cbData);
    return TRUE;
  });
  std::vector<std::string> outer;
  RecordingWindow outerReceiver("outer", [&](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
    if (msg != WM_COPYDATA) return 0;
    auto* data = reinterpret_cast<const COPYDATASTRUCT*>(l);
    char relayed[] = "relayed bytes";
    // The size leaves out the NUL, so the inner receiver sees exactly "relayed bytes".
    COPYDATASTRUCT relay{2, sizeof(relayed) - 1, relayed};
    SendMessage(innerReceiver.hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&relay));
    // The outer data is read only after the nested send, so it also shows that copy was not
    // overwritten.
    outer.emplace_back(static_cast<const char*>(data->lpData), data->cbData);
    return TRUE;
  });
  const std::vector<std::string> sent = {"the first, longer message", "short", ""};
  for (const std::string& text : sent) {
    // The last text is empty, giving cbData 0. const_cast is needed because lpData is not const;
    // the bytes are only read.
    COPYDATASTRUCT data{1, static_cast<DWORD>(text.size()), const_cast<char*>(text.data())};
    SendMessage(outerReceiver.hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  }
  EXPECT_EQ(outer, sent);
  EXPECT_EQ(inner, std::vector<std::string>(sent.size(), "relayed bytes"));
}

TEST_F(MessagesTest, CopyDataCannotBePosted) {
  RecordingWindow receiver("receiver");
  COPYDATASTRUCT data{0, 0, nullptr};
  // Posting WM_COPYDATA fails with ERROR_MESSAGE_SYNC_ONLY and queues nothing. kMarker proves the
  // call set the error.
  SetLastError(kMarker);
  EXPECT_FALSE(PostMessage(receiver.hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
  EXPECT_EQ(GetLastError(), ERROR_MESSAGE_SYNC_ONLY);
  EXPECT_EQ(plat::PendingMessageCount(), 0);
}

TEST_F(MessagesTest, WindowDestroyedInsideItsOwnHandlerFinishesTheDispatch) {
  int answeredAfterDestroy = 0;
  RecordingWindow window("closing");
  // The handler destroys its own window mid-dispatch. WM_DESTROY and WM_NCDESTROY arrive inside
  // DestroyWindow, yet the handler's 5 still reaches the sender.
  window.SetAnswer([&](HWND h, UINT msg, WPARAM, LPARAM) -> LRESULT {
    if (msg != WM_PING) return 0;
    PostMessage(h, WM_PONG, 0, 0);
    EXPECT_TRUE(DestroyWindow(h));
    EXPECT_FALSE(IsWindow(h));
    answeredAfterDestroy = 1;  // the handler's own state is still usable
    return 5;
  });
  HWND hwnd = window.hwnd();
  EXPECT_EQ(SendMessage(hwnd, WM_PING, 0, 0), 5);
  EXPECT_EQ(answeredAfterDestroy, 1);
  // Recording happens on entry, so the PING comes before the destruction messages it caused.
  const std::vector<SeenMessage> expected = {{WM_CREATE, 0}, {WM_PING, 0}, {WM_DESTROY, 0}, {WM_NCDESTROY, 0}};
  EXPECT_EQ(window.All(), expected);
  // The message posted before the destruction is dropped with the window.
  EXPECT_EQ(plat::PumpMessages(), 0);

  // On a destroyed handle, SendMessage returns 0 and PostMessage fails, both with
  // ERROR_INVALID_WINDOW_HANDLE.
  SetLastError(kMarker);
  EXPECT_EQ(SendMessage(hwnd, WM_PING, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  SetLastError(kMarker);
  EXPECT_FALSE(PostMessage(hwnd, WM_PING, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(MessagesTest, HandlerSeesTheSendingProcessAndRunsInItsOwn) {
  plat::ProcessId cad = plat::CreateProcess("ustation.exe");
  plat::ProcessId excel = plat::CreateProcess("EXCEL.EXE");
  struct Observed {
    plat::ProcessId sender, current;
    BOOL inSend;
  };
  std::vector<Observed> observed;
  HWND receiver;
  {
    plat::ProcessScope scope(cad);
    // Created inside cad's scope, so the window belongs to cad and its handler runs as cad whoever
    // sends.
    receiver = plat::CreateProcWindow(nullptr, "receiver", nullptr, [&](HWND h, UINT m, WPARAM w, LPARAM l) {
      if (m >= WM_USER) observed.push_back({plat::MessageSenderProcess(), plat::CurrentProcess(), InSendMessage()});
      return DefWindowProc(h, m, w, l);
    });
  }
  {
    plat::ProcessScope scope(excel);
    SendMessage(receiver, WM_PING, 0, 0);
    // The post is queued and delivered only by PumpMessages at the end, so it is the third
    // observation, after cad's later send.
    PostMessage(receiver, WM_PONG, 0, 0);
    // After SendMessage returns, the current process is excel again.
    EXPECT_EQ(plat::CurrentProcess(), excel);
  }
  {
    plat::ProcessScope scope(cad);
    SendMessage(receiver, WM_PING, 0, 0);
  }
  plat::PumpMessages();
  ASSERT_EQ(observed.size(), 3u);
  EXPECT_EQ(observed[0].sender, excel);
  EXPECT_EQ(observed[0].current, cad);
  // InSendMessage is true for the send from excel and false for cad's send to its own window.
  // Outside any dispatch the sender is 0.
  EXPECT_TRUE(observed[0].inSend);
  EXPECT_EQ(observed[1].sender, cad);
  EXPECT_FALSE(observed[1].inSend);
  EXPECT_EQ(observed[2].sender, excel);  // posted by Excel, delivered by the pump
  EXPECT_EQ(observed[2].current, cad);
  EXPECT_FALSE(observed[2].inSend);
  EXPECT_EQ(plat::MessageSenderProcess(), 0u);
}

TEST_F(MessagesTest, ExceptionFromAHandlerRestoresTheCurrentProcess) {
  plat::ProcessId excel = plat::CreateProcess("EXCEL.EXE");
  HWND hwnd;
  {
    plat::ProcessScope scope(excel);
    // Created under excel, so the handler runs as excel. The exception leaves SendMessage, and the
    // current process returns to kShellProcess with the sender cleared.
    hwnd = plat::CreateProcWindow(nullptr, "thrower", nullptr, [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_PING) throw std::runtime_error("handler failed");
      return DefWindowProc(h, m, w, l);
    });
  }
  EXPECT_THROW(SendMessage(hwnd, WM_PING, 0, 0), std::runtime_error);
  EXPECT_EQ(plat::CurrentProcess(), plat::kShellProcess);
  EXPECT_EQ(plat::MessageSenderProcess(), 0u);
}

}  // namespace
