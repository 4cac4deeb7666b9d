// Customers through their list, look-up and write, on the real server and
// database.
//
// Besides the demo data the suite's database holds customers 000008 (CNPJ
// "12345678000155") and 000009 (CNPJ "12345678"), changed in 2023, and a
// company "_009" in EMPRESA without any tables. Customers written here carry
// today's DT_ALTERA: the list test runs first, before any of them exists.
#include "ServerWithDatabase.h"

#include <ctime>
#include <set>

namespace navro::test {
namespace {

namespace bj = boost::json;

class EntidadeRoutes : public ServerWithDatabase {
 public:
  static void SetUpTestSuite() {
    StartSuite("", "", [](db::Connection& conn) {
      for (const char* row : {"'000008', '12345678000155', 'RAIZ IGUAL LTDA'", "'000009', '12345678', 'OITO DIGITOS'"})
        conn.execute(db::Query(std::string("INSERT INTO ENTIDADE_001 (CODCLI, CNPJ, NOME, TIPO_ENTIDADE, DT_ALTERA) "
                                           "VALUES (") + row + ", 'C', '2023-06-01 10:00:00')"));
      conn.execute(db::Query("INSERT INTO EMPRESA (EMP_PAT, EMP_NOME) VALUES ('_009', 'SEM TABELAS')"));
    });
  }

 protected:
  // A complete new-customer document with tax number `cnpj`.
  static bj::object Customer(const std::string& cnpj) {
    return bj::object{{"cnpj", cnpj},
                      {"nome", "LOJA TESTE"},
                      {"grupo", "001"},
                      {"telefone", "(47) 3333-4444"},
                      {"email", "teste@example.com"},
                      {"tipo_entidade", "C"},
                      {"cep", "89010-000"},
                      {"endereco", "RUA XV DE NOVEMBRO"},
                      {"num_end", "10"},
                      {"bairro", "CENTRO"},
                      {"cep_ent", "89010-000"},
                      {"end_ent", "RUA XV DE NOVEMBRO"},
                      {"bairro_ent", "CENTRO"},
                      {"cep_cob", "89010-000"},
                      {"end_cob", "RUA XV DE NOVEMBRO"},
                      {"bairro_cob", "CENTRO"},
                      {"cod_pais", "1058"}};
  }
  static HttpResponse PostCustomer(const bj::object& customer) {
    return post("/Entidade", bj::serialize(bj::array{customer}));
  }
  static std::string Count(const std::string& table, const std::string& where) {
    return Scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where);
  }
};

TEST_F(EntidadeRoutes, ListFilters) {
  const std::string noRow = "Não foi possível buscar entidade: Nenhum registro encontrado.";
  std::vector<ListCase> cases = {
      {"/Entidade?data=01/01/2024", "codcli", {"000001", "000002"}, ""},
      {"/EntidadeLista?data=01/01/2024", "codcli", {"000001", "000002"}, ""},
      {"/Entidade?data=01/02/2024", "codcli", {"000002"}, ""},
      {"/Entidade?data=15/01/2024%2009:00", "codcli", {"000001", "000002"}, ""},
      {"/Entidade?data=15/01/2024%2009:01", "codcli", {"000002"}, ""},
      {"/Entidade?data=01/01/2024&pagina=2&offset=1", "codcli", {"000002"}, ""},
      {"/Entidade?data=01/01/2023&tipo_entidade=F", "codcli", {"000003"}, ""},
      {"/Entidade?data=01/01/2024&ativo=S&codrep=000002", "codcli", {"000002"}, ""},
      {"/Entidade?data=01/01/2024&cnpj_rep=55.666.777/0001-88", "codcli", {"000001"}, ""},
      {"/Entidade?data=01/01/2024&nome=moda", "codcli", {"000001"}, ""},
      {"/Entidade?data=01/01/2024&nome_cid=BLUMENAU", "codcli", {"000001"}, ""},
      {"/Entidade?data=01/01/2024&cod_est=SP", "codcli", {"000002"}, ""},
      {"/Entidade?data=01/01/2024&endereco=paulista", "codcli", {"000002"}, ""},
      {"/Entidade?data=01/01/2024&empresa=002&cod_est=SC", "codcli", {"000001"}, ""},
      // Shorter than 10 characters: the exact value; from 10 on: the prefix.
      {"/Entidade?data=01/01/2020&cnpj=12345678", "codcli", {"000009"}, ""},
      {"/Entidade?data=01/01/2020&cnpj=1234567800", "codcli", {"000008"}, ""},
      {"/Entidade?data=01/01/2020&cnpj=12.345.678", "codcli", {"000001"}, ""},
      {"/Entidade?data=01/01/2020&cnpj=12.345.67", "", {}, noRow},
      {"/Entidade?data=01/01/2024&nome=x'%20OR%20'1'='1", "", {}, noRow},
      {"/Entidade?data=01/01/2030", "", {}, noRow},
      {"/Entidade", "", {}, "Não foi possível buscar entidade: Parâmetro de consulta inválido: data."},
      {"/Entidade?data=ontem", "", {}, "Não foi possível buscar entidade: 'ontem' is not a valid date and time"},
      {"/Entidade?data=31/02/2024", "", {}, "Não foi possível buscar entidade: '31/02/2024' is not a valid date and time"},
      {"/Entidade?data=01/01/2024&empresa=0%3B1", "", {}, "Não foi possível buscar entidade: Código de empresa inválido: 0;1"},
  };
  ExpectListCases(cases, get);

  // Credit used only when a tax number or code is given.
  auto list = Json(get("/Entidade?data=01/01/2024")).as_array();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_FALSE(list[0].as_object().contains("credito_utilizado"));
  auto byCnpj = Json(get("/Entidade?data=01/01/2020&cnpj=12.345.678")).as_array();
  ASSERT_EQ(byCnpj.size(), 1u);
  EXPECT_DOUBLE_EQ(byCnpj[0].at("credito_utilizado").to_number<double>(), 3000);
}

TEST_F(EntidadeRoutes, LookUpWithRepresentativesContactsCreditAndOverdueFlag) {
  ExpectListCases(
      {
          {"/Entidade/000001", "codcli", {"000001"}, ""},
          {"/BuscarEntidade?codcli=000002", "codcli", {"000002"}, ""},
          {"/BuscarEntidade?cnpj=123.456.789-01", "codcli", {"000002"}, ""},
          {"/Entidade/000001?empresa=002", "codcli", {"000001"}, ""},
          {"/Entidade/999999", "", {}, "Não foi possível buscar entidade: Nenhum registro encontrado."},
          {"/BuscarEntidade", "", {},
           "Não foi possível buscar entidade: Parâmetro de consulta inválido: obrigatório informar cnpj ou codcli."},
      },
      get);

  // The receivables of both demo companies count (company _009 has none and
  // is skipped): 1500.00 open and overdue per company for 000001, 450.00
  // open and not yet due per company for 000002.
  auto first = Json(get("/Entidade/000001")).as_array();
  ASSERT_EQ(first.size(), 1u);
  const bj::object& c = first[0].as_object();
  std::vector<std::string> keys;
  for (const auto& kv : c) keys.emplace_back(kv.key());
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "nome",      "fantasia",  "telefone",    "telefone2",  "email",    "endereco",  "bairro",
                      "cep",       "nome_cid",  "cod_est",     "num_end",    "complemento", "cnpj",   "codcli",
                      "data_cad",  "sit_cli",   "grupo",       "inscricao",  "insc_mun", "ativo",     "bloqueio",
                      "dt_altera", "condicao",  "codrep",      "credito",    "credito_utilizado", "motivo",
                      "transporte", "obs",      "obs_finan",   "banco",      "agencia",  "conta",     "tabela",
                      "data_fund", "cod_pais",  "cep_cob",     "cnpj_cob",   "end_cob",  "insc_cob",  "bairro_cob",
                      "num_cob",   "fone_cob",  "cep_ent",     "cnpj_ent",   "end_ent",  "insc_ent",  "bairro_ent",
                      "num_ent",   "comp_ent",  "inadimplente", "contatos"}));
  std::set<std::string> codreps;
  for (const auto& code : c.at("codrep").as_array()) codreps.insert(std::string(code.as_string()));
  EXPECT_EQ(codreps, (std::set<std::string>{"000001", "000002"}));
  EXPECT_DOUBLE_EQ(c.at("credito_utilizado").to_number<double>(), 3000);
  EXPECT_EQ(c.at("inadimplente").as_string(), "S");
  EXPECT_EQ(c.at("nome_cid").as_string(), "BLUMENAU");
  EXPECT_EQ(bj::serialize(c.at("contatos")),
            R"([{"email":"ana@example.com","nome":"ANA PAULA","tipo":"1","fone":"(47) 3322-1101","dt_nasc":"12/04/1985","obs":"COMPRADORA","ordem":1},)"
            R"({"email":"financeiro@example.com","nome":"CARLOS SOUZA","tipo":"3","fone":"+55 (47) 99999-1234","dt_nasc":"30/12/1899","obs":"FINANCEIRO","ordem":2}])");

  auto second = Json(get("/Entidade/000002")).as_array();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(bj::serialize(second[0].at("codrep")), R"(["000002"])");
  EXPECT_DOUBLE_EQ(second[0].at("credito_utilizado").to_number<double>(), 900);
  EXPECT_EQ(second[0].at("inadimplente").as_string(), "N");
}

TEST_F(EntidadeRoutes, WriteRecognisesKnownCustomersAndKeepsLinksAndContactsSingle) {
  const std::string cnpj = "11.222.333/0001-81", cpf = "529.982.247-25";
  auto withoutDelivery = [](bj::object& d) {
    for (const char* k : {"cep_ent", "end_ent", "bairro_ent"}) d.erase(k);
  };
  auto withLinksAndContacts = [](bj::object& d) {
    d["codrep"] = bj::array{"000001", "000001"};
    d["contatos"] = bj::array{bj::object{{"nome", "JOAO"}, {"tipo", "1"}, {"fone", "4799990000"}},
                              bj::object{{"nome", "JOAO"}, {"tipo", "1"}, {"email", "joao@example.com"}}};
  };
  struct Case {
    const char* what;
    std::string cnpj;
    std::function<void(bj::object&)> change;
    std::string expect;  // "novo", "conhecido" (the code of the case before) or the error
    std::string cnpjAnswer;
  } cases[] = {
      {"new CNPJ in digits", "11222333000181", withLinksAndContacts, "novo", cnpj},
      {"same CNPJ punctuated", cnpj, withLinksAndContacts, "conhecido", cnpj},
      {"known without delivery address", " 11 222 333 0001 81 ", withoutDelivery, "conhecido", cnpj},
      {"new CPF punctuated", cpf, {}, "novo", cpf},
      {"same CPF in digits", "52998224725", {}, "conhecido", cpf},
      {"new without delivery address", "22333444000172", withoutDelivery, "cep_ent inválido.", ""},
      {"all-zero CNPJ", "00000000000000", {}, "novo", "00.000.000/0000-00"},
      {"all-zero CNPJ again", "00.000.000/0000-00", {}, "novo", "00.000.000/0000-00"},
      {"existing codcli", "22333444000172", [](bj::object& d) { d["codcli"] = "000001"; },
       "codcli 000001 já cadastrado. Impossível continuar.", ""},
      {"known with an existing codcli", cnpj, [](bj::object& d) { d["codcli"] = "000002"; },
       "codcli 000002 já cadastrado. Impossível continuar.", ""},
      {"short tax number", "123.456.789", {}, "cnpj inválido.", ""},
      {"no tax number", "", {}, "cnpj inválido.", ""},
      {"invalid e-mail", "22333444000172", [](bj::object& d) { d["email"] = "teste@example"; }, "email inválido.", ""},
      {"unknown representatives", "22333444000172", [](bj::object& d) { d["codrep"] = bj::array{"000001", "99", "12345678901"}; },
       "Representante(s) inválido(s): 99,12345678901", ""},
  };
  std::string previous;
  std::map<std::string, std::string> codes;  // case → code
  std::set<std::string> newCodes;
  for (const auto& c : cases) {
    bj::object doc = Customer(c.cnpj);
    if (c.change) c.change(doc);
    auto r = PostCustomer(doc);
    if (c.expect != "novo" && c.expect != "conhecido") {
      EXPECT_EQ(r.status, 400) << c.what << " " << r.body;
      EXPECT_EQ(ErrorOf(r), "Não foi possível processar entidade: " + c.expect) << c.what;
      continue;
    }
    ASSERT_EQ(r.status, 200) << c.what << " " << r.body;
    const bj::value parsed = Json(r);
    const bj::object& answer = parsed.as_array().at(0).as_object();
    const std::string code(answer.at("codcli").as_string());
    EXPECT_EQ(answer.at("cnpj").as_string(), c.cnpjAnswer) << c.what;
    if (c.expect == "novo") {
      EXPECT_EQ(answer.at("resultado").as_string(), "Inclusão efetuada com sucesso") << c.what;
      EXPECT_TRUE(newCodes.insert(code).second) << c.what << " got a code already given: " << code;
    } else {
      EXPECT_EQ(answer.at("resultado").as_string(), "Alteração efetuada com sucesso") << c.what;
      EXPECT_EQ(code, previous) << c.what;
    }
    previous = code;
    codes[c.what] = code;
  }
  EXPECT_EQ(newCodes.size(), 4u);

  const std::string company = codes["new CNPJ in digits"], person = codes["new CPF punctuated"];
  EXPECT_EQ(Scalar("SELECT TIPO FROM ENTIDADE_001 WHERE CODCLI = '" + company + "'"), "2");
  EXPECT_EQ(Scalar("SELECT TIPO FROM ENTIDADE_001 WHERE CODCLI = '" + person + "'"), "1");
  EXPECT_EQ(Count("ENTIDADE_001", "CNPJ = '" + cnpj + "'"), "1");
  EXPECT_EQ(Count("ENTIDADE_001", "CNPJ = '00.000.000/0000-00'"), "2");
  // The representative and the contact sent twice, in two documents, stay single.
  EXPECT_EQ(Count("CLI_COM_001", "CODCLI = '" + company + "'"), "1");
  EXPECT_EQ(Scalar("SELECT CODREP FROM ENTIDADE_001 WHERE CODCLI = '" + company + "'"), "000001");
  EXPECT_EQ(Count("CONTATO_001", "CODCLI = '" + company + "'"), "1");
  EXPECT_EQ(Scalar("SELECT EMAIL FROM CONTATO_001 WHERE CODCLI = '" + company + "'"), "joao@example.com");
  EXPECT_EQ(Scalar("SELECT FONE FROM CONTATO_001 WHERE CODCLI = '" + company + "'"), "4799990000");
  // Audit rows of the create and of the changes.
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM LOG WHERE CHAVE = '" + company + "' AND OPERACAO = 'Inclusão'"),
            "INCLUSAO ENTIDADE CODIGO: " + company + " TIPO: 2 ATIVO: S BLOQUEADO: N CEP: 89010-000");
  EXPECT_EQ(Count("LOG", "CHAVE = '" + company + "' AND TELA = 'CADASTRO DE CLIENTE'"), "3");
  // Nothing of the refused documents was written.
  EXPECT_EQ(Count("ENTIDADE_001", "CNPJ = '22.333.444/0001-72'"), "0");
}

TEST_F(EntidadeRoutes, KnownCustomerChangeBindsValuesAndKeepsNameAndRepresentative) {
  bj::object doc = Customer("33444555000163");
  doc["codrep"] = bj::array{"000002", "111.222.333-96"};  // a code and a representative's CPF
  doc["credito"] = 1500.5;
  auto created = PostCustomer(doc);
  ASSERT_EQ(created.status, 200) << created.body;
  const std::string code(Json(created).as_array().at(0).at("codcli").as_string());
  EXPECT_EQ(Scalar("SELECT CODREP FROM ENTIDADE_001 WHERE CODCLI = '" + code + "'"), "000002");
  EXPECT_EQ(Count("CLI_COM_001", "CODCLI = '" + code + "' AND CODREP IN ('000001', '000002')"), "2");

  bj::object change{{"cnpj", "33.444.555/0001-63"}, {"nome", "OUTRO NOME"}, {"codrep", "000002"},
                    {"fantasia", "D'AVILA; DROP TABLE X"}, {"credito", "2500,75"}, {"obs", "NOVA OBS"}};
  auto changed = PostCustomer(change);
  ASSERT_EQ(changed.status, 200) << changed.body;
  EXPECT_EQ(Scalar("SELECT NOME FROM ENTIDADE_001 WHERE CODCLI = '" + code + "'"), "LOJA TESTE");
  EXPECT_EQ(Scalar("SELECT FANTASIA FROM ENTIDADE_001 WHERE CODCLI = '" + code + "'"), "D'AVILA; DROP TABLE X");
  EXPECT_EQ(Scalar("SELECT CREDITO FROM ENTIDADE_001 WHERE CODCLI = '" + code + "'"), "2500,75");  // the test helper writes decimals with a comma
  EXPECT_EQ(Scalar("SELECT EMAIL FROM ENTIDADE_001 WHERE CODCLI = '" + code + "'"), "teste@example.com");
  EXPECT_EQ(Count("CLI_COM_001", "CODCLI = '" + code + "'"), "2");

  // Created and changed customers carry today's change date: the incremental
  // list of the apps sees them.
  std::time_t now = std::time(nullptr);
  char today[16];
  std::strftime(today, sizeof today, "%d/%m/%Y", std::localtime(&now));
  EXPECT_EQ(SortedValues(get(std::string("/Entidade?data=") + today + "&cnpj=33.444.555/0001-63"), "codcli"),
            Strings{code});

  // The look-up answers the links; a customer created with an empty list has none.
  bj::object none = Customer("44555666000154");
  none["codrep"] = bj::array{};
  auto noLinks = PostCustomer(none);
  ASSERT_EQ(noLinks.status, 200) << noLinks.body;
  const std::string noLinksCode(Json(noLinks).as_array().at(0).at("codcli").as_string());
  EXPECT_EQ(Count("CLI_COM_001", "CODCLI = '" + noLinksCode + "'"), "0");
  auto looked = Json(get("/Entidade/" + noLinksCode)).as_array();
  ASSERT_EQ(looked.size(), 1u);
  EXPECT_EQ(bj::serialize(looked[0].at("codrep")), "[]");
  EXPECT_EQ(looked[0].at("inadimplente").as_string(), "N");
  EXPECT_DOUBLE_EQ(looked[0].at("credito_utilizado").to_number<double>(), 0);
}

TEST_F(EntidadeRoutes, AFailingWriteLeavesNothing) {
  const std::string footprint = Count("ENTIDADE_001", "1=1") + Count("CIDADE_001", "1=1") + Count("CADCEP_001", "1=1") +
                                Count("CLI_COM_001", "1=1") + Count("CONTATO_001", "1=1") + Count("LOG", "1=1");
  // A new city and postal code come before the contact that the table cannot hold.
  bj::object doc = Customer("55666777000145");
  doc["cod_cid"] = "9999999";
  doc["nome_cid"] = "CIDADE NOVA";
  doc["uf"] = "SC";
  doc["cep"] = "89999-000";
  doc["codrep"] = "000001";
  doc["contatos"] = bj::array{bj::object{{"nome", std::string(200, 'X')}}};
  auto r = PostCustomer(doc);
  EXPECT_EQ(r.status, 400) << r.body;
  EXPECT_EQ(Count("CIDADE_001", "COD_CID = '9999999'"), "0");

  struct Case {
    std::function<void(bj::object&)> change;
    const char* error;
  } cases[] = {
      {[](bj::object& d) { d["email"] = "sem-arroba.com"; }, "email inválido."},
      {[](bj::object& d) { d["data_fund"] = "31/02/2020"; }, "Campo em formato inválido: data_fund"},
      {[](bj::object& d) { d["credito"] = "muito"; }, "Campo em formato inválido: credito"},
      {[](bj::object& d) { d["contatos"] = bj::array{bj::object{{"nome", "ZE"}, {"dt_nasc", "1990-01-31"}}}; },
       "Campo em formato inválido: dt_nasc"},
      {[](bj::object& d) { d["contatos"] = "ZE"; }, "contatos inválido."},
      {[](bj::object& d) { d["contatos"] = bj::array{"ZE"}; }, "contatos inválido."},
  };
  for (const auto& c : cases) {
    bj::object d = doc;
    d["contatos"] = bj::array{};
    c.change(d);
    auto refused = PostCustomer(d);
    EXPECT_EQ(refused.status, 400) << c.error;
    EXPECT_EQ(ErrorOf(refused), std::string("Não foi possível processar entidade: ") + c.error);
  }
  for (const auto& [body, error] : std::vector<std::pair<std::string, std::string>>{
           {R"({"cnpj":"55666777000145"})", "O corpo da requisição deve ser um array JSON."},
           {"[]", "Nenhum registro informado."},
           {"[1]", "O primeiro elemento do corpo deve ser o objeto da entidade."}}) {
    auto refused = post("/Entidade", body);
    EXPECT_EQ(refused.status, 400) << body;
    EXPECT_EQ(ErrorOf(refused), "Não foi possível processar entidade: " + error) << body;
  }
  EXPECT_EQ(Count("ENTIDADE_001", "1=1") + Count("CIDADE_001", "1=1") + Count("CADCEP_001", "1=1") +
                Count("CLI_COM_001", "1=1") + Count("CONTATO_001", "1=1") + Count("LOG", "1=1"),
            footprint);
}

TEST_F(EntidadeRoutes, ConcurrentCreatesGetDistinctCodes) {
  // The all-zero CNPJ always creates a new customer.
  const std::string body = bj::serialize(bj::array{Customer("00.000.000/0000-00")});
  ExpectDistinctCreatedCodes(8, 3, [&] { return post("/Entidade", body); }, "codcli");
}

}  // namespace
}  // namespace navro::test
