#include "Platform/Json/Reader.h"

#include <boost/json.hpp>

namespace navro::json {

boost::json::value ParseJson(std::string_view text) {
  boost::json::parse_options options;
  options.max_depth = 64;
  boost::json::parser parser({}, options);
  boost::json::error_code ec;
  // write() wants one complete document: incomplete text and text after it
  // are errors. It returns how far it read.
  std::size_t used = parser.write(text.data(), text.size(), ec);
  if (ec) {
    throw JsonParseError("Invalid JSON: " + ec.message() + " at offset " + std::to_string(used));
  }
  return parser.release();
}

}  // namespace navro::json
