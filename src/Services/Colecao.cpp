#include "Services/Colecao.h"

#include <stdexcept>

#include "Converter/Converter.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

boost::json::array TServiceColecao::GetList(const std::string& ativo, const std::string& descricao,
                                            const std::string& empresa) {
  SqlParams p;
  std::string sql = "SELECT *\nFROM " + DBLocal("COLECAO", empresa) + "\nWHERE 1=1";
  if (!Blank(ativo)) sql += "\nAND COALESCE(ATIVO," + utils::QuotedStr("S") + ") = " + p(ativo);
  sql += p.Like("DESCRICAO", descricao);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

boost::json::array TServiceColecao::Get(const std::string& codigo, const std::string& empresa) {
  SqlParams p;
  const std::string code = p(codigo);
  const db::DataSet colecao =
      Open(PrepareSQL("SELECT *\nFROM " + DBLocal("COLECAO", empresa) + "\nWHERE CODIGO = " + code), p);
  if (colecao.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  boost::json::object answer = *converter::TConverter::ForDataSet(colecao).RowToJSON(converter::ncLowerCase);

  const db::DataSet itens = Open(PrepareSQL("SELECT TIPO, CODIGO\nFROM " + DBLocal("COLECAO_ITEN", empresa) +
                                            "\nWHERE COLECAO = " + code),
                                 p);
  answer["itens"] = itens.empty() ? boost::json::array{}
                                  : *converter::TConverter::ForDataSet(itens).RowsToJSON(converter::ncLowerCase);
  return boost::json::array{std::move(answer)};
}

boost::json::array TServiceColecao::Post(const std::string& body, const std::string& empresa) {
  static const NewRowRule rule{
      .logicalTable = "COLECAO",
      .codeColumn = "CODIGO",
      .codeSize = 2,
      .required = {{"DESCRICAO", "descricao inválida."}, {"RESERVAR", "reservar inválido."}},
      .logScreen = "CADASTRO DE COLECAO",
      .logText = [](const std::string& code, const db::DataSet&) { return "INCLUSAO DA COLECAO " + code; },
      .answer = "Coleção cadastrada com sucesso"};
  return CreateWithNextCode(*this, rule, body, empresa);
}

}  // namespace navro::services
