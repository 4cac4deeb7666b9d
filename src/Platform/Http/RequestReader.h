#pragma once
// One request read from the bytes a client sent, by the same parser and
// limits the server's connections use (defined in Server.cpp, the only unit
// that includes Boost.Beast).
#include <cstddef>
#include <optional>
#include <string_view>

#include "Platform/Http/HttpError.h"
#include "Platform/Http/Request.h"

namespace navro::http {

struct RequestLimits {
  std::size_t maxHeaderBytes = 64 * 1024;
  std::size_t maxBodyBytes = 64 * 1024 * 1024;
};

struct ReadResult {
  bool complete = false;             // `request` holds a whole request
  std::optional<HttpError> failure;  // the answer to bytes that are no request (400, 413, 431)
};

// Reads the first request in `bytes` into `request`. Neither complete nor
// failed means the bytes end before the request does.
ReadResult ReadRequest(std::string_view bytes, const RequestLimits& limits, Request& request);

}  // namespace navro::http
