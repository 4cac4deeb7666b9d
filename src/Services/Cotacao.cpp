#include "Services/Cotacao.h"

#include <stdexcept>

#include <boost/json/object.hpp>

#include "Converter/Converter.h"
#include "Services/HeaderItemsBody.h"
#include "Services/ServiceHelpers.h"

namespace navro::services {

using providers::TOperacaoLog;
namespace bj = boost::json;

namespace {

// A number with a "/" reaches the routes as two path segments.
std::string NumeroCotacao(const std::string& numero, const std::string& seq) {
  return Blank(seq) ? numero : numero + "/" + seq;
}

}  // namespace

bj::array TServiceCotacao::GetLista(const PurchasingListFilter& filter) {
  const db::Date emissao = CheckListFilter(filter);
  SqlParams p;
  std::string sql =
      "SELECT DISTINCT COTACAO.NUMERO, COTACAO.DATA, COTACAO.CONDICAO, COTACAO.FRETE, COTACAO.SITUACAO,\n" +
      First4000("COTACAO.OBS") + " AS OBS, '{}' AS EMPRESA\n"
      "FROM {COTACAO} COTACAO\n"
      "LEFT JOIN {ENTIDADE} ENTIDADE ON (ENTIDADE.CODCLI = COTACAO.CODCRE)\n"
      "WHERE COTACAO.DATA >= " + p(emissao) + p.Equals("ENTIDADE.CNPJ", filter.cnpj);
  return RowsOrNotFound(OpenPaged(PrepareSQL(InListScope(*this, sql, filter) + "\nORDER BY 2, 1"), p));
}

bj::array TServiceCotacao::Get(const std::string& numero, const std::string& seq, const std::string& empresa) {
  if (Blank(numero)) throw std::runtime_error("Parâmetro de consulta inválido: numero.");
  SqlParams p;
  const std::string byNumero = p(NumeroCotacao(numero, seq));  // the one parameter of both queries
  const std::string table = DBLocal("COTACAO", empresa);
  db::DataSet header = Open(
      PrepareSQL("SELECT DISTINCT COTACAO.NUMERO, COTACAO.DATA, COTACAO.CONDICAO, COTACAO.FRETE, COTACAO.SITUACAO,\n"
                 "COTACAO.USUARIO, ACESSO_USUARIOS.EMAIL AS EMAIL_USUARIO, " + First4000("COTACAO.OBS") + " AS OBS\n"
                 "FROM " + table + " COTACAO\n"
                 "LEFT JOIN ACESSO_USUARIOS ON (ACESSO_USUARIOS.NOME = COTACAO.USUARIO)\n"
                 "WHERE COTACAO.NUMERO = " + byNumero),
      p);
  if (header.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  header.first();
  bj::object cotacao = *converter::TConverter::ForDataSet(header).RowToJSON(converter::ncLowerCase);

  db::DataSet lines = OpenPaged(
      PrepareSQL("SELECT COTACAO.MATERIAL, COTACAO.DESCRICAO, COTACAO.UNI_COM, COTACAO.COR,\n"
                 "CADCOR.DESCRICAO AS DESC_COR, COTACAO.TAM, COTACAO.ESPECIFICA, COTACAO.OBS_ITEM, COTACAO.PRECO,\n"
                 "COTACAO.QTDE, COTACAO.DESCONTO, COTACAO.ICMS, COTACAO.IPI, COTACAO.FRETE\n"
                 "FROM " + table + " COTACAO\n"
                 "LEFT JOIN " + DBLocal("CADCOR", empresa) + " CADCOR ON (CADCOR.COR = COTACAO.COR)\n"
                 "WHERE COTACAO.NUMERO = " + byNumero + "\n"
                 "ORDER BY COTACAO.MATERIAL, COTACAO.COR, COTACAO.TAM"),
      p);
  cotacao["itens"] = converter::TConverter::ForDataSet(lines).RowsToJSON(converter::ncLowerCase).value_or(bj::array{});
  return bj::array{std::move(cotacao)};
}

bj::array TServiceCotacao::Patch(const std::string& numero, const std::string& seq, const std::string& empresa,
                                 const std::string& body) {
  if (Blank(numero)) throw std::runtime_error("Parâmetro inválido: numero.");
  const std::string sNumero = NumeroCotacao(numero, seq);
  const std::string table = DBLocal("COTACAO", empresa);
  const HeaderItemsBody parsed = ParseHeaderItems(body, "item inválido.");
  const std::vector<db::Field>& columns = TableColumns(table);
  db::DataSet header = LoadRows(columns, bj::array{parsed.header});
  header.first();
  db::DataSet lines = LoadRows(columns, parsed.itens);

  Connection().startTransaction();
  SqlParams exists;
  db::DataSet found =
      Open(PrepareSQL("SELECT COUNT(*) AS LINHAS FROM " + table + "\nWHERE NUMERO = " + exists(sNumero)), exists);
  found.first();
  if (FieldNumber(found, "LINHAS") <= 0) throw std::runtime_error("numero inválido.");
  for (lines.first(); !lines.eof(); lines.next())
    for (const char* key : {"MATERIAL", "COR", "TAM"})
      if (Blank(FieldText(lines, key))) throw std::runtime_error("item inválido.");

  // The line keys are left out of the header's update as well: written to
  // every line they would merge the quotation's lines into one.
  SqlParams h;
  const std::string headerSet = SetNonNullFields(header, {"NUMERO", "CODCRE", "MATERIAL", "COR", "TAM"}, h);
  Execute(PrepareSQL("UPDATE " + table + " SET NUMERO = NUMERO" + headerSet + "\nWHERE NUMERO = " + h(sNumero)), h);
  for (lines.first(); !lines.eof(); lines.next()) {
    SqlParams l;
    const std::string lineSet = SetNonNullFields(lines, {"NUMERO", "CODCRE", "MATERIAL", "COR", "TAM"}, l);
    Execute(PrepareSQL("UPDATE " + table + " SET NUMERO = NUMERO" + lineSet + "\nWHERE NUMERO = " + l(sNumero) +
                       "\nAND MATERIAL = " + l(FieldValue(lines, "MATERIAL")) +
                       "\nAND COR = " + l(FieldValue(lines, "COR")) + "\nAND TAM = " + l(FieldValue(lines, "TAM"))),
            l);
  }
  GerarLogERP("COTACAO", "INCLUSAO/ALTERACAO DA COTACAO: " + sNumero, TOperacaoLog::oplAlteracao, sNumero, "API",
              empresa);
  Connection().commitRetaining();
  return bj::array{bj::object{{"resultado", "Cotação alterada com sucesso"}, {"numero", sNumero}}};
}

}  // namespace navro::services
