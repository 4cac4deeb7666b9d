#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"
#include "Services/EngineeringRules.h"

namespace navro::services {

// Technical sheets: the inputs each part of a product consumes (PCPFT2) and
// the input colour for each product colour (PCPFT3).
class TServiceFichaTecnicaProduto : public providers::TProviderConnection {
 public:
  // [{"codigo": sCodigo, "insumos": lines with their "cor" rows}], lines
  // narrowed by part and input when given. Blank sCodigo: "Parâmetro de
  // consulta inválido: codigo."; no line: "Nenhum registro encontrado.".
  boost::json::array Get(const std::string& sCodigo, const std::string& sParte, const std::string& sEmpresa,
                         const std::string& sInsumo);
  // Writes the body's lines of one product and their colour rows: a line
  // without "id" gets the next free number, one with an "id" changes that
  // stored line. Everything is checked before the first write, and lines,
  // colours and the audit row are committed together. Concurrent writes of
  // one product's sheet are serialized on the product's row, so each numbers
  // its new lines after the other's.
  boost::json::array Post(const std::string& sBody, const std::string& sEmpresa);

 private:
  struct Linha;
  // True when `sql` (house dialect, values bound through `p`) finds a row.
  bool Existe(const std::string& sql, const providers::SqlParams& p);
  bool ExisteCodigo(const std::string& tabela, const std::string& coluna, const std::string& valor,
                    const std::string& empresa);
  // Holds the product's row (or prototype rows) until the transaction ends.
  void TravarProduto(const std::string& produto, const std::string& empresa);
  // 1 + the highest line number of the product's sheet and of its production orders' copies.
  std::int64_t ProximoId(const std::string& produto, const std::string& empresa);
  std::vector<std::string> CoresDoProduto(const std::string& produto, const std::string& empresa);
};

}  // namespace navro::services
