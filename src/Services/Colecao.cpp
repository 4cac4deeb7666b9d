#include "Services/Colecao.h"

#include <stdexcept>

#include "Converter/Converter.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

boost::json::array TServiceColecao::GetList(const std::string& ativo, const std::string& descricao,
                                            const std::string& empresa) {
  std::string sql = "SELECT *\nFROM " + DBLocal("COLECAO", empresa) + "\nWHERE 1=1";
  if (!Blank(ativo)) sql += "\nAND COALESCE(ATIVO," + utils::QuotedStr("S") + ") = " + utils::QuotedStr(ativo);
  sql += AndLike("DESCRICAO", descricao);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql)));
}

boost::json::array TServiceColecao::Get(const std::string& codigo, const std::string& empresa) {
  const db::DataSet colecao = Open(
      PrepareSQL("SELECT *\nFROM " + DBLocal("COLECAO", empresa) + "\nWHERE CODIGO = " + utils::QuotedStr(codigo)));
  if (colecao.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  boost::json::object answer = *converter::TConverter::ForDataSet(colecao).RowToJSON(converter::ncLowerCase);

  const db::DataSet itens = Open(PrepareSQL("SELECT TIPO, CODIGO\nFROM " + DBLocal("COLECAO_ITEN", empresa) +
                                            "\nWHERE COLECAO = " + utils::QuotedStr(codigo)));
  answer["itens"] = itens.empty() ? boost::json::array{}
                                  : *converter::TConverter::ForDataSet(itens).RowsToJSON(converter::ncLowerCase);
  return boost::json::array{std::move(answer)};
}

boost::json::array TServiceColecao::Post(const std::string& body, const std::string& empresa) {
  static const NewRowRule rule{
      "COLECAO",
      "CODIGO",
      2,
      {{"DESCRICAO", "descricao inválida."}, {"RESERVAR", "reservar inválido."}},
      "CADASTRO DE COLECAO",
      [](const std::string& code, const db::DataSet&) { return "INCLUSAO DA COLECAO " + code; },
      "Coleção cadastrada com sucesso"};
  return CreateWithNextCode(*this, rule, body, empresa);
}

}  // namespace navro::services
