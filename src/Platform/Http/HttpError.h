#pragma once
// The HTTP layer's own failures: a request for which no route exists, and a
// request beyond the server's limits. The application's exception filter
// turns them into its error body; without one they go out as plain text.
#include <stdexcept>
#include <string>

#include "Platform/Http/Request.h"
#include "Platform/Http/Response.h"

namespace navro::http {

class HttpError : public std::runtime_error {
 public:
  // `text` is the reason phrase sent to the client (also what()).
  HttpError(int status, std::string text, NameValueList headers = {})
      : std::runtime_error(text), status_(status), text_(std::move(text)), headers_(std::move(headers)) {}

  static HttpError NotFound() { return HttpError(404, "Not Found"); }
  // `allow`: the methods the path has, comma separated, sent as "Allow".
  static HttpError MethodNotAllowed(std::string allow);
  static HttpError BadRequest() { return HttpError(400, "Bad Request"); }
  static HttpError PayloadTooLarge() { return HttpError(413, "Payload Too Large"); }
  static HttpError HeaderFieldsTooLarge() { return HttpError(431, "Request Header Fields Too Large"); }

  int status() const { return status_; }
  const std::string& text() const { return text_; }
  // Headers the answer must carry, such as "Allow".
  const NameValueList& headers() const { return headers_; }

 private:
  int status_;
  std::string text_;
  NameValueList headers_;
};

inline HttpError HttpError::MethodNotAllowed(std::string allow) {
  NameValueList headers;
  headers.add("Allow", std::move(allow));
  return HttpError(405, "Method Not Allowed", std::move(headers));
}

// The error as a plain-text answer: its status, headers and reason phrase.
inline Response PlainResponse(const HttpError& e) {
  Response res;
  for (const auto& [name, value] : e.headers().items()) res.headers.set(name, value);
  res.text(e.text(), "text/plain", e.status());
  return res;
}

}  // namespace navro::http
