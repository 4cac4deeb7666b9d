// Storage places through all their routes on the real server: places and
// what they hold, the place list, the places of an order's reservations, the
// scans of every kind of goods, the release of shipped boxes by invoice.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <thread>

#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

// The audit row of a scan that fails at its end: the place "FALHA-01" (and
// anything else whose audit text names FALHA) cannot be audited.
constexpr const char* kNoAuditCheck = "ALTER TABLE LOG ADD CONSTRAINT CHK_LOG_SEM_FALHA CHECK (DESCRICAO NOT LIKE '%FALHA%')";

// The fixture adds boxes, material lots and two places whose audit always fails to the demo data.
// It also provides helpers for scans, for bodiless POSTs and for reading the log and place
// quantities.
class LocalRoutes : public ServerWithDatabase {
 public:
  // The audit CHECK constraint is added last, after every seeded row, and it stays in force for
  // all tests of this suite.
  static void SetUpTestSuite() {
    StartSuite("", "", [](db::Connection& conn) {
      // The SQL statements run in order on the suite's setup connection; each is wrapped in a
      // db::Query.
      for (const char* sql : {
               // Boxes: 00090/000001 lies at DOCA-01 (two rows), 00090/000002 nowhere;
               // invoice 123456 ships 00091/000001 (invoiced) and 00091/000002 (not yet).
               "INSERT INTO PEDIDO3_001 (NUMERO, CAIXA, CODIGO, COR, TAM, QTDE, QTDE_F, NOTAFISCAL, LOCAL) VALUES "
               "('00090', '000001', '000001', '000001', 'P', 2, 0, '', 'DOCA-01')",
               "INSERT INTO PEDIDO3_001 (NUMERO, CAIXA, CODIGO, COR, TAM, QTDE, QTDE_F, NOTAFISCAL, LOCAL) VALUES "
               "('00090', '000001', '000001', '000001', 'M', 1, 0, '', 'DOCA-01')",
               "INSERT INTO PEDIDO3_001 (NUMERO, CAIXA, CODIGO, COR, TAM, QTDE, QTDE_F, NOTAFISCAL, LOCAL) VALUES "
               "('00090', '000002', '000001', '000001', 'G', 1, 0, '', '')",
               "INSERT INTO PEDIDO3_001 (NUMERO, CAIXA, CODIGO, COR, TAM, QTDE, QTDE_F, NOTAFISCAL, LOCAL) VALUES "
               "('00091', '000001', '000001', '000002', 'P', 3, 3, '123456', 'DOCA-02')",
               "INSERT INTO PEDIDO3_001 (NUMERO, CAIXA, CODIGO, COR, TAM, QTDE, QTDE_F, NOTAFISCAL, LOCAL) VALUES "
               "('00091', '000002', '000001', '000002', 'M', 3, 0, '123456', 'DOCA-02')",
               "INSERT INTO PEDIDO3_001 (NUMERO, CAIXA, CODIGO, COR, TAM, QTDE, QTDE_F, NOTAFISCAL, LOCAL) VALUES "
               "('00092', '000001', '000001', '000002', 'G', 1, 0, '', '')",
               // Material lot LOTE0001 of two materials lies at A-01-01; LOTE0002 nowhere.
               "INSERT INTO MAT_ITEN_001 (CODIGO, COR, DEPOSITO, LOTE, LOCAL) VALUES "
               "('MT0002', '000003', '001', 'LOTE0001', 'A-01-01')",
               "INSERT INTO MAT_ITEN_001 (CODIGO, COR, DEPOSITO, LOTE, LOCAL) VALUES "
               "('MT0001', '000001', '001', 'LOTE0001', 'A-01-01')",
               "INSERT INTO MAT_ITEN_001 (CODIGO, COR, DEPOSITO, LOTE, LOCAL) VALUES "
               "('MT0001', '000002', '001', 'LOTE0002', '')",
               "INSERT INTO LOCAL_001 (CODIGO, DESCRICAO, TIPO) VALUES ('FALHA-01', 'DOCA SEM AUDITORIA', 'EXP')",
               "INSERT INTO LOCAL_001 (CODIGO, DESCRICAO, TIPO) VALUES ('FALHA-02', 'ESTOQUE SEM AUDITORIA', 'EST')",
               kNoAuditCheck,
           })
        conn.execute(db::Query(sql));
    });
  }

 protected:
  // Builds the one-element array the movement routes expect. "qtde" is sent as a JSON string and
  // is left out when empty, as box, package and lot scans need no quantity.
  static HttpResponse Scan(const std::string& target, const std::string& barra, const std::string& qtde = "") {
    bj::object leitura{{"barra", barra}};
    if (!qtde.empty()) leitura["qtde"] = qtde;
    return post(target, bj::serialize(bj::array{leitura}));
  }
  // A POST whose body may be empty: a client sends no JSON then.
  static HttpResponse PostMaybeEmpty(const std::string& target, const std::string& body) {
    // An empty body goes through the lower-level Post with a text/plain type and the demo token
    // header set by hand. Any other body uses the fixture's usual post.
    return body.empty() ? Post(port(), target, body, "text/plain", {{"token", kDemoToken}}) : post(target, body);
  }
  // Returned as text so that before and after snapshots compare as strings.
  static std::string LogCount() { return Scalar("SELECT COUNT(*) FROM LOG"); }
  // The quantity of a place row in tenths ("15" for 1.5), "" when there is no row.
  static std::string Quantity(const std::string& local, const std::string& codigo, const std::string& cor,
                              const std::string& tam) {
    // Only rows with TIPO '1' and LOTE '000000' are read, the kind of row product scans create.
    // Multiplying by 10 before the integer cast keeps one decimal, so 2.5 reads as "25".
    return Scalar("SELECT CAST(QUANTIDADE * 10 AS INTEGER) FROM PA_LOCAL_001 WHERE LOCAL = '" + local + "' AND CODIGO = '" +
                  codigo + "' AND COR = '" + cor + "' AND TAM = '" + tam + "' AND TIPO = '1' AND LOTE = '000000'");
  }
};

TEST_F(LocalRoutes, PlaceWithWhatItHoldsByItsType) {
  // Each place type lists a different kind of content: boxes at EXP, packages at PCP, material
  // lots at EST and dyeing lots at TNG. A place holding nothing lists an empty "itens".
  struct Case {
    const char* target;
    const char* answer;
  } cases[] = {
      {"/Local/DOCA-01",
       R"([{"codigo":"DOCA-01","descricao":"DOCA DE EXPEDICAO 1","tipo":"EXP","itens":[{"numero":"00090","pacote":"000001"}]}])"},
      {"/BuscarLocal?codigo=PCP-01",
       R"([{"codigo":"PCP-01","descricao":"ESTANTE DA COSTURA","tipo":"PCP","itens":[{"numero":"000010","pacote":"0001"}]}])"},
      {"/Local/A-01-01",
       R"([{"codigo":"A-01-01","descricao":"PRATELEIRA A NIVEL 1 VAO 1","tipo":"EST","itens":[{"numero":"MT0001","pacote":"LOTE0001"},{"numero":"MT0002","pacote":"LOTE0001"}]}])"},
      {"/Local/TNG-01",
       R"([{"codigo":"TNG-01","descricao":"CAVALETE DA TINTURARIA","tipo":"TNG","itens":[{"numero":"000100","pacote":"01"}]}])"},
      {"/Local/C-01-01", R"([{"codigo":"C-01-01","descricao":"PRATELEIRA C NIVEL 1 VAO 1","tipo":"EST","itens":[]}])"},
  };
  // The serialized JSON is compared whole, so key order and the order of "itens" are both part of
  // the answer.
  for (const auto& c : cases) {
    auto r = get(c.target);
    EXPECT_EQ(r.status, 200) << c.target;
    EXPECT_EQ(bj::serialize(Json(r)), c.answer) << c.target;
  }
  // FALHA-01 exists only in the default company, so asking for company 002 finds nothing. A quoted
  // OR clause passed as the code is matched as plain text and finds no place.
  ExpectListCases(
      {
          {"/Local/NADA", "", {}, "Não foi possível buscar Local: Nenhum registro encontrado."},
          {"/Local/FALHA-01?empresa=002", "", {}, "Não foi possível buscar Local: Nenhum registro encontrado."},
          {"/BuscarLocal", "", {}, "Não foi possível buscar Local: Parâmetro de consulta inválido: codigo."},
          {"/BuscarLocal?codigo=%27%20OR%201=1--", "", {}, "Não foi possível buscar Local: Nenhum registro encontrado."},
      },
      get);
}

TEST_F(LocalRoutes, ListsPlacesByTypeAndByWhetherTheyHoldSomething) {
  // All ten places in code order: the demo's places plus the two FALHA places seeded by the suite.
  const Strings all{"A-01-01", "A-01-02", "B-02-01", "C-01-01", "DOCA-01", "DOCA-02", "FALHA-01", "FALHA-02",
                    "PCP-01",  "TNG-01"};
  // The tipo list ignores case and empty entries, "liberado=N" keeps places holding something, and
  // "liberado=S" keeps free places. The paging case takes page 2 of 4 places, which is the fifth
  // to eighth entries of the full list, DOCA-01 to FALHA-02.
  ExpectListCases(
      {
          {"/Local", "codigo", all, ""},
          {"/LocalLista?tipo=exp;;PCP", "codigo", {"DOCA-01", "DOCA-02", "FALHA-01", "PCP-01"}, ""},
          {"/Local?liberado=N", "codigo", {"DOCA-01", "DOCA-02", "PCP-01", "TNG-01"}, ""},
          // Material lots do not count: A-01-01 holds two and is free for boxes, packages and dyeing lots.
          {"/Local?liberado=S&tipo=EST;EXP",
           "codigo",
           {"A-01-01", "A-01-02", "B-02-01", "C-01-01", "FALHA-01", "FALHA-02"}, ""},
          {"/Local?tipo=TNG&liberado=S", "codigo", {}, ""},
          {"/Local?tipo=XYZ", "codigo", {}, ""},
          {"/Local?pagina=2&offset=4", "codigo", {"DOCA-01", "DOCA-02", "FALHA-01", "FALHA-02"}, ""},
      },
      get);
  // An unknown type still answers with an empty array body, not an error.
  EXPECT_EQ(get("/Local?tipo=XYZ").body, "[]");
}

TEST_F(LocalRoutes, PlacesOfTheReservedItemsOfAnOrder) {
  // An arbitrary "tipo" value does not stop the lookup from answering.
  auto r = get("/Local/Documento/00001?tipo=qualquer");
  ASSERT_EQ(r.status, 200) << r.body;
  // M is reserved but lies nowhere (first); P lies in three places, the
  // first holding some is A-01-02 (A-01-01 holds none). Item 000003 has no reservation.
  EXPECT_EQ(bj::serialize(Json(r)),
            R"([{"codigo":"000001","desc_produto":"CAMISETA BASICA GOLA CARECA","cor":"000001","desc_cor":"BRANCO","tam":"M","qtde":2,"local":"","desc_local":""},)"
            R"({"codigo":"000001","desc_produto":"CAMISETA BASICA GOLA CARECA","cor":"000001","desc_cor":"BRANCO","tam":"P","qtde":4,"local":"A-01-02","desc_local":"PRATELEIRA A NIVEL 1 VAO 2"}])");
  // An order whose items have no reservation and an unknown order are refused the same way.
  ExpectListCases({{"/Local/Documento/00002", "", {}, "Não foi possível buscar os itens: Nenhum registro encontrado."},
                   {"/Local/Documento/99999", "", {}, "Não foi possível buscar os itens: Nenhum registro encontrado."}},
                  get);
}

TEST_F(LocalRoutes, ABoxScannedElsewhereLeavesItsPlaceAndTheNextScanPutsItThere) {
  // The box lies at DOCA-01, so scanning it at DOCA-02 only removes its place, on both of its
  // rows, and answers with an empty "local".
  auto out = Scan("/Local/Movimentar/DOCA-02", "00090*000001");
  ASSERT_EQ(out.status, 200) << out.body;
  EXPECT_EQ(out.body, R"([{"resultado":"sucesso","numero":"00090","pacote":"000001","local":""}])");
  EXPECT_EQ(Rows("SELECT LOCAL FROM PEDIDO3_001 WHERE NUMERO = '00090' AND CAIXA = '000001'"), "\n\n");
  EXPECT_EQ(Scalar("SELECT TELA FROM LOG WHERE DESCRICAO = 'REMOCAO LOCAL DOCA-02 EXPEDICAO PEDIDO 00090 CAIXA 000001'"),
            "MANUTENCAO DE LOCAL");

  // A second scan of the now placeless box, through the alternate route that takes place and type
  // from the query, puts it at DOCA-02.
  auto in = Scan("/MovimentarLocal?codigo=DOCA-02&tipo=EXP", "00090*000001");
  ASSERT_EQ(in.status, 200) << in.body;
  EXPECT_EQ(in.body, R"([{"resultado":"sucesso","numero":"00090","pacote":"000001","local":"DOCA-02"}])");
  EXPECT_EQ(Rows("SELECT LOCAL FROM PEDIDO3_001 WHERE NUMERO = '00090' AND CAIXA = '000001'"), "DOCA-02\nDOCA-02\n");
  // The audit row records the user API, the order number as CHAVE and the operation "Alteração".
  EXPECT_EQ(Rows("SELECT USUARIO, CHAVE, OPERACAO FROM LOG WHERE DESCRICAO = "
                 "'ALTERACAO LOCAL DOCA-02 EXPEDICAO PEDIDO 00090 CAIXA 000001'"),
            "API|00090|Alteração\n");
  // The box sharing the same order is left untouched.
  EXPECT_EQ(Scalar("SELECT LOCAL FROM PEDIDO3_001 WHERE NUMERO = '00090' AND CAIXA = '000002'"), "");
}

TEST_F(LocalRoutes, PackagesMaterialLotsAndDyeingLotsToggleTheSameWay) {
  // The cases run in order, each relying on the state the previous one left. Package 0002 is
  // placed, package 0001 already at PCP-01 is removed, and material lot LOTE0001 is taken off
  // A-01-01 and then placed at B-02-01. The dyeing lot is accepted at the dock.
  struct Case {
    const char* target;
    const char* barra;
    const char* answer;
    const char* tela;
    const char* log;
  } cases[] = {
      {"/Local/Movimentar/PCP-01", "000010*01*1*1*0002*9", R"("numero":"000010","pacote":"0002","local":"PCP-01")",
       "MANUTENCAO DE LOCAL", "ALTERACAO LOCAL PCP-01 PRODUCAO OF 000010 SETOR 01 PARTE 1 MOV 1 PACOTE 0002"},
      {"/Local/Movimentar/PCP-01", "000010*01*1*1*0001", R"("numero":"000010","pacote":"0001","local":"")",
       "MANUTENCAO DE LOCAL", "REMOCAO LOCAL PCP-01 PRODUCAO OF 000010 SETOR 01 PARTE 1 MOV 1 PACOTE 0001"},
      {"/Local/Movimentar/B-02-01?tipo=MAT", "LOTE0001", R"("numero":"MT0001","pacote":"LOTE0001","local":"")",
       "ALTERACAO DE LOCAL DO MATERIAL", "CODIGO:MT0001 COR:000001 LOTE:LOTE0001 DEPOSITO:001 DE:A-01-01 PARA:"},
      {"/Local/Movimentar/B-02-01?tipo=MAT", "LOTE0001", R"("numero":"MT0001","pacote":"LOTE0001","local":"B-02-01")",
       "ALTERACAO DE LOCAL DO MATERIAL", "CODIGO:MT0001 COR:000001 LOTE:LOTE0001 DEPOSITO:001 DE: PARA:B-02-01"},
      {"/Local/Movimentar/DOCA-01?tipo=TNG", "000100*02", R"("numero":"000100","pacote":"02","local":"DOCA-01")",
       "ALTERACAO DE LOCAL TINGIMENTO", "PROGRAMACAO: 000100 PARTIDA: 02 DE:  PARA: DOCA-01"},
  };
  // Each scan must succeed, answer with its fields and write one audit row whose screen name
  // (TELA) matches its kind of goods.
  for (const auto& c : cases) {
    auto r = Scan(c.target, c.barra);
    EXPECT_EQ(r.status, 200) << c.target << " " << c.barra << " " << r.body;
    EXPECT_EQ(r.body, std::string(R"([{"resultado":"sucesso",)") + c.answer + "}]") << c.target << " " << c.barra;
    EXPECT_EQ(Scalar(std::string("SELECT TELA FROM LOG WHERE DESCRICAO = '") + c.log + "'"), c.tela) << c.log;
  }
  // The extra "*9" after the package number in the first case did not stop package 0002 from being
  // placed.
  EXPECT_EQ(Rows("SELECT PACOTE, LOCAL FROM PCP_PACOTE_001 ORDER BY PACOTE"), "0001|\n0002|PCP-01\n");
  // A lot scan moves every material of that lot, here both MT0001 and MT0002, although the answer
  // names only MT0001.
  EXPECT_EQ(Rows("SELECT CODIGO, LOCAL FROM MAT_ITEN_001 WHERE LOTE = 'LOTE0001' ORDER BY CODIGO"),
            "MT0001|B-02-01\nMT0002|B-02-01\n");
  EXPECT_EQ(Scalar("SELECT LOCAL FROM TNG_PROG_001 WHERE NUMERO = '000100' AND PARTIDA = '02'"), "DOCA-01");
}

TEST_F(LocalRoutes, ProductsEnterAndLeaveAPlaceByQuantity) {
  // The first entry creates the place row with 5 units, stored as "50" in tenths.
  auto first = Scan("/Local/Movimentar/C-01-01?tipo=PRO&operacao=E", "000001*000002*P", "5");
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.body,
            R"([{"resultado":"sucesso","codigo":"000001","descricao":"CAMISETA BASICA GOLA CARECA","cor":"000002","desc_cor":"PRETO","tam":"P","quantidade":5}])");
  EXPECT_EQ(Quantity("C-01-01", "000001", "000002", "P"), "50");
  // The audit CHAVE of a product scan is the product code.
  EXPECT_EQ(Scalar("SELECT CHAVE FROM LOG WHERE DESCRICAO = 'ALTERACAO LOCAL C-01-01 CODIGO 000001 COR 000002 TAM P QTDE 5'"),
            "000001");

  // Steps run in order on one place row, starting from 5 units. Bar code entry of 2 gives 7, exit
  // of 3 gives 4, and exit of "2,5" gives 1.5. The following refusals each leave 1.5.
  struct Step {
    const char* target;
    const char* barra;
    const char* qtde;
    const char* error;  // "" when it passes
    const char* after;  // quantity at C-01-01 afterwards, in tenths
  } steps[] = {
      {"/Local/Movimentar/C-01-01?tipo=PRO&operacao=E", "7890000000042", "2", "", "70"},  // by bar code
      {"/Local/Movimentar/C-01-01?tipo=PRO&operacao=S", "000001*000002*P", "3", "", "40"},
      {"/Local/Movimentar/C-01-01?tipo=PRO&operacao=S", "000001*000002*P", "2,5", "", "15"},  // fractions count
      {"/Local/Movimentar/C-01-01?tipo=PRO&operacao=S", "000001*000002*P", "2",
       "Não foi possível movimentar Local: quantidade insuficiente.", "15"},
      {"/Local/Movimentar/C-01-01?tipo=PRO&operacao=S", "000001*000002*M", "1",
       "Não foi possível movimentar Local: item não encontrado no local.", "15"},
      {"/Local/Movimentar/C-01-01?tipo=PRO&operacao=E", "000001*000002*P", "-4",
       "Não foi possível movimentar Local: qtde inválida.", "15"},
      {"/Local/Movimentar/C-01-01?tipo=PRO&operacao=E", "000001*000002*P", "abc",
       "Não foi possível movimentar Local: qtde inválida.", "15"},
  };
  // The quantity is checked after every step, refused ones included, which proves that a refusal
  // leaves the row as it was.
  for (const auto& s : steps) {
    auto r = Scan(s.target, s.barra, s.qtde);
    if (*s.error) {
      EXPECT_EQ(r.status, 400) << s.target << " " << s.qtde;
      EXPECT_EQ(ErrorOf(r), s.error) << s.target << " " << s.qtde;
    } else {
      EXPECT_EQ(r.status, 200) << s.target << " " << s.qtde << " " << r.body;
    }
    EXPECT_EQ(Quantity("C-01-01", "000001", "000002", "P"), s.after) << s.target << " " << s.qtde;
  }
  // Only the two successful exits, of 3 and of 2.5, leave REMOCAO audit rows.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE DESCRICAO LIKE 'REMOCAO LOCAL C-01-01 CODIGO 000001 COR 000002 TAM P%'"),
            "2");
}

TEST_F(LocalRoutes, TheDefaultPlaceLeavesExactlyOneRowOfTheItem) {
  // First gives the item 4 units at two other places, so there are rows for the default scan to
  // remove.
  for (const char* place : {"A-01-01", "B-02-01"})
    ASSERT_EQ(Scan(std::string("/Local/Movimentar/") + place + "?tipo=PRO&operacao=E", "7890000000103", "4").status,
              200);
  // The default scan takes no quantity, and its answer carries no "quantidade".
  auto r = Scan("/Local/Movimentar/C-01-01?tipo=PAD", "7890000000103");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body,
            R"([{"resultado":"sucesso","codigo":"000004","descricao":"BERMUDA MOLETOM LICENCIADA","cor":"000002","desc_cor":"PRETO","tam":"M"}])");
  // Only one row of the item is left: at C-01-01, with quantity 1, TIPO '1' and LOTE '000000'.
  EXPECT_EQ(Rows("SELECT LOCAL, TIPO, LOTE, CAST(QUANTIDADE AS INTEGER) FROM PA_LOCAL_001 WHERE CODIGO = '000004' "
                 "AND COR = '000002' AND TAM = 'M'"),
            "C-01-01|1|000000|1\n");
  // The default scan writes one audit row, without a quantity in its text.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE DESCRICAO = 'ALTERACAO LOCAL C-01-01 CODIGO 000004 COR 000002 TAM M'"),
            "1");
}

TEST_F(LocalRoutes, ABlankKindAtAStockPlaceMovesNothingAndSucceeds) {
  const std::string logs = LogCount();
  const std::string places = Rows("SELECT * FROM PA_LOCAL_001 ORDER BY LOCAL, CODIGO, COR, TAM");
  // With no tipo given, a product bar code scanned at a stock place is accepted but moves nothing.
  auto r = Scan("/Local/Movimentar/A-01-02", "7890000000011", "1");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"sucesso","numero":"","pacote":"","local":""}])");
  // Neither the log nor the place rows change.
  EXPECT_EQ(LogCount(), logs);
  EXPECT_EQ(Rows("SELECT * FROM PA_LOCAL_001 ORDER BY LOCAL, CODIGO, COR, TAM"), places);
}

TEST_F(LocalRoutes, BadScansAreRefusedBeforeAnyWrite) {
  const std::string logs = LogCount();
  const std::string boxes = Rows("SELECT NUMERO, CAIXA, LOCAL FROM PEDIDO3_001 ORDER BY NUMERO, CAIXA, CODIGO, COR, TAM");
  // Every case is refused with the common prefix plus its message. Together they cover missing or
  // bad query parameters, bad bodies, a place whose type does not fit the kind of goods, and bar
  // codes naming no box, package, lot or product, including one with a quote inside.
  struct Case {
    const char* target;
    const char* body;
    const char* error;
  } cases[] = {
      {"/MovimentarLocal", R"([{"barra":"00090*000002"}])", "Parâmetro inválido: codigo."},
      {"/Local/Movimentar/DOCA-01?tipo=XYZ", R"([{"barra":"00090*000002"}])", "Parâmetro inválido: tipo."},
      {"/Local/Movimentar/C-01-01?tipo=PRO", R"([{"barra":"7890000000011","qtde":1}])", "Parâmetro inválido: operacao."},
      {"/Local/Movimentar/C-01-01?tipo=PRO&operacao=X", R"([{"barra":"7890000000011","qtde":1}])",
       "Parâmetro inválido: operacao."},
      {"/Local/Movimentar/DOCA-01", R"([{"barra":"  "}])", "Parâmetro inválido: barra."},
      {"/Local/Movimentar/DOCA-01", R"([{"qtde":1}])", "Parâmetro inválido: barra."},
      {"/Local/Movimentar/DOCA-01", R"({"barra":"00090*000002"})", "O corpo da requisição deve ser um array JSON."},
      {"/Local/Movimentar/DOCA-01", "[]", "Nenhum registro informado."},
      {"/Local/Movimentar/NADA", R"([{"barra":"00090*000002"}])", "Local inválido."},
      {"/Local/Movimentar/A-01-01?tipo=EXP", R"([{"barra":"00090*000002"}])", "tipo de local inválido."},
      {"/Local/Movimentar/DOCA-01?tipo=MAT", R"([{"barra":"LOTE0002"}])", "tipo de local inválido."},
      {"/Local/Movimentar/DOCA-01?tipo=PAD", R"([{"barra":"7890000000011"}])", "tipo de local inválido."},
      {"/Local/Movimentar/A-01-01?tipo=PCP", R"([{"barra":"000010*01*1*1*0002"}])", "tipo de local inválido."},
      {"/Local/Movimentar/DOCA-01", R"([{"barra":"00090*000009"}])", "Pedido/Caixa inválidos."},
      {"/Local/Movimentar/DOCA-01", R"([{"barra":"00090"}])", "Pedido/Caixa inválidos."},
      {"/Local/Movimentar/DOCA-01", R"([{"barra":"00090' OR '1'='1*000001"}])", "Pedido/Caixa inválidos."},
      {"/Local/Movimentar/PCP-01", R"([{"barra":"000010*01*1*2*0001"}])", "OF/Pacote Inválidos."},
      {"/Local/Movimentar/A-01-01?tipo=MAT", R"([{"barra":"LOTE1"}])", "Lote inválido."},
      {"/Local/Movimentar/A-01-01?tipo=MAT", R"([{"barra":"000000"}])", "Lote inválido."},
      {"/Local/Movimentar/A-01-01?tipo=MAT", R"([{"barra":"LOTE9999"}])", "Lote inválido."},
      {"/Local/Movimentar/TNG-01", R"([{"barra":"000100*09"}])", "barra inválida."},
      {"/Local/Movimentar/C-01-01?tipo=PRO&operacao=E", R"([{"barra":"0000000000000","qtde":1}])", "barra inválida."},
      {"/Local/Movimentar/C-01-01?tipo=PAD", R"([{"barra":"000001*000001*XG"}])", "Produto inválido."},
  };
  // Each refusal must come before any write, which the log count and box snapshot after the loop
  // confirm.
  for (const auto& c : cases) {
    auto r = post(c.target, c.body);
    EXPECT_EQ(r.status, 400) << c.target << " " << c.body;
    EXPECT_EQ(ErrorOf(r), std::string("Não foi possível movimentar Local: ") + c.error) << c.target << " " << c.body;
  }
  EXPECT_EQ(LogCount(), logs);
  EXPECT_EQ(Rows("SELECT NUMERO, CAIXA, LOCAL FROM PEDIDO3_001 ORDER BY NUMERO, CAIXA, CODIGO, COR, TAM"), boxes);
}

TEST_F(LocalRoutes, AScanWhoseAuditFailsLeavesNothingBehind) {
  const std::string places = Rows("SELECT * FROM PA_LOCAL_001 ORDER BY LOCAL, CODIGO, COR, TAM");
  const std::string boxes = Rows("SELECT NUMERO, CAIXA, LOCAL FROM PEDIDO3_001 ORDER BY NUMERO, CAIXA, CODIGO, COR, TAM");
  // Box placed, place row inserted, rows of the item deleted and one inserted:
  // each write is undone when the audit row that ends it fails.
  for (auto [target, barra, qtde] : {std::tuple{"/Local/Movimentar/FALHA-01", "00092*000001", ""},
                                     {"/Local/Movimentar/FALHA-02?tipo=PRO&operacao=E", "000001*000002*G", "3"},
                                     {"/Local/Movimentar/FALHA-02?tipo=PAD", "7890000000011", ""}}) {
    // Each of these scans writes to the places and then fails on its audit row, because the place
    // code puts FALHA into the audit text.
    auto r = Scan(target, barra, qtde);
    EXPECT_EQ(r.status, 400) << target << " " << r.body;
    std::string error = ErrorOf(r);
    // The error is upper-cased so the constraint name is found whatever case the database reports
    // it in.
    std::transform(error.begin(), error.end(), error.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_NE(error.find("CHK_LOG_SEM_FALHA"), std::string::npos) << target << " " << r.body;  // failed at its end
  }
  // Both snapshots match, so every write made before the failed audit was undone together with it.
  EXPECT_EQ(Rows("SELECT * FROM PA_LOCAL_001 ORDER BY LOCAL, CODIGO, COR, TAM"), places);
  EXPECT_EQ(Rows("SELECT NUMERO, CAIXA, LOCAL FROM PEDIDO3_001 ORDER BY NUMERO, CAIXA, CODIGO, COR, TAM"), boxes);
}

TEST_F(LocalRoutes, ConcurrentScansOfOnePlaceLoseNoQuantity) {
  // Every thread enters 3 and takes 1, ten times, on a place row that does
  // not exist yet: the first entries race to insert it.
  constexpr int kThreads = 4, kRounds = 10;
  // Atomic counters because all threads update them. Only successful requests add to "entered" and
  // "taken".
  std::atomic<int> entered{0}, taken{0}, failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        // Size "42" of product 000003 has no row at B-02-01 before this test, so the first entries
        // race to create it.
        auto in = Scan("/Local/Movimentar/B-02-01?tipo=PRO&operacao=E", "000003*000003*42", "3");
        if (in.status == 200) entered += 3; else ++failed;
        auto out = Scan("/Local/Movimentar/B-02-01?tipo=PRO&operacao=S", "000003*000003*42", "1");
        if (out.status == 200) taken += 1; else ++failed;
      }
    });
  for (auto& t : threads) t.join();
  // Each thread's exit of 1 follows its own entry of 3, so the row always holds enough and no exit
  // should be refused.
  EXPECT_EQ(failed.load(), 0);  // an exit always follows an entry of more
  // The stored quantity must equal the net of all successes. With all 40 entries and 40 exits
  // accepted, that is 120 - 40 = 80 units, read as "800" in tenths.
  EXPECT_EQ(Quantity("B-02-01", "000003", "000003", "42"), std::to_string(10 * (entered - taken)));
  EXPECT_EQ(entered.load(), 3 * kThreads * kRounds);
}

TEST_F(LocalRoutes, ReleaseByInvoiceEmptiesThePlacesOfItsInvoicedBoxes) {
  // A 44-character invoice key; a 43-character prefix of it is one of the refused cases.
  const std::string chave = "35240312345678000190550010001234561123456789";
  struct Case {
    const char* target;
    std::string body;
    const char* error;
  } errors[] = {
      {"/Local/Liberar/999999", "", "Nota fiscal não encontrada na expedição."},
      {"/LiberarLocalNF", "", "Nota fiscal não encontrada na expedição."},
      {"/LiberarLocalNF", R"([{"chave_nfe":""}])", "Nota fiscal não encontrada na expedição."},
      {"/LiberarLocalNF", R"([{"chave_nfe":")" + chave.substr(0, 43) + R"("}])", "chave_nfe inválida."},
      {"/LiberarLocalNF", R"([{"chave_nfe":"3524031234567800019055001000' OR '1'='1"}])", "chave_nfe inválida."},
      {"/Local/Liberar/123456", R"({"chave_nfe":"x"})", "O corpo da requisição deve ser um array JSON."},
  };
  // None of the refusals may write an audit row.
  const std::string logs = LogCount();
  for (const auto& c : errors) {
    auto r = PostMaybeEmpty(c.target, c.body);
    EXPECT_EQ(r.status, 400) << c.target << " " << c.body;
    EXPECT_EQ(ErrorOf(r), std::string("Não foi possível movimentar Local: ") + c.error) << c.target << " " << c.body;
  }
  EXPECT_EQ(LogCount(), logs);

  // The key names invoice 123456 even when the path names another.
  auto r = post("/Local/Liberar/000001", R"([{"chave_nfe":")" + chave + R"("}])");
  // Only box 000001, whose QTDE_F shows it invoiced, loses its place.
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"sucesso"}])");
  EXPECT_EQ(Rows("SELECT CAIXA, LOCAL FROM PEDIDO3_001 WHERE NUMERO = '00091' ORDER BY CAIXA"),
            "000001|\n000002|DOCA-02\n");  // the box not yet invoiced stays
  // The audit CHAVE holds the invoice number, not the full key.
  EXPECT_EQ(Rows("SELECT TELA, CHAVE FROM LOG WHERE DESCRICAO = 'REMOCAO LOCAL NOTA FISCAL 123456'"),
            "MANUTENCAO DE LOCAL|123456\n");

  // Releasing the same invoice again with no body still succeeds, although its invoiced box no
  // longer has a place.
  auto again = PostMaybeEmpty("/Local/Liberar/123456", "");
  EXPECT_EQ(again.status, 200) << again.body;
}

}  // namespace
}  // namespace navro::test
