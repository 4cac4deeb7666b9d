#include "Services/Fatura.h"

#include <map>
#include <tuple>
#include <stdexcept>

#include <boost/json/object.hpp>

#include "Converter/Converter.h"
#include "Services/FaturaRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Files.h"
#include "Utils/Text.h"

namespace navro::services {

namespace {

bool AfterDayZero(const utils::Date& d) {
  const utils::Date zero{};
  return std::tie(d.year, d.month, d.day) > std::tie(zero.year, zero.month, zero.day);
}

// The conditions both invoice queries share, after "WHERE 1=1". An
// unreadable emission date filters nothing.
std::string FaturaConditions(SqlParams& p, const FaturaFilter& f) {
  std::string sql;
  if (const auto emissao = utils::ParseDate(f.dtEmissao); emissao && AfterDayZero(*emissao))
    sql += "\nAND NOTA.DT_EMISSAO >= " + p(*emissao);
  sql += p.Equals("NOTA.FATURA", f.fatura);
  sql += p.Equals("ENTIDADE.CNPJ", f.cnpj);
  sql += p.Equals("ENTIDADE.CODCLI", f.codcli);
  sql += p.Equals("NATUREZA.TP_BASE", f.tpBase);
  return sql;
}

// The "fatura" member of a converted row as text.
std::string FaturaOf(const boost::json::object& row) {
  const auto* value = row.if_contains("fatura");
  return value && value->is_string() ? std::string(value->as_string()) : "";
}

}  // namespace

boost::json::array TServiceFatura::GetFatura(const FaturaFilter& f) {
  if (Blank(f.dtEmissao) && Blank(f.fatura)) throw std::runtime_error("Parâmetro de consulta inválido: dt_emissao.");

  SqlParams p;
  const std::string sql =
      "SELECT NOTA.FATURA, NOTA.CODCLI, ENTIDADE.NOME, ENTIDADE.CNPJ, NOTA.VAL_PRODUTOS, NOTA.VALOR, NOTA.DT_EMISSAO, "
      "NOTA.MENSAGEM, NATUREZA.TP_BASE\n"
      "FROM " + DBLocal("NOTA", f.empresa) + " NOTA\n"
      "LEFT JOIN " + DBLocal("ENTIDADE", f.empresa) + " ENTIDADE ON NOTA.CODCLI = ENTIDADE.CODCLI\n"
      "LEFT JOIN " + DBLocal("NATUREZA", f.empresa) + " NATUREZA ON NOTA.NATUREZA = NATUREZA.NATUREZA\n"
      "WHERE 1=1" + FaturaConditions(p, f);
  boost::json::array invoices = RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));

  SqlParams r;
  const std::string refSql =
      "SELECT NOTA_REF.DOCTO, NOTA_REF.FATURA\n"
      "FROM " + DBLocal("NOTA_REF", f.empresa) + " NOTA_REF\n"
      "LEFT JOIN " + DBLocal("NOTA", f.empresa) + " NOTA ON NOTA_REF.FATURA = NOTA.FATURA\n"
      "LEFT JOIN " + DBLocal("ENTIDADE", f.empresa) + " ENTIDADE ON NOTA.CODCLI = ENTIDADE.CODCLI\n"
      "LEFT JOIN " + DBLocal("NATUREZA", f.empresa) + " NATUREZA ON NOTA.NATUREZA = NATUREZA.NATUREZA\n"
      "WHERE 1=1" + FaturaConditions(r, f);
  const db::DataSet refRows = Open(PrepareSQL(refSql), r);

  std::map<std::string, boost::json::array> refsByFatura;
  if (!refRows.empty()) {
    auto refs = converter::TConverter::ForDataSet(refRows).RowsToJSON(converter::ncLowerCase);
    for (auto& ref : *refs) {
      boost::json::object& object = ref.as_object();
      const std::string fatura = FaturaOf(object);
      object.erase("fatura");
      refsByFatura[fatura].push_back(std::move(object));
    }
  }
  for (auto& invoice : invoices) {
    boost::json::object& object = invoice.as_object();
    const auto found = refsByFatura.find(FaturaOf(object));
    object["nota_ref"] = found == refsByFatura.end() ? boost::json::array{} : found->second;
  }
  return invoices;
}

boost::json::array TServiceFatura::GetPedido(const FaturaPedidoFilter& f) {
  if (Blank(f.pedido) && Blank(f.fatura) && Blank(f.emissao))
    throw std::runtime_error("Parâmetro de consulta inválido.");
  const bool todasEmpresas = utils::Trim(f.todasEmpresas) == "S";
  if (todasEmpresas && Blank(f.usuario))
    throw std::runtime_error("Obrigatório informar usuario para consultar com todas_empresas.");

  SqlParams p;
  std::string sql =
      "SELECT DISTINCT PEDIDO.NUMERO AS PEDIDO, NOTA.FATURA, NOTA.DT_EMISSAO,\n"
      "CASE WHEN DUP.QTDE IS NOT NULL AND DUP.QTDE <> 0 AND DUP.QTDE = DUP2.QTDE THEN 'S' ELSE 'N' END AS "
      "EXISTE_NRBANCO,\n"
      "NOTA.TRANSPORT ||' - '|| TABTRAN.NOME AS TRANSPORTADORA, NOTA_ENTREGA.DT_ENTREGA, NOTA_ENTREGA.DT_EXPEDICAO,\n"
      "NOTA_ENTREGA.DT_DESPACHO, NOTA.CHAVE_NFE AS CHAVE, ENTIDADE.CNPJ, NOTA.VALOR, '{}' AS EMPRESA, NOTA.VOLUMES,\n"
      "NOTA.IMPRESSO, COALESCE(TIPO_FISCAL.ABREVI,'55') AS TIPO_FISCAL\n"
      "FROM {PEDIDO} PEDIDO\n"
      "INNER JOIN {NOTAITEN} NOTAITEN ON (PEDIDO.NUMERO = NOTAITEN.PEDIDO)\n"
      "INNER JOIN {NOTA} NOTA ON (NOTAITEN.FATURA = NOTA.FATURA)\n"
      "LEFT JOIN {NOTA_ENTREGA} NOTA_ENTREGA ON (NOTA.FATURA = NOTA_ENTREGA.FATURA)\n"
      "LEFT JOIN {TABTRAN} TABTRAN ON (NOTA.TRANSPORT = TABTRAN.CODIGO)\n"
      "LEFT JOIN {ENTIDADE} ENTIDADE ON (NOTA.CODCLI = ENTIDADE.CODCLI)\n"
      "LEFT JOIN {TIPO_FISCAL} TIPO_FISCAL ON (NOTA.TIPO_FISCAL = TIPO_FISCAL.CODIGO)\n"
      "LEFT JOIN (SELECT R.FATURA, COUNT(R.NUMERO) AS QTDE\n"
      "           FROM {RECEBER} R\n"
      "           GROUP BY R.FATURA) DUP ON (NOTA.FATURA = DUP.FATURA)\n"
      "LEFT JOIN (SELECT R.FATURA, COUNT(R.NUMERO) AS QTDE\n"
      "           FROM {RECEBER} R\n"
      "           WHERE R.NRBANCO IS NOT NULL\n"
      "           AND R.NRBANCO <> ''\n"
      "           GROUP BY R.FATURA) DUP2 ON (NOTA.FATURA = DUP2.FATURA)\n"
      "WHERE 1 = 1";
  sql += p.Equals("PEDIDO.NUMERO", f.pedido);
  sql += p.Equals("NOTA.FATURA", f.fatura);
  // An unreadable emission date counts as day zero: every invoice.
  if (!Blank(f.emissao)) sql += "\nAND NOTA.DT_EMISSAO >= " + p(utils::ParseDate(f.emissao).value_or(utils::Date{}));
  sql += p.Equals("ENTIDADE.CNPJ", f.cnpj);
  sql += p.Equals("NOTA.IMPRESSO", f.impresso);
  sql += p.Equals("COALESCE(TIPO_FISCAL.ABREVI,'55')", f.tipoFiscal);

  sql = todasEmpresas ? UnionTodasEmpresas(sql, f.usuario, "PEDIDO", true) : DBLocal_SQL(sql, "", f.empresa);
  if (sql.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

boost::json::array TServiceFatura::GetXML(const std::string& chave, const std::string& pedido,
                                          const std::string& empresa) {
  if (Blank(chave) && Blank(pedido)) throw std::runtime_error("Parâmetro de consulta inválido.");
  SqlParams p;
  std::string sql = "SELECT NOTA_XML.CHAVE, NOTA_XML.XML\nFROM " + DBLocal("NOTA_XML", empresa) + " NOTA_XML";
  if (!Blank(pedido)) {
    sql += "\nLEFT JOIN " + DBLocal("NOTA", empresa) + " NOTA ON (NOTA_XML.CHAVE = NOTA.CHAVE_NFE)\n"
           "INNER JOIN (SELECT DISTINCT NI.FATURA, NI.PEDIDO\n"
           "            FROM " + DBLocal("NOTAITEN", empresa) + " NI\n"
           "            WHERE NI.PEDIDO IS NOT NULL) NOTAITEN ON (NOTA.FATURA = NOTAITEN.FATURA)\n"
           "WHERE NOTA_XML.TIPO_EMISSAO = '0'\n"
           "AND NOTAITEN.PEDIDO = " + p(pedido);
  } else {
    sql += "\nWHERE NOTA_XML.CHAVE = " + p(chave);
  }
  db::DataSet rows = Open(PrepareSQL(sql), p);
  if (rows.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  rows.first();
  return boost::json::array{boost::json::object{
      {"chave", FieldText(rows, "CHAVE")},
      {"xml", utils::EncodeBase64(fatura::XmlBytes(FieldText(rows, "XML")))}}};
}

}  // namespace navro::services
