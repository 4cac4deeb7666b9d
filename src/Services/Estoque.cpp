/*
 * Reads the finished-goods stock. GetProdutoEstoque builds one large select over the product's
 * stock rows. It joins three subqueries, each summed per code, colour and size: two over order
 * items and one over production orders in active periods. It also joins three grid-order lookups.
 * With todas_empresas the subqueries span every company of the user. Get and GetMovimentacao are
 * plain filtered, paged reads. Each query gathers its bound values in one SqlParams, which is
 * passed along with the text.
 */
#include "Services/Estoque.h"

#include <stdexcept>

#include "Converter/Converter.h"
#include "Services/ProdutoRules.h"
#include "Services/EstoqueRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

namespace {

// A quantity per product, colour and size over one company's tables ("{NAME}"
// placeholders); `tabBase` names the table that decides the companies.
struct Quantidades {
  // tabBase is handed to UnionTodasEmpresas; alias is the name under which the outer select joins
  // and reads the subquery's sum.
  const char* tabBase;
  const char* alias;
  std::string sql;
};

}  // namespace

boost::json::array TServiceEstoque::GetProdutoEstoque(const std::string& sCodigo, const std::string& sCor,
                                                      const std::string& sTamanho, const std::string& sDeposito,
                                                      const std::string& sTodasEmp, const std::string& sUsuario,
                                                      const std::string& sColecao, const std::string& sCorAtiva) {
  if (Blank(sCodigo)) throw std::runtime_error("codigo inválido.");
  // Only "S", after trimming, turns on all companies; any other text keeps the default company.
  const bool todas = utils::Trim(sTodasEmp) == "S";
  if (todas && Blank(sUsuario))
    throw std::runtime_error("Obrigatorio informar usuario para consultar com todas_empresas.");

  SqlParams p;
  std::string colecoes;
  // Each non-blank collection becomes its own bound parameter, joined by commas into one IN list.
  for (const std::string& c : produto::ListaSemBrancos(sColecao)) colecoes += (colecoes.empty() ? "" : ",") + p(c);
  const std::string porColecao = colecoes.empty() ? "" : "\nAND PEDIDO.COLECAO IN (" + colecoes + ")";

  // The collection filter goes into the two order subqueries only; production orders are never
  // limited by collection.
  const Quantidades subSelects[] = {
      {"PEDIDO", "PEDIDO",
       "SELECT PED_ITEN.CODIGO, PED_ITEN.COR, PED_ITEN.TAM, SUM(PED_ITEN.QTDE) AS QTDE\n"
       "FROM {PEDIDO} PEDIDO\nINNER JOIN {PED_ITEN} PED_ITEN ON (PED_ITEN.NUMERO = PEDIDO.NUMERO)\n"
       "WHERE PEDIDO.BLOQUEIO = '1' AND PED_ITEN.QTDE > 0" + porColecao +
       "\nGROUP BY PED_ITEN.CODIGO, PED_ITEN.COR, PED_ITEN.TAM"},
      {"PEDIDO3", "PEDIDO3",
       "SELECT PEDIDO3.CODIGO, PEDIDO3.COR, PEDIDO3.TAM, SUM(PEDIDO3.QTDE) AS QTDE\n"
       "FROM {PEDIDO3} PEDIDO3\nINNER JOIN {PEDIDO} PEDIDO ON (PEDIDO.NUMERO = PEDIDO3.NUMERO)\n"
       "WHERE PEDIDO3.QTDE > 0" + porColecao + "\nGROUP BY PEDIDO3.CODIGO, PEDIDO3.COR, PEDIDO3.TAM"},
      {"OF1", "OF_ITEN",
       "SELECT OF1.CODIGO, OF_ITEN.COR, OF_ITEN.TAM, SUM(OF_ITEN.QTDE) AS QTDE\n"
       "FROM {OF1} OF1\nINNER JOIN {OF_ITEN} OF_ITEN ON (OF_ITEN.NUMERO = OF1.NUMERO)\n"
       "INNER JOIN {TABPRZ} TABPRZ ON (TABPRZ.PRAZO = OF1.PERIODO)\n"
       "WHERE TABPRZ.ATIVO = 'S' AND OF_ITEN.QTDE > 0\nGROUP BY OF1.CODIGO, OF_ITEN.COR, OF_ITEN.TAM"},
  };
  std::string joins;
  for (const Quantidades& q : subSelects) {
    // Without todas, DBLocal_SQL fills the "{NAME}" placeholders with the default company's
    // tables.
    const std::string scoped = todas ? UnionTodasEmpresas(q.sql, sUsuario, q.tabBase, true) : DBLocal_SQL(q.sql, "", "");
    // An empty text means no query could be built, and the request fails before anything is run.
    if (scoped.empty()) throw std::runtime_error("Nenhum item encontrado.");
    // Summed again: one row per product, colour and size, however many companies answered.
    const std::string alias = q.alias;
    // Each summed subquery is joined on code, colour and size, so it adds at most one row to each
    // stock row.
    joins += "LEFT JOIN (SELECT Q.CODIGO, Q.COR, Q.TAM, SUM(Q.QTDE) AS QTDE FROM (\n" + scoped +
             "\n) Q GROUP BY Q.CODIGO, Q.COR, Q.TAM) " + alias + " ON (" + alias + ".CODIGO = PRODUTO.CODIGO AND " +
             alias + ".COR = PA_ITEN.COR AND " + alias + ".TAM = PA_ITEN.TAM)\n";
  }
  std::string grades, gradeJoins;
  // Each of the three grid types gets its own join. MAX picks its ORDEM within the group, and
  // COALESCE gives 0 when the type has no row.
  for (const char* tipo : {"V", "V1", "V2"}) {
    const std::string alias = std::string("GRADE_") + tipo;
    grades += "COALESCE(MAX(" + alias + ".ORDEM), 0) AS " + alias + ",\n";
    gradeJoins += "LEFT JOIN " + DBLocal("PRODUTO_ORDEM", "") + " " + alias + " ON (" + alias +
                  ".CODIGO = PRODUTO.CODIGO AND " + alias + ".COR = PA_ITEN.COR AND " + alias +
                  ".TAM = PA_ITEN.TAM AND " + alias + ".TIPO = '" + tipo + "')\n";
  }

  // The joined quantities appear in the GROUP BY so they can be selected without an aggregate. For
  // example, stock 10, PEDIDO3 3 and PEDIDO 5 give SALDO_ESTOQUE 8.
  std::string sql =
      "SELECT PA_ITEN.BARRA, PA_ITEN.COR, CADCOR.DESCRICAO AS DESC_COR, PA_ITEN.TAM,\n"
      "SUM(PA_ITEN.QUANTIDADE) AS ESTOQUE,\n"
      "SUM(PA_ITEN.QUANTIDADE) + COALESCE(PEDIDO3.QTDE,0) - COALESCE(PEDIDO.QTDE,0) AS SALDO_ESTOQUE,\n" + grades +
      "MAX(PA_ITEN.BARRACLI) AS BARRACLI,\nCOALESCE(OF_ITEN.QTDE, 0) AS PRODUCAO\n"
      "FROM " + DBLocal("PRODUTO", "") + " PRODUTO\n"
      "LEFT JOIN " + DBLocal("PA_ITEN", "") + " PA_ITEN ON (PA_ITEN.CODIGO = PRODUTO.CODIGO)\n"
      "LEFT JOIN " + DBLocal("TABTAM", "") + " TABTAM ON (TABTAM.TAM = PA_ITEN.TAM)\n"
      "LEFT JOIN " + DBLocal("CADCOR", "") + " CADCOR ON (CADCOR.COR = PA_ITEN.COR)\n" + joins + gradeJoins +
      "WHERE PRODUTO.CODIGO = " + p(sCodigo) + p.Equals("PA_ITEN.COR", sCor) + p.Equals("PA_ITEN.TAM", sTamanho) +
      p.Equals("PA_ITEN.DEPOSITO", sDeposito) + p.Equals("PA_ITEN.ATIVO", sCorAtiva) +
      "\nGROUP BY PRODUTO.CODIGO, PA_ITEN.BARRA, PA_ITEN.COR, CADCOR.DESCRICAO, PA_ITEN.TAM, TABTAM.ACRESCIMO,\n"
      "PEDIDO.QTDE, PEDIDO3.QTDE, OF_ITEN.QTDE\n"
      "ORDER BY PRODUTO.CODIGO, PA_ITEN.COR, TABTAM.ACRESCIMO";
  db::DataSet rows = Open(PrepareSQL(sql), p);
  if (rows.empty()) throw std::runtime_error("Nenhum item encontrado.");

  boost::json::array out;
  for (rows.first(); !rows.eof(); rows.next()) {
    // Each row is converted with lower-case keys, so the column SALDO_ESTOQUE is read back as
    // "saldo_estoque".
    boost::json::object row = *converter::TConverter::ForDataSet(rows).RowToJSON(converter::ncLowerCase);
    // A balance of, say, -4 is answered as 0; the stock and other columns are left as read.
    if (FieldNumber(rows, "SALDO_ESTOQUE") <= 0) row["saldo_estoque"] = 0;
    out.emplace_back(std::move(row));
  }
  return out;
}

boost::json::array TServiceEstoque::Get(const std::string& sEmpresa, const std::string& sCodigo,
                                        const std::string& sCor, const std::string& sTam,
                                        const std::string& sDeposito, const std::string& sLote,
                                        const std::string& sEstoque, const std::string& sCorAtiva) {
  SqlParams p;
  // The joins are LEFT joins, so a stock row is listed even when its product, colour, deposit or
  // size has no matching row.
  std::string sql =
      "SELECT PA_ITEN.CODIGO, PRODUTO.DESCRICAO, PA_ITEN.COR, CADCOR.DESCRICAO AS DESC_COR, PA_ITEN.TAM,\n"
      "PA_ITEN.DEPOSITO, DEPOSITO.DESCRICAO AS DESC_DEPOSITO, PA_ITEN.LOTE, PA_ITEN.BARRA, PA_ITEN.BARRACLI,\n"
      "PA_ITEN.QUANTIDADE\n"
      "FROM " + DBLocal("PA_ITEN", sEmpresa) + " PA_ITEN\n"
      "LEFT JOIN " + DBLocal("PRODUTO", sEmpresa) + " PRODUTO ON (PRODUTO.CODIGO = PA_ITEN.CODIGO)\n"
      "LEFT JOIN " + DBLocal("CADCOR", sEmpresa) + " CADCOR ON (CADCOR.COR = PA_ITEN.COR)\n"
      "LEFT JOIN " + DBLocal("DEPOSITO", sEmpresa) + " DEPOSITO ON (DEPOSITO.CODIGO = PA_ITEN.DEPOSITO)\n"
      "LEFT JOIN " + DBLocal("TABTAM", sEmpresa) + " TABTAM ON (TABTAM.TAM = PA_ITEN.TAM)\n"
      "WHERE 1=1" + p.Equals("PA_ITEN.CODIGO", sCodigo) + p.Equals("PA_ITEN.COR", sCor) +
      p.Equals("PA_ITEN.TAM", sTam) + p.Equals("PA_ITEN.DEPOSITO", sDeposito) + p.Equals("PA_ITEN.LOTE", sLote);
  // Any value other than "1" or "2", blank included, leaves the quantity unfiltered.
  const std::string estoque = utils::Trim(sEstoque);
  if (estoque == "1") sql += "\nAND PA_ITEN.QUANTIDADE > 0";
  if (estoque == "2") sql += "\nAND PA_ITEN.QUANTIDADE <= 0";
  sql += p.Equals("PA_ITEN.ATIVO", sCorAtiva);
  sql += "\nORDER BY PA_ITEN.CODIGO, PA_ITEN.COR, TABTAM.ACRESCIMO, PA_ITEN.DEPOSITO, PA_ITEN.LOTE";
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

boost::json::array TServiceEstoque::GetMovimentacao(const std::string& sData, const std::string& sHora,
                                                    const std::string& sDeposito, const std::string& sOperacao,
                                                    const std::string& sEmpresa) {
  // A text that is not a date becomes the default date, and DataDeMovimentoAceita then judges that
  // date like any other.
  const db::Date data = utils::ParseDate(sData).value_or(db::Date{});
  if (!estoque::DataDeMovimentoAceita(data, utils::Today())) throw std::runtime_error("data inválida.");
  // The time is read by joining the formatted date with the trimmed hour and parsing the whole
  // text as a date and time; only its time part is used below.
  const std::optional<db::DateTime> desde = utils::ParseDateTime(utils::FormatDate(data) + " " + utils::Trim(sHora));
  if (!desde) throw std::runtime_error("Parâmetro de consulta inválido: hora.");

  // From the date and time on, compared column by column: the same on every engine.
  SqlParams p;
  // Starting at day D and hour H, a row on D before H is left out, any row on D at or after H is
  // kept, and every row after D is kept.
  std::string sql = "SELECT NUM_DOCTO, CODIGO, COR, TAMANHO, QTDE, OPERACAO, DT_MVTO\nFROM " +
                    DBLocal("PA_MOV", sEmpresa) + "\nWHERE DT_MVTO >= " + p(data) + "\nAND (DT_MVTO > " + p(data) +
                    " OR (DT_MVTO = " + p(data) + " AND HORA >= " + p(desde->time) + "))\nAND DEPOSITO = " +
                    p(sDeposito) + p.Equals("OPERACAO", sOperacao);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
