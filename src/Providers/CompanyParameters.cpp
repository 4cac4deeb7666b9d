/*
 * Reads one company setting from EMP_PARAM. It strips underscores from the company code, falling
 * back to empPat when that leaves it empty, binds the type and company, and returns the first
 * matching row's VALOR as text. A missing row raises a runtime_error naming the type and number.
 */
#include "Providers/CompanyParameters.h"

#include <stdexcept>

#include "Providers/ValueText.h"
#include "Utils/Text.h"

namespace navro::providers {

std::string CompanyParameter(db::Connection& conn, std::string_view tipo, int codigo, std::string_view empresa,
                             std::string_view empPat) {
  std::string company = utils::ReplaceAll(std::string(empresa), "_", "");
  if (company.empty()) company = std::string(empPat);
  // Only the integer codigo is written into the SQL text; tipo and the company travel as bound
  // parameters.
  const std::string sql = "SELECT * FROM EMP_PARAM \nWHERE CODIGO = " + std::to_string(codigo) +
                          "\nAND TIPO = :TIPO\nAND EMPRESA = :EMPRESA";
  db::DataSet rows = conn.open(db::Query(sql).bind("TIPO", std::string(tipo)).bind("EMPRESA", company));
  if (rows.empty())
    throw std::runtime_error("Necessário fazer a conversão dos parâmetros de empresa. Parâmetro tipo: " +
                             std::string(tipo) + " número: " + std::to_string(codigo) + " não existe.");
  // With several matching rows, the first one read is returned; no ORDER BY fixes which one that
  // is.
  rows.first();
  return ValueAsString(rows["VALOR"]);
}

}  // namespace navro::providers
