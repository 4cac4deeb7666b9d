// GET /WidgetLista and /ExecutarWidget: the widgets a user may see, and each
// kind run on a small table of this suite (eight rows that sum to 1234.50).
#include <algorithm>

#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

void Widget(db::Connection& conn, const std::string& code, const std::string& resumido, const std::string& percent,
            const std::string& sql) {
  db::Query q("INSERT INTO RELATORIO (CODIGO, NOME, DESCRICAO, TIPO_REL, RESUMIDO, PERCENTO_WID, CODIGOSQL) "
              "VALUES (:C, :N, :D, 'M', :R, :P, :S)");
  q.bind("C", code).bind("N", "Widget " + code).bind("D", "TESTE " + code).bind("R", resumido).bind("P", percent);
  q.bind("S", sql);
  conn.execute(q);
  // Menu entry and the consult right of the user DEMO (001).
  conn.execute(db::Query("INSERT INTO ACESSO_MENU (NIVEL, NOME_FORM, DESCRICAO, RELATORIO) VALUES ('T." + code +
                         "', 'WIDGET', 'TESTE', '" + code + "')"));
  conn.execute(db::Query("INSERT INTO ACESSO (USUARIO, LOCAL, CONSULTA) VALUES ('001', 'T." + code + "', 'sim')"));
}

void Field(db::Connection& conn, const std::string& code, int order, const std::string& campo,
           const std::string& label, const std::string& tipo, const std::string& nivel) {
  db::Query q("INSERT INTO REL_PARAM (COD_REL, CAMPO, LABEL, TIPO, NIVEL_CAMPO, COD_CAMPO) VALUES (:R, :C, :L, :T, :N, :O)");
  q.bind("R", code).bind("C", campo).bind("L", label).bind("T", tipo).bind("N", nivel).bind("O", std::int64_t{order});
  conn.execute(q);
}

void Chart(db::Connection& conn, const std::string& code, const std::string& x, const std::string& cor) {
  db::Query q("INSERT INTO REL_GRAFICO (COD_REL, DESC_VIEW, TIPO, CP_VALORX, CP_VALORY, COR_VIEW) "
              "VALUES (:R, ' Vendas ', 3, :X, 'ROTULO', :C)");
  q.bind("R", code).bind("X", x).bind("C", cor);
  conn.execute(q);
}

class WidgetRoute : public ServerWithDatabase {
 public:
  static void SetUpTestSuite() {
    StartSuite("", "", [](db::Connection& conn) {
      conn.execute(db::Query("CREATE TABLE WIDGET_DADOS (ROTULO VARCHAR(10) NOT NULL, VALOR NUMERIC(12,2), "
                             "ZERO INTEGER, DATA DATE, GRUPO VARCHAR(5), PRIMARY KEY (ROTULO))"));
      const char* rows[] = {"'A', 100, 0, '2024-12-31', 'G1'", "'B', 200, 0, '2024-12-31', 'G1'",
                            "'C', 300, 0, '2024-01-15', 'G1'", "'D', 400, 0, '2024-01-15', 'G2'",
                            "'E', 100, 0, '2024-01-15', 'G2'", "'F', 100, 0, '2024-01-15', 'G3'",
                            "'G', 34.5, 0, '2024-01-15', 'G3'", "'H', 0, 0, '2024-01-15', 'G3'"};
      for (const char* row : rows)
        conn.execute(db::Query(std::string("INSERT INTO WIDGET_DADOS (ROTULO, VALOR, ZERO, DATA, GRUPO) VALUES (") +
                               row + ")"));
      Widget(conn, "T01", "S", "N", "SELECT SUM(VALOR) AS TOTAL, MAX(ROTULO) AS ULTIMO, COUNT(*) AS LINHAS FROM WIDGET_DADOS");
      Field(conn, "T01", 1, "total", "Total", "1", "");
      Field(conn, "T01", 2, "ULTIMO", "Último", "T", "");
      Widget(conn, "T02", "N", "N", "SELECT ROTULO, VALOR FROM WIDGET_DADOS ORDER BY ROTULO");
      Chart(conn, "T02", "valor", "5");
      Widget(conn, "T03", "N", "S", "SELECT ROTULO, VALOR, ZERO FROM WIDGET_DADOS ORDER BY ROTULO");
      Chart(conn, "T03", "VALOR", "2");
      Widget(conn, "T04", "N", "S", "SELECT ROTULO, ZERO FROM WIDGET_DADOS ORDER BY ROTULO");
      Chart(conn, "T04", "ZERO", "");
      Widget(conn, "T05", "N", "N", "SELECT GRUPO, ROTULO, VALOR FROM WIDGET_DADOS ORDER BY GRUPO, ROTULO");
      Field(conn, "T05", 1, "GRUPO", "Grupo", "T", "C");
      Field(conn, "T05", 2, "ROTULO", "", "T", "D");
      Field(conn, "T05", 3, "VALOR", "Valor", "1", "D");
      Widget(conn, "T06", "S", "N",
             "SELECT COUNT(*) AS QTD FROM WIDGET_DADOS WHERE DATA = :data AND GRUPO = :codrep "
             "AND ROTULO <> :usuario");
      Field(conn, "T06", 1, "QTD", "Quantidade", "T", "");
      Widget(conn, "T07", "S", "N", "");
    });
  }

 protected:
  static std::string Run(const std::string& query) {
    auto r = get("/ExecutarWidget?usuario=DEMO&" + query);
    EXPECT_EQ(r.status, 200) << query << " " << r.body;
    return r.body;
  }
};

TEST_F(WidgetRoute, ListShowsTheWidgetsTheUserMayConsult) {
  auto r = get("/WidgetLista?usuario=demo");
  ASSERT_EQ(r.status, 200) << r.body;
  auto list = Json(r).as_array();
  std::vector<std::string> seen;
  for (const auto& w : list) {
    const auto& o = w.as_object();
    seen.push_back(std::string(o.at("codigo").as_string()) + ":" + std::string(o.at("tipo").as_string()));
    if (o.at("codigo") == "T02") {
      EXPECT_EQ(o.at("nome"), "Widget T02");
      EXPECT_EQ(o.at("descricao"), "TESTE T02");
    }
  }
  std::sort(seen.begin(), seen.end());
  for (const char* expected : {"T01:V", "T02:G", "T03:G", "T05:L", "W01:V", "W02:G", "W03:L"})
    EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end()) << expected;

  // The last one is "x') OR ('1'='1", URL-encoded.
  for (const char* user : {"GESTOR", "NINGUEM", "", "x%27)%20OR%20(%271%27%3D%271"}) {
    auto none = get(std::string("/WidgetLista?usuario=") + user);
    EXPECT_EQ(none.status, 200);
    EXPECT_EQ(none.body, "[]") << user;
  }
}

TEST_F(WidgetRoute, ValuesWidgetFormatsNumericFields) {
  EXPECT_EQ(Run("codigo=T01"), R"([{"descricao":"Total","valor":"1.234,50"},{"descricao":"\u00DAltimo","valor":"H"}])");
}

TEST_F(WidgetRoute, ChartWithSchemeFiveCyclesColoursOverTheRows) {
  EXPECT_EQ(Run("codigo=T02"),
            R"([{"tipo":"3","percentual":false,"legendas":["A","B","C","D","E","F","G","H"],)"
            R"("series":[{"descricao":"Vendas","cor":["#4bc0c0","#c9cbcf","#ff6384","#36a2eb","#ff9f40","#ffcd56","#4bc0c0","#c9cbcf"],)"
            R"("valores":["100","200","300","400","100","100","34.5","0"]}]}])");
}

TEST_F(WidgetRoute, PercentChartWithFixedSchemeAndAZeroSumSeries) {
  EXPECT_EQ(Run("codigo=T03"),
            R"([{"tipo":"3","percentual":true,"legendas":["A","B","C","D","E","F","G","H"],)"
            R"("series":[{"descricao":"Vendas","cor":["#ff6384"],)"
            R"("valores":["8.1","16.2","24.3","32.4","8.1","8.1","2.79","0"]}]}])");
  // A series that sums to zero shows zeros instead of failing.
  EXPECT_EQ(Run("codigo=T04"),
            R"([{"tipo":"3","percentual":true,"legendas":["A","B","C","D","E","F","G","H"],)"
            R"("series":[{"descricao":"Vendas","cor":["#4bc0c0","#c9cbcf","#ff6384","#36a2eb","#ff9f40","#ffcd56","#4bc0c0","#c9cbcf"],)"
            R"("valores":["0","0","0","0","0","0","0","0"]}]}])");
}

TEST_F(WidgetRoute, ListWidgetGroupsConsecutiveRowsByTheFirstColumn) {
  const auto group = [](const char* grupo, std::vector<std::pair<const char*, const char*>> details) {
    std::string g = std::string(R"({"cabecalho":[{"descricao":"Grupo","valor":")") + grupo + R"("}],"detalhes":[)";
    for (std::size_t i = 0; i < details.size(); ++i)
      g += std::string(i ? "," : "") + R"([{"descricao":"ROTULO","valor":")" + details[i].first +
           R"("},{"descricao":"Valor","valor":")" + details[i].second + R"("}])";
    return g + "]}";
  };
  EXPECT_EQ(Run("codigo=T05"), "[" + group("G1", {{"A", "100,00"}, {"B", "200,00"}, {"C", "300,00"}}) + "," +
                                   group("G2", {{"D", "400,00"}, {"E", "100,00"}}) + "," +
                                   group("G3", {{"F", "100,00"}, {"G", "34,50"}, {"H", "0,00"}}) + "]");
}

TEST_F(WidgetRoute, ParametersTakeTheRequestValues) {
  // "data" arrives as dd/mm/yyyy; "codrep" and "usuario" are bound as given.
  EXPECT_EQ(Run("codigo=T06&data=31/12/2024&codrep=G1"), R"([{"descricao":"Quantidade","valor":"2"}])");
  EXPECT_EQ(Run("codigo=T06&data=15/01/2024&codrep=G3"), R"([{"descricao":"Quantidade","valor":"3"}])");
  EXPECT_EQ(Run("codigo=T06&data=15/01/2024&codrep=G1'%20OR%20'1'='1"), R"([{"descricao":"Quantidade","valor":"0"}])");
}

TEST_F(WidgetRoute, UnconfiguredWidgetsAnswerTheirErrors) {
  auto none = get("/ExecutarWidget?usuario=DEMO&codigo=NAOEXISTE");
  EXPECT_EQ(none.status, 400);
  EXPECT_EQ(ErrorOf(none), "Campos não configurados para o widget.");
  auto noSql = get("/ExecutarWidget?usuario=DEMO&codigo=T07");
  EXPECT_EQ(noSql.status, 400);
  EXPECT_EQ(ErrorOf(noSql), "Consulta não configurada para o widget.");
}

}  // namespace
}  // namespace navro::test
