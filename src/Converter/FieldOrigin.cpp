/*
 * Classifies a field's origin text after trimming it and ignoring case; text that matches no known
 * origin gives NestedOrigin::Unknown or false.
 */
#include "Converter/FieldOrigin.h"

#include "Utils/Text.h"

namespace navro::converter {

NestedOrigin NestedOriginOf(std::string_view origin) {
  std::string o = utils::Trim(origin);
  if (utils::EqualsNoCase(o, "JSONObject")) return NestedOrigin::JSONObject;
  if (utils::EqualsNoCase(o, "JSONArray")) return NestedOrigin::JSONArray;
  return NestedOrigin::Unknown;
}

bool IsIntegerBooleanOrigin(std::string_view origin) { return utils::EqualsNoCase(utils::Trim(origin), "Integer"); }

}  // namespace navro::converter
