// The customer contact log through all its routes and errors, on the real
// server and database.
//
// The demo contacts of company 001 (000001-000003, recorded in 2024) are
// only read; every write works on contacts of company 002 that the test
// creates itself.
#include "ServerWithDatabase.h"

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "Utils/DateText.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

class CrmRoutes : public ServerWithDatabase {
 protected:
  static HttpResponse Request(const std::string& method, const std::string& target, const std::string& body = "") {
    return Send(port(),
                HttpRequest{method, target, {{"token", kDemoToken}, {"Content-Type", "application/json"}}, body});
  }
  // A contact of company 002 with customer 000001; `change` edits the header.
  static bj::object Header(const std::function<void(bj::object&)>& change = {}) {
    bj::object h{{"codcli", "000001"}, {"motivo", "001"},           {"usuario", "ana"},
                 {"contato", "JOAO"},  {"assunto", "APRESENTACAO"}, {"observacao", "LIGAR NA SEGUNDA"}};
    if (change) change(h);
    return h;
  }
  static HttpResponse PostCrm(const bj::object& header) {
    return post("/CRM?empresa=002", bj::serialize(bj::array{header}));
  }
  // Creates a contact and returns its number (fails the test otherwise).
  static std::string Create(const bj::object& header) {
    auto r = PostCrm(header);
    EXPECT_EQ(r.status, 200) << r.body;
    auto v = Json(r);
    if (!v.is_array() || v.as_array().empty() || !v.as_array()[0].as_object().contains("numero")) {
      ADD_FAILURE() << r.body;
      return "";
    }
    return std::string(v.as_array()[0].at("numero").as_string());
  }
  static std::vector<std::string> Numbers(const HttpResponse& r) {
    std::vector<std::string> out;
    auto v = Json(r);
    if (v.is_array())
      for (const auto& row : v.as_array()) out.emplace_back(row.at("numero").as_string());
    return out;
  }
  // The one contact of company 002 as the read route answers it.
  static bj::object Read(const std::string& numero) {
    auto r = get("/CRM/" + numero + "?empresa=002");
    EXPECT_EQ(r.status, 200) << r.body;
    auto v = Json(r);
    if (!v.is_array() || v.as_array().size() != 1) return {};
    return v.as_array()[0].as_object();
  }
  static std::string Column(const std::string& numero, const std::string& column) {
    return Scalar("SELECT " + column + " FROM CONTATO_MOV_002 WHERE NUMERO = '" + numero + "'");
  }
  static std::string ItemColumn(const std::string& numero, int ordem, const std::string& column) {
    return Scalar("SELECT " + column + " FROM CONTATO_ITEM_002 WHERE NUMERO = '" + numero +
                  "' AND ORDEM = " + std::to_string(ordem));
  }
  static std::string Count(const std::string& tableAndWhere) { return Scalar("SELECT COUNT(*) FROM " + tableAndWhere); }
  static std::string LogCount(const std::string& numero) { return Count("LOG WHERE CHAVE = '" + numero + "'"); }
  // Rows written by the contact log in company 002.
  static std::string Footprint() {
    return Count("CONTATO_MOV_002") + " " + Count("CONTATO_ITEM_002") + " " + Count("LOG");
  }
};

TEST_F(CrmRoutes, ReadOneHoldsTheHeaderAndItsFollowUps) {
  auto r = get("/CRM/000002");
  ASSERT_EQ(r.status, 200) << r.body;
  // Channel "9" has no description: the null text reads as "".
  EXPECT_EQ(bj::serialize(Json(r)),
            R"([{"numero":"000002","data":"05/04/2024","dt_contato":"05/04/2024","hr_contato":"15:45:00",)"
            R"("dt_conclusao":"12/04/2024","codcli":"000002","nome":"MARIA DAS GRAÇAS BOUTIQUE","contato":"MARIA",)"
            R"("assunto":"Cobranca de duplicata","motivo":"002","desc_motivo":"CLIENTE SOLICITOU ALTERACAO",)"
            R"("tp_contato":"A","tipo":"9","desc_tipo":"","usuario":"VENDAS",)"
            R"("observacao":"ENVIADO BOLETO ATUALIZADO","usuario_dest":"DEMO","docto":"NF0001","codrep":"000002",)"
            R"("itens":[{"ordem":1,"data":"05/04/2024","hora":"16:00:00","dt_retorno":"30/12/1899",)"
            R"("usuario":"VENDAS","descricao":"ENVIADO BOLETO ATUALIZADO"}]}])");

  auto first = Json(get("/CRM/000001")).as_array().at(0).as_object();
  EXPECT_EQ(first.at("desc_tipo").as_string(), "Telefone");
  EXPECT_EQ(first.at("dt_conclusao").as_string(), "");
  const auto& itens = first.at("itens").as_array();
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[1].at("descricao").as_string(), "CATALOGO ENVIADO POR E-MAIL");
  EXPECT_EQ(Json(get("/CRM/000003")).as_array().at(0).at("desc_tipo").as_string(), "Visita");

  for (auto [target, error] : {std::pair{"/CRM/999999", "Nenhum registro encontrado."},
                               {"/CRM/1", "Nenhum registro encontrado."},
                               {"/CRM/000001?pagina=2", "Nenhum registro encontrado."},
                               {"/CRM/%20", "numero inválido."}}) {
    auto e = get(target);
    EXPECT_EQ(e.status, 400) << target;
    EXPECT_EQ(ErrorOf(e), std::string("Não foi possível buscar CRM: ") + error) << target;
  }
}

TEST_F(CrmRoutes, ListFiltersByDatesAndColumns) {
  struct Case {
    std::string query;
    std::vector<std::string> numbers;  // in the answer's order; empty: `error` expected
    std::string error = "";
  } cases[] = {
      {"", {"000001", "000002", "000003"}},
      {"data_ini=01/04/2024", {"000002", "000003"}},
      {"data_ini=5/4/2024&data_fim=05/04/2024", {"000002"}},
      {"data_fim=10/03/2024", {"000001"}},  // recorded at 10:30 that day
      {"data_fim=09/03/2024", {}, "Nenhum registro encontrado."},
      {"contato=ANA", {"000001"}},
      {"docto=NF0001", {"000002"}},
      {"assunto=cobranca%20DE", {"000002"}},
      {"codcli=000001", {"000001", "000003"}},
      {"usuario=VENDAS", {"000002"}},
      {"usuario_dest=GERENTE", {"000003"}},
      {"tipo=2", {"000003"}},
      {"tipo=9", {"000002"}},
      {"tp_contato=A&motivo=001", {"000001", "000003"}},
      {"codrep=000002", {"000002"}},
      {"codcli=000001&pagina=2&offset=1", {"000003"}},
      {"codcli=1'%20OR%20'1'='1", {}, "Nenhum registro encontrado."},
      {"data_ini=31/02/2024", {}, "data_ini inválida."},
      {"data_ini=01/03/2024%2010:00", {}, "data_ini inválida."},
      {"data_fim=2024-03-01", {}, "data_fim inválida."},
      {"data_ini=01/01/2024&data_fim=ontem", {}, "data_fim inválida."},
  };
  for (const auto& c : cases) {
    auto r = get("/CRM?" + c.query);
    if (c.numbers.empty()) {
      EXPECT_EQ(r.status, 400) << c.query;
      EXPECT_EQ(ErrorOf(r), "Não foi possível buscar CRM: " + c.error) << c.query;
    } else {
      EXPECT_EQ(r.status, 200) << c.query << " " << r.body;
      EXPECT_EQ(Numbers(r), c.numbers) << c.query;
    }
  }
  auto row = Json(get("/CRM?tipo=9")).as_array().at(0).as_object();
  EXPECT_EQ(row.at("desc_tipo").as_string(), "");
  EXPECT_FALSE(row.contains("itens"));
}

TEST_F(CrmRoutes, CreateFillsDefaultsAndTheFirstFollowUp) {
  const std::string before = utils::FormatDate(utils::Today());
  const std::string numero = Create(Header());
  const std::string after = utils::FormatDate(utils::Today());
  ASSERT_EQ(numero.size(), 6u);

  auto contato = Read(numero);
  EXPECT_EQ(contato.at("tipo").as_string(), "0");
  EXPECT_EQ(contato.at("desc_tipo").as_string(), "Telefone");
  EXPECT_EQ(contato.at("tp_contato").as_string(), "A");
  EXPECT_EQ(contato.at("usuario_dest").as_string(), "ana");
  const std::string data(contato.at("data").as_string());
  EXPECT_TRUE(data == before || data == after) << data;
  EXPECT_FALSE(Column(numero, "DATA").empty());

  const auto& itens = contato.at("itens").as_array();
  ASSERT_EQ(itens.size(), 1u);
  const auto& item = itens[0].as_object();
  EXPECT_EQ(item.at("ordem").as_int64(), 1);
  EXPECT_EQ(item.at("descricao").as_string(), "LIGAR NA SEGUNDA");
  EXPECT_EQ(item.at("usuario").as_string(), "ana");
  EXPECT_EQ(item.at("dt_retorno").as_string(), "30/12/1899");
  EXPECT_TRUE(item.at("data").as_string() == before || item.at("data").as_string() == after);
  EXPECT_TRUE(item.at("hora").is_string()) << bj::serialize(item);

  // Only the header is audited; the default follow-up is not.
  EXPECT_EQ(LogCount(numero), "1");
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM LOG WHERE CHAVE = '" + numero + "'"),
            "INCLUSAO/ALTERACAO NUMERO: " + numero + " CLIENTE: 000001 CONTATO: JOAO");
  EXPECT_EQ(Scalar("SELECT USUARIO FROM LOG WHERE CHAVE = '" + numero + "'"), "ANA");
  EXPECT_EQ(Scalar("SELECT EMPRESA FROM LOG WHERE CHAVE = '" + numero + "'"), "_002");
  EXPECT_EQ(Scalar("SELECT TELA FROM LOG WHERE CHAVE = '" + numero + "'"), "CONTATO_MOV");
}

TEST_F(CrmRoutes, CreateKeepsWhatTheBodyCarriesAndNumbersItsItems) {
  auto r = PostCrm(Header([](bj::object& h) {
    h["tipo"] = "4";
    h["tp_contato"] = "B";
    h["data"] = "01/02/2023 08:30";
    h["hr_contato"] = "08:15:00";
    h["usuario_dest"] = "GERENTE";
    h["itens"] = bj::array{bj::object{{"data", "01/02/2023"}, {"hora", "08:30:00"}, {"dt_retorno", "10/02/2023"},
                                      {"usuario", "BIA"}, {"descricao", "PRIMEIRA"}, {"ordem", 7}},
                           bj::object{{"descricao", "SEGUNDA"}, {"usuario", "CAIO"}}};
  }));
  ASSERT_EQ(r.status, 200) << r.body;
  const std::string numero(Json(r).as_array()[0].at("numero").as_string());
  EXPECT_EQ(r.body, R"([{"resultado":"Contato cadastrado com sucesso.","numero":")" + numero + R"("}])");

  auto contato = Read(numero);
  EXPECT_EQ(contato.at("tipo").as_string(), "4");
  EXPECT_EQ(contato.at("desc_tipo").as_string(), "Correspondência");
  EXPECT_EQ(contato.at("tp_contato").as_string(), "B");
  EXPECT_EQ(contato.at("data").as_string(), "01/02/2023");
  EXPECT_EQ(contato.at("hr_contato").as_string(), "08:15:00");
  EXPECT_EQ(contato.at("usuario_dest").as_string(), "GERENTE");
  EXPECT_EQ(bj::serialize(contato.at("itens")),
            R"([{"ordem":1,"data":"01/02/2023","hora":"08:30:00","dt_retorno":"10/02/2023","usuario":"BIA",)"
            R"("descricao":"PRIMEIRA"},{"ordem":2,"data":"","hora":null,"dt_retorno":"","usuario":"CAIO",)"
            R"("descricao":"SEGUNDA"}])");

  // One audit row per item, by the header's author, and one for the header.
  EXPECT_EQ(Count("LOG WHERE CHAVE = '" + numero + "' AND USUARIO = 'ANA' AND OPERACAO = 'Alteração'"), "3");
  EXPECT_EQ(Count("LOG WHERE CHAVE = '" + numero + "' AND DESCRICAO = 'INCLUSAO/ALTERACAO NUMERO: " + numero +
                  " ORDEM 1 DATA 01/02/2023 RETORNO 10/02/2023'"),
            "1");
  EXPECT_EQ(Count("LOG WHERE CHAVE = '" + numero + "' AND DESCRICAO = 'INCLUSAO/ALTERACAO NUMERO: " + numero +
                  " ORDEM 2 DATA  RETORNO '"),
            "1");
}

TEST_F(CrmRoutes, ChangeUpdatesOrderedItemsAndAppendsNewOnes) {
  const std::string numero = Create(Header([](bj::object& h) {
    h["docto"] = "PED-1";
    h["itens"] = bj::array{bj::object{{"descricao", "UM"}, {"usuario", "ana"}, {"dt_retorno", "10/02/2023"}},
                           bj::object{{"descricao", "DOIS"}, {"usuario", "ana"}}};
  }));
  const std::string logs = LogCount(numero);

  // "contato" null and "docto" absent leave their columns as they are.
  bj::object change{{"codcli", "000002"}, {"motivo", "002"},   {"usuario", "bia"},
                    {"contato", nullptr}, {"assunto", "RETORNO"}, {"tipo", "9"}};
  change["itens"] = bj::array{bj::object{{"ordem", 1}, {"descricao", "UM ALTERADO"}, {"usuario", "bia"}},
                              bj::object{{"descricao", "TRES"}, {"usuario", "caio"}, {"data", "03/03/2023"}},
                              bj::object{{"descricao", "QUATRO"}, {"usuario", "caio"}}};
  auto r = Request("PATCH", "/CRM/" + numero + "?empresa=002", bj::serialize(bj::array{change}));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Contato alterado com sucesso.","numero":")" + numero + R"("}])");

  EXPECT_EQ(Column(numero, "CODCLI"), "000002");
  EXPECT_EQ(Column(numero, "ASSUNTO"), "RETORNO");
  EXPECT_EQ(Column(numero, "TIPO"), "9");
  EXPECT_EQ(Column(numero, "CONTATO"), "JOAO");
  EXPECT_EQ(Column(numero, "DOCTO"), "PED-1");
  EXPECT_EQ(Column(numero, "USUARIO_DEST"), "ana");

  EXPECT_EQ(Count("CONTATO_ITEM_002 WHERE NUMERO = '" + numero + "'"), "4");
  EXPECT_EQ(ItemColumn(numero, 1, "DESCRICAO"), "UM ALTERADO");
  EXPECT_EQ(ItemColumn(numero, 1, "USUARIO"), "bia");
  EXPECT_EQ(ItemColumn(numero, 1, "DT_RETORNO"), "10/02/2023");  // absent: unchanged
  EXPECT_EQ(ItemColumn(numero, 2, "DESCRICAO"), "DOIS");
  EXPECT_EQ(ItemColumn(numero, 3, "DESCRICAO"), "TRES");
  EXPECT_EQ(ItemColumn(numero, 3, "DATA"), "03/03/2023");
  EXPECT_EQ(ItemColumn(numero, 4, "DESCRICAO"), "QUATRO");

  // The header by the body's author, each item by its own.
  EXPECT_EQ(std::stoi(LogCount(numero)), std::stoi(logs) + 4);
  EXPECT_EQ(Count("LOG WHERE CHAVE = '" + numero + "' AND USUARIO = 'BIA' AND DESCRICAO = "
                  "'INCLUSAO/ALTERACAO NUMERO: " + numero + " CLIENTE: 000002 CONTATO: '"),
            "1");
  EXPECT_EQ(Count("LOG WHERE CHAVE = '" + numero + "' AND USUARIO = 'CAIO' AND DESCRICAO = "
                  "'INCLUSAO/ALTERACAO NUMERO: " + numero + " ORDEM 3 DATA 03/03/2023 RETORNO '"),
            "1");
  EXPECT_EQ(Count("LOG WHERE CHAVE = '" + numero + "' AND USUARIO = 'BIA' AND DESCRICAO LIKE '% ORDEM 1 %'"), "1");
}

TEST_F(CrmRoutes, ChangeOfAnUnknownNumberWritesNothing) {
  const std::string before = Footprint();
  auto plain = Request("PATCH", "/CRM/999999?empresa=002", bj::serialize(bj::array{Header()}));
  EXPECT_EQ(plain.status, 200) << plain.body;
  EXPECT_EQ(plain.body, R"([{"resultado":"Contato alterado com sucesso.","numero":"999999"}])");

  // Follow-ups of a contact that does not exist are refused.
  const bj::object orphan = Header([](bj::object& h) { h["itens"] = bj::array{bj::object{{"descricao", "X"}}}; });
  auto withItems = Request("PATCH", "/CRM/999999?empresa=002", bj::serialize(bj::array{orphan}));
  EXPECT_EQ(withItems.status, 400);
  EXPECT_EQ(ErrorOf(withItems), "Não foi possível processar CRM: numero inválido.");
  EXPECT_EQ(Footprint(), before);
}

TEST_F(CrmRoutes, BadBodiesAreRefusedAndWriteNothing) {
  const std::string numero = Create(Header());
  const std::string before = Footprint();
  auto without = [](const char* key) { return bj::serialize(bj::array{Header([&](bj::object& h) { h.erase(key); })}); };
  auto with = [](const char* key, bj::value v) {
    return bj::serialize(bj::array{Header([&](bj::object& h) { h[key] = v; })});
  };
  struct Case {
    std::string body;
    std::string error;
  } cases[] = {
      {without("codcli"), "codcli inválido."},
      {with("codcli", nullptr), "codcli inválido."},
      {with("codcli", "  "), "codcli inválido."},
      {without("motivo"), "motivo inválido."},
      {without("usuario"), "usuario inválido."},
      {R"([{"usuario":"ana"}])", "codcli inválido."},
      {R"({"codcli":"000001","motivo":"001","usuario":"ana"})", "O corpo da requisição deve ser um array JSON."},
      {"[]", "Nenhum registro informado."},
      {"[1]", "O primeiro elemento do corpo deve ser o objeto do contato."},
      {with("data", "31/02/2024"), "Campo em formato inválido: data"},
      {with("dt_contato", "amanha"), "Campo em formato inválido: dt_contato"},
      {with("itens", bj::object{}), "itens inválido."},
      {with("itens", bj::array{1}), "itens inválido."},
      {with("itens", bj::array{bj::object{{"descricao", "A"}}, bj::object{{"dt_retorno", "99/99/2024"}}}),
       "Campo em formato inválido: dt_retorno"},
      {with("itens", bj::array{bj::object{{"ordem", "abc"}}}), "Campo em formato inválido: ordem"},
  };
  for (const auto& c : cases) {
    for (const std::string& target : {std::string("/CRM?empresa=002"), "/CRM/" + numero + "?empresa=002"}) {
      auto r = Request(target.starts_with("/CRM?") ? "POST" : "PATCH", target, c.body);
      EXPECT_EQ(r.status, 400) << target << " " << c.body;
      EXPECT_EQ(ErrorOf(r), "Não foi possível processar CRM: " + c.error) << target << " " << c.body;
    }
  }
  EXPECT_EQ(Footprint(), before);
}

TEST_F(CrmRoutes, AFailingWriteLeavesNothingHalfWritten) {
  const std::string numero = Create(Header());
  const std::string before = Footprint();
  // The second follow-up's author does not fit its column: the database refuses it.
  const bj::value tooLong = bj::string(std::string(40, 'X'));
  auto post = PostCrm(Header([&](bj::object& h) {
    h["contato"] = "NAO GRAVAR";
    h["itens"] = bj::array{bj::object{{"descricao", "OK"}}, bj::object{{"descricao", "FALHA"}, {"usuario", tooLong}}};
  }));
  EXPECT_EQ(post.status, 400) << post.body;
  EXPECT_EQ(Count("CONTATO_MOV_002 WHERE CONTATO = 'NAO GRAVAR'"), "0");

  bj::object change = Header([](bj::object& h) { h["assunto"] = "NAO GRAVAR"; });
  change["itens"] = bj::array{bj::object{{"ordem", 1}, {"descricao", "NAO GRAVAR"}},
                              bj::object{{"descricao", "FALHA"}, {"usuario", tooLong}}};
  auto patch = Request("PATCH", "/CRM/" + numero + "?empresa=002", bj::serialize(bj::array{change}));
  EXPECT_EQ(patch.status, 400) << patch.body;
  EXPECT_EQ(Column(numero, "ASSUNTO"), "APRESENTACAO");
  EXPECT_EQ(ItemColumn(numero, 1, "DESCRICAO"), "LIGAR NA SEGUNDA");
  EXPECT_EQ(Footprint(), before);
}

TEST_F(CrmRoutes, ConcurrentAppendOfTheSameOrderFailsCleanly) {
  // Another writer holds follow-up 2 of the contact in an open transaction:
  // the change reads 1 as the highest order, appends 2, waits for the other
  // writer and fails on the key once it commits; nothing of the change stays.
  const std::string numero = Create(Header());
  auto holder = connect();
  holder->startTransaction();
  holder->execute("INSERT INTO CONTATO_ITEM_002 (NUMERO, ORDEM, DESCRICAO) VALUES ('" + numero + "', 2, 'OUTRO')");
  std::atomic<bool> done{false};
  HttpResponse answer;
  std::thread patcher([&] {
    bj::object change = Header([](bj::object& h) { h["assunto"] = "CONCORRENTE"; });
    change["itens"] = bj::array{bj::object{{"descricao", "MINHA"}}};
    answer = Request("PATCH", "/CRM/" + numero + "?empresa=002", bj::serialize(bj::array{change}));
    done = true;
  });
  const std::string waiting =
      engine() == Engine::Postgres
          ? "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"
          : "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$STATE = 1 "
            "AND MON$SQL_TEXT CONTAINING 'INSERT INTO CONTATO_ITEM_002'";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool blocked = false;
  while (!done && !(blocked = Scalar(waiting) != "0") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  holder->commit();
  patcher.join();
  EXPECT_TRUE(blocked) << "the append never waited for the other writer";

  EXPECT_EQ(answer.status, 400) << answer.body;
  EXPECT_EQ(ItemColumn(numero, 2, "DESCRICAO"), "OUTRO");
  EXPECT_EQ(Count("CONTATO_ITEM_002 WHERE NUMERO = '" + numero + "'"), "2");
  EXPECT_EQ(Column(numero, "ASSUNTO"), "APRESENTACAO");
  EXPECT_EQ(LogCount(numero), "1");
}

TEST_F(CrmRoutes, DeleteRemovesHeaderAndItemsAndAuditsIt) {
  const std::string numero = Create(Header([](bj::object& h) {
    h["itens"] = bj::array{bj::object{{"descricao", "UM"}}, bj::object{{"descricao", "DOIS"}}};
  }));
  auto r = Request("DELETE", "/CRM/" + numero + "?empresa=002&usuario=bia");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Contato exclu\u00EDdo com sucesso.","numero":")" + numero + R"("}])");
  EXPECT_EQ(Count("CONTATO_MOV_002 WHERE NUMERO = '" + numero + "'"), "0");
  EXPECT_EQ(Count("CONTATO_ITEM_002 WHERE NUMERO = '" + numero + "'"), "0");
  EXPECT_EQ(Count("LOG WHERE CHAVE = '" + numero + "' AND USUARIO = 'BIA' AND OPERACAO = 'Exclusão' AND "
                  "DESCRICAO = 'EXCLUSAO NUMERO " + numero + " CLIENTE 000001 CONTATO JOAO'"),
            "1");

  const std::string before = Footprint();
  for (const std::string& target : {"/CRM/" + numero + "?empresa=002", std::string("/CRM/999999?empresa=002")}) {
    auto again = Request("DELETE", target);
    EXPECT_EQ(again.status, 400) << target;
    EXPECT_EQ(ErrorOf(again), "Não foi possível processar CRM: numero inválido.") << target;
  }
  EXPECT_EQ(Footprint(), before);
}

TEST_F(CrmRoutes, ConcurrentCreatesGetDistinctNumbers) {
  const int contatos = std::stoi(Count("CONTATO_MOV_002"));
  constexpr int kThreads = 6, kPerThread = 4;
  const std::string body = bj::serialize(bj::array{Header()});
  ExpectDistinctCreatedCodes(kThreads, kPerThread, [&] { return post("/CRM?empresa=002", body); }, "numero");
  EXPECT_EQ(std::stoi(Count("CONTATO_MOV_002")), contatos + kThreads * kPerThread);
}

}  // namespace
}  // namespace navro::test
