#pragma once
// The origin text of a field tells the converter how to carry it in JSON:
// "Integer" for booleans written as 0/1, "JSONObject" / "JSONArray" for
// nested tables written as one object or an array of rows. Compared without
// regard to case and surrounding blanks.
#include <string_view>

namespace navro::converter {

enum class NestedOrigin { JSONObject, JSONArray, Unknown };

NestedOrigin NestedOriginOf(std::string_view origin);
bool IsIntegerBooleanOrigin(std::string_view origin);

}  // namespace navro::converter
