#include "Services/Pagar.h"

#include <stdexcept>

#include <boost/json/object.hpp>

#include "Providers/Fields.h"
#include "Services/FinanceiroRules.h"
#include "Services/PedidoFields.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;
using providers::TOperacaoLog;

bj::array TServicePagar::Get(const PagarListFilter& f) {
  if (Blank(f.emissao) && Blank(f.numero)) throw std::runtime_error("Parâmetro de consulta inválido: emissao.");
  const bool todas = utils::Trim(f.todasEmpresas) == "S";
  if (todas && Blank(f.usuario))
    throw std::runtime_error(
        "Parâmetro de consulta inválido. Obrigatorio informar usuario para consultar com todas_empresas.");
  std::optional<db::Date> emissao;
  if (!Blank(f.emissao)) {
    emissao = utils::ParseDate(f.emissao);
    if (!emissao) throw std::runtime_error("Data de emissão inválida.");
  }

  SqlParams p;
  std::string sql =
      "SELECT PAGTO.NUM_AP, PAGTO.DOCTO, PAGTO.NUM_OS AS CLASSE, SUBGRUPO.DESCRICAO AS DESC_CLASSE, PAGTO.CODCRE, "
      "ENTIDADE.NOME,\n"
      "(PAGTO.VALOR + PAGTO.JUROS) - (PAGTO.VAL_PAG + PAGTO.DESCONTO + PAGTO.VAL_DEV) AS VALOR,\n"
      "PAGTO.DT_VEN, PAGTO.DT_EMI, PAGTO.HISTORICO, HISTORICO.DESCRICAO AS DESC_HISTORICO, PAGTO.OBS,\n"
      "'{}' AS EMPRESA\n"
      "FROM {PAGTO} PAGTO\n"
      "INNER JOIN {ENTIDADE} ENTIDADE ON (PAGTO.CODCRE = ENTIDADE.CODCLI)\n"
      "INNER JOIN {SUBGRUPO} SUBGRUPO ON (PAGTO.NUM_OS = SUBGRUPO.CODIGO)\n"
      "INNER JOIN {HISTCP} HISTORICO ON (PAGTO.HISTORICO = HISTORICO.HISTORICO)\n"
      "WHERE (PAGTO.BLOQUEIO = 'S' OR PAGTO.BLOQUEIO = 'A')\n"
      "AND ((PAGTO.VALOR + PAGTO.JUROS) > (PAGTO.VAL_PAG + PAGTO.DESCONTO + PAGTO.VAL_DEV))";
  if (emissao) sql += "\nAND PAGTO.DT_EMI >= " + p(*emissao);
  sql += p.Equals("PAGTO.NUM_AP", f.numero);

  sql = todas ? UnionTodasEmpresas(sql, f.usuario, "PAGTO", true) : DBLocal_SQL(sql, "", f.empresa);
  if (sql.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql + "\nORDER BY 8,1"), p));
}

bj::array TServicePagar::PatchStatus(const std::string& numero, const std::string& empresa,
                                     const std::string& usuario, const std::string& body) {
  if (Blank(numero)) throw std::runtime_error("Parâmetro inválido: numero.");
  const bj::array parsed = ParseBodyArray(body);
  std::string bloqueio;
  if (!parsed.empty() && parsed[0].is_object()) bloqueio = pedido::MemberText(parsed[0].as_object(), "bloqueio");
  if (!financeiro::BloqueioValido(bloqueio)) throw std::runtime_error("bloqueio inválido.");

  Connection().startTransaction();
  SqlParams s;
  db::DataSet pagto = Open(PrepareSQL("SELECT PAGTO.NUM_AP, PAGTO.DT_VEN,\n"
                                      "((PAGTO.VALOR + PAGTO.JUROS) - (PAGTO.VAL_PAG + PAGTO.DESCONTO + "
                                      "PAGTO.VAL_DEV)) AS SALDO\nFROM " +
                                      DBLocal("PAGTO", empresa) + " PAGTO\nWHERE PAGTO.NUM_AP = " + s(numero)),
                           s);
  pagto.first();
  if (pagto.eof()) throw std::runtime_error("numero inválido.");
  const double saldo = FieldNumber(pagto, "SALDO");
  const db::Value vencto = FieldValue(pagto, "DT_VEN");
  db::Date vencimento;
  if (const auto* d = std::get_if<db::Date>(&vencto)) vencimento = *d;
  if (const auto* dt = std::get_if<db::DateTime>(&vencto)) vencimento = dt->date;

  SqlParams u;
  Execute(PrepareSQL("UPDATE " + DBLocal("PAGTO", empresa) + " SET\nBLOQUEIO = " + u(bloqueio) +
                     "\nWHERE NUM_AP = " + u(numero)),
          u);
  const std::string quem = Blank(usuario) ? "API" : usuario;
  GerarLogERP("PAGAR", financeiro::TextoLiberacao(numero, saldo, empresa, bloqueio, vencimento),
              TOperacaoLog::oplAlteracao, numero, quem, empresa);
  Connection().commit();

  bj::array answer;
  answer.push_back(bj::object{{"resultado", "Status pagar alterado com sucesso"}, {"numero", numero}, {"bloqueio", bloqueio}});
  return answer;
}

}  // namespace navro::services
