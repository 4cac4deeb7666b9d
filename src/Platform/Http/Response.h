#pragma once
// An HTTP response under construction. Handlers set a JSON value as content;
// the filters decide how it goes out.
#include <string>
#include <variant>

#include <boost/json/value.hpp>

#include "Platform/Http/Request.h"

namespace navro::http {

// Bytes sent as they are, with a content type.
struct RawContent {
  std::string bytes;
};
// A binary stream (octet-stream answers).
struct StreamContent {
  std::string bytes;
};
// A named file: sent inline or as an attachment.
struct FileContent {
  std::string name;
  std::string bytes;
  bool inlineDisposition = false;
};

struct Response {
  int status = 200;
  NameValueList headers;
  std::variant<std::monostate, boost::json::value, RawContent, StreamContent, FileContent> content;

  void json(boost::json::value v, int code = 200) { content = std::move(v); status = code; }
  void text(std::string body, std::string contentType, int code) {
    content = RawContent{std::move(body)};
    headers.set("Content-Type", std::move(contentType));
    status = code;
  }
  bool hasJson() const { return std::holds_alternative<boost::json::value>(content); }
};

}  // namespace navro::http
