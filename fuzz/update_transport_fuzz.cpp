// fuzz-links: qnlGridora_static
// The update check's whole way in: the input is the raw answer (status line,
// headers, body) a server on the loopback sends to the check's GET, read by
// the internet classes and judged as the update list. A malformed or hostile
// answer ends as an exception or an outcome; a body kept is never over the
// answer limit, and the shown status is never empty nor longer than its
// version bound allows.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "cad/dialogs/update_list.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "platform/win/internet.h"

namespace {

using gridora::fuzz::Check;

// A server that answers each connection with the current input, then closes.
class RawServer {
 public:
  RawServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    Check(bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0);
    Check(getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0);
    Check(listen(listener_, 4) == 0);
    port_ = ntohs(address.sin_port);
    std::thread([this] { Serve(); }).detach();
  }
  unsigned short Port() const { return port_; }
  void SetAnswer(std::string answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }

 private:
  void Serve() {
    for (;;) {
      const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      std::string head;
      char chunk[1024];
      while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        head.append(chunk, static_cast<std::size_t>(n));
      }
      std::string answer;
      {
        std::lock_guard lock(mutex_);
        answer = answer_;
      }
      for (std::size_t sent = 0; sent < answer.size();) {
        const ssize_t n = send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      close(connection);
    }
  }

  int listener_ = -1;
  unsigned short port_ = 0;
  std::mutex mutex_;
  std::string answer_;
};

RawServer& Server() {
  static RawServer* server = new RawServer();  // serves for the whole run
  return *server;
}

void Judge(CHttpFile& request) {
  DWORD status = 0;
  Check(request.QueryInfoStatusCode(status) != FALSE);
  std::size_t bodyBytes = 0;
  const gridora::UpdateCheckOutcome outcome = gridora::EvaluateUpdateAnswer(status, [&](std::string& line) {
    if (request.ReadString(line) == FALSE) return false;
    bodyBytes += line.size() + 1;
    return true;
  });
  Check(bodyBytes <= plat::kMaxAnswerBytes + 1);
  Check(!outcome.status.empty() && outcome.status.size() < 200 + gridora::kMaxShownVersionBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    gridora::fuzz::StartMachineOnce();
    plat::SetInternetTimeouts(1000, 2000);
    return true;
  }();
  (void)started;
  Server().SetAnswer(std::string(reinterpret_cast<const char*>(data), size));
  CInternetSession session;
  try {
    const auto connection = session.GetHttpConnection("127.0.0.1", Server().Port());
    const auto request = connection->OpenRequest("GET", "updatelist/checkforupdate.txt");
    request->SendRequest();
    Judge(*request);
  } catch (const CInternetException&) {
  }
  return 0;
}
