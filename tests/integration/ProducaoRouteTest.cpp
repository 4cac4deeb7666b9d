// Shop-floor processing on the real server: work tickets, posting state,
// start and finish of work items, piece-rate and time postings, rework, and
// concurrent postings of one ticket.
#include <array>
#include <string>
#include <thread>

#include "RouteTestHelpers.h"
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

class ProducaoRoutes : public ServerWithDatabase {
 protected:
  // The query of work item (order, product, component, position, sector) for employee `funcionario`.
  static std::string ItemQuery(const std::string& numero, const std::string& produto, const std::string& insumo,
                               const std::string& posicao, const std::string& setor, const std::string& funcionario) {
    return "numero=" + numero + "&produto=" + produto + "&insumo=" + insumo + "&posicao=" + posicao +
           "&setor=" + setor + "&funcionario=" + funcionario;
  }
  static std::string Situacao(const std::string& itemQuery) {
    auto r = get("/SituacaoApontamentoProducao?" + itemQuery);
    EXPECT_EQ(r.status, 200) << r.body;
    return Json(r).as_array().at(0).as_object().at("situacao").as_string().c_str();
  }
  static HttpResponse Posting(const std::string& query, const std::string& body) {
    return post("/ProcessarProducao?" + query, body);
  }
};

constexpr const char* kSucesso = R"([{"resultado":"Apontamento cadastrado com sucesso."}])";

TEST_F(ProducaoRoutes, ReadsWorkTickets) {
  struct Case {
    std::string tipo, funcionario, barra;
    std::string error;                      // the whole message when refused
    std::string key, value;                 // a member of the first row otherwise
  } cases[] = {
      {"", "000001", "000501*000001*MT0001*01*002", "", "desc_insumo", "MEIA MALHA 30.1 PENTEADA"},
      {"M", "000001", "000501*000001*MT0001*01*002", "", "desc_setor", "COSTURA"},
      {"", "000001", "000501*000001*000002*02*002", "", "desc_insumo", "CAMISETA ESTAMPADA"},
      {"", "000001", "000501 000001*000002*02*002", "", "desc_produto", "CAMISETA BASICA GOLA CARECA"},
      {"", "000001", "000501*000001*MT0001*01", "Código de barras inválido.", "", ""},
      {"", "000001", "000501*000001*MT0009*01*002", "Item não encontrado no setor.", "", ""},
      {"", "000001", "000501*000001*MT0001*01*005", "Item não encontrado no setor.", "", ""},
      {"", "000001", "000599*000001*MT0001*01*002", "OP não encontrada no setor.", "", ""},
      {"", "000001", "000501*000003*MT0001*01*002", "OP não encontrada no setor.", "", ""},
      {"", "", "000501*000001*MT0001*01*002", "Parâmetro inválido: funcionario.", "", ""},
      {"", "000001", " ", "Parâmetro inválido: barra.", "", ""},
      {"T", "000001", "00050199", "", "desc_produto", "CAMISETA BASICA GOLA CARECA"},
      {"T", "000001", "000502", "", "produto", "000003"},
      {"T", "000001", "000599", "OP não encontrada.", "", ""},
      {"T", "000001", "00050", "Código de barras inválido.", "", ""},
  };
  for (const auto& c : cases) {
    const std::string body = R"([{"funcionario":")" + c.funcionario + R"(","barra":")" + c.barra + R"("}])";
    auto r = post("/ProcessarBarraProducao?tipo=" + c.tipo, body);
    if (!c.error.empty()) {
      EXPECT_EQ(r.status, 400) << c.barra << " " << r.body;
      EXPECT_EQ(ErrorOf(r), c.error) << c.barra;
      continue;
    }
    ASSERT_EQ(r.status, 200) << c.barra << " " << r.body;
    const boost::json::value answer = Json(r);
    const auto& row = answer.as_array().at(0).as_object();
    EXPECT_EQ(row.at(c.key).as_string(), c.value) << c.barra;
  }
  auto r = post("/ProcessarBarraProducao", R"([{"funcionario":"000001","barra":"000501*000001*MT0001*01*002"}])");
  ASSERT_EQ(r.status, 200) << r.body;
  const boost::json::value answer = Json(r);
  const auto& row = answer.as_array().at(0).as_object();
  EXPECT_EQ(row.at("numero").as_string(), "000501");
  EXPECT_EQ(row.at("insumo").as_string(), "MT0001");
  EXPECT_EQ(row.at("posicao").as_string(), "01");
  EXPECT_EQ(row.at("setor").as_string(), "002");
  EXPECT_EQ(row.at("situacao").as_string(), "P");
}

TEST_F(ProducaoRoutes, SituationOfAnEmployeesWork) {
  EXPECT_EQ(Situacao(ItemQuery("000501", "000001", "MT0002", "03", "002", "000003")), "A");
  EXPECT_EQ(Situacao(ItemQuery("000501", "000001", "MT0001", "01", "002", "000001")), "P");
  EXPECT_EQ(Situacao(ItemQuery("000599", "000001", "MT0001", "01", "002", "000001")), "A");
}

TEST_F(ProducaoRoutes, StartThenFinishAWorkItem) {
  // Items of 30 pieces with 20 done; the first has neither programming nor sequence.
  struct Case {
    std::string insumo, posicao;
    int qtde;
    std::string situacao;  // empty: refused
  } cases[] = {{"000002", "02", 10, "B"}, {"MT0002", "03", 5, "P"}, {"MT0003", "04", 11, ""}};
  for (const auto& c : cases) {
    const std::string item = ItemQuery("000501", "000001", c.insumo, c.posicao, "002", "000002");
    const std::string where = " WHERE NUMERO = '000501' AND CODIGO = '" + c.insumo + "'";
    auto r = Posting(item, R"([{"situacao":"A"}])");
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(Situacao(item), "I");
    EXPECT_EQ(Rows("SELECT SITUACAO, CODFUN FROM OF_SETOR_001" + where), "I|000002\n");

    r = Posting(item, R"([{"situacao":"P"}])");
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(ErrorOf(r), "OP já iniciada no setor 002.");

    r = Posting(item, R"([{"situacao":"I","motivo":"01","qtde":)" + std::to_string(c.qtde) + "}]");
    const std::string postings = "SELECT SITUACAO, CAST(QTDE AS INTEGER) FROM OF_TEMPO_001" + where +
                                 " AND CODFUN = '000002' AND MAQUINA = '002'";
    if (c.situacao.empty()) {
      EXPECT_EQ(r.status, 400) << c.insumo;
      EXPECT_EQ(ErrorOf(r), "Quantidade maior que o saldo da OP. Impossível continuar.");
      EXPECT_EQ(Rows("SELECT SITUACAO, CAST(QTDE_B AS INTEGER) FROM OF_SETOR_001" + where), "I|20\n");
      EXPECT_EQ(Rows(postings), "I|0\n");
      continue;
    }
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.body, kSucesso);
    EXPECT_EQ(Rows("SELECT SITUACAO, CAST(QTDE_B AS INTEGER) FROM OF_SETOR_001" + where),
              c.situacao + "|" + std::to_string(20 + c.qtde) + "\n");
    EXPECT_EQ(Rows(postings), c.situacao + "|" + std::to_string(c.qtde) + "\n");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OF_TEMPO_001" + where + " AND HR_FIM IS NOT NULL AND MOTIVO = '01'"), "1");
    EXPECT_EQ(Situacao(item), c.situacao);
  }
}

TEST_F(ProducaoRoutes, BadWorkPostingsWriteNothing) {
  const std::string item = ItemQuery("000501", "000001", "MT0001", "01", "002", "000002");
  struct Case {
    std::string query, body, error;
  } cases[] = {
      {ItemQuery("000599", "000001", "MT0001", "01", "002", "000002"), R"([{"situacao":"A"}])",
       "Ordem de produção inválida."},
      {ItemQuery("000501", "000001", "MT0001", "01", "002", "000999"), R"([{"situacao":"A"}])",
       "Funcionário inválido."},
      {item, R"([{"situacao":"I","qtde":"dez"}])", "Quantidade inválida."},
      {item, R"([{"situacao":"I","qtde":-1}])", "Quantidade inválida."},
      {item, R"([{"situacao":"I","qtde":1,"data":"31/02/2024"}])", "data inválida."},
      {item, R"([{"situacao":"I","qtde":1}])", "Apontamento em aberto não encontrado."},
  };
  const std::string before = Rows("SELECT SITUACAO, CODFUN, CAST(QTDE_B AS INTEGER) FROM OF_SETOR_001 ORDER BY NUMERO, CODIGO, SETOR");
  const std::string postings = Scalar("SELECT COUNT(*) FROM OF_TEMPO_001");
  for (const auto& c : cases) {
    auto r = Posting(c.query, c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(r), c.error) << c.query << " " << c.body;
  }
  EXPECT_EQ(Rows("SELECT SITUACAO, CODFUN, CAST(QTDE_B AS INTEGER) FROM OF_SETOR_001 ORDER BY NUMERO, CODIGO, SETOR"), before);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OF_TEMPO_001"), postings);
  // Another situation writes nothing and still answers success.
  auto r = Posting(item, R"([{"situacao":"X"}])");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, kSucesso);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OF_TEMPO_001"), postings);
}

TEST_F(ProducaoRoutes, PieceRatePostings) {
  const std::string query = "tipo=T&numero=000502&operacao=0003&funcionario=000001&pacote=7";
  auto r = Posting(query, R"([{"qtde":12}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, kSucesso);
  EXPECT_EQ(Rows("SELECT FUNCIONARIO, CAST(QTDE AS INTEGER), CAST(MINUTOS * 10 AS INTEGER) FROM PRODUCAO1_001"
                 " WHERE NUMERO = '000502' AND OPERACAO = '0003' AND SEQUENCIA = '7'"),
            "000001|12|5\n");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE TELA = 'CADPRODUCAO' AND CHAVE = '000502'"
                   " AND DESCRICAO LIKE 'INCLUSAO / ALTERACAO NUMERO:000502 FUNCIONARIO:000001 DATA:%'"),
            "1");

  struct Case {
    std::string query, body, error;
  } cases[] = {
      {query, R"([{"qtde":12}])", "Pacote já apontado para esta operação."},
      {"tipo=T&operacao=0003&funcionario=000001&pacote=8", R"([{"qtde":1}])", "Ordem de produção inválida."},
      {"tipo=T&numero=000502&funcionario=000001&pacote=8", R"([{"qtde":1}])", "Operação inválida."},
      {"tipo=T&numero=000502&operacao=0003&pacote=8", R"([{"qtde":1}])", "Funcionário inválido."},
      {"tipo=T&numero=000502&operacao=0003&funcionario=000001&pacote=8", R"([{}])", "Quantidade inválida."},
      {"tipo=T&numero=000502&operacao=0003&funcionario=000001", R"([{"qtde":1}])", "Pacote inválido."},
      {"tipo=T&numero=000599&operacao=0003&funcionario=000001&pacote=8", R"([{"qtde":1}])", "Ordem de produção inválida."},
      {"tipo=T&numero=000502&operacao=0003&funcionario=000999&pacote=8", R"([{"qtde":1}])", "Funcionário inválido."},
      {"tipo=T&numero=000502&operacao=0999&funcionario=000001&pacote=8", R"([{"qtde":1}])", "Operação inválida."},
  };
  for (const auto& c : cases) {
    r = Posting(c.query, c.body);
    EXPECT_EQ(r.status, 400) << c.query;
    EXPECT_EQ(ErrorOf(r), c.error) << c.query;
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PRODUCAO1_001 WHERE NUMERO = '000502' AND OPERACAO = '0003'"), "1");
}

TEST_F(ProducaoRoutes, ClosedTimePostings) {
  struct Case {
    std::string hrInicio, hrFim;
    int centesimos;  // HR_TOTAL × 100
  } cases[] = {{"08:00", "12:30", 450}, {"22:30", "01:15:00", 275}};
  for (const auto& c : cases) {
    auto r = Posting("tipo=D&numero=000502&funcionario=000003&setor=M09",
                     R"([{"hr_inicio":")" + c.hrInicio + R"(","hr_fim":")" + c.hrFim + R"(","data":"10/07/2024"}])");
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(Rows("SELECT CODIGO, TURNO, HR_FIM, CAST(HR_TOTAL * 100 AS INTEGER) FROM OF_TEMPO_001"
                   " WHERE NUMERO = '000502' AND MAQUINA = 'M09' AND DATA = '2024-07-10' AND HR_INICIO = '" +
                   (c.hrInicio.size() == 5 ? c.hrInicio + ":00" : c.hrInicio) + "'"),
              "000003|2|" + (c.hrFim.size() == 5 ? c.hrFim + ":00" : c.hrFim) + "|" + std::to_string(c.centesimos) +
                  "\n");
  }
  struct Error {
    std::string query, body, error;
  } errors[] = {
      {"tipo=D&funcionario=000003&setor=M09", R"([{"hr_inicio":"08:00","hr_fim":"09:00"}])", "Ordem de produção inválida."},
      {"tipo=D&numero=000502&setor=M09", R"([{"hr_inicio":"08:00","hr_fim":"09:00"}])", "Colaborador inválido."},
      {"tipo=D&numero=000502&funcionario=000003", R"([{"hr_inicio":"08:00","hr_fim":"09:00"}])", "Máquina inválida."},
      {"tipo=D&numero=000502&funcionario=000003&setor=M09", R"([{"hr_fim":"09:00"}])", "hr_inicio inválida."},
      {"tipo=D&numero=000502&funcionario=000003&setor=M09", R"([{"hr_inicio":"08:00"}])", "hr_fim inválida."},
      {"tipo=D&numero=000502&funcionario=000999&setor=M09", R"([{"hr_inicio":"08:00","hr_fim":"09:00"}])", "Colaborador inválido."},
      {"tipo=D&numero=000599&funcionario=000003&setor=M09", R"([{"hr_inicio":"08:00","hr_fim":"09:00"}])", "OP inválida."},
      {"tipo=D&numero=000502&funcionario=000003&setor=M09", R"([{"hr_inicio":"25:00","hr_fim":"09:00"}])", "hr_inicio inválida."},
      {"tipo=D&numero=000502&funcionario=000003&setor=M09", R"([{"hr_inicio":"08:00","hr_fim":"9h"}])", "hr_fim inválida."},
      {"tipo=D&numero=000502&funcionario=000003&setor=M09", R"({"hr_inicio":"08:00"})", ""},
  };
  for (const auto& e : errors) {
    auto r = Posting(e.query, e.body);
    EXPECT_EQ(r.status, 400) << e.body;
    if (!e.error.empty()) {
      EXPECT_EQ(ErrorOf(r), e.error) << e.query << " " << e.body;
    }
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OF_TEMPO_001 WHERE MAQUINA = 'M09'"), "2");
}

TEST_F(ProducaoRoutes, ReworkInAnotherSectorAndInTheSame) {
  const std::string item = ItemQuery("000502", "000003", "MT0002", "01", "004", "000003");
  auto rework = [](const std::string& query, const std::string& setor, int qtde) {
    return post("/ProcessarRetrabalho?" + query,
                R"([{"setor_retrabalho":")" + setor + R"(","qtde":)" + std::to_string(qtde) + "}]");
  };
  const std::string reworkItem =
      "SELECT SITUACAO, LOCAL, CODFUN, CAST(QTDE AS INTEGER), CAST(COALESCE(QTDE_B, 0) AS INTEGER) FROM OF_SETOR_001"
      " WHERE NUMERO = '000502' AND SETOR = '005' AND LOCAL = 'Retrabalho'";
  const std::string reworkPosting =
      "SELECT SITUACAO, CAST(QTDE AS INTEGER) FROM OF_TEMPO_001 WHERE NUMERO = '000502' AND MAQUINA = '005'"
      " AND DESCRICAO = 'Retrabalho' AND CODFUN = '000003'";

  auto r = rework(item, "005", 11);
  EXPECT_EQ(ErrorOf(r), "Quantidade de retrabalho maior que a quantidade produzida. Impossível continuar.");
  r = rework(ItemQuery("000599", "000003", "MT0002", "01", "004", "000003"), "005", 1);
  EXPECT_EQ(ErrorOf(r), "Ordem de produção inválida.");

  r = rework(item, "005", 3);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Retrabalho iniciado."}])");
  EXPECT_EQ(Rows(reworkItem), "I|Retrabalho|000003|3|0\n");
  EXPECT_EQ(Rows(reworkPosting), "I|0\n");

  // One open rework per employee.
  r = rework(ItemQuery("000501", "000001", "MT0001", "01", "002", "000003"), "002", 1);
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(ErrorOf(r), "Funcionário já possui retrabalho em aberto.");

  r = rework(item, "005", 3);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Setor baixado."}])");
  EXPECT_EQ(Rows(reworkItem), "B|Retrabalho|000003|3|3\n");
  EXPECT_EQ(Rows(reworkPosting), "B|3\n");

  // Rework in the item's own sector takes the pieces back from the done quantity.
  const std::string same = ItemQuery("000502", "000003", "MT0002", "01", "004", "000002");
  const std::string sameItem = "SELECT SITUACAO, LOCAL, CAST(QTDE_B AS INTEGER) FROM OF_SETOR_001"
                               " WHERE NUMERO = '000502' AND SETOR = '004'";
  r = rework(same, "004", 2);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Rows(sameItem), "I|Retrabalho|2\n");
  r = rework(same, "004", 2);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Setor baixado."}])");
  EXPECT_EQ(Rows(sameItem), "P|Retrabalho|4\n");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OF_TEMPO_001 WHERE SITUACAO = 'I' AND DESCRICAO = 'Retrabalho'"), "0");
}

// Two terminals send the same posting at the same moment: it is recorded once.
TEST_F(ProducaoRoutes, ConcurrentPostingsOfOneTicketCountOnce) {
  const std::string item = ItemQuery("000501", "000001", "MT0004", "05", "002", "000002");
  ASSERT_EQ(Posting(item, R"([{"situacao":"A"}])").status, 200);
  auto twice = [](const std::function<HttpResponse()>& send) {
    std::array<HttpResponse, 2> answers;
    std::thread other([&] { answers[1] = send(); });
    answers[0] = send();
    other.join();
    return answers;
  };
  auto finishes = twice([&] { return Posting(item, R"([{"situacao":"I","qtde":10}])"); });
  EXPECT_EQ((finishes[0].status == 200) + (finishes[1].status == 200), 1)
      << finishes[0].body << " / " << finishes[1].body;
  EXPECT_EQ(Rows("SELECT SITUACAO, CAST(QTDE_B AS INTEGER) FROM OF_SETOR_001 WHERE NUMERO = '000501' AND CODIGO = 'MT0004'"),
            "P|10\n");
  EXPECT_EQ(Rows("SELECT SITUACAO, CAST(QTDE AS INTEGER) FROM OF_TEMPO_001 WHERE NUMERO = '000501' AND CODIGO = 'MT0004'"),
            "P|10\n");

  for (const std::string pacote : {"21", "22", "23"}) {
    auto packages = twice([&] {
      return Posting("tipo=T&numero=000501&operacao=0002&funcionario=000001&pacote=" + pacote, R"([{"qtde":5}])");
    });
    EXPECT_EQ((packages[0].status == 200) + (packages[1].status == 200), 1)
        << packages[0].body << " / " << packages[1].body;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PRODUCAO1_001 WHERE NUMERO = '000501' AND SEQUENCIA = '" + pacote + "'"), "1");
  }
}

}  // namespace
}  // namespace navro::test
