#pragma once
// Small pieces shared by the sales-order service files: body members, filter
// dates and the situation filter.
#include <optional>
#include <string>
#include <string_view>

#include <boost/json/object.hpp>

#include "Platform/Db/Value.h"

namespace navro::services::pedido {

// The text of a body member ("" when absent or null): strings as they are,
// other values as their JSON text.
std::string MemberText(const boost::json::object& obj, std::string_view key);

// A filter date from the query string ("dd/mm/yyyy[ hh:nn[:ss]]"); nullopt
// when blank; throws `message` when it does not read.
std::optional<db::DateTime> FilterDate(const std::string& text, const std::string& message);

// The situation filter over an item aggregate aliased `agg` (columns QTDE,
// FATURADO, CANCELADO): "P" open, "F" invoiced, "C" cancelled, else nothing.
std::string SituacaoFilter(const std::string& situacao, const std::string& agg);

}  // namespace navro::services::pedido
