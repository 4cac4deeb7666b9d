#include "Services/Funcionario.h"

#include <stdexcept>

#include "Converter/Converter.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

using utils::QuotedStr;

boost::json::array TServiceFuncionario::GetLista(const std::string& empresa) {
  const std::string sql = "SELECT CODIGO, NOME, TURNO, CARGO, SETOR\nFROM " + DBLocal("PESSOAL", empresa) +
                          "\nWHERE ATIVO = " + QuotedStr("S");
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql)));
}

boost::json::array TServiceFuncionario::Get(const std::string& codigo, const std::string& empresa) {
  SqlParams p;
  const std::string code = p(codigo);
  const db::DataSet employee =
      Open(PrepareSQL("SELECT CODIGO, NOME\nFROM " + DBLocal("PESSOAL", empresa) + "\nWHERE CODIGO = " + code), p);
  if (employee.empty()) throw std::runtime_error("Nenhum registro encontrado.");

  const std::string sectorsSql =
      "SELECT ACESSO_SETOR.SETOR, CADFLUXO.DESCRICAO AS DESC_SETOR\nFROM " + DBLocal("ACESSO_SETOR", empresa) +
      " ACESSO_SETOR\nINNER JOIN " + DBLocal("CADFLUXO", empresa) +
      " CADFLUXO ON (CADFLUXO.CODIGO = ACESSO_SETOR.SETOR)\nWHERE ACESSO_SETOR.CODIGO = " + code +
      "\nAND ACESSO_SETOR.TIPO = " + QuotedStr("F") + "\nAND CADFLUXO.BAIXAMOV = " + QuotedStr("S") +
      "\nAND CADFLUXO.TIPO = " + QuotedStr("A");
  const db::DataSet sectors = Open(PrepareSQL(sectorsSql), p);

  boost::json::object answer{{"codigo", codigo}, {"nome", FieldText(employee, "NOME")}};
  if (auto rows = converter::TConverter::ForDataSet(sectors).RowsToJSON(converter::ncLowerCase))
    answer["setores"] = std::move(*rows);
  return boost::json::array{std::move(answer)};
}

}  // namespace navro::services
