/*
 * Reads and writes the per-part and per-sector prices of a product stored in TABELA. Get reads
 * every row of a code, ordered by NUMERO, PARTE and SETOR, and returns the code and number of the
 * first row with its parts grouped by AgruparPrecosPorParte. Post flattens the first body object's
 * parts and sectors into TABELA rows, and checks every row for its required columns before it
 * opens a transaction and inserts them all.
 */
#include "Services/PrecoParteProduto.h"

#include <stdexcept>

#include <boost/json/object.hpp>

#include "Services/EngineeringRules.h"
#include "Services/HeaderItemsBody.h"
#include "Services/ServiceHelpers.h"

namespace navro::services {

namespace bj = boost::json;

boost::json::array TServicePrecoParteProduto::Get(const std::string& sCodigo, const std::string& sEmpresa) {
  if (Blank(sCodigo)) throw std::runtime_error("codigo inválido.");
  SqlParams p;
  db::DataSet r = Open(PrepareSQL("SELECT CODIGO, NUMERO, PARTE, SETOR, COR, TAM, PRECO, OBSERVACAO\nFROM " +
                                  DBLocal("TABELA", sEmpresa) + "\nWHERE CODIGO = " + p(sCodigo) +
                                  "\nORDER BY NUMERO, PARTE, SETOR"),
                       p);
  if (r.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  std::vector<engenharia::PrecoParte> linhas;
  for (r.first(); !r.eof(); r.next())
    linhas.push_back({FieldText(r, "PARTE"), FieldText(r, "SETOR"), FieldText(r, "COR"), FieldText(r, "TAM"),
                      FieldNumber(r, "PRECO"), FieldText(r, "OBSERVACAO")});
  // The loop left the cursor at the end, so it moves back to the first row to take CODIGO and
  // NUMERO.
  r.first();
  return bj::array{bj::object{{"codigo", FieldText(r, "CODIGO")},
                              {"numero", FieldText(r, "NUMERO")},
                              {"partes", engenharia::AgruparPrecosPorParte(linhas)}}};
}

boost::json::array TServicePrecoParteProduto::Post(const std::string& sBody, const std::string& sEmpresa) {
  const bj::array body = ParseBodyArray(sBody);
  if (body.empty()) throw std::runtime_error("Nenhum registro informado.");
  if (!body[0].is_object()) throw std::runtime_error("O primeiro elemento do corpo deve ser um objeto.");
  const bj::object& tabela = body[0].get_object();
  const bj::value* codigo = tabela.if_contains("codigo");
  if (!codigo) throw std::runtime_error("codigo inválido.");
  const bj::value* numero = tabela.if_contains("numero");
  if (!numero) throw std::runtime_error("numero inválido.");
  const bj::value* partes = tabela.if_contains("partes");
  if (!partes || !partes->is_array()) throw std::runtime_error("partes inválidas: informe um array \"partes\".");

  const std::string tab = DBLocal("TABELA", sEmpresa);
  const std::vector<db::Field>& campos = TableColumns(tab);
  db::DataSet linhas(campos);
  // Starts null, so sectors before the first part that names one are stored without PARTE and fail
  // the check below.
  db::Value parte;  // a part without "parte" keeps the previous part's
  for (const bj::value& p : partes->get_array()) {
    const bj::value* setores = p.is_object() ? p.get_object().if_contains("setores") : nullptr;
    if (!setores || !setores->is_array())
      throw std::runtime_error("setores inválidos: cada parte deve trazer um array \"setores\".");
    if (const bj::value* nome = p.get_object().if_contains("parte")) {
      const auto texto = engenharia::TextoDoJson(*nome);
      // A name that TextoDoJson cannot turn into text leaves PARTE null.
      parte = texto ? db::Value(*texto) : db::Value();
    }
    for (const bj::value& setor : setores->get_array()) {
      if (!setor.is_object()) throw std::runtime_error("setores inválidos: cada setor deve ser um objeto.");
      // Each sector object is loaded through TABELA's columns as one row and appended; CODIGO,
      // NUMERO and PARTE then come from the enclosing objects.
      db::DataSet lida = LoadRows(campos, bj::array{setor});
      linhas.appendRow(lida.rows().front());
      const auto texto = [](const bj::value* v) {
        const auto t = engenharia::TextoDoJson(*v);
        return t ? db::Value(*t) : db::Value();
      };
      SetFieldValue(linhas, "CODIGO", texto(codigo));
      SetFieldValue(linhas, "NUMERO", texto(numero));
      SetFieldValue(linhas, "PARTE", parte);
      // A price for every colour or size is stored with an empty one: the
      // row's key holds both.
      for (const char* coluna : {"COR", "TAM"})
        if (FieldIsNull(linhas, coluna)) SetFieldValue(linhas, coluna, std::string());
    }
  }

  // Every row is checked before the transaction starts, so one invalid row stops the whole request
  // and nothing is inserted.
  for (linhas.first(); !linhas.eof(); linhas.next())
    for (const auto& [coluna, mensagem] : {std::pair{"CODIGO", "codigo inválido."}, {"NUMERO", "numero inválido."},
                                           {"PARTE", "parte inválida."}, {"SETOR", "setor inválido."},
                                           {"PRECO", "preco inválido."}})
      if (Blank(FieldText(linhas, coluna))) throw std::runtime_error(mensagem);

  Connection().startTransaction();
  for (linhas.first(); !linhas.eof(); linhas.next()) InsertRow(tab, linhas);
  // commitRetaining commits the inserted rows and keeps the transaction context open.
  Connection().commitRetaining();
  return bj::array{bj::object{{"resultado", "Preco Parte Produto cadastrado com sucesso."}}};
}

}  // namespace navro::services
