// The request deadline of the HTTP server, in-process with a short timeout:
// an idle connection and a slow sender are cut; a client that keeps sending
// requests within the limit is never cut, however long the connection lives.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "Platform/Http/Pipeline.h"
#include "Platform/Http/Server.h"

namespace navro::http {
namespace {

using namespace std::chrono_literals;

// A plain TCP client of the loopback server.
class RawClient {
 public:
  explicit RawClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawClient() { ::close(fd_); }
  bool connected() const { return connected_; }
  bool send(const std::string& text) {
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  // What arrives within `wait`; "" when nothing does. `closed` tells whether the server closed the connection.
  std::string receive(std::chrono::milliseconds wait, bool& closed) {
    closed = false;
    std::string got;
    const auto end = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{fd_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 1))) <= 0) break;
      char buf[4096];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        closed = true;
        break;
      }
      got.append(buf, static_cast<std::size_t>(n));
      if (got.find("pong") != std::string::npos) break;
    }
    return got;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

class HttpServerTimeout : public ::testing::Test {
 protected:
  void SetUp() override {
    pipeline_.router().add("GET", "/ping", [](Request&, Response& res) { res.text("pong", "text/plain", 200); });
    ServerOptions options;
    options.host = "127.0.0.1";
    options.port = 0;
    options.requestTimeout = 1s;
    server_.start(options);
  }
  void TearDown() override { server_.stop(); }

  static constexpr const char* kPing = "GET /ping HTTP/1.1\r\nHost: x\r\n\r\n";
  Pipeline pipeline_;
  HttpServer server_{pipeline_};
};

TEST_F(HttpServerTimeout, IdleConnectionIsClosedAfterTheLimit) {
  RawClient client(server_.port());
  ASSERT_TRUE(client.connected());
  bool closed = false;
  client.receive(3s, closed);
  EXPECT_TRUE(closed);
}

TEST_F(HttpServerTimeout, SlowSenderIsCut) {
  RawClient client(server_.port());
  ASSERT_TRUE(client.connected());
  ASSERT_TRUE(client.send("GET /ping HTTP/1.1\r\n"));  // the rest never comes
  bool closed = false;
  const std::string got = client.receive(3s, closed);
  EXPECT_TRUE(closed);
  EXPECT_EQ(got.find("pong"), std::string::npos);
}

TEST_F(HttpServerTimeout, RequestsWithinTheLimitKeepTheConnectionForLonger) {
  RawClient client(server_.port());
  ASSERT_TRUE(client.connected());
  // Five requests 0.6 s apart: the connection outlives the limit three times over.
  for (int i = 0; i < 5; ++i) {
    if (i > 0) std::this_thread::sleep_for(600ms);
    ASSERT_TRUE(client.send(kPing)) << i;
    bool closed = false;
    const std::string got = client.receive(2s, closed);
    ASSERT_NE(got.find("pong"), std::string::npos) << "request " << i << " got: " << got;
    ASSERT_FALSE(closed) << i;
  }
}

}  // namespace
}  // namespace navro::http
