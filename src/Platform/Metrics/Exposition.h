#pragma once
// Pieces of the Prometheus text exposition format 0.0.4.
#include <string>
#include <string_view>
#include <vector>

namespace navro::metrics {

// The content type of a scrape answer.
inline constexpr const char* kExpositionContentType = "text/plain; version=0.0.4; charset=utf-8";

// A label value between its quotes: backslash, double quote and line feed escaped.
std::string EscapeLabelValue(std::string_view value);
// A "# HELP" text: backslash and line feed escaped.
std::string EscapeHelp(std::string_view text);
// A sample value or bucket bound: shortest round-trip form, "+Inf", "-Inf", "NaN".
std::string FormatNumber(double value);
// `{a="x",b="y"}` for names and values of equal count, "" when there are none.
std::string LabelSet(const std::vector<std::string>& names, const std::vector<std::string>& values);

}  // namespace navro::metrics
