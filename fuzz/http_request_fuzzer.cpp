// Raw bytes from a client: read as one request by the server's parser, then
// routed through the real route table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Main/Routes.h"
#include "Platform/Http/RequestReader.h"
#include "Platform/Http/Router.h"

namespace {

const navro::http::Router& Routes() {
  static const navro::http::Router router = [] {
    navro::http::Router r;
    navro::RegisterRoutes(r);
    return r;
  }();
  return router;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Small limits, so that the limit checks are reached too.
  const navro::http::RequestLimits limits{4 * 1024, 16 * 1024};
  navro::http::Request request;
  const auto result = navro::http::ReadRequest(bytes, limits, request);
  if (!result.complete) return 0;

  const auto match = Routes().match(request.method, request.path, request.params);
  if (match.handler && !match.pattern) __builtin_trap();  // a matched route always names its pattern
  (void)request.bodyText();
  return 0;
}
