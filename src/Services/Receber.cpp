#include "Services/Receber.h"

#include <stdexcept>

#include <boost/json/object.hpp>

#include "Classes/EstoqueTransacao.h"
#include "Services/FinanceiroRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;
using providers::TOperacaoLog;

bj::array TServiceReceber::Get(const ReceberListFilter& f) {
  if (Blank(f.emissao) && Blank(f.vencimento) && Blank(f.pagamento) && Blank(f.movimento) && Blank(f.numero))
    throw std::runtime_error("Parâmetro de consulta inválido. Obrigatório informar data para consulta.");
  const bool todas = utils::Trim(f.todasEmpresas) == "S";
  if (todas && Blank(f.usuario))
    throw std::runtime_error(
        "Parâmetro de consulta inválido. Obrigatório informar usuario para consultar com todas_empresas.");

  SqlParams p;
  std::string sql =
      "SELECT ENTIDADE.CNPJ, RECEBER.NUMERO, RECEBER.FATURA, RECEBER.PEDIDO, RECEBER.DT_EMISSAO, RECEBER.DT_VENCTO,\n"
      "RECEBERB.DT_PAGTO, RECEBER.VALOR2 AS VALOR,\n"
      "(RECEBER.VALOR2 + RECEBER.JUROS - RECEBER.VALOR_PAGO - RECEBER.DESCONTO - RECEBER.VAL_DEV) AS SALDO, \n"
      "RECEBER.NRBANCO, RECEBER.URL_PIX, RECEBER.BANCO, BORDERO.CONTA, BORDERO.CARTEIRA, RECEBER.DT_STATUS,\n"
      "RECEBER.SITUACAO, RECEBER.STATUS AS TIPO, RECEBERB.VAL_DEV, RECEBER.VALOR_PAGO, '{}' AS EMPRESA,\n"
      "RECEBER.COM1, RECEBER.COM2\n"
      "FROM {RECEBER} RECEBER \n"
      "LEFT JOIN {ENTIDADE} ENTIDADE ON (RECEBER.CODCLI = ENTIDADE.CODCLI) \n"
      // Batches are numbered per kind: a receivable's batch is one of receivables.
      "LEFT JOIN {BORDERO} BORDERO ON (RECEBER.BORDERO = BORDERO.NUMERO AND BORDERO.TIPO = 'R') \n"
      "LEFT JOIN (SELECT RB.NUMERO, MAX(RB.DT_PAGTO) AS DT_PAGTO, SUM(RB.VAL_DEV) AS VAL_DEV\n"
      "           FROM {RECEBERB} RB\n"
      "           WHERE (RB.VALOR_PAGO > 0\n"
      "                  OR RB.VAL_DEV > 0)\n"
      "           GROUP BY RB.NUMERO) RECEBERB ON (RECEBER.NUMERO = RECEBERB.NUMERO)\n"
      "WHERE 1 = 1";
  if (!Blank(f.cnpj)) {
    // A tax-number root (8 digits) names one customer; a longer text is a prefix.
    sql += f.cnpj.size() < 10 ? "\nAND ENTIDADE.CNPJ = " + p(f.cnpj) : "\nAND ENTIDADE.CNPJ LIKE " + p(f.cnpj + "%");
  }
  if (!Blank(f.emissao)) sql += "\nAND RECEBER.DT_EMISSAO >= " + p(financeiro::DataFiltro(f.emissao));
  if (!Blank(f.vencimento)) sql += "\nAND RECEBER.DT_VENCTO >= " + p(financeiro::DataFiltro(f.vencimento));
  if (!Blank(f.vencimentoFim)) sql += "\nAND RECEBER.DT_VENCTO <= " + p(financeiro::DataFiltro(f.vencimentoFim));
  if (!Blank(f.pagamento)) sql += "\nAND RECEBERB.DT_PAGTO >= " + p(financeiro::DataFiltro(f.pagamento));
  if (!Blank(f.movimento)) {
    const std::string desde = p(financeiro::DataFiltro(f.movimento));
    sql += "\nAND (RECEBER.DT_EMISSAO >= " + desde + "\n     OR RECEBER.DT_STATUS >= " + desde +
           "\n     OR RECEBERB.DT_PAGTO >= " + desde + ")";
  }
  if (f.situacao == "0")
    sql += "\nAND ((RECEBER.VALOR2+RECEBER.JUROS) > (RECEBER.VALOR_PAGO + RECEBER.DESCONTO + RECEBER.VAL_DEV )) "
           "\nAND (RECEBER.SITUACAO <> 'P')";
  else if (f.situacao == "1")
    sql += "\nAND ((RECEBER.VALOR2+RECEBER.JUROS) <= (RECEBER.VALOR_PAGO + RECEBER.DESCONTO + RECEBER.VAL_DEV ))";
  sql += p.Equals("RECEBER.PEDIDO", f.pedido);
  sql += p.Equals("RECEBER.NUMERO", f.numero);
  sql += Blank(f.tipo) ? "\nAND RECEBER.STATUS IN ('N','CD','CH')" : "\nAND RECEBER.STATUS = " + p(f.tipo);

  sql = todas ? UnionTodasEmpresas(sql, f.usuario, "RECEBER", true) : DBLocal_SQL(sql, "", f.empresa);
  if (sql.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

std::optional<TServiceReceber::Duplicata> TServiceReceber::Primeira(const std::string& sql, const SqlParams& params) {
  const std::string todas = UnionTodasEmpresas(sql, "", "RECEBER", false);
  if (todas.empty()) return std::nullopt;
  db::DataSet rows = Open(PrepareSQL(todas), params);
  rows.first();
  if (rows.eof()) return std::nullopt;
  return Duplicata{FieldText(rows, "NUMERO"), FieldText(rows, "CODCLI"), utils::Trim(FieldText(rows, "EMP"))};
}

void TServiceReceber::Confirmar(const Duplicata& d) {
  classes::EmTransacao(Connection(), [&] {
    SqlParams u;
    // Only a receivable not yet paid changes: a repeated confirmation pays nothing twice.
    const std::int64_t alteradas =
        Execute(PrepareSQL("UPDATE " + DBLocal("RECEBER", d.emp) +
                           "\nSET SITUACAO = 'P'\n, DT_STATUS = CURRENT_DATE\nWHERE NUMERO = " + u(d.numero) +
                           "\nAND (SITUACAO <> 'P' OR SITUACAO IS NULL)"),
                u);
    if (alteradas == 0) {
      GerarLogERP("RECEBER", "DUPLICATA JA CONFIRMADA: " + d.numero + " SITUACAO: P", TOperacaoLog::oplAlteracao,
                  d.numero, "API", d.emp);
      return;
    }
    SqlParams c;
    Execute(PrepareSQL("UPDATE " + DBLocal("ENTIDADE", d.emp) + "\nSET DT_ALTERA = CURRENT_DATE\nWHERE CODCLI = " +
                       c(d.codcli)),
            c);
    GerarLogERP("RECEBER", "ALTERACAO DA DUPLICATA: " + d.numero + " SITUACAO: P", TOperacaoLog::oplAlteracao,
                d.numero, "API", d.emp);
  });
}

bj::array TServiceReceber::PatchStatus(const std::string& body) {
  const std::vector<financeiro::Confirmacao> confirmacoes = financeiro::ConfirmacoesDoCorpo(body);
  if (confirmacoes.empty()) throw std::runtime_error("Parâmetro inválido: id.");

  for (const financeiro::Confirmacao& c : confirmacoes) {
    SqlParams porId;
    std::optional<Duplicata> d = Primeira(
        "SELECT RECEBER.NUMERO, RECEBER.CODCLI, '{}' AS EMP\nFROM {RECEBER} RECEBER\nWHERE RECEBER.ID_REGISTRO = " +
            porId(c.id),
        porId);
    if (!d) {
      SqlParams porConvenio;
      d = Primeira("SELECT RECEBER.NUMERO, RECEBER.CODCLI, '{}' AS EMP\nFROM {RECEBER} RECEBER\n"
                   "INNER JOIN {BORDERO} BORDERO ON (RECEBER.BORDERO = BORDERO.NUMERO AND BORDERO.TIPO = 'R')\n"
                   "INNER JOIN {CARTEIRA} CARTEIRA ON (BORDERO.CONTA = CARTEIRA.CONTA AND BORDERO.CARTEIRA = CARTEIRA.CARTEIRA)\n"
                   "WHERE CARTEIRA.CONVENIO = " + porConvenio(c.convenio) +
                       "\nAND RECEBER.NRBANCO = " + porConvenio(financeiro::NossoNumeroDoId(c.id)),
                   porConvenio);
    }
    if (d) {
      Confirmar(*d);
    } else {
      GerarLogERP("RECEBER", "DUPLICATA NAO ENCONTRADA PARA ALTERACAO DE SITUACAO ID: " + c.id,
                  TOperacaoLog::oplAlteracao, c.id, "API", "_001");
    }
  }
  bj::array answer;
  answer.push_back(bj::object{{"result", "Operação concluída."}});
  return answer;
}

}  // namespace navro::services
