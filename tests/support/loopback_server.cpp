/*
 * Implements the loopback HTTP server. The constructor binds and listens, then starts a thread
 * running Serve, which accepts one connection at a time, hands it to Answer and closes it. Answer
 * reads the request head, stores it under mutex_ for Requests, and then stalls, sends the whole
 * answer, or trickles the body. Every wait loop polls in kPollMs steps and rechecks stopping_, so
 * the destructor can end the thread by setting the flag and joining.
 */
#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace gridora::testing {
namespace {

constexpr int kPollMs = 20;
constexpr std::size_t kReadChunk = 4096;
constexpr char kHeadEnd[] = "\r\n\r\n";

// A socket bound to 127.0.0.1 at an ephemeral port; its port in *port.
int BoundLoopbackSocket(unsigned short* port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("loopback server: no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The zero-initialised port asks the kernel for a free port, and getsockname reads back the one
  // it chose.
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    throw std::runtime_error("loopback server: cannot bind");
  }
  *port = ntohs(address.sin_port);
  return fd;
}

bool Readable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  // The timeout keeps each wait short so the callers' loops see stopping_; a timeout or an error
  // counts as not readable.
  return poll(&entry, 1, kPollMs) > 0;
}

const char* ReasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

void SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    // A closed peer ends the send quietly, and MSG_NOSIGNAL keeps it from raising SIGPIPE.
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

LoopbackServer::LoopbackServer(Reply reply) : reply_(std::move(reply)) {
  listener_ = BoundLoopbackSocket(&port_);
  if (listen(listener_, 8) != 0) {
    close(listener_);
    throw std::runtime_error("loopback server: cannot listen");
  }
  thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  // The join comes before the close, so Serve never polls a closed listener.
  thread_.join();
  close(listener_);
}

std::string LoopbackServer::HostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> LoopbackServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

unsigned short LoopbackServer::ClosedPort() {
  unsigned short port = 0;
  // The socket never listens, so connecting to its port is refused unless something else reuses
  // it.
  close(BoundLoopbackSocket(&port));
  return port;
}

void LoopbackServer::Serve() {
  const auto end = std::chrono::steady_clock::now() + kLifetime;
  while (!stopping_ && std::chrono::steady_clock::now() < end) {
    if (!Readable(listener_)) continue;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    close(connection);
  }
}

void LoopbackServer::Answer(int connection) {
  std::string head;
  char chunk[kReadChunk];
  // A stop before "\r\n\r\n" arrives still records the partial head; bytes read past the blank
  // line are dropped.
  while (!stopping_ && head.find(kHeadEnd) == std::string::npos) {
    if (!Readable(connection)) continue;
    const ssize_t n = recv(connection, chunk, sizeof chunk, 0);
    // A peer that closes before a full head leaves nothing recorded.
    if (n <= 0) return;
    head.append(chunk, static_cast<std::size_t>(n));
  }
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(head.substr(0, head.find(kHeadEnd)));
  }
  if (reply_.whileWaiting) reply_.whileWaiting();
  if (reply_.stall) {
    // Hold the connection until the client gives up or the server stops.
    while (!stopping_)
      if (Readable(connection) && recv(connection, chunk, sizeof chunk, 0) <= 0) return;
    return;
  }
  // For example, status 404 with body "nope" gives "HTTP/1.1 404 Not Found\r\nContent-Length:
  // 4\r\nConnection: close\r\n\r\n".
  const std::string answerHead = "HTTP/1.1 " + std::to_string(reply_.status) + " " + ReasonOf(reply_.status) +
                                 "\r\nContent-Length: " + std::to_string(reply_.body.size()) +
                                 "\r\nConnection: close\r\n\r\n";
  if (reply_.trickle.count() == 0) {
    SendAll(connection, answerHead + reply_.body);
    return;
  }
  SendAll(connection, answerHead);
  // At 50 ms per byte, a 10-byte body takes about 500 ms, and stopping_ is checked between bytes.
  for (std::size_t at = 0; at < reply_.body.size() && !stopping_; ++at) {
    std::this_thread::sleep_for(reply_.trickle);
    if (send(connection, reply_.body.data() + at, 1, MSG_NOSIGNAL) != 1) return;
  }
}

}  // namespace gridora::testing
