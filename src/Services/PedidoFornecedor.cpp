// A supplier's view of the orders that hold its products: list, read and
// the supplier's invoice. A supplier is an ENTIDADE named in
// PRODUTO.FORNECEDOR, identified by its CNPJ.
#include <stdexcept>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include "Converter/Converter.h"
#include "Services/Pedido.h"
#include "Services/PedidoFields.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;

namespace {

// The non-blank entries of a comma-separated list, trimmed.
std::vector<std::string> SplitList(const std::string& text) {
  // The loop allows start to equal the text size, so a trailing empty entry is reached and
  // dropped. Example: "A, ,B," gives A and B, and "" gives an empty list.
  std::vector<std::string> list;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    if (std::string entry = utils::Trim(text.substr(start, end - start)); !entry.empty()) list.push_back(entry);
    start = end + 1;
  }
  return list;
}

}  // namespace

// Builds one query over an aggregate of the order items, grouped per order and supplier. It keeps
// the rows for this CNPJ, adds the optional filters, then expands the query for one company or for
// all of the user's companies, and reads it a page at a time.
boost::json::array TServicePedido::GetListaFornecedor(const PedidoFornecedorFilter& f) {
  if (Blank(f.cnpj)) throw std::runtime_error("cnpj inválido.");
  // A union over companies needs the user whose companies it lists.
  if (utils::Trim(f.todasEmpresas) == "S" && Blank(f.usuario))
    throw std::runtime_error("Obrigatório informar usuario para consultar com todas_empresas.");
  // Every date is checked before any SQL is built, so a bad date throws before the database is
  // touched.
  const auto emissao = pedido::FilterDate(f.emissao, "Data de emissão inválida.");
  const auto alteracao = pedido::FilterDate(f.alteracao, "Data de emissão inválida.");
  const auto faturaIni = pedido::FilterDate(f.faturaIni, "dt_fatura_ini inválida.");
  const auto faturaFim = pedido::FilterDate(f.faturaFim, "dt_fatura_fim inválida.");

  SqlParams b;
  // FORN has one row per order and supplier. VALOR_TOTAL prices open plus invoiced quantity, and
  // VALOR_FAT_TOTAL prices only the invoiced part. VALOR_ROYALTY applies the highest ROYAL of the
  // supplier's products. Example: 1000 invoiced at ROYAL 5 gives 50.
  std::string sql =
      "SELECT PEDIDO.NUMERO, PEDIDO.PED_CLI, PEDIDO.DT_EMISSAO, PEDIDO.ENTREGA, PEDIDO.DT_FATURA, PEDIDO.CODCLI,\n"
      "ENTIDADE.NOME, PEDIDO.BLOQUEIO, PEDIDO.FINANCEIRO, FORN.QTDE, FORN.VALOR_TOTAL, FORN.VALOR_FAT_TOTAL,\n"
      "FORN.ROYAL, PEDIDO.NOTA, FORN.VALOR_FAT_TOTAL * FORN.ROYAL / 100 AS VALOR_ROYALTY,\n"
      "SUBSTRING(PEDIDO.OBS FROM 1 FOR 4000) AS OBS, '{}' AS EMPRESA\n"
      "FROM {PEDIDO} PEDIDO\n"
      "INNER JOIN (SELECT PED_ITEN.NUMERO, FORNECEDOR.CNPJ, FORNECEDOR.CODCLI, MAX(PRODUTO.ROYAL) AS ROYAL,\n"
      "SUM(PED_ITEN.QTDE) AS QTDE, SUM(PED_ITEN.QTDE_F) AS FATURADO, SUM(PED_ITEN.QTDE_CANC) AS CANCELADO,\n"
      "SUM((PED_ITEN.QTDE + PED_ITEN.QTDE_F) * PED_ITEN.PRECO) AS VALOR_TOTAL,\n"
      "SUM(PED_ITEN.QTDE_F * PED_ITEN.PRECO) AS VALOR_FAT_TOTAL\n"
      "FROM {PED_ITEN} PED_ITEN\n"
      "INNER JOIN {PRODUTO} PRODUTO ON (PRODUTO.CODIGO = PED_ITEN.CODIGO)\n"
      "INNER JOIN {PEDIDO} P ON (P.NUMERO = PED_ITEN.NUMERO)\n"
      "INNER JOIN {ENTIDADE} FORNECEDOR ON (FORNECEDOR.CODCLI = PRODUTO.FORNECEDOR)\n"
      "GROUP BY PED_ITEN.NUMERO, FORNECEDOR.CNPJ, FORNECEDOR.CODCLI) FORN ON (FORN.NUMERO = PEDIDO.NUMERO)\n"
      "LEFT JOIN {ENTIDADE} ENTIDADE ON (ENTIDADE.CODCLI = PEDIDO.CODCLI)\n"
      "WHERE FORN.CNPJ = ";
  sql += b(f.cnpj);
  // Emission is compared by its date part only, while alteration is compared by its full date and
  // time.
  if (emissao) sql += "\nAND PEDIDO.DT_EMISSAO >= " + b(emissao->date);
  if (alteracao) sql += "\nAND PEDIDO.DT_ALTERA >= " + b(*alteracao);
  sql += b.Equals("PEDIDO.BLOQUEIO", f.bloqueio);
  sql += b.Equals("PEDIDO.FINANCEIRO", f.financeiro);
  // Dates from the query string are day-first, read as such like every other date.
  if (faturaIni) sql += "\nAND PEDIDO.DT_FATURA >= " + b(faturaIni->date);
  if (faturaFim) sql += "\nAND PEDIDO.DT_FATURA <= " + b(faturaFim->date);
  // The situation is judged on this supplier's items only, not on the whole order. An order is
  // open here while the supplier's items still hold quantity.
  sql += pedido::SituacaoFilter(f.situacao, "FORN");

  // With todas_empresas "S" the query is expanded over the user's companies; otherwise it is
  // expanded for f.empresa. An empty result leaves nothing to run and is answered as not found.
  sql = utils::Trim(f.todasEmpresas) == "S" ? UnionTodasEmpresas(sql, f.usuario, "PEDIDO", true)
                                            : DBLocal_SQL(sql, "", f.empresa);
  if (sql.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  // Rows are sorted by customer order number, then by order number (select columns 2 and 1).
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql + "\nORDER BY 2,1 "), b));
}

// Reads the header joined to the supplier found by CNPJ, kept only when the order holds at least
// one of that supplier's products. It then reads just that supplier's items into "itens".
boost::json::array TServicePedido::GetPedidoFornecedor(const std::string& sNumero, const std::string& sCnpj,
                                                       const std::string& sEmpresa) {
  if (Blank(sCnpj)) throw std::runtime_error("cnpj inválido.");
  if (Blank(sNumero)) throw std::runtime_error("numero inválido.");
  auto table = [&](const char* logical) { return DBLocal(logical, sEmpresa); };
  SqlParams b;
  const std::string header =
      "SELECT PEDIDO.NUMERO, PEDIDO.PED_CLI, PEDIDO.DT_EMISSAO, PEDIDO.ENTREGA, PEDIDO.CODCLI, ENTIDADE.NOME,\n"
      "PEDIDO.CODREP, REPRESEN.NOME AS NOME_REP, PEDIDO.COLECAO, COLECAO.DESCRICAO AS DESC_COLECAO,\n"
      "PEDIDO.TAB_PRE, REGIAO.DESCRICAO AS DESC_TAB_PRE, PEDIDO.TAB_TRANS, TABTRAN.NOME AS DESC_TAB_TRANS,\n"
      "PEDIDO.CIF, PEDIDO.PGTO, PEDIDO.PER_DESC, FORNECEDOR.CODCLI AS FORNECEDOR,\n"
      "SUBSTRING(PEDIDO.OBS FROM 1 FOR 4000) AS OBS\n"
      "FROM " + table("PEDIDO") + " PEDIDO\n"
      "INNER JOIN " + table("ENTIDADE") + " FORNECEDOR ON (FORNECEDOR.CNPJ = " + b(sCnpj) + ")\n"
      "LEFT JOIN " + table("ENTIDADE") + " ENTIDADE ON (ENTIDADE.CODCLI = PEDIDO.CODCLI)\n"
      "LEFT JOIN " + table("REPRESEN") + " REPRESEN ON (REPRESEN.CODREP = PEDIDO.CODREP)\n"
      "LEFT JOIN " + table("COLECAO") + " COLECAO ON (COLECAO.CODIGO = PEDIDO.COLECAO)\n"
      "LEFT JOIN " + table("REGIAO") + " REGIAO ON (REGIAO.REGIAO = PEDIDO.TAB_PRE)\n"
      "LEFT JOIN " + table("TABTRAN") + " TABTRAN ON (TABTRAN.CODIGO = PEDIDO.TAB_TRANS)\n"
      "WHERE PEDIDO.NUMERO = " + b(sNumero) + "\n"
      "AND EXISTS (SELECT 1 FROM " + table("PED_ITEN") + " I INNER JOIN " + table("PRODUTO") +
      " P ON (P.CODIGO = I.CODIGO)\n"
      "  WHERE I.NUMERO = PEDIDO.NUMERO AND P.FORNECEDOR = FORNECEDOR.CODCLI)\n"
      "ORDER BY FORNECEDOR.CODCLI";
  db::DataSet rows = Open(PrepareSQL(header), b);
  if (rows.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  // If several entities share the CNPJ and supply this order, each gives a header row. The lowest
  // CODCLI comes first, and only its items are listed below.
  rows.first();
  bj::object pedidoJson = *converter::TConverter::ForDataSet(rows).RowToJSON(converter::ncLowerCase);

  SqlParams i;
  const std::string itens =
      "SELECT PED_ITEN.CODIGO, PRODUTO.DESCRICAO, PED_ITEN.COR, CADCOR.DESCRICAO AS DESC_COR, PED_ITEN.TAM,\n"
      "PED_ITEN.PRECO, PED_ITEN.QTDE, PED_ITEN.QTDE_F, PED_ITEN.QTDE_CANC, PED_ITEN.DT_ENTREGA\n"
      "FROM " + table("PED_ITEN") + " PED_ITEN\n"
      "INNER JOIN " + table("PRODUTO") + " PRODUTO ON (PRODUTO.CODIGO = PED_ITEN.CODIGO)\n"
      "LEFT JOIN " + table("CADCOR") + " CADCOR ON (CADCOR.COR = PED_ITEN.COR)\n"
      "WHERE PED_ITEN.NUMERO = " + i(sNumero) + "\n"
      "AND PRODUTO.FORNECEDOR = " + i(FieldText(rows, "FORNECEDOR")) + "\n"
      "ORDER BY PED_ITEN.ORDEM, PED_ITEN.CODIGO, PED_ITEN.COR, PED_ITEN.TAM";
  db::DataSet itemRows = Open(PrepareSQL(itens), i);
  // An order with no rows for this supplier gets an empty array, not null.
  pedidoJson["itens"] =
      converter::TConverter::ForDataSet(itemRows).RowsToJSON(converter::ncLowerCase).value_or(bj::array{});
  return bj::array{std::move(pedidoJson)};
}

// All writes run between startTransaction and commit: check that the order exists, collect the
// supplier's open item codes, move their open quantity to invoiced, stamp the invoice on the
// header, and log it.
boost::json::array TServicePedido::PatchPedido(const std::string& sBody, const std::string& sNumero,
                                               const std::string& sEmpresa, const std::string& sCnpj,
                                               const std::string& sUsuario) {
  if (Blank(sNumero)) throw std::runtime_error("numero inválido.");
  if (Blank(sCnpj)) throw std::runtime_error("cnpj inválido.");
  const bj::array body = ParseBodyArray(sBody);
  bj::object fatura;
  // A body that is empty, or whose first element is not an object, leaves fatura empty, which then
  // fails on the missing nota.
  if (!body.empty() && body[0].is_object()) fatura = body[0].as_object();
  const std::string nota = pedido::MemberText(fatura, "nota");
  if (Blank(nota)) throw std::runtime_error("nota inválida.");
  const auto dtFatura = utils::ParseDateTime(pedido::MemberText(fatura, "dt_fatura"));
  if (!dtFatura) throw std::runtime_error("dt_fatura inválida.");
  // Without a user, the log entry is written as "API".
  const std::string usuario = Blank(sUsuario) ? "API" : sUsuario;
  auto table = [&](const char* logical) { return DBLocal(logical, sEmpresa); };

  Connection().startTransaction();
  SqlParams byNumero;
  const std::string numero = byNumero(sNumero);
  // An unknown order is refused before any write.
  if (Open(PrepareSQL("SELECT NUMERO FROM " + table("PEDIDO") + " WHERE NUMERO = " + numero), byNumero).empty())
    throw std::runtime_error("numero inválido.");
  SqlParams c;
  // Only this supplier's items that are still open (QTDE > 0) are collected, as one comma-joined
  // text of distinct codes.
  db::DataSet codes = Open(PrepareSQL(
      "SELECT LIST[DISTINCT PED_ITEN.CODIGO, ',', PED_ITEN.CODIGO] AS CODIGOS\n"
      "FROM " + table("PED_ITEN") + " PED_ITEN\n"
      "INNER JOIN " + table("PRODUTO") + " PRODUTO ON (PRODUTO.CODIGO = PED_ITEN.CODIGO)\n"
      "INNER JOIN " + table("ENTIDADE") + " FORNECEDOR ON (FORNECEDOR.CODCLI = PRODUTO.FORNECEDOR)\n"
      "WHERE PED_ITEN.NUMERO = " + c(sNumero) + "\n"
      "AND FORNECEDOR.CNPJ = " + c(sCnpj) + "\n"
      "AND PED_ITEN.QTDE > 0"), c);
  codes.first();
  SqlParams u;
  // Codes are bound upper-cased into the IN list of the item update.
  std::string inList;
  for (const std::string& code : SplitList(FieldText(codes, "CODIGOS")))
    inList += (inList.empty() ? "" : ",") + u(utils::UpperCase(code));
  // No open item means there is nothing to invoice. For the update below: QTDE 3 with QTDE_F 2
  // becomes QTDE 0 with QTDE_F 5, and a null QTDE_F counts as 0.
  if (inList.empty()) throw std::runtime_error("Fornecedor sem itens neste pedido.");

  // The open rest of each item becomes invoiced, on top of what an earlier
  // invoice already covered.
  Execute(PrepareSQL("UPDATE " + table("PED_ITEN") + " SET  QTDE_F = COALESCE(QTDE_F, 0) + QTDE, QTDE = 0\n" +
                      "WHERE NUMERO = " + u(sNumero) + "\nAND CODIGO IN (" + inList + ")\nAND QTDE > 0"), u);
  SqlParams h;
  // The header keeps only the date part of dt_fatura.
  const std::string set = "UPDATE " + table("PEDIDO") + " SET NOTA = " + h(nota) + ", DT_FATURA = " + h(dtFatura->date);
  Execute(PrepareSQL(set + "\nWHERE NUMERO = " + h(sNumero)), h);
  // The log entry is written inside the same transaction, before the commit.
  GerarLogERP("PEDIDO",
              "CANCELAMENTO DE PEDIDO NR. " + utils::QuotedStr(sNumero) + " CODIGO: CANCELA(" +
                  utils::QuotedStr("N") + ") FATURA(" + utils::QuotedStr("S") + ") EXPEDICAO(" +
                  utils::QuotedStr("N") + ") ESTOQUE(" + utils::QuotedStr("N") + ") ROMANEIO(" +
                  utils::QuotedStr("N") + ")",
              providers::TOperacaoLog::oplMovimentacao, sNumero, usuario, sEmpresa);
  Connection().commit();
  return bj::array{bj::object{{"resultado", "Pedido atualizado com sucesso"}}};
}

}  // namespace navro::services
