// The shop counter's look-ups: products a till may sell, the sales list and
// one sale.
#include "Services/Varejo.h"

#include <stdexcept>

#include <boost/json/object.hpp>

#include "Converter/Converter.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;

namespace {

// The condition of an open budget over the VENDA row aliased `v`.
std::string OrcamentoAberto(const std::string& v) {
  // The flags are compared as the texts '0' and '1'. QtdeOrcamentos and the existing-sale check in
  // PostVendaVarejo spell out the same condition inline, so a change here has to be matched there.
  return v + ".CANCELADA = '0' AND " + v + ".FECHADA = '0' AND " + v + ".TROCA = '0' AND " + v +
         ".DEVOLUCAO = '0' AND " + v + ".ORCAMENTO = '1'";
}

// `name` is the query parameter named in the error, for example "data" or "data_fim".
db::Date DateOrThrow(const std::string& text, const std::string& name) {
  const auto date = utils::ParseDate(text);
  if (!date) throw std::runtime_error("Parâmetro de consulta inválido: " + name + ".");
  return *date;
}

}  // namespace

varejo::RegrasLoja TServiceVarejo::Regras(const std::string& sEmpresa) {
  varejo::RegrasLoja r;
  // Each rule is a parameter read by group and number. LOJ 30 and LOJ 140 are on only when they
  // are exactly "S" after trimming. PRO 30 is on unless it is "N", so an empty parameter leaves
  // order checking on.
  r.vendeSemEstoque = utils::Trim(BuscarParametro("LOJ", 30, sEmpresa)) == "S";
  r.orcamentosReservam = utils::Trim(BuscarParametro("LOJ", 140, sEmpresa)) == "S";
  r.checaPedidos = utils::Trim(BuscarParametro("PRO", 30, sEmpresa)) != "N";
  return r;
}

std::string TServiceVarejo::CondicaoBarra(const std::string& sBarra, const std::string& sEmpresa, SqlParams& p) {
  struct Source {
    const char* table;
    const char* column;
  };
  // The sources are tried in this order, and the first table that holds the text wins: a text
  // found in PA_BARRA is never tried as a product code. Each probe has its own SqlParams, so only
  // the winning condition adds a parameter to the caller's p.
  for (const Source s : {Source{"PA_BARRA", "BARRA"}, {"PA_ITEN", "BARRA"}, {"PRODUTO", "CODIGO"},
                         {"PA_ITEN", "BARRA28"}}) {
    SqlParams q;
    const std::string sql = "SELECT " + std::string(s.column) + " FROM " + DBLocal(s.table, sEmpresa) + " WHERE " +
                            s.column + " = " + q(sBarra);
    // The returned condition names the table by its bare name. This works because
    // GetProdutoVarejoLista gives PA_BARRA, PA_ITEN and PRODUTO aliases with those same names.
    if (!OpenPaged(PrepareSQL(sql), q).empty())
      return "\nAND " + std::string(s.table) + "." + s.column + " = " + p(sBarra);
  }
  // With "" the caller adds no bar-code condition, and the list is not narrowed by the text.
  return "";
}

std::string TServiceVarejo::DepositoCaixa(const std::string& sUsuario, const std::string& sEmpresa) {
  SqlParams p;
  db::DataSet caixa = Open(
      PrepareSQL("SELECT DEPOSITO FROM " + DBLocal("VENDA_CAIXA", sEmpresa) + " WHERE USUARIO = " + p(sUsuario)), p);
  // A till row whose DEPOSITO is blank falls through to the default deposit, the same as a missing
  // row.
  if (!caixa.empty()) {
    caixa.first();
    if (!Blank(FieldText(caixa, "DEPOSITO"))) return FieldText(caixa, "DEPOSITO");
  }
  // If several deposits have priority 1, ORDER BY CODIGO makes the lowest code the default. If
  // none has it, "" is returned, and the product query then filters on an empty deposit.
  db::DataSet padrao = Open(PrepareSQL("SELECT CODIGO FROM " + DBLocal("DEPOSITO", sEmpresa) +
                                       " WHERE PRIORIDADE = '1'\nORDER BY CODIGO"));
  if (padrao.empty()) return "";
  padrao.first();
  return FieldText(padrao, "CODIGO");
}

boost::json::array TServiceVarejo::GetProdutoVarejoLista(const std::string& sVenda, const std::string& sTipoVenda,
                                                         const std::string& sRegiao, const std::string& sUsuario,
                                                         const std::string& sEmpresa, const std::string& sBarra,
                                                         const std::string& sFiltro) {
  SqlParams p;
  // A blank sBarra skips all four probe queries.
  const std::string barra = Blank(sBarra) ? "" : CondicaoBarra(sBarra, sEmpresa, p);
  // The sale number is used only to leave this sale's own budget lines out of the reserved
  // quantity.
  const std::int64_t venda = utils::StrToInt64(sVenda);
  const std::string deposito = DepositoCaixa(sUsuario, sEmpresa);
  const varejo::RegrasLoja regras = Regras(sEmpresa);
  // LOJ 80 picks the price type: "M" when set so, "P" otherwise. The same type filters both
  // TABPRECO and TABPRECO_PROMO.
  const std::string tipoPreco = utils::Trim(BuscarParametro("LOJ", 80, sEmpresa)) == "M" ? "M" : "P";
  const bool porGrupoCor = utils::Trim(BuscarParametro("VEN", 190, sEmpresa)) == "S";
  // The price groupings exclude each other: grouping by colour group wins when VEN 190 is "S", and
  // the size range of VEN 180 is used only when it is not.
  const bool porFaixa = !porGrupoCor && utils::Trim(BuscarParametro("VEN", 180, sEmpresa)) == "S";

  // What the stock row offers: its quantity, less what open budgets of other sales hold.
  auto disponivel = [&] {
    std::string qtde = "PA_ITEN.QUANTIDADE";
    // Each call binds the sale number through p again, so when the stock test below also uses this
    // expression, the number is bound twice. For example, 10 in stock while another sale's open
    // budget holds 3 gives QTDE 7.
    if (regras.orcamentosReservam)
      qtde += " - COALESCE((SELECT SUM(IT.QUANTIDADE) FROM " + DBLocal("ITVENDA", sEmpresa) + " IT\n  INNER JOIN " +
              DBLocal("VENDA", sEmpresa) + " V ON V.CODVEN = IT.CODVEN\n  WHERE IT.CODIGO = PA_ITEN.CODIGO AND " +
              "IT.COR = PA_ITEN.COR AND IT.TAM = PA_ITEN.TAM AND IT.DEPOSITO = PA_ITEN.DEPOSITO AND " +
              "IT.LOTE = PA_ITEN.LOTE AND IT.CODVEN <> " + p(venda) + " AND " + OrcamentoAberto("V") + "), 0)";
    return qtde;
  };

  // A price row must match the colour group or the size range only when that grouping is on.
  // TABTAM is joined below only for size ranges, the one case that refers to it.
  const std::string grupo = porGrupoCor ? " AND TABPRECO.GRUPO_COR = CADCOR.GRUPO"
                            : porFaixa  ? " AND TABPRECO.FAIXA_PRECO = TABTAM.FAIXA_PRECO"
                                        : "";
  const std::string grupoPromo = porGrupoCor ? " AND TABPRECO_PROMO.GRUPO_COR = CADCOR.GRUPO"
                                 : porFaixa  ? " AND TABPRECO_PROMO.FAIXA_PRECO = TABTAM.FAIXA_PRECO"
                                             : "";
  std::string sql =
      "SELECT PRODUTO.CODIGO, PRODUTO.DESCRICAO, PRODUTO.UNI_VENDA AS UNIDADE, PA_ITEN.TAM, CADCOR.COR,\n"
      "CADCOR.DESCRICAO AS DESC_COR, PA_ITEN.LOTE, PA_ITEN.DEPOSITO, TABPRECO.PRECO_00 AS PRECO,\n"
      "TABPRECO_PROMO.PRECO_PROMO, TABPRECO_PROMO.DT_PROMO, PA_ITEN.BARRA,\n" +
      disponivel() + " AS QTDE\nFROM " + DBLocal("PRODUTO", sEmpresa) + " PRODUTO\nINNER JOIN " +
      DBLocal("PA_ITEN", sEmpresa) + " PA_ITEN ON (PA_ITEN.CODIGO = PRODUTO.CODIGO)\nINNER JOIN " +
      DBLocal("CADCOR", sEmpresa) + " CADCOR ON (CADCOR.COR = PA_ITEN.COR)\nINNER JOIN " +
      DBLocal("DEPOSITO", sEmpresa) + " DEPOSITO ON (DEPOSITO.CODIGO = PA_ITEN.DEPOSITO)\nLEFT JOIN " +
      DBLocal("PA_BARRA", sEmpresa) +
      " PA_BARRA ON (PA_BARRA.CODIGO = PA_ITEN.CODIGO AND PA_BARRA.COR = PA_ITEN.COR AND PA_BARRA.TAM = PA_ITEN.TAM)";
  if (porFaixa) sql += "\nLEFT JOIN " + DBLocal("TABTAM", sEmpresa) + " TABTAM ON (TABTAM.TAM = PA_ITEN.TAM)";
  // The promotion's filters sit in the ON clause, so a product with no current promotion still
  // appears, with PRECO_PROMO and DT_PROMO null. DT_PROMO >= today keeps promotions that end
  // today.
  sql += "\nLEFT JOIN " + DBLocal("TABPRECO", sEmpresa) + " TABPRECO ON (TABPRECO.CODIGO = PRODUTO.CODIGO" + grupo +
         ")\nLEFT JOIN " + DBLocal("TABPRECO_PROMO", sEmpresa) +
         " TABPRECO_PROMO ON (TABPRECO_PROMO.CODIGO = PRODUTO.CODIGO" + grupoPromo +
         " AND TABPRECO_PROMO.REGIAO = " + p(sRegiao) + " AND TABPRECO_PROMO.DT_PROMO >= " + p(utils::Today()) +
         " AND TABPRECO_PROMO.TIPO = " + p(tipoPreco) + ")";
  // TABPRECO's region and type sit in WHERE, which makes its LEFT JOIN act as an inner join:
  // products with no price for the region and type are left out.
  sql += "\nWHERE PRODUTO.ATIVO = 'S'\nAND PA_ITEN.DEPOSITO = " + p(deposito) + "\nAND TABPRECO.REGIAO = " +
         p(sRegiao) + "\nAND TABPRECO.TIPO = " + p(tipoPreco) + barra;
  // ChecaEstoque decides from the trimmed sale type and the rules whether stock is required. When
  // it is, only PA_ITEN rows of TIPO '1' whose available quantity is above zero are listed.
  if (varejo::ChecaEstoque(utils::Trim(sTipoVenda), regras))
    sql += "\nAND " + disponivel() + " > 0\nAND PA_ITEN.TIPO = '1'";
  if (!Blank(sFiltro)) {
    // The description test drops spaces on both sides. For example, "camisa azul" becomes
    // "%CAMISAAZUL%", which matches a description "Camisa Azul M".
    const std::string semBrancos = utils::ReplaceAll(utils::UpperCase(sFiltro), " ", "");
    sql += "\nAND (UPPER(PRODUTO.CODIGO) LIKE " + p(sFiltro + "%") +
           " OR UPPER(REPLACE(PRODUTO.DESCRICAO, ' ', '')) LIKE " + p("%" + semBrancos + "%") + ")";
  }
  // A full ordering keeps the page boundaries the same from one request to the next.
  sql += "\nORDER BY PRODUTO.CODIGO, CADCOR.COR, PA_ITEN.TAM, PA_ITEN.LOTE";
  db::DataSet rows = OpenPaged(PrepareSQL(sql), p);
  // Column names become lower-case JSON keys, and value_or turns a missing result into [].
  return converter::TConverter::ForDataSet(rows).RowsToJSON(converter::ncLowerCase).value_or(bj::array{});
}

boost::json::array TServiceVarejo::GetVendaVarejoLista(const std::string& sData, const std::string& sDatafim,
                                                       const std::string& sStatus, const std::string& sEmpresa,
                                                       const std::string& sCodrep, const std::string& sCodrep2) {
  // data is required and must parse as a date. data_fim is optional.
  if (Blank(sData)) throw std::runtime_error("Parâmetro de consulta inválido: data.");
  SqlParams p;
  const std::string tabVenda = DBLocal("VENDA", sEmpresa);
  const std::string tabItens = DBLocal("ITVENDA", sEmpresa);
  // The status expression is used twice: as STATUS, and mapped to TIPO, where 0 gives 'V', 1 gives
  // 'O' and anything else ''.
  const std::string status = varejo::StatusSql();
  // In VALOR_LIQ, exchanged lines (TROCA 'S') count as negative, and each line's quantity times
  // price is truncated to two decimals before summing. For example, 3 × 1.999 = 5.997 counts as
  // 5.99.
  std::string sql =
      "SELECT VEN.CODVEN, VEN.CODCLI, CLI.NOME, VEN.VALOR, VEN.DATA, VEN.VALOR_BRUTO,\n"
      "(SELECT SUM(IT.QUANTIDADE) FROM " + tabItens + " IT WHERE IT.CODVEN = VEN.CODVEN) AS QUANTIDADE,\n"
      "(SELECT SUM(CASE WHEN IT.TROCA = 'S' THEN -1 ELSE 1 END * TRUNC(IT.QUANTIDADE * IT.VALOR, 2))\n"
      "  FROM " + tabItens + " IT WHERE IT.CODVEN = VEN.CODVEN) AS VALOR_LIQ,\n"
      "CASE (" + status + ") WHEN 0 THEN 'V' WHEN 1 THEN 'O' ELSE '' END AS TIPO,\n"
      "CLI.CNPJ, VEN.CODREP, REP.NOME AS NOME_REP, VEN.CODREP2, REP2.NOME AS NOME_REP2,\n" +
      status + " AS STATUS\nFROM " + tabVenda + " VEN\nINNER JOIN " + DBLocal("ENTIDADE", sEmpresa) +
      " CLI ON (CLI.CODCLI = VEN.CODCLI)\nLEFT JOIN " + DBLocal("REPRESEN", sEmpresa) +
      " REP ON (REP.CODREP = VEN.CODREP)\nLEFT JOIN " + DBLocal("REPRESEN", sEmpresa) +
      " REP2 ON (REP2.CODREP = VEN.CODREP2)\nWHERE VEN.DATA >= " + p(DateOrThrow(sData, "data"));
  if (!Blank(sDatafim)) sql += "\nAND VEN.DATA <= " + p(DateOrThrow(sDatafim, "data_fim"));
  // Each Equals adds its representative filter, and as in the user list a blank code leaves that
  // filter out.
  sql += p.Equals("VEN.CODREP", sCodrep) + p.Equals("VEN.CODREP2", sCodrep2);
  // CondicaoStatus turns the trimmed status into a further condition on the sale.
  sql += varejo::CondicaoStatus(utils::Trim(sStatus));
  sql += "\nORDER BY VEN.DATA, VEN.CODVEN";
  db::DataSet rows = OpenPaged(PrepareSQL(sql), p);
  bj::array answer = converter::TConverter::ForDataSet(rows).RowsToJSON(converter::ncLowerCase).value_or(bj::array{});
  // The company suffix of the table the rows come from ("VENDA_001" → "_001").
  const std::string empresa = tabVenda.size() > 5 ? tabVenda.substr(5, 4) : "";
  // Every row gets the same "empresa" key, even when the list is empty.
  for (bj::value& row : answer) row.as_object()["empresa"] = empresa;
  return answer;
}

boost::json::array TServiceVarejo::GetBuscarVendaVarejo(const std::string& sVenda, const std::string& sEmpresa) {
  if (Blank(sVenda)) throw std::runtime_error("Parâmetro de consulta inválido: venda.");
  SqlParams p;
  // The LEFT JOINs keep a sale that has no lines, no observation or no payment condition. Each
  // line gives one row with the header columns repeated, ordered by CODITVEN.
  const std::string sql =
      "SELECT VENDA.CODVEN, VENDA.CODCLI, CLI.NOME, VENDA.CODREP, REP.NOME AS NOME_REP, VENDA.CODREP2,\n"
      "REP2.NOME AS NOME_REP2, VENDA.TIPO, VENDA.TABELA, REGIAO.DESCRICAO AS DESC_TABELA, CONDIVENDA.CDCONDICAO,\n"
      "CONDICAO.DESCRICAO AS DESC_CONDICAO, VENDAOBS.OBSERVACAO, VENDA.NOTA, ITVENDA.CODIGO, PRODUTO.DESCRICAO,\n"
      "ITVENDA.COR, CADCOR.DESCRICAO AS DESC_COR, ITVENDA.TAM, ITVENDA.PRECO_ORIG, ITVENDA.QUANTIDADE,\n"
      "ITVENDA.VALOR, ITVENDA.LOTE, ITVENDA.DEPOSITO\nFROM " + DBLocal("VENDA", sEmpresa) + " VENDA\nLEFT JOIN " +
      DBLocal("ENTIDADE", sEmpresa) + " CLI ON (CLI.CODCLI = VENDA.CODCLI)\nLEFT JOIN " +
      DBLocal("REPRESEN", sEmpresa) + " REP ON (REP.CODREP = VENDA.CODREP)\nLEFT JOIN " +
      DBLocal("REPRESEN", sEmpresa) + " REP2 ON (REP2.CODREP = VENDA.CODREP2)\nLEFT JOIN " +
      DBLocal("REGIAO", sEmpresa) + " REGIAO ON (REGIAO.REGIAO = VENDA.TABELA)\nLEFT JOIN " +
      DBLocal("ITVENDA", sEmpresa) + " ITVENDA ON (ITVENDA.CODVEN = VENDA.CODVEN)\nLEFT JOIN " +
      DBLocal("VENDAOBS", sEmpresa) + " VENDAOBS ON (VENDAOBS.CODVEN = VENDA.CODVEN)\nLEFT JOIN " +
      DBLocal("PRODUTO", sEmpresa) + " PRODUTO ON (PRODUTO.CODIGO = ITVENDA.CODIGO)\nLEFT JOIN " +
      DBLocal("CADCOR", sEmpresa) + " CADCOR ON (CADCOR.COR = ITVENDA.COR)\nLEFT JOIN " +
      DBLocal("CONDIVENDA", sEmpresa) + " CONDIVENDA ON (CONDIVENDA.CDVENDA = VENDA.CODVEN)\nLEFT JOIN " +
      DBLocal("CONDICAO", sEmpresa) + " CONDICAO ON (CONDICAO.CODCOND = CONDIVENDA.CDCONDICAO)\nWHERE VENDA.CODVEN = " +
      p(utils::Trim(sVenda)) + "\nORDER BY ITVENDA.CODITVEN";
  // The query is not paged, so every line of the sale comes back.
  db::DataSet rows = Open(PrepareSQL(sql), p);
  if (rows.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  // The header is taken from the first row only, since its columns repeat on every row.
  rows.first();
  bj::object venda;
  venda["codven"] = static_cast<std::int64_t>(FieldNumber(rows, "CODVEN"));
  for (const char* key : {"codcli", "nome", "codrep", "nome_rep", "codrep2", "nome_rep2", "tipo", "tabela",
                          "desc_tabela", "cdcondicao", "desc_condicao", "observacao", "nota"})
    venda[key] = FieldText(rows, utils::UpperCase(key));
  bj::array itens;
  // The cursor is already on the first row, so that row also yields a line.
  for (; !rows.eof(); rows.next()) {
    if (FieldIsNull(rows, "CODIGO")) continue;  // a sale without lines
    bj::object item;
    for (const char* key : {"codigo", "descricao", "cor", "desc_cor", "tam"})
      item[key] = FieldText(rows, utils::UpperCase(key));
    for (const char* key : {"preco_orig", "quantidade", "valor"}) item[key] = FieldNumber(rows, utils::UpperCase(key));
    for (const char* key : {"lote", "deposito"}) item[key] = FieldText(rows, utils::UpperCase(key));
    itens.push_back(std::move(item));
  }
  venda["itens"] = std::move(itens);
  // The single sale is wrapped in a one-element array.
  return bj::array{std::move(venda)};
}

}  // namespace navro::services
