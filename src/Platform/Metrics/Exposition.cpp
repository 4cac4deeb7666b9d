/*
 * Builds pieces of the Prometheus text format: escaped label values and help texts, sample
 * numbers, and the braced label set.
 */
#include "Platform/Metrics/Exposition.h"

#include <cmath>

#include <fmt/format.h>

namespace navro::metrics {

namespace {

// Backslash and line feed are always escaped; the double quote only when quotes is set.
std::string Escape(std::string_view text, bool quotes) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '"' && quotes) out += "\\\"";
    else out += c;
  }
  return out;
}

}  // namespace

std::string EscapeLabelValue(std::string_view value) { return Escape(value, true); }

std::string EscapeHelp(std::string_view text) { return Escape(text, false); }

std::string FormatNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  // fmt's {} gives the shortest text that reads back as the same double.
  return fmt::format("{}", value);
}

std::string LabelSet(const std::vector<std::string>& names, const std::vector<std::string>& values) {
  if (names.empty()) return "";
  std::string out = "{";
  // Stops at the shorter of the two lists, so surplus names or values are dropped.
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
    if (i) out += ',';
    out += names[i] + "=\"" + EscapeLabelValue(values[i]) + '"';
  }
  return out + '}';
}

}  // namespace navro::metrics
