// The server, system, audit-log, company, access and user routes on the real
// server: lists and look-ups with their filters, paging, answer shapes, next
// codes and the error answers.
#include <algorithm>
#include <functional>
#include <regex>

#include "BuildInfo.h"
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

// Seeds the rows the cases below rely on, on top of the shared server and database. These are user
// 090, named INATIVO, with one switched-off company access, and a company 002 value for PEDIDO
// parameter 1 that differs from company 001's.
class SystemRoutes : public ServerWithDatabase {
 protected:
  // A user whose only company access is switched off, and a parameter that
  // differs between the companies.
  void SetUp() override {
    ServerWithDatabase::SetUp();
    // Nothing is seeded when the base set-up skipped or failed. seeded_ stops later tests from
    // inserting the same user row a second time.
    if (IsSkipped() || HasFatalFailure() || seeded_) return;
    auto conn = connect();
    conn->execute(db::Query(
        "INSERT INTO ACESSO_USUARIOS (CODIGO, NOME, TIPO, ATIVO) VALUES ('090', 'INATIVO', 'U', 'S')"));
    // ATIVO 'N' leaves INATIVO with no active company, so /AcessoEmpresa/INATIVO falls back to the
    // companies of its access rows and answers only _002.
    conn->execute(db::Query("INSERT INTO ACESSO_EMPRESA (USUARIO, EMPRESA, ATIVO) VALUES ('090', '002', 'N')"));
    // After this, /BuscarParametro answers 002 for company 002 and still 001 for the default
    // company.
    conn->execute(db::Query(
        "UPDATE EMP_PARAM SET VALOR = '002' WHERE TIPO = 'PEDIDO' AND CODIGO = 1 AND EMPRESA = '002'"));
    // Set only after all three statements succeed, so a throwing statement leaves it false and the
    // next test seeds again.
    seeded_ = true;
  }

 private:
  // Static, so it outlives the fixture object that gtest creates for each test.
  static inline bool seeded_ = false;
};

// Every empty result ends with this text. The user look-ups answer it alone, and the other routes
// put their own prefix before it.
constexpr const char* kNotFound = "Nenhum registro encontrado.";

TEST_F(SystemRoutes, ListsAndLookUpsFilterAsAsked) {
  const std::string log = "Não foi possível buscar Log: ";
  const std::string empresa = "Não foi possível buscar Empresa: ";
  const std::string acesso = "Não foi possível buscar Acesso: ";
  const std::string usuario = "Não foi possível buscar usuário: ";
  // The date filter keeps rows from the given day on. So 01/02/2024 leaves 20/02 and 05/03, and
  // 20/02/2024 23:59 still keeps 20/02 because only the day is read. An impossible date or a word
  // drops the filter, and all three rows come back.
  const Strings allLog{"05/03/2024", "15/01/2024", "20/02/2024"};
  const Strings bothCompanies{"_001", "_002"};
  // Several rules show in these cases. tela matches in any case. empresa works with or without the
  // underscore. form lists split on ';' and skip empty entries. The quoted OR text finds nothing.
  // /AcessoEmpresa ignores paging. /Usuario combines codigo and nome with AND, while
  // /Usuario/001?nome=GESTOR finds the code or the name, and the name only in its exact case.
  std::vector<ListCase> cases = {
      // Audit log: no parameters lists it all; the date keeps its day only.
      {"/Log", "data", allLog, ""},
      {"/LogLista", "data", allLog, ""},
      {"/Log?data=01/02/2024", "data", {"05/03/2024", "20/02/2024"}, ""},
      {"/Log?data=20/02/2024%2023:59", "data", {"05/03/2024", "20/02/2024"}, ""},
      {"/Log?data=31/02/2024", "data", allLog, ""},
      {"/Log?data=ontem", "data", allLog, ""},
      {"/Log?tela=cores", "data", {"05/03/2024", "15/01/2024"}, ""},
      {"/Log?empresa=002", "data", {"05/03/2024"}, ""},
      {"/Log?chave=001", "data", {"20/02/2024"}, ""},
      {"/LogLista?tela=CORES&empresa=_001&chave=000001", "data", {"15/01/2024"}, ""},
      {"/Log?data=01/01/2025", "", {}, log + kNotFound},
      {"/Log?tela=%27%20OR%20%271%27=%271", "", {}, log + kNotFound},
      // Companies by EMP_PAT from the path, then the query.
      {"/Empresa", "emp_pat", bothCompanies, ""},
      {"/Empresa/_002", "emp_pat", {"_002"}, ""},
      {"/Empresa?emp_pat=_001", "emp_pat", {"_001"}, ""},
      {"/Empresa/_009", "", {}, empresa + kNotFound},
      {"/Empresa/_001%27%20OR%20%271%27=%271", "", {}, empresa + kNotFound},
      // Screen rights of a user, optionally of some forms.
      {"/Acesso/DEMO", "form", {"CADCLI", "CADCOR", "CADPRO", "PEDIDO", "WIDGET", "WIDGET", "WIDGET"}, ""},
      {"/Acesso/DEMO?form=cadcli;cadpro", "form", {"CADCLI", "CADPRO"}, ""},
      {"/AcessoLista?usuario=VENDEDOR&form=;pedido;;", "form", {"PEDIDO"}, ""},
      {"/AcessoLista?usuario=VENDEDOR&form=cadcor", "", {}, acesso + kNotFound},
      {"/AcessoLista", "", {}, acesso + kNotFound},
      {"/Acesso/GESTOR", "", {}, acesso + kNotFound},
      // Companies of a user: active ones, else all of the user's, else every company.
      {"/AcessoEmpresa/DEMO", "pat", bothCompanies, ""},
      {"/AcessoEmpresaLista?usuario=VENDEDOR", "pat", {"_001"}, ""},
      {"/AcessoEmpresa/INATIVO", "pat", {"_002"}, ""},
      {"/AcessoEmpresa/GESTOR", "pat", bothCompanies, ""},
      {"/AcessoEmpresa/NINGUEM", "pat", bothCompanies, ""},
      {"/AcessoEmpresa/DEMO?pagina=2&offset=1", "pat", bothCompanies, ""},
      // Users: the list filters by part of the name and by code...
      {"/Usuario", "nome", {"DEMO", "GESTOR", "INATIVO", "VENDEDOR"}, ""},
      {"/Usuario?nome=vend", "nome", {"VENDEDOR"}, ""},
      {"/Usuario?codigo=003", "nome", {"GESTOR"}, ""},
      {"/Usuario?codigo=003&nome=demo", "", {}, usuario + kNotFound},
      // ...the look-up finds the code or the exact name, without prefix on failure.
      {"/Usuario/002", "nome", {"VENDEDOR"}, ""},
      {"/BuscarUsuario?codigo=002", "nome", {"VENDEDOR"}, ""},
      {"/BuscarUsuario?nome=DEMO", "nome", {"DEMO"}, ""},
      {"/Usuario/001?nome=GESTOR", "nome", {"DEMO", "GESTOR"}, ""},
      {"/BuscarUsuario?nome=demo", "", {}, kNotFound},
      {"/Usuario/999", "", {}, kNotFound},
      {"/BuscarUsuario", "", {}, kNotFound},
  };
  ExpectListCases(cases, get);
}

// Each whole answer is compared as serialized text, so a missing, extra or reordered key fails the
// case. An empty codrep or codfun still comes back as an empty string.
TEST_F(SystemRoutes, RowsHaveTheirColumnsAndNothingElse) {
  struct Case {
    const char* target;
    const char* body;
  } cases[] = {
      {"/Log?chave=001",
       R"([{"usuario":"DEMO","data":"20/02/2024","hora":"14:05:10","tela":"CADASTRO DE MARCA",)"
       R"("descricao":"INCLUSAO DA MARCA 001 DESCRICAO NAVRO","empresa":"_001","chave":"001","operacao":"Inclusão",)"
       R"("formulario":"NAVRO"}])"},
      {"/Empresa/_002",
       R"([{"emp_pat":"_002","emp_nome":"NAVRO TÊXTIL FILIAL","emp_cnpj":"11.222.333/0002-62","emp_cep":"89201-000",)"
       R"("emp_cidade":"JOINVILLE","emp_estado":"SC","emp_bairro":"AMÉRICA","emp_endereco":"RUA DO PRÍNCIPE",)"
       R"("emp_numero":"250"}])"},
      {"/Acesso/VENDEDOR?form=CadPro",
       R"([{"usuario":"VENDEDOR","tipo":"U","form":"CADPRO","desc_form":"CADASTRO DE PRODUTOS","consulta":"S",)"
       R"("altera":"N","exclui":"N"}])"},
      {"/AcessoEmpresa/VENDEDOR", R"([{"pat":"_001","nome":"NAVRO CONFECCOES LTDA"}])"},
      // Never the password or the token.
      {"/Usuario/002", R"([{"codigo":"002","nome":"VENDEDOR","codrep":"000001","codfun":""}])"},
      {"/Usuario?codigo=001", R"([{"codigo":"001","nome":"DEMO","codrep":"","codfun":"000001"}])"},
  };
  for (const auto& c : cases) {
    auto r = get(c.target);
    EXPECT_EQ(r.status, 200) << c.target;
    EXPECT_EQ(boost::json::serialize(Json(r)), c.body) << c.target;
  }
}

// pagina is the page and offset its size. Three log rows at size 2 leave 1 on page 2. DEMO's seven
// access rows at size 3 leave rows 4 to 6 on page 2. Four users at size 3 leave 1. Values that are
// not numbers turn paging off, so all four users come back.
TEST_F(SystemRoutes, ListRoutesArePaged) {
  struct Case {
    const char* target;
    std::size_t rows;
  } cases[] = {
      {"/Log?pagina=2&offset=2", 1},     {"/LogLista?offset=1", 1},       {"/Empresa?pagina=2&offset=1", 1},
      {"/Acesso/DEMO?pagina=2&offset=3", 3}, {"/Usuario?pagina=2&offset=3", 1}, {"/Usuario?pagina=x&offset=y", 4},
  };
  for (const auto& c : cases) {
    auto r = get(c.target);
    ASSERT_EQ(r.status, 200) << c.target << " " << r.body;
    EXPECT_EQ(Json(r).as_array().size(), c.rows) << c.target;
  }
  // Two companies at one per page leave page 3 empty, and an empty page gets the usual not-found
  // error rather than an empty list.
  EXPECT_EQ(ErrorOf(get("/Empresa?pagina=3&offset=1")), std::string("Não foi possível buscar Empresa: ") + kNotFound);
}

// Without empresa, company 001's parameter is read, and 002 and _002 name the same company. A
// missing parameter echoes its type as given, quote text included. codigo must parse as an
// integer, so text, a value too large for it and an absent value get 400.
TEST_F(SystemRoutes, BuscarParametroReadsOneCompanyParameter) {
  struct Case {
    const char* target;
    int status;
    std::string answer;  // the body when 200, else the error text
  } cases[] = {
      {"/BuscarParametro?tipo=PEDIDO&codigo=1", 200, R"([{"valor":"001"}])"},
      {"/BuscarParametro?tipo=PEDIDO&codigo=1&empresa=002", 200, R"([{"valor":"002"}])"},
      {"/BuscarParametro?tipo=PEDIDO&codigo=1&empresa=_002", 200, R"([{"valor":"002"}])"},
      {"/BuscarParametro?tipo=GERAL&codigo=2&empresa=001", 200, R"([{"valor":"2"}])"},
      {"/BuscarParametro?tipo=PEDIDO&codigo=9", 400,
       "Necessário fazer a conversão dos parâmetros de empresa. Parâmetro tipo: PEDIDO número: 9 não existe."},
      {"/BuscarParametro?tipo=PEDIDO%27%20OR%20%271%27=%271&codigo=1", 400,
       "Necessário fazer a conversão dos parâmetros de empresa. Parâmetro tipo: PEDIDO' OR '1'='1 número: 1 não existe."},
      {"/BuscarParametro?tipo=PEDIDO&codigo=abc", 400, "Parâmetro codigo inválido: 'abc' não é um número inteiro."},
      {"/BuscarParametro?tipo=PEDIDO&codigo=99999999999", 400,
       "Parâmetro codigo inválido: '99999999999' não é um número inteiro."},
      {"/BuscarParametro", 400, "Parâmetro codigo inválido: '' não é um número inteiro."},
  };
  for (const auto& c : cases) {
    auto r = get(c.target);
    EXPECT_EQ(r.status, c.status) << c.target << " " << r.body;
    EXPECT_EQ(c.status == 200 ? r.body : ErrorOf(r), c.answer) << c.target;
  }
}

// The cases run in order and share the counters. Codes 000001 to 000004 already exist, so company
// 001 hands out 000005, 000006 and then 000007 even when asked for width 3. Company 002 starts its
// own counter at 000005.
TEST_F(SystemRoutes, ProximoHandsOutTheNextFreeCodePerCompany) {
  struct Case {
    const char* target;
    const char* valor;
  } sequence[] = {
      // 000001..000004 exist: the first free code follows them.
      {"/Proximo?tabela=CADCOR&campo=COR&tamanho=6", "000005"},
      {"/Proximo?tabela=CADCOR&campo=COR&tamanho=6&empresa=001", "000006"},
      // The counter keeps the width it was created with.
      {"/Proximo?tabela=CADCOR&campo=COR&tamanho=3", "000007"},
      // Each company counts on its own.
      {"/Proximo?tabela=CADCOR&campo=COR&tamanho=6&empresa=002", "000005"},
      {"/Proximo?tabela=MARCA&campo=CODIGO&tamanho=3", "008"},
  };
  for (const auto& c : sequence) {
    auto r = get(c.target);
    EXPECT_EQ(r.status, 200) << c.target << " " << r.body;
    EXPECT_EQ(r.body, std::string(R"([{"valor":")") + c.valor + R"("}])") << c.target;
  }
  // Each counter row stores the next code to hand out and the width fixed when the row was made.
  // So 001's CADCOR counter is at 8 after handing out 7, and 002's is at 6 after 5.
  EXPECT_EQ(Scalar("SELECT PROXIMO FROM CODIGOS_001 WHERE TABELA = 'CADCOR' AND CAMPO = 'COR'"), "8");
  EXPECT_EQ(Scalar("SELECT TAMANHO FROM CODIGOS_001 WHERE TABELA = 'CADCOR' AND CAMPO = 'COR'"), "6");
  EXPECT_EQ(Scalar("SELECT PROXIMO FROM CODIGOS_002 WHERE TABELA = 'CADCOR' AND CAMPO = 'COR'"), "6");
}

TEST_F(SystemRoutes, ProximoRefusesNamesAndSizesThatAreNotSafe) {
  // Taken first so that the last check proves no refused request left a counter row behind.
  const std::string countersBefore = Scalar("SELECT COUNT(*) FROM CODIGOS_001");
  struct Case {
    const char* target;
    const char* error;
  } cases[] = {
      {"/Proximo?tabela=CADCOR;DROP&campo=COR&tamanho=6", "Nome de tabela inválido: CADCOR;DROP"},
      {"/Proximo?tabela=CADCOR&campo=COR%20FROM%20CADCOR_001--&tamanho=6",
       "Nome de campo inválido: COR FROM CADCOR_001--"},
      {"/Proximo?campo=COR&tamanho=6", "Nome de tabela inválido: "},
      {"/Proximo?tabela=CADCOR&campo=COR&tamanho=6&empresa=001%27", "Código de empresa inválido: 001'"},
      {"/Proximo?tabela=CADCOR&campo=COR&tamanho=seis", "Parâmetro tamanho inválido: 'seis' não é um número inteiro."},
      {"/Proximo?tabela=CADCOR&campo=COR", "Parâmetro tamanho inválido: '' não é um número inteiro."},
      {"/Proximo?tabela=CADCOR&campo=COR&tamanho=2000000000", "Parâmetro tamanho inválido: deve estar entre 0 e 30."},
      {"/Proximo?tabela=CADCOR&campo=COR&tamanho=-1", "Parâmetro tamanho inválido: deve estar entre 0 e 30."},
  };
  // Each refusal is a 400 whose message names the rejected value. The cases are a ';', a space or
  // '--' in a name, a missing table (empty name), a quote in the company, a tamanho that is not an
  // integer or is absent, and a tamanho outside 0 to 30 on either side.
  for (const auto& c : cases) {
    auto r = get(c.target);
    EXPECT_EQ(r.status, 400) << c.target;
    EXPECT_EQ(ErrorOf(r), c.error) << c.target;
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CODIGOS_001"), countersBefore);
}

// The answer must equal the build constants, and the build date must have the dd/mm/yyyy shape of
// the other dates in the answers.
TEST_F(SystemRoutes, VersaoAnswersTheBuildsVersionAndDate) {
  auto r = get("/Versao");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Json(r), (boost::json::array{boost::json::object{{"versao", build::kVersion}, {"data", build::kDate}}}));
  EXPECT_TRUE(std::regex_match(std::string(build::kDate), std::regex(R"(\d\d/\d\d/\d{4})"))) << build::kDate;
}

}  // namespace
}  // namespace navro::test
