#include "Services/Contato.h"

#include <stdexcept>

#include <boost/json/object.hpp>

#include "Converter/Converter.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Formatters.h"

namespace navro::services {

namespace bj = boost::json;

boost::json::array TServiceContato::Get(const std::string& sCodcli, const std::string& sTelefone,
                                        const std::string& sEmpresa) {
  const std::string digits = utils::SomenteNumeros(sTelefone);
  if (!Blank(sTelefone) && digits.empty()) throw std::runtime_error("Nenhum registro encontrado.");

  SqlParams p;
  std::string sql =
      "SELECT ENTIDADE.CODCLI, ENTIDADE.NOME AS NOME_E, ENTIDADE.CNPJ, ENTIDADE.GRUPO, CONTATO.NOME AS NOME_C,\n"
      "CONTATO.TIPO, CONTATO.EMAIL, CONTATO.FONE, CONTATO.DT_NASC, CONTATO.OBS, COALESCE(CONTATO.ORDEM, 0) AS ORDEM\n"
      "FROM " + DBLocal("ENTIDADE", sEmpresa) + " ENTIDADE\n"
      "INNER JOIN " + DBLocal("CONTATO", sEmpresa) + " CONTATO ON (CONTATO.CODCLI = ENTIDADE.CODCLI)\n"
      "WHERE 1=1";
  sql += p.Equals(
      "REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CONTATO.FONE, '-', ''), '(', ''), ')', ''), ' ', ''), '+', '')", digits);
  sql += p.Equals("ENTIDADE.CODCLI", sCodcli);
  db::DataSet rows = Open(PrepareSQL(sql + "\nORDER BY ENTIDADE.CODCLI, CONTATO.ORDEM"), p);
  if (rows.empty()) throw std::runtime_error("Nenhum registro encontrado.");

  bj::array answer;
  auto converter = converter::TConverter::ForDataSet(rows);
  for (rows.first(); !rows.eof(); rows.next()) {
    const bj::object row = *converter.RowToJSON(converter::ncLowerCase);
    if (answer.empty() || answer.back().as_object().at("codcli") != row.at("codcli"))
      answer.push_back(bj::object{{"codcli", row.at("codcli")},
                                  {"nome", row.at("nome_e")},
                                  {"cnpj", row.at("cnpj")},
                                  {"grupo", row.at("grupo")},
                                  {"contatos", bj::array{}}});
    answer.back().as_object()["contatos"].as_array().push_back(bj::object{{"nome", row.at("nome_c")},
                                                                          {"tipo", row.at("tipo")},
                                                                          {"email", row.at("email")},
                                                                          {"fone", row.at("fone")},
                                                                          {"dt_nasc", row.at("dt_nasc")},
                                                                          {"obs", row.at("obs")},
                                                                          {"ordem", row.at("ordem")}});
  }
  return answer;
}

}  // namespace navro::services
