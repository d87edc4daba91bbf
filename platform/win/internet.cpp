/*
 * Performs HTTP GETs for the session, connection and request classes through the libcurl functions
 * that plat::Curl gives. A request collects headers. SendRequest then resolves the server from the
 * machine's own host table and pins that address into libcurl so it does no lookup itself. It also
 * applies the shared timeout and low-speed limits and keeps the status and the whole body, which
 * ReadString hands out line by line. The host table and limits live in one InternetState that a
 * machine reset restores to its defaults.
 */
#include "platform/win/internet.h"

#include <arpa/inet.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/win/curl_library.h"
#include "platform/win/last_error.h"

namespace {

constexpr char kLoopbackAddress[] = "127.0.0.1";
constexpr char kHttpScheme[] = "http://";

struct InternetState {
  std::map<std::string, std::string> hosts;  // lower-case name -> IPv4 address
  long connectMs = plat::kDefaultConnectTimeoutMs;
  long totalMs = plat::kDefaultRequestTimeoutMs;
  long lowSpeedBytes = plat::kDefaultLowSpeedBytesPerSecond;
  long lowSpeedSeconds = plat::kDefaultLowSpeedSeconds;
};

InternetState& Internet() {
  static InternetState state;
  return state;
}

const bool kInternetRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { Internet() = InternetState{}; });
  return true;
}();

bool IsIpv4Literal(const std::string& name) {
  in_addr ignored{};
  return inet_pton(AF_INET, name.c_str(), &ignored) == 1;
}

// The address the machine knows for `name`, or nothing.
std::optional<std::string> Resolve(const std::string& name) {
  if (IsIpv4Literal(name)) return name;
  const std::string key = plat::ToLowerAscii(name);
  if (key == "localhost") return std::string(kLoopbackAddress);
  const auto found = Internet().hosts.find(key);
  if (found == Internet().hosts.end()) return std::nullopt;
  return found->second;
}

// Keeps the body up to plat::kMaxAnswerBytes; a byte more ends the transfer
// (a short count makes libcurl stop with CURLE_WRITE_ERROR).
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  const std::size_t bytes = size * count;
  // The room left is never negative because the body never grows past the limit. Example: with
  // 65,000 of 65,536 bytes kept, a 600-byte chunk exceeds the 536 left, and the transfer ends as
  // ERROR_INTERNET_CONNECTION_ABORTED.
  if (bytes > plat::kMaxAnswerBytes - body->size()) return 0;
  body->append(data, bytes);
  return bytes;
}

// The WinInet code for a failed transfer.
DWORD ErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case CURLE_COULDNT_RESOLVE_HOST:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
      return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_WRITE_ERROR:
      return ERROR_INTERNET_CONNECTION_ABORTED;
    default:
      return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

struct CurlDeleter {
  void operator()(CURL* handle) const { plat::Curl()->easyCleanup(handle); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { plat::Curl()->slistFreeAll(list); }
};
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;

SlistPtr Append(SlistPtr list, const std::string& text) {
  curl_slist* grown = plat::Curl()->slistAppend(list.get(), text.c_str());
  // On failure the old list is still owned by `list` and freed as the exception unwinds. On
  // success the returned head already links the old nodes, so ownership moves to it.
  if (!grown) throw CInternetException(ERROR_INTERNET_INTERNAL_ERROR);
  (void)list.release();
  return SlistPtr(grown);
}

// Only spaces and tabs are trimmed: "  Accept : text/plain " gives "Accept" and "text/plain".
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

CHttpFile::CHttpFile(std::string url, std::string host, INTERNET_PORT port, DWORD_PTR context)
    : url_(std::move(url)), host_(std::move(host)), port_(port), context_(context) {}

CHttpFile::~CHttpFile() = default;

BOOL CHttpFile::AddRequestHeaders(const char* headers, DWORD modifiers, int length) {
  if (!headers) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string_view all(headers, length < 0 ? std::char_traits<char>::length(headers)
                                                 : static_cast<std::size_t>(length));
  std::vector<std::pair<std::string, std::string>> parsed;
  // Runs up to start == size so the text after the last LF is parsed; a trailing LF leaves an
  // empty piece that is skipped.
  for (std::size_t start = 0; start <= all.size();) {
    std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    if (Trimmed(line).empty()) continue;
    const auto colon = line.find(':');
    // Every line is checked before any is kept, so a bad line leaves the earlier headers
    // untouched; a colon at the start means an empty name.
    if (colon == std::string_view::npos || colon == 0) {
      SetLastError(ERROR_HTTP_INVALID_HEADER);
      return FALSE;
    }
    parsed.emplace_back(Trimmed(line.substr(0, colon)), Trimmed(line.substr(colon + 1)));
  }
  for (auto& header : parsed) {
    const bool known = std::any_of(headers_.begin(), headers_.end(), [&](const auto& kept) {
      return plat::EqualsNoCase(kept.first, header.first);
    });
    // Names added earlier in this same call count as known too. Without the flag, a repeated name
    // is kept twice and sent twice.
    if (known && (modifiers & HTTP_ADDREQ_FLAG_ADD_IF_NEW)) continue;
    headers_.push_back(std::move(header));
  }
  return TRUE;
}

BOOL CHttpFile::SendRequest(const char* headers, DWORD headersLength, void*, DWORD) {
  // A headersLength of 0 means the text is NUL-terminated. These headers are added even when the
  // name already exists.
  if (headers && !AddRequestHeaders(headers, HTTP_ADDREQ_FLAG_ADD, headersLength ? static_cast<int>(headersLength) : -1))
    return FALSE;
  // The name is resolved before libcurl is needed, so an unknown name fails the same way whether
  // or not the library is present.
  const std::optional<std::string> address = Resolve(host_);
  if (!address) throw CInternetException(ERROR_INTERNET_NAME_NOT_RESOLVED, context_);
  const plat::CurlLibrary* library = plat::Curl();
  if (!library) throw CInternetException(ERROR_INTERNET_INTERNAL_ERROR, context_);
  std::unique_ptr<CURL, CurlDeleter> curl(library->easyInit());
  if (!curl) throw CInternetException(ERROR_INTERNET_INTERNAL_ERROR, context_);
  SlistPtr resolve = Append(nullptr, host_ + ":" + std::to_string(port_) + ":" + *address);
  SlistPtr sent;
  for (const auto& [name, value] : headers_) sent = Append(std::move(sent), name + ": " + value);
  std::string body;
  CURL* handle = curl.get();
  library->easySetopt(handle, CURLOPT_URL, url_.c_str());
  library->easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http");
  library->easySetopt(handle, CURLOPT_PROXY, "");  // the machine's own network, never the host's proxy
  library->easySetopt(handle, CURLOPT_RESOLVE, resolve.get());
  library->easySetopt(handle, CURLOPT_HTTPHEADER, sent.get());
  library->easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
  // Limits are read at send time, so SetInternetTimeouts and SetInternetLowSpeed affect requests
  // sent afterwards.
  library->easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, Internet().connectMs);
  library->easySetopt(handle, CURLOPT_TIMEOUT_MS, Internet().totalMs);
  library->easySetopt(handle, CURLOPT_LOW_SPEED_LIMIT, Internet().lowSpeedBytes);
  library->easySetopt(handle, CURLOPT_LOW_SPEED_TIME, Internet().lowSpeedSeconds);
  library->easySetopt(handle, CURLOPT_WRITEFUNCTION, &AppendBody);
  library->easySetopt(handle, CURLOPT_WRITEDATA, &body);
  const CURLcode code = library->easyPerform(handle);
  // A failed transfer leaves the earlier answer, status and read position as they were.
  if (code != CURLE_OK) throw CInternetException(ErrorOf(code), context_);
  // CURLINFO_RESPONSE_CODE writes a long, which is why status_ is a long.
  library->easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &status_);
  body_ = std::move(body);
  readPos_ = 0;
  sent_ = true;
  return TRUE;
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& status) const {
  if (!sent_) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    return FALSE;
  }
  status = static_cast<DWORD>(status_);
  return TRUE;
}

BOOL CHttpFile::ReadString(std::string& line) {
  // Example: a body "a\r\nb" reads "a\r", then "b", then FALSE. A body ending in LF gives no empty
  // last line.
  if (!sent_ || readPos_ >= body_.size()) return FALSE;
  std::size_t end = body_.find('\n', readPos_);
  if (end == std::string::npos) end = body_.size();
  line.assign(body_, readPos_, end - readPos_);
  readPos_ = end + 1;
  return TRUE;
}

void CHttpFile::Close() {
  // After Close the status can no longer be queried, and ReadString returns FALSE until another
  // SendRequest.
  sent_ = false;
  body_.clear();
  readPos_ = 0;
}

CHttpConnection::CHttpConnection(std::string server, INTERNET_PORT port, DWORD_PTR context)
    : server_(std::move(server)), port_(port), context_(context) {}

std::unique_ptr<CHttpFile> CHttpConnection::OpenRequest(const char* verb, const char* object, const char*,
                                                        DWORD_PTR context, const char**, const char*, DWORD) {
  if (verb && !plat::EqualsNoCase(verb, "GET")) {
    plat::LogNotImplemented("CHttpConnection::OpenRequest with a verb other than GET");
    throw CInternetException(ERROR_INTERNET_INVALID_URL, context);
  }
  std::string path = object ? object : "";
  if (path.empty() || path.front() != '/') path.insert(0, "/");
  std::string url = std::string(kHttpScheme) + server_ + ":" + std::to_string(port_) + path;
  return std::make_unique<CHttpFile>(std::move(url), server_, port_, context ? context : context_);
}

CInternetSession::CInternetSession(const char*, DWORD_PTR context, DWORD, const char*, const char*, DWORD)
    : context_(context) {}

std::unique_ptr<CHttpConnection> CInternetSession::GetHttpConnection(const char* server, INTERNET_PORT port,
                                                                     const char*, const char*) {
  if (!open_) throw CInternetException(ERROR_INTERNET_INCORRECT_HANDLE_STATE, context_);
  if (!server || !*server) throw CInternetException(ERROR_INTERNET_INVALID_URL, context_);
  // Port 0 means the http default of 80, and the connection inherits the session's context.
  const INTERNET_PORT used = port == INTERNET_INVALID_PORT_NUMBER ? INTERNET_DEFAULT_HTTP_PORT : port;
  return std::make_unique<CHttpConnection>(server, used, context_);
}

namespace plat {

void SetHostAddress(const std::string& name, const std::string& address) {
  const std::string key = ToLowerAscii(name);
  if (address.empty())
    Internet().hosts.erase(key);
  else
    Internet().hosts[key] = address;
}

void SetInternetTimeouts(long connectMs, long totalMs) {
  // Values are stored as given and passed to libcurl unchanged on the next send.
  Internet().connectMs = connectMs;
  Internet().totalMs = totalMs;
}

void SetInternetLowSpeed(long bytesPerSecond, long seconds) {
  Internet().lowSpeedBytes = bytesPerSecond;
  Internet().lowSpeedSeconds = seconds;
}

}  // namespace plat
