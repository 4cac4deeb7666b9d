// Boxes, warehouses, labels, applications, materials, units, size ranges,
// statuses, combinations, product parts, operations and employees through
// their routes on the real server: lists, look-ups, filters, paging, the
// special answer shapes and the creates with their checks and audit rows.
#include <algorithm>

#include "ServerWithDatabase.h"
#include "Utils/DateText.h"

namespace navro::test {
namespace {

class MasterDataBRoutes : public ServerWithDatabase {
 protected:
  // The "codigo" of every row, sorted.
  static std::vector<std::string> Codes(const HttpResponse& r) {
    std::vector<std::string> codes;
    auto v = Json(r);
    if (v.is_array())
      for (const auto& row : v.as_array())
        if (row.is_object() && row.as_object().contains("codigo")) codes.emplace_back(row.at("codigo").as_string());
    std::sort(codes.begin(), codes.end());
    return codes;
  }
  static std::vector<std::string> Sorted(const boost::json::value& strings) {
    std::vector<std::string> out;
    for (const auto& s : strings.as_array()) out.emplace_back(s.as_string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // The expected answer, compared as JSON: the wire escapes non-ASCII letters.
  static boost::json::value J(std::string_view text) { return boost::json::parse(text); }
  static std::size_t RowCount(const std::string& target) {
    auto v = Json(get(target));
    return v.is_array() ? v.as_array().size() : 0;
  }
};

using Texts = std::vector<std::string>;

TEST_F(MasterDataBRoutes, ListsLookUpsAndFilters) {
  struct Case {
    const char* target;
    Texts codes;        // the rows' "codigo", sorted; empty: a 400 answer is expected
    const char* error;  // the 400 answer's text
  } cases[] = {
      {"/Caixa", {"001", "002", "003"}, ""},
      {"/CaixaLista", {"001", "002", "003"}, ""},
      {"/Caixa/002", {"002"}, ""},
      {"/Caixa?codigo=002", {"001", "002", "003"}, ""},  // the key comes from the path only
      {"/Caixa/'x", {}, "Não foi possível buscar Caixa: Nenhum registro encontrado."},
      {"/Caixa?empresa=001;DROP", {}, "Não foi possível buscar Caixa: Código de empresa inválido: 001;DROP"},
      {"/Deposito", {"001", "002", "003", "009"}, ""},
      {"/DepositoLista?prioridade=1", {"001", "009"}, ""},
      {"/Deposito/009?prioridade=1", {"009"}, ""},
      {"/Deposito/002?prioridade=1", {}, "Não foi possível buscar Deposito: Nenhum registro encontrado."},
      {"/Deposito?prioridade=abc", {}, "Não foi possível buscar Deposito: prioridade inválida."},
      {"/Etiqueta", {"001", "002"}, ""},
      {"/Etiqueta/002", {"002"}, ""},
      {"/EtiquetaLista", {"001", "002"}, ""},
      {"/Aplicacao", {"001", "002", "003"}, ""},
      {"/Aplicacao/003", {"003"}, ""},
      {"/Aplicacao/009", {}, "Não foi possível buscar Aplicação: Nenhum registro encontrado."},
      {"/Medida", {"KG", "M", "PC", "UN"}, ""},
      {"/Medida/KG", {"KG"}, ""},
      {"/MedidaLista?codigo=PC", {"PC"}, ""},  // path then query
      {"/Medida/XX", {}, "Não foi possível buscar medida: Nenhum registro encontrado."},
      {"/FaixaTamanho", {"01", "02", "03"}, ""},
      {"/FaixaTamanho/02", {"02"}, ""},
      {"/FaixaTamanhoLista?codigo=02", {"01", "02", "03"}, ""},
      {"/Status", {"001", "002", "003"}, ""},
      {"/Status/003", {"003"}, ""},
      {"/StatusLista?codigo=003", {"001", "002", "003"}, ""},
      {"/Status/004", {}, "Não foi possível buscar status: Nenhum registro encontrado."},
      {"/ParteProduto", {"000001", "000001", "000002", "000003"}, ""},
      {"/ParteProdutoLista?codigo=000001", {"000001", "000001"}, ""},
      {"/ParteProduto/000002", {"000002"}, ""},
      {"/ParteProduto/000009", {}, "Não foi possível buscar parte produto: Nenhum registro encontrado."},
      {"/Operacao", {"0001", "0002", "0003"}, ""},
      {"/OperacaoLista?codigo=0002", {"0001", "0002", "0003"}, ""},
      {"/Operacao/0002", {"0002"}, ""},
      {"/BuscarOperacao?codigo=0003", {"0003"}, ""},
      {"/BuscarOperacao", {"0001", "0002", "0003"}, ""},
      {"/Operacao/0009", {}, "Não foi possível buscar operação: Nenhum registro encontrado."},
      {"/Funcionario", {"000001", "000002", "000003"}, ""},  // 000004 is not active
      {"/FuncionarioLista", {"000001", "000002", "000003"}, ""},
      {"/Material", {"MT0001", "MT0002", "MT0003", "MT0004"}, ""},
      {"/Material/MT0002", {"MT0002"}, ""},
      {"/MaterialLista?codigo=MT0003", {"MT0003"}, ""},
      {"/Material?data=01/02/2024", {"MT0002"}, ""},
      {"/Material?data=10/01/2024%2017:45", {"MT0001", "MT0002"}, ""},  // the day counts, not the time
      {"/Material/MT0001?data=11/01/2024", {}, "Não foi possível buscar Material: Nenhum registro encontrado."},
      {"/Material?data=31/02/2024", {}, "Não foi possível buscar Material: data inválida."},
      {"/Material?data=2024-02-01", {}, "Não foi possível buscar Material: data inválida."},
  };
  for (const auto& c : cases) {
    auto r = get(c.target);
    if (c.codes.empty()) {
      EXPECT_EQ(r.status, 400) << c.target;
      EXPECT_EQ(ErrorOf(r), c.error) << c.target;
      continue;
    }
    EXPECT_EQ(r.status, 200) << c.target << " " << r.body;
    EXPECT_EQ(Codes(r), c.codes) << c.target;
  }
}

TEST_F(MasterDataBRoutes, RowsCarryTheirColumnsAndTheCompanysTable) {
  struct Case {
    const char* target;
    const char* json;
  } cases[] = {
      {"/Status/002", R"([{"codigo":"002","descricao":"EM DESENVOLVIMENTO","bloq_prod":"S","bloq_of":"N"}])"},
      {"/Medida/KG", R"([{"codigo":"KG","descricao":"QUILOGRAMA"}])"},
      {"/Aplicacao/001", R"([{"codigo":"001","descricao":"BORDADO"}])"},
      {"/FaixaTamanho/01", R"([{"codigo":"01","descricao":"ADULTO P AO GG","tamanho":1}])"},
      {"/Deposito/009?empresa=002",
       R"([{"codigo":"009","descricao":"DEPOSITO EXCLUSIVO 002","prioridade":1,"ativo":"S"}])"},
      {"/Caixa/001?empresa=_002",
       R"([{"codigo":"001","descricao":"CAIXA PEQUENA","altura":20,"largura":30,"comprimento":40,"peso":0.35,"capacidade":20}])"},
      // A part kind that TIPO_APL does not know still lists the part.
      {"/ParteProduto/000003",
       R"([{"codigo":"000003","parte":"004","descricao":"","fluxo":"001","principal":"","estoque":""}])"},
      {"/Operacao/0002", R"([{"codigo":"0002","descricao":"PREGAR GOLA"}])"},
  };
  for (const auto& c : cases) {
    auto r = get(c.target);
    EXPECT_EQ(r.status, 200) << c.target;
    EXPECT_EQ(Json(r), J(c.json)) << c.target;
  }

  auto operations = Json(get("/OperacaoLista")).as_array();
  ASSERT_FALSE(operations.empty());
  Texts keys;
  for (const auto& member : operations[0].as_object()) keys.emplace_back(member.key());
  EXPECT_EQ(keys, (Texts{"codigo", "maquina", "observacao", "descricao", "tipo"}));

  auto employees = Json(get("/Funcionario")).as_array();
  ASSERT_FALSE(employees.empty());
  keys.clear();
  for (const auto& member : employees[0].as_object()) keys.emplace_back(member.key());
  EXPECT_EQ(keys, (Texts{"codigo", "nome", "turno", "cargo", "setor"}));
}

TEST_F(MasterDataBRoutes, MaterialsCarryTheirColoursAsAnArray) {
  auto rows = Json(get("/Material/MT0001")).as_array();
  ASSERT_EQ(rows.size(), 1u);
  auto row = rows[0].as_object();
  EXPECT_EQ(Sorted(row.at("cor")), (Texts{"000001", "000002", "000003"}));
  row.erase("cor");
  EXPECT_EQ(
      boost::json::serialize(row),
      R"({"codigo":"MT0001","dt_altera":"10/01/2024","unidade":"KG","descricao":"MEIA MALHA 30.1 PENTEADA","grupo":"002","sub_grupo":"002"})");

  auto single = Json(get("/Material/MT0004")).as_array();
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(boost::json::serialize(single[0].at("cor")), R"(["000002"])");
  EXPECT_EQ(single[0].at("dt_altera"), "");
}

TEST_F(MasterDataBRoutes, ListsArePagedAndLookUpsAreNot) {
  struct Case {
    const char* target;
    std::size_t rows;
  } cases[] = {
      {"/Caixa?pagina=2&offset=2", 1},
      {"/Deposito?pagina=1&offset=3", 3},
      {"/Etiqueta?offset=1", 1},
      {"/AplicacaoLista?pagina=3&offset=1", 1},
      {"/Medida?pagina=2&offset=3", 1},
      {"/FaixaTamanho?pagina=2&offset=2", 1},
      {"/Status?offset=2", 2},
      {"/ParteProduto?pagina=2&offset=3", 1},
      {"/Operacao?pagina=2&offset=2", 1},
      {"/Funcionario?pagina=2&offset=2", 1},
      {"/Material?pagina=2&offset=3", 1},
      {"/Material?pagina=x&offset=y", 4},
      {"/BuscarOperacao?offset=1", 3},
      {"/Combinacao/000001?offset=1", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(RowCount(c.target), c.rows) << c.target;

  auto empty = get("/Status?pagina=3&offset=2");
  EXPECT_EQ(empty.status, 400);
  EXPECT_EQ(ErrorOf(empty), "Não foi possível buscar status: Nenhum registro encontrado.");
}

TEST_F(MasterDataBRoutes, CombinationLookUpLeavesBlankColoursOut) {
  auto r = get("/Combinacao/000001");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(
      Json(r),
      J(R"([{"codigo":"000001","ordem":1,"parte":"001","malha":"MT0001","descricao":"CORPO EM MEIA MALHA","tipo":"M","cor":"000001","cor01":"000001","cor02":"000002","cor03":"000003"},)"
        R"({"codigo":"000001","ordem":2,"parte":"003","malha":"MT0001","descricao":"GOLA EM MEIA MALHA","tipo":"M","cor":"000001","cor01":"000002","cor02":"000001","cor03":"000001"}])"));
  EXPECT_EQ(
      Json(get("/BuscarCombinacao?codigo=000003")),
      J(R"([{"codigo":"000003","ordem":1,"parte":"001","malha":"MT0002","descricao":"CORPO EM SARJA","tipo":"T","cor":"000003","cor01":"000003"}])"));
  EXPECT_EQ(get("/Combinacao?codigo=000003").status, 200);

  for (const char* target : {"/BuscarCombinacao", "/Combinacao", "/Combinacao/000002"}) {
    auto none = get(target);
    EXPECT_EQ(none.status, 400) << target;
    EXPECT_EQ(ErrorOf(none), "Não foi possível buscar combinação: Nenhum registro encontrado.") << target;
  }
}

TEST_F(MasterDataBRoutes, EmployeeLookUpListsTheSectorsTheyPostIn) {
  auto sectors = [](const HttpResponse& r) {
    Texts out;
    const auto answer = Json(r);
    for (const auto& s : answer.as_array().at(0).at("setores").as_array())
      out.emplace_back(std::string(s.at("setor").as_string()) + " " + std::string(s.at("desc_setor").as_string()));
    std::sort(out.begin(), out.end());
    return out;
  };
  auto ana = get("/Funcionario/000001");
  ASSERT_EQ(ana.status, 200) << ana.body;
  EXPECT_EQ(Json(ana).as_array()[0].at("nome"), "ANA PAULA SOUZA");
  EXPECT_EQ(sectors(ana), (Texts{"002 COSTURA", "004 REVISAO"}));
  // Only production sectors where postings move stock count (003 is a print shop).
  EXPECT_EQ(sectors(get("/BuscarFuncionario?codigo=000002")), (Texts{"001 CORTE"}));

  EXPECT_EQ(Json(get("/Funcionario/000003")), J(R"([{"codigo":"000003","nome":"JOÃO PEREIRA"}])"));
  EXPECT_EQ(Json(get("/BuscarFuncionario?codigo=000004")), J(R"([{"codigo":"000004","nome":"MARIA SILVA"}])"));
  for (const char* target : {"/BuscarFuncionario", "/Funcionario/999999", "/Funcionario/000001?empresa=003"}) {
    auto none = get(target);
    EXPECT_EQ(none.status, 400) << target;
    EXPECT_NE(ErrorOf(none).find("Não foi possível buscar Funcionário: "), std::string::npos) << target;
  }
  EXPECT_EQ(ErrorOf(get("/BuscarFuncionario")), "Não foi possível buscar Funcionário: Nenhum registro encontrado.");
}

TEST_F(MasterDataBRoutes, SizeRangeIsStoredWithItsSizesAndAudited) {
  auto r = post(
      "/FaixaTamanho",
      R"([{"descricao":"Plus Size","tamanho":1,"tamanhos":[{"tamanho":"G1","ordem":1},{"tamanho":"G2","ordem":2}]},)"
      R"({"descricao":"ignorada"}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Json(r), J(R"([{"resultado":"Faixa tamanho cadastrada com sucesso","codigo":"04"}])"));
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM FAIXA_001 WHERE CODIGO = '04'"), "Plus Size");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM FAIXA_ITEN_001 WHERE FAIXA = '04'"), "2");
  EXPECT_EQ(Scalar("SELECT ORDEM FROM FAIXA_ITEN_001 WHERE FAIXA = '04' AND TAMANHO = 'G2'"), "2");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM FAIXA_001 WHERE DESCRICAO = 'ignorada'"), "0");
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM LOG WHERE TELA = 'FAIXA DE PRODUTO' AND CHAVE = '04'"),
            "INCLUSAO DA FAIXA COD. 04, DESC. PLUS SIZE, ESPACO ENTRE TAM. 1");

  const std::string ranges = Scalar("SELECT COUNT(*) FROM FAIXA_001");
  const std::string sizes = Scalar("SELECT COUNT(*) FROM FAIXA_ITEN_001");
  struct Case {
    const char* body;
    const char* error;
  } cases[] = {
      {R"([{"descricao":" ","tamanho":1,"tamanhos":[{"tamanho":"P"}]}])", "descricao inválida."},
      {R"([{"descricao":"X","tamanhos":[{"tamanho":"P"}]}])", "tamanho inválido."},
      {R"([{"descricao":"X","tamanho":1}])", "tamanhos inválidos."},
      {R"([{"descricao":"X","tamanho":1,"tamanhos":"P,M"}])", "tamanhos inválidos."},
      {R"([{"descricao":"X","tamanho":1,"tamanhos":[{"tamanho":"P"},"M"]}])", "tamanhos inválidos."},
      {R"([{"descricao":"X","tamanho":1,"tamanhos":[{"tamanho":"P"},{"ordem":2}]}])", "tamanho inválido."},
      {R"([{"descricao":"X","tamanho":"um","tamanhos":[{"tamanho":"P"}]}])", "Campo em formato inválido: tamanho"},
      {R"([])", "Nenhum registro informado."},
      {R"(["X"])", "O cabeçalho da faixa deve ser um objeto JSON."},
  };
  for (const auto& c : cases) {
    auto bad = post("/FaixaTamanho", c.body);
    EXPECT_EQ(bad.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(bad), std::string("Não foi possível processar faixa tamanho: ") + c.error) << c.body;
  }
  // A size given twice fails on the second insert: the range and its first size go too.
  auto twice =
      post("/FaixaTamanho", R"([{"descricao":"Dupla","tamanho":1,"tamanhos":[{"tamanho":"P"},{"tamanho":"P"}]}])");
  EXPECT_EQ(twice.status, 400);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM FAIXA_001"), ranges);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM FAIXA_ITEN_001"), sizes);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE TELA = 'FAIXA DE PRODUTO'"), "1");
}

TEST_F(MasterDataBRoutes, ProductPartIsStoredUnderTheGivenCode) {
  auto r = post("/ParteProduto", R"([{"codigo":"000002","parte":"002","fluxo":"002","padrao":"N"}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Json(r), J(R"([{"resultado":"Parte cadastrada com sucesso."}])"));
  EXPECT_EQ(Scalar("SELECT PADRAO FROM PRO_FLUXO_001 WHERE CODIGO = '000002' AND PARTE = '002' AND FLUXO = '002'"),
            "N");
  EXPECT_EQ(Codes(get("/ParteProduto/000002")), (Texts{"000002", "000002"}));

  const std::string parts = Scalar("SELECT COUNT(*) FROM PRO_FLUXO_001");
  struct Case {
    const char* body;
    const char* error;
  } cases[] = {
      {R"([{"parte":"002","fluxo":"002","padrao":"N"}])", "codigo inválido."},
      {R"([{"codigo":"000002","parte":" ","fluxo":"002","padrao":"N"}])", "parte inválida."},
      {R"([{"codigo":"000002","parte":"002","padrao":"N"}])", "parte inválida."},
      {R"([{"codigo":"000002","parte":"002","fluxo":"002"}])", "padrao inválido."},
      {R"([{"codigo":"000002","parte":"002","fluxo":"002","padrao":"S"}])",
       "Parte já cadastrada para este produto e fluxo."},
  };
  for (const auto& c : cases) {
    auto bad = post("/ParteProduto", c.body);
    EXPECT_EQ(bad.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(bad), std::string("Não foi possível processar parte produto: ") + c.error) << c.body;
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PRO_FLUXO_001"), parts);
}

TEST_F(MasterDataBRoutes, CombinationIsCreatedOrUpdated) {
  auto created = post("/Combinacao",
                      R"([{"codigo":"000002","ordem":1,"parte":"001","tipo":"M","malha":"MT0001","descricao":"CORPO",)"
                      R"("cor":"000002","cor01":"000002"}])");
  ASSERT_EQ(created.status, 200) << created.body;
  EXPECT_EQ(Json(created), J(R"([{"resultado":"Combinação cadastrada com sucesso."}])"));
  EXPECT_EQ(
      Json(get("/Combinacao/000002")),
      J(R"([{"codigo":"000002","ordem":1,"parte":"001","malha":"MT0001","descricao":"CORPO","tipo":"M","cor":"000002","cor01":"000002"}])"));

  // Only the columns the body carries change; MALHA and DESCRICAO may be left out.
  auto updated =
      post("/Combinacao",
           R"([{"codigo":"000002","ordem":1,"parte":"001","tipo":"M","cor02":"000003","descricao":"O'Neil"}])");
  ASSERT_EQ(updated.status, 200) << updated.body;
  EXPECT_EQ(Json(updated), J(R"([{"resultado":"Combinação alterada com sucesso."}])"));
  EXPECT_EQ(
      Json(get("/Combinacao/000002")),
      J(R"([{"codigo":"000002","ordem":1,"parte":"001","malha":"MT0001","descricao":"O'Neil","tipo":"M","cor":"000002","cor01":"000002","cor02":"000003"}])"));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE CHAVE = '000002'"), "0");

  const std::string rows = Scalar("SELECT COUNT(*) FROM COMBINACAO_001");
  struct Case {
    const char* body;
    const char* error;
  } cases[] = {
      {R"([{"ordem":1,"parte":"001","tipo":"M"}])", "Erro ao inserir combinação: codigo inválido."},
      {R"([{"codigo":"000002","parte":"001","tipo":"M"}])", "Erro ao inserir combinação: ordem inválido."},
      {R"([{"codigo":"000002","ordem":1,"tipo":"M"}])", "Erro ao inserir combinação: parte inválido."},
      {R"([{"codigo":"000002","ordem":1,"parte":"001"}])", "Erro ao inserir combinação: tipo inválido."},
      {R"([{"codigo":"000002","ordem":2,"parte":"001","tipo":"M","descricao":"D","cor01":"1"}])",
       "Erro ao inserir combinação: malha inválido."},
      {R"([{"codigo":"000002","ordem":2,"parte":"001","tipo":"M","malha":"MT0001","cor01":"1"}])",
       "Erro ao inserir combinação: descricao inválido."},
      {R"([{"codigo":"000002","ordem":2,"parte":"001","tipo":"M","malha":"MT0001","descricao":"D"}])",
       "Erro ao inserir combinação: cor01 inválido."},
      {R"([{"codigo":"999999","ordem":1,"parte":"001","tipo":"M","malha":"MT0001","descricao":"D","cor01":"1"}])",
       "codigo inválido."},
      {R"([{"codigo":"000002","ordem":"x","parte":"001","tipo":"M"}])", "Campo em formato inválido: ordem"},
  };
  for (const auto& c : cases) {
    auto bad = post("/Combinacao", c.body);
    EXPECT_EQ(bad.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(bad), std::string("Não foi possível processar combinação: ") + c.error) << c.body;
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM COMBINACAO_001"), rows);
}

TEST_F(MasterDataBRoutes, OperationIsCreatedOrReplacedAndAudited) {
  auto created = post("/Operacao", R"([{"descricao":"CASEAR","maquina":"M004","tipo":"Especial","eficiencia":50},)"
                                   R"({"descricao":"ignorada"}])");
  ASSERT_EQ(created.status, 200) << created.body;
  EXPECT_EQ(Json(created), J(R"([{"resultado":"Operação cadastrada com sucesso","codigo":"0004"}])"));
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM OPERACAO_001 WHERE CODIGO = '0004'"), "CASEAR");
  EXPECT_EQ(Scalar("SELECT TIPO FROM OPERACAO_001 WHERE CODIGO = '0004'"), "Normal");
  EXPECT_EQ(Scalar("SELECT EFICIENCIA FROM OPERACAO_001 WHERE CODIGO = '0004'"), "100");
  EXPECT_EQ(Scalar("SELECT DT_ALTERA FROM OPERACAO_001 WHERE CODIGO = '0004'"), utils::FormatDate(utils::Today()));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OPERACAO_001 WHERE DESCRICAO = 'ignorada'"), "0");
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM LOG WHERE CHAVE = '0004'"), "INCLUSAO OPERACAO 0004");
  EXPECT_EQ(Scalar("SELECT OPERACAO FROM LOG WHERE CHAVE = '0004'"), "Inclusão");
  EXPECT_NE(server().logText().find(" | Operação codigo 0004 inserida com sucesso.\n"), std::string::npos);

  // An existing code replaces the whole row.
  auto replaced = post("/Operacao", R"([{"codigo":"0002","descricao":"PREGAR GOLA V","maquina":"M003"}])");
  ASSERT_EQ(replaced.status, 200) << replaced.body;
  EXPECT_EQ(Json(replaced), J(R"([{"resultado":"Operação cadastrada com sucesso","codigo":"0002"}])"));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OPERACAO_001 WHERE CODIGO = '0002'"), "1");
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM OPERACAO_001 WHERE CODIGO = '0002'"), "PREGAR GOLA V");
  EXPECT_EQ(Scalar("SELECT OBSERVACAO FROM OPERACAO_001 WHERE CODIGO = '0002'"), "");
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM LOG WHERE CHAVE = '0002' AND TELA = 'CADASTRO DE OPERACAO'"),
            "ALTERACAO OPERACAO 0002");
  EXPECT_EQ(Scalar("SELECT OPERACAO FROM LOG WHERE CHAVE = '0002' AND TELA = 'CADASTRO DE OPERACAO'"), "Alteração");
  EXPECT_NE(server().logText().find(" | Operação codigo 0002 inserida com sucesso.\n"), std::string::npos);

  // A code that does not exist yet is not taken: the next one is.
  auto unknown = post("/Operacao?empresa=002", R"([{"codigo":"9999","descricao":"OUTRA"}])");
  EXPECT_EQ(Json(unknown), J(R"([{"resultado":"Operação cadastrada com sucesso","codigo":"0004"}])"));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OPERACAO_002 WHERE CODIGO = '9999'"), "0");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE CHAVE = '0004' AND EMPRESA = '_002'"), "1");

  // A replacement that cannot be stored keeps the old row.
  const std::string tooLong(150, 'X');
  auto failed = post("/Operacao", R"([{"codigo":"0003","descricao":")" + tooLong + R"("}])");
  EXPECT_EQ(failed.status, 400);
  EXPECT_EQ(ErrorOf(failed).rfind("Não foi possível processar operação: ", 0), 0u) << failed.body;
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM OPERACAO_001 WHERE CODIGO = '0003'"), "BAINHA");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE CHAVE = '0003'"), "0");

  for (const char* body : {"[]", R"({"descricao":"objeto"})"}) {
    auto bad = post("/Operacao", body);
    EXPECT_EQ(bad.status, 400) << body;
    EXPECT_EQ(ErrorOf(bad).rfind("Não foi possível processar operação: ", 0), 0u) << body;
  }
}

}  // namespace
}  // namespace navro::test
