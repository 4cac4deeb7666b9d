// Outcome of a slip rule: a value, or the text of why there is none.
#pragma once

#include <string>
#include <utility>

namespace vxboleto {

struct Result {
  std::string value;
  std::string error;  // empty when the rule succeeded

  bool ok() const { return error.empty(); }
  static Result Ok(std::string v) { return {std::move(v), {}}; }
  static Result Fail(std::string why) { return {{}, std::move(why)}; }
};

}  // namespace vxboleto
