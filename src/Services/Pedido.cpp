// Order list, order read, status change and delete.
#include "Services/Pedido.h"

#include <stdexcept>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include "Converter/Converter.h"
#include "Providers/ValueText.h"
#include "Services/PedidoFields.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

using providers::TOperacaoLog;

boost::json::array TServicePedido::GetList(const PedidoListFilter& f) {
  if (Blank(f.emissao) && Blank(f.alteracao)) throw std::runtime_error("Data de emissão inválida.");
  if (utils::Trim(f.todasEmpresas) == "S" && Blank(f.usuario))
    throw std::runtime_error("Obrigatorio informar usuario para consultar com todas_empresas.");
  const auto emissao = pedido::FilterDate(f.emissao, "Data de emissão inválida.");
  const auto alteracao = pedido::FilterDate(f.alteracao, "Data de emissão inválida.");

  SqlParams b;
  std::string sql =
      "SELECT PEDIDO.NUMERO, PEDIDO.PED_CLI, PEDIDO.DT_EMISSAO, PEDIDO.CODCLI, ENTIDADE.NOME, ENTIDADE.CNPJ,\n"
      "PEDIDO.CODREP, REPRESEN.NOME AS NOME_REP, PEDIDO.PER_DESC, PEDIDO.VLR_DESC, PEDIDO.PGTO, PEDIDO.ENTREGA,\n"
      "PEDIDO.BLOQUEIO, PEDIDO.FINANCEIRO, '{}' AS EMPRESA,\n"
      "ITENS.QTDE, ITENS.PRECO, ITENS.VALOR, ITENS.FATURADO, ITENS.CANCELADO, ITENS.VALOR_TOTAL_LIQ,\n"
      "PEDIDO.SIT_DUP, PEDIDO.COLECAO\n"
      "FROM {PEDIDO} PEDIDO\n"
      "LEFT JOIN (SELECT PED_ITEN.NUMERO, SUM(PED_ITEN.QTDE) AS QTDE, SUM(PED_ITEN.PRECO) AS PRECO,\n"
      "SUM(PED_ITEN.QTDE * PED_ITEN.PRECO) AS VALOR, SUM(PED_ITEN.QTDE_F) AS FATURADO,\n"
      "SUM(PED_ITEN.QTDE_CANC) AS CANCELADO,\n"
      "SUM((PED_ITEN.QTDE + PED_ITEN.QTDE_F) * PED_ITEN.PRECO) - MAX(COALESCE(P.VLR_DESC, 0))\n"
      "- SUM((PED_ITEN.QTDE + PED_ITEN.QTDE_F) * PED_ITEN.PRECO) * MAX(COALESCE(P.PER_DESC, 0)) / 100\n"
      "AS VALOR_TOTAL_LIQ\n"
      "FROM {PED_ITEN} PED_ITEN\n"
      "INNER JOIN {PEDIDO} P ON (P.NUMERO = PED_ITEN.NUMERO)\n"
      "GROUP BY PED_ITEN.NUMERO) ITENS ON (ITENS.NUMERO = PEDIDO.NUMERO)\n"
      "LEFT JOIN {ENTIDADE} ENTIDADE ON (ENTIDADE.CODCLI = PEDIDO.CODCLI)\n"
      "LEFT JOIN {REPRESEN} REPRESEN ON (REPRESEN.CODREP = PEDIDO.CODREP)\n"
      "WHERE 1=1";
  if (emissao) sql += "\nAND PEDIDO.DT_EMISSAO >= " + b(emissao->date);
  if (alteracao) sql += "\nAND PEDIDO.DT_ALTERA >= " + b(*alteracao);
  sql += b.Equals("ENTIDADE.CNPJ", f.cnpj);
  sql += b.Equals("PEDIDO.CODCLI", f.codcli);
  sql += b.Equals("PEDIDO.CODREP", f.codrep);
  sql += b.Equals("REPRESEN.CNPJ", f.cnpjRep);
  sql += b.Equals("PEDIDO.BLOQUEIO", f.statusCom);
  sql += b.Equals("PEDIDO.FINANCEIRO", f.statusFin);
  sql += pedido::SituacaoFilter(f.situacao, "ITENS");

  sql = utils::Trim(f.todasEmpresas) == "S" ? UnionTodasEmpresas(sql, f.usuario, "PEDIDO", true)
                                            : DBLocal_SQL(sql, "", f.empresa);
  if (sql.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql + "\nORDER BY 3"), b));
}

boost::json::array TServicePedido::Get(const std::string& sNumero, const std::string& sPedCli,
                                       const std::string& sEmpresa) {
  if (Blank(sNumero) && Blank(sPedCli)) throw std::runtime_error("numero / ped_cli inválido(s).");
  SqlParams b;
  const std::string header =
      "SELECT PEDIDO.NUMERO, PEDIDO.PED_CLI, PEDIDO.DT_EMISSAO, PEDIDO.DT_FATURA, PEDIDO.CODCLI, ENTIDADE.CNPJ,\n"
      "ENTIDADE.NOME, PEDIDO.CODREP, REPRESEN.NOME AS NOME_REP, MENSAGEM.DESCRICAO AS MOTIVO, PEDIDO.CFOP,\n"
      "PEDIDO.TAB_TRANS, TABTRAN.NOME AS DESC_TAB_TRANS, PEDIDO.CIF, PEDIDO.COLECAO,\n"
      "COLECAO.DESCRICAO AS DESC_COLECAO, PEDIDO.TAB_PRE, REGIAO.DESCRICAO AS DESC_TAB_PRE, PEDIDO.PER_DESC,\n"
      "PEDIDO.PGTO, PEDIDO.OBS, PEDIDO.BLOQUEIO, PEDIDO.FINANCEIRO, PEDIDO.ENTREGA, PEDIDO.COM1, PEDIDO.COM2,\n"
      "PEDIDO.PERIODO, PEDIDO.SIT_DUP\n"
      "FROM " + DBLocal("PEDIDO", sEmpresa) + " PEDIDO\n"
      "LEFT JOIN " + DBLocal("ENTIDADE", sEmpresa) + " ENTIDADE ON (ENTIDADE.CODCLI = PEDIDO.CODCLI)\n"
      "LEFT JOIN " + DBLocal("MENSAGEM", sEmpresa) + " MENSAGEM ON (MENSAGEM.CODMEN = PEDIDO.MOTIVO)\n"
      "LEFT JOIN " + DBLocal("TABTRAN", sEmpresa) + " TABTRAN ON (TABTRAN.CODIGO = PEDIDO.TAB_TRANS)\n"
      "LEFT JOIN " + DBLocal("COLECAO", sEmpresa) + " COLECAO ON (COLECAO.CODIGO = PEDIDO.COLECAO)\n"
      "LEFT JOIN " + DBLocal("REGIAO", sEmpresa) + " REGIAO ON (REGIAO.REGIAO = PEDIDO.TAB_PRE)\n"
      "LEFT JOIN " + DBLocal("REPRESEN", sEmpresa) + " REPRESEN ON (REPRESEN.CODREP = PEDIDO.CODREP)\n"
      "WHERE 1=1" + b.Equals("PEDIDO.NUMERO", sNumero) + b.Equals("PEDIDO.PED_CLI", sPedCli) +
      "\nORDER BY PEDIDO.NUMERO";
  db::DataSet rows = Open(PrepareSQL(header), b);
  if (rows.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  rows.first();
  boost::json::object pedidoJson = *converter::TConverter::ForDataSet(rows).RowToJSON(converter::ncLowerCase);
  SqlParams byNumero;
  const std::string numero = byNumero(FieldText(rows, "NUMERO"));  // the one parameter of the queries below

  db::DataSet reservas = Open(
      PrepareSQL("SELECT COUNT(*) AS TOTAL, SUM(CASE WHEN RESERVA = 1 THEN 1 ELSE 0 END) AS LIBERADAS\n"
                 "FROM " + DBLocal("PED_RESERVA", sEmpresa) + "\nWHERE NUMERO = " + numero),
      byNumero);
  reservas.first();
  pedidoJson["existe_reserva"] = FieldNumber(reservas, "TOTAL") > 0 ? "S" : "N";
  pedidoJson["reserva_liberada"] = FieldNumber(reservas, "LIBERADAS") > 0 ? "S" : "N";

  // The same item of the same order in another table.
  const std::string sameItem = ".NUMERO = PED_ITEN.NUMERO AND ";
  auto sameSku = [](const std::string& alias) {
    return alias + ".CODIGO = PED_ITEN.CODIGO AND " + alias + ".COR = PED_ITEN.COR AND " + alias +
           ".TAM = PED_ITEN.TAM";
  };
  const std::string itens =
      "SELECT PED_ITEN.CODIGO, PRODUTO.CODIGO2, PRODUTO.PESO_TALHADO AS PESO_L, PRODUTO.DESCRICAO, PED_ITEN.COR,\n"
      "CADCOR.DESCRICAO AS DESC_COR, PED_ITEN.TAM, PED_ITEN.PRECO, PED_ITEN.QTDE, PED_ITEN.QTDE_F AS FATURADO,\n"
      "PED_ITEN.QTDE_CANC AS CANCELADO, PED_ITEN.DT_ENTREGA, PED_ITEN.PERC_COMISSAO,\n"
      "COALESCE((SELECT SUM(P3.QTDE) FROM " + DBLocal("PEDIDO3", sEmpresa) + " P3 WHERE P3" + sameItem +
      sameSku("P3") + "), 0) AS EXPEDIDO,\n"
      "COALESCE((SELECT SUM(R.QTDE) FROM " + DBLocal("PED_RESERVA", sEmpresa) + " R WHERE R" + sameItem +
      sameSku("R") + "), 0) AS RESERVADO,\n"
      "(SELECT MAX(PA.BARRA) FROM " + DBLocal("PA_ITEN", sEmpresa) + " PA WHERE " + sameSku("PA") +
      " AND PA.BARRA <> '') AS BARRA,\n"
      "(SELECT MAX(PA.BARRA28) FROM " + DBLocal("PA_ITEN", sEmpresa) + " PA WHERE " + sameSku("PA") +
      " AND PA.BARRA28 <> '') AS BARRA28,\n"
      "(SELECT MIN(L.LOCAL) FROM " + DBLocal("PA_LOCAL", sEmpresa) + " L WHERE " + sameSku("L") +
      " AND L.QUANTIDADE > 0) AS LOCAL\n"
      "FROM " + DBLocal("PED_ITEN", sEmpresa) + " PED_ITEN\n"
      "LEFT JOIN " + DBLocal("PRODUTO", sEmpresa) + " PRODUTO ON (PRODUTO.CODIGO = PED_ITEN.CODIGO)\n"
      "LEFT JOIN " + DBLocal("CADCOR", sEmpresa) + " CADCOR ON (CADCOR.COR = PED_ITEN.COR)\n"
      "WHERE PED_ITEN.NUMERO = " + numero + "\n"
      "ORDER BY PED_ITEN.ORDEM, PED_ITEN.CODIGO, PED_ITEN.COR, PED_ITEN.TAM";
  db::DataSet itemRows = Open(PrepareSQL(itens), byNumero);
  pedidoJson["itens"] = converter::TConverter::ForDataSet(itemRows).RowsToJSON(converter::ncLowerCase).value_or(
      boost::json::array{});

  const std::string notas =
      "SELECT NOTA.FATURA, NOTA.DT_EMISSAO, NOTA_ENTREGA.DT_EXPEDICAO, NOTA_ENTREGA.DT_ENTREGA,\n"
      "NOTA_ENTREGA.DT_DESPACHO, NOTA_ENTREGA.VALOR_FRETE, SUBSTRING(NOTA_ENTREGA.OBS FROM 1 FOR 4000) AS OBS,\n"
      "NOTA.TRANSPORT AS TRANSPORTADORA\n"
      "FROM " + DBLocal("NOTA", sEmpresa) + " NOTA\n"
      "LEFT JOIN " + DBLocal("NOTA_ENTREGA", sEmpresa) + " NOTA_ENTREGA ON (NOTA_ENTREGA.FATURA = NOTA.FATURA)\n"
      "WHERE NOTA.FATURA IN (SELECT NOTAITEN.FATURA FROM " + DBLocal("NOTAITEN", sEmpresa) +
      " NOTAITEN WHERE NOTAITEN.PEDIDO = " + numero + ")\n"
      "ORDER BY NOTA.FATURA";
  db::DataSet notaRows = Open(PrepareSQL(notas), byNumero);
  pedidoJson["notas"] = converter::TConverter::ForDataSet(notaRows).RowsToJSON(converter::ncLowerCase).value_or(
      boost::json::array{});
  return boost::json::array{std::move(pedidoJson)};
}

boost::json::array TServicePedido::PatchStatus(const std::string& sBody, const std::string& sNumero,
                                               const std::string& sEmpresa, const std::string& sUsuario) {
  if (Blank(sNumero)) throw std::runtime_error("numero inválido.");
  const boost::json::array body = ParseBodyArray(sBody);
  boost::json::object changes;
  if (!body.empty()) {
    if (!body[0].is_object()) throw std::runtime_error("O primeiro elemento do corpo deve ser um objeto.");
    changes = body[0].as_object();
  }
  const std::string bloqueio = pedido::MemberText(changes, "bloqueio");
  const std::string financeiro = pedido::MemberText(changes, "financeiro");
  const std::string usuario = Blank(sUsuario) ? "API" : sUsuario;
  const std::string tabela = DBLocal("PEDIDO", sEmpresa);

  Connection().startTransaction();
  SqlParams b;
  db::DataSet stored =
      Open(PrepareSQL("SELECT DT_FATURA, BLOQUEIO, FINANCEIRO FROM " + tabela + "\nWHERE NUMERO = " + b(sNumero)), b);
  if (stored.empty()) throw std::runtime_error("pedido inválido.");
  stored.first();
  const std::string dataFatura = FieldText(stored, "DT_FATURA");

  struct Status {
    const char* column;
    const std::string& value;
    const char* telaBloqueio;
    const char* telaLiberacao;
    const char* textoBloqueio;
    const char* textoLiberacao;
  };
  const Status statuses[] = {
      {"BLOQUEIO", bloqueio, "BLOQUEIO DO PEDIDO NO COM. ", "LIBERACAO DO PEDIDO NO COM. ", " BLOQUEADO COMERCIAL POR ",
       " LIBERADO COMERCIAL POR "},
      {"FINANCEIRO", financeiro, "LIBERACAO DO PEDIDO NO FINAN. ", "LIBERACAO DO PEDIDO NO FINAN. ",
       " BLOQUEADO FINANCEIRO POR ", " LIBERADO FINANCEIRO POR "},
  };
  for (const Status& s : statuses) {
    if (s.value == FieldText(stored, s.column) || (s.value != "0" && s.value != "1")) continue;
    SqlParams u;
    const std::string set = "UPDATE " + tabela + " SET " + s.column + " = " + u(s.value);
    Execute(PrepareSQL(set + "\nWHERE NUMERO = " + u(sNumero)), u);
    const bool libera = s.value == "1";
    GerarLogERP(libera ? s.telaLiberacao : s.telaBloqueio,
                "PEDIDO NR. " + sNumero + (libera ? s.textoLiberacao : s.textoBloqueio) + usuario + " DATA FATURA " +
                    dataFatura + ".",
                TOperacaoLog::oplAlteracao, sNumero, usuario, sEmpresa);
  }
  Connection().commit();
  return boost::json::array{boost::json::object{{"resultado", "Status do pedido alterado com sucesso"},
                                                {"pedido", sNumero},
                                                {"bloqueio", bloqueio},
                                                {"financeiro", financeiro}}};
}

boost::json::array TServicePedido::Delete(const std::string& sNumero, const std::string& sEmpresa) {
  if (Blank(sNumero)) throw std::runtime_error("número inválido.");
  SqlParams byNumero;
  const std::string numero = byNumero(sNumero);  // the one parameter of every statement below
  auto table = [&](const char* logical) { return DBLocal(logical, sEmpresa); };

  // The guards and the deletes see one snapshot and commit together.
  Connection().startTransaction();
  db::DataSet pedidoRow = Open(PrepareSQL("SELECT PEDIDO.NUMERO, ENTIDADE.CNPJ\nFROM " + table("PEDIDO") +
                                                 " PEDIDO\nLEFT JOIN " + table("ENTIDADE") +
                                                 " ENTIDADE ON (ENTIDADE.CODCLI = PEDIDO.CODCLI)\n"
                                                 "WHERE PEDIDO.NUMERO = " + numero), byNumero);
  if (pedidoRow.empty()) throw std::runtime_error("Pedido inválido.");
  pedidoRow.first();
  const std::string cnpj = FieldText(pedidoRow, "CNPJ");

  auto any = [&](const std::string& sql) { return !Open(PrepareSQL(sql), byNumero).empty(); };
  if (any("SELECT NUMERO FROM " + table("PED_ITEN") + " WHERE NUMERO = " + numero + " AND QTDE_F > 0"))
    throw std::runtime_error("Pedido com itens faturados.");
  if (any("SELECT NUMERO FROM " + table("PED_RESERVA") + " WHERE NUMERO = " + numero))
    throw std::runtime_error("Pedido possui reserva.");
  if (any("SELECT NUMERO FROM " + table("PEDIDO3") + " WHERE NUMERO = " + numero))
    throw std::runtime_error("Pedido em expedição.");
  db::DataSet nota = Open(PrepareSQL("SELECT NOTA.FATURA FROM " + table("NOTA") + " NOTA\nINNER JOIN " +
                                            table("NOTAITEN") + " NOTAITEN ON (NOTAITEN.FATURA = NOTA.FATURA)\n" +
                                            "WHERE NOTAITEN.PEDIDO = " + numero + " AND NOTA.TIPFAT = 'P'\n" +
                                            "ORDER BY NOTA.FATURA"), byNumero);
  if (!nota.empty()) {
    nota.first();
    throw std::runtime_error("Pedido já faturado. Fatura: " + FieldText(nota, "FATURA") + ".");
  }
  db::DataSet op = Open(
      PrepareSQL("SELECT NUMERO FROM " + table("OF1") + " WHERE PEDIDO = " + numero + "\nORDER BY NUMERO"), byNumero);
  if (!op.empty()) {
    op.first();
    throw std::runtime_error("Pedido possui OP. OP: " + FieldText(op, "NUMERO") + ".");
  }

  const std::int64_t itens =
      Execute(PrepareSQL("DELETE FROM " + table("PED_ITEN") + " WHERE NUMERO = " + numero), byNumero);
  for (const char* logical : {"PED_COM", "PEDIDO4", "PEDIDO"})
    Execute(PrepareSQL("DELETE FROM " + table(logical) + " WHERE NUMERO = " + numero), byNumero);
  // GerarLogERP commits: the audit rows come after every delete, so the
  // deletes are committed together with the first of them.
  if (itens > 0)
    GerarLogERP("PEDIDO", "EXCLUSAO DE TODOS OS ITENS NO PEDIDO " + sNumero, TOperacaoLog::oplExclusao, sNumero,
                "API", sEmpresa);
  GerarLogERP("PEDIDO", "EXCLUSÃO DO PEDIDO " + sNumero + " CNPJ " + cnpj + ".", TOperacaoLog::oplExclusao, sNumero,
              "API", sEmpresa);
  Connection().commit();
  return boost::json::array{boost::json::object{{"resultado", "Pedido excluído."}}};
}

}  // namespace navro::services
