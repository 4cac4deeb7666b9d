#pragma once
// The rules of quotations, purchase orders and price tables that need no
// database: the emission date of the lists, the release values and the
// approval limit of a purchase order, its audit text, the ORDEM of a line in
// a body and the list of price tables.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/object.hpp>

#include "Utils/Calendar.h"

namespace navro::services::compras {

// The emission date of the quotation and purchase-order lists: exactly
// "dd/mm/yyyy" (two-digit day and month, four-digit year, nothing around it)
// naming a real calendar day; nullopt otherwise.
std::optional<utils::Date> DataEmissao(std::string_view text);

// True for the release values a status change accepts: "" (under analysis),
// "S" (released) and "N" (rejected), letter case counting.
bool LiberadoValido(std::string_view liberado);

// True when an approver's limit refuses an order's total: the limit is above
// 0 and the total exceeds it (by more than 0.000001, so that the rounding of
// a sum of products never refuses a total equal to the limit). A limit of 0
// or below means no limit.
bool LimiteRecusa(double limite, double total);

// The audit text of a status change: "EM ANALISE OC: ", "LIBERADO OC: " or
// "REJEITADO OC: " for `liberado` "", "S" or "N" (requires
// LiberadoValido), then the number, " MOTIVO: ", the reason's description,
// " CLASSE: " and the class, cut to 150 characters (UTF-8 characters: never
// inside one).
std::string TextoLiberacao(std::string_view liberado, std::string_view numero, std::string_view motivo,
                           std::string_view classe);

// The ORDEM of a purchase-order line in a request body: the member "ordem"
// as a JSON integer or a text holding one (optional leading blanks and sign),
// within the 32-bit range. nullopt when it is absent, null or anything else.
std::optional<std::int32_t> OrdemDoItem(const boost::json::object& item);

// The price-table codes of a `codigo` list: entries separated by ";" or
// blanks, empty entries skipped, each upper-cased, in the order given.
std::vector<std::string> TabelasDePreco(std::string_view codigo);

}  // namespace navro::services::compras
