// Free stock per product, colour and size of a configuration's products.
#include <stdexcept>

#include "Providers/Fields.h"
#include "Services/SFA.h"
#include "Services/SFARules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

using providers::SqlParams;

boost::json::array TServiceSFA::GetProdutoEstoqueSFA(const std::string& sConfig) {
  const std::string config = utils::Trim(sConfig);
  SqlParams pc;
  db::DataSet kind =
      FDConfig.Open(FDConfig.PrepareSQL("SELECT CONF_IDTPITEM FROM CONFIG WHERE CONF_CODIGO = " + pc(config)), pc);
  const std::string tipo = kind.empty() ? "" : FieldText(kind, "CONF_IDTPITEM");

  SqlParams pp;
  db::DataSet produtos = FDConfig.Open(
      FDConfig.PrepareSQL("SELECT DISTINCT PROD_CODI FROM PRODUTO WHERE PROD_CONF = " + pp(config)), pp);
  std::vector<std::string> codes;
  codes.reserve(produtos.rowCount());
  for (produtos.first(); !produtos.eof(); produtos.next()) codes.push_back(FieldText(produtos, "PROD_CODI"));
  produtos = {};

  SqlParams p;
  std::string sql;
  if (tipo == "P") {
    const std::string pa = DBLocal("PA_ITEN", ""), prod = DBLocal("PRODUTO", ""), dep = DBLocal("DEPOSITO", "");
    const std::string of1 = DBLocal("OF1", ""), ofi = DBLocal("OF_ITEN", ""), prz = DBLocal("TABPRZ", "");
    const std::string ped3 = DBLocal("PEDIDO3", ""), ped = DBLocal("PEDIDO", ""), pedi = DBLocal("PED_ITEN", "");
    const std::string col = DBLocal("COLECAO", "");
    const std::string prio1 = p("1"), prio7 = p("7"), tipo1 = p("1");
    sql = "SELECT PI.CODIGO, PI.COR, PI.TAM, PR.COLECAO,\n"
          "COALESCE(SUM(PI.QUANTIDADE), 0) AS QTDE_EST,\n"
          "(SELECT COALESCE(SUM(OI.QTDE), 0) FROM " + of1 + " O JOIN " + ofi + " OI ON OI.NUMERO = O.NUMERO\n"
          "  JOIN " + prz + " TP ON TP.PRAZO = O.PERIODO\n"
          "  WHERE O.CODIGO = PI.CODIGO AND OI.COR = PI.COR AND OI.TAM = PI.TAM AND OI.QTDE > 0 AND TP.ATIVO = 'S') AS QTDE_PROD,\n"
          "(SELECT COALESCE(SUM(P3.QTDE), 0) FROM " + ped3 + " P3\n"
          "  WHERE P3.CODIGO = PI.CODIGO AND P3.COR = PI.COR AND P3.TAM = PI.TAM AND P3.QTDE > 0) AS QTDE_EXP,\n"
          "(SELECT COALESCE(SUM(IT.QTDE), 0) FROM " + pedi + " IT JOIN " + ped + " PD ON PD.NUMERO = IT.NUMERO\n"
          "  LEFT JOIN " + prz + " TP ON TP.PRAZO = PD.PERIODO_PROD\n"
          "  WHERE IT.CODIGO = PI.CODIGO AND IT.COR = PI.COR AND IT.TAM = PI.TAM AND IT.QTDE > 0\n"
          "  AND (TP.ATIVO = 'S' OR TP.PRAZO IS NULL)) AS QTDE_PED,\n"
          "(SELECT COALESCE(SUM((COALESCE(IT.QTDE, 0) + COALESCE(IT.QTDE_F, 0)) * COALESCE(CL.INDICE, 1) - COALESCE(IT.QTDE_F, 0)), 0)\n"
          "  FROM " + pedi + " IT JOIN " + ped + " PD ON PD.NUMERO = IT.NUMERO\n"
          "  LEFT JOIN " + col + " CL ON CL.CODIGO = PD.COLECAO\n"
          "  WHERE IT.CODIGO = PI.CODIGO AND IT.COR = PI.COR AND IT.TAM = PI.TAM AND PD.FINANCEIRO = '1'\n"
          "  AND PD.COLECAO = PR.COLECAO AND COALESCE(IT.QTDE, 0) + COALESCE(IT.QTDE_F, 0) > 0) AS QTDE_PROJ\n"
          "FROM " + pa + " PI\nJOIN " + prod + " PR ON PR.CODIGO = PI.CODIGO\n"
          "JOIN " + dep + " DP ON DP.CODIGO = PI.DEPOSITO AND DP.PRIORIDADE IN (" + prio1 + ", " + prio7 + ")\n"
          "WHERE PI.QUANTIDADE >= 0 AND PI.TIPO = " + tipo1 + "\nAND " + sfa::InLists("PI.CODIGO", codes, p) +
          "\nGROUP BY PI.CODIGO, PI.COR, PI.TAM, PR.COLECAO\nORDER BY PI.CODIGO, PI.COR, PI.TAM";
  } else if (tipo == "M") {
    const std::string prio1 = p("1"), prio7 = p("7");
    sql = "SELECT MI.CODIGO, MI.COR, 0 AS TAM, COALESCE(SUM(MI.QTDE), 0) AS QTDE_EST, 0 AS QTDE_PROD, 0 AS QTDE_EXP,\n"
          "0 AS QTDE_PED, 0 AS QTDE_PROJ\nFROM " + DBLocal("MAT_ITEN", "") + " MI\nJOIN " + DBLocal("DEPOSITO", "") +
          " DP ON DP.CODIGO = MI.DEPOSITO AND DP.PRIORIDADE IN (" + prio1 + ", " + prio7 + ")\n"
          "WHERE MI.QTDE > 0\nAND " + sfa::InLists("MI.CODIGO", codes, p) +
          "\nGROUP BY MI.CODIGO, MI.COR\nORDER BY MI.CODIGO, MI.COR";
  } else {
    throw std::runtime_error("Tipo de item inválido na configuração: " + tipo);
  }
  db::DataSet rows = Open(PrepareSQL(sql), p);
  const std::string ven20 = BuscarParametro("VEN", 20, "");
  boost::json::array out;
  for (rows.first(); !rows.eof(); rows.next()) {
    sfa::StockFigures f{FieldNumber(rows, "QTDE_EST"), FieldNumber(rows, "QTDE_EXP"), FieldNumber(rows, "QTDE_PROD"),
                        FieldNumber(rows, "QTDE_PED"), FieldNumber(rows, "QTDE_PROJ")};
    out.push_back(boost::json::object{{"codigo", FieldText(rows, "CODIGO")},
                                      {"cor", FieldText(rows, "COR")},
                                      {"tam", sfa::ValueText(FieldValue(rows, "TAM"))},
                                      {"qtde", sfa::FreeQuantity(ven20, f)}});
  }
  return out;
}

}  // namespace navro::services
