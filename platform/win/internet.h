#pragma once
// HTTP through the class library's internet classes, over libcurl: a session
// gives a connection to a server, a connection opens a request, and sending the
// request performs the whole GET, so the status and the body can then be read.
// Only plain http. Failures throw CInternetException by value with the WinInet
// error code; callers catch it by reference.
//
// The simulated machine has no name service of its own: a server name
// resolves only when it is an IPv4 literal, "localhost", or a name given an
// address by plat::SetHostAddress. Any other name fails with
// ERROR_INTERNET_NAME_NOT_RESOLVED without asking the real network.
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

using INTERNET_PORT = WORD;
using DWORD_PTR = std::uintptr_t;

inline constexpr INTERNET_PORT INTERNET_INVALID_PORT_NUMBER = 0;  // the scheme's default
inline constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
inline constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
inline constexpr DWORD INTERNET_FLAG_EXISTING_CONNECT = 0x20000000;
inline constexpr DWORD HTTP_ADDREQ_FLAG_ADD_IF_NEW = 0x10000000;
inline constexpr DWORD HTTP_ADDREQ_FLAG_ADD = 0x20000000;
inline constexpr DWORD HTTP_STATUS_OK = 200;

inline constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
inline constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
inline constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
inline constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
inline constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_STATE = 12019;
inline constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
inline constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
inline constexpr DWORD ERROR_INTERNET_CONNECTION_RESET = 12031;
inline constexpr DWORD ERROR_HTTP_INVALID_HEADER = 12153;

class PLATFORM_API CInternetException : public std::exception {
 public:
  explicit CInternetException(DWORD error, DWORD_PTR context = 1) : m_dwError(error), m_dwContext(context) {}
  const char* what() const noexcept override { return "internet exception"; }
  // Thrown by value: there is nothing to free.
  void Delete() {}

  DWORD m_dwError;
  DWORD_PTR m_dwContext;
};

class PLATFORM_API CHttpFile {
 public:
  CHttpFile(std::string url, std::string host, INTERNET_PORT port, DWORD_PTR context);
  ~CHttpFile();
  CHttpFile(const CHttpFile&) = delete;
  CHttpFile& operator=(const CHttpFile&) = delete;

  // Adds the "Name: value" lines of `headers` (LF or CR LF separated; empty
  // lines are skipped). With HTTP_ADDREQ_FLAG_ADD_IF_NEW a name already given
  // is kept. FALSE with ERROR_HTTP_INVALID_HEADER for a line without a colon.
  BOOL AddRequestHeaders(const char* headers, DWORD modifiers = HTTP_ADDREQ_FLAG_ADD_IF_NEW,
                         int length = -1);
  // Performs the GET and keeps the answer. Throws CInternetException on a
  // name, connection or timeout failure (a transfer slower than the low-speed
  // limit is a timeout too), and with ERROR_INTERNET_CONNECTION_ABORTED on a
  // body longer than plat::kMaxAnswerBytes; TRUE otherwise, whatever the status.
  BOOL SendRequest(const char* headers = nullptr, DWORD headersLength = 0, void* optional = nullptr,
                   DWORD optionalLength = 0);
  // The answer's status code; FALSE with ERROR_INTERNET_INCORRECT_HANDLE_STATE
  // before a request was sent.
  BOOL QueryInfoStatusCode(DWORD& status) const;
  // The next line of the body without its LF (a CR before it stays); FALSE
  // at the end of the body.
  BOOL ReadString(std::string& line);
  void Close();

 private:
  std::string url_;
  std::string host_;
  INTERNET_PORT port_;
  DWORD_PTR context_;
  std::vector<std::pair<std::string, std::string>> headers_;
  bool sent_ = false;
  long status_ = 0;
  std::string body_;
  std::size_t readPos_ = 0;
};

class PLATFORM_API CHttpConnection {
 public:
  CHttpConnection(std::string server, INTERNET_PORT port, DWORD_PTR context);
  // A request for `object` (a path on the server, with or without its leading
  // slash). Only the verb "GET" (or null) is done; another verb throws
  // CInternetException(ERROR_INTERNET_INVALID_URL) after a logged line.
  std::unique_ptr<CHttpFile> OpenRequest(const char* verb, const char* object, const char* referer = nullptr,
                                         DWORD_PTR context = 1, const char** acceptTypes = nullptr,
                                         const char* version = nullptr, DWORD flags = 0);
  void Close() {}
  const std::string& GetServerName() const { return server_; }
  INTERNET_PORT GetPort() const { return port_; }

 private:
  std::string server_;
  INTERNET_PORT port_;
  DWORD_PTR context_;
};

class PLATFORM_API CInternetSession {
 public:
  explicit CInternetSession(const char* agent = nullptr, DWORD_PTR context = 1,
                            DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG, const char* proxyName = nullptr,
                            const char* proxyBypass = nullptr, DWORD flags = 0);
  ~CInternetSession() { Close(); }
  CInternetSession(const CInternetSession&) = delete;
  CInternetSession& operator=(const CInternetSession&) = delete;

  // A connection to `server` at `port` (0: 80). Nothing goes over the network
  // until a request is sent. Throws CInternetException(ERROR_INTERNET_INVALID_URL)
  // for an empty name, and (ERROR_INTERNET_INCORRECT_HANDLE_STATE) once closed.
  std::unique_ptr<CHttpConnection> GetHttpConnection(const char* server, INTERNET_PORT port = 0,
                                                     const char* userName = nullptr,
                                                     const char* password = nullptr);
  void Close() { open_ = false; }

 private:
  DWORD_PTR context_;
  bool open_ = true;
};

namespace plat {

// Gives `name` (compared without regard to case) the IPv4 address `address`
// on this machine; an empty address removes it. A reset forgets every name.
PLATFORM_API void SetHostAddress(const std::string& name, const std::string& address);

// Limits of one request: connecting, and the whole request. A reset restores
// the defaults (kDefaultConnectTimeoutMs, kDefaultRequestTimeoutMs); tests
// shorten them.
inline constexpr long kDefaultConnectTimeoutMs = 20000;
inline constexpr long kDefaultRequestTimeoutMs = 60000;
PLATFORM_API void SetInternetTimeouts(long connectMs, long totalMs);
// A transfer slower than `bytesPerSecond` for `seconds` in a row (waiting for
// the answer included) ends as a timeout, so a server that trickles or stalls
// cannot hold a request for the whole total limit. A reset restores the
// defaults; tests shorten them.
inline constexpr long kDefaultLowSpeedBytesPerSecond = 16;
inline constexpr long kDefaultLowSpeedSeconds = 5;
PLATFORM_API void SetInternetLowSpeed(long bytesPerSecond, long seconds);
// The stand-in keeps a whole answer in memory; the only answers the system
// fetches are short lists, so a longer body is refused while it arrives.
inline constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

}  // namespace plat
