// HTTP requests against a loopback server: what is sent, what is read back,
// and the WinInet codes of the failures.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/win/internet.h"
#include "platform/win/last_error.h"
#include "tests/support/loopback_server.h"
#include "tests/support/machine_fixture.h"

namespace {

using gridora::testing::LoopbackServer;

// The session and the latest connection are members, so the request Get returns stays usable after
// Get ends.
class InternetTest : public gridora::testing::MachineTest {
 protected:
  // Sends a GET of `object` to `server`:`port` and returns the request.
  std::unique_ptr<CHttpFile> Get(const char* server, unsigned short port, const char* object = "/list.txt") {
    // Each call replaces connection_, releasing the previous connection.
    connection_ = session_.GetHttpConnection(server, port);
    std::unique_ptr<CHttpFile> file = connection_->OpenRequest("GET", object);
    // Transport failures come out of here as CInternetException. An HTTP error status does not.
    file->SendRequest();
    return file;
  }
  // The WinInet code a GET fails with; 0 when it does not fail.
  DWORD FailureOf(const char* server, unsigned short port) {
    try {
      // The request is discarded; only whether sending it throws matters.
      Get(server, port);
    } catch (const CInternetException& e) {
      return e.m_dwError;
    }
    return 0;
  }

  CInternetSession session_;
  std::unique_ptr<CHttpConnection> connection_;
};

TEST_F(InternetTest, TheBodyIsReadLineByLineWithoutTheLineFeed) {
  // The reply is status, body, and a flag that is false here and true for the stalled server
  // below.
  LoopbackServer server({200, "first\r\n\nthird line\nlast", false});
  std::unique_ptr<CHttpFile> file = Get("127.0.0.1", server.Port(), "updatelist/check.txt");
  DWORD status = 0;
  ASSERT_TRUE(file->QueryInfoStatusCode(status));
  EXPECT_EQ(status, HTTP_STATUS_OK);
  std::vector<std::string> lines;
  // ReadString splits only at '\n'. "first\r\n" yields "first\r" with its CR kept, the bare line
  // feed yields "", and the last line is returned without a trailing line feed.
  for (std::string line; file->ReadString(line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"first\r", "", "third line", "last"}));
  ASSERT_EQ(server.Requests().size(), 1u);
  // The object has no leading slash but is sent as "/updatelist/check.txt". Only the request line
  // up to the first CRLF is compared.
  EXPECT_EQ(server.Requests()[0].substr(0, server.Requests()[0].find("\r\n")),
            "GET /updatelist/check.txt HTTP/1.1");
}

TEST_F(InternetTest, AnErrorStatusIsAnAnswerNotAnException) {
  LoopbackServer server({404, "missing", false});
  // "localhost" resolves without SetHostAddress, and a 404 still gives a readable status.
  std::unique_ptr<CHttpFile> file = Get("localhost", server.Port());
  DWORD status = 0;
  ASSERT_TRUE(file->QueryInfoStatusCode(status));
  EXPECT_EQ(status, 404u);
}

TEST_F(InternetTest, FailuresCarryTheWinInetCode) {
  LoopbackServer stalled({200, "", true});
  // Two limits are set before the request to a server that never answers. The total limit ends the
  // wait.
  plat::SetInternetTimeouts(2000, 300);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(FailureOf("127.0.0.1", stalled.Port()), ERROR_INTERNET_TIMEOUT);
  // Bounded by the total limit, not by the server.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // ClosedPort gives a port nothing listens on, so the connection is refused.
  EXPECT_EQ(FailureOf("127.0.0.1", LoopbackServer::ClosedPort()), ERROR_INTERNET_CANNOT_CONNECT);
  // Names the machine was not given never reach the real network.
  EXPECT_EQ(FailureOf("updates.gridora.example", stalled.Port()), ERROR_INTERNET_NAME_NOT_RESOLVED);
}

TEST_F(InternetTest, TheBodyIsBoundedInSizeAndSpeed) {
  // A body of exactly kMaxAnswerBytes with no line feed reads back as one line of that size. One
  // byte more aborts the request.
  LoopbackServer full({200, std::string(plat::kMaxAnswerBytes, 'x')});
  std::unique_ptr<CHttpFile> file = Get("127.0.0.1", full.Port());
  std::string line;
  ASSERT_TRUE(file->ReadString(line));
  EXPECT_EQ(line.size(), plat::kMaxAnswerBytes);
  LoopbackServer over({200, std::string(plat::kMaxAnswerBytes + 1, 'x')});
  EXPECT_EQ(FailureOf("127.0.0.1", over.Port()), ERROR_INTERNET_CONNECTION_ABORTED);
  // Eight bytes over two seconds: whole within the total limit, but slower
  // than the low-speed limit.
  LoopbackServer::Reply slow{200, "8 bytes."};
  // Eight bytes at 250 ms each take 2000 ms, about 4 bytes per second.
  slow.trickle = std::chrono::milliseconds(250);
  LoopbackServer trickling(slow);
  plat::SetInternetLowSpeed(1000, 1);
  EXPECT_EQ(FailureOf("127.0.0.1", trickling.Port()), ERROR_INTERNET_TIMEOUT);
}

TEST_F(InternetTest, AGivenNameResolvesUntilTheMachineIsReset) {
  LoopbackServer server({200, "ok", false});
  // The name is given in mixed case and requested in lower case, so lookup ignores case. The Host
  // header carries the name as the request spelled it.
  plat::SetHostAddress("Updates.Gridora.Example", "127.0.0.1");
  EXPECT_EQ(FailureOf("updates.gridora.example", server.Port()), 0u);
  EXPECT_NE(server.Requests().at(0).find("Host: updates.gridora.example"), std::string::npos);
  // ResetMachine forgets names given with SetHostAddress.
  plat::ResetMachine({.cDriveFolder = DriveC().string(), .persistentRegistry = false});
  EXPECT_EQ(FailureOf("updates.gridora.example", server.Port()), ERROR_INTERNET_NAME_NOT_RESOLVED);
}

TEST_F(InternetTest, HeadersAreAddedOnceAndEmptyLinesIgnored) {
  LoopbackServer server({200, "", false});
  connection_ = session_.GetHttpConnection("127.0.0.1", server.Port());
  std::unique_ptr<CHttpFile> file = connection_->OpenRequest("GET", "/x");
  // A lone line feed is accepted and adds nothing. Several CRLF-separated headers go in one call.
  EXPECT_TRUE(file->AddRequestHeaders("\n", HTTP_ADDREQ_FLAG_ADD_IF_NEW));
  EXPECT_TRUE(file->AddRequestHeaders("X-Probe: one\r\nX-Other: 2\r\n", HTTP_ADDREQ_FLAG_ADD_IF_NEW));
  // ADD_IF_NEW with an existing name in other case still returns true but adds nothing, so "two"
  // never reaches the server.
  EXPECT_TRUE(file->AddRequestHeaders("x-probe: two", HTTP_ADDREQ_FLAG_ADD_IF_NEW));
  SetLastError(0);
  EXPECT_FALSE(file->AddRequestHeaders("no colon here", HTTP_ADDREQ_FLAG_ADD_IF_NEW));
  EXPECT_EQ(GetLastError(), ERROR_HTTP_INVALID_HEADER);
  // A sentinel value: querying before SendRequest fails and must leave status untouched.
  DWORD status = 0xdeadbeef;
  SetLastError(0);
  EXPECT_FALSE(file->QueryInfoStatusCode(status));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  EXPECT_EQ(status, 0xdeadbeefu);
  ASSERT_TRUE(file->SendRequest());
  const std::string head = server.Requests().at(0);
  EXPECT_NE(head.find("X-Probe: one"), std::string::npos);
  EXPECT_NE(head.find("X-Other: 2"), std::string::npos);
  EXPECT_EQ(head.find("two"), std::string::npos);
}

TEST_F(InternetTest, PortZeroMeansEightyAndAClosedSessionGivesNoConnection) {
  // Port 0 becomes port 80, and an empty server name throws.
  EXPECT_EQ(session_.GetHttpConnection("127.0.0.1", 0)->GetPort(), INTERNET_DEFAULT_HTTP_PORT);
  EXPECT_THROW(session_.GetHttpConnection("", 8080), CInternetException);
  session_.Close();
  // After Close, each request for a connection must throw ERROR_INTERNET_INCORRECT_HANDLE_STATE;
  // ADD_FAILURE records a connection that came back instead.
  try {
    session_.GetHttpConnection("127.0.0.1", 8080);
    ADD_FAILURE() << "a closed session gave a connection";
  } catch (const CInternetException& e) {
    EXPECT_EQ(e.m_dwError, ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  }
}

}  // namespace
