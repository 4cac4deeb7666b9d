#pragma once
// Parsing JSON text from outside (request bodies, stored documents).
#include <stdexcept>
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

namespace navro::json {

// Malformed JSON text; the message says what is wrong and where.
class JsonParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses one complete JSON document (blanks around it allowed). Strings must
// be valid UTF-8; nesting is limited to 64 levels. Throws JsonParseError
// "Invalid JSON: <reason> at offset N" for anything else, including an
// empty text and text after the document.
boost::json::value ParseJson(std::string_view text);

}  // namespace navro::json
