// Production orders: material consumption and moving pieces from sector to
// sector, on the real server.
//
// Suite rows (company 001): flow RM1 runs sectors 001 → 002 → 005 (fixed
// routing); part 01 closes order quantities at the end of the flow. Order
// 000301 (product 000002, price table 001 pays sector 002 2.50) holds lots
// in sector 001 (workshop 000001), 002 (outside workshop 000002) and 005;
// order 000302 one lot for the concurrent moves; order 000303 the lots the
// refused moves try to take.
#include <algorithm>
#include <thread>

#include "RouteTestHelpers.h"
#include "ServerWithDatabase.h"
#include "Services/OPRules.h"
#include "Utils/DateText.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

void AddProductionRows(db::Connection& conn) {
  const std::string lot =
      "INSERT INTO FACCAO_001 (IDENTIFICADOR, NUMERO, OP, PARTE, MOV, CODCLI, PEDIDO, CODIGO, FLUXO, COR, TAM, "
      "QT_ORIG, UNITARIO, DT_S) VALUES ";
  for (const std::string sql : {
           std::string("INSERT INTO ROTEIRO_001 (CODIGO, DESCRICAO, BAIXALIVRE) VALUES ('RM1', 'FIXO', 'N')"),
           std::string("INSERT INTO FLUXO_001 (CODIGO, SETOR, ORDEM) VALUES ('RM1', '001', 1)"),
           std::string("INSERT INTO FLUXO_001 (CODIGO, SETOR, ORDEM) VALUES ('RM1', '002', 2)"),
           std::string("INSERT INTO FLUXO_001 (CODIGO, SETOR, ORDEM) VALUES ('RM1', '005', 3)"),
           std::string("INSERT INTO TIPO_APL_001 (CODIGO, DESCRICAO, BAIXA) VALUES ('01', 'CORPO', 'S')"),
           std::string("INSERT INTO TABELA_001 (CODIGO, NUMERO, PARTE, SETOR, COR, TAM, PRECO) "
                       "VALUES ('000002', '001', '01', '002', '', '', 2.5)"),
           std::string("UPDATE MATERIAL_001 SET LARGURA = 1.8, GRAMATURA = 160, CODCLI = '000002' "
                       "WHERE CODIGO = 'MT0001'"),
           std::string("INSERT INTO OF1_001 (NUMERO, CODIGO, PARTE, DT_INICIO, TABELA, ATIVOS) "
                       "VALUES ('000301', '000002', '01', '2024-07-01', '001', 10)"),
           std::string("INSERT INTO OF1_001 (NUMERO, CODIGO, PARTE, DT_INICIO, ATIVOS) "
                       "VALUES ('000302', '000002', '01', '2024-07-01', 5)"),
           std::string("INSERT INTO OF1_001 (NUMERO, CODIGO, PARTE, DT_INICIO, ATIVOS) "
                       "VALUES ('000303', '000002', '01', '2024-07-01', 8)"),
           std::string("INSERT INTO OF_ITEN_001 (NUMERO, COR, TAM, QTDE, QTDE_B) VALUES ('000301', '000001', 'P', 12, 0)"),
           std::string("INSERT INTO OF_ITEN_001 (NUMERO, COR, TAM, QTDE, QTDE_B) VALUES ('000301', '000002', 'M', 4, 0)"),
           lot + "(301, '000301', '001', '01', 1, '000001', '000060', '000002', 'RM1', '000001', 'P', 6, 0.5, '2024-07-01')",
           lot + "(302, '000301', '001', '01', 2, '000001', '000060', '000002', 'RM1', '000001', 'P', 6, 0.5, '2024-07-02')",
           lot + "(303, '000301', '002', '01', 1, '000002', '000060', '000002', 'RM1', '000002', 'M', 4, 0, '2024-07-01')",
           lot + "(304, '000301', '005', '01', 1, '000001', '000060', '000002', 'RM1', '000001', 'P', 5, 0.1, '2024-07-01')",
           lot + "(305, '000301', '001', '01', 1, '000001', '000060', '000002', 'RM1', '000002', 'M', 3, 0.5, '2024-07-01')",
           lot + "(306, '000302', '001', '01', 1, '000001', '000061', '000002', 'RM1', '000001', 'P', 5, 0.5, '2024-07-01')",
           lot + "(307, '000303', '001', '01', 1, '000001', '000062', '000002', 'RM1', '000001', 'P', 6, 0.5, '2024-07-01')",
           lot + "(308, '000303', '001', '01', 1, '000001', '000062', '000002', 'RM1', '000002', 'M', 2, 0.5, '2024-07-01')",
       })
    conn.execute(db::Query(sql));
}

class OPMovimentoRoutes : public ServerWithDatabase {
 public:
  static void SetUpTestSuite() { StartSuite("", "", AddProductionRows); }

 protected:
  static HttpResponse Move(const std::string& body) { return post("/MovimentarOP", body); }
  // What a move may change, to show that a refused one changed nothing.
  static std::string Written() {
    return Rows("SELECT IDENTIFICADOR, QUANT, QUANT_2, QUANT_I FROM FACCAO_001 ORDER BY IDENTIFICADOR") +
           Rows("SELECT COUNT(*) FROM FACCAO3_001") + Rows("SELECT NUMERO, COR, TAM, QTDE, QTDE_B FROM OF_ITEN_001 "
                                                          "ORDER BY NUMERO, COR, TAM");
  }
};

TEST_F(OPMovimentoRoutes, ConsumptionOfAnOrdersSector) {
  const std::string prefix = "Não foi possível buscar consumos da OP: ";
  ExpectListCases(
      {
          {"/OP/Consumos/000201?setor=001", "insumo", {"MT0001"}, ""},
          {"/BuscarConsumos?numero=000201&setor=002", "insumo", {"MT0002", "MT0003"}, ""},
          {"/OP/Consumos/000201?setor=002&lote=000000", "insumo", {"MT0002"}, ""},
          {"/OP/Consumos/000201?setor=002&insumo=MT0003", "insumo", {"MT0003"}, ""},
          {"/OP/Consumos/000201?setor=002&cor_i=000001", "", {}, prefix + "Nenhum registro encontrado."},
          {"/OP/Consumos/000201?setor=009", "", {}, prefix + "Nenhum registro encontrado."},
          {"/OP/Consumos/000201", "", {}, prefix + "Parâmetro de consulta inválido: setor."},
          {"/BuscarConsumos?setor=001", "", {}, prefix + "Parâmetro de consulta inválido: numero."},
      },
      [](const std::string& t) { return get(t); });

  const auto row = Json(get("/OP/Consumos/000201?setor=001")).as_array().at(0).as_object();
  EXPECT_EQ(row.at("parte"), "001");
  EXPECT_EQ(row.at("cor_i"), "000001");
  EXPECT_EQ(row.at("lote"), "000000");
  EXPECT_EQ(row.at("codcli"), "000002");
  EXPECT_DOUBLE_EQ(row.at("largura").to_number<double>(), 1.8);
  EXPECT_DOUBLE_EQ(row.at("gramatura").to_number<double>(), 160);
  EXPECT_DOUBLE_EQ(row.at("consumo").to_number<double>(), 2.5);  // 0.25 per piece × 10 active pieces
}

// One accepted move: the body and, per query, the rows it must leave.
struct MoveCase {
  std::string name;
  std::string body;
  std::vector<std::pair<std::string, std::string>> rows;  // query, expected Rows() text
};

TEST_F(OPMovimentoRoutes, MovesPiecesAlongTheFlow) {
  const utils::Date expected = services::op::ExpectedReturn(utils::Today(), 3, 5);  // sector 002: 3 days of a 5-day week
  const std::string due = std::to_string(expected.year) + "-" + (expected.month < 10 ? "0" : "") +
                          std::to_string(expected.month) + "-" + (expected.day < 10 ? "0" : "") +
                          std::to_string(expected.day);
  const std::vector<MoveCase> cases = {
      {"middle sector: 8 pieces from lots of 6 and 6 into the next sector",
       R"([{"op":"000301","parte":"01","setor_atual":"001","terceiro_atual":"000001","terceiro_dest":"000001",
           "itens":[{"barra":"7890000000200","qtde":8}]}])",
       {{"SELECT IDENTIFICADOR, QUANT FROM FACCAO_001 WHERE IDENTIFICADOR IN (301, 302) ORDER BY 1", "301|6\n302|2\n"},
        {"SELECT ID_ANT, OP, CODCLI, PEDIDO, FLUXO, COR, TAM, QT_ORIG, QUANT, MOV FROM FACCAO_001 "
         "WHERE ID_ANT IN (301, 302) ORDER BY ID_ANT",
         "301|002|000001|000060|RM1|000001|P|6|0|2\n302|002|000001|000060|RM1|000001|P|2|0|3\n"},
        {"SELECT COUNT(*) FROM FACCAO_001 WHERE ID_ANT IN (301, 302) AND DT_R = '" + due + "'", "2\n"},
        {"SELECT ID_ANT, CODCLI, CODCLI_ANT, OP, QT_ORIG, QUANT, QUANT_I, QUANT_2, MOV, PAGO FROM FACCAO3_001 "
         "WHERE NUMERO = '000301' AND OP = '001' ORDER BY ID_ANT",
         "301|000001|000001|001|6|6|0|0|2|N\n302|000001|000001|001|6|2|0|0|3|N\n"},
        {"SELECT DESCRICAO FROM LOG WHERE CHAVE = '000301' AND TELA = 'MOVIMENTO OF' AND DESCRICAO LIKE '%SETOR 001%'",
         "MOVIMENTO DE OF NA FACCAO NR. 000301 DO SETOR 001 PARA SETOR 002 FACCAO 000001 MOV N. 3 ABRIR SETOR S.\n"}}},
      {"outside workshop: price from the order's sector price table",
       R"([{"op":"000301","parte":"01","setor_atual":"002","terceiro_atual":"000002","terceiro_dest":"000003",
           "itens":[{"barra":"7890000000217","qtde":4}]}])",
       {{"SELECT CODCLI, CODCLI_ANT, QUANT, CAST(UNITARIO * 1000 AS INTEGER), CAST(VALOR * 100 AS INTEGER) "
         "FROM FACCAO3_001 WHERE ID_ANT = 303",
         "000002|000003|4|2500|1000\n"},
        {"SELECT OP, CODCLI, QT_ORIG FROM FACCAO_001 WHERE ID_ANT = 303", "005|000003|4\n"},
        {"SELECT QUANT FROM FACCAO_001 WHERE IDENTIFICADOR = 303", "4\n"}}},
      {"last sector closing the order, default workshop",
       R"([{"op":"000301","parte":"01","setor_atual":"005","baixar_op":"S",
           "itens":[{"barra_cli":"CLI-200","qtde":5}]}])",
       {{"SELECT QUANT FROM FACCAO_001 WHERE IDENTIFICADOR = 304", "5\n"},
        {"SELECT COUNT(*) FROM FACCAO_001 WHERE ID_ANT = 304", "0\n"},
        {"SELECT QTDE, QTDE_B FROM OF_ITEN_001 WHERE NUMERO = '000301' ORDER BY COR", "7|5\n4|0\n"},
        {"SELECT QUANT, CAST(UNITARIO * 1000 AS INTEGER) FROM FACCAO3_001 WHERE ID_ANT = 304", "5|100\n"}}},
      {"returns only: the lot and its history row take them, no new lot",
       R"([{"op":"000301","parte":"01","setor_atual":"001","terceiro_atual":"000001",
           "itens":[{"barra":"7890000000217","qtde":0,"quant_i":1,"quant_2":2}]}])",
       {{"SELECT QUANT, QUANT_I, QUANT_2 FROM FACCAO_001 WHERE IDENTIFICADOR = 305", "0|1|2\n"},
        {"SELECT QUANT, QUANT_I, QUANT_2, CAST(VALOR AS INTEGER) FROM FACCAO3_001 WHERE ID_ANT = 305", "0|1|2|0\n"},
        {"SELECT COUNT(*) FROM FACCAO_001 WHERE ID_ANT = 305", "0\n"}}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpResponse r = Move(c.body);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(Json(r).as_array().at(0).as_object().at("resultado"), "OP movimentada com sucesso.");
    for (const auto& [query, rows] : c.rows) EXPECT_EQ(Rows(query), rows) << query;
  }
}

TEST_F(OPMovimentoRoutes, RefusedMovesWriteNothing) {
  const std::string prefix = "Não foi possível movimentar OP: ";
  const auto body = [](const std::string& head, const std::string& itens) {
    return R"([{"op":"000303","parte":"01","setor_atual":"001")" + head + R"(,"itens":)" + itens + "}]";
  };
  const std::string lastSectorLot =
      R"([{"op":"000301","parte":"01","setor_atual":"005","itens":[{"barra":"7890000000200","qtde":1}]}])";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"op":"000303"})", "O corpo da requisição deve ser um array JSON."},
      {R"([{"parte":"01","setor_atual":"001","itens":[]}])", "op inválida."},
      {R"([{"op":" ","parte":"01","setor_atual":"001","itens":[]}])", "op inválida."},
      {R"([{"op":"000303","setor_atual":"001","itens":[]}])", "parte inválida."},
      {R"([{"op":"000303","parte":"01","itens":[]}])", "setor_atual inválido."},
      {body("", "[]"), "Impossível movimentar OP sem itens."},
      {R"([{"op":"000303","parte":"01","setor_atual":"001"}])", "Impossível movimentar OP sem itens."},
      {body("", "7"), "Impossível movimentar OP sem itens."},
      {body(R"(,"terceiro_atual":"999999")", R"([{"barra":"7890000000200","qtde":1}])"), "terceiro_atual inválido."},
      {body(R"(,"terceiro_dest":"999999")", R"([{"barra":"7890000000200","qtde":1}])"), "terceiro_dest inválido"},
      {R"([{"op":"999999","parte":"01","setor_atual":"001","itens":[{"barra":"7890000000200","qtde":1}]}])",
       "op inválida ou não localizada na facção."},
      {lastSectorLot, "último setor do fluxo, impossível continuar."},
      {body("", R"([{"barra":"123","qtde":1}])"), "barra 123 inválido."},
      {body("", R"([{"barra_cli":"XYZ","qtde":1}])"), "barracli XYZ inválido."},
      {body("", R"([{"barra":"7890000000042","qtde":1}])"), "barra 7890000000042 não encontrado na facção."},
      {body("", R"([{"barra":"7890000000200","qtde":-1}])"), "Campo em formato inválido: qtde"},
      {body("", R"([{"barra":"7890000000200","qtde":1.5}])"), "Campo em formato inválido: qtde"},
      {body("", R"([{"barra":"7890000000200","quant_i":"x"}])"), "Campo em formato inválido: quant_i"},
      {body("", R"([{"barra":"7890000000200","qtde":5},{"barra":"7890000000217","qtde":3}])"),
       "barra 7890000000217 quantidade excedida. Impossível continuar."},
      // What the first item takes from a lot is gone for the second.
      {body("", R"([{"barra":"7890000000200","qtde":4},{"barra_cli":"CLI-200","qtde":2,"quant_i":1}])"),
       "barracli CLI-200 quantidade excedida. Impossível continuar."},
  };
  const std::string before = Written();
  for (const auto& [request, message] : cases) {
    SCOPED_TRACE(request);
    const HttpResponse r = Move(request);
    EXPECT_EQ(r.status, 400) << r.body;
    EXPECT_EQ(ErrorOf(r), prefix + message);
  }
  EXPECT_EQ(Written(), before);
}

TEST_F(OPMovimentoRoutes, ConcurrentMovesOfOneLotTakeItOnce) {
  const std::string body =
      R"([{"op":"000302","parte":"01","setor_atual":"001","itens":[{"barra":"7890000000200","qtde":5}]}])";
  constexpr int kSenders = 4;
  std::vector<int> status(kSenders);
  std::vector<std::thread> senders;
  for (int i = 0; i < kSenders; ++i) senders.emplace_back([&, i] { status[i] = post("/OP/Movimento/x", body).status; });
  for (std::thread& t : senders) t.join();

  EXPECT_EQ(std::count(status.begin(), status.end(), 200), 1);
  EXPECT_EQ(std::count(status.begin(), status.end(), 400), kSenders - 1);
  EXPECT_EQ(Rows("SELECT QT_ORIG - QUANT - QUANT_2 - QUANT_I - QUANT_F FROM FACCAO_001 WHERE IDENTIFICADOR = 306"),
            "0\n");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM FACCAO3_001 WHERE NUMERO = '000302'"), "1\n");
  EXPECT_EQ(Rows("SELECT QT_ORIG FROM FACCAO_001 WHERE ID_ANT = 306"), "5\n");
}

}  // namespace
}  // namespace navro::test
