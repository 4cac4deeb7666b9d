#pragma once
// The pieces every controller shares.
#include <string>

#include <boost/json/value.hpp>

#include "Platform/Http/Router.h"

namespace navro::controllers {

// Answers 200 with a JSON array given as text, parsed like any operation's
// result: a valid JSON value that is not an array is a failure; a text that is
// not JSON at all gives an empty 200 answer.
void AnswerJsonText(http::Response& res, const std::string& text);

// A handler that always answers the same JSON text.
http::Handler FixedAnswer(std::string text);

}  // namespace navro::controllers
