#pragma once
// A small HTTP server on 127.0.0.1 at an ephemeral port, for tests of the
// internet classes and their callers. It answers every request with one
// status and body (at once or trickled), or stalls (reads the request and never answers). It runs
// on a thread of its own and stops when destroyed, or by itself after
// kLifetime, so a test that forgets it cannot hang the run.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gridora::testing {

class LoopbackServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool stall = false;  // read the request, answer nothing
    // Called on the server's thread after a request was read, before the
    // answer: the client is waiting inside its request meanwhile.
    std::function<void()> whileWaiting{};
    // When set, the body goes out one byte per interval after the head.
    std::chrono::milliseconds trickle{0};
  };
  static constexpr std::chrono::seconds kLifetime{60};

  explicit LoopbackServer(Reply reply);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  unsigned short Port() const { return port_; }
  // "127.0.0.1:<port>".
  std::string HostAndPort() const;
  // The heads (request line and headers) of the requests received, in order.
  std::vector<std::string> Requests() const;

  // A loopback port nothing listens on (bound once, then closed).
  static unsigned short ClosedPort();

 private:
  void Serve();
  void Answer(int connection);

  Reply reply_;
  int listener_ = -1;
  unsigned short port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace gridora::testing
