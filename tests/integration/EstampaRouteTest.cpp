// The print resource through all its routes and errors, on the real server:
// reads by date and code, creation with the next code, and the print picture.
// Company 001 is only read; writes go to company 002.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ServerWithDatabase.h"
#include "Utils/Files.h"

namespace navro::test {
namespace {

namespace bj = boost::json;
namespace fs = std::filesystem;

class EstampaRoutes : public ServerWithDatabase {
 protected:
  static std::string Count(const std::string& tableAndWhere) { return Scalar("SELECT COUNT(*) FROM " + tableAndWhere); }
  static fs::path PictureFolder() { return server().folder() / "arquivos" / "imagens" / "estampa"; }
  static std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string Picture(const std::string& codigo, const std::string& bytes) {
    return bj::serialize(bj::array{bj::object{{"codigo", codigo}, {"imagem", utils::EncodeBase64(bytes)}}});
  }
};

TEST_F(EstampaRoutes, ListsByDateAndCode) {
  const std::string noRow = "Não foi possível buscar estampa: Nenhum registro encontrado.";
  const std::string noFilter = "Não foi possível buscar estampa: Parâmetro de consulta inválido: data.";
  ExpectListCases(
      {
          {"/Estampa", "", {}, noFilter},
          {"/EstampaLista?data=%20", "", {}, noFilter},
          // The code comes from the path only.
          {"/Estampa?codigo=00001", "", {}, noFilter},
          {"/Estampa?data=01/01/2024", "codigo", {"00001", "00002"}, ""},
          {"/EstampaLista?data=05/03/2024", "codigo", {"00002"}, ""},
          {"/Estampa?data=06/03/2024", "", {}, noRow},
          // A text that is not a date lists every print.
          {"/Estampa?data=ontem", "codigo", {"00001", "00002", "00003"}, ""},
          {"/Estampa?data=31/02/2024", "codigo", {"00001", "00002", "00003"}, ""},
          {"/Estampa/00003", "codigo", {"00003"}, ""},
          {"/Estampa/00003?data=01/01/2024", "", {}, noRow},
          {"/Estampa/99999", "", {}, noRow},
          {"/Estampa/00001'%20OR%20'1'='1", "", {}, noRow},
          {"/Estampa/00002?empresa=002", "codigo", {"00002"}, ""},
      },
      get);
  EXPECT_EQ(Json(get("/Estampa?data=01/01/2020&pagina=2&offset=2")).as_array().size(), 1u);
  EXPECT_EQ(get("/Estampa/00001").body,
            R"([{"codigo":"00001","descricao":"FLOR TROPICAL","data":"10\/01\/2024","tamanho":"Grande","area":30.5,)"
            R"("qtde_ponto":12000,"observacao":"SILK QUATRO CORES","tipo":"E"}])");
}

TEST_F(EstampaRoutes, CreateTakesTheNextCodeWhateverTheBodyHolds) {
  auto first = post("/Estampa?empresa=002",
                    R"([{"codigo":"77777","descricao":"Caveira","tamanho":"GRANDE","tipo":"E","area":12.5,)"
                    R"("qtde_ponto":800,"data":"15/02/2024"},{"descricao":"ignorada","tamanho":"Todo","tipo":"B"}])");
  ASSERT_EQ(first.status, 200) << first.body;
  const std::string code = Json(first).at(0).at("estampa").as_string().c_str();
  EXPECT_EQ(first.body, R"([{"resultado":"Estampa cadastrada com sucesso.","estampa":")" + code + R"("}])");
  EXPECT_EQ(code.size(), 5u);
  EXPECT_EQ(Rows("SELECT DESCRICAO, TAMANHO, TIPO, AREA, QTDE_PONTO, DATA FROM ESTAMPA_002 WHERE CODIGO = '" + code +
                 "'"),
            "Caveira|GRANDE|E|12,5|800|15/02/2024\n");
  EXPECT_EQ(Count("ESTAMPA_002 WHERE CODIGO = '77777' OR DESCRICAO = 'ignorada'"), "0");
  EXPECT_EQ(Count("LOG WHERE CHAVE = '" + code + "'"), "0");

  // A missing date and the zero date become today's; the next call takes the next code.
  for (const char* data : {"", R"(,"data":"30/12/1899")"}) {
    auto next = post("/Estampa?empresa=002", std::string(R"([{"descricao":"Hoje","tamanho":"pequeno","tipo":"R")") +
                                                 data + "}]");
    ASSERT_EQ(next.status, 200) << next.body;
    const std::string nextCode = Json(next).at(0).at("estampa").as_string().c_str();
    EXPECT_GT(std::stoi(nextCode), std::stoi(code));
    EXPECT_EQ(Count("ESTAMPA_002 WHERE CODIGO = '" + nextCode + "' AND DATA = CURRENT_DATE AND TAMANHO = 'pequeno'"),
              "1");
  }
}

TEST_F(EstampaRoutes, PostingTwiceCreatesTwoPrintsWithConsecutiveCodes) {
  const std::string body = R"([{"descricao":"Repetida","tamanho":"Corrido","tipo":"R"}])";
  auto a = post("/Estampa?empresa=002", body);
  auto b = post("/Estampa?empresa=002", body);
  ASSERT_EQ(a.status, 200) << a.body;
  ASSERT_EQ(b.status, 200) << b.body;
  EXPECT_EQ(std::stoi(std::string(Json(b).at(0).at("estampa").as_string())),
            std::stoi(std::string(Json(a).at(0).at("estampa").as_string())) + 1);
}

TEST_F(EstampaRoutes, BadBodiesAreRefusedAndWriteNothing) {
  const std::string before = Count("ESTAMPA_001");
  const std::string prefix = "Não foi possível processar estampa: ";
  struct Case {
    const char* body;
    const char* error;
  } cases[] = {
      {R"([{"descricao":" ","tamanho":"Grande","tipo":"E"}])", "descricao inválida."},
      {R"([{"tamanho":"Grande","tipo":"E"}])", "descricao inválida."},
      {R"([{"descricao":"X","tamanho":"Médio","tipo":"E"}])", "tamanho inválido."},
      {R"([{"descricao":"X","tamanho":"","tipo":"E"}])", "tamanho inválido."},
      {R"([{"descricao":"X","tipo":"E"}])", "tamanho inválido."},
      {R"([{"descricao":"X","tamanho":"Grande","tipo":"e"}])", "tipo inválido."},
      {R"([{"descricao":"X","tamanho":"Grande"}])", "tipo inválido."},
      {R"([{"descricao":"X","tamanho":"Grande","tipo":"E","data":"31/02/2024"}])", "Campo em formato inválido: data"},
      {R"({"descricao":"X"})", "O corpo da requisição deve ser um array JSON."},
      {"[]", "Nenhum registro informado."},
      {R"(["X"])", "O primeiro elemento do corpo deve ser um objeto."},
  };
  for (const auto& c : cases) {
    auto r = post("/Estampa", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(r), prefix + c.error) << c.body;
  }
  auto notNumber = post("/Estampa", R"([{"descricao":"X","tamanho":"Grande","tipo":"E","area":"muita"}])");
  EXPECT_EQ(notNumber.status, 400) << notNumber.body;
  EXPECT_EQ(Count("ESTAMPA_001"), before);
  EXPECT_EQ(Count("CODIGOS_001 WHERE TABELA = 'ESTAMPA'"), "0");
}

TEST_F(EstampaRoutes, ConcurrentCreatesGetDistinctCodes) {
  ExpectDistinctCreatedCodes(
      6, 3, [] { return post("/Estampa?empresa=002", R"([{"descricao":"Paralela","tamanho":"Todo","tipo":"B"}])"); },
      "estampa");
}

TEST_F(EstampaRoutes, PictureIsWrittenAsTheCodeAndReplacedByTheNextOne) {
  const fs::path file = PictureFolder() / "00002.jpg";
  auto r = post("/Estampa/Imagem/IGNORADO?empresa=002", Picture("00002", "primeira"));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Imagem gravada com sucesso."}])");
  EXPECT_EQ(FileText(file), "primeira");

  auto again = post("/EstampaImagem?empresa=002", Picture("00002", "segunda, maior que a primeira"));
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(FileText(file), "segunda, maior que a primeira");
}

TEST_F(EstampaRoutes, PictureErrorsWriteNoFile) {
  // A print whose stored code is not a plain file name still never leads outside the folder.
  connect()->execute(db::Query("INSERT INTO ESTAMPA_002 (CODIGO, DESCRICAO, TAMANHO, TIPO) VALUES ('../x', 'FORA', 'Todo', 'E')"));
  const std::string prefix = "Não foi possível processar imagem estampa: ";
  const std::string image = utils::EncodeBase64("bytes");
  struct Case {
    std::string body;
    const char* error;
  } cases[] = {
      {Picture("99999", "bytes"), "codigo inválido."},
      {Picture("../00001", "bytes"), "codigo inválido."},
      {R"([{"imagem":")" + image + R"("}])", "codigo inválido."},
      {R"([{"codigo":null,"imagem":")" + image + R"("}])", "codigo inválido."},
      {R"([{"codigo":"00001"}])", "imagem inválida."},
      {R"([{"codigo":"00001","imagem":7}])", "imagem inválida."},
      {R"([{"codigo":"00001","imagem":"não é base64!"}])", "imagem inválida."},
      {R"([{"codigo":"00001","imagem":""}])", "imagem inválida."},
      {Picture("../x", "bytes"), "nome de arquivo inválido."},
      {"[]", "Nenhum registro informado."},
      {"[1]", "O primeiro elemento do corpo deve ser um objeto."},
  };
  for (const auto& c : cases) {
    auto r = post("/EstampaImagem?empresa=002", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(r), prefix + c.error) << c.body;
  }
  EXPECT_FALSE(fs::exists(PictureFolder() / "00001.jpg"));
  EXPECT_FALSE(fs::exists(PictureFolder().parent_path() / "x.jpg"));
  EXPECT_FALSE(fs::exists(PictureFolder().parent_path() / "00001.jpg"));
}

}  // namespace
}  // namespace navro::test
