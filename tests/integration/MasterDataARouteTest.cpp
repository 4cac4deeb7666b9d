// Brands, lines, groups, subgroups, families, collections, sectors, machines,
// defects, payment terms and conditions, carriers and regions through their
// routes on the real server: look-ups, filters, paging, special shapes,
// creates and error answers.
#include <algorithm>
#include <set>

#include "Providers/ValueText.h"
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {


// The keys of every object of a JSON array, one list per row.
std::vector<std::vector<std::string>> KeysOf(const boost::json::value& v) {
  std::vector<std::vector<std::string>> keys;
  if (!v.is_array()) return keys;
  for (const auto& row : v.as_array()) {
    std::vector<std::string> k;
    if (row.is_object())
      for (const auto& member : row.as_object()) k.emplace_back(member.key());
    keys.push_back(std::move(k));
  }
  return keys;
}

// The text member `key` of every row, sorted.
std::vector<std::string> Column(const boost::json::value& v, const std::string& key) {
  std::vector<std::string> values;
  if (v.is_array())
    for (const auto& row : v.as_array())
      if (const auto* member = row.as_object().if_contains(key))
        values.emplace_back(member->is_string() ? std::string(member->as_string()) : boost::json::serialize(*member));
  std::sort(values.begin(), values.end());
  return values;
}

class MasterDataAReads : public ServerWithDatabase {
 protected:
  // Every value of a column of the suite's database, sorted: what an unfiltered
  // list answers (so the cases hold when demo rows are added).
  static std::vector<std::string> AllOf(const std::string& table, const std::string& column) {
    auto conn = connect();
    db::DataSet rows = conn->open(db::Query("SELECT " + column + " FROM " + table));
    std::vector<std::string> values;
    for (rows.first(); !rows.eof(); rows.next()) values.push_back(providers::ValueAsString(rows.value(0)));
    std::sort(values.begin(), values.end());
    return values;
  }
};

TEST_F(MasterDataAReads, ListsLookUpsAndFilters) {
  using Codes = std::vector<std::string>;
  struct Case {
    const char* target;
    const char* key;
    Codes codes;
  } cases[] = {
      {"/Marca", "codigo", AllOf("MARCA_001", "CODIGO")},
      {"/MarcaLista", "codigo", AllOf("MARCA_001", "CODIGO")},
      {"/Marca/004", "codigo", {"004"}},
      // Only the key segment filters: the list path ignores a query "codigo".
      {"/MarcaLista?codigo=004", "codigo", AllOf("MARCA_001", "CODIGO")},
      {"/Linha", "codigo", AllOf("TABLIN_001", "CODIGO")},
      {"/LinhaLista", "codigo", AllOf("TABLIN_001", "CODIGO")},
      {"/Linha/00002", "genero", {"FEMININO"}},
      {"/Grupo", "descricao", AllOf("GRUPO_PA_001", "DESCRICAO")},
      {"/Grupo?tipo=X", "descricao", AllOf("GRUPO_PA_001", "DESCRICAO")},
      {"/Grupo?tipo=M", "descricao", AllOf("GRUPO_MA_001", "DESCRICAO")},
      {"/Grupo/002?tipo=M", "descricao", {"MALHAS"}},
      {"/Grupo/002", "descricao", {"CALCAS"}},
      {"/GrupoLista?codigo=003&tipo=M", "descricao", {"AVIAMENTOS"}},
      {"/Grupo?tipo=M&empresa=002", "codigo", AllOf("GRUPO_MA_002", "CODIGO")},
      {"/SubGrupo", "codigo", AllOf("SUBGRUPO_MA_001", "CODIGO")},
      {"/SubGrupoLista", "codigo", AllOf("SUBGRUPO_MA_001", "CODIGO")},
      {"/SubGrupo/004", "descricao", {"ZIPERES"}},
      {"/Familia", "codigo", AllOf("FAMILIA_001", "CODIGO")},
      {"/FamiliaLista", "codigo", AllOf("FAMILIA_001", "CODIGO")},
      {"/Familia/003", "descricao", {"PRAIA"}},
      {"/Colecao", "codigo", AllOf("COLECAO_001", "CODIGO")},
      {"/ColecaoLista", "codigo", AllOf("COLECAO_001", "CODIGO")},
      // An unset ATIVO counts as "S".
      {"/ColecaoLista?ativo=S", "codigo", {"01", "02"}},
      {"/Colecao?ativo=N", "codigo", {"03"}},
      {"/Colecao?descricao=verao", "codigo", {"01", "03"}},
      {"/Colecao?descricao=verao&ativo=S", "codigo", {"01"}},
      {"/Setor", "codigo", AllOf("CADFLUXO_001", "CODIGO")},
      {"/SetorLista", "codigo", AllOf("CADFLUXO_001", "CODIGO")},
      {"/Setor/003", "descricao", {"ESTAMPARIA"}},
      {"/Maquina", "maquina", AllOf("MAQUINA_001", "MAQUINA")},
      {"/MaquinaLista", "maquina", AllOf("MAQUINA_001", "MAQUINA")},
      {"/Maquina/M002", "nome", {"OVERLOQUE 01"}},
      {"/Defeito", "codigo", AllOf("DEFEITO_001", "CODIGO")},
      {"/DefeitoLista?grupo=COS", "codigo", {"001", "002"}},
      {"/Defeito/003", "descricao", {"CORTE FORA DO MOLDE"}},
      {"/Defeito/002?grupo=COS", "codigo", {"002"}},
      {"/Prazo", "prazo", AllOf("TABPRZ_001", "PRAZO")},
      {"/PrazoLista", "prazo", AllOf("TABPRZ_001", "PRAZO")},
      {"/Prazo/003", "descricao", {"30/60/90 DIAS"}},
      {"/Condicao", "codigo", AllOf("CONDICAO_001", "CODCOND")},
      {"/CondicaoLista", "codigo", AllOf("CONDICAO_001", "CODCOND")},
      {"/Condicao/003", "descricao", {"DIA 10 DO MES"}},
      {"/Transportadora", "codigo", AllOf("TABTRAN_001", "CODIGO")},
      {"/Transportadora/000003", "descricao", {"CORREIOS"}},
      {"/TransportadoraLista?codigo=000003", "descricao", {"CORREIOS"}},
      {"/TransportadoraLista?descricao=xpress", "codigo", {"000002"}},
      {"/Transportadora?descricao=s%20r", "codigo", {"000001"}},
      {"/Regiao", "regiao", AllOf("REGIAO_001", "REGIAO")},
      {"/Regiao/002", "descricao", {"SUDESTE"}},
      {"/RegiaoLista?regiao=003", "descricao", {"NORDESTE"}},
      {"/RegiaoLista?liberado=S", "regiao", {"001", "002"}},
      {"/Regiao?descricao=su", "regiao", {"001", "002"}},
      {"/Regiao?descricao=su&liberado=S&regiao=001", "descricao", {"SUL"}},
  };
  for (const auto& c : cases) {
    auto r = get(c.target);
    EXPECT_EQ(r.status, 200) << c.target << " " << r.body;
    EXPECT_EQ(Column(Json(r), c.key), c.codes) << c.target;
  }
}

TEST_F(MasterDataAReads, RowsCarryTheColumnsOfTheirMember) {
  using Keys = std::vector<std::string>;
  struct Case {
    const char* target;
    Keys keys;
  } cases[] = {
      {"/Marca/001", {"codigo", "descricao", "ativo"}},
      {"/Linha/00001", {"codigo", "descricao", "genero", "ativo"}},
      {"/Grupo/001?tipo=M", {"codigo", "descricao"}},
      {"/Grupo/001", {"codigo", "descricao", "prioridade", "lote", "preco", "ativo"}},
      {"/SubGrupo/001", {"codigo", "grupo", "descricao"}},
      {"/Familia/001", {"codigo", "descricao"}},
      {"/Colecao?descricao=inverno",
       {"codigo", "descricao", "ativo", "reservar", "dt_inicio", "dt_fim", "sequencia", "indice"}},
      {"/Setor/001", {"codigo", "descricao", "tipo"}},
      {"/Maquina/M001", {"maquina", "nome", "descricao", "setor"}},
      {"/Defeito/001", {"codigo", "setor", "descricao", "qualidade"}},
      {"/Prazo/001", {"prazo", "descricao", "dias", "nrpar", "ativo"}},
      {"/Condicao/001", {"codigo", "descricao", "descmax", "tabela", "prazoini", "nrdia", "diave", "nrpar"}},
      {"/Transportadora/000001", {"codigo", "descricao", "ativo"}},
      {"/Regiao/001", {"regiao", "descricao", "liberado", "padrao"}},
  };
  for (const auto& c : cases) {
    auto r = get(c.target);
    ASSERT_EQ(r.status, 200) << c.target << " " << r.body;
    EXPECT_EQ(KeysOf(Json(r)), std::vector<Keys>{c.keys}) << c.target;
  }
  // The carrier's unset ATIVO reads "S"; a set one is kept.
  EXPECT_EQ(boost::json::serialize(Json(get("/Transportadora/000002"))),
            R"([{"codigo":"000002","descricao":"EXPRESSO LITORAL","ativo":"S"}])");
  EXPECT_EQ(Column(Json(get("/Transportadora/000003")), "ativo"), std::vector<std::string>{"N"});
  EXPECT_EQ(Json(get("/Condicao/002")),
            boost::json::parse(R"([{"codigo":2,"descricao":"30/60/90","descmax":2.5,"tabela":"001",)"
                               R"("prazoini":30,"nrdia":30,"diave":0,"nrpar":3}])"));
}

TEST_F(MasterDataAReads, CollectionLookUpAnswersOneObjectWithItsItems) {
  auto r = get("/Colecao/01?pagina=2&offset=1");  // not paged
  ASSERT_EQ(r.status, 200) << r.body;
  auto v = Json(r);
  ASSERT_EQ(v.as_array().size(), 1u);
  auto colecao = v.as_array()[0].as_object();
  EXPECT_EQ(KeysOf(v), (std::vector<std::vector<std::string>>{
                           {"codigo", "descricao", "ativo", "reservar", "dt_inicio", "dt_fim", "sequencia", "indice", "itens"}}));
  EXPECT_EQ(colecao.at("descricao"), "VERAO 2024");
  EXPECT_EQ(colecao.at("dt_inicio"), "01/09/2023");
  std::set<std::string> itens;
  for (const auto& item : colecao.at("itens").as_array())
    itens.insert(std::string(item.at("tipo").as_string()) + ":" + std::string(item.at("codigo").as_string()));
  EXPECT_EQ(itens, (std::set<std::string>{"M:MT0001", "P:000001", "P:000002"}));

  EXPECT_EQ(boost::json::serialize(Json(get("/Colecao/02")).as_array()[0].at("itens")),
            R"([{"tipo":"P","codigo":"000003"}])");
  EXPECT_EQ(boost::json::serialize(Json(get("/Colecao/03")).as_array()[0].at("itens")), "[]");
}

TEST_F(MasterDataAReads, PagesComeFromPaginaAndOffset) {
  const int brands = std::stoi(Scalar("SELECT COUNT(*) FROM MARCA_001"));
  const std::string last = "/Marca?offset=1&pagina=" + std::to_string(brands);
  const std::string pastTheEnd = "/Marca?offset=1&pagina=" + std::to_string(brands + 1);
  // No ORDER BY: a fresh table answers in the order its rows were inserted.
  EXPECT_EQ(Column(Json(get("/Marca?pagina=3&offset=2")), "codigo"), (std::vector<std::string>{"005", "006"}));
  EXPECT_EQ(Json(get("/MarcaLista?pagina=abc&offset=")).as_array().size(), static_cast<std::size_t>(brands));
  EXPECT_EQ(Json(get(last)).as_array().size(), 1u);
  EXPECT_EQ(Json(get("/Regiao?pagina=1&offset=2")).as_array().size(), 2u);
  EXPECT_EQ(Json(get("/ColecaoLista?pagina=2&offset=1")).as_array().size(), 1u);
  auto past = get(pastTheEnd);
  EXPECT_EQ(past.status, 400);
  EXPECT_EQ(ErrorOf(past), "Não foi possível buscar Marca: Nenhum registro encontrado.");
}

TEST_F(MasterDataAReads, EmptyResultsAndHostileValuesAnswerWithTheRoutePrefix) {
  const std::string brands = Scalar("SELECT COUNT(*) FROM MARCA_001");
  struct Case {
    const char* target;
    const char* error;
  } cases[] = {
      {"/Marca/999", "Não foi possível buscar Marca: Nenhum registro encontrado."},
      {"/Linha/999", "Não foi possível buscar Linha: Nenhum registro encontrado."},
      {"/Grupo/999?tipo=M", "Não foi possível buscar Grupo: Nenhum registro encontrado."},
      {"/SubGrupo/999", "Não foi possível buscar Subgrupo: Nenhum registro encontrado."},
      {"/Familia/999", "Não foi possível buscar Família: Nenhum registro encontrado."},
      {"/Colecao/99", "Não foi possível buscar Coleção: Nenhum registro encontrado."},
      {"/ColecaoLista?ativo=X", "Não foi possível buscar Coleção: Nenhum registro encontrado."},
      {"/Setor/999", "Não foi possível buscar Setor: Nenhum registro encontrado."},
      {"/Maquina/X999", "Não foi possível buscar Máquina: Nenhum registro encontrado."},
      {"/Defeito/003?grupo=COS", "Não foi possível buscar Defeito: Nenhum registro encontrado."},
      {"/Prazo/999", "Não foi possível buscar Prazo: Nenhum registro encontrado."},
      {"/Condicao/999", "Não foi possível buscar Condicao: Nenhum registro encontrado."},
      {"/Transportadora?descricao=nada", "Não foi possível buscar Transportadora: Nenhum registro encontrado."},
      {"/Regiao/999", "Não foi possível buscar Região: Nenhum registro encontrado."},
      // A code the numeric column cannot hold matches nothing.
      {"/Condicao/abc", "Não foi possível buscar Condicao: Nenhum registro encontrado."},
      // Values reach SQL only as bound parameters.
      {"/Marca/x%27%20OR%20%271%27=%271", "Não foi possível buscar Marca: Nenhum registro encontrado."},
      {"/Colecao/01%27--", "Não foi possível buscar Coleção: Nenhum registro encontrado."},
      {"/TransportadoraLista?descricao=%27%20OR%201=1%20--",
       "Não foi possível buscar Transportadora: Nenhum registro encontrado."},
      {"/Regiao?liberado=S%27%20OR%20%27a%27=%27a", "Não foi possível buscar Região: Nenhum registro encontrado."},
      {"/Grupo?tipo=M&empresa=001;DROP", "Não foi possível buscar Grupo: Código de empresa inválido: 001;DROP"},
  };
  for (const auto& c : cases) {
    auto r = get(c.target);
    EXPECT_EQ(r.status, 400) << c.target;
    EXPECT_EQ(ErrorOf(r), c.error) << c.target;
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MARCA_001"), brands);
}

class MasterDataACreates : public ServerWithDatabase {};

TEST_F(MasterDataACreates, CreatesTakeTheNextCodeAndAreAudited) {
  struct Case {
    const char* target;
    const char* body;
    const char* answer;
    const char* storedSql;  // reads the new row back
    const char* stored;
    const char* logScreen;
    const char* logKey;
    const char* logCompany;
    const char* logText;
  } cases[] = {
      {"/Marca", R"([{"descricao":"Nova Marca","ativo":"S"}])",
       R"([{"resultado":"Marca cadastrada com sucesso","codigo":"008"}])",
       "SELECT DESCRICAO FROM MARCA_001 WHERE CODIGO = '008'", "Nova Marca", "CADASTRO DE MARCA", "008", "_001",
       "INCLUSAO DA MARCA 008 DESCRICAO NOVA MARCA"},
      {"/Marca?empresa=002", R"([{"descricao":"Filial"}])",
       R"([{"resultado":"Marca cadastrada com sucesso","codigo":"008"}])",
       "SELECT DESCRICAO FROM MARCA_002 WHERE CODIGO = '008'", "Filial", "CADASTRO DE MARCA", "008", "_002",
       "INCLUSAO DA MARCA 008 DESCRICAO FILIAL"},
      {"/Linha", R"([{"descricao":"Plus Size","genero":"FEMININO"}])",
       R"([{"resultado":"Linha cadastrada com sucesso","codigo":"00004"}])",
       "SELECT GENERO FROM TABLIN_001 WHERE CODIGO = '00004'", "FEMININO", "CADASTRO DE LINHA", "00004", "_001",
       "INCLUSAO DA LINHA 00004"},
      {"/Grupo?tipo=M", R"([{"descricao":"Rendas"}])",
       R"([{"resultado":"Grupo cadastrado com sucesso","codigo":"004"}])",
       "SELECT DESCRICAO FROM GRUPO_MA_001 WHERE CODIGO = '004'", "Rendas", "CADASTRO DE GRUPO MATERIAL", "004", "_001",
       "INCLUSAO DO GRUPO MATERIAL 004"},
      {"/Grupo", R"([{"descricao":"Bermudas","prioridade":4,"lote":20,"preco":89.9,"ativo":"S"}])",
       R"([{"resultado":"Grupo cadastrado com sucesso","codigo":"004"}])",
       "SELECT LOTE FROM GRUPO_PA_001 WHERE CODIGO = '004'", "20", "GRUPOS DE PRODUTOS", "004", "_001",
       "INCLUSAO DO GRUPO: 004 - BERMUDAS"},
      {"/Grupo?tipo=P", R"([{"descricao":"Saias","prioridade":0,"lote":0,"preco":0}])",
       R"([{"resultado":"Grupo cadastrado com sucesso","codigo":"005"}])",
       "SELECT DESCRICAO FROM GRUPO_PA_001 WHERE CODIGO = '005'", "Saias", "GRUPOS DE PRODUTOS", "005", "_001",
       "INCLUSAO DO GRUPO: 005 - SAIAS"},
      {"/Colecao", R"([{"descricao":"Verão 2025","reservar":"S","dt_inicio":"01/09/2024"}])",
       R"([{"resultado":"Coleção cadastrada com sucesso","codigo":"04"}])",
       "SELECT DESCRICAO FROM COLECAO_001 WHERE CODIGO = '04'", "Verão 2025", "CADASTRO DE COLECAO", "04", "_001",
       "INCLUSAO DA COLECAO 04"},
  };
  for (const auto& c : cases) {
    auto r = post(c.target, c.body);
    EXPECT_EQ(r.status, 200) << c.target << " " << r.body;
    EXPECT_EQ(Json(r), boost::json::parse(c.answer)) << c.target;
    EXPECT_EQ(Scalar(c.storedSql), c.stored) << c.target;
    const std::string log = "SELECT USUARIO || '|' || OPERACAO || '|' || DESCRICAO FROM LOG WHERE TELA = '" +
                            std::string(c.logScreen) + "' AND CHAVE = '" + c.logKey + "' AND EMPRESA = '" +
                            c.logCompany + "'";
    EXPECT_EQ(Scalar(log), std::string("API|Inclusão|") + c.logText) << c.target;
  }

  // The new rows answer on their routes.
  auto grupo = Json(get("/Grupo/004?tipo=M"));
  EXPECT_EQ(boost::json::serialize(grupo), R"([{"codigo":"004","descricao":"Rendas"}])");
  auto colecao = Json(get("/Colecao/04"));
  ASSERT_TRUE(colecao.is_array() && !colecao.as_array().empty());
  EXPECT_EQ(colecao.as_array()[0].at("dt_inicio"), "01/09/2024");
  EXPECT_EQ(colecao.as_array()[0].at("itens"), boost::json::array{});
  EXPECT_EQ(Column(Json(get("/Grupo?tipo=P")), "codigo"),
            (std::vector<std::string>{"001", "002", "003", "004", "005"}));
}

TEST_F(MasterDataACreates, MissingRequiredColumnsAreRefusedAndWriteNothing) {
  const char* counts =
      "SELECT (SELECT COUNT(*) FROM MARCA_001) || '/' || (SELECT COUNT(*) FROM TABLIN_001) || '/' || "
      "(SELECT COUNT(*) FROM GRUPO_MA_001) || '/' || (SELECT COUNT(*) FROM GRUPO_PA_001) || '/' || "
      "(SELECT COUNT(*) FROM COLECAO_001) || '/' || (SELECT COUNT(*) FROM LOG) FROM EMPRESA WHERE EMP_PAT = '_001'";
  const std::string before = Scalar(counts);
  struct Case {
    const char* target;
    const char* body;
    const char* error;
  } cases[] = {
      {"/Marca", R"([{"descricao":"  "}])", "Não foi possível processar marca: descricao inválida."},
      {"/Marca", R"({"descricao":"objeto"})",
       "Não foi possível processar marca: O corpo da requisição deve ser um array JSON."},
      {"/Marca", "[]", "Não foi possível processar marca: Nenhum registro informado."},
      {"/Linha", R"([{"genero":"MASCULINO"}])", "Não foi possível processar linha: descricao inválida."},
      {"/Linha", R"([{"descricao":"Jeans","genero":""}])", "Não foi possível processar linha: genero inválido."},
      {"/Grupo?tipo=M", R"([{"prioridade":1}])", "Não foi possível processar grupo: descricao inválida."},
      {"/Grupo", R"([{"descricao":"Shorts"}])", "Não foi possível processar grupo: prioridade inválida."},
      {"/Grupo", R"([{"descricao":"Shorts","prioridade":1}])", "Não foi possível processar grupo: lote inválido."},
      {"/Grupo", R"([{"descricao":"Shorts","prioridade":1,"lote":10}])",
       "Não foi possível processar grupo: preco inválido."},
      // Only the last element is stored, so only it is checked.
      {"/Grupo?tipo=M", R"([{"descricao":"Primeiro"},{"descricao":""}])",
       "Não foi possível processar grupo: descricao inválida."},
      {"/Colecao", R"([{"descricao":"Inverno 2025"}])", "Não foi possível processar coleção: reservar inválido."},
      {"/Colecao", R"([{"reservar":"N"}])", "Não foi possível processar coleção: descricao inválida."},
      {"/Colecao?empresa=0%2701", R"([{"descricao":"X","reservar":"N"}])",
       "Não foi possível processar coleção: Código de empresa inválido: 0'01"},
  };
  for (const auto& c : cases) {
    auto r = post(c.target, c.body);
    EXPECT_EQ(r.status, 400) << c.target << " " << c.body;
    EXPECT_EQ(ErrorOf(r), c.error) << c.target << " " << c.body;
  }
  EXPECT_EQ(Scalar(counts), before);
}

}  // namespace
}  // namespace navro::test
