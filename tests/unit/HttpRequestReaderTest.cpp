// Reading one request from raw bytes, with the limits of a connection.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Http/RequestReader.h"

namespace navro::http {
namespace {

// One row per input: `complete` says a whole request was read, and `failureStatus` is the status
// the reader reports. An input can be incomplete without failing, as "head cut short" and
// "nothing" are, which means more bytes are awaited rather than an error.
struct ReadCase {
  const char* name;
  std::string bytes;
  bool complete;
  int failureStatus;  // 0: none
};

TEST(RequestReader, CompletesOrFailsLikeAConnection) {
  // The cases tie 256 to the head: a 300-byte header fails with 431. They tie 16 to the body: a
  // declared Content-Length of 17 fails with 413 even though no body byte was sent.
  const RequestLimits limits{256, 16};
  const ReadCase cases[] = {
      {"whole GET", "GET /Cor HTTP/1.1\r\nHost: x\r\n\r\n", true, 0},
      {"whole POST", "POST /Cor HTTP/1.1\r\nContent-Length: 2\r\n\r\n[]", true, 0},
      {"head cut short", "GET /Cor HTTP/1.1\r\nHost: x\r\n", false, 0},
      {"body cut short", "POST /Cor HTTP/1.1\r\nContent-Length: 5\r\n\r\n[]", false, 0},
      {"nothing", "", false, 0},
      {"no request line", "\x01\x02 nonsense\r\n\r\n", false, 400},
      {"bad length", "POST /Cor HTTP/1.1\r\nContent-Length: x\r\n\r\n", false, 400},
      {"head over the limit", "GET /Cor HTTP/1.1\r\nX: " + std::string(300, 'a') + "\r\n\r\n", false, 431},
      {"body over the limit", "POST /Cor HTTP/1.1\r\nContent-Length: 17\r\n\r\n", false, 413},
  };
  for (const auto& c : cases) {
    Request request;
    const ReadResult result = ReadRequest(c.bytes, limits, request);
    EXPECT_EQ(result.complete, c.complete) << c.name;
    // A result with no failure counts as status 0, so it matches rows that expect none.
    EXPECT_EQ(result.failure ? result.failure->status() : 0, c.failureStatus) << c.name;
  }
}

TEST(RequestReader, FillsTheRequestHandlersSee) {
  Request request;
  const std::string bytes =
      "PUT /Pedido/Status/7%201?empresa=001&x=a+b HTTP/1.1\r\nContent-Type: application/json\r\n"
      "Transfer-Encoding: chunked\r\n\r\n2\r\n[]\r\n0\r\n\r\n";
  // Default limits are used here, and the chunked body "2\r\n[]\r\n0\r\n\r\n" has to come out as
  // "[]".
  ASSERT_TRUE(ReadRequest(bytes, {}, request).complete);
  EXPECT_EQ(request.method, "PUT");
  // %20 in the path is decoded to a space, while `+` stays literal in the path.
  EXPECT_EQ(request.path, "/Pedido/Status/7 1");
  // Query parameter names are matched regardless of case, and `+` in a query value becomes a
  // space.
  EXPECT_EQ(request.queryParam("EMPRESA"), "001");
  EXPECT_EQ(request.queryParam("x"), "a b");
  EXPECT_EQ(request.header("content-type"), "application/json");
  EXPECT_EQ(request.body, "[]");
}

}  // namespace
}  // namespace navro::http
