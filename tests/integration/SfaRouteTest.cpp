// The sales-force routes (login, names, data load, acknowledgements, stock
// figures and mobile reports) on the real server with the configurator database.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include <boost/json.hpp>

#include "Platform/Db/Connection.h"
#include "RouteTestHelpers.h"
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

// Number of products put into configuration 3. The fixtures place B0001 in the first IN list and
// B1500 in the second, so the stock and load tests need every code from 1 to this value.
constexpr int kBulkProducts = 1500;

// Builds "B" plus the index padded to four digits, e.g. 7 gives "B0007" and 1500 gives "B1500".
// The 8-byte buffer holds these five characters and the terminator for any index up to 9999.
std::string BulkCode(int i) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "B%04d", i);
  return buf;
}

// The suite's ERP rows go in through the prepare callback before the server starts. Configuration
// 3 goes into the configurator database after StartSuite returns, so every test sees both.
class SfaRoutes : public ServerWithConfigurador {
 public:
  static void SetUpTestSuite() {
    // Gives B0001 size M a figure in each stock source: 10 in PA_ITEN_001, 2 in PEDIDO3_001, 5 in
    // OF_ITEN_001 and 4 in PED_ITEN_001. The letter cases of the stock test combine these, e.g.
    // "E" alone expects the 10 and "O" alone the 5.
    StartSuite("", "", [](db::Connection& conn) {
      // Stock of B0001 (first IN list) and B1500 (second IN list) in deposit 001 (priority 1).
      conn.execute(db::Query("INSERT INTO PRODUTO_001 (CODIGO, DESCRICAO, COLECAO) VALUES ('B0001', 'BULK 1', '01')"));
      // B1500 needs its own product and stock row so the stock answer has a second row, coming
      // from the second IN list.
      conn.execute(db::Query("INSERT INTO PRODUTO_001 (CODIGO, DESCRICAO, COLECAO) VALUES ('B1500', 'BULK 1500', '01')"));
      conn.execute(db::Query("INSERT INTO PA_ITEN_001 (CODIGO, COR, TAM, TIPO, DEPOSITO, LOTE, QUANTIDADE) VALUES ('B0001', '01', 'M', '1', '001', '000000', 10)"));
      conn.execute(db::Query("INSERT INTO PA_ITEN_001 (CODIGO, COR, TAM, TIPO, DEPOSITO, LOTE, QUANTIDADE) VALUES ('B1500', '01', 'G', '1', '001', '000000', 7)"));
      conn.execute(db::Query("INSERT INTO PEDIDO3_001 (NUMERO, CODIGO, COR, TAM, QTDE) VALUES ('SFA1', 'B0001', '01', 'M', 2)"));
      // The active term SF1 is the period the OF1_001 and PEDIDO_001 rows below point at.
      conn.execute(db::Query("INSERT INTO TABPRZ_001 (PRAZO, DESCRICAO, ATIVO) VALUES ('SF1', 'ATIVO', 'S')"));
      conn.execute(db::Query("INSERT INTO OF1_001 (NUMERO, CODIGO, PERIODO) VALUES ('SFA1', 'B0001', 'SF1')"));
      conn.execute(db::Query("INSERT INTO OF_ITEN_001 (NUMERO, COR, TAM, QTDE) VALUES ('SFA1', '01', 'M', 5)"));
      conn.execute(db::Query("INSERT INTO PEDIDO_001 (NUMERO, FINANCEIRO, COLECAO, PERIODO_PROD) VALUES ('SFA1', '0', '01', 'SF1')"));
      conn.execute(db::Query("INSERT INTO PED_ITEN_001 (NUMERO, CODIGO, COR, TAM, QTDE) VALUES ('SFA1', 'B0001', '01', 'M', 4)"));
      // The parameter row whose VALOR holds the stock letters. It starts as 'S', and the stock
      // test rewrites it before each request.
      conn.execute(db::Query("INSERT INTO EMP_PARAM (TIPO, CODIGO, EMPRESA, VALOR) VALUES ('VEN', 20, '001', 'S')"));
    }, /*withConfigurador=*/true);
    // A configuration of many products: load completeness and two IN lists.
    auto cfg = config();
    // All 1501 configurator inserts run in one transaction and are committed once.
    cfg->startTransaction();
    // Configuration 3 uses item type 'P' and the "_001" company pattern, the same pattern
    // DadosEmpresa reports for configuration 1.
    cfg->execute(db::Query("INSERT INTO CONFIG (CONF_CODIGO, CONF_DESCRICAO, CONF_IDTPITEM, CONF_EMPPAT) VALUES (3, 'BULK', 'P', '_001')"));
    // Inserts B0001 through B1500, each with a distinct description, e.g. i = 42 gives ("B0042",
    // "PRODUTO 42").
    for (int i = 1; i <= kBulkProducts; ++i)
      cfg->execute(db::Query("INSERT INTO PRODUTO (PROD_CONF, PROD_CODI, PROD_DESC) VALUES (3, :C, :D)")
                       .bind("C", BulkCode(i))
                       .bind("D", "PRODUTO " + std::to_string(i)));
    // Without this commit the server's own connection would not see configuration 3 or its
    // products.
    cfg->commit();
  }

 protected:
  // The "resultado" of an answer as JSON text: 0 or "TRUE".
  static std::string Resultado(const HttpResponse& r) { return boost::json::serialize(Json(r).at(0).at("resultado")); }
};


// Each case expects its own resultado code: 0 for success, 1 for an unknown user, 2 for a wrong
// password, and 3 and 4 for the other two outcomes. Case matters on neither side.
TEST_F(SfaRoutes, LoginAnswersOneCodePerCase) {
  struct Case {
    const char* query;
    const char* resultado;
  } cases[] = {
      {"usuario=SUL&senha=Sul123&codrep=000001", "0"},
      {"usuario=sul&senha=SUL123&codrep=000001", "0"},  // both sides upper-cased
      {"usuario=SUL&senha=errada&codrep=000001", "2"},
      {"usuario=NINGUEM&senha=x&codrep=000001", "1"},
      {"usuario=SUL&senha=Sul123&codrep=000002", "3"},
      {"usuario=JOSE&senha=Jose123&codrep=000002", "4"},
  };
  // The query string is streamed into each failure, so the failing case is named.
  for (const auto& c : cases) {
    auto r = get(std::string("/UpdateLogin?") + c.query);
    EXPECT_EQ(r.status, 200) << c.query;
    EXPECT_EQ(Resultado(r), c.resultado) << c.query;
  }
  // A stored password with trailing blanks still matches.
  config()->execute(db::Query("UPDATE REPRESEN SET DSSENHA = 'Sul123   ' WHERE CODREP = '000001'"));
  // This call runs after the stored password was padded with blanks, so it only passes if trailing
  // blanks are ignored when comparing.
  EXPECT_EQ(Resultado(get("/UpdateLogin?usuario=SUL&senha=Sul123&codrep=000001")), "0");
  // Restores the plain password so later tests log in with the demo values.
  config()->execute(db::Query("UPDATE REPRESEN SET DSSENHA = 'Sul123' WHERE CODREP = '000001'"));
  // Passwords never reach the log.
  EXPECT_EQ(server().logText().find("Sul123"), std::string::npos);
}

// A blank user answers 1 like an unknown one, and a blank password answers 2 like a wrong one.
TEST_F(SfaRoutes, ErpUserValidation) {
  EXPECT_EQ(Resultado(get("/UpdateValidaUsuario?usuario=&password=x")), "1");
  EXPECT_EQ(Resultado(get("/UpdateValidaUsuario?usuario=DEMO&password=")), "2");
  EXPECT_EQ(Resultado(get("/UpdateValidaUsuario?usuario=NINGUEM&password=x")), "1");
  EXPECT_EQ(Resultado(get("/UpdateValidaUsuario?usuario=DEMO&password=errada")), "2");
}

// An unknown representative gives different shapes: one row with a null name here, but an empty
// array from AtualizaEmailFone.
TEST_F(SfaRoutes, NamesContactsDateAndCompany) {
  EXPECT_EQ(boost::json::serialize(Json(get("/UpdateNomeRepresentante?codrep=000001"))),
            R"([{"nome":"REPRESENTACOES SUL LTDA"}])");
  EXPECT_EQ(boost::json::serialize(Json(get("/UpdateNomeRepresentante?codrep=999999"))), R"([{"nome":null}])");
  EXPECT_EQ(boost::json::serialize(Json(get("/AtualizaEmailFone?codrep=000001"))),
            R"([{"email":"sul@example.com","fone":"(47) 3333-0001"}])");
  EXPECT_EQ(boost::json::serialize(Json(get("/AtualizaEmailFone?codrep=999999"))), "[]");

  // Only the shape is checked because the values are the server's clock. The date has 10
  // characters with '/' at index 2, and the time has 8 with ':' at index 2.
  const std::string date(Json(get("/UpdateDataServidor?tipo=D")).at(0).at("data").as_string());
  const std::string time(Json(get("/UpdateDataServidor?tipo=H")).at(0).at("data").as_string());
  EXPECT_EQ(date.size(), 10u);
  EXPECT_EQ(date[2], '/');
  EXPECT_EQ(time.size(), 8u);
  EXPECT_EQ(time[2], ':');

  // Company data is looked up through the configuration's company. An unknown configuration gives
  // 500, not an empty answer.
  auto empresa = Json(get("/DadosEmpresa?config=1"));
  EXPECT_EQ(empresa.at(0).at("emp_pat"), "_001");
  EXPECT_EQ(empresa.at(0).at("emp_telefone"), "(47) 3333-0000");
  EXPECT_TRUE(empresa.at(0).as_object().contains("emp_logo"));
  EXPECT_EQ(get("/DadosEmpresa?config=99").status, 500);
}

// "carga" describes the requested configuration even though it has no release date, while
// "configuracao" is the newest released one.
TEST_F(SfaRoutes, AvailableConfiguration) {
  auto v = Json(get("/GetCfgDisponivel?codrep=000001&config=2"));
  const auto& o = v.at(0).as_object();
  EXPECT_EQ(o.at("carga").at("conf_descricao"), "COLECAO INVERNO (EM PREPARO)");
  EXPECT_TRUE(o.at("carga").at("conf_dtliberacao").is_null());
  // Configuration 2 is not released: the newest released one is 1.
  EXPECT_EQ(o.at("configuracao").at("conf_codigo"), 1);
  EXPECT_EQ(o.at("configuracao").at("conf_vlrminimo"), 500);
  EXPECT_EQ(o.at("configuracao").at("conf_dtvalidade"), "31/12/2099");
  EXPECT_EQ(o.at("configuracao").at("conf_ultimo_ped_m"), "M0002");
  // A non-numeric config and an unknown representative still answer one object, with no members.
  auto none = Json(get("/GetCfgDisponivel?codrep=999999&config=abc"));
  EXPECT_TRUE(none.at(0).as_object().empty());
}

// Keys are compared as an ordered list, so the section order of the answer object matters, not
// just its contents.
TEST_F(SfaRoutes, DataLoadAnswersEveryStep) {
  auto full = Json(get("/CarregaDados?codrep=000001&config=1"));
  const auto& o = full.at(0).as_object();
  std::vector<std::string> keys;
  for (const auto& kv : o) keys.emplace_back(kv.key());
  EXPECT_EQ(keys, (Strings{"PRODUTO", "PRODUTO_ORDEM", "COLECAO", "CONDICAO", "COTAS", "TABPRECO", "TABPRE_PRODUTO",
                           "CLIENTE", "CONTATO_CLI", "PA_ITEN", "CONFIG_IMAGEM", "TABPRZ"}));
  EXPECT_EQ(o.at("PRODUTO").as_array().size(), 2u);
  EXPECT_EQ(o.at("COTAS").as_array().size(), 2u);
  // Without recarga only customers "N" and "R", all sent as "S".
  auto clientes = Json(get("/CarregaDados?codrep=000001&config=1&somente_cliente=TRUE"));
  // somente_cliente limits the answer to the two customer sections.
  const auto& co = clientes.at(0).as_object();
  EXPECT_EQ(co.size(), 2u);
  std::vector<std::string> codes;
  for (const auto& c : co.at("CLIENTE").as_array()) {
    codes.emplace_back(c.at("cli_codi").as_string());
    EXPECT_EQ(c.at("cli_idenviado"), "S");
  }
  // Sorted because the order of the customers is not fixed.
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (Strings{"00002", "00003"}));
  EXPECT_EQ(co.at("CONTATO_CLI").as_array().size(), 1u);  // only of customers "N"
  // The lowercase "true" is accepted too. recarga_cliente adds the third customer and the second
  // contact on top of the "N" and "R" ones.
  auto recarga = Json(get("/CarregaDados?codrep=000001&config=1&somente_cliente=true&recarga_cliente=true"));
  EXPECT_EQ(recarga.at(0).at("CLIENTE").as_array().size(), 3u);
  EXPECT_EQ(recarga.at(0).at("CONTATO_CLI").as_array().size(), 2u);

  auto bulk = Json(get("/CarregaDados?codrep=000001&config=3"));
  const auto& produtos = bulk.at(0).at("PRODUTO").as_array();
  // ASSERT stops here if the count is wrong, before the 1500-element loop adds noise.
  ASSERT_EQ(produtos.size(), static_cast<std::size_t>(kBulkProducts));
  std::set<std::string> seen;
  for (const auto& p : produtos) seen.insert(std::string(p.at("prod_codi").as_string()));
  // The set catches duplicates that an overlap between the two IN lists would produce, and the
  // check below shows the second list was read.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kBulkProducts));
  EXPECT_TRUE(seen.count(BulkCode(kBulkProducts)));
}

// The acknowledgement marks customer 00003 as sent and stamps the configuration's sync time in the
// configurator database.
TEST_F(SfaRoutes, AcknowledgementsOfALoad) {
  EXPECT_EQ(Resultado(get("/UpdateAtualizaConfigRepres?codrep=000001&config=2")), "\"TRUE\"");
  EXPECT_EQ(ConfigScalar("SELECT CLI_IDENVIADO FROM CLIENTE WHERE CLI_CODI = '00003'"), "S");
  EXPECT_NE(ConfigScalar("SELECT DTSINCRONIZACAO FROM CONFIG_REPRES WHERE CONF_CODIGO = 2 AND CODREP = '000001'"), "");
  // Puts 00003 back to 'R' so the data-load test still finds it among the unsent customers.
  config()->execute(db::Query("UPDATE CLIENTE SET CLI_IDENVIADO = 'R' WHERE CLI_CODI = '00003'"));

  // The version post answers an empty array and stores the version on the representative.
  EXPECT_EQ(get("/PostVersaoRepresen?codrep=000002&versao=9.9.9").body, "[]");
  EXPECT_EQ(ConfigScalar("SELECT VERSAO_REP FROM REPRESEN WHERE CODREP = '000002'"), "9.9.9");

  // Stores the app's code for customer 00004 and marks it sent. The next lines restore it.
  EXPECT_EQ(Resultado(post("/UpdateRetornaCodCliRep", R"([{"CodCliEmp":"00004","CodCli":"A0004"}])")), "\"TRUE\"");
  EXPECT_EQ(ConfigRows("SELECT CLI_IDENVIADO, CLI_CODCLIREP FROM CLIENTE WHERE CLI_CODI = '00004'"), "S|A0004\n");
  config()->execute(db::Query("UPDATE CLIENTE SET CLI_IDENVIADO = 'N', CLI_CODCLIREP = NULL WHERE CLI_CODI = '00004'"));
  // An element that is not an object makes the whole call answer FALSE.
  EXPECT_EQ(Resultado(post("/UpdateRetornaCodCliRep", R"([1])")), "\"FALSE\"");

  // Each bad body gives 400 with its own message: an empty list, a blank config, and a codrep of
  // only a space, which counts as blank.
  struct Case {
    const char* body;
    const char* error;
  } cases[] = {{"[]", "Parâmetros inválidos."},
               {R"([{"config":"","codrep":"000001"}])", "Parâmetro inválido: config."},
               {R"([{"config":"1","codrep":" "}])", "Parâmetro inválido: codrep."}};
  for (const auto& c : cases) {
    auto r = post("/DataHoraCargaSFA", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(r), c.error) << c.body;
  }
  // A valid body answers an empty array, and the sync time lands in the ERP database, which is why
  // Scalar is used here and not ConfigScalar.
  EXPECT_EQ(post("/DataHoraCargaSFA", R"([{"config":"1","codrep":"000001"}])").body, "[]");
  EXPECT_NE(Scalar("SELECT DTSINCRONIZACAO FROM CONFIG_REPRES WHERE CONF_CODIGO = 1 AND CODREP = '000001'"), "");
}

// Each case rewrites the letters through the test's own connection before asking, so the answer
// must reflect the parameter read on that request. The cases run in order, and the last one leaves
// "X" stored.
TEST_F(SfaRoutes, StockFiguresFollowTheLettersOfTheParameter) {
  struct Case {
    const char* letters;
    double b0001;
  } cases[] = {{"E", 10}, {"EXOP", 13}, {"S", 13}, {"EX", 12}, {"EJ", 10}, {"O", 5}, {"P", 0}, {"X", 2}};
  for (const auto& c : cases) {
    connect()->execute(db::Query("UPDATE EMP_PARAM SET VALOR = :V WHERE TIPO = 'VEN' AND CODIGO = 20").bind("V", std::string(c.letters)));
    auto r = get("/ProdutoEstoqueSFA?config=3");
    ASSERT_EQ(r.status, 200) << r.body;
    const auto answer = Json(r);
    const auto& rows = answer.as_array();
    // B0001 comes first and B1500 second in each answer.
    ASSERT_EQ(rows.size(), 2u) << r.body;  // B1500 comes from the second IN list
    EXPECT_EQ(rows[0].at("codigo"), "B0001");
    EXPECT_EQ(rows[0].at("tam"), "M");
    EXPECT_DOUBLE_EQ(rows[0].at("qtde").to_number<double>(), c.b0001) << c.letters;
    EXPECT_EQ(rows[1].at("codigo"), "B1500");
  }
  // An unknown configuration gives 400. rfind with position 0 tests that the message starts with
  // the prefix.
  auto bad = get("/ProdutoEstoqueSFA?config=99");
  EXPECT_EQ(bad.status, 400);
  EXPECT_EQ(ErrorOf(bad).rfind("Erro ao processar a busca de estoques: ", 0), 0u);
}

// The menu for user "vendedor" lists two reports in order: M01 of type "V" and M02 of type "G".
TEST_F(SfaRoutes, MobileReports) {
  auto menu = Json(get("/montaTela?usuario=vendedor"));
  const auto& reports = menu.at(0).at("Relatorios").as_array();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].at("codigo"), "M01");
  EXPECT_EQ(reports[0].at("tipo"), "V");
  EXPECT_EQ(reports[0].at("menu"), "VENDAS DO REPRESENTANTE");
  EXPECT_EQ(reports[0].at("pagina"), "1");
  EXPECT_EQ(reports[0].at("codrep"), "000001");
  EXPECT_EQ(reports[1].at("tipo"), "G");
  EXPECT_EQ(reports[1].at("pagina"), "2");
  EXPECT_TRUE(Json(get("/montaTela?usuario=NINGUEM")).at(0).at("Relatorios").as_array().empty());

  // "V": two objects per row, the numeric column with two decimals.
  boost::json::array body{boost::json::object{{"sql", reports[0].at("sql")}}};
  // The report's own SQL, taken from the menu answer, is sent back as the body.
  auto v = post("/UpdateCarregaDados?codigo=M01&codrep=000001", boost::json::serialize(body));
  ASSERT_EQ(v.status, 200) << v.body;
  const auto answer = Json(v);
  const auto& values = answer.as_array();
  // The described columns come in the order the database lists the report's
  // descriptions, which is not the same on every engine.
  std::map<std::string, std::string> shown;
  // Keyed by description so the check does not depend on the order the engine returns columns.
  for (const auto& value : values)
    shown[std::string(value.at("descricao").as_string())] = std::string(value.at("valor").as_string());
  EXPECT_EQ(values.size(), 2u);
  EXPECT_EQ(shown, (std::map<std::string, std::string>{{"Pedidos", "2,00"}, {"Representante", "000001"}}));

  // "G": the chart's data and axes.
  boost::json::array chart{boost::json::object{{"sql", reports[1].at("sql")}}};
  // The parameter is sent as uppercase CODREP here, so the name is matched without regard to case.
  auto g = Json(post("/UpdateCarregaDados?codigo=M02&CODREP=000001", boost::json::serialize(chart)));
  EXPECT_EQ(g.at(0).at("grafico"), "PEDIDOS POR CLIENTE");
  EXPECT_EQ(g.at(0).at("tipo_grafico"), 1);
  EXPECT_EQ(g.at(0).at("infoCampos").at(0).at("eixo"), "X");
  EXPECT_EQ(g.at(0).at("infoCampos").at(1).at("eixo"), "Y");

  // "L": one group per customer.
  auto l = Json(post("/UpdateCarregaDados?codigo=M03&codrep=000001",
                     R"([{"sql":"SELECT CODCLI AS CLIENTE, NUMERO FROM PEDIDO_001 WHERE CODREP = :CODREP ORDER BY CODCLI, NUMERO"}])"));
  // A type "L" report groups its rows by the first column, giving each group a header and details.
  const auto& groups = l.at(0).at("LISTA").as_array();
  ASSERT_FALSE(groups.empty());
  EXPECT_TRUE(groups[0].at("CABECALHO").at(0).as_object().contains("Cliente"));
  EXPECT_FALSE(groups[0].at("DETALHES").as_array().empty());

  // A date parameter is bound as a date, other text as text.
  auto dated = post("/UpdateCarregaDados?codigo=X&data=2024-03-05",
                    R"([{"sql":"SELECT COUNT(*) AS N FROM PEDIDO_001 WHERE DT_EMISSAO >= :DATA"}])");
  // Only the status is checked. A text date bound as text could fail on some engines.
  EXPECT_EQ(dated.status, 200) << dated.body;
  // SQL that cannot run gives 500 with the fixed message about unconfigured fields, not the
  // database error.
  auto failing = post("/UpdateCarregaDados?codigo=M01", R"([{"sql":"SELECT NADA FROM TABELA_QUE_NAO_EXISTE"}])");
  EXPECT_EQ(failing.status, 500);
  EXPECT_EQ(Json(failing),
            boost::json::parse(R"([{"method-error-500":"Campos não configurados no relatório. Impossível continuar."}])"));
}

}  // namespace
}  // namespace navro::test
