#pragma once
// Write bodies made of a header object with an optional "itens" array of line
// objects, loaded into tables of the target tables' columns, and the SET list
// of an UPDATE that changes only what the body sends.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include "Platform/Db/DataSet.h"
#include "Providers/SqlParams.h"

namespace navro::services {

struct HeaderItemsBody {
  boost::json::object header;
  boost::json::array itens;  // objects only; empty when the header holds none
  bool hasItens = false;     // the header holds "itens" (not null), even an empty one
};

// The first element of `body`: a JSON array (ParseBodyArray's messages) that
// is not empty ("Nenhum registro informado.") whose first element is an
// object (`firstMessage` otherwise).
boost::json::object FirstBodyObject(std::string_view body,
                                    const std::string& firstMessage = "O primeiro elemento do corpo deve ser um objeto.");

// The text of member `key` of `obj`: a string as it is, another value by its
// JSON text (a number's digits); nullopt when the member is missing or null.
std::optional<std::string> MemberText(const boost::json::object& obj, std::string_view key);

// Parses `body`: a JSON array (ParseBodyArray's messages) that is not empty
// ("Nenhum registro informado.") whose first element is an object
// (`firstMessage` otherwise). Its "itens", when present and not null, must be
// an array of objects: `itensMessage` otherwise.
HeaderItemsBody ParseHeaderItems(std::string_view body, const std::string& itensMessage,
                                 const std::string& firstMessage = "O primeiro elemento do corpo deve ser um objeto.");

// A table of `fields` with one row per object, after checking every object's
// date members: "Campo em formato inválido: <key>". The converter's messages
// for other malformed members pass through.
db::DataSet LoadRows(const std::vector<db::Field>& fields, const boost::json::array& objects);

// ", COL = :Pn" for every field of the current row of `row` that is not null
// and not named in `excluded` (without regard to case), in field order, the
// values bound through `p`. The column names are the table's own (the row's
// fields), never keys of a body.
std::string SetNonNullFields(const db::DataSet& row, std::initializer_list<std::string_view> excluded,
                             providers::SqlParams& p);

}  // namespace navro::services
