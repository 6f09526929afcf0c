// The internet client against the loopback test server: request bytes,
// answers, streaming bodies, connection reuse, failures and their numbers.
#include "platform/net/Internet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "tools/http-testserver/HttpTestServer.h"

namespace platform::net {
namespace {

using testserver::HttpTestServer;
using testserver::Reply;

// Handles closed at scope exit, children first.
struct Handles {
  HINTERNET session = nullptr;
  HINTERNET connection = nullptr;
  HINTERNET request = nullptr;
  // Children are closed before their parents.
  ~Handles() {
    if (request) InternetCloseHandle(request);
    if (connection) InternetCloseHandle(connection);
    if (session) InternetCloseHandle(session);
  }
};

// The accept-type list ends at its null entry.
const char* const kAcceptAll[] = {"*/*", nullptr};

class InternetTest : public ::testing::Test {
 protected:
  // Opens session, connection and request to the test server.
  void Open(const char* verb, const char* object, uint32_t flags = 0) {
    h_.session = InternetOpen("TestAgent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    ASSERT_NE(h_.session, nullptr);
    h_.connection =
        InternetConnect(h_.session, "127.0.0.1", server_.Port(), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0);
    ASSERT_NE(h_.connection, nullptr);
    h_.request = HttpOpenRequest(h_.connection, verb, object, "HTTP/1.1", nullptr, kAcceptAll, flags);
    ASSERT_NE(h_.request, nullptr);
  }

  // For HTTP_QUERY_CUSTOM the buffer carries the header name in and the value out, so the name is
  // copied in first. length goes in as the capacity and comes back as the value's size. A failure
  // becomes the text "<error N>" so tests can compare strings.
  std::string QueryText(uint32_t level, const std::string& name = "", uint32_t* index = nullptr) {
    char buffer[4096];
    std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
    uint32_t length = sizeof buffer;
    if (!HttpQueryInfo(h_.request, level, buffer, &length, index))
      return "<error " + std::to_string(GetLastError()) + ">";
    return std::string(buffer, length);
  }

  // Stops at the first failed or empty read, so a failure shows up only as a shorter body.
  std::string ReadAll() {
    std::string body;
    char buffer[7000];
    uint32_t read = 0;
    while (InternetReadFile(h_.request, buffer, sizeof buffer, &read) && read > 0) body.append(buffer, read);
    return body;
  }

  HttpTestServer server_;
  Handles h_;
};

TEST_F(InternetTest, GetSendsRequestLineAgentAcceptAndAddedHeadersInOrder) {
  Open("GET", "/a/b?x=1", INTERNET_FLAG_PRAGMA_NOCACHE);
  // A length of static_cast<size_t>(-1) takes the whole zero-terminated text; both headers
  // reaching the server confirms this.
  ASSERT_TRUE(HttpAddRequestHeaders(h_.request, "X-One: 1\r\nX-Two: 2\r\n", static_cast<size_t>(-1),
                                    HTTP_ADDREQ_FLAG_ADD));
  ASSERT_TRUE(HttpSendRequest(h_.request, nullptr, 0, nullptr, 0));
  ASSERT_EQ(ReadAll(), "OK");
  auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  // Everything up to the first CRLF is the request line.
  EXPECT_EQ(r.raw.substr(0, r.raw.find("\r\n")), "GET /a/b?x=1 HTTP/1.1");
  EXPECT_EQ(r.Header("User-Agent"), "TestAgent");
  EXPECT_EQ(r.Header("Accept"), "*/*");
  EXPECT_EQ(r.Header("Pragma"), "no-cache");
  EXPECT_FALSE(r.HasHeader("Expect"));
  EXPECT_FALSE(r.HasHeader("Content-Type"));
  // Comparing the two find positions checks that the headers went out in the order they were
  // added.
  EXPECT_LT(r.raw.find("X-One: 1\r\n"), r.raw.find("X-Two: 2\r\n"));
}

TEST_F(InternetTest, HeaderModifiersAddReplaceAndAddIfNew) {
  Open("GET", "/");
  // A: 2 replaces A: 1, so ADD_IF_NEW then fails for A. A REPLACE with the empty value "B:"
  // removes B altogether, and the server sees no B.
  ASSERT_TRUE(HttpAddRequestHeaders(h_.request, "A: 1", 4, HTTP_ADDREQ_FLAG_ADD));
  ASSERT_TRUE(HttpAddRequestHeaders(h_.request, "A: 2", 4, HTTP_ADDREQ_FLAG_REPLACE));
  EXPECT_FALSE(HttpAddRequestHeaders(h_.request, "A: 3", 4, HTTP_ADDREQ_FLAG_ADD_IF_NEW));
  EXPECT_EQ(GetLastError(), ERROR_HTTP_HEADER_ALREADY_EXISTS);
  ASSERT_TRUE(HttpAddRequestHeaders(h_.request, "B: 1", 4, HTTP_ADDREQ_FLAG_ADD_IF_NEW));
  ASSERT_TRUE(HttpAddRequestHeaders(h_.request, "B:", 2, HTTP_ADDREQ_FLAG_REPLACE));
  // A line break inside a value would smuggle a header of its own.
  EXPECT_FALSE(HttpAddRequestHeaders(h_.request, "C: x\rD: y", 9, HTTP_ADDREQ_FLAG_ADD));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ASSERT_TRUE(HttpSendRequest(h_.request, nullptr, 0, nullptr, 0));
  auto r = server_.Requests().at(0);
  EXPECT_EQ(r.Header("A"), "2");
  EXPECT_FALSE(r.HasHeader("B"));
  EXPECT_FALSE(r.HasHeader("D"));
}

TEST_F(InternetTest, QueriesStatusHeadersByOccurrenceAndContentLength) {
  Reply reply;
  reply.status = 404;
  reply.reason = "Not Found";
  reply.headers = {{"Set-Cookie", "a=1"}, {"Set-Cookie", "b=2"}, {"X-Empty", ""}};
  reply.body = "missing";
  server_.SetReply(reply);
  Open("GET", "/");
  ASSERT_TRUE(HttpSendRequest(h_.request, nullptr, 0, nullptr, 0));

  // With HTTP_QUERY_FLAG_NUMBER the value comes back as a binary uint32_t, and length counts
  // bytes.
  uint32_t status = 0, length = sizeof status;
  ASSERT_TRUE(
      HttpQueryInfo(h_.request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
  EXPECT_EQ(status, 404u);
  EXPECT_EQ(QueryText(HTTP_QUERY_STATUS_TEXT), "Not Found");
  // index picks the occurrence and advances after each hit: 0 gives a=1 and leaves 1, then 1 gives
  // b=2, then 2 finds nothing. Name matching ignores case.
  uint32_t index = 0;
  EXPECT_EQ(QueryText(HTTP_QUERY_CUSTOM, "set-cookie", &index), "a=1");
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(QueryText(HTTP_QUERY_CUSTOM, "Set-Cookie", &index), "b=2");
  EXPECT_EQ(QueryText(HTTP_QUERY_CUSTOM, "Set-Cookie", &index),
            "<error " + std::to_string(ERROR_HTTP_HEADER_NOT_FOUND) + ">");
  // A header with an empty value succeeds with empty text rather than failing.
  EXPECT_EQ(QueryText(HTTP_QUERY_CUSTOM, "X-Empty"), "");
  uint32_t contentLength = 0;
  length = sizeof contentLength;
  ASSERT_TRUE(HttpQueryInfo(h_.request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &contentLength,
                            &length, nullptr));
  // 7 is the length of "missing".
  EXPECT_EQ(contentLength, 7u);
  std::string raw = QueryText(HTTP_QUERY_RAW_HEADERS_CRLF);
  // 24 characters is exactly "HTTP/1.1 404 Not Found" plus CRLF. The block ends with the blank
  // line that closes the headers.
  EXPECT_EQ(raw.substr(0, 24), "HTTP/1.1 404 Not Found\r\n");
  EXPECT_EQ(raw.substr(raw.size() - 4), "\r\n\r\n");
  EXPECT_EQ(ReadAll(), "missing");
}

TEST_F(InternetTest, TooSmallBufferReportsTheSizeNeeded) {
  Reply reply;
  reply.headers = {{"X-Long", "0123456789"}};
  server_.SetReply(reply);
  Open("GET", "/");
  ASSERT_TRUE(HttpSendRequest(h_.request, nullptr, 0, nullptr, 0));
  char buffer[16] = "X-Long";
  // The value has 10 characters, so 7 bytes are too few. The call reports 11, which leaves room
  // for the terminating zero.
  uint32_t length = 7;
  EXPECT_FALSE(HttpQueryInfo(h_.request, HTTP_QUERY_CUSTOM, buffer, &length, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(length, 11u);
  // The buffer is reused, so the failed call must have left "X-Long" in it.
  ASSERT_TRUE(HttpQueryInfo(h_.request, HTTP_QUERY_CUSTOM, buffer, &length, nullptr));
  EXPECT_STREQ(buffer, "0123456789");
}

// A chunked answer has no Content-Length, so the numeric query fails. The 25,003-byte body still
// arrives whole across several 7,000-byte reads.
TEST_F(InternetTest, ChunkedAnswerHasNoContentLengthAndReadsWhole) {
  Reply reply;
  reply.framing = Reply::Framing::kChunked;
  reply.body = std::string(25000, 'c') + "end";
  server_.SetReply(reply);
  Open("GET", "/");
  ASSERT_TRUE(HttpSendRequest(h_.request, nullptr, 0, nullptr, 0));
  uint32_t value = 0, length = sizeof value;
  EXPECT_FALSE(HttpQueryInfo(h_.request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &value, &length,
                             nullptr));
  EXPECT_EQ(GetLastError(), ERROR_HTTP_HEADER_NOT_FOUND);
  EXPECT_EQ(ReadAll(), reply.body);
}

TEST_F(InternetTest, BodyWrittenInStepsArrivesWholeWithContentLength) {
  Open("POST", "/upload");
  std::string body;
  for (int i = 0; i < 200000; ++i) body += static_cast<char>('a' + i % 26);
  ASSERT_TRUE(HttpAddRequestHeaders(h_.request, "Content-Type: x/y", 17, HTTP_ADDREQ_FLAG_ADD));
  ASSERT_TRUE(HttpSendRequestEx(h_.request, body.size()));
  // 200,000 bytes make 12 pieces of 16,384 and a last piece of 3,392.
  for (size_t pos = 0; pos < body.size(); pos += 16384) {
    uint32_t n = static_cast<uint32_t>(std::min<size_t>(16384, body.size() - pos)), written = 0;
    ASSERT_TRUE(InternetWriteFile(h_.request, body.data() + pos, n, &written));
    EXPECT_EQ(written, n);
  }
  ASSERT_TRUE(HttpEndRequest(h_.request));
  EXPECT_EQ(ReadAll(), "OK");
  auto r = server_.Requests().at(0);
  EXPECT_TRUE(r.complete);
  // The Content-Length comes from the total given to HttpSendRequestEx, and complete shows the
  // server read all of it.
  EXPECT_EQ(r.Header("Content-Length"), std::to_string(body.size()));
  EXPECT_EQ(r.Header("Content-Type"), "x/y");
  EXPECT_EQ(r.body, body);
}

TEST_F(InternetTest, WritingMoreOrLessThanAnnouncedFails) {
  Open("POST", "/");
  // 4 bytes are announced. Writing 5 fails outright; writing 3 then leaves the body one byte
  // short, so HttpEndRequest fails.
  ASSERT_TRUE(HttpSendRequestEx(h_.request, 4));
  uint32_t written = 0;
  EXPECT_FALSE(InternetWriteFile(h_.request, "12345", 5, &written));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ASSERT_TRUE(InternetWriteFile(h_.request, "123", 3, &written));
  EXPECT_FALSE(HttpEndRequest(h_.request));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_STATE);
}

TEST_F(InternetTest, BodyFilledInPlaceArrivesWholeAcrossTheBufferEnd) {
  // 3 MB in pieces of 57,344 bytes: the internal buffer of 1 MB wraps round
  // in the middle of pieces, which the filler must not notice.
  Open("POST", "/upload");
  std::string body;
  // The pattern (i * 7) % 26 makes any misplaced or repeated byte change the body.
  for (int i = 0; i < 3000000; ++i) body += static_cast<char>('a' + (i * 7) % 26);
  ASSERT_TRUE(HttpSendRequestEx(h_.request, body.size()));
  size_t next = 0;
  // The filler keeps its own position in next, so a piece split into two calls at the buffer end
  // still continues the data without a gap.
  auto fill = [&](char* out, size_t n) {
    std::memcpy(out, body.data() + next, n);
    next += n;
    return n;
  };
  // 52 full pieces of 57,344 bytes cover 2,981,888 bytes, and a last piece of 18,112 bytes
  // finishes the 3,000,000.
  for (size_t pos = 0; pos < body.size(); pos += 57344)
    ASSERT_TRUE(InternetWriteFileFrom(
        h_.request, static_cast<uint32_t>(std::min<size_t>(57344, body.size() - pos)), fill));
  ASSERT_TRUE(HttpEndRequest(h_.request));
  EXPECT_EQ(ReadAll(), "OK");
  EXPECT_EQ(server_.Requests().at(0).body, body);
}

TEST_F(InternetTest, FillerGivingFewerBytesFailsTheWrite) {
  Open("POST", "/");
  ASSERT_TRUE(HttpSendRequestEx(h_.request, 100));
  auto shortFill = [](char* out, size_t n) {
    std::memset(out, 'x', n / 2);
    return n / 2;
  };
  // The filler returns only half of what was asked, which fails with ERROR_HANDLE_EOF. A missing
  // filler is an invalid parameter.
  EXPECT_FALSE(InternetWriteFileFrom(h_.request, 100, shortFill));
  EXPECT_EQ(GetLastError(), ERROR_HANDLE_EOF);
  EXPECT_FALSE(InternetWriteFileFrom(h_.request, 10, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(InternetTest, ClosingARequestMidBodyDropsTheConnection) {
  Open("POST", "/");
  ASSERT_TRUE(HttpSendRequestEx(h_.request, 1000000));
  std::string piece(16384, 'z');
  uint32_t written = 0;
  // 20 pieces are 327,680 of the 1,000,000 announced bytes.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(InternetWriteFile(h_.request, piece.data(), 16384, &written));
  ASSERT_TRUE(InternetCloseHandle(h_.request));
  h_.request = nullptr;
  ASSERT_TRUE(server_.WaitForRequests(1, std::chrono::seconds(10)));
  auto r = server_.Requests().at(0);
  EXPECT_FALSE(r.complete);
  // The server can hold at most what was written; anything still in transit may be missing, hence
  // the upper bound.
  EXPECT_LE(r.bodyBytes, 20u * 16384);
}

TEST_F(InternetTest, KeepConnectionReusesOneConnectionPerSession) {
  // Each round gets its own server, so ConnectionCount counts only that round's three requests:
  // one connection when INTERNET_FLAG_KEEP_CONNECTION is set, otherwise three.
  for (uint32_t flags : {INTERNET_FLAG_KEEP_CONNECTION, 0u}) {
    HttpTestServer server;
    Handles h;
    h.session = InternetOpen("A", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    h.connection =
        InternetConnect(h.session, "127.0.0.1", server.Port(), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0);
    for (int i = 0; i < 3; ++i) {
      HINTERNET request = HttpOpenRequest(h.connection, "GET", "/", nullptr, nullptr, nullptr, flags);
      ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
      char buffer[16];
      uint32_t read = 0;
      while (InternetReadFile(request, buffer, sizeof buffer, &read) && read > 0) {
      }
      InternetCloseHandle(request);
    }
    EXPECT_EQ(server.ConnectionCount(), flags != 0 ? 1 : 3) << "flags " << flags;
  }
}

TEST_F(InternetTest, FailuresCarryInternetErrorNumbers) {
  // A port nobody listens on: take a fresh server's port and stop the server.
  uint16_t deadPort;
  {
    // The server is destroyed at the end of this block, leaving its port with no listener.
    HttpTestServer gone;
    deadPort = gone.Port();
  }
  Handles h;
  h.session = InternetOpen("A", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  h.connection =
      InternetConnect(h.session, "127.0.0.1", deadPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0);
  h.request = HttpOpenRequest(h.connection, "GET", "/", nullptr, nullptr, nullptr, 0);
  // The refused connection shows up as a failure of HttpSendRequest.
  EXPECT_FALSE(HttpSendRequest(h.request, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_CANNOT_CONNECT);

  // The address of a local struct is not a handle from this library.
  EXPECT_FALSE(InternetCloseHandle(reinterpret_cast<HINTERNET>(&h)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // A request must be opened on a connection handle, not on a session handle.
  EXPECT_EQ(HttpOpenRequest(h.session, "GET", "/", nullptr, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
}

TEST_F(InternetTest, SlowAnswerTimesOut) {
  Reply reply;
  reply.delay = std::chrono::milliseconds(3000);
  server_.SetReply(reply);
  Open("GET", "/");
  // A 200 ms receive timeout against a 3-second delay; the timeout is set on the request handle.
  uint32_t timeout = 200;
  ASSERT_TRUE(InternetSetOption(h_.request, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout));
  EXPECT_FALSE(HttpSendRequest(h_.request, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
}

TEST_F(InternetTest, ConnectionDroppedHalfWayFailsTheRead) {
  Reply reply;
  reply.body = std::string(5000, 'd');
  // The server stops after 2,000 of the 5,000 bytes, so the read loop ends with a failure rather
  // than an empty read.
  reply.dropAfter = 2000;
  server_.SetReply(reply);
  Open("GET", "/");
  ASSERT_TRUE(HttpSendRequest(h_.request, nullptr, 0, nullptr, 0));
  char buffer[8192];
  uint32_t read = 0;
  bool ok = true;
  while ((ok = InternetReadFile(h_.request, buffer, sizeof buffer, &read)) && read > 0) {
  }
  EXPECT_FALSE(ok);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_CONNECTION_ABORTED);
}

TEST_F(InternetTest, CancelFromAnotherThreadEndsAWait) {
  Reply reply;
  reply.delay = std::chrono::milliseconds(20000);
  server_.SetReply(reply);
  Open("GET", "/");
  std::thread canceller([&] {
    // Waiting for the server to hold the request puts the cancel inside the send's wait for the
    // delayed answer. Cancelling the session reaches that request.
    server_.WaitForRequests(1, std::chrono::seconds(10));
    InternetCancel(h_.session);
  });
  EXPECT_FALSE(HttpSendRequest(h_.request, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_OPERATION_CANCELLED);
  canceller.join();
}

TEST_F(InternetTest, ObjectNameCannotBreakTheRequestLine) {
  Open("GET", "/a b\r\nX-Evil: 1");
  ASSERT_TRUE(HttpSendRequest(h_.request, nullptr, 0, nullptr, 0));
  auto r = server_.Requests().at(0);
  // The space, CR and LF are percent-escaped, so the target stays on the request line and the
  // colon stays as it is.
  EXPECT_EQ(r.target, "/a%20b%0D%0AX-Evil:%201");
  EXPECT_FALSE(r.HasHeader("X-Evil"));
}

}  // namespace
}  // namespace platform::net
