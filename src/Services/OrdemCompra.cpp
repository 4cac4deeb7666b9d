#include "Services/OrdemCompra.h"

#include <stdexcept>
#include <vector>

#include <boost/json/object.hpp>

#include "Converter/Converter.h"
#include "Services/HeaderItemsBody.h"
#include "Services/PedidoFields.h"
#include "Services/PurchasingRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

using providers::TOperacaoLog;
namespace bj = boost::json;

bj::array TServiceOrdemCompra::GetLista(const PurchasingListFilter& filter) {
  const db::Date emissao = CheckListFilter(filter);
  SqlParams p;
  std::string sql =
      "SELECT COMPRA.NUMERO, COMPRA.DT_EMISSAO, COMPRA.CODFOR, ENTIDADE.NOME AS NOME_FOR, COMPRA.CLASSE,\n"
      "SUBGRUPO.DESCRICAO AS DESC_CLASSE, COMPRA.DESCONTO, COMPRA.CONDICAO, COMPRA.DT_ENTREGA, ITENS.VALOR_TOTAL,\n"
      "'{}' AS EMPRESA, " + First4000("COMPRA.OBS") + " AS OBS, COMPRA.USUARIO,\n"
      "ACESSO_USUARIOS.EMAIL AS EMAIL_USUARIO, ITENS.VALOR_IPI\n"
      "FROM {COMPRA} COMPRA\n"
      "INNER JOIN (SELECT CO_ITEN.NUMERO, SUM(CO_ITEN.PRECO * CO_ITEN.QTDE) AS VALOR_TOTAL,\n"
      "SUM(CO_ITEN.PRECO * CO_ITEN.QTDE / 100 * CO_ITEN.IPI) AS VALOR_IPI\n"
      "FROM {CO_ITEN} CO_ITEN\n"
      "WHERE CO_ITEN.SITUACAO = " + utils::QuotedStr("A") + "\n"
      "GROUP BY CO_ITEN.NUMERO) ITENS ON (ITENS.NUMERO = COMPRA.NUMERO)\n"
      "INNER JOIN {ENTIDADE} ENTIDADE ON (ENTIDADE.CODCLI = COMPRA.CODFOR)\n"
      "INNER JOIN {SUBGRUPO} SUBGRUPO ON (SUBGRUPO.CODIGO = COMPRA.CLASSE)\n"
      "LEFT JOIN ACESSO_USUARIOS ON (ACESSO_USUARIOS.NOME = COMPRA.USUARIO)\n"
      "WHERE COMPRA.DT_EMISSAO >= " + p(emissao);
  // An order under analysis may hold an empty or a NULL release state.
  const std::string liberado = utils::Trim(filter.liberado);
  sql += liberado.empty() ? "\nAND (COMPRA.LIBERADO IS NULL OR TRIM(COMPRA.LIBERADO) = " + utils::QuotedStr("") + ")"
                          : "\nAND TRIM(COMPRA.LIBERADO) = " + p(liberado);
  sql += p.Equals("ENTIDADE.CNPJ", filter.cnpj);
  return RowsOrNotFound(OpenPaged(PrepareSQL(InListScope(*this, sql, filter) + "\nORDER BY 2, 1"), p));
}

bj::array TServiceOrdemCompra::Get(const std::string& numero, const std::string& empresa) {
  if (Blank(numero)) throw std::runtime_error("Parâmetro de consulta inválido: numero.");
  SqlParams p;
  const std::string byNumero = p(numero);  // the one parameter of both queries
  auto table = [&](const char* logical) { return DBLocal(logical, empresa); };
  db::DataSet header = Open(
      PrepareSQL("SELECT COMPRA.NUMERO, COMPRA.DT_EMISSAO, COMPRA.DT_ENTREGA, COMPRA.CODFOR,\n"
                 "ENTIDADE.NOME AS DESC_FOR, COMPRA.CLASSE, SUBGRUPO.DESCRICAO AS DESC_CLASSE, COMPRA.DESCONTO, COMPRA.CONDICAO,\n" +
                 First4000("COMPRA.OBS") + " AS OBS, ITENS.VALOR_TOTAL, COMPRA.USUARIO,\n"
                 "ACESSO_USUARIOS.EMAIL AS EMAIL_USUARIO\n"
                 "FROM " + table("COMPRA") + " COMPRA\n"
                 "LEFT JOIN (SELECT CO_ITEN.NUMERO, SUM(CO_ITEN.PRECO * CO_ITEN.QTDE) AS VALOR_TOTAL\n"
                 "FROM " + table("CO_ITEN") + " CO_ITEN\n"
                 "WHERE CO_ITEN.NUMERO = " + byNumero + "\n"
                 "GROUP BY CO_ITEN.NUMERO) ITENS ON (ITENS.NUMERO = COMPRA.NUMERO)\n"
                 "LEFT JOIN " + table("ENTIDADE") + " ENTIDADE ON (ENTIDADE.CODCLI = COMPRA.CODFOR)\n"
                 "LEFT JOIN " + table("SUBGRUPO") + " SUBGRUPO ON (SUBGRUPO.CODIGO = COMPRA.CLASSE)\n"
                 "LEFT JOIN ACESSO_USUARIOS ON (ACESSO_USUARIOS.NOME = COMPRA.USUARIO)\n"
                 "WHERE COMPRA.NUMERO = " + byNumero),
      p);
  if (header.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  header.first();
  bj::object ordem = *converter::TConverter::ForDataSet(header).RowToJSON(converter::ncLowerCase);

  db::DataSet lines = Open(
      PrepareSQL("SELECT CO_ITEN.CODIGO, CO_ITEN.DESCRICAO, CO_ITEN.PRECO, CO_ITEN.QTDE, CO_ITEN.TP_ITEM,\n"
                 "CO_ITEN.VALOR, CO_ITEN.COR, CADCOR.DESCRICAO AS DESC_COR, " + First4000("COMPRA.OBS") + " AS OBS,\n"
                 "CO_ITEN.ORDEM, CO_ITEN.UNIDADE, CO_ITEN.TAM, CO_ITEN.ESPECIFICA, CO_ITEN.DT_ENTREGA,\n"
                 "CO_ITEN.DT_FATURA, CO_ITEN.IPI, CO_ITEN.ICMS\n"
                 "FROM " + table("CO_ITEN") + " CO_ITEN\n"
                 "INNER JOIN " + table("COMPRA") + " COMPRA ON (COMPRA.NUMERO = CO_ITEN.NUMERO)\n"
                 "LEFT JOIN " + table("CADCOR") + " CADCOR ON (CADCOR.COR = CO_ITEN.COR)\n"
                 "WHERE CO_ITEN.NUMERO = " + byNumero + "\n"
                 "ORDER BY CO_ITEN.ORDEM"),
      p);
  ordem["itens"] = converter::TConverter::ForDataSet(lines).RowsToJSON(converter::ncLowerCase).value_or(bj::array{});
  return bj::array{std::move(ordem)};
}

bj::array TServiceOrdemCompra::Patch(const std::string& numero, const std::string& empresa,
                                     const std::string& body) {
  if (Blank(numero)) throw std::runtime_error("Parâmetro inválido: numero.");
  const std::string tabCompra = DBLocal("COMPRA", empresa);
  const std::string tabItens = DBLocal("CO_ITEN", empresa);
  const HeaderItemsBody parsed = ParseHeaderItems(body, "item com ordem inválida.");

  Connection().startTransaction();
  SqlParams exists;
  if (Open(PrepareSQL("SELECT NUMERO FROM " + tabCompra + "\nWHERE NUMERO = " + exists(numero)), exists).empty())
    throw std::runtime_error("numero inválido.");
  std::vector<std::int32_t> ordens;
  for (const bj::value& item : parsed.itens) {
    const auto ordem = compras::OrdemDoItem(item.as_object());
    if (!ordem) throw std::runtime_error("item com ordem inválida.");
    ordens.push_back(*ordem);
  }
  db::DataSet header = LoadRows(TableColumns(tabCompra), bj::array{parsed.header});
  header.first();
  db::DataSet lines = LoadRows(TableColumns(tabItens), parsed.itens);

  SqlParams h;
  const std::string headerSet = SetNonNullFields(header, {"NUMERO", "LIBERADO"}, h);
  Execute(PrepareSQL("UPDATE " + tabCompra + " SET NUMERO = NUMERO" + headerSet + "\nWHERE NUMERO = " + h(numero)), h);
  std::size_t i = 0;
  for (lines.first(); !lines.eof(); lines.next(), ++i) {
    SqlParams l;
    const std::string lineSet = SetNonNullFields(lines, {"NUMERO", "ORDEM"}, l);
    Execute(PrepareSQL("UPDATE " + tabItens + " SET NUMERO = NUMERO" + lineSet + "\nWHERE NUMERO = " + l(numero) +
                       "\nAND ORDEM = " + l(static_cast<std::int64_t>(ordens[i]))),
            l);
  }

  SqlParams t;
  db::DataSet totals = Open(
      PrepareSQL("SELECT SUM(PRECO * QTDE) AS VALOR, SUM(QTDE) AS QTDE FROM " + tabItens +
                 "\nWHERE NUMERO = " + t(numero)),
      t);
  totals.first();
  GerarLogERP("ORDEM COMPRA",
              "INCLUSAO / ALTERACAO ORDEM DE COMPRA: " + numero + " VL. TOTAL: " +
                  utils::FloatToStr(FieldNumber(totals, "VALOR")) +
                  " QTDE. TOTAL: " + utils::FloatToStr(FieldNumber(totals, "QTDE")),
              TOperacaoLog::oplAlteracao, numero, "API", empresa);
  Connection().commitRetaining();
  return bj::array{bj::object{{"resultado", "Ordem de compra alterada com sucesso"}, {"numero", numero}}};
}

std::string TServiceOrdemCompra::AprovadorDoToken(const std::string& token, const std::string& usuario) {
  if (Blank(token)) return "";
  SqlParams p;
  db::DataSet holders = Open(PrepareSQL("SELECT CODIGO, NOME FROM ACESSO_USUARIOS\nWHERE TOKEN = " + p(token)), p);
  if (holders.empty()) return "";
  const std::string nome = utils::UpperCase(utils::Trim(usuario));
  for (holders.first(); !holders.eof(); holders.next())
    if (utils::UpperCase(utils::Trim(FieldText(holders, "NOME"))) == nome) return FieldText(holders, "CODIGO");
  throw std::runtime_error("Parâmetro inválido: usuario.");
}

double TServiceOrdemCompra::LimiteDeAprovacao(const std::string& codigo, const std::string& usuario) {
  SqlParams p;
  std::string sql =
      "SELECT MAX(VALIDA_CAMPO.VALOR) AS VALOR\n"
      "FROM VALIDA_CAMPO\n"
      "INNER JOIN ACESSO_USUARIOS ON (VALIDA_CAMPO.USUARIO = ACESSO_USUARIOS.CODIGO)\n"
      "WHERE VALIDA_CAMPO.TIPO = " + p(std::string("2"));
  sql += codigo.empty() ? "\nAND ACESSO_USUARIOS.NOME = " + p(usuario) : "\nAND ACESSO_USUARIOS.CODIGO = " + p(codigo);
  db::DataSet limit = Open(PrepareSQL(sql), p);
  limit.first();
  return FieldNumber(limit, "VALOR");
}

bj::array TServiceOrdemCompra::PatchStatus(const std::string& numero, const std::string& usuario,
                                           const std::string& empresa, const std::string& body,
                                           const std::string& token) {
  if (Blank(numero)) throw std::runtime_error("Parâmetro inválido: numero.");
  if (Blank(usuario)) throw std::runtime_error("Parâmetro inválido: usuario.");
  const std::string aprovador = AprovadorDoToken(token, usuario);
  const bj::array parsed = ParseBodyArray(body);
  bj::object changes;
  if (!parsed.empty()) {
    if (!parsed[0].is_object()) throw std::runtime_error("O primeiro elemento do corpo deve ser um objeto.");
    changes = parsed[0].as_object();
  }
  const std::string liberado = pedido::MemberText(changes, "liberado");
  const std::string motivo = pedido::MemberText(changes, "motivo");
  const std::string classe = pedido::MemberText(changes, "classe");
  if (!compras::LiberadoValido(liberado)) throw std::runtime_error("liberado inválido.");

  Connection().startTransaction();
  SqlParams t;
  db::DataSet total = Open(PrepareSQL("SELECT COUNT(*) AS LINHAS, SUM(QTDE * PRECO) AS TOTAL FROM " +
                                      DBLocal("CO_ITEN", empresa) + "\nWHERE NUMERO = " + t(numero)),
                           t);
  total.first();
  if (FieldNumber(total, "LINHAS") <= 0) throw std::runtime_error("ordem de compra inválida");

  std::string descricaoMotivo;
  if (!Blank(motivo)) {
    SqlParams m;
    db::DataSet found = Open(
        PrepareSQL("SELECT DESCRICAO FROM " + DBLocal("MENSAGEM", "") + "\nWHERE CODMEN = " + m(motivo)), m);
    if (found.empty()) throw std::runtime_error("motivo inválido");
    found.first();
    descricaoMotivo = FieldText(found, "DESCRICAO");
  }
  if (!Blank(classe)) {
    SqlParams c;
    if (Open(PrepareSQL("SELECT CODIGO FROM " + DBLocal("SUBGRUPO", "") + "\nWHERE CODIGO = " + c(classe)), c).empty())
      throw std::runtime_error("classe inválida");
  }
  if (compras::LimiteRecusa(LimiteDeAprovacao(aprovador, usuario), FieldNumber(total, "TOTAL")))
    throw std::runtime_error("Ordem de compra excedeu o valor máximo permitido.");

  SqlParams u;
  std::string update = "UPDATE " + DBLocal("COMPRA", empresa) + " SET LIBERADO = " + u(liberado);
  if (!Blank(motivo)) update += ", MOTIVO = " + u(motivo);
  if (!Blank(classe)) update += ", CLASSE = " + u(classe);
  // Lines without their order header: nothing to release.
  if (Execute(PrepareSQL(update + "\nWHERE NUMERO = " + u(numero)), u) == 0)
    throw std::runtime_error("ordem de compra inválida");
  GerarLogERP("LIBERACAO DE OC", compras::TextoLiberacao(liberado, numero, descricaoMotivo, classe),
              TOperacaoLog::oplAlteracao, numero, usuario, empresa);
  Connection().commitRetaining();
  return bj::array{bj::object{
      {"resultado", "Status da ordem de compra alterado com sucesso"}, {"numero", numero}, {"liberado", liberado}}};
}

}  // namespace navro::services
